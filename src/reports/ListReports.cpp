/*
 * Prints the list pages' grids as letterhead reports. Each public function names its printed
 * columns (title, width share, alignment, field) and hands them, with the page's rows, to
 * makeReport. makeReport resolves every field once and renders each cell through the column's own
 * rule or else through the grid's display rule from ListColumns. letterhead lays out the club
 * name, address, emblem, title and page footer that all of these reports share; callers then
 * change font sizes or add title lines. The title helpers are public so a page can show the same
 * title it prints, and tableReport takes texts the caller has already prepared.
 */
#include "ListReports.h"

#include "ClubEmblem.h"
#include "CorvelError.h"
#include "DisplayRules.h"
#include "Formats.h"
#include "ListColumns.h"
#include "RowSetModel.h"
#include "TdmZAVR.h"

#include <QCoreApplication>

namespace ListReports {
namespace {

// One printed column: its title, its share of the width, its alignment and the field it prints.
// A field prints as the page's grid shows it (the list's column description); `text` is only
// given for a column that prints a field otherwise.
struct Column {
    QString title;
    double width;
    Qt::Alignment alignment;
    QString field;
    // Empty by default. makeReport tests it to choose between this rule and the grid's rule for
    // the field.
    GridColumn::DisplayRule text = {};
};

// The report with its letterhead and page footer, without columns and rows.
Report letterhead(const QString& name, const QString& caption, const ClubSettings& club, const QString& title)
{
    Report report;
    report.name = name;
    report.caption = caption;

    // Letterhead: the club's name and address at the left, the emblem at the right, the report's
    // title centred under a rule.
    const double w = Report::ContentWidth;
    // The emblem is a 27-wide square at the right edge. The text column stops 4 short of it, so
    // textWidth is w − 31.
    const double emblem = 27.0;
    const double textWidth = w - emblem - 4.0;
    ReportBand& head = report.title;
    head.items << ReportItem::makePicture(QRectF(w - emblem, 0.0, emblem, emblem), paintClubEmblem);
    // The club name is 17-point bold navy. The address lines follow at 10.5, 15.5 and 20.5, each 5
    // high, so they end at 25.5, within the emblem's height of 27.
    ReportItem clubName = ReportItem::makeText(QRectF(0.0, 0.0, textWidth, 9.0), club.ClubName, {17.0, true, false},
                                               Qt::AlignLeft | Qt::AlignVCenter);
    clubName.color = EmblemNavy;
    head.items << clubName;
    const ReportFont addressFont{10.5, false, false};
    head.items << ReportItem::makeText(QRectF(0.0, 10.5, textWidth, 5.0), club.Street, addressFont);
    head.items << ReportItem::makeText(QRectF(0.0, 15.5, textWidth, 5.0), club.City, addressFont);
    head.items << ReportItem::makeText(QRectF(0.0, 20.5, textWidth, 5.0), club.PostCode, addressFont);
    // The rule at 30.5 sits just below the emblem's bottom edge at 27, and the title box starts at
    // 33 under it.
    head.items << ReportItem::makeLine(0.0, 30.5, w, 0.6, EmblemNavy);
    ReportItem titleText = ReportItem::makeText(QRectF(0.0, 33.0, w, 7.0), title, {14.0, true, false},
                                                Qt::AlignHCenter | Qt::AlignTop);
    // Long composed titles, such as a race result's title with its summary line, wrap instead of
    // running past the content width.
    titleText.wrap = true;
    head.items << titleText;
    // 44 covers the title box, which ends at 40, plus a gap. distanceCard raises this band to 60
    // to hold its extra lines.
    head.height = 44.0;

    // The page footer holds a thin rule and a right-aligned "Page %1 of %2" item.
    report.pageFooter.height = 9.0;
    report.pageFooter.items << ReportItem::makeLine(0.0, 2.5, w, 0.3, EmblemNavy);
    report.pageFooter.items << ReportItem::makePageNumber(QRectF(0.0, 3.5, w, 5.0), QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Page %1 of %2")),
                                                          {9.0, false, false}, Qt::AlignRight | Qt::AlignVCenter);

    // Few columns: a large print for the club's notice board.
    report.detailFont.pointSize = 10.0;
    report.columnHeaderFont.pointSize = 10.0;
    return report;
}

Report makeReport(const QString& name, const QString& caption, const ClubSettings& club, const QString& title,
                  const QList<Column>& columns, const GridColumns& shown, const RowSetModel& rows)
{
    Report report = letterhead(name, caption, club, title);
    // Every column's field is resolved to an index before any row is read, so a missing field
    // throws CorvelError up front. fieldColumns stays parallel to columns: entry c serves column
    // c.
    QList<int> fieldColumns;
    for (const Column& c : columns) {
        report.columns << ReportColumn{c.title, c.width, c.alignment};
        const int index = rows.fieldIndex(c.field);
        if (index < 0)
            throw CorvelError(QCoreApplication::translate("Reports", "The list to print has no field %1.").arg(c.field));
        fieldColumns << index;
    }
    report.rows.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList line;
        line.reserve(columns.size());
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const Column& column = columns.at(c);
            const QVariant value = rows.value(r, fieldColumns.at(c));
            // A column's own rule wins; otherwise columnText formats the value by the shown grid's
            // rule for that field. distanceCard passes an empty GridColumns and gives each of its
            // columns a rule.
            line << (column.text ? column.text(value) : columnText(shown, column.field, value));
        }
        report.rows << line;
    }
    return report;
}

