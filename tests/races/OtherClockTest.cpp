/*
 * Checks OtherClock, which saves an arrival typed in from a member's clock check. saveArrival
 * works out the variation, the flying seconds and their h:m:s text, the speed and the distance. It
 * writes the entry to ZAVR_PigRaceData and the clock times to ZAVR_RaceClockTime, and names the
 * days lacking sun rows. arrivalsWithOtherVariation finds the member's other typed-in arrivals
 * that new check times would alter, and passing that list to saveArrival recomputes them in the
 * same save. Further tests cover refused and failing saves, arrivals before liberation with their
 * texts, ring searches and the member's arrival list.
 */
#include "CorvelError.h"
#include "Formats.h"
#include "OtherClock.h"
#include "RowSetModel.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using OtherClock::ClockTimes;

// Every moment here falls in July 2024, so only the day and the time vary.
QDateTime at(int d, int hh, int mm, int ss) { return Formats::moment(QDate(2024, 7, d), QTime(hh, mm, ss)); }

// Race 1A2F of 18 July 2024 (day 200) liberated at 14:00:00, with sun rows for two days; member
// 001 at 145200 yards with three pigeons.
struct Fixture {
    // Loft 001 has four rings and a distance to 1A2F, while loft 002 has one ring and no distance.
    // BE24-X_1 serves the search tests, and the sun rows cover only the 18th and the 19th.
    Fixture()
    {
        t.run(QStringLiteral("INSERT INTO ZAVR_LoftData (LoftNo, LoftName) VALUES ('001', 'Smith'), ('002', 'Jones')"));
        t.run(QStringLiteral("INSERT INTO ZAVR_PigData (LoftNo, PRingNo) VALUES ('001', 'BE24-1234'), ('001', 'BE24-5534'), "
                             "('001', 'BE24-9999'), ('002', 'NL24-1234'), ('001', 'BE24-X_1')"));
        t.run(QStringLiteral("INSERT INTO ZAVR_LoftLibPointDist (LiberCode, LoftNo, Miles, Yards) VALUES ('1A2F', '001', 82, 145200)"));
        t.run(QStringLiteral("INSERT INTO ZAVR_SunSet_SunRise (RaceCode, RaceDate, SunSet, SunRise) VALUES "
                             "('1A2F0718', '2024-07-18 00:00:00', '20:30:00', '05:40:00'), "
                             "('1A2F0718', '2024-07-19 00:00:00', '20:29:00', '05:45:00')"));
    }
    TestDatabase t;
    // The last field is the race code that the sun rows are stored under.
    OtherClock::Race race{QStringLiteral("C1"), QStringLiteral("1A2F"), QDate(2024, 7, 18), at(18, 14, 0, 0),
                          QStringLiteral("1A2F0718")};
    // The check was marked on the 18th at 6:30. On the 19th the member clock read 8:00:12 when the
    // master read 8:00:00, a variation of 12 s.
    ClockTimes times{at(18, 6, 30, 0), at(19, 8, 0, 0), at(19, 8, 0, 12)};
};

