// Importing a GPX file as Read Device Log does with a file a logger or a sport device left: the
// file read and its points made into a track, its named points into placemarks linked to their
// track points (LoggerSession::ImportGpx), the project committed. Three shapes of file, written
// the way devices write them (namedtrack::Style::kDevice), each at two sizes (by default 100,000
// and 1,000,000 points):
// - a logger track: a point a second along recorded positions, GPX 1.0 with nine-decimal
//   coordinates, height, time, speed, fix, satellites and the three dilutions, indented;
// - the same with every point named, as such loggers write them;
// - a sport device's file: GPX 1.1 with height and time, no speed, and heart rate, cadence and
//   temperature in the published track point extension.
// With --from FILE the shapes are made by repeating the track points of that real GPX file
// instead (a second apart; names added for the named shape, the extension for the sport shape
// where its points have none).
//
// Two references, each run in every round beside the import:
// - the floor: expat reads the same file and the same rows go into a project file of the same
//   schema, one prepared INSERT a table, in one transaction (the points' ids, chain links and
//   values as the import writes them; a point's derived speed from the step before it). Its row
//   counts are checked against the import's, table by table.
// - `gpsbabel -i gpx -f FILE -o unicsv -F OUT`, timed by the kernel's accounting of the child.
// The import and the floor each run in a fresh process of this program (--child), so no run
// inherits another's heap.
//
// Verdicts, on CPU time (other programs on a busy machine do not inflate it), the best of the
// rounds, at the large size:
// - the logger track and the sport file: at most 1.3 times the floor and 0.7 times gpsbabel, and
//   at most 160 bytes a point of resident memory at peak above what the process held before;
// - the named file: at most 1.3 times the floor and 1.0 times gpsbabel, at most 400 bytes a point;
// - linear: a point of the large file costs at most 1.2 times one of the small (the worst round's
//   ratio is printed beside it).
// Everything is written under $TMPDIR.
//
// Usage: bench_gpx_import [--from FILE] [small [large [rounds [shape]]]]   (default 100000
//        1000000 3, every shape; a shape is one of logger, sport, named)
//        bench_gpx_import [--from FILE] --write SHAPE GPX N   writes the file of n points of the
//        shape and nothing else, for a profiler to run one import of it with
//        bench_gpx_import --child import GPX PROJECT N NAMED (NAMED 1 for the named shape, else 0)
#include <expat.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "bench/log_import_child.h"
#include "bench/long_track_project.h"
#include "bench/named_track_file.h"
#include "bench/process_memory.h"
#include "logger/import/track_import.h"
#include "logger/session/logger_session.h"
#include "store/objects/field_definition.h"
#include "store/objects/line.h"
#include "store/objects/map_record.h"
#include "store/objects/store_lists.h"
#include "store/projects/log_poi.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "store/records/object_kinds.h"
#include "store/values/colour_word.h"
#include "store/values/geo_pos.h"

namespace {

using benchtiming::Stopwatch;
using benchtiming::Timing;
using longtrack::U16;

using Shape = namedtrack::Shape;
using logimportchild::Child;
using logimportchild::Imported;
using logimportchild::MakeTarget;
using logimportchild::ProjectIds;

struct ShapeLimits {
    Shape shape;
    const char* name;
    const char* what;
    double floor;  // times the floor's CPU time
    double babel;  // times gpsbabel's
    double bytes;  // a point, at peak
};

const ShapeLimits kShapes[] = {
    {Shape::kLogger, "logger", "logger track", 1.3, 0.7, 160},
    {Shape::kSport, "sport", "sport file with heart rate, cadence, temperature", 1.3, 0.7, 160},
    {Shape::kNamed, "named", "every point named", 1.3, 1.0, 400},
};

// --- The project both sides write into ---------------------------------------------------------

// Rows a table, read with bare SQLite.
std::map<std::string, int64_t> CountRows(const std::string& project) {
    std::map<std::string, int64_t> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(project.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        for (const char* table :
             {"POI", "WP", "Line", "PropInt", "VP", "GPSLog", "VStyle", "VSTag", "Val"}) {
            sqlite3_stmt* count = nullptr;
            const std::string sql = std::string("SELECT count(*) FROM ") + table + ";";
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &count, nullptr) == SQLITE_OK &&
                sqlite3_step(count) == SQLITE_ROW)
                rows[table] = sqlite3_column_int64(count, 0);
            sqlite3_finalize(count);
        }
    }
    sqlite3_close(db);
    return rows;
}

