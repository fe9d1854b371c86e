/*
 * Tests for TdmZAVR, the wrapper around the club's SQLite file. They cover refused opens that
 * leave the file untouched, schema upgrades that keep a backup first, read-only use, locking
 * between connections, access by key columns, transactions, club settings and snapshots. The
 * helpers build each starting file through their own QSqlDatabase connection under a distinct
 * name. The handle is closed inside an inner block so that removeDatabase finds no handle still in
 * use. Each test works in a QTemporaryDir or a TestDatabase, so every file it makes is removed
 * when the test ends.
 */
#include "CorvelError.h"
#include "FileCopy.h"
#include "FullDisk.h"
#include "Schema.h"
#include "TestDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>

namespace {

// Hashes the whole file, header included. A file that cannot be opened gives an empty QByteArray,
// so two unreadable paths compare equal.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The hash of a database file without the header fields that count its changes (the file change
// counter at offset 24, the schema cookie at 40, the version-valid-for number at 92): a copy made
// through SQLite's backup holds the same pages but counts its own changes.
QByteArray pagesHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.readAll();
    // Files shorter than the 100-byte SQLite header are hashed as they are. The empty file in the
    // open-failure cases is one example.
    if (bytes.size() >= 100) {
        for (const int offset : {24, 40, 92})
            bytes.replace(offset, 4, QByteArray(4, '\0'));
    }
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// ASSERT_TRUE in a void helper returns only from this helper, not from the calling test. If the
// open fails, the caller goes on with no file written.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Makes a valid SQLite file whose only table has nothing to do with the club schema, so an open
// has to recognise it by its tables rather than by its format.
void makeForeignSqlite(const QString& path)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE invoices (id INTEGER, total REAL)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO invoices VALUES (1, 9.5)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
}

// A club database of schema version `version`, holding one member, written as an older or newer
// program would have left it.
void makeClubOfVersion(const QString& path, int version)
{
    {
        // Each helper uses its own connection name. The inner block destroys `db` before
        // removeDatabase, because Qt warns when it removes a connection that still has a live
        // handle.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("versioned"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        // The tables are built for at most Schema::Version, and the user_version written at the
        // next lines can be higher. For example, with Version 3 and version 4, the version-3
        // tables are made but the file claims version 4, so only that number marks the file as
        // newer.
        Schema::createVersion(db, std::min(version, Schema::Version));
        QSqlQuery q(db);
        // One member row lets the upgrade tests check that rows survive the upgrade.
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO ZAVR_LoftData (LoftNo, LoftName) VALUES ('001', 'Jan Peeters')")));
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("versioned"));
}

// One refused-open case: `what` labels failures, `prepare` writes the file at the given path, and
// `reasonPart` is a fragment the open error must contain.
struct OpenFailure {
    const char* what;
    std::function<void(const QString& path)> prepare;
    const char* reasonPart;
};

TEST(TdmZAVR, UnopenableFilesGiveAClearMessageAndAreNotModified)
{
    // Five kinds of file that open() must refuse: plain text, zero bytes, foreign SQLite, club
    // table names without their columns, and a schema version above Schema::Version.
    const std::vector<OpenFailure> cases = {
        {"a text file", [](const QString& p) { writeFile(p, "Members: Jan, Piet\n"); }, "not a database"},
        {"an empty file", [](const QString& p) { writeFile(p, ""); }, "empty"},
        {"a database of another program", [](const QString& p) { makeForeignSqlite(p); }, "table ZAVR_LoftData is missing"},
        {"the table names without their columns", [](const QString& p) { writeHollowDatabase(p); },
         "a database of another program (the table ZAVR_LoftData has no column AssociationCode)"},
        {"a club of a newer version of the program", [](const QString& p) { makeClubOfVersion(p, Schema::Version + 1); },
         "written by a newer version of this program"},
    };
    // A fresh temporary folder for each case keeps one case's file from affecting the next.
    for (const OpenFailure& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Corvel_Europe.db"));
        c.prepare(path);
        // The hash and the last write time are taken before the open attempt, to prove that a
        // failed open neither writes the file nor touches its timestamp.
        const QByteArray before = fileHash(path);
        const QDateTime stamp = FileCopy::lastWriteTime(path);
        {
            TdmZAVR dm(path);
            EXPECT_FALSE(dm.open()) << c.what;
            // The stream after the check prints the actual error when the expected fragment is
            // missing.
            EXPECT_TRUE(dm.openError().contains(QString::fromUtf8(c.reasonPart))) << c.what << ": " << dm.openError().toStdString();
            EXPECT_TRUE(dm.openError().contains(path)) << c.what;
            EXPECT_FALSE(dm.isOpen());
            // A statement on an unopened TdmZAVR must throw, and the DbError carries the same text
            // as openError(). A caller that ignores the failed open therefore still learns why.
            try {
                dm.exec(QStringLiteral("SELECT 1"));
                ADD_FAILURE() << "a closed database ran a statement";
            } catch (const DbError& e) {
                EXPECT_EQ(e.text(), dm.openError());
            }
        }
        // This check runs after the TdmZAVR has been destroyed, so closing it must not write
        // anything either.
        EXPECT_EQ(fileHash(path), before) << c.what;
        EXPECT_EQ(FileCopy::lastWriteTime(path), stamp) << c.what;
    }
}

