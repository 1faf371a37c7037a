/*
 * Raises a project database's schema one version at a time: Run hands each target version to
 * StepTo, which calls the step for it. The steps send their SQL through Exec and record the
 * version they reach in the summary table through SetVersion, steps 10 and 11 first, the later
 * ones last. The first failure ends the run with false. Nothing here undoes the statements already
 * run, so the caller has to roll its transaction back.
 */
#include "store/records/db_upgrade.h"

#include <string>
#include <vector>

#include "store/records/sqlite_connection.h"

namespace {

constexpr const char16_t* kSummary = u"ULVO_WIVLib";
// SQLite puts an added column last and reads it as the default in rows that were there before, so
// no UPDATE has to fill it.
constexpr const char* kAddInt = "ALTER TABLE %s ADD %s INT DEFAULT 0 ;";
constexpr const char* kAddDouble = "ALTER TABLE %s ADD %s DOUBLE DEFAULT 0 ;";
// The last two places take the name and the SQL type of the value column, so one format makes the
// INT, DOUBLE and TEXT tables.
constexpr const char* kPropertyTable =
    "CREATE TABLE %s (%s INT PRIMARY KEY, %s INT, %s VARCHAR(256), %s INT, %s INT, %s INT, "
    "%s %s);";

// Where the old waypoints and lines wait while their tables are made anew.
constexpr const char16_t* kOldWP = u"WP_v11";
constexpr const char16_t* kOldLine = u"Line_v11";

}  // namespace

bool wivDBUpgrade_C::Run(int version) {
    // Version 18 is refused as well, so a caller must not take false for a failed step when the
    // database is already current.
    if (version < 9 || version > 17) return false;
    // From version 15 this runs steps 16, 17 and 18. None can be skipped, since later steps build
    // on earlier ones: step 14 adds columns to GPSLog, which step 12 creates.
    for (int to = version + 1; to <= 18; ++to) {
        if (!StepTo(to)) return false;
    }
    return true;
}

// A further version needs its own method, a case here and both bounds in Run raised; a target
// without a case ends the upgrade with false.
bool wivDBUpgrade_C::StepTo(int version) {
    switch (version) {
        case 10:
            return UpgradeTo10();
        case 11:
            return UpgradeTo11();
        case 12:
            return UpgradeTo12();
        case 13:
            return UpgradeTo13();
        case 14:
            return UpgradeTo14();
        case 15:
            return UpgradeTo15();
        case 16:
            return UpgradeTo16();
        case 17:
            return UpgradeTo17();
        case 18:
            return UpgradeTo18();
    }
    return false;
}

bool wivDBUpgrade_C::Exec(const char* format, std::initializer_list<wivSqlArg> args) {
    return m_db->Execute(wivSqlFormat(format, args).c_str());
}

bool wivDBUpgrade_C::InsertSummaryRow(int kind, int layout, const char16_t* table) {
    std::u16string sql = wivSqlFormat("INSERT INTO %s VALUES(?, ?, ?, ?, ?);", {kSummary});
    if (!m_db->Prepare(sql)) return false;
    m_db->BindInt(1, kind);
    m_db->BindInt(2, layout);
    m_db->BindInt(3, 0);
    m_db->BindInt(4, 0);
    m_db->BindText(5, table);
    bool row = false;
    // An INSERT gives back no row, so success is what Step returns, and row goes unread. The
    // statement is finalized after a failed step too.
    bool ok = m_db->Step(&row);
    m_db->Finalize();
    return ok;
}

bool wivDBUpgrade_C::SetVersion(int version) {
    // The summary row with fUserType 0 carries the schema version in fDBType; the other rows stay
    // as they are.
    return Exec("UPDATE %s SET %s=%d WHERE %s=0", {kSummary, u"fDBType", version, u"fUserType"});
}

