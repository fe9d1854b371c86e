/*
 * Lays out a tabular report in millimetres and paints it onto a paged paint device. Layouter first
 * sizes the title, page header, summary and footer bands, letting wrapped texts grow and pushing
 * lower items down. It then walks the rows and opens a new page whenever a row does not fit above
 * the footer, so each page starts with its page header, the title on page one only, and the column
 * header. paintReport repeats that layout and paints each page's placements. Measure converts
 * millimetres to device dots and caches font metrics. ReportClock replaces the current time while
 * a valid fixed moment is set.
 */
#include "Report.h"

#include "CorvelError.h"
#include "Formats.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <deque>
#include <optional>
#include <QCoreApplication>

// Looks the text up in the "Reports" translation context; Qt returns the source text unchanged
// when no translation exists.
QString reportText(const QString& text)
{
    return QCoreApplication::translate("Reports", text.toUtf8().constData());
}

ReportItem ReportItem::makeText(const QRectF& rect, const QString& text, ReportFont font, Qt::Alignment alignment)
{
    ReportItem item;
    item.kind = Kind::Text;
    item.rect = rect;
    item.text = text;
    item.font = font;
    item.alignment = alignment;
    return item;
}

// paintBand fills this text with two arg() calls, page number first and page count second, so
// "Page %1 of %2" on page 3 of 7 reads "Page 3 of 7".
ReportItem ReportItem::makePageNumber(const QRectF& rect, const QString& text, ReportFont font, Qt::Alignment alignment)
{
    ReportItem item = makeText(rect, text, font, alignment);
    item.kind = Kind::PageNumber;
    return item;
}

// paintBand fills the text's single placeholder with the print moment, formatted by `format`.
ReportItem ReportItem::makePrintedAt(const QRectF& rect, const QString& text, const QString& format, ReportFont font,
                                     Qt::Alignment alignment)
{
    ReportItem item = makeText(rect, text, font, alignment);
    item.kind = Kind::PrintedAt;
    item.format = format;
    return item;
}

ReportItem ReportItem::makePicture(const QRectF& rect, std::function<void(QPainter&, const QRectF&)> paint)
{
    ReportItem item;
    item.kind = Kind::Picture;
    item.rect = rect;
    item.picture = std::move(paint);
    return item;
}

// The rectangle has zero height; the width in mm decides whether paintBand draws it as a
// horizontal line. lineWidth is in mm and is turned into dots only when painted.
ReportItem ReportItem::makeLine(double x, double y, double width, double lineWidth, QColor color)
{
    ReportItem item;
    item.kind = Kind::Line;
    item.rect = QRectF(x, y, width, 0.0);
    item.lineWidth = lineWidth;
    item.color = color;
    return item;
}

ReportItem ReportItem::makeFill(const QRectF& rect, QColor color)
{
    ReportItem item;
    item.kind = Kind::Fill;
    item.rect = rect;
    item.color = color;
    return item;
}

namespace ReportClock {
namespace {
// A default QDateTime is invalid, so now() follows the live clock until setFixed stores a valid
// moment.
QDateTime& fixedMoment()
{
    static QDateTime moment;
    return moment;
}
}  // namespace

QDateTime now()
{
    return fixedMoment().isValid() ? fixedMoment() : QDateTime::currentDateTime();
}

// Passing an invalid QDateTime gives now() back to the live clock.
void setFixed(const QDateTime& moment)
{
    fixedMoment() = moment;
}
}  // namespace ReportClock

