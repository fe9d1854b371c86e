/*
 * Checks LockFile::take on QLockFile files in temporary directories. It takes over a file no
 * running program holds, and leaves a live lock to its holder, naming that holder. It keeps an
 * empty file that another process holds with flock, and reports a device with no space. take
 * returns an Attempt with an outcome and a holder text, and reason turns an attempt into a
 * message. POSIX open and flock act as the other program.
 */
#include "FullDisk.h"
#include "LockFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <chrono>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// An ASSERT in a void helper returns only from the helper, so the calling test goes on after a
// failed write.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(LockFile, ALockFileOfNoRunningProgramIsTakenOver)
{
    // The three files are empty, name a process number that is not running, or name no process at
    // all.
    const struct {
        const char* what;
        QByteArray contents;
    } cases[] = {
        {"an empty file (a program killed while it made it)", ""},
        {"a process that no longer runs", "999999999\ncorvel-bench\n" + QSysInfo::machineHostName().toUtf8() + "\n"},
        {"a file that names no process", "half"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bench.json.lock"));
        writeFile(path, c.contents);
        // Older than a program takes to write into the file it made: taken at the first attempt,
        // without waiting.
        {
            // The file is opened only to set its time, and is closed when the block ends, before
            // the lock tries it.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        }
        QLockFile lock(path);
        // A timeout of 0 means a single try. The process number read back afterwards shows that
        // the file was rewritten for this process.
        EXPECT_EQ(LockFile::take(lock, 0).outcome, LockFile::Outcome::Taken) << c.what;
        EXPECT_TRUE(lock.isLocked()) << c.what;
        qint64 pid = 0;
        QString host;
        QString program;
        EXPECT_TRUE(lock.getLockInfo(&pid, &host, &program)) << c.what;
        EXPECT_EQ(pid, QCoreApplication::applicationPid()) << c.what;
    }
}

TEST(LockFile, ALiveLockIsLeftToItsProgramWhichTheAttemptNames)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("corvel-club.lock"));
    QLockFile held(path);
    ASSERT_TRUE(held.tryLock(0));
    QLockFile second(path);
    // The second lock on the same path waits 50 ms and gives up, leaving the first lock and its
    // file in place.
    const LockFile::Attempt attempt = LockFile::take(second, 50);
    EXPECT_EQ(attempt.outcome, LockFile::Outcome::Held);
    // The holder text reads "process <number> … on <host>". Here that is this test's own process,
    // since it holds the first lock.
    EXPECT_TRUE(attempt.holder.startsWith(QStringLiteral("process %1").arg(QCoreApplication::applicationPid())))
        << attempt.holder.toStdString();
    EXPECT_TRUE(attempt.holder.endsWith(QStringLiteral(" on ") + QSysInfo::machineHostName())) << attempt.holder.toStdString();
    EXPECT_TRUE(LockFile::reason(attempt).endsWith(QStringLiteral(" holds it")));
    EXPECT_TRUE(held.isLocked());
    EXPECT_TRUE(QFile::exists(path));
}

TEST(LockFile, AnEmptyLockFileBeingMadeByARunningProgramIsKept)
{
    // A program between making its lock file and writing its process into it: the file is empty
    // but locked by the system.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.json.lock"));
    // O_EXCL makes the file new and empty, and the flock is the system lock a program holds while
    // it writes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    QLockFile lock(path);
    const LockFile::Attempt attempt = LockFile::take(lock, 50);
    EXPECT_EQ(attempt.outcome, LockFile::Outcome::Held);
    EXPECT_EQ(attempt.holder, QStringLiteral("another program"));
    EXPECT_TRUE(QFile::exists(path));
    // Kept while the program holds it, though older than a program takes to write it.
    std::this_thread::sleep_for(std::chrono::milliseconds(LockFile::UnwrittenLockMsecs + 100));
    EXPECT_EQ(LockFile::take(lock, 50).outcome, LockFile::Outcome::Held);
    ::close(fd);
    // Once that program is gone, the file is taken over.
    EXPECT_EQ(LockFile::take(lock, 0).outcome, LockFile::Outcome::Taken);
}

TEST(LockFile, ALockFileThatCannotBeWrittenForLackOfSpaceSaysSo)
{
    QTemporaryDir dir;
    QLockFile lock(dir.filePath(QStringLiteral("bench.json.lock")));
    LockFile::Attempt attempt;
    {
        // Inside this block take meets a device with no space.
        const FullDisk full(0);
        attempt = LockFile::take(lock, 50);
    }
    EXPECT_EQ(attempt.outcome, LockFile::Outcome::NoSpace);
    EXPECT_EQ(LockFile::reason(attempt), QStringLiteral("no space left on the device"));
    // No lock file, hidden or not, is left behind after the refusal.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

}  // namespace
