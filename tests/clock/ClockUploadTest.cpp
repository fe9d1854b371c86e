/*
 * Exercises the clock upload path against the fixture's clock bench and test database. Most tests
 * program clocks for the race, record arrivals on them, plug one clock, call poll and then upload.
 * They then check the calls the clock received, the messages shown, the stored pigeon entries and
 * the loft's check times. poll has to return Ready before upload reads any record, and a thrown
 * CorvelError during upload leaves nothing of that clock written. The free-standing tests call the
 * flying-second computation, the arrival-text parser and the ranking directly.
 */
#include "RaceRound.h"

#include "CorvelError.h"
#include "Formats.h"
#include "PdfText.h"
#include "RaceReports.h"

#include <QTemporaryDir>

namespace {

using ClockUpload::PollResult;

// Fixture adding one setup step on top of RaceRound: both lofts' clocks programmed for the same
// race.
class UploadTest : public RaceRound {
protected:
    // Adams' clock C1 and Baker's clock C2 (5 s fast) programmed for race 1A2F, with arrivals.
    void programBothClocks()
    {
        plug(QStringLiteral("C1"));
        programRace(QStringLiteral("001"));
        plug(QStringLiteral("C2"));
        programRace(QStringLiteral("002"));
        // Emptied so that each test's expected call list and messages begin with its own poll and
        // upload, not with the programming steps.
        clock.calls.clear();
        shown.clear();
    }
};

TEST_F(UploadTest, AFullRoundStoresEveryArrivalByTheRulesAndRanksTheRace)
{
    // C1 gets seven arrivals that between them hit each refusal path plus two accepted edge cases:
    // a night away and a near-zero flight.
    programBothClocks();
    const QString c1 = QStringLiteral("C1");
    arrive(c1, QStringLiteral("1A000001"), at(19, "12:00:00.000"));                           // P1: 2 h
    arrive(c1, QStringLiteral("1A000002"), at(19, "12:10:00.000"), 0x99);                     // P2: wrong read code
    arrive(c1, QStringLiteral("1A000003"), at(19, "12:20:00.000"), {}, QStringLiteral("DEADBEEF"));  // P3: foreign UID
    arrive(c1, QStringLiteral("0BADF00D"), at(19, "12:30:00.000"));                           // no pigeon's eRing
    arrive(c1, QStringLiteral("1A000004"), at(20, "07:15:30.000"));                           // P4: the next day
    arrive(c1, QStringLiteral("1A000005"), at(19, "10:00:00.400"));                           // P5: 0.4 s after liberation
    arrive(c1, QStringLiteral("1A000006"), at(19, "12:40:00.000"));                           // P6: not entered
    const QString c2 = QStringLiteral("C2");
    arrive(c2, QStringLiteral("2B000001"), at(19, "11:00:00.000"));  // Q1 on a clock 5 s fast
    arrive(c2, QStringLiteral("2B000002"), at(19, "11:00:00.500"));  // Q2: 3600.5 s

    // Adams' clock.
    plug(c1);
    ASSERT_EQ(poll(), PollResult::Ready);
    EXPECT_EQ(currentLoftNo, QStringLiteral("001"));
    EXPECT_EQ(clockSiteText, QStringLiteral("001"));
    EXPECT_EQ(onPort.clockNo, c1);
    ASSERT_TRUE(upload());
    EXPECT_EQ(clock.takeCalls(),
              (QStringList{"HexToBin x2", "IFD_Connect", "PGT_GetSiteInfo", "PGT_GetCurrentRace", "DesEncrypt", "IFD_GetDevNo",
                           "PGT_GetRaceTagCount", "PGT_GetRaceRecord", "PGT_CheckRecord", "PGT_GetRaceRecord",
                           "PGT_CheckRecord", "PGT_GetRaceRecord", "PGT_CheckRecord", "PGT_GetRaceRecord", "PGT_CheckRecord",
                           "PGT_GetRaceRecord", "PGT_CheckRecord", "PGT_GetRaceRecord", "PGT_CheckRecord", "PGT_GetRaceRecord",
                           "PGT_CheckRecord", "PGT_VerifyRace", "PGT_CloseRace", "PGT_GetRaceT2Device", "PGT_GetRaceT2Auth",
                           "IFD_GetDevNo"}));
    // All seven arrivals on C1 are read, including those refused later, which matches the seven
    // GetRaceRecord/CheckRecord pairs in the call list.
    EXPECT_EQ(reading.records.size(), 7);
    // One message per refused arrival, in record order. P6 is on the clock but not entered, so it
    // is shown and gets no entry.
    EXPECT_EQ(shown, (QStringList{"Security Code not match !! ", "UID Not Match  !!",
                                  "eRing not found (0BADF00D): the arrival is skipped !!", "PRingNo not found in this race (P6)!!"}));
    // BackTime|FlyTime|FlySpeed|Dist|TimeVari|RealRandom|UID_Real|ClockID
    EXPECT_EQ(entry("P1"), QStringLiteral("2024/08/19 12:00:00.000|2:0:0|1210|145200|0|11|04000001|C1"));
    // A refused arrival keeps only its read code, UID and clock number, with no times, speed or
    // distance, so it is neither clocked nor ranked.
    EXPECT_EQ(entry("P2"), QStringLiteral("|||||99|04000002|C1"));
    EXPECT_EQ(entry("P3"), QStringLiteral("|||||13|DEADBEEF|C1"));
    // Night neutralised: 10:00:00 to the sunset 20:30:00, then the sunrise 05:45:00 to 07:15:30.
    EXPECT_EQ(entry("P4"), QStringLiteral("2024/08/20 07:15:30.000|12:0:30|201.527|145200|0|14|04000004|C1"));
    // 0.4 s rounds to zero flying seconds, so the speed is 0, yet the bird still counts as clocked
    // and ranks fifth below.
    EXPECT_EQ(entry("P5"), QStringLiteral("2024/08/19 10:00:00.400|0:0:0|0|145200|0|15|04000005|C1"));
    // Master and clock check times are equal for an accurate clock.
    EXPECT_EQ(rows(QStringLiteral("SELECT ULMasterTime, ULClockTime FROM ZAVR_RaceClockTime WHERE LoftNo = '001'")),
              QStringList{"2024-08-20 18:00:00|2024-08-20 18:00:00"});

    // Baker's clock, 5 s fast at the end-of-race check.
    shown.clear();
    plug(c2);
    ASSERT_EQ(poll(), PollResult::Ready);
    ASSERT_TRUE(upload());
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
    // The variation is the clock's check time minus the master's: 5 s here.
    EXPECT_EQ(reading.timeVariation, 5);
    // BackTime keeps the clock's own stamp, 11:00:05. The flight is 3605 s less 5 s, so 3600 s,
    // and 100000 / 60 min = 1666.667. Q2 has 3605.5 s, rounded to 3606, less 5 s, so 3601 s and
    // 1666.204.
    EXPECT_EQ(entry("Q1"), QStringLiteral("2024/08/19 11:00:05.000|1:0:0|1666.667|100000|5|21|04000101|C2"));
    EXPECT_EQ(entry("Q2"), QStringLiteral("2024/08/19 11:00:05.500|1:0:1|1666.204|100000|5|22|04000102|C2"));
    EXPECT_EQ(rows(QStringLiteral("SELECT ULMasterTime, ULClockTime FROM ZAVR_RaceClockTime WHERE LoftNo = '002'")),
              QStringList{"2024-08-20 18:00:00|2024-08-20 18:00:05"});

    RowSetModel results;
    fill(results, ClockUpload::timerResult(dm(), race, false));
    QStringList ranked;
    for (int r = 0; r < results.rowCount(); ++r)
        ranked << results.value(r, QStringLiteral("Rank")).toString() + QLatin1Char(' ') + results.value(r, QStringLiteral("PRingNo")).toString();
    // Ranked by speed, highest first. P5 is last at speed 0, and the refused P2 and P3 do not
    // appear.
    EXPECT_EQ(ranked, (QStringList{"1 Q1", "2 Q2", "3 P1", "4 P4", "5 P5"}));
    // Seven birds are P1 to P5 plus Q1 and Q2; P6 is not entered. Five carry a flying time.
    EXPECT_EQ(ClockUpload::uploadSummary(dm(), race), QStringLiteral("2 Members sent 7 birds of which 5 were clocked"));

    // Adams' race list: the refused arrivals have no position; the wrong code is "NG".
    RowSetModel list;
    ClockUpload::loadRaceListRows(dm(), race, QStringLiteral("001"), list);
    QStringList listed;
    for (int r = 0; r < list.rowCount(); ++r) {
        QStringList values;
        for (const char* field : {"Rank", "PRingNo", "RandomCode", "RealRandom", "chk"})
            values << list.value(r, QString::fromLatin1(field)).toString();
        listed << values.join(QLatin1Char('|'));
    }
    // Ranked rows come first. The two unranked ones are then checked by membership, not by
    // position.
    EXPECT_EQ(listed.mid(0, 3), (QStringList{"3|P1|17|17|OK", "4|P4|20|20|OK", "5|P5|21|21|OK"}));
    EXPECT_EQ(QStringList(listed.mid(3)).size(), 2);
    // The 0x99 given at arrival lists as 153 against the expected 18, hence NG. P3's codes agree
    // (OK) even though its UID refused it.
    EXPECT_TRUE(listed.contains(QStringLiteral("|P2|18|153|NG")));
    EXPECT_TRUE(listed.contains(QStringLiteral("|P3|19|19|OK")));

    QTemporaryDir dir;
    const PdfText pdf = renderAndRead(RaceReports::raceList(dm(), race.raceCode, QStringLiteral("001"), c1, list), dir);
    // A row without a rank prints no position and no arrival time, and the codes are padded to
    // four digits.
    EXPECT_EQ(pdf.linesWith(QStringLiteral("BE 23 A 1000002")), QStringList{"BE 23 A 1000002 C BLU 0018/0153/NG"});
    EXPECT_EQ(pdf.linesWith(QStringLiteral("BE 23 A 1000001")), QStringList{"3 BE 23 A 1000001 H BLU 08/19 12:00:00.000 0017/0017/OK"});
}

// A clock 3.5 s slow: the check times are kept as they were read, so that they show the variation
// that every flying time of the clock used.
TEST_F(UploadTest, TheClockCheckTimesAreStoredToTheMillisecond)
{
    // A negative error makes C1 run 3.5 s slow, so its stamps and its check time fall 3500 ms
    // behind.
    bench.setClockError(QStringLiteral("C1"), -3500);
    programBothClocks();
    arrive(QStringLiteral("C1"), QStringLiteral("1A000001"), at(19, "12:00:00.000"));
    plug(QStringLiteral("C1"));
    ASSERT_EQ(poll(), PollResult::Ready);
    ASSERT_TRUE(upload());
    // The 3.5 s difference gives -3, so the fraction is dropped toward zero here.
    EXPECT_EQ(reading.timeVariation, -3);
    const QStringList stored = rows(QStringLiteral("SELECT ULMasterTime, ULClockTime FROM ZAVR_RaceClockTime WHERE LoftNo = '001'"));
    EXPECT_EQ(stored, QStringList{"2024-08-20 18:00:00|2024-08-20 17:59:56.500"});
    const QStringList times = stored.value(0).split(QLatin1Char('|'));
    // Recomputing the variation from the stored pair gives the reading's value again, which holds
    // only because the milliseconds were stored.
    EXPECT_EQ(FlightTime::ClockVariationSecs(Formats::fromDbDateTime(times.value(0)), Formats::fromDbDateTime(times.value(1))),
              reading.timeVariation);
    // Stamped 11:59:56.500 by the clock: 7196.5 s rounded to 7197, and the 3 s of the variation added.
    EXPECT_EQ(entry("P1").section(QLatin1Char('|'), 0, 1), QStringLiteral("2024/08/19 11:59:56.500|2:0:0"));
}

TEST_F(UploadTest, ArrivalsOnADayWithoutItsSunRowAreStoredAndTheDayIsNamed)
{
    // Only the next day's sun row is removed, so arrivals on the liberation day still find theirs.
    db.run(QStringLiteral("DELETE FROM ZAVR_SunSet_SunRise WHERE RaceDate LIKE '2024-08-20%'"));
    programBothClocks();
    arrive(QStringLiteral("C1"), QStringLiteral("1A000001"), at(19, "12:00:00.000"));
    arrive(QStringLiteral("C1"), QStringLiteral("1A000004"), at(20, "07:15:30.000"));
    // A second arrival on the day without a sun row, so the single message shows the day is
    // reported per clock, not per arrival.
    arrive(QStringLiteral("C1"), QStringLiteral("1A000003"), at(20, "07:20:00.000"));
    plug(QStringLiteral("C1"));
    ASSERT_EQ(poll(), PollResult::Ready);
    ASSERT_TRUE(upload());
    ASSERT_EQ(shown.size(), 1);  // once for the clock
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Race 1A2F0819 has no sunrise and sunset for 2024/08/20: ")))
        << shown.first().toStdString();
    // Without the next day's row only liberation to sunset counts: 37800 s is 10:30:0, and 145200
    // / 630 min = 230.476.
    EXPECT_EQ(entry("P4").section(QLatin1Char('|'), 0, 2), QStringLiteral("2024/08/20 07:15:30.000|10:30:0|230.476"));
    EXPECT_EQ(entry("P1").section(QLatin1Char('|'), 1, 1), QStringLiteral("2:0:0"));
}

TEST_F(UploadTest, AClockLeftOnThePortIsReadOnceAndAgainAfterTheTabWasLeft)
{
    programBothClocks();
    arrive(QStringLiteral("C1"), QStringLiteral("1A000001"), at(19, "12:00:00.000"));
    plug(QStringLiteral("C1"));
    ASSERT_EQ(poll(), PollResult::Ready);
    ASSERT_TRUE(upload());
    clock.calls.clear();
    // A clock already read stays AlreadyRead on every later poll, and its records are not fetched
    // again.
    EXPECT_EQ(poll(), PollResult::AlreadyRead);
    EXPECT_EQ(poll(), PollResult::AlreadyRead);
    EXPECT_FALSE(clock.calls.contains(QStringLiteral("PGT_GetRaceTagCount")));

    // Another clock on the port is a new one.
    plug(QStringLiteral("C2"));
    EXPECT_EQ(poll(), PollResult::Ready);
    // A different clock on the port replaces the remembered loft, so it is polled as new.
    EXPECT_EQ(lastClockLoft, QStringLiteral("002"));

    // Leaving the tab forgets the clock: read again, its records give the same entries.
    plug(QStringLiteral("C1"));
    // Clearing the remembered loft makes the next poll treat C1 as new.
    lastClockLoft.clear();
    const QString before = entry("P1");
    // The times are erased so that the equality below can only hold if the second upload rewrote
    // them.
    db.run(QStringLiteral("UPDATE ZAVR_PigRaceData SET BackTime = NULL, FlyTime = NULL WHERE PRingNo = 'P1'"));
    ASSERT_EQ(poll(), PollResult::Ready);
    ASSERT_TRUE(upload());
    EXPECT_EQ(entry("P1"), before);
}

TEST_F(UploadTest, AClockHoldingAnotherRaceIsNotRead)
{
    programBothClocks();
    arrive(QStringLiteral("C1"), QStringLiteral("1A000001"), at(19, "12:00:00.000"));
    plug(QStringLiteral("C1"));
    // Polled for a race other than the one programmed: the clock is refused before any record is
    // counted, and its race stays open.
    EXPECT_EQ(poll(QStringLiteral("770825")), PollResult::OtherRace);
    EXPECT_EQ(shown, QStringList{"RaceNo not Match  !"});
    EXPECT_FALSE(clock.calls.contains(QStringLiteral("PGT_GetRaceTagCount")));
    EXPECT_FALSE(bench.state().clock(QStringLiteral("C1"))->race(QStringLiteral("1A2F0819"))->closed);
}

TEST_F(UploadTest, ATamperedRecordIsRefusedWithItsMessageAndTheOthersAreStored)
{
    programBothClocks();
    arrive(QStringLiteral("C1"), QStringLiteral("1A000001"), at(19, "12:00:00.000"));
    arrive(QStringLiteral("C1"), QStringLiteral("1A000004"), at(19, "12:30:00.000"));
    const QString tampered = bench.state().clock(QStringLiteral("C1"))->race(QStringLiteral("1A2F0819"))->records.at(0);
    plug(QStringLiteral("C1"));
    // Set after plugging so that the first record is altered on its way out of the clock, not in
    // the bench's stored copy taken above.
    clock.tamperedRecord = 0;
    ASSERT_EQ(poll(), PollResult::Ready);
    ASSERT_TRUE(upload());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.at(0).startsWith(QStringLiteral("MAC Code 不合 PigeonRec ！PigeonRec=1A0000010000110000")));
    EXPECT_NE(shown.at(0).mid(35), tampered);  // the record as it came, altered
    // Only the record that passed its check is kept as read.
    EXPECT_EQ(reading.records.size(), 1);
    // The refused record leaves P1 with nothing but its clock number.
    EXPECT_EQ(entry("P1"), QStringLiteral("|||||||C1"));
    EXPECT_EQ(entry("P4").section(QLatin1Char('|'), 1, 1), QStringLiteral("2:30:0"));
}

