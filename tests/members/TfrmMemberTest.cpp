/*
 * Exercises the member page of TfrmMember through the MemberPage helper, which builds the page
 * over a TestDatabase and offers find, type, click, clickTitle, chooseFromMenu, column, db and
 * messages. Each test seeds the database with addClub (members 001 Adams, 002 Baker, 003 Carr) and
 * sometimes addPigeons or writeIni. It then acts on widgets found by object name and checks widget
 * state, grid columns and rows read back with SQL. Questions take their answer from
 * Dialogs::setNextAnswer, and each call to p.messages() returns the messages shown since the
 * previous call, so a bare call drops leftovers. TfrmMember::gridSortOrder() is static and
 * outlives each page, so tests that sort clear it before and after, and printed output is taken
 * with takeLastProducedReport.
 */
#include "Dialogs.h"
#include "MemberPage.h"
#include "PagePicture.h"
#include "ReportPreview.h"
#include "ReportTitleText.h"
#include "RowSetModel.h"
#include "TestDatabase.h"
#include "TfrmMember.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(TfrmMember, StartUpFillsTheListsAndShowsTheMemberList)
{
    TestDatabase t;
    addClub(t);
    // The ring code list has a space after a comma, an empty entry in the middle and a trailing
    // comma; the combo checked below gets BELG, NL, an empty item and GB, so entries are trimmed,
    // the inner blank is kept and the trailing one is not.
    writeIni(t, "[Parameter]\nCountryRingCode=BELG, NL,,GB,\n");
    MemberPage p(t);
    EXPECT_EQ(frmMember.data(), nullptr);  // the main window sets the reference, not the page
    EXPECT_EQ(p.text("lblTitle"), QStringLiteral("Member"));
    // The member count is zero-padded to three digits: three members give "003".
    EXPECT_EQ(p.text("lblMemCnt"), QStringLiteral("003"));
    EXPECT_TRUE(p.shown("pnlMem"));
    // At start-up only the member list panel is up; every other panel and each pop-up radio menu
    // stays hidden.
    for (const char* hidden : {"pnlNewMember", "pnlMemRing", "pnlClockList", "rgMem", "rgMemRing", "rgClockList"})
        EXPECT_FALSE(p.shown(hidden)) << hidden;
    EXPECT_EQ(p.column("dbgrdMem", "LoftNo"), (QStringList{"001", "002", "003"}));
    EXPECT_EQ(p.column("dbgrdMem", "clockCnt"), (QStringList{"0", "0", "2"}));
    QTableView* grid = p.grid("dbgrdMem");
    QStringList visible;
    // Collects the titles of the columns the grid does not hide; only LoftNo, LoftName and
    // clockCnt should remain, whatever else the model loads.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            visible << grid->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(visible, (QStringList{"LoftNo", "LoftName", "clockCnt"}));

    auto items = [](QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    };
    EXPECT_EQ(items(p.find<QComboBox>("cbbCountryRingCode")), (QStringList{"BELG", "NL", "", "GB"}));
    EXPECT_EQ(items(p.find<QComboBox>("cbbBColour")), (QStringList{"Other", "Blue", "Red"}));
    EXPECT_EQ(items(p.find<QComboBox>("combLoftName")), (QStringList{"Carr", "Adams", "Baker"}));  // table order
    const QStringList years = items(p.find<QComboBox>("combBYear"));
    // The birth year list holds eleven two-digit years with the current one at index 9.
    ASSERT_EQ(years.size(), 11);
    // Two digits, zero-padded: 2025 % 100 = 25 gives "25", and 2007 would give "07".
    EXPECT_EQ(years.at(9), QString::number(QDate::currentDate().year() % 100).rightJustified(2, QLatin1Char('0')));
    // The sex field starts as "COCK" on a fresh page.
    EXPECT_EQ(p.find<QComboBox>("cbbSex")->currentText(), QStringLiteral("COCK"));
}

TEST(TfrmMember, AddNewSavesTheMemberWithItsDistanceRows)
{
    TestDatabase t;
    addClub(t);
    MemberPage p(t);
    // "New" switches the title to "Member New Add" and swaps the list panel for the entry panel.
    p.click("btnMemNew");
    EXPECT_EQ(p.text("lblTitle"), QStringLiteral("Member New Add"));
    EXPECT_TRUE(p.shown("pnlNewMember"));
    EXPECT_FALSE(p.shown("pnlMem"));
    // The union code field is hidden, yet it already holds the club's code "KBDB-X", which is what
    // gets saved.
    EXPECT_FALSE(p.shown("edtUnionCode"));
    EXPECT_EQ(p.find<QLineEdit>("edtUnionCode")->text(), QStringLiteral("KBDB-X"));
    EXPECT_TRUE(p.find<QLineEdit>("edtSeriesNo")->isEnabled());
    // Typed in lower case, the loft number is stored as "L0099", and the database query below
    // finds it only in that form.
    p.type("edtSeriesNo", QStringLiteral("l0099"));
    p.find<QLineEdit>("edtName")->setText(QStringLiteral("D'Hondt Émile"));  // keyClicks types ASCII only
    p.find<QLineEdit>("edtToneCity")->setText(QStringLiteral("Liège"));
    // Digits typed into the masked longitude field fill its template: e121232433 becomes
    // E121'23:24.33.
    QTest::keyClicks(p.find<QLineEdit>("medtLoftLon"), QStringLiteral("e121232433"));
    p.find<QPlainTextEdit>("mmoNote")->setPlainText(QStringLiteral("line 1\nline 'two'"));
    p.click("btnOK");
    EXPECT_EQ(p.messages(), QStringList());
    // The name and notes keep their quotes and line break, and the untouched latitude is stored as
    // the mask's blank template.
    EXPECT_EQ(p.db(QStringLiteral("select AssociationCode,LoftNo,LoftName,City,LoftLon,LoftLat,Notes from ZAVR_LoftData "
                                  "where LoftNo='L0099'")),
              QStringList{QStringLiteral("KBDB-X|L0099|D'Hondt Émile|Liège|E121'23:24.33|    '  :  .  |line 1\nline 'two'")});
    // A new member gets one distance row for each liberation site (A1 and B2 here), with zero
    // miles and yards.
    EXPECT_EQ(p.db(QStringLiteral("select LiberCode,Miles,Yards from ZAVR_LoftLibPointDist where LoftNo='L0099'")),
              (QStringList{"A1|0|0", "B2|0|0"}));
    EXPECT_EQ(p.text("lblMemCnt"), QStringLiteral("004"));
    EXPECT_EQ(p.text("lblTitle"), QStringLiteral("Member New Add"));  // kept after a save
    EXPECT_TRUE(p.shown("pnlMem"));
    EXPECT_FALSE(p.shown("pnlNewMember"));
    // After the save the grid selects the member just added.
    EXPECT_EQ(p.page.selectedLoftNo(), QStringLiteral("L0099"));
}

