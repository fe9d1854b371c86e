/*
 * The Marking tab marks the pigeons of the chosen race as their eRings are read. Choosing a race
 * stores it in the shared state, clears the selection and the count, and starts the poll timer.
 * Each timer run hands one reader poll to RingMarking::poll, and the answer decides whether the
 * grid and count are refreshed and whether polling goes on.
 */
#include "MarkingTab.h"

#include "ClockOpState.h"
#include "DeviceLink.h"
#include "ErrorHandler.h"
#include "Formats.h"
#include "RaceBoard.h"
#include "RingMarking.h"
#include "RowSetModel.h"
#include "ui_MarkingTab.h"

#include <QDateTime>
#include <QTimer>

MarkingTab::MarkingTab(QWidget* parent) : ClockOpTab(parent), ui_(std::make_unique<Ui::MarkingTab>()), adoqMarking_(new RowSetModel(this))
{
    ui_->setupUi(this);
    adoqMarking_->setObjectName(QStringLiteral("adoqMarking"));
    // run is handed back to pollDone, tying each answer to the timer run that asked for it.
    makePollTimer("MarkTimer1", [this](int run) { MarkTimer1Timer(run); });

    connectGuarded(ui_->cbbRaceCode, &QComboBox::activated, this, &MarkingTab::cbbRaceCodeClick);
    onEnter(ui_->cbbRaceCode, [this] { cbbRaceCodeClick(); });
}

MarkingTab::~MarkingTab() = default;

void MarkingTab::attached() { prepareGrid(ui_->dbgrdMarking, adoqMarking_); }

void MarkingTab::fillList()
{
    fillChoices(ui_->cbbRaceCode, ClockOp::markingRaceList(dm()));
    ui_->lblMarkedCount->clear();
}

void MarkingTab::cbbRaceCodeClick()
{
    RingMarking::chooseRace(dm(), state(), ui_->cbbRaceCode->currentText());
    showPigeons({});
    // An empty ring number leaves the member's part out of the count.
    showCount(QString());
    startPolling();
}

void MarkingTab::MarkTimer1Timer(int run)
{
    RingMarking::poll(devices(), dm(), state(), QDateTime::currentDateTime(), [this, run](const RingPollResult& result) {
        // The grid and count are refreshed only when showPollResult says so, selecting the ring
        // just accepted.
        if (showPollResult(result)) {
            showPigeons(result.acceptedRingNo);
            showCount(result.acceptedRingNo);
        }
        pollDone(run, result.keepReading);
    });
}

void MarkingTab::showCount(const QString& markedRingNo)
{
    const ClockOpState& s = state();
    // The race date is read back with readShortDate from the text that the race choice stored in
    // the state.
    ui_->lblMarkedCount->setText(RaceBoard::markedCountText(dm(), s.raceLiberCode, Formats::readShortDate(s.raceLiberDate), markedRingNo));
}

void MarkingTab::showPigeons(const QString& selectRingNo)
{
    QSqlQuery query = RingMarking::markingQuery(dm(), state());
    showRows(ui_->dbgrdMarking, adoqMarking_, query, RingMarking::gridColumns(dm()), selectRingNo);
}
