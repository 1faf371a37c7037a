// libFuzzer target: a project database as the program opens one. Each input is the bytes of a
// database file; it goes through the package check (quvoSqlite_IsSoundDatabase) and the project
// open (wivProjectDB_Open: summary, layouts, rows, segment tree, zoom levels), and an open
// project is walked as its views walk it (lines point by point, their profiles and statistics,
// placemarks, bounds).
//
// The mutator works at the level of SQLite, where a hostile file does its harm: schema rows
// rewritten through writable_schema (virtual tables, views and triggers however spelled, root
// pages, declared types, extra columns), summary counts that lie, next-pointers and other links
// that point back into their own chain or nowhere, time words at the ends of their range, rows
// removed, doubled or renumbered; now and then the bytes of the pages themselves. An input that
// is no database is replaced by the seed, a small project the target makes at start-up.
//
// Built and run by scripts/fuzz.sh (clang with -fsanitize=fuzzer,address,undefined).
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/type_record.h"
#include "store/objects/view_point.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/projects/track_line.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"
#include "store/records/sqlite_connection.h"
#include "store/values/geo_box.h"
#include "tests/support/test_files.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

std::string g_folder;
std::string g_seed;

std::u16string U16(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

wivGeoPos Pos(double lon, double lat, double alt) {
    wivGeoPos p;
    wivGeoPos_Set(p, lon, lat, alt);
    return p;
}

wivPoint Px(double lon, double lat) {
    wivPoint p;
    wivPoint_Set(p, static_cast<int32_t>(lon * 1000), static_cast<int32_t>(lat * 1000));
    return p;
}

// A small project of every kind of link the open follows: a logged track whose line has a
// start time and its own style, a track without logger records, a placemark tied to a point of
// the first track by a view point, in pages of 512 bytes so that inputs stay small.
std::string MakeSeed(const std::string& folder) {
    const std::string path = folder + "/seed.poi";
    const std::u16string wpath = U16(path);
    {
        wivProjectDB db;
        if (!wivProjectDB_Open(&db, wpath.c_str())) return "";
        wivStore* store = db.GetStore();
        wivType_C* lineType =
            wivStore_CreateType(store, u"Track", u"track.png", nullptr, nullptr, kKindLine, false);
        wivType_C* poiType =
            wivStore_CreateType(store, u"Place", u"place.png", nullptr, nullptr, kKindPOI, false);
        wivLine_C* logged = wivLine_Create(&db, u"Ride", lineType, nullptr, nullptr);
        wivLine_C* plain = wivLine_Create(&db, u"Plan", lineType, nullptr, nullptr);
        if (!lineType || !poiType || !logged || !plain) return "";
        const uint64_t start = 129215289300000000u;  // 2010-06-30 08:15:30 UTC
        wivLine_SetStartTime(logged, static_cast<uint32_t>(start >> 32),
                             static_cast<uint32_t>(start));
        wivObj_EnsureOwnVStyle(store, logged);
        wivWayPoint_C* after = nullptr;
        wivWayPoint_C* middle = nullptr;
        for (int i = 0; i < 24; ++i) {
            const double lon = 8.0 + i * 0.001, lat = 47.0 + (i % 5) * 0.0005;
            wivNewWayPoint made(logged, Px(lon, lat), Pos(lon, lat, 400 + i % 7));
            made.order = i;
            wivLogValues log;
            const uint64_t time = start + static_cast<uint64_t>(i) * 50000000u;
            log.timeHigh = static_cast<uint32_t>(time >> 32);
            log.timeLow = static_cast<uint32_t>(time);
            log.speed = 3.0 + i % 4;
            after = wivWayPoint_CreateWithLog(&db, made, after, log);
            if (i == 12) middle = after;
        }
        after = nullptr;
        for (int i = 0; i < 6; ++i) {
            const double lon = 8.1 + i * 0.002, lat = 47.1;
            wivNewWayPoint made(plain, Px(lon, lat), Pos(lon, lat, 500));
            made.order = i;
            after = wivWayPoint_Create(&db, made, after);
        }
        wivLine_ComputeLevels(logged);
        wivLine_ComputeLevels(plain);
        wivPOI_C* hut = wivPOI_Create(&db, u"Hut", poiType, Px(8.012, 47.001),
                                      Pos(8.012, 47.001, 420), nullptr, 0);
        if (!hut || !middle) return "";
        wivVP_Create(store, u"Hut", poiType, logged, hut, middle, nullptr);
        if (!wivProjectDB_Commit(&db)) return "";
    }
    sqlite3* raw = nullptr;
    const bool small = sqlite3_open(path.c_str(), &raw) == SQLITE_OK &&
                       sqlite3_exec(raw, "PRAGMA page_size = 512; VACUUM;", nullptr, nullptr,
                                    nullptr) == SQLITE_OK;
    sqlite3_close(raw);
    return small ? testsupport::ReadBytes(path) : "";
}

bool IsDatabase(const uint8_t* data, size_t size) {
    return size >= 100 && std::memcmp(data, "SQLite format 3", 16) == 0;
}

// --- The mutations -----------------------------------------------------------------------

struct Link {
    const char* table;
    const char* column;
};

// The columns that name other rows: ids of the same chain, parents, owners and ends.
const Link kLinks[] = {
    {"WP", "fNextID"},      {"WP", "fParentID"},     {"WP", "fGPSLogID"},
    {"WP", "fMapID"},       {"Line", "f1stWPID"},    {"Line", "fLstWPID"},
    {"Line", "fParentID"},  {"Line", "fVPID"},       {"Line", "fStartID"},
    {"Line", "fEndID"},     {"Line", "fTypeID"},     {"VP", "fVPID"},
    {"VP", "fWPID"},        {"VP", "fPOIID"},        {"VP", "fParentID"},
    {"VP", "fTypeID"},      {"POI", "fTypeID"},      {"POI", "fMapID"},
    {"TypeD", "fParentID"}, {"TypeD", "fValID"},     {"TypeD", "fVStyleID"},
    {"ValD", "fNextID"},    {"ValD", "fPrevID"},     {"ValD", "fParentID"},
    {"Val", "fStartID"},    {"Val", "fEndID"},       {"Val", "fStartType"},
    {"NTag", "fStartID"},   {"NTag", "fEndID"},      {"VSTag", "fStartID"},
    {"VSTag", "fEndID"},    {"VSTag", "fStartType"}, {"PropInt", "fObjID"},
    {"PropText", "fObjID"}, {"PropInt", "fObjType"}, {"Map", "fParentID"},
    {"CP", "fParentID"},    {"FTag", "fStartID"},    {"PropDouble", "fObjID"},
};

const char* const kTables[] = {
    "ULVO_WIVLib", "TypeD",    "TagD", "FileD",  "ValD",   "NTag",  "FTag",
    "Val",         "CP",       "POI",  "WP",     "Line",   "Map",   "PropInt",
    "PropDouble",  "PropText", "VP",   "GPSLog", "VStyle", "VSTag",
};

class Mutator {
  public:
    Mutator(sqlite3* db, unsigned int seed) : m_db(db), m_rng(seed) {}

    void Run() {
        const int count = 1 + Pick(3);
        for (int i = 0; i < count; ++i) {
            switch (Pick(9)) {
                case 0:
                    LieAboutCounts();
                    break;
                case 1:
                case 2:
                    RelinkRow();
                    break;
                case 3:
                    RewriteSchemaRow();
                    break;
                case 4:
                    AddSchemaRow();
                    break;
                case 5:
                    MoveTimeWords();
                    break;
                case 6:
                    ChangeCell();
                    break;
                case 7:
                    ShuffleRows();
                    break;
                default:
                    ChangeSchemaText();
                    break;
            }
        }
    }

  private:
    int Pick(int n) { return static_cast<int>(m_rng() % static_cast<unsigned>(n)); }

    void Exec(const std::string& sql) {
        sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);
    }

    int64_t Scalar(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        int64_t value = 0;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            value = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return value;
    }

    // value + step, wrapping past the ends of the range: the values read back may be anything
    // an earlier mutation wrote, INT64_MAX among them.
    static int64_t Step(int64_t value, int64_t step) {
        return static_cast<int64_t>(static_cast<uint64_t>(value) + static_cast<uint64_t>(step));
    }

    // An id near those of the table, or one of the values that lie at the ends.
    int64_t SomeId(const char* table) {
        const int64_t top = Scalar(std::string("SELECT max(fID) FROM ") + table + ";");
        switch (Pick(6)) {
            case 0:
                return 0;
            case 1:
                return Step(top, 1 + Pick(3));
            case 2: {
                static const int64_t kEnds[] = {-1, INT32_MAX, INT32_MIN, UINT32_MAX, 9000000};
                return kEnds[Pick(5)];
            }
            default:
                return top > 0 ? 1 + static_cast<int64_t>(m_rng() % static_cast<uint64_t>(top)) : 1;
        }
    }

    // A summary count or version that is not what the tables hold.
    void LieAboutCounts() {
        static const char* const kColumns[] = {"fObjNo", "fObjFreeNo", "fDBType", "fUserType"};
        static const int64_t kValues[] = {0,   1,   2,       9,  15,        16,         17,
                                          255, 256, 9000000, -1, INT32_MAX, UINT32_MAX, INT64_MAX};
        const int64_t kind = Pick(21);
        const int64_t value =
            Pick(3) == 0 ? Step(Scalar("SELECT fObjNo FROM ULVO_WIVLib WHERE fUserType = " +
                                       std::to_string(kind) + ";"),
                                Pick(5) - 2)
                         : kValues[Pick(14)];
        Exec(std::string("UPDATE ULVO_WIVLib SET ") + kColumns[Pick(4)] + " = " +
             std::to_string(value) + " WHERE fUserType = " + std::to_string(kind) + ";");
    }

    // A link pointed at another row: back into its own chain (a cycle), at itself, at no row.
    void RelinkRow() {
        const Link& link = kLinks[Pick(static_cast<int>(std::size(kLinks)))];
        const int64_t row = SomeId(link.table);
        const int64_t target = Pick(4) == 0 ? row : SomeId(link.table);
        Exec(std::string("UPDATE ") + link.table + " SET " + link.column + " = " +
             std::to_string(target) + " WHERE fID = " + std::to_string(row) + ";");
    }

    // Time words and speeds of logger records at the ends of what they can hold.
    void MoveTimeWords() {
        static const char* const kColumns[] = {"fGPSTime1", "fGPSTime2", "fGPSSpeed"};
        static const char* const kValues[] = {"0",          "-1",     "2147483647", "-2147483648",
                                              "4294967295", "1e308",  "-1e308",     "NULL",
                                              "'text'",     "x'00ff'"};
        Exec(std::string("UPDATE GPSLog SET ") + kColumns[Pick(3)] + " = " + kValues[Pick(10)] +
             " WHERE fID = " + std::to_string(SomeId("GPSLog")) + ";");
    }

    // Any cell of any table, to a value of another type or size.
    void ChangeCell() {
        static const char* const kValues[] = {"NULL",
                                              "0",
                                              "-1",
                                              "1e308",
                                              "-0.0",
                                              "'x'",
                                              "zeroblob(40)",
                                              "9223372036854775807",
                                              "-9223372036854775808",
                                              "'\xF0\x9F\x97\xBA'"};
        const char* table = kTables[Pick(static_cast<int>(std::size(kTables)))];
        const int64_t columns =
            Scalar(std::string("SELECT count(*) FROM pragma_table_info('") + table + "');");
        if (columns <= 0) return;
        sqlite3_stmt* stmt = nullptr;
        std::string column;
        const std::string sql = std::string("SELECT name FROM pragma_table_info('") + table +
                                "') LIMIT 1 OFFSET " +
                                std::to_string(m_rng() % static_cast<uint64_t>(columns)) + ";";
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            if (name) column = name;
        }
        sqlite3_finalize(stmt);
        if (column.empty()) return;
        Exec("UPDATE " + std::string(table) + " SET \"" + column + "\" = " + kValues[Pick(10)] +
             " WHERE rowid = " + std::to_string(1 + Pick(30)) + ";");
    }

    // Rows removed, doubled or renumbered.
    void ShuffleRows() {
        const char* table = kTables[1 + Pick(static_cast<int>(std::size(kTables)) - 1)];
        const std::string id = std::to_string(SomeId(table));
        const std::string t = table;
        switch (Pick(4)) {
            case 0:
                Exec("DELETE FROM " + t + " WHERE fID = " + id + ";");
                break;
            case 1:
                Exec("INSERT INTO " + t + " SELECT * FROM " + t + " WHERE fID = " + id + ";");
                break;
            case 2:
                Exec("UPDATE " + t + " SET fID = " + std::to_string(SomeId(table)) +
                     " WHERE fID = " + id + ";");
                break;
            default:
                Exec("UPDATE " + t + " SET fZero = " + std::to_string(Pick(3)) +
                     " WHERE fID = " + id + ";");
                break;
        }
    }

    // A schema row's type, name or root page changed behind SQLite's back.
    void RewriteSchemaRow() {
        static const char* const kChanges[] = {
            "type = 'view'", "type = 'index'",          "type = 'trigger'",
            "rootpage = 0",  "rootpage = rootpage + 1", "rootpage = 2",
            "name = 'WP'",   "tbl_name = 'POI'",        "sql = NULL",
        };
        const int64_t rows = Scalar("SELECT count(*) FROM sqlite_master;");
        if (rows <= 0) return;
        Exec(std::string("PRAGMA writable_schema = ON; UPDATE sqlite_master SET ") +
             kChanges[Pick(static_cast<int>(std::size(kChanges)))] +
             " WHERE rowid = " + std::to_string(1 + m_rng() % static_cast<uint64_t>(rows)) +
             "; PRAGMA writable_schema = RESET;");
    }

    // A schema row's text: a table turned into a virtual table or a view of the same name,
    // spelled as SQLite never writes it, or its columns changed.
    void ChangeSchemaText() {
        static const char* const kCreate[] = {"CREATE VIRTUAL TABLE", "CREATE  VIRTUAL TABLE",
                                              "CREATE/**/VIRTUAL TABLE", "create\tvirtual table",
                                              "CREATE\nVIRTUAL/*x*/TABLE"};
        static const char* const kEdits[] = {
            "replace(sql, 'INT', 'TEXT')",
            "replace(sql, 'DOUBLE', 'BLOB')",
            "replace(sql, ');', ', fExtra INT);')",
            "replace(sql, ', fZero INT', '')",
            "replace(sql, 'fZero INT', 'fZero INT NOT NULL')",
            "replace(sql, 'fZero INT', 'fZero INT GENERATED ALWAYS AS (fID * 2) VIRTUAL')",
            "replace(sql, 'INT PRIMARY KEY', 'INTEGER PRIMARY KEY')",
            "replace(sql, ');', ') WITHOUT ROWID;')",
        };
        const char* table = kTables[Pick(static_cast<int>(std::size(kTables)))];
        std::string sql;
        switch (Pick(3)) {
            case 0:
                sql = std::string("'") + kCreate[Pick(5)] + " " + table +
                      " USING fts5(fUserType, fDBType, fObjNo, fObjFreeNo, fTypeName)'";
                break;
            case 1:
                sql = std::string("'CREATE VIEW ") + table +
                      " AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                      "SELECT i AS fID, 0 AS fZero FROM n'";
                break;
            default:
                sql = kEdits[Pick(static_cast<int>(std::size(kEdits)))];
                break;
        }
        Exec("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = " + sql +
             " WHERE name = '" + table + "'; PRAGMA writable_schema = RESET;");
    }

    // A trigger, an index or a virtual table of the file's own.
    void AddSchemaRow() {
        switch (Pick(4)) {
            case 0:
                Exec("CREATE TRIGGER stamp AFTER UPDATE ON WP BEGIN SELECT 1; END;");
                break;
            case 1:
                Exec("CREATE INDEX byName ON POI (length(fName));");
                break;
            case 2:
                Exec(
                    "CREATE VIRTUAL TABLE notes USING fts5(text);"
                    "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = "
                    "'CREATE  VIRTUAL TABLE notes USING fts5(text)' WHERE name = 'notes';"
                    "PRAGMA writable_schema = RESET;");
                break;
            default:
                Exec("CREATE TABLE extra (a INT);");
                break;
        }
    }

    sqlite3* m_db;
    std::mt19937 m_rng;
};

