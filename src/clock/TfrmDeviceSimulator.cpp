/*
 * Shows and changes a simulated device bench through a BenchDesk, on a window that redraws itself
 * once a second. The constructor connects each bench button first to its handler through
 * connectGuarded and then to refresh, so the view follows every click. A timer calls refresh every
 * RefreshMsecs. refresh reads the member names and the bench description again and redraws the
 * port labels and lists only when the description text changed. showWindow keeps at most one
 * window in a file-level QPointer. Handlers take their choices from the window's lists and throw
 * CorvelError when a needed choice is empty.
 */
#include "TfrmDeviceSimulator.h"

#include <QCoreApplication>

#include "ClockOpLogic.h"
#include "CorvelError.h"
#include "ErrorHandler.h"
#include "TdmZAVR.h"
#include "ui_TfrmDeviceSimulator.h"

#include <QTimer>

#include <cmath>

namespace {

// QPointer turns null when the window is deleted (it is deleted on close), so the next showWindow
// builds a new one.
QPointer<TfrmDeviceSimulator> simulatorWindow;

// index is zero-based: index 0 gives "COM1: ", and a faulty port holding clock 12 at index 1 reads
// "COM2: clock 12, faulty".
QString portText(int index, const BenchPort& port)
{
    QString text = QStringLiteral("COM%1: ").arg(index + 1);
    if (port.device == BenchDevice::RingReader)
        text += QCoreApplication::translate("Clock", "ring reader");
    else if (port.device == BenchDevice::Clock)
        text += QCoreApplication::translate("Clock", "clock %1").arg(port.clock);
    else
        text += QCoreApplication::translate("Clock", "nothing");
    if (port.fault)
        text += QCoreApplication::translate("Clock", ", faulty");
    return text;
}

// Refills a choice list, keeping the choice when it is still offered.
void refill(QComboBox* list, const QStringList& items)
{
    const QString chosen = list->currentText();
    list->clear();
    list->addItems(items);
    // indexOf gives -1 when the old choice is gone, and setCurrentIndex(-1) then leaves the list
    // with no choice.
    list->setCurrentIndex(static_cast<int>(items.indexOf(chosen)));
}

}  // namespace

TfrmDeviceSimulator::TfrmDeviceSimulator(const TdmZAVR& dm, const DataFolder& folder, QWidget* parent)
    : QWidget(parent, Qt::Window), dm_(dm), desk_(dm, folder), ui_(std::make_unique<Ui::TfrmDeviceSimulator>()),
      tmrRefresh_(new QTimer(this))
{
    ui_->setupUi(this);
    tmrRefresh_->setObjectName(QStringLiteral("tmrRefresh"));
    tmrRefresh_->setInterval(RefreshMsecs);
    connect(tmrRefresh_, &QTimer::timeout, this, &TfrmDeviceSimulator::refresh);

    // A change of the bench; the bench is shown as it now is, also after a refused change.
    const auto handle = [this](QPushButton* button, auto handler) {
        // Qt calls slots of one signal in the order they were connected, so the handler has
        // changed the bench before refresh reads it.
        connectGuarded(button, &QPushButton::clicked, this, handler);
        connect(button, &QPushButton::clicked, this, &TfrmDeviceSimulator::refresh);
    };
    handle(ui_->btnReader, &TfrmDeviceSimulator::btnReaderClick);
    handle(ui_->btnDisconnect, &TfrmDeviceSimulator::btnDisconnectClick);
    handle(ui_->btnLayPigeonRing, &TfrmDeviceSimulator::btnLayPigeonRingClick);
    handle(ui_->btnTakeRing, &TfrmDeviceSimulator::btnTakeRingClick);
    handle(ui_->btnConnectClock, &TfrmDeviceSimulator::btnConnectClockClick);
    handle(ui_->btnClockError, &TfrmDeviceSimulator::btnClockErrorClick);
    handle(ui_->btnCallDelay, &TfrmDeviceSimulator::btnCallDelayClick);
    handle(ui_->btnArrive, &TfrmDeviceSimulator::btnArriveClick);
    handle(ui_->btnLayNewRing, [this] { btnLayNewRingClick(true); });
    // The same handler lays a new ring, with false for a forged one.
    handle(ui_->btnLayForgedRing, [this] { btnLayNewRingClick(false); });
    connect(ui_->btnArrivalNow, &QPushButton::clicked, this,
            [this] { ui_->dtpArrival->setDateTime(QDateTime::currentDateTime()); });
    connectGuarded(ui_->cbbRingMember, &QComboBox::activated, this, &TfrmDeviceSimulator::cbbRingMemberClick);
    connectGuarded(ui_->cbbClockMember, &QComboBox::activated, this, &TfrmDeviceSimulator::cbbClockMemberClick);
    connectGuarded(ui_->cbbArrivalClock, &QComboBox::activated, this, &TfrmDeviceSimulator::cbbArrivalClockClick);
    // Choosing a clock number shows that clock's error in the spin box.
    connectGuarded(ui_->cbbClockNo, &QComboBox::activated, this, &TfrmDeviceSimulator::showClockError);

    ui_->dtpArrival->setDateTime(QDateTime::currentDateTime());
    ui_->lblLibraryNote->setText(desk_.libraryNote());
    ui_->lblLibraryNote->setVisible(!ui_->lblLibraryNote->text().isEmpty());
    // The first refresh runs before the timer starts, so the window does not stay empty for its
    // first second.
    refresh();
    tmrRefresh_->start();
}

