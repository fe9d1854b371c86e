/*
 * Drives page widgets with simulated mouse and key events and checks what a user would see. It
 * covers the action menu a grid gets, the date field's refusal of dates that do not exist, and
 * handlers connected through connectGuarded and callOnFirstShow whose errors become messages. It
 * also checks a read-only grid's sort arrow. MenuPage and DateForm build a small shown window per
 * test case, so each case starts from fresh widget state. Shown messages are read through
 * messageTexts() after Dialogs::resetTestHooks(), and thrownText() is compared with the text an
 * action throws.
 */
#include "ActionMenu.h"
#include "CorvelError.h"
#include "Dialogs.h"
#include "ErrorHandler.h"
#include "Pickers.h"
#include "ReadOnlyGrid.h"
#include "RowSetModel.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A page with a grid and a three-item menu over it, as a page form builds them.
struct MenuPage {
    // Declared first because grid and menu are built with &page as their parent; the page then
    // owns both and deletes them.
    QWidget page;
    QStandardItemModel rows{3, 2};
    QTableView* grid = new QTableView(&page);
    ActionMenu* menu = new ActionMenu(&page);
    // Indices passed by itemChosen, in order of emission; tests compare it to see which item ran
    // and how often.
    QList<int> chosen;

    MenuPage()
    {
        (new QVBoxLayout(&page))->addWidget(grid);
        grid->setModel(&rows);
        // The menu's items are the radio buttons laid out inside it. The middle one, "----",
        // counts as an item like the others, so the third item has index 2 and keyboard Down from
        // the first item passes through it.
        auto* items = new QVBoxLayout(menu);
        for (const char* text : {"First", "----", "Third"})
            items->addWidget(new QRadioButton(QString::fromLatin1(text), menu));
        // Called once the items exist and the grid has its model; from here the menu starts
        // hidden, the grid carries its tooltip, and right releases over the grid open the menu.
        menu->attachTo(grid);
        QObject::connect(menu, &ActionMenu::itemChosen, &page, [this](int index) { chosen << index; });
        // Shown at a fixed size so visualRect gives on-screen cells to click.
        page.resize(400, 300);
        page.show();
    }
    // Centre of column 0 of a row, in the grid viewport's coordinates, which is where release()
    // clicks.
    QPoint cell(int row) const { return grid->visualRect(rows.index(row, 0)).center(); }
    // QTest::mouseClick sends a press and then a release to the viewport; the menu's opening and
    // hiding is checked after the release.
    void release(Qt::MouseButton button, const QPoint& at) { QTest::mouseClick(grid->viewport(), button, {}, at); }
    // True while any item still shows as checked; a menu that does not keep the choice must leave
    // this false after choosing.
    bool anyChecked() const
    {
        for (const QAbstractButton* item : menu->items())
            if (item->isChecked())
                return true;
        return false;
    }
};

TEST(ActionMenu, RightReleaseShowsItBesideThePointerAndAnyOtherHidesIt)
{
    MenuPage p;
    // The menu exists but stays hidden until asked for.
    EXPECT_TRUE(p.menu->isHidden());
    EXPECT_EQ(p.menu->items().size(), 3);
    p.release(Qt::RightButton, p.cell(1));
    EXPECT_TRUE(p.menu->isVisible());
    // The menu's top-left sits 30 to the right and 10 below the released point, mapped from
    // viewport to page coordinates because the menu is a child of the page.
    EXPECT_EQ(p.menu->pos(), p.grid->viewport()->mapTo(&p.page, p.cell(1)) + QPoint(30, 10));
    // A left release anywhere over the grid hides it without choosing.
    p.release(Qt::LeftButton, p.cell(2));
    EXPECT_TRUE(p.menu->isHidden());
}

