#pragma once

#include "SeasonTables.h"

#include <QWidget>
#include <memory>

class RowSetModel;
class TdmZAVR;

namespace Ui {
class SeasonView;
}

// The Season view (pnlSeason), reached from the Races page: a season's name, year, prize list and
// counting races, kept in the club database; its four tables with their positions; the working of
// the chosen row, race by race; the print and the export of the table shown.
class SeasonView : public QWidget {
    Q_OBJECT
public:
    explicit SeasonView(TdmZAVR& dm, QWidget* parent = nullptr);
    ~SeasonView() override;

    RowSetModel* seasonRows() const { return seasonRows_; }
    RowSetModel* workingRows() const { return workingRows_; }
    const Season::Tables& tables() const { return tables_; }

    // Reads the race list and the stored seasons again and shows the first season (or a new one).
    void open();

    // What the form holds, as a season to save or show.
    Season::Definition definition() const;
    // The table chosen in cbbSeasonTable.
    Season::Table currentTable() const;

    // Handlers.
    void cbbSeasonChange(int index);
    void btnSeasonNewClick();
    void btnSeasonSaveClick();
    void btnSeasonDeleteClick();
    void btnSeasonShowClick();
    void cbbSeasonTableChange(int index);
    void dbgrdSeasonRowChange();
    void btnSeasonPrintClick();
    void btnSeasonExportClick();

    // The filter of the export's save dialog.
    static QString exportFilter();

signals:
    // "OK": back to the race view.
    void closed();

private:
    void loadSeason(const Season::Definition& season);
    void showTable();
    QString heading() const;

    TdmZAVR& dm_;
    std::unique_ptr<Ui::SeasonView> ui_;
    RowSetModel* seasonRows_;
    RowSetModel* workingRows_;
    QString storedName_;  // the stored season the form shows; empty for a new one
    Season::Tables tables_;
    QString shownHeading_;  // the heading of the tables shown
};
