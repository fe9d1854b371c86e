/*
 * Base of the Clock Operation tabs. Each tab keeps a pointer to the page's context and reaches the
 * database, state and device link through it. Hardware work goes through devices().run as two
 * functions: one gets the DeviceSession, the next handles the answer. Values pass between them
 * through shared_ptr captures. Polling is guarded by a run counter: any start or stop bumps it, so
 * a late answer from an older poll cannot restart the timer. An event filter turns Enter in an
 * editable list into one call of a handler.
 */
#include "ClockOpTab.h"

#include "ClockOpState.h"
#include "ClockProgramming.h"
#include "CorvelError.h"
#include "DeviceLink.h"
#include "Dialogs.h"
#include "ErrorHandler.h"
#include "ReadOnlyGrid.h"
#include "RingMatching.h"
#include "RowSetModel.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

namespace {

// Enter in a list's text: the key is used up here, so that the list does not hand it back to its
// text as well, which would run the handler twice.
class EnterKey : public QObject {
public:
    // Parented to the list, so it is deleted together with it.
    EnterKey(QObject* parent, std::function<void()> handler) : QObject(parent), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                handler_();
                // Returning true consumes the key press, so it goes no further.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> handler_;
};

}  // namespace

ClockOpTab::ClockOpTab(QWidget* parent) : QWidget(parent) {}

void ClockOpTab::attach(const ClockOpContext& context)
{
    // Only the pointer is kept, so the context must outlive the tab; attached runs after it is
    // set, so overrides can already use dm() and state().
    context_ = &context;
    attached();
}

void ClockOpTab::stopPollTimer()
{
    // Bumping the run makes any poll in flight stale: with run 4 pending, a stop makes it 5, and
    // the later pollDone(4, true) returns without restarting the timer.
    ++pollRun_;
    polling_ = false;
    // A tab that never called makePollTimer has no timer to stop.
    if (pollTimer_ != nullptr)
        pollTimer_->stop();
}

void ClockOpTab::startPolling()
{
    ++pollRun_;
    polling_ = false;
    // Needs makePollTimer to have run first; there is no null check here.
    pollTimer_->start();
}

void ClockOpTab::makePollTimer(const char* name, std::function<void(int run)> poll)
{
    pollTimer_ = new QTimer(this);
    pollTimer_->setObjectName(QString::fromLatin1(name));
    pollTimer_->setInterval(PollMsecs);
    connect(pollTimer_, &QTimer::timeout, this, [this, poll = std::move(poll)] {
        // Stopped before the hardware is touched, so that no second poll starts while this one
        // works or waits for an answer; its answer starts it again.
        pollTimer_->stop();
        if (polling_)
            return;
        polling_ = true;
        const int run = pollRun_;
        // When guarded reports failure, the poll never reaches pollDone, so polling_ is cleared
        // here unless the run changed meanwhile; the timer is not started again.
        if (!guarded(this, [&] { poll(run); }) && run == pollRun_)
            polling_ = false;
    });
}

void ClockOpTab::pollDone(int run, bool runOn)
{
    // An answer from an older run is ignored entirely, leaving polling_ and the timer as the newer
    // run set them.
    if (run != pollRun_)
        return;
    polling_ = false;
    if (runOn)
        pollTimer_->start();
}

void ClockOpTab::confirmClockOwner(const QString& loftNo, const QString& memberName, std::function<void(bool takeOver)> then)
{
    // Shared so that the device-side function can fill it and the answer-side function can read
    // it.
    auto number = std::make_shared<std::optional<QString>>();
    devices().run(
        [number](DeviceSession& session) {
            // Without a library or link the number stays empty, and then runs with takeOver false.
            if (session.clockLibrary() != nullptr && session.clockLink() != nullptr)
                *number = ClockProgramming::clockOnPort(*session.clockLibrary(), *session.clockLink());
        },
        [this, number, loftNo, memberName, then = std::move(then)] {
            bool takeOver = false;
            if (*number) {
                const QList<ClockProgramming::ClockOwner> owners = ClockProgramming::otherOwners(dm(), **number, loftNo);
                if (!owners.isEmpty()) {
                    // Declining returns without calling then, so nothing further happens.
                    if (Dialogs::question(this, ClockProgramming::otherOwnerQuestion(**number, owners, memberName)) != QMessageBox::Yes)
                        return;
                    takeOver = true;
                }
            }
            then(takeOver);
        });
}

