#pragma once

#include "ClockOpTab.h"
#include "ClockUpload.h"

#include <memory>

namespace Ui {
class UploadResultTab;
}

struct ClockRace;

// The UpLoad Timer Result tab: reads the arrivals of the members' clocks after a race, one clock
// after another, ranks the race and prints each member's race list and the rank report.
class UploadResultTab : public ClockOpTab {
    Q_OBJECT
public:
    explicit UploadResultTab(QWidget* parent = nullptr);
    ~UploadResultTab() override;

    Link link() const override { return Link::Clock; }
    // The race list.
    void fillList() override;

    // Choosing the race shows its arrivals and starts polling the port for a clock.
    void cbbTimer_UPLClick();
    // One poll of the port, of that run of the poll timer: a new clock holding the race is read
    // (its progress shown, "record 37 of 200") and its arrivals stored; polling then stops.
    void ClockUPLTimer1Timer(int run);
    // Prints the rank report.
    void btnPrintClick();

private:
    void attached() override;
    void showResults(const ClockRace& race, bool byArrival);
    // The race-day board of the race.
    void showBoard(const ClockRace& race);
    // Reads the clock the poll found and stores what it holds.
    void readClock(int run, const ClockUpload::ClockOnPort& onPort);

    std::unique_ptr<Ui::UploadResultTab> ui_;
    RowSetModel* adoqTimerResult_;
    RowSetModel* raceBoard_;
};
