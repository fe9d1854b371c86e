/*
 * Tests how club folders are handled: the per-user list of recently opened folders, the window
 * caption built from the club's name and folder, the window geometry carried over from a club
 * folder's Window.ini, and the main window opening another club folder. The settings tests work on
 * an INI file inside a temporary folder, so no real user settings are read or written. The window
 * tests build a TfrmMenu on one test database and ask it to open a second one. A replaced opener
 * records the folders it gets instead of starting a club. The Dialogs test hooks record the
 * messages shown and give preset answers; they are reset before and after each test so answers do
 * not carry over.
 */
#include "ClubFolders.h"
#include "Dialogs.h"
#include "TestDatabase.h"
#include "TfrmMenu.h"

#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Gives each test its own settings file in a fresh temporary folder, which is removed with the
// fixture.
class ClubFoldersSettings : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Members are built in the order they are declared, so `dir` exists before its path is used
    // for the settings file.
    QSettings settings{dir.filePath(QStringLiteral("corvel-club.conf")), QSettings::IniFormat};
};

TEST_F(ClubFoldersSettings, RecentFoldersLatestFirstOnceEachAndAtMostEight)
{
    ClubFolders::rememberFolder(settings, QStringLiteral("/clubs/a"));
    ClubFolders::rememberFolder(settings, QStringLiteral("/clubs/b/"));
    // Paths are cleaned, so this is `/clubs/a` again. Remembering it moves it back to the front
    // and adds no second entry, while `/clubs/b/` is stored without its trailing slash.
    ClubFolders::rememberFolder(settings, QStringLiteral("/clubs/x/../a"));  // the same folder again
    EXPECT_EQ(ClubFolders::recentFolders(settings), (QStringList{"/clubs/a", "/clubs/b"}));
    // Ten more folders push the oldest entries out. Only MostRecent entries are kept, newest
    // first, so n9 leads and n2 is last; n0, n1, a and b are dropped.
    for (int i = 0; i < 10; ++i)
        ClubFolders::rememberFolder(settings, QStringLiteral("/clubs/n%1").arg(i));
    const QStringList recent = ClubFolders::recentFolders(settings);
    ASSERT_EQ(recent.size(), ClubFolders::MostRecent);
    EXPECT_EQ(recent.first(), QStringLiteral("/clubs/n9"));
    EXPECT_EQ(recent.last(), QStringLiteral("/clubs/n2"));
    // Forgetting the newest entry moves the next one, n8, to the front.
    ClubFolders::forgetFolder(settings, QStringLiteral("/clubs/n9"));
    EXPECT_EQ(ClubFolders::recentFolders(settings).first(), QStringLiteral("/clubs/n8"));
}

