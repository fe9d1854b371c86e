/*
 * Reads and writes the race tables of the ZAVR database through TdmZAVR: the races, their
 * liberation points with per-loft distance rows, the club map and each race's sunrise and sunset
 * rows. A race is found by club ID, liberation code and date. Writes that touch more than one
 * table, and the sun-row replacement, run inside one TdmZAVR::Transaction whose commit is reached
 * only when every earlier step has returned. Input is checked before any statement runs, so an
 * invalid race or sun row throws CorvelError before anything is written.
 */
#include "RaceLogic.h"

#include "CorvelError.h"
#include "Formats.h"
#include "RowSetModel.h"
#include "TdmZAVR.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// True for an empty longitude text or one whose first character is a space, so " 12" counts as "no
// coordinates" while "12" does not.
bool noCoordinates(const QString& lon)
{
    return lon.isEmpty() || lon.front() == QLatin1Char(' ');
}

// A null column value becomes a null QString rather than going through QVariant::toString.
QString textOrEmpty(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

}  // namespace

QString raceDateKey(const QDate& liberDate)
{
    return Formats::toDbMidnight(liberDate);
}

// The year is not part of the code, so races with the same liberation code on 19 August of
// different years share one race code, and with it one set of sun rows.
QString RaceCode(const QString& liberCode, const QDate& liberDate)
{
    return liberCode + Formats::formatDate(QStringLiteral("mmdd"), liberDate);
}

