#include "LockFile.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace LockFile {
namespace {

// QLockFile reports a lock file it could not write only as an unknown error (it removes the file
// again). A file of the same size written beside it tells why: a full disk (or a file size limit,
// which the system reports the same way to a writer) or something else.
Attempt whyNotWritten(const QString& lockPath)
{
    const QByteArray probe = QFile::encodeName(lockPath + QStringLiteral(".probe-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    int error = 0;
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno;
    } else {
        const char bytes[64] = {};
        if (::write(fd, bytes, sizeof bytes) != static_cast<ssize_t>(sizeof bytes))
            error = errno != 0 ? errno : ENOSPC;
        if (::close(fd) != 0 && error == 0)
            error = errno;
        ::unlink(probe.constData());
    }
    Attempt attempt;
    if (error == ENOSPC || error == EDQUOT || error == EFBIG) {
        attempt.outcome = Outcome::NoSpace;
    } else if (error == EACCES || error == EROFS || error == EPERM) {
        attempt.outcome = Outcome::FolderReadOnly;
    } else {
        attempt.outcome = Outcome::Failed;
        attempt.failure = error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("it could not be written");
    }
    return attempt;
}

}  // namespace

Attempt take(QLockFile& lock, int waitMsecs)
{
    // The lock is held only while its program runs: a lock file of a program that ended is stale
    // at once (QLockFile looks up the process it names).
    lock.setStaleLockTime(0);
    const QDeadlineTimer deadline(waitMsecs);
    for (;;) {
        if (lock.tryLock(0))
            return {Outcome::Taken, {}, {}};
        switch (lock.error()) {
        case QLockFile::PermissionError:
            return {Outcome::FolderReadOnly, {}, {}};
        case QLockFile::UnknownError:
            return whyNotWritten(lock.fileName());
        default:
            break;
        }
        // A file that names no process: QLockFile would wait for it for ever. Removed once it is
        // older than a program takes to write its process into it, unless the program making it
        // holds it (removeStaleLockFile locks it first; the age covers the moment between the
        // file's creation and its lock).
        qint64 pid = 0;
        QString host;
        QString program;
        if (!lock.getLockInfo(&pid, &host, &program)) {
            const QDateTime made = QFileInfo(lock.fileName()).lastModified();
            if (made.isValid() && std::abs(made.msecsTo(QDateTime::currentDateTime())) >= UnwrittenLockMsecs
                && lock.removeStaleLockFile())
                continue;
        }
        if (deadline.hasExpired())
            return {Outcome::Held, holder(lock), {}};
        QThread::msleep(5 + QRandomGenerator::global()->bounded(20u));
    }
}

QString holder(const QLockFile& lock)
{
    qint64 pid = 0;
    QString host;
    QString program;
    if (!lock.getLockInfo(&pid, &host, &program) || pid <= 0)
        return QStringLiteral("another program");
    QString text = QStringLiteral("process %1").arg(pid);
    if (!program.isEmpty())
        text += QStringLiteral(" (%1)").arg(program);
    if (!host.isEmpty())
        text += QStringLiteral(" on %1").arg(host);
    return text;
}

QString reason(const Attempt& attempt)
{
    switch (attempt.outcome) {
    case Outcome::Taken:
        return {};
    case Outcome::Held:
        return QStringLiteral("%1 holds it").arg(attempt.holder);
    case Outcome::FolderReadOnly:
        return QStringLiteral("its folder cannot be written");
    case Outcome::NoSpace:
        return QStringLiteral("no space left on the device");
    case Outcome::Failed:
        break;
    }
    return attempt.failure;
}

}  // namespace LockFile
