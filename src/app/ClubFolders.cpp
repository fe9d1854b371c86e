/*
 * Keeps what belongs to the user rather than to a club in one INI file under the user's
 * configuration folder: the recent club folders and the main window's geometry. It also builds the
 * main window's caption. The folders are a string list under one key. recentFolders reads that
 * list and filters it, and rememberFolder and forgetFolder start from its result before they write
 * the list back. The geometry comes from the user's settings, or else it is copied once from a
 * Window.ini in the club folder.
 */
#include "ClubFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ClubFolders {
namespace {

const QString RecentKey = QStringLiteral("ClubFolders/Recent");
const QString GeometryKey = QStringLiteral("Window/Geometry");

// Makes a folder absolute against the current directory and removes ".", ".." and doubled
// separators, so the same folder given two ways compares equal in the list.
QString cleanFolder(const QString& folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}

}  // namespace

std::unique_ptr<QSettings> userSettings()
{
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                         + QStringLiteral("/corvel-club/corvel-club.conf");
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

QStringList recentFolders(const QSettings& settings)
{
    QStringList folders;
    // The stored list is filtered when it is read. A hand-edited file with blanks, repeats or more
    // than MostRecent entries still gives at most MostRecent distinct folders, and the first
    // occurrence of each is kept.
    for (const QString& folder : settings.value(RecentKey).toStringList())
        if (!folder.isEmpty() && !folders.contains(folder) && folders.size() < MostRecent)
            folders << folder;
    return folders;
}

void rememberFolder(QSettings& settings, const QString& folder)
{
    const QString clean = cleanFolder(folder);
    QStringList folders = recentFolders(settings);
    // Removing and then prepending moves a folder that is already listed to the front instead of
    // listing it twice. The mid() that follows drops the oldest, so a ninth folder pushes out the
    // eighth.
    folders.removeAll(clean);
    folders.prepend(clean);
    settings.setValue(RecentKey, folders.mid(0, MostRecent));
}

void forgetFolder(QSettings& settings, const QString& folder)
{
    QStringList folders = recentFolders(settings);
    folders.removeAll(cleanFolder(folder));
    settings.setValue(RecentKey, folders);
}

QString windowCaption(const QString& clubName, const QString& folder, const QString& home)
{
    QString shown = cleanFolder(folder);
    // An empty home or "/" is not shortened, since every path would then begin with "~". With home
    // /home/u, the folder /home/u/clubs/a shows as ~/clubs/a, while /home/u2 is left whole because
    // the prefix must be home plus "/".
    const QString cleanHome = QDir::cleanPath(home);
    if (!cleanHome.isEmpty() && cleanHome != QLatin1String("/")) {
        if (shown == cleanHome)
            shown = QStringLiteral("~");
        else if (shown.startsWith(cleanHome + QLatin1Char('/')))
            shown = QStringLiteral("~") + shown.mid(cleanHome.size());
    }
    shown = QDir::toNativeSeparators(shown);
    const QString name = clubName.trimmed();
    const QString title = QStringLiteral("Corvel Club Management V6");
    return name.isEmpty() ? QStringLiteral("%1 (%2)").arg(title, shown) : QStringLiteral("%1 - %2 (%3)").arg(title, name, shown);
}

QByteArray windowGeometry(QSettings& settings, const QString& clubFolder)
{
    // Once the user's settings hold a geometry, it is returned and Window.ini is no longer read.
    // An empty geometry from Window.ini is returned but not copied, so the old file is read again
    // next time.
    if (settings.contains(GeometryKey))
        return settings.value(GeometryKey).toByteArray();
    const QString oldFile = QDir(clubFolder).filePath(QStringLiteral("Window.ini"));
    if (!QFileInfo::exists(oldFile))
        return {};
    const QByteArray geometry = QSettings(oldFile, QSettings::IniFormat).value(GeometryKey).toByteArray();
    if (!geometry.isEmpty())
        settings.setValue(GeometryKey, geometry);
    return geometry;
}

void saveWindowGeometry(QSettings& settings, const QByteArray& geometry)
{
    settings.setValue(GeometryKey, geometry);
}

}  // namespace ClubFolders
