/*
 * Tests DatabaseBackup. backupNowTarget names a backup file, backupNow copies the open database to
 * a file, and restoreDatabase puts a chosen backup in place of the database file while keeping the
 * replaced file as a safety copy in the Backup folder. A successful restore leaves the data module
 * closed. Every failure must leave the database open, writable and with its write time unchanged,
 * the chosen file untouched, and no "*.tmp-*" files behind. A fixed clock makes the safety-copy
 * names predictable.
 */
#include "CorvelError.h"
#include "DatabaseBackup.h"
#include "FileCopy.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// A fixed time, so the safety-copy name, which stamps date and time down to the second, can be
// compared exactly.
const QDateTime Now(QDate(2024, 5, 10), QTime(12, 30, 15));

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file reads as empty bytes, so a comparison fails instead of the test
    // throwing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // ASSERT here only returns from this helper, and the test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList clubIds(const TdmZAVR& dm)
{
    QStringList ids;
    // Sorted by ID, so the open database's clubs always read NEW then OLD.
    QSqlQuery q = dm.exec(QStringLiteral("SELECT ClubID FROM ZAVR_ClubMap ORDER BY ClubID"));
    while (q.next())
        ids << q.value(0).toString();
    return ids;
}

// The listed clubs of a database file, read with a connection of its own.
QStringList clubIdsOfFile(const QString& path)
{
    // A connection of its own reads the file as it is on disk, not through the test's open data
    // module. An open failure is reported and gives an empty list.
    TdmZAVR other(path);
    if (!other.open()) {
        ADD_FAILURE() << other.openError().toStdString();
        return {};
    }
    return clubIds(other);
}

// Leftovers of a copy beside the database or in the Backup folder.
QStringList temporaryFiles(const TestDatabase& t)
{
    // Temporary copies may be left beside the database or in the Backup folder, so both places are
    // searched.
    return QDir(t.path()).entryList({QStringLiteral("*.tmp-*")}, QDir::Files) +
           QDir(t.folder().backupFolder()).entryList({QStringLiteral("*.tmp-*")}, QDir::Files);
}

// The chosen name is kept as typed, folders and spaces included, even when it already ends in
// .Bak. Then '_', the date as two-digit year, month and day, and .Bak are appended.
TEST(BackupNow, TargetIsTheChosenNameAsTypedWithTheDate)
{
    const QDate day(2024, 5, 10);
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("club"), QStringLiteral("club_240510.Bak")},
        {QStringLiteral("club.Bak"), QStringLiteral("club.Bak_240510.Bak")},
        {QStringLiteral("/home/sec/backups/Club 2024"), QStringLiteral("/home/sec/backups/Club 2024_240510.Bak")},
    };
    for (const auto& [chosen, target] : cases)
        EXPECT_EQ(DatabaseBackup::backupNowTarget(chosen, day), target) << chosen.toStdString();
    // Single-digit parts of the date are zero-padded.
    EXPECT_EQ(DatabaseBackup::backupNowTarget(QStringLiteral("c"), QDate(2009, 1, 2)), QStringLiteral("c_090102.Bak"));
}

// An existing file under the target name is overwritten, and the copy takes the database's
// last-write time.
TEST(BackupNow, WritesACopyOfTheOpenDatabaseReplacingAnOldOne)
{
    TestDatabase t;
    t.run(QStringLiteral("INSERT INTO ZAVR_ClubMap (ClubID, ClubName) VALUES ('RPC', 'Royal')"));
    const QString target = t.path() + QStringLiteral("/club_240510.Bak");
    writeFile(target, "an older backup of the same name");
    DatabaseBackup::backupNow(t.dm(), target);
    EXPECT_EQ(clubIdsOfFile(target), QStringList{QStringLiteral("RPC")});
    EXPECT_EQ(FileCopy::lastWriteTime(target), FileCopy::lastWriteTime(t.dm().databasePath()));
}

