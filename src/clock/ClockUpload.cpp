/*
 * Reads a race's arrivals from a pigeon clock on the link's port, stores them with the race
 * entries, and then gives the race's results from the database. pollClock comes first: it
 * identifies the clock, passes over a loft it has just read, checks the clock's current race and
 * fills the ClockOnPort that ReadClockRecords needs for the race number, identity and race
 * authentication block. ReadClockRecords gathers the records that pass the clock's check and
 * closes the race on the clock. ApplyClockRecords turns each record into a race entry's fields and
 * writes them all in one transaction. The remaining queries rank stored arrivals by FlySpeed
 * through the shared Position expression.
 */
#include "ClockUpload.h"

#include <QCoreApplication>

#include "ClockLibrary.h"
#include "DisplayRules.h"
#include "Formats.h"
#include "RaceResults.h"
#include "RowSetModel.h"
#include "TPigModuV6.h"
#include "TdmZAVR.h"

#include <QRegularExpression>
#include <cstring>

namespace ClockUpload {
namespace {

// A record whose UID equals this has no UID: UID_Real is stored as null for it and the UID lookup
// in ApplyClockRecords is skipped.
const QString NoUid = QStringLiteral("00000000");
// The columns that pick one race entry for dm.update; the values given with them are
// raceKeyValues(race) followed by the ring number.
const QStringList RaceEntryKey = {QStringLiteral("LiberCode"), QStringLiteral("LiberDate"), QStringLiteral("PRingNo")};

// A text the device wrote into a buffer, read no further than maxLength characters.
QString bufferText(const char* buffer, std::size_t maxLength)
{
    // strnlen keeps the read inside the buffer even when the device left no terminating zero.
    return QString::fromLatin1(buffer, static_cast<qsizetype>(strnlen(buffer, maxLength)));
}

// The number that the leading hexadecimal digits of text make, 0 when it has none.
int leadingHexValue(const QString& text)
{
    int value = 0;
    for (QChar c : text) {
        // Stops at the first character that is not a hexadecimal digit, in either case: "3c00"
        // gives 0x3C00, "3Cx" gives 60 and "x3" gives 0.
        const int digit = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return value;
}

// The position of an arrived entry (alias a) among the arrived entries of the race that the
// statement selects: 1 + the number of them with a higher FlySpeed, so equal speeds share a
// position and the next one is skipped; an arrival without a speed has none higher: position 1.
// As in the Result view, computed with RANK() in one pass.
const QString Position = QStringLiteral("CASE WHEN a.FlySpeed IS NULL THEN 1 ELSE RANK() OVER (ORDER BY a.FlySpeed DESC) END");

// One race entry to write, worked out before the transaction starts.
struct EntryWrite {
    QString ringNo;
    FieldValues values;
};

}  // namespace

// Reads the two characters field(17, 2) as a hexadecimal number and tests bit 0x20: "2A" (42) has
// it, "1F" (31) does not, and text that is not hexadecimal gives false.
bool ArrivalRecord::hasPosition() const
{
    bool ok = false;
    const int flags = field(17, 2).toInt(&ok, 16);
    return ok && (flags & 0x20) != 0;
}

PollResult pollClock(ClockLibrary& library, TPigModuV6& link, const QString& raceCode, QString& currentLoftNo,
                     QString& lastClockLoft, QString& clockSiteText, ClockOnPort& clock, const ShowMessage& show)
{
    // Every clock library call below addresses the clock through this handle.
    const std::int32_t h = link.PortHandle;
    const QByteArray raceNo = raceNumber(raceCode).toLatin1();
    // Clears what an earlier poll left, so a return before Ready leaves only the fields set so
    // far.
    clock = ClockOnPort{};
    clock.identity = connectClock(library, link);

    char site[48] = {};
    std::int32_t lon = 0;
    std::int32_t lat = 0;
    // When the site cannot be read, currentLoftNo keeps the value the caller passed in.
    if (library.PGT_GetSiteInfo(h, site, &lon, &lat)) {
        clockSiteText = QString::fromUtf8(site, static_cast<qsizetype>(strnlen(site, 47)));
        currentLoftNo = clockSiteText.left(16);
    }
    // The same loft twice in a row is not read again. lastClockLoft is updated before the race
    // check, so a clock of another race is also reported only once until a different loft is
    // polled.
    if (currentLoftNo == lastClockLoft)
        return PollResult::AlreadyRead;
    lastClockLoft = currentLoftNo;

    char current[8] = {};
    std::int32_t length = 0;
    if (!library.PGT_GetCurrentRace(h, current, &length))
        throw CurrentRaceError(QCoreApplication::translate("Clock", "PGT_GetCurrentRace Fail !"));
    // The race number is at most 8 characters, so the comparison with raceNumber(raceCode) never
    // reads past the buffer.
    clock.raceNo = QByteArray(current, static_cast<qsizetype>(strnlen(current, 8)));
    if (clock.raceNo != raceNo) {
        show(QCoreApplication::translate("Clock", "RaceNo not Match  !"));
        return PollResult::OtherRace;
    }
    // Worked out only for a clock on the right race; ReadClockRecords passes this block to
    // PGT_CheckRecord and PGT_VerifyRace.
    clock.raceAuth = raceAuthBlock(library, clock.raceNo, clock.identity);
    clock.clockNo = readClockNumber(link, QT_TRANSLATE_NOOP("Messages", "IFDGetDevNo Fail !"));
    return PollResult::Ready;
}

// For "record 3 of 12" from record 3 and count 12.
QString progressText(int record, int count) { return QCoreApplication::translate("Clock", "record %1 of %2").arg(record).arg(count); }

// Returns false, after telling the operator, when no record passes the check. The race is still
// verified and closed on the clock whenever the tag count could be read, even if every record was
// refused.
bool ReadClockRecords(ClockLibrary& library, TPigModuV6& link, const ClockOnPort& clock, const QDateTime& now,
                      ClockReading& reading, const ShowMessage& show, const ReadProgress& progress)
{
    reading = ClockReading{};
    const std::int32_t h = link.PortHandle;
    const char* raceNo = clock.raceNo.constData();
    const QByteArray clockNo = clock.clockNo.toLatin1();
    std::int32_t count = 0;
    // When the count cannot be read, no record is taken and the clock is left as it is.
    if (library.PGT_GetRaceTagCount(h, raceNo, 128, &count)) {
        for (std::int32_t index = 0; index < count; ++index) {
            // The progress callback is given a 1-based record number; a false from it ends the
            // whole reading with an error, and nothing is applied.
            if (progress && !progress(index + 1, count))
                throw CorvelError(QString::fromLatin1(ReadingStopped));
            // 104 bytes of zeros, of which at most 101 characters are taken as the record text.
            char record[104] = {};
            if (!library.PGT_GetRaceRecord(h, raceNo, 128, index, record))
                continue;
            const QString text = bufferText(record, 101);
            // A record the clock's check refuses is shown with its text and dropped; the others
            // keep the order of the clock's index.
            if (!library.PGT_CheckRecord(record, clock.identity.sysIdBlock.data(), clockNo.constData(), raceNo,
                                         clock.raceAuth.data())) {
                show(QCoreApplication::translate("Clock", "MAC Code 不合 PigeonRec ！PigeonRec=") + text);
                continue;
            }
            reading.records.append(ArrivalRecord{text});
        }
        double clockTime = 0.0;
        double masterTime = 0.0;
        // Verification comes before closing, and the two check times are read only after the race
        // is closed; any failure throws and discards what was read.
        requireClock(library.PGT_VerifyRace(h, raceNo, clock.raceAuth.data()), QT_TRANSLATE_NOOP("Messages", "PGT_VerifyRace Fail !"));
        requireClock(library.PGT_CloseRace(h, raceNo, clockDays(now)), QT_TRANSLATE_NOOP("Messages", "PGT_CloseRace Fail !"));
        requireClock(library.PGT_GetRaceT2Device(h, raceNo, &clockTime), QT_TRANSLATE_NOOP("Messages", "PGT_GetRaceT2Device Fail !"));
        requireClock(library.PGT_GetRaceT2Auth(h, raceNo, &masterTime), QT_TRANSLATE_NOOP("Messages", "PGT_GetRaceT2Auth Fail !"));
        reading.clockNo = readClockNumber(link, QT_TRANSLATE_NOOP("Messages", "IFDGetDevNo Fail !"));
        reading.clockTime = ClockDateTime::fromDays(clockTime);
        reading.masterTime = ClockDateTime::fromDays(masterTime);
        // The difference between the master and the clock check times, in seconds;
        // ApplyClockRecords uses it to correct every flying time.
        reading.timeVariation = FlightTime::ClockVariationSecs(reading.masterTime, reading.clockTime);
    }
    if (reading.records.isEmpty()) {
        show(QCoreApplication::translate("Clock", "Clock no record be uploaded   ! "));
        return false;
    }
    return true;
}

// Every record is worked into an EntryWrite before the transaction, so a record that throws leaves
// the database as it was.
void ApplyClockRecords(const TdmZAVR& dm, const ClockRace& race, const QString& loftNo, const ClockReading& reading,
                       const ShowMessage& show)
{
    const QVariantList raceKey = raceKeyValues(race);
    // With no distance row for this loft and liberation point, the scalar converts to 0 and every
    // speed is computed over 0.
    const int distance = dm.scalar(QStringLiteral("SELECT Yards FROM ZAVR_LoftLibPointDist WHERE LiberCode = ? AND LoftNo = ?"),
                                   {race.liberCode, loftNo})
                             .toInt();
    const QList<FlightTime::SunRow> sunRows = FlightTime::readSunRowsByDay(dm, race.raceCode);

    QList<EntryWrite> writes;
    QList<QDate> missingSunDays;  // of arrivals after the day of liberation
    for (const ArrivalRecord& record : reading.records) {
        // The eRing's first pigeon in table order is taken when several share it.
        const QVariant ring = dm.scalar(QStringLiteral("SELECT PRingNo FROM ZAVR_PigData WHERE E_Ring = ? ORDER BY rowid LIMIT 1"),
                                        {record.eRing()});
        if (ring.isNull()) {
            show(QCoreApplication::translate("Clock", "eRing not found (%1): the arrival is skipped !!").arg(record.eRing()));
            continue;
        }
        const QString ringNo = ring.toString();
        // The arrival is applied only when exactly one entry of the race carries the ring; none or
        // several skip it with a message.
        const int entries = dm.scalar(QStringLiteral("SELECT count(*) FROM ZAVR_PigRaceData "
                                                     "WHERE LiberCode = ? AND date(LiberDate) = ? AND PRingNo = ?"),
                                      raceKey + QVariantList{ringNo})
                                .toInt();
        if (entries != 1) {
            show(QCoreApplication::translate("Clock", "PRingNo not found in this race (%1)!!").arg(ringNo));
            continue;
        }
        const QString backTime = TPigModuV6::ClockTimeToText(record.stamp());
        const QDateTime arrival = readArrivalText(backTime);
        // Checked inside the loop, after the skips, so a race with no valid liberation fails only
        // when a record reaches this point.
        if (!race.liberation.isValid())
            throw CorvelError(QCoreApplication::translate("Clock", "The race has no valid liberation date and time."));
        const qint64 seconds = ClockFlyingSeconds(reading.timeVariation, arrival, race.liberation, sunRows);
        const double speed = FlightTime::storedSpeed(FlightTime::SpeedPerMinute(distance, seconds));
        const QString uid = record.uid();
        // Written in every branch, so the read code and UID are kept even for a refused arrival.
        const FieldValues codes = {{QStringLiteral("UID_Real"), uid == NoUid ? QString() : uid},
                                   {QStringLiteral("RealRandom"), record.readCode()}};
        // A refused arrival gets only the codes, with no BackTime, so the Position queries leave
        // it unranked.
        if (record.givenCode() != record.readCode()) {
            show(QCoreApplication::translate("Clock", "Security Code not match !! "));
            writes.append({ringNo, codes});
        } else if (uid != NoUid && dm.scalar(QStringLiteral("SELECT 1 FROM ZAVR_PigData WHERE UID = ? LIMIT 1"), {uid}).isNull()) {
            show(QCoreApplication::translate("Clock", "UID Not Match  !!"));
            writes.append({ringNo, codes});
        } else {
            // Only accepted arrivals count toward the warning about days that lack a sun row.
            missingSunDays += FlightTime::missingSunDays(sunRows, race.liberation.date(), arrival.date());
            writes.append({ringNo, FieldValues{{QStringLiteral("BackTime"), backTime},
                                               {QStringLiteral("FlyTime"), FlightTime::FlyTimeText(seconds)},
                                               {QStringLiteral("FlySpeed"), speed},
                                               {QStringLiteral("Dist"), distance},
                                               {QStringLiteral("ClockID"), reading.clockNo},
                                               {QStringLiteral("TimeVari"), reading.timeVariation}} +
                                       codes});
        }
    }

    // Stored all the same, but the operator learns why such an arrival has no flying time.
    if (!missingSunDays.isEmpty())
        show(FlightTime::missingSunDaysMessage(race.raceCode, missingSunDays));

    // One transaction for the check times and all entry writes, committed at once.
    TdmZAVR::Transaction tx(dm);
    // The check times are kept to the millisecond: the variation was computed from them.
    dm.exec(QStringLiteral("UPDATE ZAVR_RaceClockTime SET ULMasterTime = ?, ULClockTime = ? "
                           "WHERE LiberCode = ? AND date(LiberDate) = ? AND ClockID = ?"),
            QVariantList{Formats::toDbMoment(reading.masterTime), Formats::toDbMoment(reading.clockTime)} +
                raceKey + QVariantList{reading.clockNo});
    // Each entry is found by LiberCode, LiberDate and ring number and receives only the fields
    // chosen for it above.
    for (const EntryWrite& write : writes)
        dm.update(QStringLiteral("ZAVR_PigRaceData"), RaceEntryKey, raceKey + QVariantList{write.ringNo}, write.values);
    tx.commit();
}

// The flying seconds for a clock upload, by FlightTime::CalcuateSecs with the ClockUpload variant.
qint64 ClockFlyingSeconds(qint64 clockVariationSecs, const QDateTime& arrival, const QDateTime& liberation,
                          const QList<FlightTime::SunRow>& sunRows)
{
    return FlightTime::CalcuateSecs(clockVariationSecs, arrival, liberation, sunRows, FlightTime::Variant::ClockUpload);
}

QDateTime readArrivalText(const QString& text)
{
    // Date as yyyy/MM/dd, an optional " hh:mm:ss" and optional ".zzz" milliseconds; missing groups
    // capture empty text, which toInt turns into 0, so a date alone gives midnight.
    static const QRegularExpression form(QRegularExpression::anchoredPattern(
        QStringLiteral("(\\d{4})/(\\d{2})/(\\d{2})(?: (\\d{2}):(\\d{2}):(\\d{2}))?(?:\\.(\\d{3}))?")));
    const QRegularExpressionMatch m = form.match(text);
    QDateTime moment;
    if (m.hasMatch()) {
        auto number = [&m](int n) { return m.captured(n).toInt(); };
        moment = Formats::moment(QDate(number(1), number(2), number(3)), QTime(number(4), number(5), number(6), number(7)));
    }
    // A clock records from 2001 on: the zero date-time is a stamp without a time.
    if (!moment.isValid() || moment.date().year() <= 2000)
        throw CorvelError(QCoreApplication::translate("Clock", "'%1' is not a valid date and time").arg(text));
    return moment;
}

QSqlQuery timerResult(const TdmZAVR& dm, const ClockRace& race, bool byArrival)
{
    // Ranks the race's arrivals by FlySpeed; with byArrival, equal speeds are further ordered by
    // BackTime.
    return dm.exec(QStringLiteral("SELECT %1 AS Rank, b.LoftNo, a.PRingNo, a.BackTime, a.FlyTime, a.FlySpeed, a.Dist "
                                  "FROM ZAVR_PigRaceData a LEFT JOIN ZAVR_PigData b ON a.PRingNo = b.PRingNo "
                                  "WHERE a.LiberCode = ? AND date(a.LiberDate) = ? AND a.BackTime IS NOT NULL "
                                  "ORDER BY a.FlySpeed DESC%2")
                       .arg(Position, byArrival ? QStringLiteral(", a.BackTime") : QString()),
                   raceKeyValues(race));
}

// Each column is a field, its header and, for some, the DisplayRules function that formats it.
GridColumns resultGridColumns()
{
    return {{QStringLiteral("Rank"), QStringLiteral("Pos.")},
            {QStringLiteral("LoftNo"), QStringLiteral("Member")},
            {QStringLiteral("PRingNo"), QStringLiteral("Pigeon")},
            {QStringLiteral("BackTime"), QStringLiteral("Clocked"), DisplayRules::backTimeDayText},
            {QStringLiteral("FlySpeed"), QStringLiteral("Fly Speed"), DisplayRules::flySpeedText},
            {QStringLiteral("FlyTime"), QStringLiteral("Flying Time")},
            {QStringLiteral("Dist"), QStringLiteral("Dist."), DisplayRules::distanceText}};
}

// Lists the member's entries whose code was read, fastest first, with a chk column comparing the
// read code with the given one.
void loadRaceListRows(const TdmZAVR& dm, const ClockRace& race, const QString& loftNo, RowSetModel& rows)
{
    // Positions are those among the race's arrivals; an entry whose code was read but whose arrival
    // was refused has none.
    QSqlQuery q = dm.exec(QStringLiteral("WITH ranked AS (SELECT a.PRingNo, %1 AS Rank FROM ZAVR_PigRaceData a "
                                         "  WHERE a.LiberCode = ? AND date(a.LiberDate) = ? AND a.BackTime IS NOT NULL) "
                                         "SELECT r.Rank, a.PRingNo, b.RCountry, b.RYear, b.RRegLetter, b.RRegNumber, b.Sex, "
                                         "b.ColorType, a.BackTime, a.RandomCode, a.RealRandom "
                                         "FROM ZAVR_PigRaceData a LEFT JOIN ZAVR_PigData b ON a.PRingNo = b.PRingNo "
                                         "LEFT JOIN ranked r ON r.PRingNo = a.PRingNo "
                                         "WHERE a.LiberCode = ? AND date(a.LiberDate) = ? AND a.RealRandom IS NOT NULL "
                                         "AND b.LoftNo = ? ORDER BY a.FlySpeed DESC")
                              .arg(Position),
                          raceKeyValues(race) + raceKeyValues(race) + QVariantList{loftNo});
    // Indexes into the query's columns: RandomCode is column 9, RealRandom column 10.
    const int realRandom = 10;
    const int randomCode = 9;
    QStringList fields;
    QList<QVariantList> values;
    for (int i = 0; i < q.record().count(); ++i)
        fields << q.record().fieldName(i);
    fields << QStringLiteral("chk");
    while (q.next()) {
        QVariantList row;
        // Copies columns 0 to 9, from Rank to RandomCode, as they are.
        for (int i = 0; i < realRandom; ++i)
            row << q.value(i);
        // RealRandom is replaced by the value of its leading hexadecimal digits, so the column
        // holds a number: "3C" gives 60.
        const int read = leadingHexValue(q.value(realRandom).toString());
        row << read;
        const QVariant given = q.value(randomCode);
        // With RandomCode 60 and RealRandom "3C", chk is "OK"; a null RandomCode is always "NG".
        row << ((!given.isNull() && given.toInt() == read) ? QStringLiteral("OK") : QStringLiteral("NG"));
        values << row;
    }
    rows.setRows(fields, values);
}

// Every arrived entry of the race with its pigeon's ring parts, timing, distance and clock
// variation, fastest first.
QSqlQuery rankRows(const TdmZAVR& dm, const ClockRace& race)
{
    return dm.exec(QStringLiteral("SELECT %1 AS Rank, b.LoftNo, a.PRingNo, b.RCountry, b.RYear, b.RRegLetter, "
                                  "b.RRegNumber, b.Sex, b.ColorType, a.BackTime, a.FlyTime, a.FlySpeed, a.Dist, a.TimeVari "
                                  "FROM ZAVR_PigRaceData a LEFT JOIN ZAVR_PigData b ON a.PRingNo = b.PRingNo "
                                  "WHERE a.LiberCode = ? AND date(a.LiberDate) = ? AND a.BackTime IS NOT NULL "
                                  "ORDER BY a.FlySpeed DESC")
                       .arg(Position),
                   raceKeyValues(race));
}

QString uploadSummary(const TdmZAVR& dm, const ClockRace& race)
{
    // Members are the groups of the race's entries by member (entries without one make a group).
    QSqlQuery q = dm.exec(QStringLiteral("SELECT count(*), count(a.BackTime) FROM ZAVR_PigRaceData a "
                                         "LEFT JOIN ZAVR_PigData b ON a.PRingNo = b.PRingNo "
                                         "WHERE a.LiberCode = ? AND date(a.LiberDate) = ? GROUP BY b.LoftNo"),
                          raceKeyValues(race));
    RaceResults::Counts counts;
    while (q.next()) {
        // Each group counts as one member, with count(*) giving its birds and count(a.BackTime)
        // its arrivals.
        ++counts.members;
        counts.birds += q.value(0).toInt();
        counts.clocked += q.value(1).toInt();
    }
    return RaceResults::summaryLine(counts);
}

}  // namespace ClockUpload