bool wivDBUpgrade_C::UpgradeTo10() {
    if (!SetVersion(10)) return false;
    // Counted before the inserts below, which would change the number. With 13 rows the property
    // tables get kinds 13, 14 and 15, just under the fixed 16 to 19 of step 12.
    std::u16string sql = wivSqlFormat("SELECT COUNT(*) FROM %s;", {kSummary});
    if (!m_db->Prepare(sql)) return false;
    bool row = false;
    bool ok = m_db->Step(&row) && row;
    // Result columns count from 1 here, so this is the COUNT. It is read before Finalize ends the
    // statement and used only when a row came.
    const int n = m_db->ColumnInt(1);
    m_db->Finalize();
    if (!ok) return false;
    return InsertSummaryRow(n, 17, u"PropInt") && InsertSummaryRow(n + 1, 18, u"PropDouble") &&
           InsertSummaryRow(n + 2, 19, u"PropText") &&
           Exec(kPropertyTable, {u"PropInt", u"fID", u"fZero", u"fName", u"fObjType", u"fObjID",
                                 u"fUserFlag", u"fValue", u"INT"}) &&
           Exec(kPropertyTable, {u"PropDouble", u"fID", u"fZero", u"fName", u"fObjType", u"fObjID",
                                 u"fUserFlag", u"fValue", u"DOUBLE"}) &&
           Exec(kPropertyTable, {u"PropText", u"fID", u"fZero", u"fName", u"fObjType", u"fObjID",
                                 u"fUserFlag", u"fValue", u"TEXT"}) &&
           Exec(kAddInt, {u"TypeD", u"fOrder"}) && Exec(kAddInt, {u"Map", u"fOrder"}) &&
           Exec("ALTER TABLE %s ADD %s INT DEFAULT 0;", {u"Map", u"fMapLevel"}) &&
           Exec("ALTER TABLE %s ADD %s INT DEFAULT 0;", {u"Map", u"fMapGSize"}) &&
           Exec("ALTER TABLE %s ADD %s INT DEFAULT 0;", {u"Map", u"fMapWidth"}) &&
           Exec("ALTER TABLE %s ADD %s INT DEFAULT 0;", {u"Map", u"fMapHeight"});
}

bool wivDBUpgrade_C::UpgradeTo11() {
    if (!SetVersion(11) || !Exec("ALTER TABLE %s ADD %s TEXT;", {u"CP", u"fName"}) ||
        !Exec(kAddDouble, {u"POI", u"fRealLong"}) || !Exec(kAddDouble, {u"POI", u"fRealLati"}) ||
        !Exec(kAddInt, {u"WP", u"fPosX"}) || !Exec(kAddInt, {u"WP", u"fPosY"}) ||
        !Exec(kAddInt, {u"Map", u"fMapGlobal"})) {
        return false;
    }
    for (const char16_t* column : {u"fMapLBLong", u"fMapLBLati", u"fMapLULong", u"fMapLULati",
                                   u"fMapRULong", u"fMapRULati", u"fMapRBLong", u"fMapRBLati"}) {
        if (!Exec(kAddDouble, {u"Map", column})) return false;
    }
    return true;
}

