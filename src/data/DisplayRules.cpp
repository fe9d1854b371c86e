/*
 * Turns stored database values into the texts that grids and reports show, mostly through the
 * fixed formats of Formats, and builds lookups so that screens with many rows read names once
 * instead of querying per row. LoftNameLookup and ColourNameLookup fill their hash in the
 * constructor from rows read in rowid order, keeping the first name for each key. RingPartsLookup
 * starts empty, is filled by add() while rows are read, and joins a ring's parts only when text()
 * is asked for it.
 */
#include "DisplayRules.h"

#include "Formats.h"
#include "TdmZAVR.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace DisplayRules {

QString distanceText(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    // The number is rounded to two decimals and then cut at the point, so 1234.99 gives "1,234.99"
    // and then "1,234", while 1234.996 rounds up to "1,235.00" and then "1,235".
    const QString text = Formats::formatNumber(value.toDouble(), 2);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    return dot < 0 ? text : text.left(dot);
}

QString memberName(const TdmZAVR& dm, const QVariant& loftNo)
{
    if (loftNo.isNull() || !loftNo.isValid())
        return {};
    // LIMIT 1 takes a single row when several share the number; no ORDER BY fixes which one.
    return dm.scalar(QStringLiteral("SELECT LoftName FROM ZAVR_LoftData WHERE LoftNo = ? LIMIT 1"), {loftNo.toString()})
        .toString();
}

QString dateTimeText(const QVariant& moment)
{
    if (moment.isNull() || !moment.isValid())
        return {};
    const QDateTime value = Formats::fromDbDateTime(moment);
    // A stored text that Formats cannot read is shown as it stands rather than hidden.
    return value.isValid() ? Formats::dateTimeC(value) : moment.toString();
}

QString dateText(const QVariant& moment)
{
    // No null check is needed here: fromDbDate gives an invalid date for null or unreadable input,
    // and shortDate turns that into an empty text.
    return Formats::shortDate(Formats::fromDbDate(moment));
}

QString timeOfDayText(const QVariant& time)
{
    // As in dateText, an invalid time from fromDbTime ends as an empty text in longTime.
    return Formats::longTime(Formats::fromDbTime(time));
}

QString sexText(const QVariant& sex)
{
    const QString code = sex.toString();
    // The comparison is case-sensitive, so "h" or "c" also give an empty text.
    if (code == QLatin1String("H"))
        return QStringLiteral("Hen");
    if (code == QLatin1String("C"))
        return QStringLiteral("Cock");
    return {};
}

QString raceSexText(const QVariant& sex)
{
    if (sex.isNull() || !sex.isValid())
        return {};
    // Unlike sexText, any non-null value other than "H" (an empty text or "h" included) shows
    // "Cock".
    return sex.toString() == QLatin1String("H") ? QStringLiteral("Hen") : QStringLiteral("Cock");
}

QString ringUpdateTimeText(const QVariant& moment)
{
    if (moment.isNull() || !moment.isValid())
        return {};
    // The first "mm" follows no hour, so it is the month, and "nn" gives minutes: 2024-07-19
    // 07:15:30 shows "07/19 07:15:30".
    return Formats::formatDateTime(QStringLiteral("mm/dd hh:nn:ss"), Formats::fromDbDateTime(moment));
}

QString ringPartsText(const QVariant& country, const QVariant& year, const QVariant& letters, const QVariant& number)
{
    // A null part becomes an empty text between its blanks, which is how missing letters give the
    // two blanks in "BELG 24  1234567".
    return country.toString() + QLatin1Char(' ') + year.toString() + QLatin1Char(' ') + letters.toString() + QLatin1Char(' ')
           + number.toString();
}

QString backTimeText(const QVariant& backTime)
{
    if (backTime.isNull() || !backTime.isValid())
        return {};
    // Skips the ten characters of the stored date and its separator: "2024-07-20 14:05:30.600"
    // gives "14:05:30.600"; a text of eleven characters or fewer gives an empty text.
    return backTime.toString().mid(11);
}

