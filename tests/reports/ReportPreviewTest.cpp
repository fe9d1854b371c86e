/*
 * Tests the preview window that shows a Report and the paths that turn a Report into output. It
 * covers the preview's size arithmetic against a screen's available area, and how produceReport
 * keeps a Report for later taking when there is no interaction. It also checks saving as PDF,
 * using Dialogs test hooks that preset the next chosen file name and record the file filter and
 * messages shown. Finally, printing from the preview must match a saved file page for page.
 * Reports here are built by hand with wallList, so no database is involved.
 */
#include "PdfText.h"
#include "QtPrinters.h"
#include "ReportPreview.h"

#include "Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// Builds a title band, two columns and a page-number footer by hand. Row i holds "Flyer i" and i*3
// birds, so row 2 prints "Flyer 2 6".
Report wallList(int rows)
{
    Report r;
    r.name = QStringLiteral("WallList");
    r.caption = QStringLiteral("Wall list");
    r.title.height = 10.0;
    r.title.items << ReportItem::makeText(QRectF(0, 0, 190, 8), QStringLiteral("Wall list"), {14, true, false});
    r.columns = {{QStringLiteral("Name"), 2, Qt::AlignLeft}, {QStringLiteral("Birds"), 1, Qt::AlignHCenter}};
    for (int i = 1; i <= rows; ++i)
        r.rows << QStringList{QStringLiteral("Flyer %1").arg(i), QString::number(i * 3)};
    r.pageFooter.height = 8.0;
    r.pageFooter.items << ReportItem::makePageNumber(QRectF(0, 1, 190, 6), QStringLiteral("Page %1 of %2"));
    return r;
}

class ReportPreviewTest : public ::testing::Test {
protected:
    // Resets the dialog hooks and takes any report an earlier test left behind, so each test
    // starts with nothing produced.
    void SetUp() override
    {
        Dialogs::resetTestHooks();
        takeLastProducedReport();
    }
    void TearDown() override { Dialogs::resetTestHooks(); }
    QTemporaryDir dir;
};

// Each side becomes the smaller of the preferred size and 90% of the available area. For 1366x728,
// 90% gives 1229x655.2, so the width stays 900 and the height becomes 655. For 800x600 both
// shrink, to 720x540. An empty rectangle leaves 900x1000 unchanged. The size never grows beyond
// the preferred size.
TEST(ReportPreviewSize, FitsNinetyPercentOfTheAvailableScreen)
{
    struct Case {
        QRect available;
        QSize expected;
    };
    const Case cases[] = {
        {QRect(0, 0, 1920, 1160), QSize(900, 1000)},  // room enough: the size it likes
        {QRect(0, 0, 1366, 728), QSize(900, 655)},    // a laptop with a panel: the height shrinks
        {QRect(0, 32, 1024, 736), QSize(900, 662)},   // the panel above
        {QRect(1920, 0, 800, 600), QSize(720, 540)},  // a small second screen: both shrink
        {QRect(), QSize(900, 1000)},                  // no screen known
    };
    for (const Case& c : cases)
        EXPECT_EQ(fittedPreviewSize(QSize(900, 1000), c.available), c.expected) << c.available.width() << "x" << c.available.height();
}

TEST(ReportPreviewSize, TheWindowFitsItsScreen)
{
    QPrinter printer;
    ReportPreview preview(wallList(3), &printer);
    ASSERT_NE(preview.screen(), nullptr);
    const QRect available = preview.screen()->availableGeometry();
    // The 9/10 bound applies to whatever screen the test runs on, not to a fixed size.
    EXPECT_LE(preview.width(), available.width() * 9 / 10);
    EXPECT_LE(preview.height(), available.height() * 9 / 10);
}

// With no parent, no preview window may become visible. The report is kept instead, and a second
// take returns nothing, so taking clears it.
TEST_F(ReportPreviewTest, ProducingWithoutInteractionKeepsTheReportInsteadOfBlocking)
{
    produceReport(nullptr, wallList(3));
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->inherits("ReportPreview"));
    const std::optional<Report> produced = takeLastProducedReport();
    ASSERT_TRUE(produced.has_value());
    EXPECT_EQ(produced->name, QStringLiteral("WallList"));
    EXPECT_EQ(produced->rows.size(), 3);
    EXPECT_FALSE(takeLastProducedReport().has_value());
}

