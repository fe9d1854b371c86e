/*
 * Runs the hand-entry view for other-clock arrivals. open binds a race; choosing a member loads
 * that member's stored check times and the pigeon grid; choosing a ring or clicking the grid shows
 * the pigeon's stored arrival in the arrival pickers. Save reads the four picker pairs, asks about
 * an arrival before the liberation and about arrivals computed with an older clock variation, then
 * calls OtherClock::saveArrival and reloads the grid. The chosen loft number is held in a string
 * the constructor receives by pointer, so it survives from one open to the next. race_ stays empty
 * until an open succeeds, and until then the loaders return early.
 */
#include "OtherClockView.h"

#include "CorvelError.h"
#include "Dialogs.h"
#include "ErrorHandler.h"
#include "FlightTime.h"
#include "Formats.h"
#include "ReadOnlyGrid.h"
#include "RowSetModel.h"
#include "ui_OtherClockView.h"

#include <QCoreApplication>

namespace {

// The moment a date picker and a time picker show together, to the second; CorvelError when the
// date typed is no date.
QDateTime momentOf(DatePicker* date, const QTimeEdit* time)
{
    return Formats::toWholeSecond(Formats::moment(date->enteredDate(), time->time()));
}

// An invalid moment leaves both pickers as they were, so a null stored column does not blank a
// time already shown.
void showMoment(QDateEdit* date, QTimeEdit* time, const QDateTime& moment)
{
    if (!moment.isValid())
        return;
    date->setDate(moment.date());
    time->setTime(moment.time());
}

// Matches the whole text exactly, case included; the result is -1 when the ring is not listed.
int findRing(const QComboBox* rings, const QString& ringNo)
{
    return rings->findText(ringNo, Qt::MatchFixedString | Qt::MatchCaseSensitive);
}

}  // namespace

// chosenLoftNo is kept as a pointer and read and written at every load and save, so the string it
// points to must outlive the view.
OtherClockView::OtherClockView(TdmZAVR& dm, QString* sortText, QString* chosenLoftNo, QWidget* parent)
    : QWidget(parent), dm_(dm), chosenLoftNo_(chosenLoftNo), ui_(std::make_unique<Ui::OtherClockView>()),
      adoqOtherClock_(new RowSetModel(this))
{
    ui_->setupUi(this);
    adoqOtherClock_->setObjectName(QStringLiteral("adoqOtherClock"));
    adoqOtherClock_->setColumns(OtherClock::arrivalColumns());
    setUpReadOnlyGrid(ui_->dbgrdOtherClock, adoqOtherClock_);
    enableTitleSort(ui_->dbgrdOtherClock, adoqOtherClock_, sortText);

    connectGuarded(ui_->cbbLoftNo_OtherClock, &QComboBox::activated, this, &OtherClockView::cbbLoftNo_OtherClockChange);
    connectGuarded(ui_->edtSearch, &QLineEdit::editingFinished, this, &OtherClockView::edtSearchExit);
    connectGuarded(ui_->cbbSelPigNo, &QComboBox::activated, this, &OtherClockView::cbbSelPigNoChange);
    connectGuarded(ui_->dbgrdOtherClock, &QTableView::clicked, this, &OtherClockView::dbgrdOtherClockCellClick);
    connectGuarded(ui_->btnOtherClock_New, &QPushButton::clicked, this, &OtherClockView::btnOtherClock_NewClick);
    connectGuarded(ui_->btnOtherClock_Save, &QPushButton::clicked, this, &OtherClockView::btnOtherClock_SaveClick);
}

OtherClockView::~OtherClockView() = default;