TEST(TfrmMember, SaveRefusesAnEmptyNameOrNumberAndATooLongLoftNumber)
{
    TestDatabase t;
    addClub(t);
    MemberPage p(t);
    p.click("btnMemNew");
    // The field takes 12 characters while the LoftNo column holds 10, so the check at save time is
    // what enforces the column width.
    EXPECT_EQ(p.find<QLineEdit>("edtSeriesNo")->maxLength(), 12);
    // A number with no name is refused with the generic entry error, and the entry panel stays
    // open for correction.
    p.type("edtSeriesNo", QStringLiteral("009"));
    p.click("btnOK");
    EXPECT_EQ(p.messages(), QStringList{QStringLiteral("Set new Member find data entry error !")});
    EXPECT_TRUE(p.shown("pnlNewMember"));

    p.type("edtSeriesNo", QStringLiteral("abcdefghijklmn"));  // the form takes 12, the column 10
    EXPECT_EQ(p.find<QLineEdit>("edtSeriesNo")->text(), QStringLiteral("ABCDEFGHIJKL"));
    p.type("edtName", QStringLiteral("Long"));
    p.click("btnOK");
    // Named by the field's caption, not by its column.
    EXPECT_EQ(p.messages(), QStringList{QStringLiteral("The value of Loft Number is not accepted: at most 10 characters.")});
    EXPECT_TRUE(p.shown("pnlNewMember"));
    // Neither the member nor any distance rows were written by the refused saves.
    EXPECT_EQ(p.db(QStringLiteral("select count(*) from ZAVR_LoftData")), QStringList{QStringLiteral("3")});
    EXPECT_EQ(p.db(QStringLiteral("select count(*) from ZAVR_LoftLibPointDist")), QStringList{QStringLiteral("0")});

    // Cancel returns to the member list and restores the plain title.
    p.click("btnCancel");
    EXPECT_EQ(p.text("lblTitle"), QStringLiteral("Member"));
    EXPECT_TRUE(p.shown("pnlMem"));
}

TEST(TfrmMember, EditMemberUpdatesTheSelectedMember)
{
    TestDatabase t;
    addClub(t);
    // The doubled quote stores a literal apostrophe, so the member has a real longitude and a
    // two-line note to survive the edit.
    t.run(QStringLiteral("update ZAVR_LoftData set LoftLon='E004''21:10.00', Notes='a\nb' where LoftNo='002'"));
    MemberPage p(t);
    // Row 1 is Baker (002): the helper opens the grid's menu on that row and picks "Edit Member".
    p.chooseFromMenu("dbgrdMem", 1, "rgMem", "Edit Member");
    EXPECT_FALSE(p.shown("rgMem"));
    // Once an item is chosen the menu hides and its radio button is left unchecked.
    EXPECT_EQ(p.find<QGroupBox>("rgMem")->findChild<QRadioButton*>()->isChecked(), false);
    EXPECT_EQ(p.text("lblTitle"), QStringLiteral("Member Edit Update"));
    EXPECT_EQ(p.find<QLineEdit>("edtSeriesNo")->text(), QStringLiteral("002"));
    // In edit mode the loft number is the key and cannot be changed.
    EXPECT_FALSE(p.find<QLineEdit>("edtSeriesNo")->isEnabled());
    EXPECT_EQ(p.find<QLineEdit>("edtName")->text(), QStringLiteral("Baker"));
    EXPECT_EQ(p.find<QLineEdit>("edtUnionCode")->text(), QStringLiteral("U"));
    EXPECT_EQ(p.find<QPlainTextEdit>("mmoNote")->toPlainText(), QStringLiteral("a\nb"));
    p.type("edtName", QStringLiteral("Baker-Smith"));
    p.click("btnOK");
    // Only the name was changed; the longitude and the multi-line note are written back exactly as
    // they were loaded.
    EXPECT_EQ(p.db(QStringLiteral("select LoftName,LoftLon,Notes from ZAVR_LoftData where LoftNo='002'")),
              QStringList{QStringLiteral("Baker-Smith|E004'21:10.00|a\nb")});
    EXPECT_EQ(p.text("lblMemCnt"), QStringLiteral("003"));
    // The count stays 3 and the grid is read again, showing the new name.
    EXPECT_EQ(p.column("dbgrdMem", "LoftName"), (QStringList{"Adams", "Baker-Smith", "Carr"}));
}

TEST(TfrmMember, DeleteMemberAsksOnlyWhenItHasPigeons)
{
    TestDatabase t;
    addClub(t);
    // Adams (001) gets three pigeons, so deleting him must ask first.
    t.run(QStringLiteral("insert into ZAVR_PigData (LoftNo,PRingNo) values ('001','R1'),('001','R2'),('001','R3')"));
    MemberPage p(t);
    // Drops any message left from start-up so the check below sees only the delete question.
    p.messages();
    Dialogs::setNextAnswer(QMessageBox::No);
    p.chooseFromMenu("dbgrdMem", 0, "rgMem", "Delete Member");
    // Answered No: the question names the pigeon count and nothing is deleted.
    EXPECT_EQ(p.messages(), QStringList{QStringLiteral("This Loft has 3 pigeon records, Do you want delete all data ?")});
    EXPECT_EQ(p.text("lblMemCnt"), QStringLiteral("003"));
    EXPECT_EQ(p.db(QStringLiteral("select count(*) from ZAVR_PigData")), QStringList{QStringLiteral("3")});

    // Answered Yes: the member and all three pigeon rows go, and the count falls from 003 to 002.
    Dialogs::setNextAnswer(QMessageBox::Yes);
    p.chooseFromMenu("dbgrdMem", 0, "rgMem", "Delete Member");
    EXPECT_EQ(p.messages().size(), 1);
    EXPECT_EQ(p.text("lblMemCnt"), QStringLiteral("002"));
    EXPECT_EQ(p.db(QStringLiteral("select count(*) from ZAVR_PigData")), QStringList{QStringLiteral("0")});

    // After Adams is gone, row 0 is Baker, whose delete proceeds with no question at all.
    p.chooseFromMenu("dbgrdMem", 0, "rgMem", "Delete Member");  // Baker has no pigeons
    EXPECT_EQ(p.messages(), QStringList());
    EXPECT_EQ(p.text("lblMemCnt"), QStringLiteral("001"));
    EXPECT_EQ(p.column("dbgrdMem", "LoftNo"), QStringList{QStringLiteral("003")});
    // Both clocks belong to 003, the only member left, and deleting the other two members left
    // them in place.
    EXPECT_EQ(p.db(QStringLiteral("select count(*) from ZAVR_LoftClocks")), QStringList{QStringLiteral("2")});
}