// Joins the names both tables share into one list that serves the INSERT and the SELECT alike, so
// each value lands under its own name even where the column order differs. Old columns fZero, fID,
// fA and new ones fID, fZero, fB give "fID, fZero": fA goes with the old table and fB stays NULL,
// as the new layouts declare no defaults. Names must match exactly, case included.
bool wivDBUpgrade_C::CopyRows(const char16_t* from, const char16_t* to) {
    // Columns of the new table (declared order) that the old table has too.
    std::vector<std::u16string> oldColumns;
    if (!m_db->Prepare(wivSqlFormat("PRAGMA table_info(%s);", {from}))) return false;
    bool row = false;
    while (m_db->Step(&row) && row) {
        // Column 2 of a table_info row, counted from 1, is the column's name.
        const char16_t* name = m_db->ColumnText(2);
        if (name) oldColumns.emplace_back(name);
    }
    m_db->Finalize();
    if (!m_db->Prepare(wivSqlFormat("PRAGMA table_info(%s);", {to}))) return false;
    std::u16string columns;
    // For a missing table SQLite's table_info gives no rows rather than an error. The flags then
    // stay false, and the function returns before anything is dropped.
    bool hasId = false, hasZero = false;
    while (m_db->Step(&row) && row) {
        const char16_t* name = m_db->ColumnText(2);
        if (!name) continue;
        for (const std::u16string& old : oldColumns) {
            if (old != name) continue;
            if (!columns.empty()) columns += u", ";
            columns += name;
            hasId |= old == u"fID";
            hasZero |= old == u"fZero";
        }
    }
    // SQLite refuses DROP TABLE while a query on the same connection is still active, so this one
    // is ended first.
    m_db->Finalize();
    // Without their ids and deleted marks the rows cannot be carried over; the upgrade fails
    // rather than losing them.
    if (!hasId || !hasZero) return false;
    // The old table is dropped only after the INSERT has succeeded.
    return Exec("INSERT INTO %s (%s) SELECT %s FROM %s ;",
                {to, columns.c_str(), columns.c_str(), from}) &&
           Exec("DROP TABLE %s ;", {from});
}

// The renaming has to come first, because the new tables take over the names WP and Line. CopyRows
// later drops the renamed tables.
bool wivDBUpgrade_C::UpgradeTo12() {
    // The waypoint and line tables get new layouts: the old tables are set aside, not dropped,
    // and their rows copied into the new ones below.
    if (!Exec("ALTER TABLE %s RENAME TO %s ;", {u"WP", kOldWP}) ||
        !Exec("ALTER TABLE %s RENAME TO %s ;", {u"Line", kOldLine}) ||
        !InsertSummaryRow(16, 20, u"VP") || !InsertSummaryRow(17, 21, u"GPSLog") ||
        !InsertSummaryRow(18, 22, u"VStyle") || !InsertSummaryRow(19, 4, u"VSTag")) {
        return false;
    }
    // These are the columns of version 12 only. Steps 13 and 15 to 18 append more to WP, and a
    // column added here as well would make their ALTER TABLE fail as a duplicate.
    const char* createWP =
        "CREATE TABLE %s (%s INT PRIMARY KEY, %s INT, %s INT, %s INT, %s INT, %s INT, %s INT, "
        "%s INT, %s DOUBLE, %s DOUBLE, %s DOUBLE, %s INT);";
    const char* createLine =
        "CREATE TABLE %s (%s INT PRIMARY KEY, %s INT, %s VARCHAR(256), %s INT, %s INT, %s INT, "
        "%s INT, %s INT, %s INT, %s INT, %s INT, %s INT);";
    // Both new tables must exist before CopyRows asks for their columns.
    if (!Exec(createWP,
              {u"WP", u"fID", u"fZero", u"fParentID", u"fNextID", u"fGPSLogID", u"fMapID", u"fPosX",
               u"fPosY", u"fLongitude", u"fLatitude", u"fAltitude", u"fOrder"}) ||
        !Exec(createLine,
              {u"Line", u"fID", u"fZero", u"fName", u"fTypeID", u"fIsGroup", u"fParentID", u"fVPID",
               u"fStartID", u"fEndID", u"f1stWPID", u"fLstWPID", u"fMapID"}) ||
        !CopyRows(kOldWP, u"WP") || !CopyRows(kOldLine, u"Line")) {
        return false;
    }
    // Reached only when both copies have worked. Existing TypeD rows get 9 as their fUserFlag,
    // where those of ValD get 0.
    return Exec(
               "CREATE TABLE %s (%s INT PRIMARY KEY, %s INT, %s VARCHAR(128), %s INT, %s INT, "
               "%s INT, %s INT, %s INT, %s INT);",
               {u"VP", u"fID", u"fZero", u"fName", u"fTypeID", u"fParentID", u"fPOIID", u"fWPID",
                u"fVPID", u"fOrder"}) &&
           Exec("CREATE TABLE %s (%s INT PRIMARY KEY, %s INT, %s INT, %s INT, %s DOUBLE);",
                {u"GPSLog", u"fID", u"fZero", u"fGPSTime1", u"fGPSTime2", u"fGPSSpeed"}) &&
           Exec(
               "CREATE TABLE %s (%s INT PRIMARY KEY, %s INT, %s VARCHAR(256), %s INT, %s INT, "
               "%s INT, %s INT, %s INT, %s INT, %s INT, %s INT, %s INT, %s VARCHAR(128), "
               "%s VARCHAR(128), %s VARCHAR(128));",
               {u"VStyle", u"fID", u"fZero", u"fName", u"fVSDefineType", u"fVSStyleType",
                u"fVSPattern", u"fVSWidth", u"fVSHeight", u"fVSFColor", u"fVSBColor", u"fVSOColor",
                u"fVSFontSize", u"fVSFontName", u"fVSPatternName", u"fVSIconName"}) &&
           Exec("CREATE TABLE %s (%s INT PRIMARY KEY, %s INT, %s INT, %s INT, %s INT, %s INT);",
                {u"VSTag", u"fID", u"fZero", u"fStartType", u"fStartID", u"fEndType", u"fEndID"}) &&
           Exec(kAddDouble, {u"POI", u"fAltitude"}) &&
           Exec("ALTER TABLE %s ADD %s INT DEFAULT 9 ;", {u"TypeD", u"fUserFlag"}) &&
           Exec(kAddInt, {u"TypeD", u"fVStyleID"}) && Exec(kAddInt, {u"ValD", u"fUserFlag"}) &&
           Exec("ALTER TABLE %s ADD %s VARCHAR(256) ;", {u"TagD", u"fDescription"}) &&
           Exec("ALTER TABLE %s ADD %s TEXT ;", {u"TagD", u"fUserText"}) &&
           Exec("ALTER TABLE %s ADD %s VARCHAR(256) ;", {u"FileD", u"fDescription"}) &&
           Exec("ALTER TABLE %s ADD %s TEXT ;", {u"FileD", u"fUserText"}) && SetVersion(12);
}

