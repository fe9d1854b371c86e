/*
 * Shows one member's loft clocks in a read-only grid and drives the add-clock box and the deletion
 * of a clock. open sets the member and calls refresh, which reruns the clock query and updates the
 * count label. Discover asks the clock on the port for its serial number on the DeviceLink's own
 * thread. It then fills the box on the GUI side after a settle delay. OK checks the typed number
 * and saves it through LoftClocks::saveClock. Each registration or deletion reruns the query and
 * emits clocksChanged, so the member list can update its clock counts.
 */
#include "ClockListView.h"

#include "CorvelError.h"
#include "DataFolder.h"
#include "DeviceLink.h"
#include "Dialogs.h"
#include "ErrorHandler.h"
#include "FieldLimits.h"
#include "LoftClockLogic.h"
#include "PortScan.h"
#include "ReadOnlyGrid.h"
#include "RowSetModel.h"
#include "ui_ClockListView.h"

#include <QTimer>

// Each answer the DeviceLink hands back is run through guarded with this widget, the same way the
// button handlers below are connected through connectGuarded.
ClockListView::ClockListView(TdmZAVR& dm, const DataFolder& folder, QString* sortText, QWidget* parent)
    : QWidget(parent), dm_(dm), folder_(folder), ui_(std::make_unique<Ui::ClockListView>()),
      adoqClockList_(new RowSetModel(this)),
      devices_(std::make_unique<DeviceLink>([this](const std::function<void()>& answer) { guarded(this, answer); }))
{
    ui_->setupUi(this);
    adoqClockList_->setObjectName(QStringLiteral("adoqClockList"));
    adoqClockList_->setColumns(LoftClocks::clockListColumns());
    setUpReadOnlyGrid(ui_->dbgrdClockList, adoqClockList_);
    showColumns(ui_->dbgrdClockList, LoftClocks::clockListColumns());
    enableTitleSort(ui_->dbgrdClockList, adoqClockList_, sortText);
    limitToColumns({{ui_->edtClockNo, QStringLiteral("ZAVR_LoftClocks"), QStringLiteral("ClockID"), fieldCaption(ui_->lblClockNo)},
                    {ui_->edtMemName, QStringLiteral("ZAVR_LoftData"), QStringLiteral("LoftName"), fieldCaption(ui_->lblMemName)}});
    // The add-clock box starts hidden, and only btnClockNewClick shows it; open, OK, Cancel and
    // the list choice all hide it again.
    ui_->pnlClockNew->hide();

    connectGuarded(ui_->btnClockNew, &QPushButton::clicked, this, &ClockListView::btnClockNewClick);
    connectGuarded(ui_->btnDiscover, &QPushButton::clicked, this, &ClockListView::btnDiscoverClick);
    connectGuarded(ui_->btnClockOK, &QPushButton::clicked, this, &ClockListView::btnClockOKClick);
    connectGuarded(ui_->btnClockCan, &QPushButton::clicked, this, &ClockListView::btnClockCanClick);
}

ClockListView::~ClockListView() = default;

QTableView* ClockListView::dbgrdClockList() const
{
    return ui_->dbgrdClockList;
}

void ClockListView::open(const QString& loftNo, const QString& loftName)
{
    // loftNo_ selects the clocks in refresh and names the owner for save and delete; loftName_ is
    // written into the member-name edit after a successful Discover.
    loftNo_ = loftNo;
    loftName_ = loftName;
    ui_->lblClockListTitle->setText(LoftClocks::clockListTitle(loftName));
    ui_->pnlClockNew->hide();
    refresh();
}

void ClockListView::refresh()
{
    adoqClockList_->applySort(QString());  // a re-run query comes in the statement's own order
    QSqlQuery query = LoftClocks::clockListQuery(dm_, loftNo_);
    adoqClockList_->setQueryResult(query);
    // The count comes from the rows loaded into the model, so it always matches what the grid
    // shows.
    ui_->lblClockListSum->setText(LoftClocks::clockCountText(adoqClockList_->rowCount()));
    ui_->dbgrdClockList->resizeColumnsToContents();
}

QString ClockListView::selectedClockId() const
{
    // With no current index the row is -1, and the result is an empty id.
    const int row = ui_->dbgrdClockList->currentIndex().row();
    return row < 0 ? QString() : adoqClockList_->value(row, QStringLiteral("ClockID")).toString();
}

