/*
 * Races page: five views stacked in one widget, one shown at a time. The operations menu and a
 * double-click open a view on the race selected in the list. Each view's closed signal returns to
 * the list. The sort text and the other-clock member are function-level statics handed to the
 * views by pointer, so every view shares them and they outlive the page. frmRace tracks the page
 * and becomes null once it is destroyed.
 */
#include "TfrmRace.h"

#include "ActionMenu.h"
#include "DistanceView.h"
#include "ErrorHandler.h"
#include "LoftDistModel.h"
#include "OtherClockView.h"
#include "RaceListView.h"
#include "RaceResultView.h"
#include "RaceStatusView.h"
#include "ui_TfrmRace.h"

#include <QShortcut>
#include <QTableView>

QPointer<TfrmRace> frmRace;

// The views are built before setupUi, with this page as their parent, and are placed in the stack
// just after.
TfrmRace::TfrmRace(TdmZAVR& dm, const DataFolder& /*folder*/, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TfrmRace>()),
      raceList_(new RaceListView(dm, &sortOrder(), this)),
      distance_(new DistanceView(dm, &sortOrder(), this)),
      otherClock_(new OtherClockView(dm, &sortOrder(), &otherClockLoftNo(), this)),
      status_(new RaceStatusView(dm, &sortOrder(), this)),
      result_(new RaceResultView(dm, &sortOrder(), this))
{
    ui_->setupUi(this);
    // Stack order: the race list first, then the four race views.
    for (QWidget* view : std::initializer_list<QWidget*>{raceList_, distance_, otherClock_, status_, result_})
        ui_->stkViews->addWidget(view);
    ui_->rgRacePoint->attachTo(raceList_->dbgrd1());

    connectGuarded(ui_->rgRacePoint, &ActionMenu::itemChosen, this, &TfrmRace::rgRacePointClick);
    connectGuarded(raceList_, &RaceListView::doubleClicked, this, &TfrmRace::dbgrd1DblClick);
    connect(distance_, &DistanceView::closed, this, &TfrmRace::showRaceList);
    connect(status_, &RaceStatusView::closed, this, &TfrmRace::showRaceList);
    connect(result_, &RaceResultView::closed, this, &TfrmRace::showRaceList);
    // WidgetWithChildrenShortcut makes the key work only while focus is inside this page.
    auto* seasonKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this);
    seasonKey->setObjectName(QStringLiteral("SeasonResultsKey"));
    seasonKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(seasonKey, &QShortcut::activated, this, &TfrmRace::SeasonResultsClick);
    // FormShow is deferred to the first show, so the race list loads only when the page appears.
    callOnFirstShow(this, [this] { FormShow(); });
}

TfrmRace::~TfrmRace() = default;

QString& TfrmRace::sortOrder()
{
    // One string for the whole run, shared by every page instance and every view given its
    // address.
    static QString text;
    return text;
}

QString& TfrmRace::otherClockLoftNo()
{
    static QString loftNo;
    return loftNo;
}

RowSetModel* TfrmRace::adoqRacePoint() const
{
    return raceList_->adoqRacePoint();
}

RowSetModel* TfrmRace::adotLoftRaceDist() const
{
    return distance_->adotLoftRaceDist();
}

RowSetModel* TfrmRace::adoqOtherClock() const
{
    return otherClock_->adoqOtherClock();
}

RowSetModel* TfrmRace::adoqLoftRaceStat() const
{
    return status_->adoqLoftRaceStat();
}

RowSetModel* TfrmRace::adoqRaceReslt() const
{
    return result_->adoqRaceReslt();
}

std::optional<ListedRace> TfrmRace::selectedRace() const
{
    return raceList_->selectedRace();
}

void TfrmRace::FormShow()
{
    showRaceList();
    ui_->rgRacePoint->hide();
    raceList_->FormShow();
}

void TfrmRace::SeasonResultsClick()
{
    emit seasonResultsRequested();
}

void TfrmRace::addView(QWidget* view)
{
    // Adding a view that is already in the stack does nothing, so repeated season requests do not
    // duplicate it.
    if (ui_->stkViews->indexOf(view) < 0)
        ui_->stkViews->addWidget(view);
}

void TfrmRace::showView(QWidget* view)
{
    ui_->stkViews->setCurrentWidget(view);
}

void TfrmRace::showRaceList()
{
    showView(raceList_);
}

void TfrmRace::rgRacePointClick(int index)
{
    // Menu indexes 2 and 6 are separators and fall through to default.
    switch (index) {
    case 0:
        raceList_->EditPoint();
        break;
    case 1:
        raceList_->DeletePoint();
        break;
    case 3:
        // showView comes after open, so the stack switches only once the view has loaded the race.
        distance_->open(raceList_->requireSelectedRace());
        showView(distance_);
        break;
    case 4:
        status_->open(raceList_->requireSelectedRace());
        showView(status_);
        break;
    case 5:
        dbgrd1DblClick();
        break;
    case 7:
        otherClock_->open(raceList_->requireSelectedRace());
        showView(otherClock_);
        break;
    case 8:
        SeasonResultsClick();
        break;
    default:  // the separators do nothing
        break;
    }
}

void TfrmRace::dbgrd1DblClick()
{
    // Same order as the menu items: load the selected race first, then show the result view.
    result_->open(raceList_->requireSelectedRace());
    showView(result_);
}