bool isLiberationCodeChar(QChar c)
{
    // Only upper-case hex letters pass, so "1a2f" is rejected while "1A2F" is accepted.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

bool isValidLiberationCode(const QString& code)
{
    // An empty code and any code of five or more characters fail before the characters are
    // checked.
    if (code.isEmpty() || code.size() > 4)
        return false;
    for (QChar c : code)
        if (!isLiberationCodeChar(c))
            return false;
    return true;
}

std::optional<StoredRace> findStoredRace(const TdmZAVR& dm, const RaceKey& key)
{
    // The stored date must equal the midnight key exactly here, unlike the date() comparisons used
    // by findRaceByCode and deleteRace.
    const auto row = dm.locate(QStringLiteral("ZAVR_RaceData"),
                               {QStringLiteral("ClubID"), QStringLiteral("LiberCode"), QStringLiteral("LiberDate")},
                               {key.clubId, key.liberCode, raceDateKey(key.liberDate)});
    if (!row)
        return std::nullopt;
    StoredRace race;
    race.clubId = textOrEmpty(row->value(QStringLiteral("ClubID")));
    race.liberCode = textOrEmpty(row->value(QStringLiteral("LiberCode")));
    race.liberSite = textOrEmpty(row->value(QStringLiteral("LiberSite")));
    race.liberSiteAbbr = textOrEmpty(row->value(QStringLiteral("LiberSiteAbbr")));
    race.liberDate = Formats::fromDbDate(row->value(QStringLiteral("LiberDate")));
    // Time and coordinates stay QVariant so that a NULL column remains distinguishable from an
    // empty text.
    race.liberTime = row->value(QStringLiteral("LiberTime"));
    race.liberLon = row->value(QStringLiteral("LiberLon"));
    race.liberLat = row->value(QStringLiteral("LiberLat"));
    race.raceCode = textOrEmpty(row->value(QStringLiteral("RaceCode")));
    return race;
}

void loadRaceList(const TdmZAVR& dm, RowSetModel& rows)
{
    // The column order is fixed because listedRace and the page's views read these fields by name
    // from the resulting model.
    QSqlQuery q = dm.exec(QStringLiteral("SELECT ClubID, LiberCode, LiberSiteAbbr, LiberSite, LiberDate, LiberTime, "
                                         "LiberLon, LiberLat, Updatetime, SynchFlag, RaceCode FROM ZAVR_RaceData "
                                         "ORDER BY rowid"));
    rows.setQueryResult(q);
}

ListedRace listedRace(const RowSetModel& races, int row)
{
    ListedRace race;
    race.key.clubId = races.value(row, QStringLiteral("ClubID")).toString();
    race.key.liberCode = races.value(row, QStringLiteral("LiberCode")).toString();
    race.liberDate = races.value(row, QStringLiteral("LiberDate"));
    race.liberTime = races.value(row, QStringLiteral("LiberTime"));
    // The key's date is parsed from the stored value, so findListedRace matches on the calendar
    // date only.
    race.key.liberDate = Formats::fromDbDate(race.liberDate);
    race.liberSiteAbbr = races.value(row, QStringLiteral("LiberSiteAbbr")).toString();
    race.liberSite = races.value(row, QStringLiteral("LiberSite")).toString();
    return race;
}

std::optional<ListedRace> findRaceByCode(const TdmZAVR& dm, const QString& liberCode, const QDate& liberDate)
{
    // The club is not filtered, and the earliest stored row wins when several clubs share the code
    // and date.
    QSqlQuery q = dm.exec(QStringLiteral("SELECT ClubID, LiberCode, LiberSiteAbbr, LiberSite, LiberDate, LiberTime "
                                         "FROM ZAVR_RaceData WHERE LiberCode = ? AND date(LiberDate) = date(?) "
                                         "ORDER BY rowid LIMIT 1"),
                          {liberCode, raceDateKey(liberDate)});
    if (!q.next())
        return std::nullopt;
    ListedRace race;
    // The indices follow the SELECT list: 0 ClubID, 1 LiberCode, 2 LiberSiteAbbr, 3 LiberSite, 4
    // LiberDate, 5 LiberTime.
    race.key = RaceKey{q.value(0).toString(), q.value(1).toString(), Formats::fromDbDate(q.value(4))};
    race.liberSiteAbbr = q.value(2).toString();
    race.liberSite = q.value(3).toString();
    race.liberDate = q.value(4);
    race.liberTime = q.value(5);
    return race;
}

int findListedRace(const RowSetModel& races, const RaceKey& key)
{
    // This is a linear scan that rebuilds each row's key through listedRace. Every row is compared
    // in full until the first match.
    for (int r = 0; r < races.rowCount(); ++r) {
        const RaceKey listed = listedRace(races, r).key;
        if (listed.clubId == key.clubId && listed.liberCode == key.liberCode && listed.liberDate == key.liberDate)
            return r;
    }
    return -1;
}

std::optional<LiberationPoint> findLiberationPointBySite(const TdmZAVR& dm, const QString& site)
{
    QSqlQuery q = dm.exec(QStringLiteral("SELECT LiberCode, LiberSite, LiberSiteAbbr, LiberLon, LiberLat "
                                         "FROM ZAVR_LiberateSite WHERE LiberSite = ? ORDER BY rowid LIMIT 1"),
                          {site});
    if (!q.next())
        return std::nullopt;
    // The coordinates are passed on as stored, so a NULL stays null for the caller.
    return LiberationPoint{textOrEmpty(q.value(0)), textOrEmpty(q.value(1)), textOrEmpty(q.value(2)), q.value(3),
                           q.value(4)};
}

QStringList liberationSiteNames(const TdmZAVR& dm)
{
    return dm.texts(QStringLiteral("SELECT LiberSite FROM ZAVR_LiberateSite ORDER BY rowid"));
}

void deleteLiberationPoint(const TdmZAVR& dm, const QString& liberCode)
{
    TdmZAVR::Transaction tx(dm);
    // Both deletes are keyed on the code alone. The distance rows are removed in the same
    // transaction, so a point and its distances go together or not at all.
    dm.exec(QStringLiteral("DELETE FROM ZAVR_LiberateSite WHERE LiberCode = ?"), {liberCode});
    dm.exec(QStringLiteral("DELETE FROM ZAVR_LoftLibPointDist WHERE LiberCode = ?"), {liberCode});
    tx.commit();
}

QStringList clubNames(const TdmZAVR& dm)
{
    return dm.texts(QStringLiteral("SELECT ClubName FROM ZAVR_ClubMap ORDER BY rowid"));
}

std::optional<QString> clubIdForName(const TdmZAVR& dm, const QString& clubName)
{
    QSqlQuery q = dm.exec(QStringLiteral("SELECT ClubID FROM ZAVR_ClubMap WHERE ClubName = ? ORDER BY rowid LIMIT 1"),
                          {clubName});
    if (!q.next())
        return std::nullopt;
    // A club found with a NULL ClubID yields an empty string, which callers cannot tell from an
    // empty stored ID.
    return textOrEmpty(q.value(0));
}

QString clubNameForId(const TdmZAVR& dm, const QString& clubId)
{
    // When no club has this ID, the scalar's result goes through textOrEmpty and the function
    // returns an empty name.
    return textOrEmpty(
        dm.scalar(QStringLiteral("SELECT ClubName FROM ZAVR_ClubMap WHERE ClubID = ? ORDER BY rowid LIMIT 1"), {clubId}));
}

void addClub(const TdmZAVR& dm, const QString& clubId, const QString& clubName)
{
    // Only whitespace-only input is rejected. The values are stored untrimmed, and this function
    // does not look for an existing club with the same ID or name.
    if (clubId.trimmed().isEmpty() || clubName.trimmed().isEmpty())
        throw CorvelError(QCoreApplication::translate("Races", "Enter both the club code and the club name."));
    dm.append(QStringLiteral("ZAVR_ClubMap"), {{QStringLiteral("ClubID"), clubId}, {QStringLiteral("ClubName"), clubName}});
}

void deleteClubByName(const TdmZAVR& dm, const QString& clubName)
{
    // Every club row with this name is removed. Races that carry the club's ID are left as they
    // are.
    dm.exec(QStringLiteral("DELETE FROM ZAVR_ClubMap WHERE ClubName = ?"), {clubName});
}

RaceSaveResult saveRace(const TdmZAVR& dm, const RaceInput& input, const QDateTime& now)
{
    // The club is resolved by name before the transaction opens, so an unknown club throws before
    // any statement writes.
    const std::optional<QString> club = clubIdForName(dm, input.clubName);
    if (!club)
        throw CorvelError(QStringLiteral("The club \"%1\" is not in the club list. Choose a club from the list, "
                                         "or add it first; the race is not saved.")
                              .arg(input.clubName));
    if (!input.liberDate.isValid())
        throw CorvelError(QCoreApplication::translate("Races", "The liberation date is not valid; the race is not saved."));
    const QString raceCode = RaceCode(input.liberCode, input.liberDate);
    const QVariant date = raceDateKey(input.liberDate);
    // An invalid time is stored as NULL, not as a formatted text.
    const QVariant time = input.liberTime.isValid() ? QVariant(Formats::toDbTime(input.liberTime)) : QVariant();
    const QVariant stamp = Formats::toDbDateTime(now);
    const RaceKey key{*club, input.liberCode, input.liberDate};

    TdmZAVR::Transaction tx(dm);
    RaceSaveResult result = RaceSaveResult::NewRace;
    // The lookup runs inside the transaction, so the existence check and the later update or
    // insert belong to the same unit of work.
    if (findStoredRace(dm, key)) {
        // The row is matched on the exact midnight key. Its coordinate texts are written as given,
        // without the noCoordinates check that the insert path applies.
        dm.update(QStringLiteral("ZAVR_RaceData"),
                  {QStringLiteral("ClubID"), QStringLiteral("LiberCode"), QStringLiteral("LiberDate")},
                  {*club, input.liberCode, date},
                  {{QStringLiteral("LiberSite"), input.liberSite},
                   {QStringLiteral("LiberSiteAbbr"), input.liberSiteAbbr},
                   {QStringLiteral("LiberDate"), date},
                   {QStringLiteral("LiberTime"), time},
                   {QStringLiteral("LiberLon"), input.liberLon},
                   {QStringLiteral("LiberLat"), input.liberLat},
                   {QStringLiteral("Updatetime"), stamp},
                   {QStringLiteral("RaceCode"), raceCode},
                   {QStringLiteral("SynchFlag"), 1}});
        result = RaceSaveResult::Updated;
    } else {
        // Both coordinates are nulled on the longitude alone. For example, a longitude of " " with
        // a latitude of "51" still stores latitude as NULL.
        const QVariant lon = noCoordinates(input.liberLon) ? QVariant() : QVariant(input.liberLon);
        const QVariant lat = noCoordinates(input.liberLon) ? QVariant() : QVariant(input.liberLat);
        // A point is looked up by code only. An existing point is neither re-checked nor updated
        // with the site or coordinates typed for this race.
        const bool pointExists = dm.locate(QStringLiteral("ZAVR_LiberateSite"), {QStringLiteral("LiberCode")},
                                           {input.liberCode})
                                     .has_value();
        if (!pointExists) {
            // The check runs after the transaction has opened but before the point is appended, so
            // the throw happens before anything is inserted.
            if (input.liberSiteAbbr.isEmpty() || input.liberSite.isEmpty() || input.liberCode.isEmpty())
                throw CorvelError(QCoreApplication::translate("Races", "Set new liberate point find data entry error !"));
            dm.append(QStringLiteral("ZAVR_LiberateSite"), {{QStringLiteral("LiberCode"), input.liberCode},
                                                            {QStringLiteral("LiberSite"), input.liberSite},
                                                            {QStringLiteral("LiberSiteAbbr"), input.liberSiteAbbr},
                                                            {QStringLiteral("LiberLon"), lon},
                                                            {QStringLiteral("LiberLat"), lat}});
            // One distance row per member, both distances 0 (rows already there are kept).
            dm.exec(QStringLiteral("INSERT INTO ZAVR_LoftLibPointDist (LiberCode, LoftNo, Miles, Yards) "
                                   "SELECT ?, a.LoftNo, 0, 0 FROM ZAVR_LoftData a WHERE NOT EXISTS "
                                   "(SELECT 1 FROM ZAVR_LoftLibPointDist d WHERE d.LiberCode = ? AND d.LoftNo = a.LoftNo) "
                                   "ORDER BY a.rowid"),
                    {input.liberCode, input.liberCode});
            // Without a new point the result stays NewRace, as set before the branch.
            result = RaceSaveResult::NewPointAndRace;
        }
        dm.append(QStringLiteral("ZAVR_RaceData"), {{QStringLiteral("ClubID"), *club},
                                                    {QStringLiteral("LiberCode"), input.liberCode},
                                                    {QStringLiteral("LiberSite"), input.liberSite},
                                                    {QStringLiteral("LiberSiteAbbr"), input.liberSiteAbbr},
                                                    {QStringLiteral("LiberDate"), date},
                                                    {QStringLiteral("LiberTime"), time},
                                                    {QStringLiteral("LiberLon"), lon},
                                                    {QStringLiteral("LiberLat"), lat},
                                                    {QStringLiteral("Updatetime"), stamp},
                                                    {QStringLiteral("SynchFlag"), 1},
                                                    {QStringLiteral("RaceCode"), raceCode}});
    }
    tx.commit();
    return result;
}

void deleteRace(const TdmZAVR& dm, const RaceKey& key)
{
    // The same midnight key serves the exact match on the race row and the date() comparison on
    // the entries.
    const QVariant date = raceDateKey(key.liberDate);
    TdmZAVR::Transaction tx(dm);
    dm.remove(QStringLiteral("ZAVR_RaceData"),
              {QStringLiteral("ClubID"), QStringLiteral("LiberCode"), QStringLiteral("LiberDate")},
              {key.clubId, key.liberCode, date});
    // Sun rows are removed by race code, which has no year, so rows shared with a same-code race
    // on the same day in another year are removed too.
    dm.exec(QStringLiteral("DELETE FROM ZAVR_SunSet_SunRise WHERE RaceCode = ?"), {RaceCode(key.liberCode, key.liberDate)});
    // Entries are matched on code and calendar date without a club, so entries of every club with
    // that code and date are deleted.
    dm.exec(QStringLiteral("DELETE FROM ZAVR_PigRaceData WHERE LiberCode = ? AND date(LiberDate) = date(?)"),
            {key.liberCode, date});
    tx.commit();
}

QList<SunRowText> readSunTableRows(const TdmZAVR& dm, const QString& raceCode)
{
    QList<SunRowText> rows;
    QSqlQuery q = dm.exec(QStringLiteral("SELECT RaceDate, Location, SunSet, SunRise FROM ZAVR_SunSet_SunRise "
                                         "WHERE RaceCode = ? ORDER BY rowid"),
                          {raceCode});
    while (q.next()) {
        SunRowText row;
        // The year is shown with two digits, and sunTableDate adds 100 years when reading it back.
        row.raceDate = Formats::formatDate(QStringLiteral("yy-mm-dd"), Formats::fromDbDate(q.value(0)));
        row.location = textOrEmpty(q.value(1));
        const QTime sunSet = Formats::fromDbTime(q.value(2));
        const QTime sunRise = Formats::fromDbTime(q.value(3));
        // A stored time that does not parse is shown as an empty cell rather than as the raw
        // value.
        row.sunSet = sunSet.isValid() ? Formats::longTime(sunSet) : QString();
        row.sunRise = sunRise.isValid() ? Formats::longTime(sunRise) : QString();
        rows << row;
    }
    return rows;
}

namespace {

// "yyyy-mm-dd" as the table asks for, and "yy-mm-dd" as it shows stored rows (years 2000-2099).
QDate sunTableDate(const QString& cell)
{
    const QString text = cell.trimmed();
    // The four-digit form is tried first. For "24-08-19" it fails, and the two-digit parse gives
    // 1924-08-19, which addYears turns into 2024-08-19.
    QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (date.isValid())
        return date;
    date = QDate::fromString(text, QStringLiteral("yy-MM-dd"));
    if (date.isValid())
        return date.addYears(100);  // Qt reads "yy" as 19yy
    return {};
}

QTime sunTableTime(const QString& cell)
{
    return QTime::fromString(cell.trimmed(), QStringLiteral("H:mm:ss"));
}

}  // namespace

void saveSunRows(const TdmZAVR& dm, const QString& raceCode, const QList<SunRowText>& rows)
{
    struct Checked {
        QDate date;
        QTime sunSet;
        QTime sunRise;
        QString location;
    };
    QList<Checked> checked;
    // Rows beyond SunTableDayRows (6) are ignored, and blank date cells are skipped.
    for (int i = 0; i < rows.size() && i < SunTableDayRows; ++i) {
        const SunRowText& row = rows.at(i);
        if (row.raceDate.trimmed().isEmpty())
            continue;
        Checked c{sunTableDate(row.raceDate), sunTableTime(row.sunSet), sunTableTime(row.sunRise), row.location};
        // The row number is i + 1 and counts skipped rows, so it matches the day row's position in
        // the table.
        const QString where = QCoreApplication::translate("Races", "Sun table, day row %1: ").arg(i + 1);
        if (!c.date.isValid())
            throw CorvelError(where + QStringLiteral("\"%1\" is not a date (yyyy-mm-dd). Nothing is saved.").arg(row.raceDate));
        if (!c.sunSet.isValid())
            throw CorvelError(where + QStringLiteral("the sunset \"%1\" is not a time (hh:nn:ss). Nothing is saved.").arg(row.sunSet));
        if (!c.sunRise.isValid())
            throw CorvelError(where + QStringLiteral("the sunrise \"%1\" is not a time (hh:nn:ss). Nothing is saved.").arg(row.sunRise));
        // All rows are validated before the transaction opens, so one bad cell throws and the
        // stored rows stay as they were.
        checked << c;
    }
    TdmZAVR::Transaction tx(dm);
    // The existing rows are cleared first, so saving an all-blank table leaves the race code with
    // no sun rows.
    dm.exec(QStringLiteral("DELETE FROM ZAVR_SunSet_SunRise WHERE RaceCode = ?"), {raceCode});
    for (const Checked& c : checked)
        dm.append(QStringLiteral("ZAVR_SunSet_SunRise"), {{QStringLiteral("RaceCode"), raceCode},
                                                          {QStringLiteral("RaceDate"), Formats::toDbMidnight(c.date)},
                                                          {QStringLiteral("SunSet"), Formats::toDbTime(c.sunSet)},
                                                          {QStringLiteral("SunRise"), Formats::toDbTime(c.sunRise)},
                                                          {QStringLiteral("Location"), c.location}});
    tx.commit();
}
