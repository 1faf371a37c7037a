/*
 * Tests the project database from outside and inside: the schema and summary rows a new file gets,
 * the SQL statements that commit, create and delete send, and the files that an open must refuse.
 * What is on disk is read with the sqlite3 tool or as raw bytes, not through the store under test,
 * and damaged files are made with raw SQL. The summary table ULVO_WIVLib runs through all of it:
 * it counts the rows of each kind, the store rewrites it on every change tested here, and an open
 * must not believe it before checking it against the tables.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "store/records/object_store.h"
#include "store/records/sqlite_connection.h"
#include "store/records/store_db.h"
#include "tests/store/store_test_util.h"
#include "tests/support/process_memory.h"
#include "tests/support/test_files.h"

using namespace storetest;

namespace {

// The schema of a new project database, as the sqlite3 tool prints it.
const char* const kSchema =
    "CREATE TABLE ULVO_WIVLib (fUserType INT, fDBType INT, fObjNo INT, fObjFreeNo INT, "
    "fTypeName VARCHAR(128));\n"
    "CREATE TABLE TypeD (fID INT PRIMARY KEY, fZero INT, fName VARCHAR(256), fIcon "
    "VARCHAR(256), fParentID INT, fValID INT, fOrder INT, fUserFlag INT, fVStyleID INT);\n"
    "CREATE TABLE TagD (fID INT PRIMARY KEY, fZero INT, fName VARCHAR(256), fObjType INT, "
    "fDescription VARCHAR(256), fUserText TEXT);\n"
    "CREATE TABLE FileD (fID INT PRIMARY KEY, fZero INT, fName VARCHAR(256), fObjType INT, "
    "fDescription VARCHAR(256), fUserText TEXT);\n"
    "CREATE TABLE ValD (fID INT PRIMARY KEY, fZero INT, fName VARCHAR(256), fParentID INT, "
    "fObjType INT, fNextID INT, fPrevID INT, fUserFlag INT);\n"
    "CREATE TABLE NTag (fID INT PRIMARY KEY, fZero INT, fStartType INT, fStartID INT, fEndType "
    "INT, fEndID INT);\n"
    "CREATE TABLE FTag (fID INT PRIMARY KEY, fZero INT, fStartType INT, fStartID INT, fEndType "
    "INT, fEndID INT);\n"
    "CREATE TABLE Val (fID INT PRIMARY KEY, fZero INT, fStartType INT, fStartID INT, fEndType "
    "INT, fEndID INT, fValue TEXT);\n"
    "CREATE TABLE CP (fID INT PRIMARY KEY, fZero INT, fParentID INT, fPosX INT, fPosY INT, "
    "fLongitude DOUBLE, fLatitude DOUBLE, fName TEXT);\n"
    "CREATE TABLE POI (fID INT PRIMARY KEY, fZero INT, fName VARCHAR(128), fTypeID INT, fMapID "
    "INT, fLongitude DOUBLE, fLatitude DOUBLE, fRealLong DOUBLE, fRealLati DOUBLE, fAltitude "
    "DOUBLE);\n"
    "CREATE TABLE WP (fID INT PRIMARY KEY, fZero INT, fParentID INT, fNextID INT, fGPSLogID "
    "INT, fMapID INT, fPosX INT, fPosY INT, fLongitude DOUBLE, fLatitude DOUBLE, fAltitude "
    "DOUBLE, fOrder INT, fTemperature DOUBLE, fMBar DOUBLE, fBPM DOUBLE, fRPM DOUBLE, fMBarAlti "
    "DOUBLE, fRPMSpeed DOUBLE, fPower DOUBLE, fPointFlags INT);\n"
    "CREATE TABLE Line (fID INT PRIMARY KEY, fZero INT, fName VARCHAR(256), fTypeID INT, "
    "fIsGroup INT, fParentID INT, fVPID INT, fStartID INT, fEndID INT, f1stWPID INT, fLstWPID "
    "INT, fMapID INT);\n"
    "CREATE TABLE Map (fID INT PRIMARY KEY, fZero INT, fName VARCHAR(256), fFile VARCHAR(256), "
    "fParentID INT, fBeCal INT, fOrder INT, fMapLevel INT, fMapGSize INT, fMapWidth INT, "
    "fMapHeight INT, fMapGlobal INT, fMapLBLong DOUBLE, fMapLBLati DOUBLE, fMapLULong DOUBLE, "
    "fMapLULati DOUBLE, fMapRULong DOUBLE, fMapRULati DOUBLE, fMapRBLong DOUBLE, fMapRBLati "
    "DOUBLE);\n"
    "CREATE TABLE PropInt (fID INT PRIMARY KEY, fZero INT, fName VARCHAR(256), fObjType INT, "
    "fObjID INT, fUserFlag INT, fValue INT);\n"
    "CREATE TABLE PropDouble (fID INT PRIMARY KEY, fZero INT, fName VARCHAR(256), fObjType INT, "
    "fObjID INT, fUserFlag INT, fValue DOUBLE);\n"
    "CREATE TABLE PropText (fID INT PRIMARY KEY, fZero INT, fName VARCHAR(256), fObjType INT, "
    "fObjID INT, fUserFlag INT, fValue TEXT);\n"
    "CREATE TABLE VP (fID INT PRIMARY KEY, fZero INT, fName VARCHAR(128), fTypeID INT, "
    "fParentID INT, fPOIID INT, fWPID INT, fVPID INT, fOrder INT);\n"
    "CREATE TABLE GPSLog (fID INT PRIMARY KEY, fZero INT, fGPSTime1 INT, fGPSTime2 INT, "
    "fGPSSpeed DOUBLE, fGSensorX DOUBLE, fGSensorY DOUBLE, fGSensorZ DOUBLE);\n"
    "CREATE TABLE VStyle (fID INT PRIMARY KEY, fZero INT, fName VARCHAR(256), fVSDefineType "
    "INT, fVSStyleType INT, fVSPattern INT, fVSWidth INT, fVSHeight INT, fVSFColor INT, "
    "fVSBColor INT, fVSOColor INT, fVSFontSize INT, fVSFontName VARCHAR(128), fVSPatternName "
    "VARCHAR(128), fVSIconName VARCHAR(128));\n"
    "CREATE TABLE VSTag (fID INT PRIMARY KEY, fZero INT, fStartType INT, fStartID INT, "
    "fEndType INT, fEndID INT);\n";

// Each row shows fUserType, fDBType, fObjNo, fObjFreeNo and fTypeName, and both counts are 0 in a
// new file. fUserType numbers the kinds, so POI is 9 and WP is 10, the numbers the damaged files
// below use in their UPDATE statements. fDBType is no key: NTag, FTag and VSTag all have 4.
const char* const kEmptySummary =
    "0|18|0|0|\n1|1|0|0|TypeD\n2|2|0|0|TagD\n3|2|0|0|FileD\n4|3|0|0|ValD\n5|4|0|0|NTag\n"
    "6|4|0|0|FTag\n7|5|0|0|Val\n8|6|0|0|CP\n9|7|0|0|POI\n10|8|0|0|WP\n11|9|0|0|Line\n"
    "12|16|0|0|Map\n13|17|0|0|PropInt\n14|18|0|0|PropDouble\n15|19|0|0|PropText\n16|20|0|0|VP\n"
    "17|21|0|0|GPSLog\n18|22|0|0|VStyle\n19|4|0|0|VSTag\n";

TEST(ProjectSchema, NewDatabaseIsTheSchemaExactly) {
    testsupport::TempFolder dir;
    const std::string path = dir.File("ulvouser.poi");
    std::u16string wpath = U16(path);
    {
        // The file does not exist yet, so this open creates it. The store goes out of scope before
        // the sqlite3 tool looks, so the checks see what a closed project leaves on disk.
        wivStore store;
        ASSERT_TRUE(store.Open(wivKindTable(), wpath.c_str(), nullptr));
        EXPECT_EQ(store.GetState(), wivStore::kOpen);
    }
    // The text is compared as a whole, so the order of the tables and of their columns counts as
    // much as the types.
    EXPECT_EQ(Sqlite3Tool(path, ".schema"), kSchema);
    // SQLite fixes the encoding once a database has content, so it has to be chosen before the
    // first table is created.
    EXPECT_EQ(Sqlite3Tool(path, "PRAGMA encoding;"), "UTF-16le\n");
    // No view, trigger or index of our own; the primary keys' automatic indexes only.
    EXPECT_EQ(Sqlite3Tool(path,
                          "SELECT count(*) FROM sqlite_master WHERE type != 'table' AND "
                          "name NOT LIKE 'sqlite_autoindex_%';"),
              "0\n");
    // Stored order (rowid order) is the order loading relies on.
    EXPECT_EQ(Sqlite3Tool(path, "SELECT * FROM ULVO_WIVLib;"), kEmptySummary);
    // The tool prints NULL and an empty string alike, as nothing, so only typeof shows which of
    // them the first summary row holds.
    EXPECT_EQ(Sqlite3Tool(path, "SELECT typeof(fTypeName) FROM ULVO_WIVLib LIMIT 1;"), "null\n");
    EXPECT_EQ(Sqlite3Tool(path, "SELECT count(*) FROM CP;"), "0\n");
}

// Pins the statements and their order. The database is created in a store of its own first, so
// that the log, attached to the second one, holds no CREATE TABLE statements. Each Take returns
// what was sent since the one before, which is why every step below can count its own statements
// from zero.
TEST(ProjectSchema, StatementsOfOpenCommitAndClose) {
    testsupport::TempFolder dir;
    std::u16string path = U16(dir.File("ulvouser.poi"));
    {
        wivStore store;
        ASSERT_TRUE(store.Open(wivKindTable(), path.c_str(), nullptr));
        ASSERT_TRUE(store.Commit());
    }
    wivStore store;
    ASSERT_TRUE(store.Open(wivKindTable(), path.c_str(), nullptr));
    quvoSqlite_C* db = store.GetDB()->GetConnection();
    StatementLog log(db->GetHandle());

    ASSERT_TRUE(store.Commit());
    std::vector<std::string> commit = log.Take();
    ASSERT_EQ(commit.size(), 23u);
    EXPECT_EQ(commit[0], "COMMIT TRANSACTION;");
    // SQLite does not let the synchronous setting change inside a transaction, so the COMMIT has
    // to come first. FULL makes SQLite wait until the data has reached the disk, and OFF at the
    // end drops that wait for the writes that follow.
    EXPECT_EQ(commit[1], "PRAGMA synchronous = FULL;");
    EXPECT_EQ(commit[2], "UPDATE ULVO_WIVLib SET fObjNo=?, fObjFreeNo=? WHERE fUserType=? ;");
    EXPECT_EQ(commit[22], "PRAGMA synchronous = OFF;");
    EXPECT_FALSE(store.GetDB()->InTransaction());

    // The next write opens a new transaction; an object's first row is an INSERT.
    wivPOI_C* poi = NewPOI(store, u"Summit");
    ASSERT_NE(poi, nullptr);
    std::vector<std::string> create = log.Take();
    // The summary row is written before the object's own row. The INSERT has ten placeholders, one
    // for each column of POI, so a column added to the table changes this text as well.
    ASSERT_EQ(create.size(), 3u);
    EXPECT_EQ(create[0], "BEGIN TRANSACTION;");
    EXPECT_EQ(create[1], "UPDATE ULVO_WIVLib SET fObjNo=?, fObjFreeNo=? WHERE fUserType=? ;");
    EXPECT_EQ(create[2], "INSERT INTO POI VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?);");

    // Deleting: the row rewritten as deleted, then the summary row.
    wivStore_DeleteObject(&store, poi, false);
    std::vector<std::string> del = log.Take();
    // There is no BEGIN this time, because the transaction opened by the create is still running.
    ASSERT_EQ(del.size(), 2u);
    // A deleted object keeps its row and its fID: the other nine columns are rewritten and nothing
    // is removed, which is what lets a later object take the record over.
    EXPECT_EQ(del[0],
              "UPDATE POI SET fZero=?, fName=?, fTypeID=?, fMapID=?, fLongitude=?, fLatitude=?, "
              "fRealLong=?, fRealLati=?, fAltitude=? WHERE fID=? ;");
    EXPECT_EQ(del[1], "UPDATE ULVO_WIVLib SET fObjNo=?, fObjFreeNo=? WHERE fUserType=? ;");

    // The next object of the kind takes the deleted record: an UPDATE, not an INSERT.
    ASSERT_NE(NewPOI(store, u"Pass"), nullptr);
    std::vector<std::string> reuse = log.Take();
    ASSERT_EQ(reuse.size(), 2u);
    // The object's row comes second in a create and first in a delete, hence index 1 here. The 15
    // characters compared are just enough to tell an UPDATE of POI from an INSERT.
    EXPECT_EQ(reuse[1].substr(0, 15), "UPDATE POI SET ");
}

TEST(ProjectSchema, FilesThatDoNotOpen) {
    testsupport::TempFolder dir;
    // SQLite by itself takes a zero-length file for a new, empty database, so the store has to
    // refuse that one on its own account. Only a path with no file at all may become a new
    // project.
    struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"zero-length file", ""},
        {"not a database", "hello, this is no database file at all"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.File("bad.poi");
        ASSERT_TRUE(testsupport::WriteBytes(path, c.bytes));
        std::u16string wpath = U16(path);
        wivStore store;
        EXPECT_FALSE(store.Open(wivKindTable(), wpath.c_str(), nullptr)) << c.what;
        EXPECT_EQ(store.GetState(), wivStore::kOpenFailed) << c.what;
        // A refused file must keep its bytes, since it may be something else of the user's that
        // was picked by mistake.
        EXPECT_EQ(testsupport::ReadBytes(path), c.bytes) << c.what;
    }
    // A database without our tables.
    const std::string other = dir.File("other.poi");
    // This is a sound SQLite database, but the store must not add its own tables to a file that
    // belongs to something else.
    ASSERT_TRUE(RawExec(other, "CREATE TABLE t (a INT);"));
    std::u16string wother = U16(other);
    wivStore store;
    EXPECT_FALSE(store.Open(wivKindTable(), wother.c_str(), nullptr));
}

// Rewrites a schema row's text in place, as SQLite itself never would: SQLite reads the row by
// what it parses, whatever spacing or comments the text has.
std::string RewriteSchemaRow(const std::string& name, const std::string& sql) {
    // The sql argument is an SQL expression, not plain text: a caller passes a literal with its
    // own quotes, or replace(sql, ...) to edit the text already there. SQLite refuses an UPDATE of
    // sqlite_master unless writable_schema is on. The function only builds the statements; RawExec
    // runs them.
    return "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = " + sql +
           " WHERE name = '" + name + "'; PRAGMA writable_schema = OFF;";
}

// A project file whose tables are not plain tables of ours (a view over an endless recursive
// query in place of a table, a trigger, a virtual table however its schema text is spelled)
// passes SQLite's quick check but is refused before any row is read, and so is one whose
// tables, columns or indexes are not exactly those of our layouts, and a summary that counts
// more rows than a table holds: the open ends at once, with a message that names the file, and
// the file stays as it was.
TEST(ProjectSchema, FilesWhoseTablesAreNotPlainTablesAreRefused) {
    testsupport::TempFolder dir;
    const std::string good = dir.File("good.poi");
    {
        std::u16string path = U16(good);
        wivStore store;
        ASSERT_TRUE(store.Open(wivKindTable(), path.c_str(), nullptr));
        // One POI is stored, so a summary that counts 2 of them is already one too many in the
        // last case below.
        ASSERT_NE(NewPOI(store, u"Hut"), nullptr);
        store.Close();
    }
    // The recursion has no end condition, so i runs 1, 2, 3 and on. A store that read such a view
    // to its end would hang the test instead of failing it. The text is only the head of a query;
    // each case adds its own SELECT.
    const char* const endless = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) ";
    const std::string notes = "CREATE VIRTUAL TABLE notes USING fts5(text);";
    // The summary table as a full-text table holding the same rows.
    const std::string fullTextSummary =
        "ALTER TABLE ULVO_WIVLib RENAME TO kept; CREATE VIRTUAL TABLE ULVO_WIVLib USING "
        "fts5(fUserType, fDBType, fObjNo, fObjFreeNo, fTypeName); INSERT INTO ULVO_WIVLib "
        "SELECT * FROM kept; DROP TABLE kept;";
    // Every case has to fail to open. The odd spellings (two spaces, a tab, a line feed, a
    // comment) are there because a search of the schema text for "CREATE VIRTUAL TABLE" would miss
    // them, while SQLite parses them all alike. The case with a root page is there because a
    // virtual table normally has root page 0, so a test of that number alone could be misled.
    struct {
        const char* what;
        std::string sql;
        // False for views, triggers and virtual tables, which the package check turns down as
        // well. True where the file has only ordinary tables and indexes but not our layout or our
        // counts; those are left for the open to refuse.
        bool sound;  // what the quick check of packages says
    } cases[] = {
        {"a view in place of a kind's table",
         std::string("DROP TABLE POI; CREATE VIEW POI AS ") + endless +
             "SELECT i AS fID, 0 AS fZero, 'x', 1, 1, 0, 0, 8.5, 47.0, 0 FROM n;"
             "UPDATE ULVO_WIVLib SET fObjNo = 20000000 WHERE fUserType = 9;",
         false},
        {"a view in place of the summary",
         std::string("ALTER TABLE ULVO_WIVLib RENAME TO kept; CREATE VIEW ULVO_WIVLib AS ") +
             endless + "SELECT i, 17, 0, 0, NULL FROM n;",
         false},
        {"a trigger", "CREATE TRIGGER stamp AFTER UPDATE ON POI BEGIN SELECT 1; END;", false},
        {"a trigger spelled with a comment",
         "CREATE TRIGGER stamp AFTER UPDATE ON POI BEGIN SELECT 1; END;" +
             RewriteSchemaRow("stamp",
                              "'CREATE/**/TRIGGER stamp AFTER UPDATE ON POI BEGIN SELECT 1; END'"),
         false},
        {"a virtual table", notes, false},
        {"a virtual table spelled with two spaces",
         notes + RewriteSchemaRow("notes", "'CREATE  VIRTUAL TABLE notes USING fts5(text)'"),
         false},
        {"a virtual table spelled with a comment",
         notes + RewriteSchemaRow("notes", "'CREATE/**/VIRTUAL TABLE notes USING fts5(text)'"),
         false},
        {"a virtual table spelled with a tab",
         notes + RewriteSchemaRow("notes",
                                  "'CREATE' || char(9) || 'VIRTUAL TABLE notes USING "
                                  "fts5(text)'"),
         false},
        {"a virtual table spelled with a line feed",
         notes + RewriteSchemaRow("notes",
                                  "'CREATE' || char(10) || 'VIRTUAL TABLE notes "
                                  "USING fts5(text)'"),
         false},
        {"a virtual table whose row has a root page",
         notes + "PRAGMA writable_schema = ON; UPDATE sqlite_master SET rootpage = 2 "
                 "WHERE name = 'notes'; PRAGMA writable_schema = OFF;",
         false},
        {"the summary as a virtual table spelled with a comment",
         fullTextSummary + RewriteSchemaRow("ULVO_WIVLib",
                                            "'CREATE/**/VIRTUAL TABLE ULVO_WIVLib USING fts5("
                                            "fUserType, fDBType, fObjNo, fObjFreeNo, "
                                            "fTypeName)'"),
         false},
        {"a table of no kind", "CREATE TABLE extra (a INT);", true},
        {"an index of its own", "CREATE INDEX byName ON POI (fName);", true},
        {"an index on an expression", "CREATE INDEX byLength ON POI (length(fName));", true},
        {"a column more", "ALTER TABLE POI ADD fMore INT;", true},
        {"a generated column",
         "ALTER TABLE POI ADD fGenerated INT GENERATED ALWAYS AS (fTypeID + 1) VIRTUAL;", true},
        {"a column of another type",
         RewriteSchemaRow("POI", "replace(sql, 'fAltitude DOUBLE', 'fAltitude BLOB')"), true},
        {"a column that must not be null",
         RewriteSchemaRow("POI", "replace(sql, 'fAltitude DOUBLE', 'fAltitude DOUBLE NOT NULL')"),
         true},
        {"a kind's table missing", "DROP TABLE VSTag;", true},
        {"more rows counted than the file holds",
         "UPDATE ULVO_WIVLib SET fObjNo = 20000000 WHERE fUserType = 10;", true},
        {"more rows counted than a table holds",
         "UPDATE ULVO_WIVLib SET fObjNo = 2 WHERE fUserType = 9;", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.File("bad.poi");
        // Each case starts from a fresh copy that overwrites the last one, so the damage of one
        // case never adds to the next.
        std::filesystem::copy_file(good, path, std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(RawExec(path, c.sql));
        // Read after the SQL has run, so the comparison at the end is with the damaged file and
        // not with the good one.
        const std::string bytes = testsupport::ReadBytes(path);
        std::u16string wpath = U16(path);
        EXPECT_EQ(quvoSqlite_IsSoundDatabase(wpath.c_str()), c.sound);
        wivStore store;
        EXPECT_FALSE(store.Open(wivKindTable(), wpath.c_str(), nullptr));
        EXPECT_EQ(store.GetState(), wivStore::kOpenFailed);
        EXPECT_NE(std::u16string(store.GetMessage()).find(wpath), std::u16string::npos)
            << Narrow(store.GetMessage());
        // The failed store still exists here, so the file has to be unchanged already, without
        // waiting for a close.
        EXPECT_EQ(testsupport::ReadBytes(path), bytes);
    }
    // The file the cases were made from opens.
    std::u16string wgood = U16(good);
    // The control for the loop: if the good file did not open either, the refusals above would
    // prove nothing.
    EXPECT_TRUE(quvoSqlite_IsSoundDatabase(wgood.c_str()));
    wivStore store;
    EXPECT_TRUE(store.Open(wivKindTable(), wgood.c_str(), nullptr));
}

