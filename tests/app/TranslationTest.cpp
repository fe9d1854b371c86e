/*
 * Checks that the program's texts reach the user in the club's language. One test runs lupdate
 * over the source tree and compares every text it finds with the Dutch translation file. Another
 * scans the sources for literal texts passed straight to widgets or dialogs, where lupdate cannot
 * see them. A third switches the language to Dutch and back, checking captions, combo items,
 * labels, tooltips, messages, grid titles and report texts. The Linguist file reader turns a file
 * into a map from context and source text to whether that text is finished.
 */
#include "ActionMenu.h"
#include "DatabaseBackup.h"
#include "Dialogs.h"
#include "ListColumns.h"
#include "ListReports.h"
#include "Report.h"
#include "RowSetModel.h"
#include "Languages.h"
#include "TestDatabase.h"
#include "TfrmMenu.h"

#include <QComboBox>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTableView>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The messages of a Qt Linguist file: "context|source" -> whether it is translated.
QMap<QString, bool> messages(const QString& path)
{
    QMap<QString, bool> found;
    QFile file(path);
    // An unreadable or malformed file gives an empty map, which the first test treats as no texts
    // found.
    if (!file.open(QIODevice::ReadOnly))
        return found;
    QDomDocument doc;
    if (!doc.setContent(&file))
        return found;
    const QDomNodeList contexts = doc.elementsByTagName(QStringLiteral("context"));
    for (int c = 0; c < contexts.size(); ++c) {
        const QDomElement context = contexts.at(c).toElement();
        const QString name = context.firstChildElement(QStringLiteral("name")).text();
        for (QDomElement m = context.firstChildElement(QStringLiteral("message")); !m.isNull(); m = m.nextSiblingElement(QStringLiteral("message"))) {
            const QDomElement translation = m.firstChildElement(QStringLiteral("translation"));
            const QString type = translation.attribute(QStringLiteral("type"));
            // A message counts as translated only when its translation carries no type attribute
            // (the format marks unfinished and obsolete entries with one) and has text; a source
            // repeated within one context keeps the later entry's state.
            found[name + QLatin1Char('|') + m.firstChildElement(QStringLiteral("source")).text()] =
                type.isEmpty() && !translation.text().isEmpty();
        }
    }
    return found;
}

TEST(Translations, TheDutchFileHasEveryTextOfTheProgramTranslated)
{
    // lupdate reads the program's code and forms afresh: every text it finds is in the Dutch file
    // (`make translations` brings it up to date) and translated there.
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("fresh_nl.ts"));
    QProcess lupdate;
    // The lupdate program and the source directory come from compile definitions; "-locations
    // none" keeps file and line references out of the fresh file.
    lupdate.start(QStringLiteral(CORVEL_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral(CORVEL_SOURCE_DIR "/src"),
                   QStringLiteral("-ts"), fresh});
    // Waits up to two minutes; a timeout or a nonzero exit code fails the test before any
    // comparison.
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    const QMap<QString, bool> found = messages(fresh);
    ASSERT_FALSE(found.isEmpty());
    const QMap<QString, bool> dutch = messages(QStringLiteral(CORVEL_SOURCE_DIR "/translations/corvel-club_nl.ts"));
    QStringList missing;
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        if (!dutch.value(it.key(), false))
            missing << it.key();
    EXPECT_TRUE(missing.isEmpty()) << "not translated: " << missing.join(QStringLiteral("; ")).toStdString();
    // Every entry of the Dutch file must be finished, so obsolete entries left in it fail this
    // check too.
    for (auto it = dutch.cbegin(); it != dutch.cend(); ++it)
        EXPECT_TRUE(it.value()) << "unfinished: " << it.key().toStdString();
}

