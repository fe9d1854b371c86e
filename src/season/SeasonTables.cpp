#include "SeasonTables.h"

#include "CorvelError.h"
#include "CsvText.h"
#include "DisplayRules.h"
#include "Formats.h"
#include "TdmZAVR.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace Season {
namespace {

// A ranked entry of one race.
struct Placed {
    int position = 0;  // 0: not arrived or no speed
    bool prize = false;
    double coefficient = 0.0;
    double points = 0.0;
};

struct RaceWork {
    RaceFigures figures;
    QList<Placed> placed;  // one per entry, in the entries' order
};

RaceWork placeRace(const Rules& rules, const RaceEntries& race)
{
    RaceWork work;
    const auto n = static_cast<int>(race.entries.size());
    work.figures.basketed = n;
    work.figures.prizes = (n + rules.prizeRatio - 1) / rules.prizeRatio;
    const int divisor = rules.cap == 0 ? n : std::min(n, rules.cap);
    // Position: 1 + the number of ranked entries with a higher rounded speed.
    QList<double> keys;
    for (const Entry& e : race.entries)
        if (e.arrived && e.flySpeed > 0.0)
            keys << round3(e.flySpeed);
    std::sort(keys.begin(), keys.end(), std::greater<double>());
    work.placed.reserve(n);
    for (const Entry& e : race.entries) {
        Placed p;
        if (e.arrived && e.flySpeed > 0.0) {
            const double key = round3(e.flySpeed);
            p.position = static_cast<int>(std::lower_bound(keys.begin(), keys.end(), key, std::greater<double>()) - keys.begin()) + 1;
            p.prize = p.position <= work.figures.prizes;
            if (p.prize) {
                p.coefficient = p.position * 1000.0 / divisor;
                p.points = (work.figures.prizes + 1 - p.position) * 100.0 / work.figures.prizes;
            }
        }
        work.placed << p;
    }
    return work;
}

QString memberText(const QHash<QString, QString>& names, const QString& loftNo)
{
    const QString name = names.value(loftNo);
    return name.isEmpty() ? loftNo : name;
}

WorkingLine lineOf(int race, const RaceWork& work, const QString& ringNo, const Placed& placed, double value)
{
    WorkingLine line{race, ringNo, work.figures.basketed, work.figures.prizes, placed.position, std::nullopt, {}};
    if (placed.prize)
        line.value = value;
    else
        line.note = placed.position == 0 ? QStringLiteral("not placed") : QStringLiteral("no prize");
    return line;
}

WorkingLine notBasketed(int race, const RaceWork& work)
{
    return {race, {}, work.figures.basketed, work.figures.prizes, 0, std::nullopt, QStringLiteral("not basketed")};
}

// Sorts a table by `before` (on rounded keys), the rows of equal keys by member and ring, and
// numbers the positions: equal keys share one, and the next is skipped.
void rank(QList<Standing>& table, const std::function<int(const Standing&, const Standing&)>& compareKeys)
{
    std::sort(table.begin(), table.end(), [&compareKeys](const Standing& a, const Standing& b) {
        if (const int c = compareKeys(a, b); c != 0)
            return c < 0;
        if (a.member != b.member)
            return a.member < b.member;
        if (a.loftNo != b.loftNo)
            return a.loftNo < b.loftNo;
        return a.ringNo < b.ringNo;
    });
    for (qsizetype i = 0; i < table.size(); ++i)
        table[i].position = i > 0 && compareKeys(table.at(i - 1), table.at(i)) == 0 ? table.at(i - 1).position
                                                                                    : static_cast<int>(i) + 1;
}

// -1 when a comes first, 1 when b does, 0 when they share.
template <typename T>
int more(T a, T b)
{
    return a > b ? -1 : (a < b ? 1 : 0);
}
template <typename T>
int less(T a, T b)
{
    return -more(a, b);
}

bool nominatedBefore(const Entry& a, const Entry& b)
{
    const bool am = a.markedTime.isValid(), bm = b.markedTime.isValid();
    if (am != bm)
        return am;
    if (am && a.markedTime != b.markedTime)
        return a.markedTime < b.markedTime;
    return a.ringNo < b.ringNo;
}

}  // namespace

