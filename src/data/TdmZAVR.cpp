/*
 * Opens the club's SQLite database under a Qt connection name of its own and gives the rest of the
 * program checked, readable access to it. Opening runs in a fixed order: a missing file is built
 * from the schema in a temporary file, and an existing one is checked for a database header. Then
 * the stored version is compared with this program's, an older file is backed up and upgraded in
 * one transaction, held-back unique keys are made, and a write lock is tried. Once open, the row
 * helpers check every table and column name against the schema before it goes into SQL text, and
 * they report engine errors through readableError. Transaction nests BEGIN IMMEDIATE and
 * savepoints through transactionDepth_, which close() resets.
 */
#include "TdmZAVR.h"

#include "BlockWritingVfs.h"
#include "CorvelError.h"
#include "FileCopy.h"
#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <algorithm>
#include <atomic>
#include <sqlite3.h>

namespace {

// Qt connection names are process-wide, so each instance takes the next number; it is atomic so
// that objects made at the same time still get distinct names.
std::atomic<int> connectionCounter{0};

// Prefers the engine's own message and falls back to Qt's text when the driver gave none.
QString engineText(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text;
}

// Only names the schema knows ever reach a statement's text, and the name written into the SQL is
// the schema's own (t.name).
const Schema::Table& knownTable(const QString& table)
{
    const Schema::Table* t = Schema::table(table);
    if (!t)
        throw DbError(QStringLiteral("Unknown table %1").arg(table));
    return *t;
}

// Same check for a column: an unknown name throws DbError instead of being pasted into SQL.
const Schema::Column& knownColumn(const Schema::Table& t, const QString& column)
{
    const Schema::Column* c = t.column(column);
    if (!c)
        throw DbError(QStringLiteral("Unknown column %1 of %2").arg(column, t.name));
    return *c;
}

// "A row with the same LoftNo already exists in ZAVR_LoftData." from the engine's list of
// "Table.Column" names, or from "index 'Name'" for a key on an expression.
QString uniqueKeyMessage(const QString& failed)
{
    // Example: "ZAVR_LoftData.LoftNo" gives table ZAVR_LoftData and column LoftNo; "T.A, T.B"
    // gives T with A and B. For "index 'X'" the schema's index X is looked up and a date(C)
    // expression is shown as C.
    QString table;
    QStringList columns;
    static const QRegularExpression indexName(QStringLiteral("^index '(\\w+)'$"));
    if (const auto m = indexName.match(failed); m.hasMatch()) {
        for (const Schema::Table& t : Schema::tables())
            for (const Schema::Index& ix : t.indexes)
                if (ix.name == m.captured(1)) {
                    table = t.name;
                    for (const QString& expression : ix.expressions)
                        columns << (expression.startsWith(QLatin1String("date(")) ? expression.mid(5).chopped(1) : expression);
                }
    } else {
        for (const QString& part : failed.split(QLatin1Char(','))) {
            table = part.trimmed().section(QLatin1Char('.'), 0, 0);
            columns << part.trimmed().section(QLatin1Char('.'), 1);
        }
    }
    // Reached when the engine names an index the schema does not hold; the engine's text is then
    // shown as it came.
    if (columns.isEmpty())
        return QStringLiteral("A row with the same key already exists (%1).").arg(failed);
    return QStringLiteral("A row with the same %1 already exists in %2.").arg(columns.join(QStringLiteral(", ")), table);
}

// Why a file cannot be a database at all, from its size and its first bytes; empty when it may be.
QString fileProblem(const QString& path)
{
    QFile file(path);
    // Called only for an existing file; a zero-length file is refused before the driver would
    // treat it as an empty database.
    if (file.size() == 0)
        return QStringLiteral("it is an empty file.");
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    // The header is 16 bytes, the text plus its terminating NUL, which the explicit size includes.
    if (file.read(16) != QByteArray("SQLite format 3", 16))
        return QStringLiteral("it is not a database.");
    return {};
}

// Tells the user which rows keep a unique key out of the database.
QString heldBackKeyNotice(const Schema::HeldBackKey& key)
{
    QStringList lines;
    // Each shared entry is rendered as "eRing <values joined by spaces>: pigeons <ring numbers
    // joined by commas>".
    if (key.index->name == QLatin1String("UX_PigData_E_Ring")) {
        for (const auto& [eRing, ringNumbers] : key.shared)
            lines << QStringLiteral("eRing %1: pigeons %2").arg(eRing.join(QLatin1Char(' ')), ringNumbers.join(QStringLiteral(", ")));
        return QStringLiteral("These pigeons share an eRing, although an eRing belongs to one pigeon only:\n%1\n\n"
                              "Give each of these eRings to one pigeon (eRing matching takes it from the pigeon that had it; "
                              "a spreadsheet import with an empty eRing cell clears it). Until then an arrival of such an eRing "
                              "may be credited to the wrong pigeon.")
            .arg(lines.join(QLatin1Char('\n')));
    }
    for (const auto& [values, rows] : key.shared)
        lines << QStringLiteral("%1: %2").arg(values.join(QLatin1Char(' ')), rows.join(QStringLiteral(", ")));
    return QStringLiteral("These rows of %1 share %2, which belongs to one row only:\n%3")
        .arg(key.table->name, key.index->expressions.join(QStringLiteral(", ")), lines.join(QLatin1Char('\n')));
}

}  // namespace

