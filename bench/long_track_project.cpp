/*
 * Writes long generated tracks through the project store and, as a baseline, the same kind of rows
 * through plain SQLite, and times both. PointAt supplies the values of a point from its number
 * alone, so the two sides store equal data without sharing any state. AppendLine feeds them to the
 * store in a batch, with the position chosen by a function it is given; WriteLine wraps that in
 * opening and committing a project. ReadBaseline and ReadFile time reading back, by column and as
 * raw bytes. A failed run gives the -1 times of a default Timing.
 */
#include "bench/long_track_project.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "store/objects/line.h"
#include "store/objects/type_record.h"
#include "store/objects/waypoint.h"
#include "store/objects/waypoint_batch.h"
#include "store/projects/project_db.h"
#include "store/records/object_records.h"

namespace {

// The values of point i, shared by both sides so they write the same rows: a logger with every
// sensor (air pressure and barometric height, heart rate, cadence, wheel speed, temperature),
// each changing along the track. The track import writes them as the logger reports them, in
// single precision, and so do these.
struct Point {
    double lon, lat, alt, speed;
    uint32_t timeHigh, timeLow;
    double sensors[kSensorCount];  // in the order of the columns (wivSensor)
};

// Depends on i alone, and the values repeat with different periods. Point 301 has altitude 400 + 1
// = 401 and speed 10 + 1 * 0.5 = 10.5.
Point PointAt(uint32_t i) {
    const uint64_t time = longtrack::PointTime(i);
    Point p{8.0 + i * 1e-6,
            47.0 + i * 5e-7,
            400.0 + (i % 300),
            10.0 + (i % 50) * 0.5,
            static_cast<uint32_t>(time >> 32),
            static_cast<uint32_t>(time),
            {}};
    // Worked out in single precision, as the logger reports them.
    const auto single = [](uint32_t steps, float start, float step) {
        // The sum is rounded to a float before it is widened, so the double keeps that rounding:
        // one step of 0.1f from 12.0f gives about 12.10000038, not 12.1.
        return static_cast<double>(start + static_cast<float>(steps) * step);
    };
    p.sensors[kSensorTemperature] = single(i % 157, 12.0f, 0.1f);
    // Runs with the same period of 300 as the altitude, so the pressure falls as the track climbs,
    // from 1013.25 to about 1002.04. Sensors not set in this function keep the 0 of the empty
    // braces above.
    p.sensors[kSensorMBar] = single(i % 300, 1013.25f, -0.0375f);
    p.sensors[kSensorBPM] = 92 + (i * 7) % 81;
    p.sensors[kSensorRPM] = 55 + (i * 3) % 47;
    p.sensors[kSensorMBarAlti] = single(i % 13, static_cast<float>(p.alt) + 3.4f, 0.3f);
    // A single step from 0, which makes it the speed times 1.03 in single precision: 10.5 gives
    // about 10.815.
    p.sensors[kSensorRPMSpeed] = single(1, 0.0f, static_cast<float>(p.speed) * 1.03f);
    return p;
}

// A line of the type through n points, made as the track import makes them
// (wivWayPointBatch_C); point i (from 1) takes the values of PointAt(i) but for the position,
// which is at(i, PointAt(i)).
template <class At>
bool AppendLine(wivProjectDB* db, wivType_C* type, const char16_t* name, uint32_t n, At at) {
    // Nothing is committed here; the callers do that, so WriteTracks can put many lines into one
    // commit.
    wivLine_C* line = wivLine_Create(db, name, type, nullptr, nullptr);
    if (!line) return false;
    wivNewWayPoint wp;  // no map position
    wp.line = line;
    wivWayPointBatch_C batch(db);
    for (uint32_t i = 1; i <= n; ++i) {
        const Point p = PointAt(i);
        const std::pair<double, double> lonLat = at(i, p);
        wivGeoPos_Set(wp.pos, lonLat.first, lonLat.second, p.alt);
        // One wp serves all points, so whatever differs from point to point must be set again in
        // each turn.
        wp.order = static_cast<int32_t>(i);
        wivWayPointValues& values = wp.values;
        values.temperature = p.sensors[kSensorTemperature];
        values.mbar = p.sensors[kSensorMBar];
        values.bpm = p.sensors[kSensorBPM];
        values.rpm = p.sensors[kSensorRPM];
        values.mbarAlti = p.sensors[kSensorMBarAlti];
        values.rpmSpeed = p.sensors[kSensorRPMSpeed];
        wivLogValues log;
        log.timeHigh = p.timeHigh;
        log.timeLow = p.timeLow;
        log.speed = p.speed;
        if (!batch.Append(wp, &log)) return false;
    }
    // The answer is that of Finish, so a failure at the end of the batch counts like one in
    // Append.
    return batch.Finish();
}

std::pair<double, double> OwnPosition(uint32_t, const Point& p) {
    return {p.lon, p.lat};
}

wivType_C* TrackType(wivProjectDB* db) {
    return wivStore_CreateType(db->GetStore(), u"Track", u"track.png", nullptr, nullptr, kKindLine,
                               false);
}

// The project file of one line through the points, committed.
template <class At>
benchtiming::Timing WriteLine(const std::string& path, uint32_t n, At at) {
    // Converted before the clock starts. The time covers opening, the points and the commit, but
    // not the closing of db, which is destroyed after Stop has been read.
    std::u16string wpath = longtrack::U16(path);
    const benchtiming::Stopwatch watch;
    wivProjectDB db;
    if (!wivProjectDB_Open(&db, wpath.c_str())) return {};
    if (!AppendLine(&db, TrackType(&db), u"Long track", n, at) || !wivProjectDB_Commit(&db))
        return {};
    return watch.Stop();
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

namespace longtrack {

// Counts 100-nanosecond ticks from 1601, as Windows file times do: the Unix seconds of the start
// are moved by the 11644473600 seconds between 1601 and 1970, then scaled. Point 1 is at 00:00:01.
uint64_t PointTime(uint32_t i) {
    // 2011-07-01 00:00:00 UTC, one point a second.
    constexpr uint64_t kStart = (1309478400ULL + 11644473600ULL) * 10000000ULL;
    return kStart + static_cast<uint64_t>(i) * 10000000ULL;
}

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Widens byte by byte without decoding UTF-8, so s must be plain ASCII.
std::u16string U16(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

std::vector<std::pair<double, double>> RecordedPositions(size_t n) {
    // The fixed seed makes each run with the same library draw the same track, so runs can be
    // compared.
    std::mt19937 rng(7);
    std::normal_distribution<double> turn(0, 0.3), noise(0, 2e-5), pace(0, 0.2);
    std::vector<std::pair<double, double>> out;
    out.reserve(n);
    double x = 11.5, y = 48.1, heading = 0, speed = 1e-4;
    for (size_t i = 0; i < n; ++i) {
        heading += turn(rng);
        // The pace changes by a small share at each point: a draw of 0.5 turns 1e-4 into 1.05e-4.
        // The clamp keeps the speed above zero, so the track neither stops nor runs backwards
        // along its heading.
        speed = std::clamp(speed * (1 + pace(rng) * 0.1), 2e-5, 3e-4);
        // The noise goes into x itself and so carries over to the following points. x is the
        // longitude and y the latitude, the order AppendLine expects.
        x += speed * std::cos(heading) + noise(rng);
        y += speed * std::sin(heading) + noise(rng);
        out.emplace_back(x, y);
    }
    return out;
}

Timing WriteProject(const std::string& path, uint32_t n) {
    return WriteLine(path, n, OwnPosition);
}

bool WriteTracks(wivProjectDB* db, uint32_t tracks, uint32_t n) {
    wivType_C* type = TrackType(db);
    char name[32];
    for (uint32_t k = 1; k <= tracks; ++k) {
        std::snprintf(name, sizeof name, "Track %04u", k);
        // Point numbers start again at 1 for each track, so the tracks differ in name but not in
        // positions or times.
        if (!AppendLine(db, type, U16(name).c_str(), n, OwnPosition)) return false;
    }
    return wivProjectDB_Commit(db);
}

Timing WriteRecordedProject(const std::string& path, uint32_t n) {
    const std::vector<std::pair<double, double>> positions = RecordedPositions(n);
    // The positions are drawn before WriteLine starts its clock. Points count from 1 and the
    // vector from 0, hence i - 1.
    return WriteLine(path, n, [&positions](uint32_t i, const Point&) { return positions[i - 1]; });
}

Timing WriteBaseline(const std::string& path, uint32_t n) {
    std::u16string wpath = U16(path);
    const benchtiming::Stopwatch watch;
    sqlite3* db = nullptr;
    if (sqlite3_open16(wpath.c_str(), &db) != SQLITE_OK) return {};
    // SQLite then does not wait for the disk to confirm its writes.
    Exec(db, "PRAGMA synchronous = OFF;");
    // One transaction holds the tables and all rows; without it each insert would be a commit of
    // its own.
    Exec(db, "BEGIN TRANSACTION;");
    Exec(db,
         "CREATE TABLE WP (fID INT PRIMARY KEY, fZero INT, fParentID INT, fNextID INT, fGPSLogID "
         "INT, fMapID INT, fPosX INT, fPosY INT, fLongitude DOUBLE, fLatitude DOUBLE, fAltitude "
         "DOUBLE, fOrder INT, fTemperature DOUBLE, fMBar DOUBLE, fBPM DOUBLE, fRPM DOUBLE, "
         "fMBarAlti DOUBLE, fRPMSpeed DOUBLE, fPower DOUBLE, fPointFlags INT);");
    Exec(db,
         "CREATE TABLE GPSLog (fID INT PRIMARY KEY, fZero INT, fGPSTime1 INT, fGPSTime2 INT, "
         "fGPSSpeed DOUBLE, fGSensorX DOUBLE, fGSensorY DOUBLE, fGSensorZ DOUBLE);");
    sqlite3_stmt* wp = nullptr;
    sqlite3_stmt* log = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO WP VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?);",
                       -1, &wp, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO GPSLog VALUES (?, ?, ?, ?, ?, ?, ?, ?);", -1, &log,
                       nullptr);
    // A statement that failed to prepare is null, and the loop is then skipped.
    bool ok = wp && log;
    for (uint32_t i = 1; i <= n && ok; ++i) {
        const Point p = PointAt(i);
        sqlite3_bind_int(log, 1, static_cast<int>(i));
        sqlite3_bind_int(log, 2, 0);
        sqlite3_bind_int(log, 3, static_cast<int>(p.timeHigh));
        // A low half of 2^31 or more is stored as a negative number with the same 32 bits.
        sqlite3_bind_int(log, 4, static_cast<int>(p.timeLow));
        sqlite3_bind_double(log, 5, p.speed);
        for (int c = 6; c <= 8; ++c) sqlite3_bind_double(log, c, 0.0);
        ok = sqlite3_step(log) == SQLITE_DONE;
        // A statement must be reset after its step before new values can be bound to it.
        sqlite3_reset(log);
        // Line 1 on map 1, as in the project (the global map is made first).
        const int ints[] = {static_cast<int>(i), 0, 1,  static_cast<int>(i < n ? i + 1 : 0),
                            static_cast<int>(i), 1, -1, -1};
        // Column numbers start at 1. The fourth value links to the next point: of five points,
        // point 3 stores 4 and point 5 stores 0, the end of the line.
        for (int c = 0; c < 8; ++c) sqlite3_bind_int(wp, c + 1, ints[c]);
        sqlite3_bind_double(wp, 9, p.lon);
        sqlite3_bind_double(wp, 10, p.lat);
        sqlite3_bind_double(wp, 11, p.alt);
        sqlite3_bind_int(wp, 12, static_cast<int>(i));
        // The sensors fill the columns from 13 on in the order of their index, and the flags take
        // the column right after them.
        for (int c = 0; c < kSensorCount; ++c) sqlite3_bind_double(wp, 13 + c, p.sensors[c]);
        sqlite3_bind_int(wp, 13 + kSensorCount, 0);
        ok = ok && sqlite3_step(wp) == SQLITE_DONE;
        sqlite3_reset(wp);
    }
    // Both statements must be finalized before sqlite3_close, which refuses to close a connection
    // that still has some. Finalizing a null one does nothing.
    sqlite3_finalize(wp);
    sqlite3_finalize(log);
    ok = ok && Exec(db, "COMMIT TRANSACTION;");
    // After a failure the transaction is still open here, and closing rolls it back.
    sqlite3_close(db);
    // Read after the close, so the baseline's time includes it.
    return ok ? watch.Stop() : Timing{};
}

Timing ReadBaseline(const std::string& path, uint32_t n, bool unlocked) {
    const benchtiming::Stopwatch watch;
    sqlite3* db = nullptr;
    // SQLITE_OPEN_NOMUTEX leaves out the connection's own locking, which is allowed as long as one
    // thread at a time uses it, as here.
    const int flags = SQLITE_OPEN_READWRITE | (unlocked ? SQLITE_OPEN_NOMUTEX : 0);
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {};
    }
    uint32_t rows = 0;
    double sink = 0;
    // Each column read by its declared type, as a reader that knows the table would.
    struct {
        const char* sql;
        const char* types;  // 'i' INT, 'd' DOUBLE
    } tables[] = {{"SELECT * FROM WP ;", "iiiiiiiidddiddddddd"},
                  {"SELECT * FROM GPSLog ;", "iiiidddd"}};
    for (const auto& t : tables) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, t.sql, -1, &stmt, nullptr);
        // If the prepare failed, stmt is null and no rows are counted, so the check at the end
        // reports the failure.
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
    const Timing t = watch.Stop();
    // Each point has a row in both tables, so 1000 points must give 2000 rows. Testing sink also
    // puts the values read to use.
    return rows == 2 * n && sink != 0 ? t : Timing{};
}

Timing ReadFile(const std::string& path) {
    const benchtiming::Stopwatch watch;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    // As a file copy reads it: chunk after chunk into one buffer.
    std::vector<char> chunk(size_t{1} << 20);
    size_t total = 0;
    ssize_t got = 0;
    while ((got = read(fd, chunk.data(), chunk.size())) > 0) total += static_cast<size_t>(got);
    close(fd);
    const Timing t = watch.Stop();
    // read gives 0 at the end of the file and -1 on an error, so got tells a complete read from a
    // broken one. An empty file counts as failed.
    return got == 0 && total > 0 ? t : Timing{};
}

}  // namespace longtrack