TEST(TdmZAVR, AClubOfAnOlderVersionIsBroughtUpToDateAfterACopyIsKept)
{
    // With no older version the loop below would run zero times; the skip reports that instead of
    // passing silently.
    if (Schema::Version == 1)
        GTEST_SKIP() << "the schema has no older version";
    for (int version = 1; version < Schema::Version; ++version) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Corvel_Europe.db"));
        makeClubOfVersion(path, version);
        // Taken with pagesHash so it can be compared with the backup at the end of the loop, which
        // holds the same pages under its own change counters.
        const QByteArray before = pagesHash(path);
        TdmZAVR dm(path);
        ASSERT_TRUE(dm.open()) << version << ": " << dm.openError().toStdString();
        // After open() the file itself reports the current version, not the version it had before.
        EXPECT_EQ(dm.scalar(QStringLiteral("PRAGMA user_version")).toInt(), Schema::Version);
        // The test expects an empty text from Schema::mismatch when the upgraded tables match the
        // current schema.
        EXPECT_EQ(Schema::mismatch(dm.database()), QString());
        EXPECT_EQ(dm.texts(QStringLiteral("SELECT LoftName FROM ZAVR_LoftData")), QStringList{QStringLiteral("Jan Peeters")});
        // The backup sits beside the database and is named after the version it held. For version
        // 2 that is Corvel_Europe_version2.bak.
        EXPECT_EQ(dm.upgradeBackupPath(version), dir.filePath(QStringLiteral("Corvel_Europe_version%1.bak").arg(version)));
        EXPECT_EQ(pagesHash(dm.upgradeBackupPath(version)), before) << version;
    }
}

// The demo club as the first release of the program wrote it (schema version 1), with rows in
// every table: whatever later versions add, it opens with every row it had.
TEST(TdmZAVR, AnUpgradeThatFailsHalfWayChangesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Corvel_Europe.db"));
    makeClubOfVersion(path, 1);
    {
        // A table of the newest version's name already there, without its columns: the upgrade's
        // earlier versions go through, then the newest one's index cannot be made.
        const Schema::Table& newest = Schema::tables().back();
        // Both preconditions are needed for the failure to happen at the newest step: the table
        // must be new in the newest version, and it must have an index to build.
        ASSERT_EQ(newest.since, Schema::Version);
        ASSERT_FALSE(newest.indexes.empty());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("spoiled"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE %1 (Other TEXT)").arg(newest.name))) << q.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("spoiled"));
    // The hash is taken after the file was spoiled and before the open, so it covers exactly what
    // the failed upgrade must leave behind.
    const QByteArray before = fileHash(path);
    {
        TdmZAVR dm(path);
        EXPECT_FALSE(dm.open());
        EXPECT_TRUE(dm.openError().contains(QStringLiteral("could not be brought up to date from version 1")))
            << dm.openError().toStdString();
        EXPECT_TRUE(dm.openError().contains(QStringLiteral("It is left as it was"))) << dm.openError().toStdString();
    }
    // The failed upgrade must leave the file identical byte for byte, including its header
    // counters, while the backup made before it stays in the folder.
    EXPECT_EQ(fileHash(path), before);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Corvel_Europe_version1.bak"))));
}

TEST(TdmZAVR, TheFirstReleasesDemoClubOpensWithEveryRow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Corvel_Europe.db"));
    // CORVEL_TEST_FILES is the folder of the test's fixture files. The fixture is copied so the
    // upgrade changes only the copy.
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVEL_TEST_FILES "/demo-club-version1.db"), path));
    // The copy is made writable by its owner so that open() can bring it up to date in place.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    TdmZAVR dm(path);
    ASSERT_TRUE(dm.open()) << dm.openError().toStdString();
    EXPECT_EQ(dm.scalar(QStringLiteral("PRAGMA user_version")).toInt(), Schema::Version);
    // The expected row count of every table in the fixture. Each one must still hold after the
    // upgrade.
    const std::vector<std::pair<const char*, int>> counts = {
        {"ZAVR_LoftData", 12}, {"ZAVR_PigData", 150}, {"ZAVR_PigRaceData", 84}, {"ZAVR_RaceData", 3},
        {"ZAVR_LiberateSite", 3}, {"ZAVR_LoftLibPointDist", 36}, {"ZAVR_ClubData", 1}, {"ZAVR_LoftClocks", 6},
        {"ZAVR_SunSet_SunRise", 1}, {"ZAVR_RaceClockTime", 9}, {"ZAVR_FeatherColor", 6}, {"ZAVR_ClubMap", 1},
    };
    for (const auto& [table, count] : counts)
        EXPECT_EQ(dm.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(table))).toInt(), count) << table;
    // The earliest non-empty BackTime must come back as the same "yyyy/MM/dd hh:mm:ss" text it was
    // stored as.
    EXPECT_EQ(dm.scalar(QStringLiteral("SELECT BackTime FROM ZAVR_PigRaceData WHERE BackTime <> '' ORDER BY BackTime LIMIT 1")),
              QVariant(QStringLiteral("2026/06/13 08:52:30")));
}

