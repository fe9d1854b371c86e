/*
 * Checks how start-up opens the club database of a data folder, and what it asks when something is
 * wrong. Each test first puts the folder into one state: a lost but backed-up database, an empty
 * database file, a first start, another window holding the club, a stale lock file, copy
 * leftovers, or an unreadable data link file. It primes the answer to the next question through
 * the dialog test hooks and calls openClub. It then inspects the returned club's quit flag,
 * database handle and lock, and compares the recorded messages with what the situation should ask.
 */
#include "CorvelError.h"
#include "DataFolder.h"
#include "DatabaseBackup.h"
#include "Dialogs.h"
#include "StartUp.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Fatal assertions are allowed here only because the helper returns void; a failed write ends the
// helper, while the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A data folder whose club database had one member and was backed up to Backup/ before the
// database file went missing.
class LostDatabase : public ::testing::Test {
protected:
    // Builds the lost-database state: a fresh database with one member row, a snapshot of it at
    // the current backup path, then the database file removed, so that only the backup holds the
    // row.
    LostDatabase()
    {
        Dialogs::resetTestHooks();
        folder.prepare();
        database = folder.databasePath();
        TdmZAVR dm(database);
        EXPECT_TRUE(dm.open());
        dm.exec(QStringLiteral("INSERT INTO ZAVR_LoftData (LoftNo, LoftName) VALUES ('001', 'Jan')"));
        EXPECT_TRUE(QDir().mkpath(folder.backupFolder()));
        dm.snapshotTo(folder.currentBackupPath());
        // The handle is closed before the file is removed, since some platforms refuse to delete a
        // file that is still open.
        dm.close();
        QFile::remove(database);
    }

    // Drains every recorded message, so messages of other kinds are dropped too, and a later call
    // sees only what was shown since.
    QStringList questions()
    {
        QStringList out;
        for (const Dialogs::ShownMessage& m : Dialogs::takeMessages())
            if (m.kind == Dialogs::Kind::Question)
                out << m.text;
        return out;
    }

    QTemporaryDir dir;
    DataFolder folder{dir.path()};
    QString database;
};

TEST_F(LostDatabase, TheUserRestoresTheNewestBackup)
{
    // A newer file in Backup that is no backup is passed over.
    writeFile(folder.backupFolder() + QStringLiteral("/Corvel_Europe_20991231.bak"), "not a database");
    // Although the decoy is newer, the question must name the current backup path, so a file in
    // Backup that is not a database is not offered.
    Dialogs::setNextAnswer(StartUp::RestoreNewestBackup);
    const StartUp::Club club = StartUp::openClub(folder);
    const QStringList asked = questions();
    ASSERT_EQ(asked.size(), 1);
    // The single question names both the missing database and the backup it offers, written with
    // native separators.
    EXPECT_TRUE(asked.first().contains(QDir::toNativeSeparators(database))) << asked.first().toStdString();
    EXPECT_TRUE(asked.first().contains(QDir::toNativeSeparators(folder.currentBackupPath()))) << asked.first().toStdString();
    ASSERT_FALSE(club.quit);
    ASSERT_TRUE(club.dm->isOpen()) << club.dm->openError().toStdString();
    EXPECT_EQ(club.dm->scalar(QStringLiteral("SELECT LoftName FROM ZAVR_LoftData")).toString(), QStringLiteral("Jan"));
}

TEST_F(LostDatabase, TheUserCreatesANewEmptyDatabaseOrQuits)
{
    Dialogs::setNextAnswer(StartUp::QuitWithoutDatabase);
    // Quitting creates no database file, so the next openClub meets the same missing database and
    // asks again.
    EXPECT_TRUE(StartUp::openClub(folder).quit);
    EXPECT_FALSE(QFile::exists(database));

    Dialogs::setNextAnswer(StartUp::CreateEmptyDatabase);
    const StartUp::Club club = StartUp::openClub(folder);
    ASSERT_FALSE(club.quit);
    ASSERT_TRUE(club.dm->isOpen());
    EXPECT_EQ(club.dm->scalar(QStringLiteral("SELECT count(*) FROM ZAVR_LoftData")).toInt(), 0);
    // Two questions, one from each openClub call, because questions() was not called between them.
    EXPECT_EQ(questions().size(), 2);
}

TEST_F(LostDatabase, AnEmptyDatabaseFileCountsAsMissing)
{
    // A zero-byte file at the database path is handled as no file at all: the restore question is
    // asked and the one backed-up row comes back.
    writeFile(database, "");
    Dialogs::setNextAnswer(StartUp::RestoreNewestBackup);
    const StartUp::Club club = StartUp::openClub(folder);
    EXPECT_EQ(questions().size(), 1);
    ASSERT_TRUE(club.dm->isOpen()) << club.dm->openError().toStdString();
    EXPECT_EQ(club.dm->scalar(QStringLiteral("SELECT count(*) FROM ZAVR_LoftData")).toInt(), 1);
}

TEST(StartUp, AFirstStartCreatesTheDatabaseWithoutAQuestion)
{
    QTemporaryDir dir;
    const DataFolder folder(dir.path());
    Dialogs::resetTestHooks();
    // A folder that was never prepared counts as a first start: a database is created and opened,
    // and no message of any kind is recorded.
    const StartUp::Club club = StartUp::openClub(folder);
    EXPECT_FALSE(club.quit);
    EXPECT_TRUE(club.dm->isOpen());
    EXPECT_TRUE(Dialogs::takeMessages().isEmpty());
}

