/*
 * Implements the fixed formats. toQtFormat translates the program's letter patterns into Qt
 * date-time formats for formatDateTime and formatDate, while the short date, long time and storage
 * forms use fixed Qt format strings directly. Numbers are printed through one English (United
 * States) locale. The readers take typed or stored texts apart piece by piece and join a date and
 * a time through moment().
 */
#include "Formats.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace Formats {
namespace {

const QLocale& numberLocale()
{
    // English (United States) always uses "," for thousands and "." for decimals.
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// Counts how many characters from `from` on equal `c` when lowercased; callers pass `c` already
// lowercased, so runs ignore case.
int runLength(const QString& text, qsizetype from, QChar c)
{
    int n = 0;
    while (from + n < text.size() && text.at(from + n).toLower() == c)
        ++n;
    return n;
}

// Qt quotes literal text with single quotes and writes an embedded quote as two; an empty literal
// adds nothing, so no stray "''" appears.
void appendQuoted(QString& out, const QString& literal)
{
    if (literal.isEmpty())
        return;
    QString escaped = literal;
    escaped.replace(QLatin1Char('\''), QLatin1String("''"));
    out += QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

}  // namespace

QString toQtFormat(const QString& pattern)
{
    QString out;
    QString literal;
    // Set by an hour token so that a following "m" run means minutes. Separators and quoted text
    // do not reset it, so "hh:mm" gives "HH':'mm".
    bool afterHour = false;
    qsizetype i = 0;
    auto flushLiteral = [&] {
        appendQuoted(out, literal);
        literal.clear();
    };
    while (i < pattern.size()) {
        const QChar ch = pattern.at(i);
        const QChar lower = ch.toLower();
        // The quoted text joins the pending literal. An unclosed quote takes the rest of the
        // pattern.
        if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
            const qsizetype end = pattern.indexOf(ch, i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            literal += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const int n = runLength(pattern, i, lower);
        QString token;
        if (lower == QLatin1Char('y')) {
            // "yyy" counts as four digits as well.
            token = n >= 3 ? QStringLiteral("yyyy") : QStringLiteral("yy");
            afterHour = false;
        } else if (lower == QLatin1Char('d')) {
            // Five or more "d" expand to the short date, giving "yyyy'/'MM'/'dd". Three or four
            // give "dd", since weekday names are not produced.
            if (n >= 5) {
                token = toQtFormat(QString::fromLatin1(ShortDatePattern));
            } else {
                token = n >= 2 ? QStringLiteral("dd") : QStringLiteral("d");
            }
            afterHour = false;
        } else if (lower == QLatin1Char('m')) {
            if (afterHour)
                token = n >= 2 ? QStringLiteral("mm") : QStringLiteral("m");
            else
                token = n >= 2 ? QStringLiteral("MM") : QStringLiteral("M");
            afterHour = false;
        } else if (lower == QLatin1Char('n')) {
            token = n >= 2 ? QStringLiteral("mm") : QStringLiteral("m");
            afterHour = false;
        } else if (lower == QLatin1Char('h')) {
            token = n >= 2 ? QStringLiteral("HH") : QStringLiteral("H");
            afterHour = true;
        } else if (lower == QLatin1Char('s')) {
            token = n >= 2 ? QStringLiteral("ss") : QStringLiteral("s");
            afterHour = false;
        } else if (lower == QLatin1Char('z')) {
            // Any run of "z" gives Qt's three-digit milliseconds.
            token = QStringLiteral("zzz");
            afterHour = false;
        } else if (lower == QLatin1Char('t') && n >= 2) {
            token = toQtFormat(QString::fromLatin1(LongTimePattern));
            afterHour = false;
        } else if (lower == QLatin1Char('c') && n == 1) {
            token = toQtFormat(QStringLiteral("ddddd tt"));
            afterHour = false;
        } else {
            // Letters without a meaning here are quoted, so Qt does not read them as its own
            // letters (such as "a" for AM/PM).
            literal += pattern.mid(i, n > 0 ? n : 1);
            i += n > 0 ? n : 1;
            continue;
        }
        // The pending literal is written before the token, which keeps the pattern's order.
        flushLiteral();
        out += token;
        i += n;
    }
    flushLiteral();
    return out;
}

QString formatDateTime(const QString& pattern, const QDateTime& moment)
{
    if (!moment.isValid())
        return {};
    // A plain "c" goes to dateTimeC, which drops the time at midnight; the "ddddd tt" expansion in
    // toQtFormat always prints a time.
    if (pattern == QLatin1String("c"))
        return dateTimeC(moment);
    return moment.toString(toQtFormat(pattern));
}

QString formatDate(const QString& pattern, const QDate& date)
{
    if (!date.isValid())
        return {};
    // Formatted through a moment at midnight, so any time letters in the pattern print zeros.
    return moment(date, QTime(0, 0)).toString(toQtFormat(pattern));
}

QString shortDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

QString longTime(const QTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString dateTimeC(const QDateTime& moment)
{
    if (!moment.isValid())
        return {};
    // Only an exact midnight with zero milliseconds drops the time.
    if (moment.time() == QTime(0, 0))
        return shortDate(moment.date());
    return shortDate(moment.date()) + QLatin1Char(' ') + longTime(moment.time());
}

QString formatNumber(double value, int decimals)
{
    // NaN and infinities print as an empty text.
    if (!std::isfinite(value))
        return {};
    // A value that rounds to zero prints as "0.00", never "-0.00".
    if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals))
        value = 0.0;
    return numberLocale().toString(value, 'f', decimals);
}

QString formatNumberWidth(double value, int width, int decimals)
{
    // rightJustified pads but never truncates, so a wider number keeps all of its characters.
    return formatNumber(value, decimals).rightJustified(width, QLatin1Char(' '));
}

QDateTime toWholeSecond(const QDateTime& dateTime)
{
    const QTime t = dateTime.time();
    // Building a new time from hour, minute and second drops the milliseconds rather than rounding
    // them.
    return moment(dateTime.date(), QTime(t.hour(), t.minute(), t.second()));
}

QDate readShortDate(const QString& text, QString* reason)
{
    // The anchored pattern must match the whole trimmed text and the year must have exactly four
    // digits, so year 0 can only come from "0000".
    static const QRegularExpression form(QRegularExpression::anchoredPattern(QStringLiteral("(\\d{4})/(\\d{1,2})/(\\d{1,2})")));
    static const char* const monthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
    auto refuse = [&](const QString& why) {
        if (reason)
            *reason = why;
        return QDate();
    };
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return refuse(QStringLiteral("Enter a date as yyyy/mm/dd."));
    const QRegularExpressionMatch parts = form.match(typed);
    if (!parts.hasMatch())
        return refuse(QStringLiteral("\"%1\" is not a date: enter it as yyyy/mm/dd.").arg(typed));
    const int year = parts.captured(1).toInt();
    const int month = parts.captured(2).toInt();
    const int day = parts.captured(3).toInt();
    if (year < 1)
        return refuse(QStringLiteral("\"%1\" is not a date: there is no year 0.").arg(typed));
    if (month < 1 || month > 12)
        return refuse(QStringLiteral("\"%1\" is not a date: there is no month %2.").arg(typed).arg(month));
    // Checked only after the month is known to be 1 to 12, which also keeps monthNames[month - 1]
    // in range: "2026/02/30" is refused because February 2026 has 28 days.
    const int days = QDate(year, month, 1).daysInMonth();
    if (day < 1 || day > days)
        return refuse(QStringLiteral("\"%1\" is not a date: %2 %3 has %4 days.")
                          .arg(typed, QLatin1String(monthNames[month - 1]))
                          .arg(year)
                          .arg(days));
    // Clearing the reason on success means a caller reusing one string never sees an old message.
    if (reason)
        reason->clear();
    return QDate(year, month, day);
}

QDateTime readShortDateLongTime(const QString& text)
{
    // The first blank splits the date from the time, and the time must be exactly "HH:mm:ss".
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return {};
    const QTime time = QTime::fromString(text.mid(blank + 1), QStringLiteral("HH:mm:ss"));
    return moment(readShortDate(text.left(blank)), time);
}

QString toDbDateTime(const QDateTime& moment)
{
    return moment.isValid() ? moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

QString toDbMoment(const QDateTime& moment)
{
    // A whole second stores the same text as toDbDateTime: 07:15:30.250 on 2024/07/19 gives
    // "2024-07-19 07:15:30.250", but 07:15:30.000 gives "2024-07-19 07:15:30".
    if (!moment.isValid() || moment.time().msec() == 0)
        return toDbDateTime(moment);
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QString toDbDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString toDbMidnight(const QDate& date)
{
    return toDbDateTime(moment(date, QTime(0, 0)));
}

QString toDbTime(const QTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QDateTime fromDbDateTime(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDateTime)
        return asMoment(value.toDateTime());
    // The date and the time of day are read apart, so that no time zone takes part.
    const QString text = value.toString().trimmed();
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    // A text of exactly ten characters is a date alone, read as its midnight.
    if (text.size() == 10)
        return moment(date, QTime(0, 0));
    // Past the date, the eleventh character must be a blank or "T", as in "2024-07-19 07:15:30" or
    // "2024-07-19T07:15:30".
    if (text.size() < 10 || (text.at(10) != QLatin1Char(' ') && text.at(10) != QLatin1Char('T')))
        return {};
    const QString timeText = text.mid(11);
    // The forms are tried in this order, so "07:15:30.600" fails the first form and is read by the
    // second, and "07:15" by the third.
    for (const char* form : {"HH:mm:ss", "HH:mm:ss.zzz", "HH:mm"}) {
        const QTime time = QTime::fromString(timeText, QString::fromLatin1(form));
        if (time.isValid())
            return moment(date, time);
    }
    return {};
}

QDate fromDbDate(const QVariant& value)
{
    return fromDbDateTime(value).date();
}

QTime fromDbTime(const QVariant& value)
{
    if (value.isNull())
        return {};
    // A time stored alone ("07:15:30") is tried first; if that fails, the time part of a stored
    // date-time is used.
    const QTime time = QTime::fromString(value.toString().trimmed(), QStringLiteral("HH:mm:ss"));
    if (time.isValid())
        return time;
    return fromDbDateTime(value).time();
}

}  // namespace Formats