TEST(TfrmMember, FindsAMemberByNameInTheCurrentOrder)
{
    TestDatabase t;
    addClub(t);
    // A second member named Carr with number 000 makes the name search ambiguous.
    t.run(QStringLiteral("insert into ZAVR_LoftData (LoftNo,LoftName) values ('000','Carr')"));
    MemberPage p(t);
    auto* combo = p.find<QComboBox>("combLoftName");
    p.clickTitle("dbgrdMem", "LoftNo");
    p.clickTitle("dbgrdMem", "LoftNo");  // descending: 003 Carr comes before 000 Carr
    combo->setEditText(QStringLiteral("Carr"));
    // Return in the name box selects the first row whose name matches exactly, taken in the grid's
    // current order.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(p.page.selectedLoftNo(), QStringLiteral("003"));
    combo->setEditText(QStringLiteral("carr"));  // exact match only: the selection stays
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(p.page.selectedLoftNo(), QStringLiteral("003"));
    combo->setEditText(QStringLiteral("Adams"));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    // With a unique name the match is direct.
    EXPECT_EQ(p.page.selectedLoftName(), QStringLiteral("Adams"));
}

TEST(TfrmMember, TitleClicksShareOneSortOrderAcrossTheGridsAndVisits)
{
    TestDatabase t;
    addClub(t);
    t.run(QStringLiteral("insert into ZAVR_PigData (LoftNo,PRingNo,Sex) values ('001','B','H'),('001','A','C'),('001','C','H')"));
    // The sort order is static, so it is cleared here to keep earlier tests from leaking into this
    // one.
    TfrmMember::gridSortOrder().clear();
    {
        MemberPage p(t);
        // The first click on a title sorts ascending and stores the order as "field ASC"; a second
        // click on the same title turns it to "field DESC".
        p.clickTitle("dbgrdMem", "LoftNo");
        EXPECT_EQ(TfrmMember::gridSortOrder(), QStringLiteral("LoftNo ASC"));
        p.clickTitle("dbgrdMem", "LoftNo");
        EXPECT_EQ(TfrmMember::gridSortOrder(), QStringLiteral("LoftNo DESC"));
        EXPECT_EQ(p.column("dbgrdMem", "LoftNo"), (QStringList{"003", "002", "001"}));
        // A click on another column starts over in ascending order.
        p.clickTitle("dbgrdMem", "LoftName");
        EXPECT_EQ(p.column("dbgrdMem", "LoftName"), (QStringList{"Adams", "Baker", "Carr"}));
        // Row 0 of the name-sorted list is Adams, the member whose pigeons were inserted.
        p.openRingsOf(0);
        EXPECT_EQ(p.column("dbgrdMemRing", "PRingNo"), (QStringList{"B", "A", "C"}));  // stored order
        p.clickTitle("dbgrdMemRing", "PRingNo");
        // The ring grid writes its order into the same shared string the member grid uses.
        EXPECT_EQ(TfrmMember::gridSortOrder(), QStringLiteral("PRingNo ASC"));
        EXPECT_EQ(p.column("dbgrdMemRing", "PRingNo"), (QStringList{"A", "B", "C"}));
        p.clickTitle("dbgrdMemRing", "PRingNo");
        EXPECT_EQ(p.column("dbgrdMemRing", "PRingNo"), (QStringList{"C", "B", "A"}));
    }
    // A new page sees the string left by the ring grid; since PRingNo is not a member column, the
    // member list still comes in 001, 002, 003 order.
    MemberPage again(t);
    EXPECT_EQ(TfrmMember::gridSortOrder(), QStringLiteral("PRingNo DESC"));
    EXPECT_EQ(again.column("dbgrdMem", "LoftNo"), (QStringList{"001", "002", "003"}));
    // Because the held field differs, this click starts from ascending rather than toggling.
    again.clickTitle("dbgrdMem", "LoftNo");
    EXPECT_EQ(TfrmMember::gridSortOrder(), QStringLiteral("LoftNo ASC"));
    TfrmMember::gridSortOrder().clear();
}

TEST(TfrmMember, RightClickShowsTheMenuBesideThePointer)
{
    TestDatabase t;
    addClub(t);
    MemberPage p(t);
    QTableView* grid = p.grid("dbgrdMem");
    // Row 2 is Carr (003).
    const QPoint at = p.cellCentre("dbgrdMem", 2, "LoftNo");
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, at);
    auto* menu = p.find<QGroupBox>("rgMem");
    EXPECT_TRUE(menu->isVisible());
    // The menu opens 30 pixels right of and 10 pixels below the pointer, in page coordinates.
    EXPECT_EQ(menu->pos(), grid->viewport()->mapTo(&p.page, at) + QPoint(30, 10));
    // The right click also selects the row under the pointer, so the menu acts on that member.
    EXPECT_EQ(p.page.selectedLoftNo(), QStringLiteral("003"));
    // A left click elsewhere in the grid hides the menu.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(menu->isVisible());
}

// --- ring register ------------------------------------------------------------------------------

TEST(TfrmMember, RingListShowsTheMembersPigeonsWithTheirDisplayRules)
{
    TestDatabase t;
    addClub(t);
    addPigeons(t);
    MemberPage p(t);
    // A double click as the window system delivers it: a click, then the double click.
    QTest::mouseClick(p.grid("dbgrdMem")->viewport(), Qt::LeftButton, {}, p.cellCentre("dbgrdMem", 0, "LoftNo"));
    QTest::mouseDClick(p.grid("dbgrdMem")->viewport(), Qt::LeftButton, {}, p.cellCentre("dbgrdMem", 0, "LoftNo"));
    // The ring list title takes the member's name with "'s Ring List".
    EXPECT_EQ(p.text("lblTitle"), QStringLiteral("Adams's Ring List"));
    EXPECT_TRUE(p.shown("pnlMemRing"));
    EXPECT_FALSE(p.shown("pnlMem"));
    // Outside "Add a Range" the upper registration number and its label stay hidden.
    EXPECT_FALSE(p.shown("edtUpRegNum"));
    EXPECT_FALSE(p.shown("lblUpRegNum"));
    EXPECT_EQ(p.text("lblRingCnt"), QStringLiteral("003"));
    // Rings come in stored order, since no sort has been chosen.
    EXPECT_EQ(p.column("dbgrdMemRing", "PRingNo"), (QStringList{"BELG241234567", "NL250001", "GB23A12345"}));
    // Stored sex codes are shown as words, H as "Hen" and C as "Cock"; a pigeon without one shows
    // an empty cell.
    EXPECT_EQ(p.column("dbgrdMemRing", "Sex"), (QStringList{"Hen", "Cock", ""}));
    // Any colour code missing from the colour list is shown as "Other".
    EXPECT_EQ(p.column("dbgrdMemRing", "ColorType"), (QStringList{"Blue", "Other", "Other"}));
    // Update times show as month/day and time without the year, and create dates as
    // year/month/day; rows lacking a value stay empty.
    EXPECT_EQ(p.column("dbgrdMemRing", "Updatetime"), (QStringList{"04/03 14:05:06", "12/31 23:59:59", ""}));
    EXPECT_EQ(p.column("dbgrdMemRing", "CreateDate"), (QStringList{"2025/04/01", "", ""}));
    QTableView* grid = p.grid("dbgrdMemRing");
    QStringList titles;
    // Walks the header in visual order, through logicalIndex, so the check covers the order the
    // user sees and the captions that replace the field names.
    for (int v = 0; v < grid->model()->columnCount(); ++v) {
        const int logical = grid->horizontalHeader()->logicalIndex(v);
        if (!grid->isColumnHidden(logical))
            titles << grid->model()->headerData(logical, Qt::Horizontal).toString();
    }
    EXPECT_EQ(titles, (QStringList{"Life Ring Number", "Color", "Sex of bird", "E_Ring Assignment", "Create Date",
                                   "Assign Date", "Last Update"}));
}

