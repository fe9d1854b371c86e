/*
 * Checks that each ListReports builder turns a grid's rows into a Report and prints it as
 * expected. Each test either seeds the test database and reads rows back through query(), or
 * builds a RowSetModel by hand with rows(). It then calls a ListReports function and compares the
 * Report's string rows and column titles. Finally it renders the Report to PDF with renderAndRead
 * and checks the extracted text lines. SetUp always inserts one club, and its name and address
 * form the letterhead expected at the top of the printed pages. club(mode) varies only the Mode
 * that switches unit titles.
 */
#include "DisplayRules.h"
#include "ListColumns.h"
#include "ListReports.h"
#include "PdfText.h"
#include "QtPrinters.h"
#include "ReportPreview.h"
#include "RowSetModel.h"
#include "TestDatabase.h"

#include "CorvelError.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// The fixture shares one database, one parent object for every model a test creates, and one
// temporary folder where rendered PDFs are written.
class ListReportsTest : public ::testing::Test {
protected:
    // Runs before every test, so each printed page check can expect the letterhead lines "North
    // Wind Flyers", "12 Loft Lane", "Greenfield" and "GF1 2AB".
    void SetUp() override
    {
        t.run(QStringLiteral("INSERT INTO ZAVR_ClubData (ClubID, ClubName, Street, City, PostCode, Mode) "
                             "VALUES ('NWC', 'North Wind Flyers', '12 Loft Lane', 'Greenfield', 'GF1 2AB', 0)"));
    }

    // Starts from the club settings the data module reads and overrides only Mode. Tests pass 0, 1
    // and 2 to show that Mode changes column titles and unit wording, but not the row values.
    ClubSettings club(int mode = 0)
    {
        ClubSettings c = t.dm().clubSettings();
        c.Mode = mode;
        return c;
    }

    // Builds a model straight from literal field names and values, with no database, so a test can
    // feed nulls and odd values a report must handle. The model is parented to owner, so returning
    // a raw pointer leaks nothing.
    RowSetModel* rows(const QStringList& fields, const QList<QVariantList>& values)
    {
        auto* m = new RowSetModel(&owner);
        m->setRows(fields, values);
        return m;
    }

    // The rows of a statement, as a page's grid holds them.
    RowSetModel* query(const QString& sql)
    {
        // Parented to owner like the models from rows(), so it lives until the fixture is
        // destroyed.
        auto* m = new RowSetModel(&owner);
        QSqlQuery q = t.dm().exec(sql);
        m->setQueryResult(q);
        return m;
    }

    // Members are destroyed in reverse order, so dir goes first, then owner with all its models,
    // and the database last.
    TestDatabase t;
    QObject owner;
    QTemporaryDir dir;
};

// Collects the column titles in report order, so a test can check the header without depending on
// how the PDF lays it out.
QStringList columnTitles(const Report& report)
{
    QStringList titles;
    for (const ReportColumn& c : report.columns)
        titles << c.title;
    return titles;
}

// The LEFT JOIN keeps lofts that have no clock, and count(b.ClockID) gives them 0 rather than
// dropping the row. The SQL orders by LoftNo, which lets the first test show that the report
// follows the model's own sort instead.
const QString MemberListSql = QStringLiteral(
    "select a.AssociationCode,a.LoftNo,a.LoftName,count(b.ClockID) as clockCnt from ZAVR_LoftData a "
    "LEFT Join ZAVR_LoftClocks b on a.LoftNo=b.LoftNo group by a.AssociationCode,a.LoftNo,a.LoftName "
    "order by a.LoftNo");

