#include "bench/long_track_project.h"

#include <sqlite3.h>

#include "store/records/object_records.h"
#include "store/records/object_store.h"
#include "store/records/store_db.h"

namespace {

// The values of point i, shared by both sides so they write the same rows.
struct Point {
    double lon, lat, alt, speed;
    uint32_t timeHigh, timeLow;
};

Point PointAt(uint32_t i) {
    const uint64_t time = longtrack::PointTime(i);
    return {8.0 + i * 1e-6,
            47.0 + i * 5e-7,
            400.0 + (i % 300),
            10.0 + (i % 50) * 0.5,
            static_cast<uint32_t>(time >> 32),
            static_cast<uint32_t>(time)};
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

namespace longtrack {

uint64_t PointTime(uint32_t i) {
    // 2011-07-01 00:00:00 UTC, one point a second.
    constexpr uint64_t kStart = (1309478400ULL + 11644473600ULL) * 10000000ULL;
    return kStart + static_cast<uint64_t>(i) * 10000000ULL;
}

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

std::u16string U16(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

double WriteProject(const std::string& path, uint32_t n) {
    std::u16string wpath = U16(path);
    Clock::time_point start = Clock::now();
    wivStore store;
    if (!store.Open(wivKindTable(), wpath.c_str(), nullptr)) return -1;
    bool reused = false;
    auto* line = static_cast<wivLine_C*>(store.NewRecord(kKindLine, &reused));
    wivObj_SetText(line, &wivLine_C::fName, u"Long track", false);
    line->f1stWPID = 1;
    line->fLstWPID = n;
    if (!store.WriteNewObject(line, reused)) return -1;
    for (uint32_t i = 1; i <= n; ++i) {
        const Point p = PointAt(i);
        auto* log = static_cast<wivGPSLog_C*>(store.NewRecord(kKindGPSLog, &reused));
        log->fGPSTime1 = p.timeHigh;
        log->fGPSTime2 = p.timeLow;
        log->fGPSSpeed = p.speed;
        if (!store.WriteNewObject(log, reused)) return -1;
        auto* wp = static_cast<wivWayPoint_C*>(store.NewRecord(kKindWP, &reused));
        wp->fParentID = line->m_id;
        wp->fNextID = i < n ? i + 1 : 0;
        wp->fGPSLogID = log->m_id;
        wp->fPosX = wp->fPosY = -1;
        wp->fLongitude = p.lon;
        wp->fLatitude = p.lat;
        wp->fAltitude = p.alt;
        wp->fOrder = static_cast<int32_t>(i);
        wp->fTemperature = wp->fMBar = wp->fBPM = wp->fRPM = wp->fMBarAlti = wp->fRPMSpeed =
            -5000.0;
        if (!store.WriteNewObject(wp, reused)) return -1;
    }
    if (!store.Commit()) return -1;
    store.Close();
    return Seconds(start);
}

double WriteBaseline(const std::string& path, uint32_t n) {
    std::u16string wpath = U16(path);
    Clock::time_point start = Clock::now();
    sqlite3* db = nullptr;
    if (sqlite3_open16(wpath.c_str(), &db) != SQLITE_OK) return -1;
    Exec(db, "PRAGMA synchronous = OFF;");
    Exec(db, "BEGIN TRANSACTION;");
    Exec(db,
         "CREATE TABLE WP (fID INT PRIMARY KEY, fZero INT, fParentID INT, fNextID INT, fGPSLogID "
         "INT, fMapID INT, fPosX INT, fPosY INT, fLongitude DOUBLE, fLatitude DOUBLE, fAltitude "
         "DOUBLE, fOrder INT, fTemperature DOUBLE, fMBar DOUBLE, fBPM DOUBLE, fRPM DOUBLE, "
         "fMBarAlti DOUBLE, fRPMSpeed DOUBLE);");
    Exec(db,
         "CREATE TABLE GPSLog (fID INT PRIMARY KEY, fZero INT, fGPSTime1 INT, fGPSTime2 INT, "
         "fGPSSpeed DOUBLE, fGSensorX DOUBLE, fGSensorY DOUBLE, fGSensorZ DOUBLE);");
    sqlite3_stmt* wp = nullptr;
    sqlite3_stmt* log = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO WP VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?);",
                       -1, &wp, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO GPSLog VALUES (?, ?, ?, ?, ?, ?, ?, ?);", -1, &log,
                       nullptr);
    bool ok = wp && log;
    for (uint32_t i = 1; i <= n && ok; ++i) {
        const Point p = PointAt(i);
        sqlite3_bind_int(log, 1, static_cast<int>(i));
        sqlite3_bind_int(log, 2, 0);
        sqlite3_bind_int(log, 3, static_cast<int>(p.timeHigh));
        sqlite3_bind_int(log, 4, static_cast<int>(p.timeLow));
        sqlite3_bind_double(log, 5, p.speed);
        for (int c = 6; c <= 8; ++c) sqlite3_bind_double(log, c, 0.0);
        ok = sqlite3_step(log) == SQLITE_DONE;
        sqlite3_reset(log);
        const int ints[] = {static_cast<int>(i), 0, 1,  static_cast<int>(i < n ? i + 1 : 0),
                            static_cast<int>(i), 0, -1, -1};
        for (int c = 0; c < 8; ++c) sqlite3_bind_int(wp, c + 1, ints[c]);
        sqlite3_bind_double(wp, 9, p.lon);
        sqlite3_bind_double(wp, 10, p.lat);
        sqlite3_bind_double(wp, 11, p.alt);
        sqlite3_bind_int(wp, 12, static_cast<int>(i));
        for (int c = 13; c <= 18; ++c) sqlite3_bind_double(wp, c, -5000.0);
        ok = ok && sqlite3_step(wp) == SQLITE_DONE;
        sqlite3_reset(wp);
    }
    sqlite3_finalize(wp);
    sqlite3_finalize(log);
    ok = ok && Exec(db, "COMMIT TRANSACTION;");
    sqlite3_close(db);
    return ok ? Seconds(start) : -1;
}

double ReadBaseline(const std::string& path, uint32_t n) {
    std::u16string wpath = U16(path);
    Clock::time_point start = Clock::now();
    sqlite3* db = nullptr;
    if (sqlite3_open16(wpath.c_str(), &db) != SQLITE_OK) return -1;
    uint32_t rows = 0;
    double sink = 0;
    // Each column read by its declared type, as a reader that knows the table would.
    struct {
        const char* sql;
        const char* types;  // 'i' INT, 'd' DOUBLE
    } tables[] = {{"SELECT * FROM WP ;", "iiiiiiiidddidddddd"},
                  {"SELECT * FROM GPSLog ;", "iiiidddd"}};
    for (const auto& t : tables) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, t.sql, -1, &stmt, nullptr);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; t.types[c]; ++c) {
                sink += t.types[c] == 'd' ? sqlite3_column_double(stmt, c)
                                          : sqlite3_column_int(stmt, c);
            }
            ++rows;
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    const double t = Seconds(start);
    return rows == 2 * n && sink != 0 ? t : -1;
}

}  // namespace longtrack