// A missing folder throws without leaving any temporary file, and so does a closed database.
TEST(BackupNow, AFolderThatCannotBeWrittenFailsAndLeavesNothing)
{
    TestDatabase t;
    const QString missingFolder = t.path() + QStringLiteral("/no such folder/club_240510.Bak");
    EXPECT_THROW(DatabaseBackup::backupNow(t.dm(), missingFolder), CorvelError);
    EXPECT_TRUE(temporaryFiles(t).isEmpty());
    t.dm().close();
    EXPECT_THROW(DatabaseBackup::backupNow(t.dm(), t.path() + QStringLiteral("/x.Bak")), CorvelError);
}

// A backup holding the club OLD, taken before the club NEW was added to the open database.
struct RestoreFixture {
    TestDatabase t;
    QString backup;
    RestoreFixture() : backup(t.path() + QStringLiteral("/club_240501.Bak"))
    {
        t.run(QStringLiteral("INSERT INTO ZAVR_ClubMap (ClubID, ClubName) VALUES ('OLD', 'Old Club')"));
        DatabaseBackup::backupNow(t.dm(), backup);
        t.run(QStringLiteral("INSERT INTO ZAVR_ClubMap (ClubID, ClubName) VALUES ('NEW', 'New Club')"));
    }
};

// After a restore, the database holds OLD only. The replaced database, still holding NEW and OLD,
// is kept under a time-stamped "before_restore" name in the Backup folder.
TEST(Restore, ReplacesTheDatabaseAndKeepsTheReplacedOneInTheBackupFolder)
{
    RestoreFixture f;
    const QByteArray chosenBytes = readFile(f.backup);
    const DatabaseBackup::RestoreResult result = DatabaseBackup::restoreDatabase(f.t.dm(), f.t.folder(), f.backup, Now);
    ASSERT_TRUE(result.restored) << result.failure.toStdString();
    EXPECT_FALSE(f.t.dm().isOpen());
    EXPECT_EQ(clubIdsOfFile(f.t.folder().databasePath()), QStringList{QStringLiteral("OLD")});
    EXPECT_EQ(result.safetyCopy, f.t.folder().backupFolder() + QStringLiteral("/Corvel_Europe_20240510_123015_before_restore.bak"));
    EXPECT_EQ(clubIdsOfFile(result.safetyCopy), (QStringList{QStringLiteral("NEW"), QStringLiteral("OLD")}));
    // The chosen backup is read, never moved, so its bytes are unchanged.
    EXPECT_EQ(readFile(f.backup), chosenBytes);
    EXPECT_TRUE(temporaryFiles(f.t).isEmpty());
}

// Restore closes the data module, so it is reopened between the two calls. The safety copies get
// different names despite the same clock. The second one holds OLD only, because it is the
// database the first restore put in place.
TEST(Restore, TwoRestoresInOneSecondKeepBothReplacedDatabases)
{
    RestoreFixture f;
    const auto first = DatabaseBackup::restoreDatabase(f.t.dm(), f.t.folder(), f.backup, Now);
    ASSERT_TRUE(first.restored) << first.failure.toStdString();
    ASSERT_TRUE(f.t.dm().open());
    const auto second = DatabaseBackup::restoreDatabase(f.t.dm(), f.t.folder(), f.backup, Now);
    ASSERT_TRUE(second.restored) << second.failure.toStdString();
    EXPECT_NE(first.safetyCopy, second.safetyCopy);
    EXPECT_EQ(clubIdsOfFile(first.safetyCopy), (QStringList{QStringLiteral("NEW"), QStringLiteral("OLD")}));
    EXPECT_EQ(clubIdsOfFile(second.safetyCopy), QStringList{QStringLiteral("OLD")});
}

