/*
 * Shows one member's pigeons in a read-only grid fed by a RowSetModel, and runs a ring form that
 * adds a pigeon or a range of ring numbers, or changes a stored pigeon's sex, colour and comment.
 * open sets the member in loftNo_ and loftName_. refresh re-reads the list, and the save, delete
 * and import handlers call it so the grid, its columns and the count label follow the database.
 * The country code sets countryAid_, which both the letter field's key filter and its focus-out
 * check read. The colour combo's right-click menu opens a box that adds feather colours, or
 * deletes the one shown, after which coloursChanged rebuilds the combo and the grid's columns.
 */
#include "RingListView.h"

#include <QCoreApplication>

#include "ColourList.h"
#include "CorvelError.h"
#include "Dialogs.h"
#include "DisplayRules.h"
#include "ErrorHandler.h"
#include "FieldLimits.h"
#include "KeyFilter.h"
#include "ListColumns.h"
#include "ListReports.h"
#include "MemberLogic.h"
#include "PigeonSpreadsheet.h"
#include "ReadOnlyGrid.h"
#include "ReportPreview.h"
#include "RingLogic.h"
#include "RowSetModel.h"
#include "SpreadsheetWriter.h"
#include "TdmZAVR.h"
#include "ui_RingListView.h"

#include <QFileInfo>
#include <QFocusEvent>
#include <QMenu>

// The grid model and the colour menu are parented to this widget, so Qt deletes them with it. Only
// ui_ is held by a unique_ptr.
RingListView::RingListView(TdmZAVR& dm, QString* sortText, QWidget* parent)
    : QWidget(parent), dm_(dm), ui_(std::make_unique<Ui::RingListView>()), adoqDBGridMRing_(new RowSetModel(this)),
      pmFeatherColor_(new QMenu(this))
{
    // setupUi creates the form's widgets, so every step below that reaches a widget through ui_
    // must come after it.
    ui_->setupUi(this);
    adoqDBGridMRing_->setObjectName(QStringLiteral("adoqDBGridMRing"));
    setUpReadOnlyGrid(ui_->dbgrdMemRing, adoqDBGridMRing_);
    enableTitleSort(ui_->dbgrdMemRing, adoqDBGridMRing_, sortText);
    // Focus given to the view goes on to the country code, which is where the setFocus call in
    // open lands.
    setFocusProxy(ui_->cbbCountryRingCode);

    ui_->cbbCountryRingCode->lineEdit()->setMaxLength(4);
    typeInCapitals(ui_->cbbCountryRingCode->lineEdit());
    ui_->combBYear->lineEdit()->setMaxLength(2);
    ui_->combBYear->setCompleter(nullptr);  // "2" stays "2", not the first year of the list
    // The lambda reads countryAid_ through this at each key press, so a key is judged by the
    // country chosen at that moment and not by the one chosen at construction. The event filter
    // installed next catches the field's focus-out for edtRegLetterExit.
    ui_->edtRegLetter->setValidator(new KeyFilterValidator(
        true, [this](QChar c) { return letterKeyAllowed(countryAid_, c); }, ui_->edtRegLetter));
    ui_->edtRegLetter->installEventFilter(this);
    // The registration number also takes a dash. The upper number of a range takes digits only,
    // because rangeNumberTexts refuses anything but a whole number.
    ui_->edtRegNum->setValidator(new KeyFilterValidator(
        false, [](QChar c) { return isDecimalDigit(c) || c == QLatin1Char('-'); }, ui_->edtRegNum));
    ui_->edtUpRegNum->setValidator(new KeyFilterValidator(false, isDecimalDigit, ui_->edtUpRegNum));
    // The upper number keeps its place while hidden, so the form does not move when it shows.
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->edtUpRegNum, ui_->lblUpRegNum}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }

    // Ties the colour box's two edits to their ZAVR_FeatherColor columns, as colourFields lists
    // them.
    limitToColumns(colourFields());
    pmFeatherColor_->setObjectName(QStringLiteral("pmFeatherColor"));
    pmFeatherColor_->addActions({ui_->AAdd1, ui_->DDelete1, ui_->Eexit1});  // "&E exit" only closes the menu
    // Both the combo and its line edit get the menu, because a right-click on the editable text
    // reaches the line edit and not the combo. The widget that was clicked is captured, so the
    // popup opens where the click was.
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->cbbBColour, ui_->cbbBColour->lineEdit()}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& at) { pmFeatherColor_->popup(w->mapToGlobal(at)); });
    }

    // Each handler runs through connectGuarded, so a CorvelError it throws is shown by the guard
    // instead of leaving the event loop.
    connectGuarded(ui_->butPrtRingList, &QPushButton::clicked, this, &RingListView::butPrtRingListClick);
    connectGuarded(ui_->btnNew, &QPushButton::clicked, this, &RingListView::btnNewClick);
    connectGuarded(ui_->btnNew2, &QPushButton::clicked, this, &RingListView::btnNew2Click);
    connectGuarded(ui_->btnOK_Ring, &QPushButton::clicked, this, &RingListView::btnOK_RingClick);
    connectGuarded(ui_->btnCan_Ring, &QPushButton::clicked, this, &RingListView::btnCan_RingClick);
    connectGuarded(ui_->dbgrdMemRing, &QTableView::clicked, this, &RingListView::dbgrdMemRingCellClick);
    connectGuarded(ui_->btnPigImport, &QPushButton::clicked, this, &RingListView::btnPigImportClick);
    connectGuarded(ui_->btnPigExport, &QPushButton::clicked, this, &RingListView::btnPigExportClick);
    connectGuarded(ui_->AAdd1, &QAction::triggered, this, &RingListView::AAdd1Click);
    connectGuarded(ui_->DDelete1, &QAction::triggered, this, &RingListView::DDelete1Click);
    connectGuarded(ui_->btnFColorSave, &QPushButton::clicked, this, &RingListView::btnFColorSaveClick);
    connectGuarded(ui_->btnFColorCancel, &QPushButton::clicked, this, &RingListView::btnFColorCancelClick);
    // The entry aids follow the user's choice or typing, not a pigeon loaded for editing.
    connectGuarded(ui_->cbbCountryRingCode, &QComboBox::activated, this, &RingListView::cbbCountryRingCodeChange);
    // textEdited fires only on typing, not on setEditText, so loadPigeon filling the country does
    // not reapply the aid.
    connectGuarded(ui_->cbbCountryRingCode->lineEdit(), &QLineEdit::textEdited, this,
                   &RingListView::cbbCountryRingCodeChange);
}

