#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class ClockLibrary;
class DataFolder;
class DeviceLibraries;
class RingReaderLibrary;
class TPigModuV6;
class TRaceModule;

// The device libraries and the one serial link opened through them (the ring reader link or the
// clock link), which exist only while the link does, so at most one link exists at a time. A
// session is used by one thread only: the one that works the devices.
class DeviceSession {
public:
    DeviceSession();
    ~DeviceSession();
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    // Release the open link, if any, then the device libraries.
    void release();
    // Open a new link through the device libraries that ZAVR.ini of the folder chooses, after
    // releasing the open one. Return whether a usable port was found. Throw CorvelError when the
    // device libraries cannot be opened (no link then).
    bool openReaderLink(const DataFolder& folder);
    bool openClockLink(const DataFolder& folder);

    // The link's libraries, null while no link exists.
    RingReaderLibrary* ringReader() const;
    ClockLibrary* clockLibrary() const;
    TPigModuV6* clockLink() const { return clockLink_.get(); }
    // The port of the link when it found a usable one, else 0.
    std::int32_t readerHandle() const;
    std::int32_t clockHandle() const;
    bool hasReaderLink() const { return readerLink_ != nullptr; }
    bool hasClockLink() const { return clockLink_ != nullptr; }
    bool hasLink() const { return readerLink_ || clockLink_; }

    // Whether the session's owner asked long work (reading a clock's records) to stop at its next
    // step: the window is closing. Set from the window's thread.
    bool stopRequested() const { return stop_ && stop_->load(); }
    void watchStop(std::shared_ptr<const std::atomic_bool> stop) { stop_ = std::move(stop); }

    // How work tells the window of its progress: onWindow runs on the thread of the session's
    // owner (later, in order), or at once when the owner works the session itself.
    using Teller = std::function<void(const std::function<void()>&)>;
    void tell(const std::function<void()>& onWindow) const
    {
        if (teller_)
            teller_(onWindow);
        else
            onWindow();
    }
    void setTeller(Teller teller) { teller_ = std::move(teller); }

private:
    std::unique_ptr<DeviceLibraries> devices_;
    std::unique_ptr<TRaceModule> readerLink_;
    std::unique_ptr<TPigModuV6> clockLink_;
    std::shared_ptr<const std::atomic_bool> stop_;
    Teller teller_;
};

// Where device work runs. A piece of work takes the session and keeps what it finds in values of
// its own (never in the window's objects); its continuation then runs where the runner's user is,
// and may read those values. Work that throws skips its continuation: the error is raised there
// instead.
class DeviceRunner {
public:
    using Work = std::function<void(DeviceSession&)>;
    using Then = std::function<void()>;
    virtual ~DeviceRunner() = default;
    virtual void run(Work work, Then then) = 0;
};

// Runs the work at once, on the caller's thread, with the session it is given: the dialogues with
// the devices then run from start to end before the caller goes on (tools and tests).
class DirectRunner : public DeviceRunner {
public:
    explicit DirectRunner(DeviceSession& session) : session_(session) {}
    void run(Work work, Then then) override
    {
        work(session_);
        if (then)
            then();
    }

private:
    DeviceSession& session_;
};
