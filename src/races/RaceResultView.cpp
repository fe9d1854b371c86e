/*
 * Shows the result rows of one race in a read-only grid and lets the user print or export them.
 * open must be called first, because it stores the race, reloads adoqRaceReslt_ through
 * RaceResults and builds columns_ and the two labels. The print handler reads those labels and
 * columns_ back, and export writes the same model. The btnRaceRec button only emits closed.
 */
#include "RaceResultView.h"

#include "Dialogs.h"
#include "ErrorHandler.h"
#include "ListColumns.h"
#include "ListReports.h"
#include "RaceResults.h"
#include "ReadOnlyGrid.h"
#include "ReportPreview.h"
#include "RowSetModel.h"
#include "TdmZAVR.h"
#include "ui_RaceResultView.h"

RaceResultView::RaceResultView(TdmZAVR& dm, QString* sortText, QWidget* parent)
    : QWidget(parent), dm_(dm), ui_(std::make_unique<Ui::RaceResultView>()), adoqRaceReslt_(new RowSetModel(this))
{
    ui_->setupUi(this);
    adoqRaceReslt_->setObjectName(QStringLiteral("adoqRaceReslt"));
    setUpReadOnlyGrid(ui_->dbgrdRaceRec, adoqRaceReslt_);
    // The sort text pointer is handed to enableTitleSort for this grid and model.
    enableTitleSort(ui_->dbgrdRaceRec, adoqRaceReslt_, sortText);
    connectGuarded(ui_->butPrtRaceResult, &QPushButton::clicked, this, &RaceResultView::butPrtRaceResultClick);
    connectGuarded(ui_->butResultExport, &QPushButton::clicked, this, &RaceResultView::butResultExportClick);
    connect(ui_->btnRaceRec, &QPushButton::clicked, this, &RaceResultView::closed);
}

RaceResultView::~RaceResultView() = default;

void RaceResultView::open(const ListedRace& race)
{
    race_ = race;
    // Clearing the sort before the reload means the new rows arrive in the order the query itself
    // returns.
    adoqRaceReslt_->applySort(QString());  // a re-run query comes in the statement's own order
    const RaceResults::LoadedResult read =
        RaceResults::loadResultRows(dm_, race.key.liberCode, race.key.liberDate, *adoqRaceReslt_);
    // The columns depend on what this load found (member name, ring parts), so they are rebuilt on
    // every open.
    columns_ = ListColumns::raceResult(dm_.clubSettings(), read.memberName, read.ringParts);
    adoqRaceReslt_->setColumns(columns_);
    showColumns(ui_->dbgrdRaceRec, columns_);
    ui_->dbgrdRaceRec->resizeColumnsToContents();
    ui_->lblRaceResultSum->setText(RaceResults::summaryLine(read.counts));
    ui_->lbl1RaceResultTitle->setText(RaceResults::resultTitle(race.key.clubId, race.liberSite));
}

void RaceResultView::butPrtRaceResultClick()
{
    produceReport(this, ListReports::raceResult(dm_.clubSettings(), columns_, ui_->lbl1RaceResultTitle->text(), race_.liberDate,
                                                race_.liberTime, ui_->lblRaceResultSum->text(), *adoqRaceReslt_));
}

void RaceResultView::butResultExportClick()
{
    const QString chosen = Dialogs::getSaveFileName(this, QStringLiteral("ResultExport"), RaceResults::resultExportFilter());
    // An empty name means the dialog was cancelled, so nothing is exported.
    if (chosen.isEmpty())
        return;
    RaceResults::exportResultRows(*adoqRaceReslt_, RaceResults::workbookFileName(chosen));
    // The workbook name may differ from the chosen one, and a non-empty notice is shown to explain
    // the change.
    if (const QString notice = RaceResults::workbookFileNameNotice(chosen); !notice.isEmpty())
        Dialogs::information(this, notice);
}
