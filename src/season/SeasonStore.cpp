/*
 * Validates season definitions and reads and writes them in ZAVR_Season, one row per season, and
 * ZAVR_SeasonRace, one row per counted race keyed by SeasonID. Races are compared and ordered as
 * (code, date) pairs. Lists of races come either from the user's text through parseRaceList or
 * from the club's race data through clubRaces, and unknownRaces checks the first against the
 * second. saveSeason validates with definitionError first, then writes the season and its races in
 * one transaction, replacing the stored race rows rather than merging them.
 */
#include "SeasonStore.h"

#include "CorvelError.h"
#include "Formats.h"
#include "TdmZAVR.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace Season {
namespace {

// A club file without the ZAVR_Season table has no seasons; readers check this first instead of
// querying a missing table.
bool hasSeasonTables(const TdmZAVR& dm)
{
    return dm.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'ZAVR_Season'")).toInt() > 0;
}

QString wholeNumberRange(const QString& what, int from, int to)
{
    return QCoreApplication::translate("Season", "%1 must be a whole number from %2 to %3.").arg(what).arg(from).arg(to);
}

}  // namespace

QString SeasonRace::title() const
{
    return liberCode + QLatin1Char(' ') + liberDate.toString(Qt::ISODate);
}

// On the same date, codes compare as text, so "A10" comes before "B".
bool racesInOrder(const SeasonRace& a, const SeasonRace& b)
{
    if (a.liberDate != b.liberDate)
        return a.liberDate < b.liberDate;
    return a.liberCode < b.liberCode;
}

// Only the first rule out of range is reported, checked in the order ratio, cap, minimum prizes.
// The cap's range starts at 0 because 0 means no cap.
QString rulesError(const Rules& rules)
{
    if (rules.prizeRatio < MinPrizeRatio || rules.prizeRatio > MaxPrizeRatio)
        return wholeNumberRange(QCoreApplication::translate("Season", "The prize ratio"), MinPrizeRatio, MaxPrizeRatio);
    if (rules.cap < 0 || rules.cap > MaxCap)
        return QCoreApplication::translate("Season", "The cap must be a whole number from 0 (no cap) to %1.").arg(MaxCap);
    if (rules.minPrizes < 1 || rules.minPrizes > MaxMinPrizes)
        return wholeNumberRange(QCoreApplication::translate("Season", "The minimum prizes"), 1, MaxMinPrizes);
    return {};
}

// The checks run in a fixed order and the first failure is returned; the rules are checked through
// rulesError.
QString definitionError(const Definition& season)
{
    if (season.name.trimmed().isEmpty())
        return QCoreApplication::translate("Season", "Give the season a name.");
    if (season.name.size() > NameWidth)
        return QCoreApplication::translate("Season", "The season's name is not accepted: at most %1 characters.").arg(NameWidth);
    if (season.year < MinYear || season.year > MaxYear)
        return wholeNumberRange(QCoreApplication::translate("Season", "The season's year"), MinYear, MaxYear);
    if (QString rules = rulesError(season.rules); !rules.isEmpty())
        return rules;
    if (season.races.isEmpty())
        return QCoreApplication::translate("Season", "Choose the races that count for the season.");
    // Each code must be 1 to 8 characters long and each date valid.
    for (qsizetype i = 0; i < season.races.size(); ++i) {
        const SeasonRace& race = season.races.at(i);
        if (race.liberCode.isEmpty() || race.liberCode.size() > 8 || !race.liberDate.isValid())
            return QStringLiteral("The race \"%1\" is not a race of the race list.").arg(race.title());
        // indexOf finds the first equal race, so a later duplicate is caught: for A, B, A the
        // check fails at index 2, where indexOf gives 0.
        if (season.races.indexOf(race) != i)
            return QCoreApplication::translate("Season", "The race %1 is counted twice.").arg(race.title());
    }
    return {};
}