TEST(TdmZAVR, AClubOfAnOlderVersionOpenedReadOnlyIsReadAsItIs)
{
    if (Schema::Version == 1)
        GTEST_SKIP() << "the schema has no older version";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Corvel_Europe.db"));
    // One version back, so opening it for writing would normally upgrade it.
    makeClubOfVersion(path, Schema::Version - 1);
    const QByteArray before = fileHash(path);
    {
        TdmZAVR dm(path);
        dm.setReadOnly(true);
        ASSERT_TRUE(dm.open()) << dm.openError().toStdString();
        EXPECT_EQ(dm.texts(QStringLiteral("SELECT LoftName FROM ZAVR_LoftData")), QStringList{QStringLiteral("Jan Peeters")});
    }
    // A read-only open leaves the older file byte for byte as it was and makes no upgrade backup.
    EXPECT_EQ(fileHash(path), before);
    EXPECT_FALSE(QFile::exists(TdmZAVR(path).upgradeBackupPath(Schema::Version - 1)));
}

// Pigeons (ring number and eRing) written into a club file as an older program left them.
void addPigeons(const QString& path, const QList<std::pair<QString, QString>>& pigeons)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pigeons"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // Values are bound as parameters. The expected "R3:" rows later need E_Ring to be text,
        // because `||` with a NULL gives NULL in SQLite.
        for (const auto& [ringNo, eRing] : pigeons) {
            ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO ZAVR_PigData (LoftNo, PRingNo, E_Ring) VALUES ('001', ?, ?)")));
            q.addBindValue(ringNo);
            q.addBindValue(eRing);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pigeons"));
}

// Looks the index up by name in sqlite_master, with the name bound as a parameter. It counts as
// present only when exactly one such row exists.
bool hasIndex(const TdmZAVR& dm, const QString& name)
{
    return dm.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?"), {name}).toInt() == 1;
}

TEST(TdmZAVR, AVersion1ClubGainsTheUniqueKeyOfERingsAndTheGuardAgainstNul)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Corvel_Europe.db"));
    makeClubOfVersion(path, 1);
    addPigeons(path, {{"R1", "AAAA0001"}, {"R2", "AAAA0002"}, {"R3", ""}, {"R4", ""}});
    TdmZAVR dm(path);
    ASSERT_TRUE(dm.open()) << dm.openError().toStdString();
    // When no two pigeons share an eRing the upgrade has nothing to report, so the notice is
    // empty.
    EXPECT_EQ(dm.openNotice(), QString());
    // R3 and R4 both hold an empty eRing and the index is still made, so the unique key must leave
    // empty eRings out.
    EXPECT_TRUE(hasIndex(dm, QStringLiteral("UX_PigData_E_Ring")));
    // AAAA0001 already belongs to R1, so a second pigeon with it is refused.
    EXPECT_THROW(dm.exec(QStringLiteral("INSERT INTO ZAVR_PigData (LoftNo, PRingNo, E_Ring) VALUES ('001', 'R5', 'AAAA0001')")), DbError);
    // A NUL character inside a bound text value must be refused with DbError rather than stored.
    EXPECT_THROW(dm.exec(QStringLiteral("UPDATE ZAVR_LoftData SET LoftName = ?"), {QStringLiteral("Jan") + QChar(0) + QStringLiteral("Peeters")}),
                 DbError);
    EXPECT_EQ(dm.texts(QStringLiteral("SELECT PRingNo || ':' || E_Ring FROM ZAVR_PigData ORDER BY PRingNo")),
              (QStringList{"R1:AAAA0001", "R2:AAAA0002", "R3:", "R4:"}));
}

