/*
 * Checks the SQLite schema a new TestDatabase receives: each table's columns in declared order and
 * the stored user_version. It also checks the constraints that refuse bad writes with readable
 * DbError texts while leaving the data as it was. Tests read and write through t.dm() (exec,
 * scalar, append, locate) and insert setup rows with t.run(). RefusedWrites is a parameterized
 * suite whose cases come from INSTANTIATE_TEST_SUITE_P, each a statement that must fail. The
 * remaining tests check that texts, empty and missing eRings, and default flags are stored as
 * given.
 */
#include "CorvelError.h"
#include "Schema.h"
#include "TestDatabase.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

QStringList storedColumns(TdmZAVR& dm, const QString& table)
{
    QStringList names;
    // The table name is bound as the argument of the table-valued function.
    QSqlQuery q = dm.exec(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table});
    while (q.next())
        names << q.value(0).toString();
    return names;
}

TEST(Schema, NewDatabaseHoldsEveryTableWithEveryColumnInOrder)
{
    TestDatabase t;
    // Names are compared exactly, case included, so differing spellings such as "UpdateTime" and
    // "Updatetime" must match the stored ones.
    const std::map<QString, QStringList> expected = {
        {QStringLiteral("ZAVR_LoftData"),
         QStringList{"AssociationCode", "LoftNo", "LoftName", "Street", "City", "PostCode", "PhoneNo", "EMail",
                     "LoftLon", "LoftLat", "Notes", "UpdateTime"}},
        {QStringLiteral("ZAVR_LoftClocks"), QStringList{"LoftNo", "ClockID", "LastSynchDate", "SynchStat"}},
        {QStringLiteral("ZAVR_RaceData"),
         QStringList{"ClubID", "LiberCode", "LiberSite", "LiberSiteAbbr", "LiberDate", "LiberTime", "LiberLon",
                     "LiberLat", "Updatetime", "SynchFlag", "RaceCode"}},
        {QStringLiteral("ZAVR_PigRaceData"),
         QStringList{"ClubID", "LiberCode", "LiberDate", "PRingNo", "BackTime", "FlyTime", "FlySpeed", "Dist",
                     "RandomCode", "ClockID", "UID_Real", "TimeVari", "MarkedTime", "RealRandom"}},
        {QStringLiteral("ZAVR_PigData"),
         QStringList{"LoftNo", "PRingNo", "RCountry", "RYear", "RRegLetter", "RRegNumber", "Sex", "E_Ring",
                     "ColorType", "Comment", "ActiveStat", "Updatetime", "SynchFlag", "RandomCode", "UID",
                     "CreateDate", "AssignDate"}},
        {QStringLiteral("ZAVR_ClubData"),
         QStringList{"ClubID", "ClubName", "Street", "City", "PostCode", "AssociationCode", "Logo", "Language",
                     "Mode", "DBBackupDays", "DistanceModel"}},
        {QStringLiteral("ZAVR_SunSet_SunRise"), QStringList{"RaceCode", "RaceDate", "SunSet", "SunRise", "Location"}},
        {QStringLiteral("ZAVR_FeatherColor"), QStringList{"ColorType", "FeathColor"}},
        {QStringLiteral("ZAVR_ClubMap"), QStringList{"ClubID", "ClubName"}},
        {QStringLiteral("ZAVR_LiberateSite"), QStringList{"LiberCode", "LiberSite", "LiberSiteAbbr", "LiberLon", "LiberLat"}},
        {QStringLiteral("ZAVR_LoftLibPointDist"), QStringList{"LiberCode", "LoftNo", "Miles", "Yards", "LoftName"}},
        {QStringLiteral("ZAVR_RaceClockTime"),
         QStringList{"LiberCode", "LiberDate", "LoftNo", "ClockID", "DLMarkedTime", "ULMasterTime", "ULClockTime"}},
        // The program's own.
        {QStringLiteral("ZAVR_Season"),
         QStringList{"SeasonID", "SeasonName", "SeasonYear", "PrizeRatio", "PrizeCap", "MinPrizes", "Updatetime"}},
        {QStringLiteral("ZAVR_SeasonRace"), QStringList{"SeasonID", "LiberCode", "LiberDate"}},
    };
    // With 14 expected tables, Schema::tables() must also list 14, so a table added to the schema
    // needs an entry here.
    EXPECT_EQ(Schema::tables().size(), expected.size());
    for (const auto& [table, columns] : expected)
        EXPECT_EQ(storedColumns(t.dm(), table), columns) << table.toStdString();
    // The version stamp stored in the database file must equal Schema::Version.
    EXPECT_EQ(t.dm().scalar(QStringLiteral("PRAGMA user_version")).toInt(), Schema::Version);
}

// One refused statement: a label, the SQL with its bound params, and a part that the error text
// must contain.
struct RefusedCase {
    const char* what;
    const char* sql;
    QVariantList params;
    const char* messagePart;
    // gtest prints a parameter through PrintTo, so failures name the case by its label.
    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }
};

