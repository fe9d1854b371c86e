#pragma once

#include "ClockDialogue.h"
#include "GridColumns.h"

#include <QString>

class RowSetModel;
class TdmZAVR;

// The race day at a glance: for the chosen race, every member with birds in it, the member's clock
// and whether it was programmed and read, and the arrivals typed in from other clocks; and the
// counts of the Marking tab.
namespace RaceBoard {

// One row a member with entries in the race, by member number: LoftNo, Member (the name), Marked
// (the member's entries), Clock (the clock programmed for the race, else the member's registered
// clocks), Programmed (when the clock was given the race, "no" when it was not), Read ("7
// arrivals at 08/20 18:00:00" once the clock was read, else "not yet read"; nothing for a member
// whose arrivals were all typed in), Typed (the arrivals typed in, empty for none).
void load(const TdmZAVR& dm, const ClockRace& race, RowSetModel& rows);
// The board's columns.
GridColumns columns();

// The Marking tab's count: "12 birds marked for this race, 3 of this member (Adams)", the member
// being the owner of ringNo, the pigeon marked last (the member's part left out without one).
QString markedCountText(const TdmZAVR& dm, const QString& liberCode, const QDate& liberDate, const QString& ringNo);

}  // namespace RaceBoard
