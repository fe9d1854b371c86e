/*
 * Declares the program's command-line options, answers --help, --version and bad arguments before
 * any window exists, and runs the windowless exports. answerWithoutWindow and exportMain each
 * rebuild the argument list from argv, strip Qt's own options with withoutQtOptions, and parse it
 * with the options addOptions declares. exportMain then makes the application object the chosen
 * format needs and calls runExport. runExport checks the general export options, opens the club
 * database read-only and hands over to exportSeason or exportRaceResult, which check their own
 * options and write the file. Problems are thrown, and exportMain prints them on stderr and exits
 * with 1.
 */
#include "CommandLine.h"

#include "CorvelApplication.h"
#include "CorvelError.h"
#include "DataFolder.h"
#include "ListColumns.h"
#include "ListReports.h"
#include "RaceLogic.h"
#include "RaceResults.h"
#include "ReportPreview.h"
#include "RowSetModel.h"
#include "SeasonExport.h"
#include "SeasonStore.h"
#include "SeasonTables.h"
#include "TdmZAVR.h"
#include "WholeFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <sqlite3.h>
#include <memory>

namespace CommandLine {
namespace {

// An option that is given with an empty value counts as missing, so "--out=" fails with the same
// message as leaving --out out.
QString required(const QCommandLineParser& parser, const QString& option)
{
    const QString value = parser.value(option);
    if (!parser.isSet(option) || value.isEmpty())
        throw CorvelError(QStringLiteral("--%1 is missing.").arg(option));
    return value;
}

// An absent option gives the fallback. A present one must parse whole as an int, so "4x" or an
// empty value throws instead of falling back.
int wholeNumber(const QCommandLineParser& parser, const QString& option, int fallback)
{
    if (!parser.isSet(option))
        return fallback;
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok)
        throw CorvelError(QStringLiteral("--%1 takes a whole number, not \"%2\".").arg(option, parser.value(option)));
    return value;
}

// Throws for the first option in `options` that is set, naming that option in the message. Options
// that belong to the other export, or to the other way of giving a season, are refused here
// instead of being ignored.
void refuseWith(const QCommandLineParser& parser, const QStringList& options, const QString& why)
{
    for (const QString& option : options)
        if (parser.isSet(option))
            throw CorvelError(QStringLiteral("--%1 %2").arg(option, why));
}

void exportSeason(const QCommandLineParser& parser, const TdmZAVR& dm, SeasonExport::Format format, const QString& out)
{
    // The table is checked first, so a wrong --table is reported even when the season options are
    // wrong as well.
    const std::optional<Season::Table> table = Season::tableFromKey(required(parser, QStringLiteral("table")));
    if (!table)
        throw CorvelError(QStringLiteral("--table is one of aces-coefficient, aces-points, lofts, average-speed."));
    refuseWith(parser, {QStringLiteral("race"), QStringLiteral("date")}, QStringLiteral("goes with --export race-result."));
    Season::Definition season;
    QString heading;
    // A stored season and a season given in place exclude each other. With --season, any option of
    // an in-place season is refused, and it never overrides the stored rules.
    if (parser.isSet(QStringLiteral("season"))) {
        refuseWith(parser, {QStringLiteral("races"), QStringLiteral("prize-ratio"), QStringLiteral("cap"), QStringLiteral("min-prizes")},
                   QStringLiteral("gives a season in place of --season."));
        const QString name = parser.value(QStringLiteral("season"));
        const std::optional<Season::Definition> stored = Season::findSeason(dm, name);
        if (!stored)
            throw CorvelError(QStringLiteral("The club has no season \"%1\".").arg(name));
        season = *stored;
        const QString year = QString::number(season.year);
        // The year is added only when the name does not already hold it: a season "Spring" of 2024
        // is headed "Spring (2024)", while "Spring 2024" is left as it is.
        heading = season.name.contains(year) ? season.name : season.name + QStringLiteral(" (") + year + QLatin1Char(')');
    } else {
        QString error;
        const std::optional<QList<Season::SeasonRace>> races =
            Season::parseRaceList(required(parser, QStringLiteral("races")), &error);
        if (!races)
            throw CorvelError(error);
        season.races = *races;
        // Each rule not given takes its Season default. rulesError then checks the three rules
        // together, and any text it returns becomes the error.
        season.rules.prizeRatio = wholeNumber(parser, QStringLiteral("prize-ratio"), Season::DefaultPrizeRatio);
        season.rules.cap = wholeNumber(parser, QStringLiteral("cap"), Season::DefaultCap);
        season.rules.minPrizes = wholeNumber(parser, QStringLiteral("min-prizes"), Season::DefaultMinPrizes);
        if (const QString rules = Season::rulesError(season.rules); !rules.isEmpty())
            throw CorvelError(rules);
        // Every listed race must exist in the club, and only the first unknown race is named in
        // the message.
        const QList<Season::SeasonRace> unknown = Season::unknownRaces(dm, season.races);
        if (!unknown.isEmpty())
            throw CorvelError(QStringLiteral("The race list has no race %1.").arg(unknown.first().title()));
        heading = QStringLiteral("Season results");
    }
    // All four tables are computed, and only the one --table names is written.
    const Season::Tables tables = Season::computeSeason(dm, season.rules, season.races);
    SeasonExport::writeTable(dm.clubSettings(), heading, tables, *table, format, out);
}

void exportRaceResult(const QCommandLineParser& parser, const TdmZAVR& dm, SeasonExport::Format format, const QString& out)
{
    refuseWith(parser,
               {QStringLiteral("season"), QStringLiteral("races"), QStringLiteral("table"), QStringLiteral("prize-ratio"),
                QStringLiteral("cap"), QStringLiteral("min-prizes")},
               QStringLiteral("goes with --export season."));
    const QString code = required(parser, QStringLiteral("race"));
    const QString dateText = required(parser, QStringLiteral("date"));
    const QDate date = QDate::fromString(dateText, Qt::ISODate);
    // Besides a valid parse, the text must be exactly ten characters long, which keeps --date to
    // the YYYY-MM-DD form the usage shows.
    if (!date.isValid() || dateText.size() != 10)
        throw CorvelError(QStringLiteral("--date takes a date YYYY-MM-DD, not \"%1\".").arg(dateText));
    // The race is looked up by code and date. Its key then selects the result rows, and its club,
    // site, date and time go into the PDF's heading.
    const std::optional<ListedRace> race = findRaceByCode(dm, code, date);
    if (!race)
        throw CorvelError(QStringLiteral("The race list has no race %1 %2.").arg(code, date.toString(Qt::ISODate)));
    RowSetModel rows;
    // The rows are loaded once into a model and given the race-result columns built from the club
    // settings, read.memberName and read.ringParts. Each format then writes from these same rows
    // and columns.
    const RaceResults::LoadedResult read = RaceResults::loadResultRows(dm, race->key.liberCode, race->key.liberDate, rows);
    const ClubSettings club = dm.clubSettings();
    const GridColumns columns = ListColumns::raceResult(club, read.memberName, read.ringParts);
    rows.setColumns(columns);
    // CSV text is made from the rows and written whole. XLSX is written by exportResultRows. PDF
    // renders the race-result report with its title, liberation date and time, and the summary
    // line of the loaded counts.
    switch (format) {
    case SeasonExport::Format::Csv:
        writeWholeFile(out, RaceResults::resultCsv(rows, columns));
        break;
    case SeasonExport::Format::Xlsx:
        RaceResults::exportResultRows(rows, out);
        break;
    case SeasonExport::Format::Pdf:
        renderToPdf(ListReports::raceResult(club, columns, RaceResults::resultTitle(race->key.clubId, race->liberSite),
                                            race->liberDate, race->liberTime, RaceResults::summaryLine(read.counts), rows),
                    out);
        break;
    }
}

}  // namespace

