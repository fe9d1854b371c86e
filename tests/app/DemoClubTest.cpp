/*
 * Builds one demo club for the whole suite in a temporary folder and checks that the program opens
 * it without a message. It checks the counts of members, pigeons and liberation points, an open
 * race with marked pigeons, a finished race ranked by speed, a season computed from that race, and
 * the bench devices. It then checks DemoClub::create on its own: it refuses club folders and
 * non-empty folders without changing their bytes or times, and it clears away a failed build and
 * the leftovers of a killed one. The `--demo` argument is read from the command line. Choosing a
 * distance model on the Setup page computes every stored distance again, and choosing the club
 * formula again gives the first distances back.
 */
#include "BenchDesk.h"
#include "Coordinates.h"
#include "DataFolder.h"
#include "DemoClub.h"
#include "FullDisk.h"
#include "DeviceLibraries.h"
#include "Dialogs.h"
#include "RaceResults.h"
#include "RowSetModel.h"
#include "SeasonTables.h"
#include "StartUp.h"
#include "TestDatabase.h"
#include "TfrmSetup.h"
#include "Vincenty.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QSqlQuery>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The demo's race dates, needed to load their results.
const QDate FinishedRaceDate(2026, 6, 13);
const QDate OpenRaceDate(2026, 6, 27);

// One demo club for the whole suite: making it takes a while.
class DemoClubTest : public ::testing::Test {
protected:
    // create returns an empty string on success. Storing its answer lets every test fail in SetUp
    // with the message instead of the suite stopping.
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        failure = new QString(DemoClub::create(dir->filePath(QStringLiteral("demo"))));
    }
    static void TearDownTestSuite()
    {
        delete failure;
        delete dir;
    }
    void SetUp() override
    {
        ASSERT_TRUE(failure->isEmpty()) << failure->toStdString();
        Dialogs::resetTestHooks();
    }
    void TearDown() override { Dialogs::resetTestHooks(); }

    // A new DataFolder on the demo's path at each call.
    static DataFolder folder() { return DataFolder(dir->filePath(QStringLiteral("demo"))); }

    static QTemporaryDir* dir;
    static QString* failure;
};
QTemporaryDir* DemoClubTest::dir = nullptr;
QString* DemoClubTest::failure = nullptr;

// Every file of a folder with its bytes' hash and its last change.
QStringList folderPrint(const QString& path)
{
    QStringList out;
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        // Each line holds the path, the SHA-256 of the bytes and the last change in milliseconds,
        // so both changed contents and a file rewritten with the same bytes show. Sorting removes
        // the iteration order from the comparison.
        out << file + QLatin1Char('|') + QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex()) +
                   QLatin1Char('|') + QString::number(QFileInfo(file).lastModified().toMSecsSinceEpoch());
    }
    out.sort();
    return out;
}