TEST_F(UploadTest, AClockWithoutArrivalsIsClosedAndNothingIsWritten)
{
    programBothClocks();
    plug(QStringLiteral("C1"));
    ASSERT_EQ(poll(), PollResult::Ready);
    // upload returns false when the clock holds no records, yet the race on the clock is still
    // closed.
    EXPECT_FALSE(upload());
    EXPECT_EQ(shown, QStringList{"Clock no record be uploaded   ! "});
    EXPECT_TRUE(bench.state().clock(QStringLiteral("C1"))->race(QStringLiteral("1A2F0819"))->closed);
    // The loft's clock-time row exists, but no check time is written to it.
    EXPECT_EQ(rows(QStringLiteral("SELECT ULMasterTime FROM ZAVR_RaceClockTime WHERE LoftNo = '001'")), QStringList{""});
}

// Pairs an end-of-race clock call with the exact CorvelError text expected when that call fails.
struct EndOfRaceFailure {
    const char* function;
    const char* message;
};

// Runs the same failing upload once for each EndOfRaceFailure listed below.
class EndOfRaceCallFails : public UploadTest, public ::testing::WithParamInterface<EndOfRaceFailure> {};

TEST_P(EndOfRaceCallFails, RaisesItsMessageAndNothingIsWritten)
{
    programBothClocks();
    arrive(QStringLiteral("C1"), QStringLiteral("1A000001"), at(19, "12:00:00.000"));
    plug(QStringLiteral("C1"));
    ASSERT_EQ(poll(), PollResult::Ready);
    // Added only after poll has returned Ready, so the failure lands in upload's end-of-race
    // sequence and not in polling.
    clock.failing << QString::fromLatin1(GetParam().function);
    try {
        upload();
        ADD_FAILURE() << "uploaded";
    } catch (const CorvelError& e) {
        EXPECT_EQ(e.text(), QString::fromLatin1(GetParam().message));
    }
    // The records were already read before the failure, yet none is written.
    EXPECT_EQ(entry("P1"), QStringLiteral("|||||||C1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT ULMasterTime FROM ZAVR_RaceClockTime WHERE LoftNo = '001'")), QStringList{""});
}