TEST(TfrmMember, AddNewAndAddARangeRegisterRings)
{
    TestDatabase t;
    addClub(t);
    MemberPage p(t);
    p.openRingsOf(0);
    p.click("btnNew");
    // A single add keeps the upper number hidden.
    EXPECT_FALSE(p.shown("edtUpRegNum"));
    p.find<QComboBox>("cbbCountryRingCode")->setEditText(QStringLiteral("AU"));
    p.find<QComboBox>("combBYear")->setEditText(QStringLiteral("24"));
    p.type("edtRegLetter", QStringLiteral("abc"));
    // Country AU, year 24, letters ABC and number 5 make the ring number AU24-ABC-0005; the
    // letters are stored uppercase and the number as 5.
    p.type("edtRegNum", QStringLiteral("5"));
    p.find<QComboBox>("cbbSex")->setEditText(QStringLiteral("Hen"));
    // Index 2 is Red, stored as the code RED, while the typed "Hen" is stored as H.
    p.find<QComboBox>("cbbBColour")->setCurrentIndex(2);  // Red
    p.find<QPlainTextEdit>("mmoComment")->setPlainText(QStringLiteral("l'oiseau\nbleu"));
    p.click("btnOK_Ring");
    EXPECT_EQ(p.messages(), QStringList());
    EXPECT_EQ(p.db(QStringLiteral("select LoftNo,PRingNo,RRegLetter,RRegNumber,Sex,ColorType,Comment from ZAVR_PigData")),
              QStringList{QStringLiteral("001|AU24-ABC-0005|ABC|5|H|RED|l'oiseau\nbleu")});
    EXPECT_EQ(p.text("lblRingCnt"), QStringLiteral("001"));

    // "Add a Range" empties the letter and comment fields and shows the upper number.
    p.click("btnNew2");
    EXPECT_TRUE(p.shown("edtUpRegNum"));
    EXPECT_EQ(p.find<QLineEdit>("edtRegLetter")->text(), QString());
    EXPECT_EQ(p.find<QPlainTextEdit>("mmoComment")->toPlainText(), QString());
    p.find<QComboBox>("cbbCountryRingCode")->setEditText(QStringLiteral("NL"));
    p.find<QComboBox>("combBYear")->setEditText(QStringLiteral("25"));
    // The range 0001 to 0010 is inclusive: ten rings, which with the earlier one makes "011".
    p.type("edtRegNum", QStringLiteral("0001"));
    p.type("edtUpRegNum", QStringLiteral("0010"));
    // "Other" stores an empty colour code, so both min and max of ColorType come back empty.
    p.find<QComboBox>("cbbBColour")->setCurrentIndex(0);  // Other
    p.click("btnOK_Ring");
    EXPECT_EQ(p.messages(), QStringList());
    EXPECT_EQ(p.text("lblRingCnt"), QStringLiteral("011"));
    EXPECT_EQ(p.db(QStringLiteral("select count(*), min(PRingNo), max(PRingNo), min(ColorType), max(ColorType) "
                                  "from ZAVR_PigData where RCountry='NL'")),
              QStringList{QStringLiteral("10|NL250001|NL250010||")});
    // The upper number is cleared after the save, and the grid's current row is the last ring
    // written, NL250010.
    EXPECT_EQ(p.find<QLineEdit>("edtUpRegNum")->text(), QString());
    QTableView* grid = p.grid("dbgrdMemRing");
    EXPECT_EQ(p.model("dbgrdMemRing")->value(grid->currentIndex().row(), QStringLiteral("PRingNo")).toString(),
              QStringLiteral("NL250010"));
}

TEST(TfrmMember, BadRangesAndDuplicatesAreRefusedWithoutWriting)
{
    TestDatabase t;
    addClub(t);
    // NL250005 already exists under member 002, inside the range the last case asks for.
    t.run(QStringLiteral("insert into ZAVR_PigData (LoftNo,PRingNo) values ('002','NL250005')"));
    MemberPage p(t);
    p.openRingsOf(0);
    p.click("btnNew2");
    p.find<QComboBox>("cbbCountryRingCode")->setEditText(QStringLiteral("NL"));
    p.find<QComboBox>("combBYear")->setEditText(QStringLiteral("25"));
    const struct {
        const char* lower;
        const char* upper;
        const char* messagePart;
    } cases[] = {
        {"0010", "0009", "must not be below"},
        {"0001", "0300", "at most 256"},
        {"1-", "5", "whole numbers"},
        {"0001", "0010", "NL250005"},
    };
    for (const auto& c : cases) {
        p.type("edtRegNum", QString::fromLatin1(c.lower));
        p.type("edtUpRegNum", QString::fromLatin1(c.upper));
        p.click("btnOK_Ring");
        const QStringList shown = p.messages();
        ASSERT_EQ(shown.size(), 1) << c.messagePart;
        EXPECT_TRUE(shown.first().contains(QString::fromLatin1(c.messagePart))) << shown.first().toStdString();
        // Each refusal writes nothing: the table still holds only the other member's ring, and
        // this member's count stays "000".
        EXPECT_EQ(p.db(QStringLiteral("select count(*) from ZAVR_PigData")), QStringList{QStringLiteral("1")});
        EXPECT_EQ(p.text("lblRingCnt"), QStringLiteral("000"));
    }
}