namespace {

constexpr double CellPadX = 1.2;  // mm left and right inside a cell
constexpr double CellPadY = 0.7;  // mm above and below a cell's text
// HeaderShade fills the column header band; RowShade fills rows with an odd index (the second,
// fourth, …) when shadeAlternateRows is set.
const QColor HeaderShade(0xdc, 0xe3, 0xec);
const QColor RowShade(0xf1, 0xf3, 0xf6);

QFont qtFont(const ReportFont& f)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(f.pointSize);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    // Without ligatures: "fi" stays two letters, so the text of a PDF reads back and searches as
    // it was written.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Millimetres and device pixels of one paint device, and the metrics of its fonts (made once for
// each font of the report).
class Measure {
public:
    // Dots per mm are the logical DPI divided by 25.4; at 300 dpi that is about 11.81.
    explicit Measure(QPagedPaintDevice& device)
        : device_(device),
          dotsPerMmX_(device.logicalDpiX() / 25.4),
          dotsPerMmY_(device.logicalDpiY() / 25.4)
    {
    }

    QRectF toDevice(const QRectF& mm) const
    {
        return {mm.x() * dotsPerMmX_, mm.y() * dotsPerMmY_, mm.width() * dotsPerMmX_, mm.height() * dotsPerMmY_};
    }
    // Finds a cached entry by point size, bold and italic, and otherwise builds one for this
    // device. A deque keeps earlier references valid when later fonts are appended, and the cache
    // is mutable so const callers can fill it.
    const QFontMetricsF& metrics(const ReportFont& font) const
    {
        for (const auto& [f, fm] : metrics_)
            if (f.pointSize == font.pointSize && f.bold == font.bold && f.italic == font.italic)
                return fm;
        metrics_.emplace_back(font, QFontMetricsF(qtFont(font), &device_));
        return metrics_.back().second;
    }
    double lineHeight(const ReportFont& font) const { return metrics(font).height() / dotsPerMmY_; }
    // Height in mm of `text` wrapped into `width` mm.
    double wrappedHeight(const ReportFont& font, const QString& text, double width) const
    {
        const QFontMetricsF& fm = metrics(font);
        // The width is clamped to at least one dot, so a zero or negative column width still
        // measures instead of collapsing.
        const double widthDots = std::max(1.0, width * dotsPerMmX_);
        // Most texts fit on one line: measuring their advance is enough.
        if (text.isEmpty() || (!text.contains(QLatin1Char('\n')) && fm.horizontalAdvance(text) <= widthDots))
            return lineHeight(font);
        // The 1e7-dot height lets the box grow freely downward. The result is never less than one
        // line.
        const QRectF box = fm.boundingRect(QRectF(0, 0, widthDots, 1e7), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        return std::max(box.height(), fm.height()) / dotsPerMmY_;
    }
    QPagedPaintDevice& device() const { return device_; }
    double dotsPerMmX() const { return dotsPerMmX_; }

private:
    QPagedPaintDevice& device_;
    double dotsPerMmX_;
    double dotsPerMmY_;
    mutable std::deque<std::pair<ReportFont, QFontMetricsF>> metrics_;
};

// A band's height and its items' rectangles once wrapped texts have taken the room they need.
struct BandShape {
    double height = 0.0;
    QList<QRectF> rects;
};

// Rectangles start as declared, and an absent band keeps them. Each wrapping text that needs more
// height grows by the difference, and every item whose declared top is at or below its declared
// bottom moves down by the same amount. Example: a text at y 5, 4 mm high, that needs 10 mm grows
// by 6, so an item at y 9 moves to 15 and a 20 mm band becomes 26 mm.
BandShape shapeBand(const ReportBand& band, const Measure& m)
{
    BandShape shape;
    shape.height = band.height;
    for (const ReportItem& item : band.items)
        shape.rects << item.rect;
    if (!band.present())
        return shape;
    for (qsizetype i = 0; i < band.items.size(); ++i) {
        const ReportItem& item = band.items.at(i);
        if (item.kind != ReportItem::Kind::Text || !item.wrap)
            continue;
        // Measures the translated text, the same string that paintBand draws.
        const double grow = m.wrappedHeight(item.font, reportText(item.text), item.rect.width()) - item.rect.height();
        if (grow <= 0.0)
            continue;
        shape.rects[i].setHeight(shape.rects[i].height() + grow);
        for (qsizetype j = 0; j < band.items.size(); ++j)
            if (j != i && band.items.at(j).rect.top() >= item.rect.bottom() - 1e-6)
                shape.rects[j].translate(0.0, grow);
        shape.height += grow;
    }
    return shape;
}

// Left edge (from the margin) and width of every column, in mm.
QList<QRectF> columnSpans(const Report& report)
{
    // Columns share the content width in proportion to their widths, with negatives counted as
    // zero. Widths 1, 2 and 1 get a quarter, a half and a quarter. When all widths are zero, every
    // span is zero wide.
    double total = 0.0;
    for (const ReportColumn& c : report.columns)
        total += std::max(0.0, c.width);
    QList<QRectF> spans;
    double x = 0.0;
    for (const ReportColumn& c : report.columns) {
        const double w = total > 0.0 ? Report::ContentWidth * std::max(0.0, c.width) / total : 0.0;
        spans << QRectF(x, 0.0, w, 0.0);
        x += w;
    }
    return spans;
}

// The height of a line of cells: its tallest cell, every cell measured once.
double lineOfCellsHeight(const QList<QRectF>& spans, const ReportFont& font, const std::function<QString(int)>& cell,
                         const Measure& m)
{
    // Starts from one line, so a row of empty cells still has height. Cells are measured inside
    // their horizontal padding, and vertical padding of 2 × 0.7 mm is added.
    double h = m.lineHeight(font);
    for (int c = 0; c < spans.size(); ++c)
        h = std::max(h, m.wrappedHeight(font, cell(c), spans.at(c).width() - 2 * CellPadX));
    return h + 2 * CellPadY;
}

// Holds the layout while it is built: y is the next free top, in mm from the page edge, on the
// last page in `pages`.
struct Layouter {
    Layouter(const Report& r, const Measure& measure) : report(r), m(measure), spans(columnSpans(r)) {}