// SQLite rejects a column that already exists, so a step that stopped midway can run again only
// after its changes are rolled back.
bool wivDBUpgrade_C::UpgradeTo13() {
    for (const char16_t* column : {u"fTemperature", u"fMBar", u"fBPM", u"fRPM"}) {
        if (!Exec(kAddDouble, {u"WP", column})) return false;
    }
    return SetVersion(13);
}

bool wivDBUpgrade_C::UpgradeTo14() {
    for (const char16_t* column : {u"fGSensorX", u"fGSensorY", u"fGSensorZ"}) {
        if (!Exec(kAddDouble, {u"GPSLog", column})) return false;
    }
    return SetVersion(14);
}

// In this and the next steps a failed ALTER TABLE skips SetVersion, so the stored version does not
// run ahead of the columns.
bool wivDBUpgrade_C::UpgradeTo15() {
    return Exec(kAddDouble, {u"WP", u"fMBarAlti"}) && SetVersion(15);
}

bool wivDBUpgrade_C::UpgradeTo16() {
    return Exec(kAddDouble, {u"WP", u"fRPMSpeed"}) && SetVersion(16);
}

bool wivDBUpgrade_C::UpgradeTo17() {
    return Exec(kAddDouble, {u"WP", u"fPower"}) && SetVersion(17);
}

bool wivDBUpgrade_C::UpgradeTo18() {
    // Every point of an older project gets no flags: its readings are its values other than 0,
    // as they were, and none of its points ends a pause.
    return Exec(kAddInt, {u"WP", u"fPointFlags"}) && SetVersion(18);
}
