/*
 * The main window of the club program: a toolbar of page buttons docks one page at a time into a
 * PageArea that paints a background picture behind it, with File and Help menus around it. Showing
 * a page first closes and deletes the current one through CloseCurrentPage, which closing the
 * window and opening another club folder also go through, so a page that refuses to close keeps
 * everything as it is. Club folders are remembered in user settings through ClubFolders, and
 * opening another folder hands its path to the club opener and then closes the window. When the
 * window is first shown, a queued FormShow runs the start-up backup and reports its outcome in the
 * status bar.
 */
#include "TfrmMenu.h"

#include "ClubFolders.h"
#include "DatabaseBackup.h"
#include "Dialogs.h"
#include "ErrorHandler.h"
#include "HelpWindows.h"
#include "Languages.h"
#include "SeasonView.h"
#include "TdmZAVR.h"
#include "TfrmClockOP.h"
#include "TfrmHome.h"
#include "TfrmMember.h"
#include "TfrmRace.h"
#include "TfrmSetup.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

PageArea::PageArea(QWidget* parent) : QWidget(parent), background_(QStringLiteral(":/corvel/background.jpg"))
{
    setObjectName(QStringLiteral("pnlMain"));
}

void PageArea::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // A background picture that failed to load is null, and the area is then painted in the
    // palette's window colour instead.
    if (background_.isNull())
        painter.fillRect(rect(), palette().window());
    else
        painter.drawPixmap(rect(), background_);
}

void PageArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A docked page always fills the area.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->setGeometry(0, 0, width(), height());
}

