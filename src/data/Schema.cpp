#include "Schema.h"

#include "CorvelError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace Schema {
namespace {

// The width matters only for Text columns; the other builders pass 0.
Column text(const char* name, int width) { return {QString::fromLatin1(name), ColumnType::Text, width}; }
Column moment(const char* name) { return {QString::fromLatin1(name), ColumnType::DateTime, 0}; }
Column u16(const char* name) { return {QString::fromLatin1(name), ColumnType::U16, 0}; }
Column i32(const char* name) { return {QString::fromLatin1(name), ColumnType::I32, 0}; }
Column real(const char* name) { return {QString::fromLatin1(name), ColumnType::Real, 0}; }
Column yesNo(const char* name) { return {QString::fromLatin1(name), ColumnType::YesNo, 0}; }
Column memo(const char* name) { return {QString::fromLatin1(name), ColumnType::Memo, 0}; }
// A column that schema version `version` added.
Column added(Column c, int version)
{
    c.since = version;
    return c;
}

QStringList list(std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* n : names)
        out << QString::fromLatin1(n);
    return out;
}

// Makes an index with the since, WHERE and held-back settings at their defaults. An index that
// needs those values is written out in full.
Index index(const char* name, std::initializer_list<const char*> expressions, bool unique = false)
{
    return {QString::fromLatin1(name), list(expressions), unique};
}

