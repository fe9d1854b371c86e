// The Member page's clock list, spreadsheet tools and colour list, driven as a user would.
#include "MemberPage.h"
#include "PigeonSpreadsheet.h"
#include "PortScan.h"
#include "SimulatedBench.h"
#include "SpreadsheetReader.h"

#include <QComboBox>

namespace {

// --- loft clocks --------------------------------------------------------------------------------

QStringList visibleTitles(QTableView* grid)
{
    QStringList titles;
    // Walks the header's visual positions rather than the model's columns, so titles come back in
    // on-screen order even after columns are moved; logicalIndex maps each position to the model
    // column whose hidden flag and title are then read.
    for (int v = 0; v < grid->model()->columnCount(); ++v) {
        const int logical = grid->horizontalHeader()->logicalIndex(v);
        if (!grid->isColumnHidden(logical))
            titles << grid->model()->headerData(logical, Qt::Horizontal).toString();
    }
    return titles;
}

// Row 0 of the member list is Adams (no clocks), row 2 Carr (clocks K1 and K2).
void openClocksOf(MemberPage& p, int row)
{
    // Selects that row of the member grid before choosing "Member Clocks" from the rgMem menu, so
    // the clock list that opens belongs to the selected row's member.
    p.chooseFromMenu("dbgrdMem", row, "rgMem", "Member Clocks");
}

TEST(MemberClocks, MemberClocksShowsTheClockListWithoutTheAddBox)
{
    TestDatabase t;
    addClub(t);
    // Only K1 gets a sync date and status, so the expected columns below differ between the two
    // clocks: K1 shows this date and 1, K2 an empty date and 0.
    t.run(QStringLiteral("update ZAVR_LoftClocks set LastSynchDate='2025-04-03 10:00:00', SynchStat=1 where ClockID='K1'"));
    MemberPage p(t);
    openClocksOf(p, 2);
    EXPECT_TRUE(p.shown("pnlClockList"));
    EXPECT_FALSE(p.shown("pnlMem"));
    EXPECT_FALSE(p.shown("pnlClockNew"));
    EXPECT_EQ(p.text("lblTitle"), QStringLiteral("Member"));  // the page's title stays
    EXPECT_EQ(p.text("lblClockListTitle"), QStringLiteral("Carr's Clock List"));
    EXPECT_EQ(p.text("lblClockListSum"), QStringLiteral("Number of clocks 2"));
    // The second title ends with a space and the comparison is exact, so that trailing space is
    // part of what is checked.
    EXPECT_EQ(visibleTitles(p.grid("dbgrdClockList")),
              (QStringList{"Serial Number", "Date last synchronized ", "Sync. required"}));
    EXPECT_EQ(p.column("dbgrdClockList", "ClockID"), (QStringList{"K1", "K2"}));
    // The stored '2025-04-03 10:00:00' is expected back with slashes as '2025/04/03 10:00:00'; the
    // empty string is K2's missing date.
    EXPECT_EQ(p.column("dbgrdClockList", "LastSynchDate"), (QStringList{"2025/04/03 10:00:00", ""}));
    EXPECT_EQ(p.column("dbgrdClockList", "SynchStat"), (QStringList{"1", "0"}));
    // Checks the query model as well as the grid text, so both rows are in the dataset itself and
    // not only drawn.
    EXPECT_EQ(p.page.adoqClockList()->rowCount(), 2);
}

TEST(MemberClocks, SaveRegistersTheClockAndTheMemberListCountsIt)
{
    TestDatabase t;
    addClub(t);
    MemberPage p(t);
    openClocksOf(p, 0);
    EXPECT_EQ(p.text("lblClockListSum"), QStringLiteral("Number of clocks 0"));
    p.click("btnClockNew");
    EXPECT_TRUE(p.shown("pnlClockNew"));
    // Opening the box puts the cursor in the serial-number field.
    EXPECT_EQ(p.page.focusWidget(), p.find<QLineEdit>("edtClockNo"));
    p.type("edtClockNo", QStringLiteral("12345678"));
    p.type("edtMemName", QStringLiteral("Baker"));  // must be a member's name; does not choose the member
    p.click("btnClockOK");
    EXPECT_EQ(p.messages(), QStringList());
    // The clock is stored under loft 001, the loft of the member whose list is open, not under the
    // name typed in edtMemName.
    EXPECT_EQ(p.db(QStringLiteral("select LoftNo,ClockID from ZAVR_LoftClocks where ClockID='12345678'")),
              QStringList{QStringLiteral("001|12345678")});
    EXPECT_EQ(p.text("lblClockListSum"), QStringLiteral("Number of clocks 1"));
    EXPECT_EQ(p.column("dbgrdClockList", "ClockID"), QStringList{QStringLiteral("12345678")});
    EXPECT_FALSE(p.shown("pnlClockNew"));
    // The member grid's clock counts are read again after the save: Adams goes from 0 to 1, Carr
    // keeps 2.
    EXPECT_EQ(p.column("dbgrdMem", "clockCnt"), (QStringList{"1", "0", "2"}));

    p.click("btnClockNew");  // the fields keep their text
    EXPECT_EQ(p.find<QLineEdit>("edtClockNo")->text(), QStringLiteral("12345678"));
    p.click("btnClockCan");
    EXPECT_FALSE(p.shown("pnlClockNew"));
    EXPECT_TRUE(p.shown("pnlClockList"));
}

TEST(MemberClocks, SaveRefusesADuplicateAndAnUnknownNameAndShowsADatabaseError)
{
    TestDatabase t;
    addClub(t);
    MemberPage p(t);
    openClocksOf(p, 2);
    // Each case fills the box, presses OK and expects exactly one message and no new row; boxStays
    // records whether the box is still open after the refusal.
    const struct {
        const char* clockNo;
        const char* memberName;
        const char* message;
        bool boxStays;
    } cases[] = {
        {"K1", "Carr", "Carr's Clock serial number K1 duplicate !", false},
        {"K3", "carr", "carr not find in Member data !", true},
    };
    // The lower-case "carr" is refused while "Carr" later reaches the insert, so the name has to
    // match in case as well as letters.
    for (const auto& c : cases) {
        p.click("btnClockNew");
        p.type("edtClockNo", QString::fromLatin1(c.clockNo));
        p.type("edtMemName", QString::fromLatin1(c.memberName));
        p.click("btnClockOK");
        EXPECT_EQ(p.messages(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(p.shown("pnlClockNew"), c.boxStays) << c.clockNo;
        // The table still holds only K1 and K2 after each refusal.
        EXPECT_EQ(p.db(QStringLiteral("select count(*) from ZAVR_LoftClocks")), QStringList{QStringLiteral("2")});
    }

    // From here every insert into the clock table aborts inside the database with this text.
    t.run(QStringLiteral("create trigger refuse before insert on ZAVR_LoftClocks begin select raise(abort, 'disk is full'); end"));
    // The unknown-name case left the box open with K3 in the serial field, so only the name has to
    // change for the save to reach the insert.
    p.type("edtMemName", QStringLiteral("Carr"));
    p.click("btnClockOK");
    const QStringList shown = p.messages();
    ASSERT_EQ(shown.size(), 1);
    // The database's own error text is passed through inside the one message shown.
    EXPECT_TRUE(shown.first().contains(QStringLiteral("disk is full"))) << shown.first().toStdString();
    // After the failed insert the count and the grid are unchanged.
    EXPECT_EQ(p.text("lblClockListSum"), QStringLiteral("Number of clocks 2"));
    EXPECT_EQ(p.column("dbgrdClockList", "ClockID"), (QStringList{"K1", "K2"}));
}

TEST(MemberClocks, DeleteAsksAndTheMenuKeepsItsChoiceUntilTheNextClick)
{
    TestDatabase t;
    addClub(t);
    MemberPage p(t);
    openClocksOf(p, 2);
    p.click("btnClockNew");
    // The next question is answered No without a real dialog; the question text is still recorded
    // as a message.
    Dialogs::setNextAnswer(QMessageBox::No);
    p.chooseFromMenu("dbgrdClockList", 0, "rgClockList", "Delete");
    EXPECT_EQ(p.messages(), QStringList{QStringLiteral("This will delete the data ?")});
    EXPECT_EQ(p.text("lblClockListSum"), QStringLiteral("Number of clocks 2"));
    EXPECT_FALSE(p.shown("pnlClockNew"));  // hidden either way
    auto* menu = p.find<QGroupBox>("rgClockList");
    // After the answer the menu stays visible with its first choice checked; only the next row
    // click clears both.
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->findChild<QRadioButton*>()->isChecked());
    p.clickRow("dbgrdClockList", 1);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(menu->findChild<QRadioButton*>()->isChecked());

    Dialogs::setNextAnswer(QMessageBox::Yes);
    // Answering Yes deletes the clock of row 1, K2.
    p.chooseFromMenu("dbgrdClockList", 1, "rgClockList", "Delete");
    // The one message is the question itself; a successful delete adds nothing more.
    EXPECT_EQ(p.messages().size(), 1);
    EXPECT_EQ(p.db(QStringLiteral("select ClockID from ZAVR_LoftClocks")), QStringList{QStringLiteral("K1")});
    EXPECT_EQ(p.text("lblClockListSum"), QStringLiteral("Number of clocks 1"));
    EXPECT_EQ(p.column("dbgrdClockList", "ClockID"), QStringList{QStringLiteral("K1")});
    // Carr's count drops from 2 to 1 in the member grid, Adams still shows 0.
    EXPECT_EQ(p.column("dbgrdMem", "clockCnt"), (QStringList{"0", "0", "1"}));
}

TEST(MemberClocks, DiscoverFillsTheSerialNumberAndFreesThePortEvenAfterAFailure)
{
    TestDatabase t;
    addClub(t);
    // The club identity the page compares a clock's identity against.
    writeIni(t, "[Parameter]\nSysID=CLUB\n");
    SimulatedBench bench(t.path() + QStringLiteral("/bench.json"));
    // The clock is known to the bench but on no port yet, and carries another club's identity.
    bench.addClock(QStringLiteral("987654321"), QStringLiteral("OTHER"));
    MemberPage p(t);
    openClocksOf(p, 0);
    p.click("btnClockNew");
    p.type("edtClockNo", QStringLiteral("typed"));
    p.type("edtMemName", QStringLiteral("someone"));
    const auto fields = [&p] {
        return QStringList{p.find<QLineEdit>("edtClockNo")->text(), p.find<QLineEdit>("edtMemName")->text()};
    };
    // The clock is asked on the device thread: the answer comes once the port has settled.
    const auto discover = [&p] {
        p.click("btnDiscover");
        // The button is disabled while a question is out, so a second click cannot start another.
        EXPECT_FALSE(p.find<QPushButton>("btnDiscover")->isEnabled());  // one question at a time
        // Waits up to 5000 ms for the device thread to answer and the button to come back.
        ASSERT_TRUE(QTest::qWaitFor([&p] { return p.find<QPushButton>("btnDiscover")->isEnabled(); }, 5000));
    };

    discover();  // no clock on any port
    // With no clock on any port the page reports ComPortNotActive and leaves both fields as typed.
    EXPECT_EQ(p.messages(), QStringList{QString::fromLatin1(ComPortNotActive)});
    EXPECT_EQ(fields(), (QStringList{"typed", "someone"}));

    // Puts the clock on port 2.
    bench.connectClock(2, QStringLiteral("987654321"));
    discover();  // a clock of another club refuses the connection: nothing is said
    EXPECT_EQ(p.messages(), QStringList());
    EXPECT_EQ(fields(), (QStringList{"typed", "someone"}));

    // The clock now carries the same identity as SysID, so this time it is accepted.
    bench.setClockIdentity(QStringLiteral("987654321"), QStringLiteral("CLUB"));
    discover();  // the port was given back each time
    EXPECT_EQ(p.messages(), QStringList());
    // The serial number replaces the typed text and the name field becomes Adams, the member whose
    // list is open.
    EXPECT_EQ(fields(), (QStringList{"987654321", "Adams"}));
    // Saving then stores the discovered serial under Adams's loft 001.
    p.click("btnClockOK");
    EXPECT_EQ(p.db(QStringLiteral("select LoftNo,ClockID from ZAVR_LoftClocks where LoftNo='001'")),
              QStringList{QStringLiteral("001|987654321")});
}

// --- spreadsheets -------------------------------------------------------------------------------

// Chooses a csv file of the header and these rows in the import dialog and presses "Spreadsheet
// Import".
void importRows(MemberPage& p, const QByteArray& rows)
{
    // Truncate replaces any earlier file of the same name, so each call imports only these rows.
    const QString path = p.t.path() + QStringLiteral("/pigeons.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The header is always the sheet's row 1, so the first data row is row 2.
    file.write("LoftNo,RCountry,RYear,RRegLetter,RRegNumber,Sex,ColorType\n" + rows);
    file.close();
    // The next file dialog answers with this path instead of waiting for a user.
    Dialogs::setNextFileName(path);
    p.click("btnPigImport");
}

TEST(MemberSpreadsheets, ImportReadsTheChosenFileAndRefreshesTheRingList)
{
    TestDatabase t;
    addClub(t);
    MemberPage p(t);
    p.openRingsOf(0);
    // No file name is queued, so the dialog comes back empty and the page does nothing.
    p.click("btnPigImport");  // cancelled: nothing happens
    // The dialog was given PigeonImportFilter converted to Qt's filter form.
    EXPECT_EQ(Dialogs::lastFileFilter(), Dialogs::toQtFilter(QString::fromLatin1(PigeonImportFilter)));
    EXPECT_EQ(p.messages(), QStringList());

    importRows(p, "001,BELG,24,A,0012,Hen,BLU\n"
                  "002,NL,25,,0098,Cock,RED\n");
    EXPECT_EQ(p.messages(), QStringList());
    // The ring number joins country, year, letter and number: BELG+24+A+0012 gives BELG24A0012,
    // and an empty letter gives NL250098; Hen and Cock become H and C.
    EXPECT_EQ(p.db(QStringLiteral("select LoftNo,PRingNo,Sex,ColorType from ZAVR_PigData order by PRingNo")),
              (QStringList{"001|BELG24A0012|H|BLU", "002|NL250098|C|RED"}));
    // Adams's loft now has one pigeon, shown as a three-digit count.
    EXPECT_EQ(p.text("lblRingCnt"), QStringLiteral("001"));
    // Only loft 001's pigeon is listed; the loft 002 row belongs to another member.
    EXPECT_EQ(p.column("dbgrdMemRing", "PRingNo"), QStringList{QStringLiteral("BELG24A0012")});
}

TEST(MemberSpreadsheets, ARefusedRowIsShownAndNothingIsImported)
{
    TestDatabase t;
    addClub(t);
    // The second sheet row will build the same ring number NL250098, which this row already holds.
    t.run(QStringLiteral("insert into ZAVR_PigData (LoftNo,PRingNo) values ('002','NL250098')"));
    MemberPage p(t);
    p.openRingsOf(0);
    importRows(p, "001,BELG,24,A,0012,Hen,BLU\n"
                  "001,NL,25,,0098,Cock,RED\n");
    const QStringList shown = p.messages();
    ASSERT_EQ(shown.size(), 1);
    // Header is row 1 and the clashing line is the second data row, so the message names row 3.
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Import stopped at row 3 of the sheet"))) << shown.first().toStdString();
    // Only the row inserted above remains: the first sheet row, though valid, was not kept either.
    EXPECT_EQ(p.db(QStringLiteral("select count(*) from ZAVR_PigData")), QStringList{QStringLiteral("1")});
    // With nothing imported Adams's count stays 000.
    EXPECT_EQ(p.text("lblRingCnt"), QStringLiteral("000"));
}

TEST(MemberSpreadsheets, ExportWritesTheSelectedMembersPigeonsUnderAnXlsxName)
{
    TestDatabase t;
    addClub(t);
    addPigeons(t);
    MemberPage p(t);
    p.openRingsOf(0);
    // The name has no extension; the test expects the file under the same name with .xlsx added.
    Dialogs::setNextFileName(t.path() + QStringLiteral("/adams"));
    p.click("btnPigExport");
    EXPECT_EQ(p.messages(), QStringList());
    EXPECT_EQ(Dialogs::lastFileFilter(), Dialogs::toQtFilter(QString::fromLatin1(PigeonExportFilter)));
    const QList<QVariantList> sheet = readFirstSheet(t.path() + QStringLiteral("/adams.xlsx"));
    ASSERT_EQ(sheet.size(), 4);  // the header and Adams's three pigeons
    QStringList rings;
    // Column 7 of each data row holds the ring number; value() gives an empty variant if a row is
    // shorter.
    for (qsizetype r = 1; r < sheet.size(); ++r)
        rings << sheet.at(r).value(7).toString();
    EXPECT_EQ(rings, (QStringList{"BELG241234567", "GB23A12345", "NL250001"}));
    EXPECT_EQ(sheet.at(2).value(4).toString(), QStringLiteral("12345"));
}

// --- colour list --------------------------------------------------------------------------------

QStringList items(QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

TEST(MemberColours, TheColourFieldsMenuOffersAddDeleteAndExit)
{
    TestDatabase t;
    addClub(t);
    MemberPage p(t);
    p.openRingsOf(0);
    auto* menu = p.find<QMenu>("pmFeatherColor");
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << a->objectName() + QLatin1Char(' ') + a->text();
    EXPECT_EQ(texts, (QStringList{"AAdd1 &A Add", "DDelete1 &D Delete", "Eexit1 &E exit"}));
    QLineEdit* colourText = p.find<QComboBox>("cbbBColour")->lineEdit();
    // Emitting the line edit's signal directly acts as a right click in the field; the page
    // answers it by showing the menu.
    emit colourText->customContextMenuRequested(QPoint(5, 5));  // a right click in the field
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    // Showing the menu alone does not open the colour box.
    EXPECT_FALSE(p.shown("grpBirdColor"));
}

TEST(MemberColours, AddSavesTheColourAndRebuildsTheListWithoutOther)
{
    TestDatabase t;
    addClub(t);
    // GRZ is not yet in the colour table, so this pigeon's colour is shown as Other.
    t.run(QStringLiteral("insert into ZAVR_PigData (LoftNo,PRingNo,ColorType) values ('001','R1','GRZ')"));
    MemberPage p(t);
    p.openRingsOf(0);
    EXPECT_EQ(p.column("dbgrdMemRing", "ColorType"), QStringList{QStringLiteral("Other")});
    // Typed so that the next check proves Add empties the code field.
    p.type("edtColorCode", QStringLiteral("old"));
    p.action("pmFeatherColor", "AAdd1")->trigger();
    EXPECT_TRUE(p.shown("grpBirdColor"));
    EXPECT_EQ(p.find<QLineEdit>("edtColorCode")->text(), QString());
    EXPECT_EQ(p.page.focusWidget(), p.find<QLineEdit>("edtColorCode"));
    p.type("edtColorCode", QStringLiteral("GRZ"));
    p.type("edtColorName", QStringLiteral("Grizzle"));
    p.click("btnFColorSave");
    EXPECT_EQ(p.messages(), QStringList());
    EXPECT_FALSE(p.shown("grpBirdColor"));
    EXPECT_EQ(p.db(QStringLiteral("select ColorType,FeathColor from ZAVR_FeatherColor where ColorType='GRZ'")),
              QStringList{QStringLiteral("GRZ|Grizzle")});
    // The rebuilt list holds the stored colour names only, with no Other entry.
    EXPECT_EQ(items(p.find<QComboBox>("cbbBColour")), (QStringList{"Blue", "Red", "Grizzle"}));
    EXPECT_EQ(p.column("dbgrdMemRing", "ColorType"), QStringList{QStringLiteral("Grizzle")});  // names read again

    p.action("pmFeatherColor", "AAdd1")->trigger();  // a code in use: the box stays open
    p.type("edtColorCode", QStringLiteral("BLU"));
    p.type("edtColorName", QStringLiteral("Azure"));
    p.click("btnFColorSave");
    // A code already in the table is refused, and the message names the colour that holds it.
    EXPECT_EQ(p.messages(), QStringList{QStringLiteral("The color code BLU is already used by the color Blue.")});
    EXPECT_TRUE(p.shown("grpBirdColor"));
    p.click("btnFColorCancel");
    EXPECT_FALSE(p.shown("grpBirdColor"));
    // Only the two seeded colours and Grizzle are stored; the refused Azure was not.
    EXPECT_EQ(p.db(QStringLiteral("select count(*) from ZAVR_FeatherColor")), QStringList{QStringLiteral("3")});
}

TEST(MemberColours, DeleteRemovesTheColourShownAndItsPigeonsShowOther)
{
    TestDatabase t;
    addClub(t);
    t.run(QStringLiteral("insert into ZAVR_PigData (LoftNo,PRingNo,ColorType) values ('001','R1','BLU')"));
    MemberPage p(t);
    p.openRingsOf(0);
    EXPECT_EQ(p.column("dbgrdMemRing", "ColorType"), QStringList{QStringLiteral("Blue")});
    p.find<QComboBox>("cbbBColour")->setCurrentIndex(1);  // Blue
    p.action("pmFeatherColor", "DDelete1")->trigger();
    // Delete runs without any confirmation message.
    EXPECT_EQ(p.messages(), QStringList());  // no question
    EXPECT_EQ(p.db(QStringLiteral("select FeathColor from ZAVR_FeatherColor")), QStringList{QStringLiteral("Red")});
    EXPECT_EQ(items(p.find<QComboBox>("cbbBColour")), QStringList{QStringLiteral("Red")});
    EXPECT_EQ(p.column("dbgrdMemRing", "ColorType"), QStringList{QStringLiteral("Other")});
    // The pigeon still stores code BLU; only its shown name became Other once Blue was gone.
    EXPECT_EQ(p.db(QStringLiteral("select ColorType from ZAVR_PigData")), QStringList{QStringLiteral("BLU")});
}

}  // namespace