std::optional<QList<SeasonRace>> parseRaceList(const QString& text, QString* error)
{
    // A code is 1 to 8 characters with no colon, comma or white space. The date must have the
    // YYYY-MM-DD shape and, as checked next, must also be a real date, so a day that does not
    // exist in its month fails.
    static const QRegularExpression item(QStringLiteral("^([^:,\\s]{1,8}):(\\d{4}-\\d{2}-\\d{2})$"));
    QList<SeasonRace> races;
    // An empty text splits into one empty item, which does not match, so an empty list is an
    // error.
    const QStringList items = text.split(QLatin1Char(','));
    for (const QString& raw : items) {
        const QRegularExpressionMatch m = item.match(raw.trimmed());
        const QDate date = m.hasMatch() ? QDate::fromString(m.captured(2), Qt::ISODate) : QDate();
        if (!date.isValid()) {
            if (error)
                *error = QStringLiteral("\"%1\" is not a race: give CODE:YYYY-MM-DD.").arg(raw.trimmed());
            return std::nullopt;
        }
        const SeasonRace race{m.captured(1), date};
        if (races.contains(race)) {
            if (error)
                *error = QCoreApplication::translate("Season", "The race %1 is given twice.").arg(race.title());
            return std::nullopt;
        }
        races << race;
    }
    // The order given does not matter; the result is always in racesInOrder.
    std::sort(races.begin(), races.end(), racesInOrder);
    return races;
}

QList<SeasonRace> clubRaces(const TdmZAVR& dm)
{
    // DISTINCT covers the code and the day part of LiberDate, so entries stored with different
    // times on the same day give one race.
    QSqlQuery q = dm.exec(QStringLiteral("SELECT DISTINCT LiberCode, date(LiberDate) FROM ZAVR_RaceData "
                                         "WHERE LiberCode IS NOT NULL AND date(LiberDate) IS NOT NULL"));
    QList<SeasonRace> races;
    while (q.next())
        races << SeasonRace{q.value(0).toString(), QDate::fromString(q.value(1).toString(), Qt::ISODate)};
    std::sort(races.begin(), races.end(), racesInOrder);
    return races;
}

QList<SeasonRace> unknownRaces(const TdmZAVR& dm, const QList<SeasonRace>& races)
{
    // known is a list, so each race is searched for linearly.
    const QList<SeasonRace> known = clubRaces(dm);
    QList<SeasonRace> unknown;
    for (const SeasonRace& race : races)
        if (!known.contains(race))
            unknown << race;
    return unknown;
}

QStringList seasonNames(const TdmZAVR& dm)
{
    if (!hasSeasonTables(dm))
        return {};
    return dm.texts(QStringLiteral("SELECT SeasonName FROM ZAVR_Season ORDER BY SeasonYear DESC, SeasonName"));
}

std::optional<Definition> findSeason(const TdmZAVR& dm, const QString& name)
{
    if (!hasSeasonTables(dm))
        return std::nullopt;
    // The name is compared exactly; a name that is not stored gives nothing.
    QSqlQuery q = dm.exec(QStringLiteral("SELECT SeasonID, SeasonName, SeasonYear, PrizeRatio, PrizeCap, MinPrizes "
                                         "FROM ZAVR_Season WHERE SeasonName = ?"),
                          {name});
    if (!q.next())
        return std::nullopt;
    Definition season;
    const int id = q.value(0).toInt();
    season.name = q.value(1).toString();
    season.year = q.value(2).toInt();
    season.rules = Rules{q.value(3).toInt(), q.value(4).toInt(), q.value(5).toInt()};
    QSqlQuery races = dm.exec(QStringLiteral("SELECT LiberCode, date(LiberDate) FROM ZAVR_SeasonRace WHERE SeasonID = ?"), {id});
    while (races.next())
        season.races << SeasonRace{races.value(0).toString(), QDate::fromString(races.value(1).toString(), Qt::ISODate)};
    // Stored race rows have no order of their own; sorting restores the order a Definition keeps.
    std::sort(season.races.begin(), season.races.end(), racesInOrder);
    return season;
}

