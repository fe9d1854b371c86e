/*
 * Checks how season definitions are kept in the club database. It covers saving, finding,
 * replacing under a new name and deleting. It checks that a rejected definition leaves the stored
 * rows unchanged, and it covers parsing a race list typed as CODE:YYYY-MM-DD items. It also checks
 * the list of races offered from the club's race data. Each test builds its own TestDatabase with
 * the hand-worked club. seasonRows flattens both season tables into '|'-joined strings, so whole
 * stored states can be compared.
 */
#include "CorvelError.h"
#include "SeasonClub.h"
#include "SeasonStore.h"

#include <gtest/gtest.h>

namespace {

using Season::Definition;

const QDateTime Now(QDate(2026, 8, 1), QTime(20, 0));

// The LEFT JOIN keeps a season without races as one row. Ordering by name, then date, makes the
// comparison independent of insert order.
QStringList seasonRows(TdmZAVR& dm)
{
    return rows(dm, QStringLiteral("SELECT s.SeasonName, s.SeasonYear, s.PrizeRatio, s.PrizeCap, s.MinPrizes, r.LiberCode, r.LiberDate "
                                   "FROM ZAVR_Season s LEFT JOIN ZAVR_SeasonRace r ON r.SeasonID = s.SeasonID "
                                   "ORDER BY s.SeasonName, r.LiberDate"));
}

TEST(SeasonStore, ASeasonIsSavedFoundRenamedAndDeleted)
{
    TestDatabase t;
    addSeasonClub(t);
    Definition season = handWorkedSeason();
    std::swap(season.races[0], season.races[2]);  // chosen in any order, kept in race order
    Season::saveSeason(t.dm(), season, {}, Now);
    Definition autumn{QStringLiteral("Autumn 2025"), 2025, {}, {{QStringLiteral("X1"), QDate(2026, 5, 2)}}};
    Season::saveSeason(t.dm(), autumn, {}, Now);
    EXPECT_EQ(Season::seasonNames(t.dm()), (QStringList{"Spring 2026", "Autumn 2025"}));

    const std::optional<Definition> found = Season::findSeason(t.dm(), QStringLiteral("Spring 2026"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->year, 2026);
    EXPECT_EQ(found->rules.prizeRatio, 3);
    EXPECT_EQ(found->rules.cap, 6);
    EXPECT_EQ(found->rules.minPrizes, 1);
    EXPECT_EQ(found->races, handWorkedSeason().races);

    // Saved again under a new name with one race less: the same season, changed.
    Definition changed = *found;
    changed.name = QStringLiteral("Spring 2026 (young birds)");
    changed.races.removeLast();
    // Passing the old name as the third argument replaces that season. Afterwards no row named
    // "Spring 2026" remains and its X3 race link is gone.
    Season::saveSeason(t.dm(), changed, QStringLiteral("Spring 2026"), Now);
    EXPECT_EQ(seasonRows(t.dm()), (QStringList{"Autumn 2025|2025|4|5000|1|X1|2026-05-02 00:00:00",
                                               "Spring 2026 (young birds)|2026|3|6|1|X1|2026-05-02 00:00:00",
                                               "Spring 2026 (young birds)|2026|3|6|1|X2|2026-05-16 00:00:00"}));

    Season::deleteSeason(t.dm(), QStringLiteral("Spring 2026 (young birds)"));
    EXPECT_EQ(seasonRows(t.dm()), (QStringList{"Autumn 2025|2025|4|5000|1|X1|2026-05-02 00:00:00"}));
    // Deleting a season removes only the season rows. The 3 races and 19 entries (8 + 6 + 5) from
    // addSeasonClub stay.
    EXPECT_EQ(t.dm().scalar(QStringLiteral("SELECT count(*) FROM ZAVR_RaceData")).toInt(), 3);
    EXPECT_EQ(t.dm().scalar(QStringLiteral("SELECT count(*) FROM ZAVR_PigRaceData")).toInt(), 19);
}

// Each invalid change must throw its message and leave the stored rows exactly as before.
TEST(SeasonStore, ASeasonThatCannotBeSavedWritesNothing)
{
    struct Case {
        const char* what;
        std::function<void(Definition&)> change;
        const char* message;
    };
    const QList<Case> cases = {
        {"no name", [](Definition& s) { s.name = QStringLiteral("  "); }, "Give the season a name."},
        {"a name too long", [](Definition& s) { s.name = QString(31, QLatin1Char('x')); },
         "The season's name is not accepted: at most 30 characters."},
        {"a year out of range", [](Definition& s) { s.year = 1899; }, "The season's year must be a whole number from 1900 to 2999."},
        {"a prize ratio of 0", [](Definition& s) { s.rules.prizeRatio = 0; }, "The prize ratio must be a whole number from 1 to 10."},
        {"a prize ratio of 11", [](Definition& s) { s.rules.prizeRatio = 11; }, "The prize ratio must be a whole number from 1 to 10."},
        {"a negative cap", [](Definition& s) { s.rules.cap = -1; }, "The cap must be a whole number from 0 (no cap) to 1000000."},
        {"no minimum prize", [](Definition& s) { s.rules.minPrizes = 0; }, "The minimum prizes must be a whole number from 1 to 1000."},
        {"no race", [](Definition& s) { s.races.clear(); }, "Choose the races that count for the season."},
        {"a race twice", [](Definition& s) { s.races << s.races.first(); }, "The race X1 2026-05-02 is counted twice."},
        {"the name of another season", [](Definition& s) { s.name = QStringLiteral("Autumn"); },
         "A season named \"Autumn\" exists already."},
    };
    // Each case gets a fresh database that already holds "Autumn", so the duplicate-name case has
    // a season to clash with. No case sees another's writes.
    for (const Case& c : cases) {
        TestDatabase t;
        addSeasonClub(t);
        Season::saveSeason(t.dm(), Definition{QStringLiteral("Autumn"), 2025, {}, {{QStringLiteral("X3"), QDate(2026, 5, 30)}}}, {}, Now);
        const QStringList before = seasonRows(t.dm());
        Definition season = handWorkedSeason();
        c.change(season);
        // thrownText captures the message of the error the save throws. It is compared word for
        // word because the same text is shown to users.
        EXPECT_EQ(thrownText([&] { Season::saveSeason(t.dm(), season, {}, Now); }), QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(seasonRows(t.dm()), before) << c.what;
    }
}

// parseRaceList returns the races sorted by date with an empty error, or no value and an error
// naming the bad item. value_or turns a failure into the expected empty list.
TEST(SeasonStore, RacesGivenInPlace)
{
    struct Case {
        const char* text;
        QList<Season::SeasonRace> races;
        const char* error;
    };
    const QList<Case> cases = {
        {"X3:2026-05-30,X1:2026-05-02", {{"X1", QDate(2026, 5, 2)}, {"X3", QDate(2026, 5, 30)}}, ""},
        {"1A:2026-06-13", {{"1A", QDate(2026, 6, 13)}}, ""},
        {"X1:2026-02-30", {}, "\"X1:2026-02-30\" is not a race: give CODE:YYYY-MM-DD."},
        {"X1 2026-05-02", {}, "\"X1 2026-05-02\" is not a race: give CODE:YYYY-MM-DD."},
        {"X1:2026-05-02,,X2:2026-05-16", {}, "\"\" is not a race: give CODE:YYYY-MM-DD."},
        {"X1:2026-05-02,X1:2026-05-02", {}, "The race X1 2026-05-02 is given twice."},
        {"TOOLONGCODE:2026-05-02", {}, "\"TOOLONGCODE:2026-05-02\" is not a race: give CODE:YYYY-MM-DD."},
    };
    for (const Case& c : cases) {
        QString error;
        const auto races = Season::parseRaceList(QString::fromLatin1(c.text), &error);
        EXPECT_EQ(error, QString::fromLatin1(c.error)) << c.text;
        EXPECT_EQ(races.value_or(QList<Season::SeasonRace>{}), c.races) << c.text;
    }
}

// clubRaces lists each code and date once, in date order, whichever club entered the race.
TEST(SeasonStore, TheRaceListOffersEachCodeAndDateOnceInOrder)
{
    TestDatabase t;
    addSeasonClub(t);
    // The same race entered by a second club is one race of the season.
    t.run(QStringLiteral("INSERT INTO ZAVR_RaceData (ClubID, LiberCode, LiberDate) VALUES ('OT', 'X2', '2026-05-16 00:00:00')"));
    QStringList titles;
    for (const Season::SeasonRace& race : Season::clubRaces(t.dm()))
        titles << race.title();
    EXPECT_EQ(titles, (QStringList{"X1 2026-05-02", "X2 2026-05-16", "X3 2026-05-30"}));
    // unknownRaces keeps only the races absent from the race data. X2 on 16 May exists; X2 on 17
    // May does not.
    EXPECT_EQ(Season::unknownRaces(t.dm(), {{QStringLiteral("X2"), QDate(2026, 5, 16)}, {QStringLiteral("X2"), QDate(2026, 5, 17)}}),
              (QList<Season::SeasonRace>{{QStringLiteral("X2"), QDate(2026, 5, 17)}}));
}

}  // namespace
