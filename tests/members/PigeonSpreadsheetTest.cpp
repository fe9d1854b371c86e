/*
 * Tests of pigeon import from sheets and files and of the export that writes one member's pigeons
 * to a workbook. Rows are built in the shape readFirstSheet gives: the header first, then rows
 * padded to its width. They go through importPigeonSheet or importPigeonFile against a
 * TestDatabase seeded with members. Results are read back as '|'-joined rows with NULL shown as
 * "<null>", and all writes use the fixed time Now. The PigeonFiles fixture adds members 001 and
 * 002 and builds file paths inside the database's folder.
 */
#include "PigeonSpreadsheet.h"
#include "RowSetModel.h"
#include "SpreadsheetReader.h"
#include "SpreadsheetWriter.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// CreateDate is expected as Now's date at midnight and Updatetime as Now in full.
const QDateTime Now(QDate(2025, 4, 3), QTime(14, 5, 6));

// In the full layout the ring number is column 8 and the eRing column 9, the numbers the error
// messages use.
const QStringList ShortHeader{"LoftNo", "RCountry", "RYear", "RRegLetter", "RRegNumber", "Sex", "ColorType"};
const QStringList FullHeader = ShortHeader + QStringList{"PRingNo", "E_Ring"};

// nullptr becomes a null QVariant, an absent cell, which is kept apart from "" (an empty text
// cell).
QVariantList texts(std::initializer_list<const char*> cells)
{
    QVariantList out;
    for (const char* c : cells)
        out << (c ? QVariant(QString::fromUtf8(c)) : QVariant());
    return out;
}

QVariantList headerRow(const QStringList& header)
{
    QVariantList out;
    for (const QString& h : header)
        out << h;
    return out;
}

// A sheet as readFirstSheet gives it: the header, then the rows, all as wide as the header.
QList<QVariantList> sheet(const QStringList& header, const QList<QVariantList>& body)
{
    QList<QVariantList> out{headerRow(header)};
    for (QVariantList row : body) {
        while (row.size() < header.size())
            row << QVariant();
        out << row;
    }
    return out;
}

// The pigeons as the import writes them; a null value shows as "<null>".
QStringList pigeons(TdmZAVR& dm)
{
    // ifnull shows a NULL column as "<null>", so an empty text and a NULL give different strings.
    QStringList columns;
    for (const char* c : {"LoftNo", "PRingNo", "RCountry", "RYear", "RRegLetter", "RRegNumber", "Sex", "ColorType", "E_Ring",
                          "UID", "Comment"})
        columns << QStringLiteral("ifnull(%1,'<null>')").arg(QString::fromLatin1(c));
    return rows(dm, QStringLiteral("select %1 from ZAVR_PigData order by rowid").arg(columns.join(QLatin1Char(','))));
}

int pigeonCount(TdmZAVR& dm) { return dm.scalar(QStringLiteral("select count(*) from ZAVR_PigData")).toInt(); }

// The members the sheets' rows name: a pigeon is imported for a member of the club only.
void addMembers(TestDatabase& t, std::initializer_list<const char*> loftNos)
{
    for (const char* loftNo : loftNos)
        t.run(QStringLiteral("insert into ZAVR_LoftData (LoftNo,LoftName) values (?,?)"),
              {QString::fromLatin1(loftNo), QStringLiteral("Member %1").arg(QString::fromLatin1(loftNo))});
}

TEST(PigeonImport, ShortRowCreatesThePigeonUnderTheComposedRingNumber)
{
    TestDatabase t;
    addMembers(t, {"001"});
    const PigeonImportResult result = importPigeonSheet(
        t.dm(), sheet(ShortHeader, {texts({"001", "BELG", "24", "A", "0012", "Hen", "BLU"})}), Now);
    EXPECT_EQ(result.inserted, 1);
    EXPECT_EQ(result.updated, 0);
    EXPECT_FALSE(result.cancelled);
    // With no ring number given, it is composed as country + year + letter + number: BELG + 24 + A
    // + 0012 gives BELG24A0012. "Hen" is stored as H.
    EXPECT_EQ(pigeons(t.dm()), QStringList{"001|BELG24A0012|BELG|24|A|0012|H|BLU|<null>|<null>|<null>"});
    EXPECT_EQ(rows(t.dm(), QStringLiteral("select SynchFlag,CreateDate,Updatetime from ZAVR_PigData")),
              QStringList{"1|2025-04-03 00:00:00|2025-04-03 14:05:06"});
}