// --- The floor ---------------------------------------------------------------------------------

// The columns of a table of the file.
int CountColumns(sqlite3* db, const char* table) {
    sqlite3_stmt* info = nullptr;
    const std::string sql = std::string("PRAGMA table_info(") + table + ");";
    int columns = 0;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &info, nullptr) == SQLITE_OK) {
        while (sqlite3_step(info) == SQLITE_ROW) ++columns;
    }
    sqlite3_finalize(info);
    return columns;
}

// One prepared INSERT of a table, its parameters bound in column order. A table of the file with
// other columns than the floor writes (the schema grew) is said, and fails the floor.
class Insert {
  public:
    Insert(sqlite3* db, const char* table, int columns) {
        if (const int has = CountColumns(db, table); has != columns) {
            std::fprintf(stderr, "the floor writes %d columns of %s, the project's has %d\n",
                         columns, table, has);
            m_ok = false;
        }
        std::string sql = std::string("INSERT INTO ") + table + " VALUES (?";
        for (int i = 1; i < columns; ++i) sql += ", ?";
        sql += ");";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &m_stmt, nullptr) != SQLITE_OK) m_ok = false;
    }
    ~Insert() { sqlite3_finalize(m_stmt); }
    Insert& Int(int64_t v) {
        sqlite3_bind_int(m_stmt, ++m_at, static_cast<int>(v));
        return *this;
    }
    Insert& Real(double v) {
        sqlite3_bind_double(m_stmt, ++m_at, v);
        return *this;
    }
    Insert& Text(const char* v, int bytes = -1) {
        sqlite3_bind_text(m_stmt, ++m_at, v, bytes, SQLITE_TRANSIENT);
        return *this;
    }
    // Runs it with the parameters bound since the last run.
    bool Run() {
        m_at = 0;
        m_ok = m_ok && sqlite3_step(m_stmt) == SQLITE_DONE;
        sqlite3_reset(m_stmt);
        return m_ok;
    }
    bool Ok() const { return m_ok; }

  private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_at = 0;
    bool m_ok = true;
};

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The next id of each table the import writes, the kind numbers of the store.
struct NextIds {
    uint32_t poi = 1, wp = 1, line = 1, propInt = 1, vp = 1, gpsLog = 1, vStyle = 1, vsTag = 1;
};

// The file times the import stores: 100 ns units since 1601 as a high and a low word.
void FileTime(int64_t seconds, int64_t words[2]) {
    const uint64_t ticks = static_cast<uint64_t>(seconds + 11644473600LL) * 10000000ULL;
    words[0] = static_cast<int32_t>(ticks >> 32);
    words[1] = static_cast<int32_t>(ticks & 0xFFFFFFFFu);
}

// "YYYY-MM-DDThh:mm:ssZ" in seconds since 1970.
int64_t ReadTime(const std::string& text) {
    int v[6] = {};
    const char* p = text.data();
    const char* end = p + text.size();
    for (int& field : v) {
        p = std::from_chars(p, end, field).ptr + 1;
        if (p > end) return 0;
    }
    int64_t y = v[0];
    const int m = v[1];
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + v[2] - 1;
    const int64_t days = era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
    return days * 86400 + v[3] * 3600 + v[4] * 60 + v[5];
}

// The floor's reader and writer: expat's events straight into the rows.
class FloorImport {
  public:
    FloorImport(sqlite3* db, const ProjectIds& ids, const NextIds& next)
        : m_ids(ids),
          m_next(next),
          m_poi(db, "POI", 10),
          m_wp(db, "WP", 21),
          m_propInt(db, "PropInt", 7),
          m_vp(db, "VP", 9),
          m_gpsLog(db, "GPSLog", 8),
          m_vStyle(db, "VStyle", 15),
          m_vsTag(db, "VSTag", 6),
          m_line(db, "Line", 12),
          m_db(db) {}