TEST(ActionMenu, ChoosingRunsTheItemThenClearsAndHidesTheMenuUnlessItKeepsTheChoice)
{
    // Runs the same steps with and without kept choices; SCOPED_TRACE tags each failure with which
    // one.
    for (const bool keeps : {false, true}) {
        SCOPED_TRACE(keeps);
        MenuPage p;
        p.menu->setKeepsChoice(keeps);
        for (int round = 0; round < 2; ++round) {  // the same item can be chosen again
            p.release(Qt::RightButton, p.cell(0));
            p.menu->items().at(2)->click();
            // One more entry each round shows that an item chosen before still runs when chosen
            // again.
            EXPECT_EQ(p.chosen.size(), round + 1);
            EXPECT_EQ(p.chosen.last(), 2);
            // With keeps set, the menu stays open and the item stays checked after it runs;
            // without it, both are cleared at once.
            EXPECT_EQ(p.menu->isVisible(), keeps);
            EXPECT_EQ(p.anyChecked(), keeps);
            // A kept choice lasts until the next button release over the grid.
            p.release(Qt::LeftButton, p.cell(0));
            // Both settings end alike after the left release, so the second round starts from a
            // hidden, unchecked menu.
            EXPECT_TRUE(p.menu->isHidden());
            EXPECT_FALSE(p.anyChecked());
        }
    }
}

TEST(ActionMenu, TheWholeRowOfAnItemChoosesIt)
{
    MenuPage p;
    // A long first caption widens the whole menu, leaving the third item much wider than its own
    // caption.
    p.menu->items().at(0)->setText(QStringLiteral("A first item with a long caption"));
    p.release(Qt::RightButton, p.cell(0));
    QAbstractButton* third = p.menu->items().at(2);
    // Far right on the item's row, beyond its caption.
    ASSERT_GT(third->width(), third->sizeHint().width() + 10);
    QTest::mouseClick(third, Qt::LeftButton, {}, QPoint(third->width() - 3, third->height() / 2));
    EXPECT_EQ(p.chosen, QList<int>{2});
    EXPECT_TRUE(p.menu->isHidden());
    // In the box's margin beside the first item.
    p.release(Qt::RightButton, p.cell(0));
    QAbstractButton* first = p.menu->items().at(0);
    // x = 2 lies in the menu's own margin, left of every item, at the first item's height; the
    // menu maps it to item 0, so chosen becomes {2, 0}.
    QTest::mouseClick(p.menu, Qt::LeftButton, {}, QPoint(2, first->geometry().center().y()));
    EXPECT_EQ(p.chosen, (QList<int>{2, 0}));
}

