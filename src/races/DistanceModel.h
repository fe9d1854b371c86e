#pragma once

#include <QString>
#include <QStringList>

struct ClubSettings;

// How a loft's distance to a liberation point is measured, chosen by the club (Setup page):
// - the club formula: CoordDistanceKm, the plane approximation every club of the program uses, so
//   that results can be compared between clubs;
// - the WGS84 ellipsoid: the length of the geodesic on the ellipsoid on which federations survey
//   lofts and liberation points, about 0.3 % longer than the club formula in Western Europe.
// The stored value is the index of the Setup page's list.
enum class DistanceModel { ClubFormula = 0, Wgs84Ellipsoid = 1 };

// The club's model: the stored value 1 is the WGS84 ellipsoid, any other the club formula.
DistanceModel distanceModelOf(const ClubSettings& club);
DistanceModel distanceModelOf(int storedValue);

// "Club formula" or "WGS84 ellipsoid", as the Setup page lists them.
QString distanceModelName(DistanceModel model);

// Metres between a loft and a point given in decimal degrees, along the geodesic on the WGS84
// ellipsoid (GeographicLib's inverse problem). Not a number when a latitude lies beyond a pole.
double EllipsoidDistanceMetres(double loftLon, double loftLat, double pointLon, double pointLat);

// Whole metres (truncated) between a loft and a point given as coordinate texts, by `model`, under
// the rules of LoftDistanceMetres (0 when the loft latitude is blank or a coordinate cannot be
// read; parser messages appended to `messages`). The club formula is LoftDistanceMetres itself.
int LoftDistanceMetresBy(DistanceModel model, const QString& loftLon, const QString& loftLat, const QString& pointLon,
                         const QString& pointLat, QStringList* messages = nullptr);