    bool Ok() const {
        return m_poi.Ok() && m_wp.Ok() && m_propInt.Ok() && m_vp.Ok() && m_gpsLog.Ok() &&
               m_vStyle.Ok() && m_vsTag.Ok() && m_line.Ok();
    }
    uint32_t Points() const { return m_points; }

    static void XMLCALL Start(void* self, const char* name, const char** attributes) {
        static_cast<FloorImport*>(self)->OnStart(name, attributes);
    }
    static void XMLCALL End(void* self, const char*) { static_cast<FloorImport*>(self)->OnEnd(); }
    static void XMLCALL Text(void* self, const char* text, int length) {
        auto* me = static_cast<FloorImport*>(self);
        if (me->m_field != Field::kNone) me->m_text.append(text, static_cast<size_t>(length));
    }

    // The rows that wait for the end: the line's own with its chain ends, the last links, the
    // summary.
    bool Finish() {
        const uint32_t line = m_next.line;
        const bool named = m_firstVP != 0;
        m_line.Int(line).Int(0).Text("Logged").Int(m_ids.lineType).Int(0).Int(0).Int(0);
        m_line.Int(m_firstVP).Int(named ? m_next.vp - 1 : 0).Int(m_firstWP).Int(m_next.wp - 1);
        m_line.Int(m_ids.globalMap).Run();
        char sql[160];
        std::snprintf(sql, sizeof sql, "UPDATE WP SET fNextID=0 WHERE fID=%u;", m_next.wp - 1);
        bool ok = Exec(m_db, sql);
        if (named) {
            std::snprintf(sql, sizeof sql, "UPDATE VP SET fVPID=0 WHERE fID=%u;", m_next.vp - 1);
            ok = ok && Exec(m_db, sql);
        }
        const std::pair<int, uint32_t> counts[] = {
            {kKindPOI, m_next.poi},         {kKindWP, m_next.wp},      {kKindLine, line + 1},
            {kKindPropInt, m_next.propInt}, {kKindVP, m_next.vp},      {kKindGPSLog, m_next.gpsLog},
            {kKindVStyle, m_next.vStyle},   {kKindVSTag, m_next.vsTag}};
        for (const auto& [kind, nextId] : counts) {
            std::snprintf(sql, sizeof sql,
                          "UPDATE ULVO_WIVLib SET fObjNo=%u, fObjFreeNo=0 WHERE fUserType=%d;",
                          nextId - 1, kind);
            ok = ok && Exec(m_db, sql);
        }
        return ok && Ok();
    }

  private:
    enum class Field { kNone, kEle, kTime, kSpeed, kName, kHr, kCad, kTemp };

    void OnStart(const char* name, const char** attributes) {
        m_text.clear();
        m_field = Field::kNone;
        if (std::strcmp(name, "trkpt") == 0) {
            m_inPoint = true;
            m_p = PointValues{};
            for (const char** a = attributes; *a; a += 2) {
                if (std::strcmp(a[0], "lat") == 0) m_p.lat = std::strtod(a[1], nullptr);
                if (std::strcmp(a[0], "lon") == 0) m_p.lon = std::strtod(a[1], nullptr);
            }
            return;
        }
        if (!m_inPoint) return;
        const char* colon = std::strrchr(name, ':');
        const char* local = colon ? colon + 1 : name;
        static const std::pair<const char*, Field> kFields[] = {
            {"ele", Field::kEle},   {"time", Field::kTime}, {"speed", Field::kSpeed},
            {"name", Field::kName}, {"hr", Field::kHr},     {"cad", Field::kCad},
            {"atemp", Field::kTemp}};
        for (const auto& [field, which] : kFields) {
            if (std::strcmp(local, field) == 0) m_field = which;
        }
    }