TEST(TfrmMember, ClickedPigeonIsLoadedAndSaveUpdatesOnlySexColourAndComment)
{
    TestDatabase t;
    addClub(t);
    addPigeons(t);
    MemberPage p(t);
    p.openRingsOf(0);
    p.clickRow("dbgrdMemRing", 1);  // NL250001, colour code missing from the colour list
    // A clicked ring is split back into its parts: country NL, year 25 and number 0001.
    EXPECT_EQ(p.find<QComboBox>("cbbCountryRingCode")->currentText(), QStringLiteral("NL"));
    EXPECT_EQ(p.find<QComboBox>("combBYear")->currentText(), QStringLiteral("25"));
    EXPECT_EQ(p.find<QLineEdit>("edtRegNum")->text(), QStringLiteral("0001"));
    EXPECT_EQ(p.find<QComboBox>("cbbSex")->currentText(), QStringLiteral("Cock"));
    EXPECT_EQ(p.find<QComboBox>("cbbBColour")->currentText(), QStringLiteral("Other"));
    // The parts that make up the ring number are disabled, so a save can change only sex, colour
    // and comment.
    for (const char* key : {"cbbCountryRingCode", "combBYear", "edtRegLetter", "edtRegNum"})
        EXPECT_FALSE(p.find<QWidget>(key)->isEnabled()) << key;
    p.clickRow("dbgrdMemRing", 0);
    EXPECT_EQ(p.find<QComboBox>("cbbSex")->currentText(), QStringLiteral("Hen"));
    EXPECT_EQ(p.find<QComboBox>("cbbBColour")->currentText(), QStringLiteral("Blue"));
    EXPECT_EQ(p.find<QPlainTextEdit>("mmoComment")->toPlainText(), QStringLiteral("calm"));
    p.find<QComboBox>("cbbSex")->setEditText(QString());  // empty sex stores "C"
    p.find<QComboBox>("cbbBColour")->setCurrentIndex(2);
    p.find<QPlainTextEdit>("mmoComment")->setPlainText(QStringLiteral("very calm"));
    p.click("btnOK_Ring");
    // The owner and create date are untouched by the update; the empty sex is stored as C and
    // index 2 as RED.
    EXPECT_EQ(p.db(QStringLiteral("select LoftNo,Sex,ColorType,Comment,CreateDate from ZAVR_PigData where PRingNo='BELG241234567'")),
              QStringList{QStringLiteral("001|C|RED|very calm|2025-04-01 00:00:00")});
    // An update adds no ring, so the count stays "003".
    EXPECT_EQ(p.text("lblRingCnt"), QStringLiteral("003"));

    p.click("btnCan_Ring");  // key fields stay disabled until AddNew
    EXPECT_FALSE(p.find<QWidget>("edtRegNum")->isEnabled());
    // Cancel empties the number field; only "Add New" enables the key fields again.
    EXPECT_EQ(p.find<QLineEdit>("edtRegNum")->text(), QString());
    p.click("btnNew");
    EXPECT_TRUE(p.find<QWidget>("edtRegNum")->isEnabled());
}

TEST(TfrmMember, DeleteRingAsksAndCountsDownToZero)
{
    TestDatabase t;
    addClub(t);
    t.run(QStringLiteral("insert into ZAVR_PigData (LoftNo,PRingNo) values ('001','R1')"));
    MemberPage p(t);
    p.openRingsOf(0);
    Dialogs::setNextAnswer(QMessageBox::No);
    p.chooseFromMenu("dbgrdMemRing", 0, "rgMemRing", "Delete Ring");
    // The ring delete always asks, and answering No keeps the ring and the count.
    EXPECT_EQ(p.messages(), QStringList{QStringLiteral("This will delete the data ?")});
    EXPECT_EQ(p.text("lblRingCnt"), QStringLiteral("001"));
    // The pop-up menu closes after the choice whatever the answer.
    EXPECT_FALSE(p.shown("rgMemRing"));
    Dialogs::setNextAnswer(QMessageBox::Yes);
    p.chooseFromMenu("dbgrdMemRing", 0, "rgMemRing", "Delete Ring");
    // Yes removes the only ring and the count reaches "000".
    EXPECT_EQ(p.text("lblRingCnt"), QStringLiteral("000"));
    EXPECT_EQ(p.db(QStringLiteral("select count(*) from ZAVR_PigData")), QStringList{QStringLiteral("0")});
}

TEST(TfrmMember, RingFormInputLimits)
{
    TestDatabase t;
    addClub(t);
    MemberPage p(t);
    p.openRingsOf(0);
    const struct {
        const char* edit;
        const char* typed;
        const char* kept;
    } cases[] = {
        {"edtRegLetter", "ab1cde", "AB1C"},
        {"edtRegNum", "12a-34567890", "12-3456"},
        {"edtUpRegNum", "1-2x34567890", "1234567"},
    };
    for (const auto& c : cases) {
        p.type(c.edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(p.find<QLineEdit>(c.edit)->text(), QString::fromLatin1(c.kept)) << c.edit;
    }
    auto* country = p.find<QComboBox>("cbbCountryRingCode");
    country->clearEditText();
    // Typed lower case, the country code comes out as the listed "BELG".
    QTest::keyClicks(country->lineEdit(), QStringLiteral("belg"));
    EXPECT_EQ(country->currentText(), QStringLiteral("BELG"));
}

}  // namespace

