/*
 * Checks how loft-to-liberation-point distances are stored, recomputed when the club's
 * DistanceModel changes, and shown on a loft's distance card. The StoredDistances fixture seeds
 * one club, three points and four lofts, with a zero distance row for each point and loft except
 * 2B/NOROW. It then runs LoftDistUpdate for both raced points, so the table holds today's
 * club-formula distances. Tests switch the model with setModel and call recomputeStoredDistances
 * or loftDistanceCard. They compare the results with Vincenty's ellipsoid metres, computed here
 * from the same coordinate texts.
 */
#include "Coordinates.h"
#include "CorvelError.h"
#include "LoftDistances.h"
#include "StoredDistances.h"
#include "TestDatabase.h"
#include "Vincenty.h"

#include <gtest/gtest.h>

namespace {

// Turns a coordinate text into degrees. A text ParseCoordinate refuses fails the current test and
// yields 0.
double degrees(const QString& text)
{
    double value = 0;
    EXPECT_TRUE(ParseCoordinate(text, value)) << text.toStdString();
    return value;
}

// The ellipsoid's metres between two places given as coordinate texts, by Vincenty's formula.
double vincentyBetween(const QString& lon1, const QString& lat1, const QString& lon2, const QString& lat2)
{
    // vincentyMetres takes latitude before longitude, so the arguments are swapped from this
    // helper's lon, lat order.
    return vincentyMetres(degrees(lat1), degrees(lon1), degrees(lat2), degrees(lon2));
}

// Loft L1 sits at these coordinates. NOROW and HAND reuse the latitude, and NOROW pairs it with
// Tielt's longitude.
const QString DeinzeLon = QStringLiteral("E003'31:42.10");
const QString DeinzeLat = QStringLiteral("N050'59:12.40");
const QString TieltLon = QStringLiteral("E003'19:38.55");
const QString TieltLat = QStringLiteral("N050'59:58.20");
const QString NoyonLon = QStringLiteral("E002'59:50");
const QString NoyonLat = QStringLiteral("N049'34:50");
const QString OrleansLon = QStringLiteral("E001'54:00");
const QString OrleansLat = QStringLiteral("N047'54:00");

// A club in metres mode: point 1A (Noyon) raced twice, the earlier race from other coordinates;
// point 2B (Orleans) raced once; point 3C never raced. Lofts L1 and L2 with coordinates, HAND
// without a longitude and a distance typed by hand, NOROW without a row for 2B. Every distance as
// today's update leaves it (the club formula, from each point's latest race).
class StoredDistances : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Mode 0 with DistanceModel 0: metres mode with the club formula.
        t.run(QStringLiteral("INSERT INTO ZAVR_ClubData (ClubID, ClubName, Mode, DistanceModel) VALUES ('C1', 'North', 0, 0)"));
        // Tours (3C) carries its own coordinates but has no race. The card falls back to these
        // coordinates for it.
        t.run(QStringLiteral("INSERT INTO ZAVR_LiberateSite VALUES ('1A', 'Noyon', 'NOY', ?, ?), ('2B', 'Orleans', 'ORL', ?, ?), "
                             "('3C', 'Tours', 'TRS', 'E000''41:00', 'N047''23:00')"),
              {NoyonLon, NoyonLat, OrleansLon, OrleansLat});
        // Point 1A's May race has other coordinates. The June race is the latest, and distances
        // must come from it.
        t.run(QStringLiteral("INSERT INTO ZAVR_RaceData (ClubID, LiberCode, LiberDate, LiberLon, LiberLat) VALUES "
                             "('C1', '1A', '2026-06-13 00:00:00', ?, ?), ('C1', '1A', '2026-05-02 00:00:00', 'E001''00:00', 'N049''00:00'), "
                             "('C1', '2B', '2026-06-27 00:00:00', ?, ?)"),
              {NoyonLon, NoyonLat, OrleansLon, OrleansLat});
        // HAND has no longitude, so no distance can be computed for it.
        t.run(QStringLiteral("INSERT INTO ZAVR_LoftData (LoftNo, LoftName, LoftLon, LoftLat) VALUES "
                             "('L1', 'Peeters', ?, ?), ('L2', 'Janssens', ?, ?), ('HAND', 'Maes', NULL, ?), ('NOROW', 'Jacobs', ?, ?)"),
              {DeinzeLon, DeinzeLat, TieltLon, TieltLat, DeinzeLat, TieltLon, DeinzeLat});
        // Every point is crossed with every loft, at zero, except 2B with NOROW: 3 × 4 − 1 = 11
        // rows.
        t.run(QStringLiteral("INSERT INTO ZAVR_LoftLibPointDist (LiberCode, LoftNo, Miles, Yards) SELECT p.LiberCode, l.LoftNo, 0, 0 "
                             "FROM ZAVR_LiberateSite p, ZAVR_LoftData l WHERE NOT (p.LiberCode = '2B' AND l.LoftNo = 'NOROW')"));
        // HAND's distance typed by hand; every computation below must keep it.
        t.run(QStringLiteral("UPDATE ZAVR_LoftLibPointDist SET Miles = 9, Yards = 9999 WHERE LoftNo = 'HAND'"));
        // One update per raced point. 3C never raced, so its rows stay at zero.
        LoftDistUpdate(t.dm(), RaceKey{QStringLiteral("C1"), QStringLiteral("1A"), QDate(2026, 6, 13)});
        LoftDistUpdate(t.dm(), RaceKey{QStringLiteral("C1"), QStringLiteral("2B"), QDate(2026, 6, 27)});
    }

    // There is only club C1, so updating every club row switches its model.
    void setModel(int model) { t.run(QStringLiteral("UPDATE ZAVR_ClubData SET DistanceModel = ?"), {model}); }
    // Ordered by point and loft, so two snapshots can be compared element by element.
    QStringList allDistances()
    {
        return rows(t.dm(), QStringLiteral("SELECT LiberCode, LoftNo, Miles, Yards FROM ZAVR_LoftLibPointDist ORDER BY LiberCode, LoftNo"));
    }
    // A missing row gives a null value, which toInt turns into 0.
    int yards(const char* code, const char* loftNo)
    {
        return t.dm()
            .scalar(QStringLiteral("SELECT Yards FROM ZAVR_LoftLibPointDist WHERE LiberCode = ? AND LoftNo = ?"),
                    {QString::fromLatin1(code), QString::fromLatin1(loftNo)})
            .toInt();
    }

    TestDatabase t;
};