INSTANTIATE_TEST_SUITE_P(Calls, EndOfRaceCallFails,
                         ::testing::Values(EndOfRaceFailure{"PGT_VerifyRace", "PGT_VerifyRace Fail !"},
                                           EndOfRaceFailure{"PGT_CloseRace", "PGT_CloseRace Fail !"},
                                           EndOfRaceFailure{"PGT_GetRaceT2Device", "PGT_GetRaceT2Device Fail !"},
                                           EndOfRaceFailure{"PGT_GetRaceT2Auth", "PGT_GetRaceT2Auth Fail !"},
                                           EndOfRaceFailure{"IFD_GetDevNo", "IFDGetDevNo Fail !"}));

TEST_F(UploadTest, TheClocksPollFailuresStopOrGoOnAsTheyShould)
{
    programBothClocks();
    plug(QStringLiteral("C1"));
    clock.failing = {QStringLiteral("PGT_GetCurrentRace")};
    // A failed current-race read raises CurrentRaceError but still marks the clock as read, so the
    // next poll returns AlreadyRead without retrying.
    EXPECT_THROW(poll(), ClockUpload::CurrentRaceError);
    EXPECT_EQ(lastClockLoft, QStringLiteral("001"));  // the clock counts as read
    EXPECT_EQ(poll(), PollResult::AlreadyRead);

    // A connection failure must come out as a CorvelError that is not a CurrentRaceError, with its
    // own text.
    clock.failing = {QStringLiteral("IFD_Connect")};
    try {
        poll();
        ADD_FAILURE() << "connected";
    } catch (const ClockUpload::CurrentRaceError&) {
        ADD_FAILURE() << "polling would go on";
    } catch (const CorvelError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("IFD_Connect NOT OK !"));
    }

    // A clock that names no site keeps the member number the tab holds.
    clock.failing = {QStringLiteral("PGT_GetSiteInfo")};
    lastClockLoft.clear();
    // Losing the site info does not stop the poll: it still returns Ready.
    ASSERT_EQ(poll(), PollResult::Ready);
    EXPECT_EQ(currentLoftNo, QStringLiteral("001"));
}