TEST_F(DemoClubTest, TheProgramOpensTheDemoClubWithoutAnyMessage)
{
    StartUp::Club club = StartUp::openClub(folder());
    // `quit` false means start-up goes on with the club.
    ASSERT_FALSE(club.quit);
    ASSERT_TRUE(club.dm && club.dm->isOpen()) << club.dm->openError().toStdString();
    EXPECT_TRUE(Dialogs::takeMessages().isEmpty());
    const TdmZAVR& dm = *club.dm;
    // Every member has a loft with both coordinates.
    EXPECT_EQ(dm.scalar(QStringLiteral("SELECT count(*) FROM ZAVR_LoftData WHERE LoftLon IS NOT NULL AND LoftLat IS NOT NULL")).toInt(),
              DemoClub::MemberCount);
    EXPECT_EQ(dm.scalar(QStringLiteral("SELECT count(*) FROM ZAVR_PigData")).toInt(), DemoClub::PigeonCount);
    // Some pigeons have an E_Ring and some do not.
    const int eRings = dm.scalar(QStringLiteral("SELECT count(*) FROM ZAVR_PigData WHERE E_Ring IS NOT NULL")).toInt();
    EXPECT_GT(eRings, 0);
    EXPECT_LT(eRings, DemoClub::PigeonCount);
    EXPECT_EQ(dm.scalar(QStringLiteral("SELECT count(*) FROM ZAVR_LiberateSite")).toInt(), 3);
    // Every loft has a distance to every point, none of them zero.
    EXPECT_EQ(dm.scalar(QStringLiteral("SELECT count(*) FROM ZAVR_LoftLibPointDist WHERE Yards > 100000")).toInt(),
              3 * DemoClub::MemberCount);
    EXPECT_EQ(dm.scalar(QStringLiteral("SELECT ClubName FROM ZAVR_ClubData")).toString(), DemoClub::ClubName);

    // The open race: marked pigeons, none home yet.
    RowSetModel openRows;
    // The open race has pigeons sent but none clocked, and each one sent has a marked time.
    const RaceResults::Counts open = RaceResults::loadResultRows(dm, DemoClub::OpenRaceCode, OpenRaceDate, openRows).counts;
    EXPECT_GT(open.birds, 0);
    EXPECT_EQ(open.clocked, 0);
    EXPECT_EQ(dm.scalar(QStringLiteral("SELECT count(*) FROM ZAVR_PigRaceData WHERE LiberCode = ? AND MarkedTime IS NOT NULL"),
                        {DemoClub::OpenRaceCode})
                  .toInt(),
              open.birds);

    // The bench: the ring reader with a pigeon's ring on it, the member's clock on the other port.
    const BenchState bench = BenchDesk(dm, folder()).state();
    // Port 0 holds the ring reader and port 1 the clock. The clock belongs to BenchMember, and so
    // does the pigeon whose ring lies on the reader; the ring is compared with the upper-case UID.
    EXPECT_EQ(bench.ports[0].device, BenchDevice::RingReader);
    EXPECT_EQ(bench.ports[1].device, BenchDevice::Clock);
    EXPECT_EQ(dm.scalar(QStringLiteral("SELECT LoftNo FROM ZAVR_LoftClocks WHERE ClockID = ?"), {bench.ports[1].clock}).toString(),
              DemoClub::BenchMember);
    EXPECT_EQ(dm.scalar(QStringLiteral("SELECT LoftNo FROM ZAVR_PigData WHERE upper(UID) = ?"), {bench.ringOnReader}).toString(),
              DemoClub::BenchMember);
}

TEST_F(DemoClubTest, TheFinishedRaceRanksByFallingSpeedWithSharedPositions)
{
    TdmZAVR dm(folder().databasePath());
    ASSERT_TRUE(dm.open());
    RowSetModel rows;
    const RaceResults::Counts counts = RaceResults::loadResultRows(dm, DemoClub::FinishedRaceCode, FinishedRaceDate, rows).counts;
    EXPECT_GE(counts.members, 5);
    // Fewer clocked than sent, so some pigeons are still away.
    EXPECT_LT(counts.clocked, counts.birds);  // some pigeons were sent and are not home
    // The result lists only clocked pigeons.
    ASSERT_EQ(rows.rowCount(), counts.clocked);
    QSet<QString> lofts;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const double speed = rows.value(r, QStringLiteral("FlySpeed")).toDouble();
        const int pos = rows.value(r, QStringLiteral("Pos")).toInt();
        lofts << rows.value(r, QStringLiteral("LoftNo")).toString();
        EXPECT_GT(speed, 0.0);
        if (r == 0) {
            EXPECT_EQ(pos, 1);
            continue;
        }
        // Rows come in falling speed. For example, speeds 1500, 1480, 1480 and 1460 give positions
        // 1, 2, 2 and 4.
        const double before = rows.value(r - 1, QStringLiteral("FlySpeed")).toDouble();
        EXPECT_LE(speed, before) << r;
        // An equal speed shares the position; a lower one takes the row's own place.
        EXPECT_EQ(pos, speed == before ? rows.value(r - 1, QStringLiteral("Pos")).toInt() : r + 1) << r;
    }
    EXPECT_GE(lofts.size(), 5);

    // The status: members timed on their clocks and members typed in by hand, every arrival counted once.
    RowSetModel status;
    // One status row per member. Rows with a ClockID were timed on a clock and the others were
    // typed in; both kinds must be present, and the arrivals add up to the clocked count.
    RaceResults::loadStatusRows(dm, DemoClub::FinishedRaceCode, FinishedRaceDate, status);
    int arrived = 0;
    int onClocks = 0;
    for (int r = 0; r < status.rowCount(); ++r) {
        arrived += status.value(r, QStringLiteral("ArriveCnt")).toInt();
        EXPECT_LE(status.value(r, QStringLiteral("ArriveCnt")).toInt(), status.value(r, QStringLiteral("MarkedCnt")).toInt());
        if (!status.value(r, QStringLiteral("ClockID")).toString().isEmpty())
            ++onClocks;
    }
    EXPECT_EQ(arrived, counts.clocked);
    EXPECT_GT(onClocks, 0);
    EXPECT_LT(onClocks, status.rowCount());
}