    const Report& report;
    const Measure& m;
    QList<QRectF> spans;
    BandShape title, pageHeader, summary, footer;
    double columnHeaderHeight = 0.0;
    QList<ReportPageLayout> pages;
    double y = 0.0;

    using What = ReportPageLayout::Placement::What;

    // Rows and summary must end above the footer, which sits against the bottom margin.
    double bottomLimit() const { return Report::PageHeight - Report::Margin - footer.height; }

    // Records the item, its row index (-1 for bands), its top and its height, then advances y.
    void place(What what, double height, int row = -1)
    {
        pages.last().placements.append(ReportPageLayout::Placement{what, row, y, height});
        y += height;
    }

    // Band heights must already be set by run(), because each new page places its header bands at
    // once.
    void startPage()
    {
        pages.append(ReportPageLayout{});
        y = Report::Margin;
        if (report.pageHeader.present())
            place(What::PageHeader, pageHeader.height);
        if (pages.size() == 1 && report.title.present())
            place(What::Title, title.height);
        if (!report.columns.isEmpty())
            place(What::ColumnHeader, columnHeaderHeight);
    }

    // Starts a new page unless `height` still fits on this one (or the page holds nothing to
    // move away from, so a band taller than a page does not loop). True when it started one.
    bool makeRoom(double height, bool pageHasContent)
    {
        // The 1e-6 tolerance keeps rounding from pushing an exact fit onto a new page.
        if (y + height <= bottomLimit() + 1e-6 || !pageHasContent)
            return false;
        startPage();
        return true;
    }

