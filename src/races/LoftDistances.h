#pragma once

#include "RaceLogic.h"
#include "StoredDistances.h"

#include <QString>
#include <QStringList>

class RowSetModel;
class TdmZAVR;

// Computes the distance of every member's loft to the point of the race, with the coordinates
// stored in the race row, by the club's distance model, and stores it in the member's distance row
// for the race's code (added when missing): storePointDistances, in one transaction. Members whose
// loft longitude is null are skipped; a blank or invalid coordinate gives 0 in both columns.
// Throws CorvelError when the race row cannot be found (nothing is written).
LoftDistUpdateResult LoftDistUpdate(const TdmZAVR& dm, const RaceKey& race);

// The Distance view's rows: the point's distance row of every member, in stored order, with the
// member's name. Fields LoftName, LoftNo, Miles, Yards, LiberCode.
void loadDistanceRows(const TdmZAVR& dm, const QString& liberCode, RowSetModel& rows);

// Stores a distance typed by hand. Throws CorvelError when the row does not exist.
void saveLoftDistance(const TdmZAVR& dm, const QString& liberCode, const QString& loftNo, int miles, int yards);