// Both command-line paths share these options. addHelpOption also provides --help-all, which
// answerWithoutWindow checks together with --help.
void addOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral("Corvel Club Management: the club's members, pigeons, races and results."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {QStringLiteral("data-dir"), QStringLiteral("The club's data folder."), QStringLiteral("DIR")},
        {QStringLiteral("demo"), QStringLiteral("Makes the demo club in a new data folder and opens it."), QStringLiteral("DIR")},
        {QStringLiteral("simulator"), QStringLiteral("Shows the Device simulator window beside the main window.")},
        {QStringLiteral("export"), QStringLiteral("Writes a file without opening a window: season or race-result."),
         QStringLiteral("WHAT")},
        {QStringLiteral("season"), QStringLiteral("The stored season to export."), QStringLiteral("NAME")},
        {QStringLiteral("races"), QStringLiteral("A season given in place: its races."), QStringLiteral("CODE:YYYY-MM-DD,...")},
        {QStringLiteral("prize-ratio"), QStringLiteral("With --races: one prize per R birds basketed (1 to 10; 4)."),
         QStringLiteral("R")},
        {QStringLiteral("cap"), QStringLiteral("With --races: the most birds a coefficient is divided by (0: no cap; 5000)."),
         QStringLiteral("C")},
        {QStringLiteral("min-prizes"), QStringLiteral("With --races: the prizes a pigeon needs in the ace tables (1)."),
         QStringLiteral("M")},
        {QStringLiteral("table"), QStringLiteral("The season's table: aces-coefficient, aces-points, lofts or average-speed."),
         QStringLiteral("TABLE")},
        {QStringLiteral("race"), QStringLiteral("The race's liberation code, for race-result."), QStringLiteral("CODE")},
        {QStringLiteral("date"), QStringLiteral("The race's liberation date, for race-result."), QStringLiteral("YYYY-MM-DD")},
        {QStringLiteral("format"), QStringLiteral("The file's kind: csv, xlsx or pdf."), QStringLiteral("FORMAT")},
        {QStringLiteral("out"), QStringLiteral("The file to write."), QStringLiteral("FILE")},
    });
}

