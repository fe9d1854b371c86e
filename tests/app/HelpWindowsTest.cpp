/*
 * Drives the main window's help entry points through real key presses and clicks, then reads back
 * what the resulting windows show. The fixture shows and activates the menu window before each
 * test so that keyboard events reach it. It resets the dialog test hooks at both ends so that
 * recorded messages and canned answers never carry over between tests. The database helper is
 * declared before the window because the window is built from it and must be destroyed first. The
 * resource-name test needs no window and runs without the fixture.
 */
#include "CommandLine.h"
#include "Dialogs.h"
#include "HelpWindows.h"
#include "TestDatabase.h"
#include "TfrmMenu.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

class HelpWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dialogs::resetTestHooks();
        menu.show();
        // If the window is never exposed, the key clicks below could land nowhere; a fatal failure
        // in SetUp makes gtest skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        menu.activateWindow();
    }
    void TearDown() override { Dialogs::resetTestHooks(); }

    TestDatabase t;
    TfrmMenu menu{t.dm(), t.folder()};
};

TEST_F(HelpWindows, F1OpensTheUserGuideOnce)
{
    QTest::keyClick(&menu, Qt::Key_F1);
    // The guide is found by object name among the menu window's children, so it must be parented
    // to the menu for this lookup and the count at the end to see it.
    auto* guide = menu.findChild<UserGuideWindow*>(QStringLiteral("frmUserGuide"));
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    auto* text = guide->findChild<QTextBrowser*>(QStringLiteral("txtGuide"));
    ASSERT_NE(text, nullptr);
    const QString shown = text->toPlainText();
    for (const char* heading : {"First steps with an empty club", "A race day", "Backups"})
        EXPECT_TRUE(shown.contains(QString::fromLatin1(heading))) << heading;
    // Asked for again, the same window is raised.
    QTest::keyClick(&menu, Qt::Key_F1);
    // A count of one shows that the second F1 reused the open guide instead of adding another
    // child window.
    EXPECT_EQ(menu.findChildren<UserGuideWindow*>().size(), 1);
}

TEST_F(HelpWindows, TheHelpMenuOpensWithTheKeyboard)
{
    auto* help = menu.findChild<QMenu*>(QStringLiteral("mnuHelp"));
    ASSERT_NE(help, nullptr);
    QTest::keyClick(&menu, Qt::Key_L, Qt::AltModifier);
    EXPECT_TRUE(help->isVisible());
    // The key goes to the open menu itself, where the ampersand mnemonic picks the About entry.
    QTest::keyClick(help, Qt::Key_A);  // &About
    TfrmAbout* about = menu.findChild<TfrmAbout*>();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
}

TEST_F(HelpWindows, AboutShowsTheVersionTheLicenceAndTheClubInUse)
{
    TfrmAbout* about = menu.showAbout();
    // A missing label yields a placeholder text, so a wrong name shows up as a readable mismatch
    // instead of a null dereference.
    const auto label = [about](const char* name) {
        auto* l = about->findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("(missing)");
    };
    EXPECT_EQ(label("lblProgram"), QStringLiteral("Corvel Club Management 6.0"));
    EXPECT_TRUE(label("lblVersions").startsWith(QStringLiteral("Qt ") + QString::fromLatin1(qVersion()) + QStringLiteral(", SQLite 3.")));
    EXPECT_TRUE(label("lblLicence").contains(QStringLiteral("All rights reserved")));
    EXPECT_EQ(label("lblDataFolder"), QDir::toNativeSeparators(QDir(t.path()).absolutePath()));
    EXPECT_EQ(label("lblDatabase"), QDir::toNativeSeparators(t.dm().databasePath()));

    auto* open = about->findChild<QPushButton*>(QStringLiteral("btnOpenDataFolder"));
    ASSERT_NE(open, nullptr);
    QTest::mouseClick(open, Qt::LeftButton);
    EXPECT_EQ(Dialogs::takeOpenedFolders(), QStringList{QDir(t.path()).absolutePath()});

    QTest::mouseClick(about->findChild<QPushButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
    // Runs pending deferred deletions; if closing schedules the window's deletion, it happens only
    // here, and without this call the lookup below would still find the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(menu.findChild<TfrmAbout*>(), nullptr);
}

TEST(UserGuide, ShippedAsAResourceWithTheEnglishGuideAsFallback)
{
    EXPECT_EQ(userGuideResource(QString()), QStringLiteral(":/corvel/guide/user-guide.html"));
    // A code with no guide of its own falls back to the English resource rather than naming one
    // that does not exist.
    EXPECT_EQ(userGuideResource(QStringLiteral("xx")), QStringLiteral(":/corvel/guide/user-guide.html"));
    EXPECT_TRUE(QFile::exists(userGuideResource(QString())));
    EXPECT_EQ(userGuideResource(QStringLiteral("nl")), QStringLiteral(":/corvel/guide/user-guide_nl.html"));
    EXPECT_TRUE(QFile::exists(userGuideResource(QStringLiteral("nl"))));
}

TEST_F(HelpWindows, AClubInDutchGetsTheDutchGuide)
{
    t.run(QStringLiteral("INSERT INTO ZAVR_ClubData (ClubID, ClubName, Language) VALUES ('NS', 'Noyon Sport', 1)"));
    UserGuideWindow* guide = menu.showUserGuide();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->browser()->toPlainText().contains(QStringLiteral("Eerste stappen met een lege club")));
}

}  // namespace