RingListView::~RingListView() = default;

QTableView* RingListView::dbgrdMemRing() const
{
    return ui_->dbgrdMemRing;
}

// No entry is chosen afterwards, so the country code starts empty until the user picks or types
// one.
void RingListView::fillCountries(const QStringList& codes)
{
    ui_->cbbCountryRingCode->clear();
    ui_->cbbCountryRingCode->addItems(codes);
    ui_->cbbCountryRingCode->setCurrentIndex(-1);
}

// Unlike coloursChanged, this list begins with DisplayRules::OtherColourName and selects it.
void RingListView::fillColours()
{
    ui_->cbbBColour->clear();
    ui_->cbbBColour->addItem(QString::fromLatin1(DisplayRules::OtherColourName));
    ui_->cbbBColour->addItems(colourNames(dm_));
    ui_->cbbBColour->setCurrentIndex(0);
}

// The edit text starts at this year's two digits, even when the user has not opened the list.
void RingListView::fillBirthYears(const QDate& today)
{
    ui_->combBYear->clear();
    ui_->combBYear->addItems(birthYears(today));
    ui_->combBYear->setEditText(twoDigitYear(today));
}

// The upper number is cleared and hidden, so a range typed for a previous member is not carried
// over. refresh gets an empty ring number, so no row is selected.
void RingListView::open(const QString& loftNo, const QString& loftName)
{
    loftNo_ = loftNo;
    loftName_ = loftName;
    ui_->edtUpRegNum->clear();
    ui_->edtUpRegNum->hide();
    ui_->lblUpRegNum->hide();
    setFocus();
    refresh(QString());
}

