/*
 * Works out a pigeon's flying seconds between liberation and arrival. On different days only
 * daylight counts, taken from the race's sunrise and sunset rows. It also lists the days whose sun
 * rows are missing, and formats flying times and speeds. The two CalcuateSecs overloads share one
 * rule, and the database one reads sun rows only when they are needed.
 */
#include "FlightTime.h"

#include "Formats.h"
#include "TdmZAVR.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace FlightTime {
QList<SunRow> readSunRowsByDay(const TdmZAVR& dm, const QString& raceCode)
{
    QList<SunRow> rows;
    QSqlQuery q = dm.exec(QStringLiteral("SELECT RaceDate, SunSet, SunRise FROM ZAVR_SunSet_SunRise "
                                         "WHERE RaceCode = ? ORDER BY RaceDate"),
                          {raceCode});
    while (q.next())
        rows.append({Formats::fromDbDate(q.value(0)), Formats::fromDbTime(q.value(1)), Formats::fromDbTime(q.value(2))});
    return rows;
}

QDateTime liberationMoment(const QVariant& liberDate, const QVariant& liberTime)
{
    const QDate date = Formats::fromDbDate(liberDate);
    const QTime time = Formats::fromDbTime(liberTime);
    if (!date.isValid() || !time.isValid())
        return {};
    return Formats::toWholeSecond(Formats::moment(date, time));
}

qint64 ClockVariationSecs(const QDateTime& masterTime, const QDateTime& clockTime)
{
    if (!masterTime.isValid() || !clockTime.isValid())
        return 0;
    // A clock 1.5 s ahead gives 1, and one 1.5 s behind gives -1.
    return Formats::msecsBetween(masterTime, clockTime) / 1000;  // integer division truncates toward zero
}

qint64 CalcuateSecs(qint64 clockVariationSecs, const QDateTime& arrival, const QDateTime& liberation,
                    const QList<SunRow>& sunRows, Variant variant)
{
    if (!arrival.isValid() || !liberation.isValid())
        return 0;
    const QDate libDay = liberation.date();
    const QDate backDay = arrival.date();
    qint64 totalMs = 0;
    if (libDay == backDay) {
        totalMs = Formats::msecsBetween(liberation, arrival);
    } else {
        // Across days both times are cut to whole seconds before the daylight spans are measured.
        const QTime arrivalTime = Formats::toWholeSecond(arrival).time();
        const QTime liberationTime = Formats::toWholeSecond(liberation).time();
        // Each row adds its own span, so two rows for the same day both count, and a day without a
        // row adds nothing. Example: liberation at 18:00:00 with sunset at 21:00:00 adds 10800 s,
        // and arrival the next day at 07:00:00 with sunrise at 05:00:00 adds 7200 s, for 18000 s.
        for (const SunRow& row : sunRows) {
            if (!row.day.isValid())
                continue;
            if (row.day == backDay) {
                if (row.sunRise.isValid())
                    totalMs += row.sunRise.msecsTo(arrivalTime);
            } else if (row.day == libDay) {
                if (row.sunSet.isValid())
                    totalMs += liberationTime.msecsTo(row.sunSet);
            } else if (row.day > libDay && row.day < backDay) {
                if (row.sunRise.isValid() && row.sunSet.isValid())
                    totalMs += row.sunRise.msecsTo(row.sunSet);
            }
        }
    }
    // The total is made whole seconds first, then tested.
    if (variant == Variant::HandEntry) {
        const qint64 total = totalMs / 1000;  // truncated toward zero
        if (total == 0)
            return 0;
        return total - clockVariationSecs;
    }
    // Nearest whole second, halves away from zero.
    const qint64 total = totalMs / 1000 + ((totalMs % 1000) * 2) / 1000;
    if (total <= 0)
        return 0;
    // The variation is taken off after the test, so the result can still be zero or negative.
    return total - clockVariationSecs;
}

qint64 CalcuateSecs(const TdmZAVR& dm, qint64 clockVariationSecs, const QDateTime& arrival,
                    const QDateTime& liberation, const QString& raceCode, Variant variant)
{
    QList<SunRow> rows;
    // Sun rows matter only across days, so a same-day flight never reaches the database.
    if (arrival.isValid() && liberation.isValid() && arrival.date() != liberation.date())
        rows = readSunRowsByDay(dm, raceCode);
    return CalcuateSecs(clockVariationSecs, arrival, liberation, rows, variant);
}

QList<QDate> missingSunDays(const QList<SunRow>& sunRows, const QDate& liberationDay, const QDate& arrivalDay)
{
    QList<QDate> missing;
    if (!liberationDay.isValid() || !arrivalDay.isValid() || arrivalDay <= liberationDay)
        return missing;
    for (QDate day = liberationDay; day <= arrivalDay; day = day.addDays(1)) {
        // From liberation on day 1 to arrival on day 3: day 1 needs a sunset, day 2 needs both,
        // and day 3 needs a sunrise.
        const bool needsSunSet = day < arrivalDay;
        const bool needsSunRise = day > liberationDay;
        const bool found = std::any_of(sunRows.cbegin(), sunRows.cend(), [&](const SunRow& row) {
            return row.day == day && (!needsSunSet || row.sunSet.isValid()) && (!needsSunRise || row.sunRise.isValid());
        });
        if (!found)
            missing.append(day);
    }
    return missing;
}

QList<QDate> missingRaceSunDays(const QList<SunRow>& sunRows, const QDate& liberationDay)
{
    // This checks every day of the race's closing window, whether or not any pigeon arrived on it.
    return missingSunDays(sunRows, liberationDay, liberationDay.addDays(RaceClosingDays));
}

QString missingSunDaysMessage(const QString& raceCode, QList<QDate> days)
{
    if (days.isEmpty())
        return {};
    // The dates are sorted and duplicates removed, so each day is named once.
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    QStringList texts;
    for (const QDate& day : days)
        texts << Formats::shortDate(day);
    return QStringLiteral("Race %1 has no sunrise and sunset for %2: an arrival after the day of liberation gets no flying "
                          "time and no speed until the sun rows of those days are entered and the arrival is saved or "
                          "read again.")
        .arg(raceCode, texts.join(QStringLiteral(", ")));
}

QString FlyTimeText(qint64 seconds)
{
    // The fields are not padded: 3725 seconds gives "1:2:5".
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60 - hours * 60;
    const qint64 secs = seconds - hours * 3600 - minutes * 60;
    return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes).arg(secs);
}

double SpeedPerMinute(qint64 distance, qint64 seconds)
{
    if (distance < 1 || seconds < 1)
        return 0.0;
    // For example, 1000 over 120 seconds gives 500 per minute.
    return static_cast<double>(distance) / static_cast<double>(seconds) * 60.0;
}

double storedSpeed(double speed)
{
    if (!std::isfinite(speed))
        return 0.0;
    // The correctly rounded three-decimal text of the number, read back; no locale takes part.
    return QString::number(speed, 'f', 3).toDouble();
}

}  // namespace FlightTime
