/*
 * Runs the club program as a separate process with export arguments against a test club database,
 * then checks the files it writes and the messages it prints. The fixture builds the hand-worked
 * club, stores the season "Spring 2026" and gives each test a fresh, empty temporary folder for
 * output. club() points each run at that database. runProgram strips the display variables, so
 * every export must work with no display, and returns the exit code and standard error. Successful
 * runs are compared byte for byte for CSV, or by extracted text for PDF. Failing runs must name
 * their reason and leave the output folder as it was.
 */
#include "../reports/PdfText.h"
#include "SeasonClub.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// exitCode stays -1 when the process did not end normally, so a crash never reads as exit code 0.
// errors holds standard error and is streamed into failing expectations.
struct ProgramRun {
    int exitCode = -1;
    QString errors;
};

// Runs the program as a scheduled job would: no display, no platform chosen.
ProgramRun runProgram(const QStringList& arguments)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With these variables removed, no platform plugin is chosen for the child and no display
    // server is named. An export that still needs a display connection then fails, which
    // WorkbooksAndPdfsNeedNoDisplay relies on.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(CORVEL_CLUB_PROGRAM), arguments);
    // Waits at most 60000 ms. A run that takes longer fails this expectation, but the function
    // still goes on to read its status and standard error.
    EXPECT_TRUE(program.waitForFinished(60000));
    ProgramRun run;
    run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.errors = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

// An unreadable or missing file yields an empty array, so a missing output simply compares unequal
// to the expected bytes.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SeasonCommandLine : public ::testing::Test {
protected:
    // Each test gets the hand-worked club and its stored season. The empty third argument saves
    // "Spring 2026" as a new season rather than replacing a named one.
    void SetUp() override
    {
        addSeasonClub(t);
        Season::saveSeason(t.dm(), handWorkedSeason(), {}, QDateTime(QDate(2026, 8, 1), QTime(12, 0)));
    }
    // Prefixes --data-dir with the test database's folder, so the child process reads the same
    // club that SetUp filled.
    QStringList club(const QStringList& more) const { return QStringList{QStringLiteral("--data-dir"), t.path()} + more; }
    // Paths inside the temporary folder. It starts empty in every test, so directory listings can
    // prove what was or was not written.
    QString out(const QString& name) const { return dir.filePath(name); }

    TestDatabase t;
    QTemporaryDir dir;
};

// The loft championship from the stored season, matching SeasonClub.cpp: Bert 200, Anna 150 and
// Cor 133.333 each with 2 prizes, then Dirk at 0. Points are written with three decimals.
TEST_F(SeasonCommandLine, AStoredSeasonsTableAsCsv)
{
    const ProgramRun run = runProgram(club({"--export", "season", "--season", "Spring 2026", "--table", "lofts", "--format", "csv",
                                     "--out", out("lofts.csv")}));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(contents(out("lofts.csv")), QByteArray("Position,Member,Prizes,Points\n"
                                                     "1,Bert,2,200.000\n"
                                                     "2,Anna,2,150.000\n"
                                                     "3,Cor,2,133.333\n"
                                                     "4,Dirk,0,0.000\n"));
    // Only the requested file may exist afterwards, so no temporary or partial file may be left in
    // the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"lofts.csv"});  // nothing left beside it
}

TEST_F(SeasonCommandLine, ASeasonGivenInPlaceWithItsOwnRules)
{
    // No cap and two prizes needed (SeasonTablesTest works the figures out).
    const ProgramRun run = runProgram(club({"--export", "season", "--races", "X3:2026-05-30,X1:2026-05-02,X2:2026-05-16", "--prize-ratio",
                                     "3", "--cap", "0", "--min-prizes", "2", "--table", "aces-coefficient", "--format", "csv",
                                     "--out", out("aces.csv")}));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(contents(out("aces.csv")), QByteArray("Position,Member,Ring,Prizes,Coefficient,X1 2026-05-02,X2 2026-05-16,X3 2026-05-30\n"
                                                    "1,Anna,A1,3,691.667,125.000,166.667,400.000\n"
                                                    "2,Cor,C1,2,541.667,375.000,166.667,\n"));
}