// Worked example: the overnight flight counts 28830 s; less the 12 s variation that is 28818 s, or
// 8:0:18. 145200 yards over 480.3 minutes gives 302.311 per minute. BackTime is stored as
// yyyy/MM/dd HH:mm:ss and LiberDate at midnight, and both the clock times and the arrival read
// back unchanged.
TEST(OtherClock, SavingAnArrivalStoresClockTimesAndTheComputedEntry)
{
    Fixture f;
    const auto saved = OtherClock::saveArrival(f.t.dm(), f.race, QStringLiteral("001"), QStringLiteral("BE24-1234"), f.times,
                                               at(19, 7, 15, 30));
    EXPECT_EQ(saved.seconds, 28818);  // the clock ran 12 s ahead
    EXPECT_EQ(saved.flyTime, QStringLiteral("8:0:18"));
    EXPECT_DOUBLE_EQ(saved.speed, 302.311);
    EXPECT_EQ(saved.distance, 145200);

    QSqlQuery entry = f.t.dm().exec(QStringLiteral("SELECT ClubID, LiberCode, LiberDate, BackTime, FlyTime, FlySpeed, Dist "
                                                   "FROM ZAVR_PigRaceData WHERE PRingNo = 'BE24-1234'"));
    ASSERT_TRUE(entry.next());
    EXPECT_EQ(entry.value(0).toString(), QStringLiteral("C1"));
    EXPECT_EQ(entry.value(1).toString(), QStringLiteral("1A2F"));
    EXPECT_EQ(entry.value(2).toString(), QStringLiteral("2024-07-18 00:00:00"));
    EXPECT_EQ(entry.value(3).toString(), QStringLiteral("2024/07/19 07:15:30"));
    EXPECT_EQ(entry.value(4).toString(), QStringLiteral("8:0:18"));
    EXPECT_DOUBLE_EQ(entry.value(5).toDouble(), 302.311);
    EXPECT_EQ(entry.value(6).toInt(), 145200);

    const auto stored = OtherClock::storedClockTimes(f.t.dm(), f.race, QStringLiteral("001"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->marked, f.times.marked);
    EXPECT_EQ(stored->member, f.times.member);
    EXPECT_EQ(OtherClock::storedArrival(f.t.dm(), f.race, QStringLiteral("BE24-1234")), at(19, 7, 15, 30));
}

// Worked example: the 18th counts 14:00 to 20:30, 23400 s, the 19th its daylight from 5:45 to
// 20:29, 53040 s, and the 20th nothing, having no row. 76440 − 12 = 76428 s, which is 21:13:48.
// The arrival is still stored, and an arrival on the day of liberation names no missing day.
TEST(OtherClock, AnArrivalOnADayWithoutItsSunRowIsSavedAndNamesTheDay)
{
    Fixture f;
    const auto saved = OtherClock::saveArrival(f.t.dm(), f.race, QStringLiteral("001"), QStringLiteral("BE24-1234"), f.times,
                                               at(20, 7, 15, 30));
    EXPECT_EQ(saved.missingSunDays, QList<QDate>{QDate(2024, 7, 20)});
    EXPECT_EQ(saved.flyTime, QStringLiteral("21:13:48"));  // the 20th adds nothing; less the 12 s
    EXPECT_EQ(OtherClock::storedArrival(f.t.dm(), f.race, QStringLiteral("BE24-1234")), at(20, 7, 15, 30));
    const auto sameDay = OtherClock::saveArrival(f.t.dm(), f.race, QStringLiteral("001"), QStringLiteral("BE24-5534"), f.times,
                                                 at(18, 17, 0, 0));
    EXPECT_TRUE(sameDay.missingSunDays.isEmpty());
}

// Corrected check times: the member's other arrivals typed in for the race are computed anew when
// the operator asks for it; arrivals read from a clock (they carry TimeVari) and other members'
// arrivals are left alone.
TEST(OtherClock, CorrectedCheckTimesRecomputeTheMembersOtherTypedInArrivals)
{
    Fixture f;
    const QString smith = QStringLiteral("001");
    OtherClock::saveArrival(f.t.dm(), f.race, smith, QStringLiteral("BE24-1234"), f.times, at(19, 7, 15, 30));
    // With the same check times, the BE24-1234 already saved has nothing to recompute.
    EXPECT_TRUE(OtherClock::arrivalsWithOtherVariation(f.t.dm(), f.race, smith, QStringLiteral("BE24-5534"), f.times).isEmpty());
    OtherClock::saveArrival(f.t.dm(), f.race, smith, QStringLiteral("BE24-5534"), f.times, at(19, 7, 20, 30));
    // BE24-9999 carries a TimeVari, so it counts as read from a clock; NL24-1234 belongs to loft
    // 002.
    f.t.run(QStringLiteral("INSERT INTO ZAVR_PigRaceData (LiberCode, LiberDate, PRingNo, BackTime, FlyTime, TimeVari) VALUES "
                           "('1A2F', '2024-07-18 00:00:00', 'BE24-9999', '2024/07/19 07:30:00.000', '8:15:0', 0), "
                           "('1A2F', '2024-07-18 00:00:00', 'NL24-1234', '2024/07/19 07:40:00', '8:25:0', NULL)"));
    // Reads a ring's stored FlyTime, with the ring number bound as a parameter.
    const auto flyTime = [&f](const char* ringNo) {
        return f.t.dm().scalar(QStringLiteral("SELECT FlyTime FROM ZAVR_PigRaceData WHERE PRingNo = ?"), {QString::fromLatin1(ringNo)})
            .toString();
    };

    // The member clock was 20 s ahead, not 12.
    ClockTimes corrected = f.times;
    corrected.member = at(19, 8, 0, 20);
    // BE24-5534, the arrival being saved, is left out of the list; only BE24-1234 was typed in
    // under the old variation.
    const QStringList others = OtherClock::arrivalsWithOtherVariation(f.t.dm(), f.race, smith, QStringLiteral("BE24-5534"), corrected);
    EXPECT_EQ(others, QStringList{QStringLiteral("BE24-1234")});
    EXPECT_EQ(OtherClock::recomputeQuestion(others.size()),
              QStringLiteral("The clock check times of this member changed. Recompute the flying times of the 1 other "
                             "arrival(s) typed in for this race with the new clock variation?"));

    // Not asked for: the other arrival keeps the old variation.
    OtherClock::saveArrival(f.t.dm(), f.race, smith, QStringLiteral("BE24-5534"), corrected, at(19, 7, 20, 30));
    // Worked example: 7:20:30 less 5:45 is 5730 s, plus 23400 makes 29130, less the new 20 s gives
    // 29110 s, or 8:5:10. BE24-1234 keeps 28830 − 12.
    EXPECT_EQ(flyTime("BE24-5534"), QStringLiteral("8:5:10"));
    EXPECT_EQ(flyTime("BE24-1234"), QStringLiteral("8:0:18"));

    // Asked for: both use the new variation, in one save.
    corrected.member = at(19, 8, 0, 30);
    // With a 30 s variation, BE24-5534 gives 29130 − 30 = 29100 s (8:5:0), and the listed
    // BE24-1234 gives 28830 − 30 = 28800 s (8:0:0).
    OtherClock::saveArrival(f.t.dm(), f.race, smith, QStringLiteral("BE24-5534"), corrected, at(19, 7, 20, 30),
                            OtherClock::arrivalsWithOtherVariation(f.t.dm(), f.race, smith, QStringLiteral("BE24-5534"), corrected));
    EXPECT_EQ(flyTime("BE24-5534"), QStringLiteral("8:5:0"));
    EXPECT_EQ(flyTime("BE24-1234"), QStringLiteral("8:0:0"));
    // The clock-read arrival and the other loft's arrival keep the times they were inserted with.
    EXPECT_EQ(flyTime("BE24-9999"), QStringLiteral("8:15:0"));
    EXPECT_EQ(flyTime("NL24-1234"), QStringLiteral("8:25:0"));
}

TEST(OtherClock, SavingTwiceUpdatesTheOneEntryAndClockRow)
{
    Fixture f;
    // The entry already exists with the RandomCode and MarkedTime that marking stored, so the save
    // must update that row rather than add a second one.
    f.t.run(QStringLiteral("INSERT INTO ZAVR_PigRaceData (ClubID, LiberCode, LiberDate, PRingNo, RandomCode, MarkedTime) "
                           "VALUES ('C1', '1A2F', '2024-07-18 00:00:00', 'BE24-1234', 77, '2024-07-17 20:00:00')"));
    OtherClock::saveArrival(f.t.dm(), f.race, QStringLiteral("001"), QStringLiteral("BE24-1234"), f.times, at(19, 7, 15, 30));
    // With the member clock 12 s behind, the variation is −12, so the flight counts 28830 + 12 =
    // 28842 s.
    f.times.member = at(19, 7, 59, 48);  // now 12 s behind
    const auto saved = OtherClock::saveArrival(f.t.dm(), f.race, QStringLiteral("001"), QStringLiteral("BE24-1234"), f.times,
                                               at(19, 7, 15, 30));
    EXPECT_EQ(saved.seconds, 28842);
    EXPECT_EQ(f.t.dm().scalar(QStringLiteral("SELECT count(*) FROM ZAVR_PigRaceData")).toInt(), 1);
    EXPECT_EQ(f.t.dm().scalar(QStringLiteral("SELECT count(*) FROM ZAVR_RaceClockTime")).toInt(), 1);
    // What marking stored stays.
    EXPECT_EQ(f.t.dm().scalar(QStringLiteral("SELECT RandomCode FROM ZAVR_PigRaceData")).toInt(), 77);
}

// Loft 002 has no row in ZAVR_LoftLibPointDist, so the distance and the speed are 0, yet the entry
// is still written. A same-day flight from 14:00 to 16:00 counts 7200 s less the 12 s variation.
TEST(OtherClock, WithoutADistanceTheEntryIsWrittenWithSpeedZero)
{
    Fixture f;
    const auto saved = OtherClock::saveArrival(f.t.dm(), f.race, QStringLiteral("002"), QStringLiteral("NL24-1234"), f.times,
                                               at(18, 16, 0, 0));
    EXPECT_EQ(saved.seconds, 7200 - 12);
    EXPECT_EQ(saved.distance, 0);
    EXPECT_EQ(saved.speed, 0.0);
    EXPECT_EQ(f.t.dm().scalar(QStringLiteral("SELECT Dist FROM ZAVR_PigRaceData WHERE PRingNo = 'NL24-1234'")).toInt(), 0);
}

// Each case lacks one thing: a loft number, a ring number, a valid master reading or a valid
// arrival. Each must throw CorvelError and leave both tables empty.
TEST(OtherClock, RefusesASaveWithoutMemberRingOrValidMomentsAndWritesNothing)
{
    Fixture f;
    // A copy of the valid times, with only the master reading cleared.
    ClockTimes broken = f.times;
    broken.master = QDateTime();
    const std::vector<std::tuple<QString, QString, ClockTimes, QDateTime>> cases = {
        {QString(), QStringLiteral("BE24-1234"), f.times, at(19, 7, 15, 30)},
        {QStringLiteral("001"), QString(), f.times, at(19, 7, 15, 30)},
        {QStringLiteral("001"), QStringLiteral("BE24-1234"), broken, at(19, 7, 15, 30)},
        {QStringLiteral("001"), QStringLiteral("BE24-1234"), f.times, QDateTime()},
    };
    for (const auto& [loftNo, ringNo, times, arrival] : cases) {
        EXPECT_THROW(OtherClock::saveArrival(f.t.dm(), f.race, loftNo, ringNo, times, arrival), CorvelError);
        EXPECT_EQ(f.t.dm().scalar(QStringLiteral("SELECT (SELECT count(*) FROM ZAVR_PigRaceData) + "
                                                 "(SELECT count(*) FROM ZAVR_RaceClockTime)"))
                      .toInt(),
                  0);
    }
}

// The comparison works in whole seconds: 13:59:59 is before, but 14:00:00.900 falls in the
// liberation's own second and is not. An invalid arrival or an invalid liberation is not reported
// as before.
TEST(OtherClock, AnArrivalBeforeTheLiberationIsToldApart)
{
    const QDateTime liberation = Formats::moment(QDate(2026, 7, 19), QTime(14, 0, 0));
    const struct {
        QDateTime arrival;
        bool before;
    } cases[] = {
        {Formats::moment(QDate(2026, 7, 18), QTime(13, 0, 0)), true},   // the day before
        {Formats::moment(QDate(2026, 7, 19), QTime(13, 58, 55)), true},  // the same day, earlier
        {Formats::moment(QDate(2026, 7, 19), QTime(13, 59, 59)), true},
        {liberation, false},
        {Formats::moment(QDate(2026, 7, 19), QTime(14, 0, 0, 900)), false},  // compared to the second
        {Formats::moment(QDate(2026, 7, 20), QTime(7, 0, 0)), false},
        {QDateTime(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OtherClock::arrivesBeforeLiberation(c.arrival, liberation), c.before) << c.arrival.toString().toStdString();
    EXPECT_FALSE(OtherClock::arrivesBeforeLiberation(liberation, QDateTime()));

    // The texts drop the milliseconds (13:00:00.600 shows as 13:00:00) and write moments as
    // yyyy/MM/dd HH:mm:ss; the question wraps the detail text.
    const QDateTime arrival = Formats::moment(QDate(2026, 7, 18), QTime(13, 0, 0, 600));
    EXPECT_EQ(OtherClock::arrivalBeforeLiberationDetail(arrival, liberation),
              QStringLiteral("arrival 2026/07/18 13:00:00, liberation 2026/07/19 14:00:00"));
    EXPECT_EQ(OtherClock::arrivalBeforeLiberationQuestion(arrival, liberation),
              QStringLiteral("The arrival is before the liberation (arrival 2026/07/18 13:00:00, liberation 2026/07/19 "
                             "14:00:00). Save it anyway?"));
}

TEST(OtherClock, AFailedEntryLeavesTheClockTimesUnwrittenToo)
{
    Fixture f;
    const QString tooLong(21, QLatin1Char('R'));  // wider than a ring number may be
    // The database rejects the over-wide ring number with DbError, and the zero count in
    // ZAVR_RaceClockTime shows that no clock-times row survives the failed entry.
    EXPECT_THROW(OtherClock::saveArrival(f.t.dm(), f.race, QStringLiteral("001"), tooLong, f.times, at(19, 7, 15, 30)), DbError);
    EXPECT_EQ(f.t.dm().scalar(QStringLiteral("SELECT count(*) FROM ZAVR_RaceClockTime")).toInt(), 0);
}

TEST(OtherClock, RingListsAndArrivals)
{
    Fixture f;
    // Only loft 001's four rings are listed, not loft 002's NL24-1234.
    EXPECT_EQ(OtherClock::memberRings(f.t.dm(), QStringLiteral("001")).size(), 4);
    // The search text selects BE24-1234 and BE24-5534, but not BE24-9999 or BE24-X_1.
    QStringList ending = OtherClock::memberRings(f.t.dm(), QStringLiteral("001"), QStringLiteral("34"));
    ending.sort();
    EXPECT_EQ(ending, (QStringList{"BE24-1234", "BE24-5534"}));
    // "_" is a character to match, not a wildcard.
    EXPECT_EQ(OtherClock::memberRings(f.t.dm(), QStringLiteral("001"), QStringLiteral("X_1")), QStringList{"BE24-X_1"});
    EXPECT_TRUE(OtherClock::memberRings(f.t.dm(), QStringLiteral("001"), QStringLiteral("_1")).contains(QStringLiteral("BE24-X_1")));
    // % is taken literally as well: nothing matches, though BE24-1234 and BE24-5534 both end in 4.
    EXPECT_TRUE(OtherClock::memberRings(f.t.dm(), QStringLiteral("001"), QStringLiteral("%4")).isEmpty());

    OtherClock::saveArrival(f.t.dm(), f.race, QStringLiteral("001"), QStringLiteral("BE24-5534"), f.times, at(19, 7, 15, 30));
    RowSetModel rows;
    OtherClock::loadMemberArrivals(f.t.dm(), f.race, QStringLiteral("001"), rows);
    EXPECT_EQ(rows.fields(), (QStringList{"PRingNo", "BackTime"}));
    // There is one row for each of the member's four rings, with BackTime null where no arrival is
    // saved. BE24-1234 comes first and the saved BE24-5534 second.
    ASSERT_EQ(rows.rowCount(), 4);
    EXPECT_EQ(rows.value(0, QStringLiteral("PRingNo")).toString(), QStringLiteral("BE24-1234"));
    EXPECT_TRUE(rows.value(0, QStringLiteral("BackTime")).isNull());
    EXPECT_EQ(rows.value(1, QStringLiteral("BackTime")).toString(), QStringLiteral("2024/07/19 07:15:30"));
    // A ring with no saved arrival has no stored arrival.
    EXPECT_FALSE(OtherClock::storedArrival(f.t.dm(), f.race, QStringLiteral("BE24-1234")).has_value());
}

}  // namespace