// CORVEL_VERSION must expand to a string literal, as QStringLiteral needs one. Each of the three
// lines ends in a newline, and TfrmAbout splits the text on those newlines.
QString versionText()
{
    return QStringLiteral("Corvel Club Management %1\nQt %2\nSQLite %3\n")
        .arg(QStringLiteral(CORVEL_VERSION), QString::fromLatin1(qVersion()), QString::fromLatin1(sqlite3_libversion()));
}

namespace {

// The arguments without Qt's own options (-platform xcb, -style fusion, -reverse, ...), which the
// application object takes for itself when it is made.
QStringList withoutQtOptions(const QStringList& arguments)
{
    // These Qt options take a value. Written as "-style fusion", the following argument is dropped
    // as well; written as "-style=fusion", only the one argument is dropped.
    static const QStringList withValue = {
        QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"), QStringLiteral("plugin"),
        QStringLiteral("qmljsdebugger"), QStringLiteral("qwindowgeometry"), QStringLiteral("geometry"), QStringLiteral("qwindowtitle"),
        QStringLiteral("title"), QStringLiteral("qwindowicon"), QStringLiteral("icon"), QStringLiteral("display"), QStringLiteral("name"),
        QStringLiteral("session"), QStringLiteral("style"), QStringLiteral("stylesheet"), QStringLiteral("fontengine")};
    static const QStringList flags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
                                      QStringLiteral("dograb"), QStringLiteral("sync")};
    QStringList kept;
    // The program's name, plain words and every "--" argument are kept as they are, and everything
    // after a bare "--" is kept unread. Only single-dash arguments are matched against Qt's lists,
    // and one that matches neither list is kept so that the parser reports it.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (i == 0 || !arg.startsWith(QLatin1Char('-')) || arg.startsWith(QLatin1String("--"))) {
            kept << arg;
            if (arg == QLatin1String("--")) {
                kept << arguments.mid(i + 1);
                break;
            }
            continue;
        }
        // The name is what follows the dash up to any "=": "-platform=xcb" gives "platform".
        const QString name = arg.mid(1).section(QLatin1Char('='), 0, 0);
        if (withValue.contains(name)) {
            // When a value option is the last argument, the increment only ends the loop.
            if (!arg.contains(QLatin1Char('=')))
                ++i;  // its value
            continue;
        }
        if (!flags.contains(name))
            kept << arg;
    }
    return kept;
}

}  // namespace