// The database is closed and overwritten with text, yet the restore still goes ahead. The safety
// copy keeps those exact bytes.
TEST(Restore, ADatabaseThatCouldNotBeOpenedIsKeptAsItWasAndReplaced)
{
    RestoreFixture f;
    f.t.dm().close();
    const QString database = f.t.folder().databasePath();
    writeFile(database, "damaged beyond use");
    const auto result = DatabaseBackup::restoreDatabase(f.t.dm(), f.t.folder(), f.backup, Now);
    ASSERT_TRUE(result.restored) << result.failure.toStdString();
    EXPECT_EQ(readFile(result.safetyCopy), QByteArray("damaged beyond use"));
    EXPECT_EQ(clubIdsOfFile(database), QStringList{QStringLiteral("OLD")});
}

// A backup of a club with enough members to fill many pages, whose pages beyond the schema were
// then overwritten at their start.
QString damagedBackup(TestDatabase& t)
{
    // 300 members with 200-character notes, inserted in one transaction, fill many 4096-byte
    // pages. The file must exceed 49152 bytes, so overwriting from page 10 at every second page
    // hits at least pages 10 and 12, 16 bytes at each page start.
    const QString path = t.path() + QStringLiteral("/damaged.Bak");
    {
        TdmZAVR::Transaction tx(t.dm());
        for (int i = 0; i < 300; ++i)
            t.run(QStringLiteral("INSERT INTO ZAVR_LoftData (LoftNo, LoftName, Notes) VALUES (?, 'Member', ?)"),
                  {QStringLiteral("M%1").arg(i), QString(200, QLatin1Char('n'))});
        tx.commit();
    }
    DatabaseBackup::backupNow(t.dm(), path);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    EXPECT_GT(f.size(), 4096 * 12);
    for (qint64 page = 10; page * 4096 < f.size(); page += 2) {
        f.seek(page * 4096);
        f.write(QByteArray(16, '\x5a'));
    }
    return path;
}

// One failed restore: how to provoke it, the reason text when the file is judged no backup of this
// program, and whether to make the final move fail.
struct BadRestoreCase {
    const char* what;
    // Prepares the failure; returns the file to restore from.
    std::function<QString(RestoreFixture&)> prepare;
    const char* notABackup;  // why the file is no backup of this program; null for other failures
    // When set, the step that moves the checked copy into place is replaced by one that throws.
    bool putInPlaceFails = false;
    friend void PrintTo(const BadRestoreCase& c, std::ostream* os) { *os << c.what; }
};

class FailedRestore : public ::testing::TestWithParam<BadRestoreCase> {};

