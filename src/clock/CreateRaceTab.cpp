/*
 * The Create Race tab gives a member's clock the chosen race. Choosing a race fills the member
 * list with that race's members and warns about days without a sun row. Choosing a member shows
 * the member's race pigeons, builds the clock load from that grid and, once the clock owner is
 * confirmed, programs the clock in a device dialogue. Only after the clock has taken the race does
 * the tab write the race clock row and the clock sync, keep the clock values, show the grid again
 * and produce the race entry report.
 */
#include "CreateRaceTab.h"

#include "ClockOpState.h"
#include "ClockProgramming.h"
#include "Dialogs.h"
#include "ErrorHandler.h"
#include "Formats.h"
#include "RaceReports.h"
#include "ReportPreview.h"
#include "RowSetModel.h"
#include "ui_CreateRaceTab.h"

#include <QApplication>

CreateRaceTab::CreateRaceTab(QWidget* parent)
    : ClockOpTab(parent), ui_(std::make_unique<Ui::CreateRaceTab>()), adoqCrtRace_(new RowSetModel(this))
{
    ui_->setupUi(this);
    adoqCrtRace_->setObjectName(QStringLiteral("adoqCrtRace"));
    connectGuarded(ui_->cbbRaceCode_DLR, &QComboBox::activated, this, &CreateRaceTab::cbbRaceCode_DLRClick);
    onEnter(ui_->cbbRaceCode_DLR, [this] { cbbRaceCode_DLRClick(); });
    connectGuarded(ui_->CbbLoftNo_DLR, &QComboBox::activated, this, &CreateRaceTab::CbbLoftNo_DLRClick);
    onEnter(ui_->CbbLoftNo_DLR, [this] { CbbLoftNo_DLRClick(); });
}

CreateRaceTab::~CreateRaceTab() = default;

void CreateRaceTab::attached() { prepareGrid(ui_->dbgrdCrtRace, adoqCrtRace_); }

void CreateRaceTab::fillList()
{
    fillChoices(ui_->cbbRaceCode_DLR, ClockOp::raceList(dm()));
}

void CreateRaceTab::cbbRaceCode_DLRClick()
{
    const ClockRace race = chooseClockRace(dm(), state(), ui_->cbbRaceCode_DLR->currentText());
    fillChoices(ui_->CbbLoftNo_DLR, ClockProgramming::raceMemberNames(dm(), race));
    // Before any clock is given the race: arrivals on a day without a sun row get no flying time.
    const QString sunWarning = ClockProgramming::missingSunRowsWarning(dm(), race);
    if (!sunWarning.isEmpty())
        Dialogs::information(this, sunWarning);
}

void CreateRaceTab::CbbLoftNo_DLRClick()
{
    // A name that no member has programs nobody's clock (not the member chosen before).
    const QString memberName = ui_->CbbLoftNo_DLR->currentText();
    const std::optional<QString> loftNo = ClockOp::loftNoOfName(dm(), memberName);
    // An unknown name returns here, leaving currentLoftNo, the grid and the clock as they were.
    if (!loftNo)
        return;
    ClockOpState& s = state();
    s.currentLoftNo = *loftNo;
    const ClockRace race = chosenClockRace(dm(), s);
    showPigeons(race, true);

    // The load is taken from the grid model that the ordered showPigeons call just above filled.
    // It is captured by value, so later refreshes of the grid cannot change what is programmed.
    const ClockProgramming::ClockLoad load = ClockProgramming::clockLoad(dm(), *loftNo, *adoqCrtRace_);
    const QString raceCode = ClockOp::raceCodeOfChoice(ui_->cbbRaceCode_DLR->currentText());
    confirmClockOwner(*loftNo, memberName, [this, load, race, raceCode, memberName](bool takeOver) {
        const QDateTime now = Formats::asMoment(QDateTime::currentDateTime());
        // The device job fills this and the completion reads it. The two lambdas are copied
        // separately, so they share the result only through this pointer.
        auto programmed = std::make_shared<ClockProgramming::ProgrammedClock>();
        runDialogue(
            [load, race, now, programmed](DeviceSession& session, const ShowMessage& show) {
                const ClockOnLink clock = clockOnLink(session);
                *programmed = ClockProgramming::programRace(clock.library, clock.link, race.raceCode, load, now, show);
            },
            [this, load, race, raceCode, memberName, programmed, takeOver] {
                // Written once the clock has started the race.
                ClockProgramming::recordRaceClock(dm(), race, load.loftNo, programmed->clockNo, programmed->confirmedAt);
                // The identity, race authentication and clock number the clock gave are kept in
                // the tab for later clock work.
                keepClockValues(programmed->identity, programmed->raceAuth, programmed->clockNo);
                clockIdText() = programmed->clockNo;
                QApplication::beep();
                // takeOver is the owner confirmation's answer, passed on to the sync record. The
                // sync uses the moment the clock confirmed rather than now.
                ClockProgramming::RecordClockSync(dm(), load.loftNo, programmed->clockNo, programmed->confirmedAt, takeOver);
                showPigeons(race, false);
                // The report names the clock through clockIdText, which was set just above to the
                // programmed clock's number.
                produceReport(this, RaceReports::raceEntry(dm(), raceCode, memberName, clockIdText(), *adoqCrtRace_));
            });
    });
}

void CreateRaceTab::showPigeons(const ClockRace& race, bool ordered)
{
    QSqlQuery query = ClockProgramming::racePigeons(dm(), race, state().currentLoftNo, ordered);
    showRows(ui_->dbgrdCrtRace, adoqCrtRace_, query, ClockProgramming::raceGridColumns(dm()));
}
