/*
 * Checks the distance between a loft and a liberation point. EllipsoidDistanceMetres is held to a
 * published geodesic and to a table of reference flights, measured from both ends, and
 * vincentyMetres is held to the same table. LoftDistanceMetresBy is then checked for each
 * DistanceModel, working from coordinate texts, including that both models answer 0 with the same
 * messages on unusable input. Last, the stored integer setting is mapped to a model, and each
 * model to its display name.
 */
#include "Coordinates.h"
#include "DistanceModel.h"
#include "TdmZAVR.h"
#include "Vincenty.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

// EllipsoidDistanceMetres takes the longitude before the latitude at each end, so the example's
// points go in as (lon, lat) pairs; the 1 mm tolerance holds it to the published figure.
TEST(EllipsoidDistance, GivesGeographicLibsPublishedExample)
{
    // The inverse problem worked in GeographicLib's documentation: 10,700,471.955 m.
    EXPECT_NEAR(EllipsoidDistanceMetres(-122.23558, 37.87622, 147.1597, -9.4047), 10700471.955, 0.001);
}

// The fields hold latitude before longitude, the reverse of EllipsoidDistanceMetres's argument
// order, so the test reorders them at each call. PrintTo makes gtest name a failing case by its
// description.
struct PlacesCase {
    const char* what;
    double lat1, lon1, lat2, lon2;
    double metres;  // Vincenty's inverse formula on WGS84, worked apart from the program
    friend void PrintTo(const PlacesCase& c, std::ostream* os) { *os << c.what; }
};

class EllipsoidDistanceTest : public ::testing::TestWithParam<PlacesCase> {};

TEST_P(EllipsoidDistanceTest, AgreesWithVincentyToTheMetreBothWays)
{
    const PlacesCase& c = GetParam();
    // The half-metre tolerance keeps the result within rounding of the reference metre. The
    // swapped call shows that the distance does not depend on which end it is measured from.
    EXPECT_NEAR(EllipsoidDistanceMetres(c.lon1, c.lat1, c.lon2, c.lat2), c.metres, 0.5);
    EXPECT_NEAR(EllipsoidDistanceMetres(c.lon2, c.lat2, c.lon1, c.lat1), c.metres, 0.5);
    // The formula the other tests measure with gives the same value.
    EXPECT_NEAR(vincentyMetres(c.lat1, c.lon1, c.lat2, c.lon2), c.metres, 0.001);
}

// Club-sized flights, 5 to 1,200 km, north and south of the equator, across it, across the
// Greenwich meridian and across the 180th. The expected metres were worked with Vincenty's inverse
// formula (a = 6,378,137 m, f = 1/298.257223563), iterated to 1e-13 rad.
INSTANTIATE_TEST_SUITE_P(
    ClubFlights, EllipsoidDistanceTest,
    ::testing::Values(
        PlacesCase{"5 km along a meridian in Flanders", 51.05, 3.72, 51.005, 3.72, 5006.1962},
        PlacesCase{"12 km east-west in the Pampas", -34.60, -58.38, -34.60, -58.25, 11924.9224},
        PlacesCase{"Deinze to Noyon", 50 + 59 / 60.0 + 12.40 / 3600, 3 + 31 / 60.0 + 42.10 / 3600,
                   49 + 34 / 60.0 + 50 / 3600.0, 2 + 59 / 60.0 + 50 / 3600.0, 160934.8706},
        PlacesCase{"London to Paris across Greenwich", 51.5074, -0.1278, 48.8566, 2.3522, 343923.1201},
        PlacesCase{"across the equator on Lake Victoria", 0.5, 32.0, -1.0, 33.0, 199752.7027},
        PlacesCase{"Johannesburg to Durban", -26.2041, 28.0473, -29.8587, 31.0218, 499521.4908},
        PlacesCase{"Sydney to Melbourne", -33.8688, 151.2093, -37.8136, 144.9631, 713857.6651},
        PlacesCase{"Fiji to Tonga across the 180th meridian", -18.1416, 178.4419, -21.1394, -175.2049, 744276.0585},
        PlacesCase{"Barcelona to Brussels", 41.3851, 2.1734, 50.8503, 4.3517, 1065349.6683},
        PlacesCase{"1,200 km north-south across Greenwich", 40.0, -0.5, 50.8, 0.5, 1202827.3723}));

// The same documented coordinates give 132771 m here and 132683 m on the ellipsoid in the next
// test, a gap of 88 m between the models. A coordinate text is a hemisphere letter and degrees,
// then minutes after the apostrophe and seconds after the colon. The second pair lies one degree
// of latitude apart along 4° E.
TEST(LoftDistanceMetresBy, TheClubFormulaIsTheDocumentedDistance)
{
    // The worked example of the documented formula, and a degree of latitude.
    EXPECT_EQ(LoftDistanceMetresBy(DistanceModel::ClubFormula, QStringLiteral("E121'23:24.33"),
                                   QStringLiteral("N024'22:30.44"), QStringLiteral("E120'30:00"), QStringLiteral("N023'30:00")),
              132771);
    EXPECT_EQ(LoftDistanceMetresBy(DistanceModel::ClubFormula, QStringLiteral("E004'00:00.00"),
                                   QStringLiteral("N051'00:00.00"), QStringLiteral("E004'00:00"), QStringLiteral("N050'00:00")),
              110948);
}

