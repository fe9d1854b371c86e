/*
 * Checks the ring on the reader and gives it to one pigeon of the chosen member. The device-runner
 * poll alternates between the device side and the continuation side. On the device side it senses
 * the ring (UID plus pages 6 and 7 decrypted under the fixed key). On the continuation side it
 * looks up the ring's holder by UID and asks before taking the ring from that holder. It then
 * reads the ring's data block on the device side. Finally it writes the former holder and the new
 * holder in one transaction. State carried between polls lives in ClockOpState: ringUid, lastUid,
 * skipRing, ringData and ringDataHex.
 */
#include "RingMatching.h"

#include <QCoreApplication>

#include "ClockLibrary.h"
#include "ClockOpState.h"
#include "CorvelError.h"
#include "DeviceCodec.h"
#include "DeviceSession.h"
#include "Formats.h"
#include "RingReaderLibrary.h"
#include "TdmZAVR.h"

#include <cstring>

namespace RingMatching {

namespace {

// The four UID bytes as hex text, the form stored in the UID column and compared with the
// decrypted pages.
QString uidText(const ClockOpState& state) { return BytesToHex(std::span<const std::uint8_t>(state.ringUid), 1, 4); }

// What one look at the reader found: whether a ring lies on it, its UID, and whether pages 6 and 7,
// decrypted under the fixed key, read as its UID text (nothing when they could not be read: the
// ring was taken away).
struct RingSense {
    bool active = false;
    std::array<std::uint8_t, 4> uid{};
    std::optional<bool> genuine;
};

RingSense senseRing(DeviceSession& session)
{
    RingSense sense;
    RingReaderLibrary* reader = session.ringReader();
    const std::int32_t h = session.readerHandle();
    if (reader == nullptr || !reader->HTS_Active(h, sense.uid.data()))
        return sense;
    sense.active = true;
    // Page 6 fills the first four bytes and page 7 the next four, giving the eight bytes handed to
    // DesDecrypt.
    std::uint8_t pages[8] = {};
    if (!reader->HTS_ReadPage(h, 6, pages) || !reader->HTS_ReadPage(h, 7, pages + 4))
        return sense;
    // The ninth byte is never written, so the text always ends within the buffer; strnlen also
    // stops at an earlier zero byte.
    char plain[9] = {};
    session.clockLibrary()->DesDecrypt(pages, reinterpret_cast<std::uint8_t*>(plain), reinterpret_cast<const std::uint8_t*>(FixedDesKey));
    sense.genuine = QString::fromLatin1(plain, static_cast<qsizetype>(strnlen(plain, 8)))
                    == BytesToHex(std::span<const std::uint8_t>(sense.uid), 1, 4);
    return sense;
}

// The first pigeon (in table order) that carries the ring of that UID.
std::optional<QString> holderOf(const TdmZAVR& dm, const QString& uid)
{
    // When several pigeons share the UID, rowid order picks the oldest row.
    const QVariant ringNo =
        dm.scalar(QStringLiteral("select PRingNo from ZAVR_PigData where UID = ? order by rowid limit 1"), {uid});
    if (ringNo.isNull())
        return std::nullopt;
    return ringNo.toString();
}

// Takes the ring from its former holder (when given) and gives it to the chosen pigeon.
void assign(const TdmZAVR& dm, const ClockOpState& state, const QString& ringNo, const std::optional<QString>& formerHolder,
            const QDateTime& now)
{
    // AssignDate gets the day at midnight and Updatetime gets the moment cut to whole seconds.
    const QString today = Formats::toDbMidnight(now.date());
    const QString moment = Formats::toDbDateTime(Formats::toWholeSecond(now));
    const QString pigData = QStringLiteral("ZAVR_PigData");
    const QStringList key = {QStringLiteral("PRingNo")};
    try {
        TdmZAVR::Transaction transaction(dm);
        // A CorvelError thrown here is not a DbError, so it passes through the catch below
        // unchanged.
        if (!dm.locate(pigData, {QStringLiteral("LoftNo"), QStringLiteral("PRingNo")}, {state.currentLoftNo, ringNo}))
            throw CorvelError(QString::fromLatin1(RingAssociationError));
        // The former holder loses E_Ring and UID, so the UID stays with one pigeon. When that
        // holder is ringNo itself, the update below overwrites this one.
        if (formerHolder)
            dm.update(pigData, key, {*formerHolder},
                      {{QStringLiteral("E_Ring"), QStringLiteral("")},
                       {QStringLiteral("UID"), QStringLiteral("")},
                       {QStringLiteral("AssignDate"), today},
                       {QStringLiteral("Updatetime"), moment}});
        // ringDataHex holds ten hex digits, e.g. "0012AB3C7F": E_Ring becomes "0012AB3C" and
        // RandomCode comes from "7F".
        dm.update(pigData, key, {ringNo},
                  {{QStringLiteral("E_Ring"), state.ringDataHex.left(8)},
                   {QStringLiteral("UID"), uidText(state)},
                   {QStringLiteral("ActiveStat"), 1},
                   {QStringLiteral("SynchFlag"), 1},
                   {QStringLiteral("RandomCode"), HexTextToWord(state.ringDataHex.mid(8, 2))},
                   {QStringLiteral("AssignDate"), today},
                   {QStringLiteral("Updatetime"), moment}});
        transaction.commit();
    } catch (const DbError&) {
        throw CorvelError(QString::fromLatin1(DataUpdateFail));
    }
}

}  // namespace

QString reMatchQuestion(const QString& ringNo) { return QCoreApplication::translate("Clock", "PRingNo(%1) ReMatching , Update or not?").arg(ringNo); }

QSqlQuery matchingQuery(const TdmZAVR& dm, const QString& loftNo)
{
    return dm.exec(QStringLiteral("select LoftNo,PRingNo,E_Ring,UID,Sex,ColorType  from ZAVR_PigData where LoftNo=?"), {loftNo});
}

GridColumns gridColumns(const TdmZAVR& dm)
{
    return {{QStringLiteral("LoftNo"), QStringLiteral("Member"), ClockOp::memberNameRule(dm)},
            {QStringLiteral("Sex"), QStringLiteral("Sex of bird"), ClockOp::sexText},
            {QStringLiteral("PRingNo"), QStringLiteral("Association Number")},
            {QStringLiteral("E_Ring"), QStringLiteral("eRing Assigment")},
            {QStringLiteral("UID"), QStringLiteral("UID")},
            {QStringLiteral("ColorType"), QStringLiteral("Color"), ClockOp::colourNameRule(dm)}};
}

std::optional<QString> chooseMember(const TdmZAVR& dm, ClockOpState& state, const QString& loftName)
{
    const std::optional<QString> loftNo = ClockOp::loftNoOfName(dm, loftName);
    // state is changed only when the name was found.
    if (loftNo)
        state.currentLoftNo = *loftNo;
    return loftNo;
}

bool readRingBlock(DeviceSession& session, std::array<std::uint8_t, 16>& block)
{
    RingReaderLibrary* reader = session.ringReader();
    if (reader == nullptr)
        return false;
    const std::int32_t h = session.readerHandle();
    // The field is reset before the block is read. After a failed read the function returns
    // without the second reset.
    reader->RF_Reset(h, 50);
    if (!reader->TTF_Read(h, 0, block.data()))
        return false;
    reader->RF_Reset(h, 0);
    return true;
}

bool ReadRingData(ClockOpState& state)
{
    if (!readRingBlock(state.session(), state.ringData))
        return false;
    // ringDataHex is refreshed only after a successful read, so a failed read leaves the previous
    // text.
    state.ringDataHex = BytesToHex(std::span<const std::uint8_t>(state.ringData), 1, 5);
    return true;
}

void endRingPoll(DeviceRunner& devices, const RingPollResult& result, int resetDelay,
                 const std::function<void(const RingPollResult&)>& done)
{
    const bool bell = !result.acceptedRingNo.isEmpty();
    devices.run(
        [bell, resetDelay](DeviceSession& session) {
            if (RingReaderLibrary* reader = session.ringReader()) {
                // The bell rings only for an accepted ring. The field reset runs whenever a reader
                // exists, and done runs even when none does.
                if (bell)
                    reader->SC_DoBell(session.readerHandle(), 1, 3, 2);
                reader->RF_Reset(session.readerHandle(), resetDelay);
            }
        },
        [done, result] { done(result); });
}

void poll(DeviceRunner& devices, const TdmZAVR& dm, ClockOpState& state, const QString& ringNo, const Question& ask,
          const QDateTime& now, const std::function<void(const RingPollResult&)>& done)
{
    // Only the paths that call finish ring the bell and reset the field. The early returns below
    // call done directly and skip both.
    const auto finish = [&devices, done](const RingPollResult& result) { endRingPoll(devices, result, 20, done); };

    // The shared pointer carries the sensed ring from the device call to its continuation.
    // devices, dm and state are captured by reference and must outlive done.
    auto sense = std::make_shared<RingSense>();
    devices.run([sense](DeviceSession& session) { *sense = senseRing(session); }, [&devices, &dm, &state, ringNo, ask, now, done,
                                                                                    finish, sense] {
        // With no ring, or unreadable pages, the result is default: keepReading stays true, with
        // no message.
        if (!sense->active || !sense->genuine) {
            done({});
            return;
        }
        // The UID is stored even for an unauthorized ring, before its genuineness decides the
        // result.
        state.ringUid = sense->uid;
        if (!*sense->genuine) {
            done({false, QString::fromLatin1(UnauthorizedRing), {}});
            return;
        }
        const QString uid = uidText(state);
        const std::optional<QString> holder = holderOf(dm, uid);
        std::optional<QString> formerHolder;
        // A held ring that differs from the last handled one needs consent. A declined ring is
        // remembered as lastUid, so the next poll of the same ring skips the question and stops at
        // the check below.
        if (holder && uid != state.lastUid) {
            if (!ask(reMatchQuestion(*holder))) {
                state.lastUid = uid;
                state.skipRing = true;
                done({false, {}, {}});
                return;
            }
            formerHolder = holder;
            state.skipRing = false;
        } else if (!holder) {
            // A ring that no pigeon holds clears any earlier refusal.
            state.skipRing = false;
        }
        // The ring last handled ends the poll with the timer stopped, without reading its block
        // again.
        if (uid == state.lastUid || state.skipRing) {
            finish({false, {}, {}});
            return;
        }
        auto block = std::make_shared<std::optional<std::array<std::uint8_t, 16>>>();
        devices.run(
            [block](DeviceSession& session) {
                std::array<std::uint8_t, 16> data{};
                if (readRingBlock(session, data))
                    *block = data;
            },
            [&dm, &state, ringNo, now, finish, block, uid, formerHolder] {
                RingPollResult result{false, {}, {}};
                if (!*block) {
                    // A failed read leaves lastUid unchanged, so the next poll of a held ring asks
                    // the question again.
                    result.keepReading = true;
                } else {
                    state.ringData = **block;
                    state.ringDataHex = BytesToHex(std::span<const std::uint8_t>(state.ringData), 1, 5);
                    state.lastUid = uid;
                    assign(dm, state, ringNo, formerHolder, now);
                    // A non-empty acceptedRingNo makes endRingPoll ring the bell.
                    result.acceptedRingNo = ringNo;
                }
                finish(result);
            });
    });
}

RingPollResult poll(const TdmZAVR& dm, ClockOpState& state, const QString& ringNo, const Question& ask, const QDateTime& now)
{
    DirectRunner devices(state.session());
    RingPollResult out;
    // out keeps its default (keepReading true) unless done has been called by the time run
    // returns.
    poll(devices, dm, state, ringNo, ask, now, [&out](const RingPollResult& result) { out = result; });
    return out;
}

}  // namespace RingMatching
