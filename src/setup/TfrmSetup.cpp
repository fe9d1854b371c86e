/*
 * The Setup page widget: it shows the stored club settings, stores them when the page is closed,
 * and offers backup and restore of the club database. FormShow fills the controls on the first
 * show. closeEvent asks FormClose, which gathers the controls into a ClubSetupInput, checks the
 * texts and hands them to ClubSetup::saveOnLeave; after a changed distance model it offers to
 * compute the stored distances again. The backup buttons call DatabaseBackup. A successful restore
 * sets restored_, so FormClose writes nothing, then disables the page and ends the program through
 * endProgram_.
 */
#include "TfrmSetup.h"

#include "ClubSetup.h"
#include "CorvelError.h"
#include "DataFolder.h"
#include "DatabaseBackup.h"
#include "Dialogs.h"
#include "ErrorHandler.h"
#include "FieldLimits.h"
#include "KeyFilter.h"
#include "StoredDistances.h"
#include "TdmZAVR.h"
#include "ui_TfrmSetup.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <algorithm>
#include <optional>

// endProgram_ starts as a call that exits the application event loop with code 0.
TfrmSetup::TfrmSetup(TdmZAVR& dm, const DataFolder& folder, QWidget* parent)
    : QWidget(parent), dm_(dm), folder_(folder), endProgram_([] { QCoreApplication::exit(0); }),
      ui_(std::make_unique<Ui::TfrmSetup>())
{
    ui_->setupUi(this);
    typeInCapitals(ui_->edtClubAbbt);
    // columnFields drives both the length limits set here and the control-character check made in
    // FormClose.
    limitToColumns(columnFields());
    // The two backup buttons are of one size.
    const int buttonWidth = std::max(ui_->btnLoadBk->sizeHint().width(), ui_->btnBackNow->sizeHint().width());
    ui_->btnLoadBk->setMinimumWidth(buttonWidth);
    ui_->btnBackNow->setMinimumWidth(buttonWidth);
    // The up-down control only steps to 100, while a typed age is accepted up to 65535 by
    // parseBackupDays.
    ui_->udDate->setAssociate(ui_->edtDay, 0, ClubSetup::BackupDaysStepMax);
    connectGuarded(ui_->cbbClubName, &QComboBox::activated, this, &TfrmSetup::cbbClubNameClick);
    connectGuarded(ui_->btnBackNow, &QPushButton::clicked, this, &TfrmSetup::btnBackNowClick);
    connectGuarded(ui_->btnLoadBk, &QPushButton::clicked, this, &TfrmSetup::btnLoadBkClick);
    // The list and the settings are read when the page first appears rather than at construction.
    callOnFirstShow(this, [this] { FormShow(); });
}

TfrmSetup::~TfrmSetup() = default;

void TfrmSetup::FormShow()
{
    ui_->cbbClubName->clear();
    ui_->cbbClubName->setFocus();
    ui_->cbbClubName->addItems(ClubSetup::clubListItems(dm_));
    // No item is selected, so the list text is empty and leaving the page without choosing adds no
    // club to ZAVR_ClubMap.
    ui_->cbbClubName->setCurrentIndex(-1);
    const ClubSettings s = dm_.clubSettings();
    // Without a settings row the controls keep the values they were built with.
    if (!s.exists)
        return;
    ui_->edtClubName->setText(s.ClubName);
    ui_->edtClubAbbt->setText(s.ClubID);
    ui_->edtClubStreet->setText(s.Street);
    ui_->edtClubToneCity->setText(s.City);
    ui_->edtPostCode->setText(s.PostCode);
    // A stored index the list does not have keeps the list's default.
    if (s.Language >= 0 && s.Language < ui_->cbbLangue->count())
        ui_->cbbLangue->setCurrentIndex(s.Language);
    if (s.Mode >= 0 && s.Mode < ui_->cbbMode->count())
        ui_->cbbMode->setCurrentIndex(s.Mode);
    if (s.DistanceModel >= 0 && s.DistanceModel < ui_->cbbDistanceModel->count())
        ui_->cbbDistanceModel->setCurrentIndex(s.DistanceModel);
    ui_->edtAssociation->setText(s.AssociationCode);
    ui_->edtDay->setText(QString::number(s.DBBackupDays));
}

