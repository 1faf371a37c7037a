/*
 * Builds project databases in the shape older schema versions gave them, opens them through
 * wivStore so that they are upgraded, and compares the result with a project created fresh.
 * Tables() is the description the rest leans on: FixtureSql filters its columns by version to
 * write the old file as SQL text, and TableShapes takes the table names from it to read back what
 * the upgrade made. A test writes the fixture with RawExec, opens a store on it and checks the
 * loaded objects. The file itself is read with Sqlite3Tool, in most places after the store's block
 * has ended, so that what was saved is checked apart from what the store holds in memory.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "store/objects/delete_cascade.h"
#include "store/objects/line_laps.h"
#include "store/records/object_store.h"
#include "store/records/store_db.h"
#include "tests/store/store_test_util.h"
#include "tests/support/test_files.h"

using namespace storetest;

namespace {

// FixtureSql writes the column into a fixture when since is not above the fixture's version. At
// version 10, POI gets its five columns of version 9 but neither fRealLong (11) nor fAltitude
// (12).
struct Column {
    const char* name;
    const char* type;
    int since;  // the schema version that added the column
};

// One table of the schema together with its row in ULVO_WIVLib, the table in which a project lists
// its tables.
struct Table {
    // Goes into fUserType of the ULVO_WIVLib row. The row with fUserType 0 holds the schema
    // version instead, so the kinds start at 1.
    int kind;
    // Goes into fDBType of the same row. Tables with the same columns share a number: NTag, FTag
    // and VSTag all have 4, TagD and FileD both 2.
    int layout;
    const char* name;
    // FixtureSql leaves the table out of versions below this. WP and Line are the exception: they
    // say 12 here, yet older files have them in another layout, which OldWaypointAndLineTables
    // writes.
    int since;
    std::vector<Column> columns;  // after fID and fZero, in the order of the current version
};

// The columns of the laps, which came with version 19.
std::vector<Column> LapColumns() {
    // The columns are added in three runs because the order is INT, then DOUBLE, then INT again;
    // merging the two INT runs would change the column order.
    std::vector<Column> columns;
    for (const char* name : {"fParentID", "fLapType", "fOrder", "fStartTime1", "fStartTime2",
                             "fEndTime1", "fEndTime2"})
        columns.push_back({name, "INT", 19});
    for (const char* name : {"fElapsed", "fTimer", "fDistance", "fAvgHeartRate", "fMaxHeartRate",
                             "fAvgPower", "fMaxPower", "fNormPower", "fAvgCadence", "fMaxCadence",
                             "fAvgSpeed", "fMaxSpeed", "fAscent", "fCalories"})
        columns.push_back({name, "DOUBLE", 19});
    for (const char* name : {"fTrigger", "fSport", "fSubSport", "fLengths", "fStrokes", "fStroke",
                             "fFileStart1", "fFileStart2"})
        columns.push_back({name, "INT", 19});
    return columns;
}

// The tables of the current version and the version that brought each column, as the version
// history of the schema gives them.
const std::vector<Table>& Tables() {
    // Built on the first call and kept for the whole run, so the reference handed out stays valid.
    // A new schema version needs its columns added here with their number, or fixtures of that
    // version would lack them.
    static const std::vector<Table> tables = {
        {1,
         1,
         "TypeD",
         9,
         {{"fName", "VARCHAR(256)", 9},
          {"fIcon", "VARCHAR(256)", 9},
          {"fParentID", "INT", 9},
          {"fValID", "INT", 9},
          {"fOrder", "INT", 10},
          {"fUserFlag", "INT", 12},
          {"fVStyleID", "INT", 12}}},
        {2,
         2,
         "TagD",
         9,
         {{"fName", "VARCHAR(256)", 9},
          {"fObjType", "INT", 9},
          {"fDescription", "VARCHAR(256)", 12},
          {"fUserText", "TEXT", 12}}},
        {3,
         2,
         "FileD",
         9,
         {{"fName", "VARCHAR(256)", 9},
          {"fObjType", "INT", 9},
          {"fDescription", "VARCHAR(256)", 12},
          {"fUserText", "TEXT", 12}}},
        {4,
         3,
         "ValD",
         9,
         {{"fName", "VARCHAR(256)", 9},
          {"fParentID", "INT", 9},
          {"fObjType", "INT", 9},
          {"fNextID", "INT", 9},
          {"fPrevID", "INT", 9},
          {"fUserFlag", "INT", 12}}},
        {5,
         4,
         "NTag",
         9,
         {{"fStartType", "INT", 9},
          {"fStartID", "INT", 9},
          {"fEndType", "INT", 9},
          {"fEndID", "INT", 9}}},
        {6,
         4,
         "FTag",
         9,
         {{"fStartType", "INT", 9},
          {"fStartID", "INT", 9},
          {"fEndType", "INT", 9},
          {"fEndID", "INT", 9}}},
        {7,
         5,
         "Val",
         9,
         {{"fStartType", "INT", 9},
          {"fStartID", "INT", 9},
          {"fEndType", "INT", 9},
          {"fEndID", "INT", 9},
          {"fValue", "TEXT", 9}}},
        {8,
         6,
         "CP",
         9,
         {{"fParentID", "INT", 9},
          {"fPosX", "INT", 9},
          {"fPosY", "INT", 9},
          {"fLongitude", "DOUBLE", 9},
          {"fLatitude", "DOUBLE", 9},
          {"fName", "TEXT", 11}}},
        {9,
         7,
         "POI",
         9,
         {{"fName", "VARCHAR(128)", 9},
          {"fTypeID", "INT", 9},
          {"fMapID", "INT", 9},
          {"fLongitude", "DOUBLE", 9},
          {"fLatitude", "DOUBLE", 9},
          {"fRealLong", "DOUBLE", 11},
          {"fRealLati", "DOUBLE", 11},
          {"fAltitude", "DOUBLE", 12}}},
        {10,
         8,
         "WP",
         12,
         {{"fParentID", "INT", 12},
          {"fNextID", "INT", 12},
          {"fGPSLogID", "INT", 12},
          {"fMapID", "INT", 12},
          {"fPosX", "INT", 12},
          {"fPosY", "INT", 12},
          {"fLongitude", "DOUBLE", 12},
          {"fLatitude", "DOUBLE", 12},
          {"fAltitude", "DOUBLE", 12},
          {"fOrder", "INT", 12},
          {"fTemperature", "DOUBLE", 13},
          {"fMBar", "DOUBLE", 13},
          {"fBPM", "DOUBLE", 13},
          {"fRPM", "DOUBLE", 13},
          {"fMBarAlti", "DOUBLE", 15},
          {"fRPMSpeed", "DOUBLE", 16},
          {"fPower", "DOUBLE", 17},
          {"fPointFlags", "INT", 18},
          {"fDistance", "DOUBLE", 19}}},
        {11,
         9,
         "Line",
         12,
         {{"fName", "VARCHAR(256)", 12},
          {"fTypeID", "INT", 12},
          {"fIsGroup", "INT", 12},
          {"fParentID", "INT", 12},
          {"fVPID", "INT", 12},
          {"fStartID", "INT", 12},
          {"fEndID", "INT", 12},
          {"f1stWPID", "INT", 12},
          {"fLstWPID", "INT", 12},
          {"fMapID", "INT", 12}}},
        {12,
         16,
         "Map",
         9,
         {{"fName", "VARCHAR(256)", 9},
          {"fFile", "VARCHAR(256)", 9},
          {"fParentID", "INT", 9},
          {"fBeCal", "INT", 9},
          {"fOrder", "INT", 10},
          {"fMapLevel", "INT", 10},
          {"fMapGSize", "INT", 10},
          {"fMapWidth", "INT", 10},
          {"fMapHeight", "INT", 10},
          {"fMapGlobal", "INT", 11},
          {"fMapLBLong", "DOUBLE", 11},
          {"fMapLBLati", "DOUBLE", 11},
          {"fMapLULong", "DOUBLE", 11},
          {"fMapLULati", "DOUBLE", 11},
          {"fMapRULong", "DOUBLE", 11},
          {"fMapRULati", "DOUBLE", 11},
          {"fMapRBLong", "DOUBLE", 11},
          {"fMapRBLati", "DOUBLE", 11}}},
        {13,
         17,
         "PropInt",
         10,
         {{"fName", "VARCHAR(256)", 10},
          {"fObjType", "INT", 10},
          {"fObjID", "INT", 10},
          {"fUserFlag", "INT", 10},
          {"fValue", "INT", 10}}},
        {14,
         18,
         "PropDouble",
         10,
         {{"fName", "VARCHAR(256)", 10},
          {"fObjType", "INT", 10},
          {"fObjID", "INT", 10},
          {"fUserFlag", "INT", 10},
          {"fValue", "DOUBLE", 10}}},
        {15,
         19,
         "PropText",
         10,
         {{"fName", "VARCHAR(256)", 10},
          {"fObjType", "INT", 10},
          {"fObjID", "INT", 10},
          {"fUserFlag", "INT", 10},
          {"fValue", "TEXT", 10}}},
        {16,
         20,
         "VP",
         12,
         {{"fName", "VARCHAR(128)", 12},
          {"fTypeID", "INT", 12},
          {"fParentID", "INT", 12},
          {"fPOIID", "INT", 12},
          {"fWPID", "INT", 12},
          {"fVPID", "INT", 12},
          {"fOrder", "INT", 12}}},
        {17,
         21,
         "GPSLog",
         12,
         {{"fGPSTime1", "INT", 12},
          {"fGPSTime2", "INT", 12},
          {"fGPSSpeed", "DOUBLE", 12},
          {"fGSensorX", "DOUBLE", 14},
          {"fGSensorY", "DOUBLE", 14},
          {"fGSensorZ", "DOUBLE", 14}}},
        {18,
         22,
         "VStyle",
         12,
         {{"fName", "VARCHAR(256)", 12},
          {"fVSDefineType", "INT", 12},
          {"fVSStyleType", "INT", 12},
          {"fVSPattern", "INT", 12},
          {"fVSWidth", "INT", 12},
          {"fVSHeight", "INT", 12},
          {"fVSFColor", "INT", 12},
          {"fVSBColor", "INT", 12},
          {"fVSOColor", "INT", 12},
          {"fVSFontSize", "INT", 12},
          {"fVSFontName", "VARCHAR(128)", 12},
          {"fVSPatternName", "VARCHAR(128)", 12},
          {"fVSIconName", "VARCHAR(128)", 12}}},
        {19,
         4,
         "VSTag",
         12,
         {{"fStartType", "INT", 12},
          {"fStartID", "INT", 12},
          {"fEndType", "INT", 12},
          {"fEndID", "INT", 12}}},
        {20, 23, "Lap", 19, LapColumns()},
    };
    return tables;
}

// Before version 12 the waypoint and line tables had other layouts. These are the columns an
// older file is assumed to hold; the upgrade carries whatever columns keep their names.
std::string OldWaypointAndLineTables(int version) {
    // The columns that FixtureRows fills are all present in this layout too, so the same INSERT
    // statements work before and after version 12.
    std::string wp =
        "CREATE TABLE WP (fID INT PRIMARY KEY, fZero INT, fParentID INT, fNextID INT, fMapID "
        "INT, fLongitude DOUBLE, fLatitude DOUBLE, fAltitude DOUBLE, fOrder INT";
    // Versions 9 and 10 have no pixel position on a waypoint; version 11 has it, with a default of
    // 0.
    if (version >= 11) wp += ", fPosX INT DEFAULT 0 , fPosY INT DEFAULT 0 ";
    return wp +
           ");\nCREATE TABLE Line (fID INT PRIMARY KEY, fZero INT, fName VARCHAR(256), fTypeID "
           "INT, fParentID INT, f1stWPID INT, fLstWPID INT, fMapID INT);\n";
}

// The rows of the fixture: two types (one deleted), two POIs, three waypoints of one line, a
// map, and from version 12 a logger record.
std::map<std::string, std::vector<std::string>> FixtureRows(int version) {
    // Keyed by table name. The statements name their columns and use none newer than version 9 in
    // these tables, so one set of rows fits every fixture. The second type has fZero 1, which
    // marks a deleted row.
    std::map<std::string, std::vector<std::string>> rows = {
        {"TypeD",
         {"INSERT INTO TypeD (fID, fZero, fName) VALUES (1, 0, 'Place Mark');",
          "INSERT INTO TypeD (fID, fZero) VALUES (2, 1);"}},
        {"POI",
         {"INSERT INTO POI (fID, fZero, fName, fLongitude, fLatitude) VALUES (1, 0, 'Hut', 12.9, "
          "-7);",
          "INSERT INTO POI (fID, fZero, fName) VALUES (2, 0, 'Lake');"}},
        {"Map", {"INSERT INTO Map (fID, fZero, fName) VALUES (1, 0, 'GLOBAL');"}},
        {"Line",
         {"INSERT INTO Line (fID, fZero, fName, f1stWPID, fLstWPID) VALUES (1, 0, 'Morning', 1, "
          "3);"}},
    };
    for (int i = 1; i <= 3; ++i) {
        rows["WP"].push_back(
            "INSERT INTO WP (fID, fZero, fParentID, fNextID, fLongitude, "
            "fLatitude, fAltitude, fOrder) VALUES (" +
            std::to_string(i) + ", 0, 1, " + std::to_string(i == 3 ? 0 : i + 1) + ", 8." +
            std::to_string(i) + ", 47.5, 500, " + std::to_string(i) + ");");
    }
    // The GPSLog table exists from version 12 on. Adding the row for an older fixture would make
    // its script fail on a missing table.
    if (version >= 12) {
        rows["GPSLog"] = {
            "INSERT INTO GPSLog (fID, fZero, fGPSTime1, fGPSTime2, fGPSSpeed) VALUES "
            "(1, 0, 30000000, -5, 12.5);"};
    }
    return rows;
}

// A project database as the given version stored it; stored 0 stands for version 9.
std::string FixtureSql(int stored) {
    // Only the shape of the tables follows this number; the version row below keeps the 0.
    // Fixtures 0 and 9 therefore differ in that one value alone.
    const int version = stored == 0 ? 9 : stored;
    std::map<std::string, std::vector<std::string>> rows = FixtureRows(version);
    std::string sql =
        "PRAGMA encoding = 'UTF-16le';\nBEGIN;\n"
        "CREATE TABLE ULVO_WIVLib (fUserType INT, fDBType INT, fObjNo INT, fObjFreeNo INT, "
        "fTypeName VARCHAR(128));\n"
        "INSERT INTO ULVO_WIVLib VALUES (0, " +
        std::to_string(stored) + ", 0, 0, NULL);\n";
    // Created ahead of the loop, which then adds the ULVO_WIVLib rows of these two tables but
    // skips their CREATE TABLE.
    if (version < 12) sql += OldWaypointAndLineTables(version);
    for (const Table& t : Tables()) {
        // Without this exception the since of 12 would drop WP and Line from the list of tables in
        // older files, though both tables are there.
        const bool oldLayout = (t.kind == 10 || t.kind == 11) && version < 12;
        if (t.since > version && !oldLayout) continue;
        // The lookup adds an empty entry for a table without rows. That gives it a count of 0 here
        // and no INSERT in the loop at the end.
        const auto& r = rows[t.name];
        // Must agree with FixtureRows, where the second type is the one deleted row. The row count
        // next to it includes deleted rows, so TypeD is listed with 2 rows, 1 of them deleted.
        const int deleted = std::string(t.name) == "TypeD" ? 1 : 0;
        sql += "INSERT INTO ULVO_WIVLib VALUES (" + std::to_string(t.kind) + ", " +
               std::to_string(t.layout) + ", " + std::to_string(r.size()) + ", " +
               std::to_string(deleted) + ", '" + t.name + "');\n";
        if (oldLayout) continue;
        sql += std::string("CREATE TABLE ") + t.name + " (fID INT PRIMARY KEY, fZero INT";
        for (const Column& c : t.columns) {
            if (c.since <= version) sql += std::string(", ") + c.name + " " + c.type;
        }
        sql += ");\n";
    }
    // Rows come after every CREATE TABLE, so the alphabetical order of the map does not matter.
    for (const auto& table : rows) {
        for (const std::string& row : table.second) sql += row + "\n";
    }
    return sql + "COMMIT;\n";
}

// Column names and types of every table, as the sqlite3 tool reads them.
std::string TableShapes(const std::string& path) {
    // One query for each table, in the order of Tables(). The columns come back in their stored
    // order, so two files match only if the upgrade put each column in the same place as a new
    // project does. A table that is missing gives no lines and shows up as a difference.
    std::string sql;
    for (const Table& t : Tables()) {
        sql += std::string("SELECT '") + t.name + "', name, type FROM pragma_table_info('" +
               t.name + "');";
    }
    // The closing list of all tables catches one the upgrade left behind, such as a helper table,
    // which the queries by name would not notice.
    return Sqlite3Tool(path,
                       sql + "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;");
}

// Gives each test a folder of its own and one way to open a project. Stores are locals of the
// tests, so they are destroyed before the members of this fixture.
class Upgrade : public testing::Test {
  protected:
    // Keeps the converted path in a member, so the pointer passed to the store stays valid after
    // the call returns. The next Open replaces it.
    bool Open(wivStore& store, const std::string& path) {
        wpath = U16(path);
        return store.Open(wivKindTable(), wpath.c_str(), nullptr);
    }
    testsupport::TempFolder dir;
    std::u16string wpath;
};

// Upgrades a fixture of each older version and expects the same tables as in a project created
// today, with the old rows still readable and new ids following on from the old ones.
TEST_F(Upgrade, EveryOlderVersionReachesTheCurrentOne) {
    const std::string fresh = dir.File("fresh.poi");
    {
        // No file exists at this path yet, so opening it creates a project of the current version,
        // the yardstick for the shapes below. The block ends the store before the file is read.
        wivStore store;
        ASSERT_TRUE(Open(store, fresh));
    }
    const std::string currentShapes = TableShapes(fresh);

    // 0 and 9 take the same steps from the same tables. From 10 on, each entry starts the chain of
    // upgrades one version later, so a fault in a single step shows up in the versions at or below
    // it.
    for (int stored : {0, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}) {
        SCOPED_TRACE("stored version " + std::to_string(stored));
        const std::string path = dir.File("v" + std::to_string(stored) + ".poi");
        ASSERT_TRUE(RawExec(path, FixtureSql(stored)));
        {
            wivStore store;
            ASSERT_TRUE(Open(store, path));
            EXPECT_EQ(store.GetDB()->GetPool(kKindWP)->Count(false), 3u);
            // Of the two types in the file one is deleted, so a count of 1 shows that the mark in
            // fZero came through the upgrade.
            EXPECT_EQ(store.GetDB()->GetPool(kKindTypeD)->Count(true), 1u);
            // Waypoint 2 sits in the middle of the chain: its longitude of 8.2 and its next id of
            // 3 can come from no other row. For versions below 12 these values have been carried
            // over from the old layout.
            auto* wp = static_cast<wivWayPoint_C*>(wivStore_FindObject(&store, kKindWP, 2));
            ASSERT_NE(wp, nullptr);
            EXPECT_EQ(wp->fLongitude, 8.2);
            EXPECT_EQ(wp->fNextID, 3u);
            EXPECT_EQ(wp->fAltitude, 500.0);
            auto* line = static_cast<wivLine_C*>(wivStore_FindObject(&store, kKindLine, 1));
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(Narrow(line->fName), "Morning");
            EXPECT_EQ(line->fLstWPID, 3u);
            auto* poi = static_cast<wivPOI_C*>(wivStore_FindObject(&store, kKindPOI, 1));
            // The fixture stores 12.9 and a POI is expected to read it as 12, while the waypoint
            // above keeps the fraction of its 8.2. This holds whatever version the file came from.
            EXPECT_EQ(poi->fLongitude, 12);
            EXPECT_EQ(poi->fLatitude, -7);
            // The fUserFlag column came with version 12. The expected 9 is the kind number of POI
            // in Tables(). Later fixtures have the column but leave it unset, so they are not
            // checked.
            if (stored < 12) {
                // Types older than the flag column are POI types.
                EXPECT_EQ(wivStore_FindObject(&store, kKindTypeD, 1)->m_flag, 9);
            }
            // New objects take the next ids, in the upgraded tables too.
            EXPECT_EQ(wivObj_GetId(NewPOI(store, u"new")), 3u);
            // From version 12 the fixture brings logger record 1, so the next id is 2. In older
            // files the upgrade creates the table empty, and numbering starts at 1.
            EXPECT_EQ(wivObj_GetId(Create<wivGPSLog_C>(store, kKindGPSLog, [](wivGPSLog_C*) {})),
                      stored >= 12 ? 2u : 1u);
        }
        EXPECT_EQ(TableShapes(path), currentShapes);
        // The row counts are left out of the comparison, since the fixture has rows and the fresh
        // project has none of them. Version, layout numbers and names must be equal, including
        // their order.
        EXPECT_EQ(Sqlite3Tool(path, "SELECT fUserType, fDBType, fTypeName FROM ULVO_WIVLib;"),
                  Sqlite3Tool(fresh, "SELECT fUserType, fDBType, fTypeName FROM ULVO_WIVLib;"));
        // No fixture fills this table, so a row here would have been made up by the upgrade.
        EXPECT_EQ(Sqlite3Tool(path, "SELECT count(*) FROM PropInt;"), "0\n");
        EXPECT_EQ(Sqlite3Tool(path, "SELECT count(*) FROM Lap;"), "0\n");
        EXPECT_EQ(Sqlite3Tool(path, "PRAGMA integrity_check;"), "ok\n");
    }
}

// A failed upgrade leaves the file exactly as it was, so the project still opens in a
// program that can read it and no work is lost.
TEST_F(Upgrade, FailedUpgradeLeavesTheFileUntouched) {
    // Each case spoils a good fixture so that one step of the upgrade cannot succeed.
    struct {
        const char* what;
        int stored;
        // SQL run after the fixture is complete. Several cases add a column or table that the next
        // version brings, for example fPower (17) to a version 16 file; SQLite refuses to add it a
        // second time, and the step fails. The others take away something a step works on.
        const char* change;
    } cases[] = {
        {"version 10 with fRealLong already there", 10,
         "ALTER TABLE POI ADD fRealLong DOUBLE DEFAULT 0 ;"},
        {"version 14 with fMBarAlti already there", 14,
         "ALTER TABLE WP ADD fMBarAlti DOUBLE DEFAULT 0 ;"},
        {"version 11 whose waypoints have no deleted marks", 11,
         "CREATE TABLE t AS SELECT fID, fParentID FROM WP; DROP TABLE WP; ALTER TABLE t RENAME "
         "TO WP;"},
        {"version 9 without a Map table", 9, "DROP TABLE Map;"},
        {"version 16 with fPower already there", 16,
         "ALTER TABLE WP ADD fPower DOUBLE DEFAULT 0 ;"},
        {"version 17 with fPointFlags already there", 17,
         "ALTER TABLE WP ADD fPointFlags INT DEFAULT 0 ;"},
        {"version 18 with fDistance already there", 18,
         "ALTER TABLE WP ADD fDistance DOUBLE DEFAULT 0 ;"},
        {"version 18 with a Lap table already there", 18, "CREATE TABLE Lap (fID INT);"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.File(std::string("bad") + std::to_string(c.stored) + ".poi");
        // The name is made from the version alone, and two cases use version 18. Without the
        // removal the second would run its CREATE TABLE statements on the first one's file and
        // fail.
        std::remove(path.c_str());
        ASSERT_TRUE(RawExec(path, FixtureSql(c.stored) + c.change)) << c.what;
        // Taken before the store touches the file. Comparing bytes, not rows, also catches a
        // half-done step that left the data alone but changed a table.
        const std::string before = testsupport::ReadBytes(path);
        wivStore store;
        EXPECT_FALSE(Open(store, path)) << c.what;
        // The store has to let go of the file first, so that the comparison sees the state a
        // failed open finally leaves.
        store.Close();
        EXPECT_EQ(testsupport::ReadBytes(path), before) << c.what;
        EXPECT_EQ(Sqlite3Tool(path, "SELECT fDBType FROM ULVO_WIVLib WHERE fUserType=0;"),
                  std::to_string(c.stored) + "\n")
            << c.what;
    }
}

// A project of the version before points kept power reads its points' values as it did, with no
// power on any point; power given to a point afterwards is saved and read back.
TEST_F(Upgrade, AProjectFromBeforePowerReadsTheSame) {
    const std::string path = dir.File("v16.poi");
    // Version 16 has columns for heart rate and cadence but none for power. Point 2 gets the two
    // readings; points 1 and 3 have none.
    ASSERT_TRUE(
        RawExec(path, FixtureSql(16) + "UPDATE WP SET fBPM = 141, fRPM = 88 WHERE fID = 2;"));
    // Both dumps are taken before the first open, as the upgrade changes the file.
    const std::string points = Sqlite3Tool(path, "SELECT * FROM WP;");
    const std::string logs = Sqlite3Tool(path, "SELECT * FROM GPSLog;");
    {
        wivStore store;
        ASSERT_TRUE(Open(store, path));
        auto* wp = static_cast<wivWayPoint_C*>(wivStore_FindObject(&store, kKindWP, 2));
        ASSERT_NE(wp, nullptr);
        EXPECT_EQ(wivWayPoint_GetSensor(wp, kSensorBPM), 141);
        EXPECT_EQ(wivWayPoint_GetSensor(wp, kSensorRPM), 88);
        EXPECT_EQ(wivWayPoint_GetSensor(wp, kSensorPower), 0);
        // Asked after GetSensor has looked for power, so it also shows that reading a missing
        // value does not create the column in memory.
        EXPECT_FALSE(store.GetDB()->GetPool(kKindWP)->HasSideColumn(kSensorPower));
        // Saves without any edit, to show that the upgraded project can be written back and that
        // doing so leaves the rows as the upgrade made them.
        ASSERT_TRUE(store.Commit());
    }
    // Every row holds what it held, a point's new columns 0 (no power, no flags, no distance)
    // at its end.
    std::string expected;
    // The tool prints one line for each row with the values parted by bars, so the new columns are
    // appended at each line's end: fPower and fDistance as 0.0, fPointFlags as 0. The line of
    // point 2 ends in 88.0 and two empty values, and then gets |0.0|0|0.0.
    for (size_t at = 0, end; (end = points.find('\n', at)) != std::string::npos; at = end + 1)
        expected += points.substr(at, end - at) + "|0.0|0|0.0\n";
    EXPECT_EQ(Sqlite3Tool(path, "SELECT * FROM WP;"), expected);
    // GPSLog gained no column after version 14, so its rows must match without any addition.
    EXPECT_EQ(Sqlite3Tool(path, "SELECT * FROM GPSLog;"), logs);
    {
        // A separate store for writing and another for reading back: the 245 checked below has to
        // come from the file.
        wivStore store;
        ASSERT_TRUE(Open(store, path));
        auto* wp = static_cast<wivWayPoint_C*>(wivStore_FindObject(&store, kKindWP, 3));
        ASSERT_TRUE(wivWayPoint_SetSensor(wp, kSensorPower, 245, true));
        ASSERT_TRUE(store.Commit());
    }
    wivStore store;
    ASSERT_TRUE(Open(store, path));
    auto* wp = static_cast<wivWayPoint_C*>(wivStore_FindObject(&store, kKindWP, 3));
    EXPECT_EQ(wivWayPoint_GetSensor(wp, kSensorPower), 245);
    // The whole column is compared, so power that spilled over to points 1 or 2 would fail as
    // well.
    EXPECT_EQ(Sqlite3Tool(path, "SELECT fID, fPower FROM WP;"), "1|0.0\n2|0.0\n3|245.0\n");
}

// A project of the version before points kept their flags reads as it did: a value other than
// 0 is a reading, a 0 none, and no point ends a pause (an order raised by 65536, which such
// projects gave a paused point, is no mark: it could not be told from a long track's order).
// Flags set afterwards are saved and read back; a column value that is no set of them (a damaged
// file's) is none.
TEST_F(Upgrade, AProjectFromBeforeTheFlagsReadsItsZerosAsNone) {
    const std::string path = dir.File("v17.poi");
    // Point 2 has a heart rate and power but a cadence of 0, which must count as no reading. Point
    // 3 gets order 3 + 65536 = 65539, the old way of marking a pause.
    ASSERT_TRUE(RawExec(path, FixtureSql(17) +
                                  "UPDATE WP SET fBPM = 141, fRPM = 0, fPower = 230 WHERE fID = 2;"
                                  "UPDATE WP SET fOrder = 65539 WHERE fID = 3;"));
    const std::string points = Sqlite3Tool(path, "SELECT * FROM WP;");
    // Looks the point up anew in the store it is given, since every block below opens its own.
    const auto point = [](wivStore& store, uint32_t id) {
        return static_cast<wivWayPoint_C*>(wivStore_FindObject(&store, kKindWP, id));
    };
    {
        wivStore store;
        ASSERT_TRUE(Open(store, path));
        EXPECT_FALSE(store.GetDB()->GetPool(kKindWP)->HasSideColumn(kWayPointFlagsSlot));
        // Points 1 and 3 have no values at all and point 2 has a stored 0 for cadence; both must
        // give no reading. Point 3, with its raised order, must not end a pause.
        for (uint32_t id = 1; id <= 3; ++id) {
            const wivWayPoint_C* wp = point(store, id);
            ASSERT_NE(wp, nullptr);
            EXPECT_EQ(wivWayPoint_HasReading(wp, kSensorBPM), id == 2) << id;
            EXPECT_FALSE(wivWayPoint_HasReading(wp, kSensorRPM)) << id;
            EXPECT_EQ(wivWayPoint_HasReading(wp, kSensorPower), id == 2) << id;
            EXPECT_FALSE(wivWayPoint_EndsPause(wp)) << id;
        }
        ASSERT_TRUE(store.Commit());
    }
    std::string expected;
    // A version 17 file already has fPower, so just fPointFlags and fDistance are appended:
    // |0|0.0.
    for (size_t at = 0, end; (end = points.find('\n', at)) != std::string::npos; at = end + 1)
        expected += points.substr(at, end - at) + "|0|0.0\n";
    EXPECT_EQ(Sqlite3Tool(path, "SELECT * FROM WP;"), expected);
    {
        wivStore store;
        ASSERT_TRUE(Open(store, path));
        // Point 1 has no power value. Marking its power as read makes the 0 a real reading, which
        // the next open checks.
        ASSERT_TRUE(wivObj_SetSideValue(point(store, 1), kWayPointFlagsSlot,
                                        kPointPowerRead | kPointEndsPause, true));
        ASSERT_TRUE(store.Commit());
    }
    // The two flags together are stored as 12, and the other points keep 0.
    EXPECT_EQ(Sqlite3Tool(path, "SELECT fID, fPointFlags FROM WP;"), "1|12\n2|0\n3|0\n");
    {
        wivStore store;
        ASSERT_TRUE(Open(store, path));
        EXPECT_TRUE(wivWayPoint_HasReading(point(store, 1), kSensorPower));
        EXPECT_FALSE(wivWayPoint_HasReading(point(store, 1), kSensorBPM));
        EXPECT_TRUE(wivWayPoint_EndsPause(point(store, 1)));
    }
    // What the column holds, as SQL text, and the flags expected from it. A number too large, a
    // negative one, text and NULL all give 0, while 13 (8 + 4 + 1) is a set of known flags and is
    // returned whole.
    const struct {
        const char* stored;
        uint32_t flags;
    } damaged[] = {{"64", 0}, {"-4", 0}, {"1e300", 0}, {"'text'", 0}, {"NULL", 0}, {"13", 13}};
    // The value is changed while no store is open, since each round's store ends with the round.
    // Each new store then has to read the damaged value from the file.
    for (const auto& d : damaged) {
        ASSERT_TRUE(RawExec(
            path, std::string("UPDATE WP SET fPointFlags = ") + d.stored + " WHERE fID = 1;"));
        wivStore store;
        ASSERT_TRUE(Open(store, path));
        EXPECT_EQ(wivWayPoint_GetFlags(point(store, 1)), d.flags) << d.stored;
    }
}

// A project of the version before laps and the device's distance reads as it did: its points'
// readings and pauses as they were, no distance of a device on any point (its tracks measured
// by their positions), no laps on any track. Laps and distances given afterwards are saved and
// read back, and go with their track when it is deleted.
TEST_F(Upgrade, AProjectFromBeforeLapsReadsTheSameWithoutLaps) {
    const std::string path = dir.File("v18.poi");
    // Flags 12 are the power mark and the pause mark of the flags test above. Point 2 therefore
    // has a real power reading of 0 and ends a pause, while the heart rate of point 3 counts
    // through its value alone.
    ASSERT_TRUE(RawExec(path, FixtureSql(18) +
                                  "UPDATE WP SET fPower = 0, fPointFlags = 12 WHERE fID = 2;"
                                  "UPDATE WP SET fBPM = 141 WHERE fID = 3;"));
    const std::string points = Sqlite3Tool(path, "SELECT * FROM WP;");
    const auto point = [](wivStore& store, uint32_t id) {
        return static_cast<wivWayPoint_C*>(wivStore_FindObject(&store, kKindWP, id));
    };
    const auto line = [](wivStore& store) {
        return static_cast<wivLine_C*>(wivStore_FindObject(&store, kKindLine, 1));
    };
    {
        wivStore store;
        ASSERT_TRUE(Open(store, path));
        EXPECT_FALSE(store.GetDB()->GetPool(kKindWP)->HasSideColumn(kWayPointDistanceSlot));
        for (uint32_t id = 1; id <= 3; ++id) {
            const wivWayPoint_C* wp = point(store, id);
            ASSERT_NE(wp, nullptr);
            // Starts at -1 so that the 0 expected below proves the function writes its result even
            // when it returns false.
            double metres = -1;
            EXPECT_FALSE(wivWayPoint_GetDistance(wp, &metres)) << id;
            EXPECT_EQ(metres, 0) << id;
            EXPECT_EQ(wivWayPoint_HasReading(wp, kSensorPower), id == 2) << id;
            EXPECT_EQ(wivWayPoint_EndsPause(wp), id == 2) << id;
            EXPECT_EQ(wivWayPoint_HasReading(wp, kSensorBPM), id == 3) << id;
        }
        EXPECT_FALSE(wivLine_HasLaps(line(store)));
        EXPECT_TRUE(wivLine_ListLaps(line(store)).empty());
        ASSERT_TRUE(store.Commit());
    }
    std::string expected;
    // A version 18 file lacks one waypoint column, fDistance, so a single |0.0 is appended.
    for (size_t at = 0, end; (end = points.find('\n', at)) != std::string::npos; at = end + 1)
        expected += points.substr(at, end - at) + "|0.0\n";
    EXPECT_EQ(Sqlite3Tool(path, "SELECT * FROM WP;"), expected);
    EXPECT_EQ(Sqlite3Tool(path, "SELECT count(*) FROM Lap;"), "0\n");
    {
        wivStore store;
        ASSERT_TRUE(Open(store, path));
        // The distance of point 3 counts through its value. Point 1 gets the flag alone, so that
        // its 0 is a distance read from the device and not a missing one.
        ASSERT_TRUE(wivObj_SetSideValue(point(store, 3), kWayPointDistanceSlot, 1234.56, true));
        ASSERT_TRUE(
            wivObj_SetSideValue(point(store, 1), kWayPointFlagsSlot, kPointDistanceRead, true));
        // Type and maximum heart rate are left at their defaults on purpose: the read-back below
        // expects kLapLap and -1 for them. The end lies 600 * 10000000 = 6000000000 after the
        // start, more than 32 bits can hold.
        wivLapValues lap;
        lap.order = 1;
        lap.start = 129000000000000000;
        lap.end = lap.start + 600 * 10000000ull;
        lap.distance = 1234.56;
        lap.avgHeartRate = 141;
        lap.trigger = kLapTriggerDistance;
        ASSERT_NE(wivLine_AddLap(line(store), lap), nullptr);
        ASSERT_TRUE(store.Commit());
    }
    {
        wivStore store;
        ASSERT_TRUE(Open(store, path));
        double metres = -1;
        // The three points cover the three outcomes: point 1 a real 0 by its flag, point 2 no
        // distance, point 3 a value.
        EXPECT_TRUE(wivWayPoint_GetDistance(point(store, 1), &metres));
        EXPECT_EQ(metres, 0);
        EXPECT_FALSE(wivWayPoint_GetDistance(point(store, 2), &metres));
        EXPECT_TRUE(wivWayPoint_GetDistance(point(store, 3), &metres));
        EXPECT_EQ(metres, 1234.56);
        const std::vector<wivLapValues> laps = wivLine_GetLaps(line(store));
        ASSERT_EQ(laps.size(), 1u);
        EXPECT_EQ(laps[0].type, kLapLap);
        EXPECT_EQ(laps[0].start, 129000000000000000u);
        EXPECT_EQ(laps[0].end - laps[0].start, 6000000000u);
        EXPECT_EQ(laps[0].distance, 1234.56);
        EXPECT_EQ(laps[0].avgHeartRate, 141);
        EXPECT_EQ(laps[0].maxHeartRate, -1);
        EXPECT_EQ(laps[0].trigger, kLapTriggerDistance);
        // Deletes the track but not its POIs. The lap is not named here; it has to go because its
        // track goes.
        wivLine_Delete(line(store), false);
        ASSERT_TRUE(store.Commit());
    }
    // A deleted lap stays in the table as a row with fZero 1, and its link to the track is cleared
    // to 0.
    EXPECT_EQ(Sqlite3Tool(path, "SELECT fZero, fParentID FROM Lap;"), "1|0\n");
}

// Takes a sound version 12 file and changes nothing but the version number, so the number is the
// one reason to refuse it. 1 and 8 lie below the oldest version with an upgrade, 20 and 300 above
// the current 19. A stored 0 is different: it counts as version 9.
TEST_F(Upgrade, VersionsWithoutAnUpgradeFail) {
    for (int stored : {1, 8, 20, 300}) {
        const std::string path = dir.File("v" + std::to_string(stored) + ".poi");
        ASSERT_TRUE(RawExec(path, FixtureSql(12) + "UPDATE ULVO_WIVLib SET fDBType=" +
                                      std::to_string(stored) + " WHERE fUserType=0;"));
        wivStore store;
        EXPECT_FALSE(Open(store, path)) << stored;
    }
}

}  // namespace