TEST(TdmZAVR, AVersion1ClubWhosePigeonsShareAnERingIsUpgradedAndTheyAreNamedUntilTheyNoLongerDo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Corvel_Europe.db"));
    makeClubOfVersion(path, 1);
    // R1 and R3 share AAAA0001. R4 and R5 share only the empty eRing, which does not count as a
    // clash.
    addPigeons(path, {{"R1", "AAAA0001"}, {"R2", "AAAA0002"}, {"R3", "AAAA0001"}, {"R4", ""}, {"R5", ""}});
    {
        TdmZAVR dm(path);
        ASSERT_TRUE(dm.open()) << dm.openError().toStdString();
        // The shared eRing does not stop the upgrade: the file still reaches Schema::Version.
        EXPECT_EQ(dm.scalar(QStringLiteral("PRAGMA user_version")).toInt(), Schema::Version);
        EXPECT_FALSE(hasIndex(dm, QStringLiteral("UX_PigData_E_Ring")));
        // The notice names the shared eRing and every pigeon holding it. The unique AAAA0002 is
        // not mentioned.
        EXPECT_TRUE(dm.openNotice().contains(QStringLiteral("eRing AAAA0001: pigeons R1, R3"))) << dm.openNotice().toStdString();
        EXPECT_FALSE(dm.openNotice().contains(QStringLiteral("AAAA0002"))) << dm.openNotice().toStdString();
        // Nothing was lost.
        EXPECT_EQ(dm.texts(QStringLiteral("SELECT PRingNo || ':' || E_Ring FROM ZAVR_PigData ORDER BY PRingNo")),
                  (QStringList{"R1:AAAA0001", "R2:AAAA0002", "R3:AAAA0001", "R4:", "R5:"}));
        // Clearing R3's eRing removes the only clash, so the next open has nothing left that
        // blocks the index.
        dm.exec(QStringLiteral("UPDATE ZAVR_PigData SET E_Ring = '' WHERE PRingNo = 'R3'"));
    }
    // Once no pigeons share an eRing, the next opening makes the key.
    TdmZAVR dm(path);
    ASSERT_TRUE(dm.open()) << dm.openError().toStdString();
    EXPECT_EQ(dm.openNotice(), QString());
    EXPECT_TRUE(hasIndex(dm, QStringLiteral("UX_PigData_E_Ring")));
    // With the index in place, giving R1 the eRing of R2 is refused.
    EXPECT_THROW(dm.exec(QStringLiteral("UPDATE ZAVR_PigData SET E_Ring = 'AAAA0002' WHERE PRingNo = 'R1'")), DbError);
}

TEST(TdmZAVR, TheDistanceModelOfAClubWrittenBeforeItExistedReadsAsTheClubFormula)
{
    // Version 1 files know no distance model: opened read-only they are read as they are, opened
    // for writing they get the column, and in both the club's settings read it as 0.
    for (const bool readOnly : {true, false}) {
        // Labels any failure inside this pass of the loop with its mode.
        SCOPED_TRACE(readOnly ? "read-only" : "brought up to date");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Corvel_Europe.db"));
        makeClubOfVersion(path, 1);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("settings"));
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            // The row is written while the file is still version 1, so it has no distance-model
            // value.
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO ZAVR_ClubData (ClubID, Mode, DBBackupDays) VALUES ('C1', 1, 7)")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("settings"));
        TdmZAVR dm(path);
        dm.setReadOnly(readOnly);
        ASSERT_TRUE(dm.open()) << dm.openError().toStdString();
        // schemaVersion() reports what the file holds: 1 when read-only, because nothing was
        // upgraded.
        EXPECT_EQ(dm.schemaVersion(), readOnly ? 1 : Schema::Version);
        const ClubSettings club = dm.clubSettings();
        EXPECT_EQ(club.ClubID, QStringLiteral("C1"));
        EXPECT_EQ(club.Mode, 1);
        EXPECT_EQ(club.DBBackupDays, 7);
        // In both modes the missing or newly added distance model reads as 0.
        EXPECT_EQ(club.DistanceModel, 0);
    }
}

