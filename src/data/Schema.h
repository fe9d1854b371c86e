#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class QSqlDatabase;

// The club database: the twelve tables of the club's records and the program's own (seasons),
// their columns in stored order, keys and indexes.
namespace Schema {

enum class ColumnType { Text, DateTime, U16, I32, Real, YesNo, Memo };

struct Column {
    QString name;
    ColumnType type;
    int width = 0;  // Text only: the most characters the column takes
    int since = 1;  // the schema version that added the column
};

struct Index {
    QString name;
    QStringList expressions;  // column names, or date(Column) for the date part of a moment
    bool unique = false;
    int since = 1;      // the schema version that added the index
    QString where = {};  // a partial index: the condition of the rows it holds; empty for all rows
    // A unique key that the rows of an older file may break: the upgrade leaves it out while rows
    // share a key, so that no data is lost, and it is made when the file is opened once they no
    // longer do (makeHeldBackKeys).
    bool heldBackByDuplicates = false;
};

struct Table {
    QString name;
    std::vector<Column> columns;
    QStringList primaryKey;
    std::vector<Index> indexes;
    int since = 1;  // the schema version that added the table

    const Column* column(const QString& columnName) const;  // nullptr when it has none
};

// The schema version this program writes (stored in the database file). A later version adds
// tables, columns or indexes (each marked with the version that added it) and may run a step of its
// own (upgradeSteps in Schema.cpp); an older file is brought up to date when it is opened.
// Version 2: eRings are unique (a pigeon's non-empty E_Ring), and no text holds a NUL character.
// Version 3: the club's distance model.
// Version 4: seasons.
inline constexpr int Version = 4;

// From this version on every text and memo column refuses the NUL character (triggers named
// "TG_<table>_text_insert" and "TG_<table>_text_update"): SQLite's length() stops counting at a
// NUL, so the checks of the text widths would count only the part before it.
inline constexpr int TextGuardVersion = 2;

const std::vector<Table>& tables();
const Table* table(const QString& tableName);  // nullptr for an unknown table

// The CREATE statements of one table (table, then its indexes).
QStringList createStatements(const Table& table);

// Creates every missing table and index and sets the schema version. Throws DbError.
void create(QSqlDatabase& db);
// The same for the schema as it stood at `version` (tables, columns and indexes added later left
// out), so that a file of an older version can be made to test its upgrade. Throws DbError.
void createVersion(QSqlDatabase& db, int version);

// The schema version the database records (0 for a database that records none).
int storedVersion(const QSqlDatabase& db);

// Brings a database of version `from` (1 <= from < Version) up to Version: for each later version
// its tables, columns and indexes are added, then its own step runs; then the version is recorded.
// Runs inside the caller's transaction, so that an upgrade that fails changes nothing. Throws
// DbError.
void upgrade(QSqlDatabase& db, int from);

// A held-back unique key (Index::heldBackByDuplicates) that rows keep out of the database.
struct HeldBackKey {
    const Table* table = nullptr;
    const Index* index = nullptr;
    // For each shared key: the key's values, then the primary keys of the rows that share it.
    QList<std::pair<QStringList, QStringList>> shared;
};

// Makes every missing held-back unique key whose rows no longer share a key, and returns those
// that rows still keep out, with the rows. Throws DbError.
std::vector<HeldBackKey> makeHeldBackKeys(QSqlDatabase& db);

// What the database lacks of the schema at `version`: "the table X is missing" or "the table X has
// no column Y" for the first table or column missing; empty when every table has every column.
// Throws DbError when the database cannot be read.
QString mismatch(const QSqlDatabase& db, int version = Version);

}  // namespace Schema
