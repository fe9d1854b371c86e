/*
 * Programs a clock for a member, for a training or a race, and records the result. clockLoad
 * gathers the loft position and, from each grid row, the pigeon's tag, UID and registration
 * number. programTraining and programRace drive the clock library in a fixed order: connect, send
 * the tag list, read the device number, create the race, add race tags (race only), confirm under
 * the authentication block, then start. requireClock ends the sequence at any failed step by
 * throwing CorvelError, while errors for single tags are only passed to show. The capitalised
 * wrappers build the load from the database; ProgramRace also records the clock in
 * ZAVR_PigRaceData and ZAVR_RaceClockTime. Grid queries, owner lookups and clock bookkeeping in
 * ZAVR_LoftClocks fill out the rest.
 */
#include "ClockProgramming.h"

#include <QCoreApplication>

#include "ClockLibrary.h"
#include "CorvelError.h"
#include "FlightTime.h"
#include "Formats.h"
#include "RowSetModel.h"
#include "TPigModuV6.h"
#include "TdmZAVR.h"

namespace ClockProgramming {
namespace {

QString fieldText(const RowSetModel& rows, int row, const QString& field)
{
    return rows.value(row, field).toString();
}

// A null RandomCode reads as 0 through toInt, giving a tag with "00" as its random code digits.
ClockPigeon clockPigeon(const RowSetModel& pigeons, int row)
{
    return {fieldText(pigeons, row, QStringLiteral("PRingNo")),
            pigeonTag(fieldText(pigeons, row, QStringLiteral("E_Ring")), pigeons.value(row, QStringLiteral("RandomCode")).toInt())
                .toLatin1(),
            fieldText(pigeons, row, QStringLiteral("UID")).toLatin1(),
            clockRegNumber(fieldText(pigeons, row, QStringLiteral("RRegNumber"))).toLatin1()};
}

// Steps shared by the training and the race: connect and give the clock the list of pigeons.
// Errors of the pigeon list are only shown.
ClockIdentity connectAndListPigeons(ClockLibrary& library, const TPigModuV6& link, const QList<ClockPigeon>& pigeons,
                                    const ShowMessage& show)
{
    // A failed connect throws here, so no tag is sent.
    const ClockIdentity identity = connectClock(library, link);
    const std::int32_t h = link.PortHandle;
    // A failed start of the tag list is only shown; the identity is returned and the caller goes
    // on with the next steps.
    if (!library.PGT_StartTag(h, 0)) {
        show(QCoreApplication::translate("Clock", "Error in PGT_StartTag ! "));
        return identity;
    }
    for (const ClockPigeon& p : pigeons)
        if (!library.PGT_SetTag(h, p.tag.constData(), 0, p.uid.constData(), p.regNo.constData()))
            show(QCoreApplication::translate("Clock", "Error in PGT_SetTag : ") + p.ringNo);
    // CloseTag fills count, which is not used afterwards.
    std::int32_t count = 0;
    if (!library.PGT_CloseTag(h, &count))
        show(QCoreApplication::translate("Clock", "Error in PGT_CloseTag ! "));
    return identity;
}

// Upload mode, site (the member number and the loft's position) and the race itself.
void createRace(ClockLibrary& library, std::int32_t h, const QByteArray& raceNo, const ClockIdentity& identity,
                const QString& loftNo, const ClockPosition& position)
{
    // Each call is checked before the next, so a refused upload mode means no site info is sent
    // and no race is created.
    requireClock(library.PGT_SetUploadMode(h, 130, 131, 120), QT_TRANSLATE_NOOP("Messages", "PGT_SetUploadMode Fail !"));
    // Coordinates come from loftPosition and are 0 when the loft has none stored.
    requireClock(library.PGT_SetSiteInfo(h, loftNo.toUtf8().constData(), position.lon, position.lat), QT_TRANSLATE_NOOP("Messages", "PGT_SetSiteInfo Fail !"));
    requireClock(library.PGT_CreateRace(h, raceNo.constData(), identity.sysIdText().constData()), QT_TRANSLATE_NOOP("Messages", "Error in PGT_CreateRace ! "));
}

// Description, mode and the confirmation under the race's authentication block.
DesBlock confirmRace(ClockLibrary& library, std::int32_t h, const QByteArray& raceNo, const char* description,
                     const ClockIdentity& identity, const QDateTime& now)
{
    requireClock(library.PGT_SetRaceDesc(h, raceNo.constData(), description), QT_TRANSLATE_NOOP("Messages", "Error in PGT_SetRaceDesc ! "));
    requireClock(library.PGT_SetRaceMode(h, raceNo.constData(), 128), QT_TRANSLATE_NOOP("Messages", "Error in PGT_SetRaceMode ! "));
    // The block is returned so the caller can keep it with the clock's values.
    const DesBlock auth = raceAuthBlock(library, raceNo, identity);
    // now goes in as days through clockDays; an unconvertible moment gives 0.
    requireClock(library.PGT_ConfirmRace(h, raceNo.constData(), auth.data(), clockDays(now)), QT_TRANSLATE_NOOP("Messages", "Error in PGT_ConfirmRace ! "));
    return auth;
}

// Field orders match the key lists that RecordClockSync and recordRaceClock build for dm.update.
const QStringList LoftClocksKey = {QStringLiteral("LoftNo"), QStringLiteral("ClockID")};
const QStringList RaceClockKey = {QStringLiteral("LiberCode"), QStringLiteral("LiberDate"), QStringLiteral("LoftNo")};

}  // namespace

QString pigeonTag(const QString& eRing, int randomCode)
{
    // "ABCD" with code 10 gives "ABCD0000" + "0A" + "00" = "ABCD00000A00"; the width 2 is a
    // minimum, so codes above 255 give more digits.
    return eRing + QStringLiteral("0000") + QStringLiteral("%1").arg(randomCode, 2, 16, QLatin1Char('0')).toUpper() +
           QStringLiteral("00");
}

QString clockRegNumber(const QString& regNumber)
{
    // "12345678" gives "345678"; "123" gives "000123".
    if (regNumber.size() >= 6)
        return regNumber.right(6);
    return regNumber.rightJustified(6, QLatin1Char('0'));
}

std::int32_t clockCoordinate(const QString& coordinate)
{
    if (coordinate.isEmpty())
        return 0;
    // Characters 4 and 7 are skipped, so "1234x56y78" becomes "12345678" before conversion; an
    // empty text gives 0 without calling the converter.
    return TPigModuV6::CoordTextToValue(coordinate.mid(0, 4) + coordinate.mid(5, 2) + coordinate.mid(8, 2));
}

ClockPosition loftPosition(const TdmZAVR& dm, const QString& loftNo)
{
    QSqlQuery q = dm.exec(QStringLiteral("SELECT LoftLon, LoftLat FROM ZAVR_LoftData WHERE LoftNo = ?"), {loftNo});
    // A loft without a ZAVR_LoftData row gives a default-constructed position.
    if (!q.next())
        return {};
    return {clockCoordinate(q.value(0).toString()), clockCoordinate(q.value(1).toString())};
}

QSqlQuery trainingPigeons(const TdmZAVR& dm, const QString& loftNo, bool ordered)
{
    // An empty eRing text passes the condition too, as the clock list always took it.
    QString sql = QStringLiteral("SELECT LoftNo, PRingNo, E_Ring, UID, Sex, ColorType, RRegNumber, RandomCode "
                                 "FROM ZAVR_PigData WHERE LoftNo = ? AND ((E_Ring IS NOT NULL) OR (E_Ring <> ''))");
    // Without ordered, rows come in whatever order the database returns them.
    if (ordered)
        sql += QStringLiteral(" ORDER BY E_Ring");
    return dm.exec(sql, {loftNo});
}

namespace {

// Member, ring number, sex and colour, under the tab's titles.
GridColumns pigeonColumns(const TdmZAVR& dm, const QString& ringTitle, const QString& sexTitle)
{
    // Sex and ColorType values are shown through rules that turn the stored codes into text; the
    // colour rule reads its names through dm.
    return {{QStringLiteral("LoftNo"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Member"))},
            {QStringLiteral("PRingNo"), ringTitle},
            {QStringLiteral("Sex"), sexTitle, ClockOp::sexText},
            {QStringLiteral("ColorType"), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Color")), ClockOp::colourNameRule(dm)}};
}

}  // namespace

GridColumns trainingGridColumns(const TdmZAVR& dm)
{
    return pigeonColumns(dm, QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Association number")), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Sex of birds")));
}

QSqlQuery racePigeons(const TdmZAVR& dm, const ClockRace& race, const QString& loftNo, bool ordered)
{
    // The WHERE tests b's columns, so only pigeons with an entry for this LiberCode and date come
    // back; parameters bind as loftNo, then LiberCode, then date.
    QString sql = QStringLiteral("SELECT a.LoftNo, a.PRingNo, a.E_Ring, a.UID, a.Sex, a.ColorType, b.RandomCode, a.RRegNumber, "
                                 "b.MarkedTime, a.RYear, b.ClockID "
                                 "FROM ZAVR_PigData a LEFT JOIN ZAVR_PigRaceData b ON a.PRingNo = b.PRingNo "
                                 "WHERE a.LoftNo = ? AND b.LiberCode = ? AND date(b.LiberDate) = ?");
    if (ordered)
        sql += QStringLiteral(" ORDER BY a.E_Ring");
    return dm.exec(sql, QVariantList{loftNo} + raceKeyValues(race));
}

GridColumns raceGridColumns(const TdmZAVR& dm)
{
    return pigeonColumns(dm, QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Association Number")), QStringLiteral(QT_TRANSLATE_NOOP("GridColumns", "Sex of birs")));
}

QStringList raceMemberNames(const TdmZAVR& dm, const ClockRace& race)
{
    // Entries of pigeons without a member give no name: choosing an empty name would program the
    // clock of whichever member was chosen before.
    return dm.texts(QStringLiteral("SELECT c.LoftName FROM ZAVR_PigRaceData a "
                                   "LEFT JOIN ZAVR_PigData b ON a.PRingNo = b.PRingNo "
                                   "LEFT JOIN ZAVR_LoftData c ON b.LoftNo = c.LoftNo "
                                   "WHERE a.LiberCode = ? AND date(a.LiberDate) = ? AND c.LoftName IS NOT NULL "
                                   "GROUP BY c.LoftName ORDER BY c.LoftName"),
                    raceKeyValues(race));
}

QString missingSunRowsWarning(const TdmZAVR& dm, const ClockRace& race)
{
    // Without a valid liberation date there is no warning and no sun rows are read.
    if (!race.liberDate.isValid())
        return {};
    return FlightTime::missingSunDaysMessage(
        race.raceCode, FlightTime::missingRaceSunDays(FlightTime::readSunRowsByDay(dm, race.raceCode), race.liberDate));
}

ClockLoad clockLoad(const TdmZAVR& dm, const QString& loftNo, const RowSetModel& pigeons)
{
    // Every grid row becomes one pigeon, in the model's current row order, which is the order the
    // clock receives them.
    ClockLoad load;
    load.loftNo = loftNo;
    load.position = loftPosition(dm, loftNo);
    for (int r = 0; r < pigeons.rowCount(); ++r)
        load.pigeons.append(clockPigeon(pigeons, r));
    return load;
}

ProgrammedClock programTraining(ClockLibrary& library, TPigModuV6& link, const ClockLoad& load, const QDateTime& now,
                                const ShowMessage& show)
{
    const std::int32_t h = link.PortHandle;
    // A training always uses the fixed number TrainingRaceNo, whatever race is chosen.
    const QByteArray raceNo(TrainingRaceNo);
    ProgrammedClock clock;
    clock.identity = connectAndListPigeons(library, link, load.pigeons, show);
    // The number is read after the tag list; if it cannot be read, this throws before any race is
    // created.
    clock.clockNo = readClockNumber(link, QT_TRANSLATE_NOOP("Messages", "IFDGetDevNo 失敗 !"));
    createRace(library, h, raceNo, clock.identity, load.loftNo, load.position);
    clock.raceAuth = confirmRace(library, h, raceNo, "Train", clock.identity, now);
    // Cut to the whole second, matching the moment stored by recordRaceClock.
    clock.confirmedAt = Formats::toWholeSecond(now);
    requireClock(library.PGT_StartRace(h, raceNo.constData(), 1), QT_TRANSLATE_NOOP("Messages", "Error in PGT_StartRace ! "));
    return clock;
}

ProgrammedClock programRace(ClockLibrary& library, TPigModuV6& link, const QString& raceCode, const ClockLoad& load,
                            const QDateTime& now, const ShowMessage& show)
{
    const std::int32_t h = link.PortHandle;
    // The race number is the padded race code.
    const QByteArray raceNo = raceNumber(raceCode).toLatin1();
    ProgrammedClock clock;
    clock.identity = connectAndListPigeons(library, link, load.pigeons, show);
    clock.clockNo = readClockNumber(link, QT_TRANSLATE_NOOP("Messages", "IFDGetDevNo Fail !"));
    createRace(library, h, raceNo, clock.identity, load.loftNo, load.position);
    // Each pigeon is added to the race separately; a refusal is shown with its ring number and the
    // rest are still added.
    for (const ClockPigeon& p : load.pigeons)
        if (!library.PGT_AddRaceTag(h, raceNo.constData(), p.tag.constData(), p.uid.constData()))
            show(QCoreApplication::translate("Clock", "Error in PGT_AddRaceTag : ") + p.ringNo);
    clock.raceAuth = confirmRace(library, h, raceNo, "Race", clock.identity, now);
    clock.confirmedAt = Formats::toWholeSecond(now);
    requireClock(library.PGT_StartRace(h, raceNo.constData(), 3), QT_TRANSLATE_NOOP("Messages", "Error in PGT_StartRace ! "));
    return clock;
}

ProgrammedClock ProgramTraining(ClockLibrary& library, TPigModuV6& link, const TdmZAVR& dm, const QString& loftNo,
                                const RowSetModel& pigeons, const QDateTime& now, const ShowMessage& show)
{
    // Builds the load from the database and the grid, then programs.
    return programTraining(library, link, clockLoad(dm, loftNo, pigeons), now, show);
}

ProgrammedClock ProgramRace(ClockLibrary& library, TPigModuV6& link, const TdmZAVR& dm, const ClockRace& race,
                            const QString& loftNo, const RowSetModel& pigeons, const QDateTime& now, const ShowMessage& show)
{
    const ProgrammedClock clock = programRace(library, link, race.raceCode, clockLoad(dm, loftNo, pigeons), now, show);
    // Reached only when programming did not throw, so a failed clock leaves the database
    // unchanged.
    recordRaceClock(dm, race, loftNo, clock.clockNo, clock.confirmedAt);
    return clock;
}

std::optional<QString> clockOnPort(ClockLibrary& library, TPigModuV6& link)
{
    try {
        // The identity is dropped; programming connects again on its own.
        connectClock(library, link);
        return readClockNumber(link, QT_TRANSLATE_NOOP("Messages", "IFDGetDevNo Fail !"));
    } catch (const CorvelError&) {
        return std::nullopt;  // the programming that follows raises what is wrong
    }
}

QList<ClockOwner> otherOwners(const TdmZAVR& dm, const QString& clockNo, const QString& loftNo)
{
    QList<ClockOwner> owners;
    // The member's own row is excluded; a loft without ZAVR_LoftData gets an empty name from the
    // NULL join column.
    QSqlQuery q = dm.exec(QStringLiteral("SELECT c.LoftNo, l.LoftName FROM ZAVR_LoftClocks c "
                                         "LEFT JOIN ZAVR_LoftData l ON l.LoftNo = c.LoftNo "
                                         "WHERE c.ClockID = ? AND c.LoftNo <> ? ORDER BY c.LoftNo"),
                          {clockNo, loftNo});
    while (q.next())
        owners.append({q.value(0).toString(), q.value(1).toString()});
    return owners;
}

QString otherOwnerQuestion(const QString& clockNo, const QList<ClockOwner>& owners, const QString& memberName)
{
    QStringList names;
    for (const ClockOwner& o : owners)
        names << (o.loftName.isEmpty() ? o.loftNo : o.loftName);
    // %3 occurs twice and arg fills both with memberName.
    return QCoreApplication::translate("Clock", "Clock %1 is registered to %2. Program it for %3? It is then registered to %3 alone.")
        .arg(clockNo, names.join(QStringLiteral(", ")), memberName);
}

void RecordClockSync(const TdmZAVR& dm, const QString& loftNo, const QString& clockNo, const QDateTime& now,
                     bool takeFromOthers)
{
    const QString table = QStringLiteral("ZAVR_LoftClocks");
    const QVariantList key = {loftNo, clockNo};
    // Kept to the whole second, as the database text.
    const QString synched = Formats::toDbDateTime(Formats::toWholeSecond(now));
    TdmZAVR::Transaction tx(dm);
    // With takeFromOthers, the clock's rows of other members go first, so afterwards only this
    // member lists it.
    if (takeFromOthers)
        dm.exec(QStringLiteral("DELETE FROM ZAVR_LoftClocks WHERE ClockID = ? AND LoftNo <> ?"), {clockNo, loftNo});
    // When update reports no row changed, the pair is new and is appended with the same sync date.
    if (dm.update(table, LoftClocksKey, key, {{QStringLiteral("LastSynchDate"), synched}}) == 0)
        dm.append(table, {{QStringLiteral("LoftNo"), loftNo},
                          {QStringLiteral("ClockID"), clockNo},
                          {QStringLiteral("LastSynchDate"), synched}});
    tx.commit();
}

void recordRaceClock(const TdmZAVR& dm, const ClockRace& race, const QString& loftNo, const QString& clockNo,
                     const QDateTime& confirmedAt)
{
    const QString table = QStringLiteral("ZAVR_RaceClockTime");
    // LiberCode, date and loftNo, in RaceClockKey's order.
    const QVariantList key = raceKeyValues(race) + QVariantList{loftNo};
    const QString marked = Formats::toDbDateTime(Formats::toWholeSecond(confirmedAt));
    TdmZAVR::Transaction tx(dm);
    // Every entry for this race of the member's pigeons gets the clock number; clockNo binds
    // first, then the key.
    dm.exec(QStringLiteral("UPDATE ZAVR_PigRaceData SET ClockID = ? WHERE LiberCode = ? AND date(LiberDate) = ? "
                           "AND PRingNo IN (SELECT PRingNo FROM ZAVR_PigData WHERE LoftNo = ?)"),
            QVariantList{clockNo} + key);
    const FieldValues clock = {{QStringLiteral("ClockID"), clockNo}, {QStringLiteral("DLMarkedTime"), marked}};
    // A new row stores LiberDate through toDbMidnight rather than the plain date text that the key
    // binds.
    if (dm.update(table, RaceClockKey, key, clock) == 0)
        dm.append(table, FieldValues{{QStringLiteral("LiberCode"), race.liberCode},
                                     {QStringLiteral("LiberDate"), Formats::toDbMidnight(race.liberDate)},
                                     {QStringLiteral("LoftNo"), loftNo}} +
                             clock);
    tx.commit();
}

}  // namespace ClockProgramming