TEST(PigeonImport, FullRowWithoutRingNumberComposesItWithoutHyphensAndStoresTheERing)
{
    TestDatabase t;
    addMembers(t, {"002"});
    const PigeonImportResult result = importPigeonSheet(
        t.dm(),
        sheet(FullHeader, {texts({"002", "NL", "25", "", "1234567", "Cock", "", "", "1A2B3C4D"}),
                           texts({"002", "AU", "24", "ABC", "12", "hen", "RED", nullptr, nullptr}),
                           texts({"002", "AU", "24", "ABC", "13", "Hen", "RED", "AU24-ABC-0013", "0000ABCD"})}),
        Now);
    EXPECT_EQ(result.inserted, 3);
    EXPECT_EQ(pigeons(t.dm()), (QStringList{"002|NL251234567|NL|25||1234567|C||1A2B3C4D|<null>|<null>",
                                            "002|AU24ABC12|AU|24|ABC|12|C|RED|<null>|<null>|<null>",
                                            "002|AU24-ABC-0013|AU|24|ABC|13|H|RED|0000ABCD|<null>|<null>"}));
}

TEST(PigeonImport, KnownPigeonGetsSexColourAndERingAndKeepsItsChipAndComment)
{
    TestDatabase t;
    addMembers(t, {"001"});
    t.run(QStringLiteral("insert into ZAVR_PigData (LoftNo,PRingNo,RCountry,RYear,RRegLetter,RRegNumber,Sex,ColorType,"
                         "E_Ring,UID,Comment,Updatetime) values "
                         "('001','GB23A12345','GB','23','A','12345','C','BLU','11111111','AABBCCDD','keep','2020-01-01 00:00:00'),"
                         "('001','GB23A12346','GB','23','A','12346','C','BLU','22222222','BBCCDDEE','keep','2020-01-01 00:00:00')"));
    // Full layout: an empty eRing cell clears E_Ring. Short layout: E_Ring is not touched.
    PigeonImportResult result = importPigeonSheet(
        t.dm(), sheet(FullHeader, {texts({"001", "XX", "99", "", "1", "Hen", "RED", "GB23A12345", ""})}), Now);
    EXPECT_EQ(result.updated, 1);
    // The short row composes GB23A12346 and so matches the second pigeon. Its E_Ring 22222222
    // stays.
    result = importPigeonSheet(t.dm(), sheet(ShortHeader, {texts({"001", "GB", "23", "A", "12346", "Hen", "GRY"})}), Now);
    EXPECT_EQ(result.updated, 1);
    EXPECT_EQ(result.inserted, 0);
    EXPECT_EQ(pigeons(t.dm()), (QStringList{"001|GB23A12345|GB|23|A|12345|H|RED|<null>|AABBCCDD|keep",
                                            "001|GB23A12346|GB|23|A|12346|H|GRY|22222222|BBCCDDEE|keep"}));
    // Both updated pigeons get Now as Updatetime, and their UID and Comment stay as they were.
    EXPECT_EQ(t.dm().scalar(QStringLiteral("select count(*) from ZAVR_PigData where Updatetime='2025-04-03 14:05:06'")).toInt(), 2);
}

