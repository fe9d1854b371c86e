/*
 * Chooses the clock and ring reader libraries for a data folder from the [Devices] section of its
 * ini file. A blank or "simulator" Library gives one SimulatedBench, kept in bench.json in the
 * folder, that serves both roles. "vendor" gives VendorLibraries, built from four library file
 * paths and the COM1 and COM2 device files. Any other value throws a CorvelError. Callers reach
 * the libraries only through clock() and ringReader(), and of the two classes here only the
 * simulator answers bench().
 */
#include "DeviceLibraries.h"

#include <QCoreApplication>

#include "CorvelError.h"
#include "DataFolder.h"
#include "SettingsFile.h"
#include "SimulatedBench.h"
#include "VendorLibraries.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// One bench object serves both library roles, so clock calls and reader calls see the same ports
// and state.
class SimulatorLibraries : public DeviceLibraries {
public:
    explicit SimulatorLibraries(const QString& stateFile) : bench_(stateFile) {}
    ClockLibrary& clock() override { return bench_; }
    RingReaderLibrary& ringReader() override { return bench_; }
    SimulatedBench* bench() override { return &bench_; }

private:
    SimulatedBench bench_;
};

class LoadedLibraries : public DeviceLibraries {
public:
    explicit LoadedLibraries(const VendorLibraryPaths& paths) : libraries_(paths) {}
    ClockLibrary& clock() override { return libraries_; }
    RingReaderLibrary& ringReader() override { return libraries_; }

private:
    VendorLibraries libraries_;
};

}  // namespace

// For a folder whose path is /data this gives /data/bench.json.
QString DeviceLibraries::benchPath(const DataFolder& folder) { return folder.path() + QStringLiteral("/bench.json"); }

bool DeviceLibraries::usesSimulator(const QString& library)
{
    const QString kind = library.trimmed();
    // A whitespace-only or missing Library counts as the simulator, and the comparison ignores
    // case, so "Simulator" also matches.
    return kind.isEmpty() || kind.compare(QLatin1String("simulator"), Qt::CaseInsensitive) == 0;
}

std::unique_ptr<DeviceLibraries> DeviceLibraries::open(const DataFolder& folder, const QString& programLibraries)
{
    const auto settings = readIniFile(folder.iniPath());
    const QSettings& ini = *settings;
    // The message below quotes this trimmed value, not the raw text from the file.
    const QString kind = ini.value(QStringLiteral("Devices/Library")).toString().trimmed();
    if (usesSimulator(kind))
        return std::make_unique<SimulatorLibraries>(benchPath(folder));
    if (kind.compare(QLatin1String("vendor"), Qt::CaseInsensitive) != 0)
        throw CorvelError(QCoreApplication::translate("Devices", "ZAVR.ini: [Devices] Library must be simulator or vendor, not \"%1\".").arg(kind));

    const QString libraryFolder = ini.value(QStringLiteral("Devices/LibraryFolder")).toString();
    // Resolves one library file. A set LibraryFolder wins. Otherwise the name is used from the
    // data folder if it is there, or else from programLibraries. Example: ClockComm unset and
    // LibraryFolder empty gives "libClockComm.so", looked up first in the data folder. An absolute
    // name comes back unchanged from absoluteFilePath.
    auto file = [&](const char* key, const char* fallback) {
        const QString name = ini.value(QStringLiteral("Devices/") + QLatin1String(key), QString::fromLatin1(fallback)).toString();
        if (!libraryFolder.isEmpty())
            return QDir(libraryFolder).absoluteFilePath(name);
        const QString inDataFolder = QDir(folder.path()).absoluteFilePath(name);
        return QFileInfo::exists(inDataFolder) ? inDataFolder : QDir(programLibraries).absoluteFilePath(name);
    };
    VendorLibraryPaths paths;
    paths.clockComm = file("ClockComm", "libClockComm.so");
    paths.clockRace = file("ClockRace", "libClockRace.so");
    paths.portLink = file("PortLink", "libPortLink.so");
    paths.ringReader = file("RingReader", "libRingReader.so");
    // The COM device files are taken as written, with no folder resolution, and are empty when
    // unset.
    paths.com1File = ini.value(QStringLiteral("Devices/COM1")).toString();
    paths.com2File = ini.value(QStringLiteral("Devices/COM2")).toString();
    return std::make_unique<LoadedLibraries>(paths);
}
