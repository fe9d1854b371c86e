/*
 * Builds the Member page, which holds four views in one stacked widget: the member list, the
 * member form, a member's ring list and a member's clock list. The page moves between them. New
 * and edit open the form, a double click or the menu opens the ring list, and the form's saved and
 * cancel signals return to the list. Action menus attached to the grids pass a chosen index on;
 * the member menu is switched here, while the ring and clock menus go straight to their views. The
 * three grid views share one sort text, and the lists are first filled when the page is first
 * shown.
 */
#include "TfrmMember.h"

#include <QCoreApplication>

#include "ActionMenu.h"
#include "ClockListView.h"
#include "DataFolder.h"
#include "ErrorHandler.h"
#include "ListReports.h"
#include "MemberFormView.h"
#include "MemberListView.h"
#include "PagePicture.h"
#include "ReportPreview.h"
#include "RingListView.h"
#include "RingLogic.h"
#include "RowSetModel.h"
#include "StoredDistances.h"
#include "TdmZAVR.h"
#include "ui_TfrmMember.h"

#include <QTableView>

// A QPointer becomes null when the page it points to is deleted.
QPointer<TfrmMember> frmMember;

// The views are created in the initializer list before setupUi runs. They are added to the stacked
// widget only afterwards, so the widget already exists when they are added.
TfrmMember::TfrmMember(TdmZAVR& dm, const DataFolder& folder, QWidget* parent)
    : QWidget(parent),
      dm_(dm),
      folder_(folder),
      ui_(std::make_unique<Ui::TfrmMember>()),
      memberList_(new MemberListView(dm, &gridSortOrder(), this)),
      memberForm_(new MemberFormView(dm, this)),
      rings_(new RingListView(dm, &gridSortOrder(), this)),
      clocks_(new ClockListView(dm, folder, &gridSortOrder(), this))
{
    ui_->setupUi(this);
    ui_->Image4->setSource(QStringLiteral(":/corvel/members/member-picture.svg"));
    for (QWidget* view : std::initializer_list<QWidget*>{memberList_, memberForm_, rings_, clocks_})
        ui_->stkViews->addWidget(view);
    ui_->rgMem->attachTo(memberList_->dbgrdMem());
    ui_->rgMemRing->attachTo(rings_->dbgrdMemRing());
    ui_->rgClockList->attachTo(clocks_->dbgrdClockList());
    ui_->rgClockList->setKeepsChoice(true);

    connectGuarded(memberList_, &MemberListView::btnMemNewClicked, this, &TfrmMember::btnMemNewClick);
    connectGuarded(memberList_, &MemberListView::dbgrdMemDblClicked, this, &TfrmMember::dbgrdMemDblClick);
    connectGuarded(memberForm_, &MemberFormView::saved, this, &TfrmMember::memberSaved);
    connectGuarded(memberForm_, &MemberFormView::btnCancelClicked, this, &TfrmMember::btnCancelClick);
    connectGuarded(ui_->rgMem, &ActionMenu::itemChosen, this, &TfrmMember::rgMemClick);
    connectGuarded(ui_->rgMemRing, &ActionMenu::itemChosen, rings_, &RingListView::rgMemRingClick);
    connectGuarded(ui_->rgClockList, &ActionMenu::itemChosen, clocks_, &ClockListView::rgClockListClick);
    // The member list counts each member's clocks.
    connectGuarded(clocks_, &ClockListView::clocksChanged, this, [this] { memberList_->refresh(QString()); });
    // Database reads wait until the page is first shown and do not run while it is being built.
    callOnFirstShow(this, [this] { FormShow(); });
}

TfrmMember::~TfrmMember() = default;

QString& TfrmMember::gridSortOrder()
{
    // A function-local static: one string, created on the first call and shared by every grid
    // given its address.
    static QString text;
    return text;
}

RowSetModel* TfrmMember::adoqDBGridLoft() const
{
    return memberList_->adoqDBGridLoft();
}

RowSetModel* TfrmMember::adoqDBGridMRing() const
{
    return rings_->adoqDBGridMRing();
}

RowSetModel* TfrmMember::adoqClockList() const
{
    return clocks_->adoqClockList();
}

