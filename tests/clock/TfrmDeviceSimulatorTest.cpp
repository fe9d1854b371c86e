/*
 * Checks the device simulator window, which edits the simulated bench through named controls and
 * shows the bench's state as labels and text. The bench covers the ports, the ring on the reader,
 * clocks and their races, and the call delay. Each test builds a TfrmDeviceSimulator over the
 * ClockClub data, acts through its buttons and combos, then reads the result from the fixture's
 * script or from the database. Changes made outside the window, by the corvel-bench command or in
 * the database, show up after refresh() or a new show(). The last test runs the window beside the
 * clock-operation page for a matching and a marking.
 */
#include "BenchCommand.h"
#include "ClockClub.h"
#include "DeviceCodec.h"
#include "DeviceLibraries.h"
#include "TPigModuV6.h"
#include "TfrmClockOP.h"
#include "TfrmDeviceSimulator.h"
#include "WidgetDriver.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextStream>
#include <QTimer>

namespace {

class DeviceSimulator : public ClockClub {
protected:
    // The window is built in the initializer list, before the clock row for member 001 is
    // inserted, and it is shown only afterwards. The tests then find clock K7 offered for Adams.
    DeviceSimulator() : window(dm(), db.folder())
    {
        db.run(QStringLiteral("insert into ZAVR_LoftClocks (LoftNo,ClockID) values ('001','K7')"));
        window.show();
    }
    template <typename T>
    T* find(const char* name)
    {
        return controls.find<T>(name);
    }
    void click(const char* name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
    void choose(const char* comboName, const QString& text) { controls.choose(comboName, text); }
    QString label(const char* name) { return find<QLabel>(name)->text(); }
    // The bench ring whose UID is on the reader, or null when the reader is empty.
    const BenchRing* ringOnReader()
    {
        const BenchState& s = script->state();
        return s.ring(s.ringOnReader);
    }

    TfrmDeviceSimulator window;
    // Declared after window, so the driver binds to a window that is already built.
    WidgetDriver controls{window};
};

TEST_F(DeviceSimulator, ShowsThePortsAndConnectsTheReaderOrAMembersClock)
{
    // By default COM1 holds the ring reader and COM2 is empty.
    EXPECT_EQ(label("lblCom1"), QStringLiteral("COM1: ring reader"));
    EXPECT_EQ(label("lblCom2"), QStringLiteral("COM2: nothing"));
    EXPECT_TRUE(find<QPlainTextEdit>("txtBench")->toPlainText().contains(QLatin1String("COM1 (")));

    choose("cbbClockMember", QStringLiteral("Adams"));
    choose("cbbClockNo", QStringLiteral("K7"));
    // Index 1 of the port combo is COM2, as the label check below shows.
    find<QComboBox>("cbbPort")->setCurrentIndex(1);
    click("btnConnectClock");
    EXPECT_EQ(label("lblCom2"), QStringLiteral("COM2: clock K7"));
    const BenchClock* clock = script->state().clock(QStringLiteral("K7"));
    ASSERT_NE(clock, nullptr);
    // It accepts the club's identity: the clock link gets its number.
    SimulatedBench program(DeviceLibraries::benchPath(db.folder()));
    TPigModuV6 link(program, db.folder().iniPath());
    ASSERT_TRUE(link.Opened);
    std::uint8_t id[8];
    std::uint8_t cipher[8];
    ASSERT_TRUE(HexToBin(link.SysIDHex, id, 8) && HexToBin(link.SysIDCipherHex, cipher, 8));
    EXPECT_TRUE(program.IFD_Connect(link.PortHandle, id, cipher));

    find<QComboBox>("cbbPort")->setCurrentIndex(0);
    // Disconnecting COM1 removes the reader, and btnReader puts it back on the chosen port.
    click("btnDisconnect");
    EXPECT_EQ(label("lblCom1"), QStringLiteral("COM1: nothing"));
    EXPECT_EQ(script->state().ports[0].device, BenchDevice::None);
    click("btnReader");
    EXPECT_EQ(script->state().ports[0].device, BenchDevice::RingReader);
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(DeviceSimulator, LaysAPigeonsRingANewRingOrAForgedRingAndTakesItAway)
{
    // Carr's pigeon gets a stored eRing 77777777, UID 04777777 and RandomCode 200 that the bench
    // does not hold yet.
    db.run(QStringLiteral("insert into ZAVR_PigData (LoftNo,PRingNo,E_Ring,UID,RandomCode) values "
                          "('003','BE-24-0300','77777777','04777777',200)"));
    // A pigeon whose ring the bench does not have yet: put on the bench with its stored values.
    choose("cbbRingMember", QStringLiteral("Carr"));
    find<QComboBox>("cbbRingPigeon")->setCurrentIndex(0);
    click("btnLayPigeonRing");
    ASSERT_NE(ringOnReader(), nullptr);
    EXPECT_EQ(ringOnReader()->uid, QStringLiteral("04777777"));
    // The bench ring data is the eRing followed by the code in two hex digits, so 200 becomes C8.
    EXPECT_EQ(ringData(QStringLiteral("04777777")), QStringLiteral("77777777C8"));
    EXPECT_TRUE(ringOnReader()->genuine());
    EXPECT_EQ(label("lblRingOnReader"), QStringLiteral("Ring on the reader: 04777777"));

    // A pigeon without an eRing: a new genuine ring, ready to be matched to it.
    choose("cbbRingMember", QStringLiteral("Adams"));
    // Pigeons without an eRing are marked so in the list.
    EXPECT_EQ(find<QComboBox>("cbbRingPigeon")->itemText(0), QStringLiteral("BE-24-0001  (no eRing)"));
    find<QComboBox>("cbbRingPigeon")->setCurrentIndex(0);
    const qsizetype before = script->state().rings.size();
    click("btnLayPigeonRing");
    // A pigeon without an eRing adds one new ring to the bench, with a fresh UID rather than the
    // Genuine one.
    EXPECT_EQ(script->state().rings.size(), before + 1);
    EXPECT_TRUE(ringOnReader()->genuine());
    EXPECT_NE(ringOnReader()->uid, Genuine);

    // A forged ring is added and laid as well, so the count has grown by two.
    click("btnLayForgedRing");
    EXPECT_EQ(script->state().rings.size(), before + 2);
    EXPECT_FALSE(ringOnReader()->genuine());

    click("btnTakeRing");
    EXPECT_EQ(ringOnReader(), nullptr);
    EXPECT_EQ(label("lblRingOnReader"), QStringLiteral("Ring on the reader: none"));
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(DeviceSimulator, AddsAnArrivalToTheCurrentRaceOfAClock)
{
    // BE-24-0001 gets the eRing and UID that the race tag below uses.
    db.run(QStringLiteral("update ZAVR_PigData set E_Ring='1A2B3C4D', UID='04A1B2C3' where PRingNo='BE-24-0001'"));
    // A clock given a race as the programming of the clocks gives it.
    script->addClock(QStringLiteral("K7"), QString());
    script->connectClock(2, QStringLiteral("K7"));
    // The clock is programmed over COM2 as the clock programming does it: connect with the club
    // identity, create the race, add the pigeon's tag, confirm it with the authentication block
    // and a start date counted in days, then start it.
    const std::int32_t h = script->IFD_OpenPort("COM2", "baud=115200;timeout=2000");
    const DesBlock id = systemIdentityBlock(QString());
    const DesBlock cipher = systemIdentityCipher(id);
    const char raceNo[] = "A1051000";
    DesBlock auth{};
    ASSERT_TRUE(raceAuthBlock(raceNo, cipher, auth));
    ASSERT_TRUE(script->IFD_Connect(h, id.data(), cipher.data()));
    ASSERT_TRUE(script->PGT_CreateRace(h, raceNo, "00000000"));
    ASSERT_TRUE(script->PGT_AddRaceTag(h, raceNo, "1A2B3C4D00003C00", "04A1B2C3"));
    ASSERT_TRUE(script->PGT_ConfirmRace(h, raceNo, auth.data(), *ClockDateTime::toDays(QDateTime(QDate(2024, 5, 10), QTime(6, 0)))));
    ASSERT_TRUE(script->PGT_StartRace(h, raceNo, 3));

    // refresh() makes the window see the race just written to the bench.
    window.refresh();
    choose("cbbArrivalClock", QStringLiteral("K7"));
    // Arrival pigeons are listed by eRing, with their ring number after it.
    EXPECT_EQ(find<QComboBox>("cbbArrivalPigeon")->itemText(0), QStringLiteral("1A2B3C4D  (BE-24-0001)"));
    find<QDateTimeEdit>("dtpArrival")->setDateTime(QDateTime(QDate(2024, 5, 10), QTime(10, 15, 30)));
    click("btnArrive");
    // The arrival becomes the only record of the clock's first race, and its time is read from
    // characters 32 to 47 of that record.
    const QStringList records = script->state().clock(QStringLiteral("K7"))->races.value(0).records;
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(TPigModuV6::ClockTimeToText(records.at(0).mid(32, 16)), QStringLiteral("2024/05/10 10:15:30.000"));
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(DeviceSimulator, ShowsChangesMadeByCorvelBenchAtTheNextRefresh)
{
    // Both streams write to one string; only the exit code matters here.
    QString printed;
    QTextStream out(&printed);
    QTextStream err(&printed);
    // The command edits the bench file from outside the window.
    ASSERT_EQ(runBenchCommand({QStringLiteral("corvel-bench"), QStringLiteral("--data-dir"), db.folder().path(), QStringLiteral("ring"),
                               QStringLiteral("lay"), Genuine},
                              out, err),
              0);
    window.refresh();
    EXPECT_EQ(label("lblRingOnReader"), QStringLiteral("Ring on the reader: 04A1B2C3"));
    // The window also keeps a refresh timer running at RefreshMsecs.
    EXPECT_EQ(find<QTimer>("tmrRefresh")->interval(), TfrmDeviceSimulator::RefreshMsecs);
    EXPECT_TRUE(find<QTimer>("tmrRefresh")->isActive());
}

TEST_F(DeviceSimulator, AMemberAddedAfterTheWindowWasBuiltIsOfferedAtTheNextRefresh)
{
    choose("cbbClockMember", QStringLiteral("Baker"));
    // A member added after the window was built.
    db.run(QStringLiteral("insert into ZAVR_LoftData (LoftNo,LoftName) values ('004','Dunn')"));
    window.refresh();
    for (const char* list : {"cbbRingMember", "cbbClockMember"}) {
        SCOPED_TRACE(list);
        EXPECT_GE(find<QComboBox>(list)->findText(QStringLiteral("Dunn")), 0);
    }
    EXPECT_EQ(find<QComboBox>("cbbClockMember")->currentText(), QStringLiteral("Baker"));  // the choice stays

    // Shown again after it was hidden, the window offers the members as they are then.
    window.hide();
    db.run(QStringLiteral("update ZAVR_LoftData set LoftName='Dunne' where LoftNo='004'"));
    window.show();
    EXPECT_GE(find<QComboBox>("cbbRingMember")->findText(QStringLiteral("Dunne")), 0);
    // The old name is gone, so the list is rebuilt rather than added to.
    EXPECT_LT(find<QComboBox>("cbbRingMember")->findText(QStringLiteral("Dunn")), 0);
}

TEST_F(DeviceSimulator, SetsTheChosenClocksErrorAndShowsItWhenTheClockIsChosen)
{
    choose("cbbClockMember", QStringLiteral("Adams"));
    EXPECT_EQ(find<QComboBox>("cbbClockNo")->currentText(), QStringLiteral("K7"));
    auto* error = find<QDoubleSpinBox>("spnClockError");
    // -3.5 seconds is stored on the bench as -3500 milliseconds.
    error->setValue(-3.5);
    click("btnClockError");  // K7 is not on the bench yet: it is put there
    const BenchClock* clock = script->state().clock(QStringLiteral("K7"));
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->errorMsecs, -3500);

    error->setValue(0);
    // Choosing the clock again loads its error from the bench into the spin box, replacing the 0
    // set above.
    choose("cbbClockNo", QStringLiteral("K7"));
    EXPECT_DOUBLE_EQ(error->value(), -3.5);
    EXPECT_TRUE(messageTexts().isEmpty());

    // With an empty clock number the button refuses with a message.
    find<QComboBox>("cbbClockNo")->setEditText(QString());
    click("btnClockError");
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Choose or type the clock's number first.")});
}

TEST_F(DeviceSimulator, SetsTheDelayOfEveryCallOverAPort)
{
    // The delay is stored on the bench and shown in its text.
    find<QSpinBox>("spnCallDelay")->setValue(300);
    click("btnCallDelay");
    EXPECT_EQ(script->state().callDelayMsecs, 300);
    EXPECT_TRUE(find<QPlainTextEdit>("txtBench")->toPlainText().contains(QLatin1String("answers after 300 ms")));
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(DeviceSimulator, ABenchRefusalIsShownAndChangesNothing)
{
    // A number with a blank in it is refused by the bench, and no clock is added.
    find<QComboBox>("cbbClockNo")->setEditText(QStringLiteral("K 1"));
    click("btnConnectClock");
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("A clock number is 1 to 9 plain characters without blanks: K 1")});
    EXPECT_TRUE(script->state().clocks.isEmpty());
    click("btnLayPigeonRing");  // no pigeon chosen
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Choose a member and one of its pigeons first.")});
}

// A training round with the window: an eRing matched to a pigeon, then the pigeon marked for a
// race, the page seeing each ring at its next poll.
TEST_F(DeviceSimulator, PlaysAMatchingAndAMarkingWithTheClockOperationPage)
{
    // The clock-operation page and the simulator share one bench and one database, so rings laid
    // in the window are read by the page's polls.
    TfrmClockOP page(dm(), db.folder());
    page.show();
    auto* control = page.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    // Tabs are chosen by clicking their titles: 0 is the matching tab and 1 the marking tab, going
    // by the combos used on them.
    const auto chooseTab = [control](int index) {
        QTest::mouseClick(control->tabBar(), Qt::LeftButton, {}, control->tabBar()->tabRect(index).center());
    };
    const WidgetDriver pageControls(page);
    const auto pageChoose = [&pageControls](const char* comboName, const QString& text) { pageControls.choose(comboName, text); };

    // Two pigeons of Adams get new rings: the page reads each ring once a ring number is chosen.
    chooseTab(0);
    pageChoose("cbbLoftNo", QStringLiteral("Adams"));
    choose("cbbRingMember", QStringLiteral("Adams"));
    QString uid;
    // Pigeon index 1 is BE-24-0002 and index 0 is BE-24-0001, so the ring number chosen on the
    // page matches the pigeon laid in the window.
    for (const int pigeon : {1, 0}) {
        const QString ringNo = QStringLiteral("BE-24-000%1").arg(pigeon + 1);
        pageChoose("cbbPRingNo", ringNo);
        find<QComboBox>("cbbRingPigeon")->setCurrentIndex(pigeon);
        click("btnLayPigeonRing");
        uid = script->state().ringOnReader;
        // Waits until the page's poll has matched the ring, then checks that the stored eRing's
        // first 8 characters equal the bench ring data's.
        ASSERT_TRUE(QTest::qWaitFor([&] { return eRingOf(ringNo).contains(uid); }, 3000)) << ringNo.toStdString();
        EXPECT_EQ(eRingOf(ringNo).left(8), ringData(uid).left(8));
        // The ring is taken off so that the next pigeon's ring is a separate read.
        click("btnTakeRing");
    }

    // BE-24-0002 is marked for the race with the ring it was given (not the ring handled last).
    chooseTab(1);
    pageChoose("cbbRaceCode", QStringLiteral("A1  05/10"));
    // Reloaded so that the pigeons now show their new eRings.
    choose("cbbRingMember", QStringLiteral("Adams"));  // the list shows the eRings now
    // Index 1 lays BE-24-0002's ring, not BE-24-0001's, which was handled last.
    find<QComboBox>("cbbRingPigeon")->setCurrentIndex(1);
    click("btnLayPigeonRing");
    uid = script->state().ringOnReader;
    EXPECT_TRUE(eRingOf(QStringLiteral("BE-24-0002")).contains(uid));
    EXPECT_EQ(script->state().ringOnReader, uid);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rows(QStringLiteral("select 1 from ZAVR_PigRaceData")).isEmpty(); }, 3000));
    EXPECT_EQ(rows(QStringLiteral("select PRingNo, RandomCode from ZAVR_PigRaceData")),
              QStringList{QStringLiteral("BE-24-0002|") + QString::number(ringData(uid).mid(8, 2).toInt(nullptr, 16))});
    EXPECT_TRUE(messageTexts().isEmpty());
}

}  // namespace