// Printed columns take horizontal flags only, unlike ListColumns' Right, which adds AlignVCenter.
constexpr Qt::Alignment Left = Qt::AlignLeft;
constexpr Qt::Alignment Centre = Qt::AlignHCenter;
constexpr Qt::Alignment Right = Qt::AlignRight;

// Joins the liberation date, formatted by the caller's pattern, to the long time form with one
// blank. raceStatusTitle and raceResultTitle differ only in the pattern they pass.
QString liberationDateTime(const QString& datePattern, const QVariant& liberDate, const QVariant& liberTime)
{
    const QString date = Formats::formatDate(datePattern, Formats::fromDbDate(liberDate));
    const QString time = Formats::longTime(Formats::fromDbTime(liberTime));
    return date + QLatin1Char(' ') + time;
}

}  // namespace

// Puts the letterhead around columns and texts the caller already has. No field lookup or display
// rule is applied, so the rows print exactly as given.
Report tableReport(const QString& name, const QString& caption, const ClubSettings& club, const QString& title,
                   const QList<ReportColumn>& columns, const QList<QStringList>& rows)
{
    Report report = letterhead(name, caption, club, title);
    report.columns = columns;
    report.rows = rows;
    return report;
}

Report memberList(const ClubSettings& club, const RowSetModel& members)
{
    // The widths total 100. LoftNo's header is the field name itself, and the clock count is
    // centred.
    const QList<Column> columns = {
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Name")), 50, Left, QStringLiteral("LoftName")},
        {QStringLiteral("LoftNo"), 25, Left, QStringLiteral("LoftNo")},
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "No. of Clocks")), 25, Centre, QStringLiteral("clockCnt")},
    };
    return makeReport(QStringLiteral("TfrmPrtMemList"), QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Member List")), club,
                      QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Member List")), columns, ListColumns::memberList(), members);
}

QString ringListTitle(const QString& memberName, const QString& loftNo)
{
    // Only the leading phrase goes through reportText. The name, the loft number and the brackets
    // are appended exactly as given.
    return reportText(QStringLiteral(QT_TRANSLATE_NOOP("Reports", " Ring list of "))) + memberName + QStringLiteral("( ") + loftNo + QStringLiteral(" )");
}

Report ringList(const TdmZAVR& dm, const ClubSettings& club, const QString& memberName, const QString& loftNo,
                const RowSetModel& rings)
{
    const QList<Column> columns = {
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Life Ring Number")), 33, Left, QStringLiteral("PRingNo")},
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Sex of bird")), 12, Left, QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Sex"))},
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "e_Ring Assign.")), 17, Left, QStringLiteral("E_Ring")},
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Color")), 18, Left, QStringLiteral("ColorType")},
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Create Date")), 31, Left, QStringLiteral("CreateDate")},
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Assign Date")), 31, Left, QStringLiteral("AssignDate")},
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Last Update date")), 25, Left, QStringLiteral("Updatetime")},
    };
    // None of these columns has its own rule, so the colour names and dates print through
    // ListColumns::ringList's rules and its colour lookup.
    Report report = makeReport(QStringLiteral("TfrmPrtMemRingList"), QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Ring List")), club,
                               ringListTitle(memberName, loftNo), columns, ListColumns::ringList(dm), rings);
    // Overrides letterhead's 10 points for this seven-column list, whose width shares total 167.
    report.detailFont.pointSize = 8.0;
    report.columnHeaderFont.pointSize = 8.0;
    return report;
}

