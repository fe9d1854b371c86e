/*
 * Turns one season table into a printable report, a CSV text, a workbook or a PDF file. Every path
 * starts from Season::tableRows, so all formats carry the same fields and rows; the PDF path goes
 * through tableReport and renderToPdf, and the workbook path goes through a RowSetModel with a
 * look for each column.
 */
#include "SeasonExport.h"

#include "ListReports.h"
#include "ReportPreview.h"
#include "RowSetModel.h"
#include "SpreadsheetWriter.h"
#include "TdmZAVR.h"
#include "WholeFile.h"

namespace SeasonExport {

// Keys match exactly and case-sensitively, so "CSV" gives nothing.
std::optional<Format> formatFromKey(const QString& key)
{
    if (key == QLatin1String("csv"))
        return Format::Csv;
    if (key == QLatin1String("xlsx"))
        return Format::Xlsx;
    if (key == QLatin1String("pdf"))
        return Format::Pdf;
    return std::nullopt;
}

QString reportTitle(const QString& heading, Season::Table which)
{
    return heading + QStringLiteral(": ") + Season::tableTitle(which);
}

Report tableReport(const ClubSettings& club, const QString& heading, const Season::Tables& tables, Season::Table which)
{
    const Season::TableRows rows = Season::tableRows(tables, which);
    QList<ReportColumn> columns;
    // Widths are shares, not millimetres: for the coefficient aces with three races the shares are
    // 8, 30, 22, 13, 13 and three times 12, 122 in all, so the member column gets 30/122 of the
    // 190 mm. Columns from index 5 on are the race columns.
    for (qsizetype c = 0; c < rows.fields.size(); ++c) {
        const QString& field = rows.fields.at(c);
        if (field == QLatin1String("Member"))
            columns << ReportColumn{field, 30, Qt::AlignLeft};
        else if (field == QLatin1String("Ring"))
            columns << ReportColumn{field, 22, Qt::AlignLeft};
        else if (field == QLatin1String("Position"))
            columns << ReportColumn{QStringLiteral("Pos."), 8, Qt::AlignHCenter};
        else
            columns << ReportColumn{field, c >= 5 ? 12.0 : 13.0, Qt::AlignRight};
    }
    QList<QStringList> lines;
    lines.reserve(rows.rows.size());
    for (const QVariantList& row : rows.rows) {
        QStringList line;
        for (const QVariant& v : row)
            line << Season::cellText(v);
        lines << line;
    }
    Report report = ListReports::tableReport(QStringLiteral("SeasonTable"), Season::tableTitle(which), club,
                                             reportTitle(heading, which), columns, lines);
    // The race-by-race columns of the aces by coefficient: a smaller print the more races count.
    if (rows.fields.size() > 7) {
        // More than 7 fields means at least three race columns; more than 12 means at least eight.
        const double size = rows.fields.size() > 12 ? 6.0 : 7.5;
        report.detailFont.pointSize = size;
        report.columnHeaderFont.pointSize = size;
    }
    return report;
}

void writeTable(const ClubSettings& club, const QString& heading, const Season::Tables& tables, Season::Table which,
                Format format, const QString& path)
{
    switch (format) {
    case Format::Csv:
        writeWholeFile(path, Season::csvText(Season::tableRows(tables, which)));
        return;
    case Format::Xlsx: {
        Season::TableRows rows = Season::tableRows(tables, which);
        QList<SheetColumn> look;
        // Member and ring are written as text ("@"), positions, prizes and races get no number
        // format, and every other column shows three decimals.
        for (const QString& field : rows.fields) {
            if (field == QLatin1String("Member") || field == QLatin1String("Ring"))
                look << SheetColumn{24, "@"};
            else if (field == QLatin1String("Position") || field == QLatin1String("Prizes") || field == QLatin1String("Races"))
                look << SheetColumn{9, {}};
            else
                look << SheetColumn{14, "0.000"};
        }
        RowSetModel model;
        // The rows are moved into the model; `rows` is not used after this.
        model.setRows(rows.fields, std::move(rows.rows));
        writeWorkbook(path, model, look);
        return;
    }
    case Format::Pdf:
        // No moment is passed, so the PDF prints the clock's time.
        renderToPdf(tableReport(club, heading, tables, which), path);
        return;
    }
}

}  // namespace SeasonExport