TEST(PigeonImport, RefusedRowStopsTheImportNamingTheSheetRowAndWritesNothing)
{
    struct Case {
        QVariantList badRow;
        const char* reason;
    };
    const Case cases[] = {
        {texts({"002", "BELG", "24", "A", "0012", "Hen", "BLU", "", ""}),
         "The ring number BELG24A0012 belongs to Adams (loft 009): it is not saved for this member."},
        {texts({"", "BELG", "24", "A", "0013", "Hen", "BLU", "", ""}), "The member number (column 1) is empty."},
        {texts({"002", "BELG", "24", "A", "", "Hen", "BLU", "", ""}), "The registration number (column 5) is empty."},
        {QVariantList{"002", "BELG", 24.5, "A", "0013"}, "The year (column 3) holds the number 24.5, not a whole number."},
        {texts({"002", "BELG", "2024", "A", "0013", "Hen", "BLU", "", ""}), "The value of RYear is not accepted: at most 2 characters."},
        {texts({"002", "BELG", "24", "A", "0013", "Hen", "BLU", "", "123456789"}),
         "The eRing number (column 9) 123456789 is not accepted: an eRing number is 8 hexadecimal digits (0 to 9 and A to F)."},
        {texts({"002", "BELG", "24", "A", "0013", "Hen", "BLU", "", "ZZZZ"}),
         "The eRing number (column 9) ZZZZ is not accepted: an eRing number is 8 hexadecimal digits (0 to 9 and A to F)."},
        {texts({"002", "BELG", "24", "A", "0013", "Hen", "BLU", "", "e5c00001"}),
         "The eRing number (column 9) E5C00001 is the eRing of the pigeon BELG24A0012 of Adams (loft 009): an eRing belongs to one pigeon."},
        // An eRing given to two pigeons of the same file.
        {texts({"002", "BELG", "24", "A", "0013", "Hen", "BLU", "", "0000AAAA"}),
         "The eRing number (column 9) 0000AAAA is the eRing of the pigeon NL2577 of Member 002 (loft 002): an eRing belongs to one pigeon."},
        {texts({"1", "BELG", "24", "A", "0013", "Hen", "BLU", "", ""}),
         "The member number (column 1) 1 is no member of the club; the club's loft numbers look like \"002\"."},
        {QVariantList{2.0, "BELG", "24", "A", "0013"},
         "The member number (column 1) 2 is no member of the club; the club's loft numbers look like \"002\". The sheet holds it as "
         "the number 2, and the file does not say that the sheet shows it with leading zeros: type the loft numbers as text (for "
         "example '001), or give the column a number format with as many zeros as the loft numbers have digits (such as 000)."},
        {texts({"002", "BELG\t", "24", "A", "0013", "Hen", "BLU", "", ""}),
         "The country code (column 2) is not accepted: it holds the control character U+0009."},
        {QVariantList{"002", "BELG", "24", "A", QStringLiteral("0013") + QChar(0) + QString(5000, QLatin1Char('X'))},
         "The registration number (column 5) is not accepted: it holds a NUL character."},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh database: Adams (009) owns BELG24A0012 with eRing
        // E5C00001, and member 002 has no pigeons.
        TestDatabase t;
        t.run(QStringLiteral("insert into ZAVR_LoftData (LoftNo,LoftName) values ('009','Adams')"));
        addMembers(t, {"002"});
        t.run(QStringLiteral("insert into ZAVR_PigData (LoftNo,PRingNo,E_Ring) values ('009','BELG24A0012','E5C00001')"));
        const QString error = thrownText([&] {
            // The first row is valid and claims eRing 0000aaaa for pigeon NL2577. The bad row is
            // therefore row 3 of the sheet, counting the header as row 1.
            importPigeonSheet(t.dm(), sheet(FullHeader, {texts({"002", "NL", "25", "", "77", "Hen", "", "", "0000aaaa"}), c.badRow}), Now);
        });
        EXPECT_EQ(error, QStringLiteral("Import stopped at row 3 of the sheet: %1 Nothing of the file was imported.")
                             .arg(QString::fromUtf8(c.reason)));
        // Only Adams's pigeon remains. The valid first row is not written either, and neither is
        // its Sex.
        EXPECT_EQ(rows(t.dm(), QStringLiteral("select LoftNo,PRingNo,Sex,E_Ring from ZAVR_PigData")), QStringList{"009|BELG24A0012||E5C00001"})
            << c.reason;
    }
}