// "Custom" unlocks the name and abbreviation for a new club; a listed name fills and locks them;
// the separator normally matches no club, which leaves the edits as they are.
void TfrmSetup::cbbClubNameClick(int index)
{
    const QString chosen = ui_->cbbClubName->itemText(index);
    if (chosen == ClubSetup::CustomClub) {
        ui_->edtClubName->setEnabled(true);
        ui_->edtClubAbbt->setEnabled(true);
        ui_->edtClubName->setFocus();
        return;
    }
    const auto club = ClubSetup::findClubByName(dm_, chosen);
    if (!club)
        return;
    ui_->edtClubName->setText(club->ClubName);
    ui_->edtClubAbbt->setText(club->ClubID);
    ui_->edtClubName->setEnabled(false);
    ui_->edtClubAbbt->setEnabled(false);
}

// Each edit is paired with its ZAVR_ClubData column and the caption of its label.
ColumnFields TfrmSetup::columnFields() const
{
    const QString table = QStringLiteral("ZAVR_ClubData");
    return {{ui_->edtClubName, table, QStringLiteral("ClubName"), fieldCaption(ui_->lblClubName)},
            {ui_->edtClubAbbt, table, QStringLiteral("ClubID"), fieldCaption(ui_->lblClubAbbt)},
            {ui_->edtClubStreet, table, QStringLiteral("Street"), fieldCaption(ui_->lblClubStreet)},
            {ui_->edtClubToneCity, table, QStringLiteral("City"), fieldCaption(ui_->lblClubToneCity)},
            {ui_->edtPostCode, table, QStringLiteral("PostCode"), fieldCaption(ui_->lblPostCode)},
            {ui_->edtAssociation, table, QStringLiteral("AssociationCode"), fieldCaption(ui_->lblAssociation)}};
}

// Returns whether the page may close; a true return after a failed store means the user chose to
// leave without saving.
bool TfrmSetup::FormClose()
{
    if (restored_)
        return true;
    if (!dm_.isOpen()) {
        // Nothing can be stored; keeping the page would only trap the user on it.
        showError(this, QCoreApplication::translate("Setup", "The club settings were not saved: the club database is not open."));
        return true;
    }
    ClubSetup::ClubSetupInput input;
    input.clubListText = ui_->cbbClubName->currentText();
    input.ClubName = ui_->edtClubName->text();
    input.ClubID = ui_->edtClubAbbt->text();
    input.Street = ui_->edtClubStreet->text();
    input.City = ui_->edtClubToneCity->text();
    input.PostCode = ui_->edtPostCode->text();
    input.AssociationCode = ui_->edtAssociation->text();
    input.Language = ui_->cbbLangue->currentIndex();
    input.Mode = ui_->cbbMode->currentIndex();
    input.backupDaysText = ui_->edtDay->text();
    input.DistanceModel = ui_->cbbDistanceModel->currentIndex();
    // A text pasted with a control character in it is not stored: the page stays for it.
    if (const QString error = columnTextError(columnFields()); !error.isEmpty())
        return Dialogs::question(this, ClubSetup::leaveWithoutSavingQuestion(error)) == QMessageBox::Yes;
    // modelBefore stays empty unless this read succeeds, and an empty value suppresses the
    // recompute offer below.
    std::optional<int> modelBefore;
    guarded(this, [&] { modelBefore = dm_.clubSettings().DistanceModel; });
    const ClubSetup::LeaveOutcome outcome = ClubSetup::saveOnLeave(dm_, input);
    // The warning is shown, but the failure text is empty, so the page still closes with nothing
    // stored.
    if (outcome.duplicateAbbreviation)
        Dialogs::warning(this, ClubSetup::DuplicateAbbreviationMessage);
    if (outcome.failure.isEmpty()) {
        // A new distance model applies to the distances computed from now on; those stored are
        // computed again only when the user wants it.
        guarded(this, [&] {
            // Compared after the store, so the offer appears only when the stored model really
            // changed.
            if (modelBefore && dm_.clubSettings().DistanceModel != *modelBefore)
                offerDistanceRecompute();
        });
        return true;
    }
    // The page stays so that the value can be corrected, unless the user leaves without saving.
    return Dialogs::question(this, ClubSetup::leaveWithoutSavingQuestion(outcome.failure)) == QMessageBox::Yes;
}