TEST_F(UploadTest, AFailedWriteLeavesNothingOfTheClockAndTheClockKeepsItsRecords)
{
    programBothClocks();
    arrive(QStringLiteral("C1"), QStringLiteral("1A000001"), at(19, "12:00:00.000"));
    arrive(QStringLiteral("C1"), QStringLiteral("1A000004"), at(19, "12:30:00.000"));
    db.run(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON ZAVR_PigRaceData WHEN new.PRingNo = 'P4' "
                          "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    plug(QStringLiteral("C1"));
    ASSERT_EQ(poll(), PollResult::Ready);
    // The whole write of the clock's entries and check times is undone together.
    EXPECT_THROW(upload(), CorvelError);
    EXPECT_EQ(entry("P1"), QStringLiteral("|||||||C1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT ULMasterTime FROM ZAVR_RaceClockTime WHERE LoftNo = '001'")), QStringList{""});

    // The records are still on the clock: once the fault is gone the clock is read again.
    db.run(QStringLiteral("DROP TRIGGER refuse"));
    lastClockLoft.clear();
    ASSERT_EQ(poll(), PollResult::Ready);
    ASSERT_TRUE(upload());
    EXPECT_EQ(entry("P1").section(QLatin1Char('|'), 1, 1), QStringLiteral("2:0:0"));
    EXPECT_EQ(entry("P4").section(QLatin1Char('|'), 1, 1), QStringLiteral("2:30:0"));
}

