/*
 * Checks the display texts that DisplayRules and the lookup classes build from database values.
 * The member-name and colour tests fill a TestDatabase with rows first. Each table-driven test
 * pairs an input QVariant with the text it expects, and streams the input with each expectation so
 * a failure names its case. Null and invalid inputs give an empty string, except in the colour
 * lookup, which gives "Other".
 */
#include "DisplayRules.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayRules, DistanceText)
{
    // Numbers are grouped by thousands with commas and keep a leading minus, so -1234 gives
    // "-1,234". A variant typed as int but holding no value counts as empty, like an invalid
    // variant.
    const std::vector<std::pair<QVariant, QString>> cases = {
        {QVariant(), QString()},
        {QVariant(QMetaType::fromType<int>()), QString()},  // a null number
        {0, QStringLiteral("0")},
        {999, QStringLiteral("999")},
        {1234, QStringLiteral("1,234")},
        {1234567, QStringLiteral("1,234,567")},
        {-1234, QStringLiteral("-1,234")},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(DisplayRules::distanceText(value), text) << value.toString().toStdString();
}

TEST(DisplayRules, MemberNameOfALoftNumber)
{
    TestDatabase t;
    t.run(QStringLiteral("INSERT INTO ZAVR_LoftData (LoftNo, LoftName) VALUES ('L1', 'Jan Peeters')"));
    // The lookup is built after the row is inserted, so it already knows L1.
    const LoftNameLookup lookup(t.dm());
    const std::vector<std::pair<QVariant, QString>> cases = {
        {QStringLiteral("L1"), QStringLiteral("Jan Peeters")},
        {QStringLiteral("l1"), QString()},  // whole values must match
        {QStringLiteral("L9"), QString()},
        {QVariant(), QString()},
    };
    // Each loft number goes through both the one-off DisplayRules::memberName and the prebuilt
    // lookup, so any difference between the two paths fails under that number.
    for (const auto& [loftNo, name] : cases) {
        EXPECT_EQ(DisplayRules::memberName(t.dm(), loftNo), name) << loftNo.toString().toStdString();
        EXPECT_EQ(lookup.name(loftNo), name) << loftNo.toString().toStdString();
    }
}

TEST(DisplayRules, RaceEntries)
{
    // backTimeText keeps only the time of day of a stored "yyyy/MM/dd hh:mm:ss" text.
    EXPECT_EQ(DisplayRules::backTimeText(QStringLiteral("2024/07/19 07:15:30")), QStringLiteral("07:15:30"));
    EXPECT_EQ(DisplayRules::backTimeText(QVariant()), QString());
    // backTimeDayText adds two spaces and the day of the month, and keeps any milliseconds: the
    // 20th gives "07:15:30.600  20".
    EXPECT_EQ(DisplayRules::backTimeDayText(QStringLiteral("2024/07/20 07:15:30.600")), QStringLiteral("07:15:30.600  20"));
    EXPECT_EQ(DisplayRules::backTimeDayText(QStringLiteral("2024/07/19 07:15:30")), QStringLiteral("07:15:30  19"));
    EXPECT_EQ(DisplayRules::backTimeDayText(QVariant()), QString());
    // A zero speed shows as empty, like a null one.
    EXPECT_EQ(DisplayRules::flySpeedText(0.0), QString());
    EXPECT_EQ(DisplayRules::flySpeedText(QVariant()), QString());
    // Speeds get three decimals, padded on the left to eight characters. The nine-character
    // "1,302.186", rounded from 1302.1855, is not cut.
    EXPECT_EQ(DisplayRules::flySpeedText(302.185), QStringLiteral(" 302.185"));
    EXPECT_EQ(DisplayRules::flySpeedText(1302.1855), QStringLiteral("1,302.186"));
    // The parts are joined by single spaces, so the empty third part leaves two spaces before the
    // number.
    EXPECT_EQ(DisplayRules::ringPartsText(QStringLiteral("BELG"), QStringLiteral("24"), QString(), QStringLiteral("1234567")),
              QStringLiteral("BELG 24  1234567"));
}

TEST(DisplayRules, DateTimeText)
{
    // Stored texts with dashes are shown with slashes, an exact midnight shows the date alone, and
    // a text that does not parse comes back unchanged.
    const std::vector<std::pair<QVariant, QString>> cases = {
        {QStringLiteral("2025-04-01 08:05:09"), QStringLiteral("2025/04/01 08:05:09")},
        {QStringLiteral("2025-04-01 00:00:00"), QStringLiteral("2025/04/01")},  // midnight: the date alone
        {QVariant(), QString()},
        {QStringLiteral("not a date"), QStringLiteral("not a date")},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(DisplayRules::dateTimeText(value), text) << value.toString().toStdString();
}

TEST(DisplayRules, ColourNamesAreReadOnceAndRingsShowTheirParts)
{
    TestDatabase t;
    t.run(QStringLiteral("INSERT INTO ZAVR_FeatherColor (ColorType, FeathColor) VALUES ('BLU', 'Blue'), ('RED', 'Red')"));
    // The lookup reads the table once when it is built; the delete below proves that later calls
    // do not query again.
    const ColourNameLookup colours(t.dm());
    // Later rows do not change what was read.
    t.run(QStringLiteral("DELETE FROM ZAVR_FeatherColor"));
    EXPECT_EQ(colours.name(QStringLiteral("BLU")), QStringLiteral("Blue"));
    // Unknown codes, empty codes and null all give "Other".
    for (const QVariant& code : {QVariant(QStringLiteral("XX")), QVariant(QString()), QVariant()})
        EXPECT_EQ(colours.name(code), QStringLiteral("Other")) << code.toString().toStdString();

    // add registers a full ring number with its parts. text gives the spaced parts for a
    // registered ring, the ring number itself for one not registered, and empty for null.
    RingPartsLookup rings;
    rings.add(QStringLiteral("BELG241234567"), QStringLiteral("BELG"), QStringLiteral("24"), QVariant(), QStringLiteral("1234567"));
    EXPECT_EQ(rings.text(QStringLiteral("BELG241234567")), QStringLiteral("BELG 24  1234567"));
    EXPECT_EQ(rings.text(QStringLiteral("ZZ-GONE")), QStringLiteral("ZZ-GONE"));  // not in the register
    EXPECT_EQ(rings.text(QVariant()), QString());
}

}  // namespace