// The home folder is passed in, so the cases do not depend on the machine. A folder under home is
// shown with `~`, home itself as `~`, and a folder that only starts with the same letters keeps
// its full path. A trailing slash is dropped, and a blank club name leaves out the name part.
TEST(ClubFolders, CaptionNamesTheClubAndItsFolder)
{
    struct Case {
        const char* name;
        const char* folder;
        const char* expected;
    };
    const Case cases[] = {
        {"Noyon Sport", "/home/jan/clubs/noyon", "Corvel Club Management V6 - Noyon Sport (~/clubs/noyon)"},
        {"Noyon Sport", "/home/jan", "Corvel Club Management V6 - Noyon Sport (~)"},
        {"Noyon Sport", "/home/janssens/club", "Corvel Club Management V6 - Noyon Sport (/home/janssens/club)"},
        {"De Duif", "/srv/club/", "Corvel Club Management V6 - De Duif (/srv/club)"},
        {"  ", "/srv/club", "Corvel Club Management V6 (/srv/club)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClubFolders::windowCaption(QString::fromUtf8(c.name), QString::fromUtf8(c.folder), QStringLiteral("/home/jan")),
                  QString::fromUtf8(c.expected));
}

TEST_F(ClubFoldersSettings, TheGeometryOfWindowIniIsTakenOverOnceAndTheClubFolderLeftAsItWas)
{
    QTemporaryDir club;
    const QString oldFile = club.filePath(QStringLiteral("Window.ini"));
    QSettings(oldFile, QSettings::IniFormat).setValue(QStringLiteral("Window/Geometry"), QByteArray("old size"));
    QFile read(oldFile);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    // The file's bytes are kept so they can be compared after the new geometry is saved.
    const QByteArray before = read.readAll();

    // The user settings hold no geometry yet, so the one in the club's Window.ini is taken.
    EXPECT_EQ(ClubFolders::windowGeometry(settings, club.path()), QByteArray("old size"));
    ClubFolders::saveWindowGeometry(settings, QByteArray("new size"));
    EXPECT_EQ(ClubFolders::windowGeometry(settings, club.path()), QByteArray("new size"));
    QFile f(oldFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // Once saved, the geometry comes from the user settings whatever club folder is given.
    EXPECT_EQ(ClubFolders::windowGeometry(settings, dir.filePath(QStringLiteral("elsewhere"))), QByteArray("new size"));
}

TEST_F(ClubFoldersSettings, NoGeometryAnywhere)
{
    // With no geometry anywhere the result is empty, and reading it writes no key into the
    // settings.
    EXPECT_TRUE(ClubFolders::windowGeometry(settings, dir.path()).isEmpty());
    EXPECT_FALSE(settings.contains(QStringLiteral("Window/Geometry")));
}

// The main window with an opener that records the folders it is asked to open.
class OpeningClubFolders : public ::testing::Test {
protected:
    // The opener is replaced so no club is really opened; its answer comes from `openerSucceeds`.
    // The menu is shown so tests can check that it hides. `other` gets a prepared club folder to
    // open. Messages from building the window are taken here, so each test sees only its own.
    void SetUp() override
    {
        Dialogs::resetTestHooks();
        menu.setClubOpener([this](const QString& folder) {
            opened << folder;
            return openerSucceeds;
        });
        menu.show();
        other.folder().prepare();
        Dialogs::takeMessages();
    }
    void TearDown() override { Dialogs::resetTestHooks(); }

    // Reads the City stored in `t`'s club data; empty when there is no row.
    QString cityStored()
    {
        QSqlQuery q = t.dm().exec(QStringLiteral("SELECT City FROM ZAVR_ClubData"));
        return q.next() ? q.value(0).toString() : QString();
    }

    TestDatabase t;
    TestDatabase other;
    // Declared after `t`, so the database it works on exists when the window is built.
    TfrmMenu menu{t.dm(), t.folder()};
    QStringList opened;
    bool openerSucceeds = true;
};

TEST_F(OpeningClubFolders, TheSetupPageIsLeftAsOnClosingThenTheWindowCloses)
{
    // Opens the Setup page, where the city field lives.
    menu.ToolButton5Click();
    auto* city = menu.currentPage()->findChild<QLineEdit*>(QStringLiteral("edtClubToneCity"));
    ASSERT_NE(city, nullptr);
    city->setText(QStringLiteral("Noyon"));
    // Opening another club leaves the Setup page as closing it would, so the typed city is stored
    // before the window hides.
    EXPECT_TRUE(menu.openClubFolder(other.path()));
    // The opener gets the cleaned path.
    EXPECT_EQ(opened, QStringList{QDir::cleanPath(other.path())});
    EXPECT_EQ(cityStored(), QStringLiteral("Noyon"));
    EXPECT_EQ(menu.currentPage(), nullptr);
    EXPECT_FALSE(menu.isVisible());
}

TEST_F(OpeningClubFolders, ACurrentClubStaysOpenWhenTheNewOneIsNotOpened)
{
    openerSucceeds = false;
    // The opener was still asked once; its failure keeps the current window shown.
    EXPECT_FALSE(menu.openClubFolder(other.path()));
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(OpeningClubFolders, WrongFoldersAreRefusedWithAMessage)
{
    const QString missing = other.path() + QStringLiteral("/no-such-folder");
    // Three refusals follow: the club that is already open (an information message), a missing
    // folder (named with native separators), and an empty folder where the answer No declines
    // making a club there. The opener is never called and the empty folder stays empty.
    EXPECT_FALSE(menu.openClubFolder(t.path()));  // already open
    EXPECT_FALSE(menu.openClubFolder(missing));
    QTemporaryDir empty;
    Dialogs::setNextAnswer(QMessageBox::No);  // not a club: no new club made there
    EXPECT_FALSE(menu.openClubFolder(empty.path()));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(menu.isVisible());
    const QList<Dialogs::ShownMessage> shown = Dialogs::takeMessages();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.at(0).kind, Dialogs::Kind::Information);
    EXPECT_EQ(shown.at(1).text, QStringLiteral("There is no folder %1.").arg(QDir::toNativeSeparators(missing)));
    EXPECT_EQ(shown.at(2).kind, Dialogs::Kind::Question);
    EXPECT_TRUE(QDir(empty.path()).isEmpty());

    // With Yes the empty folder is accepted as a new club and handed to the opener.
    Dialogs::setNextAnswer(QMessageBox::Yes);
    EXPECT_TRUE(menu.openClubFolder(empty.path()));
    EXPECT_EQ(opened, QStringList{QDir::cleanPath(empty.path())});
}

TEST_F(OpeningClubFolders, OpenClubFolderAsksForTheFolderAndCancellingChangesNothing)
{
    // No file name is preset, so the folder dialog counts as cancelled. It still starts in the
    // folder above the open club.
    EXPECT_FALSE(menu.chooseClubFolder());  // cancelled
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(Dialogs::lastFileDir(), QFileInfo(QDir::cleanPath(t.path())).path());
    Dialogs::setNextFileName(other.path());
    EXPECT_TRUE(menu.chooseClubFolder());
    EXPECT_EQ(opened, QStringList{QDir::cleanPath(other.path())});
}

TEST_F(OpeningClubFolders, TheRecentMenuListsTheOtherClubsOpenedBefore)
{
    // Building a TfrmMenu on the other club records that club as opened; the list is cleared first
    // so only that entry can appear.
    ClubFolders::userSettings()->clear();  // no club of another test in the list
    {
        TfrmMenu before(other.dm(), other.folder());  // the other club was open once
    }
    TfrmMenu again(t.dm(), t.folder());
    again.setClubOpener([this](const QString& folder) {
        opened << folder;
        return true;
    });
    auto* recent = again.findChild<QMenu*>(QStringLiteral("mnuRecent"));
    ASSERT_NE(recent, nullptr);
    // The menu's entries are built when it is about to show. Each entry carries the cleaned folder
    // path as data, and triggering it hands that path to the opener.
    emit recent->aboutToShow();
    ASSERT_EQ(recent->actions().size(), 1);  // the open club itself is not listed
    EXPECT_EQ(recent->actions().first()->data().toString(), QDir::cleanPath(other.path()));
    recent->actions().first()->trigger();
    EXPECT_EQ(opened, QStringList{QDir::cleanPath(other.path())});
}

TEST_F(OpeningClubFolders, TheCaptionFollowsTheClubsName)
{
    t.run(QStringLiteral("INSERT INTO ZAVR_ClubData (ClubID, ClubName) VALUES (?, ?)"), {"NS", "Noyon Sport"});
    menu.ToolButton1Click();
    // Clicking the same page button again leaves the page, which makes the window read the club's
    // name again for its caption.
    menu.ToolButton1Click();  // a page left: the caption is read again
    EXPECT_EQ(menu.windowTitle(), ClubFolders::windowCaption(QStringLiteral("Noyon Sport"), t.path(), QDir::homePath()));
    EXPECT_TRUE(menu.windowTitle().startsWith(QStringLiteral("Corvel Club Management V6 - Noyon Sport (")));
}

}  // namespace
