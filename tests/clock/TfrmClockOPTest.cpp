/*
 * Drives the clock-operation page through its named controls against the simulated device bench,
 * and checks what the user would see and what the database then holds. Each test builds a
 * ClockPage, which shows a TfrmClockOP and reaches its widgets by object name through a
 * WidgetDriver. The fixture's script lays rings or connects clocks. Device work runs apart from
 * the test, so after choosing a tab or laying a ring a test waits with qWaitFor before it checks
 * anything: either until the page's devices are idle, or until a polling timer has stopped. Values
 * kept in clockOpState outlive a page, and one test checks them on a second page.
 */
#include "ClockClub.h"
#include "Dialogs.h"
#include "RowSetModel.h"
#include "TfrmClockOP.h"
#include "TfrmDeviceSimulator.h"
#include "WidgetDriver.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// Upper bound for every wait on the page's device work. When it passes, qWaitFor returns false,
// and the ASSERTs turn that into a failure rather than a hang.
constexpr int PollWaitMsecs = 3000;

// The page of a test, driven by its controls' object names.
struct ClockPage {
    ClockPage(TdmZAVR& dm, const DataFolder& folder) : page(dm, folder)
    {
        // Shown at a fixed size so the tabs have real rectangles to click and isVisible() follows
        // the chosen tab.
        page.resize(1000, 700);
        page.show();
    }
    template <typename T>
    T* find(const char* name) const
    {
        return controls.find<T>(name);
    }
    void choose(const char* comboName, const QString& text) const { controls.choose(comboName, text); }
    // Clicks the tab's title, as the user chooses a tab.
    void chooseTab(const char* name) const
    {
        auto* control = find<QTabWidget>("PageControl1");
        // The tab is found through its page widget's object name, so the tests do not depend on
        // the order of the tabs.
        const int index = control->indexOf(find<QWidget>(name));
        QTabBar* bar = control->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    QStringList items(const char* comboName) const
    {
        QStringList out;
        const auto* combo = find<QComboBox>(comboName);
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }
    // True while the named page timer runs, which is how the tests see that the page is polling
    // the reader for a ring.
    bool reading(const char* timerName) const { return find<QTimer>(timerName)->isActive(); }
    // The device thread has nothing left to do: the link is open and every answer handled.
    bool settled() const { return QTest::qWaitFor([this] { return page.devicesIdle(); }, PollWaitMsecs); }
    // Reading has stopped: the timer is off and no poll is on its way.
    bool stoppedReading(const char* timerName) const
    {
        // Both conditions are needed. The timer can already be off while the last poll is still
        // being answered, and a check made before then could miss what that answer writes.
        return QTest::qWaitFor([&] { return !reading(timerName) && page.devicesIdle(); }, PollWaitMsecs);
    }
    // Precondition: the grid's model is a RowSetModel, as static_cast does not check it.
    RowSetModel* rows(const char* gridName) const { return static_cast<RowSetModel*>(find<QTableView>(gridName)->model()); }
    QStringList column(const char* gridName, const char* field) const
    {
        QStringList out;
        const RowSetModel* m = rows(gridName);
        // One display string per row, in model order, for the given field name; an empty grid
        // gives an empty list.
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->displayText(r, QString::fromLatin1(field));
        return out;
    }
    // The PRingNo of the grid's selected row.
    QString selectedRing(const char* gridName) const
    {
        const QModelIndexList selected = find<QTableView>(gridName)->selectionModel()->selectedRows();
        // Only the first selected row counts, and with nothing selected the result is an empty
        // string.
        return selected.isEmpty() ? QString() : rows(gridName)->value(selected.first().row(), QStringLiteral("PRingNo")).toString();
    }

    TfrmClockOP page;
    // Must stay declared after page: members are built in declaration order, so moving it up would
    // hand the driver a page not yet constructed.
    WidgetDriver controls{page};
};

// Gives BE-24-0003 the eRing 1A2B3C4D with UID 04A1B2C3, the UID the bench shows once the Genuine
// ring is laid. Reading that ring therefore resolves to BE-24-0003, the pigeon the marking tests
// expect.
class ClockOpPage : public ClockClub {
protected:
    ClockOpPage() { db.run(QStringLiteral("update ZAVR_PigData set E_Ring='1A2B3C4D', UID='04A1B2C3' where PRingNo='BE-24-0003'")); }
    // Waits on the event loop, so the page's timers and device answers keep running while the
    // condition is polled.
    bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, PollWaitMsecs); }
    ClockOpState& state() { return clockOpState(); }
};