class RefusedWrites : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedWrites, AreRefusedWithAReadableMessageAndWriteNothing)
{
    TestDatabase t;
    // Seed rows that the duplicate cases collide with: loft A1, ring BELG-24-1 with its eRing, and
    // one race of club C.
    t.run(QStringLiteral("INSERT INTO ZAVR_LoftData (LoftNo, LoftName) VALUES ('A1', 'First')"));
    t.run(QStringLiteral("INSERT INTO ZAVR_PigData (LoftNo, PRingNo, E_Ring) VALUES ('A1', 'BELG-24-1', '1A2B3C4D')"));
    t.run(QStringLiteral("INSERT INTO ZAVR_RaceData (ClubID, LiberCode, LiberDate) VALUES ('C', 'A1', '2024-05-03 00:00:00')"));
    // Row counts alone would miss the UPDATE cases, which change no count, so the seeded texts are
    // compared as well. coalesce is needed because Notes starts NULL, and || with NULL yields
    // NULL, which would blank the whole result.
    const QString contents = QStringLiteral("SELECT (SELECT group_concat(LoftNo || LoftName || coalesce(Notes, '')) FROM ZAVR_LoftData) "
                                            "|| (SELECT group_concat(PRingNo || E_Ring) FROM ZAVR_PigData) "
                                            "|| (SELECT count(*) FROM ZAVR_RaceData) || (SELECT count(*) FROM ZAVR_ClubData)");
    const QString contentsBefore = t.dm().scalar(contents).toString();
    // Total rows of the four tables the cases write to.
    const int before = t.dm().scalar(QStringLiteral("SELECT (SELECT count(*) FROM ZAVR_LoftData) + (SELECT count(*) FROM ZAVR_PigData) "
                                                    "+ (SELECT count(*) FROM ZAVR_RaceData) + (SELECT count(*) FROM ZAVR_ClubData)"))
                           .toInt();
    try {
        // Reaching the next line means the write was accepted.
        t.dm().exec(QString::fromUtf8(GetParam().sql), GetParam().params);
        FAIL() << GetParam().what << " was accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QString::fromUtf8(GetParam().messagePart))) << e.text().toStdString();
    }
    const int after = t.dm().scalar(QStringLiteral("SELECT (SELECT count(*) FROM ZAVR_LoftData) + (SELECT count(*) FROM ZAVR_PigData) "
                                                   "+ (SELECT count(*) FROM ZAVR_RaceData) + (SELECT count(*) FROM ZAVR_ClubData)"))
                          .toInt();
    // A refused statement must leave both the row counts and the texts unchanged.
    EXPECT_EQ(after, before);
    EXPECT_EQ(t.dm().scalar(contents).toString(), contentsBefore);
}

TEST(Schema, PigeonsWithoutAnERingAreManyAndTabsAndLineBreaksStayInTexts)
{
    TestDatabase t;
    // R1 and R2 get an empty eRing (ring[1] is '1' or '2', below '3'), while R3 and R4 get NULL.
    // All four rows go in, so neither empties nor NULLs collide under the E_Ring uniqueness that
    // the last refused case shows.
    for (const char* ring : {"R1", "R2", "R3", "R4"})
        t.run(QStringLiteral("INSERT INTO ZAVR_PigData (LoftNo, PRingNo, E_Ring) VALUES ('A1', ?, ?)"),
              {QString::fromLatin1(ring), ring[1] < '3' ? QVariant(QStringLiteral("")) : QVariant()});
    EXPECT_EQ(t.dm().scalar(QStringLiteral("SELECT count(*) FROM ZAVR_PigData")).toInt(), 4);
    const QString notes = QStringLiteral("first\tcolumn\r\nsecond line");
    t.run(QStringLiteral("INSERT INTO ZAVR_LoftData (LoftNo, Notes) VALUES ('A1', ?)"), {notes});
    // Tab and CR LF come back unchanged.
    EXPECT_EQ(t.dm().scalar(QStringLiteral("SELECT Notes FROM ZAVR_LoftData")).toString(), notes);
}