    void OnEnd() {
        if (m_field != Field::kNone) {
            const double value = std::strtod(m_text.c_str(), nullptr);
            switch (m_field) {
                case Field::kEle:
                    m_p.ele = value;
                    break;
                case Field::kTime:
                    m_p.time = ReadTime(m_text);
                    break;
                case Field::kSpeed:
                    m_p.speed = static_cast<float>(value) * 3.6;
                    m_p.hasSpeed = true;
                    break;
                case Field::kName:
                    m_p.name = m_text;
                    break;
                case Field::kHr:
                    m_p.hr = value;
                    break;
                case Field::kCad:
                    m_p.cad = value;
                    break;
                case Field::kTemp:
                    m_p.temp = value;
                    break;
                case Field::kNone:
                    break;
            }
            m_field = Field::kNone;
            return;
        }
        if (m_inPoint) {
            m_inPoint = false;
            WritePoint();
        }
    }

    void StyleRow(uint32_t id, const char* name, int kind, uint32_t colour, int width,
                  const char* icon) {
        m_vStyle.Int(id).Int(0).Text(name).Int(kind).Int(0).Int(0).Int(width).Int(0);
        m_vStyle.Int(static_cast<int32_t>(colour)).Int(0).Int(0).Int(0).Text("").Text("");
        m_vStyle.Text(icon).Run();
    }

    void StartTime(int kind, uint32_t owner, const int64_t words[2]) {
        m_propInt.Int(m_next.propInt++).Int(0).Text("t1").Int(kind).Int(owner).Int(0);
        m_propInt.Int(words[0]).Run();
        m_propInt.Int(m_next.propInt++).Int(0).Text("t2").Int(kind).Int(owner).Int(0);
        m_propInt.Int(words[1]).Run();
    }

    // The line's style and start time, made with the line before its first point.
    void BeginLine(const int64_t start[2]) {
        const uint32_t line = m_next.line;
        const uint32_t style = m_next.vStyle++;
        uint8_t c[4];
        GetLinePaletteColor(m_ids.lines, &c[0], &c[1], &c[2], &c[3]);
        const std::string name = "Line_" + std::to_string(line);
        StyleRow(style, name.c_str(), kKindLine, wivColor_Pack(c[0], c[1], c[2], c[3]), 5, "");
        m_vsTag.Int(m_next.vsTag++).Int(0).Int(kKindLine).Int(line).Int(kKindVStyle).Int(style);
        m_vsTag.Run();
        StartTime(kKindLine, line, start);
    }

    void WritePoint() {
        const uint32_t wp = m_next.wp++, log = m_next.gpsLog++;
        int64_t time[2];
        FileTime(m_p.time, time);
        if (m_points == 0) {
            m_firstWP = wp;
            BeginLine(time);
        }
        // Without a speed of its own a point moves at the pace of the step before it.
        if (!m_p.hasSpeed && m_points > 0 && m_p.time > m_before.time) {
            m_p.speed = GeoDistanceKm(m_before.lon, m_before.lat, m_p.lon, m_p.lat) * 3600.0 /
                        static_cast<double>(m_p.time - m_before.time);
        }
        m_gpsLog.Int(log).Int(0).Int(time[0]).Int(time[1]).Real(m_p.speed).Real(0).Real(0);
        m_gpsLog.Real(0).Run();
        m_wp.Int(wp).Int(0).Int(m_next.line).Int(wp + 1).Int(log).Int(m_ids.globalMap).Int(-1);
        m_wp.Int(-1).Real(m_p.lon).Real(m_p.lat).Real(m_p.ele).Int(m_points).Real(m_p.temp);
        // No power, no reading of 0 to flag, no distance of a device.
        m_wp.Real(0).Real(m_p.hr).Real(m_p.cad).Real(m_p.ele).Real(0).Real(0).Int(0).Real(0);
        m_wp.Run();
        if (!m_p.name.empty()) {
            const uint32_t poi = m_next.poi++, vp = m_next.vp++;
            const uint32_t style = m_next.vStyle++;
            if (m_firstVP == 0) m_firstVP = vp;
            const char* name = m_p.name.c_str();
            m_poi.Int(poi).Int(0).Text(name).Int(m_ids.poiType).Int(0).Real(-1).Real(-1);
            m_poi.Real(m_p.lon).Real(m_p.lat).Real(m_p.ele).Run();
            m_vp.Int(vp).Int(0).Text(name).Int(m_ids.poiType).Int(m_next.line).Int(poi).Int(wp);
            m_vp.Int(vp + 1).Int(0).Run();
            const std::string styleName = "POI_" + std::to_string(poi);
            StyleRow(style, styleName.c_str(), kKindPOI, 0, 0, "push_to_log.png");
            m_vsTag.Int(m_next.vsTag++).Int(0).Int(kKindPOI).Int(poi).Int(kKindVStyle);
            m_vsTag.Int(style).Run();
            StartTime(kKindPOI, poi, time);
        }
        m_before = m_p;
        ++m_points;
    }

