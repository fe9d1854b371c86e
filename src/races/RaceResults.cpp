/*
 * Reads one race's entries, chosen by liberation code and date, from the race data joined to the
 * pigeon register. It turns them into ranked arrival rows with the summary counts, into status
 * rows per member and clock, and into CSV or workbook exports. loadResultRows fills a RowSetModel
 * and returns counts along with display rules that hold shared lookups. resultCsv and
 * exportResultRows then read those rows in their current order, so loading must come first. Both
 * queries bind the race the same way, through raceKey.
 */
#include "RaceResults.h"

#include "CsvText.h"
#include "DisplayRules.h"
#include "RaceLogic.h"
#include "RowSetModel.h"
#include "SpreadsheetWriter.h"
#include "TdmZAVR.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <QSqlRecord>
#include <memory>

namespace RaceResults {
namespace {

// The two values bind in order to the `?` of LiberCode and of date(?); both sides go through
// date(), so a stored LiberDate that carries a time of day still matches.
QVariantList raceKey(const QString& liberCode, const QDate& liberDate)
{
    return {liberCode, raceDateKey(liberDate)};
}

}  // namespace

LoadedResult loadResultRows(const TdmZAVR& dm, const QString& liberCode, const QDate& liberDate, RowSetModel& rows)
{
    // One pass over the race's entries gives the ranked arrivals and the counts of the summary
    // line. The ring parts come with the rows through the join that finds the member, and the
    // names are read for the race's members only: a small race reads nothing of the rest of the
    // register. Arrivals are ranked among themselves and come first, fastest first.
    QSqlQuery q = dm.exec(QStringLiteral(
                              // An arrival without a speed has no entry with a greater speed: position 1.
                              "SELECT CASE WHEN a.FlySpeed IS NULL THEN 1 "
                              "ELSE RANK() OVER (PARTITION BY a.BackTime IS NULL ORDER BY a.FlySpeed DESC) END AS Pos, "
                              "a.LiberCode, a.PRingNo, a.BackTime, a.FlyTime, a.FlySpeed, a.Dist, b.LoftNo, "
                              "b.PRingNo, b.RCountry, b.RYear, b.RRegLetter, b.RRegNumber "
                              "FROM ZAVR_PigRaceData a LEFT JOIN ZAVR_PigData b ON a.PRingNo = b.PRingNo "
                              "WHERE a.LiberCode = ? AND date(a.LiberDate) = date(?) "
                              "ORDER BY a.BackTime IS NULL, a.FlySpeed DESC"),
                          raceKey(liberCode, liberDate));
    // Indexes into the SELECT: 0 to 7 are the kept result fields, and 8 to 12 are the register's
    // ring parts. Index 8 (b.PRingNo) is only tested for null, to tell whether the join found a
    // register row.
    constexpr int RingNo = 2, BackTime = 3, LoftNo = 7, FieldCount = 8;
    constexpr int RegisteredRing = 8, Country = 9, Year = 10, Letters = 11, Number = 12;
    const QSqlRecord record = q.record();
    QStringList fields;
    // Only the first eight names are taken, so the duplicate PRingNo name at index 8 never reaches
    // the model.
    for (int i = 0; i < FieldCount; ++i)
        fields << record.fieldName(i);
    LoadedResult read;
    Counts& counts = read.counts;
    QSet<QString> members;
    bool entryWithoutMember = false;  // entries without a member count as one member
    // Shared pointers, because the returned display rules capture the lookups and outlive this
    // call.
    auto rings = std::make_shared<RingPartsLookup>();
    QList<QVariantList> arrivals;
    while (q.next()) {
        ++counts.birds;
        // Membership is counted before the arrival test, so entries without an arrival still count
        // toward members and birds.
        if (q.isNull(LoftNo))
            entryWithoutMember = true;
        else
            members.insert(q.value(LoftNo).toString());
        if (q.isNull(BackTime))
            continue;
        QVariantList row;
        row.reserve(FieldCount);
        for (int i = 0; i < FieldCount; ++i)
            row << q.value(i);
        // Parts are recorded only when the left join matched a register row.
        if (!q.isNull(RegisteredRing))
            rings->add(q.value(RingNo), q.value(Country), q.value(Year), q.value(Letters), q.value(Number));
        arrivals << std::move(row);
    }
    counts.clocked = static_cast<int>(arrivals.size());
    // Example: entries of lofts A, A and B plus one entry without a member give 2 + 1 = 3 members.
    counts.members = static_cast<int>(members.size()) + (entryWithoutMember ? 1 : 0);
    // Names are read only for the lofts seen in this race; the set's order does not matter.
    auto names = std::make_shared<const LoftNameLookup>(dm, QStringList(members.begin(), members.end()));
    read.memberName = [names](const QVariant& loftNo) { return names->name(loftNo); };
    read.ringParts = [rings](const QVariant& ringNo) { return rings->text(ringNo); };
    rows.setRows(fields, std::move(arrivals));
    return read;
}

QString resultTitle(const QString& clubId, const QString& liberSite)
{
    return clubId + QCoreApplication::translate("Races", " Result for ") + liberSite;
}

// The header uses a column's title, or its field when the title is empty. A field the rows lack
// (fieldIndex below 0) gives an empty cell in every line.
QByteArray resultCsv(const RowSetModel& rows, const GridColumns& columns)
{
    QStringList header;
    QList<int> fieldColumns;
    for (const GridColumn& c : columns) {
        header << (c.title.isEmpty() ? c.field : c.title);
        fieldColumns << rows.fieldIndex(c.field);
    }
    QList<QStringList> lines;
    lines.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList line;
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const GridColumn& column = columns.at(c);
            const QVariant value = fieldColumns.at(c) < 0 ? QVariant() : rows.value(r, fieldColumns.at(c));
            // A null or invalid value gives an empty cell, whatever the column.
            if (value.isNull() || !value.isValid())
                line << QString();
            else if (column.field == QLatin1String("FlySpeed"))
                line << QString::number(value.toDouble(), 'f', 3);
            else if (column.field == QLatin1String("Dist"))
                line << QString::number(value.toLongLong());
            else
                line << columnText(columns, column.field, value);
        }
        lines << line;
    }
    return csvText(header, lines);
}

