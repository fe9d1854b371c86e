// Kills the program's writing work at random moments and checks what a next start finds: the
// database sound and each action in it whole or not at all, every backup a sound database, the
// bench file whole and valid, every lock file free or taken over at once, and no leftovers once
// the start-up has cleaned up. The number of kills per operation comes from CORVEL_CRASH_KILLS (a
// few in `make test`, many in `make test-reliability`).
#include "CorvelError.h"
#include "DataFolder.h"
#include "DatabaseBackup.h"
#include "DemoClub.h"
#include "DeviceLibraries.h"
#include "LockFile.h"
#include "SimulatedBench.h"
#include "TestDatabase.h"

#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <chrono>
#include <thread>

namespace {

int killsPerOperation()
{
    bool ok = false;
    const int kills = qEnvironmentVariableIntValue("CORVEL_CRASH_KILLS", &ok);
    return ok && kills > 0 ? kills : 2;
}

// What must hold in the database after a kill, for one operation.
using Invariant = std::function<void(TdmZAVR& dm)>;

struct Operation {
    const char* name;
    std::function<void(TestDatabase& t)> prepare;
    Invariant invariant;
    friend void PrintTo(const Operation& o, std::ostream* os) { *os << o.name; }
};

class CrashConsistency : public ::testing::TestWithParam<Operation> {};

// Starts the worker on the operation and kills it at a random moment once it is at work, after a
// finished operation when `afterOne` is set. Returns the operations it finished, or -1 when it
// did not work as it should (the test has failed then).
qsizetype killWorker(const char* operation, const QString& folder, bool afterOne)
{
    QProcess worker;
    worker.start(QStringLiteral(CORVEL_CRASH_WORKER), {QString::fromLatin1(operation), folder});
    if (!worker.waitForReadyRead(60000) || worker.readLine().trimmed() != QByteArray("ready")) {
        ADD_FAILURE() << "the worker did not start: " << worker.readAllStandardError().toStdString();
        worker.kill();
        worker.waitForFinished();
        return -1;
    }
    qsizetype finished = 0;
    while (afterOne && finished == 0 && worker.waitForReadyRead(60000))
        finished += worker.readAllStandardOutput().count('.');
    std::this_thread::sleep_for(std::chrono::milliseconds(QRandomGenerator::global()->bounded(5, 400)));
    if (worker.waitForFinished(0)) {
        ADD_FAILURE() << "the worker stopped on its own: " << worker.readAllStandardError().toStdString();
        return -1;
    }
    worker.kill();  // SIGKILL: no cleanup of any kind
    worker.waitForFinished(30000);
    EXPECT_EQ(worker.exitStatus(), QProcess::CrashExit);
    return finished + worker.readAllStandardOutput().count('.');
}

// A lock file a killed program left is free, or taken over at once; taking it leaves none behind.
void expectLockFree(const QString& path)
{
    QLockFile lock(path);
    EXPECT_EQ(LockFile::take(lock, 2000).outcome, LockFile::Outcome::Taken) << path.toStdString();
    lock.unlock();
    EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
}

// The bench file of a data folder is whole and valid, and its lock free.
void expectSoundBench(const DataFolder& folder)
{
    const QString bench = DeviceLibraries::benchPath(folder);
    EXPECT_TRUE(QFile::exists(bench)) << bench.toStdString();
    try {
        SimulatedBench sound(bench);
        EXPECT_FALSE(sound.state().clocks.isEmpty());
    } catch (const CorvelError& e) {
        ADD_FAILURE() << e.text().toStdString();
    }
    expectLockFree(bench + QStringLiteral(".lock"));
    // A temporary file that a killed writer left is removed once the bench is used again.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("bench.json.tmp-*")}, QDir::Files | QDir::Hidden), QStringList());
}

QStringList leftovers(const DataFolder& folder)
{
    return QDir(folder.path()).entryList({QStringLiteral("*.tmp-*")}, QDir::Files) +
           QDir(folder.backupFolder()).entryList({QStringLiteral("*.tmp-*")}, QDir::Files);
}

TEST_P(CrashConsistency, AKillAtAnyMomentLosesNothingCommittedAndLeavesSoundFiles)
{
    const Operation& op = GetParam();
    TestDatabase t;
    t.run(QStringLiteral("INSERT INTO ZAVR_LoftData (LoftNo, LoftName) VALUES ('001', 'Jan')"));
    ASSERT_TRUE(QDir().mkpath(t.folder().backupFolder()));
    if (op.prepare)
        op.prepare(t);
    t.dm().close();
    const QString database = t.folder().databasePath();

    qsizetype completed = 0;  // operations the workers finished before they were killed
    for (int kill = 0; kill < killsPerOperation(); ++kill) {
        SCOPED_TRACE(QStringLiteral("kill %1").arg(kill + 1).toStdString());
        QProcess worker;
        worker.start(QStringLiteral(CORVEL_CRASH_WORKER), {QString::fromLatin1(op.name), t.path()});
        ASSERT_TRUE(worker.waitForReadyRead(30000)) << worker.readAllStandardError().toStdString();
        ASSERT_EQ(worker.readLine().trimmed(), QByteArray("ready"));
        qsizetype finished = 0;
        if (kill == killsPerOperation() - 1 && completed == 0) {
            // The last kill falls after a finished operation, however slowly this build runs
            // (under the sanitizers a restore can outlast every random delay).
            while (finished == 0 && worker.waitForReadyRead(30000))
                finished += worker.readAllStandardOutput().count('.');
            ASSERT_GT(finished, 0) << worker.readAllStandardError().toStdString();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(QRandomGenerator::global()->bounded(5, 400)));
        // Still at work: a worker that stopped on an error of its own is a failure.
        ASSERT_FALSE(worker.waitForFinished(0)) << worker.readAllStandardError().toStdString();
        worker.kill();  // SIGKILL: no cleanup of any kind
        ASSERT_TRUE(worker.waitForFinished(30000));
        ASSERT_EQ(worker.exitStatus(), QProcess::CrashExit);
        completed += finished + worker.readAllStandardOutput().count('.');

        // The next start removes what the killed copy left.
        DatabaseBackup::removeInterruptedCopies(t.folder(), database);
        EXPECT_EQ(leftovers(t.folder()), QStringList());
        ASSERT_TRUE(t.dm().open()) << t.dm().openError().toStdString();
        EXPECT_EQ(t.dm().texts(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
        if (op.invariant)
            op.invariant(t.dm());
        t.dm().close();
        for (const QFileInfo& backup : QDir(t.folder().backupFolder()).entryInfoList({QStringLiteral("*.bak")}, QDir::Files))
            EXPECT_EQ(DatabaseBackup::whyNotABackup(backup.filePath()), QString()) << backup.fileName().toStdString();
        if (HasFailure())
            break;
    }
    // The kills fell while the work went on, not before it began.
    EXPECT_GT(completed, 0);
}

int count(TdmZAVR& dm, const QString& sql) { return dm.scalar(sql).toInt(); }

// Marking and clock programming on the demo club's simulated bench: each kill leaves the database,
// the bench file and the lock files sound.
class BenchCrash : public ::testing::TestWithParam<const char*> {};

TEST_P(BenchCrash, AKillAtAnyMomentLeavesTheDatabaseTheBenchAndTheLocksSound)
{
    QTemporaryDir dir;
    const DataFolder folder(dir.filePath(QStringLiteral("club")));
    ASSERT_EQ(DemoClub::create(folder.path()), QString());
    qsizetype completed = 0;
    for (int kill = 0; kill < killsPerOperation(); ++kill) {
        SCOPED_TRACE(QStringLiteral("kill %1").arg(kill + 1).toStdString());
        const qsizetype finished = killWorker(GetParam(), folder.path(), kill == killsPerOperation() - 1 && completed == 0);
        ASSERT_GE(finished, 0);
        completed += finished;
        expectLockFree(QDir(folder.path()).filePath(QStringLiteral("corvel-club.lock")));
        expectSoundBench(folder);
        TdmZAVR dm(folder.databasePath());
        ASSERT_TRUE(dm.open()) << dm.openError().toStdString();
        EXPECT_EQ(dm.texts(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
        // The open race's entries are whole: each with its code and marking time.
        EXPECT_EQ(count(dm, QStringLiteral("SELECT count(*) FROM ZAVR_PigRaceData WHERE LiberCode = ? AND (MarkedTime IS NULL "
                                           "OR RandomCode IS NULL)").replace(QStringLiteral("?"), QStringLiteral("'2B'"))),
                  0);
        if (HasFailure())
            break;
    }
    EXPECT_GT(completed, 0);
}

INSTANTIATE_TEST_SUITE_P(Operations, BenchCrash, ::testing::Values("marking", "programming"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

// --demo: a kill leaves no demo club or a whole one, and what it left beside the folder is
// removed by the next build.
TEST(DemoCrash, AKillLeavesNoClubOrAWholeOneAndTheNextBuildRemovesWhatItLeft)
{
    QTemporaryDir dir;
    qsizetype completed = 0;
    for (int kill = 0; kill < killsPerOperation(); ++kill) {
        SCOPED_TRACE(QStringLiteral("kill %1").arg(kill + 1).toStdString());
        const qsizetype finished = killWorker("demo", dir.path(), kill == killsPerOperation() - 1 && completed == 0);
        ASSERT_GE(finished, 0);
        completed += finished;
        const QStringList clubs = QDir(dir.path()).entryList({QStringLiteral("demo-*")}, QDir::Dirs);
        for (const QString& name : clubs) {
            SCOPED_TRACE(name.toStdString());
            const DataFolder club(dir.filePath(name));
            expectSoundBench(club);
            TdmZAVR dm(club.databasePath());
            ASSERT_TRUE(dm.open()) << dm.openError().toStdString();
            EXPECT_EQ(dm.texts(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
            EXPECT_EQ(count(dm, QStringLiteral("SELECT count(*) FROM ZAVR_LoftData")), DemoClub::MemberCount);
            EXPECT_EQ(count(dm, QStringLiteral("SELECT count(*) FROM ZAVR_PigData")), DemoClub::PigeonCount);
        }
        // The next build of the same folder takes what the killed one left away.
        const QString next = dir.filePath(QStringLiteral("demo-%1").arg(clubs.size()));
        EXPECT_EQ(DemoClub::create(next), QString());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(QStringLiteral(".demo")),
                  QStringList());
        if (HasFailure())
            break;
    }
    EXPECT_GT(completed, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, CrashConsistency,
    ::testing::Values(
        // Each range of 40 rings is there whole or not at all.
        Operation{"ranges", nullptr,
                  [](TdmZAVR& dm) {
                      EXPECT_EQ(count(dm, QStringLiteral("SELECT count(*) FROM (SELECT RRegLetter FROM ZAVR_PigData "
                                                         "GROUP BY RRegLetter HAVING count(*) <> 40)")),
                                0);
                  }},
        // A race with a new liberation point has its point, the point a distance row per member.
        Operation{"races",
                  [](TestDatabase& club) {
                      club.run(QStringLiteral("INSERT INTO ZAVR_ClubMap (ClubID, ClubName) VALUES ('CC', 'Crash Club')"));
                      for (int i = 2; i <= 10; ++i)
                          club.run(QStringLiteral("INSERT INTO ZAVR_LoftData (LoftNo) VALUES (?)"), {QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'))});
                  },
                  [](TdmZAVR& dm) {
                      const int points = count(dm, QStringLiteral("SELECT count(*) FROM ZAVR_LiberateSite"));
                      EXPECT_EQ(count(dm, QStringLiteral("SELECT count(*) FROM ZAVR_RaceData")), points);
                      EXPECT_EQ(count(dm, QStringLiteral("SELECT count(*) FROM ZAVR_RaceData r JOIN ZAVR_LiberateSite s "
                                                         "ON s.LiberCode = r.LiberCode")),
                                points);
                      EXPECT_EQ(count(dm, QStringLiteral("SELECT count(*) FROM ZAVR_LoftLibPointDist")), points * 10);
                  }},
        Operation{"backupnow", nullptr, nullptr},
        Operation{"startup", nullptr, nullptr},
        // The database is the one before a restore or the restored backup, never anything else.
        Operation{"restore",
                  [](TestDatabase& club) {
                      club.run(QStringLiteral("INSERT INTO ZAVR_ClubMap (ClubID, ClubName) VALUES ('OLD', 'Backed up')"));
                      DatabaseBackup::backupNow(club.dm(), club.folder().backupFolder() + QStringLiteral("/source.bak"));
                  },
                  [](TdmZAVR& dm) {
                      EXPECT_EQ(count(dm, QStringLiteral("SELECT count(*) FROM ZAVR_ClubMap WHERE ClubID = 'OLD'")), 1);
                      EXPECT_GE(count(dm, QStringLiteral("SELECT count(*) FROM ZAVR_LoftData WHERE LoftNo = '001'")), 1);
                  }}),
    [](const ::testing::TestParamInfo<Operation>& p) { return std::string(p.param.name); });

}  // namespace