    struct PointValues {
        double lat = 0, lon = 0, ele = -5000, speed = 0, hr = 0, cad = 0, temp = 0;
        int64_t time = 0;
        bool hasSpeed = false;
        std::string name;
    };

    ProjectIds m_ids;
    NextIds m_next;
    Insert m_poi, m_wp, m_propInt, m_vp, m_gpsLog, m_vStyle, m_vsTag, m_line;
    sqlite3* m_db;
    Field m_field = Field::kNone;
    std::string m_text;
    bool m_inPoint = false;
    PointValues m_p, m_before;
    uint32_t m_points = 0;
    uint32_t m_firstWP = 0, m_firstVP = 0;
};

// The next id of each table of the file, from its summary row.
bool ReadNextIds(sqlite3* db, NextIds& next) {
    const std::pair<int, uint32_t*> kinds[] = {
        {kKindPOI, &next.poi},         {kKindWP, &next.wp},      {kKindLine, &next.line},
        {kKindPropInt, &next.propInt}, {kKindVP, &next.vp},      {kKindGPSLog, &next.gpsLog},
        {kKindVStyle, &next.vStyle},   {kKindVSTag, &next.vsTag}};
    for (const auto& [kind, id] : kinds) {
        sqlite3_stmt* stmt = nullptr;
        const std::string sql =
            "SELECT fObjNo FROM ULVO_WIVLib WHERE fUserType=" + std::to_string(kind) + ";";
        const bool ok = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
                        sqlite3_step(stmt) == SQLITE_ROW;
        if (ok) *id = static_cast<uint32_t>(sqlite3_column_int(stmt, 0)) + 1;
        sqlite3_finalize(stmt);
        if (!ok) return false;
    }
    return true;
}

// The floor into a new project of the same schema (made, with the import's types and field
// definitions, before the clock starts); -1 unless it wrote n points.
Timing Floor(const std::string& gpx, const std::string& project, uint32_t n) {
    ProjectIds ids;
    {
        wivProjectDB made;
        LogImportTarget target;
        if (!wivProjectDB_Open(&made, U16(project).c_str()) || !MakeTarget(made, target, &ids))
            return {};
    }
    sqlite3* db = nullptr;
    NextIds next;
    bool ok = sqlite3_open_v2(project.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                              nullptr) == SQLITE_OK &&
              ReadNextIds(db, next);
    const Stopwatch watch;
    ok = ok && Exec(db, "PRAGMA synchronous = OFF;") && Exec(db, "BEGIN TRANSACTION;");
    FILE* file = std::fopen(gpx.c_str(), "rb");
    XML_Parser parser = XML_ParserCreate(nullptr);
    uint32_t points = 0;
    if (ok && file && parser) {
        FloorImport floor(db, ids, next);
        XML_SetUserData(parser, &floor);
        XML_SetElementHandler(parser, FloorImport::Start, FloorImport::End);
        XML_SetCharacterDataHandler(parser, FloorImport::Text);
        for (;;) {
            void* buffer = XML_GetBuffer(parser, 256 * 1024);
            const size_t got = buffer ? std::fread(buffer, 1, 256 * 1024, file) : 0;
            ok =
                buffer && XML_ParseBuffer(parser, static_cast<int>(got), got == 0) == XML_STATUS_OK;
            if (!ok || got == 0) break;
        }
        ok = ok && floor.Finish();
        points = floor.Points();
    }
    if (parser) XML_ParserFree(parser);
    if (file) std::fclose(file);
    ok = ok && Exec(db, "COMMIT TRANSACTION;");
    const Timing t = watch.Stop();
    sqlite3_close(db);
    return ok && points == n ? t : Timing{};
}

