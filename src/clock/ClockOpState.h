#pragma once

#include "DeviceCodec.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class ClockLibrary;
class DataFolder;
class DeviceSession;
class RingReaderLibrary;
class TPigModuV6;
class TRaceModule;

// The values the Clock Operation page keeps for the whole run of the program. The tabs that
// program and read clocks and write the SMS files add their working values here.
struct ClockOpValues {
    std::int32_t readerHandle = 0;      // port of the ring reader link; 0 when none is usable
    std::int32_t clockHandle = 0;       // port of the clock link; 0 when none is usable
    std::array<std::uint8_t, 4> ringUid{};    // UID of the ring on the reader
    std::array<std::uint8_t, 16> ringData{};  // the ring's data block
    QString ringDataHex;                // eRing number and random code as hexadecimal text
    QString lastUid;                    // hexadecimal UID of the last ring handled
    bool skipRing = false;              // the ring now on the reader is to be ignored
    QString currentLoftNo;              // member being worked on
    // The race chosen on the current tab; raceLiberDate in the short date format.
    QString raceLiberCode;
    QString raceLiberDate;
    QString raceCode;
    QString raceClubId;
    std::uint8_t markCode = 0;          // random code written to the last marked ring
    QString markedRingNo;               // pigeon being marked, or whose arrival is being applied
    DesBlock sysIdBlock{};
    DesBlock sysIdCipherBlock{};
    DesBlock raceAuth{};
    std::array<char, 12> clockNoBuf{};  // clock number, NUL-terminated, read up to 9 characters
    std::array<char, 8> clockRaceNo{};  // race number reported by the clock
    std::array<char, 48> clockSiteBuf{};
    std::array<char, 104> recordBuf{};  // one arrival record of the clock
    QString lastClockLoft;              // member number of the clock last uploaded
    QString smsFileName;                // file chosen for the SMS file being written
    QString gridSortText;               // the last title-click sort of the page's grids
    // The date and time formats are the program's fixed ones (Formats), so none are kept here.
};

// What the Clock Operation page keeps for the whole run of the program: a new page instance finds
// it as the last one left it. The page works its devices through a DeviceLink of its own, on the
// link's thread, and keeps the handles of that link here. For work done on the caller's thread
// (tools and tests), the state also holds a device session of its own.
class ClockOpState : public ClockOpValues {
public:
    ClockOpState();
    ~ClockOpState();
    ClockOpState(const ClockOpState&) = delete;
    ClockOpState& operator=(const ClockOpState&) = delete;

    // ---- the state's own serial link ----

    // Releases the ring reader link (readerHandle := 0) or else the clock link (clockHandle := 0,
    // lastClockLoft := empty), then the device libraries.
    void releaseLink();
    // Open a new link through the device libraries that ZAVR.ini of the folder chooses, after
    // releasing the open one. Return whether a usable port was found; the handle is then that
    // port's, else 0. Throw CorvelError when the device libraries cannot be opened (no link then).
    bool openReaderLink(const DataFolder& folder);
    bool openClockLink(const DataFolder& folder);

    // The link's libraries, null while no link exists.
    RingReaderLibrary* ringReader() const;
    ClockLibrary* clockLibrary() const;
    TPigModuV6* clockLink() const;
    bool hasLink() const;
    // The session behind them, for a DirectRunner.
    DeviceSession& session() { return *session_; }

    // Forgets every value and releases the link, as at the start of the program.
    void reset();

private:
    std::unique_ptr<DeviceSession> session_;
};

// The program's one page-wide state.
ClockOpState& clockOpState();