void OtherClockView::open(const ListedRace& race)
{
    // The race is read from the store again by its key. A race deleted since it was listed throws
    // here, and race_ keeps its previous value.
    const std::optional<StoredRace> stored = findStoredRace(dm_, race.key);
    if (!stored)
        throw CorvelError(QCoreApplication::translate("Races", "The race is no longer stored. Choose it again from the race list."));
    OtherClock::Race chosen;
    chosen.clubId = stored->clubId;
    chosen.liberCode = stored->liberCode;
    chosen.liberDate = stored->liberDate;
    // The stored date is put in database form and joined with the stored time. The moment is
    // invalid when either part is missing, and saveArrival refuses it.
    chosen.liberation = FlightTime::liberationMoment(Formats::toDbDate(stored->liberDate), stored->liberTime);
    // A stored race without a race code gets one built from its liberation code and date, so its
    // sun rows can still be read.
    chosen.raceCode = stored->raceCode.isEmpty() ? RaceCode(stored->liberCode, stored->liberDate) : stored->raceCode;
    race_ = chosen;

    ui_->lblAddOtherClockTitle->setText(tr("Add/Edit Other Clock     ") + race.key.liberCode
                                        + QStringLiteral("    ") + race.liberSiteAbbr + QStringLiteral("    ")
                                        + Formats::shortDate(race.key.liberDate));
    // Every choice and the grid are cleared before the remembered member is restored, so nothing
    // from the previous race stays on screen.
    ui_->cbbLoftNo_OtherClock->clear();
    for (const OtherClock::Member& member : OtherClock::members(dm_))
        ui_->cbbLoftNo_OtherClock->addItem(member.loftName, member.loftNo);
    ui_->cbbLoftNo_OtherClock->setCurrentIndex(-1);
    ui_->cbbSelPigNo->clear();
    adoqOtherClock_->clear();

    // The member chosen last time stays chosen, so what is shown is what "Save" writes for.
    const int remembered = ui_->cbbLoftNo_OtherClock->findData(*chosenLoftNo_);
    // A remembered loft that is no longer a member is forgotten, and Save then asks for a member
    // first.
    if (!chosenLoftNo_->isEmpty() && remembered >= 0) {
        ui_->cbbLoftNo_OtherClock->setCurrentIndex(remembered);
        loadMember(*chosenLoftNo_);
    } else {
        chosenLoftNo_->clear();
    }
}

void OtherClockView::cbbLoftNo_OtherClockChange()
{
    const QString loftNo = ui_->cbbLoftNo_OtherClock->currentData().toString();
    // A choice with no loft number leaves the remembered member and what is shown unchanged.
    if (loftNo.isEmpty())
        return;
    *chosenLoftNo_ = loftNo;
    loadMember(loftNo);
    ui_->dtpMarkedDate->setFocus();
}

// fillRingChoice reads chosenLoftNo_ and not loftNo, so the callers set it first. When the member
// has no stored check times, the pickers keep their earlier values.
void OtherClockView::loadMember(const QString& loftNo)
{
    if (!race_)
        return;
    fillRingChoice(QString());
    if (const auto times = OtherClock::storedClockTimes(dm_, *race_, loftNo)) {
        showMoment(ui_->dtpMarkedDate, ui_->dtpMarkedTime, times->marked);
        showMoment(ui_->dtpMasterDate, ui_->dtpMasterTime, times->master);
        showMoment(ui_->dtpMemberDate, ui_->dtpMemberTime, times->member);
    }
    reloadGrid();
}

// A search ending narrows the list; an empty one lists every ring of the member. No ring is chosen
// afterwards.
void OtherClockView::fillRingChoice(const QString& ending)
{
    ui_->cbbSelPigNo->clear();
    if (chosenLoftNo_->isEmpty())
        return;
    ui_->cbbSelPigNo->addItems(OtherClock::memberRings(dm_, *chosenLoftNo_, ending));
    ui_->cbbSelPigNo->setCurrentIndex(-1);
}

void OtherClockView::reloadGrid()
{
    if (!race_ || chosenLoftNo_->isEmpty()) {
        adoqOtherClock_->clear();
        return;
    }
    adoqOtherClock_->applySort(QString());  // a re-run query comes in the statement's own order
    OtherClock::loadMemberArrivals(dm_, *race_, *chosenLoftNo_, *adoqOtherClock_);
    ui_->dbgrdOtherClock->resizeColumnsToContents();
}

