/*
 * Keeps one page-wide state for the whole program as a function-local static. The state owns a
 * DeviceSession. Each open releases the link held before, then copies the new port handle from the
 * session into the inherited values.
 */
#include "ClockOpState.h"

#include "DataFolder.h"
#include "DeviceSession.h"

ClockOpState::ClockOpState() : session_(std::make_unique<DeviceSession>()) {}

ClockOpState::~ClockOpState() { releaseLink(); }

void ClockOpState::releaseLink()
{
    // Only one kind of link is held at a time, and the reader is checked first; lastClockLoft is
    // cleared only when a clock link goes.
    if (session_->hasReaderLink()) {
        readerHandle = 0;
    } else if (session_->hasClockLink()) {
        clockHandle = 0;
        lastClockLoft.clear();
    }
    // The session is released even when neither link was open.
    session_->release();
}

bool ClockOpState::openReaderLink(const DataFolder& folder)
{
    releaseLink();
    const bool opened = session_->openReaderLink(folder);
    // The handle is copied whether or not opening succeeded, so it always mirrors the session's.
    readerHandle = session_->readerHandle();
    return opened;
}

bool ClockOpState::openClockLink(const DataFolder& folder)
{
    releaseLink();
    const bool opened = session_->openClockLink(folder);
    clockHandle = session_->clockHandle();
    return opened;
}

RingReaderLibrary* ClockOpState::ringReader() const { return session_->ringReader(); }

ClockLibrary* ClockOpState::clockLibrary() const { return session_->clockLibrary(); }

TPigModuV6* ClockOpState::clockLink() const { return session_->clockLink(); }

bool ClockOpState::hasLink() const { return session_->hasLink(); }

void ClockOpState::reset()
{
    releaseLink();
    // Assigning through the base reference resets only the ClockOpValues part; session_ stays,
    // already released above.
    static_cast<ClockOpValues&>(*this) = ClockOpValues();
}

ClockOpState& clockOpState()
{
    // Built on the first call and destroyed at program exit, when the destructor releases any open
    // link.
    static ClockOpState state;
    return state;
}
