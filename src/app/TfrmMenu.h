#pragma once

#include "DataFolder.h"

#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <functional>

class QMenu;
class QToolButton;
class TdmZAVR;
class TfrmAbout;
class TfrmRace;
class UserGuideWindow;

// The page area: shows the background picture while no page is docked; a docked page fills it.
class PageArea : public QWidget {
    Q_OBJECT
public:
    explicit PageArea(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap background_;
};

// Puts the Season view on a Races page: "Season results" (its menu's last item, Ctrl+Shift+S) shows
// the view in the page's stack, made on the first call and read again on every call; its "OK"
// goes back to the race list.
void connectSeasonView(TfrmRace* page, TdmZAVR& dm);

// The main window: a toolbar of five pages over the page area; exactly one page at a time.
class TfrmMenu : public QMainWindow {
    Q_OBJECT
public:
    enum Page { HomePage = 1, ClockOperationPage, MemberPage, RacesPage, SetupPage };

    TfrmMenu(TdmZAVR& dm, const DataFolder& folder, QWidget* parent = nullptr);
    ~TfrmMenu() override;

    QWidget* currentPage() const { return currentPage_; }
    PageArea* pnlMain() const { return pnlMain_; }

    // Shows the page of a toolbar button; the page shown before is closed and destroyed first,
    // and a page chosen again is created anew. Returns false when the current page refused to
    // close (it then stays shown).
    bool showPage(Page page);
    // Closes and destroys the current page; false when its close handler failed.
    bool CloseCurrentPage();
    void ShowCurrentPage();

    void ToolButton1Click() { showPage(HomePage); }
    void ToolButton2Click() { showPage(ClockOperationPage); }
    void ToolButton3Click() { showPage(MemberPage); }
    void ToolButton4Click() { showPage(RacesPage); }
    void ToolButton5Click() { showPage(SetupPage); }

    // Club folders. The opener opens the club of a folder (its questions answered) and keeps it
    // for the program to go on with; false when the club was not opened. Opening a club folder
    // first leaves the current page as closing the window does; the window then closes and the
    // program goes on with the new club. Returns false when the current club stays open.
    using ClubOpener = std::function<bool(const QString& folder)>;
    void setClubOpener(ClubOpener opener) { clubOpener_ = std::move(opener); }
    bool openClubFolder(const QString& folder);
    // "Open club folder...": asks for the folder, then as openClubFolder.
    bool chooseClubFolder();
    // The caption names the club and its folder; read again whenever a page is left.
    void updateCaption();

    // Help: the user guide (F1) in a window of its own, and About; each shown once and raised
    // when asked for again.
    UserGuideWindow* showUserGuide();
    TfrmAbout* showAbout();

    // The start-up backup notice and backup; runs once, when the window is first shown.
    void FormShow();
    bool startupBackupRan() const { return startupBackupRan_; }

    static constexpr int BackupNoticeMsecs = 2000;

    // Tests put their own pages in place of the real ones.
    using PageFactory = std::function<QWidget*(Page, QWidget* pageArea)>;
    void setPageFactory(PageFactory factory) { pageFactory_ = std::move(factory); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* createPage(Page page);
    QToolButton* addPageButton(const QString& name, const QString& caption, const QString& picture, Page page);

    TdmZAVR& dm_;
    DataFolder folder_;
    PageArea* pnlMain_;
    QPointer<QWidget> currentPage_;
    bool shownOnce_ = false;
    bool startupBackupRan_ = false;
    PageFactory pageFactory_;
    void fillRecentMenu();

    ClubOpener clubOpener_;
    QMenu* mnuRecent_ = nullptr;
    QPointer<UserGuideWindow> guide_;
    QPointer<TfrmAbout> about_;
};
