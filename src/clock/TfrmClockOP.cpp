#include "TfrmClockOP.h"

#include "ClockOpState.h"
#include "DeviceLink.h"
#include "Dialogs.h"
#include "ErrorHandler.h"
#include "PortScan.h"
#include "TfrmDeviceSimulator.h"
#include "ui_TfrmClockOP.h"

#include <QShortcut>
#include <QShowEvent>
#include <QTabBar>
#include <QTimer>

QPointer<TfrmClockOP> frmClockOP;

TfrmClockOP::TfrmClockOP(TdmZAVR& dm, const DataFolder& folder, QWidget* parent)
    : QWidget(parent), dm_(dm), folder_(folder),
      devices_(std::make_unique<DeviceLink>([this](const std::function<void()>& answer) { guarded(this, answer); })),
      context_{dm, folder_, clockOpState(), *devices_, clockIdText, clockSiteText}, ui_(std::make_unique<Ui::TfrmClockOP>())
{
    ui_->setupUi(this);
    for (int i = 0; i < ui_->PageControl1->count(); ++i)
        tab(i)->attach(context_);

    connect(ui_->PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (index != activePage_)
            PageControl1Change(index);
    });
    connect(ui_->PageControl1, &QTabWidget::tabBarClicked, this, &TfrmClockOP::tabBarClicked);
    auto* simulatorKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), this);
    simulatorKey->setObjectName(QStringLiteral("scDeviceSimulator"));
    connect(simulatorKey, &QShortcut::activated, this, &TfrmClockOP::showDeviceSimulator);
}

TfrmClockOP::~TfrmClockOP()
{
    // The page control reports the removal of its tabs while the widgets are destroyed.
    disconnect(ui_->PageControl1, nullptr, this, nullptr);
    for (int i = 0; i < ui_->PageControl1->count(); ++i)
        tab(i)->stopPollTimer();
    releaseLink();
    // Before the tabs go: answers still on their way are left out.
    devices_.reset();
}

bool TfrmClockOP::devicesIdle() const { return !settling_ && devices_->pending() == 0; }

void TfrmClockOP::releaseLink()
{
    ClockOpState& state = context_.state;
    if (openLink_ == ClockOpTab::Link::RingReader) {
        state.readerHandle = 0;
    } else if (openLink_ == ClockOpTab::Link::Clock) {
        state.clockHandle = 0;
        state.lastClockLoft.clear();
    }
    openLink_ = ClockOpTab::Link::None;
    devices_->runUnheld([](DeviceSession& session) { session.release(); }, {});
}

void TfrmClockOP::openLink(int generation, ClockOpTab::Link kind)
{
    if (generation != linkGeneration_)
        return;  // another tab was chosen meanwhile: its own wait opens its link
    settling_ = false;
    if (kind == ClockOpTab::Link::None) {
        devices_->letGoAfter([](DeviceSession&) {}, {});
        return;
    }
    struct Opened {
        bool usable = false;
        std::int32_t handle = 0;
    };
    auto opened = std::make_shared<Opened>();
    devices_->letGoAfter(
        [folder = folder_, kind, opened](DeviceSession& session) {
            if (kind == ClockOpTab::Link::RingReader) {
                opened->usable = session.openReaderLink(folder);
                opened->handle = session.readerHandle();
            } else {
                opened->usable = session.openClockLink(folder);
                opened->handle = session.clockHandle();
            }
        },
        [this, kind, opened] {
            openLink_ = kind;
            if (kind == ClockOpTab::Link::RingReader)
                context_.state.readerHandle = opened->handle;
            else
                context_.state.clockHandle = opened->handle;
            if (!opened->usable)
                Dialogs::information(this, QString::fromLatin1(ComPortNotActive));
        });
}

ClockOpTab* TfrmClockOP::tab(int index) const { return static_cast<ClockOpTab*>(ui_->PageControl1->widget(index)); }

void TfrmClockOP::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!shownOnce_ && !event->spontaneous()) {
        shownOnce_ = true;
        FormShow();
    }
}

void TfrmClockOP::FormShow()
{
    // No tab is active: the page control shows no tab's controls until one is chosen.
    activePage_ = -1;
    if (QWidget* shown = ui_->PageControl1->currentWidget())
        shown->hide();
}

void TfrmClockOP::tabBarClicked(int index)
{
    // A click on the tab that the page control shows but that was never chosen (the first one
    // after opening) chooses it; the page control reports changes of its current tab itself.
    if (index >= 0 && index == ui_->PageControl1->currentIndex() && index != activePage_)
        PageControl1Change(index);
}

void TfrmClockOP::PageControl1Change(int index)
{
    releaseLink();
    for (int i = 0; i < ui_->PageControl1->count(); ++i)
        tab(i)->stopPollTimer();
    // The port settles before the next link opens; the window goes on meanwhile, and what the new
    // tab sends to the devices waits for the link.
    devices_->hold();
    settling_ = true;
    const int generation = ++linkGeneration_;

    activePage_ = index;
    ClockOpTab* chosen = tab(index);
    chosen->show();
    const ClockOpTab::Link kind = chosen->link();
    QTimer::singleShot(PortSettleMsecs, this, [this, generation, kind] { openLink(generation, kind); });
    guarded(this, [chosen] { chosen->fillList(); });
}

void TfrmClockOP::showDeviceSimulator() { TfrmDeviceSimulator::showWindow(dm_, folder_, window()); }
