/*
 * Drives the Clock Operation page across its race-day tabs by control name, with clocks connected
 * through the fixture's bench. It checks what reaches the clocks, the database, the grids and the
 * produced reports. The fixture shows the page on the race database and discards any report left
 * from setup. Its helpers click a tab, read combo items, grid titles and columns, and wait for the
 * device work. Waiting matters because the page talks to the clocks through a device thread and
 * polls the upload tab on a timer. settle waits for the devices; pollingStopped also waits for the
 * timer to stop.
 */
#include "RaceRound.h"

#include "ClockOpState.h"
#include "Dialogs.h"
#include "ReportPreview.h"
#include "TfrmClockOP.h"
#include "WidgetDriver.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// Upper bound in ms on each wait; a wait that runs out returns false and the calling assertion
// fails.
constexpr int PollWaitMsecs = 5000;

// The Clock Operation page on the race club, driven by its controls' names.
class RaceTabs : public RaceRound {
protected:
    RaceTabs()
    {
        page.resize(1000, 700);
        page.show();
        // Drops any report produced while building or showing the page, so each test sees only its
        // own.
        takeLastProducedReport();
    }

    void chooseTab(const char* name)
    {
        auto* control = controls.find<QTabWidget>("PageControl1");
        QTabBar* bar = control->tabBar();
        // Clicks the centre of the named page's tab, found through that page widget's index in the
        // tab control.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(control->indexOf(controls.find<QWidget>(name))).center());
    }
    QStringList items(const char* comboName)
    {
        QStringList out;
        const auto* combo = controls.find<QComboBox>(comboName);
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }
    // The grid's visible column titles, in the order shown.
    QStringList titles(const char* gridName)
    {
        const auto* grid = controls.find<QTableView>(gridName);
        const QHeaderView* header = grid->horizontalHeader();
        QStringList out;
        for (int visual = 0; visual < header->count(); ++visual) {
            // Visual positions are mapped to logical columns, so moved columns come out in screen
            // order and hidden ones are skipped.
            const int logical = header->logicalIndex(visual);
            if (!header->isSectionHidden(logical))
                out << grid->model()->headerData(logical, Qt::Horizontal).toString();
        }
        return out;
    }
    QStringList column(const char* gridName, const char* field)
    {
        // Treats the grid's model as a RowSetModel and reads each row's display text for the named
        // field.
        const auto* rows = static_cast<const RowSetModel*>(controls.find<QTableView>(gridName)->model());
        QStringList out;
        for (int r = 0; r < rows->rowCount(); ++r)
            out << rows->displayText(r, QString::fromLatin1(field));
        return out;
    }
    QTimer* uploadTimer() { return controls.find<QTimer>("ClockUPLTimer1"); }
    // Waits until the device thread has nothing left to do and every answer was handled.
    bool settle() { return QTest::qWaitFor([this] { return page.devicesIdle(); }, PollWaitMsecs); }
    // Waits until polling has stopped: the timer is off and no poll is on its way.
    bool pollingStopped()
    {
        return QTest::qWaitFor([this] { return !uploadTimer()->isActive() && page.devicesIdle(); }, PollWaitMsecs);
    }
    // Chooses the race of the upload tab and waits until polling stops; false when it runs on.
    bool uploadClock()
    {
        controls.choose("cbbTimer_UPL", QStringLiteral("1A2F / 0819"));
        return pollingStopped();
    }

    // Declared before the driver, so the page already exists when the driver is built on it.
    TfrmClockOP page{dm(), db.folder()};
    WidgetDriver controls{page};
};

