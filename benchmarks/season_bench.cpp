// The four tables of a season over every race of the generated club, against the bare statement
// that reads the same races' entries with their members.

#include "BenchHarness.h"
#include "SeasonTables.h"
#include "TdmZAVR.h"

#include <algorithm>

namespace {

// Collects the season races of the plan, one per liberation code and date: a plan race whose
// SeasonRace value is already in the list is skipped, so races of several clubs with the same code
// and date are kept once. The list is then sorted with Season::racesInOrder, and both runs below
// go through the races in that order.
QList<Season::SeasonRace> everyRace(const Bench::Club& club)
{
    QList<Season::SeasonRace> races;
    for (const ClubGenerator::Race& race : club.plan().races) {
        const Season::SeasonRace seasonRace{race.liberCode, race.liberDate};
        if (!races.contains(seasonRace))
            races << seasonRace;
    }
    std::sort(races.begin(), races.end(), Season::racesInOrder);
    return races;
}

}  // namespace

int main(int argc, char** argv)
{
    return Bench::main(
        argc, argv,
        {{QStringLiteral("season"), QStringLiteral("Season's four tables, every race"),
          QStringLiteral("bare query of the races' entries"),
          [](Bench::Club& club) -> Bench::Runs {
              const QList<Season::SeasonRace> races = everyRace(club);
              // The first run computes all four tables and stops the program with qFatal when any
              // of them has no rows, so no timing is taken over an empty season.
              return {[&club, races](Bench::Clock&) {
                          const Season::Tables tables = Season::computeSeason(club.dm(), Season::Rules{}, races);
                          for (Season::Table which : Season::AllTables)
                              if (Season::tableRows(tables, which).rows.isEmpty())
                                  qFatal("the season's table %s is empty", qPrintable(Season::tableKey(which)));
                      },
                      [&club, races](Bench::Clock&) {
                          // The second run reads the same races' entries with one query per race.
                          // LiberDate is compared through date() on both sides, so a time of day
                          // stored with the date still matches. It counts the rows with a non-null
                          // FlySpeed and stops the program when the count is zero.
                          int read = 0;
                          for (const Season::SeasonRace& race : races) {
                              QSqlQuery q = club.dm().exec(
                                  QStringLiteral("SELECT a.PRingNo, b.LoftNo, a.MarkedTime, a.BackTime, a.FlySpeed "
                                                 "FROM ZAVR_PigRaceData a LEFT JOIN ZAVR_PigData b ON a.PRingNo = b.PRingNo "
                                                 "WHERE a.LiberCode = ? AND date(a.LiberDate) = date(?)"),
                                  {race.liberCode, race.liberDate.toString(Qt::ISODate)});
                              while (q.next())
                                  read += q.value(4).isNull() ? 0 : 1;
                          }
                          if (read == 0)
                              qFatal("no entries read");
                      }};
          },
          0.0, true, 1000.0}});
}
