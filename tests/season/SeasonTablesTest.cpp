/*
 * Checks how the four season tables are computed, as CSV text against figures worked out by hand
 * in SeasonClub.cpp and in the comments here. computeSeason reads the entries from the database
 * for given rules and races. computeTables takes entries directly, so tie and rounding cases need
 * no database. tableRows and csvText turn a table into text, and workingRows breaks one row down
 * race by race. number3's three-decimal rounding and CSV quoting are checked on their own.
 */
#include "SeasonClub.h"
#include "SeasonTables.h"

#include <gtest/gtest.h>

namespace {

using Season::Table;

QString csv(const Season::Tables& tables, Table which)
{
    return QString::fromUtf8(Season::csvText(Season::tableRows(tables, which)));
}

// Fills the caller's database, then computes with the stored rules {3, 6, 1}: one prize per 3
// birds, cap 6, minimum 1 prize.
Season::Tables handWorkedTables(TestDatabase& t)
{
    addSeasonClub(t);
    const Season::Definition season = handWorkedSeason();
    return Season::computeSeason(t.dm(), season.rules, season.races);
}

// The figures of SeasonClub.cpp, table by table.
TEST(SeasonTables, TheHandWorkedSeason)
{
    TestDatabase t;
    const Season::Tables tables = handWorkedTables(t);
    ASSERT_EQ(tables.figures.size(), 3);
    // Basketed counts every entry of a race, arrived or not. X1 has 8, so P = ceil(8 / 3) = 3; X3
    // has 5, so P = ceil(5 / 3) = 2.
    EXPECT_EQ(tables.figures.at(0).basketed, 8);
    EXPECT_EQ(tables.figures.at(0).prizes, 3);
    EXPECT_EQ(tables.figures.at(2).basketed, 5);
    EXPECT_EQ(tables.figures.at(2).prizes, 2);

    // B2's coefficient 200 is higher than B1's 166.667, yet B2 ranks lower. Both have one prize,
    // and the lower coefficient sum comes first.
    EXPECT_EQ(csv(tables, Table::AcesByCoefficient),
              QStringLiteral("Position,Member,Ring,Prizes,Coefficient,X1 2026-05-02,X2 2026-05-16,X3 2026-05-30\n"
                             "1,Anna,A1,3,733.333,166.667,166.667,400.000\n"
                             "2,Cor,C1,2,666.667,500.000,166.667,\n"
                             "3,Bert,B1,1,166.667,166.667,,\n"
                             "4,Bert,B2,1,200.000,,,200.000\n"));
    // B1 and B2 both have 100 points, so they share position 3.
    EXPECT_EQ(csv(tables, Table::AcesByPoints),
              QStringLiteral("Position,Member,Ring,Prizes,Points\n"
                             "1,Anna,A1,3,250.000\n"
                             "2,Cor,C1,2,133.333\n"
                             "3,Bert,B1,1,100.000\n"
                             "3,Bert,B2,1,100.000\n"));
    EXPECT_EQ(csv(tables, Table::Lofts),
              QStringLiteral("Position,Member,Prizes,Points\n"
                             "1,Bert,2,200.000\n"
                             "2,Anna,2,150.000\n"
                             "3,Cor,2,133.333\n"
                             "4,Dirk,0,0.000\n"));
    // Anna 1283.3332 and Bert 1283.3333 both round to 1283.333 and share position 1. Cor is 3rd,
    // because position 2 is skipped. Dirk counts 3 races at speed 0.
    EXPECT_EQ(csv(tables, Table::AverageSpeed),
              QStringLiteral("Position,Member,Races,Speed\n"
                             "1,Anna,3,1283.333\n"
                             "1,Bert,3,1283.333\n"
                             "3,Cor,3,1216.667\n"
                             "4,Dirk,3,0.000\n"));
}

QStringList workingLines(const Season::Tables& tables, Table which, int row)
{
    QStringList out;
    // Each cell is formatted by cellText and the cells are joined with '|', so empty values show
    // as nothing between the bars.
    for (const QVariantList& line : Season::workingRows(tables, which, row).rows) {
        QStringList cells;
        for (const QVariant& v : line)
            cells << Season::cellText(v);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

TEST(SeasonTables, ARowShowsItsWorkingRaceByRace)
{
    TestDatabase t;
    const Season::Tables tables = handWorkedTables(t);
    EXPECT_EQ(Season::workingRows(tables, Table::Lofts, 0).fields,
              (QStringList{"Race", "Ring", "N", "P", "Position", "Value", "Note"}));
    // Anna's nominated birds: X1 passes over A1, marked without a time, for A3 and A2.
    EXPECT_EQ(workingLines(tables, Table::Lofts, 1),
              (QStringList{"X1 2026-05-02|A3|8|3||0.000|not placed", "X1 2026-05-02|A2|8|3|4|0.000|no prize",
                           "X2 2026-05-16|A1|6|2|1|100.000|", "X2 2026-05-16|A2|6|2|4|0.000|no prize",
                           "X3 2026-05-30|A1|5|2|2|50.000|"}));
    // B2 was not basketed for X2.
    EXPECT_EQ(workingLines(tables, Table::AcesByCoefficient, 3),
              (QStringList{"X1 2026-05-02|B2|8|3|5||no prize", "X2 2026-05-16||6|2|||not basketed",
                           "X3 2026-05-30|B2|5|2|1|200.000|"}));
    // Row 3 is Dirk. D1 never arrived, so each race counts 0 toward the average.
    EXPECT_EQ(workingLines(tables, Table::AverageSpeed, 3),
              (QStringList{"X1 2026-05-02||8|3||0.000|none arrived", "X2 2026-05-16||6|2||0.000|none arrived",
                           "X3 2026-05-30||5|2||0.000|none arrived"}));
    // Row 2 is Cor. C1's X2 speed of 1300.0004 is shown rounded as 1300.000.
    EXPECT_EQ(workingLines(tables, Table::AverageSpeed, 2),
              (QStringList{"X1 2026-05-02|C1|8|3|3|1150.000|", "X2 2026-05-16|C1|6|2|1|1300.000|",
                           "X3 2026-05-30|C1|5|2|4|1200.000|"}));
}

TEST(SeasonTables, TheRulesChangeThePrizesCoefficientsAndAces)
{
    TestDatabase t;
    addSeasonClub(t);
    Season::Definition season = handWorkedSeason();
    // No cap: X1 divides by its 8 birds (A1 1 x 1000 / 8 = 125); two prizes needed for the aces.
    season.rules = Season::Rules{3, 0, 2};
    Season::Tables tables = Season::computeSeason(t.dm(), season.rules, season.races);
    EXPECT_EQ(csv(tables, Table::AcesByCoefficient),
              QStringLiteral("Position,Member,Ring,Prizes,Coefficient,X1 2026-05-02,X2 2026-05-16,X3 2026-05-30\n"
                             "1,Anna,A1,3,691.667,125.000,166.667,400.000\n"
                             "2,Cor,C1,2,541.667,375.000,166.667,\n"));
    // One prize per bird (P = N), three prizes needed: every placed bird wins.
    //   A1 X1 p1 (9 - 1) / 8 x 100 = 100, X2 p1 (7 - 1) / 6 x 100 = 100, X3 p2 (6 - 2) / 5 x 100 = 80: 280
    //   B1 X1 p1 100, X2 p3 66.667, X3 p3 60: 226.667;  C1 X1 p3 75, X2 p1 100, X3 p4 40: 215
    //   A2, B2 (two prizes) and C2 (one) stay out.
    season.rules = Season::Rules{1, 6, 3};
    tables = Season::computeSeason(t.dm(), season.rules, season.races);
    EXPECT_EQ(csv(tables, Table::AcesByPoints),
              QStringLiteral("Position,Member,Ring,Prizes,Points\n"
                             "1,Anna,A1,3,280.000\n"
                             "2,Bert,B1,3,226.667\n"
                             "3,Cor,C1,3,215.000\n"));
    season.rules = Season::Rules{11, 6, 1};
    // computeSeason checks the rules itself, so a ratio of 11 is refused even when no season is
    // saved.
    EXPECT_EQ(thrownText([&] { Season::computeSeason(t.dm(), season.rules, season.races); }),
              QStringLiteral("The prize ratio must be a whole number from 1 to 10."));
}

TEST(SeasonTables, EqualRoundedKeysShareAPositionAndTheNextIsSkipped)
{
    // One race, four birds of four members; R = 1 so that every placed bird wins a prize.
    Season::RaceEntries race{{QStringLiteral("R"), QDate(2026, 6, 1)}, {}};
    // N = 4 and R = 1, so P = 4, and with no cap each race divides by 4. Position 1 gives 1 x 1000
    // / 4 = 250 and position 3 gives 3 x 1000 / 4 = 750. P4's speed of 0 gives it no position, so
    // it has no row.
    const QList<std::pair<QString, double>> speeds = {
        {QStringLiteral("P1"), 1000.0004}, {QStringLiteral("P2"), 999.9996}, {QStringLiteral("P3"), 999.9994}, {QStringLiteral("P4"), 0.0}};
    for (const auto& [ring, speed] : speeds)
        race.entries << Season::Entry{ring, ring, {}, true, speed};
    const Season::Tables tables = Season::computeTables(Season::Rules{1, 0, 1}, {race}, {});
    // 1000.000, 1000.000, 999.999: positions 1, 1, 3; P4 arrived without a speed and has none.
    EXPECT_EQ(csv(tables, Table::AcesByCoefficient), QStringLiteral("Position,Member,Ring,Prizes,Coefficient,R 2026-06-01\n"
                                                                     "1,P1,P1,1,250.000,250.000\n"
                                                                     "1,P2,P2,1,250.000,250.000\n"
                                                                     "3,P3,P3,1,750.000,750.000\n"));
}

TEST(SeasonTables, LoftTiesFallToPrizesThenToTheSumOfPositions)
{
    // Every case with R = 1 (P = N) and no cap.
    auto entry = [](const char* loft, const char* ring, double speed) {
        return Season::Entry{QString::fromLatin1(ring), QString::fromLatin1(loft), {}, true, speed};
    };
    auto race = [](const char* code, int day, QList<Season::Entry> entries) {
        return Season::RaceEntries{{QString::fromLatin1(code), QDate(2026, 6, day)}, std::move(entries)};
    };
    struct Case {
        const char* what;
        QList<Season::RaceEntries> races;
        const char* lofts;
    };
    const Case cases[] = {
        // N = 4: M1 p1 (100); M2 p2 (75) + p4 (25) = 100 with two prizes; M3 p3 (50).
        {"equal points, more prizes first",
         {race("R", 1, {entry("M1", "a", 1400), entry("M2", "b", 1300), entry("M3", "c", 1200), entry("M2", "d", 1100)})},
         "1,M2,2,100.000\n2,M1,1,100.000\n3,M3,1,50.000\n"},
        // T (N = 2): X p1 (100), Y p2 (50). U (N = 4): Y p1 (100), Z p2 (75), X p3 (50), Z p4 (25).
        // X 150, 2 prizes, positions 1 + 3 = 4; Y 150, 2 prizes, 2 + 1 = 3; Z 100.
        {"equal points and prizes, lower sum of positions first",
         {race("T", 1, {entry("X", "a", 1500), entry("Y", "b", 1400)}),
          race("U", 8, {entry("Y", "b", 1500), entry("Z", "c", 1450), entry("X", "a", 1420), entry("Z", "d", 1400)})},
         "1,Y,2,150.000\n2,X,2,150.000\n3,Z,2,100.000\n"},
        // N = 6: M1 p1 + p6 = 100 + 16.667, M2 p2 + p5 = 83.333 + 33.333, M3 p3 + p4 = 66.667 + 50:
        // 116.667 each, two prizes each, positions 7 each.
        {"all keys equal: one shared position",
         {race("S", 1, {entry("M1", "a", 1600), entry("M2", "b", 1500), entry("M3", "c", 1400), entry("M3", "d", 1300),
                        entry("M2", "e", 1200), entry("M1", "f", 1100)})},
         "1,M1,2,116.667\n1,M2,2,116.667\n1,M3,2,116.667\n"},
    };
    for (const Case& c : cases) {
        // R = 1 and cap 0, so every placed bird wins and each race divides by its own bird count.
        const Season::Tables tables = Season::computeTables(Season::Rules{1, 0, 1}, c.races, {});
        EXPECT_EQ(csv(tables, Table::Lofts), QStringLiteral("Position,Member,Prizes,Points\n") + QString::fromLatin1(c.lofts))
            << c.what;
    }
}

TEST(SeasonTables, RoundingToThreeDecimalsTakesHalvesAwayFromZero)
{
    struct Case {
        double value;
        const char* text;
    };
    // Halves go away from zero, including for values such as 0.0015. 1.0004999 stays below the
    // half and rounds to 1.000. -0.0004 prints as "0.000", with no minus sign.
    const Case cases[] = {{0.0005, "0.001"},    {0.0015, "0.002"},    {2.0005, "2.001"},  {1.0004999, "1.000"},
                          {-0.0005, "-0.001"},  {-0.0004, "0.000"},   {1000.0 / 3, "333.333"}, {2000.0 / 3, "666.667"},
                          {1.5625, "1.563"},    {1234567.8915, "1234567.892"}, {100.0, "100.000"}};
    for (const Case& c : cases)
        EXPECT_EQ(Season::number3(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(SeasonTables, CsvFieldsWithCommasOrQuotesAreQuoted)
{
    Season::TableRows rows{{QStringLiteral("Position"), QStringLiteral("Member")},
                           {{1, QStringLiteral("Peeters, Jan")}, {2, QStringLiteral("Jan \"de snelle\"")}, {3, QStringLiteral("Zoë")}}};
    // Fields holding a comma or a quote are wrapped in quotes, and inner quotes are doubled.
    // Non-ASCII text such as "Zoë" is written unquoted, as UTF-8 bytes.
    EXPECT_EQ(Season::csvText(rows), QStringLiteral("Position,Member\n1,\"Peeters, Jan\"\n2,\"Jan \"\"de snelle\"\"\"\n3,Zoë\n").toUtf8());
}

TEST(SeasonTables, ASeasonWithoutEntriesHasEmptyTables)
{
    TestDatabase t;
    // The race Z9 has no data in the empty database. Every table comes out empty, but figures
    // still holds one entry for the race, with 0 basketed and 0 prizes.
    const Season::Tables tables =
        Season::computeSeason(t.dm(), Season::Rules{}, {{QStringLiteral("Z9"), QDate(2026, 7, 1)}});
    for (Table which : Season::AllTables)
        EXPECT_TRUE(tables.table(which).isEmpty());
    EXPECT_EQ(tables.figures.at(0).basketed, 0);
    EXPECT_EQ(tables.figures.at(0).prizes, 0);
}

}  // namespace
