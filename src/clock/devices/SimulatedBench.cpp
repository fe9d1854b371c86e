/*
 * Simulates the clock library, the ring reader library and their port library in process. It works
 * over a bench state of ports, clocks, races, rings and failure counters, kept in a JSON state
 * file that several programs may share. Each device call first sleeps the configured delay,
 * rereads the file with sync, and checks the handle, the port fault and the connected device.
 * Calls that change state take the file lock, change state_ and save. The scripting methods do the
 * same through scriptingSync and scriptingSave, but throw a CorvelError where device calls return
 * false. Open handles exist only in this object's memory.
 */
#include "SimulatedBench.h"

#include "CorvelError.h"
#include "DeviceCodec.h"
#include "LockFile.h"
#include "Moment.h"
#include "TextRules.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QThread>

#include <cstring>

namespace {

// A NUL-terminated text argument, read no further than maxLength characters; a text with a
// control character is refused, as the bench file would not take it.
std::optional<QString> textArg(const char* text, std::size_t maxLength)
{
    if (text == nullptr)
        return std::nullopt;
    // strnlen reads at most maxLength + 1 bytes. With maxLength 8, "ABCDEFGH" gives n = 8 and
    // passes, while "ABCDEFGHI", or a text with no NUL within nine bytes, gives 9 and is refused.
    const std::size_t n = strnlen(text, maxLength + 1);
    if (n > maxLength)
        return std::nullopt;
    // Latin-1 maps each byte to one character, so the length checks count bytes.
    QString value = QString::fromLatin1(text, static_cast<qsizetype>(n));
    if (!TextRules::forbiddenCharacter(value).isEmpty())
        return std::nullopt;
    return value;
}

// A race number: exactly 8 printable characters, not necessarily followed by a NUL.
std::optional<QString> raceNoArg(const char* raceNo)
{
    if (raceNo == nullptr)
        return std::nullopt;
    // At most 8 bytes are read: an unterminated 8-byte number stops at 8, and a shorter one stops
    // at its NUL and is judged by validRaceNumber.
    const QString number = QString::fromLatin1(raceNo, static_cast<qsizetype>(strnlen(raceNo, 8)));
    if (!BenchState::validRaceNumber(number))
        return std::nullopt;
    return number;
}

// Writes the low byte first, two uppercase hex digits per byte. For example, value 2 with 2 bytes
// gives "0200", and 0x0102 gives "0201".
QString littleEndianHex(std::uint32_t value, int bytes)
{
    QString text;
    for (int i = 0; i < bytes; ++i)
        text += QStringLiteral("%1").arg((value >> (8 * i)) & 0xff, 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

// A clock time stamp: year - 2000, month, day, hour, minute, second, milliseconds low byte first.
QString timeStamp(const QDateTime& moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    // year - 2000 fits one byte only for 2001 to 2255, the range addArrival enforces. Milliseconds
    // are split into low and high bytes: 999 ms gives 0xE7 then 0x03.
    const std::uint8_t bytes[8] = {static_cast<std::uint8_t>(d.year() - 2000), static_cast<std::uint8_t>(d.month()),
                                   static_cast<std::uint8_t>(d.day()),         static_cast<std::uint8_t>(t.hour()),
                                   static_cast<std::uint8_t>(t.minute()),      static_cast<std::uint8_t>(t.second()),
                                   static_cast<std::uint8_t>(t.msec() & 0xff), static_cast<std::uint8_t>(t.msec() >> 8)};
    return BytesToHex(std::span<const std::uint8_t>(bytes), 1, 8);
}

// Copies the 8 bytes of a DES block into the form the bench state stores.
QByteArray blockBytes(const DesBlock& b) { return QByteArray(reinterpret_cast<const char*>(b.data()), 8); }

QString sysIdCheck(const QString& sysId)
{
    // Like ZAVR.ini's SysID: the first 8 characters count.
    if (sysId.toLatin1() != sysId.toUtf8() || sysId.contains(QChar(0)))
        throw CorvelError(QStringLiteral("A system identity is made of plain characters: %1").arg(sysId));
    return sysId;
}

// Why the state file cannot be changed now: another program holds its lock, or the lock file cannot
// be written.
QString lockProblemText(const QString& stateFile, const LockFile::Attempt& attempt)
{
    const QString lockPath = stateFile + QStringLiteral(".lock");
    // Held names the other holder; every other outcome is reported as a lock file that cannot be
    // made.
    if (attempt.outcome == LockFile::Outcome::Held)
        return QStringLiteral("%1 is being changed by another program (%2 holds its lock file %3); try again.")
            .arg(stateFile, attempt.holder, lockPath);
    return QStringLiteral("%1 cannot be changed: its lock file %2 cannot be made (%3).").arg(stateFile, lockPath, LockFile::reason(attempt));
}

void checkClockNumber(const QString& number)
{
    if (!BenchState::validClockNumber(number))
        throw CorvelError(QStringLiteral("A clock number is 1 to 9 plain characters without blanks: %1").arg(number));
}

}  // namespace

// With no state file, sync, save and FileLock do nothing and the bench lives in memory only.
SimulatedBench::SimulatedBench() : portLink_(*this) {}

SimulatedBench::SimulatedBench(const QString& stateFile, bool refuseInvalidFile) : stateFile_(stateFile), portLink_(*this)
{
    // A broken file leaves the default state and sets brokenFile_, which stops save from
    // overwriting the file; refuseInvalidFile turns the same reason into a throw.
    if (!sync() && refuseInvalidFile)
        throw CorvelError(brokenFile_);
}

SimulatedBench::~SimulatedBench() = default;

// ---- the state file ----

bool SimulatedBench::sync()
{
    if (stateFile_.isEmpty())
        return true;
    QFile file(stateFile_);
    // A missing file clears any earlier breakage, so the next save creates it.
    if (!file.exists()) {
        brokenFile_.clear();
        return true;  // a new bench: written at the first change
    }
    if (!file.open(QIODevice::ReadOnly)) {
        brokenFile_ = QStringLiteral("Cannot read %1: %2").arg(stateFile_, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    // Unchanged bytes skip parsing and keep state_ as it is. A file last found broken is parsed
    // again even when unchanged, so it can recover.
    if (bytes == lastFileBytes_ && brokenFile_.isEmpty())
        return true;
    try {
        // On a parse failure state_ keeps its last good content and lastFileBytes_ is left as it
        // was.
        state_ = BenchState::fromJson(bytes);
        brokenFile_.clear();
        lastFileBytes_ = bytes;
        return true;
    } catch (const CorvelError& e) {
        brokenFile_ = e.text();
        return false;
    }
}

bool SimulatedBench::save(QString* error)
{
    // While the file is broken nothing is written and true is still returned: changes stay in
    // memory, and the broken file is left for someone to repair.
    if (stateFile_.isEmpty() || !brokenFile_.isEmpty())
        return true;
    const QByteArray bytes = state_.toJson();
    try {
        writeWholeFile(stateFile_, bytes);
    } catch (const CorvelError& e) {
        if (error != nullptr)
            *error = e.text();
        return false;
    }
    // Remembering what was written lets the next sync skip reparsing its own output.
    lastFileBytes_ = bytes;
    return true;
}

// Counts nesting per bench: only the outermost FileLock takes the lock file, and inner ones only
// raise lockDepth_. A failed attempt leaves bench_ null and sets lockProblem_, and callers then
// treat the lock as not taken.
SimulatedBench::FileLock::FileLock(SimulatedBench& bench) : bench_(&bench)
{
    // Without a state file bench_ stays set, so the lock counts as taken, but nothing is counted
    // or locked.
    if (bench.stateFile_.isEmpty())
        return;
    if (bench.lockDepth_ == 0) {
        auto file = std::make_unique<QLockFile>(bench.stateFile_ + QStringLiteral(".lock"));
        // Waits up to LockWaitMsecs for another holder before giving up.
        const LockFile::Attempt attempt = LockFile::take(*file, LockWaitMsecs);
        bench.lockProblem_.clear();
        if (attempt.outcome == LockFile::Outcome::Taken) {
            bench.lockFile_ = std::move(file);
            // Every writer of the file holds the lock: a temporary file beside it now is one that
            // a program killed while it wrote it left behind.
            if (!bench.leftoversRemoved_) {
                const QFileInfo state(bench.stateFile_);
                const QDir folder = state.absoluteDir();
                // The pattern matches the state file name followed by ".tmp-" and eight
                // characters. Hidden files are included. This sweep runs once per bench object.
                for (const QString& leftover : folder.entryList({state.fileName() + QStringLiteral(".tmp-????????")}, QDir::Files | QDir::Hidden))
                    QFile::remove(folder.filePath(leftover));
                bench.leftoversRemoved_ = true;
            }
        } else if (attempt.outcome != LockFile::Outcome::FolderReadOnly) {
            bench.lockProblem_ = lockProblemText(bench.stateFile_, attempt);
            bench_ = nullptr;
            return;
        }
        // In a folder that cannot be written no program changes the file: nothing to guard.
    }
    ++bench.lockDepth_;
}

// The moved-from lock gets a null bench_, so only one destructor lowers lockDepth_.
SimulatedBench::FileLock::FileLock(FileLock&& other) noexcept : bench_(std::exchange(other.bench_, nullptr)) {}

SimulatedBench::FileLock::~FileLock()
{
    if (bench_ == nullptr || bench_->stateFile_.isEmpty())
        return;
    // Only the last lock out releases the lock file.
    if (--bench_->lockDepth_ == 0)
        bench_->lockFile_.reset();  // unlocks
}

SimulatedBench::FileLock SimulatedBench::scriptingSync()
{
    // The lock is taken before reading, and the returned lock stays held for the caller's whole
    // change until its scriptingSave, so no other writer can slip in between.
    FileLock lock(*this);
    if (!lock)
        throw CorvelError(lockProblem_);
    // On a throw the lock is destroyed on the way out, restoring lockDepth_.
    if (!sync())
        throw CorvelError(brokenFile_);
    return lock;
}

void SimulatedBench::scriptingSave()
{
    QString error;
    if (!save(&error))
        throw CorvelError(error);
}

// ---- scripting ----

int SimulatedBench::checkedPort(int port)
{
    if (port != 1 && port != 2)
        throw CorvelError(QStringLiteral("There is no port COM%1: the bench has COM1 and COM2.").arg(port));
    // COM1 maps to index 0 and COM2 to index 1 of state_.ports; any other port throws.
    return port - 1;
}

BenchClock& SimulatedBench::clockNamed(const QString& number)
{
    for (BenchClock& c : state_.clocks)
        if (c.number == number)
            return c;
    // Callers rely on this throw to check that a clock exists.
    throw CorvelError(QStringLiteral("There is no clock %1 on the bench.").arg(number));
}

const BenchState& SimulatedBench::state()
{
    // The lock is released on return, so the reference shows the file as it was read and may be
    // stale by the time the caller reads it.
    const FileLock lock = scriptingSync();
    return state_;
}

void SimulatedBench::connectRingReader(int port)
{
    const FileLock lock = scriptingSync();
    const int i = checkedPort(port);
    for (BenchPort& p : state_.ports)
        if (p.device == BenchDevice::RingReader)
            p.device = BenchDevice::None;  // there is one reader
    state_.ports[i].device = BenchDevice::RingReader;
    // A port holding the reader names no clock.
    state_.ports[i].clock.clear();
    scriptingSave();
}

void SimulatedBench::connectClock(int port, const QString& clockNumber)
{
    const FileLock lock = scriptingSync();
    const int i = checkedPort(port);
    // Called only for its throw when no such clock exists.
    clockNamed(clockNumber);
    for (BenchPort& p : state_.ports)
        if (p.device == BenchDevice::Clock && p.clock == clockNumber) {
            p.device = BenchDevice::None;  // a clock sits on one port at a time
            p.clock.clear();
        }
    state_.ports[i].device = BenchDevice::Clock;
    state_.ports[i].clock = clockNumber;
    scriptingSave();
}

void SimulatedBench::disconnect(int port)
{
    const FileLock lock = scriptingSync();
    const int i = checkedPort(port);
    state_.ports[i].device = BenchDevice::None;
    state_.ports[i].clock.clear();
    scriptingSave();
}

void SimulatedBench::setPortFault(int port, bool fault)
{
    const FileLock lock = scriptingSync();
    state_.ports[checkedPort(port)].fault = fault;
    scriptingSave();
}

void SimulatedBench::addClock(const QString& clockNumber, const QString& sysId)
{
    const FileLock lock = scriptingSync();
    checkClockNumber(clockNumber);
    // A duplicate number throws before anything changes.
    if (state_.clock(clockNumber))
        throw CorvelError(QStringLiteral("The bench has a clock %1 already.").arg(clockNumber));
    BenchClock clock;
    clock.number = clockNumber;
    // sysIdCheck throws before the clock is appended, leaving state_ untouched.
    clock.sysId = blockBytes(systemIdentityBlock(sysIdCheck(sysId)));
    state_.clocks.append(clock);
    scriptingSave();
}

void SimulatedBench::setClockIdentity(const QString& clockNumber, const QString& sysId)
{
    const FileLock lock = scriptingSync();
    clockNamed(clockNumber).sysId = blockBytes(systemIdentityBlock(sysIdCheck(sysId)));
    scriptingSave();
}

void SimulatedBench::setClockError(const QString& clockNumber, qint64 msecs)
{
    const FileLock lock = scriptingSync();
    // 86,400,000 ms per day times 366 gives a limit of plus or minus 31,622,400,000 ms.
    if (msecs < -86400000LL * 366 || msecs > 86400000LL * 366)
        throw CorvelError(QStringLiteral("A clock error is at most a year."));
    clockNamed(clockNumber).errorMsecs = msecs;
    scriptingSave();
}

void SimulatedBench::addRing(const QString& uid, const QString& eRing, int randomCode, bool genuine)
{
    const FileLock lock = scriptingSync();
    if (!isHexText(uid, 8))
        throw CorvelError(QStringLiteral("A ring UID is 8 hexadecimal digits: %1").arg(uid));
    if (!isHexText(eRing, 8))
        throw CorvelError(QStringLiteral("An eRing number is 8 hexadecimal digits: %1").arg(eRing));
    if (randomCode < 0 || randomCode > 255)
        throw CorvelError(QStringLiteral("A random code is 0 to 255: %1").arg(randomCode));
    if (state_.ring(uid))
        throw CorvelError(QStringLiteral("The bench has a ring %1 already.").arg(uid.toUpper()));
    BenchRing ring;
    // The UID is kept in uppercase, the form layRing puts in ringOnReader, so later comparisons
    // such as the one in HTS_ChangePigeon match.
    ring.uid = uid.toUpper();
    const QByteArray text = ring.uid.toLatin1();
    // A forged ring carries pages made under another key.
    const char* key = genuine ? FixedDesKey : "13572468";
    // Pages 6 and 7 hold the DES encryption of the eight UID characters under the chosen key;
    // HTS_ReadPage serves them as two 4-byte pages.
    ring.pages67 = QByteArray(8, '\0');
    DesEncrypt(reinterpret_cast<std::uint8_t*>(ring.pages67.data()), reinterpret_cast<const std::uint8_t*>(text.constData()),
               reinterpret_cast<const std::uint8_t*>(key));
    // The 16-byte data holds the eRing in bytes 0 to 3 and the random code in byte 4, with the
    // rest zero. TTF_Read returns all 16 bytes, pages 8 to 11 expose them, and HTS_ChangePigeon
    // rewrites the first 5.
    ring.data = QByteArray(16, '\0');
    ::HexToBin(eRing, reinterpret_cast<std::uint8_t*>(ring.data.data()), 4);
    ring.data[4] = static_cast<char>(randomCode);
    state_.rings.append(ring);
    scriptingSave();
}

void SimulatedBench::layRing(const QString& uid)
{
    const FileLock lock = scriptingSync();
    if (!state_.ring(uid))
        throw CorvelError(QStringLiteral("There is no ring %1 on the bench.").arg(uid));
    // The uppercase form makes HTS_ChangePigeon find the stored ring.
    state_.ringOnReader = uid.toUpper();
    scriptingSave();
}

void SimulatedBench::takeRing()
{
    const FileLock lock = scriptingSync();
    state_.ringOnReader.clear();
    scriptingSave();
}

void SimulatedBench::failNextReads(int count)
{
    const FileLock lock = scriptingSync();
    // A negative count becomes 0.
    state_.failReads = std::max(0, count);
    scriptingSave();
}

void SimulatedBench::failNextWrites(int count)
{
    const FileLock lock = scriptingSync();
    state_.failWrites = std::max(0, count);
    scriptingSave();
}

void SimulatedBench::setCallDelay(int msecs)
{
    const FileLock lock = scriptingSync();
    if (msecs < 0 || msecs > BenchState::MaxCallDelayMsecs)
        throw CorvelError(QStringLiteral("A call delay is 0 to %1 ms: %2").arg(BenchState::MaxCallDelayMsecs).arg(msecs));
    state_.callDelayMsecs = msecs;
    scriptingSave();
}

void SimulatedBench::lineDelay()
{
    // The file is only read here: a wait never holds its lock, so that corvel-bench and the
    // Device simulator window change the bench while a call waits.
    sync();
    // The delay used is the one just read, so a change made by another program applies from the
    // next call.
    if (state_.callDelayMsecs > 0)
        QThread::msleep(static_cast<unsigned long>(state_.callDelayMsecs));
}

// Appends one authenticated record to the clock's current race and returns its index. The record
// is 88 hex digits of fields plus the 8-character code from recordAuthCode. A record of any other
// length makes recordAuthCode return empty, which throws below.
int SimulatedBench::addArrival(const QString& clockNumber, const BenchArrival& arrival)
{
    const FileLock lock = scriptingSync();
    BenchClock& clock = clockNamed(clockNumber);
    BenchRace* race = clock.race(clock.currentRace);
    // A race must be current and started; PGT_StartRace sets a non-zero kind.
    if (race == nullptr || race->kind == 0)
        throw CorvelError(QStringLiteral("Clock %1 has no race started.").arg(clockNumber));
    if (race->closed)
        throw CorvelError(QStringLiteral("Race %1 of clock %2 is closed.").arg(race->raceNo, clockNumber));
    if (!isHexText(arrival.eRing, 8))
        throw CorvelError(QStringLiteral("An eRing number is 8 hexadecimal digits: %1").arg(arrival.eRing));
    const QString eRing = arrival.eRing.toUpper();

    // The pigeon as the clock was given it: the race's tags first, then its pigeon list.
    QString tag = eRing + QStringLiteral("00000000");
    QString programmedUid = QStringLiteral("00000000");
    bool known = false;
    // The first match wins. The known flag stops later matches, and race tags are searched before
    // the pigeon list.
    for (const BenchRaceTag& t : race->tags)
        if (!known && t.tag.startsWith(eRing)) {
            tag = t.tag;
            programmedUid = t.uid;
            known = true;
        }
    for (const BenchPigeon& p : clock.pigeons)
        if (!known && p.tag.startsWith(eRing)) {
            tag = p.tag;
            programmedUid = p.uid;
            known = true;
        }
    // The default read code comes from tag digits 12 and 13. For example, tag "AABBCCDD00001F00"
    // gives "1F", which is 31, and an unknown ring gives 0.
    const int readCode = arrival.readCode.value_or(static_cast<int>(HexTextToWord(tag.mid(12, 2))));
    if (readCode < 0 || readCode > 255)
        throw CorvelError(QStringLiteral("A random code is 0 to 255: %1").arg(readCode));
    const QString uid = arrival.uid.value_or(programmedUid).toUpper();
    if (!isHexText(uid, 8))
        throw CorvelError(QStringLiteral("A UID is 8 hexadecimal digits: %1").arg(uid));
    // The clock's own time runs on the calendar date and time of day: no summer time.
    const QDateTime stamp = Formats::asMoment(arrival.at).addMSecs(clock.errorMsecs);
    // The year range keeps year - 2000 within the one byte timeStamp writes.
    if (!arrival.at.isValid() || stamp.date().year() <= 2000 || stamp.date().year() > 2255)
        throw CorvelError(QStringLiteral("A clock records arrivals from 2001 to 2255 only."));

    // The index is the count of records before this one. For example, the third arrival gets index
    // 2, written as "0200".
    const int index = static_cast<int>(race->records.size());
    QString record = tag;
    // "20" marks a record that carries a position, "00" one without.
    record += arrival.position ? QStringLiteral("20") : QStringLiteral("00");
    record += QStringLiteral("000000");
    record += littleEndianHex(static_cast<std::uint32_t>(index), 2);
    record += QStringLiteral("%1").arg(readCode, 2, 16, QLatin1Char('0')).toUpper();
    record += QStringLiteral("00");
    record += timeStamp(stamp);
    record += uid;
    record += timeStamp(stamp);
    // Each coordinate is written as 4 bytes, low byte first, and is zero when there is no
    // position.
    record += littleEndianHex(static_cast<std::uint32_t>(arrival.position ? arrival.position->first : 0), 4);
    record += littleEndianHex(static_cast<std::uint32_t>(arrival.position ? arrival.position->second : 0), 4);
    const QByteArray raceNo = race->raceNo.toLatin1();
    // An 8-byte auth exists only after PGT_ConfirmRace.
    const QString code =
        race->auth.size() != 8 ? QString()
                               : recordAuthCode(record, reinterpret_cast<const std::uint8_t*>(clock.sysId.constData()), clock.number,
                                                raceNo.constData(), reinterpret_cast<const std::uint8_t*>(race->auth.constData()));
    if (code.isEmpty())
        throw CorvelError(QStringLiteral("Race %1 of clock %2 has no usable authentication.").arg(race->raceNo, clockNumber));
    race->records.append(record + code);
    scriptingSave();
    return index;
}

// ---- record authentication ----

QString SimulatedBench::recordAuthCode(const QString& first88, const std::uint8_t* sysId, const QString& clockNumber,
                                       const char* raceNo8, const std::uint8_t* auth)
{
    if (first88.size() != 88 || sysId == nullptr || raceNo8 == nullptr || auth == nullptr)
        return {};
    // CBC-MAC under the race authentication block over the record, the system identity, the
    // clock number (9 bytes, NUL padded) and the race number.
    QByteArray message(44, '\0');
    // The 88 hex digits become 44 bytes; a non-hex digit gives an empty code.
    if (!::HexToBin(first88, reinterpret_cast<std::uint8_t*>(message.data()), 44))
        return {};
    message.append(reinterpret_cast<const char*>(sysId), 8);
    // The clock number is cut to 9 bytes and NUL padded, so "123" becomes '1','2','3' followed by
    // six NULs.
    QByteArray number = clockNumber.left(9).toLatin1();
    number.resize(9, '\0');
    message.append(number);
    message.append(raceNo8, 8);
    // 44 + 8 + 9 + 8 = 69 bytes, padded to 72, which makes nine DES blocks.
    while (message.size() % 8 != 0)
        message.append('\0');
    // The chain starts at zero. Each block is XORed with the previous output and then encrypted,
    // and the final chain becomes the code that PGT_CheckRecord compares as 8 characters.
    std::uint8_t chain[8] = {};
    for (qsizetype at = 0; at < message.size(); at += 8) {
        std::uint8_t block[8];
        for (int i = 0; i < 8; ++i)
            block[i] = static_cast<std::uint8_t>(chain[i] ^ static_cast<std::uint8_t>(message[at + i]));
        if (!::DesEncrypt(chain, block, auth))
            return {};
    }
    return BytesToHex(std::span<const std::uint8_t>(chain), 1, 4);
}

// ---- ports ----

std::int32_t SimulatedBench::openPort(PortKind kind, const char* name)
{
    // Rereading first makes connections changed by other programs count for this open.
    if (!sync())
        return 0;
    const std::optional<QString> portName = textArg(name, 4096);
    if (!portName)
        return 0;
    int port = -1;
    // A name matches "COMn" or that port's deviceFile; if both ports match, the later one wins.
    for (int i = 0; i < 2; ++i)
        if (*portName == QStringLiteral("COM%1").arg(i + 1) || (!state_.ports[i].deviceFile.isEmpty() && *portName == state_.ports[i].deviceFile))
            port = i;
    // Nothing connected: there is no line to open.
    if (port < 0 || state_.ports[port].device == BenchDevice::None)
        return 0;
    // Handle numbers come from nextHandle_ and live only in memory, so another program's handles
    // are unknown here.
    const std::int32_t h = nextHandle_++;
    handles_[h] = Handle{port, kind, {}, false, {}};
    return h;
}

SimulatedBench::Handle* SimulatedBench::handle(PortKind kind, std::int32_t h)
{
    const auto it = handles_.find(h);
    // A handle of the other kind counts as unknown, so a reader handle cannot drive clock calls
    // and the reverse.
    return it == handles_.end() || it->second.kind != kind ? nullptr : &it->second;
}

// The fault flag and the connected device are rechecked from the file on each call, so unplugging
// a port in the file invalidates handles already open on it.
bool SimulatedBench::portValid(PortKind kind, std::int32_t h)
{
    const Handle* hd = handle(kind, h);
    if (hd == nullptr || !sync())
        return false;
    const BenchPort& port = state_.ports[hd->port];
    const BenchDevice wanted = kind == PortKind::Clock ? BenchDevice::Clock : BenchDevice::RingReader;
    return !port.fault && port.device == wanted;
}

// Closing neither delays nor rereads the file.
bool SimulatedBench::closePort(PortKind kind, std::int32_t h)
{
    if (handle(kind, h) == nullptr)
        return false;
    handles_.erase(h);
    return true;
}

std::int32_t SimulatedBench::IFD_OpenPort(const char* name, const char*)
{
    lineDelay();
    return openPort(PortKind::Clock, name);
}
bool SimulatedBench::IFD_IsPortValid(std::int32_t h)
{
    lineDelay();
    return portValid(PortKind::Clock, h);
}
// Unlike the other clock port calls, closing has no line delay.
bool SimulatedBench::IFD_ClosePort(std::int32_t h) { return closePort(PortKind::Clock, h); }
PortLibrary& SimulatedBench::PortLink() { return portLink_; }
// The reader's port library opens handles of the Reader kind on the same bench, through the back
// reference set in the constructors.
std::int32_t SimulatedBench::PortLinkPart::IFD_OpenPort(const char* name, const char*)
{
    bench_.lineDelay();
    return bench_.openPort(PortKind::Reader, name);
}
bool SimulatedBench::PortLinkPart::IFD_IsPortValid(std::int32_t h)
{
    bench_.lineDelay();
    return bench_.portValid(PortKind::Reader, h);
}
bool SimulatedBench::PortLinkPart::IFD_ClosePort(std::int32_t h) { return bench_.closePort(PortKind::Reader, h); }

// ---- clock ----

BenchClock* SimulatedBench::connectedClock(std::int32_t h)
{
    // Requires an earlier successful IFD_Connect and a port that is still valid.
    Handle* hd = handle(PortKind::Clock, h);
    if (hd == nullptr || hd->connectedClock.isEmpty() || !portValid(PortKind::Clock, h))
        return nullptr;
    const BenchPort& port = state_.ports[hd->port];
    if (port.clock != hd->connectedClock)
        return nullptr;  // another clock was plugged in since the connection
    for (BenchClock& c : state_.clocks)
        if (c.number == port.clock)
            return &c;
    return nullptr;
}

// Returns null when no clock is connected or the race number is invalid. clockOut is set before
// the race lookup, so it can be filled while the result is null.
BenchRace* SimulatedBench::clockRace(std::int32_t h, const char* raceNo, BenchClock** clockOut)
{
    BenchClock* clock = connectedClock(h);
    const std::optional<QString> number = raceNoArg(raceNo);
    if (clock == nullptr || !number)
        return nullptr;
    if (clockOut != nullptr)
        *clockOut = clock;
    return clock->race(*number);
}

bool SimulatedBench::IFD_Connect(std::int32_t h, const std::uint8_t* sysId, const std::uint8_t* sysIdCipher)
{
    lineDelay();
    Handle* hd = handle(PortKind::Clock, h);
    if (hd == nullptr || sysId == nullptr || sysIdCipher == nullptr || !portValid(PortKind::Clock, h))
        return false;
    // The connection is cleared first, so a failed connect leaves the handle unconnected.
    hd->connectedClock.clear();
    const BenchClock* clock = state_.clock(state_.ports[hd->port].clock);
    // The identity given must equal the clock's stored 8 bytes, and the cipher must equal
    // systemIdentityCipher of that identity.
    if (clock == nullptr || clock->sysId.size() != 8 || std::memcmp(clock->sysId.constData(), sysId, 8) != 0)
        return false;
    DesBlock id;
    std::memcpy(id.data(), sysId, 8);
    const DesBlock cipher = systemIdentityCipher(id);
    if (std::memcmp(cipher.data(), sysIdCipher, 8) != 0)
        return false;
    hd->connectedClock = clock->number;
    // A new connection starts with no tag list open.
    hd->tagListOpen = false;
    return true;
}

bool SimulatedBench::IFD_GetDevNo(std::int32_t h, char* buffer)
{
    lineDelay();
    const BenchClock* clock = connectedClock(h);
    if (clock == nullptr || buffer == nullptr)
        return false;
    const QByteArray number = clock->number.toLatin1();
    // The 12-byte buffer takes at most 11 characters and always ends in NUL.
    std::memset(buffer, 0, 12);
    std::memcpy(buffer, number.constData(), static_cast<std::size_t>(std::min<qsizetype>(number.size(), 11)));
    return true;
}

// These pass straight through to the shared codec.
bool SimulatedBench::DesEncrypt(std::uint8_t* out, const std::uint8_t* in, const std::uint8_t* key) { return ::DesEncrypt(out, in, key); }
bool SimulatedBench::DesDecrypt(const std::uint8_t* in, std::uint8_t* out, const std::uint8_t* key) { return ::DesDecrypt(in, out, key); }
bool SimulatedBench::HexToBin(const char* text, std::uint8_t* out, std::int32_t n) { return ::HexToBin(text, out, n); }

bool SimulatedBench::PGT_StartTag(std::int32_t h, std::int32_t)
{
    lineDelay();
    if (connectedClock(h) == nullptr)
        return false;
    Handle* hd = handle(PortKind::Clock, h);
    // hd is non-null because connectedClock succeeded. Pending tags stay on the handle, outside
    // the file, until PGT_CloseTag.
    hd->tagListOpen = true;
    hd->pendingTags.clear();
    return true;
}

bool SimulatedBench::PGT_SetTag(std::int32_t h, const char* tag, std::int32_t, const char* uid, const char* regNo)
{
    lineDelay();
    Handle* hd = handle(PortKind::Clock, h);
    const auto tagText = textArg(tag, 16);
    const auto uidText = textArg(uid, 8);
    const auto regText = textArg(regNo, 6);
    // connectedClock is tested first, so hd is non-null when tagListOpen is read. The tag must be
    // 16 hex digits, the UID 8, and the registration text exactly 6 characters.
    if (connectedClock(h) == nullptr || !hd->tagListOpen || !tagText || !isHexText(*tagText, 16) || !uidText ||
        !isHexText(*uidText, 8) || !regText || regText->size() != 6)
        return false;
    hd->pendingTags.append({tagText->toUpper(), uidText->toUpper(), *regText});
    return true;
}

bool SimulatedBench::PGT_CloseTag(std::int32_t h, std::int32_t* n)
{
    lineDelay();
    // The lock is taken before connectedClock rereads the file, so the state changed here is the
    // latest.
    const FileLock lock(*this);
    if (!lock)
        return false;
    BenchClock* clock = connectedClock(h);
    Handle* hd = handle(PortKind::Clock, h);
    if (clock == nullptr || !hd->tagListOpen)
        return false;
    // The pigeon list is replaced whole by the pending tags; n receives the new count.
    clock->pigeons = hd->pendingTags;
    hd->tagListOpen = false;
    hd->pendingTags.clear();
    if (n != nullptr)
        *n = static_cast<std::int32_t>(clock->pigeons.size());
    save();
    return true;
}

bool SimulatedBench::PGT_SetUploadMode(std::int32_t h, std::int32_t a, std::int32_t b, std::int32_t c)
{
    lineDelay();
    const FileLock lock(*this);
    if (!lock)
        return false;
    BenchClock* clock = connectedClock(h);
    if (clock == nullptr)
        return false;
    clock->uploadMode = {a, b, c};
    save();
    return true;
}

bool SimulatedBench::PGT_SetSiteInfo(std::int32_t h, const char* site, std::int32_t lon, std::int32_t lat)
{
    lineDelay();
    const FileLock lock(*this);
    if (!lock)
        return false;
    BenchClock* clock = connectedClock(h);
    // At most 47 characters, so PGT_GetSiteInfo can return them NUL-terminated in 48 bytes.
    const auto siteText = textArg(site, 47);
    if (clock == nullptr || !siteText)
        return false;
    clock->site = *siteText;
    clock->lon = lon;
    clock->lat = lat;
    save();
    return true;
}

bool SimulatedBench::PGT_GetSiteInfo(std::int32_t h, char* site, std::int32_t* lon, std::int32_t* lat)
{
    lineDelay();
    const BenchClock* clock = connectedClock(h);
    // A clock with no site set answers false.
    if (clock == nullptr || !clock->site || site == nullptr)
        return false;
    const QByteArray text = clock->site->toLatin1();
    std::memset(site, 0, 48);
    std::memcpy(site, text.constData(), static_cast<std::size_t>(std::min<qsizetype>(text.size(), 47)));
    if (lon != nullptr)
        *lon = clock->lon;
    if (lat != nullptr)
        *lat = clock->lat;
    return true;
}

bool SimulatedBench::PGT_CreateRace(std::int32_t h, const char* raceNo, const char* sysIdText)
{
    lineDelay();
    const FileLock lock(*this);
    if (!lock)
        return false;
    BenchClock* clock = connectedClock(h);
    const std::optional<QString> number = raceNoArg(raceNo);
    // sysIdText must be the exact 8 bytes stored as the clock's identity.
    if (clock == nullptr || !number || sysIdText == nullptr || strnlen(sysIdText, 8) != 8 ||
        std::memcmp(sysIdText, clock->sysId.constData(), 8) != 0)
        return false;
    // Creating a race the clock holds already starts it afresh.
    clock->races.removeIf([&](const BenchRace& r) { return r.raceNo == *number; });
    // Clearing currentRace keeps the recreated race from counting as running.
    if (clock->currentRace == *number)
        clock->currentRace.clear();
    BenchRace race;
    race.raceNo = *number;
    clock->races.append(race);
    save();
    return true;
}

bool SimulatedBench::PGT_AddRaceTag(std::int32_t h, const char* raceNo, const char* tag, const char* uid)
{
    lineDelay();
    const FileLock lock(*this);
    if (!lock)
        return false;
    BenchRace* race = clockRace(h, raceNo);
    const auto tagText = textArg(tag, 16);
    const auto uidText = textArg(uid, 8);
    // Tags are accepted only before the race starts (kind 0).
    if (race == nullptr || race->kind != 0 || !tagText || !isHexText(*tagText, 16) || !uidText || !isHexText(*uidText, 8))
        return false;
    race->tags.append({tagText->toUpper(), uidText->toUpper()});
    save();
    return true;
}

bool SimulatedBench::PGT_SetRaceDesc(std::int32_t h, const char* raceNo, const char* text)
{
    lineDelay();
    const FileLock lock(*this);
    if (!lock)
        return false;
    BenchRace* race = clockRace(h, raceNo);
    // Descriptions are limited to 100 characters.
    const auto desc = textArg(text, 100);
    if (race == nullptr || !desc)
        return false;
    race->desc = *desc;
    save();
    return true;
}

bool SimulatedBench::PGT_SetRaceMode(std::int32_t h, const char* raceNo, std::int32_t mode)
{
    lineDelay();
    const FileLock lock(*this);
    if (!lock)
        return false;
    BenchRace* race = clockRace(h, raceNo);
    if (race == nullptr)
        return false;
    race->mode = mode;
    save();
    return true;
}

bool SimulatedBench::PGT_ConfirmRace(std::int32_t h, const char* raceNo, const std::uint8_t* auth, double now)
{
    lineDelay();
    const FileLock lock(*this);
    if (!lock)
        return false;
    BenchClock* clock = nullptr;
    BenchRace* race = clockRace(h, raceNo, &clock);
    // now is a day count converted by ClockDateTime; an invalid value is refused.
    const QDateTime moment = ClockDateTime::fromDays(now);
    if (race == nullptr || auth == nullptr || !moment.isValid())
        return false;
    // The clock knows the identity it accepts, so it can check the race's authentication.
    DesBlock id;
    // clock is set here because clockRace returned a race.
    std::memcpy(id.data(), clock->sysId.constData(), 8);
    DesBlock expected{};
    // The auth must equal raceAuthBlock for this race number under the cipher of the clock's
    // identity. The stored copy is what PGT_StartRace requires and what addArrival signs with.
    if (!raceAuthBlock(raceNo, systemIdentityCipher(id), expected) || std::memcmp(expected.data(), auth, 8) != 0)
        return false;
    race->auth = blockBytes(expected);
    race->confirmedAt = moment;
    save();
    return true;
}

bool SimulatedBench::PGT_StartRace(std::int32_t h, const char* raceNo, std::int32_t kind)
{
    lineDelay();
    const FileLock lock(*this);
    if (!lock)
        return false;
    BenchClock* clock = nullptr;
    BenchRace* race = clockRace(h, raceNo, &clock);
    // Only kinds 1 and 3 start a race, and only a confirmed race.
    if (race == nullptr || race->auth.isEmpty() || (kind != 1 && kind != 3))
        return false;
    race->kind = kind;
    // Becoming current is what lets addArrival record into this race.
    clock->currentRace = race->raceNo;
    save();
    return true;
}

bool SimulatedBench::PGT_GetCurrentRace(std::int32_t h, char* raceNo, std::int32_t* n)
{
    lineDelay();
    const BenchClock* clock = connectedClock(h);
    if (clock == nullptr || clock->currentRace.size() != 8 || raceNo == nullptr)
        return false;
    // Exactly 8 bytes are copied with no NUL after them, and n is set to 8.
    std::memcpy(raceNo, clock->currentRace.toLatin1().constData(), 8);
    if (n != nullptr)
        *n = 8;
    return true;
}

bool SimulatedBench::PGT_GetRaceTagCount(std::int32_t h, const char* raceNo, std::int32_t, std::int32_t* count)
{
    lineDelay();
    const BenchRace* race = clockRace(h, raceNo);
    if (race == nullptr || count == nullptr)
        return false;
    *count = static_cast<std::int32_t>(race->records.size());
    return true;
}

bool SimulatedBench::PGT_GetRaceRecord(std::int32_t h, const char* raceNo, std::int32_t, std::int32_t index, char* record)
{
    lineDelay();
    const BenchRace* race = clockRace(h, raceNo);
    if (race == nullptr || record == nullptr || index < 0 || index >= race->records.size())
        return false;
    // A buffer of 104 bytes takes up to 103 characters and a NUL.
    const QByteArray text = race->records.at(index).toLatin1().left(103);
    std::memset(record, 0, 104);
    std::memcpy(record, text.constData(), static_cast<std::size_t>(text.size()));
    return true;
}

bool SimulatedBench::PGT_CheckRecord(const char* record, const std::uint8_t* sysId, const char* clockNo, const char* raceNo,
                                     const std::uint8_t* auth)
{
    // Uses no handle or bench state: the code is recomputed from the record's first 88 digits and
    // compared with digits 88 to 95.
    if (record == nullptr || clockNo == nullptr || !raceNoArg(raceNo))
        return false;
    const QString text = QString::fromLatin1(record, static_cast<qsizetype>(strnlen(record, 104)));
    if (text.size() < 96 || !isHexText(text.left(96), 96))
        return false;
    // The number is read up to 12 bytes and cut to the 9 that recordAuthCode uses.
    const QString number = QString::fromLatin1(clockNo, static_cast<qsizetype>(strnlen(clockNo, 12))).left(9);
    const QString code = recordAuthCode(text.left(88).toUpper(), sysId, number, raceNo, auth);
    // Both sides are uppercased, so lowercase hex in the record still matches.
    return !code.isEmpty() && text.mid(88, 8).toUpper() == code;
}

bool SimulatedBench::PGT_VerifyRace(std::int32_t h, const char* raceNo, const std::uint8_t* auth)
{
    lineDelay();
    const BenchRace* race = clockRace(h, raceNo);
    return race != nullptr && auth != nullptr && race->auth.size() == 8 && std::memcmp(race->auth.constData(), auth, 8) == 0;
}

bool SimulatedBench::PGT_CloseRace(std::int32_t h, const char* raceNo, double now)
{
    lineDelay();
    const FileLock lock(*this);
    if (!lock)
        return false;
    BenchClock* clock = nullptr;
    BenchRace* race = clockRace(h, raceNo, &clock);
    const QDateTime master = ClockDateTime::fromDays(now);
    // Only a started race can be closed.
    if (race == nullptr || race->kind == 0 || !master.isValid())
        return false;
    race->closed = true;
    race->t2Auth = master;
    // For example, a clock error of +2000 ms makes the device end time 2 s after the master time.
    race->t2Device = master.addMSecs(clock->errorMsecs);  // both moments, so no summer time applies
    save();
    return true;
}

// The member pointer picks t2Device or t2Auth; both exist only after PGT_CloseRace.
bool SimulatedBench::endOfRaceTime(std::int32_t h, const char* raceNo, QDateTime BenchRace::*moment, double* t)
{
    const BenchRace* race = clockRace(h, raceNo);
    if (race == nullptr || !race->closed || t == nullptr)
        return false;
    const std::optional<double> days = ClockDateTime::toDays(race->*moment);
    if (!days)
        return false;
    *t = *days;
    return true;
}

bool SimulatedBench::PGT_GetRaceT2Device(std::int32_t h, const char* raceNo, double* t)
{
    lineDelay();
    return endOfRaceTime(h, raceNo, &BenchRace::t2Device, t);
}

bool SimulatedBench::PGT_GetRaceT2Auth(std::int32_t h, const char* raceNo, double* t)
{
    lineDelay();
    return endOfRaceTime(h, raceNo, &BenchRace::t2Auth, t);
}

// ---- ring reader ----

const BenchRing* SimulatedBench::ringOnReader(std::int32_t h)
{
    // A ring is seen only through a valid reader port.
    if (!portValid(PortKind::Reader, h) || state_.ringOnReader.isEmpty())
        return nullptr;
    return state_.ring(state_.ringOnReader);
}

bool SimulatedBench::HTS_Active(std::int32_t h, std::uint8_t* uid)
{
    lineDelay();
    const BenchRing* ring = ringOnReader(h);
    // The 8 hex digits of the UID fill 4 bytes.
    return ring != nullptr && uid != nullptr && ::HexToBin(ring->uid, uid, 4);
}

bool SimulatedBench::HTS_ReadPage(std::int32_t h, std::int32_t page, std::uint8_t* buffer)
{
    lineDelay();
    const BenchRing* ring = ringOnReader(h);
    if (ring == nullptr || buffer == nullptr || page < 0 || page > 15)
        return false;
    std::memset(buffer, 0, 4);
    // Page 0 is the UID, pages 6 and 7 the encrypted pages, pages 8 to 11 the data, and the other
    // pages zeros. For example, page 9 gives data bytes 4 to 7, with byte 4 the random code.
    if (page == 0)
        ::HexToBin(ring->uid, buffer, 4);
    else if (page == 6 || page == 7)
        std::memcpy(buffer, ring->pages67.constData() + (page - 6) * 4, 4);
    else if (page >= 8 && page <= 11)
        std::memcpy(buffer, ring->data.constData() + (page - 8) * 4, 4);
    return true;
}

bool SimulatedBench::TTF_Read(std::int32_t h, std::int32_t, std::uint8_t* block)
{
    lineDelay();
    const FileLock lock(*this);
    if (!lock)
        return false;
    const BenchRing* ring = ringOnReader(h);
    if (ring == nullptr || block == nullptr)
        return false;
    // Each failed read uses one count and is saved, so the countdown is shared by every program
    // using the file.
    if (state_.failReads > 0) {
        --state_.failReads;
        save();
        return false;
    }
    std::memcpy(block, ring->data.constData(), 16);
    return true;
}

bool SimulatedBench::HTS_ChangePigeon(std::int32_t h, const std::uint8_t* block)
{
    lineDelay();
    const FileLock lock(*this);
    if (!lock)
        return false;
    if (ringOnReader(h) == nullptr || block == nullptr)
        return false;
    if (state_.failWrites > 0) {
        --state_.failWrites;
        save();
        return false;
    }
    // Only the first 5 bytes change: the eRing and random code, as addRing laid them out.
    for (BenchRing& ring : state_.rings)
        if (ring.uid == state_.ringOnReader)
            std::memcpy(ring.data.data(), block, 5);
    save();
    return true;
}

bool SimulatedBench::SC_DoBell(std::int32_t h, std::int32_t, std::int32_t, std::int32_t)
{
    lineDelay();
    if (!portValid(PortKind::Reader, h))
        return false;
    // Bells are counted in memory only, never saved.
    ++bells_;
    return true;
}

bool SimulatedBench::RF_Reset(std::int32_t h, std::int32_t n)
{
    lineDelay();
    if (!portValid(PortKind::Reader, h))
        return false;
    lastReset_ = n;
    return true;
}
