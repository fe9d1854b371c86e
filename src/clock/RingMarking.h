#pragma once

#include "ClockOpLogic.h"
#include "RingMatching.h"

#include <QDateTime>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class ClockOpState;
class DeviceRunner;
class DeviceSession;
class TdmZAVR;

// Marking: recording which pigeons are basketed for a race. Each ring laid on the reader gets a
// fresh random code, read back to verify it, and the pigeon's race entry takes that code and the
// marking time. Works through the ring reader link of the page-wide state.
namespace RingMarking {

inline constexpr const char* SelectRaceCode = QT_TRANSLATE_NOOP("Messages", "Pls. Select Race Code !");
// The ring on the reader belongs to no pigeon.
inline constexpr const char* UnknownRing = QT_TRANSLATE_NOOP("Messages", "UID Not Match Error !  !");
// The ring was replaced between reading and writing.
inline constexpr const char* RingReplaced = QT_TRANSLATE_NOOP("Messages", "UID Not Match Error ! ");
inline constexpr const char* UpdateMarkingFail = QT_TRANSLATE_NOOP("Messages", "Update Marking table fail !");
// A pigeon whose stored eRing number is not 8 hexadecimal digits cannot be marked.
QString badERingMessage(const QString& ringNo);

// Chooses the race of a Marking race list entry ("1A2F  08/19"): the first race with that
// liberation code on that day and month sets state.raceLiberCode, raceLiberDate (short date),
// raceCode and raceClubId. Throws CorvelError with SelectRaceCode when the entry names no race
// (state unchanged).
void chooseRace(const TdmZAVR& dm, ClockOpState& state, const QString& entry);

// Every pigeon without any race entry, and every pigeon with its entry of the chosen race:
// LoftNo, PRingNo, Sex, ColorType, LiberCode, LiberDate, by ring number.
QSqlQuery markingQuery(const TdmZAVR& dm, const ClockOpState& state);
// The grid's columns in the order shown.
GridColumns gridColumns(const TdmZAVR& dm);

// Writing a new random code into the ring on the reader: what is written and what came of it.
struct MarkingWrite {
    QString pigeonUid;  // the ring must still be this pigeon's
    QString dataHex;    // in: the pigeon's eRing number (8 digits); out: followed by the code
    std::uint8_t code = 0;
    std::array<std::uint8_t, 4> uid{};    // the UID on the reader at the write
    std::array<std::uint8_t, 16> data{};  // the data block written, then read back
    bool done = false;  // the ring now holds exactly the number and the code
    QString message;    // RingReplaced when another ring lies on the reader
};
// Writes the eRing number with the code into the ring on the session's reader, provided it is
// still the ring of write.pigeonUid, and reads it back; returns whether the ring now holds
// exactly that.
bool writeMarkingCode(DeviceSession& session, MarkingWrite& write);

// The same through the state's own link: writes state.ringDataHex (the pigeon's eRing number)
// with a new random code (state.markCode) into the ring on the reader, provided it is still the
// ring of pigeonUid, and reads it back. True when the ring now holds exactly that; message
// receives RingReplaced when another ring lies on the reader.
bool WriteMarkingCode(ClockOpState& state, const QString& pigeonUid, QString* message);

// One poll of the reader: a ring not handled last, of a pigeon, is marked for the chosen race
// and the pigeon's entry of that race is created or updated, in one transaction. Throws
// CorvelError with UpdateMarkingFail when the entry cannot be saved. The reader is the one of the
// state's own link, worked on the caller's thread.
RingPollResult poll(const TdmZAVR& dm, ClockOpState& state, const QDateTime& now);
// The same poll with its dialogues with the reader run by devices: done is given what the poll
// came to, where the continuations run; an error is raised there instead.
void poll(DeviceRunner& devices, const TdmZAVR& dm, ClockOpState& state, const QDateTime& now,
          const std::function<void(const RingPollResult&)>& done);

}  // namespace RingMarking