// The 1024 by 720 size set below stays when restoreGeometry is given empty or invalid data, since
// restoreGeometry then changes nothing.
TfrmMenu::TfrmMenu(TdmZAVR& dm, const DataFolder& folder, QWidget* parent)
    : QMainWindow(parent), dm_(dm), folder_(folder), pnlMain_(new PageArea(this))
{
    setObjectName(QStringLiteral("frmMenu"));
    setWindowIcon(QIcon(QStringLiteral(":/corvel/corvel-club.svg")));

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setMovable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->setIconSize(QSize(24, 24));
    addToolBar(Qt::TopToolBarArea, toolBar);
    // addPageButton finds the toolbar by its object name ToolBar1, so these calls must follow the
    // naming and addToolBar above.
    addPageButton(QStringLiteral("ToolButton1"), tr("&H Home"), QStringLiteral(":/corvel/toolbar/home.svg"), HomePage);
    addPageButton(QStringLiteral("ToolButton2"), tr("&C Clock Operation"), QStringLiteral(":/corvel/toolbar/clock.svg"), ClockOperationPage);
    addPageButton(QStringLiteral("ToolButton3"), tr("&M Member"), QStringLiteral(":/corvel/toolbar/member.svg"), MemberPage);
    addPageButton(QStringLiteral("ToolButton4"), tr("&R Races"), QStringLiteral(":/corvel/toolbar/races.svg"), RacesPage);
    addPageButton(QStringLiteral("ToolButton5"), tr("&S Setup"), QStringLiteral(":/corvel/toolbar/setup.svg"), SetupPage);

    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction* open = file->addAction(tr("&Open club folder..."), this, [this] { chooseClubFolder(); });
    open->setObjectName(QStringLiteral("actOpenClubFolder"));
    open->setShortcut(QKeySequence::Open);
    mnuRecent_ = file->addMenu(tr("&Recent club folders"));
    mnuRecent_->setObjectName(QStringLiteral("mnuRecent"));
    // The submenu is filled again from the settings each time it opens, so it lists the folders as
    // they stand at that moment.
    connect(mnuRecent_, &QMenu::aboutToShow, this, &TfrmMenu::fillRecentMenu);
    file->addSeparator();
    QAction* quit = file->addAction(tr("&Quit"), this, &QWidget::close);
    quit->setObjectName(QStringLiteral("actQuit"));
    quit->setShortcut(QKeySequence::Quit);

    QMenu* help = menuBar()->addMenu(tr("He&lp"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    QAction* guide = help->addAction(tr("&User Guide"), this, [this] { showUserGuide(); });
    guide->setObjectName(QStringLiteral("actUserGuide"));
    guide->setShortcut(QKeySequence::HelpContents);
    QAction* about = help->addAction(tr("&About Corvel Club Management"), this, [this] { showAbout(); });
    about->setObjectName(QStringLiteral("actAbout"));

    setCentralWidget(pnlMain_);
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(bar);
    // A permanent widget is not hidden by showMessage, so this label stays in sight after the
    // start-up backup's status message appears.
    if (dm_.isReadOnly()) {
        auto* readOnly = new QLabel(tr("Read-only: the club is open in another window"), bar);
        readOnly->setObjectName(QStringLiteral("lblReadOnly"));
        bar->addPermanentWidget(readOnly);
    }

    resize(1024, 720);
    const std::unique_ptr<QSettings> settings = ClubFolders::userSettings();
    restoreGeometry(ClubFolders::windowGeometry(*settings, folder_.path()));
    // The folder is remembered before the menu is filled; fillRecentMenu leaves the current folder
    // out, so it never appears in its own Recent list.
    ClubFolders::rememberFolder(*settings, folder_.path());
    // Filling the menu here also disables it when no other folder is remembered.
    fillRecentMenu();
    updateCaption();
}

void TfrmMenu::updateCaption()
{
    QString name;
    // name is set only when the read inside guarded completes.
    guarded(this, [this, &name] { name = dm_.clubSettings().ClubName; });
    setWindowTitle(ClubFolders::windowCaption(name, folder_.path(), QDir::homePath()));
}

void TfrmMenu::fillRecentMenu()
{
    mnuRecent_->clear();
    const QString current = QDir::cleanPath(QDir(folder_.path()).absolutePath());
    const QString home = QDir::homePath();
    // number counts only the folders that are listed, so the accelerators stay contiguous: for
    // recent folders A, current, B the items are "&1 A" and "&2 B".
    int number = 0;
    for (const QString& folder : ClubFolders::recentFolders(*ClubFolders::userSettings())) {
        if (folder == current)
            continue;
        ++number;
        QString shown = QDir::toNativeSeparators(folder);
        // The prefix test includes the slash, so a home of /home/ann shortens /home/ann/clubs to
        // "~/clubs" but leaves /home/anna untouched.
        if (folder.startsWith(home + QLatin1Char('/')))
            shown = QStringLiteral("~") + QDir::toNativeSeparators(folder.mid(home.size()));
        // A literal "&" in a path is doubled so it shows as text instead of making an accelerator.
        QAction* action = mnuRecent_->addAction(QStringLiteral("&%1 %2").arg(number).arg(shown.replace(QLatin1Char('&'), QStringLiteral("&&"))));
        action->setData(folder);
        connect(action, &QAction::triggered, this, [this, folder] { openClubFolder(folder); });
    }
    mnuRecent_->setEnabled(number > 0);
}

bool TfrmMenu::chooseClubFolder()
{
    // The dialog starts in the parent of the current club folder: for /clubs/north it opens at
    // /clubs.
    const QString start = QFileInfo(QDir::cleanPath(QDir(folder_.path()).absolutePath())).path();
    const QString chosen = Dialogs::getExistingDirectory(this, tr("Open club folder"), start);
    // An empty result means the dialog was cancelled.
    return !chosen.isEmpty() && openClubFolder(chosen);
}

bool TfrmMenu::openClubFolder(const QString& folder)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    const QString native = QDir::toNativeSeparators(clean);
    // Both sides are cleaned absolute paths, so a relative or trailing-slash spelling of the open
    // folder still counts as the same folder.
    if (clean == QDir::cleanPath(QDir(folder_.path()).absolutePath())) {
        Dialogs::information(this, tr("The club of %1 is already open.").arg(native));
        return false;
    }
    if (!QFileInfo(clean).isDir()) {
        Dialogs::warning(this, tr("There is no folder %1.").arg(native));
        // A folder that no longer exists is dropped from the remembered folders, so it leaves the
        // Recent menu.
        ClubFolders::forgetFolder(*ClubFolders::userSettings(), clean);
        return false;
    }
    if (!QFileInfo::exists(DataFolder(clean).udlPath())
        && Dialogs::question(this, tr("The folder %1 holds no club. Make a new club there?").arg(native)) != QMessageBox::Yes)
        return false;
    // The current page is left as on closing: the Setup page saves the club's settings, and a
    // page that refuses keeps the current club open.
    if (!CloseCurrentPage())
        return false;
    updateCaption();
    // When the opener is missing or fails, the page closed above is not shown again: the window
    // stays open with no page docked.
    if (!clubOpener_ || !clubOpener_(clean))
        return false;
    // The new club is handed over before the window closes, so the code that owns this window can
    // go on with it.
    close();
    return true;
}

// currentPage_ is a QPointer: data() is null once the page has been deleted elsewhere, and
// deleting null does nothing.
TfrmMenu::~TfrmMenu()
{
    // Pages are destroyed before the window's own members.
    delete currentPage_.data();
}

UserGuideWindow* TfrmMenu::showUserGuide()
{
    // guide_ becomes null when its window is closed and deleted (WA_DeleteOnClose), so the next
    // request makes a new window in the club's language at that time; language stays 0 unless the
    // read completes.
    if (!guide_) {
        int language = 0;
        guarded(this, [this, &language] { language = dm_.clubSettings().Language; });
        guide_ = new UserGuideWindow(Languages::code(language), this);
        guide_->setAttribute(Qt::WA_DeleteOnClose);
    }
    guide_->show();
    guide_->raise();
    guide_->activateWindow();
    return guide_;
}

TfrmAbout* TfrmMenu::showAbout()
{
    // Like the user guide: one About window at a time, made again after it has been closed and
    // deleted.
    if (!about_) {
        about_ = new TfrmAbout(dm_, folder_, this);
        about_->setAttribute(Qt::WA_DeleteOnClose);
    }
    about_->show();
    about_->raise();
    about_->activateWindow();
    return about_;
}

QToolButton* TfrmMenu::addPageButton(const QString& name, const QString& caption, const QString& picture, Page page)
{
    QToolBar* toolBar = findChild<QToolBar*>(QStringLiteral("ToolBar1"));
    QAction* action = toolBar->addAction(QIcon(picture), caption);
    action->setObjectName(name + QStringLiteral("Action"));
    // The button keeps the "&" of its caption: Alt and the letter press it.
    action->setIconText(caption);
    connect(action, &QAction::triggered, this, [this, page] { showPage(page); });
    // widgetForAction gives the button the toolbar made for the action; it is named here so it can
    // be found by its own name.
    auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action));
    button->setObjectName(name);
    return button;
}