TEST_F(RaceTabs, ChoosingAMemberOnTheTrainingTabProgramsTheClockOnThePort)
{
    bench.connectClock(1, QStringLiteral("C1"));
    chooseTab("tsCrtTimerTrain");
    ASSERT_TRUE(settle());
    // Opening the training tab alone shows no message.
    EXPECT_TRUE(messageTexts().isEmpty());
    controls.choose("cbbLoftNo_DLT", QStringLiteral("Adams"));
    ASSERT_TRUE(settle());

    EXPECT_EQ(messageTexts(), QStringList{});
    // The training race is programmed into the clock with all six of the member's pigeons.
    EXPECT_EQ(bench.state().clock(QStringLiteral("C1"))->currentRace, QStringLiteral("F0000001"));
    EXPECT_EQ(bench.state().clock(QStringLiteral("C1"))->pigeons.size(), 6);
    EXPECT_EQ(titles("dbgrdCrtTrain"), (QStringList{"Member", "Association number", "Sex of birds", "Color"}));
    EXPECT_EQ(column("dbgrdCrtTrain", "PRingNo"), (QStringList{"P1", "P2", "P3", "P4", "P5", "P6"}));
    // A pigeon without a recorded sex shows an empty cell.
    EXPECT_EQ(column("dbgrdCrtTrain", "Sex"), (QStringList{"Hen", "Cock", "Hen", "Cock", "", "Cock"}));
    // The clock is registered to the chosen member in the clock list.
    EXPECT_EQ(rows(QStringLiteral("SELECT LoftNo, ClockID FROM ZAVR_LoftClocks")), QStringList{"001|C1"});
    EXPECT_EQ(QString::fromLatin1(clockOpState().clockNoBuf.data()), QStringLiteral("C1"));

    // A name that no member has programs nothing.
    auto* list = controls.find<QComboBox>("cbbLoftNo_DLT");
    list->setEditText(QStringLiteral("Nobody"));
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(settle());
    // An unknown name leaves the current member as it was.
    EXPECT_EQ(clockOpState().currentLoftNo, QStringLiteral("001"));
}