TEST(ActionMenu, EscapeOrAClickElsewhereClosesItWithoutChoosing)
{
    MenuPage p;
    // A second widget on the same page, placed away from the grid, that can take a click.
    QPushButton elsewhere(QStringLiteral("Elsewhere"), &p.page);
    elsewhere.move(300, 250);
    elsewhere.show();
    // Focus and key events only reach an active window, so the page is made active before the keys
    // below.
    QApplication::setActiveWindow(&p.page);
    p.release(Qt::RightButton, p.cell(0));
    ASSERT_TRUE(p.menu->isVisible());
    // Clicking the other button closes the open menu.
    QTest::mouseClick(&elsewhere, Qt::LeftButton);
    EXPECT_TRUE(p.menu->isHidden());

    // The Escape below is sent to the grid, so the grid needs focus again after the button click.
    p.grid->setFocus();
    p.release(Qt::RightButton, p.cell(0));
    ASSERT_TRUE(p.menu->isVisible());
    QTest::keyClick(p.grid, Qt::Key_Escape);
    EXPECT_TRUE(p.menu->isHidden());

    // The menu key opens it from the keyboard and moves focus into it, so this Escape goes to
    // whichever item then holds focus.
    QTest::keyClick(p.grid, Qt::Key_Menu);
    ASSERT_TRUE(p.menu->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(p.menu->isHidden());
    // None of the three ways of closing ran an item or left one checked.
    EXPECT_TRUE(p.chosen.isEmpty());
    EXPECT_FALSE(p.anyChecked());
}

TEST(ActionMenu, TheKeyboardOpensItOnTheCurrentRowMovesAndChooses)
{
    // One keyboard route: the key and modifiers that open the menu, the keys sent after, and the
    // single index expected in chosen.
    struct Case {
        const char* name;
        Qt::Key open;
        Qt::KeyboardModifiers modifiers;
        QList<Qt::Key> keys;  // after opening, the first item focused
        int chosen;
    };
    // Shift+F10 then Down twice goes 0, 1, 2, counting the "----" item; Up from item 0 wraps to
    // item 2; Down then Up returns to 0. Return, Enter and Space each choose the focused item.
    const Case cases[] = {
        {"MenuKeyThenEnter", Qt::Key_Menu, {}, {Qt::Key_Return}, 0},
        {"ShiftF10DownDown", Qt::Key_F10, Qt::ShiftModifier, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter}, 2},
        {"UpWrapsToTheLast", Qt::Key_Menu, {}, {Qt::Key_Up, Qt::Key_Space}, 2},
        {"DownThenUp", Qt::Key_Menu, {}, {Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuPage p;
        QApplication::setActiveWindow(&p.page);
        p.grid->setFocus();
        // The keyboard opens the menu at the current row, row 1 here, which the position check
        // below uses.
        p.grid->setCurrentIndex(p.rows.index(1, 0));
        QTest::keyClick(p.grid, c.open, c.modifiers);
        ASSERT_TRUE(p.menu->isVisible());
        const QRect row = p.grid->visualRect(p.rows.index(1, 0));
        // With no pointer, placement starts from the current row's left edge at its vertical
        // centre, plus the same (30, 10) offset a right release gets.
        EXPECT_EQ(p.menu->pos(), p.grid->viewport()->mapTo(&p.page, QPoint(row.left(), row.center().y())) + QPoint(30, 10));
        EXPECT_EQ(QApplication::focusWidget(), p.menu->items().at(0));
        for (Qt::Key key : c.keys) {
            EXPECT_TRUE(p.chosen.isEmpty());  // moving chooses nothing
            // Each key goes to whatever widget holds focus at that moment, as focus moves from
            // item to item.
            QTest::keyClick(QApplication::focusWidget(), key);
        }
        EXPECT_EQ(p.chosen, QList<int>{c.chosen});
        EXPECT_TRUE(p.menu->isHidden());
        EXPECT_EQ(QApplication::focusWidget(), p.grid);  // back where the user was
    }
}

TEST(ActionMenu, TheGridsTooltipSaysItHasTheMenu)
{
    MenuPage p;
    // attachTo gives the grid the shared text that ActionMenu::gridToolTip() returns.
    EXPECT_EQ(p.grid->toolTip(), ActionMenu::gridToolTip());
    EXPECT_TRUE(ActionMenu::gridToolTip().contains(QStringLiteral("Right-click")));
}

// A form with a date field and a text field to leave it for.
struct DateForm {
    QWidget form;
    // Both fields are owned by form through their parent; the QLineEdit gives focus somewhere to
    // go when the date field is left.
    DatePicker* date = new DatePicker(&form);
    QLineEdit* other = new QLineEdit(&form);

    DateForm()
    {
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(date);
        layout->addWidget(other);
        // Every test starts from this date unless a case sets its own.
        date->setDate(QDate(2026, 1, 15));
        form.show();
        // Made active so focus changes and key clicks reach the fields.
        QApplication::setActiveWindow(&form);
        // Cleared after showing, so messageTexts() later holds only what the test itself caused.
        Dialogs::resetTestHooks();
    }
    // Tabs into the field (its first part chosen) and types.
    void type(const QString& keys)
    {
        // With TabFocusReason the field selects its first part, so typing starts at the year.
        date->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(date, keys);
    }
    // Clicks into the other field and lets the date field answer.
    void leave()
    {
        // Focus moves away as if by a mouse click; processEvents lets the date field handle losing
        // focus, and take focus back when it refuses, before the test checks.
        other->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }
};

TEST(DatePicker, ReadsWhatIsTypedAndKeepsADateThatDoesNotExistWithTheFocusSayingWhy)
{
    // Typed from the year on (as after Tab) or into the part chosen, over 2026/01/15 or 2026/01/31.
    struct Case {
        QDate before;
        QDateTimeEdit::Section part;
        const char* typed;
        QDate date;          // invalid: refused
        const char* reason;  // of a refused text
    };
    const QDate jan15(2026, 1, 15);
    const QDate jan31(2026, 1, 31);
    const auto year = QDateTimeEdit::YearSection;
    // A taken case must set the date and let focus move on. A refused one keeps focus and the old
    // date, shows its reason once, and returns that reason from refusal().
    const Case cases[] = {
        {jan15, year, "20260228", QDate(2026, 2, 28), ""},
        {jan15, year, "2026/02/28", QDate(2026, 2, 28), ""},
        {jan15, year, "2026/2/3", QDate(2026, 2, 3), ""},
        {jan15, year, "20240229", QDate(2024, 2, 29), ""},
        {jan15, year, "20260230", {}, "\"2026/02/30\" is not a date: February 2026 has 28 days."},
        {jan15, year, "2026/02/30", {}, "\"2026/02/30\" is not a date: February 2026 has 28 days."},
        {jan15, year, "20250229", {}, "\"2025/02/29\" is not a date: February 2025 has 28 days."},
        {jan15, year, "20260431", {}, "\"2026/04/31\" is not a date: April 2026 has 30 days."},
        {jan15, QDateTimeEdit::DaySection, "32", {}, "\"2026/01/32\" is not a date: January 2026 has 31 days."},
        // A month typed under a day it does not have.
        {jan31, QDateTimeEdit::MonthSection, "02", {}, "\"2026/02/31\" is not a date: February 2026 has 28 days."},
        {jan31, QDateTimeEdit::MonthSection, "03", QDate(2026, 3, 31), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        DateForm f;
        // Each case sets its own starting date; setSelectedSection after focusing picks the part
        // that typing overwrites.
        f.date->setDate(c.before);
        f.date->setFocus(Qt::TabFocusReason);
        f.date->setSelectedSection(c.part);
        // From YearSection, typing runs across all parts, with or without separators and with
        // one-digit month or day.
        QTest::keyClicks(f.date, QString::fromLatin1(c.typed));
        f.leave();
        if (c.date.isValid()) {
            EXPECT_EQ(f.date->date(), c.date);
            EXPECT_TRUE(f.other->hasFocus());
            EXPECT_TRUE(messageTexts().isEmpty());
            continue;
        }
        EXPECT_TRUE(f.date->hasFocus());
        EXPECT_EQ(messageTexts(), QStringList{QString::fromUtf8(c.reason)});
        EXPECT_EQ(f.date->refusal(), QString::fromUtf8(c.reason));
        EXPECT_EQ(f.date->date(), c.before);  // not taken, not made another date
        // Enter and an action that reads the field refuse it the same way.
        QTest::keyClick(f.date, Qt::Key_Return);
        EXPECT_EQ(thrownText([&] { f.date->enteredDate(); }), QString::fromUtf8(c.reason));
        EXPECT_EQ(messageTexts(), QStringList{QString::fromUtf8(c.reason)});
        // Neither Enter nor enteredDate() replaces the date.
        EXPECT_EQ(f.date->date(), c.before);
    }
}

TEST(DatePicker, AMonthNoYearHasIsRefusedAsItIsTyped)
{
    DateForm f;
    f.date->setFocus(Qt::TabFocusReason);
    f.date->setSelectedSection(QDateTimeEdit::MonthSection);
    // Month 13 is refused on the keystroke itself; the message arrives with no leave() call.
    QTest::keyClicks(f.date, QStringLiteral("13"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("\"2026/13/15\" is not a date: there is no month 13.")});
    // The month part still reads the "1" typed first, unpadded; the "3" that would make 13 was not
    // taken.
    EXPECT_EQ(f.date->text(), QStringLiteral("2026/1/15"));
    EXPECT_TRUE(f.date->hasFocus());
}

TEST(DatePicker, ARefusedDateMendedInPlaceIsTaken)
{
    DateForm f;
    // The year part is chosen on entry, so this types the whole date; a day beyond the month's end
    // is refused on leaving.
    f.type(QStringLiteral("20260230"));
    f.leave();
    ASSERT_EQ(messageTexts().size(), 1);
    ASSERT_TRUE(f.date->hasFocus());
    // Leaving again says it again; an action that has just said it is not repeated.
    f.leave();
    EXPECT_EQ(messageTexts().size(), 1);
    EXPECT_FALSE(thrownText([&] { f.date->enteredDate(); }).isEmpty());
    // Right after enteredDate() threw, leaving shows nothing new; the leave after that shows the
    // reason again.
    f.leave();
    EXPECT_TRUE(messageTexts().isEmpty());
    EXPECT_TRUE(f.date->hasFocus());
    f.leave();
    EXPECT_EQ(messageTexts().size(), 1);

    // Mends only the day part in place; the year and month typed earlier are kept.
    f.date->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(f.date, QStringLiteral("28"));
    // enteredDate() reads the mended text before the field is left, so an action can take it
    // without a focus change.
    EXPECT_EQ(f.date->enteredDate(), QDate(2026, 2, 28));
    f.leave();
    EXPECT_EQ(f.date->date(), QDate(2026, 2, 28));
    // Once taken, the text is shown in its padded form.
    EXPECT_EQ(f.date->text(), QStringLiteral("2026/02/28"));
    EXPECT_TRUE(f.other->hasFocus());
    EXPECT_TRUE(messageTexts().isEmpty());
}

// A page whose handlers raise errors, connected the way pages connect theirs.
class HandlerPage : public QWidget {
public:
    int clicks = 0;
    // Counts each call before throwing, so the count shows the handler ran even though every call
    // ends in an error.
    void btnOKClick()
    {
        ++clicks;
        throw CorvelError(QStringLiteral("Nothing to save."));
    }
};

TEST(ConnectGuarded, AnErrorOfAHandlerIsShownAndAbandonsOnlyThatAction)
{
    Dialogs::resetTestHooks();
    HandlerPage page;
    auto* button = new QPushButton(&page);
    // The handler takes no arguments while clicked carries a bool; the test relies on
    // connectGuarded calling it without that bool.
    connectGuarded(button, &QPushButton::clicked, &page, &HandlerPage::btnOKClick);  // clicked(bool): the handler takes none
    QString typed;
    // A second connection to the same signal, made after the throwing one, which must still run on
    // each click.
    connectGuarded(button, &QPushButton::clicked, &page, [&typed](bool checked) { typed = checked ? "on" : "off"; });
    button->click();
    button->click();
    EXPECT_EQ(page.clicks, 2);
    // Each click's error is shown once as a message instead of escaping from click().
    EXPECT_EQ(messageTexts(), (QStringList{QStringLiteral("Nothing to save."), QStringLiteral("Nothing to save.")}));
    EXPECT_EQ(typed, QStringLiteral("off"));  // the next handler of the signal still ran
}

TEST(CallOnFirstShow, RunsTheShowHandlerOnceInsideTheGuard)
{
    Dialogs::resetTestHooks();
    QWidget page;
    int shown = 0;
    // Only registers the handler. It throws, to check that the error is shown instead of escaping
    // from show().
    callOnFirstShow(&page, [&shown] {
        ++shown;
        throw CorvelError(QStringLiteral("The club database is not open."));
    });
    EXPECT_EQ(shown, 0);
    page.show();
    page.hide();
    page.show();
    // Hiding and showing again does not call the handler a second time.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("The club database is not open.")});
}

TEST(SortIndicator, FollowsTheOrderOfTheRowsNotTheClicksThatDoNotSortThem)
{
    QTableView grid;
    RowSetModel rows;
    rows.setRows({QStringLiteral("A"), QStringLiteral("B")}, {{1, 2}, {2, 1}});
    // setUpReadOnlyGrid turns the sort indicator on with no section marked, which the header
    // reports as -1.
    setUpReadOnlyGrid(&grid, &rows);
    grid.resize(300, 200);
    grid.show();
    QHeaderView* header = grid.horizontalHeader();
    // Made clickable so the click below reaches the header the way a user's would.
    header->setSectionsClickable(true);
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), -1);
    // A click with no sort behind it leaves no arrow.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    EXPECT_EQ(header->sortIndicatorSection(), -1);
    const struct {
        const char* sort;
        int section;
        Qt::SortOrder order;
    } cases[] = {{"B DESC", 1, Qt::DescendingOrder}, {"A ASC", 0, Qt::AscendingOrder}, {"", -1, Qt::AscendingOrder}};
    for (const auto& c : cases) {
        // The arrow follows applySort on the model, not the header click.
        rows.applySort(QString::fromLatin1(c.sort));
        EXPECT_EQ(header->sortIndicatorSection(), c.section) << c.sort;
        if (c.section >= 0) {
            EXPECT_EQ(header->sortIndicatorOrder(), c.order) << c.sort;
        }
    }
}

}  // namespace