// --- gpsbabel ----------------------------------------------------------------------------------

Timing Gpsbabel(const std::string& gpx, const std::string& out) {
    return logimportchild::Spawned({"gpsbabel", "-i", "gpx", "-f", gpx, "-o", "unicsv", "-F", out});
}

// --- Rounds and verdicts -----------------------------------------------------------------------

Timing Best(const std::vector<Timing>& times) {
    Timing best{1e30, 1e30};
    for (const Timing& t : times) best = {std::min(best.wall, t.wall), std::min(best.cpu, t.cpu)};
    return best;
}

// The rounds of one file.
struct Figures {
    std::vector<Timing> ours, floor, babel;
    double peak = 0;  // bytes, the highest of the rounds
};

bool Verdict(const std::string& what, double value, double limit) {
    const bool met = value <= limit;
    std::printf("  %-46s %7.2f  (limit %.1f)  %s\n", what.c_str(), value, limit,
                met ? "met" : "MISSED");
    return met;
}

void PrintRow(const char* what, const std::vector<Timing>& times) {
    const Timing best = Best(times);
    const Timing median = benchtiming::Median(times);
    std::printf("  %-30s %8.3f %8.3f %8.3f %8.3f\n", what, best.cpu, median.cpu, best.wall,
                median.wall);
}

// The child's side: one import or one floor run, its timing printed for the parent.
int RunChild(const std::string& what, const std::string& gpx, const std::string& project,
             uint32_t n, bool named) {
    Imported done;
    if (what == "import") done = logimportchild::Import(gpx, project, n, named);
    if (what == "floor") done.time = Floor(gpx, project, n);
    if (done.time.cpu < 0) return 1;
    logimportchild::Print(done);
    return 0;
}