namespace {

TEST(TfrmMember, ChoosingACountryAppliesItsEntryAids)
{
    TestDatabase t;
    addClub(t);
    writeIni(t, "[Parameter]\nCountryRingCode=BELG,NEHU,GB,AU\n");
    MemberPage p(t);
    p.openRingsOf(0);
    p.click("btnNew");
    auto* country = p.find<QComboBox>("cbbCountryRingCode");
    auto* letters = p.find<QLineEdit>("edtRegLetter");
    auto* number = p.find<QLineEdit>("edtRegNum");
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
    // signal is emitted by hand to run the page's country handling.
    auto choose = [&](const char* code) {
        country->setCurrentIndex(country->findText(QString::fromLatin1(code)));
        emit country->activated(country->currentIndex());
    };

    // BELG fixes the letters to a read-only "-" with a tooltip giving that value, and allows a
    // 7-character number.
    choose("BELG");
    EXPECT_EQ(letters->text(), QStringLiteral("-"));
    EXPECT_TRUE(letters->isReadOnly());
    EXPECT_EQ(letters->toolTip(), QStringLiteral("Field value : '-' "));
    EXPECT_EQ(number->maxLength(), 7);

    // GB frees the letters again and clears them; the field then takes one letter only ("1-ab"
    // keeps A) and both numbers take 5 digits.
    choose("GB");
    EXPECT_FALSE(letters->isReadOnly());
    EXPECT_EQ(letters->text(), QString());
    QTest::keyClicks(letters, QStringLiteral("1-ab"));
    EXPECT_EQ(letters->text(), QStringLiteral("A"));
    QTest::keyClicks(number, QStringLiteral("1234567"));
    EXPECT_EQ(number->text(), QStringLiteral("12345"));
    EXPECT_EQ(p.find<QLineEdit>("edtUpRegNum")->maxLength(), 5);

    // NEHU accepts three letters as typed but reports an error once the field loses the focus; the
    // four letters of "shot" pass.
    choose("NEHU");
    letters->clear();
    QTest::keyClicks(letters, QStringLiteral("abc"));
    EXPECT_EQ(letters->text(), QStringLiteral("ABC"));
    p.messages();
    // A focus event built without a reason carries Qt::OtherFocusReason, which counts as leaving
    // the field.
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(letters, &leave);
    EXPECT_EQ(p.messages(), QStringList{QStringLiteral("Registration Letter Input Error!")});
    // A context menu or another window taking the focus for a while is not leaving the field.
    for (Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
        QFocusEvent away(QEvent::FocusOut, reason);
        QApplication::sendEvent(letters, &away);
        EXPECT_EQ(p.messages(), QStringList()) << reason;
    }
    letters->clear();
    QTest::keyClicks(letters, QStringLiteral("shot"));
    QApplication::sendEvent(letters, &leave);
    EXPECT_EQ(p.messages(), QStringList());

    choose("AU");  // no aid: the form's own limits again
    EXPECT_EQ(letters->toolTip(), QString());
    // Without an aid the letters go back to 4 characters with no tooltip, the number to 7, and
    // mixed letters, digits and hyphens are allowed.
    EXPECT_EQ(letters->maxLength(), 4);
    EXPECT_EQ(number->maxLength(), 7);
    letters->clear();
    QTest::keyClicks(letters, QStringLiteral("x1-z"));
    EXPECT_EQ(letters->text(), QStringLiteral("X1-Z"));
}

TEST(TfrmMember, APigeonLoadedForEditingKeepsItsStoredLetters)
{
    TestDatabase t;
    addClub(t);
    // A stored ring whose two letters and seven-digit number exceed the GB limits of one letter
    // and five digits.
    t.run(QStringLiteral("insert into ZAVR_PigData (LoftNo,PRingNo,RCountry,RYear,RRegLetter,RRegNumber) values "
                         "('001','NL25AB12345678','NL','25','AB','1234567')"));
    MemberPage p(t);
    p.openRingsOf(0);
    p.click("btnNew");
    auto* country = p.find<QComboBox>("cbbCountryRingCode");
    // Makes GB the active country through the edit text, with no list index, so the GB limits are
    // in force when the row is clicked.
    country->setEditText(QStringLiteral("GB"));
    emit country->activated(-1);
    p.clickRow("dbgrdMemRing", 0);
    // A loaded pigeon keeps its stored letters and number whole, not cut to the limits of the
    // country chosen before.
    EXPECT_EQ(p.find<QLineEdit>("edtRegLetter")->text(), QStringLiteral("AB"));
    EXPECT_EQ(p.find<QLineEdit>("edtRegNum")->text(), QStringLiteral("1234567"));
}

TEST(TfrmMember, PrintButtonsPrintTheListsAsTheGridsHoldThem)
{
    TestDatabase t;
    addClub(t);
    addPigeons(t);
    // Clears the shared order and drains any report left over, so the checks see only what this
    // test prints.
    TfrmMember::gridSortOrder().clear();
    takeLastProducedReport();
    MemberPage p(t);
    // Two clicks sort by LoftName descending, and the printed list follows the grid: Carr, Baker,
    // Adams.
    p.clickTitle("dbgrdMem", "LoftName");
    p.clickTitle("dbgrdMem", "LoftName");
    p.click("butPrtMemList");
    std::optional<Report> report = takeLastProducedReport();
    ASSERT_TRUE(report.has_value());
    EXPECT_TRUE(reportTitleText(*report).contains(QStringLiteral("Member List")));
    QStringList names;
    for (const QStringList& row : report->rows)
        names << row.at(0);
    EXPECT_EQ(names, (QStringList{"Carr", "Baker", "Adams"}));

    // In that descending name order row 2 is Adams, whose three pigeons come from addPigeons.
    p.openRingsOf(2);
    p.click("butPrtRingList");
    report = takeLastProducedReport();
    ASSERT_TRUE(report.has_value());
    // The ring list title names the member and his loft number.
    EXPECT_TRUE(reportTitleText(*report).contains(QStringLiteral(" Ring list of Adams( 001 )"))) << qPrintable(reportTitleText(*report));
    EXPECT_EQ(report->rows.size(), 3);
    EXPECT_TRUE(p.messages().isEmpty());
    TfrmMember::gridSortOrder().clear();
}

TEST(TfrmMember, TheActionMenuPrintsTheMembersDistanceCard)
{
    TestDatabase t;
    addClub(t);
    t.run(QStringLiteral("UPDATE ZAVR_ClubData SET DistanceModel = 1"));
    t.run(QStringLiteral("UPDATE ZAVR_LoftData SET LoftLon = 'E003''31:42.10', LoftLat = 'N050''59:12.40' WHERE LoftNo = '001'"));
    t.run(QStringLiteral("UPDATE ZAVR_LiberateSite SET LiberLon = 'E002''59:50', LiberLat = 'N049''34:50' WHERE LiberCode = 'A1'"));
    t.run(QStringLiteral("INSERT INTO ZAVR_LoftLibPointDist (LiberCode, LoftNo, Miles, Yards) VALUES ('A1', '001', 160, 160526)"));
    takeLastProducedReport();
    TfrmMember::gridSortOrder().clear();
    MemberPage p(t);
    QStringList items;
    // Lists the texts of the member menu's radio buttons; "Distance Card" is the last item.
    for (const QRadioButton* b : p.find<QGroupBox>("rgMem")->findChildren<QRadioButton*>())
        items << b->text();
    EXPECT_EQ(items.last(), QStringLiteral("Distance Card"));

    // Row 0 is Adams (001), who has coordinates and a stored distance to A1.
    p.chooseFromMenu("dbgrdMem", 0, "rgMem", "Distance Card");
    const std::optional<Report> report = takeLastProducedReport();
    ASSERT_TRUE(report.has_value());
    const QString title = reportTitleText(*report);
    EXPECT_TRUE(title.contains(QStringLiteral("Distance card of Adams ( 001 )"))) << qPrintable(title);
    EXPECT_TRUE(title.contains(QStringLiteral("Loft: E003'31:42.10  N050'59:12.40"))) << qPrintable(title);
    EXPECT_TRUE(title.contains(QStringLiteral("measured for the club by the WGS84 ellipsoid"))) << qPrintable(title);
    // One row for each liberation site in the club, A1 and B2.
    ASSERT_EQ(report->rows.size(), 2);
    // Arras (placed at Noyon): 160,526 m by the club formula, as stored; 160,934.87 m on the
    // ellipsoid (Vincenty). Bapaume has no coordinates and the member no row for it.
    EXPECT_EQ(report->rows.at(0), (QStringList{"Arras", "A1", "E002'59:50", "N049'34:50", "160,526", "160,526", "160,934", "+408"}));
    // Without coordinates or a stored distance the coordinate and first distance cells stay empty
    // and the others show 0.
    EXPECT_EQ(report->rows.at(1), (QStringList{"Bapaume", "B2", "", "", "", "0", "0", "0"}));
    EXPECT_TRUE(p.messages().isEmpty());
}

// --- what a new user ran into -------------------------------------------------------------------

TEST(TfrmMember, AddNewUnderATakenLoftNumberAsksBeforeReplacingThatMember)
{
    TestDatabase t;
    addClub(t);
    // Street and notes on Adams show whether a replacement keeps old values.
    t.run(QStringLiteral("update ZAVR_LoftData set Street='Old Street 1', Notes='keep me' where LoftNo='001'"));
    MemberPage p(t);
    p.click("btnMemNew");
    p.type("edtSeriesNo", QStringLiteral("001"));
    p.type("edtName", QStringLiteral("Dup Person"));
    p.click("btnOK");  // No by default
    // Saving a new member under a taken number names the current owner and asks; with the default
    // No nothing changes and the form stays open.
    EXPECT_EQ(p.messages(), QStringList{QStringLiteral("Loft 001 already belongs to Adams . Replace its details?")});
    EXPECT_EQ(p.db(QStringLiteral("select LoftName,Street,Notes from ZAVR_LoftData where LoftNo='001'")),
              QStringList{QStringLiteral("Adams|Old Street 1|keep me")});
    EXPECT_TRUE(p.shown("pnlNewMember"));

    // Yes replaces the whole row: the fields left empty in the form (street, notes) are emptied,
    // not merged.
    Dialogs::setNextAnswer(QMessageBox::Yes);
    p.click("btnOK");
    EXPECT_EQ(p.messages().size(), 1);
    EXPECT_EQ(p.db(QStringLiteral("select LoftName,Street,Notes from ZAVR_LoftData where LoftNo='001'")),
              QStringList{QStringLiteral("Dup Person||")});
    // Replacing a member adds no row, so the count stays "003".
    EXPECT_EQ(p.text("lblMemCnt"), QStringLiteral("003"));

    p.chooseFromMenu("dbgrdMem", 1, "rgMem", "Edit Member");  // editing a member asks nothing
    p.type("edtName", QStringLiteral("Baker Two"));
    p.click("btnOK");
    EXPECT_EQ(p.messages(), QStringList());
    EXPECT_EQ(p.db(QStringLiteral("select LoftName from ZAVR_LoftData where LoftNo='002'")), QStringList{QStringLiteral("Baker Two")});
}

TEST(TfrmMember, RingSavesThatWouldChangeAnotherMembersPigeonOrStoreAnEmptyNumberAreRefused)
{
    TestDatabase t;
    addClub(t);
    addPigeons(t);
    writeIni(t, "[Parameter]\nCountryRingCode=NL,GB\n");
    MemberPage p(t);
    // A snapshot of every pigeon's ring, sex and comment, compared at the end to show that no
    // refused save changed anything.
    const QString before = p.db(QStringLiteral("select group_concat(PRingNo||Sex||ifnull(Comment,''), ',') from ZAVR_PigData")).join(QString());

    p.openRingsOf(1);  // Baker
    p.click("btnNew");
    auto* country = p.find<QComboBox>("cbbCountryRingCode");
    const struct {
        const char* country;
        const char* letters;
        const char* number;
        const char* message;
    } cases[] = {
        {"NL", "", "0001", "The ring number NL250001 belongs to Adams (loft 001): it is not saved for this member."},
        {"NL", "", "", "The Registration Number is empty: nothing is saved."},
        {"GB", "", "12345", "The Registration Letter is empty: a GB ring number needs one. Nothing is saved."},
    };
    for (const auto& c : cases) {
        country->setCurrentIndex(country->findText(QString::fromLatin1(c.country)));
        emit country->activated(country->currentIndex());
        p.find<QComboBox>("combBYear")->setEditText(QStringLiteral("25"));
        p.type("edtRegLetter", QString::fromLatin1(c.letters));
        p.type("edtRegNum", QString::fromLatin1(c.number));
        p.find<QPlainTextEdit>("mmoComment")->setPlainText(QStringLiteral("changed"));
        p.click("btnOK_Ring");
        // Each case is refused with exactly its own message.
        EXPECT_EQ(p.messages(), QStringList{QString::fromLatin1(c.message)});
    }

    // A pigeon clicked, "Cancel" (the number emptied), "Save".
    p.openRingsOf(0);
    p.clickRow("dbgrdMemRing", 2);  // GB23A12345
    p.click("btnCan_Ring");
    p.click("btnOK_Ring");
    // After Cancel has emptied the number, saving the loaded pigeon is refused as an empty number
    // instead of updating it.
    EXPECT_EQ(p.messages(), QStringList{QStringLiteral("The Registration Number is empty: nothing is saved.")});
    EXPECT_EQ(p.db(QStringLiteral("select group_concat(PRingNo||Sex||ifnull(Comment,''), ',') from ZAVR_PigData")).join(QString()),
              before);
}

TEST(TfrmMember, TypedCoordinatesMustBeAPlaceOnEarthButStoredOnesLoadAndSaveUntouched)
{
    TestDatabase t;
    addClub(t);
    // Stored coordinates that are not places on Earth, to show that loading and saving leave them
    // untouched.
    t.run(QStringLiteral("update ZAVR_LoftData set LoftLon='E999''99:99.99', LoftLat='N099''00:00.00' where LoftNo='002'"));
    MemberPage p(t);
    p.click("btnMemNew");
    p.type("edtSeriesNo", QStringLiteral("009"));
    p.type("edtName", QStringLiteral("New"));
    auto* lon = p.find<QLineEdit>("medtLoftLon");
    auto* lat = p.find<QLineEdit>("medtLoftLat");
    // The digits fill the mask as E180'00:00.01, one hundredth of a second over 180 degrees.
    QTest::keyClicks(lon, QStringLiteral("e180000001"));
    p.click("btnOK");
    EXPECT_EQ(p.messages(), QStringList{QStringLiteral("Lontitude \"E180'00:00.01\": a longitude may not be over 180 degrees.")});
    // A refused coordinate gets the focus so it can be corrected at once.
    EXPECT_EQ(p.page.focusWidget(), lon);
    lon->clear();
    // Exactly 180 degrees passes; the latitude N024'60:00.00 then fails because 60 minutes is not
    // below 60.
    QTest::keyClicks(lon, QStringLiteral("e180000000"));
    QTest::keyClicks(lat, QStringLiteral("n024600000"));
    p.click("btnOK");
    EXPECT_EQ(p.messages(), QStringList{QStringLiteral("Latitude \"N024'60:00.00\": the minutes must be below 60.")});
    EXPECT_EQ(p.page.focusWidget(), lat);
    // Neither refusal wrote the new member.
    EXPECT_EQ(p.db(QStringLiteral("select count(*) from ZAVR_LoftData where LoftNo='009'")), QStringList{QStringLiteral("0")});
    p.click("btnCancel");

    p.chooseFromMenu("dbgrdMem", 1, "rgMem", "Edit Member");
    // The impossible stored longitude is loaded as it is.
    EXPECT_EQ(lon->text(), QStringLiteral("E999'99:99.99"));
    p.type("edtName", QStringLiteral("Baker Moved"));
    p.click("btnOK");
    EXPECT_EQ(p.messages(), QStringList());
    // Saving an edit that did not touch the coordinates stores them back unchanged, with no check
    // applied.
    EXPECT_EQ(p.db(QStringLiteral("select LoftName,LoftLon,LoftLat from ZAVR_LoftData where LoftNo='002'")),
              QStringList{QStringLiteral("Baker Moved|E999'99:99.99|N099'00:00.00")});
}

TEST(TfrmMember, TextFieldsTakeAtMostTheirColumnsWidthAsTyped)
{
    TestDatabase t;
    addClub(t);
    MemberPage p(t);
    p.click("btnMemNew");
    p.click("btnCancel");
    p.openRingsOf(0);
    // Opens the member form, the ring list and the feather colour add action in turn, reaching
    // every field listed below.
    p.action("pmFeatherColor", "AAdd1")->trigger();
    const struct {
        const char* edit;
        int width;
    } fields[] = {
        {"edtName", 30}, {"edtStreet", 50}, {"edtToneCity", 30}, {"edtPostCode", 10}, {"edtPhone", 15},
        {"edtClockNo", 10}, {"edtMemName", 30}, {"edtColorCode", 4}, {"edtColorName", 20},
    };
    // Sixty characters exceed every width in the table, so each field must stop at exactly its
    // column width.
    const QString typed(60, QLatin1Char('7'));
    for (const auto& f : fields) {
        p.type(f.edit, typed);
        EXPECT_EQ(p.find<QLineEdit>(f.edit)->text().size(), f.width) << f.edit;
    }
}

TEST(TfrmMember, StoredTextLongerThanTheFieldTakesIsShownAndSavedWhole)
{
    TestDatabase t;
    addClub(t);
    // 15 characters for the database, 30 UTF-16 units for the field.
    const QString phone = QString::fromUcs4(U"\U0001F426").repeated(15);
    // The phone is bound as a parameter to store the 15 non-BMP characters as they are.
    t.run(QStringLiteral("update ZAVR_LoftData set PhoneNo=? where LoftNo='001'"), {phone});
    MemberPage p(t);
    p.chooseFromMenu("dbgrdMem", 0, "rgMem", "Edit Member");
    // The field shows all 30 UTF-16 units even though typing is limited to 15.
    EXPECT_EQ(p.find<QLineEdit>("edtPhone")->text(), phone);
    p.click("btnOK");
    EXPECT_EQ(p.messages(), QStringList());
    // Saving unedited writes the phone back whole, with no length message.
    EXPECT_EQ(p.db(QStringLiteral("select PhoneNo from ZAVR_LoftData where LoftNo='001'")), QStringList{phone});
}

TEST(TfrmMember, ThePageShowsItsPictureOnTheLeft)
{
    TestDatabase t;
    // No club data is added: the picture does not depend on it.
    MemberPage p(t);
    auto* picture = p.find<PagePicture>("Image4");
    EXPECT_TRUE(picture->isVisible());
    EXPECT_GE(picture->width(), 80);
    EXPECT_GE(picture->height(), 400);
    // Most of the strip is drawn, in more than a couple of colours.
    const QImage shot = picture->grab().toImage();
    // The page's own colour is sampled near its bottom-left corner as the background to compare
    // against.
    const QRgb background = p.page.grab().toImage().pixel(1, p.page.height() - 2);
    int drawn = 0;
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            drawn += shot.pixel(x, y) != background ? 1 : 0;
            colours.insert(shot.pixel(x, y));
        }
    // More than half of the picture's pixels must differ from that background, and it must use
    // over 20 distinct colours.
    EXPECT_GT(drawn, shot.width() * shot.height() / 2);
    EXPECT_GT(colours.size(), 20);
}

