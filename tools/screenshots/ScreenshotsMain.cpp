// Renders every page of the demo club, as a user first sees it, to PNG files:
//   corvel-screenshots OUTPUT_FOLDER
// Run with -platform offscreen (or QT_QPA_PLATFORM=offscreen) to need no display.

#include "BenchDesk.h"
#include "CorvelApplication.h"
#include "DataFolder.h"
#include "DemoClub.h"
#include "Dialogs.h"
#include "Languages.h"
#include "StartUp.h"
#include "TfrmClockOP.h"
#include "TfrmMenu.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

constexpr QSize WindowSize(1100, 720);

void fail(const QString& text) { std::fprintf(stderr, "corvel-screenshots: %s\n", qUtf8Printable(text)); }

// Lets the page lay itself out and fill its grids.
void settle() { QTest::qWait(300); }

bool save(TfrmMenu& menu, const QString& folder, const QString& name)
{
    settle();
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (!menu.grab().save(file)) {
        fail(QStringLiteral("cannot write %1").arg(file));
        return false;
    }
    std::printf("%s\n", qUtf8Printable(file));
    return true;
}

template <typename T>
T* child(const QWidget* page, const char* name)
{
    T* w = page ? page->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (!w)
        fail(QStringLiteral("the page has no %1").arg(QString::fromLatin1(name)));
    return w;
}

// Opens the first row of a grid as a double click on it does.
void doubleClickFirstRow(QTableView* grid)
{
    settle();
    if (!grid || grid->model()->rowCount() == 0)
        return;
    const QModelIndex first = grid->model()->index(0, 0);
    grid->setCurrentIndex(first);
    emit grid->doubleClicked(first);
}

void clickFirstRow(QTableView* grid)
{
    settle();
    if (grid && grid->model()->rowCount() > 0)
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
}

// Chooses the item of a combo box as a user does; false when it has no such item.
bool choose(QComboBox* combo, const QString& text)
{
    const int index = combo ? combo->findText(text) : -1;
    if (index < 0) {
        fail(QStringLiteral("no item %1 to choose").arg(text));
        return false;
    }
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    CorvelApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        fail(QStringLiteral("usage: corvel-screenshots OUTPUT_FOLDER"));
        return 2;
    }
    const QString output = arguments.at(1);
    if (!QDir().mkpath(output)) {
        fail(QStringLiteral("cannot create %1").arg(output));
        return 1;
    }
    // Nothing modal: a message would stop the run.
    Dialogs::setNonInteractive(true);

    QTemporaryDir dir;
    const QString clubFolder = dir.filePath(QStringLiteral("demo"));
    if (const QString failure = DemoClub::create(clubFolder); !failure.isEmpty()) {
        fail(failure);
        return 1;
    }
    const DataFolder folder(clubFolder);
    StartUp::Club club = StartUp::openClub(folder);
    if (club.quit || !club.dm || !club.dm->isOpen()) {
        fail(QStringLiteral("the demo club did not open"));
        return 1;
    }

    bool ok = true;
    {
        TfrmMenu menu(*club.dm, folder);
        menu.resize(WindowSize);
        menu.show();
        QTest::qWait(TfrmMenu::BackupNoticeMsecs + 300);

        menu.showPage(TfrmMenu::HomePage);
        ok = save(menu, output, QStringLiteral("home")) && ok;

        menu.showPage(TfrmMenu::MemberPage);
        ok = save(menu, output, QStringLiteral("member-list")) && ok;
        // The first member's form with its pigeons.
        doubleClickFirstRow(child<QTableView>(menu.currentPage(), "dbgrdMem"));
        ok = save(menu, output, QStringLiteral("member")) && ok;

        menu.showPage(TfrmMenu::RacesPage);
        clickFirstRow(child<QTableView>(menu.currentPage(), "dbgrd1"));
        ok = save(menu, output, QStringLiteral("races")) && ok;
        doubleClickFirstRow(child<QTableView>(menu.currentPage(), "dbgrd1"));
        ok = save(menu, output, QStringLiteral("races-result")) && ok;

        // Marking for the open race, with a pigeon's ring on the reader.
        menu.showPage(TfrmMenu::ClockOperationPage);
        if (auto* tabs = child<QTabWidget>(menu.currentPage(), "PageControl1")) {
            tabs->setCurrentIndex(1);
            ok = choose(child<QComboBox>(menu.currentPage(), "cbbRaceCode"), QStringLiteral("2B  06/27")) && ok;
        }
        ok = save(menu, output, QStringLiteral("clock-operation")) && ok;

        // A clock read on a slow line (300 ms a call): the upload tab with its race-day board
        // while the reading goes on.
        if (auto* tabs = child<QTabWidget>(menu.currentPage(), "PageControl1")) {
            const BenchDesk desk(*club.dm, folder);
            desk.setCallDelay(300);
            tabs->setCurrentIndex(tabs->indexOf(child<QWidget>(menu.currentPage(), "tsGetTimerResult")));
            auto* page = qobject_cast<TfrmClockOP*>(menu.currentPage());
            const bool opened = QTest::qWaitFor([page] { return page && page->devicesIdle(); }, 10000);
            auto* races = child<QComboBox>(menu.currentPage(), "cbbTimer_UPL");
            auto* progress = child<QLabel>(menu.currentPage(), "lblUploadProgress");
            if (opened && races && progress && races->count() > 0 && choose(races, races->itemText(0))
                && QTest::qWaitFor([progress] { return progress->text().startsWith(QStringLiteral("record 3 ")); }, 20000)) {
                ok = save(menu, output, QStringLiteral("race-day")) && ok;
            } else {
                fail(QStringLiteral("the clock on the bench was not read"));
                ok = false;
            }
            if (!QTest::qWaitFor([page] { return page && page->devicesIdle(); }, 20000))
                fail(QStringLiteral("the clock's reading did not end"));
            desk.setCallDelay(0);
        }

        menu.showPage(TfrmMenu::SetupPage);
        ok = save(menu, output, QStringLiteral("setup")) && ok;
        menu.CloseCurrentPage();
    }
    // The program in Dutch, as a club whose language is Nederlands sees it: a member's form.
    Languages::apply(1);
    {
        TfrmMenu menu(*club.dm, folder);
        menu.resize(WindowSize);
        menu.show();
        settle();
        menu.showPage(TfrmMenu::MemberPage);
        doubleClickFirstRow(child<QTableView>(menu.currentPage(), "dbgrdMem"));
        ok = save(menu, output, QStringLiteral("member-nl")) && ok;
        menu.CloseCurrentPage();
    }
    Languages::apply(0);
    return ok ? 0 : 1;
}