QString ClubSettings::speedUnit() const
{
    return yards() ? QStringLiteral("yds/min") : QStringLiteral("m/min");
}

// Names run adocZAVR0, adocZAVR1, and so on; nothing is opened until open().
TdmZAVR::TdmZAVR(const QString& databasePath)
    : path_(databasePath), connectionName_(QStringLiteral("adocZAVR%1").arg(connectionCounter++))
{
}

TdmZAVR::~TdmZAVR()
{
    close();
}

bool TdmZAVR::open()
{
    // Closing first lets open() be called again on an object that is already open.
    close();
    openError_ = connect();
    if (openError_.isEmpty())
        return true;
    openError_ = QStringLiteral("Cannot open the club database %1:\n%2").arg(QDir::toNativeSeparators(path_), openError_);
    // connect() may fail after the driver opened the file (open_ already true), so the connection
    // is dropped again and database() then throws openError_.
    close();
    return false;
}

QString TdmZAVR::connect()
{
    const QFileInfo file(path_);
    const bool isNew = !file.exists();
    // A new file needs an existing folder, and a read-only opening never creates one.
    if (isNew && !file.dir().exists())
        return QStringLiteral("the folder %1 does not exist.").arg(QDir::toNativeSeparators(file.absolutePath()));
    if (isNew && readOnly_)
        return QStringLiteral("the file does not exist.");
    if (!isNew && file.isDir())
        return QStringLiteral("it is a folder, not a file.");
    // A missing file is created (createNew); an existing one is checked for size and header before
    // the driver touches it.
    if (const QString problem = isNew ? createNew() : fileProblem(path_); !problem.isEmpty())
        return problem;

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(path_);
    // The busy timeout makes statements wait up to BusyWaitMsecs for another program's lock
    // instead of failing at once.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyWaitMsecs) +
                         (readOnly_ ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
    if (!db.open())
        return engineText(db.lastError());
    // Set before the probes because upgradeFrom and snapshotTo reach the connection through
    // database(), which needs open_.
    open_ = true;
    {
        QSqlQuery probe(db);
        // This is the first statement that reads the file, so a damaged or foreign file fails here
        // with the engine's reason.
        if (!probe.exec(QStringLiteral("PRAGMA schema_version")) || !probe.next())
            return engineText(probe.lastError());
        // A page cache that holds the pages of a national race (the engine's default is 2 MB),
        // so its views do not read the same pages from the file again and again.
        if (!probe.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(PageCacheKiB)))
            return engineText(probe.lastError());
    }
    int version = 0;
    try {
        version = Schema::storedVersion(db);
        // A newer file is refused without changes, so this program never writes a schema it does
        // not know.
        if (version > Schema::Version)
            return QStringLiteral("it was written by a newer version of this program (database version %1; this "
                                  "program knows versions up to %2). It is left as it was.")
                .arg(version)
                .arg(Schema::Version);
        // A file that records no version (0) is checked as version 1.
        if (const QString mismatch = Schema::mismatch(db, std::max(version, 1)); !mismatch.isEmpty())
            return QStringLiteral("it is a database of another program (%1).").arg(mismatch);
    } catch (const DbError& e) {
        return e.text();
    }
    // A file opened for reading only (a backup being checked) is read as it is.
    schemaVersion_ = std::max(version, 1);
    if (readOnly_)
        return {};
    // Runs only for a file opened for writing and older than Version.
    if (version < Schema::Version)
        if (const QString failure = upgradeFrom(std::max(version, 1)); !failure.isEmpty())
            return failure;
    schemaVersion_ = Schema::Version;
    // A unique key that an upgrade left out, because rows of the older file shared a key, is made
    // once they no longer do; until then the user is told which rows share one. (A file that
    // another program holds locked is looked at again at the next opening.)
    try {
        // A DbError here is swallowed: the file stays usable, openNotice_ stays empty, and the
        // keys are tried again at the next opening.
        QStringList notices;
        for (const Schema::HeldBackKey& key : Schema::makeHeldBackKeys(db))
            notices << heldBackKeyNotice(key);
        openNotice_ = notices.join(QStringLiteral("\n\n"));
    } catch (const DbError&) {
    }
    // A database that another program keeps locked for writing cannot be worked on.
    QSqlQuery lock(db);
    // With the busy timeout this waits for another writer, then fails; the rollback releases the
    // lock at once, since the probe only checks that one can be taken.
    if (!lock.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return engineText(lock.lastError());
    lock.exec(QStringLiteral("ROLLBACK"));
    return {};
}

QString TdmZAVR::upgradeBackupPath(int version) const
{
    const QFileInfo file(path_);
    // Example: club.db at version 2 gives club_version2.bak in the same folder; completeBaseName
    // keeps every dot but the last, so a.b.db gives a.b_version2.bak.
    return file.dir().filePath(QStringLiteral("%1_version%2.bak").arg(file.completeBaseName()).arg(version));
}

QString TdmZAVR::upgradeFrom(int version)
{
    // The file as it was is kept first, so that nothing of the club can be lost to the upgrade.
    const QString backup = upgradeBackupPath(version);
    try {
        // If no copy can be made, the upgrade is not attempted and the file is left unchanged.
        snapshotTo(backup);
    } catch (const CorvelError& e) {
        return QStringLiteral("it must be brought up to date, but no copy of it could be kept first: %1 It is left as it was.")
            .arg(e.text());
    }
    QSqlDatabase db = database();
    try {
        // Transaction rolls back in its destructor when Schema::upgrade throws before commit, so a
        // failed upgrade leaves the file at its old version.
        Transaction upgrade(*this);
        Schema::upgrade(db, version);
        upgrade.commit();
    } catch (const DbError& e) {
        return QStringLiteral("it could not be brought up to date from version %1: %2 It is left as it was (a copy is in %3).")
            .arg(version)
            .arg(e.text(), QDir::toNativeSeparators(backup));
    }
    // Checked against the current Version, so an upgrade that left a table or column out is
    // reported rather than used.
    if (const QString mismatch = Schema::mismatch(db); !mismatch.isEmpty())
        return QStringLiteral("it is a database of another program (%1).").arg(mismatch);
    return {};
}

QString TdmZAVR::createNew()
{
    // The schema is built in a temporary file under a separate connection, and only a complete
    // file takes the database's name.
    const QString temporary = FileCopy::temporaryNameFor(path_);
    const QString name = connectionName_ + QStringLiteral("_new");
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(temporary);
        if (db.open()) {
            try {
                Schema::create(db);
            } catch (const DbError& e) {
                failure = e.text();
            }
            db.close();
        } else {
            failure = engineText(db.lastError());
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (failure.isEmpty()) {
        try {
            FileCopy::commitTemporary(temporary, path_, QString());
            return {};
        } catch (const CorvelError& e) {
            failure = e.text();
        }
    }
    // On any failure the temporary file and its rollback journal are deleted.
    QFile::remove(temporary);
    QFile::remove(temporary + QStringLiteral("-journal"));
    return failure;
}

void TdmZAVR::close()
{
    if (QSqlDatabase::contains(connectionName_)) {
        {
            QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName_);
    }
    open_ = false;
    openNotice_.clear();
    // Resetting the depth makes the next Transaction on a reopened connection start with BEGIN
    // IMMEDIATE; a Transaction still alive from before sees the closed connection and does
    // nothing.
    transactionDepth_ = 0;
}

QSqlDatabase TdmZAVR::database() const
{
    // Callers learn why the database is closed: the text of the failed opening when there was one.
    if (!open_)
        throw DbError(openError_.isEmpty() ? QStringLiteral("The club database is not open.") : openError_);
    return QSqlDatabase::database(connectionName_, false);
}

QSqlQuery TdmZAVR::exec(const QString& sql, const QVariantList& params) const
{
    QSqlQuery q(database());
    // Rows are read once, front to back, so Qt need not keep the rows already passed.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(readableError(engineText(q.lastError())));
    // Parameters bind positionally, in the order of the ? marks in sql.
    for (const QVariant& v : params)
        q.addBindValue(v);
    if (!q.exec()) {
        const QString text = engineText(q.lastError());
        // A write refused by a read-only opening gets ReadOnlyMessage instead of the engine's
        // wording.
        if (readOnly_ && text.contains(QLatin1String("readonly database")))
            throw DbError(ReadOnlyMessage);
        throw DbError(readableError(text));
    }
    return q;
}

QStringList TdmZAVR::texts(const QString& sql, const QVariantList& params) const
{
    QSqlQuery q = exec(sql, params);
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QVariant TdmZAVR::scalar(const QString& sql, const QVariantList& params) const
{
    QSqlQuery q = exec(sql, params);
    // Returns the first column of the first row, or a null QVariant when there is no row.
    return q.next() ? q.value(0) : QVariant();
}

QString TdmZAVR::whereClause(const QString& table, const QStringList& keyColumns, const QVariantList& keyValues) const
{
    const Schema::Table& t = knownTable(table);
    // An empty key would give an empty WHERE, and unequal counts would misbind the marks; both
    // throw.
    if (keyColumns.isEmpty() || keyColumns.size() != keyValues.size())
        throw DbError(QStringLiteral("Key columns and values of %1 do not match").arg(table));
    QStringList terms;
    for (const QString& name : keyColumns) {
        const Schema::Column& c = knownColumn(t, name);
        // A DateTime key matches any moment of the same day. Example: {"LoftNo", "FlightDate"}
        // gives "LoftNo = ? AND date(FlightDate) = date(?)", and the key values bind in that
        // order.
        if (c.type == Schema::ColumnType::DateTime)
            terms << QStringLiteral("date(%1) = date(?)").arg(c.name);
        else
            terms << QStringLiteral("%1 = ?").arg(c.name);
    }
    return terms.join(QStringLiteral(" AND "));
}

std::optional<QSqlRecord> TdmZAVR::locate(const QString& table, const QStringList& keyColumns,
                                          const QVariantList& keyValues) const
{
    const QString where = whereClause(table, keyColumns, keyValues);
    // With the day comparison several rows may match; only the first found is returned.
    QSqlQuery q = exec(QStringLiteral("SELECT * FROM %1 WHERE %2 LIMIT 1").arg(knownTable(table).name, where), keyValues);
    if (!q.next())
        return std::nullopt;
    return q.record();
}

void TdmZAVR::append(const QString& table, const FieldValues& values) const
{
    const Schema::Table& t = knownTable(table);
    QStringList names;
    QStringList marks;
    QVariantList params;
    // Names, marks and values are collected in one pass, so each value binds to its own column.
    for (const auto& [name, value] : values) {
        names << knownColumn(t, name).name;
        marks << QStringLiteral("?");
        params << value;
    }
    exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
             .arg(t.name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
         params);
}

int TdmZAVR::update(const QString& table, const QStringList& keyColumns, const QVariantList& keyValues,
                    const FieldValues& values) const
{
    const Schema::Table& t = knownTable(table);
    // Nothing to set returns 0 before the key is checked.
    if (values.isEmpty())
        return 0;
    QStringList sets;
    QVariantList params;
    for (const auto& [name, value] : values) {
        sets << knownColumn(t, name).name + QStringLiteral(" = ?");
        params << value;
    }
    const QString where = whereClause(table, keyColumns, keyValues);
    // The SET values come first and the key values follow, matching the order of the ? marks in
    // the statement.
    params << keyValues;
    QSqlQuery q = exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(t.name, sets.join(QStringLiteral(", ")), where), params);
    // The count of changed rows; 0 when no row has the key.
    return q.numRowsAffected();
}

int TdmZAVR::remove(const QString& table, const QStringList& keyColumns, const QVariantList& keyValues) const
{
    const QString where = whereClause(table, keyColumns, keyValues);
    // Returns the count of rows deleted; a day-compared key may remove several rows.
    QSqlQuery q = exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(knownTable(table).name, where), keyValues);
    return q.numRowsAffected();
}

ClubSettings TdmZAVR::clubSettings() const
{
    ClubSettings s;
    // An older file opened read-only may not have the distance model yet: it reads as 0.
    const bool hasModel = Schema::table(QStringLiteral("ZAVR_ClubData"))->column(QStringLiteral("DistanceModel"))->since <= schemaVersion_;
    QSqlQuery q = exec(QStringLiteral("SELECT ClubID, ClubName, Street, City, PostCode, AssociationCode, Logo, "
                                      "Language, Mode, DBBackupDays, %1 FROM ZAVR_ClubData ORDER BY rowid LIMIT 1")
                           .arg(hasModel ? QStringLiteral("DistanceModel") : QStringLiteral("0")));
    // With no row the result keeps exists false and the struct's defaults.
    if (!q.next())
        return s;
    s.exists = true;
    s.ClubID = q.value(0).toString();
    s.ClubName = q.value(1).toString();
    s.Street = q.value(2).toString();
    s.City = q.value(3).toString();
    s.PostCode = q.value(4).toString();
    s.AssociationCode = q.value(5).toString();
    s.Logo = q.value(6).toString();
    s.Language = q.value(7).toInt();
    s.Mode = q.value(8).toInt();
    s.DBBackupDays = q.value(9).toInt();
    s.DistanceModel = q.value(10).toInt();
    return s;
}

void TdmZAVR::snapshotTo(const QString& target) const
{
    const auto failed = [&target](const QString& reason) {
        return DbError(QStringLiteral("Cannot copy the club database to %1: %2").arg(QDir::toNativeSeparators(target), reason));
    };
    const QVariant handle = database().driver()->handle();
    // The raw handle is reached through the Qt driver, and its type name is checked before the
    // cast below.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw failed(QStringLiteral("the connection is not an SQLite connection."));
    sqlite3* source = *static_cast<sqlite3* const*>(handle.constData());
    if (!source)
        throw failed(QStringLiteral("the connection is closed."));
    // Only what is committed is copied.
    if (!sqlite3_get_autocommit(source))
        throw failed(QStringLiteral("a change is still in progress."));

    // The online backup copies the database page by page under one read lock: a consistent copy
    // of the open database, without rebuilding its tables and indexes. The copy is written in
    // large blocks, and needs no journal of its own, since it only takes the target's name once it
    // is complete and flushed (its commit syncs it, so a failed write cannot go unnoticed). Every
    // page passes through the connection's page cache: a small cache while the copy runs keeps it
    // from filling the program's memory with pages no view is looking at.
    const QString temporary = FileCopy::temporaryNameFor(target);
    sqlite3* copy = nullptr;
    // The target opens through BlockWritingVfs under the temporary name, so the target's name
    // never holds a half-written copy.
    int rc = sqlite3_open_v2(QFile::encodeName(temporary).constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             BlockWritingVfs::name());
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(copy, "PRAGMA journal_mode = OFF; PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        if (sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main")) {
            // The source's cache is lowered to about 2 MB for the copy and restored to
            // PageCacheKiB afterwards, whether or not the backup succeeded.
            sqlite3_exec(source, "PRAGMA cache_size = -2000", nullptr, nullptr, nullptr);
            // A step of -1 copies every page in one step, under a single read lock on the source.
            sqlite3_backup_step(backup, -1);
            rc = sqlite3_backup_finish(backup);
            const QByteArray pageCache = "PRAGMA cache_size = -" + QByteArray::number(PageCacheKiB);
            sqlite3_exec(source, pageCache.constData(), nullptr, nullptr, nullptr);
        } else {
            rc = sqlite3_errcode(copy);
        }
    }
    QString reason;
    if (rc != SQLITE_OK)
        reason = QString::fromUtf8(copy ? sqlite3_errmsg(copy) : sqlite3_errstr(rc));
    // A failure to close (the final flush) counts only when nothing failed earlier, so the first
    // reason is the one reported.
    if (const int closed = sqlite3_close(copy); closed != SQLITE_OK && rc == SQLITE_OK) {
        rc = closed;
        reason = QString::fromUtf8(sqlite3_errstr(closed));
    }
    if (rc != SQLITE_OK) {
        QFile::remove(temporary);
        throw failed(reason);
    }
    FileCopy::commitTemporary(temporary, target, path_);
}

