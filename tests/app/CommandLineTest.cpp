/*
 * Runs the built program as a child process with various arguments and checks its exit code, what
 * it prints and that it writes nothing to disk. It also checks the version text and that every
 * long option in the help text has an entry in the manual page. A successful run prints only to
 * stdout. A refused one exits with 2 and prints only to stderr, always with the usage line.
 */
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One run of the program: its arguments and what it must answer.
struct CommandLineCase {
    const char* name;
    QStringList arguments;
    int exitCode;
    QStringList inStdout;  // texts the program prints on stdout
    QStringList inStderr;  // texts the program prints on stderr
};

// Lets googletest name a failing case by its `name` instead of printing the struct's bytes.
void PrintTo(const CommandLineCase& c, std::ostream* os)
{
    *os << c.name;
}

// Every file and folder under `path`.
QStringList everythingUnder(const QString& path)
{
    QStringList found;
    // Hidden and system entries are included so dot-files and dot-folders count, and the search
    // goes into every subfolder.
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

class CommandLineRun : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineRun, AnswersWithoutDisplayOrFolder)
{
    const CommandLineCase& c = GetParam();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess program;
    // No display and no platform; the user's folders all lead into an empty temporary folder.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With no display and no platform a window could not open, so these options must be answered
    // before any window. CORVEL_DATA_DIR is removed so no club folder comes from the environment.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "CORVEL_DATA_DIR", "XDG_RUNTIME_DIR"})
        env.remove(QString::fromLatin1(name));
    // HOME and the XDG folders lead into the empty temporary folder without being created.
    // Anything the program makes there shows up in the last check.
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(home.path());
    // CORVEL_CLUB_PROGRAM is a macro giving the program's path.
    program.start(QStringLiteral(CORVEL_CLUB_PROGRAM), c.arguments);
    // Waits at most 60 seconds; a program that hangs ends the test here.
    ASSERT_TRUE(program.waitForFinished(60000));
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    const QString err = QString::fromUtf8(program.readAllStandardError());
    // stderr is attached to the failure so a crash or wrong code can be diagnosed.
    ASSERT_EQ(program.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(program.exitCode(), c.exitCode) << err.toStdString();
    for (const QString& text : c.inStdout)
        EXPECT_TRUE(out.contains(text)) << "stdout lacks " << text.toStdString() << ":\n" << out.toStdString();
    for (const QString& text : c.inStderr)
        EXPECT_TRUE(err.contains(text)) << "stderr lacks " << text.toStdString() << ":\n" << err.toStdString();
    // Success must leave stderr empty and failure must leave stdout empty, so nothing is printed
    // to the wrong stream.
    if (c.exitCode == 0)
        EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    else
        EXPECT_TRUE(out.isEmpty()) << out.toStdString();
    // An empty list means the program made nothing under home, not even the XDG folders.
    EXPECT_EQ(everythingUnder(home.path()), QStringList{});
}

// Expected at the start of the help text and after every error.
const QString Usage = QStringLiteral("Usage: ");
// The options as the help text shows them, value names included.
const QString EveryOption[] = {"--help", "--version", "--data-dir <DIR>", "--demo <DIR>", "--simulator", "--export <WHAT>"};

// Help wins even when given after other options. Qt's own options, `-platform`, `-style=` and
// `-reverse`, stay accepted. Unknown options, missing values and stray arguments exit with 2. The
// last lambda turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineRun,
    ::testing::Values(
        CommandLineCase{"Help", {"--help"}, 0, {Usage, EveryOption[0], EveryOption[2], EveryOption[3], EveryOption[4], EveryOption[5]}, {}},
        CommandLineCase{"ShortHelp", {"-h"}, 0, {Usage, EveryOption[1]}, {}},
        CommandLineCase{"HelpBeforeOthers", {"--data-dir", "/nonexistent/club", "--help"}, 0, {Usage}, {}},
        CommandLineCase{"Version", {"--version"}, 0, {"Corvel Club Management 6.0\n", "Qt " + QString::fromLatin1(qVersion()), "SQLite 3."}, {}},
        CommandLineCase{"VersionWithDemo", {"--demo", "demo", "--version"}, 0, {"Corvel Club Management 6.0"}, {}},
        CommandLineCase{"QtsOwnOptionsStayAllowed", {"-platform", "offscreen", "-style=fusion", "-reverse", "--version"}, 0,
                        {"Corvel Club Management 6.0"}, {}},
        CommandLineCase{"UnknownOption", {"--colour"}, 2, {}, {"Unknown option 'colour'", Usage}},
        CommandLineCase{"UnknownShortOption", {"-x"}, 2, {}, {"Unknown option 'x'", Usage}},
        CommandLineCase{"DataDirWithoutValue", {"--data-dir"}, 2, {}, {"Missing value after '--data-dir'", Usage}},
        CommandLineCase{"DemoWithoutValue", {"--simulator", "--demo"}, 2, {}, {"Missing value after '--demo'", Usage}},
        CommandLineCase{"StrayArgument", {"club"}, 2, {}, {"\"club\" is not an option.", Usage}},
        CommandLineCase{"ExportWithUnknownOption", {"--export", "season", "--tabel", "lofts"}, 2, {}, {"Unknown option 'tabel'", Usage}}),
    [](const ::testing::TestParamInfo<CommandLineCase>& param) { return std::string(param.param.name); });

TEST(CommandLine, VersionTextNamesTheProgramQtAndSqlite)
{
    // Three non-empty lines: the program with its version, the Qt version running (from qVersion),
    // and the SQLite version.
    const QStringList lines = CommandLine::versionText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0), QStringLiteral("Corvel Club Management 6.0"));
    EXPECT_EQ(lines.at(1), QStringLiteral("Qt ") + QString::fromLatin1(qVersion()));
    EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("SQLite 3."))) << lines.at(2).toStdString();
}

TEST(CommandLine, TheManualPageNamesEveryOption)
{
    QCommandLineParser parser;
    CommandLine::addOptions(parser);
    QStringList options;
    static const QRegularExpression optionName(QStringLiteral("--[a-z][a-z-]*"));
    // Help lines that start with two spaces and a dash hold options. The text between the first
    // and second double space is the option column; for example, "  -h, --help  Displays…" gives
    // "-h, --help", from which the pattern takes "--help".
    for (const QString& line : parser.helpText().split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("  -")))
            for (const QRegularExpressionMatch& m : optionName.globalMatch(line.section(QStringLiteral("  "), 1, 1)))
                options << m.captured();
    // Makes sure the help text was read at all; with no options found, the loop below would pass
    // on nothing.
    ASSERT_TRUE(options.contains(QStringLiteral("--help")) && options.contains(QStringLiteral("--data-dir"))) << parser.helpText().toStdString();

    QFile file(QStringLiteral(CORVEL_MANUAL_PAGE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The manual page escapes hyphens as `\-`; they are made plain so option names match.
    const QString page = QString::fromUtf8(file.readAll()).replace(QStringLiteral("\\-"), QStringLiteral("-"));
    // Four troff forms count as an entry: `.BI` for an option with a value, `.B` for one alone,
    // and `.BR` for the lines pairing `-h` or `-v` with their long names.
    for (const QString& option : options)
        EXPECT_TRUE(page.contains(QStringLiteral("\n.BI ") + option + QLatin1Char(' ')) || page.contains(QStringLiteral("\n.B ") + option + QLatin1Char('\n'))
                    || page.contains(QStringLiteral("\n.BR -h \", \" ") + option) || page.contains(QStringLiteral("\n.BR -v \", \" ") + option))
            << "no entry for " << option.toStdString();
}

}  // namespace