QString backTimeDayText(const QVariant& backTime)
{
    if (backTime.isNull() || !backTime.isValid())
        return {};
    const QString text = backTime.toString();
    // Characters 8 and 9 are the day of the stored "yyyy-mm-dd", so "2024-07-20 14:05:30.600"
    // gives "14:05:30.600  20".
    return text.mid(11) + QStringLiteral("  ") + text.mid(8, 2);
}

QString flySpeedText(const QVariant& flySpeed)
{
    // A speed of zero counts as no speed and shows empty, like null.
    if (flySpeed.isNull() || !flySpeed.isValid() || flySpeed.toDouble() == 0.0)
        return {};
    // Width 8 with three decimals pads 12.5 to "  12.500"; a longer text such as "1,234.568" is
    // not cut.
    return Formats::formatNumberWidth(flySpeed.toDouble(), 8, 3);
}

}  // namespace DisplayRules

namespace {

// The first name of each member number the query returns (number, name).
QHash<QString, QString> firstNames(QSqlQuery& q)
{
    QHash<QString, QString> names;
    while (q.next()) {
        const QString loftNo = q.value(0).toString();
        // With the rows in rowid order, the earliest row for a number wins and later duplicates
        // are skipped.
        if (!names.contains(loftNo))
            names.insert(loftNo, q.value(1).toString());
    }
    return names;
}

}  // namespace

LoftNameLookup::LoftNameLookup(const TdmZAVR& dm)
{
    QSqlQuery q = dm.exec(QStringLiteral("SELECT LoftNo, LoftName FROM ZAVR_LoftData ORDER BY rowid"));
    names_ = firstNames(q);
}

LoftNameLookup::LoftNameLookup(const TdmZAVR& dm, const QStringList& loftNos)
{
    // An empty list skips the query, so every name() of this lookup answers empty.
    if (loftNos.isEmpty())
        return;
    // The numbers go in as one bound JSON array.
    const QByteArray numbers = QJsonDocument(QJsonArray::fromStringList(loftNos)).toJson(QJsonDocument::Compact);
    // SQLite's json_each turns the bound array into rows, so any count of numbers fits one
    // statement with a single placeholder.
    QSqlQuery q = dm.exec(QStringLiteral("SELECT LoftNo, LoftName FROM ZAVR_LoftData "
                                         "WHERE LoftNo IN (SELECT value FROM json_each(?)) ORDER BY rowid"),
                          {QString::fromUtf8(numbers)});
    names_ = firstNames(q);
}

QString LoftNameLookup::name(const QVariant& loftNo) const
{
    if (loftNo.isNull() || !loftNo.isValid())
        return {};
    // Numbers are matched as text, so the key must have the same form as the stored LoftNo.
    return names_.value(loftNo.toString());
}

ColourNameLookup::ColourNameLookup(const TdmZAVR& dm, const QString& unknownName) : unknownName_(unknownName)
{
    QSqlQuery q = dm.exec(QStringLiteral("SELECT ColorType, FeathColor FROM ZAVR_FeatherColor ORDER BY rowid"));
    // The first row of a colour code keeps its name; later rows with the same code are ignored.
    while (q.next())
        if (!names_.contains(q.value(0).toString()))
            names_.insert(q.value(0).toString(), q.value(1).toString());
}

QString ColourNameLookup::name(const QVariant& code) const
{
    // Null and unknown codes both answer the same unknownName_.
    if (code.isNull() || !code.isValid())
        return unknownName_;
    return names_.value(code.toString(), unknownName_);
}

void RingPartsLookup::add(const QVariant& ringNo, const QVariant& country, const QVariant& year, const QVariant& letters,
                          const QVariant& number)
{
    // QHash::insert replaces an earlier entry, so when a ring is added twice the parts of the last
    // add are shown.
    parts_.insert(ringNo.toString(), {country, year, letters, number});
}

QString RingPartsLookup::text(const QVariant& ringNo) const
{
    if (ringNo.isNull() || !ringNo.isValid())
        return {};
    const QString key = ringNo.toString();
    const auto found = parts_.constFind(key);
    // A ring that was never added shows its stored number unchanged.
    if (found == parts_.constEnd())
        return key;
    const std::array<QVariant, 4>& p = *found;
    return DisplayRules::ringPartsText(p[0], p[1], p[2], p[3]);
}
