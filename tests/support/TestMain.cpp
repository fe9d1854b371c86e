#include "Dialogs.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Tests run without a display and never block on a modal window.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The user's configuration (recent club folders, window geometry) goes to a folder of the
    // test run, never to the real ~/.config.
    QTemporaryDir userConfig;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(userConfig.path()));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corvel-club-tests"));
    Dialogs::setNonInteractive(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