TEST(StartUp, ASecondWindowOnTheSameClubOpensItReadOnlyOrQuits)
{
    TestDatabase t;
    // The helper's own connection is closed, so the first openClub below is the one that takes the
    // lock.
    t.dm().close();
    const StartUp::Club first = StartUp::openClub(t.folder());
    ASSERT_TRUE(first.dm->isOpen());
    ASSERT_NE(first.lock, nullptr);

    Dialogs::setNextAnswer(StartUp::QuitProgram);
    // Each call shows one message: the quit answer ends this attempt and the read-only answer the
    // next, so two messages are recorded in all.
    EXPECT_TRUE(StartUp::openClub(t.folder()).quit);
    Dialogs::setNextAnswer(StartUp::OpenReadOnly);
    const StartUp::Club second = StartUp::openClub(t.folder());
    const QStringList shown = messageTexts();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("is already open in another window"))) << shown.first().toStdString();
    // Both openClub calls run in this process, so the holder named in the message is the test's
    // own process id.
    EXPECT_TRUE(shown.first().contains(QStringLiteral("(process %1").arg(QCoreApplication::applicationPid()))) << shown.first().toStdString();
    ASSERT_FALSE(second.quit);
    EXPECT_EQ(second.lock, nullptr);
    ASSERT_TRUE(second.dm->isOpen());
    EXPECT_TRUE(second.dm->isReadOnly());
    EXPECT_THROW(second.dm->exec(QStringLiteral("INSERT INTO ZAVR_ClubMap (ClubID) VALUES ('X')")), DbError);
    first.dm->exec(QStringLiteral("INSERT INTO ZAVR_ClubMap (ClubID) VALUES ('Y')"));
    // A row written through the locking connection is visible through the read-only one, since
    // both read the same file.
    EXPECT_EQ(second.dm->scalar(QStringLiteral("SELECT group_concat(ClubID) FROM ZAVR_ClubMap")).toString(), QStringLiteral("Y"));
}

TEST(StartUp, TheEmptyLockFileOfAProgramKilledWhileItMadeItIsTakenOver)
{
    TestDatabase t;
    t.dm().close();
    Dialogs::resetTestHooks();
    // A lock file of zero bytes names no holder, so it is taken over without a question and the
    // club opens writable with a lock.
    writeFile(QDir(t.path()).filePath(StartUp::LockFileName), "");
    const StartUp::Club club = StartUp::openClub(t.folder());
    EXPECT_EQ(messageTexts(), QStringList());
    ASSERT_FALSE(club.quit);
    ASSERT_NE(club.lock, nullptr);
    EXPECT_TRUE(club.lock->isLocked());
    ASSERT_TRUE(club.dm->isOpen());
    EXPECT_FALSE(club.dm->isReadOnly());
}

TEST(StartUp, LeftoversOfInterruptedCopiesAreRemovedByTheProgramThatHoldsTheClub)
{
    TestDatabase t;
    t.dm().close();
    const DataFolder& folder = t.folder();
    ASSERT_TRUE(QDir().mkpath(folder.backupFolder()));
    const QString database = folder.databasePath();
    // The leftovers are the database's name and the current backup's name followed by a temporary
    // suffix, including a journal of such a copy. The kept files carry similar suffixes on other
    // names, so the clean-up must match whole names, not the suffix alone.
    const QStringList leftovers = {database + QStringLiteral(".tmp-0123abcd"), database + QStringLiteral(".tmp-0123abcd-journal"),
                                   folder.currentBackupPath() + QStringLiteral(".tmp-89abcdef")};
    const QStringList kept = {folder.path() + QStringLiteral("/bench.json.tmp-00c0ffee"), folder.path() + QStringLiteral("/notes.tmp-1"),
                              folder.backupFolder() + QStringLiteral("/club.tmp-2.Bak")};
    for (const QString& path : leftovers + kept)
        writeFile(path, "x");

    const StartUp::Club first = StartUp::openClub(folder);
    for (const QString& path : leftovers)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    for (const QString& path : kept)
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();

    // A read-only second window leaves the files of the first alone.
    writeFile(leftovers.first(), "being written by the first window");
    Dialogs::setNextAnswer(StartUp::OpenReadOnly);
    const StartUp::Club second = StartUp::openClub(folder);
    EXPECT_TRUE(QFile::exists(leftovers.first()));
}

TEST(StartUp, ADataLinkFileThatCannotBeReadOpensNoDatabase)
{
    QTemporaryDir dir;
    const DataFolder folder(dir.path());
    // The data source name contains bytes that are not valid UTF-8, so it cannot be read as a
    // path.
    writeFile(folder.udlPath(), "[oledb]\nProvider=SQLite;Data Source=Club \xe9t\xe9.db\n");
    Dialogs::resetTestHooks();
    const StartUp::Club club = StartUp::openClub(folder);
    EXPECT_FALSE(club.quit);
    EXPECT_FALSE(club.dm->isOpen());
    const QStringList shown = messageTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("UTF-8"))) << shown.first().toStdString();
    // No .db file appears in the folder, so nothing is created when the data link cannot be read.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.db")}, QDir::Files), QStringList());
}

}  // namespace
