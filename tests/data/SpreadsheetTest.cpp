/*
 * Tests readFirstSheet, which returns the first sheet of an xlsx, csv or ods file as rows of
 * cells. The files come from writeWorkbook, from libxlsxwriter directly, or from raw CSV bytes.
 * Reading goes through a separate spreadsheet reader program: CORVEL_SHEET_READER swaps the
 * program and CORVEL_SHEET_READER_MEMORY_MB caps its memory. The failures tested here, from
 * damaged zips and bad UTF-8 to a reader that exits, reach the caller as a CorvelError naming the
 * file or cell. Tests that set a variable unset it at their end.
 */
#include "CorvelError.h"
#include "RowSetModel.h"
#include "SpreadsheetReader.h"
#include "SpreadsheetWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace {

// Writes content byte for byte, with no encoding applied, into cells.csv; the file is flushed and
// closed when out is destroyed at return. A failed open is recorded without stopping the test.
QString writeCsv(const QTemporaryDir& dir, const char* content)
{
    const QString path = dir.filePath(QStringLiteral("cells.csv"));
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(content);
    return path;
}

TEST(Spreadsheet, LargeWorkbookReadsBackWhole)
{
    // Larger than the part of a file that format detection used to look at.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.xlsx"));
    QList<QVariantList> rows;
    // 5000 rows of a text, a zero-padded number text such as "0042", and a fraction such as 42.5.
    for (int i = 0; i < 5000; ++i)
        rows << QVariantList{QStringLiteral("R%1").arg(i), QString::number(i).rightJustified(4, QLatin1Char('0')), i + 0.5};
    RowSetModel model;
    model.setRows({QStringLiteral("Ring"), QStringLiteral("Number"), QStringLiteral("Value")}, rows);
    // The second column's entry carries the "@" text format, and the read-back below expects its
    // padded values such as "0000" as texts.
    writeWorkbook(path, model, {{}, {0, "@"}});
    // The file must exceed 65536 bytes (1 << 16).
    ASSERT_GT(QFileInfo(path).size(), 1 << 16);
    const QList<QVariantList> cells = readFirstSheet(path);
    // The header row plus 5000 data rows; numbers come back as doubles.
    ASSERT_EQ(cells.size(), 5001);
    EXPECT_EQ(cells.at(1), (QVariantList{"R0", "0000", 0.5}));
    EXPECT_EQ(cells.last(), (QVariantList{"R4999", "4999", 4999.5}));
}

TEST(Spreadsheet, FormulaCellsGiveTheirStoredResults)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("formulas.xlsx")));
    lxw_workbook* workbook = workbook_new(path.constData());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Sheet1");
    worksheet_write_string(sheet, 0, 0, "BELG", nullptr);
    // libxlsxwriter stores the given result ("BELG24", 7) beside each formula; the reader returns
    // those stored results, the number as a double, not the formulas.
    worksheet_write_formula_str(sheet, 0, 1, "=A1&\"24\"", nullptr, "BELG24");
    worksheet_write_formula_num(sheet, 0, 2, "=3+4", nullptr, 7);
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
    EXPECT_EQ(readFirstSheet(QFile::decodeName(path)), QList<QVariantList>{(QVariantList{"BELG", "BELG24", 7.0})});
}

TEST(Spreadsheet, ValueFarBeyondTheTableIsRefusedNotRead)
{
    // One cell in the sheet's last row and column: reading it as a table would mean 17 billion cells.
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("far.xlsx")));
    lxw_workbook* workbook = workbook_new(path.constData());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Sheet1");
    worksheet_write_string(sheet, 0, 0, "BELG", nullptr);
    // Zero-based indices of the sheet's last row and column. The error names them one-based, and
    // the span they make is 1048576 × 16384, about 17.2 billion cells.
    worksheet_write_string(sheet, 1048575, 16383, "x", nullptr);
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
    try {
        readFirstSheet(QFile::decodeName(path));
        FAIL() << "the sheet was read";
    } catch (const CorvelError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("row 1048576, column 16384"))) << e.text().toStdString();
    }
}

// A workbook whose zip directory declares an entry of 4 GB (compressed or not) is refused before
// the spreadsheet library sets that much memory aside for it.
TEST(Spreadsheet, DirectoryDeclaringImpossibleSizesIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sizes.xlsx"));
    RowSetModel model;
    model.setRows({QStringLiteral("Ring")}, {QVariantList{QStringLiteral("BELG24")}});
    writeWorkbook(path, model, {{}});
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray sound = in.readAll();
    in.close();
    // First central directory entry, found by its ZIP signature; its compressed and uncompressed
    // sizes are 4-byte little-endian fields 20 and 24 bytes in.
    const qsizetype firstEntry = sound.indexOf(QByteArrayLiteral("PK\x01\x02"));
    ASSERT_GE(firstEntry, 0);
    for (const int field : {20, 24}) {  // compressed size, uncompressed size
        SCOPED_TRACE(field);
        // Each field is damaged alone, starting from the intact bytes; FF FF FF FF declares
        // 4,294,967,295 bytes.
        QByteArray damaged = sound;
        damaged.replace(firstEntry + field, 4, QByteArray(4, '\xFF'));
        QFile out(path);
        // Truncate replaces the whole file with the damaged copy.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(damaged);
        out.close();
        try {
            readFirstSheet(path);
            FAIL() << "the file was read";
        } catch (const CorvelError& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("is damaged"))) << e.text().toStdString();
        }
    }
}