TEST(TfrmMember, FormsKeepStillAndLetTheKeyboardThrough)
{
    TestDatabase t;
    addClub(t);
    MemberPage p(t);
    p.click("btnMemNew");
    auto* notes = p.find<QPlainTextEdit>("mmoNote");
    notes->setFocus();
    QTest::keyClick(notes, Qt::Key_Tab);  // Tab leaves the notes
    EXPECT_NE(p.page.focusWidget(), notes);
    // The Tab did not go into the notes as text.
    EXPECT_EQ(notes->toPlainText(), QString());
    p.click("btnCancel");

    p.openRingsOf(0);
    auto* year = p.find<QComboBox>("combBYear");
    QApplication::setActiveWindow(&p.page);  // completion works in the field that has the focus
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p.page));
    year->setFocus();
    year->clearEditText();
    // A single "2" stays as typed instead of being completed to a listed year.
    QTest::keyClicks(year->lineEdit(), QStringLiteral("2"));
    EXPECT_EQ(year->currentText(), QStringLiteral("2"));  // not completed to a listed year

    // "Add a Range" shows the upper number in the place kept for it.
    const auto places = [&p] {
        QList<QRect> out;
        for (const char* name : {"dbgrdMemRing", "cbbSex", "mmoComment", "lblSex", "btnOK_Ring"})
            out << p.find<QWidget>(name)->geometry();
        return out;
    };
    p.click("btnNew");
    // Geometry of the grid and the ring form's widgets in single-add mode.
    const QList<QRect> single = places();
    p.click("btnNew2");
    EXPECT_TRUE(p.shown("edtUpRegNum"));
    // Showing the upper number in range mode moves none of them.
    EXPECT_EQ(places(), single);
}

