#include "CommandLine.h"
#include "CorvelApplication.h"
#include "DataFolder.h"
#include "DemoClub.h"
#include "Languages.h"
#include "StartUp.h"
#include "TfrmDeviceSimulator.h"
#include "TfrmMenu.h"

#include <QCommandLineParser>
#include <cstdio>
#include <optional>
#include <utility>

int main(int argc, char* argv[])
{
    // --help, --version and a wrong command line are answered before any window or folder.
    if (const std::optional<int> answered = CommandLine::answerWithoutWindow(argc, argv))
        return *answered;

    // --export writes a file and opens no window: it needs no display.
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    if (CommandLine::asksForExport(rawArguments))
        return CommandLine::exportMain(argc, argv);

    CorvelApplication app(argc, argv);
    QCommandLineParser parser;
    CommandLine::addOptions(parser);
    parser.process(app);  // already checked above

    QString dataFolder = DataFolder::resolve(QCoreApplication::arguments());
    // --demo DIR: a new data folder with the demo club, then the program opens it.
    if (const std::optional<QString> demo = DemoClub::folderArgument(QCoreApplication::arguments())) {
        const QString failure = DemoClub::create(*demo);
        if (!failure.isEmpty()) {
            std::fprintf(stderr, "corvel-club: %s\n", qUtf8Printable(failure));
            return 1;
        }
        dataFolder = *demo;
    }
    // The data module is created first and destroyed last.
    StartUp::Club club = StartUp::openClub(DataFolder(dataFolder));
    if (club.quit)
        return 0;

    int result = 0;
    // File, Open club folder: the window closes as on quitting, and the program goes on with the
    // club that was opened in its place.
    for (;;) {
        const DataFolder folder(dataFolder);
        // The program speaks the club's language (the Setup page's choice).
        int language = 0;
        try {
            language = club.dm->clubSettings().Language;
        } catch (const std::exception&) {
            // A database that cannot be read was reported as it was opened: English, then.
        }
        Languages::apply(language);
        std::optional<std::pair<QString, StartUp::Club>> next;
        {
            TfrmMenu frmMenu(*club.dm, folder);
            frmMenu.setClubOpener([&next, &frmMenu](const QString& chosen) {
                StartUp::Club opened = StartUp::openClub(DataFolder(chosen), &frmMenu);
                if (opened.quit)
                    return false;
                next.emplace(chosen, std::move(opened));
                return true;
            });
            frmMenu.show();
            // --simulator: the Device simulator window beside the main window, for training.
            if (parser.isSet(QStringLiteral("simulator")))
                TfrmDeviceSimulator::showWindow(*club.dm, folder, &frmMenu);
            result = CorvelApplication::exec();
        }
        if (!next)
            break;
        dataFolder = next->first;
        club = std::move(next->second);
    }
    return result;
}