TEST_F(ClockOpPage, OpensOnNoTabWithoutALinkAndWithoutReading)
{
    ClockPage p(dm(), db.folder());
    EXPECT_EQ(p.find<QLabel>("lblTitle")->text(), QStringLiteral("Clock Operation"));
    // -1 means no tab is active: the page opens with every tab hidden, no port open and neither
    // polling timer running.
    EXPECT_EQ(p.page.activePageIndex(), -1);
    auto* control = p.find<QTabWidget>("PageControl1");
    EXPECT_EQ(control->count(), 6);
    for (int i = 0; i < control->count(); ++i)
        EXPECT_FALSE(control->widget(i)->isVisible()) << i;
    EXPECT_FALSE(state().hasLink());
    EXPECT_FALSE(p.reading("MatchTimer1"));
    EXPECT_FALSE(p.reading("MarkTimer1"));
    EXPECT_TRUE(messageTexts().isEmpty());
}

// Each tab opens its link (the ring reader answers on COM1, no clock anywhere) and fills its
// list, all the same when no port answers.
TEST_F(ClockOpPage, EachTabOpensItsLinkAndFillsItsList)
{
    // Expected behaviour per tab: the combo it fills, that combo's first item, and which device
    // link the tab opens.
    struct Case {
        const char* tab;
        const char* list;
        const char* firstEntry;
        ClockOpTab::Link link;
    };
    // tsMatchIng comes twice, so going back to a tab already visited is checked too. Race lists
    // show the code as "A1  05/10" on the marking tab and as "A1 / 0510" elsewhere.
    const Case cases[] = {
        {"tsMatchIng", "cbbLoftNo", "Adams", ClockOpTab::Link::RingReader},
        {"tsMarking", "cbbRaceCode", "A1  05/10", ClockOpTab::Link::RingReader},
        {"tsCrtTimerTrain", "cbbLoftNo_DLT", "Adams", ClockOpTab::Link::Clock},
        {"tsCrtTimerRace", "cbbRaceCode_DLR", "A1 / 0510", ClockOpTab::Link::Clock},
        {"tsGetTimerResult", "cbbTimer_UPL", "A1 / 0510", ClockOpTab::Link::Clock},
        {"tsSMSDownload", "cbbRaceCodeSMSV6", "A1 / 0510", ClockOpTab::Link::None},
        {"tsMatchIng", "cbbLoftNo", "Adams", ClockOpTab::Link::RingReader},
    };
    ClockPage p(dm(), db.folder());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        p.chooseTab(c.tab);
        EXPECT_TRUE(p.find<QWidget>(c.tab)->isVisible());
        // The list is there at once; the link opens once the port has settled.
        EXPECT_EQ(p.items(c.list).value(0), QString::fromLatin1(c.firstEntry));
        // Right after the click the link is not open yet; settled() waits until the devices are
        // idle.
        EXPECT_FALSE(p.page.hasLink());
        ASSERT_TRUE(p.settled());
        EXPECT_EQ(p.items(c.list).size(), 3);
        EXPECT_EQ(p.find<QComboBox>(c.list)->currentText(), QString());
        // COM1 holds the ring reader, so only the reader tabs get a reader handle. No clock is on
        // the bench, so the clock handle stays 0 on every tab.
        EXPECT_EQ(state().readerHandle != 0, c.link == ClockOpTab::Link::RingReader);
        EXPECT_EQ(state().clockHandle, 0);
        // The clock tabs report a link even with a clock handle of 0, and they show the cable
        // message instead.
        EXPECT_EQ(p.page.hasLink(), c.link != ClockOpTab::Link::None);
        const QStringList shown = messageTexts();
        if (c.link == ClockOpTab::Link::Clock)
            EXPECT_EQ(shown, QStringList{QStringLiteral("Com Port not be actived , Pls Connect Rs232 Cable and restart !")});
        else
            EXPECT_TRUE(shown.isEmpty());
    }
}