// Asks first; only a Yes runs recomputeStoredDistances under a progress dialog that reports
// cancellation, the number of points done or the error text.
void TfrmSetup::offerDistanceRecompute()
{
    const QString model = distanceModelName(distanceModelOf(dm_.clubSettings()));
    if (Dialogs::question(this, ClubSetup::recomputeDistancesQuestion(model)) != QMessageBox::Yes)
        return;
    Dialogs::WorkProgress progress(this, QCoreApplication::translate("Setup", "Computing the loft distances again"), QStringLiteral("DistanceProgress"));
    try {
        const DistanceRecomputeResult result = recomputeStoredDistances(dm_, progress.report());
        // The progress dialog is closed before any result message so the message is not covered by
        // it.
        progress.close();
        if (result.cancelled)
            Dialogs::information(this, ClubSetup::DistancesNotRecomputedMessage);
        else
            Dialogs::information(this, ClubSetup::distancesRecomputedMessage(result.points, model, result.messages));
    } catch (const CorvelError& e) {
        progress.close();
        Dialogs::error(this, ClubSetup::distancesRecomputeFailedMessage(e.text()));
    }
}

void TfrmSetup::closeEvent(QCloseEvent* event)
{
    if (FormClose()) {
        event->accept();
    } else {
        event->ignore();
        // A refused close keeps the page and puts the cursor in the backup age, a value that can
        // make the store fail.
        ui_->edtDay->setFocus();
    }
}

void TfrmSetup::btnBackNowClick()
{
    const QString chosen = Dialogs::getSaveFileName(this, QString(), DatabaseBackup::BackupFileFilter);
    if (chosen.isEmpty())
        return;
    try {
        // The target is the chosen name plus "_", the date as yymmdd and ".Bak", so "club" becomes
        // "club_yymmdd.Bak".
        DatabaseBackup::backupNow(dm_, DatabaseBackup::backupNowTarget(chosen, QDate::currentDate()));
    } catch (const CorvelError&) {
        // Any CorvelError gives the same short message; its reason is not shown.
        Dialogs::warning(this, DatabaseBackup::BackupFailedMessage);
        return;
    }
    Dialogs::information(this, DatabaseBackup::BackupSucceededMessage);
}

void TfrmSetup::btnLoadBkClick()
{
    const QString source = Dialogs::getOpenFileName(this, QString(), DatabaseBackup::BackupFileFilter, folder_.backupFolder());
    if (source.isEmpty())
        return;
    // Uses the current time for the safety copy name and renameIntoPlace for the final step.
    const DatabaseBackup::RestoreResult result = DatabaseBackup::restoreDatabase(dm_, folder_, source);
    if (!result.restored) {
        // The message leads with RestoreFailedMessage and then gives the reason from the result.
        Dialogs::warning(this, DatabaseBackup::restoreFailureMessage(result));
        return;
    }
    // The program ends and opens the restored database when it is started again; nothing on this
    // page may be written into it.
    restored_ = true;
    // Disabling the page keeps any further edit from being made before the program ends.
    setEnabled(false);
    Dialogs::information(this, DatabaseBackup::RestoreSucceededMessage);
    if (endProgram_)
        endProgram_();
}
