// The program's writing work in a loop, for the crash-consistency test to kill at a random moment:
//   corvel_crash_worker OPERATION DATA_FOLDER
// OPERATION is one of ranges, races, backupnow, startup, restore, marking, programming (on a demo
// club, with its simulated bench) or demo (DATA_FOLDER is then the folder the demo clubs
// demo-0, demo-1, ... are made in); see CrashConsistencyTest.cpp.
// Prints "ready" once the club is open, then works until it is killed, printing "." after each
// finished operation.
#include "BenchDesk.h"
#include "ClockDialogue.h"
#include "ClockOpLogic.h"
#include "ClockOpState.h"
#include "ClockProgramming.h"
#include "DataFolder.h"
#include "DatabaseBackup.h"
#include "DemoClub.h"
#include "LockFile.h"
#include "RaceLogic.h"
#include "RingLogic.h"
#include "RingMarking.h"
#include "RingMatching.h"
#include "RowSetModel.h"
#include "TdmZAVR.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLockFile>
#include <cstdio>

namespace {

// Registration letters for the n-th range: A, B, ..., Z, AA, AB, ...
QString rangeLetters(int n)
{
    QString letters;
    for (++n; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

// A member whose number no earlier run used.
void addMember(const TdmZAVR& dm)
{
    const int next = dm.scalar(QStringLiteral("SELECT coalesce(max(rowid), 0) + 1 FROM ZAVR_LoftData")).toInt();
    dm.exec(QStringLiteral("INSERT INTO ZAVR_LoftData (LoftNo, LoftName) VALUES (?, 'Worker')"), {QStringLiteral("W%1").arg(next)});
}

void tick()
{
    std::printf(".");
    std::fflush(stdout);
}

int fail(const QString& why)
{
    std::fprintf(stderr, "%s\n", qPrintable(why));
    return 1;
}

// Demo clubs, one after the other, each in a new folder of `parent`; a build that was killed is
// made again under the same name.
int makeDemoClubs(const QString& parent)
{
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        const qsizetype made = QDir(parent).entryList({QStringLiteral("demo-*")}, QDir::Dirs).size();
        if (const QString failure = DemoClub::create(QDir(parent).filePath(QStringLiteral("demo-%1").arg(made))); !failure.isEmpty())
            return fail(failure);
        tick();
    }
}

// The demo club's open race, as the Marking and Create Timer Race tabs find it.
const QString OpenRaceEntry = QStringLiteral("2B  06/27");
const QDate OpenRaceDate(2026, 6, 27);

// Marks the eRing pigeons for the open race, one after the other, over and over.
int markPigeons(const TdmZAVR& dm, const DataFolder& folder, const QDateTime& now)
{
    const BenchDesk desk(dm, folder);
    ClockOpState state;
    desk.connectReader(1);
    if (!state.openReaderLink(folder))
        return fail(QStringLiteral("The ring reader does not answer."));
    if (!ClockOp::markingRaceList(dm).contains(OpenRaceEntry))
        return fail(QStringLiteral("No race %1 to mark.").arg(OpenRaceEntry));
    RingMarking::chooseRace(dm, state, OpenRaceEntry);
    const QStringList rings = dm.texts(QStringLiteral("SELECT PRingNo FROM ZAVR_PigData WHERE E_Ring <> '' ORDER BY PRingNo"));
    std::printf("ready\n");
    std::fflush(stdout);
    for (qsizetype n = 0;; ++n) {
        const QString& ring = rings.at(n % rings.size());
        state.lastUid.clear();
        desk.layPigeonRing(ring);
        const RingPollResult result = RingMarking::poll(dm, state, now);
        if (result.acceptedRingNo != ring)
            return fail(QStringLiteral("%1 was not marked: %2").arg(ring, result.message));
        tick();
    }
}

// Programs the first member's clock with the open race, over and over.
int programClock(const TdmZAVR& dm, const DataFolder& folder, const QDateTime& now)
{
    const BenchDesk desk(dm, folder);
    ClockOpState state;
    const QString loftNo = DemoClub::BenchMember;
    const QString clockNo = dm.scalar(QStringLiteral("SELECT ClockID FROM ZAVR_LoftClocks WHERE LoftNo = ?"), {loftNo}).toString();
    const std::optional<ClockRace> race = findClockRace(dm, RaceCode(DemoClub::OpenRaceCode, OpenRaceDate));
    if (!race)
        return fail(QStringLiteral("No open race."));
    desk.connectClock(2, clockNo);
    if (!state.openClockLink(folder))
        return fail(QStringLiteral("The clock %1 does not answer.").arg(clockNo));
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        RowSetModel pigeons;
        QSqlQuery marked = ClockProgramming::racePigeons(dm, *race, loftNo, true);
        pigeons.setQueryResult(marked);
        QStringList shown;
        const ClockProgramming::ProgrammedClock programmed = ClockProgramming::ProgramRace(
            *state.clockLibrary(), *state.clockLink(), dm, *race, loftNo, pigeons, now,
            [&shown](const QString& message) { shown << message; });
        if (programmed.clockNo != clockNo)
            return fail(QStringLiteral("The clock was not programmed: %1").arg(shown.join(u' ')));
        tick();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return 2;
    const QString operation = args.at(1);
    if (operation == QLatin1String("demo"))
        return makeDemoClubs(args.at(2));
    const DataFolder folder(args.at(2));
    // The data folder's lock, held as the program holds it while it runs.
    QLockFile folderLock(QDir(folder.path()).filePath(QStringLiteral("corvel-club.lock")));
    if (LockFile::take(folderLock, 5000).outcome != LockFile::Outcome::Taken)
        return fail(QStringLiteral("The data folder's lock cannot be taken."));
    TdmZAVR dm(folder.databasePath());
    if (!dm.open()) {
        std::fprintf(stderr, "%s\n", qPrintable(dm.openError()));
        return 1;
    }
    const QDateTime now = QDateTime::currentDateTime();
    if (operation == QLatin1String("marking"))
        return markPigeons(dm, folder, now);
    if (operation == QLatin1String("programming"))
        return programClock(dm, folder, now);
    std::printf("ready\n");
    std::fflush(stdout);
    // Each run goes on after the ranges and races of the runs killed before it.
    const int first = dm.scalar(operation == QLatin1String("ranges") ? QStringLiteral("SELECT count(DISTINCT RRegLetter) FROM ZAVR_PigData")
                                                                      : QStringLiteral("SELECT count(*) FROM ZAVR_LiberateSite"))
                          .toInt();
    for (int n = first;; ++n) {
        if (operation == QLatin1String("ranges")) {
            RingInput ring;
            ring.loftNo = QStringLiteral("001");
            ring.country = QStringLiteral("GB");
            ring.year = QStringLiteral("24");
            ring.letters = rangeLetters(n);
            ring.number = QStringLiteral("1");
            ring.upperNumber = QStringLiteral("40");
            ring.sex = QStringLiteral("C");
            saveRing(dm, ring, now);
        } else if (operation == QLatin1String("races")) {
            RaceInput race;
            race.clubName = QStringLiteral("Crash Club");
            race.liberCode = QString::number(n + 1, 16).toUpper();
            race.liberSite = QStringLiteral("Site %1").arg(n);
            race.liberSiteAbbr = QStringLiteral("S%1").arg(n);
            race.liberLon = QStringLiteral(" ");
            race.liberDate = QDate(2024, 5, 10);
            race.liberTime = QTime(7, 30);
            saveRace(dm, race, now);
        } else if (operation == QLatin1String("backupnow")) {
            addMember(dm);
            DatabaseBackup::backupNow(dm, folder.backupFolder() + QStringLiteral("/now.Bak"));
        } else if (operation == QLatin1String("startup")) {
            addMember(dm);
            DatabaseBackup::startupBackup(dm, folder, now);
        } else if (operation == QLatin1String("restore")) {
            addMember(dm);
            const auto result = DatabaseBackup::restoreDatabase(dm, folder, folder.backupFolder() + QStringLiteral("/source.bak"), now);
            if (!result.restored) {
                std::fprintf(stderr, "%s\n", qPrintable(result.failure));
                return 1;
            }
            if (!dm.open())
                return 1;
        } else {
            return 2;
        }
        std::printf(".");
        std::fflush(stdout);
    }
}