TfrmDeviceSimulator::~TfrmDeviceSimulator() = default;

TfrmDeviceSimulator* TfrmDeviceSimulator::showWindow(const TdmZAVR& dm, const DataFolder& folder, QWidget* parent)
{
    // Only the first call uses dm, folder and parent; later calls just show and raise the existing
    // window.
    if (!simulatorWindow) {
        simulatorWindow = new TfrmDeviceSimulator(dm, folder, parent);
        simulatorWindow->setAttribute(Qt::WA_DeleteOnClose);
        // The program ends with its main window, whether or not this one is open.
        simulatorWindow->setAttribute(Qt::WA_QuitOnClose, false);
    }
    simulatorWindow->show();
    simulatorWindow->raise();
    simulatorWindow->activateWindow();
    return simulatorWindow;
}

void TfrmDeviceSimulator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Here member errors go through guarded; in refresh the same errors are swallowed on each
    // timer tick.
    guarded(this, [this] { refreshMembers(); });
    refresh();
}

void TfrmDeviceSimulator::refreshMembers()
{
    const QStringList members = ClockOp::memberNames(dm_);
    // Unchanged names return early, so the two lists are not cleared and refilled on every tick.
    if (members == shownMembers_)
        return;
    shownMembers_ = members;
    refill(ui_->cbbRingMember, members);
    refill(ui_->cbbClockMember, members);
}

void TfrmDeviceSimulator::refresh()
{
    try {
        refreshMembers();
    } catch (const CorvelError&) {
        // Shown when the window is shown; a refresh every second does not repeat the message.
    }
    QString text;
    std::optional<BenchState> bench;
    try {
        // When describe throws, bench stays empty, the error text is shown and the port labels
        // keep their last values; when only state throws, its error replaces the description.
        text = desk_.describe();
        bench = desk_.state();
    } catch (const CorvelError& e) {
        text = e.text();
    }
    // Only a change of the description redraws the labels and the arrival-clock list.
    if (text == shownText_)
        return;
    shownText_ = text;
    ui_->txtBench->setPlainText(text);
    if (bench)
        showBench(*bench);
}

void TfrmDeviceSimulator::showBench(const BenchState& bench)
{
    ui_->lblCom1->setText(portText(0, bench.ports[0]));
    ui_->lblCom2->setText(portText(1, bench.ports[1]));
    ui_->lblRingOnReader->setText(tr("Ring on the reader: %1").arg(bench.ringOnReader.isEmpty() ? tr("none") : bench.ringOnReader));
    refill(ui_->cbbArrivalClock, desk_.clocksInRace());
    // While the user is typing in the delay box, the timer does not overwrite the value.
    if (!ui_->spnCallDelay->hasFocus())
        ui_->spnCallDelay->setValue(bench.callDelayMsecs);
}

// The first port in the list is COM1, so index 0 gives port 1; with no choice the result is 0.
int TfrmDeviceSimulator::chosenPort() const { return ui_->cbbPort->currentIndex() + 1; }

std::optional<QString> TfrmDeviceSimulator::chosenLoftNo(const QString& name) const { return ClockOp::loftNoOfName(dm_, name); }

void TfrmDeviceSimulator::btnReaderClick() { desk_.connectReader(chosenPort()); }

void TfrmDeviceSimulator::btnDisconnectClick() { desk_.disconnect(chosenPort()); }

