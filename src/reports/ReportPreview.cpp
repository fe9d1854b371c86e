/*
 * Shows a report in a print preview whose pages are painted by paintReport at one fixed printing
 * moment, and writes it to PDF through a file that is replaced only when complete. produceReport
 * is the entry point: interactively it sets up an A4 printer and runs the modal ReportPreview;
 * without interaction it only stores the report, and takeLastProducedReport hands that back once.
 * The preview's print path and its "Save as PDF" path both use the moment captured when the
 * preview opened, so both print the same time the preview shows.
 */
#include "ReportPreview.h"

#include "CorvelError.h"
#include "Dialogs.h"
#include "WholeFile.h"

#include <QCoreApplication>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

namespace {

// One report kept across calls: set by produceReport when non-interactive, emptied by
// takeLastProducedReport.
std::optional<Report>& lastProduced()
{
    static std::optional<Report> report;
    return report;
}

// Zero margins, because paintReport places its own 10 mm margins and needs the device to paint
// from the sheet's corner.
QPageLayout reportPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace

// For example, wanted 900×1000 on an available 1920×1080 gives a limit of 1728×972, so the result
// is 900×972. An empty screen area leaves the wanted size unchanged.
QSize fittedPreviewSize(QSize wanted, const QRect& available)
{
    if (available.isEmpty())
        return wanted;
    const QSize most(available.width() * 9 / 10, available.height() * 9 / 10);
    return wanted.boundedTo(most);
}

void setUpReportPrinter(QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(reportPageLayout());
    printer.setCopyCount(1);
}

// printedAt_ is taken once here; every repaint of the preview, every print and every PDF saved
// from it reuse it.
ReportPreview::ReportPreview(const Report& report, QPrinter* printer, QWidget* parent)
    : QPrintPreviewDialog(printer, parent), report_(report), printedAt_(ReportClock::now())
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(reportText(report.caption));
    if (const QScreen* shown = screen())
        resize(fittedPreviewSize(QSize(900, 1000), shown->availableGeometry()));
    else
        resize(900, 1000);
    connect(this, &QPrintPreviewDialog::paintRequested, this, &ReportPreview::paintPages);

    actSaveAsPdf_ = new QAction(tr("Save as PDF"), this);
    actSaveAsPdf_->setObjectName(QStringLiteral("actSaveAsPdf"));
    actSaveAsPdf_->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    connect(actSaveAsPdf_, &QAction::triggered, this, &ReportPreview::saveAsPdf);
    // The action goes on the preview's own tool bar when one is found; otherwise it is only added
    // to the dialog itself.
    if (auto* toolBar = findChild<QToolBar*>()) {
        toolBar->addSeparator();
        toolBar->addAction(actSaveAsPdf_);
    } else {
        addAction(actSaveAsPdf_);
    }
}

void ReportPreview::paintPages(QPrinter* printer)
{
    // The layout is made for A4 portrait: paper or orientation changed in the preview would cut
    // it off. Reprinting from the preview prints the same moment that the preview shows.
    printer->setFullPage(true);
    printer->setPageLayout(reportPageLayout());
    // 0 for both means every page; only an explicit page range chosen in the print dialog limits
    // them.
    int from = 0;
    int to = 0;
    if (printer->printRange() == QPrinter::PageRange) {
        from = printer->fromPage();
        to = printer->toPage();
    }
    // This runs from the preview's paint signal, so an error is shown to the user here rather than
    // thrown on.
    try {
        paintReport(report_, *printer, printedAt_, from, to);
    } catch (const CorvelError& e) {
        Dialogs::error(this, e.text());
    }
}

void ReportPreview::saveAsPdf()
{
    QString path = Dialogs::getSaveFileName(this, tr("Save as PDF"), QStringLiteral("PDF File (*.pdf)|*.pdf"));
    if (path.isEmpty())
        return;
    // A name without a suffix gets ".pdf"; a name with any other suffix keeps it as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    try {
        renderToPdf(report_, path, printedAt_);
    } catch (const CorvelError& e) {
        Dialogs::error(this, e.text());
    }
}

int renderToPdf(const Report& report, const QString& path, const QDateTime& printedAt)
{
    WholeFile file(path);
    int pages = 0;
    try {
        // The writer lives only inside this block, so it has finished the document before commit
        // replaces the file.
        QPdfWriter writer(&file.device());
        writer.setResolution(600);
        writer.setPageLayout(reportPageLayout());
        writer.setTitle(report.caption);
        writer.setCreator(QStringLiteral("Corvel Club Management"));
        pages = paintReport(report, writer, printedAt.isValid() ? printedAt : ReportClock::now());
    } catch (const CorvelError& e) {
        // The reason from painting is wrapped together with the path, shown in native separators.
        throw CorvelError(QCoreApplication::translate("Reports", "The report could not be written to %1: %2").arg(QDir::toNativeSeparators(path), e.text()));
    }
    // The writer has finished the document; a full disk shows up here ("Cannot write ...").
    file.commit();
    return pages;
}

void produceReport(QWidget* parent, const Report& report)
{
    if (Dialogs::nonInteractive()) {
        // The report is copied; a later non-interactive call overwrites one that was not yet
        // taken.
        lastProduced() = report;
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    setUpReportPrinter(printer);
    printer.setDocName(report.caption);
    ReportPreview preview(report, &printer, parent);
    preview.exec();
}

std::optional<Report> takeLastProducedReport()
{
    std::optional<Report> report;
    // swap leaves the stored optional empty, so a second call returns nothing until another report
    // is produced.
    report.swap(lastProduced());
    return report;
}
