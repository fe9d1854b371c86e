/*
 * Writes a fresh random marking code into a race pigeon's eRing and records the mark in its race
 * entry. chooseRace puts the chosen race into the shared state. Each poll senses a ring, finds its
 * pigeon by UID, writes the pigeon's E_Ring text followed by a random code byte, and reads it
 * back. The code and marking time are saved in the entry only when the read-back matches. The
 * state also remembers the last ring handled, so a ring left on the reader is written once and an
 * unknown ring is reported once.
 */
#include "RingMarking.h"

#include <QCoreApplication>

#include "ClockOpState.h"
#include "CorvelError.h"
#include "DeviceCodec.h"
#include "DeviceSession.h"
#include "DisplayRules.h"
#include "Formats.h"
#include "RingReaderLibrary.h"
#include "TdmZAVR.h"

#include <QRandomGenerator>

namespace RingMarking {

namespace {

QString uidText(const std::array<std::uint8_t, 4>& uid) { return BytesToHex(std::span<const std::uint8_t>(uid), 1, 4); }

QDate chosenRaceDate(const ClockOpState& state)
{
    // A text not in this form gives an invalid date, which saveEntry refuses.
    return QDate::fromString(state.raceLiberDate, QStringLiteral("yyyy/MM/dd"));
}

// Creates the pigeon's entry of the chosen race with the marking code, or gives its entry the new
// code and marking time.
void saveEntry(const TdmZAVR& dm, const ClockOpState& state, const QDateTime& now)
{
    const QDate raceDate = chosenRaceDate(state);
    // Without a chosen race nothing is written, rather than creating an entry under an empty code
    // or date.
    if (state.raceLiberCode.isEmpty() || !raceDate.isValid())
        throw CorvelError(QString::fromLatin1(SelectRaceCode));
    const QString table = QStringLiteral("ZAVR_PigRaceData");
    const QStringList key = {QStringLiteral("LiberCode"), QStringLiteral("LiberDate"), QStringLiteral("PRingNo")};
    const QVariantList keyValues = {state.raceLiberCode, Formats::toDbMidnight(raceDate), state.markedRingNo};
    // The marking time is cut to the whole second before it is stored.
    const QString markedTime = Formats::toDbDateTime(Formats::toWholeSecond(now));
    try {
        TdmZAVR::Transaction transaction(dm);
        // The entry is keyed on code, the midnight of the race day and ring number. An existing
        // entry keeps its other fields and gets only the new code and time; otherwise it is
        // created under the race's club.
        if (dm.locate(table, key, keyValues)) {
            dm.update(table, key, keyValues,
                      {{QStringLiteral("RandomCode"), state.markCode}, {QStringLiteral("MarkedTime"), markedTime}});
        } else {
            dm.append(table, {{QStringLiteral("ClubID"), state.raceClubId},
                              {QStringLiteral("LiberCode"), state.raceLiberCode},
                              {QStringLiteral("LiberDate"), Formats::toDbMidnight(raceDate)},
                              {QStringLiteral("PRingNo"), state.markedRingNo},
                              {QStringLiteral("RandomCode"), state.markCode},
                              {QStringLiteral("MarkedTime"), markedTime}});
        }
        transaction.commit();
    } catch (const DbError&) {
        throw CorvelError(QString::fromLatin1(UpdateMarkingFail));
    }
}

}  // namespace

QString badERingMessage(const QString& ringNo)
{
    return QCoreApplication::translate("Clock", "PRingNo(%1) has no valid eRing number: match its eRing again !").arg(ringNo);
}

void chooseRace(const TdmZAVR& dm, ClockOpState& state, const QString& entry)
{
    // An empty code, or no race of that code on that month and day, is refused with the same
    // message.
    const auto [liberCode, dateText] = ClockOp::splitMarkingChoice(entry);
    if (liberCode.isEmpty())
        throw CorvelError(QString::fromLatin1(SelectRaceCode));
    // The race is matched by code and month/day only. When several years share them, the first row
    // by rowid is taken.
    QSqlQuery race = dm.exec(QStringLiteral("select ClubID,RaceCode,LiberDate from ZAVR_RaceData where LiberCode=? "
                                            "and strftime('%m/%d', LiberDate)=? order by rowid limit 1"),
                             {liberCode, dateText});
    if (!race.next())
        throw CorvelError(QString::fromLatin1(SelectRaceCode));
    state.raceLiberCode = liberCode;
    state.raceCode = race.value(1).toString();
    state.raceLiberDate = Formats::shortDate(Formats::fromDbDate(race.value(2)));
    state.raceClubId = race.value(0).toString();
}

QSqlQuery markingQuery(const TdmZAVR& dm, const ClockOpState& state)
{
    // Lists every pigeon with no race entry at all, plus each pigeon's entry in the chosen race. A
    // pigeon whose entries all belong to other races does not appear.
    return dm.exec(QStringLiteral("select a.LoftNo,a.PRingNo,a.Sex,a.ColorType,b.LiberCode, b.LiberDate from ZAVR_PigData a "
                                  "left join ZAVR_PigRaceData b on a.PRingNo=b.PRingNo "
                                  "where (b.LiberCode is NULL) or (b.LiberCode=? and date(b.LiberDate)=?) Order by a.PRingNo"),
                   {state.raceLiberCode, Formats::toDbDate(chosenRaceDate(state))});
}

GridColumns gridColumns(const TdmZAVR& dm)
{
    return {{QStringLiteral("LoftNo"), QStringLiteral("Member")},
            {QStringLiteral("PRingNo"), QStringLiteral("Association Number")},
            {QStringLiteral("Sex"), QStringLiteral("Sex of Bird"), ClockOp::sexText},
            {QStringLiteral("ColorType"), QStringLiteral("Color"), ClockOp::colourNameRule(dm)},
            {QStringLiteral("LiberCode"), QStringLiteral("LiberCode")},
            {QStringLiteral("LiberDate"), QStringLiteral("LiberDate"), DisplayRules::dateTimeText}};
}

bool writeMarkingCode(DeviceSession& session, MarkingWrite& write)
{
    RingReaderLibrary* reader = session.ringReader();
    // Without a reader the write fails at once and no message is set.
    if (reader == nullptr)
        return false;
    const std::int32_t h = session.readerHandle();
    // The code is appended as two upper-case hex digits to the E_Ring text, giving the 5 bytes
    // written. For example, code 10 turns "1234ABCD" into "1234ABCD0A".
    write.dataHex += QStringLiteral("%1").arg(write.code, 2, 16, QLatin1Char('0')).toUpper();
    if (!HexToBin(write.dataHex, write.data.data(), 5))
        return false;
    // The ring on the reader must still be the pigeon's. A different UID means the ring was
    // replaced, and nothing is written.
    if (!reader->HTS_Active(h, write.uid.data()))
        return false;
    if (uidText(write.uid) != write.pigeonUid) {
        write.message = QString::fromLatin1(RingReplaced);
        return false;
    }
    if (!reader->HTS_ChangePigeon(h, write.data.data()))
        return false;
    reader->RF_Reset(h, 50);
    // The read-back goes into the same buffer as the written data, and the write counts as done
    // only when its text equals the text that was written.
    if (!reader->TTF_Read(h, 0, write.data.data()))
        return false;
    reader->RF_Reset(h, 0);
    return BytesToHex(std::span<const std::uint8_t>(write.data), 1, 5) == write.dataHex;
}

namespace {

MarkingWrite markingWriteOf(const ClockOpState& state, const QString& pigeonUid)
{
    MarkingWrite write;
    write.pigeonUid = pigeonUid;
    write.dataHex = state.ringDataHex;
    // Every write draws a new code from 0 to 255, so a retried write uses a different code.
    write.code = static_cast<std::uint8_t>(QRandomGenerator::global()->bounded(256));
    write.uid = state.ringUid;
    write.data = state.ringData;
    return write;
}

// Keeps the write's values in the state, including dataHex with the code appended, whether or not
// the write succeeded.
void takeMarkingWrite(ClockOpState& state, const MarkingWrite& write)
{
    state.markCode = write.code;
    state.ringDataHex = write.dataHex;
    state.ringUid = write.uid;
    state.ringData = write.data;
}

}  // namespace

bool WriteMarkingCode(ClockOpState& state, const QString& pigeonUid, QString* message)
{
    // A synchronous form on the state's own session. message is set only when the write produced
    // one.
    MarkingWrite write = markingWriteOf(state, pigeonUid);
    write.done = writeMarkingCode(state.session(), write);
    takeMarkingWrite(state, write);
    if (message != nullptr && !write.message.isEmpty())
        *message = write.message;
    return write.done;
}

void poll(DeviceRunner& devices, const TdmZAVR& dm, ClockOpState& state, const QDateTime& now,
          const std::function<void(const RingPollResult&)>& done)
{
    // Every ending except two goes through endRingPoll; the no-reader and unknown-ring answers
    // call done directly.
    const auto finish = [&devices, done](const RingPollResult& result) {
        RingMatching::endRingPoll(devices, result, 0, done);
    };

    // These are shared between the device job, which fills them, and the completion, which reads
    // them.
    auto sense = std::make_shared<std::optional<std::array<std::uint8_t, 4>>>();
    auto linked = std::make_shared<bool>(false);
    devices.run(
        [sense, linked](DeviceSession& session) {
            RingReaderLibrary* reader = session.ringReader();
            *linked = reader != nullptr;
            std::array<std::uint8_t, 4> uid{};
            if (reader != nullptr && reader->HTS_Active(session.readerHandle(), uid.data()))
                *sense = uid;
        },
        [&devices, &dm, &state, now, done, finish, sense, linked] {
            // dm, state and devices are captured by reference, so they must outlive the
            // completion. Without a reader the poll ends at once with an empty result.
            if (!*linked) {
                done({});
                return;
            }
            if (!*sense) {
                finish({});
                return;
            }
            state.ringUid = **sense;
            const QString uid = uidText(state.ringUid);
            QSqlQuery pigeon =
                dm.exec(QStringLiteral("select PRingNo, E_Ring from ZAVR_PigData where UID = ? order by rowid limit 1"), {uid});
            // The first pigeon by rowid with this UID supplies the ring number and the E_Ring text
            // to be written.
            if (pigeon.next()) {
                state.skipRing = false;
                state.markedRingNo = pigeon.value(0).toString();
                state.ringDataHex = pigeon.value(1).toString();
            } else if (uid != state.lastUid) {
                state.skipRing = true;
                state.lastUid = uid;
                done({true, QString::fromLatin1(UnknownRing), {}});  // at once, no reset
                return;
            }
            // A ring already handled is not written again until a different ring has been sensed.
            if (uid == state.lastUid || state.skipRing) {
                finish({});
                return;
            }
            // The E_Ring text must be 8 hex digits before anything is written.
            if (!isHexText(state.ringDataHex, 8)) {
                // Writing would put a wrong number into the ring: refuse the ring once.
                state.lastUid = uid;
                finish({true, badERingMessage(state.markedRingNo), {}});
                return;
            }
            // Built from the state after the pigeon lookup, with a new code.
            auto write = std::make_shared<MarkingWrite>(markingWriteOf(state, uid));
            devices.run([write](DeviceSession& session) { write->done = writeMarkingCode(session, *write); },
                        [&dm, &state, now, finish, write, uid] {
                            takeMarkingWrite(state, *write);
                            RingPollResult result;
                            result.message = write->message;
                            if (write->done) {
                                // Only a verified write is saved, and saveEntry may throw
                                // CorvelError. A failed write leaves lastUid as it was, so the
                                // next poll tries the same ring again with a new code.
                                saveEntry(dm, state, now);
                                state.lastUid = uid;
                                result.acceptedRingNo = state.markedRingNo;
                            }
                            finish(result);
                        });
        });
}

RingPollResult poll(const TdmZAVR& dm, ClockOpState& state, const QDateTime& now)
{
    // Runs the same poll on the state's session through a DirectRunner. It returns the result
    // passed to done, or a default result if done was not called.
    DirectRunner devices(state.session());
    RingPollResult out;
    poll(devices, dm, state, now, [&out](const RingPollResult& result) { out = result; });
    return out;
}

}  // namespace RingMarking
