/*
 * Tests ClubSetup's non-UI logic against fresh test databases. saveClubSettings writes the single
 * ZAVR_ClubData row, and for a new custom club also a ZAVR_ClubMap entry. It reports whether the
 * row was updated in place, replaced, or refused for a duplicate abbreviation, and it throws
 * CorvelError on invalid input while leaving both tables untouched. A case table drives one
 * parameterised test that compares both tables as text afterwards. Further tests cover the range
 * parseBackupDays accepts, the club list offered by the form, and storing the distance model.
 */
#include "ClubSetup.h"
#include "CorvelError.h"
#include "TestDatabase.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <optional>

namespace {

using ClubSetup::ClubSetupInput;
using ClubSetup::SaveOutcome;

// Both tables as text, one line a row, for comparing before and after.
QStringList tableRows(TdmZAVR& dm, const QString& sql)
{
    // Each row becomes its fields joined by '|'. NULL prints as <null>, so it never looks the same
    // as an empty text.
    QStringList rows;
    QSqlQuery q = dm.exec(sql);
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < q.record().count(); ++i)
            fields << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList clubData(TdmZAVR& dm)
{
    // The columns are listed by name, and ORDER BY rowid keeps insertion order so comparisons stay
    // stable. DistanceModel is left out and is read through clubSettings where it matters.
    return tableRows(dm, QStringLiteral("SELECT ClubID, ClubName, Street, City, PostCode, AssociationCode, Language, Mode, "
                                        "DBBackupDays FROM ZAVR_ClubData ORDER BY rowid"));
}

QStringList clubMap(TdmZAVR& dm)
{
    return tableRows(dm, QStringLiteral("SELECT ClubID, ClubName FROM ZAVR_ClubMap ORDER BY rowid"));
}

// Two listed clubs and the settings row of the first.
void seedClub(TestDatabase& t)
{
    // Two clubs are listed but only RPC has a settings row, so cases can switch to the listed NHU
    // or clash with its abbreviation.
    t.run(QStringLiteral("INSERT INTO ZAVR_ClubMap (ClubID, ClubName) VALUES ('RPC', 'Royal Pigeon Club'), ('NHU', 'North Homing Union')"));
    t.run(QStringLiteral("INSERT INTO ZAVR_ClubData (ClubID, ClubName, Street, City, PostCode, AssociationCode, Language, Mode, "
                         "DBBackupDays) VALUES ('RPC', 'Royal Pigeon Club', '1 Loft Lane', 'Leeds', 'LS1', 'NEHU', 0, 1, 7)"));
}

// Copies the seeded row field for field, as the form would show it, so each case changes only what
// it tests. The backup age is text because saving parses it.
ClubSetupInput shownForRpc()
{
    ClubSetupInput in;
    in.ClubName = QStringLiteral("Royal Pigeon Club");
    in.ClubID = QStringLiteral("RPC");
    in.Street = QStringLiteral("1 Loft Lane");
    in.City = QStringLiteral("Leeds");
    in.PostCode = QStringLiteral("LS1");
    in.AssociationCode = QStringLiteral("NEHU");
    in.Language = 0;
    in.Mode = 1;
    in.backupDaysText = QStringLiteral("7");
    return in;
}

// One save scenario: whether to seed, the change to the shown input, the expected outcome or
// refusal, and both tables as expected afterwards.
struct SaveCase {
    const char* what;
    bool seeded;
    std::function<void(ClubSetupInput&)> change;
    std::optional<SaveOutcome> outcome;  // none: the save is refused with an error
    QStringList clubData;                // expected afterwards
    QStringList clubMap;                 // expected afterwards
    // Makes gtest name a failing case by its description instead of printing its raw bytes.
    friend void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.what; }
};

// The tables as seeded, expected wherever a case must change nothing.
const QStringList SeededData{QStringLiteral("RPC|Royal Pigeon Club|1 Loft Lane|Leeds|LS1|NEHU|0|1|7")};
const QStringList SeededMap{QStringLiteral("RPC|Royal Pigeon Club"), QStringLiteral("NHU|North Homing Union")};

class SaveClubSettings : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveClubSettings, StoresTheSingleSettingsRow)
{
    const SaveCase& c = GetParam();
    TestDatabase t;
    ClubSetupInput in;
    // Unseeded cases start from a default input with the age set to "0", because an empty age text
    // is refused.
    in.backupDaysText = QStringLiteral("0");
    if (c.seeded) {
        seedClub(t);
        in = shownForRpc();
    }
    // The change is applied after seeding, so it overrides what shownForRpc filled in.
    c.change(in);

    if (c.outcome) {
        EXPECT_EQ(ClubSetup::saveClubSettings(t.dm(), in), *c.outcome);
    } else {
        // A refused save must throw, and the table checks below then prove that nothing was
        // written before the throw.
        EXPECT_THROW(ClubSetup::saveClubSettings(t.dm(), in), CorvelError);
    }
    EXPECT_EQ(clubData(t.dm()), c.clubData);
    EXPECT_EQ(clubMap(t.dm()), c.clubMap);
}