std::vector<Table> buildTables()
{
    std::vector<Table> t;
    t.push_back({QStringLiteral("ZAVR_LoftData"),
                 {text("AssociationCode", 10), text("LoftNo", 10), text("LoftName", 30), text("Street", 50),
                  text("City", 30), text("PostCode", 10), text("PhoneNo", 15), text("EMail", 50),
                  text("LoftLon", 15), text("LoftLat", 15), memo("Notes"), moment("UpdateTime")},
                 list({"LoftNo"}),
                 {index("IX_LoftData_LoftName", {"LoftName"})}});
    t.push_back({QStringLiteral("ZAVR_LoftClocks"),
                 {text("LoftNo", 10), text("ClockID", 10), moment("LastSynchDate"), u16("SynchStat")},
                 list({"LoftNo", "ClockID"}),
                 {index("IX_LoftClocks_ClockID", {"ClockID"})}});
    // This table has no primary key, so the unique index is its identity. "date(LiberDate)" in the
    // key allows one row per club and code on each day, whatever time LiberDate holds.
    t.push_back({QStringLiteral("ZAVR_RaceData"),
                 {text("ClubID", 10), text("LiberCode", 8), text("LiberSite", 20), text("LiberSiteAbbr", 10),
                  moment("LiberDate"), moment("LiberTime"), text("LiberLon", 10), text("LiberLat", 10),
                  moment("Updatetime"), yesNo("SynchFlag"), text("RaceCode", 8)},
                 {},
                 {index("UX_RaceData_Key", {"ClubID", "LiberCode", "date(LiberDate)"}, true),
                  index("IX_RaceData_Race", {"LiberCode", "date(LiberDate)"}),
                  index("IX_RaceData_RaceCode", {"RaceCode"})}});
    t.push_back({QStringLiteral("ZAVR_PigRaceData"),
                 {text("ClubID", 10), text("LiberCode", 8), moment("LiberDate"), text("PRingNo", 20),
                  text("BackTime", 25), text("FlyTime", 10), real("FlySpeed"), i32("Dist"), u16("RandomCode"),
                  text("ClockID", 10), text("UID_Real", 8), i32("TimeVari"), moment("MarkedTime"),
                  text("RealRandom", 2)},
                 {},
                 {index("UX_PigRaceData_Key", {"LiberCode", "date(LiberDate)", "PRingNo"}, true),
                  index("IX_PigRaceData_PRingNo", {"PRingNo"})}});
    // The eRing unique index has the condition E_Ring <> '', so the many pigeons without an eRing
    // do not clash with each other.
    t.push_back({QStringLiteral("ZAVR_PigData"),
                 {text("LoftNo", 10), text("PRingNo", 20), text("RCountry", 4), text("RYear", 2),
                  text("RRegLetter", 4), text("RRegNumber", 7), text("Sex", 1), text("E_Ring", 8),
                  text("ColorType", 4), memo("Comment"), yesNo("ActiveStat"), moment("Updatetime"),
                  yesNo("SynchFlag"), u16("RandomCode"), text("UID", 8), moment("CreateDate"),
                  moment("AssignDate")},
                 list({"PRingNo"}),
                 {index("IX_PigData_LoftNo", {"LoftNo", "PRingNo"}), index("IX_PigData_UID", {"UID"}),
                  index("IX_PigData_E_Ring", {"E_Ring"}),
                  // An eRing belongs to one pigeon.
                  {QStringLiteral("UX_PigData_E_Ring"), list({"E_Ring"}), true, 2, QStringLiteral("E_Ring <> ''"), true}}});
    // DistanceModel came with version 3, so upgrading a version 2 database adds it with ALTER
    // TABLE.
    t.push_back({QStringLiteral("ZAVR_ClubData"),
                 {text("ClubID", 10), text("ClubName", 50), text("Street", 50), text("City", 30),
                  text("PostCode", 10), text("AssociationCode", 10), text("Logo", 100), u16("Language"),
                  u16("Mode"), u16("DBBackupDays"),
                  // How loft distances are measured: 0 the club formula, 1 the WGS84 ellipsoid.
                  added(u16("DistanceModel"), 3)},
                 {},
                 {}});
    t.push_back({QStringLiteral("ZAVR_SunSet_SunRise"),
                 {text("RaceCode", 8), moment("RaceDate"), moment("SunSet"), moment("SunRise"), text("Location", 30)},
                 {},
                 {index("IX_SunSetRise_RaceCode", {"RaceCode", "RaceDate"})}});
    t.push_back({QStringLiteral("ZAVR_FeatherColor"),
                 {text("ColorType", 4), text("FeathColor", 20)},
                 list({"ColorType"}),
                 {}});
    t.push_back({QStringLiteral("ZAVR_ClubMap"),
                 {text("ClubID", 10), text("ClubName", 50)},
                 list({"ClubID"}),
                 {index("IX_ClubMap_ClubName", {"ClubName"})}});
    t.push_back({QStringLiteral("ZAVR_LiberateSite"),
                 {text("LiberCode", 8), text("LiberSite", 50), text("LiberSiteAbbr", 20), text("LiberLon", 10),
                  text("LiberLat", 10)},
                 list({"LiberCode"}),
                 {index("IX_LiberateSite_LiberSite", {"LiberSite"})}});
    t.push_back({QStringLiteral("ZAVR_LoftLibPointDist"),
                 {text("LiberCode", 8), text("LoftNo", 10), i32("Miles"), i32("Yards"), text("LoftName", 10)},
                 list({"LiberCode", "LoftNo"}),
                 {index("IX_LoftLibPointDist_LoftNo", {"LoftNo"})}});
    t.push_back({QStringLiteral("ZAVR_RaceClockTime"),
                 {text("LiberCode", 10), moment("LiberDate"), text("LoftNo", 10), text("ClockID", 10),
                  moment("DLMarkedTime"), moment("ULMasterTime"), moment("ULClockTime")},
                 {},
                 {index("UX_RaceClockTime_Key", {"LiberCode", "date(LiberDate)", "LoftNo"}, true),
                  index("IX_RaceClockTime_Clock", {"LiberCode", "date(LiberDate)", "ClockID"})}});

    // Version 4: seasons, each a set of races ranked together (ace pigeons, lofts, average speed).
    constexpr int Seasons = 4;
    // `since` is just another name for `added`, so the column lists read as "column, since
    // version".
    const auto since = added;
    Table season{QStringLiteral("ZAVR_Season"),
                 {since(i32("SeasonID"), Seasons), since(text("SeasonName", 30), Seasons),
                  since(u16("SeasonYear"), Seasons), since(u16("PrizeRatio"), Seasons), since(i32("PrizeCap"), Seasons),
                  since(u16("MinPrizes"), Seasons), since(moment("Updatetime"), Seasons)},
                 list({"SeasonID"}),
                 {index("UX_Season_SeasonName", {"SeasonName"}, true)}};
    Table seasonRace{QStringLiteral("ZAVR_SeasonRace"),
                     {since(i32("SeasonID"), Seasons), since(text("LiberCode", 8), Seasons), since(moment("LiberDate"), Seasons)},
                     {},
                     {index("UX_SeasonRace_Key", {"SeasonID", "LiberCode", "date(LiberDate)"}, true)}};
    // Both tables and all their indexes are marked as version 4. upgrade() then creates each table
    // whole through createStatements instead of altering it. The indexes need their mark as well,
    // because createStatements filters indexes by version.
    for (Table* seasonTable : {&season, &seasonRace}) {
        seasonTable->since = Seasons;
        for (Index& ix : seasonTable->indexes)
            ix.since = Seasons;
        t.push_back(std::move(*seasonTable));
    }
    return t;
}

