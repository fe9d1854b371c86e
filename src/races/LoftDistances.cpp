/*
 * Finds the stored row of a race key and passes its liberation coordinates to storePointDistances,
 * which fills the result. It also loads a point's distance rows into a row set model for the
 * Distance view, and writes a distance typed by hand back by point code and loft number. Each
 * function issues its own statements through the data module, and none keeps state between calls.
 */
#include "LoftDistances.h"

#include "CorvelError.h"
#include "Formats.h"
#include "RowSetModel.h"
#include "TdmZAVR.h"

#include <QSqlQuery>

LoftDistUpdateResult LoftDistUpdate(const TdmZAVR& dm, const RaceKey& race)
{
    // The coordinates come only from the stored race row, so an unknown key throws before anything
    // is read or written.
    const std::optional<StoredRace> stored = findStoredRace(dm, race);
    if (!stored)
        throw CorvelError(QStringLiteral("The race %1 of %2 on %3 cannot be found, so the point's coordinates are "
                                         "unknown; the distances are not updated.")
                              .arg(race.liberCode, race.clubId, Formats::shortDate(race.liberDate)));
    // A null longitude or latitude becomes an empty string rather than a null text, so
    // storePointDistances sees a blank coordinate.
    const QString pointLon = stored->liberLon.isNull() ? QString() : stored->liberLon.toString();
    const QString pointLat = stored->liberLat.isNull() ? QString() : stored->liberLat.toString();

    LoftDistUpdateResult result;
    storePointDistances(dm, stored->liberCode, pointLon, pointLat, result);
    return result;
}

void loadDistanceRows(const TdmZAVR& dm, const QString& liberCode, RowSetModel& rows)
{
    QSqlQuery q = dm.exec(QStringLiteral("SELECT b.LoftName AS LoftName, a.LoftNo, a.Miles, a.Yards, a.LiberCode "
                                         "FROM ZAVR_LoftLibPointDist a LEFT JOIN ZAVR_LoftData b ON b.LoftNo = a.LoftNo "
                                         "WHERE a.LiberCode = ? ORDER BY a.rowid"),
                          {liberCode});
    rows.setQueryResult(q);
}

void saveLoftDistance(const TdmZAVR& dm, const QString& liberCode, const QString& loftNo, int miles, int yards)
{
    // The row is matched on both LiberCode and LoftNo, and the count of changed rows comes back;
    // zero means no row has that key.
    const int changed = dm.update(QStringLiteral("ZAVR_LoftLibPointDist"),
                                  {QStringLiteral("LiberCode"), QStringLiteral("LoftNo")}, {liberCode, loftNo},
                                  {{QStringLiteral("Miles"), miles}, {QStringLiteral("Yards"), yards}});
    if (changed == 0)
        throw CorvelError(QStringLiteral("The distance row of member %1 for point %2 no longer exists; the value is "
                                         "not stored.")
                              .arg(loftNo, liberCode));
}