TEST(LoftDistUpdateByModel, StoresTheEllipsoidsDistanceInTheClubsUnits)
{
    // The documented example: 132,771 m by the club formula, 132,683.65 m on the ellipsoid
    // (Vincenty), so 82 miles and 145,103 yards in yards mode.
    for (const auto& [mode, miles, yards] : {std::tuple{0, 132, 132683}, std::tuple{1, 82, 145103}}) {
        SCOPED_TRACE(mode);
        TestDatabase t;
        // DistanceModel 1 selects the ellipsoid.
        t.run(QStringLiteral("INSERT INTO ZAVR_ClubData (ClubID, Mode, DistanceModel) VALUES ('C1', ?, 1)"), {mode});
        t.run(QStringLiteral("INSERT INTO ZAVR_RaceData (ClubID, LiberCode, LiberDate, LiberLon, LiberLat) "
                             "VALUES ('C1', '5', '2024-06-01 00:00:00', 'E120''30:00', 'N023''30:00')"));
        t.run(QStringLiteral("INSERT INTO ZAVR_LoftData (LoftNo, LoftLon, LoftLat) VALUES ('L1', 'E121''23:24.33', 'N024''22:30.44')"));
        // No distance row exists beforehand; the update creates the loft's row.
        const LoftDistUpdateResult r = LoftDistUpdate(t.dm(), RaceKey{QStringLiteral("C1"), QStringLiteral("5"), QDate(2024, 6, 1)});
        EXPECT_EQ(r.membersUpdated, 1);
        EXPECT_EQ(rows(t.dm(), QStringLiteral("SELECT LiberCode, LoftNo, Miles, Yards FROM ZAVR_LoftLibPointDist")),
                  QStringList{QStringLiteral("5|L1|%1|%2").arg(miles).arg(yards)});
    }
}