QString TdmZAVR::readableError(const QString& engineText)
{
    // The NUL check comes first: the text guard triggers name "Table.Column: no NUL character",
    // which would otherwise fall to the general message.
    static const QRegularExpression checkFailed(QStringLiteral("CHECK constraint failed: (\\w+)\\.(\\w+): (.*)$"));
    static const QRegularExpression uniqueFailed(QStringLiteral("UNIQUE constraint failed: (.*)$"));
    static const QRegularExpression notNullFailed(QStringLiteral("NOT NULL constraint failed: \\w+\\.(\\w+)"));
    static const QRegularExpression nulRefused(QStringLiteral("^\\w+\\.(\\w+): no NUL character$"));
    if (const auto m = nulRefused.match(engineText); m.hasMatch())
        return QStringLiteral("The value of %1 is not accepted: it holds a NUL character.").arg(m.captured(1));
    if (const auto m = checkFailed.match(engineText); m.hasMatch())
        return QStringLiteral("The value of %1 is not accepted: %2.").arg(m.captured(2), m.captured(3).trimmed());
    if (const auto m = uniqueFailed.match(engineText); m.hasMatch())
        return uniqueKeyMessage(m.captured(1).trimmed());
    // Example: "NOT NULL constraint failed: T.C" gives "The value of C must be given."
    if (const auto m = notNullFailed.match(engineText); m.hasMatch())
        return QStringLiteral("The value of %1 must be given.").arg(m.captured(1));
    return QStringLiteral("Database error: %1").arg(engineText);
}

