/*
 * Reads coordinate texts into signed decimal degrees and turns pairs of them into distances.
 * ParseCoordinate trims the text and takes a hemisphere letter or "-" off either end for the sign.
 * It then splits the rest into degrees, minutes and seconds at separators, checks each part with
 * toNumber and sums them. LoftDistanceMetresMeasured parses the four coordinates of a loft and a
 * point and applies the measure it is given, and LoftDistanceMetres passes it CoordDistanceKm in
 * metres as that measure. The only state kept between calls is the compiled number pattern.
 */
#include "Coordinates.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <cmath>

namespace {

constexpr QChar DegreeSign(0x00B0);
constexpr QChar AcuteAccent(0x00B4);

// Trims spaces and control characters at both ends.
QString trimControls(const QString& text)
{
    // Every character up to U+0020 counts as blank here, so tabs and line breaks are dropped as
    // well as spaces.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 0x20)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 0x20)
        --last;
    return text.mid(first, last - first);
}

// A decimal number: optional leading spaces, an optional sign, digits with an optional "." and
// further digits, and an optional exponent; nothing after it, not even a line break.
bool toNumber(const QString& text, double& number)
{
    // The pattern allows spaces only at the front, so trailing spaces fail, as do an empty field
    // and a bare ".". A field left empty between two separators is therefore reported as invalid.
    static const QRegularExpression form(QStringLiteral("\\A *[+-]?\\d+(\\.\\d+)?([eE][+-]?\\d+)?\\z"));
    if (!form.match(text).hasMatch())
        return false;
    bool ok = false;
    number = text.trimmed().toDouble(&ok);
    return ok;
}

// The three sets differ: the degree sign can only end the degrees, the acute accent can only end a
// later field, and "'" is not skipped straight after the degrees.
bool isFirstSeparator(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\'') || c == QLatin1Char(',') || c == QLatin1Char(':') || c == DegreeSign;
}

bool isAfterFirstSeparator(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char(':') || c == DegreeSign || c == AcuteAccent;
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\'') || c == QLatin1Char(',') || c == QLatin1Char(':') || c == AcuteAccent;
}

}  // namespace

bool ParseCoordinate(const QString& text, double& value, QStringList* messages)
{
    // The value is zeroed first, so every false return leaves it at 0.
    value = 0;
    QString t = trimControls(text);
    if (t.isEmpty())
        return false;
    // "000" degrees with no minutes or seconds either is the coordinate left at zero: not given.
    // With minutes or seconds it is a place within a degree of the meridian or the equator.
    const bool zeroDegrees = t.mid(1, 3) == QLatin1String("000");

    double sign = 1;
    auto isMark = [](QChar c) {
        return c == QLatin1Char('-') || c == QLatin1Char('E') || c == QLatin1Char('N') || c == QLatin1Char('S')
               || c == QLatin1Char('W');
    };
    QChar mark;
    // Only one mark is taken: the front one when there is one, otherwise the back one. Lower-case
    // letters count through toUpper.
    if (isMark(t.front().toUpper())) {
        mark = t.front().toUpper();
        t.remove(0, 1);
    } else if (isMark(t.back().toUpper())) {
        mark = t.back().toUpper();
        t.chop(1);
    }
    if (mark == QLatin1Char('-') || mark == QLatin1Char('S') || mark == QLatin1Char('W'))
        sign = -1;

    // The added "," ends the last field at a separator, so the loop stores it like the others.
    // Fields never reached keep their defaults, so "121'23" gives 0 seconds.
    t += QLatin1Char(',');
    QString degreesText = QStringLiteral("0");
    QString minutesText = QStringLiteral("0");
    QString secondsText = QStringLiteral("0.0");
    int part = 0;
    qsizetype i = 0;
    while (i < t.size()) {
        const QChar c = t.at(i);
        // For "E121'23:24.33" the E is already gone. "'" ends the degrees "121", ":" ends the
        // minutes "23" and the added "," ends the seconds "24.33". Each time the consumed text is
        // cut away and i restarts at 0.
        if (part == 0 && isFirstSeparator(c)) {
            degreesText = t.left(i);
            t.remove(0, i + 1);
            while (!t.isEmpty() && isAfterFirstSeparator(t.front()))
                t.remove(0, 1);
            part = 1;
            i = 0;
        } else if (isSeparator(c)) {
            if (part == 1)
                minutesText = t.left(i);
            else if (part == 2)
                secondsText = t.left(i);
            t.remove(0, i + 1);
            while (!t.isEmpty() && isSeparator(t.front()))
                t.remove(0, 1);
            // Separators after the third field only raise part, and any later text is cut away
            // unread.
            ++part;
            i = 0;
        } else {
            ++i;
        }
    }

    const std::pair<const QString*, const char*> parts[] = {
        {&degreesText, "degrees"}, {&minutesText, "minutes"}, {&secondsText, "seconds"}};
    double numbers[3] = {0, 0, 0};
    for (int n = 0; n < 3; ++n) {
        if (!toNumber(*parts[n].first, numbers[n])) {
            if (messages)
                messages->append(QCoreApplication::translate("Races", "Invalid character in %1 field in string %2")
                                     .arg(QLatin1String(parts[n].second), text));
            return false;
        }
    }
    if (zeroDegrees && numbers[0] == 0 && numbers[1] == 0 && numbers[2] == 0)
        return false;
    // For "E121'23:24.33": 23/60 + 121 + 24.33/3600 = 0.383333 + 121 + 0.006758 ≈ 121.390092.
    value = (numbers[1] / 60 + numbers[0] + numbers[2] / 3600) * sign;
    return true;
}

