#pragma once

#include "SeasonStore.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class TdmZAVR;

// The season's four tables, worked out from the race entries of its races.
//
// For one race: N birds basketed (its entries, arrived or not); the position p of an arrived entry
// with a speed (equal speeds share, the next position is skipped); P = ceil(N / R) prizes, won by
// the entries with p <= P; a prize's coefficient p x 1000 / min(N, C) (C = 0: N) and its points
// (P + 1 - p) / P x 100. A member's nominated birds are the first two of the member's entries in
// marking order (entries without a marking time after the others, then by ring number).
//
// Values are worked out in double precision; they are shown, compared and written rounded to
// three decimals (halves away from zero), and rows whose rounded keys are equal share a position.
namespace Season {

// `value` rounded to three decimals, halves away from zero. A value that lies a rounding error of
// the arithmetic away from a half counts as the half.
double round3(double value);
// `value` rounded to three decimals as text with "." and no thousands separator ("1234.500").
QString number3(double value);

// One race entry as the tables need it.
struct Entry {
    QString ringNo;
    QString loftNo;         // the pigeon's member; empty when the ring is not in the register
    QString markedTime;     // as stored (a moment); empty when the entry has none
    bool arrived = false;   // BackTime is set
    double flySpeed = 0.0;  // 0 when none
};

// The entries of one race, in the order of their key (ring number).
struct RaceEntries {
    SeasonRace race;
    QList<Entry> entries;
};

// Reads the entries of each race, with the pigeons' members (a race's entries through the index of
// its key, the members from one pass over the pigeon register).
QList<RaceEntries> loadEntries(const TdmZAVR& dm, const QList<SeasonRace>& races);

enum class Table { AcesByCoefficient, AcesByPoints, Lofts, AverageSpeed };
inline constexpr Table AllTables[] = {Table::AcesByCoefficient, Table::AcesByPoints, Table::Lofts, Table::AverageSpeed};

// "aces-coefficient", "aces-points", "lofts", "average-speed".
QString tableKey(Table table);
std::optional<Table> tableFromKey(const QString& key);
// "Ace pigeons by coefficient", "Ace pigeons by points", "Loft championship", "Average speed".
QString tableTitle(Table table);

// One entry of one race: indexes into Tables::entries.
struct EntryRef {
    int race = 0;
    int entry = -1;  // -1: none (average speed: no bird of the member arrived)
};

// One row of a table.
struct Standing {
    int position = 0;
    QString loftNo;
    QString member;  // the member's name (the loft number when the member has none)
    QString ringNo;  // ace tables
    int prizes = 0;
    double value = 0.0;   // coefficient sum, points or average speed, unrounded
    int races = 0;        // average speed: races with an entry
    int positionSum = 0;  // lofts: the positions of the nominated birds' prizes
    // The entries the value comes from: an ace's entries, a member's nominated birds, a member's
    // fastest bird of each race entered.
    QList<EntryRef> entries;
};

// How an entry placed in its race.
struct Placing {
    int position = 0;  // 0: not arrived, or arrived without a speed
    bool prize = false;
    double coefficient = 0.0;
    double points = 0.0;
};

struct RaceFigures {
    int basketed = 0;
    int prizes = 0;
};

struct Tables {
    QList<SeasonRace> races;
    QList<RaceFigures> figures;        // one per race
    QList<RaceEntries> entries;        // one per race
    QList<QList<Placing>> placings;    // one per entry of each race
    QList<Standing> acesByCoefficient;
    QList<Standing> acesByPoints;
    QList<Standing> lofts;
    QList<Standing> averageSpeed;

    const QList<Standing>& table(Table which) const;
};

// Works the tables out from the races' entries; `memberNames` by loft number.
Tables computeTables(const Rules& rules, QList<RaceEntries> races, const QHash<QString, QString>& memberNames);
// The same from the club database. Throws CorvelError for rules that cannot be used.
Tables computeSeason(const TdmZAVR& dm, const Rules& rules, const QList<SeasonRace>& races);

// A table as rows of values: the fields (the titles of the written files: "Position", "Member",
// "Ring", "Prizes", "Coefficient" and one per race, ...) and one row per standing; numbers rounded
// to three decimals as doubles, whole numbers as integers, an empty cell as null.
struct TableRows {
    QStringList fields;
    QList<QVariantList> rows;
};
TableRows tableRows(const Tables& tables, Table which);
// The working of row `row` of a table, race by race: Race, Ring, N, P, Position, Value (the
// coefficient, points or speed used; none for an ace's race without a prize) and Note (why there
// is no value: "not basketed", "not placed", "no prize", "none arrived").
TableRows workingRows(const Tables& tables, Table which, int row);

// A cell as it is shown and written: a double with three decimals, null as empty.
QString cellText(const QVariant& value);

// The table as CSV (csvText): the field row, then the rows, each cell as cellText shows it.
QByteArray csvText(const TableRows& rows);

}  // namespace Season