TEST(TdmZAVR, DatabaseInAMissingFolderIsNotCreated)
{
    QTemporaryDir dir;
    // The folder `nowhere` does not exist. open() must neither create it nor create the file.
    const QString path = dir.filePath(QStringLiteral("nowhere/Corvel_Europe.db"));
    TdmZAVR dm(path);
    EXPECT_FALSE(dm.open());
    EXPECT_TRUE(dm.openError().contains(QStringLiteral("does not exist")));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(TdmZAVR, ANewDatabaseThatCannotBeWrittenLeavesNoFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Corvel_Europe.db"));
    {
        // The open below is expected to fail while `full` is alive.
        const FullDisk full(8192);
        TdmZAVR dm(path);
        EXPECT_FALSE(dm.open());
        EXPECT_TRUE(dm.openError().contains(QStringLiteral("Cannot open the club database"))) << dm.openError().toStdString();
    }
    // No partial file is left behind, so once `full` is gone the same path opens as a new
    // database.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    TdmZAVR dm(path);
    EXPECT_TRUE(dm.open()) << dm.openError().toStdString();
}

TEST(TdmZAVR, ReadOnlyRefusesEveryChangeAndCreatesNothing)
{
    // TestDatabase provides a database that the reader opens a second time, read-only.
    TestDatabase t;
    t.run(QStringLiteral("INSERT INTO ZAVR_LoftData (LoftNo, LoftName) VALUES ('L1', 'Jan')"));
    const QString path = t.dm().databasePath();
    const QByteArray before = fileHash(path);
    TdmZAVR reader(path);
    reader.setReadOnly(true);
    ASSERT_TRUE(reader.open()) << reader.openError().toStdString();
    EXPECT_EQ(reader.scalar(QStringLiteral("SELECT LoftName FROM ZAVR_LoftData")).toString(), QStringLiteral("Jan"));
    // Three ways of changing the file: a statement, append(), and a statement inside a committed
    // Transaction.
    const std::vector<std::function<void()>> changes = {
        [&] { reader.exec(QStringLiteral("UPDATE ZAVR_LoftData SET LoftName = 'Piet'")); },
        [&] { reader.append(QStringLiteral("ZAVR_ClubMap"), {{QStringLiteral("ClubID"), QStringLiteral("X")}}); },
        [&] {
            // The try block around each change accepts the refusal whether it comes from the
            // Transaction, the statement or the commit, as long as the text is ReadOnlyMessage.
            TdmZAVR::Transaction tx(reader);
            reader.exec(QStringLiteral("DELETE FROM ZAVR_LoftData"));
            tx.commit();
        },
    };
    for (const auto& change : changes) {
        try {
            change();
            ADD_FAILURE() << "a change was accepted";
        } catch (const DbError& e) {
            EXPECT_EQ(e.text(), TdmZAVR::ReadOnlyMessage);
        }
    }
    // The file must be unchanged after all three refused changes.
    EXPECT_EQ(fileHash(path), before);

    // A read-only open of a file that does not exist fails and creates nothing.
    TdmZAVR missing(t.path() + QStringLiteral("/other.db"));
    missing.setReadOnly(true);
    EXPECT_FALSE(missing.open());
    EXPECT_FALSE(QFile::exists(t.path() + QStringLiteral("/other.db")));
}

// Two programs on one database: a transaction waits for the other's write to end instead of
// failing with "database is locked" half-way.
TEST(TdmZAVR, ATransactionWaitsForAnotherProgramsWrite)
{
    TestDatabase t;
    const QString path = t.dm().databasePath();
    // Set once the other thread holds an uncommitted write. It is also set when that thread's open
    // fails, so the loop below cannot wait forever.
    std::atomic<bool> writing = false;
    QString otherFailure;
    std::thread other([&] {
        TdmZAVR dm(path);
        if (!dm.open()) {
            otherFailure = dm.openError();
            writing = true;
            return;
        }
        try {
            TdmZAVR::Transaction tx(dm);
            dm.append(QStringLiteral("ZAVR_LoftData"), {{QStringLiteral("LoftNo"), QStringLiteral("OTHER")}});
            writing = true;
            // Holds the write open for 300 ms, so the main thread's transaction starts while the
            // write is still in progress.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            tx.commit();
        } catch (const DbError& e) {
            otherFailure = e.text();
        }
    });
    // Spins until the other connection holds its write, so the main transaction is sure to meet
    // it.
    while (!writing)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    try {
        TdmZAVR::Transaction tx(t.dm());
        // The expected row "MINE1" needs this count to be 1. The count already includes OTHER, so
        // the transaction must wait for the other commit before it reads, not only before it
        // writes.
        const int before = t.dm().scalar(QStringLiteral("SELECT count(*) FROM ZAVR_LoftData")).toInt();
        t.dm().append(QStringLiteral("ZAVR_LoftData"), {{QStringLiteral("LoftNo"), QStringLiteral("MINE%1").arg(before)}});
        tx.commit();
    } catch (const DbError& e) {
        ADD_FAILURE() << e.text().toStdString();
    }
    other.join();
    // The other thread must also succeed. Neither side may fail with a lock error.
    EXPECT_TRUE(otherFailure.isEmpty()) << otherFailure.toStdString();
    EXPECT_EQ(rows(t.dm(), QStringLiteral("SELECT LoftNo FROM ZAVR_LoftData ORDER BY LoftNo")),
              (QStringList{QStringLiteral("MINE1"), QStringLiteral("OTHER")}));
}

TEST(TdmZAVR, LockedDatabaseGivesTheEnginesText)
{
    TestDatabase t;
    const QString path = t.dm().databasePath();
    // The test database's own connection is closed so that only the locker and the new TdmZAVR
    // meet on the file.
    t.dm().close();
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
        other.setDatabaseName(path);
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        // BEGIN EXCLUSIVE makes the locker hold the file's lock, so no other connection can read
        // it until the rollback.
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        {
            TdmZAVR dm(path);
            EXPECT_FALSE(dm.open());
            // The error must carry SQLite's own wording, which contains "locked".
            EXPECT_TRUE(dm.openError().contains(QStringLiteral("locked"))) << dm.openError().toStdString();
        }
        // Ends the locker's transaction and releases its statement and handle before the
        // connection is removed.
        q.exec(QStringLiteral("ROLLBACK"));
        q.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    // With the lock gone, the closed TdmZAVR opens again.
    EXPECT_TRUE(t.dm().open()) << t.dm().openError().toStdString();
}

TEST(TdmZAVR, ReopensItsOwnDatabaseWithTheRows)
{
    TestDatabase t;
    // The insert has no column list, so it fills FeatherColor's columns in their declared order.
    t.run(QStringLiteral("INSERT INTO ZAVR_FeatherColor VALUES ('BB', 'Blue Bar')"));
    t.dm().close();
    EXPECT_TRUE(t.dm().open()) << t.dm().openError().toStdString();
    EXPECT_EQ(t.dm().scalar(QStringLiteral("SELECT FeathColor FROM ZAVR_FeatherColor")).toString(), QStringLiteral("Blue Bar"));
}

TEST(TdmZAVR, LocatesUpdatesAndRemovesByKeyColumns)
{
    TestDatabase t;
    const QString table = QStringLiteral("ZAVR_RaceClockTime");
    // Rows of ZAVR_RaceClockTime are found by these three columns together.
    const QStringList key = {QStringLiteral("LiberCode"), QStringLiteral("LiberDate"), QStringLiteral("LoftNo")};
    t.dm().append(table, {{QStringLiteral("LiberCode"), QStringLiteral("A1")},
                          {QStringLiteral("LiberDate"), QStringLiteral("2024-05-03 00:00:00")},
                          {QStringLiteral("LoftNo"), QStringLiteral("L1")},
                          {QStringLiteral("ClockID"), QStringLiteral("C9")}});
    // A race's date matches by its date part.
    const auto row = t.dm().locate(table, key, {QStringLiteral("A1"), QStringLiteral("2024-05-03 17:30:00"), QStringLiteral("L1")});
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->value(QStringLiteral("ClockID")).toString(), QStringLiteral("C9"));
    // Another day does not match, even though code and loft are the same.
    EXPECT_FALSE(t.dm().locate(table, key, {QStringLiteral("A1"), QStringLiteral("2024-05-04"), QStringLiteral("L1")}).has_value());
    // "L" does not find "L1": the loft number must match in full, not as a prefix.
    EXPECT_FALSE(t.dm().locate(table, key, {QStringLiteral("A1"), QStringLiteral("2024-05-03"), QStringLiteral("L")}).has_value());

    // update() and remove() return the number of rows they changed, 1 here.
    EXPECT_EQ(t.dm().update(table, key, {QStringLiteral("A1"), QStringLiteral("2024-05-03"), QStringLiteral("L1")},
                            {{QStringLiteral("ClockID"), QStringLiteral("C10")}}),
              1);
    EXPECT_EQ(t.dm().scalar(QStringLiteral("SELECT ClockID FROM ZAVR_RaceClockTime")).toString(), QStringLiteral("C10"));
    EXPECT_EQ(t.dm().remove(table, key, {QStringLiteral("A1"), QStringLiteral("2024-05-03"), QStringLiteral("L1")}), 1);
    EXPECT_EQ(t.dm().scalar(QStringLiteral("SELECT count(*) FROM ZAVR_RaceClockTime")).toInt(), 0);
}