// One round of the file: the import and the floor each in a fresh process, and gpsbabel; false
// (with a message) when one failed or the floor's rows are not the import's.
bool Round(const std::string& folder, const std::string& gpx, uint32_t n, Shape shape,
           bool compareRows, Figures& f) {
    const std::string ours = folder + "/import.ulvom", floor = folder + "/floor.ulvom";
    const std::string csv = folder + "/babel.csv";
    for (const std::string& path : {ours, floor, csv}) std::filesystem::remove(path);
    const std::string count = std::to_string(n), named = shape == Shape::kNamed ? "1" : "0";
    const Imported imported = Child({"--child", "import", gpx, ours, count, named});
    const Imported floorRun = Child({"--child", "floor", gpx, floor, count, named});
    const Timing floorTime = floorRun.time;
    const Timing babel = Gpsbabel(gpx, csv);
    bool ok = imported.time.cpu >= 0 && floorTime.cpu >= 0 && babel.cpu >= 0;
    if (!ok) {
        std::fprintf(stderr, "a run failed (%u points: import %.1f, floor %.1f, gpsbabel %.1f)\n",
                     n, imported.time.cpu, floorTime.cpu, babel.cpu);
    }
    if (ok && compareRows && CountRows(ours) != CountRows(floor)) {
        std::fprintf(stderr, "the floor wrote other rows than the import (%u points)\n", n);
        ok = false;
    }
    for (const std::string& path : {ours, floor, csv}) std::filesystem::remove(path);
    if (!ok) return false;
    f.ours.push_back(imported.time);
    f.floor.push_back(floorTime);
    f.babel.push_back(babel);
    f.peak = std::max(f.peak, imported.peak);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 6 && args[0] == "--child")
        return RunChild(args[1], args[2], args[3],
                        static_cast<uint32_t>(std::atol(args[4].c_str())), args[5] == "1");
    std::string from;
    if (args.size() >= 2 && args[0] == "--from") {
        from = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() == 4 && args[0] == "--write") {
        for (const ShapeLimits& limits : kShapes) {
            if (args[1] != limits.name) continue;
            const auto n = static_cast<uint32_t>(std::atol(args[3].c_str()));
            const bool written =
                from.empty() ? namedtrack::WriteTrackFile(args[2], n, limits.shape,
                                                          namedtrack::Style::kDevice)
                             : namedtrack::WriteTrackFileFrom(args[2], n, limits.shape, from);
            return written ? 0 : 1;
        }
        return 1;
    }
    const uint32_t small =
        args.size() > 0 ? static_cast<uint32_t>(std::atol(args[0].c_str())) : 100000u;
    const uint32_t large =
        args.size() > 1 ? static_cast<uint32_t>(std::atol(args[1].c_str())) : 1000000u;
    const int rounds = args.size() > 2 ? std::max(1, std::atoi(args[2].c_str())) : 3;
    const std::string only = args.size() > 3 ? args[3] : "";
    if (small == 0 || large == 0) return 1;
    const std::string folder = benchfolder::Make("bench-gpx-import");
    if (folder.empty()) return 1;
    benchtiming::PrintLoad();
    bool ok = true;
    bool verdict = true;
    for (const ShapeLimits& limits : kShapes) {
        if (!only.empty() && only != limits.name) continue;
        const uint32_t sizes[2] = {small, large};
        Figures figures[2];
        for (int s = 0; s < 2 && ok; ++s) {
            const std::string gpx = folder + "/track.gpx";
            ok = from.empty() ? namedtrack::WriteTrackFile(gpx, sizes[s], limits.shape,
                                                           namedtrack::Style::kDevice)
                              : namedtrack::WriteTrackFileFrom(gpx, sizes[s], limits.shape, from);
            const auto size = ok ? std::filesystem::file_size(gpx) : 0;
            for (int r = 0; r < rounds && ok; ++r)
                ok = Round(folder, gpx, sizes[s], limits.shape, r == 0, figures[s]);
            std::filesystem::remove(gpx);
            if (!ok) break;
            const Figures& f = figures[s];
            std::printf("%s, %u points, file %.1f MB, %d rounds\n", limits.what, sizes[s],
                        size / 1048576.0, rounds);
            std::printf("  %-30s %8s %8s %8s %8s   (seconds)\n", "", "cpu min", "median",
                        "wall min", "median");
            PrintRow("import (read, convert, commit)", f.ours);
            PrintRow("floor (expat, rows)", f.floor);
            PrintRow("gpsbabel to unicsv", f.babel);
            const Timing median = benchtiming::Median(f.ours);
            std::printf("  %.2f us a point; medians: import / floor %.2f, import / gpsbabel %.2f\n",
                        Best(f.ours).cpu / sizes[s] * 1e6,
                        median.cpu / benchtiming::Median(f.floor).cpu,
                        median.cpu / benchtiming::Median(f.babel).cpu);
            if (s == 0) continue;
            verdict = Verdict("import / floor, cpu", Best(f.ours).cpu / Best(f.floor).cpu,
                              limits.floor) &&
                      verdict;
            verdict = Verdict("import / gpsbabel, cpu", Best(f.ours).cpu / Best(f.babel).cpu,
                              limits.babel) &&
                      verdict;
            std::printf("  peak memory of the import above the program: %.0f MiB\n",
                        f.peak / 1048576.0);
            verdict = Verdict("bytes a point at peak", f.peak / large, limits.bytes) && verdict;
        }
        if (!ok) break;
        // A point at the large size against one at the small size, the best round of each, as
        // every other limit; the worst round beside it shows how far the machine moved them.
        verdict = Verdict("cpu a point, large / small",
                          (Best(figures[1].ours).cpu / large) / (Best(figures[0].ours).cpu / small),
                          1.2) &&
                  verdict;
        double worst = 0;
        for (int r = 0; r < rounds; ++r) {
            worst = std::max(worst,
                             (figures[1].ours[r].cpu / large) / (figures[0].ours[r].cpu / small));
        }
        std::printf("  %-46s %7.2f  (round by round, not a limit)\n",
                    "cpu a point, large / small, worst round", worst);
        std::printf("\n");
    }
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    return verdict ? 0 : 2;
}