double round3(double value)
{
    const double scaled = value * 1000.0;
    // A half worked out in binary may lie a rounding error below or above .5.
    const double nudge = std::copysign(1e-12 * std::max(1.0, std::fabs(scaled)), scaled);
    return std::round(scaled + nudge) / 1000.0;
}

QString number3(double value)
{
    const double rounded = round3(value);
    return QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', 3);
}

QList<RaceEntries> loadEntries(const TdmZAVR& dm, const QList<SeasonRace>& races)
{
    QList<RaceEntries> all;
    all.reserve(races.size());
    for (const SeasonRace& race : races) {
        QSqlQuery q = dm.exec(QStringLiteral("SELECT a.PRingNo, b.LoftNo, a.MarkedTime, a.BackTime IS NOT NULL, a.FlySpeed "
                                             "FROM ZAVR_PigRaceData a LEFT JOIN ZAVR_PigData b ON a.PRingNo = b.PRingNo "
                                             "WHERE a.LiberCode = ? AND date(a.LiberDate) = date(?) ORDER BY a.PRingNo"),
                              {race.liberCode, Formats::toDbMidnight(race.liberDate)});
        RaceEntries read{race, {}};
        while (q.next()) {
            Entry e;
            e.ringNo = q.value(0).toString();
            e.loftNo = q.value(1).toString();
            e.markedTime = Formats::fromDbDateTime(q.value(2));
            e.arrived = q.value(3).toInt() != 0;
            e.flySpeed = q.isNull(4) ? 0.0 : q.value(4).toDouble();
            read.entries << e;
        }
        all << read;
    }
    return all;
}

QString tableKey(Table table)
{
    switch (table) {
    case Table::AcesByCoefficient:
        return QStringLiteral("aces-coefficient");
    case Table::AcesByPoints:
        return QStringLiteral("aces-points");
    case Table::Lofts:
        return QStringLiteral("lofts");
    case Table::AverageSpeed:
        return QStringLiteral("average-speed");
    }
    return {};
}

std::optional<Table> tableFromKey(const QString& key)
{
    for (Table t : AllTables)
        if (tableKey(t) == key)
            return t;
    return std::nullopt;
}

QString tableTitle(Table table)
{
    switch (table) {
    case Table::AcesByCoefficient:
        return QStringLiteral("Ace pigeons by coefficient");
    case Table::AcesByPoints:
        return QStringLiteral("Ace pigeons by points");
    case Table::Lofts:
        return QStringLiteral("Loft championship");
    case Table::AverageSpeed:
        return QStringLiteral("Average speed");
    }
    return {};
}

const QList<Standing>& Tables::table(Table which) const
{
    switch (which) {
    case Table::AcesByCoefficient:
        return acesByCoefficient;
    case Table::AcesByPoints:
        return acesByPoints;
    case Table::Lofts:
        return lofts;
    case Table::AverageSpeed:
        break;
    }
    return averageSpeed;
}