double CoordDistanceKm(double loftLon, double loftLat, double pointLon, double pointLat)
{
    // pi rounded to nine decimals, over 180; the kilometre factors are fixed decimal values.
    constexpr double k = 0.0174532925222222222;
    constexpr double kmPerDegreeLon = 111.3200144;
    constexpr double kmPerDegreeLat = 110.9481458;
    // The longitude factor is scaled by the cosine of each latitude, and the two are averaged.
    // With both latitudes at 0, a 1-degree longitude difference gives 111.32 km.
    const double x = (std::cos(loftLat * k) * kmPerDegreeLon + std::cos(pointLat * k) * kmPerDegreeLon)
                     * (loftLon - pointLon) / 2;
    const double y = kmPerDegreeLat * (loftLat - pointLat);
    return std::sqrt(x * x + y * y);
}

int LoftDistanceMetres(const QString& loftLon, const QString& loftLat, const QString& pointLon,
                       const QString& pointLat, QStringList* messages)
{
    // A lambda without captures converts to the MetresBetween function pointer.
    const auto clubFormula = [](double lon, double lat, double pLon, double pLat) {
        return CoordDistanceKm(lon, lat, pLon, pLat) * 1000;
    };
    return LoftDistanceMetresMeasured(loftLon, loftLat, pointLon, pointLat, clubFormula, messages);
}

int LoftDistanceMetresMeasured(const QString& loftLon, const QString& loftLat, const QString& pointLon,
                               const QString& pointLat, MetresBetween measure, QStringList* messages)
{
    // This is tested on the raw text, before ParseCoordinate trims it.
    if (loftLat.startsWith(QLatin1Char(' ')))
        return 0;
    double lat = 0;
    double lon = 0;
    double pLat = 0;
    double pLon = 0;
    // Parsing stops at the first coordinate that fails, in the order loft latitude, loft
    // longitude, point latitude, point longitude, so each call appends at most one message.
    if (!ParseCoordinate(loftLat, lat, messages) || !ParseCoordinate(loftLon, lon, messages)
        || !ParseCoordinate(pointLat, pLat, messages) || !ParseCoordinate(pointLon, pLon, messages))
        return 0;
    const double metres = std::trunc(measure(lon, lat, pLon, pLat));
    // The test is written as a negated range so that a not-a-number result, which fails every
    // comparison, also gives 0.
    if (!(metres >= 0 && metres <= 2147483647.0))
        return 0;
    return static_cast<int>(metres);
}