// A clock in another member's clock list: programming it asks first, and a Yes makes it this
// member's clock alone, so that it is not listed twice.
TEST_F(RaceTabs, ProgrammingAClockRegisteredToAnotherMemberAsksFirst)
{
    db.run(QStringLiteral("INSERT INTO ZAVR_LoftClocks (LoftNo, ClockID) VALUES ('002', 'C1')"));
    bench.connectClock(1, QStringLiteral("C1"));
    chooseTab("tsCrtTimerTrain");
    ASSERT_TRUE(settle());
    // Discards the messages from opening the tab.
    messageTexts();
    const QString question = QStringLiteral("Clock C1 is registered to Baker. Program it for Adams? It is then registered to Adams alone.");

    Dialogs::setNextAnswer(QMessageBox::No);
    controls.choose("cbbLoftNo_DLT", QStringLiteral("Adams"));
    ASSERT_TRUE(settle());
    // A No leaves the clock unprogrammed and the other member's registration in place.
    EXPECT_EQ(messageTexts(), QStringList{question});
    EXPECT_TRUE(bench.state().clock(QStringLiteral("C1"))->currentRace.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT LoftNo, ClockID FROM ZAVR_LoftClocks")), QStringList{"002|C1"});

    Dialogs::setNextAnswer(QMessageBox::Yes);
    controls.choose("cbbLoftNo_DLT", QStringLiteral("Adams"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(messageTexts(), QStringList{question});
    EXPECT_EQ(bench.state().clock(QStringLiteral("C1"))->currentRace, QStringLiteral("F0000001"));
    // A Yes programs the clock and replaces the other member's registration, leaving one row.
    EXPECT_EQ(rows(QStringLiteral("SELECT LoftNo, ClockID FROM ZAVR_LoftClocks")), QStringList{"001|C1"});

    // Its own member's clock is programmed without a question.
    controls.choose("cbbLoftNo_DLT", QStringLiteral("Adams"));
    ASSERT_TRUE(settle());
    // The clock now belongs to this member, so no question is asked.
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(RaceTabs, TheRaceTabOffersTheRacesMembersProgramsTheClockAndPrintsTheRaceEntry)
{
    bench.connectClock(1, QStringLiteral("C1"));
    chooseTab("tsCrtTimerRace");
    ASSERT_TRUE(settle());
    messageTexts();
    controls.choose("cbbRaceCode_DLR", QStringLiteral("1A2F / 0819"));
    // Choosing a race fills the member list with that race's members and stores its code, date and
    // club in the shared clock state.
    EXPECT_EQ(items("CbbLoftNo_DLR"), (QStringList{"Adams", "Baker"}));
    EXPECT_EQ(clockOpState().raceLiberCode, QStringLiteral("1A2F"));
    EXPECT_EQ(clockOpState().raceLiberDate, QStringLiteral("2024/08/19"));
    EXPECT_EQ(clockOpState().raceClubId, QStringLiteral("NWC"));

    controls.choose("CbbLoftNo_DLR", QStringLiteral("Adams"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(messageTexts(), QStringList{});
    // The clock's race is the liberation code followed by month and day: "1A2F" and "0819" give
    // "1A2F0819".
    EXPECT_EQ(bench.state().clock(QStringLiteral("C1"))->currentRace, QStringLiteral("1A2F0819"));
    EXPECT_EQ(titles("dbgrdCrtRace"), (QStringList{"Member", "Association Number", "Sex of birs", "Color"}));
    EXPECT_EQ(column("dbgrdCrtRace", "PRingNo"), (QStringList{"P1", "P2", "P3", "P4", "P5"}));
    EXPECT_EQ(column("dbgrdCrtRace", "ColorType"), (QStringList{"Blue", "Blue", "", "Blue", ""}));
    EXPECT_EQ(page.clockIdText, QStringLiteral("C1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT LoftNo, ClockID FROM ZAVR_RaceClockTime")), QStringList{"001|C1"});
    // Programming writes one race clock row and registers the clock to the member.
    EXPECT_EQ(rows(QStringLiteral("SELECT LoftNo, ClockID FROM ZAVR_LoftClocks")), QStringList{"001|C1"});

    const std::optional<Report> report = takeLastProducedReport();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->name, QStringLiteral("TfrmDLRaceRpt"));
    // One report row for each pigeon in the grid.
    EXPECT_EQ(report->rows.size(), 5);
    EXPECT_EQ(report->rows.value(0).value(1), QStringLiteral("P1"));

    // Without a clock on the port nothing is programmed, written or printed.
    bench.disconnect(1);
    controls.choose("CbbLoftNo_DLR", QStringLiteral("Baker"));
    ASSERT_TRUE(settle());
    // Without a clock the connect message is shown, no report is made, and no second race clock
    // row appears.
    EXPECT_EQ(messageTexts(), QStringList{"IFD_Connect NOT OK !"});
    EXPECT_FALSE(takeLastProducedReport().has_value());
    EXPECT_EQ(rows(QStringLiteral("SELECT LoftNo FROM ZAVR_RaceClockTime")), QStringList{"001"});
}

TEST_F(RaceTabs, ChoosingARaceWhoseDaysLackSunRowsWarnsBeforeAnyClockIsProgrammed)
{
    // Removes the sun rows of one day in the race's span.
    db.run(QStringLiteral("DELETE FROM ZAVR_SunSet_SunRise WHERE RaceDate LIKE '2024-08-21%'"));
    chooseTab("tsCrtTimerRace");
    ASSERT_TRUE(settle());
    messageTexts();
    controls.choose("cbbRaceCode_DLR", QStringLiteral("1A2F / 0819"));
    const QStringList shown = messageTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Race 1A2F0819 has no sunrise and sunset for 2024/08/21: ")));
    // The warning comes once, when the race is chosen, and the member list is still filled.
    EXPECT_EQ(items("CbbLoftNo_DLR"), (QStringList{"Adams", "Baker"}));  // programming goes on as ever
}

TEST_F(RaceTabs, TheUploadTabReadsEachClockOnceRanksTheRaceAndPrintsTheListsAndTheRankReport)
{
    plug(QStringLiteral("C1"));
    programRace(QStringLiteral("001"));
    plug(QStringLiteral("C2"));
    programRace(QStringLiteral("002"));
    link.reset();
    arrive(QStringLiteral("C1"), QStringLiteral("1A000001"), at(19, "12:00:00.000"));
    arrive(QStringLiteral("C1"), QStringLiteral("1A000002"), at(19, "12:10:00.000"), 0x99);
    arrive(QStringLiteral("C2"), QStringLiteral("2B000001"), at(19, "11:00:00.000"));
    bench.connectClock(1, QStringLiteral("C1"));
    chooseTab("tsGetTimerResult");
    ASSERT_TRUE(settle());
    messageTexts();

    ASSERT_TRUE(uploadClock());
    // Reading the clock shows one security-code message.
    EXPECT_EQ(messageTexts(), QStringList{"Security Code not match !! "});
    EXPECT_EQ(titles("dbgrdTimerUPL"), (QStringList{"Pos.", "Member", "Pigeon", "Clocked", "Fly Speed", "Flying Time", "Dist."}));
    EXPECT_EQ(column("dbgrdTimerUPL", "PRingNo"), QStringList{"P1"});
    EXPECT_EQ(column("dbgrdTimerUPL", "BackTime"), QStringList{"12:00:00.000  19"});
    EXPECT_EQ(column("dbgrdTimerUPL", "FlySpeed"), QStringList{"1,210.000"});
    // Per the board in a later test, the two members marked 5 and 2 birds, so 5 + 2 = 7 were sent;
    // one is clocked so far.
    EXPECT_EQ(controls.find<QLabel>("lblTimerRseultSum")->text(), QStringLiteral("2 Members sent 7 birds of which 1 were clocked"));
    EXPECT_EQ(page.clockIdText, QStringLiteral("C1"));
    // The page keeps the last read clock's id and the loft number of its member.
    EXPECT_EQ(page.clockSiteText, QStringLiteral("001"));
    std::optional<Report> report = takeLastProducedReport();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->name, QStringLiteral("TfrmULRaceRpt"));
    ASSERT_EQ(report->rows.size(), 2);
    EXPECT_EQ(report->rows.at(1).last(), QStringLiteral("0018/0153/NG"));

    // The clock left on the port is not read again: polling runs on.
    controls.choose("cbbTimer_UPL", QStringLiteral("1A2F / 0819"));
    // Waits three poll periods with the same clock on the port; no report may come, since that
    // clock was already read.
    QTest::qWait(3 * ClockOpTab::PollMsecs);
    // Between two polls the timer runs (during one it is off while the answer is on its way).
    EXPECT_TRUE(QTest::qWaitFor([this] { return uploadTimer()->isActive(); }, PollWaitMsecs));
    EXPECT_FALSE(takeLastProducedReport().has_value());

    // The next clock is read as soon as it is on the port.
    bench.connectClock(1, QStringLiteral("C2"));
    // The next poll reads the newly connected clock, and polling stops again.
    ASSERT_TRUE(pollingStopped());
    EXPECT_EQ(column("dbgrdTimerUPL", "PRingNo"), (QStringList{"Q1", "P1"}));
    // Q1 from the second clock arrived an hour earlier than P1 and ranks first.
    EXPECT_EQ(column("dbgrdTimerUPL", "Rank"), (QStringList{"1", "2"}));
    EXPECT_EQ(controls.find<QLabel>("lblTimerRseultSum")->text(), QStringLiteral("2 Members sent 7 birds of which 2 were clocked"));
    ASSERT_TRUE(takeLastProducedReport().has_value());

    // The Print button makes the rank report from the ranked rows.
    QTest::mouseClick(controls.find<QPushButton>("btnPrint"), Qt::LeftButton);
    report = takeLastProducedReport();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->name, QStringLiteral("TfrmRaceRankRpt"));
    ASSERT_EQ(report->rows.size(), 2);
    EXPECT_EQ(report->rows.at(1).first(), QStringLiteral("2"));
    EXPECT_EQ(report->rows.at(1).last(), QStringLiteral("1:0:0"));  // P1's 2:0:0 behind Q1's 1:0:0
    EXPECT_TRUE(messageTexts().isEmpty());
}

// On a slow line (300 ms a call) the window keeps working through a whole clock upload: a 50 ms
// timer of the window fires while each record is read, and what is stored is what the same clock
// gives at once.
TEST_F(RaceTabs, ASlowClockIsReadWhileTheWindowGoesOnAndGivesTheSameResults)
{
    plug(QStringLiteral("C1"));
    programRace(QStringLiteral("001"));
    link.reset();
    arrive(QStringLiteral("C1"), QStringLiteral("1A000001"), at(19, "12:00:00.000"));
    arrive(QStringLiteral("C1"), QStringLiteral("1A000002"), at(19, "12:10:00.500"));
    arrive(QStringLiteral("C1"), QStringLiteral("1A000004"), at(20, "07:15:30.000"));
    // Reads the stored results of the clocked pigeons, ordered by ring, so that the two runs can
    // be compared row for row.
    const auto stored = [this] {
        return rows(QStringLiteral("SELECT PRingNo, BackTime, FlyTime, FlySpeed, Dist, TimeVari FROM ZAVR_PigRaceData "
                                   "WHERE BackTime IS NOT NULL ORDER BY PRingNo"));
    };
    chooseTab("tsGetTimerResult");
    ASSERT_TRUE(settle());
    ASSERT_TRUE(uploadClock());
    const QStringList atOnce = stored();
    ASSERT_EQ(atOnce.size(), 3);
    const QStringList gridAtOnce = column("dbgrdTimerUPL", "BackTime");
    takeLastProducedReport();

    // The same clock read again on a slow line, after the tab was left (so that it is read anew).
    db.run(QStringLiteral("UPDATE ZAVR_PigRaceData SET BackTime = NULL, FlyTime = NULL, FlySpeed = NULL, Dist = NULL, TimeVari = NULL"));
    bench.setCallDelay(300);
    chooseTab("tsSMSDownload");
    chooseTab("tsGetTimerResult");
    constexpr int SlowWaitMsecs = 30000;
    // Allows up to 30 s for the work started by entering the tab on the slow line.
    ASSERT_TRUE(QTest::qWaitFor([this] { return page.devicesIdle(); }, SlowWaitMsecs));
    QTimer ticker;
    ticker.setInterval(50);
    int ticks = 0;
    QStringList progressSeen;  // what the progress label showed at each tick
    const auto* progress = controls.find<QLabel>("lblUploadProgress");
    // Records each distinct progress text seen at a tick; ticks fire only while the main thread's
    // event loop runs, so they show the window was not blocked.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        if (!progressSeen.contains(progress->text()))
            progressSeen << progress->text();
    });
    ticker.start();
    controls.choose("cbbTimer_UPL", QStringLiteral("1A2F / 0819"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !uploadTimer()->isActive() && page.devicesIdle(); }, SlowWaitMsecs));
    ticker.stop();

    // 3 records among 13 calls of 300 ms: the window went on between every two calls.
    for (const char* text : {"record 1 of 3", "record 2 of 3", "record 3 of 3"})
        EXPECT_TRUE(progressSeen.contains(QLatin1String(text))) << text;
    // 13 calls of 300 ms take at least 3900 ms, room for about 78 ticks at 50 ms; at least 13
    // ticks means at least one per call on average.
    EXPECT_GE(ticks, 13);
    // The slow reading stores exactly the same rows as the fast one.
    EXPECT_EQ(stored(), atOnce);
    EXPECT_EQ(column("dbgrdTimerUPL", "BackTime"), gridAtOnce);
    EXPECT_TRUE(takeLastProducedReport().has_value());
    EXPECT_EQ(messageTexts(), QStringList{});
}

