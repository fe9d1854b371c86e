/*
 * The Matching tab ties the eRing on the reader to a chosen pigeon of a chosen member. Choosing a
 * member shows that member's pigeons and lists their ring numbers. Choosing a ring number starts
 * the poll timer, and each run passes that ring number and a yes/no question helper to
 * RingMatching::poll. Clicking a grid row only fills in the ring number; it does not start
 * reading.
 */
#include "MatchingTab.h"

#include "ClockOpState.h"
#include "DeviceLink.h"
#include "Dialogs.h"
#include "ErrorHandler.h"
#include "RingMatching.h"
#include "RowSetModel.h"
#include "ui_MatchingTab.h"

#include <QDateTime>
#include <QTimer>

MatchingTab::MatchingTab(QWidget* parent) : ClockOpTab(parent), ui_(std::make_unique<Ui::MatchingTab>()), adoqMatching_(new RowSetModel(this))
{
    ui_->setupUi(this);
    adoqMatching_->setObjectName(QStringLiteral("adoqMatching"));
    makePollTimer("MatchTimer1", [this](int run) { MatchTimer1Timer(run); });

    connectGuarded(ui_->cbbLoftNo, &QComboBox::activated, this, &MatchingTab::cbbLoftNoClick);
    onEnter(ui_->cbbLoftNo, [this] { cbbLoftNoClick(); });
    connectGuarded(ui_->cbbPRingNo, &QComboBox::activated, this, &MatchingTab::cbbPRingNoClick);
    onEnter(ui_->cbbPRingNo, [this] { cbbPRingNoClick(); });
    connectGuarded(ui_->dbgrdMatching, &QTableView::clicked, this, &MatchingTab::dbgrdMatchingCellClick);
}

MatchingTab::~MatchingTab() = default;

void MatchingTab::attached() { prepareGrid(ui_->dbgrdMatching, adoqMatching_); }

void MatchingTab::fillList()
{
    fillChoices(ui_->cbbLoftNo, ClockOp::memberNames(dm()));
}

void MatchingTab::cbbLoftNoClick()
{
    // A member name that chooseMember refuses leaves the grid and the ring list as they were.
    if (!RingMatching::chooseMember(dm(), state(), ui_->cbbLoftNo->currentText()))
        return;
    showPigeons({});
    ui_->cbbPRingNo->clear();
    // The ring list is filled from the grid just loaded, in the grid's row order.
    for (int r = 0; r < adoqMatching_->rowCount(); ++r)
        ui_->cbbPRingNo->addItem(adoqMatching_->value(r, QStringLiteral("PRingNo")).toString());
    // No ring is preselected, so reading starts only once a ring is chosen.
    ui_->cbbPRingNo->setCurrentIndex(-1);
}

void MatchingTab::cbbPRingNoClick() { startPolling(); }

void MatchingTab::dbgrdMatchingCellClick(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    ui_->cbbPRingNo->setEditText(adoqMatching_->value(index.row(), QStringLiteral("PRingNo")).toString());
}

void MatchingTab::MatchTimer1Timer(int run)
{
    // Questions that RingMatching::poll asks are answered by a modal dialog, and only Yes counts
    // as agreement.
    const auto ask = [this](const QString& question) { return Dialogs::question(this, question) == QMessageBox::Yes; };
    // Taken once per run, so the grid refresh selects the ring this poll worked on even if the
    // text changes meanwhile.
    const QString ringNo = ui_->cbbPRingNo->currentText();
    RingMatching::poll(devices(), dm(), state(), ringNo, ask, QDateTime::currentDateTime(), [this, run, ringNo](const RingPollResult& result) {
        if (showPollResult(result))
            showPigeons(ringNo);
        pollDone(run, result.keepReading);
    });
}

void MatchingTab::showPigeons(const QString& selectRingNo)
{
    QSqlQuery query = RingMatching::matchingQuery(dm(), state().currentLoftNo);
    showRows(ui_->dbgrdMatching, adoqMatching_, query, RingMatching::gridColumns(dm()), selectRingNo);
}