TEST_F(ClockOpPage, AClockTabTakesTheClockPortAndTheReaderTabsLoseIt)
{
    // Clock K1, with an empty identity, is put on COM2 so that a clock tab gets a real handle.
    script->addClock(QStringLiteral("K1"), QString());
    script->connectClock(2, QStringLiteral("K1"));
    ClockPage p(dm(), db.folder());
    p.chooseTab("tsCrtTimerTrain");
    ASSERT_TRUE(p.settled());
    EXPECT_NE(state().clockHandle, 0);
    EXPECT_EQ(state().readerHandle, 0);
    // Set by hand to check that leaving a clock tab clears it together with the clock handle.
    state().lastClockLoft = QStringLiteral("002");
    p.chooseTab("tsMarking");
    // The clock link closes at the tab change itself, before the reader link opens.
    EXPECT_EQ(state().clockHandle, 0);
    EXPECT_TRUE(state().lastClockLoft.isEmpty());
    ASSERT_TRUE(p.settled());
    EXPECT_NE(state().readerHandle, 0);
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(ClockOpPage, SwitchingTabsStopsReadingReopensThePortAndKeepsTheLastRing)
{
    ClockPage p(dm(), db.folder());
    p.chooseTab("tsMatchIng");
    p.choose("cbbLoftNo", QStringLiteral("Adams"));
    p.choose("cbbPRingNo", QStringLiteral("BE-24-0001"));
    // Choosing a ring number starts MatchTimer1.
    EXPECT_TRUE(p.reading("MatchTimer1"));
    script->layRing(Genuine);
    ASSERT_TRUE(waitFor([&] { return state().lastUid == Genuine; }));
    // Once one ring has been read, choosing another ring number starts reading again.
    p.choose("cbbPRingNo", QStringLiteral("BE-24-0002"));
    EXPECT_TRUE(p.reading("MatchTimer1"));

    p.chooseTab("tsMarking");
    // Leaving the tab stops polling at once.
    EXPECT_FALSE(p.reading("MatchTimer1"));
    ASSERT_TRUE(p.settled());
    EXPECT_NE(state().readerHandle, 0);
    EXPECT_EQ(state().lastUid, Genuine);
    p.chooseTab("tsMatchIng");
    // lastUid survives the tab changes, and coming back does not restart polling until a ring
    // number is chosen again.
    EXPECT_EQ(state().lastUid, Genuine);
    EXPECT_FALSE(p.reading("MatchTimer1"));
}

TEST_F(ClockOpPage, MatchingFromTheControlsAssignsTheRingAndShowsThePigeon)
{
    ClockPage p(dm(), db.folder());
    p.chooseTab("tsMatchIng");
    p.choose("cbbLoftNo", QStringLiteral("Adams"));
    EXPECT_EQ(p.items("cbbPRingNo").size(), 3);
    EXPECT_EQ(p.find<QComboBox>("cbbPRingNo")->currentText(), QString());
    // Choosing the member fills the grid with its three pigeons.
    EXPECT_EQ(p.column("dbgrdMatching", "LoftNo"), (QStringList{QStringLiteral("Adams"), QStringLiteral("Adams"), QStringLiteral("Adams")}));
    const auto* header = p.find<QTableView>("dbgrdMatching")->horizontalHeader();
    const RowSetModel* model = p.rows("dbgrdMatching");
    QStringList titles;
    // Titles are read in visual order through logicalIndex, so the check covers the order the user
    // sees rather than the model's column order.
    for (int visual = 0; visual < header->count(); ++visual)
        titles << model->headerData(header->logicalIndex(visual), Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Member"), QStringLiteral("Sex of bird"), QStringLiteral("Association Number"),
                                   QStringLiteral("eRing Assigment"), QStringLiteral("UID"), QStringLiteral("Color")}));

    p.choose("cbbPRingNo", QStringLiteral("BE-24-0002"));
    // A new genuine ring with code 0x10; once stored, eRingOf shows that code as decimal 16.
    script->addRing(QStringLiteral("04B00001"), QStringLiteral("2B2B2B2B"), 0x10);
    script->layRing(QStringLiteral("04B00001"));
    // The match is written by the device work, so the test polls the database instead of checking
    // at once.
    ASSERT_TRUE(waitFor([&] { return eRingOf(QStringLiteral("BE-24-0002")) == QStringLiteral("2B2B2B2B|04B00001|16|1|1"); }));
    // A successful match stops reading, and the matched row is then selected and shows its new
    // eRing.
    ASSERT_TRUE(p.stoppedReading("MatchTimer1"));
    EXPECT_EQ(p.selectedRing("dbgrdMatching"), QStringLiteral("BE-24-0002"));
    const int row = p.rows("dbgrdMatching")->findRow(QStringLiteral("PRingNo"), QStringLiteral("BE-24-0002"));
    EXPECT_EQ(p.rows("dbgrdMatching")->displayText(row, QStringLiteral("E_Ring")), QStringLiteral("2B2B2B2B"));
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(ClockOpPage, EnterInTheRingNumberStartsReadingOtherKeysAndAGridClickDoNot)
{
    ClockPage p(dm(), db.folder());
    p.chooseTab("tsMatchIng");
    p.choose("cbbLoftNo", QStringLiteral("Adams"));
    auto* ringNo = p.find<QComboBox>("cbbPRingNo");
    // Typing a ring number by itself starts nothing.
    QTest::keyClicks(ringNo->lineEdit(), QStringLiteral("BE-24-0001"));
    EXPECT_FALSE(p.reading("MatchTimer1"));

    auto* grid = p.find<QTableView>("dbgrdMatching");
    const int row = p.rows("dbgrdMatching")->findRow(QStringLiteral("PRingNo"), QStringLiteral("BE-24-0003"));
    // Clicking a row in column 1 copies that row's PRingNo into the ring combo, but it does not
    // start reading either.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 1)).center());
    EXPECT_EQ(ringNo->currentText(), QStringLiteral("BE-24-0003"));
    EXPECT_FALSE(p.reading("MatchTimer1"));

    // Return in the ring number's edit is the key that starts reading.
    QTest::keyClick(ringNo->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(p.reading("MatchTimer1"));
}

TEST_F(ClockOpPage, AForgedRingIsShownAsUnauthorizedAndReadingStops)
{
    ClockPage p(dm(), db.folder());
    p.chooseTab("tsMatchIng");
    p.choose("cbbLoftNo", QStringLiteral("Adams"));
    p.choose("cbbPRingNo", QStringLiteral("BE-24-0001"));
    script->layRing(Forged);
    ASSERT_TRUE(p.stoppedReading("MatchTimer1"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Unauthorized eRing !")});
    // Nothing is stored for the pigeon: eRingOf still shows an empty eRing and UID with zero
    // fields.
    EXPECT_EQ(eRingOf(QStringLiteral("BE-24-0001")), QStringLiteral("||0|0|0"));
}

TEST_F(ClockOpPage, TheReMatchingQuestionIsAskedAndItsNoKeepsTheOtherPigeonsRing)
{
    ClockPage p(dm(), db.folder());
    p.chooseTab("tsMatchIng");
    p.choose("cbbLoftNo", QStringLiteral("Adams"));
    p.choose("cbbPRingNo", QStringLiteral("BE-24-0001"));
    // The answer is set before the ring is laid, because the question is asked when the poll
    // handles the read.
    Dialogs::setNextAnswer(QMessageBox::No);
    script->layRing(Bakers);
    ASSERT_TRUE(p.stoppedReading("MatchTimer1"));
    // The Bakers ring already belongs to BE-24-0101, hence the re-matching question. Answering No
    // leaves the ring there and BE-24-0001 without one.
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("PRingNo(BE-24-0101) ReMatching , Update or not?")});
    EXPECT_EQ(eRingOf(QStringLiteral("BE-24-0101")), QStringLiteral("11111111|04000001|7|1|1"));
    EXPECT_EQ(eRingOf(QStringLiteral("BE-24-0001")), QStringLiteral("||0|0|0"));
}

TEST_F(ClockOpPage, MarkingFromTheControlsCreatesTheEntryAndReadsOn)
{
    ClockPage p(dm(), db.folder());
    p.chooseTab("tsMarking");
    p.choose("cbbRaceCode", QStringLiteral("A1  05/10"));
    // Choosing the race starts MarkTimer1 at once, whereas matching waits for a ring number.
    EXPECT_TRUE(p.reading("MarkTimer1"));
    EXPECT_EQ(p.find<QLabel>("lblMarkedCount")->text(), QStringLiteral("0 birds marked for this race"));
    EXPECT_EQ(p.column("dbgrdMarking", "PRingNo"),
              (QStringList{QStringLiteral("BE-24-0001"), QStringLiteral("BE-24-0002"), QStringLiteral("BE-24-0003"), QStringLiteral("BE-24-0101")}));
    EXPECT_EQ(p.column("dbgrdMarking", "Sex").value(0), QStringLiteral("Hen"));
    script->layRing(Genuine);
    // Laying the Genuine ring marks BE-24-0003, the pigeon with UID 04A1B2C3, and LiberDate comes
    // out as 2024-05-10 for race "A1  05/10".
    ASSERT_TRUE(waitFor([&] { return !rows(QStringLiteral("select PRingNo from ZAVR_PigRaceData where LiberCode='A1'")).isEmpty(); }));
    EXPECT_EQ(rows(QStringLiteral("select PRingNo, LiberDate from ZAVR_PigRaceData")),
              QStringList{QStringLiteral("BE-24-0003|2024-05-10 00:00:00")});
    EXPECT_TRUE(waitFor([&] { return p.reading("MarkTimer1"); }));  // once the answer is handled
    // Unlike matching, marking goes on reading for the next bird. The marked row is selected, and
    // the counter counts it both for the race and for its member.
    EXPECT_EQ(p.selectedRing("dbgrdMarking"), QStringLiteral("BE-24-0003"));
    EXPECT_EQ(p.find<QLabel>("lblMarkedCount")->text(), QStringLiteral("1 birds marked for this race, 1 of this member (Adams)"));
    const int row = p.rows("dbgrdMarking")->findRow(QStringLiteral("PRingNo"), QStringLiteral("BE-24-0003"));
    // The grid shows the stored date with slashes instead of dashes and without the time.
    EXPECT_EQ(p.rows("dbgrdMarking")->displayText(row, QStringLiteral("LiberDate")), QStringLiteral("2024/05/10"));
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(ClockOpPage, MarkingWithoutARaceIsRefusedAndDoesNotRead)
{
    ClockPage p(dm(), db.folder());
    p.chooseTab("tsMarking");
    // Return with no race chosen is refused with a message and leaves the timer off.
    QTest::keyClick(p.find<QComboBox>("cbbRaceCode")->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Pls. Select Race Code !")});
    EXPECT_FALSE(p.reading("MarkTimer1"));
}

TEST_F(ClockOpPage, ANewPageKeepsThePageWideValuesAndOpensOnNoTab)
{
    {
        // Built in an inner block so that the page is destroyed before the checks below run.
        ClockPage p(dm(), db.folder());
        p.chooseTab("tsMarking");
        p.choose("cbbRaceCode", QStringLiteral("B2  06/01"));
        script->layRing(Genuine);
        ASSERT_TRUE(waitFor([&] { return state().lastUid == Genuine; }));
    }
    // Destroying the page closes its links.
    EXPECT_FALSE(state().hasLink());
    EXPECT_EQ(state().readerHandle, 0);
    ClockPage again(dm(), db.folder());
    EXPECT_EQ(again.page.activePageIndex(), -1);
    EXPECT_EQ(state().lastUid, Genuine);
    // The page-wide race code keeps the code and date without blanks or slash: "B2  06/01" gives
    // "B20601".
    EXPECT_EQ(state().raceCode, QStringLiteral("B20601"));
    EXPECT_EQ(state().markedRingNo, QStringLiteral("BE-24-0003"));
    // The ring still on the reader is not marked twice once the race is chosen again.
    again.chooseTab("tsMarking");
    again.choose("cbbRaceCode", QStringLiteral("B2  06/01"));
    // Three poll periods give the timer several chances to read the same ring again.
    QTest::qWait(3 * ClockOpTab::PollMsecs);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from ZAVR_PigRaceData where LiberCode='B2'")), QStringList{QStringLiteral("1")});
}

TEST_F(ClockOpPage, CtrlShiftDOpensTheDeviceSimulator)
{
    ClockPage p(dm(), db.folder());
    // The window must be active for the key click to reach the page's shortcut.
    QApplication::setActiveWindow(&p.page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p.page));
    QTest::keyClick(&p.page, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    // The simulator is created as a child of the page, with the object name frmDeviceSimulator.
    auto* simulator = p.page.findChild<TfrmDeviceSimulator*>(QStringLiteral("frmDeviceSimulator"));
    ASSERT_NE(simulator, nullptr);
    EXPECT_TRUE(simulator->isVisible());
    EXPECT_EQ(simulator->windowTitle(), QStringLiteral("Device simulator"));
    EXPECT_EQ(TfrmDeviceSimulator::showWindow(dm(), db.folder(), &p.page), simulator);  // one window at a time
}

}  // namespace
