/*
 * Builds the race day board and the Marking tab's count from the race entries. load groups the
 * chosen race's entries by member, counts clocked and typed-in arrivals, and joins the member's
 * race clock row. It then turns each group into one display row for the grid that columns
 * describes. markedCountText counts the marked entries of a race, and those of the owner of one
 * ring.
 */
#include "RaceBoard.h"

#include <QCoreApplication>

#include "Formats.h"
#include "RowSetModel.h"
#include "TdmZAVR.h"

#include <QSqlQuery>

namespace RaceBoard {

namespace {

QString momentText(const QVariant& stored)
{
    // Stored moments are shown as month/day and time, without the year.
    return Formats::formatDateTime(QStringLiteral("mm/dd hh:nn:ss"), Formats::fromDbDateTime(stored));
}

}  // namespace

// Entries are grouped by their pigeon's member. An arrival counts as clocked when it has both
// BackTime and TimeVari, and as typed when it has BackTime only. The race clock row is matched on
// code, day and member, and the last column lists the member's registered clocks.
void load(const TdmZAVR& dm, const ClockRace& race, RowSetModel& rows)
{
    // Arrivals read from a clock carry the clock's variation (TimeVari); typed-in ones do not.
    QSqlQuery q = dm.exec(
        QStringLiteral("SELECT p.LoftNo, l.LoftName, count(*), "
                       "sum(e.BackTime IS NOT NULL AND e.TimeVari IS NOT NULL), sum(e.BackTime IS NOT NULL AND e.TimeVari IS NULL), "
                       "c.ClockID, c.DLMarkedTime, c.ULMasterTime, "
                       "(SELECT group_concat(k.ClockID, ', ') FROM ZAVR_LoftClocks k WHERE k.LoftNo = p.LoftNo) "
                       "FROM ZAVR_PigRaceData e JOIN ZAVR_PigData p ON p.PRingNo = e.PRingNo "
                       "LEFT JOIN ZAVR_LoftData l ON l.LoftNo = p.LoftNo "
                       "LEFT JOIN ZAVR_RaceClockTime c ON c.LiberCode = e.LiberCode AND date(c.LiberDate) = date(e.LiberDate) "
                       "AND c.LoftNo = p.LoftNo "
                       "WHERE e.LiberCode = ? AND date(e.LiberDate) = ? GROUP BY p.LoftNo ORDER BY p.LoftNo"),
        raceKeyValues(race));
    QList<QVariantList> values;
    while (q.next()) {
        const int clocked = q.value(3).toInt();
        const int typed = q.value(4).toInt();
        const QString clockId = q.value(5).toString();
        // A member counts as programmed only when a race clock row with a non-empty ClockID was
        // found.
        const bool programmed = !clockId.isEmpty();
        QString read;
        // Example: programmed, ULMasterTime set and 7 clocked gives "7 arrivals at 08/20
        // 18:00:00". Programmed without ULMasterTime, or unprogrammed with no typed arrivals,
        // gives "not yet read". Unprogrammed with 3 typed leaves Read empty and shows Typed 3.
        if (programmed && !q.value(7).isNull())
            read = QCoreApplication::translate("Clock", "%1 arrivals at %2").arg(clocked).arg(momentText(q.value(7)));
        else if (programmed || typed == 0)
            read = QCoreApplication::translate("Clock", "not yet read");
        // The value order must match the column names given to setRows below.
        values << QVariantList{q.value(0),
                               q.value(1),
                               q.value(2),
                               programmed ? clockId : q.value(8).toString(),
                               programmed ? momentText(q.value(6)) : QStringLiteral("no"),
                               read,
                               typed > 0 ? QVariant(typed) : QVariant()};
    }
    rows.setRows({QStringLiteral("LoftNo"), QStringLiteral("Member"), QStringLiteral("Marked"), QStringLiteral("Clock"),
                  QStringLiteral("Programmed"), QStringLiteral("Read"), QStringLiteral("Typed")},
                 values);
}

// LoftNo is in the rows but gets no column; the two counts are right-aligned.
GridColumns columns()
{
    return {{QStringLiteral("Member"), QStringLiteral("Member")},
            {QStringLiteral("Marked"), QStringLiteral("Birds"), {}, Qt::AlignRight | Qt::AlignVCenter},
            {QStringLiteral("Clock"), QStringLiteral("Clock")},
            {QStringLiteral("Programmed"), QStringLiteral("Programmed")},
            {QStringLiteral("Read"), QStringLiteral("Read")},
            {QStringLiteral("Typed"), QStringLiteral("Typed in"), {}, Qt::AlignRight | Qt::AlignVCenter}};
}

QString markedCountText(const TdmZAVR& dm, const QString& liberCode, const QDate& liberDate, const QString& ringNo)
{
    // The race key in the form the entry queries compare it: the code and the day of LiberDate.
    const QVariantList race = {liberCode, Formats::toDbDate(liberDate)};
    const int marked =
        dm.scalar(QStringLiteral("SELECT count(*) FROM ZAVR_PigRaceData WHERE LiberCode = ? AND date(LiberDate) = ? "
                                 "AND MarkedTime IS NOT NULL"),
                  race)
            .toInt();
    QString text = QCoreApplication::translate("Clock", "%1 birds marked for this race").arg(marked);
    QSqlQuery member = dm.exec(QStringLiteral("SELECT p.LoftNo, l.LoftName FROM ZAVR_PigData p LEFT JOIN ZAVR_LoftData l "
                                              "ON l.LoftNo = p.LoftNo WHERE p.PRingNo = ?"),
                               {ringNo});
    // The owner query runs even for an empty ring number, but its row is used only when a ring
    // number was given and some pigeon has it. An owner without a member row shows an empty name.
    if (!ringNo.isEmpty() && member.next()) {
        const int ofMember = dm.scalar(QStringLiteral("SELECT count(*) FROM ZAVR_PigRaceData e JOIN ZAVR_PigData p ON p.PRingNo = e.PRingNo "
                                                      "WHERE e.LiberCode = ? AND date(e.LiberDate) = ? AND e.MarkedTime IS NOT NULL AND p.LoftNo = ?"),
                                       race + QVariantList{member.value(0)})
                                 .toInt();
        text += QCoreApplication::translate("Clock", ", %1 of this member (%2)").arg(ofMember).arg(member.value(1).toString());
    }
    return text;
}

}  // namespace RaceBoard