// The sort is reset first, so new rows come in the query's rowid order. The count reads zero
// before the query runs, so a query that throws leaves an empty grid with a count of zero.
void RingListView::refresh(const QString& selectRingNo)
{
    adoqDBGridMRing_->applySort(QString());
    adoqDBGridMRing_->clear();
    ui_->lblRingCnt->setText(countText(0));
    // The colour names are read again with the list.
    columns_ = ListColumns::ringList(dm_);
    adoqDBGridMRing_->setColumns(columns_);
    QSqlQuery query = ringListQuery(dm_, loftNo_);
    adoqDBGridMRing_->setQueryResult(query);
    // The grid shows the described fields in their order; the rows keep every field for the report.
    showColumns(ui_->dbgrdMemRing, columns_);
    ui_->lblRingCnt->setText(countText(adoqDBGridMRing_->rowCount()));
    // After a save, the row with the saved ring number is selected, with the cursor on the PRingNo
    // column.
    if (!selectRingNo.isEmpty())
        selectRow(ui_->dbgrdMemRing, adoqDBGridMRing_->findRow(QStringLiteral("PRingNo"), selectRingNo),
                  adoqDBGridMRing_->fieldIndex(QStringLiteral("PRingNo")));
    ui_->dbgrdMemRing->resizeColumnsToContents();
}

QString RingListView::selectedRingNo() const
{
    // With no current row, the index row is -1 and an empty ring number is returned. Callers treat
    // that as nothing selected.
    const int row = ui_->dbgrdMemRing->currentIndex().row();
    return row < 0 ? QString() : adoqDBGridMRing_->value(row, QStringLiteral("PRingNo")).toString();
}

// These four fields make up the ring number. saveRing changes only the sex, colour and comment of
// an existing ring, so they are locked while a stored pigeon is shown.
void RingListView::setKeyFieldsEnabled(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->cbbCountryRingCode, ui_->combBYear, ui_->edtRegLetter, ui_->edtRegNum})
        w->setEnabled(enabled);
}

// range false readies one new pigeon and range true a range with an upper number. Letters, number
// and comment are cleared, but the country, sex and colour stay as they were.
void RingListView::prepareInsert(bool range)
{
    setKeyFieldsEnabled(true);
    ui_->edtRegLetter->clear();
    ui_->edtRegNum->clear();
    ui_->mmoComment->clear();
    ui_->cbbCountryRingCode->setFocus();
    ui_->combBYear->setEditText(twoDigitYear(QDate::currentDate()));
    ui_->edtUpRegNum->setVisible(range);
    ui_->lblUpRegNum->setVisible(range);
    // Runs after the key fields are enabled, because applyCountryEntryAid returns early while the
    // letter field is disabled.
    applyCountryEntryAid();
}

void RingListView::btnNewClick()
{
    prepareInsert(false);
}

void RingListView::btnNew2Click()
{
    prepareInsert(true);
}

void RingListView::loadPigeon(const QString& ringNo)
{
    // The scope prefix calls the free function from RingLogic; without it this member would call
    // itself. When the member has no pigeon with that ring, the form stays unchanged.
    const auto pigeon = ::loadPigeon(dm_, loftNo_, ringNo);
    if (!pigeon)
        return;
    ui_->cbbCountryRingCode->setEditText(pigeon->country);
    // The stored colour code is shown by its name, looked up in the ColorType column of the list
    // as last read.
    ui_->cbbBColour->setEditText(columnText(columns_, QStringLiteral("ColorType"), pigeon->colourCode));
    // Any value other than "H" is shown as Cock, just as sexCode turns anything but "Hen" into
    // "C".
    ui_->cbbSex->setEditText(pigeon->sex == QLatin1String("H") ? QStringLiteral("Hen") : QStringLiteral("Cock"));
    ui_->combBYear->setEditText(pigeon->year);
    // Set past the entry aids: a stored pigeon is shown as it is.
    setStoredText(ui_->edtRegLetter, pigeon->letters);
    setStoredText(ui_->edtRegNum, pigeon->number);
    ui_->mmoComment->setPlainText(pigeon->comment);
    // The key fields are locked last, so a later country change cannot rewrite the stored letters.
    setKeyFieldsEnabled(false);
}

void RingListView::dbgrdMemRingCellClick(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    loadPigeon(adoqDBGridMRing_->value(index.row(), QStringLiteral("PRingNo")).toString());
}