Report raceList(const ClubSettings& club, const RowSetModel& races)
{
    // LiberDate and LiberTime print through the race grid's dateTimeText and timeOfDayText rules.
    const QList<Column> columns = {
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Club")), 10, Left, QStringLiteral("ClubID")},
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Code")), 8, Left, QStringLiteral("LiberCode")},
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Lib.Site Abbr.")), 16, Left, QStringLiteral("LiberSiteAbbr")},
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Liberation Site")), 26, Left, QStringLiteral("LiberSite")},
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Lib Date")), 21, Left, QStringLiteral("LiberDate")},
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Lib Time")), 11, Left, QStringLiteral("LiberTime")},
    };
    return makeReport(QStringLiteral("TfrmPrtRaceList"), QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Race List")), club,
                      QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Race List")), columns, ListColumns::raceList(), races);
}

Report memberDistances(const TdmZAVR& dm, const ClubSettings& club, const QString& distanceViewTitle,
                       const RowSetModel& distances)
{
    // The Member column's rule borrows names by reference. This works because makeReport runs
    // while this local is still alive.
    const LoftNameLookup names(dm);
    // This is the same pair of titles the distance grid uses, so the printed headers match the
    // grid's.
    const QStringList units = distanceTitles(club.yards());
    // The member's name is looked up by the loft number of each distance row.
    const QList<Column> columns = {
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Member")), 40, Left, QStringLiteral("LoftNo"),
         [&names](const QVariant& v) { return names.name(v); }},
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Loft Number")), 20, Centre, QStringLiteral("LoftNo")},
        {units.at(0), 20, Centre, QStringLiteral("Miles")},
        {units.at(1), 20, Centre, QStringLiteral("Yards")},
    };
    return makeReport(QStringLiteral("TfrmPrtMemDist"), QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Member Distances")), club, distanceViewTitle,
                      columns, ListColumns::memberDistances(club), distances);
}