TEST_F(ReportPreviewTest, SaveAsPdfWritesTheReportUnderTheChosenName)
{
    QPrinter printer;
    ReportPreview preview(wallList(2), &printer);
    QToolBar* toolBar = preview.findChild<QToolBar*>();
    ASSERT_NE(toolBar, nullptr);
    EXPECT_TRUE(toolBar->actions().contains(preview.saveAsPdfAction()));

    Dialogs::setNextFileName(dir.filePath(QStringLiteral("wall")));  // the suffix is added
    preview.saveAsPdfAction()->trigger();
    EXPECT_EQ(Dialogs::lastFileFilter(), QStringLiteral("PDF File (*.pdf)"));
    const QStringList pages = readPdfPages(dir.filePath(QStringLiteral("wall.pdf")));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(simplified(pages.first()).contains(QStringLiteral("Flyer 2 6"))) << pages.first().toStdString();
    EXPECT_TRUE(Dialogs::takeMessages().isEmpty());
}

TEST_F(ReportPreviewTest, CancelledSaveWritesNothing)
{
    QPrinter printer;
    ReportPreview preview(wallList(2), &printer);
    preview.saveAsPdfAction()->trigger();  // no file name preset: the user cancels
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(Dialogs::takeMessages().isEmpty());
}

// The folder does not exist, so the save must show exactly one error naming the file and write
// nothing.
TEST_F(ReportPreviewTest, SaveIntoAMissingFolderShowsWhyAndWritesNothing)
{
    QPrinter printer;
    ReportPreview preview(wallList(2), &printer);
    const QString path = dir.filePath(QStringLiteral("gone/wall.pdf"));
    Dialogs::setNextFileName(path);
    preview.saveAsPdfAction()->trigger();
    const QList<Dialogs::ShownMessage> messages = Dialogs::takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first().kind, Dialogs::Kind::Error);
    EXPECT_TRUE(messages.first().text.contains(QStringLiteral("wall.pdf"))) << messages.first().text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(ReportPreviewTest, PrintingFromThePreviewGivesTheSamePagesAsTheSavedFile)
{
    // 160 rows are enough to need more than one page, which the assertion below requires.
    const Report report = wallList(160);
    const PdfText saved = renderAndRead(report, dir, QStringLiteral("saved.pdf"));
    ASSERT_GT(saved.pageCount, 1);

    QPrinter printer(QPrinter::HighResolution);
    setUpReportPrinter(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    ReportPreview preview(report, &printer);
    // Emitting paintRequested directly renders into the printer's PDF file without showing the
    // dialog.
    Q_EMIT preview.paintRequested(&printer);

    const QStringList printed = readPdfPages(dir.filePath(QStringLiteral("printed.pdf")));
    ASSERT_EQ(printed.size(), saved.pages.size());
    // Whitespace is simplified before comparing, so only the text on each page has to match.
    for (qsizetype p = 0; p < printed.size(); ++p)
        EXPECT_EQ(simplified(printed.at(p)), simplified(saved.pages.at(p))) << "page " << p + 1;
}

// Showing the preview triggers a paint. The test waits up to five seconds for it, then checks that
// the printer was set to A4 portrait with one copy.
TEST_F(ReportPreviewTest, ShownPreviewPaintsTheReportOnA4)
{
    QPrinter printer(QPrinter::HighResolution);
    setUpReportPrinter(printer);
    ReportPreview preview(wallList(5), &printer);
    QSignalSpy painted(&preview, &QPrintPreviewDialog::paintRequested);
    preview.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return painted.count() > 0; }, 5000));
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Wall list"));
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(printer.copyCount(), 1);
    EXPECT_TRUE(Dialogs::takeMessages().isEmpty());
    preview.close();
}

}  // namespace
