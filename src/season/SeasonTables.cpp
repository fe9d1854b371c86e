/*
 * Ranks a season's pigeons and members from their race entries into four tables. loadEntries reads
 * each race's entries in ring order and maps each ring to a loft. computeTables places every race
 * with placeRace, then sums prizes, coefficients and points per ring for the two ace tables. Per
 * loft, it sums the points of the two first-marked birds for the loft table and averages the
 * fastest placed bird's speed for the average-speed table. Each table is sorted and numbered by
 * rank on values rounded with round3. The returned Tables keep races, figures, placings and
 * entries indexed alike; Standings refer to entries by race and entry index, which tableRows and
 * workingRows resolve for display and export.
 */
#include "SeasonTables.h"

#include "CorvelError.h"
#include "CsvText.h"
#include "DisplayRules.h"
#include "Formats.h"
#include "TdmZAVR.h"

#include <QCoreApplication>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace Season {
namespace {

// Places the entries of one race: its figures and one placing per entry.
RaceFigures placeRace(const Rules& rules, const RaceEntries& race, QList<Placing>& placings)
{
    // For example, 10 entries with ratio 4 give (10 + 3) / 4 = 3 prizes, the division rounding up.
    // With cap 0 the coefficient divisor is the number basketed; otherwise it is the smaller of
    // that number and the cap.
    RaceFigures figures;
    const auto n = static_cast<int>(race.entries.size());
    figures.basketed = n;
    figures.prizes = (n + rules.prizeRatio - 1) / rules.prizeRatio;
    const int divisor = rules.cap == 0 ? n : std::min(n, rules.cap);
    // Position: 1 + the number of ranked entries with a higher rounded speed.
    std::vector<double> keys;
    keys.reserve(static_cast<size_t>(n));
    for (const Entry& e : race.entries)
        if (e.arrived && e.flySpeed > 0.0)
            keys.push_back(round3(e.flySpeed));
    std::sort(keys.begin(), keys.end(), std::greater<double>());
    placings.clear();
    placings.reserve(n);
    for (const Entry& e : race.entries) {
        Placing p;
        if (e.arrived && e.flySpeed > 0.0) {
            const double key = round3(e.flySpeed);
            // lower_bound on the descending keys counts the keys strictly higher, so keys 1200.5,
            // 1200.5 and 1100 give positions 1, 1 and 3. Equal rounded speeds at the last prize
            // position all win, so more entries than figures.prizes can have a prize.
            p.position = static_cast<int>(std::lower_bound(keys.begin(), keys.end(), key, std::greater<double>()) - keys.begin()) + 1;
            p.prize = p.position <= figures.prizes;
            if (p.prize) {
                // With 3 prizes from 10 basketed, position 3 gets coefficient 3 × 1000 / 10 = 300
                // and points (3 + 1 − 3) × 100 / 3 = 33.333, while position 1 gets 100 points.
                p.coefficient = p.position * 1000.0 / divisor;
                p.points = (figures.prizes + 1 - p.position) * 100.0 / figures.prizes;
            }
        }
        placings << p;
    }
    return figures;
}

QString memberText(const QHash<QString, QString>& names, const QString& loftNo)
{
    // The loft number stands in when no name is known; an entry whose ring is not in the register
    // has an empty loft number and so shows empty.
    const QString name = names.value(loftNo);
    return name.isEmpty() ? loftNo : name;
}

// Sorts a table by `before` (on rounded keys), the rows of equal keys by member and ring, and
// numbers the positions: equal keys share one, and the next is skipped.
void rank(QList<Standing>& table, const std::function<int(const Standing&, const Standing&)>& compareKeys)
{
    // The final tie-breakers on member, loft and ring make the order independent of the input
    // order.
    std::sort(table.begin(), table.end(), [&compareKeys](const Standing& a, const Standing& b) {
        if (const int c = compareKeys(a, b); c != 0)
            return c < 0;
        if (a.member != b.member)
            return a.member < b.member;
        if (a.loftNo != b.loftNo)
            return a.loftNo < b.loftNo;
        return a.ringNo < b.ringNo;
    });
    // The position is 1 + the index unless the keys equal the row above: keys 10, 8, 8, 5 give
    // positions 1, 2, 2, 4.
    for (qsizetype i = 0; i < table.size(); ++i)
        table[i].position = i > 0 && compareKeys(table.at(i - 1), table.at(i)) == 0 ? table.at(i - 1).position
                                                                                    : static_cast<int>(i) + 1;
}

// -1 when a comes first, 1 when b does, 0 when they share.
template <typename T>
int more(T a, T b)
{
    // more(5, 3) is −1, so the larger comes first; less reverses this, so the smaller comes first.
    return a > b ? -1 : (a < b ? 1 : 0);
}
template <typename T>
int less(T a, T b)
{
    return -more(a, b);
}

// A marking time as a text that sorts in time order: the storage form "YYYY-MM-DD HH:MM:SS" as it
// stands (reading a moment from text costs far more than comparing texts), any other readable
// form brought to it; empty for none.
QString markingKey(const QString& stored)
{
    // Used only after the length check, so every position it reads exists.
    auto digitsAt = [&stored](std::initializer_list<int> positions) {
        for (int p : positions)
            if (!stored.at(p).isDigit())
                return false;
        return true;
    };
    if (stored.size() == 19 && stored.at(4) == QLatin1Char('-') && stored.at(7) == QLatin1Char('-') &&
        stored.at(10) == QLatin1Char(' ') && stored.at(13) == QLatin1Char(':') && stored.at(16) == QLatin1Char(':') &&
        digitsAt({0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18}))
        return stored;
    // Other forms go through Formats and come back in the storage form; an unreadable one gives
    // the empty key and so sorts after the marked entries.
    const QDateTime moment = Formats::fromDbDateTime(stored);
    return moment.isValid() ? Formats::toDbDateTime(moment) : QString();
}

// A member's entries of one race (given in ring order) in marking order: by marking time, the
// entries without one after the others, then by ring number.
void inMarkingOrder(const QList<Entry>& entries, QList<int>& own)
{
    if (own.size() < 2)
        return;
    std::vector<std::pair<QString, int>> keys;
    keys.reserve(static_cast<size_t>(own.size()));
    for (int i : own)
        keys.emplace_back(markingKey(entries.at(i).markedTime), i);
    // stable_sort keeps equal keys, the empty ones included, in the ring order that `own` came in.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        if (a.first.isEmpty() != b.first.isEmpty())
            return b.first.isEmpty();
        return a.first < b.first;
    });
    for (size_t k = 0; k < keys.size(); ++k)
        own[static_cast<qsizetype>(k)] = keys[k].second;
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
    // −0.0 compares equal to 0.0, so a tiny negative prints as "0.000", never "-0.000".
    return QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', 3);
}