// Double quotes make an SQL identifier of the name, which may then hold spaces, dots and colons.
QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// A named check: the engine reports a failed check by its name, which is then shown to the user.
QString check(const QString& table, const Column& c, const QString& condition, const QString& rule)
{
    // For example, ZAVR_LoftData.LoftNo with width 10 gives a constraint named
    // "ZAVR_LoftData.LoftNo: at most 10 characters" that checks LoftNo IS NULL OR (length(LoftNo)
    // <= 10). A NULL always passes the check.
    const QString name = table + QLatin1Char('.') + c.name + QStringLiteral(": ") + rule;
    return QStringLiteral("CONSTRAINT %1 CHECK (%2 IS NULL OR (%3))").arg(quoted(name), c.name, condition);
}

// Memo and DateTime columns get no check. U16 and I32 columns require a value that SQLite stores
// as an integer within the range. U16 and YesNo columns default to 0. `inKey` adds NOT NULL for
// primary key columns; an added column is defined with `inKey` false.
QString columnDefinition(const QString& table, const Column& c, bool inKey)
{
    QString def = c.name;
    switch (c.type) {
    case ColumnType::Text:
        def += QStringLiteral(" TEXT ") + check(table, c, QStringLiteral("length(%1) <= %2").arg(c.name).arg(c.width),
                                                 QStringLiteral("at most %1 characters").arg(c.width));
        break;
    case ColumnType::Memo:
        def += QStringLiteral(" TEXT");
        break;
    case ColumnType::DateTime:
        def += QStringLiteral(" TEXT");
        break;
    case ColumnType::U16:
        def += QStringLiteral(" INTEGER DEFAULT 0 ")
               + check(table, c, QStringLiteral("typeof(%1) = 'integer' AND %1 BETWEEN 0 AND 65535").arg(c.name),
                       QStringLiteral("a whole number from 0 to 65535"));
        break;
    case ColumnType::I32:
        def += QStringLiteral(" INTEGER ")
               + check(table, c,
                       QStringLiteral("typeof(%1) = 'integer' AND %1 BETWEEN -2147483648 AND 2147483647").arg(c.name),
                       QStringLiteral("a whole number from -2147483648 to 2147483647"));
        break;
    case ColumnType::Real:
        def += QStringLiteral(" REAL ")
               + check(table, c, QStringLiteral("typeof(%1) IN ('real', 'integer')").arg(c.name),
                       QStringLiteral("a number"));
        break;
    case ColumnType::YesNo:
        def += QStringLiteral(" INTEGER NOT NULL DEFAULT 0 ")
               + check(table, c, QStringLiteral("%1 IN (0, 1)").arg(c.name), QStringLiteral("yes or no"));
        break;
    }
    if (inKey)
        def += QStringLiteral(" NOT NULL");
    return def;
}