TEST_F(DemoClubTest, TheSeasonCountsTheRacesAndRanksAsTheFinishedRacesResult)
{
    TdmZAVR dm(folder().databasePath());
    ASSERT_TRUE(dm.open());
    const std::optional<Season::Definition> season = Season::findSeason(dm, DemoClub::SeasonName);
    ASSERT_TRUE(season.has_value());
    ASSERT_EQ(season->races.size(), 3);
    // The season's first race is the finished one.
    EXPECT_EQ(season->races.first(), (Season::SeasonRace{DemoClub::FinishedRaceCode, FinishedRaceDate}));
    const Season::Tables tables = Season::computeSeason(dm, season->rules, season->races);

    // Only the finished race has arrivals: each ace won its one prize there, at its position in
    // the race's result, with the coefficient position x 1000 / N.
    RowSetModel result;
    const RaceResults::Counts counts = RaceResults::loadResultRows(dm, DemoClub::FinishedRaceCode, FinishedRaceDate, result).counts;
    // One prize for every four pigeons sent, rounded up: 30 sent gives (30 + 3) / 4 = 8.
    const int prizes = (counts.birds + 3) / 4;
    EXPECT_EQ(tables.figures.first().basketed, counts.birds);
    EXPECT_EQ(tables.figures.first().prizes, prizes);
    ASSERT_EQ(tables.acesByCoefficient.size(), prizes);
    for (const Season::Standing& ace : tables.acesByCoefficient) {
        const int row = result.findRow(QStringLiteral("PRingNo"), ace.ringNo);
        ASSERT_GE(row, 0) << ace.ringNo.toStdString();
        const int position = result.value(row, QStringLiteral("Pos")).toInt();
        EXPECT_EQ(ace.prizes, 1);
        // Both sides go through Season::number3 so they compare in the same form. For example, 3rd
        // of 30 sent gives 3 * 1000 / 30 = 100.
        EXPECT_EQ(Season::number3(ace.value), Season::number3(position * 1000.0 / counts.birds)) << ace.ringNo.toStdString();
        EXPECT_EQ(ace.position, position) << ace.ringNo.toStdString();
    }
    EXPECT_FALSE(tables.lofts.isEmpty());
    EXPECT_EQ(tables.averageSpeed.size(), tables.lofts.size());
}

TEST_F(DemoClubTest, AFolderWithAClubDatabaseOrBenchIsLeftAsItWas)
{
    // Three folders are refused: the demo itself, a prepared club with one loft, and a folder
    // holding only a bench file. Each must give the "new folder only" message and keep every
    // file's hash and time.
    const DataFolder withDemo = folder();
    const DataFolder withClub(dir->filePath(QStringLiteral("club")));
    withClub.prepare();
    {
        TdmZAVR dm(withClub.databasePath());
        ASSERT_TRUE(dm.open());
        dm.exec(QStringLiteral("INSERT INTO ZAVR_LoftData (LoftNo, LoftName) VALUES ('001', 'Jan')"));
    }
    const DataFolder withBench(dir->filePath(QStringLiteral("bench")));
    ASSERT_TRUE(QDir().mkpath(withBench.path()));
    {
        QFile bench(DeviceLibraries::benchPath(withBench));
        ASSERT_TRUE(bench.open(QIODevice::WriteOnly));
        // A bench file with the default state is enough to make the folder count as in use.
        bench.write(BenchState().toJson());
    }
    for (const DataFolder& refused : {withDemo, withClub, withBench}) {
        const QStringList before = folderPrint(refused.path());
        ASSERT_FALSE(before.isEmpty());
        const QString failure = DemoClub::create(refused.path());
        EXPECT_TRUE(failure.contains(QStringLiteral("new folder only"))) << failure.toStdString();
        EXPECT_EQ(folderPrint(refused.path()), before) << refused.path().toStdString();
    }
}