TEST_F(StoredDistances, SwitchingToTheEllipsoidAndBackGivesTodaysDistancesExactly)
{
    const QStringList today = allDistances();
    setModel(1);
    std::vector<std::pair<int, int>> progress;
    // The callback receives points done and points in all. Returning true lets the recomputation
    // go on.
    const DistanceRecomputeResult r = recomputeStoredDistances(t.dm(), [&progress](int done, int total) {
        progress.emplace_back(done, total);
        return true;
    });
    EXPECT_FALSE(r.cancelled);
    EXPECT_EQ(r.points, 2);
    EXPECT_EQ(r.rowsWritten, 6);  // three lofts with a longitude, two points
    EXPECT_TRUE(r.messages.isEmpty());
    // Called once before the first point and once after each point.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));

    // Every computed distance is the ellipsoid's, from the latest race of each point, and differs
    // from today's; the never-raced point and the hand-typed distances stay.
    struct Expected {
        const char* code;
        const char* loftNo;
        double metres;
    };
    // Expected metres for each loft that has a longitude, from each point's latest race
    // coordinates.
    for (const Expected& e : {Expected{"1A", "L1", vincentyBetween(DeinzeLon, DeinzeLat, NoyonLon, NoyonLat)},
                              Expected{"1A", "L2", vincentyBetween(TieltLon, TieltLat, NoyonLon, NoyonLat)},
                              Expected{"1A", "NOROW", vincentyBetween(TieltLon, DeinzeLat, NoyonLon, NoyonLat)},
                              Expected{"2B", "L1", vincentyBetween(DeinzeLon, DeinzeLat, OrleansLon, OrleansLat)},
                              Expected{"2B", "L2", vincentyBetween(TieltLon, TieltLat, OrleansLon, OrleansLat)},
                              Expected{"2B", "NOROW", vincentyBetween(TieltLon, DeinzeLat, OrleansLon, OrleansLat)}}) {
        // In metres mode the Yards column is whole metres, within a metre of Vincenty's value.
        const int stored = yards(e.code, e.loftNo);
        EXPECT_NEAR(stored, e.metres, 1.0) << e.code << " " << e.loftNo;
        // The expected row text: Miles is the stored metres divided by 1000, with the remainder
        // dropped.
        const QString row = QStringLiteral("%1|%2|%3|%4").arg(QLatin1String(e.code), QLatin1String(e.loftNo)).arg(stored / 1000).arg(stored);
        EXPECT_EQ(allDistances().count(row), 1);
        // Each recomputed row differs from the club-formula row stored before.
        EXPECT_FALSE(today.contains(row)) << e.code << " " << e.loftNo << ": unchanged";
    }
    // HAND has no longitude, so its hand-typed distances stay.
    EXPECT_EQ(yards("1A", "HAND"), 9999);
    EXPECT_EQ(yards("2B", "HAND"), 9999);
    // 3C has no race, so its row stays at the fixture's zero.
    EXPECT_EQ(yards("3C", "L1"), 0);

    // Back to the club formula: recomputing must reproduce exactly the rows LoftDistUpdate wrote.
    setModel(0);
    const DistanceRecomputeResult back = recomputeStoredDistances(t.dm());
    EXPECT_EQ(back.points, 2);
    EXPECT_EQ(allDistances(), today);
}