void OtherClockView::edtSearchExit()
{
    fillRingChoice(ui_->edtSearch->text());
}

// With no stored arrival the pickers reset to today at 00:00.
void OtherClockView::showArrivalOf(const QString& ringNo)
{
    if (!race_ || ringNo.isEmpty())
        return;
    const std::optional<QDateTime> arrival = OtherClock::storedArrival(dm_, *race_, ringNo);
    if (arrival) {
        showMoment(ui_->dtpSelPigDate, ui_->dtpSelPigTime, *arrival);
    } else {
        ui_->dtpSelPigDate->setDate(QDate::currentDate());
        ui_->dtpSelPigTime->setTime(QTime(0, 0));
    }
}

void OtherClockView::cbbSelPigNoChange()
{
    showArrivalOf(ui_->cbbSelPigNo->currentText());
}

void OtherClockView::dbgrdOtherClockCellClick(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QString ringNo = adoqOtherClock_->value(index.row(), QStringLiteral("PRingNo")).toString();
    // The ring may be outside the list a search left behind.
    if (findRing(ui_->cbbSelPigNo, ringNo) < 0)
        fillRingChoice(QString());
    // If the ring is still missing after the refill, index -1 leaves no ring chosen, so a Save
    // then asks for a ring.
    ui_->cbbSelPigNo->setCurrentIndex(findRing(ui_->cbbSelPigNo, ringNo));
    showArrivalOf(ringNo);
}

// Only moves the focus to the ring search.
void OtherClockView::btnOtherClock_NewClick()
{
    ui_->edtSearch->setFocus();
}

void OtherClockView::btnOtherClock_SaveClick()
{
    if (!race_)
        throw CorvelError(QCoreApplication::translate("Races", "Choose a race in the race list first."));
    // momentOf throws for a date picker with no date in it, before any question is asked.
    const OtherClock::ClockTimes times{momentOf(ui_->dtpMarkedDate, ui_->dtpMarkedTime),
                                       momentOf(ui_->dtpMasterDate, ui_->dtpMasterTime),
                                       momentOf(ui_->dtpMemberDate, ui_->dtpMemberTime)};
    const QString ringNo = ui_->cbbSelPigNo->currentText();
    const QDateTime arrival = momentOf(ui_->dtpSelPigDate, ui_->dtpSelPigTime);
    // An arrival before the liberation is a mistyped day or time as a rule: saved only when meant.
    if (!chosenLoftNo_->isEmpty() && !ringNo.isEmpty() && OtherClock::arrivesBeforeLiberation(arrival, race_->liberation)
        && Dialogs::question(this, OtherClock::arrivalBeforeLiberationQuestion(arrival, race_->liberation)) != QMessageBox::Yes)
        return;
    // Corrected check times change the variation of the member's other typed-in arrivals too.
    QStringList recompute;
    // Recomputation is offered only when a member and a ring are chosen. A "No" clears the list,
    // so only this arrival is computed, but the new check times are still stored.
    if (!chosenLoftNo_->isEmpty() && !ringNo.isEmpty()) {
        recompute = OtherClock::arrivalsWithOtherVariation(dm_, *race_, *chosenLoftNo_, ringNo, times);
        if (!recompute.isEmpty() && Dialogs::question(this, OtherClock::recomputeQuestion(recompute.size())) != QMessageBox::Yes)
            recompute.clear();
    }
    // saveArrival makes its own checks, so an empty member or ring throws here.
    const OtherClock::SavedArrival saved = OtherClock::saveArrival(dm_, *race_, *chosenLoftNo_, ringNo, times, arrival, recompute);
    reloadGrid();
    // The saved ring is selected again in the reloaded grid.
    selectRow(ui_->dbgrdOtherClock, adoqOtherClock_->findRow(QStringLiteral("PRingNo"), ringNo));
    // Missing sun days mean the arrival was stored without a flying time, so the warning comes
    // after the save.
    if (!saved.missingSunDays.isEmpty())
        Dialogs::information(this, FlightTime::missingSunDaysMessage(race_->raceCode, saved.missingSunDays));
}
