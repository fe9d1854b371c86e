#include "DeviceLink.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThread>

// Where the worker sends its answers: the DeviceLink while it exists. Emptied, under its lock,
// before the DeviceLink goes, so that an answer is never sent to an object that is gone.
struct DeviceLink::Mailbox {
    QMutex mutex;
    DeviceLink* link = nullptr;
};

DeviceLink::DeviceLink(Guard guard, QObject* parent)
    : QObject(parent), guard_(std::move(guard)), thread_(new QThread), worker_(new QObject),
      session_(std::make_shared<DeviceSession>()), stop_(std::make_shared<std::atomic_bool>(false)),
      mailbox_(std::make_shared<Mailbox>())
{
    mailbox_->link = this;
    session_->watchStop(stop_);
    session_->setTeller([mailbox = mailbox_](const std::function<void()>& onWindow) {
        const QMutexLocker lock(&mailbox->mutex);
        if (mailbox->link != nullptr)
            QMetaObject::invokeMethod(mailbox->link, onWindow, Qt::QueuedConnection);
    });
    thread_->setObjectName(QStringLiteral("DeviceLink"));
    worker_->moveToThread(thread_);
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_->start();
}

DeviceLink::~DeviceLink()
{
    {
        const QMutexLocker lock(&mailbox_->mutex);
        mailbox_->link = nullptr;
    }
    stop_->store(true);
    // The link is released on the worker, after the work it is doing, and the worker ends.
    QMetaObject::invokeMethod(worker_, [session = session_] { session->release(); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(worker_, [thread = thread_] { thread->quit(); }, Qt::QueuedConnection);
    if (thread_->wait(QDeadlineTimer(StopWaitMsecs))) {
        delete thread_;
    } else {
        // A device call that does not come back: the worker finishes on its own.
        connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
    }
}

void DeviceLink::run(Work work, Then then)
{
    if (held_)
        waiting_.append({std::move(work), std::move(then)});
    else
        post(std::move(work), std::move(then));
}

void DeviceLink::hold() { held_ = true; }

void DeviceLink::letGoAfter(Work work, Then then)
{
    held_ = false;
    post(std::move(work), std::move(then));
    const QList<std::pair<Work, Then>> waiting = std::exchange(waiting_, {});
    for (const auto& [w, t] : waiting)
        post(w, t);
}

void DeviceLink::post(Work work, Then then)
{
    ++pending_;
    QMetaObject::invokeMethod(
        worker_,
        [session = session_, mailbox = mailbox_, work = std::move(work), then = std::move(then)] {
            std::exception_ptr error;
            try {
                work(*session);
            } catch (...) {
                error = std::current_exception();
            }
            const QMutexLocker lock(&mailbox->mutex);
            if (mailbox->link != nullptr)
                QMetaObject::invokeMethod(
                    mailbox->link, [link = mailbox->link, then, error] { link->answer(then, error); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void DeviceLink::answer(const Then& then, const std::exception_ptr& error)
{
    --pending_;
    if (error || then)
        guard_([&] {
            if (error)
                std::rethrow_exception(error);
            then();
        });
    if (pending_ == 0)
        emit idle();
}