TEST(ClockFlyingSeconds, RoundsTheTotalAndRemovesTheClockVariation)
{
    // Sun rows give each day's sunset and then its sunrise. The row before liberation plays no
    // part in any case below.
    const QDate day(2024, 7, 19);
    const QDateTime liberation = Formats::moment(day, QTime(14, 0));
    const QList<FlightTime::SunRow> sun = {{day, QTime(20, 30), QTime(5, 50)},
                                           {day.addDays(1), QTime(20, 29), QTime(5, 45)},
                                           {day.addDays(2), QTime(20, 28), QTime(5, 46)},
                                           {day.addDays(-1), QTime(20, 31), QTime(5, 49)}};
    struct Case {
        QDateTime arrival;
        qint64 variation;
        qint64 seconds;
    };
    // Each case gives an arrival and a clock variation, and expects the flying seconds after
    // rounding and after the variation is taken off.
    const QList<Case> cases = {
        {liberation.addMSecs(3600500), 0, 3601},                                // a half second rounds up
        {liberation.addMSecs(3600499), 0, 3600},
        {liberation.addMSecs(3600500), 5, 3596},                                // a clock 5 s fast
        {liberation.addMSecs(3600500), -12, 3613},
        {liberation.addMSecs(400), 0, 0},                                       // rounds to 0: none
        {liberation.addMSecs(600), 0, 1},
        {liberation.addMSecs(-2000), -12, 0},                                   // before liberation: none
        {Formats::moment(day.addDays(1), QTime(7, 15, 30, 900)), 0, 28830},    // the night away; ms of a later day dropped
        {Formats::moment(day.addDays(2), QTime(5, 46)), 0, 23400 + 53040},     // a whole day between
    };
    // A failing case prints its arrival so it can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(ClockUpload::ClockFlyingSeconds(c.variation, c.arrival, liberation, sun), c.seconds)
            << c.arrival.toString(Qt::ISODateWithMs).toStdString();
}