TdmZAVR::Transaction::Transaction(const TdmZAVR& dm)
    : dm_(dm), name_(QStringLiteral("corvel_tx%1").arg(dm.transactionDepth_))
{
    // The outer transaction takes the write lock now, with the busy wait, rather than at its first
    // write, where a lock held by another program would fail it at once.
    dm_.exec(dm_.transactionDepth_ == 0 ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT ") + name_);
    // Raised only after the statement succeeded, so a BEGIN that timed out on a lock leaves the
    // depth unchanged.
    ++dm_.transactionDepth_;
}

TdmZAVR::Transaction::~Transaction()
{
    // A committed transaction, or one whose connection close() dropped (and whose depth it reset),
    // is not rolled back.
    if (done_ || !dm_.isOpen())
        return;
    --dm_.transactionDepth_;
    try {
        if (dm_.transactionDepth_ == 0) {
            dm_.exec(QStringLiteral("ROLLBACK"));
        } else {
            // ROLLBACK TO undoes the savepoint's changes but keeps it on the stack; RELEASE then
            // removes it, leaving the outer transaction going.
            dm_.exec(QStringLiteral("ROLLBACK TO ") + name_);
            dm_.exec(QStringLiteral("RELEASE ") + name_);
        }
    } catch (const DbError&) {
        // The connection is gone; nothing was committed.
    }
}

void TdmZAVR::Transaction::commit()
{
    if (done_)
        return;
    // The outermost level commits; a nested one only releases its savepoint, and its changes are
    // kept or lost with the outer transaction.
    dm_.exec(dm_.transactionDepth_ == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + name_);
    // Set only after the statement succeeded: if COMMIT throws, the destructor still rolls back
    // and lowers the depth.
    done_ = true;
    --dm_.transactionDepth_;
}