TEST(Translations, NoFixedTextGoesStraightToAWidgetOrAMessage)
{
    // A caption, tooltip or message given as a QStringLiteral escapes lupdate: it stays English.
    static const QRegularExpression fixedText(
        QStringLiteral(R"(\b(setText|setWindowTitle|setToolTip|setPlaceholderText|setStatusTip|setTabText|setTitle|showMessage|addAction|addMenu)\(\s*QStringLiteral\("[^"]*[A-Za-z])"
                       R"(|Dialogs::(information|warning|error|question|choice)\([^,]+,\s*QStringLiteral\("[^"]*[A-Za-z])"));
    QStringList found;
    QDirIterator it(QStringLiteral(CORVEL_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // Matching works line by line, so a call whose literal starts on the next line is not
        // caught.
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (fixedText.match(lines.at(i)).hasMatch())
                found << QStringLiteral("%1:%2").arg(it.fileInfo().fileName()).arg(i + 1);
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(QStringLiteral(", ")).toStdString();
}

TEST(Translations, TheProgramSpeaksDutchWhenTheClubDoes)
{
    struct English {
        // Runs on every exit from the test, including the early return of a failed ASSERT, so
        // later tests start in English.
        ~English() { Languages::apply(0); }
    } backToEnglish;
    EXPECT_EQ(Languages::code(0), QString());
    EXPECT_EQ(Languages::code(1), QStringLiteral("nl"));
    Languages::apply(1);
    {
        TestDatabase t;
        TfrmMenu menu(t.dm(), t.folder());
        EXPECT_EQ(menu.findChild<QToolButton*>(QStringLiteral("ToolButton3"))->text(), QStringLiteral("&M Leden"));
        EXPECT_EQ(menu.findChild<QToolButton*>(QStringLiteral("ToolButton5"))->text(), QStringLiteral("&S Instellingen"));
        menu.ToolButton5Click();
        ASSERT_NE(menu.currentPage(), nullptr);
        const auto* language = menu.currentPage()->findChild<QComboBox*>(QStringLiteral("cbbLangue"));
        ASSERT_NE(language, nullptr);
        EXPECT_EQ(language->itemText(0), QStringLiteral("English"));  // each language by its own name
        EXPECT_EQ(language->itemText(1), QStringLiteral("Nederlands"));
        bool labelled = false;
        for (const QLabel* label : menu.currentPage()->findChildren<QLabel*>())
            labelled = labelled || label->text() == QStringLiteral("Taal :");
        EXPECT_TRUE(labelled);
        EXPECT_TRUE(ActionMenu::gridToolTip().startsWith(QStringLiteral("Klik met de rechtermuisknop")));
        // A fixed message as it is shown, and a grid's column titles.
        Dialogs::takeMessages();
        Dialogs::information(nullptr, DatabaseBackup::BackupSucceededMessage);
        EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("back-up gelukt!")});
        RowSetModel rows;
        rows.setRows({QStringLiteral("ClubID"), QStringLiteral("LiberSite"), QStringLiteral("RaceCode")}, {});
        rows.setColumns(ListColumns::raceList());
        EXPECT_EQ(rows.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Club"));
        EXPECT_EQ(rows.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Losplaats"));
        // The column list itself keeps the English titles; only the model's header data is
        // translated when shown.
        EXPECT_EQ(ListColumns::raceList().at(3).title, QStringLiteral("Liberation Site"));  // files as written
        // A report's fixed texts as they are printed; a title composed with values as it is.
        EXPECT_EQ(reportText(QStringLiteral("Page %1 of %2")).arg(1).arg(2), QStringLiteral("Pagina 1 van 2"));
        EXPECT_EQ(reportText(QStringLiteral("Race List")), QStringLiteral("Vluchtlijst"));
        // The values go into the translated pattern as given, so the name and number keep their
        // spacing and parentheses.
        EXPECT_EQ(ListReports::ringListTitle(QStringLiteral("Jan"), QStringLiteral("001")), QStringLiteral(" Ringlijst van Jan( 001 )"));
    }
    Languages::apply(0);
    TestDatabase t;
    TfrmMenu menu(t.dm(), t.folder());
    EXPECT_EQ(menu.findChild<QToolButton*>(QStringLiteral("ToolButton3"))->text(), QStringLiteral("&M Member"));
    Dialogs::information(nullptr, DatabaseBackup::BackupSucceededMessage);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("backup was successful!")});
}

}  // namespace
