/*
 * Drives the Season view on the Races page through its widgets, the way a user would. SeasonPage
 * wraps the page and wires the view in as the main window does, then adds helpers to tick a race
 * and read a grid as text. The tests open the view from the menu or Ctrl+Shift+S, save a season
 * from a name, prize settings and ticked races, and read the ranked table with the per-row working
 * under it. They also print, export and delete. Each test builds its own database with a season
 * club, and it expects messageTexts to be empty wherever nothing should be reported.
 */
#include "../races/RacePageDriver.h"
#include "../reports/PdfText.h"
#include "ReadOnlyGrid.h"
#include "ReportPreview.h"
#include "SeasonClub.h"
#include "SeasonView.h"
#include "TfrmMenu.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

// The Races page with the Season view put on it as the main window does.
struct SeasonPage : RacePage {
    // The view is wired in the constructor, before any test step, so every test starts from a page
    // set up as the program sets it up.
    explicit SeasonPage(TestDatabase& t) : RacePage(t) { connectSeasonView(page.get(), t.dm()); }
    // Returns null until the view exists, which is why tests assert on it before they touch its
    // widgets.
    SeasonView* view() const { return page->findChild<SeasonView*>(); }
    void check(const QString& race) const
    {
        auto* list = get<QListWidget>("lstSeasonRaces");
        // The match is exact, so a race name that matches no item or two items fails with the name
        // printed instead of ticking the wrong race.
        const QList<QListWidgetItem*> items = list->findItems(race, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << race.toStdString();
        // Ticking is how a race joins the season being edited: the saved season's race list
        // follows the ticked items.
        items.first()->setCheckState(Qt::Checked);
    }
    // Each model row becomes its cells joined by '|', so a whole table compares as one string
    // list. An empty cell shows as two adjacent bars or as a trailing bar.
    QStringList gridLines(const char* name) const
    {
        auto* grid = get<QTableView>(name);
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                cells << cell(grid, r, c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

// Selects the first race row and opens the view from the page menu. It closes the view with its
// own button, then reopens it by shortcut, checking each time that the season panel and the
// race-point panel swap visibility.
TEST(SeasonView, TheRacesPageShowsItFromItsMenusLastItemAndCtrlShiftS)
{
    TestDatabase t;
    addSeasonClub(t);
    SeasonPage p(t);
    p.clickRow(0);
    p.menu(8);
    ASSERT_NE(p.view(), nullptr);
    EXPECT_FALSE(p.hidden("pnlSeason"));
    EXPECT_TRUE(p.hidden("pnlRacePoint"));
    // A new club has no season yet: the form waits for a new one with the default prize list.
    EXPECT_EQ(p.get<QComboBox>("cbbSeason")->count(), 0);
    EXPECT_EQ(p.get<QSpinBox>("spnPrizeRatio")->value(), 4);
    EXPECT_EQ(p.get<QSpinBox>("spnPrizeCap")->value(), 5000);
    EXPECT_EQ(p.get<QSpinBox>("spnMinPrizes")->value(), 1);
    // Every race of the club is offered for ticking, three in the seeded club.
    EXPECT_EQ(p.get<QListWidget>("lstSeasonRaces")->count(), 3);

    p.click("btnSeasonClose");
    EXPECT_FALSE(p.hidden("pnlRacePoint"));
    EXPECT_TRUE(p.hidden("pnlSeason"));
    QTest::keyClick(p.page.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(p.hidden("pnlSeason"));
    // Reopening must reuse the existing view: a second child here would mean the shortcut built
    // another one.
    EXPECT_EQ(p.page->findChildren<SeasonView*>().size(), 1);
    EXPECT_TRUE(messageTexts().isEmpty());
}

// Follows one season through its whole life on the form: a refused save, a valid save, two
// different tables with their working, a PDF print and both kinds of export.
TEST(SeasonView, ASeasonIsSavedShownWithItsWorkingPrintedAndExported)
{
    TestDatabase t;
    addSeasonClub(t);
    SeasonPage p(t);
    QTest::keyClick(p.page.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_NE(p.view(), nullptr);

    // Saving without a name is refused and writes nothing.
    p.click("btnSeasonSave");
    EXPECT_EQ(messageTexts(), QStringList{"Give the season a name."});
    // The refusal happens before any write: the season table stays empty.
    EXPECT_EQ(count(t, QStringLiteral("ZAVR_Season")), 0);

    QTest::keyClicks(p.get<QLineEdit>("edtSeasonName"), QStringLiteral("Spring 2026"));
    p.get<QSpinBox>("spnSeasonYear")->setValue(2026);
    // A ratio of 3 and a cap of 6 differ from the defaults, so the saved definition has to carry
    // the typed values rather than the form's defaults.
    p.get<QSpinBox>("spnPrizeRatio")->setValue(3);
    p.get<QSpinBox>("spnPrizeCap")->setValue(6);
    for (const char* race : {"X1 2026-05-02", "X2 2026-05-16", "X3 2026-05-30"})
        p.check(QString::fromLatin1(race));
    p.click("btnSeasonSave");
    EXPECT_TRUE(messageTexts().isEmpty());
    const std::optional<Season::Definition> saved = Season::findSeason(t.dm(), QStringLiteral("Spring 2026"));
    ASSERT_TRUE(saved.has_value());
    // The stored races are compared with handWorkedSeason, whose results the grids below also
    // check.
    EXPECT_EQ(saved->races, handWorkedSeason().races);
    // After a save, the new season is the selected entry of the season list.
    EXPECT_EQ(p.get<QComboBox>("cbbSeason")->currentText(), QStringLiteral("Spring 2026"));

    // The season is shown at once: the first table, its first row's working below it.
    EXPECT_EQ(p.get<QLabel>("lblSeasonTitle")->text(), QStringLiteral("Spring 2026: Ace pigeons by coefficient"));
    EXPECT_EQ(p.gridLines("dbgrdSeason"),
              (QStringList{"1|Anna|A1|3|733.333|166.667|166.667|400.000", "2|Cor|C1|2|666.667|500.000|166.667|",
                           "3|Bert|B1|1|166.667|166.667||", "4|Bert|B2|1|200.000|||200.000"}));
    // Working lines are one per ticked race, for the pigeon in the table's first row, because the
    // first row is selected when the table is shown.
    EXPECT_EQ(p.gridLines("dbgrdSeasonWorking"),
              (QStringList{"X1 2026-05-02|A1|8|3|1|166.667|", "X2 2026-05-16|A1|6|2|1|166.667|", "X3 2026-05-30|A1|5|2|2|400.000|"}));

    // Another table, another row.
    p.get<QComboBox>("cbbSeasonTable")->setCurrentIndex(3);
    // Equal values share a position and the next row skips ahead: two rows at 1, then 3, then 4.
    EXPECT_EQ(p.gridLines("dbgrdSeason"), (QStringList{"1|Anna|3|1283.333", "1|Bert|3|1283.333", "3|Cor|3|1216.667", "4|Dirk|3|0.000"}));
    // Selecting the fourth row moves the working to that member. It still has three lines, one per
    // race, and the first one shows no arrival with a speed of 0.000.
    selectRow(p.get<QTableView>("dbgrdSeason"), 3);
    EXPECT_EQ(p.get<QLabel>("lblSeasonWorking")->text(), QStringLiteral("Race by race: Dirk"));
    EXPECT_EQ(p.gridLines("dbgrdSeasonWorking").size(), 3);
    EXPECT_EQ(p.gridLines("dbgrdSeasonWorking").first(), QStringLiteral("X1 2026-05-02||8|3||0.000|none arrived"));

    // Print: the table shown under the club's letterhead.
    p.click("btnSeasonPrint");
    // Printing produces a report object instead of sending it to a printer. The test takes that
    // report and renders it to PDF in a temporary folder to read its lines.
    const std::optional<Report> report = takeLastProducedReport();
    ASSERT_TRUE(report.has_value());
    QTemporaryDir dir;
    const PdfText pdf = renderAndRead(*report, dir);
    EXPECT_EQ(pdf.linesWith(QStringLiteral("Spring 2026: Average speed")).size(), 1);
    // The printed line is the grid row with spaces instead of bars.
    EXPECT_EQ(pdf.linesWith(QStringLiteral("Dirk")), QStringList{"4 Dirk 3 0.000"});

    // Export: the file's kind follows the name's ending.
    const QString csv = dir.filePath(QStringLiteral("speed.csv"));
    // The queued name answers the save dialog. An ending of .csv gives comma-separated text with a
    // header row and the same rows as the grid.
    Dialogs::setNextFileName(csv);
    p.click("btnSeasonExport");
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Position,Member,Races,Speed\n1,Anna,3,1283.333\n1,Bert,3,1283.333\n3,Cor,3,1216.667\n4,Dirk,3,0.000\n"));
    const QString workbook = dir.filePath(QStringLiteral("speed"));
    // A name with no ending gets .xlsx appended and is written as a workbook.
    Dialogs::setNextFileName(workbook);
    p.click("btnSeasonExport");
    EXPECT_TRUE(QFile::exists(workbook + QStringLiteral(".xlsx")));
    EXPECT_TRUE(messageTexts().isEmpty());
}

// A season stored before the page is built is loaded into the form as soon as the view opens.
// Deleting asks a question each time: a No answer keeps the row, and a Yes answer removes the
// season and its race links.
TEST(SeasonView, AStoredSeasonIsShownWhenTheViewOpensAndCanBeDeleted)
{
    TestDatabase t;
    addSeasonClub(t);
    // The season is saved with an empty second argument and a fixed timestamp, straight through
    // the Season API, so the form is shown an already stored season.
    Season::saveSeason(t.dm(), handWorkedSeason(), {}, QDateTime(QDate(2026, 8, 1), QTime(12, 0)));
    SeasonPage p(t);
    QTest::keyClick(p.page.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(p.get<QLineEdit>("edtSeasonName")->text(), QStringLiteral("Spring 2026"));
    EXPECT_EQ(p.get<QSpinBox>("spnPrizeRatio")->value(), 3);
    EXPECT_EQ(p.gridLines("dbgrdSeason").size(), 4);

    Dialogs::setNextAnswer(QMessageBox::No);
    p.click("btnSeasonDelete");
    // The No answer leaves the season in place, although the question was still shown.
    EXPECT_EQ(count(t, QStringLiteral("ZAVR_Season")), 1);
    Dialogs::setNextAnswer(QMessageBox::Yes);
    p.click("btnSeasonDelete");
    EXPECT_EQ(count(t, QStringLiteral("ZAVR_Season")), 0);
    // Deleting the season also removes its race links, while the races themselves stay.
    EXPECT_EQ(count(t, QStringLiteral("ZAVR_SeasonRace")), 0);
    // After a delete the form is cleared to an empty name and an empty table.
    EXPECT_EQ(p.get<QLineEdit>("edtSeasonName")->text(), QString());
    EXPECT_EQ(p.gridLines("dbgrdSeason").size(), 0);
    // The question appears twice because it is asked on both clicks, whatever the answer.
    EXPECT_EQ(messageTexts(), (QStringList{"Delete the season \"Spring 2026\"? Its races stay.",
                                           "Delete the season \"Spring 2026\"? Its races stay."}));
}

}  // namespace