QString distanceCardTitle(const QString& memberName, const QString& loftNo)
{
    return reportText(QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Distance card of "))) + memberName + QStringLiteral(" ( ") + loftNo + QStringLiteral(" )");
}

Report distanceCard(const ClubSettings& club, const QString& memberName, const QString& loftNo, const QString& loftLon,
                    const QString& loftLat, const QString& modelName, const RowSetModel& points)
{
    // Every column here carries its own rule, because the grid description passed to makeReport is
    // empty.
    const auto distance = [](const QVariant& v) { return DisplayRules::distanceText(v); };
    // Adds "+" only when the value read as an int is positive, so 12 prints "+" followed by
    // distanceText(12). Zero and negative values print as distanceText gives them.
    const auto signedDistance = [](const QVariant& v) {
        const QString text = DisplayRules::distanceText(v);
        return v.toInt() > 0 ? QStringLiteral("+") + text : text;
    };
    // Nulls print empty; any other value prints its plain string form.
    const auto plain = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
    const QList<Column> columns = {
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Liberation point")), 20, Left, QStringLiteral("LiberSite"), plain},
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Code")), 7, Left, QStringLiteral("LiberCode"), plain},
        {QStringLiteral("Longitude"), 14, Left, QStringLiteral("LiberLon"), plain},
        {QStringLiteral("Latitude"), 14, Left, QStringLiteral("LiberLat"), plain},
        {QStringLiteral("Stored"), 11, Right, QStringLiteral("Stored"), distance},
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Club formula")), 14, Right, QStringLiteral("ClubFormula"), distance},
        {QStringLiteral("WGS84"), 11, Right, QStringLiteral("Ellipsoid"), distance},
        {QStringLiteral("Difference"), 11, Right, QStringLiteral("Difference"), signedDistance},
    };
    Report report = makeReport(QStringLiteral("DistanceCard"), QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Distance Card")), club,
                               distanceCardTitle(memberName, loftNo), columns, GridColumns{}, points);
    report.detailFont.pointSize = 8.5;
    report.columnHeaderFont.pointSize = 8.5;

    // Under the title: where the loft stands and how its distances are measured.
    const ReportFont lineFont{10.0, false, false};
    // The three lines sit at 41, 46.5 and 52, each 5.5 high, below letterhead's title box, which
    // ends at 40. The band grows from 44 to 60 to hold them.
    const double w = Report::ContentWidth;
    report.title.items << ReportItem::makeText(QRectF(0.0, 41.0, w, 5.5),
                                               reportText(QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Loft: %1  %2"))).arg(loftLon, loftLat), lineFont,
                                               Qt::AlignHCenter | Qt::AlignVCenter);
    // The unit word follows the club's yards setting, and modelName names the distance model.
    report.title.items << ReportItem::makeText(
        QRectF(0.0, 46.5, w, 5.5),
        reportText(QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Distances in %1, measured for the club by the %2.")))
            .arg(club.yards() ? QStringLiteral("yards") : QStringLiteral("metres"), modelName),
        lineFont, Qt::AlignHCenter | Qt::AlignVCenter);
    report.title.items << ReportItem::makeText(QRectF(0.0, 52.0, w, 5.5),
                                               QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Difference: the WGS84 distance less the club formula's.")),
                                               lineFont, Qt::AlignHCenter | Qt::AlignVCenter);
    report.title.height = 60.0;
    return report;
}

QString raceStatusTitle(const QString& statusViewTitle, const QVariant& liberDate, const QVariant& liberTime)
{
    // The liberation moment uses the mm/dd date pattern here.
    return statusViewTitle + QStringLiteral(" (") +
           liberationDateTime(QStringLiteral("mm/dd"), liberDate, liberTime) + QStringLiteral(")");
}

Report raceStatus(const TdmZAVR& dm, const ClubSettings& club, const QString& statusViewTitle,
                  const QVariant& liberDate, const QVariant& liberTime, const RowSetModel& status)
{
    // shown supplies both the display rules for the print and the alignment of the count columns.
    const GridColumns shown = ListColumns::raceStatus(dm);
    // The counts print aligned as the Status view shows them.
    auto aligned = [&shown](const QString& field) { return findColumn(shown, field)->alignment & Qt::AlignHorizontal_Mask; };
    const QList<Column> columns = {
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Member")), 40, Left, QStringLiteral("LoftNo")},
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Clock")), 20, Centre, QStringLiteral("ClockID")},
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Birds Marked")), 20, aligned(QStringLiteral("MarkedCnt")), QStringLiteral("MarkedCnt")},
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Birds arrived")), 20, aligned(QStringLiteral("ArriveCnt")), QStringLiteral("ArriveCnt")},
    };
    return makeReport(QStringLiteral("TfrmPrtRaceStat"), QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Race Status")), club,
                      raceStatusTitle(statusViewTitle, liberDate, liberTime), columns, shown, status);
}

QString raceResultTitle(const QString& resultViewTitle, const QVariant& liberDate, const QVariant& liberTime,
                        const QString& summaryLine)
{
    // The summary line goes in its own brackets after the liberation moment. Its date uses mm-dd
    // rather than raceStatusTitle's mm/dd.
    return resultViewTitle + QStringLiteral(" (") +
           liberationDateTime(QStringLiteral("mm-dd"), liberDate, liberTime) + QStringLiteral(")") +
           QStringLiteral(" (") + summaryLine + QStringLiteral(")");
}

// resultColumns is the Result view's own column list, so member names and ring parts print through
// the rules it carries rather than through lookups made here.
Report raceResult(const ClubSettings& club, const GridColumns& resultColumns, const QString& resultViewTitle,
                  const QVariant& liberDate, const QVariant& liberTime, const QString& summaryLine,
                  const RowSetModel& results)
{
    // The speed header follows the club's unit, as resultSpeedTitle does, but with different
    // wording.
    const QList<Column> columns = {
        // Wide enough for an uploaded arrival with its milliseconds and its day ("14:05:30.600  20").
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Pos.")), 6, Centre, QStringLiteral("Pos")},
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Member")), 26, Left, QStringLiteral("LoftNo")},
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Pigeon")), 22, Left, QStringLiteral("PRingNo")},
        {QStringLiteral("Clocked"), 21, Left, QStringLiteral("BackTime")},
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Flying Time")), 13, Left, QStringLiteral("FlyTime")},
        {club.yards() ? QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Yards/min")) : QStringLiteral(QT_TRANSLATE_NOOP("Reports", "M/min")), 12, Right, QStringLiteral("FlySpeed")},
        {QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Dist.")), 11, Right, QStringLiteral("Dist")},
    };
    Report report = makeReport(QStringLiteral("TfrmPrtRaceResult"), QStringLiteral(QT_TRANSLATE_NOOP("Reports", "Race Result")), club,
                               raceResultTitle(resultViewTitle, liberDate, liberTime, summaryLine), columns,
                               resultColumns, results);
    // 8.5 points fits seven columns, including the wide clock times.
    report.detailFont.pointSize = 8.5;
    report.columnHeaderFont.pointSize = 8.5;
    return report;
}

}  // namespace ListReports