// Limits count characters, not bytes: 31 "é" take 62 bytes in UTF-8 yet are refused as 31
// characters over a limit of 30. 65536 is one past the 0 to 65535 range. The race case collides on
// ClubID, LiberCode and the day, although the seeded race is at 00:00:00 and this one is at
// 10:00:00.
INSTANTIATE_TEST_SUITE_P(
    Checks, RefusedWrites,
    ::testing::Values(
        RefusedCase{"a 12-character loft number", "INSERT INTO ZAVR_LoftData (LoftNo) VALUES (?)", {QStringLiteral("123456789012")},
                    "LoftNo is not accepted: at most 10 characters"},
        RefusedCase{"a 31-character name (accented)", "INSERT INTO ZAVR_LoftData (LoftNo, LoftName) VALUES ('B', ?)",
                    {QString(31, QChar(0x00E9))}, "LoftName is not accepted: at most 30 characters"},
        RefusedCase{"a backup age of 65536", "INSERT INTO ZAVR_ClubData (DBBackupDays) VALUES (?)", {65536},
                    "DBBackupDays is not accepted: a whole number from 0 to 65535"},
        RefusedCase{"a negative mode", "INSERT INTO ZAVR_ClubData (Mode) VALUES (?)", {-1}, "Mode is not accepted"},
        RefusedCase{"a text in a number column", "INSERT INTO ZAVR_ClubData (Language) VALUES (?)", {QStringLiteral("x")},
                    "Language is not accepted"},
        RefusedCase{"a duplicate loft number", "INSERT INTO ZAVR_LoftData (LoftNo) VALUES (?)", {QStringLiteral("A1")},
                    "same LoftNo already exists"},
        RefusedCase{"a duplicate ring number", "INSERT INTO ZAVR_PigData (LoftNo, PRingNo) VALUES ('A1', ?)",
                    {QStringLiteral("BELG-24-1")}, "same PRingNo already exists"},
        RefusedCase{"the same race on the same day at another time",
                    "INSERT INTO ZAVR_RaceData (ClubID, LiberCode, LiberDate) VALUES ('C', 'A1', ?)",
                    {QStringLiteral("2024-05-03 10:00:00")}, "same ClubID, LiberCode, LiberDate already exists in ZAVR_RaceData"},
        RefusedCase{"a missing ring number", "INSERT INTO ZAVR_PigData (LoftNo) VALUES ('A1')", {}, "PRingNo must be given"},
        // length() stops counting at a NUL: without the guard this 5,005-character text would pass.
        RefusedCase{"a ring number with a NUL and 5,000 more characters", "INSERT INTO ZAVR_PigData (LoftNo, PRingNo) VALUES ('A1', ?)",
                    {QStringLiteral("1234") + QChar(0) + QString(5000, QLatin1Char('X'))}, "PRingNo is not accepted: it holds a NUL character"},
        RefusedCase{"a NUL put into a name by an update", "UPDATE ZAVR_LoftData SET LoftName = ?",
                    {QStringLiteral("Jan") + QChar(0)}, "LoftName is not accepted: it holds a NUL character"},
        RefusedCase{"a NUL in a memo", "UPDATE ZAVR_LoftData SET Notes = ?", {QString(QChar(0))}, "Notes is not accepted: it holds a NUL character"},
        RefusedCase{"an eRing another pigeon has", "INSERT INTO ZAVR_PigData (LoftNo, PRingNo, E_Ring) VALUES ('A1', 'BELG-24-2', ?)",
                    {QStringLiteral("1A2B3C4D")}, "same E_Ring already exists in ZAVR_PigData"}));

TEST(Schema, TextsAreStoredExactly)
{
    TestDatabase t;
    const QString name = QStringLiteral("O'Brien \"Zé\"\nsecond line");
    const QString notes = QStringLiteral("'; DROP TABLE ZAVR_LoftData; --");
    // Quotes, a double quote, a line break and a statement-like text go in through append and must
    // come back exactly.
    t.dm().append(QStringLiteral("ZAVR_LoftData"), {{QStringLiteral("LoftNo"), QStringLiteral("L'1")},
                                                    {QStringLiteral("LoftName"), name},
                                                    {QStringLiteral("Notes"), notes}});
    // locate matches LoftNo against a key that itself holds an apostrophe, and returns an optional
    // row.
    const auto row = t.dm().locate(QStringLiteral("ZAVR_LoftData"), {QStringLiteral("LoftNo")}, {QStringLiteral("L'1")});
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->value(QStringLiteral("LoftName")).toString(), name);
    EXPECT_EQ(row->value(QStringLiteral("Notes")).toString(), notes);
}

TEST(Schema, FlagsAndStatesDefaultToZero)
{
    TestDatabase t;
    t.run(QStringLiteral("INSERT INTO ZAVR_LoftClocks (LoftNo, ClockID) VALUES ('A1', 'C1')"));
    t.run(QStringLiteral("INSERT INTO ZAVR_PigData (LoftNo, PRingNo) VALUES ('A1', 'R1')"));
    // Columns left out of the INSERT take their default of 0: SynchStat in ZAVR_LoftClocks, and
    // ActiveStat and SynchFlag in ZAVR_PigData.
    EXPECT_EQ(t.dm().scalar(QStringLiteral("SELECT SynchStat FROM ZAVR_LoftClocks")).toInt(), 0);
    EXPECT_EQ(t.dm().scalar(QStringLiteral("SELECT ActiveStat + SynchFlag FROM ZAVR_PigData")).toInt(), 0);
}

}  // namespace
