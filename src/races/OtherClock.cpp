/*
 * Reads and writes the arrivals typed in by hand for one race, for members whose pigeons were
 * timed on another clock. Rows of a race are matched by liberation code and by date() on both
 * sides of LiberDate, so only the calendar day counts. saveArrival checks its inputs and computes,
 * through flightOf, the arrival's flight and that of each arrival to recompute before it opens the
 * transaction. It then writes the clock check row, the recomputed entries and the arrival's own
 * entry, and commits. arrivalsWithOtherVariation decides which other arrivals the view may offer
 * for recomputation.
 */
#include "OtherClock.h"

#include "CorvelError.h"
#include "FlightTime.h"
#include "Formats.h"
#include "RaceLogic.h"
#include "RowSetModel.h"
#include "TdmZAVR.h"

#include <QCoreApplication>

namespace OtherClock {
namespace {

// The key text of the liberation date; saveArrival writes this same text into LiberDate when it
// appends a row.
QString raceDate(const Race& race)
{
    return raceDateKey(race.liberDate);
}

// Backslash is escaped first so the escapes added next for % and _ are not doubled, and a leading
// % matches any start; "1_2" gives "%1\_2". An empty ending gives "%", which matches every ring.
// The query must declare ESCAPE '\' for the escapes to work.
QString likeEnding(const QString& ending)
{
    QString escaped = ending;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + escaped;
}

// The short date and the long time, as arrival texts are stored.
QString momentText(const QDateTime& moment)
{
    const QDateTime whole = Formats::toWholeSecond(moment);
    return Formats::shortDate(whole.date()) + QLatin1Char(' ') + Formats::longTime(whole.time());
}

// Lookup keys: one clock check row per race and loft, one entry row per race and ring.
const QStringList RaceClockKey = {QStringLiteral("LiberCode"), QStringLiteral("LiberDate"), QStringLiteral("LoftNo")};
const QStringList RaceEntryKey = {QStringLiteral("LiberCode"), QStringLiteral("LiberDate"), QStringLiteral("PRingNo")};

}  // namespace

// Every member in rowid order; a null name reads as an empty string.
QList<Member> members(const TdmZAVR& dm)
{
    QList<Member> out;
    QSqlQuery q = dm.exec(QStringLiteral("SELECT LoftNo, LoftName FROM ZAVR_LoftData ORDER BY rowid"));
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString()});
    return out;
}

QStringList memberRings(const TdmZAVR& dm, const QString& loftNo, const QString& ending)
{
    return dm.texts(QStringLiteral("SELECT PRingNo FROM ZAVR_PigData WHERE LoftNo = ? AND PRingNo LIKE ? ESCAPE '\\'"),
                    {loftNo, likeEnding(ending)});
}

// The arrival comes from a correlated subquery, so every pigeon of the loft appears once, with a
// null BackTime when it has no entry. The parameters follow the placeholders: code and date for
// the subquery first, then the loft.
void loadMemberArrivals(const TdmZAVR& dm, const Race& race, const QString& loftNo, RowSetModel& rows)
{
    QSqlQuery q = dm.exec(QStringLiteral("SELECT a.PRingNo, (SELECT b.BackTime FROM ZAVR_PigRaceData b "
                                         "WHERE b.LiberCode = ? AND date(b.LiberDate) = date(?) AND b.PRingNo = a.PRingNo) AS BackTime "
                                         "FROM ZAVR_PigData a WHERE a.LoftNo = ? ORDER BY a.PRingNo"),
                          {race.liberCode, raceDate(race), loftNo});
    rows.setQueryResult(q);
}

// Empty when the loft has no check row for the race; callers test each of the three times with
// isValid before they use it.
std::optional<ClockTimes> storedClockTimes(const TdmZAVR& dm, const Race& race, const QString& loftNo)
{
    const auto row = dm.locate(QStringLiteral("ZAVR_RaceClockTime"), RaceClockKey, {race.liberCode, raceDate(race), loftNo});
    if (!row)
        return std::nullopt;
    return ClockTimes{Formats::fromDbDateTime(row->value(QStringLiteral("DLMarkedTime"))),
                      Formats::fromDbDateTime(row->value(QStringLiteral("ULMasterTime"))),
                      Formats::fromDbDateTime(row->value(QStringLiteral("ULClockTime")))};
}

// BackTime IS NOT NULL turns an entry without an arrival into no row, so a null scalar means no
// arrival. A text that does not read as short date and long time throws instead of coming back
// empty.
std::optional<QDateTime> storedArrival(const TdmZAVR& dm, const Race& race, const QString& ringNo)
{
    const QVariant text = dm.scalar(QStringLiteral("SELECT BackTime FROM ZAVR_PigRaceData WHERE LiberCode = ? "
                                                   "AND date(LiberDate) = date(?) AND PRingNo = ? AND BackTime IS NOT NULL"),
                                    {race.liberCode, raceDate(race), ringNo});
    if (text.isNull())
        return std::nullopt;
    const QDateTime moment = Formats::readShortDateLongTime(text.toString());
    if (!moment.isValid())
        throw CorvelError(QCoreApplication::translate("Races", "'%1' is not a valid date and time").arg(text.toString()));
    return moment;
}