// In short: changing the club or association replaces the row, the same club is updated in place,
// and a custom club's abbreviation is upper-cased and checked against the list. Invalid input is
// caught before any table is touched.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveClubSettings,
    ::testing::Values(
        SaveCase{"an empty database gets a row of empty texts and zeros", false, [](ClubSetupInput&) {},
                 SaveOutcome::Replaced, {QStringLiteral("||||||0|0|0")}, {}},
        SaveCase{"the same club rewrites its row with the values shown", true,
                 [](ClubSetupInput& in) {
                     in.Street = QStringLiteral("2 Perch Road");
                     in.City = QStringLiteral("York");
                     in.PostCode = QStringLiteral("YO1");
                     // Mode and the backup age are stored as the numbers shown, here 0 and 30.
                     in.Mode = 0;
                     in.backupDaysText = QStringLiteral("30");
                 },
                 SaveOutcome::Updated, {QStringLiteral("RPC|Royal Pigeon Club|2 Perch Road|York|YO1|NEHU|0|0|30")}, SeededMap},
        SaveCase{"changing only the name keeps the stored name", true,
                 [](ClubSetupInput& in) { in.ClubName = QStringLiteral("Renamed Club"); }, SaveOutcome::Updated,
                 SeededData, SeededMap},
        SaveCase{"a listed club with another abbreviation replaces the row", true,
                 [](ClubSetupInput& in) {
                     in.clubListText = QStringLiteral("North Homing Union");
                     in.ClubName = QStringLiteral("North Homing Union");
                     // A different ClubID replaces the row, and the address fields come from the
                     // input. The map gains nothing because NHU is already listed.
                     in.ClubID = QStringLiteral("NHU");
                 },
                 SaveOutcome::Replaced, {QStringLiteral("NHU|North Homing Union|1 Loft Lane|Leeds|LS1|NEHU|0|1|7")}, SeededMap},
        SaveCase{"another association replaces the row", true,
                 [](ClubSetupInput& in) { in.AssociationCode = QStringLiteral("SCOT"); }, SaveOutcome::Replaced,
                 {QStringLiteral("RPC|Royal Pigeon Club|1 Loft Lane|Leeds|LS1|SCOT|0|1|7")}, SeededMap},
        SaveCase{"a new custom club joins the list and becomes the club, in upper case", true,
                 [](ClubSetupInput& in) {
                     in.clubListText = QStringLiteral("Custom");
                     in.ClubName = QStringLiteral("O'Brien's Flyers");
                     // Here "obf" is stored as "OBF" in both tables, and the new club is appended
                     // after the two listed ones.
                     in.ClubID = QStringLiteral("obf");
                 },
                 SaveOutcome::Replaced, {QStringLiteral("OBF|O'Brien's Flyers|1 Loft Lane|Leeds|LS1|NEHU|0|1|7")},
                 SeededMap + QStringList{QStringLiteral("OBF|O'Brien's Flyers")}},
        SaveCase{"a custom club with a listed abbreviation changes no table", true,
                 [](ClubSetupInput& in) {
                     in.clubListText = QStringLiteral("Custom");
                     in.ClubName = QStringLiteral("Another Club");
                     // "nhu" upper-cases to the listed NHU, so the save is refused and even the
                     // changed street is not stored.
                     in.ClubID = QStringLiteral("nhu");
                     in.Street = QStringLiteral("changed");
                 },
                 SaveOutcome::DuplicateAbbreviation, SeededData, SeededMap},
        SaveCase{"a lower-case abbreviation of the stored club is the same club", true,
                 [](ClubSetupInput& in) {
                     // The ID is compared after upper-casing, so "rpc" is RPC: an Updated outcome
                     // with the new city.
                     in.ClubID = QStringLiteral("rpc");
                     in.City = QStringLiteral("Hull");
                 },
                 SaveOutcome::Updated, {QStringLiteral("RPC|Royal Pigeon Club|1 Loft Lane|Hull|LS1|NEHU|0|1|7")}, SeededMap},
        SaveCase{"a bad backup age stores nothing, not even a new custom club", true,
                 [](ClubSetupInput& in) {
                     in.clubListText = QStringLiteral("Custom");
                     in.ClubID = QStringLiteral("NEW");
                     // The age is checked before the custom club would be listed, so NEW is
                     // missing from the map afterwards.
                     in.backupDaysText = QStringLiteral("seven");
                 },
                 std::nullopt, SeededData, SeededMap},
        SaveCase{"a value too long for its column stores nothing", true,
                 [](ClubSetupInput& in) {
                     in.clubListText = QStringLiteral("Custom");
                     in.ClubID = QStringLiteral("NEW");
                     // 31 characters exceed the City column, which the Setup form limits to 30
                     // when typing.
                     in.City = QString(31, QLatin1Char('x'));
                 },
                 std::nullopt, SeededData, SeededMap}));

