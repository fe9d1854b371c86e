/*
 * Computes the distance from each loft to liberation points and stores it in the per-loft distance
 * table. It can also recompute every stored distance, and it builds one member's distance card
 * that compares stored and computed values. latestRaceCoordinates supplies the point coordinates
 * for both recomputation and the card, so they agree on which race's coordinates a point code
 * stands for. storePointDistances is the single-point step that recomputeStoredDistances loops
 * over, inside the outer transaction it opens first.
 */
#include "StoredDistances.h"

#include "CorvelError.h"
#include "RowSetModel.h"
#include "TdmZAVR.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlQuery>
#include <cmath>

namespace {

// A stored coordinate text; null stays null (not given).
QString coordinate(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

struct PointCoordinates {
    QString liberCode;
    QString lon;
    QString lat;
};

// The coordinates of the latest race (by liberation date, then by entry) of every point that has a
// race, by point code.
QList<PointCoordinates> latestRaceCoordinates(const TdmZAVR& dm)
{
    QList<PointCoordinates> points;
    QSqlQuery q = dm.exec(QStringLiteral("SELECT LiberCode, LiberLon, LiberLat FROM ZAVR_RaceData "
                                         "ORDER BY LiberCode, LiberDate DESC, rowid DESC"));
    while (q.next()) {
        const QString code = q.value(0).toString();
        // Keeps only the first row per code, e.g. rows (A later), (A earlier), (B) give A with the
        // later coordinates, then B.
        if (!points.isEmpty() && points.back().liberCode == code)
            continue;
        points.append({code, coordinate(q.value(1)), coordinate(q.value(2))});
    }
    return points;
}

}  // namespace

LoftDistanceColumns distanceColumns(int metres, bool yardsMode)
{
    // Both values truncate, e.g. 10000 m gives 6 miles (6.2137) and 10936 yards (10936.13). In
    // metres mode it gives 10 km and 10000, and 999 m gives 0 km.
    if (yardsMode)
        return {static_cast<int>(std::trunc(metres / 1609.344)), static_cast<int>(std::trunc(metres / 0.9144))};
    return {metres / 1000, metres};
}

void storePointDistances(const TdmZAVR& dm, const QString& liberCode, const QString& pointLon, const QString& pointLat,
                         LoftDistUpdateResult& result)
{
    // Read once, so every loft in this pass is measured with the same model and stored in the same
    // unit.
    const ClubSettings club = dm.clubSettings();
    const DistanceModel model = distanceModelOf(club);
    TdmZAVR::Transaction tx(dm);
    QSqlQuery lofts = dm.exec(QStringLiteral("SELECT LoftNo, LoftLon, LoftLat FROM ZAVR_LoftData ORDER BY rowid"));
    while (lofts.next()) {
        const QString loftNo = lofts.value(0).toString();
        // Only a null longitude skips the member; a null latitude passes on as a null text.
        if (lofts.value(1).isNull()) {
            ++result.membersSkipped;
            continue;
        }
        const int metres = LoftDistanceMetresBy(model, lofts.value(1).toString(), coordinate(lofts.value(2)), pointLon,
                                                pointLat, &result.messages);
        const LoftDistanceColumns d = distanceColumns(metres, club.yards());
        const int changed = dm.update(QStringLiteral("ZAVR_LoftLibPointDist"),
                                      {QStringLiteral("LiberCode"), QStringLiteral("LoftNo")}, {liberCode, loftNo},
                                      {{QStringLiteral("Miles"), d.miles}, {QStringLiteral("Yards"), d.yards}});
        // Update-or-add keyed by point and loft: a row is appended only when the update touched
        // none.
        if (changed == 0) {
            dm.append(QStringLiteral("ZAVR_LoftLibPointDist"), {{QStringLiteral("LiberCode"), liberCode},
                                                                {QStringLiteral("LoftNo"), loftNo},
                                                                {QStringLiteral("Miles"), d.miles},
                                                                {QStringLiteral("Yards"), d.yards}});
            ++result.rowsAdded;
        }
        ++result.membersUpdated;
    }
    tx.commit();
}

DistanceRecomputeResult recomputeStoredDistances(const TdmZAVR& dm, const DistanceProgress& progress)
{
    DistanceRecomputeResult result;
    TdmZAVR::Transaction tx(dm);
    const QList<PointCoordinates> points = latestRaceCoordinates(dm);
    const int total = static_cast<int>(points.size());
    // Runs total + 1 times, so progress is told (0,3), (1,3), (2,3) and (3,3) for three points. A
    // cancel even at the last call still returns before the commit.
    for (int i = 0; i <= total; ++i) {
        if (progress && !progress(i, total))
            return DistanceRecomputeResult{0, 0, {}, true};  // the transaction is rolled back
        if (i == total)
            break;
        const PointCoordinates& point = points.at(i);
        LoftDistUpdateResult stored;
        storePointDistances(dm, point.liberCode, point.lon, point.lat, stored);
        // membersUpdated already includes appended rows, so these are not counted twice.
        result.rowsWritten += stored.membersUpdated;
        // Messages repeated by several points are kept once, in the order first seen.
        for (const QString& message : stored.messages)
            if (!result.messages.contains(message))
                result.messages << message;
        ++result.points;
    }
    tx.commit();
    return result;
}

LoftDistanceCard loftDistanceCard(const TdmZAVR& dm, const QString& loftNo)
{
    const auto loft = dm.locate(QStringLiteral("ZAVR_LoftData"), {QStringLiteral("LoftNo")}, {loftNo});
    if (!loft)
        throw CorvelError(QCoreApplication::translate("Races", "Member %1 no longer exists, so there is no distance card to print.").arg(loftNo));
    const ClubSettings club = dm.clubSettings();
    LoftDistanceCard card;
    card.loftNo = loftNo;
    card.loftName = loft->value(QStringLiteral("LoftName")).toString();
    card.loftLon = coordinate(loft->value(QStringLiteral("LoftLon")));
    card.loftLat = coordinate(loft->value(QStringLiteral("LoftLat")));
    card.yardsMode = club.yards();
    card.model = distanceModelOf(club);

    // A point with a race is measured from its latest race's coordinates; one without uses the
    // point's own coordinates.
    QHash<QString, PointCoordinates> raced;
    for (const PointCoordinates& p : latestRaceCoordinates(dm))
        raced.insert(p.liberCode, p);
    // The left join with the bound loft keeps points for which the member has no distance row;
    // their Yards is then null.
    QSqlQuery points = dm.exec(QStringLiteral(
        "SELECT p.LiberCode, p.LiberSite, p.LiberLon, p.LiberLat, d.Yards FROM ZAVR_LiberateSite p "
        "LEFT JOIN ZAVR_LoftLibPointDist d ON d.LiberCode = p.LiberCode AND d.LoftNo = ? ORDER BY p.rowid"),
                               {loftNo});
    // Both models pass through distanceColumns and take its yards column, so they match the stored
    // Yards: whole yards in yards mode, metres otherwise. Coordinate messages are not collected
    // here.
    const auto inClubUnit = [&](DistanceModel model, const QString& lon, const QString& lat) {
        return distanceColumns(LoftDistanceMetresBy(model, card.loftLon, card.loftLat, lon, lat), card.yardsMode).yards;
    };
    while (points.next()) {
        DistanceCardPoint p;
        p.liberCode = points.value(0).toString();
        p.liberSite = points.value(1).toString();
        const auto race = raced.constFind(p.liberCode);
        p.lon = race != raced.constEnd() ? race->lon : coordinate(points.value(2));
        p.lat = race != raced.constEnd() ? race->lat : coordinate(points.value(3));
        p.stored = points.value(4);
        p.clubFormula = inClubUnit(DistanceModel::ClubFormula, p.lon, p.lat);
        p.ellipsoid = inClubUnit(DistanceModel::Wgs84Ellipsoid, p.lon, p.lat);
        card.points << p;
    }
    return card;
}

void distanceCardRows(const LoftDistanceCard& card, RowSetModel& rows)
{
    QList<QVariantList> values;
    for (const DistanceCardPoint& p : card.points)
        values.append({p.liberSite, p.liberCode, p.lon, p.lat, p.stored, p.clubFormula, p.ellipsoid, p.difference()});
    rows.setRows({QStringLiteral("LiberSite"), QStringLiteral("LiberCode"), QStringLiteral("LiberLon"),
                  QStringLiteral("LiberLat"), QStringLiteral("Stored"), QStringLiteral("ClubFormula"),
                  QStringLiteral("Ellipsoid"), QStringLiteral("Difference")},
                 values);
}
