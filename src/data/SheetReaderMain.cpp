// corvel-sheet-reader <path>: reads the first sheet of a workbook and writes the rows, or the
// reason it cannot be read, to stdout for the program that started it.
#include "SpreadsheetReader.h"

#include <QFile>
#include <cstdio>
#include <new>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Limits the address space of this process (see kSheetReaderMemoryMiB).
void limitMemory()
{
#ifndef CORVEL_NO_MEMORY_LIMIT
    const int mib = sheetReaderMemoryMiB();
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0)
        return;
    const rlim_t wanted = static_cast<rlim_t>(mib) * 1024 * 1024;
    if (limit.rlim_max == RLIM_INFINITY || wanted < limit.rlim_max) {
        limit.rlim_cur = wanted;
        setrlimit(RLIMIT_AS, &limit);
    }
#endif
}

[[noreturn]] void outOfMemory()
{
    _exit(kSheetReaderOutOfMemoryExit);
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("Usage: corvel-sheet-reader <path>\n", stderr);
        return 2;
    }
    limitMemory();
    // Memory that runs out ends the reader with its own exit code, which the program reports.
    std::set_new_handler(outOfMemory);
    try {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly))
            return 1;
        writeFirstSheet(QFile::decodeName(argv[1]), out);
        return out.flush() ? 0 : 1;
    } catch (const std::bad_alloc&) {
        outOfMemory();
    }
}