// The field names match the columns that loadMemberArrivals selects.
GridColumns arrivalColumns()
{
    return {{QStringLiteral("PRingNo"), QStringLiteral("Ring ")}, {QStringLiteral("BackTime"), QStringLiteral("Time")}};
}

// Both moments are truncated to the second before msecsBetween, so liberation 14:00:00.900 and
// arrival 14:00:00.100 differ by 0 ms and the arrival is not before. An invalid moment answers
// false; saveArrival then refuses it with its own error.
bool arrivesBeforeLiberation(const QDateTime& arrival, const QDateTime& liberation)
{
    if (!arrival.isValid() || !liberation.isValid())
        return false;
    return Formats::msecsBetween(Formats::toWholeSecond(liberation), Formats::toWholeSecond(arrival)) < 0;
}

QString arrivalBeforeLiberationDetail(const QDateTime& arrival, const QDateTime& liberation)
{
    return QCoreApplication::translate("Races", "arrival %1, liberation %2").arg(momentText(arrival), momentText(liberation));
}

QString arrivalBeforeLiberationQuestion(const QDateTime& arrival, const QDateTime& liberation)
{
    return QCoreApplication::translate("Races", "The arrival is before the liberation (%1). Save it anyway?")
        .arg(arrivalBeforeLiberationDetail(arrival, liberation));
}

namespace {

// The clock variation of the check times as this view stores them, to the second.
qint64 variationOf(const ClockTimes& times)
{
    return FlightTime::ClockVariationSecs(Formats::toWholeSecond(times.master), Formats::toWholeSecond(times.member));
}

// An arrival's flying time, speed and distance, the race's sun rows read when the flight spans
// several days.
SavedArrival flightOf(const TdmZAVR& dm, const Race& race, int distance, qint64 variation, const QDateTime& arrivalMoment)
{
    SavedArrival flight;
    flight.backTime = momentText(arrivalMoment);
    flight.distance = distance;
    QList<FlightTime::SunRow> sunRows;
    // Sun rows are read only for a flight over several days. For a same-day arrival the list stays
    // empty, CalcuateSecs takes the plain difference and missingSunDays gives none.
    if (arrivalMoment.date() != race.liberation.date())
        sunRows = FlightTime::readSunRowsByDay(dm, race.raceCode);
    // The variation is taken off inside CalcuateSecs: 3730 s flown with the member clock 5 s ahead
    // gives 3725 s, so the text is "1:2:5".
    flight.seconds = FlightTime::CalcuateSecs(variation, arrivalMoment, race.liberation, sunRows, FlightTime::Variant::HandEntry);
    flight.flyTime = FlightTime::FlyTimeText(flight.seconds);
    // The distance is in yards, so 60000 yards over 3600 s gives 1000 per minute, rounded to three
    // decimals for FlySpeed. A distance or time below 1 gives 0.
    flight.speed = FlightTime::storedSpeed(FlightTime::SpeedPerMinute(flight.distance, flight.seconds));
    flight.missingSunDays = FlightTime::missingSunDays(sunRows, race.liberation.date(), arrivalMoment.date());
    return flight;
}

}  // namespace

QStringList arrivalsWithOtherVariation(const TdmZAVR& dm, const Race& race, const QString& loftNo, const QString& ringNo,
                                       const ClockTimes& times)
{
    const std::optional<ClockTimes> stored = storedClockTimes(dm, race, loftNo);
    // Nothing is listed unless the stored and the given check times are all valid and their
    // variations differ. Stored master 18:00:00 and clock 18:00:05 give 5 s; new times 18:00:00
    // and 18:00:08 give 8 s, so the other arrivals are listed.
    if (!stored || !stored->master.isValid() || !stored->member.isValid() || !times.master.isValid() || !times.member.isValid()
        || variationOf(*stored) == variationOf(times))
        return {};
    // The join keeps only this loft's pigeons. The ring being saved is left out because
    // saveArrival computes it anyway. TimeVari IS NULL keeps only the entries typed in by hand.
    return dm.texts(QStringLiteral("SELECT e.PRingNo FROM ZAVR_PigRaceData e JOIN ZAVR_PigData p ON p.PRingNo = e.PRingNo "
                                   "WHERE e.LiberCode = ? AND date(e.LiberDate) = date(?) AND p.LoftNo = ? AND e.PRingNo <> ? "
                                   "AND e.BackTime IS NOT NULL AND e.TimeVari IS NULL ORDER BY e.PRingNo"),
                    {race.liberCode, raceDate(race), loftNo, ringNo});
}

QString recomputeQuestion(qsizetype count)
{
    return QStringLiteral("The clock check times of this member changed. Recompute the flying times of the %1 other "
                          "arrival(s) typed in for this race with the new clock variation?")
        .arg(count);
}

