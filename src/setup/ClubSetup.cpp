/*
 * Stores and checks the club settings that the Setup page edits, with no widgets involved.
 * clubListItems and findClubByName feed the club list from ZAVR_ClubMap. parseBackupDays turns the
 * typed backup age into a number or throws a CorvelError. saveClubSettings writes ZAVR_ClubData,
 * and ZAVR_ClubMap for a "Custom" club, inside one transaction. saveOnLeave first asks
 * storedAsShown whether anything would change, then saves and turns thrown errors into text.
 */
#include "ClubSetup.h"

#include "CorvelError.h"
#include "TdmZAVR.h"

#include <QCoreApplication>
#include <algorithm>
#include <limits>

namespace ClubSetup {
namespace {

// An edit left empty is stored as an empty text, never as a missing value.
QVariant text(const QString& value)
{
    // A null QString, as from an edit never filled, becomes a non-null empty text, so stored
    // values and lookups use "" alike.
    return value.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(value);
}

}  // namespace

QStringList clubListItems(const TdmZAVR& dm)
{
    // The two fixed entries come first, so a listed club sits at its query position plus two in
    // the combo box.
    return QStringList{CustomClub, ClubSeparator} + dm.texts(QStringLiteral("SELECT ClubName FROM ZAVR_ClubMap ORDER BY rowid"));
}

std::optional<ClubMapEntry> findClubByName(const TdmZAVR& dm, const QString& name)
{
    const auto row = dm.locate(QStringLiteral("ZAVR_ClubMap"), {QStringLiteral("ClubName")}, {name});
    if (!row)
        return std::nullopt;
    return ClubMapEntry{row->value(QStringLiteral("ClubID")).toString(), row->value(QStringLiteral("ClubName")).toString()};
}

int parseBackupDays(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const uint days = trimmed.toUInt(&ok, 10);
    // toUInt accepts a leading "+"; the age is written with digits only.
    const bool digitsOnly = !trimmed.isEmpty() && std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isDigit(); });
    // Examples: " 30 " trims to "30" and gives 30; "+5" parses but fails digitsOnly; "70000"
    // parses but exceeds 65535; "" and "abc" leave ok false. Each of these last four throws.
    if (!ok || !digitsOnly || days > std::numeric_limits<quint16>::max())
        throw CorvelError(QCoreApplication::translate("Setup", "'%1' is not a valid backup age: enter a whole number of days from 0 to 65535.").arg(text));
    return static_cast<int>(days);
}

SaveOutcome saveClubSettings(const TdmZAVR& dm, const ClubSetupInput& input)
{
    // Parsed before the transaction starts, so a bad age throws with nothing written.
    const int backupDays = parseBackupDays(input.backupDaysText);
    const QString clubId = input.ClubID.toUpper();
    const QString clubData = QStringLiteral("ZAVR_ClubData");

    TdmZAVR::Transaction tx(dm);
    if (input.clubListText == CustomClub) {
        // Only the upper-cased abbreviation is compared, and this return comes before any write in
        // the transaction.
        if (dm.locate(QStringLiteral("ZAVR_ClubMap"), {QStringLiteral("ClubID")}, {text(clubId)}))
            return SaveOutcome::DuplicateAbbreviation;
        dm.append(QStringLiteral("ZAVR_ClubMap"), {{QStringLiteral("ClubID"), text(clubId)}, {QStringLiteral("ClubName"), text(input.ClubName)}});
    }

    const QStringList key{QStringLiteral("AssociationCode"), QStringLiteral("ClubID")};
    const QVariantList keyValues{text(input.AssociationCode), text(clubId)};
    const FieldValues settings{{QStringLiteral("Street"), text(input.Street)},
                               {QStringLiteral("City"), text(input.City)},
                               {QStringLiteral("PostCode"), text(input.PostCode)},
                               {QStringLiteral("Language"), input.Language},
                               {QStringLiteral("Mode"), input.Mode},
                               {QStringLiteral("DBBackupDays"), backupDays},
                               {QStringLiteral("DistanceModel"), input.DistanceModel}};
    SaveOutcome outcome = SaveOutcome::Updated;
    // A row is found only by association and abbreviation together; the settings list has no
    // ClubName, so a matched row keeps its stored name.
    if (dm.locate(clubData, key, keyValues)) {
        dm.update(clubData, key, keyValues, settings);
    } else {
        // The table never holds more than the one settings row.
        dm.exec(QStringLiteral("delete from ZAVR_ClubData"));
        // The replacement row carries the name and abbreviation shown, every setting and the
        // association.
        FieldValues row{{QStringLiteral("ClubID"), text(clubId)}, {QStringLiteral("ClubName"), text(input.ClubName)}};
        row << settings;
        row << std::pair<QString, QVariant>(QStringLiteral("AssociationCode"), text(input.AssociationCode));
        dm.append(clubData, row);
        outcome = SaveOutcome::Replaced;
    }
    tx.commit();
    return outcome;
}