// Smith owns C1 and C2, so his count is 2; Jones owns C3, so 1; Adams owns none, so 0. After
// sorting by LoftName ASC the rows run Adams, Jones, Smith, although the SQL ordered them 001,
// 002, 003. Each row is printed as name, loft number, clock count, not in the SQL's field order.
TEST_F(ListReportsTest, MemberListPrintsLetterheadTitleAndRowsInTheGridsSortOrder)
{
    t.run(QStringLiteral("INSERT INTO ZAVR_LoftData (LoftNo, LoftName) VALUES ('001', 'Smith'), ('002', 'Adams'), "
                         "('003', 'Jones')"));
    t.run(QStringLiteral("INSERT INTO ZAVR_LoftClocks (LoftNo, ClockID) VALUES ('001', 'C1'), ('001', 'C2'), ('003', 'C3')"));
    RowSetModel* members = query(MemberListSql);
    members->applySort(QStringLiteral("LoftName ASC"));

    const Report report = ListReports::memberList(club(), *members);
    EXPECT_EQ(report.rows, (QList<QStringList>{{"Adams", "002", "0"}, {"Jones", "003", "1"}, {"Smith", "001", "2"}}));

    // The expected page reads, in order: four letterhead lines, the title, the column header, one
    // line per member, and the page footer.
    const PdfText pdf = renderAndRead(report, dir);
    EXPECT_EQ(pdf.lines(), (QStringList{"North Wind Flyers", "12 Loft Lane", "Greenfield", "GF1 2AB", "Member List",
                                        "Name LoftNo No. of Clocks", "Adams 002 0", "Jones 003 1", "Smith 001 2",
                                        "Page 1 of 1"}));

    // Re-sorting the same model and building again puts Smith first, so the report takes the
    // model's order at the moment it is built.
    members->applySort(QStringLiteral("LoftName DESC"));
    EXPECT_EQ(ListReports::memberList(club(), *members).rows.first(), (QStringList{"Smith", "001", "2"}));
}

TEST_F(ListReportsTest, EmptyViewPrintsLetterheadColumnTitlesAndPageNumberOnly)
{
    // No lofts are inserted, so the query returns no rows; the report must still print one page.
    const PdfText pdf = renderAndRead(ListReports::memberList(club(), *query(MemberListSql)), dir);
    ASSERT_EQ(pdf.pageCount, 1);
    EXPECT_EQ(pdf.lines(), (QStringList{"North Wind Flyers", "12 Loft Lane", "Greenfield", "GF1 2AB", "Member List",
                                        "Name LoftNo No. of Clocks", "Page 1 of 1"}));
}

TEST_F(ListReportsTest, RingListTitleHasALeadingBlankAndNoBlankBeforeTheParenthesis)
{
    // The title keeps its leading blank and puts "(" straight after the name. The printed line at
    // 102 is expected without that leading blank.
    EXPECT_EQ(ListReports::ringListTitle(QStringLiteral("Smith"), QStringLiteral("001")),
              QStringLiteral(" Ring list of Smith( 001 )"));
    // No pigeons are inserted, so this report has no rows; only the title and the seven column
    // titles are checked.
    const Report report = ListReports::ringList(t.dm(), club(), QStringLiteral("Smith"), QStringLiteral("001"),
                                                *query(QStringLiteral("select * from ZAVR_PigData where LoftNo='001'")));
    const PdfText pdf = renderAndRead(report, dir);
    EXPECT_EQ(pdf.linesWith(QStringLiteral("Ring list")), QStringList{"Ring list of Smith( 001 )"});
    EXPECT_EQ(columnTitles(report), (QStringList{"Life Ring Number", "Sex of bird", "e_Ring Assign.", "Color",
                                                 "Create Date", "Assign Date", "Last Update date"}));
}