void RingListView::btnOK_RingClick()
{
    // The form is gathered into a RingInput. saveRing then updates the pigeon if the composed ring
    // number exists, or inserts it otherwise.
    RingInput in;
    in.loftNo = loftNo_;
    in.country = ui_->cbbCountryRingCode->currentText();
    in.year = ui_->combBYear->currentText();
    in.letters = ui_->edtRegLetter->text();
    in.number = ui_->edtRegNum->text();
    in.upperNumber = ui_->edtUpRegNum->text();
    in.sex = sexCode(ui_->cbbSex->currentText());
    in.colourCode = colourCode(dm_, ui_->cbbBColour->currentText());
    in.comment = ui_->mmoComment->toPlainText();
    // Each field is checked with its label's caption, so the error names the field. The first
    // refused field throws before anything is written.
    const std::pair<const QLabel*, const QString*> typed[] = {{ui_->lblCountryRingCode, &in.country}, {ui_->lblBYear, &in.year},
                                                             {ui_->lblRegLetter, &in.letters},   {ui_->lblRegNum, &in.number},
                                                             {ui_->lblUpRegNum, &in.upperNumber}};
    for (const auto& [label, text] : typed)
        if (const QString error = typedTextError(fieldCaption(label), *text); !error.isEmpty())
            throw CorvelError(error);
    if (const QString error = typedTextError(fieldCaption(ui_->lblComment), in.comment, true); !error.isEmpty())
        throw CorvelError(error);
    // saveRing throws for a ring held by another member or for missing parts. The form then keeps
    // what was typed.
    const RingSaveResult result = saveRing(dm_, in, QDateTime::currentDateTime());
    refresh(result.lastRingNo());
    // The upper number is cleared after a save so the next OK does not repeat the range, but the
    // field stays shown.
    ui_->edtUpRegNum->clear();
}

// The country, year, sex, colour and range field are kept, so the next pigeon of the same series
// needs only its letters and number.
void RingListView::btnCan_RingClick()
{
    ui_->edtRegLetter->clear();
    ui_->edtRegNum->clear();
    ui_->mmoComment->clear();
    ui_->cbbCountryRingCode->setFocus();
    applyCountryEntryAid();
}

// Index 0 loads the selected pigeon into the form and index 1 deletes it after asking. Other
// indices, or no selected row, do nothing.
void RingListView::rgMemRingClick(int index)
{
    const QString ringNo = selectedRingNo();
    if (index == 0) {
        // The menu is over this view's list, so the view is already the one shown.
        if (!ringNo.isEmpty())
            loadPigeon(ringNo);
    } else if (index == 1 && !ringNo.isEmpty()) {
        if (Dialogs::question(this, tr("This will delete the data ?")) == QMessageBox::Yes) {
            // deleteRing matches on both loft and ring number, so only this member's pigeon is
            // removed.
            deleteRing(dm_, loftNo_, ringNo);
            refresh(QString());
        }
    }
}

void RingListView::butPrtRingListClick()
{
    // The report is given the grid's model, so it prints the rows as last refreshed.
    produceReport(this, ListReports::ringList(dm_, dm_.clubSettings(), loftName_, loftNo_, *adoqDBGridMRing_));
}

// --- Spreadsheets -------------------------------------------------------------------------------

void RingListView::btnPigImportClick()
{
    const QString path = Dialogs::getOpenFileName(this, QCoreApplication::translate("Members", "Spreadsheet Import"), QString::fromLatin1(PigeonImportFilter));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    Dialogs::WorkProgress progress(this, QCoreApplication::translate("Members", "Importing pigeons from %1").arg(QFileInfo(path).fileName()),
                                   QStringLiteral("ImportProgress"));
    // A refused row is shown by the guard; nothing of the file was written then.
    importPigeonFile(dm_, path, QDateTime::currentDateTime(), progress.report());
    // If importPigeonFile throws, close and refresh are skipped and the guard shows the error.
    progress.close();
    refresh(QString());
}

void RingListView::btnPigExportClick()
{
    const QString chosen = Dialogs::getSaveFileName(this, QCoreApplication::translate("Members", "Spreadsheet Export"), QString::fromLatin1(PigeonExportFilter));
    // An empty name means the dialog was cancelled. The export covers only the member whose list
    // is open.
    if (chosen.isEmpty())
        return;
    exportPigeons(dm_, loftNo_, workbookFileName(chosen));
}

// --- Colour list --------------------------------------------------------------------------------

ColumnFields RingListView::colourFields() const
{
    // Each edit is paired with its table and column and with its label's caption. limitToColumns
    // and columnTextError both read this list.
    return {{ui_->edtColorCode, QStringLiteral("ZAVR_FeatherColor"), QStringLiteral("ColorType"), fieldCaption(ui_->lblColorCode)},
            {ui_->edtColorName, QStringLiteral("ZAVR_FeatherColor"), QStringLiteral("FeathColor"), fieldCaption(ui_->lblColorName)}};
}