SavedArrival saveArrival(const TdmZAVR& dm, const Race& race, const QString& loftNo, const QString& ringNo,
                         const ClockTimes& times, const QDateTime& arrival, const QStringList& recompute)
{
    // Every check runs before any read or write and throws a message for the view; a ring of only
    // spaces counts as none.
    if (loftNo.isEmpty())
        throw CorvelError(QCoreApplication::translate("Races", "Please choose the member first."));
    if (ringNo.trimmed().isEmpty())
        throw CorvelError(QCoreApplication::translate("Races", "Please choose the ring whose arrival is entered."));
    // All four moments must be valid, although only master and member enter the variation; marked
    // is stored as it is.
    for (const QDateTime* moment : {&times.marked, &times.master, &times.member, &arrival})
        if (!moment->isValid())
            throw CorvelError(QCoreApplication::translate("Races", "A date or time of the arrival or the clock check is not valid."));
    if (!race.liberation.isValid())
        throw CorvelError(QCoreApplication::translate("Races", "The race has no valid liberation date and time."));

    // The distance is the Yards column of the loft's row for the point. With no row the scalar is
    // null and toInt gives 0, so the speed comes out 0.
    const int distance = dm.scalar(QStringLiteral("SELECT Yards FROM ZAVR_LoftLibPointDist WHERE LiberCode = ? AND LoftNo = ?"),
                                   {race.liberCode, loftNo})
                             .toInt();
    const qint64 variation = variationOf(times);
    // One variation and one distance serve this arrival and every recomputed one, so all of them
    // take the new check times.
    SavedArrival saved = flightOf(dm, race, distance, variation, Formats::toWholeSecond(arrival));
    // The other arrivals to compute anew, worked out before anything is written.
    QList<std::pair<QString, SavedArrival>> recomputed;
    // Each listed ring is read again. The ring being saved is skipped, and a ring whose arrival
    // has gone is dropped without error. An unreadable stored arrival throws here, before the
    // transaction opens, so nothing is written.
    for (const QString& other : recompute) {
        if (other == ringNo)
            continue;
        if (const std::optional<QDateTime> stored = storedArrival(dm, race, other))
            recomputed.append({other, flightOf(dm, race, distance, variation, *stored)});
    }

    // The writes below run inside tx and are kept together only when commit is reached.
    TdmZAVR::Transaction tx(dm);
    const FieldValues clock = {{QStringLiteral("DLMarkedTime"), Formats::toDbDateTime(Formats::toWholeSecond(times.marked))},
                               {QStringLiteral("ULMasterTime"), Formats::toDbDateTime(Formats::toWholeSecond(times.master))},
                               {QStringLiteral("ULClockTime"), Formats::toDbDateTime(Formats::toWholeSecond(times.member))}};
    const QVariantList clockKey = {race.liberCode, raceDate(race), loftNo};
    // The check times are upserted: found by race and loft, then either updated in place or
    // appended along with the key fields.
    if (dm.locate(QStringLiteral("ZAVR_RaceClockTime"), RaceClockKey, clockKey)) {
        dm.update(QStringLiteral("ZAVR_RaceClockTime"), RaceClockKey, clockKey, clock);
    } else {
        dm.append(QStringLiteral("ZAVR_RaceClockTime"), FieldValues{{QStringLiteral("LiberCode"), race.liberCode},
                                                                    {QStringLiteral("LiberDate"), raceDate(race)},
                                                                    {QStringLiteral("LoftNo"), loftNo}}
                                                            + clock);
    }
    const FieldValues entry = {{QStringLiteral("BackTime"), saved.backTime},
                               {QStringLiteral("FlyTime"), saved.flyTime},
                               {QStringLiteral("FlySpeed"), saved.speed},
                               {QStringLiteral("Dist"), saved.distance}};
    // Recomputed entries get only new FlyTime, FlySpeed and Dist; their BackTime stays as stored.
    for (const auto& [other, flight] : recomputed)
        dm.update(QStringLiteral("ZAVR_PigRaceData"), RaceEntryKey, {race.liberCode, raceDate(race), other},
                  {{QStringLiteral("FlyTime"), flight.flyTime},
                   {QStringLiteral("FlySpeed"), flight.speed},
                   {QStringLiteral("Dist"), flight.distance}});
    const QVariantList entryKey = {race.liberCode, raceDate(race), ringNo};
    // The arrival's entry is upserted the same way, and an appended entry also carries ClubID.
    if (dm.locate(QStringLiteral("ZAVR_PigRaceData"), RaceEntryKey, entryKey)) {
        dm.update(QStringLiteral("ZAVR_PigRaceData"), RaceEntryKey, entryKey, entry);
    } else {
        dm.append(QStringLiteral("ZAVR_PigRaceData"), FieldValues{{QStringLiteral("ClubID"), race.clubId},
                                                                  {QStringLiteral("LiberCode"), race.liberCode},
                                                                  {QStringLiteral("LiberDate"), raceDate(race)},
                                                                  {QStringLiteral("PRingNo"), ringNo}}
                                                          + entry);
    }
    tx.commit();
    // The view warns about the missing sun days this result carries.
    return saved;
}

}  // namespace OtherClock