Tables computeTables(const Rules& rules, const QList<RaceEntries>& races, const QHash<QString, QString>& memberNames)
{
    if (const QString error = rulesError(rules); !error.isEmpty())
        throw CorvelError(error);
    Tables out;
    const auto raceCount = static_cast<int>(races.size());
    QList<RaceWork> work;
    for (const RaceEntries& race : races) {
        out.races << race.race;
        work << placeRace(rules, race);
        out.figures << work.last().figures;
    }

    // Pigeons: every prize of every race, with the working of every race.
    struct Bird {
        Standing byCoefficient;
        Standing byPoints;
    };
    std::map<QString, Bird> birds;  // by ring number
    for (int r = 0; r < raceCount; ++r) {
        const QList<Entry>& entries = races.at(r).entries;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const Entry& e = entries.at(i);
            auto [it, added] = birds.try_emplace(e.ringNo);
            Bird& bird = it->second;
            if (added) {
                for (Standing* s : {&bird.byCoefficient, &bird.byPoints}) {
                    s->loftNo = e.loftNo;
                    s->member = memberText(memberNames, e.loftNo);
                    s->ringNo = e.ringNo;
                    s->perRace.resize(raceCount);
                    s->working.reserve(raceCount);
                }
            }
            const Placed& p = work.at(r).placed.at(i);
            for (Standing* s : {&bird.byCoefficient, &bird.byPoints})
                while (s->working.size() < r)
                    s->working << notBasketed(static_cast<int>(s->working.size()), work.at(s->working.size()));
            bird.byCoefficient.working << lineOf(r, work.at(r), e.ringNo, p, p.coefficient);
            bird.byPoints.working << lineOf(r, work.at(r), e.ringNo, p, p.points);
            if (p.prize) {
                ++bird.byCoefficient.prizes;
                ++bird.byPoints.prizes;
                bird.byCoefficient.value += p.coefficient;
                bird.byCoefficient.perRace[r] = p.coefficient;
                bird.byPoints.value += p.points;
            }
        }
    }
    for (auto& [ring, bird] : birds) {
        if (bird.byCoefficient.prizes < rules.minPrizes)
            continue;
        for (Standing* s : {&bird.byCoefficient, &bird.byPoints})
            while (s->working.size() < raceCount)
                s->working << notBasketed(static_cast<int>(s->working.size()), work.at(s->working.size()));
        out.acesByCoefficient << std::move(bird.byCoefficient);
        out.acesByPoints << std::move(bird.byPoints);
    }
    rank(out.acesByCoefficient, [](const Standing& a, const Standing& b) {
        if (const int c = more(a.prizes, b.prizes))
            return c;
        return less(round3(a.value), round3(b.value));
    });
    rank(out.acesByPoints, [](const Standing& a, const Standing& b) {
        if (const int c = more(round3(a.value), round3(b.value)))
            return c;
        return more(a.prizes, b.prizes);
    });

    // Members: their nominated birds and their fastest bird in each race they had an entry in.
    struct Member {
        Standing loft;
        Standing speed;
    };
    std::map<QString, Member> members;  // by loft number
    for (int r = 0; r < raceCount; ++r) {
        const QList<Entry>& entries = races.at(r).entries;
        QHash<QString, QList<qsizetype>> byMember;  // entry indexes
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (!entries.at(i).loftNo.isEmpty())
                byMember[entries.at(i).loftNo] << i;
        for (auto it = byMember.begin(); it != byMember.end(); ++it) {
            auto [m, added] = members.try_emplace(it.key());
            Member& member = m->second;
            if (added)
                for (Standing* s : {&member.loft, &member.speed}) {
                    s->loftNo = it.key();
                    s->member = memberText(memberNames, it.key());
                }
            QList<qsizetype> own = it.value();
            std::sort(own.begin(), own.end(), [&entries](qsizetype a, qsizetype b) { return nominatedBefore(entries.at(a), entries.at(b)); });
            for (qsizetype k = 0; k < std::min<qsizetype>(2, own.size()); ++k) {
                const Placed& p = work.at(r).placed.at(own.at(k));
                WorkingLine line = lineOf(r, work.at(r), entries.at(own.at(k)).ringNo, p, p.points);
                if (p.prize) {
                    member.loft.value += p.points;
                    ++member.loft.prizes;
                    member.loft.positionSum += p.position;
                } else {
                    line.value = 0.0;
                }
                member.loft.working << line;
            }
            // The fastest bird: the best position (the first in ring order among equal speeds).
            qsizetype fastest = -1;
            for (qsizetype i : it.value()) {
                const Placed& p = work.at(r).placed.at(i);
                if (p.position > 0 && (fastest < 0 || entries.at(i).flySpeed > entries.at(fastest).flySpeed))
                    fastest = i;
            }
            ++member.speed.races;
            if (fastest < 0) {
                member.speed.working << WorkingLine{r, {}, work.at(r).figures.basketed, work.at(r).figures.prizes, 0, 0.0,
                                                    QStringLiteral("none arrived")};
            } else {
                const double speed = entries.at(fastest).flySpeed;
                member.speed.value += speed;
                member.speed.working << WorkingLine{r, entries.at(fastest).ringNo, work.at(r).figures.basketed,
                                                    work.at(r).figures.prizes, work.at(r).placed.at(fastest).position, speed, {}};
            }
        }
    }
    for (auto& [loftNo, member] : members) {
        member.speed.value /= member.speed.races;
        out.lofts << std::move(member.loft);
        out.averageSpeed << std::move(member.speed);
    }
    rank(out.lofts, [](const Standing& a, const Standing& b) {
        if (const int c = more(round3(a.value), round3(b.value)))
            return c;
        if (const int c = more(a.prizes, b.prizes))
            return c;
        return less(a.positionSum, b.positionSum);
    });
    rank(out.averageSpeed, [](const Standing& a, const Standing& b) { return more(round3(a.value), round3(b.value)); });
    return out;
}

