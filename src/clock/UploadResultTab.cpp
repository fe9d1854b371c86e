/*
 * Reads the members' clocks after a race, one clock per poll run, and stores and reports their
 * arrivals. Choosing a race shows its results by arrival and its race board, then starts the poll
 * timer. Each tick copies the page-wide values into a shared Poll, runs the poll on the device
 * thread through devices().run, and its answer on the window's thread writes the values back and
 * either ends the run or goes on to readClock. readClock reads the clock's records on the device
 * thread, showing progress through the session, then stores them, refreshes both grids, prints the
 * member's race list and ends the run.
 */
#include "UploadResultTab.h"

#include <QCoreApplication>

#include "ClockOpState.h"
#include "ClockUpload.h"
#include "CorvelError.h"
#include "DeviceLink.h"
#include "ErrorHandler.h"
#include "Formats.h"
#include "RaceBoard.h"
#include "RaceReports.h"
#include "ReadOnlyGrid.h"
#include "ReportPreview.h"
#include "RowSetModel.h"
#include "ui_UploadResultTab.h"

#include <QApplication>
#include <QTimer>

UploadResultTab::UploadResultTab(QWidget* parent)
    : ClockOpTab(parent), ui_(std::make_unique<Ui::UploadResultTab>()), adoqTimerResult_(new RowSetModel(this)),
      raceBoard_(new RowSetModel(this))
{
    ui_->setupUi(this);
    raceBoard_->setObjectName(QStringLiteral("raceBoard"));
    adoqTimerResult_->setObjectName(QStringLiteral("adoqTimerResult"));
    makePollTimer("ClockUPLTimer1", [this](int run) { ClockUPLTimer1Timer(run); });
    connectGuarded(ui_->cbbTimer_UPL, &QComboBox::activated, this, &UploadResultTab::cbbTimer_UPLClick);
    // Enter in the race list acts as choosing it.
    onEnter(ui_->cbbTimer_UPL, [this] { cbbTimer_UPLClick(); });
    connectGuarded(ui_->btnPrint, &QPushButton::clicked, this, &UploadResultTab::btnPrintClick);
}

UploadResultTab::~UploadResultTab() = default;

void UploadResultTab::attached()
{
    prepareGrid(ui_->dbgrdTimerUPL, adoqTimerResult_);
    prepareGrid(ui_->dbgrdRaceBoard, raceBoard_);
}

void UploadResultTab::fillList()
{
    fillChoices(ui_->cbbTimer_UPL, ClockOp::raceList(dm()));
    // The board stays empty until a race is chosen.
    raceBoard_->clear();
}

void UploadResultTab::cbbTimer_UPLClick()
{
    const ClockRace race = chooseClockRace(dm(), state(), ui_->cbbTimer_UPL->currentText());
    showResults(race, true);
    showBoard(race);
    // Polling starts only after the results and board of the chosen race are shown.
    startPolling();
}

void UploadResultTab::ClockUPLTimer1Timer(int run)
{
    // The poll works on copies of the page-wide values; the answer brings them back.
    struct Poll {
        QString raceCode;
        QString currentLoftNo;
        QString lastClockLoft;
        QString clockSiteText;
        ClockUpload::ClockOnPort onPort;
        ClockUpload::PollResult found = ClockUpload::PollResult::AlreadyRead;
        QStringList messages;
        std::optional<QString> currentRaceError;
        std::optional<QString> failure;
    };
    const ClockOpState& s = state();
    // Held by a shared_ptr because both the device-thread work and the answer use it after this
    // call returns.
    auto poll = std::make_shared<Poll>();
    poll->raceCode = s.raceCode;
    poll->currentLoftNo = s.currentLoftNo;
    poll->lastClockLoft = s.lastClockLoft;
    poll->clockSiteText = clockSiteText();
    devices().run(
        [poll](DeviceSession& session) {
            try {
                const ClockOnLink clock = clockOnLink(session);
                // The aliasing shared_ptr points at messages but owns the whole Poll, so the
                // message list lives as long as the Poll does.
                poll->found = ClockUpload::pollClock(clock.library, clock.link, poll->raceCode, poll->currentLoftNo, poll->lastClockLoft,
                                                     poll->clockSiteText, poll->onPort, collectInto(std::shared_ptr<QStringList>(poll, &poll->messages)));
            } catch (const ClockUpload::CurrentRaceError& e) {
                // Caught apart from other CorvelErrors, because the answer treats it as a read
                // clock and not as a failure.
                poll->currentRaceError = e.text();
            } catch (const CorvelError& e) {
                poll->failure = e.text();
            }
        },
        [this, run, poll] {
            ClockOpState& st = state();
            st.currentLoftNo = poll->currentLoftNo;
            st.lastClockLoft = poll->lastClockLoft;
            clockSiteText() = poll->clockSiteText;
            // Messages are shown before a failure is thrown, so they are not lost with it.
            showMessages(poll->messages);
            if (poll->failure)
                throw CorvelError(*poll->failure);  // polling stops
            if (poll->currentRaceError) {
                // The clock counts as read; the next one may be put on the port.
                showError(this, *poll->currentRaceError);
                pollDone(run, true);
                return;
            }
            if (poll->found != ClockUpload::PollResult::Ready) {
                // Any result but Ready ends this run; AlreadyRead ends it the way a current-race
                // error does.
                pollDone(run, poll->found == ClockUpload::PollResult::AlreadyRead);
                return;
            }
            readClock(run, poll->onPort);
        });
}