void TfrmDeviceSimulator::cbbRingMemberClick()
{
    ui_->cbbRingPigeon->clear();
    const std::optional<QString> loftNo = chosenLoftNo(ui_->cbbRingMember->currentText());
    // A name with no loft number leaves the pigeon list empty.
    if (!loftNo)
        return;
    for (const BenchDesk::Pigeon& p : desk_.pigeonsOf(*loftNo))
        ui_->cbbRingPigeon->addItem(p.ringNo + (p.hasERing() ? QCoreApplication::translate("Clock", "  (eRing %1)").arg(p.eRing) : QCoreApplication::translate("Clock", "  (no eRing)")),
                                    p.ringNo);
}

void TfrmDeviceSimulator::btnLayPigeonRingClick()
{
    const QString ringNo = ui_->cbbRingPigeon->currentData().toString();
    // The data is empty when no pigeon is chosen.
    if (ringNo.isEmpty())
        throw CorvelError(QCoreApplication::translate("Clock", "Choose a member and one of its pigeons first."));
    desk_.layPigeonRing(ringNo);
}

void TfrmDeviceSimulator::btnLayNewRingClick(bool genuine) { desk_.layNewRing(genuine); }

void TfrmDeviceSimulator::btnTakeRingClick() { desk_.takeRing(); }

void TfrmDeviceSimulator::cbbClockMemberClick()
{
    QStringList clocks;
    // Clocks of the chosen member's loft, in rowid order; an unknown member leaves the list empty.
    if (const std::optional<QString> loftNo = chosenLoftNo(ui_->cbbClockMember->currentText()))
        clocks = dm_.texts(QStringLiteral("select ClockID from ZAVR_LoftClocks where LoftNo = ? order by rowid"), {*loftNo});
    ui_->cbbClockNo->clear();
    ui_->cbbClockNo->addItems(clocks);
    // After the refill, the spin box shows the error of the clock now first in the list.
    showClockError();
}

void TfrmDeviceSimulator::showClockError()
{
    qint64 msecs = 0;
    try {
        // The state is kept while its clock is read: state() gives a copy.
        const BenchState state = desk_.state();
        // A number the bench does not hold leaves the error at 0.
        if (const BenchClock* clock = state.clock(ui_->cbbClockNo->currentText().trimmed()))
            msecs = clock->errorMsecs;
    } catch (const CorvelError&) {
        // A bench file that is not valid is shown in the bench's text; the error reads as none.
    }
    // The bench holds milliseconds, and the box shows seconds: 1500 shows as 1.5.
    ui_->spnClockError->setValue(static_cast<double>(msecs) / 1000.0);
}

void TfrmDeviceSimulator::btnCallDelayClick() { desk_.setCallDelay(ui_->spnCallDelay->value()); }

void TfrmDeviceSimulator::btnClockErrorClick()
{
    const QString clockNo = ui_->cbbClockNo->currentText().trimmed();
    if (clockNo.isEmpty())
        throw CorvelError(QCoreApplication::translate("Clock", "Choose or type the clock's number first."));
    // Seconds become whole milliseconds: -0.75 gives -750.
    desk_.setClockError(clockNo, std::llround(ui_->spnClockError->value() * 1000.0));
}

void TfrmDeviceSimulator::btnConnectClockClick()
{
    const QString clockNo = ui_->cbbClockNo->currentText().trimmed();
    if (clockNo.isEmpty())
        throw CorvelError(QCoreApplication::translate("Clock", "Choose or type the clock's number first."));
    desk_.connectClock(chosenPort(), clockNo);
}

void TfrmDeviceSimulator::cbbArrivalClockClick()
{
    ui_->cbbArrivalPigeon->clear();
    for (const QString& eRing : desk_.arrivalERings(ui_->cbbArrivalClock->currentText())) {
        const QString ringNo = desk_.ringNoOfERing(eRing);
        // An eRing with a known ring number shows as "eRing  (ringNo)"; the item data is always
        // the eRing alone.
        ui_->cbbArrivalPigeon->addItem(ringNo.isEmpty() ? eRing : eRing + QStringLiteral("  (") + ringNo + QLatin1Char(')'), eRing);
    }
    // Choosing a clock resets the arrival time to now.
    ui_->dtpArrival->setDateTime(QDateTime::currentDateTime());
}

void TfrmDeviceSimulator::btnArriveClick()
{
    const QString clockNo = ui_->cbbArrivalClock->currentText();
    const QString eRing = ui_->cbbArrivalPigeon->currentData().toString();
    // Both the clock and the pigeon must be chosen before an arrival is added.
    if (clockNo.isEmpty() || eRing.isEmpty())
        throw CorvelError(QCoreApplication::translate("Clock", "Choose a clock in a race and one of its pigeons first."));
    desk_.addArrival(clockNo, eRing, ui_->dtpArrival->dateTime());
}