// Whole metres are cut, not rounded: 132,683.65 m becomes 132683 rather than 132684. The London to
// Paris texts are the decimal degrees of the parameterised case in degrees, minutes and seconds
// (7'40.08" is 0.1278°), so its 343,923.12 m appears again, cut to 343923.
TEST(LoftDistanceMetresBy, TheEllipsoidTakesTheCoordinateTextsAndTruncatesToWholeMetres)
{
    struct Case {
        const char* what;
        const char* loftLon;
        const char* loftLat;
        const char* pointLon;
        const char* pointLat;
        int metres;  // Vincenty: 132,683.65 m and 343,923.12 m
    };
    for (const Case& c : {Case{"the documented example", "E121'23:24.33", "N024'22:30.44", "E120'30:00", "N023'30:00", 132683},
                          Case{"London to Paris", "W000'07:40.08", "N051'30:26.64", "E002'21:07.92", "N048'51:23.76", 343923}}) {
        QStringList messages;
        EXPECT_EQ(LoftDistanceMetresBy(DistanceModel::Wgs84Ellipsoid, QString::fromLatin1(c.loftLon),
                                       QString::fromLatin1(c.loftLat), QString::fromLatin1(c.pointLon),
                                       QString::fromLatin1(c.pointLat), &messages),
                  c.metres)
            << c.what;
        // A distance worked out without trouble adds no message.
        EXPECT_TRUE(messages.isEmpty()) << c.what;
    }
}

// Each unusable input must give 0 in both models and the same message list, so switching the model
// changes neither the result nor the messages for such input. The same-place case is a true zero
// distance, not a fault in the input.
TEST(LoftDistanceMetresBy, TheEllipsoidGivesZeroWhereTheClubFormulaDoesWithTheSameMessages)
{
    // Spaces stand where the digits go; only the separators remain.
    const QString blank = QStringLiteral("    '  :  ");
    const QString lon = QStringLiteral("E121'23:24.33");
    const QString lat = QStringLiteral("N024'22:30.44");
    const QString pLon = QStringLiteral("E120'30:00");
    const QString pLat = QStringLiteral("N023'30:00");
    struct Case {
        const char* what;
        QString loftLon, loftLat, pointLon, pointLat;
    };
    for (const Case& c : {Case{"a blank loft latitude", lon, QStringLiteral("    '  :  .  "), pLon, pLat},
                          Case{"a null loft latitude", lon, QString(), pLon, pLat},
                          Case{"a blank point", lon, lat, blank, blank},
                          Case{"a bad character", QStringLiteral("E12X'23:24.33"), lat, pLon, pLat},
                          Case{"a latitude left at zero", lon, lat, pLon, QStringLiteral("N000'00:00")},
                          Case{"the same place", pLon, pLat, pLon, pLat}}) {
        QStringList formulaMessages;
        QStringList ellipsoidMessages;
        EXPECT_EQ(LoftDistanceMetresBy(DistanceModel::ClubFormula, c.loftLon, c.loftLat, c.pointLon, c.pointLat, &formulaMessages), 0)
            << c.what;
        EXPECT_EQ(LoftDistanceMetresBy(DistanceModel::Wgs84Ellipsoid, c.loftLon, c.loftLat, c.pointLon, c.pointLat,
                                       &ellipsoidMessages),
                  0)
            << c.what;
        EXPECT_EQ(ellipsoidMessages, formulaMessages) << c.what;
    }
    // A latitude beyond the pole has no place on the ellipsoid.
    EXPECT_TRUE(std::isnan(EllipsoidDistanceMetres(4, 95, 4, 50)));
    // EllipsoidDistanceMetres answers NaN for a latitude of 95°, and LoftDistanceMetresBy turns
    // that into 0 rather than passing the NaN on.
    EXPECT_EQ(LoftDistanceMetresBy(DistanceModel::Wgs84Ellipsoid, lon, QStringLiteral("N095'00:00.00"), pLon, pLat), 0);
}

// Only the stored value 1 selects the ellipsoid. The values 0 and 2, and the value in a
// default-constructed ClubSettings, all select the club formula.
TEST(DistanceModel, TheStoredValueOneIsTheEllipsoidAnyOtherTheClubFormula)
{
    EXPECT_EQ(distanceModelOf(0), DistanceModel::ClubFormula);
    EXPECT_EQ(distanceModelOf(1), DistanceModel::Wgs84Ellipsoid);
    EXPECT_EQ(distanceModelOf(2), DistanceModel::ClubFormula);
    ClubSettings club;
    EXPECT_EQ(distanceModelOf(club), DistanceModel::ClubFormula);
    // Setting the DistanceModel field of ClubSettings to 1 is enough to change what
    // distanceModelOf reports for the club.
    club.DistanceModel = 1;
    EXPECT_EQ(distanceModelOf(club), DistanceModel::Wgs84Ellipsoid);
    EXPECT_EQ(distanceModelName(DistanceModel::ClubFormula), QStringLiteral("Club formula"));
    EXPECT_EQ(distanceModelName(DistanceModel::Wgs84Ellipsoid), QStringLiteral("WGS84 ellipsoid"));
}

}  // namespace