TEST(TdmZAVR, RefusesNamesOutsideTheSchema)
{
    TestDatabase t;
    // sqlite_master is no table of the schema, so locate() refuses it.
    EXPECT_THROW(t.dm().locate(QStringLiteral("sqlite_master"), {QStringLiteral("name")}, {QStringLiteral("x")}), DbError);
    // A column name holding SQL text is no column of the table, so append() refuses it.
    EXPECT_THROW(t.dm().append(QStringLiteral("ZAVR_LoftData"), {{QStringLiteral("LoftNo) VALUES ('x'); --"), 1}}), DbError);
    // One key column with no key value is refused.
    EXPECT_THROW(t.dm().locate(QStringLiteral("ZAVR_LoftData"), {QStringLiteral("LoftNo")}, {}), DbError);
}

TEST(TdmZAVR, TransactionIsAllOrNothing)
{
    TestDatabase t;
    const auto insert = [&t](const QString& loftNo) {
        t.dm().append(QStringLiteral("ZAVR_LoftData"), {{QStringLiteral("LoftNo"), loftNo}});
    };
    try {
        TdmZAVR::Transaction tx(t.dm());
        insert(QStringLiteral("A"));
        insert(QStringLiteral("B"));
        insert(QStringLiteral("A"));  // duplicate key: the whole action fails
        tx.commit();
    } catch (const DbError&) {
    }
    // A and B were inserted before the failure, and both are gone.
    EXPECT_EQ(t.dm().scalar(QStringLiteral("SELECT count(*) FROM ZAVR_LoftData")).toInt(), 0);
    {
        TdmZAVR::Transaction outer(t.dm());
        insert(QStringLiteral("A"));
        {
            // The inner transaction ends without commit, which undoes B only. The outer commit
            // still keeps A.
            TdmZAVR::Transaction inner(t.dm());
            insert(QStringLiteral("B"));
        }  // inner rolled back
        outer.commit();
    }
    EXPECT_EQ(t.dm().scalar(QStringLiteral("SELECT group_concat(LoftNo) FROM ZAVR_LoftData")).toString(), QStringLiteral("A"));
}