QString indexStatement(const Table& t, const Index& ix)
{
    // IF NOT EXISTS lets the same statement run again over an index that is already there. For
    // example, UX_RaceData_Key gives "CREATE UNIQUE INDEX IF NOT EXISTS UX_RaceData_Key ON
    // ZAVR_RaceData (ClubID, LiberCode, date(LiberDate))".
    return QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)%5")
        .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), ix.name, t.name, ix.expressions.join(QStringLiteral(", ")),
             ix.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + ix.where);
}

// The guard of the table's text and memo columns against the NUL character, as the table stood at
// `version`: one trigger for inserts, one for updates. A refused value fails with
// "<table>.<column>: no NUL character", which readableError turns into the column's message.
QStringList textGuardStatements(const Table& t, int version)
{
    // Before TextGuardVersion there is no guard, and so there are no statements.
    if (version < TextGuardVersion)
        return {};
    QStringList checks;
    for (const Column& c : t.columns)
        if (c.since <= version && (c.type == ColumnType::Text || c.type == ColumnType::Memo))
            checks << QStringLiteral("  SELECT RAISE(ABORT, '%1.%2: no NUL character') WHERE instr(NEW.%2, char(0)) > 0;\n")
                          .arg(t.name, c.name);
    QStringList statements;
    for (const char* event : {"insert", "update"}) {
        // mid(5) drops the first five characters of the table name, so ZAVR_LoftData gives
        // TG_LoftData_text_insert and TG_LoftData_text_update.
        const QString name = QStringLiteral("TG_%1_text_%2").arg(t.name.mid(5), QString::fromLatin1(event));
        // Dropping the trigger first means each run replaces it with one that covers this
        // version's columns. A table with no text columns gets only the drops.
        statements << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(name);
        if (!checks.isEmpty())
            statements << QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3\nBEGIN\n%4END")
                              .arg(name, QString::fromLatin1(event).toUpper(), t.name, checks.join(QString()));
    }
    return statements;
}

// The rows that share a key of the unique index: for each shared key its values, then the rows'
// primary keys. Only a table with a primary key can hold such an index back. Throws DbError.
QList<std::pair<QStringList, QStringList>> sharedKeys(const QSqlDatabase& db, const Table& t, const Index& ix)
{
    // The report names each row by its primary key, so a table without one cannot be reported.
    if (t.primaryKey.isEmpty())
        throw DbError(QStringLiteral("The table %1 has no key to name its rows by").arg(t.name));
    const QString columns = ix.expressions.join(QStringLiteral(", "));
    // The key columns are joined with spaces, e.g. LiberCode 'A1' and LoftNo 'L7' give "A1 L7".
    const QString rowKey = t.primaryKey.join(QStringLiteral(" || ' ' || "));
    const QString where = ix.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + ix.where;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The subquery groups rows by the index's expressions, under the index's own WHERE, and keeps
    // keys held by more than one row. The outer query repeats that WHERE, so rows the index
    // ignores are not listed. It also orders the rows by key, so the rows sharing one key come
    // together.
    const QString sql = QStringLiteral("SELECT %1, %2 FROM %3 a WHERE (%4) IN (SELECT %4 FROM %3%5 GROUP BY %4 HAVING count(*) > 1)%6 "
                                       "ORDER BY %4, %2")
                            .arg(columns, rowKey, t.name, columns, where,
                                 ix.where.isEmpty() ? QString() : QStringLiteral(" AND ") + ix.where);
    if (!q.exec(sql))
        throw DbError(q.lastError().text());
    QList<std::pair<QStringList, QStringList>> shared;
    const int n = static_cast<int>(ix.expressions.size());
    while (q.next()) {
        QStringList key;
        for (int i = 0; i < n; ++i)
            key << q.value(i).toString();
        // Because rows arrive ordered by key, a new entry starts whenever the key changes: (X,p1),
        // (X,p2), (Y,p3), (Y,p4) give [(X,[p1,p2]), (Y,[p3,p4])].
        if (shared.isEmpty() || shared.last().first != key)
            shared.append({key, {}});
        shared.last().second << q.value(n).toString();
    }
    return shared;
}