// The bytes after SQL-level mutations of the database in them; empty when SQLite could not
// take them in or give them back.
std::string MutateDatabase(const std::string& bytes, unsigned int seed) {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
        sqlite3_close(db);
        return "";
    }
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (!copy) {
        sqlite3_close(db);
        return "";
    }
    std::memcpy(copy, bytes.data(), bytes.size());
    std::string out;
    if (sqlite3_deserialize(db, "main", copy, static_cast<sqlite3_int64>(bytes.size()),
                            static_cast<sqlite3_int64>(bytes.size()),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) ==
        SQLITE_OK) {
        Mutator(db, seed).Run();
        sqlite3_int64 size = 0;
        if (unsigned char* image = sqlite3_serialize(db, "main", &size, 0)) {
            out.assign(reinterpret_cast<const char*>(image), static_cast<size_t>(size));
            sqlite3_free(image);
        }
    }
    sqlite3_close(db);
    return out;
}

// --- The target ----------------------------------------------------------------------------

void WalkProject(wivProjectDB& db) {
    wivObjList lines;
    wivProjectDB_ListLines(&db, lines, nullptr, true);
    for (auto* pos = lines.GetHeadPosition(); pos;) {
        auto* line = static_cast<wivLine_C*>(lines.GetNext(pos));
        const std::vector<TrackSample> samples = ListTrackSamples(line);
        size_t count = 0;
        BuildTrackProfile(line, &count);
        LineStatistics statistics;
        ComputeLineStatistics(line, &statistics);
        wivLine_CountWayPoints(line);
        wivLine_GetLength(line, true);
    }
    wivGeoBox box;
    wivObjList pois;
    wivProjectDB_ListPOIs(&db, pois, nullptr, box);
    wivProjectDB_GetBounds(&db, box);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_folder = testsupport::MakeTempFolder("fuzz-project-open");
    g_seed = MakeSeed(g_folder);
    if (g_seed.empty()) {
        std::fprintf(stderr, "the seed project could not be made\n");
        std::abort();
    }
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g_folder, ec);
    });
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    std::string bytes =
        IsDatabase(data, size) ? std::string(reinterpret_cast<char*>(data), size) : g_seed;
    // Now and then the pages themselves: b-trees that lie about their cells and children.
    if (seed % 8 == 0 && bytes.size() <= maxSize) {
        std::memcpy(data, bytes.data(), bytes.size());
        return LLVMFuzzerMutate(data, bytes.size(), maxSize);
    }
    const std::string mutated = MutateDatabase(bytes, seed);
    const std::string& result = mutated.empty() || mutated.size() > maxSize ? bytes : mutated;
    if (result.size() > maxSize) return size;
    std::memcpy(data, result.data(), result.size());
    return result.size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = g_folder + "/ulvouser.poi";
    for (const char* end : {"", "-journal", "-wal", "-shm"}) std::remove((path + end).c_str());
    if (!testsupport::WriteBytes(path, std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    const std::u16string wpath = U16(path);
    quvoSqlite_IsSoundDatabase(wpath.c_str());
    wivProjectDB db;
    if (wivProjectDB_Open(&db, wpath.c_str())) WalkProject(db);
    return 0;
}