TEST_F(StoredDistances, ARecomputationThatFailsOrIsCancelledHalfWayChangesNothing)
{
    setModel(1);
    const QStringList before = allDistances();
    // The database file's path, so a second, read-only connection can open the same data.
    const QString path = t.dm().databasePath();
    struct Case {
        const char* what;
        std::function<void(TestDatabase&)> prepare;
        std::function<DistanceRecomputeResult(TestDatabase&)> run;
        bool throws;
    };
    // A recomputation with no progress callback.
    const auto plainRun = [](TestDatabase& db) { return recomputeStoredDistances(db.dm()); };
    const std::vector<Case> cases = {
        {"the second point's rows are refused",
         [](TestDatabase& db) {
             // Updates of point 2B's rows abort. The recomputation has already reached 2B after
             // 1A's rows, and those rows must not stay written either.
             db.run(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON ZAVR_LoftLibPointDist WHEN NEW.LiberCode = '2B' "
                                   "BEGIN SELECT RAISE(ABORT, 'distance refused'); END"));
         },
         plainRun, true},
        {"the user cancels after the first point", [](TestDatabase&) {},
         [](TestDatabase& db) { return recomputeStoredDistances(db.dm(), [](int done, int) { return done < 1; }); }, false},
        {"the connection may only read", [](TestDatabase&) {},
         [&path](TestDatabase&) {
             // A separate connection that may only read, so the first write throws DbError.
             TdmZAVR reader(path);
             reader.setReadOnly(true);
             EXPECT_TRUE(reader.open()) << reader.openError().toStdString();
             return recomputeStoredDistances(reader);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case adds its fault before running. The trigger is dropped after each case so the
        // next one runs without it.
        c.prepare(t);
        if (c.throws) {
            // Without the trigger or the read-only connection, the plainRun case would succeed.
            EXPECT_THROW(c.run(t), DbError);
        } else {
            const DistanceRecomputeResult r = c.run(t);
            EXPECT_TRUE(r.cancelled);
            EXPECT_EQ(r.points, 0);
        }
        // Whether it threw or was cancelled, no row differs from the snapshot.
        EXPECT_EQ(allDistances(), before);
        t.run(QStringLiteral("DROP TRIGGER IF EXISTS refuse"));
    }
    // Without the fault the same recomputation goes through.
    recomputeStoredDistances(t.dm());
    // Once the trigger is gone, the same data recomputes and the rows change.
    EXPECT_NE(allDistances(), before);
}

TEST_F(StoredDistances, TheCardShowsEveryPointWithTheStoredDistanceAndBothModels)
{
    setModel(1);
    // The card for L1, whose coordinates are Deinze's.
    const LoftDistanceCard card = loftDistanceCard(t.dm(), QStringLiteral("L1"));
    EXPECT_EQ(card.loftName, QStringLiteral("Peeters"));
    EXPECT_EQ(card.loftLon, DeinzeLon);
    EXPECT_EQ(card.loftLat, DeinzeLat);
    EXPECT_FALSE(card.yardsMode);
    EXPECT_EQ(card.model, DistanceModel::Wgs84Ellipsoid);
    // One entry per liberation point, raced or not, in code order.
    ASSERT_EQ(card.points.size(), 3);
    struct Expected {
        const char* code;
        const char* site;
        QString lon, lat;  // the latest race's coordinates, else the point's own
    };
    const Expected expected[] = {{"1A", "Noyon", NoyonLon, NoyonLat},
                                 {"2B", "Orleans", OrleansLon, OrleansLat},
                                 {"3C", "Tours", QStringLiteral("E000'41:00"), QStringLiteral("N047'23:00")}};
    for (int i = 0; i < 3; ++i) {
        const DistanceCardPoint& p = card.points.at(i);
        const Expected& e = expected[i];
        SCOPED_TRACE(e.code);
        EXPECT_EQ(p.liberCode, QLatin1String(e.code));
        EXPECT_EQ(p.liberSite, QLatin1String(e.site));
        EXPECT_EQ(p.lon, e.lon);
        EXPECT_EQ(p.lat, e.lat);
        // The stored value is the Yards column of the point's row for L1.
        EXPECT_EQ(p.stored.toInt(), yards(e.code, "L1"));
        // clubFormula equals LoftDistanceMetres of the loft's coordinates and the point's shown
        // coordinates.
        EXPECT_EQ(p.clubFormula, LoftDistanceMetres(DeinzeLon, DeinzeLat, e.lon, e.lat));
        EXPECT_NEAR(p.ellipsoid, vincentyBetween(DeinzeLon, DeinzeLat, e.lon, e.lat), 1.0);
        // difference() is ellipsoid minus clubFormula.
        EXPECT_EQ(p.difference(), p.ellipsoid - p.clubFormula);
        EXPECT_GT(p.difference(), 0);  // in Flanders the ellipsoid is the longer
    }

    // A member without a row for a point shows no stored distance; one without coordinates no
    // computed ones; in yards mode every distance is in yards.
    t.run(QStringLiteral("UPDATE ZAVR_ClubData SET Mode = 1"));
    // Leaves NOROW without a stored row for 2B.
    t.run(QStringLiteral("DELETE FROM ZAVR_LoftLibPointDist WHERE LiberCode = '2B' AND LoftNo = 'NOROW'"));
    const LoftDistanceCard noRow = loftDistanceCard(t.dm(), QStringLiteral("NOROW"));
    EXPECT_TRUE(noRow.yardsMode);
    // Entry 1 is point 2B; with no row, its stored value is null.
    EXPECT_TRUE(noRow.points.at(1).stored.isNull());
    // In yards mode the club formula is the yards figure distanceColumns gives for its metres.
    EXPECT_EQ(noRow.points.at(0).clubFormula,
              distanceColumns(LoftDistanceMetres(TieltLon, DeinzeLat, NoyonLon, NoyonLat), true).yards);
    // The ellipsoid's metres are turned into yards at 0.9144 m per yard, within 2 yards.
    EXPECT_NEAR(noRow.points.at(0).ellipsoid, vincentyBetween(TieltLon, DeinzeLat, NoyonLon, NoyonLat) / 0.9144, 2.0);
    const LoftDistanceCard hand = loftDistanceCard(t.dm(), QStringLiteral("HAND"));
    // HAND keeps its stored 9999, but with no longitude both computed distances are 0.
    EXPECT_EQ(hand.points.at(0).stored.toInt(), 9999);
    EXPECT_EQ(hand.points.at(0).clubFormula, 0);
    EXPECT_EQ(hand.points.at(0).ellipsoid, 0);

    // A loft number with no loft row makes loftDistanceCard throw.
    EXPECT_THROW(loftDistanceCard(t.dm(), QStringLiteral("NOBODY")), CorvelError);
}

}  // namespace