TEST(TdmZAVR, ClubSettingsOfAnEmptyTableAreEmptyTextsAndZeros)
{
    TestDatabase t;
    // With no ClubData row the settings report exists == false, empty texts and zero numbers.
    const ClubSettings empty = t.dm().clubSettings();
    EXPECT_FALSE(empty.exists);
    EXPECT_TRUE(empty.ClubID.isEmpty() && empty.ClubName.isEmpty() && empty.AssociationCode.isEmpty());
    EXPECT_EQ(empty.Mode, 0);
    EXPECT_EQ(empty.Language, 0);
    EXPECT_EQ(empty.DBBackupDays, 0);
    // With no row the speed unit reads m/min. After the row with Mode 1 below, it reads yds/min.
    EXPECT_EQ(empty.speedUnit(), QStringLiteral("m/min"));

    t.run(QStringLiteral("INSERT INTO ZAVR_ClubData (ClubID, ClubName, Mode, DBBackupDays) VALUES ('RPC', 'Royal', 1, 7)"));
    const ClubSettings s = t.dm().clubSettings();
    EXPECT_TRUE(s.exists);
    EXPECT_EQ(s.ClubName, QStringLiteral("Royal"));
    EXPECT_EQ(s.DBBackupDays, 7);
    EXPECT_EQ(s.speedUnit(), QStringLiteral("yds/min"));
}

