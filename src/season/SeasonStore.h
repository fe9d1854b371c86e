#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class TdmZAVR;

// A season: the races that count, ranked together by the rules of the season's prize list, and
// where seasons are kept (ZAVR_Season and ZAVR_SeasonRace).
namespace Season {

// One race of a season: a liberation code and date (whatever club entered its entries).
struct SeasonRace {
    QString liberCode;
    QDate liberDate;

    // "CODE YYYY-MM-DD", the race's column title in the tables and files.
    QString title() const;
    friend bool operator==(const SeasonRace&, const SeasonRace&) = default;
};
// Date, then code: the order of a season's races everywhere.
bool racesInOrder(const SeasonRace& a, const SeasonRace& b);

// The prize list of a season.
inline constexpr int DefaultPrizeRatio = 4;  // one prize per 4 birds basketed
inline constexpr int MinPrizeRatio = 1;
inline constexpr int MaxPrizeRatio = 10;
inline constexpr int DefaultCap = 5000;  // the most birds a coefficient is divided by; 0: no cap
inline constexpr int MaxCap = 1000000;
inline constexpr int DefaultMinPrizes = 1;  // prizes a pigeon needs to stand in the ace tables
inline constexpr int MaxMinPrizes = 1000;

struct Rules {
    int prizeRatio = DefaultPrizeRatio;
    int cap = DefaultCap;
    int minPrizes = DefaultMinPrizes;
};
// Why the rules cannot be used ("The prize ratio must be a whole number from 1 to 10."); empty
// when they can.
QString rulesError(const Rules& rules);

inline constexpr int NameWidth = 30;  // ZAVR_Season.SeasonName
inline constexpr int MinYear = 1900;
inline constexpr int MaxYear = 2999;

struct Definition {
    QString name;
    int year = 0;
    Rules rules;
    QList<SeasonRace> races;  // in order (racesInOrder), each once
};
// Why the season cannot be saved (no name, a name too long, a year out of range, bad rules, no
// race, a race twice); empty when it can.
QString definitionError(const Definition& season);

// "CODE:YYYY-MM-DD,CODE:YYYY-MM-DD,...": the races of a season given in place, in order and each
// once. A text that is not such a list gives nothing and, in `error`, why.
std::optional<QList<SeasonRace>> parseRaceList(const QString& text, QString* error);

// The races of the club's race list a season can count, each code and date once, in order.
QList<SeasonRace> clubRaces(const TdmZAVR& dm);
// The races of `races` that the race list does not hold.
QList<SeasonRace> unknownRaces(const TdmZAVR& dm, const QList<SeasonRace>& races);

// The names of the stored seasons, the latest year first, then by name. A club file of a version
// without seasons has none.
QStringList seasonNames(const TdmZAVR& dm);
std::optional<Definition> findSeason(const TdmZAVR& dm, const QString& name);

// Saves a season with its races in one transaction: the season stored as `storedName` is replaced
// (a new one is added when `storedName` is empty). Throws CorvelError (definitionError, or "A
// season named X exists already.") and DbError; on failure nothing is written.
void saveSeason(const TdmZAVR& dm, const Definition& season, const QString& storedName, const QDateTime& now);
// Deletes a season and its list of races (one transaction); the races themselves stay.
void deleteSeason(const TdmZAVR& dm, const QString& name);

}  // namespace Season