TEST(ArrivalText, ReadsTheClocksTextsWithTheirMillisecondsAndRefusesTheZeroDateTime)
{
    // The clock's text carries milliseconds after the seconds.
    EXPECT_EQ(ClockUpload::readArrivalText(QStringLiteral("2014/08/25 13:45:10.123")),
              Formats::moment(QDate(2014, 8, 25), QTime(13, 45, 10, 123)));
    // A date with no time, only ".000", reads as midnight.
    EXPECT_EQ(ClockUpload::readArrivalText(QStringLiteral("2014/08/25.000")), Formats::moment(QDate(2014, 8, 25), QTime(0, 0)));
    // The zero date-time, an impossible day, an impossible hour and empty text each raise a
    // CorvelError.
    for (const char* text : {"1899/12/30.000", "2014/02/30 10:00:00.000", "2014/08/25 25:00:00.000", ""})
        EXPECT_THROW(ClockUpload::readArrivalText(QString::fromLatin1(text)), CorvelError) << text;
}

TEST_F(UploadTest, EqualSpeedsShareAPositionAndTheNextIsSkipped)
{
    // P2 and P3 get the same speed so the tie rule can be seen.
    db.run(QStringLiteral("UPDATE ZAVR_PigRaceData SET BackTime = '2024/08/19 12:00:00.000', FlySpeed = CASE PRingNo "
                          "WHEN 'P1' THEN 1500 WHEN 'P2' THEN 1400 WHEN 'P3' THEN 1400 WHEN 'P4' THEN 1300 END "
                          "WHERE PRingNo IN ('P1', 'P2', 'P3', 'P4')"));
    RowSetModel results;
    fill(results, ClockUpload::rankRows(dm(), race));
    QStringList ranks;
    for (int r = 0; r < results.rowCount(); ++r)
        ranks << results.value(r, QStringLiteral("Rank")).toString();
    // Tied speeds share rank 2, and the next bird takes rank 4, not 3.
    EXPECT_EQ(ranks, (QStringList{"1", "2", "2", "4"}));
}

}  // namespace