// Only the four birds of X3 with a speed are listed, fastest first. D1 has no speed and no row.
// Clock joins BackTime 10:00:00 with the day 30, set by addSeasonClub. Flying Time and Dist. stay
// empty because the test data fills neither.
TEST_F(SeasonCommandLine, ARacesResultAsCsv)
{
    const ProgramRun run = runProgram(club({"--export", "race-result", "--race", "X3", "--date", "2026-05-30", "--format", "csv", "--out",
                                     out("x3.csv")}));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // The Result view's columns: the member's name, the ring's parts, the arrival's time of day
    // and its day of the month; speed and distance as plain numbers.
    EXPECT_EQ(contents(out("x3.csv")), QByteArray("Pos.,Member,Pigeon,Clock,Flying Time,MPM,Dist.\n"
                                                  "1,Bert,SC 26 X B2,10:00:00  30,,1400.000,\n"
                                                  "2,Anna,SC 26 X A1,10:00:00  30,,1350.000,\n"
                                                  "3,Bert,SC 26 X B1,10:00:00  30,,1300.000,\n"
                                                  "4,Cor,SC 26 X C1,10:00:00  30,,1200.000,\n"));
}

TEST_F(SeasonCommandLine, WorkbooksAndPdfsNeedNoDisplay)
{
    const ProgramRun workbook = runProgram(club({"--export", "season", "--season", "Spring 2026", "--table", "aces-points", "--format",
                                          "xlsx", "--out", out("aces.xlsx")}));
    EXPECT_EQ(workbook.exitCode, 0) << workbook.errors.toStdString();
    // A workbook file is a zip archive, so its first bytes are the zip signature "PK".
    EXPECT_TRUE(contents(out("aces.xlsx")).startsWith("PK"));

    const ProgramRun pdf = runProgram(club({"--export", "season", "--season", "Spring 2026", "--table", "average-speed", "--format", "pdf",
                                     "--out", out("speed.pdf")}));
    EXPECT_EQ(pdf.exitCode, 0) << pdf.errors.toStdString();
    const QString text = readPdfPages(out("speed.pdf")).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Spring 2026: Average speed"))) << text.toStdString();
    // simplified() collapses the PDF's layout whitespace, so the row reads as position, member,
    // races, speed: Cor 3rd in 3 races at 1216.667.
    EXPECT_TRUE(simplified(text).contains(QStringLiteral("3 Cor 3 1216.667"))) << text.toStdString();

    const ProgramRun result = runProgram(club({"--export", "race-result", "--race", "X1", "--date", "2026-05-02", "--format", "pdf",
                                        "--out", out("x1.pdf")}));
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    // The title is built from club ID SC and the race site "Site X1" inserted by addSeasonClub.
    EXPECT_TRUE(readPdfPages(out("x1.pdf")).join(QLatin1Char('\n')).contains(QStringLiteral("SC Result for Site X1")));
}