// The race-day board: each member with birds in the race, the clock, whether it was programmed
// and read, and the arrivals typed in; refreshed when a clock has been read.
TEST_F(RaceTabs, TheBoardShowsEachMembersClockAndWhatIsLeftToRead)
{
    plug(QStringLiteral("C1"));
    programRace(QStringLiteral("001"));
    link.reset();
    arrive(QStringLiteral("C1"), QStringLiteral("1A000001"), at(19, "12:00:00.000"));
    // Marks the second member's pigeon as typed in by hand, with a return time and a flying time.
    db.run(QStringLiteral("UPDATE ZAVR_PigRaceData SET BackTime = '2024/08/19 11:30:00', FlyTime = '1:30:0' WHERE PRingNo = 'Q2'"));
    // Registers a clock to the second member as well, so the board shows a clock for each.
    db.run(QStringLiteral("INSERT INTO ZAVR_LoftClocks (LoftNo, ClockID) VALUES ('002', 'C2')"));
    const auto board = [this] {
        QStringList out;
        for (const char* field : {"Member", "Marked", "Clock", "Programmed", "Read", "Typed"})
            out << column("dbgrdRaceBoard", field).join(QLatin1Char('/'));
        return out;
    };
    chooseTab("tsGetTimerResult");
    ASSERT_TRUE(settle());
    // The board stays empty until a race is chosen.
    EXPECT_TRUE(column("dbgrdRaceBoard", "Member").isEmpty());
    controls.choose("cbbTimer_UPL", QStringLiteral("1A2F / 0819"));
    EXPECT_EQ(titles("dbgrdRaceBoard"), (QStringList{"Member", "Birds", "Clock", "Programmed", "Read", "Typed in"}));
    // Each field joins the two members with a slash: 5 and 2 birds, clocks C1 and C2, only C1
    // programmed, C1 not yet read, and one arrival typed in for the second member.
    EXPECT_EQ(board(), (QStringList{"Adams/Baker", "5/2", "C1/C2", "08/19 06:00:00/no", "not yet read/", "/1"}));

    ASSERT_TRUE(pollingStopped());
    const QStringList read = column("dbgrdRaceBoard", "Read");
    ASSERT_EQ(read.size(), 2);
    // After the reading, the first member's entry counts its one arrival.
    EXPECT_TRUE(read.at(0).startsWith(QStringLiteral("1 arrivals at "))) << read.at(0).toStdString();
    EXPECT_EQ(read.at(1), QString());  // Baker's arrivals were typed in
}