// Whatever the cause, a failure must report its reason and leave everything as it was, open and
// writable.
TEST_P(FailedRestore, LeavesTheDatabaseInPlaceOpenAndUsable)
{
    const BadRestoreCase& c = GetParam();
    RestoreFixture f;
    const QString source = c.prepare(f);
    const QByteArray sourceBytes = readFile(source);
    const QString database = f.t.folder().databasePath();
    // The write time is taken before the restore, so the later comparison shows the database file
    // was not rewritten.
    const QDateTime databaseDate = FileCopy::lastWriteTime(database);

    DatabaseBackup::PutInPlace putInPlace = DatabaseBackup::renameIntoPlace;
    if (c.putInPlaceFails)
        putInPlace = [](const QString&, const QString&) { throw CorvelError(QStringLiteral("disk full")); };
    // The put-in-place step is passed in, so a failure at the last moment can be simulated without
    // a full disk.
    const auto result = DatabaseBackup::restoreDatabase(f.t.dm(), f.t.folder(), source, Now, putInPlace);

    EXPECT_FALSE(result.restored);
    EXPECT_FALSE(result.failure.isEmpty());
    // notABackup is set only for causes in the file's content, never for a missing file, a folder
    // or a blocked write.
    EXPECT_EQ(result.notABackup, c.notABackup != nullptr) << result.failure.toStdString();
    if (c.notABackup) {
        EXPECT_TRUE(result.failure.contains(QLatin1String(c.notABackup))) << result.failure.toStdString();
    }
    // The documented text first, the reason after it.
    EXPECT_EQ(DatabaseBackup::restoreFailureMessage(result), DatabaseBackup::RestoreFailedMessage + QStringLiteral("\n\n") + result.failure);
    ASSERT_TRUE(f.t.dm().isOpen()) << result.failure.toStdString();
    EXPECT_EQ(clubIds(f.t.dm()), (QStringList{QStringLiteral("NEW"), QStringLiteral("OLD")}));
    EXPECT_EQ(FileCopy::lastWriteTime(database), databaseDate);
    // Still usable for writing, and the chosen file is untouched.
    f.t.run(QStringLiteral("INSERT INTO ZAVR_ClubMap (ClubID, ClubName) VALUES ('AFTER', 'After')"));
    EXPECT_EQ(readFile(source), sourceBytes);
    EXPECT_TRUE(temporaryFiles(f.t).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedRestore,
    ::testing::Values(
        BadRestoreCase{"a text file",
                       [](RestoreFixture& f) {
                           const QString path = f.t.path() + QStringLiteral("/notes.Bak");
                           writeFile(path, "Race day notes\nnot a database\n");
                           return path;
                       },
                       "it is not a database"},
        BadRestoreCase{"an empty file",
                       [](RestoreFixture& f) {
                           const QString path = f.t.path() + QStringLiteral("/empty.Bak");
                           writeFile(path, "");
                           return path;
                       },
                       "it is an empty file"},
        BadRestoreCase{"a database of another program",
                       [](RestoreFixture& f) {
                           const QString path = f.t.path() + QStringLiteral("/foreign.Bak");
                           {
                               // The connection gets its own name so it does not disturb the
                               // test's data module. It is scoped so the database and query
                               // objects are gone before removeDatabase, which Qt expects.
                               QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
                               db.setDatabaseName(path);
                               EXPECT_TRUE(db.open());
                               QSqlQuery q(db);
                               EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE Invoices (No INTEGER, Amount REAL)")));
                               EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO Invoices VALUES (1, 9.5)")));
                               db.close();
                           }
                           QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
                           return path;
                       },
                       "it is a database of another program (the table ZAVR_LoftData is missing)"},
        BadRestoreCase{"a backup cut short",
                       [](RestoreFixture& f) {
                           const QString path = f.t.path() + QStringLiteral("/cut.Bak");
                           // The first 100 bytes alone are judged damaged, not "not a database".
                           writeFile(path, readFile(f.backup).left(100));
                           return path;
                       },
                       "it is damaged"},
        BadRestoreCase{"a file that is gone", [](RestoreFixture& f) { return f.t.path() + QStringLiteral("/gone.Bak"); }, nullptr},
        BadRestoreCase{"a folder",
                       [](RestoreFixture& f) {
                           const QString path = f.t.path() + QStringLiteral("/folder.Bak");
                           EXPECT_TRUE(QDir().mkpath(path));
                           return path;
                       },
                       nullptr},
        BadRestoreCase{"a Backup folder that cannot be written",
                       [](RestoreFixture& f) {
                           // A file where the Backup folder should be.
                           QDir(f.t.folder().backupFolder()).removeRecursively();
                           // A plain file where the Backup folder should be stops the safety copy
                           // from being written, so the restore has to stop before touching the
                           // database.
                           writeFile(f.t.folder().backupFolder(), "in the way");
                           return f.backup;
                       },
                       nullptr},
        BadRestoreCase{"the table names with dummy columns",
                       [](RestoreFixture& f) {
                           const QString path = f.t.path() + QStringLiteral("/hollow.Bak");
                           writeHollowDatabase(path);
                           return path;
                       },
                       "it is a database of another program (the table ZAVR_LoftData has no column AssociationCode)"},
        BadRestoreCase{"a backup with damaged pages", [](RestoreFixture& f) { return damagedBackup(f.t); }, "it is damaged"},
        BadRestoreCase{"the copy cannot be put in place", [](RestoreFixture& f) { return f.backup; }, nullptr, true}));

}  // namespace
