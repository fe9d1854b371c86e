#pragma once

#include "ClockDialogue.h"
#include "ClockOpLogic.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

class ClockOpState;
class DataFolder;
class DeviceLink;
class DeviceSession;
class QComboBox;
class QSqlQuery;
class QTableView;
class QTimer;
class RowSetModel;
class TdmZAVR;
struct RingPollResult;

// What every tab of the Clock Operation page works with.
struct ClockOpContext {
    TdmZAVR& dm;
    const DataFolder& folder;
    ClockOpState& state;
    // The page's devices, worked on their own thread.
    DeviceLink& devices;
    // The page's texts that the race reports read: the number of the clock last programmed or read,
    // and the site (its member's LoftNo) that the clock last read holds.
    QString& clockIdText;
    QString& clockSiteText;
};

// One tab of the Clock Operation page: a Designer form with its handlers. The page tells it which
// link to open when it is chosen, and asks it to fill its choice list; a tab that polls the
// hardware has one poll timer, which the page stops whenever the tab changes. The tab's dialogues
// with the hardware run on the page's device thread: a poll stops its timer, sends its work there,
// and the timer is started again only when the answer has been handled on the window's thread (and
// the timer was not stopped or started anew meanwhile).
class ClockOpTab : public QWidget {
    Q_OBJECT
public:
    enum class Link { None, RingReader, Clock };

    explicit ClockOpTab(QWidget* parent = nullptr);

    // Given once by the page, before the tab is used.
    void attach(const ClockOpContext& context);

    // The serial link the page opens when the tab is chosen.
    virtual Link link() const = 0;
    // Clears the tab's choice list and fills it anew.
    virtual void fillList() = 0;

    void stopPollTimer();
    QTimer* pollTimer() const { return pollTimer_; }
    // Starts polling anew (a choice of the user): a poll still on its way no longer decides.
    void startPolling();

    static constexpr int PollMsecs = 300;

protected:
    // Runs once the tab has its context.
    virtual void attached() {}

    TdmZAVR& dm() const { return context_->dm; }
    const DataFolder& folder() const { return context_->folder; }
    ClockOpState& state() const { return context_->state; }
    QString& clockIdText() const { return context_->clockIdText; }
    QString& clockSiteText() const { return context_->clockSiteText; }

    DeviceLink& devices() const { return context_->devices; }

    // Creates the tab's poll timer (300 ms, stopped) by that name; each timeout stops the timer
    // and runs poll, unless the poll before is still on its way. poll is given the poll's run,
    // which it hands to pollDone once its answer is handled.
    void makePollTimer(const char* name, std::function<void(int run)> poll);
    // The end of a poll of that run: the timer starts again when runOn and the run is still the
    // current one.
    void pollDone(int run, bool runOn);
    // Shows the query's rows in grid as the columns describe them (fields they do not name are
    // hidden), with the row whose PRingNo is selectRingNo (when given) selected.
    void showRows(QTableView* grid, RowSetModel* rows, QSqlQuery& query, const GridColumns& columns,
                  const QString& selectRingNo = {});
    // Runs handler when Enter is pressed in the editable list (and nothing else then).
    void onEnter(QComboBox* list, std::function<void()> handler);
    // Clears the choice list and fills it with items, none chosen.
    static void fillChoices(QComboBox* list, const QStringList& items);
    // Gives grid its model and title-click sorting with the page's sort text.
    void prepareGrid(QTableView* grid, RowSetModel* rows);
    // Shows a clock dialogue's messages in message boxes.
    ShowMessage messageBoxes();
    // Keeps in the page-wide state what the last dialogue with a clock used: the identity blocks,
    // the race authentication and the clock number.
    void keepClockValues(const ClockIdentity& identity, const DesBlock& raceAuth, const QString& clockNo);
    // Shows a poll's message; for an accepted ring sounds the beep. Returns whether a ring was
    // accepted.
    bool showPollResult(const RingPollResult& result);

    // Before a clock is programmed for the member loftNo (named memberName): asks the clock on the
    // port for its number and, when another member has it in his clock list, whether to program
    // it all the same. then runs unless the user declines, told whether the clock is to leave the
    // other members' lists; also when the clock gave no number (programming it raises why).
    void confirmClockOwner(const QString& loftNo, const QString& memberName, std::function<void(bool takeOver)> then);
    // Runs device work that shows messages and may fail with CorvelError: its messages are shown
    // once it is over, then its error is raised, or then runs.
    void runDialogue(std::function<void(DeviceSession&, const ShowMessage&)> work, std::function<void()> then);

    // Collects the messages of device work (shown afterwards by showMessages).
    static ShowMessage collectInto(const std::shared_ptr<QStringList>& messages);
    void showMessages(const QStringList& messages);

private:
    const ClockOpContext* context_ = nullptr;
    QTimer* pollTimer_ = nullptr;
    int pollRun_ = 0;
    bool polling_ = false;
};