// A file of 40 MB (its free pages, which cost nothing to pack) whose summary claims 9,000,000
// waypoints is refused from the waypoint table's own count, before a record is made for any of
// them: the open takes a few MB, not a record for every claimed row.
TEST(ProjectSchema, ClaimedRowsAreCountedBeforeRecordsAreMade) {
    testsupport::TempFolder dir;
    const std::string path = dir.File("claims.poi");
    std::u16string wpath = U16(path);
    {
        wivStore store;
        ASSERT_TRUE(store.Open(wivKindTable(), wpath.c_str(), nullptr));
        // Three real waypoints stand against the 9,000,000 that the summary will claim.
        for (int i = 0; i < 3; ++i)
            ASSERT_NE(Create<wivWayPoint_C>(store, kKindWP, [](wivWayPoint_C*) {}), nullptr);
        ASSERT_TRUE(store.Commit());
    }
    // Dropping the table leaves its pages in the file as free pages, so the file stays large. It
    // then has more bytes (40,000,000) than claimed rows (9,000,000), and a comparison of those
    // two numbers cannot refuse it; the rows of the table have to be counted.
    ASSERT_TRUE(RawExec(path,
                        "CREATE TABLE pad (b BLOB); INSERT INTO pad VALUES (zeroblob(40000000));"
                        "DROP TABLE pad; UPDATE ULVO_WIVLib SET fObjNo = 9000000 "
                        "WHERE fUserType = 10;"));
    // Makes sure the file really is that large, since a smaller one could be refused for its size
    // and the test would pass for the wrong reason.
    ASSERT_GT(std::filesystem::file_size(path), 40000000u);
    // VmHWM is the highest memory use the process has reached and does not fall by itself. Without
    // the reset, a higher peak from an earlier test would hide what this open takes.
    ASSERT_TRUE(processmemory::ResetPeak());
    const long before = processmemory::StatusKb("VmHWM");
    wivStore store;
    EXPECT_FALSE(store.Open(wivKindTable(), wpath.c_str(), nullptr));
    // Both readings are in kB, so the limit of 64 * 1024 is 64 MB. Shared among 9,000,000 records
    // that would be about 7 bytes each, too little for a waypoint with its many columns.
    const long grown = processmemory::StatusKb("VmHWM") - before;
    // The full message is compared because another refusal would also keep memory low; this one
    // shows that it was the count that failed.
    EXPECT_EQ(std::u16string(store.GetMessage()), wpath + u" counts more rows than it holds.");
    // 9,000,000 records would take hundreds of MB.
    EXPECT_LT(grown, 64 * 1024) << grown << " kB";
}

}  // namespace