TEST(PigeonImport, HeaderOnlyOrEmptySheetImportsNothing)
{
    TestDatabase t;
    // A sheet with only the header, and a sheet with no rows at all.
    for (const QList<QVariantList>& s : {sheet(FullHeader, {}), QList<QVariantList>{}}) {
        const PigeonImportResult result = importPigeonSheet(t.dm(), s, Now);
        EXPECT_EQ(result.inserted + result.updated, 0);
        EXPECT_FALSE(result.cancelled);
    }
    EXPECT_EQ(pigeonCount(t.dm()), 0);
}

TEST(PigeonImport, BlankRowsAreSkipped)
{
    TestDatabase t;
    addMembers(t, {"001"});
    const PigeonImportResult result = importPigeonSheet(
        t.dm(), sheet(ShortHeader, {texts({"001", "NL", "25", "", "1", "Hen", ""}), QVariantList{QVariant(), " "},
                                    texts({"001", "NL", "25", "", "2", "Hen", ""})}),
        Now);
    EXPECT_EQ(result.inserted, 2);
    EXPECT_EQ(pigeonCount(t.dm()), 2);
}

TEST(PigeonImport, ProgressIsReportedAndCancelWritesNothing)
{
    const QList<QVariantList> three = sheet(
        ShortHeader, {texts({"001", "NL", "25", "", "1", "Hen", ""}), texts({"001", "NL", "25", "", "2", "Hen", ""}),
                      texts({"001", "NL", "25", "", "3", "Hen", ""})});
    // Cancelled before the second row, and at the very end: nothing either time.
    for (const int cancelAt : {1, 3}) {
        TestDatabase t;
        addMembers(t, {"001"});
        QList<int> reported;
        const PigeonImportResult result = importPigeonSheet(t.dm(), three, Now, [&](int done, int total) {
            EXPECT_EQ(total, 3);
            reported << done;
            // Returning false cancels, here when `done` equals cancelAt.
            return done != cancelAt;
        });
        EXPECT_TRUE(result.cancelled);
        EXPECT_EQ(result.inserted, 0);
        // No progress is reported after the cancel.
        EXPECT_EQ(reported.last(), cancelAt);
        EXPECT_EQ(pigeonCount(t.dm()), 0) << cancelAt;
    }
    TestDatabase t;
    addMembers(t, {"001"});
    QList<int> reported;
    importPigeonSheet(t.dm(), three, Now, [&](int done, int) {
        reported << done;
        return true;
    });
    // Progress runs from 0 to the total inclusive: four calls for three rows.
    EXPECT_EQ(reported, (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(pigeonCount(t.dm()), 3);
}

TEST(PigeonImport, NumberCellsBecomeTextsWithoutDecimalsAndTheirWidths)
{
    // 7.0 becomes "07" as a two-digit year. 1234.0 becomes "00001234", the eight digits of an
    // eRing. 1.0 and 98.0 lose their decimals and get no padding.
    const PigeonSheetRow row = pigeonSheetRow(QVariantList{1.0, "BELG", 7.0, "A", 98.0, "Hen", 12.0, 7654321.0, 1234.0});
    EXPECT_EQ(row.loftNo, QStringLiteral("1"));
    EXPECT_EQ(row.year, QStringLiteral("07"));
    EXPECT_EQ(row.number, QStringLiteral("98"));
    EXPECT_EQ(row.colourCode, QStringLiteral("12"));
    EXPECT_EQ(row.ringNo, QStringLiteral("7654321"));
    EXPECT_EQ(row.eRing, QStringLiteral("00001234"));
    // Cells past the end of a short row are empty.
    const PigeonSheetRow shortRow = pigeonSheetRow(QVariantList{"001"});
    EXPECT_TRUE(shortRow.year.isEmpty());
    EXPECT_TRUE(shortRow.eRing.isEmpty());
}

class PigeonFiles : public ::testing::Test {
protected:
    PigeonFiles() { addMembers(t, {"001", "002"}); }
    TestDatabase t;
    QString file(const char* name) const { return QDir(t.path()).filePath(QString::fromUtf8(name)); }
};

TEST_F(PigeonFiles, XlsxWithNumberCellsImportsTheYearWithItsZero)
{
    const QString path = file("numbers.xlsx");
    RowSetModel numbers;
    // The year is written as the number 7. The import reads it as "07", so the composed ring is
    // BELG07A98.
    numbers.setRows(ShortHeader, {QVariantList{"001", "BELG", 7, "A", 98, "Hen", "BLU"}});
    writeWorkbook(path, numbers);
    importPigeonFile(t.dm(), path, Now);
    EXPECT_EQ(pigeons(t.dm()), QStringList{"001|BELG07A98|BELG|07|A|98|H|BLU|<null>|<null>|<null>"});
}

TEST_F(PigeonFiles, XlsxNumbersKeepTheDigitsTheirNumberFormatShows)
{
    // Loft numbers and registration numbers typed as numbers and shown with their zeros, as a
    // spreadsheet program keeps them; the year in a plain number cell.
    const QString path = file("formatted.xlsx");
    RowSetModel numbers;
    numbers.setRows(ShortHeader, {QVariantList{1, "BELG", 7, "A", 12345, "Hen", "BLU"}});
    // The loft column gets number format 000 and the registration column 0000000. The year keeps a
    // plain number cell.
    writeWorkbook(path, numbers, {SheetColumn{0, "000"}, {}, {}, {}, SheetColumn{0, "0000000"}});
    // readFirstSheet gives the formatted cells as the digits they show. The unformatted year stays
    // the number 7.0.
    EXPECT_EQ(readFirstSheet(path).at(1), (QVariantList{"001", "BELG", 7.0, "A", "0012345", "Hen", "BLU"}));
    importPigeonFile(t.dm(), path, Now);
    EXPECT_EQ(pigeons(t.dm()), QStringList{"001|BELG07A0012345|BELG|07|A|0012345|H|BLU|<null>|<null>|<null>"});
}

TEST_F(PigeonFiles, CsvKeepsLeadingZerosAndReadsTheSameColumns)
{
    const QString path = file("pigeons.csv");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The header is quoted, the country "B,E" is quoted around its comma, and lines end in CRLF.
    // Leading zeros in 07 and 0098 must survive.
    out.write("\xEF\xBB\xBF\"LoftNo\",RCountry,RYear,RRegLetter,RRegNumber,Sex,ColorType,PRingNo,E_Ring\r\n"
              "001,NL,07,,0098,Hen,BLU,,0A0B0C0D\r\n"
              "001,\"B,E\",07,,0099,Cock,BLU,NL070099,\r\n");
    out.close();
    importPigeonFile(t.dm(), path, Now);
    // The first row has no ring number and gets the composed NL070098. The empty eRing of the
    // second row is stored as NULL.
    EXPECT_EQ(pigeons(t.dm()), (QStringList{"001|NL070098|NL|07||0098|H|BLU|0A0B0C0D|<null>|<null>",
                                            "001|NL070099|B,E|07||0099|C|BLU|<null>|<null>|<null>"}));
}

TEST_F(PigeonFiles, FileThatIsNotASpreadsheetIsRefused)
{
    // The same plain text under a spreadsheet name and under another name. Both are refused with
    // the path in native separators.
    for (const char* name : {"pigeons.xlsx", "pigeons.txt"}) {
        const QString path = file(name);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("LoftNo RCountry\n001 BELG\n");
        out.close();
        EXPECT_EQ(thrownText([&] { importPigeonFile(t.dm(), path, Now); }),
                  QDir::toNativeSeparators(path) + QStringLiteral(" is not a spreadsheet file this program can read (xlsx, ods or csv)."));
    }
    // A missing file must also give a message.
    EXPECT_FALSE(thrownText([&] { importPigeonFile(t.dm(), file("missing.xlsx"), Now); }).isEmpty());
    EXPECT_EQ(pigeonCount(t.dm()), 0);
}

TEST_F(PigeonFiles, ExportReadBackByTheImportGivesTheSamePigeons)
{
    t.run(QStringLiteral("insert into ZAVR_PigData (LoftNo,PRingNo,RCountry,RYear,RRegLetter,RRegNumber,Sex,ColorType,"
                         "E_Ring,UID) values "
                         "('001','NL070098','NL','07','','0098','H','BLU','0A0B0C0D','AABBCCDD'),"
                         "('001','AU24-ABC-0012','AU','24','ABC','12','C','','',NULL),"
                         "('001','BELG240000001','BELG','24','','0000001','C','RED',NULL,NULL),"
                         "('002','NL070099','NL','07','','0099','C','BLU',NULL,NULL)"));
    const QString path = file("export.xlsx");
    // Only loft 001 is exported, so 002's NL070099 is left out.
    exportPigeons(t.dm(), QStringLiteral("001"), path);

    const QList<QVariantList> cells = readFirstSheet(path);
    // The header plus 3 pigeons, ordered by ring number: AU…, BELG…, NL….
    ASSERT_EQ(cells.size(), 4);
    EXPECT_EQ(cells.at(0), headerRow(FullHeader));
    // By ring number; year and registration number come back as the texts they were.
    EXPECT_EQ(cells.at(1), (QVariantList{"001", "AU", "24", "ABC", "12", "Cock", QVariant(), "AU24-ABC-0012", QVariant()}));
    EXPECT_EQ(cells.at(2), (QVariantList{"001", "BELG", "24", QVariant(), "0000001", "Cock", "RED", "BELG240000001", QVariant()}));
    EXPECT_EQ(cells.at(3), (QVariantList{"001", "NL", "07", QVariant(), "0098", "Hen", "BLU", "NL070098", "0A0B0C0D"}));

    TestDatabase fresh;
    addMembers(fresh, {"001"});
    // The exported file imports into a fresh database as 3 new pigeons.
    EXPECT_EQ(importPigeonFile(fresh.dm(), path, Now).inserted, 3);
    // ifnull treats NULL and empty text alike, since the export shows both as an empty cell.
    const QString compared = QStringLiteral("select LoftNo,PRingNo,RCountry,RYear,ifnull(RRegLetter,''),RRegNumber,Sex,"
                                            "ifnull(ColorType,''),ifnull(E_Ring,'') from ZAVR_PigData where LoftNo='001' "
                                            "order by PRingNo");
    EXPECT_EQ(rows(fresh.dm(), compared), rows(t.dm(), compared));
}

TEST_F(PigeonFiles, MemberWithoutPigeonsExportsTheHeaderAlone)
{
    const QString path = file("empty.xlsx");
    exportPigeons(t.dm(), QStringLiteral("001"), path);
    EXPECT_EQ(readFirstSheet(path), QList<QVariantList>{headerRow(FullHeader)});
}

TEST_F(PigeonFiles, FailedExportSaysDataTransferErrorAndLeavesNoFile)
{
    t.run(QStringLiteral("insert into ZAVR_PigData (LoftNo,PRingNo) values ('001','NL070098')"));
    // A folder that does not exist; a target that is a folder and cannot be replaced.
    const QString folderTarget = file("taken.xlsx");
    // A folder named like the target, which the export cannot replace with a file.
    ASSERT_TRUE(QDir().mkpath(folderTarget));
    for (const QString& path : {file("missing/export.xlsx"), folderTarget}) {
        EXPECT_TRUE(thrownText([&] { exportPigeons(t.dm(), QStringLiteral("001"), path); })
                        .startsWith(QLatin1String(DataTransferErrorText)))
            << path.toStdString();
    }
    // The folder at the target is still there after the failed export.
    EXPECT_TRUE(QFileInfo(folderTarget).isDir());
    // No temporary file, hidden ones included, is left in the folder.
    EXPECT_EQ(QDir(t.path()).entryList({QStringLiteral("*.tmp-*")}, QDir::Files | QDir::Hidden), QStringList{});
}

}  // namespace