void loadStatusRows(const TdmZAVR& dm, const QString& liberCode, const QDate& liberDate, RowSetModel& rows)
{
    // count(b.LoftNo) counts only entries whose ring found a member, and count(a.BackTime) counts
    // only arrivals. Entries without a member group under a null LoftNo with MarkedCnt 0.
    QSqlQuery q = dm.exec(QStringLiteral(
                              "SELECT b.LoftNo, a.ClockID, count(b.LoftNo) AS MarkedCnt, count(a.BackTime) AS ArriveCnt "
                              "FROM ZAVR_PigRaceData a LEFT JOIN ZAVR_PigData b ON a.PRingNo = b.PRingNo "
                              "WHERE a.LiberCode = ? AND date(a.LiberDate) = date(?) GROUP BY b.LoftNo, a.ClockID"),
                          raceKey(liberCode, liberDate));
    rows.setQueryResult(q);
}

QString summaryLine(const Counts& counts)
{
    return QCoreApplication::translate("Races", "%1 Members sent %2 birds of which %3 were clocked").arg(counts.members).arg(counts.birds).arg(counts.clocked);
}

QString resultExportFilter()
{
    return QStringLiteral("Excel File (*.xlsx)|*.xlsx|Excel File|*.xls");
}

QString workbookFileName(const QString& chosen)
{
    return ::workbookFileName(chosen);
}

QString workbookFileNameNotice(const QString& chosen)
{
    // Only an ending of xls (any case) yields a notice. A name with no ending returns empty, even
    // though workbookFileName adds ".xlsx" to it.
    if (QFileInfo(chosen).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) != 0)
        return {};
    return QStringLiteral("The result is an Excel workbook of the xlsx kind, so it is saved as \"%1\" instead of \"%2\".")
        .arg(QFileInfo(::workbookFileName(chosen)).fileName(), QFileInfo(chosen).fileName());
}

void exportResultRows(const RowSetModel& rows, const QString& path)
{
    // Columns 3 and 4 (ring number, arrival) as text, 6 (speed) with three decimals.
    const QByteArray text("@");
    // The entries line up by position with the eight result fields of loadResultRows, so changing
    // those fields means changing this list too.
    writeWorkbook(path, rows, {{}, {}, {20, text}, {25, text}, {}, {10, "0.000"}, {10, {}}, {20, {}}});
}

}  // namespace RaceResults
