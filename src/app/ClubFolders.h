#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

// What the program keeps for the user rather than for a club: the club folders opened lately and
// the main window's size and place. They live in the user's configuration
// (~/.config/corvel-club/corvel-club.conf), never in a club's data folder, which may be shared.
namespace ClubFolders {

inline constexpr int MostRecent = 8;

// The user's settings of the program.
std::unique_ptr<QSettings> userSettings();

// The club folders opened lately, the latest first.
QStringList recentFolders(const QSettings& settings);
// Puts a folder first in the list (once, as an absolute clean path), keeping at most MostRecent.
void rememberFolder(QSettings& settings, const QString& folder);
void forgetFolder(QSettings& settings, const QString& folder);

// The main window's caption: "Corvel Club Management V6 - <club name> (<folder>)", the folder with
// "~" for the home folder.
QString windowCaption(const QString& clubName, const QString& folder, const QString& home);

// The main window's saved geometry. Without one in the user's settings, the one an earlier
// version kept in the club folder's Window.ini is taken over once.
QByteArray windowGeometry(QSettings& settings, const QString& clubFolder);
void saveWindowGeometry(QSettings& settings, const QByteArray& geometry);

}  // namespace ClubFolders