void ClockOpTab::runDialogue(std::function<void(DeviceSession&, const ShowMessage&)> work, std::function<void()> then)
{
    // The messages are only collected during the work and shown as boxes from the answer function,
    // after the work has ended.
    auto messages = std::make_shared<QStringList>();
    auto failure = std::make_shared<std::optional<QString>>();
    devices().run(
        [work = std::move(work), messages, failure](DeviceSession& session) {
            try {
                work(session, collectInto(messages));
            } catch (const CorvelError& e) {
                *failure = e.text();
            }
        },
        [this, messages, failure, then = std::move(then)] {
            // Messages are shown before the error is raised, so tag errors collected before a
            // failed step still reach the operator.
            showMessages(*messages);
            if (*failure)
                throw CorvelError(**failure);
            if (then)
                then();
        });
}

ShowMessage ClockOpTab::collectInto(const std::shared_ptr<QStringList>& messages)
{
    return [messages](const QString& text) { messages->append(text); };
}

void ClockOpTab::showMessages(const QStringList& messages)
{
    for (const QString& text : messages)
        Dialogs::information(this, text);
}

void ClockOpTab::onEnter(QComboBox* list, std::function<void()> handler)
{
    // The handler is wrapped in guarded, so its errors are handled as in the tab's other handlers.
    list->lineEdit()->installEventFilter(new EnterKey(list, [this, handler = std::move(handler)] { guarded(this, handler); }));
}

void ClockOpTab::fillChoices(QComboBox* list, const QStringList& items)
{
    list->clear();
    list->addItems(items);
    // Index -1 leaves no item chosen after filling.
    list->setCurrentIndex(-1);
}

void ClockOpTab::prepareGrid(QTableView* grid, RowSetModel* rows)
{
    grid->setModel(rows);
    grid->horizontalHeader()->setStretchLastSection(true);
    enableTitleSort(grid, rows, &state().gridSortText);
}

void ClockOpTab::showRows(QTableView* grid, RowSetModel* rows, QSqlQuery& query, const GridColumns& columns,
                          const QString& selectRingNo)
{
    rows->setColumns(columns);
    rows->setQueryResult(query);
    showColumns(grid, columns);
    grid->resizeColumnsToContents();
    // With no ring given, or a ring that findRow does not find (-1), nothing is selected.
    const int row = selectRingNo.isEmpty() ? -1 : rows->findRow(QStringLiteral("PRingNo"), selectRingNo);
    if (row >= 0) {
        grid->selectRow(row);
        grid->scrollTo(rows->index(row, 0));
    }
}

ShowMessage ClockOpTab::messageBoxes()
{
    return [this](const QString& text) { Dialogs::information(this, text); };
}

void ClockOpTab::keepClockValues(const ClockIdentity& identity, const DesBlock& raceAuth, const QString& clockNo)
{
    ClockOpState& s = state();
    s.sysIdBlock = identity.sysIdBlock;
    s.sysIdCipherBlock = identity.sysIdCipherBlock;
    s.raceAuth = raceAuth;
    // Cleared first, so a longer number kept before leaves no characters behind.
    s.clockNoBuf.fill('\0');
    // At most size - 1 (11) bytes are copied, so the buffer always ends in NUL.
    const QByteArray number = clockNo.toLatin1().left(static_cast<qsizetype>(s.clockNoBuf.size()) - 1);
    std::copy(number.cbegin(), number.cend(), s.clockNoBuf.begin());
}

bool ClockOpTab::showPollResult(const RingPollResult& result)
{
    if (!result.message.isEmpty())
        Dialogs::information(this, result.message);
    if (result.acceptedRingNo.isEmpty())
        return false;
    // The beep sounds only for an accepted ring, after any message box is closed.
    QApplication::beep();
    return true;
}