Tables computeSeason(const TdmZAVR& dm, const Rules& rules, const QList<SeasonRace>& races)
{
    if (const QString error = rulesError(rules); !error.isEmpty())
        throw CorvelError(error);
    const QList<RaceEntries> entries = loadEntries(dm, races);
    QSet<QString> loftNos;
    for (const RaceEntries& race : entries)
        for (const Entry& e : race.entries)
            if (!e.loftNo.isEmpty())
                loftNos.insert(e.loftNo);
    const QStringList wanted(loftNos.begin(), loftNos.end());
    const LoftNameLookup lookup(dm, wanted);
    QHash<QString, QString> names;
    for (const QString& loftNo : wanted)
        names.insert(loftNo, lookup.name(loftNo));
    return computeTables(rules, entries, names);
}

TableRows tableRows(const Tables& tables, Table which)
{
    TableRows out;
    switch (which) {
    case Table::AcesByCoefficient:
        out.fields = {QStringLiteral("Position"), QStringLiteral("Member"), QStringLiteral("Ring"), QStringLiteral("Prizes"),
                      QStringLiteral("Coefficient")};
        for (const SeasonRace& race : tables.races)
            out.fields << race.title();
        break;
    case Table::AcesByPoints:
        out.fields = {QStringLiteral("Position"), QStringLiteral("Member"), QStringLiteral("Ring"), QStringLiteral("Prizes"),
                      QStringLiteral("Points")};
        break;
    case Table::Lofts:
        out.fields = {QStringLiteral("Position"), QStringLiteral("Member"), QStringLiteral("Prizes"), QStringLiteral("Points")};
        break;
    case Table::AverageSpeed:
        out.fields = {QStringLiteral("Position"), QStringLiteral("Member"), QStringLiteral("Races"), QStringLiteral("Speed")};
        break;
    }
    const QList<Standing>& standings = tables.table(which);
    out.rows.reserve(standings.size());
    for (const Standing& s : standings) {
        QVariantList row;
        switch (which) {
        case Table::AcesByCoefficient:
            row = {s.position, s.member, s.ringNo, s.prizes, round3(s.value)};
            for (const std::optional<double>& c : s.perRace)
                row << (c ? QVariant(round3(*c)) : QVariant());
            break;
        case Table::AcesByPoints:
            row = {s.position, s.member, s.ringNo, s.prizes, round3(s.value)};
            break;
        case Table::Lofts:
            row = {s.position, s.member, s.prizes, round3(s.value)};
            break;
        case Table::AverageSpeed:
            row = {s.position, s.member, s.races, round3(s.value)};
            break;
        }
        out.rows << row;
    }
    return out;
}

TableRows workingRows(const Tables& tables, Table which, int row)
{
    TableRows out;
    out.fields = {QStringLiteral("Race"), QStringLiteral("Ring"), QStringLiteral("N"), QStringLiteral("P"),
                  QStringLiteral("Position"), QStringLiteral("Value"), QStringLiteral("Note")};
    const QList<Standing>& standings = tables.table(which);
    if (row < 0 || row >= standings.size())
        return out;
    for (const WorkingLine& line : standings.at(row).working)
        out.rows << QVariantList{tables.races.at(line.race).title(), line.ringNo, line.basketed, line.prizes,
                                 line.position > 0 ? QVariant(line.position) : QVariant(),
                                 line.value ? QVariant(round3(*line.value)) : QVariant(), line.note};
    return out;
}

QString cellText(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.typeId() == QMetaType::Double)
        return number3(value.toDouble());
    return value.toString();
}

QByteArray csvText(const TableRows& rows)
{
    QList<QStringList> lines;
    lines.reserve(rows.rows.size());
    for (const QVariantList& row : rows.rows) {
        QStringList line;
        for (const QVariant& v : row)
            line << cellText(v);
        lines << line;
    }
    return ::csvText(rows.fields, lines);
}

}  // namespace Season