TEST(Spreadsheet, CsvCellsAreTexts)
{
    QTemporaryDir dir;
    const QString path = writeCsv(dir, "001,07,\"a,b\"\r\n\r\n\"two\r\nlines\",,12.50\r\n");
    // Every cell stays text, so "001" and "12.50" keep their form. The empty line becomes three
    // null cells, as wide as the other rows. A quoted comma stays in its cell, and a quoted CR LF
    // comes back as "\n".
    EXPECT_EQ(readFirstSheet(path), (QList<QVariantList>{QVariantList{"001", "07", "a,b"},
                                                         QVariantList{QVariant(), QVariant(), QVariant()},
                                                         QVariantList{"two\nlines", QVariant(), "12.50"}}));
}

TEST(Spreadsheet, TextThatIsNotUtf8IsReportedWithItsCell)
{
    QTemporaryDir dir;
    // "Müller" in Latin-1, as an old export writes it: no longer silently read as "M?ller".
    const QString csv = writeCsv(dir, "001,BELG\r\n002,M\xFCller\r\n");
    try {
        readFirstSheet(csv);
        FAIL() << "the file was read";
    } catch (const CorvelError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("holds text that is not valid UTF-8 in row 2, column 2"))) << e.text().toStdString();
    }
    // A shared string of a workbook.
    const QByteArray xlsx = QFile::encodeName(dir.filePath(QStringLiteral("latin1.xlsx")));
    lxw_workbook* workbook = workbook_new(xlsx.constData());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Sheet1");
    worksheet_write_string(sheet, 0, 0, "BELG", nullptr);
    // Written at zero-based row 2, column 1, so the error reports row 3, column 2.
    worksheet_write_string(sheet, 2, 1, "M\xFCller", nullptr);
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
    try {
        readFirstSheet(QFile::decodeName(xlsx));
        FAIL() << "the file was read";
    } catch (const CorvelError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("holds text that is not valid UTF-8 in row 3, column 2"))) << e.text().toStdString();
    }
}

TEST(Spreadsheet, AFileThatNeedsMoreMemoryThanTheReaderMayTakeIsTooLarge)
{
#ifdef CORVEL_NO_MEMORY_LIMIT
    GTEST_SKIP() << "the sanitizers' builds set no memory limit";
#endif
    // 1.8 million cells, 14 MB: more than a reader limited to 150 MB can hold.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.csv"));
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        const QByteArray row = "001,BELG,24,ABCDEFGHIJ,0012345,Hen,BLU,BELG24ABCDEFGHIJ0012345,1A2B3C4D\n";
        // 72 bytes per row × 200000 rows is about 14.4 MB, and 9 cells per row make 1.8 million
        // cells.
        ASSERT_EQ(out.write(row.repeated(200000)), row.size() * 200000);
    }
    // Caps the reader's memory for this read only; it is unset below.
    qputenv("CORVEL_SHEET_READER_MEMORY_MB", "150");
    try {
        readFirstSheet(path);
        // ADD_FAILURE, unlike FAIL, does not return, so the variable is still unset at the end.
        ADD_FAILURE() << "the file was read";
    } catch (const CorvelError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("large.csv is too large to read: reading it needs more than the 150 MB of memory")))
            << e.text().toStdString();
    }
    qunsetenv("CORVEL_SHEET_READER_MEMORY_MB");
}

TEST(Spreadsheet, FileTheLibraryAbortsOnIsReportedAsDamaged)
{
    // The spreadsheet library fails an assertion of its own on this file; the reader program
    // dies of it, this one reports the file.
    try {
        // CORVEL_TEST_FILES names the folder holding damaged.ods.
        readFirstSheet(QStringLiteral(CORVEL_TEST_FILES "/damaged.ods"));
        FAIL() << "the file was read";
    } catch (const CorvelError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("damaged.ods is damaged or is not a spreadsheet this program can read")))
            << e.text().toStdString();
    }
}

TEST(Spreadsheet, ReaderThatCannotAnswerIsReported)
{
    QTemporaryDir dir;
    const QString path = writeCsv(dir, "001,07\r\n");
    // A program that cannot be started, one that exits 0 without the expected answer, and one that
    // exits with code 1; each error must also name cells.csv.
    const struct {
        const char* reader;
        const char* text;
    } cases[] = {
        {"/no/such/corvel-sheet-reader", "the spreadsheet reader /no/such/corvel-sheet-reader cannot be started"},
        {"/bin/echo", "is damaged or is not a spreadsheet this program can read: the spreadsheet reader gave no answer"},
        {"/bin/false", "is damaged or is not a spreadsheet this program can read: the spreadsheet reader failed with code 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reader);
        // Replaces the reader program for this case; ADD_FAILURE keeps the loop going, so every
        // case runs and the variable is unset afterwards.
        qputenv("CORVEL_SHEET_READER", c.reader);
        try {
            readFirstSheet(path);
            ADD_FAILURE() << "the file was read";
        } catch (const CorvelError& e) {
            EXPECT_TRUE(e.text().contains(QLatin1String(c.text)) && e.text().contains(QStringLiteral("cells.csv"))) << e.text().toStdString();
        }
    }
    qunsetenv("CORVEL_SHEET_READER");
    // With the variable unset, the default reader reads the same file correctly.
    EXPECT_EQ(readFirstSheet(path), QList<QVariantList>{(QVariantList{"001", "07"})});
}

}  // namespace