std::optional<int> answerWithoutWindow(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    arguments = withoutQtOptions(arguments);
    QCommandLineParser parser;
    addOptions(parser);
    const bool parsed = parser.parse(arguments);
    // The program takes no positional arguments, so any plain word left after parsing is an error.
    const bool stray = parsed && !parser.positionalArguments().isEmpty();
    const bool help = parsed && (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")));
    const bool version = parsed && parser.isSet(QStringLiteral("version"));
    // The usual case, a window or an export, returns here having made and printed nothing.
    if (parsed && !stray && !help && !version)
        return std::nullopt;

    // The usage names the program as it was called: it needs the application object, which
    // opens no window and no folder.
    std::unique_ptr<QCoreApplication> app;
    // An application object is made only when none exists yet. The one made here is destroyed when
    // the function returns.
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);
    CorvelApplication::nameApplication();
    if (!parsed || stray) {
        // A parse failure reports the parser's own text. A stray argument names the first
        // positional one. Either way the usage follows on stderr, and the exit code is 2.
        const QString error = parsed ? QStringLiteral("\"%1\" is not an option.").arg(parser.positionalArguments().first())
                                     : parser.errorText();
        std::fprintf(stderr, "corvel-club: %s\n\n%s", qUtf8Printable(error), qUtf8Printable(parser.helpText()));
        return 2;
    }
    // --help is checked first, so when both --help and --version are given, only the help text is
    // printed.
    std::fputs(qUtf8Printable(help ? parser.helpText() : versionText()), stdout);
    return 0;
}

// Scans the raw arguments without a parser, so the caller can decide on an export before any
// application object exists. Index 0 is the program's name, and "--export" after a bare "--" is
// not an option.
bool asksForExport(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == QLatin1String("--"))
            break;
        if (arg == QLatin1String("--export") || arg.startsWith(QLatin1String("--export=")))
            return true;
    }
    return false;
}

void runExport(const QCommandLineParser& parser, const QStringList& arguments)
{
    // An export makes no window, so --demo and --simulator are refused, as are plain words.
    refuseWith(parser, {QStringLiteral("demo"), QStringLiteral("simulator")}, QStringLiteral("opens a window: not with --export."));
    if (!parser.positionalArguments().isEmpty())
        throw CorvelError(QStringLiteral("\"%1\" is not an option.").arg(parser.positionalArguments().first()));
    const QString what = required(parser, QStringLiteral("export"));
    if (what != QLatin1String("season") && what != QLatin1String("race-result"))
        throw CorvelError(QStringLiteral("--export is season or race-result, not \"%1\".").arg(what));
    const std::optional<SeasonExport::Format> format = SeasonExport::formatFromKey(required(parser, QStringLiteral("format")));
    if (!format)
        throw CorvelError(QStringLiteral("--format is csv, xlsx or pdf."));
    const QString out = QFileInfo(required(parser, QStringLiteral("out"))).absoluteFilePath();

    // The club is only read: a missing or damaged database is reported, never created or mended.
    const DataFolder folder(DataFolder::resolve(arguments));
    const QString database = folder.databasePath();
    // The database must already exist: its absence is reported instead of an empty database being
    // created. setReadOnly is called before open() so that the open itself is read-only.
    if (!QFileInfo::exists(database))
        throw CorvelError(QStringLiteral("There is no club database %1.").arg(database));
    TdmZAVR dm(database);
    dm.setReadOnly(true);
    if (!dm.open())
        throw CorvelError(dm.openError());
    if (what == QLatin1String("season"))
        exportSeason(parser, dm, *format, out);
    else
        exportRaceResult(parser, dm, *format, out);
}

int exportMain(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    arguments = withoutQtOptions(arguments);
    QCommandLineParser parser;
    addOptions(parser);
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "corvel-club: %s\n", qUtf8Printable(parser.errorText()));
        return 2;
    }
    // A PDF is laid out with the fonts of a window system: the offscreen one, for this process
    // only, so that no display is needed.
    std::unique_ptr<QCoreApplication> app;
    // The offscreen platform is chosen only when --format is exactly "pdf"; any other value, even
    // one runExport rejects later, gets a plain QCoreApplication. The environment variable is set
    // before the QGuiApplication is made, because the platform is picked when that object is
    // constructed.
    if (parser.value(QStringLiteral("format")) == QLatin1String("pdf")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    CorvelApplication::nameApplication();
    // A parse error exits with 2 before this point, and an export failure exits with 1. A
    // CorvelError is printed with its text(), and any other std::exception with its what().
    try {
        runExport(parser, arguments);
    } catch (const std::exception& e) {
        const QString text = dynamic_cast<const CorvelError*>(&e) ? static_cast<const CorvelError&>(e).text()
                                                                   : QString::fromLocal8Bit(e.what());
        std::fprintf(stderr, "corvel-club: %s\n", qUtf8Printable(text));
        return 1;
    }
    return 0;
}

}  // namespace CommandLine