// Every page is a child of pnlMain_, so PageArea::resizeEvent stretches it; the Home and Setup
// pages are kept only through currentPage_. A value outside the enum gives null.
QWidget* TfrmMenu::createPage(Page page)
{
    switch (page) {
    case HomePage:
        return new TfrmHome(dm_, folder_, pnlMain_);
    case ClockOperationPage:
        return frmClockOP = new TfrmClockOP(dm_, folder_, pnlMain_);
    case MemberPage:
        return frmMember = new TfrmMember(dm_, folder_, pnlMain_);
    case RacesPage:
        frmRace = new TfrmRace(dm_, folder_, pnlMain_);
        connectSeasonView(frmRace, dm_);
        return frmRace;
    case SetupPage:
        return new TfrmSetup(dm_, folder_, pnlMain_);
    }
    return nullptr;
}

void connectSeasonView(TfrmRace* page, TdmZAVR& dm)
{
    // The Season view lives in the Races page's stack, made when it is first asked for.
    QObject::connect(page, &TfrmRace::seasonResultsRequested, page, [page, &dm] {
        // findChild finds the view made by an earlier request, so the view is made and its closed
        // signal connected only once; open() runs on every request.
        guarded(page, [page, &dm] {
            auto* view = page->findChild<SeasonView*>();
            if (!view) {
                view = new SeasonView(dm, page);
                page->addView(view);
                QObject::connect(view, &SeasonView::closed, page, &TfrmRace::showRaceList);
            }
            view->open();
            page->showView(view);
        });
    });
}

bool TfrmMenu::CloseCurrentPage()
{
    if (!currentPage_)
        return true;
    // A page refuses to close by ignoring the close event (after showing why).
    bool closed = false;
    // closed stays false both when the page ignores its close event and when the close throws
    // inside guarded; in both cases the page is shown again and kept.
    guarded(this, [this, &closed] { closed = currentPage_->close(); });
    if (!closed) {
        currentPage_->show();
        return false;
    }
    // The page is deleted at once, not later, so the next page is never created while it still
    // exists.
    delete currentPage_.data();
    currentPage_ = nullptr;
    updateCaption();
    return true;
}

void TfrmMenu::ShowCurrentPage()
{
    if (!currentPage_)
        return;
    // A docked page covers the background picture.
    currentPage_->setAutoFillBackground(true);
    // The geometry is set here because PageArea lays out its children only when it is itself
    // resized.
    currentPage_->setGeometry(0, 0, pnlMain_->width(), pnlMain_->height());
    currentPage_->show();
    currentPage_->setFocus();
}

bool TfrmMenu::showPage(Page page)
{
    if (!CloseCurrentPage())
        return false;
    // A page factory, when set, takes the place of createPage. When creation fails inside guarded,
    // currentPage_ stays null after CloseCurrentPage, ShowCurrentPage does nothing and true is
    // still returned.
    guarded(this, [this, page] { currentPage_ = pageFactory_ ? pageFactory_(page, pnlMain_) : createPage(page); });
    ShowCurrentPage();
    return true;
}

void TfrmMenu::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // shownOnce_ keeps a window that is hidden and shown again from queuing the backup a second
    // time.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // The notice is modal: show it once the window is on screen.
    QTimer::singleShot(0, this, &TfrmMenu::FormShow);
}

void TfrmMenu::FormShow()
{
    // FormShow is public, so this flag also stops a direct second call; it is set only after the
    // backup returns, so a backup that throws leaves it false.
    if (startupBackupRan_)
        return;
    Dialogs::showSelfClosingNotice(this, tr("Access DB Backup Now, Pls. Wait !"), BackupNoticeMsecs);
    QString failure;
    const DatabaseBackup::StartupOutcome outcome = DatabaseBackup::startupBackup(dm_, folder_, QDateTime::currentDateTime(), &failure);
    // A backup that failed or was held back is said where it stays in sight without stopping work.
    statusBar()->showMessage(DatabaseBackup::startupBackupStatus(outcome, failure));
    startupBackupRan_ = true;
}

void TfrmMenu::closeEvent(QCloseEvent* event)
{
    // The window's size and place are saved only when the page lets itself be closed; otherwise
    // the window stays open as it is.
    if (!CloseCurrentPage()) {
        event->ignore();
        return;
    }
    ClubFolders::saveWindowGeometry(*ClubFolders::userSettings(), saveGeometry());
    event->accept();
}
