/*
 * The Create Training tab programs a member's clock for training. Choosing a member sets
 * currentLoftNo, shows the member's training pigeons in order and builds the clock load from that
 * grid. Once the owner is confirmed, it programs the clock in a device dialogue. Only on success
 * are the clock values kept, the sync recorded and the grid shown again unordered.
 */
#include "CreateTrainTab.h"

#include "ClockOpState.h"
#include "ClockProgramming.h"
#include "ErrorHandler.h"
#include "Formats.h"
#include "RowSetModel.h"
#include "ui_CreateTrainTab.h"

#include <QApplication>

CreateTrainTab::CreateTrainTab(QWidget* parent)
    : ClockOpTab(parent), ui_(std::make_unique<Ui::CreateTrainTab>()), adoqCrtTrain_(new RowSetModel(this))
{
    ui_->setupUi(this);
    adoqCrtTrain_->setObjectName(QStringLiteral("adoqCrtTrain"));
    connectGuarded(ui_->cbbLoftNo_DLT, &QComboBox::activated, this, &CreateTrainTab::cbbLoftNo_DLTClick);
    onEnter(ui_->cbbLoftNo_DLT, [this] { cbbLoftNo_DLTClick(); });
}

CreateTrainTab::~CreateTrainTab() = default;

void CreateTrainTab::attached() { prepareGrid(ui_->dbgrdCrtTrain, adoqCrtTrain_); }

void CreateTrainTab::fillList()
{
    fillChoices(ui_->cbbLoftNo_DLT, ClockOp::memberNames(dm()));
}

void CreateTrainTab::cbbLoftNo_DLTClick()
{
    const std::optional<QString> loftNo = ClockOp::loftNoOfName(dm(), ui_->cbbLoftNo_DLT->currentText());
    // An unknown member name returns here with the state and grid untouched.
    if (!loftNo)
        return;
    ClockOpState& s = state();
    s.currentLoftNo = *loftNo;
    showPigeons(true);

    // Built from the grid filled by showPigeons just above, and captured by value into the
    // dialogue.
    const ClockProgramming::ClockLoad load = ClockProgramming::clockLoad(dm(), *loftNo, *adoqCrtTrain_);
    confirmClockOwner(*loftNo, ui_->cbbLoftNo_DLT->currentText(), [this, load](bool takeOver) {
        const QDateTime now = Formats::asMoment(QDateTime::currentDateTime());
        auto programmed = std::make_shared<ClockProgramming::ProgrammedClock>();
        runDialogue(
            [load, now, programmed](DeviceSession& session, const ShowMessage& show) {
                const ClockOnLink clock = clockOnLink(session);
                *programmed = ClockProgramming::programTraining(clock.library, clock.link, load, now, show);
            },
            [this, load, now, programmed, takeOver] {
                keepClockValues(programmed->identity, programmed->raceAuth, programmed->clockNo);
                QApplication::beep();
                // The sync is recorded with now, the moment taken before programming began, not
                // with a time confirmed by the clock.
                ClockProgramming::RecordClockSync(dm(), load.loftNo, programmed->clockNo, now, takeOver);
                showPigeons(false);
            });
    });
}

void CreateTrainTab::showPigeons(bool ordered)
{
    QSqlQuery query = ClockProgramming::trainingPigeons(dm(), state().currentLoftNo, ordered);
    showRows(ui_->dbgrdCrtTrain, adoqCrtTrain_, query, ClockProgramming::trainingGridColumns(dm()));
}