// Every bad command line must exit non-zero, print the case's message and leave the output folder
// empty. After that, a run that cannot write or cannot find a club must leave an existing file
// untouched.
TEST_F(SeasonCommandLine, AFailureSaysWhyAndWritesNoFile)
{
    struct Case {
        QStringList arguments;  // before --out
        const char* message;
    };
    // Has neither --season nor --races. Used on its own, it is the "--races is missing" case; the
    // other cases add to it.
    const QStringList season = {"--export", "season", "--format", "csv", "--table", "lofts"};
    const QList<Case> cases = {
        {season + QStringList{"--season", "Winter"}, "The club has no season \"Winter\"."},
        {season + QStringList{"--races", "X1:2026-05-02,X9:2026-05-09"}, "The race list has no race X9 2026-05-09."},
        {season + QStringList{"--races", "X1:2026-05-32"}, "\"X1:2026-05-32\" is not a race: give CODE:YYYY-MM-DD."},
        {season + QStringList{"--races", "X1:2026-05-02", "--prize-ratio", "11"}, "The prize ratio must be a whole number from 1 to 10."},
        {season + QStringList{"--races", "X1:2026-05-02", "--cap", "many"}, "--cap takes a whole number, not \"many\"."},
        {season + QStringList{"--season", "Spring 2026", "--races", "X1:2026-05-02"}, "--races gives a season in place of --season."},
        {season, "--races is missing."},
        {{"--export", "season", "--season", "Spring 2026", "--format", "csv", "--table", "pigeons"},
         "--table is one of aces-coefficient, aces-points, lofts, average-speed."},
        {{"--export", "season", "--season", "Spring 2026", "--format", "ods", "--table", "lofts"}, "--format is csv, xlsx or pdf."},
        {{"--export", "results", "--format", "csv"}, "--export is season or race-result, not \"results\"."},
        {{"--export", "race-result", "--race", "X1", "--date", "2026-05-03", "--format", "csv"}, "The race list has no race X1 2026-05-03."},
        {{"--export", "race-result", "--race", "X1", "--date", "2.5.2026", "--format", "pdf"},
         "--date takes a date YYYY-MM-DD, not \"2.5.2026\"."},
        {{"--export", "race-result", "--race", "X1", "--date", "2026-05-02", "--format", "csv", "--table", "lofts"},
         "--table goes with --export season."},
        {{"--export", "race-result", "--race", "X1", "--date", "2026-05-02", "--format", "csv", "--colour", "red"},
         "Unknown option 'colour'."},
    };
    for (const Case& c : cases) {
        // The same target for every case. Because the folder must stay empty after each run, a
        // file left by one case would fail that case itself.
        const QString target = out(QStringLiteral("failed.csv"));
        const ProgramRun run = runProgram(club(c.arguments + QStringList{"--out", target}));
        EXPECT_NE(run.exitCode, 0) << c.message;
        EXPECT_TRUE(run.errors.contains(QString::fromUtf8(c.message))) << c.message << ": " << run.errors.toStdString();
        // QDir::Hidden also lists dot-prefixed files, so a hidden temporary file left behind is
        // caught too.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << c.message;
    }

    // A file that cannot be written: an existing file there stays as it was, and nothing is left
    // beside it.
    QFile old(out("kept.csv"));
    // kept.csv holds "old" so a later run aimed at it can be checked for not overwriting it.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // The parent folders do not exist, so the file cannot be created and the program must report
    // "Cannot write".
    const ProgramRun missingFolder = runProgram(club({"--export", "season", "--season", "Spring 2026", "--table", "lofts", "--format",
                                               "csv", "--out", out("no/such/folder/lofts.csv")}));
    EXPECT_NE(missingFolder.exitCode, 0);
    EXPECT_TRUE(missingFolder.errors.contains(QStringLiteral("Cannot write"))) << missingFolder.errors.toStdString();
    // The data folder "nothing" does not exist. The run must fail before touching kept.csv and
    // must not create that folder (checked at the end).
    const ProgramRun noClub = runProgram({"--data-dir", dir.filePath(QStringLiteral("nothing")), "--export", "season", "--season", "Spring 2026",
                                   "--table", "lofts", "--format", "csv", "--out", out("kept.csv")});
    EXPECT_NE(noClub.exitCode, 0);
    EXPECT_TRUE(noClub.errors.contains(QStringLiteral("There is no club database"))) << noClub.errors.toStdString();
    EXPECT_EQ(contents(out("kept.csv")), QByteArray("old"));
    // AllEntries with NoDotAndDotDot also lists folders, so neither "no" nor "nothing" may have
    // been created by the failed runs.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"kept.csv"});
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("nothing"))).exists());
}

}  // namespace
