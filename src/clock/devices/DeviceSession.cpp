/*
 * Keeps at most one link at a time. Each open first releases whatever exists, then opens fresh
 * device libraries and builds the chosen link over their clock library. The accessors answer null
 * or 0 while nothing, or no usable port, is open.
 */
#include "DeviceSession.h"

#include "DataFolder.h"
#include "DeviceLibraries.h"
#include "TPigModuV6.h"
#include "TRaceModule.h"

DeviceSession::DeviceSession() = default;

DeviceSession::~DeviceSession() { release(); }

void DeviceSession::release()
{
    // The link closes its port before its libraries go.
    readerLink_.reset();
    clockLink_.reset();
    // The libraries go last because both link types were built on devices_->clock().
    devices_.reset();
}

bool DeviceSession::openReaderLink(const DataFolder& folder)
{
    // Releasing first closes the old port before new libraries are opened.
    release();
    // If this throws, devices_ stays null from the release above, so the session is left with no
    // link.
    devices_ = DeviceLibraries::open(folder);
    readerLink_ = std::make_unique<TRaceModule>(devices_->clock());
    // A link that found no port is still kept: hasReaderLink() is true while readerHandle()
    // answers 0.
    return readerLink_->Opened;
}

bool DeviceSession::openClockLink(const DataFolder& folder)
{
    release();
    devices_ = DeviceLibraries::open(folder);
    clockLink_ = std::make_unique<TPigModuV6>(devices_->clock(), folder.iniPath());
    return clockLink_->Opened;
}

RingReaderLibrary* DeviceSession::ringReader() const { return devices_ ? &devices_->ringReader() : nullptr; }

ClockLibrary* DeviceSession::clockLibrary() const { return devices_ ? &devices_->clock() : nullptr; }

std::int32_t DeviceSession::readerHandle() const { return readerLink_ && readerLink_->Opened ? readerLink_->PortHandle : 0; }

std::int32_t DeviceSession::clockHandle() const { return clockLink_ && clockLink_->Opened ? clockLink_->PortHandle : 0; }