TEST_F(RaceTabs, AClockHoldingAnotherRaceStopsThePollWithItsMessage)
{
    plug(QStringLiteral("C1"));
    programRace(QStringLiteral("001"));
    link.reset();
    chooseTab("tsGetTimerResult");
    ASSERT_TRUE(settle());
    messageTexts();
    // The chosen upload race differs from the race programmed into the clock.
    controls.choose("cbbTimer_UPL", QStringLiteral("77 / 0825"));
    ASSERT_TRUE(pollingStopped());
    EXPECT_EQ(messageTexts(), QStringList{"RaceNo not Match  !"});
    EXPECT_FALSE(takeLastProducedReport().has_value());
    // The programmed race stays open on the clock after the mismatch.
    EXPECT_FALSE(bench.state().clock(QStringLiteral("C1"))->race(QStringLiteral("1A2F0819"))->closed);
}

TEST_F(RaceTabs, PrintWithoutAnArrivalShowsTheConversionErrorAndPrintsNothing)
{
    chooseTab("tsGetTimerResult");
    ASSERT_TRUE(settle());
    messageTexts();
    controls.choose("cbbTimer_UPL", QStringLiteral("1A2F / 0819"));
    QTest::mouseClick(controls.find<QPushButton>("btnPrint"), Qt::LeftButton);
    // After the Print click the upload timer is not running.
    EXPECT_FALSE(uploadTimer()->isActive());
    const QStringList shown = messageTexts();
    ASSERT_FALSE(shown.isEmpty());
    // The failed number conversion is reported as the last message.
    EXPECT_TRUE(shown.last().endsWith(QStringLiteral("is not a valid integer value")));
    EXPECT_FALSE(takeLastProducedReport().has_value());
}

}  // namespace
