#pragma once

#include "DistanceModel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class RowSetModel;
class TdmZAVR;

// The two distance columns of a loft's distance row for a distance in metres: in metres mode
// whole kilometres and metres, in yards mode whole miles and the whole distance in yards.
struct LoftDistanceColumns {
    int miles = 0;
    int yards = 0;
};
LoftDistanceColumns distanceColumns(int metres, bool yardsMode);

struct LoftDistUpdateResult {
    int membersUpdated = 0;   // rows written (including those added)
    int rowsAdded = 0;        // members that had no distance row for the point
    int membersSkipped = 0;   // members whose loft longitude is null keep their values
    QStringList messages;     // coordinate messages, in the order they arose
};

// Stores the distance of every member's loft to the point `liberCode` at the given coordinate
// texts (null texts: not given) in the member's distance row (added when missing), measured by
// the club's distance model and written in the club's unit. Members whose loft longitude is null
// are skipped; a blank or invalid coordinate gives 0 in both columns. Runs in one transaction (the
// caller's, when it has one). Throws DbError.
void storePointDistances(const TdmZAVR& dm, const QString& liberCode, const QString& pointLon, const QString& pointLat,
                         LoftDistUpdateResult& result);

// Told the points done and the points in all before each point and once more at the end;
// returning false cancels the recomputation.
using DistanceProgress = std::function<bool(int done, int total)>;

struct DistanceRecomputeResult {
    int points = 0;           // liberation points whose distances were computed again
    int rowsWritten = 0;      // distance rows written (including those added)
    QStringList messages;     // coordinate messages, each once, in the order they arose
    bool cancelled = false;   // nothing was written
};

// Computes again, by the club's distance model, the stored distances of every race: for each
// liberation point that has a race, the distances to the coordinates of its latest race, as the
// Distance view's update stores them for one race (so hand-typed distances of members whose loft
// longitude is null stay). All or nothing, in one transaction: a failure throws DbError and a
// cancel returns with nothing changed.
DistanceRecomputeResult recomputeStoredDistances(const TdmZAVR& dm, const DistanceProgress& progress = {});

// One member's distance card: the loft's coordinates and, for every liberation point, the
// coordinates its distances are computed from (those of its latest race, else the point's own),
// the stored distance and the distance by each model, all in the club's unit.
struct DistanceCardPoint {
    QString liberCode;
    QString liberSite;
    QString lon;
    QString lat;
    QVariant stored;       // the Yards column of the member's distance row; null when none
    int clubFormula = 0;   // LoftDistanceMetresBy, in the club's unit
    int ellipsoid = 0;
    int difference() const { return ellipsoid - clubFormula; }
};

struct LoftDistanceCard {
    QString loftNo;
    QString loftName;
    QString loftLon;
    QString loftLat;
    bool yardsMode = false;
    DistanceModel model = DistanceModel::ClubFormula;  // the club's
    QList<DistanceCardPoint> points;                   // in the order of the liberation points
};

// Throws CorvelError when the member does not exist.
LoftDistanceCard loftDistanceCard(const TdmZAVR& dm, const QString& loftNo);

// The card's points as the rows the distance card prints (ListReports::distanceCard): LiberSite,
// LiberCode, LiberLon, LiberLat, Stored, ClubFormula, Ellipsoid, Difference.
void distanceCardRows(const LoftDistanceCard& card, RowSetModel& rows);
