/*
 * Checks how line edits are bound to database columns. limitToColumns sets each edit's maximum
 * length from its table and column, and columnTextError names a refused field by its caption.
 * fieldCaption turns a label into that caption, and setStoredText shows a stored value in full.
 * Each field is given as a ColumnFields entry of edit, table, column and caption. The expected
 * widths are those the code knows for ZAVR_LoftData and zavr_clubdata.
 */
#include "FieldLimits.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

TEST(FieldLimits, FieldsTakeTheirColumnsWidth)
{
    QLineEdit phone;
    QLineEdit name;
    limitToColumns({{&phone, QStringLiteral("ZAVR_LoftData"), QStringLiteral("PhoneNo"), QStringLiteral("Telephone Number")},
                    {&name, QStringLiteral("zavr_clubdata"), QStringLiteral("clubname"), QStringLiteral("Name")}});
    // PhoneNo is 15 wide. clubname, given in lower case, still gets its width of 50.
    EXPECT_EQ(phone.maxLength(), 15);
    EXPECT_EQ(name.maxLength(), 50);
}

TEST(FieldLimits, ATextLongerThanItsColumnIsNamedByTheFieldsCaption)
{
    QLineEdit loftNo;
    loftNo.setMaxLength(12);
    const ColumnFields fields = {{&loftNo, QStringLiteral("ZAVR_LoftData"), QStringLiteral("LoftNo"), QStringLiteral("Loft Number")}};
    // Ten birds are twenty UTF-16 units yet are accepted, so the limit counts code points, not
    // QString::size().
    const QString bird = QString::fromUcs4(U"\U0001F426");  // one character, two UTF-16 units
    const struct {
        QString text;
        bool refused;
    } cases[] = {
        {QStringLiteral("1234567890"), false},
        {QStringLiteral("12345678901"), true},
        {bird.repeated(10), false},  // the database counts characters
        {bird.repeated(11), true},
        {QString(), false},
    };
    for (const auto& c : cases) {
        // The edit's own limit is lifted before each text so that setText keeps the whole text and
        // columnTextError alone decides. LoftNo is ten characters wide.
        loftNo.setMaxLength(32767);
        loftNo.setText(c.text);
        EXPECT_EQ(columnTextError(fields),
                  c.refused ? QStringLiteral("The value of Loft Number is not accepted: at most 10 characters.") : QString())
            << c.text.toStdString();
    }
}

TEST(FieldLimits, ATypedTextWithAControlCharacterIsNamedByTheFieldsCaption)
{
    QLineEdit phone;
    QLineEdit name;
    // Only phone changes from case to case while name holds "Jan", so every refusal must name
    // Telephone Number.
    const ColumnFields fields = {{&name, QStringLiteral("ZAVR_LoftData"), QStringLiteral("LoftName"), QStringLiteral("Name")},
                                 {&phone, QStringLiteral("ZAVR_LoftData"), QStringLiteral("PhoneNo"), QStringLiteral("Telephone Number")}};
    const struct {
        QString text;
        const char* refusal;  // null when accepted
    } cases[] = {
        {QStringLiteral("012 34 56"), nullptr},
        {QStringLiteral("012") + QChar(0) + QStringLiteral("34"), "it holds a NUL character"},
        {QStringLiteral("012\t34"), "it holds the control character U+0009"},
        {QStringLiteral("012\n34"), "it holds the control character U+000A"},
        {QStringLiteral("\x1b[31m"), "it holds the control character U+001B"},
        {QString(QChar(0x85)), "it holds the control character U+0085"},
        {QString(QChar(0xD83D)), "it holds a broken character (a lone UTF-16 surrogate)"},
    };
    name.setText(QStringLiteral("Jan"));
    // NUL is named apart from the other control characters. Tab, line feed, escape and the C1 code
    // U+0085 are named by their code point in four hex digits, and a lone high surrogate is named
    // as a broken character.
    for (const auto& c : cases) {
        phone.setText(c.text);
        EXPECT_EQ(columnTextError(fields), c.refusal ? QStringLiteral("The value of Telephone Number is not accepted: %1.").arg(QLatin1String(c.refusal))
                                                     : QString())
            << c.refusal;
    }
    // A memo keeps its tabs and line breaks, not the other control characters.
    EXPECT_EQ(typedTextError(QStringLiteral("Notes"), QStringLiteral("a\tb\r\nc"), true), QString());
    EXPECT_EQ(typedTextError(QStringLiteral("Notes"), QStringLiteral("a\x07"), true),
              QStringLiteral("The value of Notes is not accepted: it holds the control character U+0007."));
}

TEST(FieldLimits, CaptionIsTheLabelWithoutItsColonAndAccelerator)
{
    const struct {
        const char* label;
        const char* caption;
    } cases[] = {{"Telephone Number:", "Telephone Number"}, {"Lontitude :", "Lontitude"}, {"&Name :", "Name"},
                 {"Town/City", "Town/City"}, {"Color Code : ", "Color Code"}};
    for (const auto& c : cases) {
        QLabel label(QString::fromLatin1(c.label));
        EXPECT_EQ(fieldCaption(&label), QString::fromLatin1(c.caption)) << c.label;
    }
}

TEST(FieldLimits, AStoredTextIsShownWholeAndTheLimitGrowsToIt)
{
    QLineEdit edit;
    edit.setMaxLength(4);
    // setStoredText raises the maximum length to the stored text's length so nothing is cut. It
    // does not lower it again for the shorter "AB", so the limit stays six.
    setStoredText(&edit, QStringLiteral("ABCDEF"));
    EXPECT_EQ(edit.text(), QStringLiteral("ABCDEF"));
    EXPECT_EQ(edit.maxLength(), 6);
    setStoredText(&edit, QStringLiteral("AB"));
    EXPECT_EQ(edit.text(), QStringLiteral("AB"));
    EXPECT_EQ(edit.maxLength(), 6);
}

}  // namespace