void RingListView::AAdd1Click()
{
    // The colour box opens empty, with the focus on the code.
    ui_->edtColorCode->clear();
    ui_->edtColorName->clear();
    ui_->grpBirdColor->show();
    ui_->edtColorCode->setFocus();
}

void RingListView::btnFColorSaveClick()
{
    // A refused colour is shown by the guard and the box stays open.
    if (const QString error = columnTextError(colourFields()); !error.isEmpty())
        throw CorvelError(error);
    // The check above runs first, so a refused colour writes nothing.
    addColour(dm_, ui_->edtColorCode->text(), ui_->edtColorName->text());
    ui_->grpBirdColor->hide();
    coloursChanged();
    // The new colour is chosen after coloursChanged, which leaves no colour chosen.
    ui_->cbbBColour->setCurrentText(ui_->edtColorName->text());
}

void RingListView::btnFColorCancelClick()
{
    ui_->grpBirdColor->hide();
}

void RingListView::DDelete1Click()
{
    // Deletes by the name shown in the combo, as it stands.
    deleteColour(dm_, ui_->cbbBColour->currentText());
    coloursChanged();
}

void RingListView::coloursChanged()
{
    ui_->cbbBColour->clear();
    ui_->cbbBColour->addItems(colourNames(dm_));
    ui_->cbbBColour->setCurrentIndex(-1);  // no colour chosen by the change itself
    // Columns are read again so the grid's colour column shows the current names without a full
    // refresh.
    columns_ = ListColumns::ringList(dm_);
    adoqDBGridMRing_->setColumns(columns_);
}

// --- Per-country entry aids ---------------------------------------------------------------------

void RingListView::cbbCountryRingCodeChange()
{
    applyCountryEntryAid();
}

// Sets the letter and number limits for the chosen country. A country whose letters are Dash gets
// a read-only "-". A zero length from the aid falls back to 4 letters or 7 digits.
void RingListView::applyCountryEntryAid()
{
    QLineEdit* letters = ui_->edtRegLetter;
    if (!letters->isEnabled())
        return;  // a pigeon loaded for editing keeps its stored parts
    // Read before any change, so that leaving a Dash country clears the "-" it put in. Otherwise
    // typed letters stay when they still pass the new country's validator.
    const bool wasLocked = letters->isReadOnly();
    countryAid_ = countryEntryAid(ui_->cbbCountryRingCode->currentText());
    const bool lock = countryAid_.letters == CountryEntryAid::Letters::Dash;
    letters->setMaxLength(countryAid_.letterLength > 0 ? countryAid_.letterLength : 4);
    if (lock)
        letters->setText(QStringLiteral("-"));
    else if (wasLocked || !letters->hasAcceptableInput())
        letters->clear();
    letters->setReadOnly(lock);
    letters->setToolTip(countryAid_.hint);
    letters->setPlaceholderText(countryAid_.hint);
    // The upper number gets the same limit as the lower one, so both ends of a range fit the
    // country. The fallback of 7 matches the longest number rangeNumberTexts takes.
    const int numberLength = countryAid_.numberLength > 0 ? countryAid_.numberLength : 7;
    ui_->edtRegNum->setMaxLength(numberLength);
    ui_->edtUpRegNum->setMaxLength(numberLength);
}

void RingListView::edtRegLetterExit()
{
    // A disabled field holds a stored pigeon and is not checked.
    if (!ui_->edtRegLetter->isEnabled() || lettersAcceptedOnLeaving(countryAid_, ui_->edtRegLetter->text()))
        return;
    Dialogs::information(this, QString::fromLatin1(RegistrationLetterError));
    // The focus goes back into the field, so refused letters cannot be left behind unnoticed.
    ui_->edtRegLetter->setFocus();
}

bool RingListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->edtRegLetter && event->type() == QEvent::FocusOut) {
        // Only leaving the field checks it: not a context menu or another window taking the
        // focus for a while, nor the page being hidden.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && isVisible())
            edtRegLetterExit();
    }
    // The event is passed on and never consumed, so the field still loses focus as usual.
    return QWidget::eventFilter(watched, event);
}