QList<RaceEntries> loadEntries(const TdmZAVR& dm, const QList<SeasonRace>& races)
{
    // Joining each entry to the register in the statement costs a look-up per entry; the register
    // read once costs one pass.
    QHash<QString, QString> members;
    {
        // This maps ring to loft; a ring not in the register later maps to an empty loft number.
        QSqlQuery q = dm.exec(QStringLiteral("SELECT PRingNo, LoftNo FROM ZAVR_PigData"));
        while (q.next())
            members.insert(q.value(0).toString(), q.value(1).toString());
    }
    QList<RaceEntries> all;
    all.reserve(races.size());
    for (const SeasonRace& race : races) {
        // ORDER BY PRingNo gives the ring order that the ties in inMarkingOrder and in the
        // fastest-bird choice depend on. date() on both sides matches the day whatever time is
        // stored, and a set BackTime marks an arrival.
        QSqlQuery q = dm.exec(QStringLiteral("SELECT PRingNo, MarkedTime, BackTime IS NOT NULL, FlySpeed FROM ZAVR_PigRaceData "
                                             "WHERE LiberCode = ? AND date(LiberDate) = date(?) ORDER BY PRingNo"),
                              {race.liberCode, Formats::toDbMidnight(race.liberDate)});
        RaceEntries read{race, {}};
        while (q.next()) {
            Entry e;
            e.ringNo = q.value(0).toString();
            e.loftNo = members.value(e.ringNo);
            e.markedTime = q.value(1).toString();
            e.arrived = q.value(2).toInt() != 0;
            e.flySpeed = q.value(3).toDouble();  // 0 for null
            read.entries << std::move(e);
        }
        all << std::move(read);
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
    // This is a linear search over AllTables; an unknown key gives nothing.
    for (Table t : AllTables)
        if (tableKey(t) == key)
            return t;
    return std::nullopt;
}

QString tableTitle(Table table)
{
    switch (table) {
    case Table::AcesByCoefficient:
        return QCoreApplication::translate("Season", "Ace pigeons by coefficient");
    case Table::AcesByPoints:
        return QCoreApplication::translate("Season", "Ace pigeons by points");
    case Table::Lofts:
        return QCoreApplication::translate("Season", "Loft championship");
    case Table::AverageSpeed:
        return QCoreApplication::translate("Season", "Average speed");
    }
    return {};
}

const QList<Standing>& Tables::table(Table which) const
{
    // Any value not listed falls through to the average-speed table.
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

Tables computeTables(const Rules& rules, QList<RaceEntries> races, const QHash<QString, QString>& memberNames)
{
    // placeRace divides by prizeRatio, so the rules are checked before any race is placed.
    if (const QString error = rulesError(rules); !error.isEmpty())
        throw CorvelError(error);
    Tables out;
    const auto raceCount = static_cast<int>(races.size());
    // races, placings and figures are appended together, so index r means the same race in all
    // three.
    for (const RaceEntries& race : races) {
        out.races << race.race;
        out.placings << QList<Placing>();
        out.figures << placeRace(rules, race, out.placings.last());
    }

    // Pigeons: the prizes of every race. Only the aces get their race-by-race columns.
    struct Bird {
        // The pointer points into `races`, which is not changed while birds are used and is moved
        // into out.entries only at the end.
        const Entry* first = nullptr;  // the pigeon's first entry (its ring and member)
        int prizes = 0;
        double coefficients = 0.0;
        double points = 0.0;
        QList<EntryRef> entries;
    };
    std::vector<Bird> birds;
    QHash<QString, qsizetype> birdIndex;
    // A pigeon is identified by its ring number; its loft and member come from its first entry in
    // the order the races are given.
    for (int r = 0; r < raceCount; ++r) {
        const QList<Entry>& entries = races.at(r).entries;
        const QList<Placing>& placings = out.placings.at(r);
        for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
            const Entry& e = entries.at(i);
            auto found = birdIndex.constFind(e.ringNo);
            if (found == birdIndex.constEnd()) {
                found = birdIndex.insert(e.ringNo, static_cast<qsizetype>(birds.size()));
                birds.push_back(Bird{&e, 0, 0.0, 0.0, {}});
            }
            Bird& bird = birds[static_cast<size_t>(*found)];
            bird.entries << EntryRef{r, i};
            const Placing& p = placings.at(i);
            if (p.prize) {
                ++bird.prizes;
                bird.coefficients += p.coefficient;
                bird.points += p.points;
            }
        }
    }
    for (const Bird& bird : birds) {
        // minPrizes is at least 1, so a pigeon without any prize never stands in an ace table.
        if (bird.prizes < rules.minPrizes)
            continue;
        Standing ace;
        ace.loftNo = bird.first->loftNo;
        ace.member = memberText(memberNames, ace.loftNo);
        ace.ringNo = bird.first->ringNo;
        ace.prizes = bird.prizes;
        ace.entries = bird.entries;
        ace.value = bird.coefficients;
        out.acesByCoefficient << ace;
        ace.value = bird.points;
        out.acesByPoints << std::move(ace);
    }
    // Coefficient aces come with more prizes first, then with the lower coefficient sum.
    rank(out.acesByCoefficient, [](const Standing& a, const Standing& b) {
        if (const int c = more(a.prizes, b.prizes))
            return c;
        return less(round3(a.value), round3(b.value));
    });
    // Points aces come with more points first, then with more prizes.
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
    // The map keeps one Member per loft across all races.
    std::map<QString, Member> members;  // by loft number
    for (int r = 0; r < raceCount; ++r) {
        const QList<Entry>& entries = races.at(r).entries;
        const QList<Placing>& placings = out.placings.at(r);
        QHash<QString, QList<int>> byMember;  // entry indexes
        // Entries with an empty loft number, as for a ring not in the register, count for no
        // member.
        for (int i = 0; i < static_cast<int>(entries.size()); ++i)
            if (!entries.at(i).loftNo.isEmpty())
                byMember[entries.at(i).loftNo] << i;
        for (auto it = byMember.begin(); it != byMember.end(); ++it) {
            auto [m, added] = members.try_emplace(it.key());
            Member& member = m->second;
            // A member's loft number and name are set on both of its standings once, when it is
            // first met.
            if (added)
                for (Standing* s : {&member.loft, &member.speed}) {
                    s->loftNo = it.key();
                    s->member = memberText(memberNames, it.key());
                }
            // it.value() keeps ring order for the fastest-bird choice below, while own is
            // reordered by marking time.
            QList<int> own = it.value();  // in ring order, as the entries are
            inMarkingOrder(entries, own);
            // The first two birds marked are the nominated ones. Both are listed even without a
            // prize, but only prize winners add points, a prize and their position.
            for (qsizetype k = 0; k < std::min<qsizetype>(2, own.size()); ++k) {
                const Placing& p = placings.at(own.at(k));
                member.loft.entries << EntryRef{r, own.at(k)};
                if (p.prize) {
                    member.loft.value += p.points;
                    ++member.loft.prizes;
                    member.loft.positionSum += p.position;
                }
            }
            // The fastest bird (the first in ring order among equal speeds).
            int fastest = -1;
            for (int i : it.value())
                if (placings.at(i).position > 0 && (fastest < 0 || entries.at(i).flySpeed > entries.at(fastest).flySpeed))
                    fastest = i;
            // Every race with an entry counts, even one with no placed bird; such a race adds
            // speed 0 and entry −1, so 1200 in one race and none placed in another averages 600.
            ++member.speed.races;
            member.speed.entries << EntryRef{r, fastest};
            if (fastest >= 0)
                member.speed.value += entries.at(fastest).flySpeed;
        }
    }
    for (auto& [loftNo, member] : members) {
        // races is at least 1 for every member, because a member is created only in a race where
        // it has entries.
        member.speed.value /= member.speed.races;
        out.lofts << std::move(member.loft);
        out.averageSpeed << std::move(member.speed);
    }
    // Lofts rank by more points, then more prizes, then the lower sum of positions.
    rank(out.lofts, [](const Standing& a, const Standing& b) {
        if (const int c = more(round3(a.value), round3(b.value)))
            return c;
        if (const int c = more(a.prizes, b.prizes))
            return c;
        return less(a.positionSum, b.positionSum);
    });
    rank(out.averageSpeed, [](const Standing& a, const Standing& b) { return more(round3(a.value), round3(b.value)); });
    // The entries are kept so that workingRows can show each entry's ring and speed.
    out.entries = std::move(races);
    return out;
}

Tables computeSeason(const TdmZAVR& dm, const Rules& rules, const QList<SeasonRace>& races)
{
    // The rules are checked before loading, so invalid rules cost no database reads.
    if (const QString error = rulesError(rules); !error.isEmpty())
        throw CorvelError(error);
    QList<RaceEntries> entries = loadEntries(dm, races);
    // Only the loft numbers that have entries are looked up, once each.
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
    return computeTables(rules, std::move(entries), names);
}

TableRows tableRows(const Tables& tables, Table which)
{
    TableRows out;
    switch (which) {
    case Table::AcesByCoefficient:
        out.fields = {QStringLiteral("Position"), QStringLiteral("Member"), QStringLiteral("Ring"), QStringLiteral("Prizes"),
                      QStringLiteral("Coefficient")};
        // There is one extra column per race, titled by SeasonRace::title, in the season's race
        // order.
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
            // The coefficient won in each race; empty where the pigeon won none.
            row.resize(row.size() + tables.races.size());
            for (const EntryRef& ref : s.entries)
                if (const Placing& p = tables.placings.at(ref.race).at(ref.entry); p.prize)
                    row[5 + ref.race] = round3(p.coefficient);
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
    // A row out of range gives the field names with no rows.
    if (row < 0 || row >= standings.size())
        return out;
    const Standing& standing = standings.at(row);
    auto line = [&tables, which](const EntryRef& ref) {
        const RaceFigures& figures = tables.figures.at(ref.race);
        // The cells are race title, ring, number basketed (N), prizes (P), position, value and
        // note; position and value stay null unless set below.
        QVariantList cells{tables.races.at(ref.race).title(), QString(), figures.basketed, figures.prizes, QVariant(), QVariant(),
                           QString()};
        // Entry −1 is an average-speed race in which none of the member's birds was placed.
        if (ref.entry < 0) {
            cells[5] = 0.0;
            cells[6] = QStringLiteral("none arrived");
            return cells;
        }
        const Entry& e = tables.entries.at(ref.race).entries.at(ref.entry);
        const Placing& p = tables.placings.at(ref.race).at(ref.entry);
        cells[1] = e.ringNo;
        if (p.position > 0)
            cells[4] = p.position;
        if (which == Table::AverageSpeed) {
            cells[5] = round3(e.flySpeed);
            return cells;
        }
        if (p.prize)
            cells[5] = round3(which == Table::AcesByCoefficient ? p.coefficient : p.points);
        else {
            if (which == Table::Lofts)
                cells[5] = 0.0;  // a nominated bird without a prize scores 0
            // Position 0 means never placed; a placed entry beyond the prizes gets "no prize".
            cells[6] = p.position == 0 ? QStringLiteral("not placed") : QStringLiteral("no prize");
        }
        return cells;
    };
    if (which == Table::AcesByCoefficient || which == Table::AcesByPoints) {
        // Every race of the season, the ones the pigeon was not basketed for included.
        qsizetype next = 0;
        // standing.entries were added race by race, so one pass through them beside the races
        // fills the gaps with "not basketed" rows.
        for (int r = 0; r < tables.races.size(); ++r) {
            if (next < standing.entries.size() && standing.entries.at(next).race == r) {
                out.rows << line(standing.entries.at(next++));
                continue;
            }
            const RaceFigures& figures = tables.figures.at(r);
            out.rows << QVariantList{tables.races.at(r).title(), QString(), figures.basketed, figures.prizes, QVariant(), QVariant(),
                                     QStringLiteral("not basketed")};
        }
        return out;
    }
    // Loft rows list each nominated bird, and average-speed rows list one line per race with an
    // entry.
    for (const EntryRef& ref : standing.entries)
        out.rows << line(ref);
    return out;
}

QString cellText(const QVariant& value)
{
    // Null and invalid values give empty text; doubles print with three decimals through number3.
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
    // The field names become the header row, followed by the cell texts.
    return ::csvText(rows.fields, lines);
}

}  // namespace Season