TEST(TdmZAVR, SnapshotIsACompleteDatabaseWithTheSourcesDate)
{
    TestDatabase t;
    t.run(QStringLiteral("INSERT INTO ZAVR_LoftData (LoftNo, LoftName) VALUES ('L1', 'Jan')"));
    // Some megabytes, so the copy is written in many blocks.
    t.run(QStringLiteral("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 2000) "
                         "INSERT INTO ZAVR_LoftData (LoftNo, LoftName, Notes) SELECT 'M' || n, 'Member ' || n, "
                         "printf('%.*c', 1500 + n % 700, 'x') FROM k"));
    // One text summing up the whole table: the row count, the total length of Notes and all names
    // joined. Equal texts show that copy and source hold the same rows.
    const QString content = QStringLiteral("SELECT count(*) || ' ' || sum(length(Notes)) || ' ' || group_concat(LoftName, '') "
                                           "FROM ZAVR_LoftData");
    const QString target = t.path() + QStringLiteral("/copy.bak");
    // The target already exists with other bytes, and the snapshot must replace them.
    writeFile(target, "old contents");
    t.dm().snapshotTo(target);
    // The snapshot carries the source's last write time, not the time it was made.
    EXPECT_EQ(FileCopy::lastWriteTime(target), FileCopy::lastWriteTime(t.dm().databasePath()));
    TdmZAVR copy(target);
    ASSERT_TRUE(copy.open()) << copy.openError().toStdString();
    // The copy must pass SQLite's integrity check as a complete database.
    EXPECT_EQ(copy.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(copy.scalar(QStringLiteral("SELECT LoftName FROM ZAVR_LoftData WHERE LoftNo = 'L1'")).toString(), QStringLiteral("Jan"));
    EXPECT_EQ(copy.scalar(content), t.dm().scalar(content));
    // No file matching *.tmp-* may remain in the folder after the snapshot.
    EXPECT_EQ(QDir(t.path()).entryList({QStringLiteral("*.tmp-*")}, QDir::Files).size(), 0);
}

TEST(TdmZAVR, SnapshotThatCannotBeTakenChangesNothing)
{
    TestDatabase t;
    t.run(QStringLiteral("INSERT INTO ZAVR_LoftData (LoftNo, LoftName) VALUES ('L1', 'Jan')"));
    const QString existing = t.path() + QStringLiteral("/copy.bak");
    writeFile(existing, "old contents");
    // `reason` is the fragment the error must contain after the common "Cannot copy the club
    // database to " opening.
    struct Case {
        const char* what;
        QString target;
        bool inTransaction;
        QString reason;
    };
    const std::vector<Case> cases = {
        {"a change in progress", existing, true, QStringLiteral("a change is still in progress.")},
        {"a missing folder", t.path() + QStringLiteral("/missing/copy.bak"), false, QStringLiteral("unable to open")},
    };
    for (const Case& c : cases) {
        // The transaction is made only for the in-progress case. It is destroyed without commit at
        // the end of each pass, which undoes L2.
        std::optional<TdmZAVR::Transaction> tx;
        if (c.inTransaction) {
            tx.emplace(t.dm());
            t.run(QStringLiteral("INSERT INTO ZAVR_LoftData (LoftNo, LoftName) VALUES ('L2', 'Piet')"));
        }
        try {
            t.dm().snapshotTo(c.target);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("Cannot copy the club database to "))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(c.reason)) << c.what << ": " << e.text().toStdString();
        }
        // The existing copy.bak keeps its old contents in both cases.
        EXPECT_EQ(fileHash(existing), QCryptographicHash::hash("old contents", QCryptographicHash::Sha256)) << c.what;
        // The missing folder is not created by the failed attempt.
        EXPECT_FALSE(QFileInfo::exists(t.path() + QStringLiteral("/missing"))) << c.what;
        EXPECT_EQ(QDir(t.path()).entryList({QStringLiteral("*.tmp-*")}, QDir::Files).size(), 0) << c.what;
    }
}

}  // namespace