// The first column of a catalogue statement's rows, for one bound value. Throws DbError.
QStringList catalogueRead(const QSqlDatabase& db, const QString& sql, const QString& value)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(q.lastError().text());
    // The name is bound as a parameter rather than placed into the SQL text.
    q.addBindValue(value);
    if (!q.exec())
        throw DbError(q.lastError().text());
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// The names of the database's tables or indexes (`kind` "table" or "index"), and of a table's
// columns: the one place that reads the engine's catalogue. Throw DbError.
QStringList catalogueNames(const QSqlDatabase& db, const QString& kind)
{
    // sqlite_master has one row for each table and each index, with its type in `type`.
    return catalogueRead(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = ?"), kind);
}

QStringList catalogueColumns(const QSqlDatabase& db, const QString& table)
{
    return catalogueRead(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"), table);
}

bool indexExists(const QSqlDatabase& db, const QString& name)
{
    // The comparison ignores case, as SQLite does with names.
    return catalogueNames(db, QStringLiteral("index")).contains(name, Qt::CaseInsensitive);
}

// The table as it stood at `version`.
QStringList createStatements(const Table& t, int version)
{
    // Only the columns, indexes and guard that existed at `version` are included. Primary key
    // columns get NOT NULL.
    QStringList parts;
    for (const Column& c : t.columns)
        if (c.since <= version)
            parts << columnDefinition(t.name, c, t.primaryKey.contains(c.name));
    if (!t.primaryKey.isEmpty())
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(t.primaryKey.join(QStringLiteral(", ")));
    QStringList statements;
    statements << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (\n  %2\n)").arg(t.name, parts.join(QStringLiteral(",\n  ")));
    for (const Index& ix : t.indexes)
        if (ix.since <= version)
            statements << indexStatement(t, ix);
    statements << textGuardStatements(t, version);
    return statements;
}

// What an upgrade to a version does beyond adding its tables, columns and indexes (moving or
// checking data), in the caller's transaction. Throws DbError.
struct UpgradeStep {
    int version;
    // Runs inside the caller's transaction; a thrown DbError stops the upgrade.
    void (*run)(QSqlDatabase& db);
};

const std::vector<UpgradeStep>& upgradeSteps()
{
    // The list is empty, so every upgrade only adds tables, columns, indexes and guards.
    static const std::vector<UpgradeStep> steps = {};
    return steps;
}

}  // namespace

// The match ignores case. The pointer refers into the static list from tables(), so it stays valid
// for the rest of the program.
const Column* Table::column(const QString& columnName) const
{
    for (const Column& c : columns)
        if (c.name.compare(columnName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const std::vector<Table>& tables()
{
    // Built once, on the first call. Pointers from table(), column() and makeHeldBackKeys
    // therefore keep pointing at the same objects.
    static const std::vector<Table> all = buildTables();
    return all;
}

const Table* table(const QString& tableName)
{
    for (const Table& t : tables())
        if (t.name.compare(tableName, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QStringList createStatements(const Table& t)
{
    return createStatements(t, Version);
}

void create(QSqlDatabase& db)
{
    createVersion(db, Version);
}

// Runs every statement and the user_version setting in one transaction, so a failure leaves no
// half-made schema. Only tables with since <= `version` are made.
void createVersion(QSqlDatabase& db, int version)
{
    auto run = [&db](const QString& sql) {
        QSqlQuery q(db);
        if (!q.exec(sql))
            throw DbError(QStringLiteral("Cannot create the club database: %1").arg(q.lastError().text()));
    };
    if (!db.transaction())
        throw DbError(QStringLiteral("Cannot create the club database: %1").arg(db.lastError().text()));
    try {
        for (const Table& t : tables())
            if (t.since <= version)
                for (const QString& sql : createStatements(t, version))
                    run(sql);
        run(QStringLiteral("PRAGMA user_version = %1").arg(version));
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw DbError(QStringLiteral("Cannot create the club database: %1").arg(db.lastError().text()));
}

// A new, empty SQLite file reports 0 here.
int storedVersion(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        throw DbError(q.lastError().text());
    return q.value(0).toInt();
}

// Opens no transaction of its own and runs in the caller's. It walks each version after `from` up
// to Version. A table added at that version is created whole. An older table gets the columns and
// indexes of that version, and its text guard is rebuilt. For example, starting from 2, version 3
// adds DistanceModel to ZAVR_ClubData and version 4 creates ZAVR_Season and ZAVR_SeasonRace.
void upgrade(QSqlDatabase& db, int from)
{
    auto run = [&db](const QString& sql) {
        QSqlQuery q(db);
        if (!q.exec(sql))
            throw DbError(q.lastError().text());
    };
    for (int version = from + 1; version <= Version; ++version) {
        for (const Table& t : tables()) {
            if (t.since == version) {
                for (const QString& sql : createStatements(t, version))
                    run(sql);
                // A table created at this version already has all its columns and indexes of this
                // version, so adding them again would fail.
                continue;
            }
            // Skipped until the version that creates it.
            if (t.since > version)
                continue;
            for (const Column& c : t.columns)
                if (c.since == version)
                    run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(t.name, columnDefinition(t.name, c, false)));
            for (const Index& ix : t.indexes)
                if (ix.since == version && (!ix.heldBackByDuplicates || sharedKeys(db, t, ix).isEmpty()))
                    run(indexStatement(t, ix));
            // The guard covers the columns this version added.
            for (const QString& sql : textGuardStatements(t, version))
                run(sql);
        }
        for (const UpgradeStep& step : upgradeSteps())
            if (step.version == version)
                step.run(db);
    }
    // Written only after every version ran, so a thrown DbError never reaches this line.
    run(QStringLiteral("PRAGMA user_version = %1").arg(Version));
}

// Looks at the held-back indexes that the stored version should have but the database lacks. Each
// one is created when no rows share its key now. Otherwise its table, the index and the shared
// keys are returned: for example, two pigeons with the eRing "X" give the key ["X"] with both ring
// numbers.
std::vector<HeldBackKey> makeHeldBackKeys(QSqlDatabase& db)
{
    std::vector<HeldBackKey> keptOut;
    const int version = storedVersion(db);
    for (const Table& t : tables()) {
        if (t.since > version)
            continue;
        for (const Index& ix : t.indexes) {
            if (!ix.heldBackByDuplicates || ix.since > version || indexExists(db, ix.name))
                continue;
            auto shared = sharedKeys(db, t, ix);
            if (shared.isEmpty()) {
                QSqlQuery q(db);
                if (!q.exec(indexStatement(t, ix)))
                    throw DbError(q.lastError().text());
            } else {
                keptOut.push_back({&t, &ix, std::move(shared)});
            }
        }
    }
    return keptOut;
}

// Returns a description of the first table or column the version needs but the database lacks, or
// an empty string when none is missing. Extra tables or columns, column types and indexes are not
// compared.
QString mismatch(const QSqlDatabase& db, int version)
{
    const QStringList present = catalogueNames(db, QStringLiteral("table"));
    for (const Table& t : tables()) {
        if (t.since > version)
            continue;
        if (!present.contains(t.name, Qt::CaseInsensitive))
            return QStringLiteral("the table %1 is missing").arg(t.name);
        const QStringList columns = catalogueColumns(db, t.name);
        for (const Column& c : t.columns)
            if (c.since <= version && !columns.contains(c.name, Qt::CaseInsensitive))
                return QStringLiteral("the table %1 has no column %2").arg(t.name, c.name);
    }
    return {};
}

}  // namespace Schema