void ClockListView::btnClockNewClick()
{
    // The box's fields keep their last text.
    ui_->pnlClockNew->show();
    ui_->edtClockNo->setFocus();
}

void ClockListView::btnDiscoverClick()
{
    // A second click while a request runs is ignored. discovering_ and the disabled button are
    // only reset in the settle-timer callback, so this view never asks the port twice at once.
    if (discovering_)
        return;
    struct Found {
        LoftClocks::Discovery discovery;
        std::optional<QString> failure;
    };
    // The result is shared by the worker lambda and the answer lambda through a shared_ptr, so it
    // lives until both are done, whichever finishes last.
    auto found = std::make_shared<Found>();
    discovering_ = true;
    ui_->btnDiscover->setEnabled(false);
    devices_->run(
        [folder = DataFolder(folder_), found](DeviceSession&) {
            try {
                found->discovery = LoftClocks::discoverClock(folder);
            } catch (const CorvelError& e) {
                found->failure = e.text();
            }
        },
        [this, found] {
            // The answer is given once the port has settled, so that it is free for the next link.
            QTimer::singleShot(LoftClocks::PortSettleMsecs, this, [this, found] {
                discovering_ = false;
                ui_->btnDiscover->setEnabled(true);
                // The stored failure is rethrown here, inside guarded on the GUI side, so worker
                // failures and the discovery errors below take the same path.
                guarded(this, [&] {
                    if (found->failure)
                        throw CorvelError(*found->failure);
                    const LoftClocks::Discovery& discovery = found->discovery;
                    // An inactive port only adds a notice, and the serial-number checks still run.
                    // A serial number fills the clock number and sets the member name to
                    // loftName_. No number but a connected clock is an error. No number and no
                    // connection ends silently.
                    if (!discovery.portActive)
                        Dialogs::information(this, QString::fromLatin1(ComPortNotActive));
                    if (discovery.serialNo) {
                        ui_->edtClockNo->setText(*discovery.serialNo);
                        setStoredText(ui_->edtMemName, loftName_);
                    } else if (discovery.connected) {
                        throw CorvelError(QString::fromLatin1(LoftClocks::GetDevNoFail));
                    }
                });
            });
        });
}

void ClockListView::btnClockOKClick()
{
    // typedTextError returns an empty text when the typed number is accepted; otherwise nothing is
    // saved.
    if (const QString error = typedTextError(fieldCaption(ui_->lblClockNo), ui_->edtClockNo->text()); !error.isEmpty()) {
        Dialogs::information(this, error);  // the box stays open
        return;
    }
    const LoftClocks::SaveOutcome outcome =
        LoftClocks::saveClock(dm_, loftNo_, loftName_, ui_->edtClockNo->text(), ui_->edtMemName->text());
    // Saved reloads the grid and notifies listeners. Duplicate shows the message and closes the
    // box without reloading, since nothing was written.
    switch (outcome.kind) {
    case LoftClocks::SaveOutcome::Saved:
        refresh();
        ui_->pnlClockNew->hide();
        emit clocksChanged();
        break;
    case LoftClocks::SaveOutcome::Duplicate:
        Dialogs::information(this, outcome.message);
        ui_->pnlClockNew->hide();
        break;
    case LoftClocks::SaveOutcome::UnknownMember:
        Dialogs::information(this, outcome.message);  // the box stays open
        break;
    }
}

void ClockListView::btnClockCanClick()
{
    ui_->pnlClockNew->hide();
}

void ClockListView::rgClockListClick(int index)
{
    // Any choice closes the add-clock box first. Only index 0 with a current row goes on to
    // delete, and only after a Yes.
    ui_->pnlClockNew->hide();
    if (index != 0 || ui_->dbgrdClockList->currentIndex().row() < 0)
        return;
    if (Dialogs::question(this, QString::fromLatin1(LoftClocks::DeleteQuestion)) != QMessageBox::Yes)
        return;
    // The id is read from the current row after the question. The list is then reloaded and
    // clocksChanged emitted, whatever deleteClock removed.
    LoftClocks::deleteClock(dm_, loftNo_, selectedClockId());
    refresh();
    emit clocksChanged();
}