QString TfrmMember::selectedLoftNo() const
{
    return memberList_->selectedLoftNo();
}

QString TfrmMember::selectedLoftName() const
{
    return memberList_->selectedLoftName();
}

// Every view change except the clock list goes through here, so the stack and the title change
// together.
void TfrmMember::showView(QWidget* view, const QString& title)
{
    ui_->stkViews->setCurrentWidget(view);
    ui_->lblTitle->setText(title);
}

void TfrmMember::FormShow()
{
    // Each list stands alone: one that cannot be read is reported and the others still fill.
    guarded(this, [this] { rings_->fillCountries(readCountryRingCodes(folder_.iniPath())); });
    guarded(this, [this] { rings_->fillColours(); });
    guarded(this, [this] { memberList_->refresh(QString()); });
    showView(memberList_, QCoreApplication::translate("Members", "Member"));
    for (QWidget* menu : std::initializer_list<QWidget*>{ui_->rgMem, ui_->rgMemRing, ui_->rgClockList})
        menu->hide();
    // Birth years are counted from today's date when the page first shows.
    rings_->fillBirthYears(QDate::currentDate());
    guarded(this, [this] { memberList_->fillMemberNames(); });
    memberList_->setFocus();
}

// --- Member list and form ---------------------------------------------------------------------

void TfrmMember::btnMemNewClick()
{
    memberForm_->startNew(dm_.clubSettings().AssociationCode);
    showView(memberForm_, QCoreApplication::translate("Members", "Member New Add"));
    memberForm_->setFocus();
}

void TfrmMember::EditMember()
{
    const QString loftNo = selectedLoftNo();
    // startEdit returning false keeps the list shown.
    if (loftNo.isEmpty() || !memberForm_->startEdit(loftNo))
        return;
    showView(memberForm_, QCoreApplication::translate("Members", "Member Edit Update"));
    memberForm_->setFocus();
}

void TfrmMember::memberSaved(const QString& loftNo)
{
    // The title stays as it was ("Member New Add" or "Member Edit Update").
    memberList_->refresh(loftNo);
    ui_->stkViews->setCurrentWidget(memberList_);
}

void TfrmMember::btnCancelClick()
{
    showView(memberList_, QCoreApplication::translate("Members", "Member"));
}

void TfrmMember::dbgrdMemDblClick()
{
    OpenRingList();
}

void TfrmMember::rgMemClick(int index)
{
    // Index 2 and any other index do nothing.
    switch (index) {
    case 0:
        EditMember();
        break;
    case 1:
        memberList_->DeleteMember();
        break;
    case 3:
        OpenRingList();
        break;
    case 4:
        OpenClockList();
        break;
    case 5:
        PrintDistanceCard();
        break;
    default:
        break;  // the separator
    }
}

// --- Ring list --------------------------------------------------------------------------------

void TfrmMember::OpenRingList()
{
    if (selectedLoftNo().isEmpty())
        return;
    // The title is set from the selected member's name before open reads that member's rings.
    showView(rings_, QCoreApplication::translate("Members", "%1's Ring List").arg(selectedLoftName()));
    rings_->open(selectedLoftNo(), selectedLoftName());
}

// --- Clock list -------------------------------------------------------------------------------

void TfrmMember::OpenClockList()
{
    if (selectedLoftNo().isEmpty())
        return;
    // The page's title stays; the clock list has a title of its own.
    ui_->stkViews->setCurrentWidget(clocks_);
    // The clock view gets the same selected loft number and name.
    clocks_->open(selectedLoftNo(), selectedLoftName());
}

// --- Distance card ----------------------------------------------------------------------------

void TfrmMember::PrintDistanceCard()
{
    const QString loftNo = selectedLoftNo();
    if (loftNo.isEmpty())
        return;
    const LoftDistanceCard card = loftDistanceCard(dm_, loftNo);
    RowSetModel points;
    // distanceCardRows fills points from the card, and the report then prints those rows under the
    // loft's name, number and position.
    distanceCardRows(card, points);
    produceReport(this, ListReports::distanceCard(dm_.clubSettings(), card.loftName, card.loftNo, card.loftLon,
                                                  card.loftLat, distanceModelName(card.model), points));
}