// Two rows inserted by hand collapse into one row for club C. Its texts are empty and its numbers
// zero apart from the parsed age of 3.
TEST(SaveClubSettings, RowsAddedByHandCollapseToOne)
{
    TestDatabase t;
    t.run(QStringLiteral("INSERT INTO ZAVR_ClubData (ClubID, AssociationCode) VALUES ('A', 'X'), ('B', 'Y')"));
    ClubSetupInput in;
    in.ClubID = QStringLiteral("C");
    in.backupDaysText = QStringLiteral("3");
    EXPECT_EQ(ClubSetup::saveClubSettings(t.dm(), in), SaveOutcome::Replaced);
    EXPECT_EQ(clubData(t.dm()), QStringList{QStringLiteral("C||||||0|0|3")});
}

struct AgeCase {
    const char* text;
    std::optional<int> days;  // none: refused
};

// Surrounding spaces and leading zeros are accepted. Empty text, any sign (even '+'), decimals,
// words, trailing text and anything above 65535 are refused, including values too large for a
// 32-bit int.
TEST(ParseBackupDays, AcceptsWholeNumbersOfAnUnsigned16BitValue)
{
    const std::vector<AgeCase> cases = {
        {"0", 0},         {"7", 7},          {" 30 ", 30},      {"100", 100},      {"65535", 65535}, {"007", 7},
        {"", std::nullopt}, {"  ", std::nullopt}, {"-1", std::nullopt}, {"+5", std::nullopt}, {"65536", std::nullopt},
        {"1.5", std::nullopt}, {"seven", std::nullopt}, {"7 days", std::nullopt}, {"99999999999", std::nullopt},
    };
    for (const AgeCase& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        if (c.days) {
            EXPECT_EQ(ClubSetup::parseBackupDays(text), *c.days) << c.text;
        } else {
            // try/catch instead of EXPECT_THROW so the refusal's text can be checked for the range
            // it names.
            try {
                ClubSetup::parseBackupDays(text);
                ADD_FAILURE() << "accepted: '" << c.text << "'";
            } catch (const CorvelError& e) {
                EXPECT_TRUE(e.text().contains(QStringLiteral("0 to 65535"))) << e.text().toStdString();
            }
        }
    }
}

// "Custom" and a separator always come first, followed by ClubMap names in table order: ZZ,
// inserted first, is listed before AA.
TEST(ClubList, CustomAndSeparatorThenTheListedClubsInTableOrder)
{
    TestDatabase t;
    EXPECT_EQ(ClubSetup::clubListItems(t.dm()), (QStringList{QStringLiteral("Custom"), QStringLiteral("------------")}));
    t.run(QStringLiteral("INSERT INTO ZAVR_ClubMap (ClubID, ClubName) VALUES ('ZZ', 'Zeta Club'), ('AA', 'Alpha Club')"));
    EXPECT_EQ(ClubSetup::clubListItems(t.dm()), (QStringList{QStringLiteral("Custom"), QStringLiteral("------------"),
                                                            QStringLiteral("Zeta Club"), QStringLiteral("Alpha Club")}));
    const auto found = ClubSetup::findClubByName(t.dm(), QStringLiteral("Alpha Club"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->ClubID, QStringLiteral("AA"));
    // Lookup is by exact name with case respected, and the separator never resolves to a club.
    EXPECT_FALSE(ClubSetup::findClubByName(t.dm(), QStringLiteral("------------")).has_value());
    EXPECT_FALSE(ClubSetup::findClubByName(t.dm(), QStringLiteral("alpha club")).has_value());
}

// storedAsShown compares the shown input with the stored row, DistanceModel included. Both an
// in-place update and a replaced row keep the chosen model, and saving 0 afterwards stores 0
// again.
TEST(ClubSetup, TheDistanceModelIsStoredWithTheOtherSettings)
{
    TestDatabase t;
    seedClub(t);
    ClubSetupInput in = shownForRpc();
    EXPECT_TRUE(ClubSetup::storedAsShown(t.dm(), in));
    in.DistanceModel = 1;
    EXPECT_FALSE(ClubSetup::storedAsShown(t.dm(), in));
    EXPECT_EQ(ClubSetup::saveClubSettings(t.dm(), in), SaveOutcome::Updated);
    EXPECT_EQ(t.dm().clubSettings().DistanceModel, 1);
    EXPECT_TRUE(ClubSetup::storedAsShown(t.dm(), in));
    // A row written anew carries it too.
    in.AssociationCode = QStringLiteral("SCOT");
    EXPECT_EQ(ClubSetup::saveClubSettings(t.dm(), in), SaveOutcome::Replaced);
    EXPECT_EQ(t.dm().clubSettings().DistanceModel, 1);
    in.DistanceModel = 0;
    ClubSetup::saveClubSettings(t.dm(), in);
    EXPECT_EQ(t.dm().clubSettings().DistanceModel, 0);
}

}  // namespace