TEST(TfrmMember, TheLoftNameListShowsItsFirstItemWhole)
{
    TestDatabase t;
    addClub(t);
    MemberPage p(t);
    auto* names = p.find<QComboBox>("combLoftName");
    // Opens the name list's pop-up to measure where its first item is drawn.
    names->showPopup();
    QAbstractItemView* list = names->view();
    ASSERT_TRUE(list->isVisible());
    const QRect first = list->visualRect(list->model()->index(0, 0));
    const QRect seen = list->viewport()->rect();
    // The first item lies wholly inside the list's visible area.
    EXPECT_TRUE(seen.contains(first)) << first.top() << " " << first.bottom() << " in " << seen.top() << " " << seen.bottom();
    // It is at least one text line high and as wide as its text.
    EXPECT_GE(first.height(), list->fontMetrics().height());
    EXPECT_GE(first.width(), list->fontMetrics().horizontalAdvance(names->itemText(0)));
    // The list opens below the field, not over it.
    EXPECT_GE(list->mapToGlobal(first.topLeft()).y(), names->mapToGlobal(QPoint(0, names->height())).y());
    // Closes the pop-up so it does not outlive the test.
    names->hidePopup();
}

TEST(TfrmMember, SortedColumnsShowTheirArrowUntilTheListIsReadAgain)
{
    TestDatabase t;
    addClub(t);
    TfrmMember::gridSortOrder().clear();
    MemberPage p(t);
    const QHeaderView* header = p.grid("dbgrdMem")->horizontalHeader();
    const int loftNo = p.model("dbgrdMem")->fieldIndex(QStringLiteral("LoftNo"));
    const int loftName = p.model("dbgrdMem")->fieldIndex(QStringLiteral("LoftName"));
    // The header shows sort indicators, but no column has one before any title is clicked.
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), -1);
    const struct {
        const char* field;
        int section;
        Qt::SortOrder order;
    } clicks[] = {{"LoftNo", loftNo, Qt::AscendingOrder}, {"LoftNo", loftNo, Qt::DescendingOrder},
                  {"LoftName", loftName, Qt::AscendingOrder}};
    for (const auto& c : clicks) {
        p.clickTitle("dbgrdMem", c.field);
        EXPECT_EQ(header->sortIndicatorSection(), c.section) << c.field;
        EXPECT_EQ(header->sortIndicatorOrder(), c.order) << c.field;
    }
    p.chooseFromMenu("dbgrdMem", 0, "rgMem", "Delete Member");  // read again: the statement's order
    // Reading the list again after the delete drops the arrow, since the rows are back in the
    // statement's order.
    EXPECT_EQ(header->sortIndicatorSection(), -1);
    // Clears the static order so later tests start unsorted.
    TfrmMember::gridSortOrder().clear();
}

}  // namespace