void UploadResultTab::readClock(int run, const ClockUpload::ClockOnPort& onPort)
{
    // The timer is stopped while the clock is read; it stays stopped until the race is chosen again.
    ClockOpState& s = state();
    keepClockValues(onPort.identity, onPort.raceAuth, onPort.clockNo);
    s.clockRaceNo.fill('\0');
    // The race number is zero-filled first, so a shorter number leaves nothing of the last one:
    // "R5" is stored as R, 5 and zeros, and at most 8 characters are copied.
    std::copy_n(onPort.raceNo.cbegin(), std::min<qsizetype>(onPort.raceNo.size(), 8), s.clockRaceNo.begin());
    // Taken from the state only after the clock's values and race number are stored in it.
    const ClockRace race = chosenClockRace(dm(), s);
    // The moment is fixed once, on the window's thread, and passed to the reading.
    const QDateTime now = Formats::asMoment(QDateTime::currentDateTime());
    struct Read {
        ClockUpload::ClockReading reading;
        bool read = false;
        QStringList messages;
        std::optional<QString> failure;
    };
    auto read = std::make_shared<Read>();
    ui_->lblUploadProgress->setText(QCoreApplication::translate("Clock", "Reading the clock of %1 ...").arg(s.currentLoftNo));
    devices().run(
        [this, read, onPort, now](DeviceSession& session) {
            try {
                const ClockOnLink clock = clockOnLink(session);
                // The window shows how far the reading is; the page's closing stops it.
                const auto progress = [this, &session](int record, int count) {
                    // The label is set through session.tell, not directly from the device thread;
                    // a false return asks the reading to stop.
                    session.tell([this, record, count] { ui_->lblUploadProgress->setText(ClockUpload::progressText(record, count)); });
                    return !session.stopRequested();
                };
                read->read = ClockUpload::ReadClockRecords(clock.library, clock.link, onPort, now, read->reading,
                                                           collectInto(std::shared_ptr<QStringList>(read, &read->messages)), progress);
            } catch (const CorvelError& e) {
                read->failure = e.text();
            }
        },
        [this, run, read, race] {
            ui_->lblUploadProgress->clear();
            showMessages(read->messages);
            if (read->failure)
                throw CorvelError(*read->failure);
            // An empty clock number from the reading keeps the last one.
            if (!read->reading.clockNo.isEmpty())
                clockIdText() = read->reading.clockNo;
            // Written here, on the window's thread, all of the clock's rows in one transaction.
            if (read->read)
                ClockUpload::ApplyClockRecords(dm(), race, state().currentLoftNo, read->reading, messageBoxes());
            showResults(race, false);
            QApplication::beep();

            RowSetModel arrivals;
            // A local model, filled only for this member's race-list report.
            ClockUpload::loadRaceListRows(dm(), race, state().currentLoftNo, arrivals);
            produceReport(this, RaceReports::raceList(dm(), ClockOp::raceCodeOfChoice(ui_->cbbTimer_UPL->currentText()), clockSiteText(),
                                                      clockIdText(), arrivals));
            ui_->lblTimerRseultSum->setText(ClockUpload::uploadSummary(dm(), race));
            showBoard(race);
            // A clock that was read ends the run with false, unlike the AlreadyRead and
            // current-race cases.
            pollDone(run, false);
        });
}

void UploadResultTab::btnPrintClick()
{
    // No poll runs while the report is produced.
    stopPollTimer();
    const ClockRace race = chosenClockRace(dm(), state());
    RowSetModel ranks;
    QSqlQuery query = ClockUpload::rankRows(dm(), race);
    ranks.setQueryResult(query);
    // The report combines the rank rows with the rows shown in the result grid.
    produceReport(this, RaceReports::rankReport(dm(), ui_->cbbTimer_UPL->currentText(), race.liberCode, ranks, *adoqTimerResult_));
}

void UploadResultTab::showBoard(const ClockRace& race)
{
    RaceBoard::load(dm(), race, *raceBoard_);
    const GridColumns columns = RaceBoard::columns();
    raceBoard_->setColumns(columns);
    showColumns(ui_->dbgrdRaceBoard, columns);
    // Columns are set on the model and the grid, then sized to the loaded rows.
    ui_->dbgrdRaceBoard->resizeColumnsToContents();
}

void UploadResultTab::showResults(const ClockRace& race, bool byArrival)
{
    // byArrival is true when the race is chosen and false after a clock was read.
    QSqlQuery query = ClockUpload::timerResult(dm(), race, byArrival);
    showRows(ui_->dbgrdTimerUPL, adoqTimerResult_, query, ClockUpload::resultGridColumns());
}