// The entries of a folder, hidden ones included.
QStringList entries(const QString& path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(DemoClubBuild, ABuildThatFailsLeavesNoFolderAndTheLeftoversOfAKilledOneAreRemoved)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("demo"));
    // What a build killed half-way leaves beside the target: its folder and its empty lock file.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral(".demo.demo-0badf00d/Backup"))));
    QFile(dir.filePath(QStringLiteral(".demo.demo-0badf00d/Corvel_Europe.db"))).open(QIODevice::WriteOnly);
    QFile(dir.filePath(QStringLiteral(".demo.demo.lock"))).open(QIODevice::WriteOnly);
    // Another folder's build is none of its business.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral(".other.demo-0badf00d"))));
    {
        // The disk fills up while the club is made.
        const FullDisk full(200 * 1024);
        EXPECT_FALSE(DemoClub::create(target).isEmpty());
    }
    // After the failed build only the other target's work folder is left: no target, no work
    // folder and no lock.
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral(".other.demo-0badf00d")});

    // A normal build then succeeds. It leaves the target with its database and bench file and no
    // bench lock behind.
    EXPECT_EQ(DemoClub::create(target), QString());
    EXPECT_EQ(entries(dir.path()), (QStringList{QStringLiteral(".other.demo-0badf00d"), QStringLiteral("demo")}));
    EXPECT_TRUE(entries(target).contains(QStringLiteral("Corvel_Europe.db")));
    EXPECT_TRUE(entries(target).contains(QStringLiteral("bench.json")));
    EXPECT_FALSE(entries(target).contains(QStringLiteral("bench.json.lock")));
}

TEST(DemoClubBuild, AnEmptyFolderIsTakenAndAFolderHoldingAnythingIsLeftAsItWas)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty"));
    const QString notes = dir.filePath(QStringLiteral("notes"));
    ASSERT_TRUE(QDir().mkpath(empty));
    ASSERT_TRUE(QDir().mkpath(notes));
    QFile note(notes + QStringLiteral("/todo.txt"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.close();
    // A folder holding any file is refused and keeps just that file; an empty folder is filled
    // with a club database.
    const QString failure = DemoClub::create(notes);
    EXPECT_TRUE(failure.contains(QStringLiteral("is not an empty folder"))) << failure.toStdString();
    EXPECT_EQ(entries(notes), QStringList{QStringLiteral("todo.txt")});
    EXPECT_EQ(DemoClub::create(empty), QString());
    EXPECT_TRUE(QFileInfo::exists(DataFolder(empty).databasePath()));
}

TEST(DemoClubArgument, TheOptionGivesItsFolder)
{
    const struct {
        QStringList arguments;
        std::optional<QString> folder;
    } cases[] = {
        {{"corvel-club"}, std::nullopt},
        {{"corvel-club", "--data-dir", "/tmp/club"}, std::nullopt},
        {{"corvel-club", "--demo", "/tmp/demo"}, QStringLiteral("/tmp/demo")},
        {{"corvel-club", "--simulator", "--demo=/tmp/demo"}, QStringLiteral("/tmp/demo")},
        {{"corvel-club", "--demo"}, QString()},
    };
    // No `--demo` gives nullopt, `--demo DIR` and `--demo=DIR` give DIR, and `--demo` without a
    // value gives an empty string, which differs from nullopt. Creating in an empty path fails.
    for (const auto& c : cases)
        EXPECT_EQ(DemoClub::folderArgument(c.arguments), c.folder) << c.arguments.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(DemoClub::create(QString()).isEmpty());
}

// The club's distance model chosen on the Setup page, the stored distances computed again.
void chooseDistanceModel(TdmZAVR& dm, const DataFolder& folder, const QString& model)
{
    // The page is shown so that close() leaves it as the user would, storing the settings. Yes
    // answers the question about computing the distances again. The two messages are that question
    // and the report naming the 3 points.
    TfrmSetup page(dm, folder);
    page.show();
    auto* list = page.findChild<QComboBox*>(QStringLiteral("cbbDistanceModel"));
    ASSERT_NE(list, nullptr);
    list->setCurrentIndex(list->findText(model));
    Dialogs::setNextAnswer(QMessageBox::Yes);
    EXPECT_TRUE(page.close());
    const QList<Dialogs::ShownMessage> shown = Dialogs::takeMessages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.at(1).text,
              QStringLiteral("The distances to 3 liberation point(s) were computed again by the %1.").arg(model));
}

