#include "SeasonClub.h"

// Race X1, 2026-05-02: N = 8, P = ceil(8 / 3) = 3, divided by min(8, 6) = 6 (the cap bites).
//   A1 1200      p 1  prize  coefficient 1 x 1000 / 6 = 166.667  points (3 + 1 - 1) / 3 x 100 = 100
//   B1 1200      p 1  prize  166.667                                100
//   C1 1150      p 3  prize  3 x 1000 / 6 = 500                    (3 + 1 - 3) / 3 x 100 = 33.333
//   A2 1100      p 4
//   B2 1050      p 5
//   A3 arrived without a speed: no position;  C2, D1 not arrived
//   Marking: A3 06:00, A2 06:01, A1 without a time (after them): Anna's nominated birds are A3, A2.
// Race X2, 2026-05-16: N = 6, P = 2, divided by 6.
//   C1 1300.0004 and A1 1299.9996 both round to 1300.000: p 1, prize, 166.667, 100 points each
//   B1 1250 p 3, A2 1100 p 4, C2 900 p 5; D1 not arrived
//   Marking: A1 06:00, A2 06:05.
// Race X3, 2026-05-30: N = 5, P = 2, divided by 5.
//   B2 1400 p 1 prize 200.000, 100 points;  A1 1350 p 2 prize 400.000, (2 + 1 - 2) / 2 x 100 = 50
//   B1 1300 p 3, C1 1200 p 4; D1 not arrived
//
// Ace pigeons by coefficient (prizes more first, then coefficient sum lower first):
//   1 A1 3 prizes 166.667 + 166.667 + 400 = 733.333;  2 C1 2 prizes 500 + 166.667 = 666.667;
//   3 B1 1 prize 166.667;  4 B2 1 prize 200.000
// Ace pigeons by points: 1 A1 250;  2 C1 133.333;  3 B1 100 and 3 B2 100 (shared)
// Loft championship (nominated birds):
//   Bert  X1 B1 100 + B2 0, X2 B1 0, X3 B1 0 + B2 100  = 200, 2 prizes
//   Anna  X1 A3 0 + A2 0, X2 A1 100 + A2 0, X3 A1 50  = 150, 2 prizes
//   Cor   X1 C1 33.333 + C2 0, X2 C1 100 + C2 0, X3 C1 0 = 133.333, 2 prizes
//   Dirk  0
// Average speed (fastest bird of each race with an entry):
//   Anna (1200 + 1299.9996 + 1350) / 3 = 1283.3332 -> 1283.333
//   Bert (1200 + 1250 + 1400) / 3 = 1283.3333... -> 1283.333 (shared with Anna)
//   Cor  (1150 + 1300.0004 + 1200) / 3 = 1216.6668 -> 1216.667
//   Dirk (0 + 0 + 0) / 3 = 0
void addSeasonClub(TestDatabase& t)
{
    const QList<std::pair<const char*, const char*>> members = {{"01", "Anna"}, {"02", "Bert"}, {"03", "Cor"}, {"04", "Dirk"}};
    for (const auto& [loftNo, name] : members)
        t.run(QStringLiteral("INSERT INTO ZAVR_LoftData (LoftNo, LoftName) VALUES (?, ?)"),
              {QString::fromLatin1(loftNo), QString::fromLatin1(name)});
    const QList<std::pair<const char*, const char*>> pigeons = {{"01", "A1"}, {"01", "A2"}, {"01", "A3"}, {"02", "B1"},
                                                                {"02", "B2"}, {"03", "C1"}, {"03", "C2"}, {"04", "D1"}};
    for (const auto& [loftNo, ring] : pigeons)
        t.run(QStringLiteral("INSERT INTO ZAVR_PigData (LoftNo, PRingNo, RCountry, RYear, RRegLetter, RRegNumber) "
                             "VALUES (?, ?, 'SC', '26', 'X', ?)"),
              {QString::fromLatin1(loftNo), QString::fromLatin1(ring), QString::fromLatin1(ring)});
    for (const char* race : {"2026-05-02", "2026-05-16", "2026-05-30"}) {
        const QString date = QString::fromLatin1(race);
        const QString code = date == QLatin1String("2026-05-02") ? QStringLiteral("X1")
                             : date == QLatin1String("2026-05-16") ? QStringLiteral("X2")
                                                                   : QStringLiteral("X3");
        t.run(QStringLiteral("INSERT INTO ZAVR_RaceData (ClubID, LiberCode, LiberSite, LiberDate, LiberTime) "
                             "VALUES ('SC', ?, ?, ?, '08:00:00')"),
              {code, QStringLiteral("Site ") + code, date + QStringLiteral(" 00:00:00")});
    }
    struct Entry {
        const char* code;
        const char* date;
        const char* ring;
        QVariant speed;   // null: not arrived
        QVariant marked;  // null: no marking time
    };
    const QVariant none;
    const QList<Entry> entries = {
        {"X1", "2026-05-02", "A1", 1200.0, none},
        {"X1", "2026-05-02", "A2", 1100.0, QStringLiteral("2026-05-01 06:01:00")},
        {"X1", "2026-05-02", "A3", 0.0, QStringLiteral("2026-05-01 06:00:00")},
        {"X1", "2026-05-02", "B1", 1200.0, QStringLiteral("2026-05-01 06:10:00")},
        {"X1", "2026-05-02", "B2", 1050.0, QStringLiteral("2026-05-01 06:11:00")},
        {"X1", "2026-05-02", "C1", 1150.0, QStringLiteral("2026-05-01 06:20:00")},
        {"X1", "2026-05-02", "C2", none, QStringLiteral("2026-05-01 06:21:00")},
        {"X1", "2026-05-02", "D1", none, QStringLiteral("2026-05-01 06:30:00")},
        {"X2", "2026-05-16", "A1", 1299.9996, QStringLiteral("2026-05-15 06:00:00")},
        {"X2", "2026-05-16", "A2", 1100.0, QStringLiteral("2026-05-15 06:05:00")},
        {"X2", "2026-05-16", "B1", 1250.0, QStringLiteral("2026-05-15 06:10:00")},
        {"X2", "2026-05-16", "C1", 1300.0004, QStringLiteral("2026-05-15 06:20:00")},
        {"X2", "2026-05-16", "C2", 900.0, QStringLiteral("2026-05-15 06:21:00")},
        {"X2", "2026-05-16", "D1", none, QStringLiteral("2026-05-15 06:30:00")},
        {"X3", "2026-05-30", "A1", 1350.0, QStringLiteral("2026-05-29 06:00:00")},
        {"X3", "2026-05-30", "B1", 1300.0, QStringLiteral("2026-05-29 06:10:00")},
        {"X3", "2026-05-30", "B2", 1400.0, QStringLiteral("2026-05-29 06:11:00")},
        {"X3", "2026-05-30", "C1", 1200.0, QStringLiteral("2026-05-29 06:20:00")},
        {"X3", "2026-05-30", "D1", none, QStringLiteral("2026-05-29 06:30:00")},
    };
    for (const Entry& e : entries) {
        const QString date = QString::fromLatin1(e.date);
        const QVariant backTime = e.speed.isNull() ? QVariant() : QVariant(date + QStringLiteral(" 10:00:00"));
        t.run(QStringLiteral("INSERT INTO ZAVR_PigRaceData (ClubID, LiberCode, LiberDate, PRingNo, BackTime, FlySpeed, MarkedTime) "
                             "VALUES ('SC', ?, ?, ?, ?, ?, ?)"),
              {QString::fromLatin1(e.code), date + QStringLiteral(" 00:00:00"), QString::fromLatin1(e.ring), backTime, e.speed,
               e.marked});
    }
}

Season::Definition handWorkedSeason()
{
    Season::Definition season;
    season.name = QStringLiteral("Spring 2026");
    season.year = 2026;
    season.rules = Season::Rules{3, 6, 1};
    season.races = {{QStringLiteral("X1"), QDate(2026, 5, 2)},
                    {QStringLiteral("X2"), QDate(2026, 5, 16)},
                    {QStringLiteral("X3"), QDate(2026, 5, 30)}};
    return season;
}
