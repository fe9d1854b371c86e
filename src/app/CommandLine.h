#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QCommandLineParser;

// The program's command line:
//   corvel-club [--data-dir DIR] [--demo DIR] [--simulator]
//   corvel-club [--data-dir DIR] --export season (--season NAME | --races CODE:YYYY-MM-DD,...
//               [--prize-ratio R] [--cap C] [--min-prizes M])
//               --table aces-coefficient|aces-points|lofts|average-speed --format csv|xlsx|pdf --out FILE
//   corvel-club [--data-dir DIR] --export race-result --race CODE --date YYYY-MM-DD
//               --format csv|xlsx|pdf --out FILE
//   corvel-club --help | --version
// An export opens no window and needs no display.
namespace CommandLine {

void addOptions(QCommandLineParser& parser);

// "Corvel Club Management 6.0" and the versions of Qt and SQLite it runs on, one a line.
QString versionText();

// Answers the arguments (the program's name first) that need neither a window nor a data folder:
// --help and --version print their text on stdout (0); a wrong option, a missing value or a stray
// argument prints the error and the usage on stderr (2). Returns nothing when the program goes on.
// Needs no application object and touches no folder.
std::optional<int> answerWithoutWindow(int argc, char** argv);

// Whether the arguments (the program's name first) ask for an export.
bool asksForExport(const QStringList& arguments);

// Runs an export: makes the application object it needs (a PDF's fonts need the offscreen
// platform, nothing else needs one), opens the club read-only and writes the file whole. Returns
// 0 when the file is written, else non-zero after a message on stderr; no file is then written.
int exportMain(int argc, char** argv);

// The export that `arguments` describe, on the data folder they name, written to --out. Throws
// CorvelError with the reason when the arguments are wrong or the file cannot be written.
void runExport(const QCommandLineParser& parser, const QStringList& arguments);

}  // namespace CommandLine