    // Bands are shaped once, before the first page starts, because startPage and bottomLimit read
    // their heights.
    QList<ReportPageLayout> run()
    {
        title = shapeBand(report.title, m);
        pageHeader = shapeBand(report.pageHeader, m);
        summary = shapeBand(report.summary, m);
        footer = shapeBand(report.pageFooter, m);
        if (!report.columns.isEmpty())
            columnHeaderHeight = lineOfCellsHeight(
                spans, report.columnHeaderFont, [&](int c) { return reportText(report.columns.at(c).title); }, m);

        startPage();
        bool rowsOnPage = false;
        for (int r = 0; r < report.rows.size(); ++r) {
            const QStringList& row = report.rows.at(r);
            const double h = lineOfCellsHeight(spans, report.detailFont, [&](int c) { return row.value(c); }, m);
            // Once a page break happens, no rows are on the new page yet. The first row there is
            // placed even if it is taller than the page.
            if (makeRoom(h, rowsOnPage))
                rowsOnPage = false;
            place(What::Row, h, r);
            rowsOnPage = true;
        }
        if (report.summary.present()) {
            // Called once, so a summary taller than a fresh page is placed anyway and runs past
            // the footer limit.
            makeRoom(summary.height, true);
            place(What::Summary, summary.height);
        }
        // Added only after every page exists, at the same top on each page, so the footer appears
        // on every page.
        if (report.pageFooter.present()) {
            for (ReportPageLayout& page : pages)
                page.placements.append(ReportPageLayout::Placement{
                    What::PageFooter, -1, Report::PageHeight - Report::Margin - footer.height, footer.height});
        }
        return pages;
    }
};

// `top` is the band's top in mm from the page edge, and items shift right by the margin. Items
// paint in list order, so later ones cover earlier ones.
void paintBand(QPainter& p, const Measure& m, const ReportBand& band, const BandShape& shape, double top, int page,
               int pages, const QDateTime& printedAt)
{
    for (qsizetype i = 0; i < band.items.size(); ++i) {
        const ReportItem& item = band.items.at(i);
        const QRectF mm = shape.rects.at(i).translated(Report::Margin, top);
        const QRectF r = m.toDevice(mm);
        switch (item.kind) {
        case ReportItem::Kind::Text:
        case ReportItem::Kind::PageNumber:
        case ReportItem::Kind::PrintedAt: {
            QString text = reportText(item.text);
            if (item.kind == ReportItem::Kind::PageNumber)
                text = text.arg(page).arg(pages);
            else if (item.kind == ReportItem::Kind::PrintedAt)
                text = text.arg(Formats::formatDateTime(item.format, printedAt));
            p.setFont(qtFont(item.font));
            p.setPen(item.color);
            // The item's alignment flags are passed straight through; TextWordWrap is added only
            // for wrapping items, which matches how shapeBand sized them.
            int flags = static_cast<int>(item.alignment);
            if (item.wrap)
                flags |= Qt::TextWordWrap;
            p.drawText(r, flags, text);
            break;
        }
        case ReportItem::Kind::Picture:
            if (item.picture) {
                // Saving and restoring the painter keeps pen, font or transform changes made by
                // the callback from reaching later items.
                p.save();
                item.picture(p, r);
                p.restore();
            }
            break;
        case ReportItem::Kind::Line: {
            QPen pen(item.color);
            pen.setWidthF(item.lineWidth * m.dotsPerMmX());
            p.setPen(pen);
            if (mm.width() > 0.0)
                p.drawLine(r.topLeft(), r.topRight());
            else
                p.drawLine(r.topLeft(), r.bottomLeft());
            break;
        }
        case ReportItem::Kind::Fill:
            p.fillRect(r, item.color);
            break;
        }
    }
}

// Each cell is inset by the padding and aligned to the top, using only the column's horizontal
// alignment. QStringList::value gives an empty string for a row shorter than the column list.
void paintCells(QPainter& p, const Measure& m, const QList<QRectF>& spans, const QList<ReportColumn>& columns,
                const ReportFont& font, double top, double height, const std::function<QString(int)>& cell)
{
    p.setFont(qtFont(font));
    p.setPen(Qt::black);
    for (int c = 0; c < spans.size(); ++c) {
        const QRectF mm(Report::Margin + spans.at(c).x() + CellPadX, top + CellPadY, spans.at(c).width() - 2 * CellPadX,
                        height - 2 * CellPadY);
        const Qt::Alignment horizontal = columns.at(c).alignment & Qt::AlignHorizontal_Mask;
        p.drawText(m.toDevice(mm), static_cast<int>(horizontal | Qt::AlignTop) | Qt::TextWordWrap, cell(c));
    }
}

// Draws a rule across the full content width; `width` is in mm and is converted with the
// horizontal dot density.
void paintRule(QPainter& p, const Measure& m, double y, double width)
{
    QPen pen(QColor(0x44, 0x4c, 0x56));
    pen.setWidthF(width * m.dotsPerMmX());
    p.setPen(pen);
    p.drawLine(m.toDevice(QRectF(Report::Margin, y, 0, 0)).topLeft(),
               m.toDevice(QRectF(Report::Margin + Report::ContentWidth, y, 0, 0)).topLeft());
}

}  // namespace

// Lays out without painting. The layout is measured with this device's DPI, so it matches what
// paintReport produces on the same device.
QList<ReportPageLayout> layoutReport(const Report& report, QPagedPaintDevice& device)
{
    const Measure m(device);
    Layouter l(report, m);
    return l.run();
}

// fromPage and toPage are 1-based, and a value of 0 or less leaves that end open. The return value
// counts all pages, including skipped ones. Throws CorvelError if the painter cannot begin on the
// device.
int paintReport(const Report& report, QPagedPaintDevice& device, const QDateTime& printedAt, int fromPage, int toPage)
{
    const Measure m(device);
    Layouter l(report, m);
    // The Layouter is kept alive because painting reads its band shapes and column spans.
    const QList<ReportPageLayout> pages = l.run();
    const int pageCount = static_cast<int>(pages.size());

    QPainter p;
    if (!p.begin(&device))
        throw CorvelError(QCoreApplication::translate("Reports", "The report could not be printed."));
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    bool first = true;
    using What = ReportPageLayout::Placement::What;
    for (int n = 1; n <= pageCount; ++n) {
        if ((fromPage > 0 && n < fromPage) || (toPage > 0 && n > toPage))
            continue;
        // begin() already opened the first page, so newPage is called only between painted pages.
        if (!first)
            device.newPage();
        first = false;
        for (const ReportPageLayout::Placement& at : pages.at(n - 1).placements) {
            switch (at.what) {
            case What::PageHeader:
                paintBand(p, m, report.pageHeader, l.pageHeader, at.top, n, pageCount, printedAt);
                break;
            case What::Title:
                paintBand(p, m, report.title, l.title, at.top, n, pageCount, printedAt);
                break;
            case What::Summary:
                paintBand(p, m, report.summary, l.summary, at.top, n, pageCount, printedAt);
                break;
            case What::PageFooter:
                paintBand(p, m, report.pageFooter, l.footer, at.top, n, pageCount, printedAt);
                break;
            case What::ColumnHeader:
                // The header band is shaded, ruled 0.35 mm above and below, then given the
                // translated column titles.
                p.fillRect(m.toDevice(QRectF(Report::Margin, at.top, Report::ContentWidth, at.height)), HeaderShade);
                paintRule(p, m, at.top, 0.35);
                paintRule(p, m, at.top + at.height, 0.35);
                paintCells(p, m, l.spans, report.columns, report.columnHeaderFont, at.top, at.height,
                           [&](int c) { return reportText(report.columns.at(c).title); });
                break;
            case What::Row: {
                const QStringList& row = report.rows.at(at.row);
                // Odd row indexes are shaded, counting across the whole report rather than per
                // page, so the pattern continues over page breaks.
                if (report.shadeAlternateRows && at.row % 2 == 1)
                    p.fillRect(m.toDevice(QRectF(Report::Margin, at.top, Report::ContentWidth, at.height)), RowShade);
                paintCells(p, m, l.spans, report.columns, report.detailFont, at.top, at.height,
                           [&](int c) { return row.value(c); });
                break;
            }
            }
        }
    }
    return pageCount;
}
