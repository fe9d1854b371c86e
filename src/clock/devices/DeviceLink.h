#pragma once

#include "DeviceSession.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <atomic>
#include <exception>
#include <memory>

class QThread;

// The device libraries and their link, worked on a thread of their own, so that the window never
// waits for the hardware: a vendor library waits up to its timeout on every call, and reading a
// clock of hundreds of arrivals takes as many calls. One worker object on that thread owns the
// session; the window's objects send it work (run) and get each continuation back on the thread
// the DeviceLink lives on, in the order the work was sent. The window's objects never touch the
// session, and the work never touches theirs.
class DeviceLink : public QObject, public DeviceRunner {
    Q_OBJECT
public:
    // guard runs every continuation, so that what it throws (or the error its work raised) is
    // reported by the program's default error handler.
    using Guard = std::function<void(const std::function<void()>&)>;
    explicit DeviceLink(Guard guard, QObject* parent = nullptr);
    // Asks running work to stop at its next step, releases the link on the worker and waits for
    // it a while; work that takes longer finishes on its own, its continuation left out.
    ~DeviceLink() override;

    void run(Work work, Then then) override;

    // Work sent while held waits, in order, until it is let go: the link's port is settling. The
    // work given to letGoAfter (opening the next link) runs before it.
    void hold();
    void letGoAfter(Work work, Then then);
    // Sends work at once, held or not: releasing the link, which goes before the next opening.
    void runUnheld(Work work, Then then) { post(std::move(work), std::move(then)); }
    // Work sent and not yet answered.
    int pending() const { return pending_; }

    static constexpr int StopWaitMsecs = 3000;

signals:
    // Every answer has come back.
    void idle();

private:
    struct Mailbox;
    void post(Work work, Then then);
    void answer(const Then& then, const std::exception_ptr& error);

    Guard guard_;
    QThread* thread_;
    QObject* worker_;  // lives on thread_
    std::shared_ptr<DeviceSession> session_;
    std::shared_ptr<std::atomic_bool> stop_;
    std::shared_ptr<Mailbox> mailbox_;
    bool held_ = false;
    QList<std::pair<Work, Then>> waiting_;
    int pending_ = 0;
};