double degrees(const QVariant& text)
{
    double value = 0;
    // A coordinate that does not parse fails the test and gives 0.
    EXPECT_TRUE(ParseCoordinate(text.toString(), value)) << text.toString().toStdString();
    return value;
}

TEST_F(DemoClubTest, TheEllipsoidChangesEveryDistanceByItsAmountAndTheClubFormulaGivesTodaysBack)
{
    const DataFolder demo = folder();
    TdmZAVR dm(demo.databasePath());
    ASSERT_TRUE(dm.open());
    const QString everyDistance = QStringLiteral("SELECT LiberCode, LoftNo, Miles, Yards FROM ZAVR_LoftLibPointDist ORDER BY LiberCode, LoftNo");
    // Rows as text with `|` between the columns, as the section() calls below read them.
    const QStringList today = rows(dm, everyDistance);
    ASSERT_EQ(today.size(), 3 * DemoClub::MemberCount);
    // With yards off, the Yards column holds metres and Miles whole kilometres, as the checks
    // below expect.
    ASSERT_FALSE(dm.clubSettings().yards());

    chooseDistanceModel(dm, demo, QStringLiteral("WGS84 ellipsoid"));
    // Each distance is now the ellipsoid's between the loft and its race's point (by Vincenty's
    // formula, to the metre), some hundreds of metres longer than the club formula's in Flanders.
    QSqlQuery q = dm.exec(QStringLiteral(
        "SELECT d.LiberCode, d.LoftNo, d.Miles, d.Yards, l.LoftLon, l.LoftLat, r.LiberLon, r.LiberLat FROM ZAVR_LoftLibPointDist d "
        "JOIN ZAVR_LoftData l ON l.LoftNo = d.LoftNo JOIN ZAVR_RaceData r ON r.LiberCode = d.LiberCode ORDER BY d.LiberCode, d.LoftNo"));
    int checked = 0;
    while (q.next()) {
        const QString row = QStringLiteral("%1|%2|%3|%4").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                                              q.value(3).toString());
        SCOPED_TRACE(row.toStdString());
        // vincentyMetres takes latitude before longitude for each point, so columns 5, 4 and 7, 6
        // are swapped into that order.
        const double metres = vincentyMetres(degrees(q.value(5)), degrees(q.value(4)), degrees(q.value(7)), degrees(q.value(6)));
        EXPECT_NEAR(q.value(3).toInt(), metres, 1.0);
        // Miles is the metres divided by 1000 and rounded down: 123456 m gives 123.
        EXPECT_EQ(q.value(2).toInt(), q.value(3).toInt() / 1000);
        const QString before = today.at(checked);
        // Both queries are ordered the same way, so `checked` points at the same race and loft in
        // the earlier rows.
        ASSERT_TRUE(before.startsWith(q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|')));
        // The ellipsoid's distance is between 100 and 2000 metres longer than the club formula's.
        const int difference = q.value(3).toInt() - before.section(QLatin1Char('|'), 3).toInt();
        EXPECT_GT(difference, 100);
        EXPECT_LT(difference, 2000);
        ++checked;
    }
    EXPECT_EQ(checked, 3 * DemoClub::MemberCount);

    // Choosing the club formula again must give every row back exactly as before.
    chooseDistanceModel(dm, demo, QStringLiteral("Club formula"));
    EXPECT_EQ(rows(dm, everyDistance), today);
}

}  // namespace