// Each case pairs raw column values with the cells expected in the report. Sex "H" gives Hen and
// "C" gives Cock, while "X", lowercase "h" and null all give an empty cell. Colour is looked up in
// ZAVR_FeatherColor: "BB" prints Blue Bar and "RC" prints Red Chequer, while "XX", an empty code
// and null print Other. CreateDate keeps date and time as "2024/05/10 08:05:09". AssignDate keeps
// only the date, "2024/05/11". Updatetime keeps month/day and time, "06/01 17:04:03". Null dates
// give empty cells.
TEST_F(ListReportsTest, RingListPrintsSexColourAndDatesByTheirRules)
{
    t.run(QStringLiteral("INSERT INTO ZAVR_FeatherColor (ColorType, FeathColor) VALUES ('BB', 'Blue Bar'), ('RC', 'Red Chequer')"));
    struct Case {
        QString ring;
        QVariant sex, colour, created, assigned, updated;
        QStringList printed;
    };
    // A default QVariant is bound as SQL NULL for the cases that leave a column unset.
    const QVariant null;
    const std::vector<Case> cases = {
        {"GB24A1", "H", "BB", "2024-05-10 08:05:09", "2024-05-11 00:00:00", "2024-06-01 17:04:03",
         {"GB24A1", "Hen", "", "Blue Bar", "2024/05/10 08:05:09", "2024/05/11", "06/01 17:04:03"}},
        {"GB24A2", "C", "XX", null, null, null, {"GB24A2", "Cock", "", "Other", "", "", ""}},
        {"GB24A3", "X", "", null, null, null, {"GB24A3", "", "", "Other", "", "", ""}},
        {"GB24A4", null, null, null, null, null, {"GB24A4", "", "", "Other", "", "", ""}},
        {"GB24A5", "h", "RC", null, null, null, {"GB24A5", "", "", "Red Chequer", "", "", ""}},
    };
    for (const Case& c : cases)
        t.run(QStringLiteral("INSERT INTO ZAVR_PigData (LoftNo, PRingNo, Sex, ColorType, CreateDate, AssignDate, "
                             "Updatetime) VALUES ('001', ?, ?, ?, ?, ?, ?)"),
              {c.ring, c.sex, c.colour, c.created, c.assigned, c.updated});
    // Only the first ring gets an E_Ring value, which is why the expected third cell is replaced
    // for case 0 alone.
    t.run(QStringLiteral("UPDATE ZAVR_PigData SET E_Ring = '0A1B2C3D' WHERE PRingNo = 'GB24A1'"));

    const Report report = ListReports::ringList(t.dm(), club(), QStringLiteral("Smith"), QStringLiteral("001"),
                                                *query(QStringLiteral("select * from ZAVR_PigData where LoftNo='001'")));
    // Row i is compared with case i, so the rows are expected in the order they were inserted.
    ASSERT_EQ(report.rows.size(), static_cast<qsizetype>(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        QStringList expected = cases[i].printed;
        if (i == 0)
            expected[2] = QStringLiteral("0A1B2C3D");
        EXPECT_EQ(report.rows.at(static_cast<qsizetype>(i)), expected) << "ring " << cases[i].ring.toStdString();
    }
    const PdfText pdf = renderAndRead(report, dir);
    // Empty cells leave no text in the PDF, so GB24A2's line holds only its ring, sex and colour.
    EXPECT_EQ(pdf.linesWith(QStringLiteral("GB24A2")), QStringList{"GB24A2 Cock Other"});
    EXPECT_EQ(pdf.linesWith(QStringLiteral("GB24A1")),
              QStringList{"GB24A1 Hen 0A1B2C3D Blue Bar 2024/05/10 08:05:09 2024/05/11 06/01 17:04:03"});
}

// LiberDate "2024-05-10 00:00:00" prints as the date alone, but "2024-06-09 06:45:00" keeps its
// time. LiberTime prints only the time of a full date-time, passes "06:45:05" through unchanged,
// and turns null into an empty cell. The EAST row is printed even though the club is NWC, so no
// rows are filtered by club.
TEST_F(ListReportsTest, RaceListPrintsDefaultDateAndLongTime)
{
    const RowSetModel* races = rows({"ClubID", "LiberCode", "LiberSiteAbbr", "LiberSite", "LiberDate", "LiberTime"},
                                    {{"NWC", "B1", "BAR", "Barcelona", "2024-05-10 00:00:00", "2024-05-10 07:30:00"},
                                     {"NWC", "P2", "PAU", "Pau", "2024-06-02 00:00:00", QVariant()},
                                     {"EAST", "C3", "CHA", "Chateauroux", "2024-06-09 06:45:00", "06:45:05"}});
    const Report report = ListReports::raceList(club(), *races);
    EXPECT_EQ(report.rows, (QList<QStringList>{{"NWC", "B1", "BAR", "Barcelona", "2024/05/10", "07:30:00"},
                                                {"NWC", "P2", "PAU", "Pau", "2024/06/02", ""},
                                                {"EAST", "C3", "CHA", "Chateauroux", "2024/06/09 06:45:00", "06:45:05"}}));
    const PdfText pdf = renderAndRead(report, dir);
    EXPECT_EQ(pdf.linesWith(QStringLiteral("Lib Date")),
              QStringList{"Club Code Lib.Site Abbr. Liberation Site Lib Date Lib Time"});
    EXPECT_EQ(pdf.linesWith(QStringLiteral("Barcelona")), QStringList{"NWC B1 BAR Barcelona 2024/05/10 07:30:00"});
}

// The member name comes from ZAVR_LoftData by LoftNo; the rows' own LoftName is ignored. So loft
// 099 prints an empty name despite "stale", and its null distances print empty. Yards 1253210
// prints grouped as "1,253,210". Mode changes only the header: 1 gives Miles Yards, 0 and 2 give
// KM M.
TEST_F(ListReportsTest, MemberDistancesShowNamesAndUnitTitlesByClubMode)
{
    t.run(QStringLiteral("INSERT INTO ZAVR_LoftData (LoftNo, LoftName) VALUES ('001', 'Smith'), ('002', 'Adams')"));
    const RowSetModel* distances = rows({"LiberCode", "LoftNo", "Miles", "Yards", "LoftName"},
                                        {{"B1", "001", 712, 1253210, QVariant()},
                                         {"B1", "002", 0, 0, QVariant()},
                                         {"B1", "099", QVariant(), QVariant(), "stale"}});
    struct Case {
        int mode;
        QString header;
    };
    for (const Case& c : {Case{0, "Member Loft Number KM M"}, Case{1, "Member Loft Number Miles Yards"},
                          Case{2, "Member Loft Number KM M"}}) {
        const Report report =
            ListReports::memberDistances(t.dm(), club(c.mode), QStringLiteral("Members Distance of Barcelona"), *distances);
        EXPECT_EQ(report.rows, (QList<QStringList>{{"Smith", "001", "712", "1,253,210"},
                                                    {"Adams", "002", "0", "0"},
                                                    {"", "099", "", ""}}));
        const PdfText pdf = renderAndRead(report, dir);
        EXPECT_EQ(pdf.linesWith(QStringLiteral("Loft Number")), QStringList{c.header}) << "mode " << c.mode;
        EXPECT_EQ(pdf.linesWith(QStringLiteral("Distance of")), QStringList{"Members Distance of Barcelona"});
    }
}

// Distances print grouped in thousands, so 1234567 becomes "1,234,567", and a null Stored value
// prints empty. Difference always carries a sign: 408 prints "+408" and -965 prints "-965". The
// model name comes from the argument, while the unit word (metres for mode 0, yards for mode 1)
// comes from the club's Mode.
TEST_F(ListReportsTest, DistanceCardPrintsTheLoftEveryPointAndBothModels)
{
    const QStringList fields{"LiberSite", "LiberCode", "LiberLon", "LiberLat", "Stored", "ClubFormula", "Ellipsoid", "Difference"};
    const RowSetModel* points = rows(fields, {{"Noyon", "1A", "E002'59:50", "N049'34:50", 160526, 160526, 160934, 408},
                                              {"Orleans", "2B", "E001'54:00", "N047'54:00", QVariant(), 367211, 367983, 772},
                                              {"Taipei", "9", "E121'23:24", "N025'02:00", 1234567, 1234567, 1233602, -965}});
    struct Case {
        int mode;
        const char* model;
        const char* unitLine;
    };
    for (const Case& c : {Case{0, "WGS84 ellipsoid",
                               "Distances in metres, measured for the club by the WGS84 ellipsoid."},
                          Case{1, "Club formula",
                               "Distances in yards, measured for the club by the Club formula."}}) {
        // Tags every failure inside the loop with the mode being checked.
        SCOPED_TRACE(c.mode);
        const Report report = ListReports::distanceCard(club(c.mode), QStringLiteral("Jan Peeters"), QStringLiteral("001"),
                                                        QStringLiteral("E003'31:42.10"), QStringLiteral("N050'59:12.40"),
                                                        QString::fromLatin1(c.model), *points);
        EXPECT_EQ(report.rows, (QList<QStringList>{{"Noyon", "1A", "E002'59:50", "N049'34:50", "160,526", "160,526", "160,934", "+408"},
                                                    {"Orleans", "2B", "E001'54:00", "N047'54:00", "", "367,211", "367,983", "+772"},
                                                    {"Taipei", "9", "E121'23:24", "N025'02:00", "1,234,567", "1,234,567",
                                                     "1,233,602", "-965"}}));
        const PdfText pdf = renderAndRead(report, dir);
        EXPECT_EQ(pdf.linesWith(QStringLiteral("Distance card of")), QStringList{"Distance card of Jan Peeters ( 001 )"});
        EXPECT_EQ(pdf.linesWith(QStringLiteral("Loft:")), QStringList{"Loft: E003'31:42.10 N050'59:12.40"});
        EXPECT_EQ(pdf.linesWith(QStringLiteral("Distances in")), QStringList{QString::fromLatin1(c.unitLine)});
        EXPECT_EQ(pdf.linesWith(QStringLiteral("less")), QStringList{"Difference: the WGS84 distance less the club formula's."});
        EXPECT_EQ(pdf.linesWith(QStringLiteral("Longitude")),
                  QStringList{"Liberation point Code Longitude Latitude Stored Club formula WGS84 Difference"});
        EXPECT_EQ(pdf.linesWith(QStringLiteral("Noyon")), QStringList{"Noyon 1A E002'59:50 N049'34:50 160,526 160,526 160,934 +408"});
        // Orleans' empty Stored cell leaves nothing in the printed line, so "367,211" follows the
        // latitude directly.
        EXPECT_EQ(pdf.linesWith(QStringLiteral("Orleans")), QStringList{"Orleans 2B E001'54:00 N047'54:00 367,211 367,983 +772"});
        EXPECT_EQ(pdf.linesWith(QStringLiteral("Taipei")),
                  QStringList{"Taipei 9 E121'23:24 N025'02:00 1,234,567 1,234,567 1,233,602 -965"});
    }
}

TEST_F(ListReportsTest, RaceStatusTitleCarriesTheLiberationDateAndTime)
{
    t.run(QStringLiteral("INSERT INTO ZAVR_LoftData (LoftNo, LoftName) VALUES ('001', 'Smith')"));
    // The title gains "(month/day time)", taking the date from the second argument and the time
    // from the third. Here the third argument is a full date-time.
    const QString title = ListReports::raceStatusTitle(QStringLiteral(" Status for Barcelona"),
                                                       QStringLiteral("2024-05-09 00:00:00"),
                                                       QStringLiteral("2024-05-09 07:30:05"));
    EXPECT_EQ(title, QStringLiteral(" Status for Barcelona (05/09 07:30:05)"));

    const RowSetModel* status = rows({"LoftNo", "ClockID", "MarkedCnt", "ArriveCnt"},
                                     {{"001", "CLK7", 12, 9}, {QVariant(), "CLK8", 0, 2}});
    // Passing only "07:30:05" as the time yields the same printed title as the full date-time
    // above. A null LoftNo gives an empty member name, and loft 001 resolves to Smith.
    const Report report = ListReports::raceStatus(t.dm(), club(), QStringLiteral(" Status for Barcelona"),
                                                  QStringLiteral("2024-05-09 00:00:00"), QStringLiteral("07:30:05"), *status);
    EXPECT_EQ(report.rows, (QList<QStringList>{{"Smith", "CLK7", "12", "9"}, {"", "CLK8", "0", "2"}}));
    const PdfText pdf = renderAndRead(report, dir);
    EXPECT_EQ(pdf.linesWith(QStringLiteral("Status for")), QStringList{"Status for Barcelona (05/09 07:30:05)"});
    EXPECT_EQ(pdf.linesWith(QStringLiteral("Clock")), QStringList{"Member Clock Birds Marked Birds arrived"});
}

// Result rows as the Result view reads them: arrived entries, fastest first, with their positions.
const QString ResultSql = QStringLiteral(
    "select RANK() OVER (ORDER BY a.FlySpeed DESC) as Pos, a.LiberCode, a.PRingNo, a.BackTime, a.FlyTime, "
    "a.FlySpeed, a.Dist, b.LoftNo from ZAVR_PigRaceData a left join ZAVR_PigData b on a.PRingNo = b.PRingNo "
    "where a.LiberCode = 'B1' and a.BackTime is not null order by a.FlySpeed desc, a.BackTime");

// Positions come from RANK, so the two equal speeds of 1100.25 both rank 2 and the next rank is 4.
// Equal speeds are ordered by BackTime, which puts NL251234567 (15:10) before BE2399 (15:12).
// ZZ-GONE has no ZAVR_PigData row, so the join gives a null LoftNo and an empty member. GB24A99
// has no BackTime, so it is filtered out. Speeds print with three decimals and thousands grouping;
// 950 prints as " 950.000" with a leading blank. GB24A7's zero speed and null distance both print
// empty. Clocked shows only the time part of BackTime.
TEST_F(ListReportsTest, RaceResultPrintsPositionsRingsAndSpeedsByTheirRules)
{
    t.run(QStringLiteral("INSERT INTO ZAVR_LoftData (LoftNo, LoftName) VALUES ('001', 'Smith'), ('002', 'Adams')"));
    t.run(QStringLiteral("INSERT INTO ZAVR_PigData (LoftNo, PRingNo, RCountry, RYear, RRegLetter, RRegNumber) VALUES "
                         "('001', 'GB24A12345', 'GB', '24', 'A', '12345'), ('002', 'NL251234567', 'NL', '25', '', '1234567'), "
                         "('002', 'BE2399', 'BE', '23', 'X', '99'), ('001', 'GB24A7', 'GB', '24', 'A', '7')"));
    const QString insert = QStringLiteral(
        "INSERT INTO ZAVR_PigRaceData (LiberCode, LiberDate, PRingNo, BackTime, FlyTime, FlySpeed, Dist) "
        "VALUES ('B1', '2024-05-09 00:00:00', ?, ?, ?, ?, ?)");
    t.run(insert, {"GB24A12345", "2024-05-09 15:02:03", "8:2:3", 1234.5, 595137});
    t.run(insert, {"NL251234567", "2024-05-09 15:10:00", "8:10:0", 1100.25, 539775});
    t.run(insert, {"BE2399", "2024-05-09 15:12:00", "8:12:0", 1100.25, 541260});
    t.run(insert, {"GB24A7", "2024-05-10 07:00:00", "0:0:0", 0.0, QVariant()});
    t.run(insert, {"ZZ-GONE", "2024-05-09 16:00:00", "9:0:0", 950.0, 513000});
    t.run(insert, {"GB24A99", QVariant(), QVariant(), 0.0, 595137});  // not arrived: not a result row

    // This title writes the date as "05-09" with a dash, and wraps the summary in its own
    // parentheses.
    EXPECT_EQ(ListReports::raceResultTitle(QStringLiteral("NWC Result for Barcelona"), QStringLiteral("2024-05-09 00:00:00"),
                                           QStringLiteral("07:00:00"), QStringLiteral("0 Members sent 0 birds of which 0 were clocked")),
              QStringLiteral("NWC Result for Barcelona (05-09 07:00:00) (0 Members sent 0 birds of which 0 were clocked)"));
    // The member and the pigeon print as the Result view's columns show them (the names and ring
    // parts come with the view's rows).
    RowSetModel* results = query(ResultSql);
    // Resolves a LoftNo to its member name; the memberName rule below passes each Member cell
    // through it.
    const LoftNameLookup names(t.dm());
    const GridColumn::DisplayRule memberName = [&names](const QVariant& v) { return names.name(v); };
    // The Pigeon cell is the ring value with "ring " in front, so the expected rows show exactly
    // what this rule returns.
    const GridColumn::DisplayRule ringParts = [](const QVariant& v) { return QStringLiteral("ring ") + v.toString(); };
    // Mode changes only the speed column's title, Yards/min for 1 and M/min otherwise; the rows
    // must be identical in both modes.
    for (const int mode : {0, 1}) {
        const Report report = ListReports::raceResult(
            club(mode), ListColumns::raceResult(club(mode), memberName, ringParts), QStringLiteral("NWC Result for Barcelona"),
            QStringLiteral("2024-05-09 00:00:00"),
            QStringLiteral("2024-05-09 07:00:00"), QStringLiteral("2 Members sent 6 birds of which 5 were clocked"),
            *results);
        EXPECT_EQ(report.rows,
                  (QList<QStringList>{{"1", "Smith", "ring GB24A12345", "15:02:03", "8:2:3", "1,234.500", "595,137"},
                                      {"2", "Adams", "ring NL251234567", "15:10:00", "8:10:0", "1,100.250", "539,775"},
                                      {"2", "Adams", "ring BE2399", "15:12:00", "8:12:0", "1,100.250", "541,260"},
                                      {"4", "", "ring ZZ-GONE", "16:00:00", "9:0:0", " 950.000", "513,000"},
                                      {"5", "Smith", "ring GB24A7", "07:00:00", "0:0:0", "", ""}}));
        const PdfText pdf = renderAndRead(report, dir);
        EXPECT_EQ(columnTitles(report), (QStringList{"Pos.", "Member", "Pigeon", "Clocked", "Flying Time",
                                                     mode == 1 ? "Yards/min" : "M/min", "Dist."}));
        EXPECT_EQ(pdf.linesWith(QStringLiteral("Pos.")),
                  QStringList{mode == 1 ? "Pos. Member Pigeon Clocked Flying Time Yards/min Dist."
                                        : "Pos. Member Pigeon Clocked Flying Time M/min Dist."});
        // The long title wraps onto a second line.
        EXPECT_TRUE(pdf.lines().join(QLatin1Char(' ')).contains(QStringLiteral(
            "NWC Result for Barcelona (05-09 07:00:00) (2 Members sent 6 birds of which 5 were clocked)")))
            << pdf.all().toStdString();
        // GB24A7's empty speed and distance leave nothing after its flying time.
        EXPECT_EQ(pdf.linesWith(QStringLiteral("GB24A7")), QStringList{"5 Smith ring GB24A7 07:00:00 0:0:0"});
        EXPECT_EQ(pdf.linesWith(QStringLiteral("BE2399")), QStringList{"2 Adams ring BE2399 15:12:00 8:12:0 1,100.250 541,260"});
    }
}

TEST_F(ListReportsTest, HundredsOfMembersPageWithColumnTitlesAndNumbersOnEveryPage)
{
    {
        // All 450 inserts run in one transaction, committed before the report reads them.
        TdmZAVR::Transaction tx(t.dm());
        // Loft numbers are padded to four digits, so member 7 is loft "0007". With no clocks,
        // every row prints as, for example, "Member7 0007 0".
        for (int i = 1; i <= 450; ++i)
            t.run(QStringLiteral("INSERT INTO ZAVR_LoftData (LoftNo, LoftName) VALUES (?, ?)"),
                  {QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Member%1").arg(i)});
        tx.commit();
    }
    const PdfText pdf = renderAndRead(ListReports::memberList(club(), *query(MemberListSql)), dir);
    ASSERT_GT(pdf.pageCount, 5);
    ASSERT_EQ(pdf.pages.size(), pdf.pageCount);
    int next = 1;
    // On each page, the column titles appear exactly once and the footer reads "Page p of n". The
    // letterhead appears only on page 1.
    for (int p = 0; p < pdf.pages.size(); ++p) {
        const QString& page = pdf.pages.at(p);
        EXPECT_EQ(page.count(QStringLiteral("No. of Clocks")), 1) << "page " << p + 1;
        EXPECT_TRUE(page.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pdf.pageCount))) << "page " << p + 1;
        EXPECT_EQ(page.contains(QStringLiteral("North Wind Flyers")), p == 0) << "page " << p + 1;
        const int first = next;
        const QString text = simplified(page);
        // next walks the members in order across pages: each page must hold at least the next
        // member. Ending at 451 shows that all 450 are printed, in LoftNo order, with none
        // skipped.
        while (next <= 450 && text.contains(QStringLiteral("Member%1 %2 0").arg(next).arg(next, 4, 10, QLatin1Char('0'))))
            ++next;
        EXPECT_GT(next, first) << "page " << p + 1 << " holds no member";
    }
    EXPECT_EQ(next, 451) << "member " << next << " missing or out of order";
}

// The model lacks clockCnt, so memberList must throw a CorvelError naming that field. Returning
// normally is reported as a failure.
TEST_F(ListReportsTest, RowsWithoutAnExpectedFieldAreRefused)
{
    const RowSetModel* wrong = rows({"LoftNo", "LoftName"}, {{"001", "Smith"}});
    try {
        ListReports::memberList(club(), *wrong);
        ADD_FAILURE() << "no error";
    } catch (const CorvelError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("The list to print has no field clockCnt."));
    }
}

}  // namespace