void saveSeason(const TdmZAVR& dm, const Definition& season, const QString& storedName, const QDateTime& now)
{
    // Validation comes before the transaction, so a bad definition touches nothing.
    if (const QString error = definitionError(season); !error.isEmpty())
        throw CorvelError(error);
    TdmZAVR::Transaction tx(dm);
    // clash is the id of the season already holding the new name, if there is one.
    const QVariant clash = dm.scalar(QStringLiteral("SELECT SeasonID FROM ZAVR_Season WHERE SeasonName = ?"), {season.name});
    QVariant id;
    if (!storedName.isEmpty()) {
        id = dm.scalar(QStringLiteral("SELECT SeasonID FROM ZAVR_Season WHERE SeasonName = ?"), {storedName});
        if (id.isNull())
            throw CorvelError(QStringLiteral("The season \"%1\" is no longer there.").arg(storedName));
    }
    // Keeping a season's own name is allowed because the clash is the same SeasonID. The name is
    // refused when another season holds it, and when adding, when any season holds it.
    if (!clash.isNull() && (id.isNull() || clash.toInt() != id.toInt()))
        throw CorvelError(QStringLiteral("A season named \"%1\" exists already.").arg(season.name));
    const FieldValues values = {
        {QStringLiteral("SeasonName"), season.name},
        {QStringLiteral("SeasonYear"), season.year},
        {QStringLiteral("PrizeRatio"), season.rules.prizeRatio},
        {QStringLiteral("PrizeCap"), season.rules.cap},
        {QStringLiteral("MinPrizes"), season.rules.minPrizes},
        {QStringLiteral("Updatetime"), Formats::toDbDateTime(now)},
    };
    if (id.isNull()) {
        // A new id is the highest one plus 1, or 1 for an empty table, read inside the
        // transaction.
        id = dm.scalar(QStringLiteral("SELECT coalesce(max(SeasonID), 0) + 1 FROM ZAVR_Season"));
        FieldValues row = {{QStringLiteral("SeasonID"), id.toInt()}};
        row += values;
        dm.append(QStringLiteral("ZAVR_Season"), row);
    } else {
        dm.update(QStringLiteral("ZAVR_Season"), {QStringLiteral("SeasonID")}, {id.toInt()}, values);
        // The race list is replaced whole: the old rows are deleted here and every race is
        // inserted again below.
        dm.exec(QStringLiteral("DELETE FROM ZAVR_SeasonRace WHERE SeasonID = ?"), {id.toInt()});
    }
    for (const SeasonRace& race : season.races)
        dm.append(QStringLiteral("ZAVR_SeasonRace"), {{QStringLiteral("SeasonID"), id.toInt()},
                                                      {QStringLiteral("LiberCode"), race.liberCode},
                                                      {QStringLiteral("LiberDate"), Formats::toDbMidnight(race.liberDate)}});
    // A throw anywhere before this point leaves the transaction uncommitted.
    tx.commit();
}

void deleteSeason(const TdmZAVR& dm, const QString& name)
{
    TdmZAVR::Transaction tx(dm);
    // An unknown name deletes nothing, and the transaction is still committed.
    const QVariant id = dm.scalar(QStringLiteral("SELECT SeasonID FROM ZAVR_Season WHERE SeasonName = ?"), {name});
    if (!id.isNull()) {
        // The race rows go first, then the season row they refer to.
        dm.exec(QStringLiteral("DELETE FROM ZAVR_SeasonRace WHERE SeasonID = ?"), {id.toInt()});
        dm.exec(QStringLiteral("DELETE FROM ZAVR_Season WHERE SeasonID = ?"), {id.toInt()});
    }
    tx.commit();
}

}  // namespace Season
