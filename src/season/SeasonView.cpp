/*
 * Drives the season form: it fills the race list and the stored-season combo from the club
 * database, turns the form's fields into a season definition and computes the four tables with
 * Season::computeSeason on demand. The chosen table fills the upper grid through a RowSetModel,
 * and moving the current row there refills the lower grid with that row's race-by-race working.
 * tables_ and shownHeading_ keep the last computed result, so switching tables, printing and
 * exporting reuse it without computing again. storedName_ ties the form to the stored season that
 * a save or a delete acts on.
 */
#include "SeasonView.h"

#include "Dialogs.h"
#include "ErrorHandler.h"
#include "ReadOnlyGrid.h"
#include "ReportPreview.h"
#include "RowSetModel.h"
#include "SeasonExport.h"
#include "SpreadsheetWriter.h"
#include "TdmZAVR.h"
#include "ui_SeasonView.h"

#include "CorvelError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QListWidgetItem>

namespace {

// The texts of the tables' cells (three decimals) and their alignment (numbers right).
GridColumns columnsOf(const QStringList& fields)
{
    GridColumns columns;
    for (const QString& field : fields) {
        // Only these four fields hold text; any other field, the per-race columns included, is
        // taken as a number and aligned right.
        const bool text = field == QLatin1String("Member") || field == QLatin1String("Ring") ||
                          field == QLatin1String("Race") || field == QLatin1String("Note");
        columns << GridColumn{field, field, &Season::cellText,
                              (text ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter};
    }
    return columns;
}

void fill(QTableView* grid, RowSetModel* model, Season::TableRows rows)
{
    // The columns are built from the field names; rows is taken by value so that its row list can
    // be moved into the model.
    const GridColumns columns = columnsOf(rows.fields);
    model->setRows(rows.fields, std::move(rows.rows));
    model->setColumns(columns);
    showColumns(grid, columns);
    // Resized after the new rows are in, so that the widths fit the new content.
    grid->resizeColumnsToContents();
}

}  // namespace

SeasonView::SeasonView(TdmZAVR& dm, QWidget* parent)
    : QWidget(parent),
      dm_(dm),
      ui_(std::make_unique<Ui::SeasonView>()),
      seasonRows_(new RowSetModel(this)),
      workingRows_(new RowSetModel(this))
{
    ui_->setupUi(this);
    seasonRows_->setObjectName(QStringLiteral("adoqSeason"));
    workingRows_->setObjectName(QStringLiteral("adoqSeasonWorking"));
    setUpReadOnlyGrid(ui_->dbgrdSeason, seasonRows_);
    setUpReadOnlyGrid(ui_->dbgrdSeasonWorking, workingRows_);
    // Each item's data is the table's enum value as an int, which currentTable casts back, so the
    // combo lists the tables in AllTables order.
    for (Season::Table table : Season::AllTables)
        ui_->cbbSeasonTable->addItem(Season::tableTitle(table), static_cast<int>(table));
    ui_->spnSeasonYear->setValue(QDate::currentDate().year());

    connectGuarded(ui_->cbbSeason, &QComboBox::activated, this, &SeasonView::cbbSeasonChange);
    connectGuarded(ui_->btnSeasonNew, &QPushButton::clicked, this, &SeasonView::btnSeasonNewClick);
    connectGuarded(ui_->btnSeasonSave, &QPushButton::clicked, this, &SeasonView::btnSeasonSaveClick);
    connectGuarded(ui_->btnSeasonDelete, &QPushButton::clicked, this, &SeasonView::btnSeasonDeleteClick);
    connectGuarded(ui_->btnSeasonShow, &QPushButton::clicked, this, &SeasonView::btnSeasonShowClick);
    connectGuarded(ui_->cbbSeasonTable, &QComboBox::currentIndexChanged, this, &SeasonView::cbbSeasonTableChange);
    connectGuarded(ui_->dbgrdSeason->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                   &SeasonView::dbgrdSeasonRowChange);
    connectGuarded(ui_->btnSeasonPrint, &QPushButton::clicked, this, &SeasonView::btnSeasonPrintClick);
    connectGuarded(ui_->btnSeasonExport, &QPushButton::clicked, this, &SeasonView::btnSeasonExportClick);
    connect(ui_->btnSeasonClose, &QPushButton::clicked, this, &SeasonView::closed);
}

SeasonView::~SeasonView() = default;

void SeasonView::open()
{
    // Each item keeps liberCode in UserRole and liberDate in UserRole + 1; definition and
    // loadSeason rebuild a SeasonRace from these two values.
    ui_->lstSeasonRaces->clear();
    for (const Season::SeasonRace& race : Season::clubRaces(dm_)) {
        auto* item = new QListWidgetItem(race.title(), ui_->lstSeasonRaces);
        item->setData(Qt::UserRole, race.liberCode);
        item->setData(Qt::UserRole + 1, race.liberDate);
        item->setCheckState(Qt::Unchecked);
    }
    const QStringList names = Season::seasonNames(dm_);
    ui_->cbbSeason->clear();
    ui_->cbbSeason->addItems(names);
    // With no stored season the form starts as a new one, which computes nothing.
    if (names.isEmpty()) {
        btnSeasonNewClick();
        return;
    }
    // indexOf gives -1 when storedName_ is empty or names no stored season; clamping to 0 then
    // shows the first season, as after a delete.
    const qsizetype shown = std::max<qsizetype>(0, names.indexOf(storedName_));
    ui_->cbbSeason->setCurrentIndex(static_cast<int>(shown));
    cbbSeasonChange(static_cast<int>(shown));
}

Season::Definition SeasonView::definition() const
{
    Season::Definition season;
    season.name = ui_->edtSeasonName->text().trimmed();
    season.year = ui_->spnSeasonYear->value();
    season.rules = Season::Rules{ui_->spnPrizeRatio->value(), ui_->spnPrizeCap->value(), ui_->spnMinPrizes->value()};
    // Only checked items count, in the order of the list.
    for (int i = 0; i < ui_->lstSeasonRaces->count(); ++i) {
        const QListWidgetItem* item = ui_->lstSeasonRaces->item(i);
        if (item->checkState() == Qt::Checked)
            season.races << Season::SeasonRace{item->data(Qt::UserRole).toString(), item->data(Qt::UserRole + 1).toDate()};
    }
    return season;
}

Season::Table SeasonView::currentTable() const
{
    return static_cast<Season::Table>(ui_->cbbSeasonTable->currentData().toInt());
}

void SeasonView::loadSeason(const Season::Definition& season)
{
    ui_->edtSeasonName->setText(season.name);
    ui_->spnSeasonYear->setValue(season.year);
    ui_->spnPrizeRatio->setValue(season.rules.prizeRatio);
    ui_->spnPrizeCap->setValue(season.rules.cap);
    ui_->spnMinPrizes->setValue(season.rules.minPrizes);
    for (int i = 0; i < ui_->lstSeasonRaces->count(); ++i) {
        QListWidgetItem* item = ui_->lstSeasonRaces->item(i);
        const Season::SeasonRace race{item->data(Qt::UserRole).toString(), item->data(Qt::UserRole + 1).toDate()};
        // An item is checked when season.races contains a SeasonRace equal to the one built from
        // the item's code and date.
        item->setCheckState(season.races.contains(race) ? Qt::Checked : Qt::Unchecked);
    }
    // A counted race no longer in the race list is shown too, so that it is not dropped unseen.
    for (const Season::SeasonRace& race : season.races) {
        // Races are matched by their title text here; one already listed is not added twice.
        if (!ui_->lstSeasonRaces->findItems(race.title(), Qt::MatchExactly).isEmpty())
            continue;
        auto* item = new QListWidgetItem(race.title(), ui_->lstSeasonRaces);
        item->setData(Qt::UserRole, race.liberCode);
        item->setData(Qt::UserRole + 1, race.liberDate);
        item->setCheckState(Qt::Checked);
    }
}

void SeasonView::cbbSeasonChange(int index)
{
    const std::optional<Season::Definition> season = Season::findSeason(dm_, ui_->cbbSeason->itemText(index));
    // A name with no stored season leaves the form as it is.
    if (!season)
        return;
    storedName_ = season->name;
    loadSeason(*season);
    // Loading a season shows its tables at once; this throws when the season has no checked race.
    btnSeasonShowClick();
}

void SeasonView::btnSeasonNewClick()
{
    storedName_.clear();
    // Index -1 leaves the combo with no current item, so nothing in it names the new season.
    ui_->cbbSeason->setCurrentIndex(-1);
    Season::Definition season;
    season.year = QDate::currentDate().year();
    loadSeason(season);
    // With empty tables and no heading, showTable shows empty grids under the general title
    // "Season results".
    tables_ = {};
    shownHeading_.clear();
    showTable();
    ui_->edtSeasonName->setFocus();
}

void SeasonView::btnSeasonSaveClick()
{
    const Season::Definition season = definition();
    // The name the form was loaded under (empty for a new season) is passed along with the
    // definition taken from the form.
    Season::saveSeason(dm_, season, storedName_, QDateTime::currentDateTime());
    storedName_ = season.name;
    const QStringList names = Season::seasonNames(dm_);
    ui_->cbbSeason->clear();
    ui_->cbbSeason->addItems(names);
    // The combo is filled again because the saved name may be new or changed; indexOf then finds
    // the saved name.
    ui_->cbbSeason->setCurrentIndex(static_cast<int>(names.indexOf(storedName_)));
    btnSeasonShowClick();
}

void SeasonView::btnSeasonDeleteClick()
{
    // A new season that was never saved has nothing to delete.
    if (storedName_.isEmpty())
        return;
    if (Dialogs::question(this, tr("Delete the season \"%1\"? Its races stay.").arg(storedName_)) != QMessageBox::Yes)
        return;
    Season::deleteSeason(dm_, storedName_);
    storedName_.clear();
    // storedName_ is empty now, so open shows the first remaining season or a new form.
    open();
}

void SeasonView::btnSeasonShowClick()
{
    const Season::Definition season = definition();
    if (season.races.isEmpty())
        throw CorvelError(QCoreApplication::translate("Season", "Choose the races that count for the season."));
    // tables_ is replaced only when computeSeason returns; if it throws, the tables shown before
    // stay.
    tables_ = Season::computeSeason(dm_, season.rules, season.races);
    // The heading is taken when the tables are computed, so later edits to the name or year do not
    // change the title until Show is pressed again.
    shownHeading_ = heading();
    showTable();
}

QString SeasonView::heading() const
{
    const Season::Definition season = definition();
    const QString year = QString::number(season.year);
    if (season.name.isEmpty())
        return QStringLiteral("Season ") + year;
    // Year 2024: "Spring" gives "Spring (2024)", "Spring 2024" stays as it is, and an empty name
    // gives "Season 2024".
    return season.name.contains(year) ? season.name : season.name + QStringLiteral(" (") + year + QLatin1Char(')');
}

void SeasonView::cbbSeasonTableChange(int /*index*/)
{
    showTable();
}

void SeasonView::showTable()
{
    const Season::Table table = currentTable();
    fill(ui_->dbgrdSeason, seasonRows_, Season::tableRows(tables_, table));
    ui_->lblSeasonTitle->setText(shownHeading_.isEmpty() ? QCoreApplication::translate("Season", "Season results")
                                                         : SeasonExport::reportTitle(shownHeading_, table));
    // The first row is made current so that the working grid shows it; with no rows the current
    // index stays invalid.
    if (seasonRows_->rowCount() > 0)
        selectRow(ui_->dbgrdSeason, 0);
    // Called directly, so the working grid and its label follow the new table even when there is
    // no row (row -1).
    dbgrdSeasonRowChange();
}

void SeasonView::dbgrdSeasonRowChange()
{
    const QModelIndex current = ui_->dbgrdSeason->currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    fill(ui_->dbgrdSeasonWorking, workingRows_, Season::workingRows(tables_, currentTable(), row));
    // The Member cell's shown text names the row in the working label.
    const QString who = row >= 0 ? seasonRows_->displayText(row, QStringLiteral("Member")) : QString();
    ui_->lblSeasonWorking->setText(row >= 0 ? QCoreApplication::translate("Season", "Race by race: ") + who : QCoreApplication::translate("Season", "Race by race:"));
}

void SeasonView::btnSeasonPrintClick()
{
    // Prints the tables and heading of the last Show, not the form's unsaved edits.
    produceReport(this, SeasonExport::tableReport(dm_.clubSettings(), shownHeading_, tables_, currentTable()));
}

QString SeasonView::exportFilter()
{
    return QStringLiteral("Excel File (*.xlsx)|*.xlsx|CSV File (*.csv)|*.csv|PDF File (*.pdf)|*.pdf");
}

void SeasonView::btnSeasonExportClick()
{
    const QString chosen = Dialogs::getSaveFileName(this, QStringLiteral("Export"), exportFilter());
    if (chosen.isEmpty())
        return;
    const QString suffix = QFileInfo(chosen).suffix().toLower();
    std::optional<SeasonExport::Format> format = SeasonExport::formatFromKey(suffix);
    // A suffix that is not a known format is written as xlsx to workbookFileName(chosen);
    // "results.txt", for example, gives no format and so the Xlsx format.
    const QString path = format ? chosen : workbookFileName(chosen);
    SeasonExport::writeTable(dm_.clubSettings(), shownHeading_, tables_, currentTable(),
                             format.value_or(SeasonExport::Format::Xlsx), path);
}
