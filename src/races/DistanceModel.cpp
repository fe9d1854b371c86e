/*
 * Maps the club's stored setting to a distance model and its display name. It routes a loft's
 * distance either through the club formula or along the WGS84 geodesic.
 */
#include "DistanceModel.h"

#include "Coordinates.h"
#include "TdmZAVR.h"

#include <GeographicLib/Geodesic.hpp>

DistanceModel distanceModelOf(const ClubSettings& club)
{
    return distanceModelOf(club.DistanceModel);
}

DistanceModel distanceModelOf(int storedValue)
{
    // Any stored value other than 1, negative values included, falls back to the club formula.
    return storedValue == static_cast<int>(DistanceModel::Wgs84Ellipsoid) ? DistanceModel::Wgs84Ellipsoid
                                                                           : DistanceModel::ClubFormula;
}

QString distanceModelName(DistanceModel model)
{
    return model == DistanceModel::Wgs84Ellipsoid ? QStringLiteral("WGS84 ellipsoid") : QStringLiteral("Club formula");
}

double EllipsoidDistanceMetres(double loftLon, double loftLat, double pointLon, double pointLat)
{
    double metres = 0;
    // GeographicLib takes latitude before longitude, the reverse of the parameter order used here.
    GeographicLib::Geodesic::WGS84().Inverse(loftLat, loftLon, pointLat, pointLon, metres);
    return metres;
}

int LoftDistanceMetresBy(DistanceModel model, const QString& loftLon, const QString& loftLat, const QString& pointLon,
                         const QString& pointLat, QStringList* messages)
{
    if (model == DistanceModel::Wgs84Ellipsoid)
        return LoftDistanceMetresMeasured(loftLon, loftLat, pointLon, pointLat, EllipsoidDistanceMetres, messages);
    return LoftDistanceMetres(loftLon, loftLat, pointLon, pointLat, messages);
}
