#pragma once

#include <QLockFile>
#include <QString>

// Taking the program's lock files (corvel-club.lock of the data folder, bench.json.lock of the
// simulated bench), which a program killed at any moment must never leave blocking the next one.
namespace LockFile {

enum class Outcome {
    Taken,           // the lock is held
    Held,            // a running program holds it: see Attempt::holder
    FolderReadOnly,  // the folder cannot be written, so no lock can be made there
    NoSpace,         // the lock file cannot be written: no space left on the device
    Failed           // the lock file cannot be made for another reason: see Attempt::failure
};

struct Attempt {
    Outcome outcome = Outcome::Failed;
    QString holder;   // Held: "process 1234 (corvel-bench) on pc1", or "another program"
    QString failure;  // Failed: the system's reason
};

// How old a lock file that names no process must be before it is taken over: a program writes its
// process into the file it made at once, so an older empty file is one of a program killed then.
inline constexpr int UnwrittenLockMsecs = 1000;

// Takes `lock`, trying again with short, uneven waits until `waitMsecs` have passed (QLockFile's
// own waits grow to seconds, so that among several programs waiting at once some would wait in
// vain). A lock file that names a process that no longer runs is taken over, and so is one that
// is empty or unreadable and older than UnwrittenLockMsecs: a program killed after it made the file
// but before it wrote its process into it leaves such a file. A program that is writing its lock
// file at this moment keeps it: the file is locked by the system (flock) from its creation on, and
// only an unlocked one is removed.
Attempt take(QLockFile& lock, int waitMsecs);

// The program that holds the lock file: "process 1234 (corvel-bench) on pc1"; "another program"
// when the file does not say.
QString holder(const QLockFile& lock);

// The text of an outcome other than Taken for a message: "no space left on the device", ...
QString reason(const Attempt& attempt);

}  // namespace LockFile