bool storedAsShown(const TdmZAVR& dm, const ClubSetupInput& input)
{
    // A "Custom" choice always counts as a change, so a new club always goes through
    // saveClubSettings.
    if (input.clubListText == CustomClub)
        return false;
    const ClubSettings s = dm.clubSettings();
    // A bad backup age throws inside parseBackupDays; catching it counts the page as changed, so
    // the save that follows reports the error.
    try {
        return s.exists && s.AssociationCode == input.AssociationCode && s.ClubID == input.ClubID.toUpper() &&
               s.Street == input.Street && s.City == input.City && s.PostCode == input.PostCode &&
               s.Language == input.Language && s.Mode == input.Mode && s.DBBackupDays == parseBackupDays(input.backupDaysText) &&
               s.DistanceModel == input.DistanceModel;
    } catch (const CorvelError&) {
        return false;
    }
}

LeaveOutcome saveOnLeave(const TdmZAVR& dm, const ClubSetupInput& input)
{
    LeaveOutcome outcome;
    try {
        // Only a read-only database whose row matches the page skips the save; every other case
        // tries it, and a CorvelError becomes the failure text.
        if (dm.isReadOnly() && storedAsShown(dm, input))
            return outcome;
        // A duplicate sets no failure text, so the caller closes the page after warning.
        outcome.duplicateAbbreviation = saveClubSettings(dm, input) == SaveOutcome::DuplicateAbbreviation;
    } catch (const CorvelError& e) {
        outcome.failure = e.text();
    }
    return outcome;
}

QString leaveWithoutSavingQuestion(const QString& failure)
{
    return failure + QCoreApplication::translate("Setup", "\n\nThe club settings could not be saved. Leave the Setup page without saving them?");
}

QString recomputeDistancesQuestion(const QString& modelName)
{
    return QStringLiteral("Loft distances are now measured by the %1.\n\n"
                          "Compute the stored distances of every race again now? Distances typed by hand are "
                          "replaced for every member whose loft has a longitude.\n\n"
                          "Results already computed keep their speeds until their arrivals are computed again.")
        .arg(modelName);
}

QString distancesRecomputedMessage(int points, const QString& modelName, const QStringList& coordinateMessages)
{
    QString text = QCoreApplication::translate("Setup", "The distances to %1 liberation point(s) were computed again by the %2.").arg(points).arg(modelName);
    if (!coordinateMessages.isEmpty())
        text += QCoreApplication::translate("Setup", "\n\nCoordinates that could not be read (those distances are 0):\n") +
                coordinateMessages.join(QLatin1Char('\n'));
    return text;
}

QString distancesRecomputeFailedMessage(const QString& failure)
{
    return failure + QCoreApplication::translate("Setup", "\n\nThe distances were not computed again: the stored distances are as they were.");
}

}  // namespace ClubSetup
