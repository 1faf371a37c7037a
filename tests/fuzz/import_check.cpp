/*
 * Checks what an import left in a project against the points a reader got from the same input, and
 * aborts the run at the first mismatch. Begin makes the temporary folder that the input and
 * project files share, so it has to run before WriteInput and CheckImport. CheckImport imports the
 * input into a fresh project, filters the read points down to those a track should take, then
 * walks the stored tracks and that list in step. Placemarks are checked only for a sound position
 * and height. Failures go through Fail, which does not return, so code after a check can rely on
 * it.
 */
#include "tests/fuzz/import_check.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "logger/points/log_record.h"
#include "store/projects/track_line.h"
#include "store/records/object_records.h"
#include "store/values/geo_pos.h"
#include "tests/logger/project_import.h"
#include "tests/support/test_files.h"

namespace fuzzimport {
namespace {

std::string g_folder;

std::string Where(size_t track, size_t point) {
    return "track " + std::to_string(track) + ", point " + std::to_string(point);
}

// A place on the globe other than 0,0, or none: a point without a position keeps the store's
// no-value marker in both coordinates.
void CheckPosition(const std::string& what, double lat, double lon) {
    // Both coordinates have to hold the marker; one alone gets no exemption and goes on to the
    // checks below.
    if (lat == kGeoNoValue && lon == kGeoNoValue) return;
    // The finite tests are needed beside the limits: a NaN compares false with > 90 and would pass
    // them.
    if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90 || std::fabs(lon) > 180)
        Fail(what + " lies off the globe: " + std::to_string(lat) + "," + std::to_string(lon));
    if (lat == 0 && lon == 0) Fail(what + " lies at 0,0");
}

// Whether the stored position is the one read: the same place, or none for none.
bool SamePosition(const TrackSample& s, const LogPoint_S& p) {
    // A point read without a position must not have gained one in the store. Otherwise the match
    // is exact, with no tolerance for rounding.
    if (!p.HasPosition()) return wivGeoPos_IsNoPosition(s.pos);
    return s.pos.lat == p.lat && s.pos.lon == p.lon;
}

void CheckFinite(const std::string& what, double value) {
    if (!std::isfinite(value)) Fail(what + " is " + std::to_string(value));
}

// The points of the read that a track takes, in their order (LogPointConversion::Take).
std::vector<const LogPoint_S*> TakenPoints(const LogPointBuf_C& read) {
    const int64_t windowStart = LogWindowStartLocal();
    // The list keeps addresses of points in the buffer, so the buffer has to outlive it unchanged.
    std::vector<const LogPoint_S*> taken;
    for (int32_t i = 0; i < read.GetCount(); ++i) {
        const LogPoint_S& p = read.GetAt(i);
        if (p.kind == LogPoint_S::kWayPoint || !p.HasKeptPosition()) continue;
        // Time 0 stands for no time, so such a point skips the window test instead of being
        // dropped by it.
        if (p.time != 0 && !p.IsInTimeWindow(windowStart, 0)) continue;
        taken.push_back(&p);
    }
    return taken;
}

void RemoveFolder() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which matters in an exit
    // handler.
    std::filesystem::remove_all(g_folder, ec);
}

}  // namespace

void Begin(const char* prefix) {
    g_folder = testsupport::MakeTempFolder(prefix);
    std::atexit(RemoveFolder);
}

std::string WriteInput(const uint8_t* data, size_t size, const char* name) {
    const std::string path = g_folder + "/" + name;
    if (!testsupport::WriteBytes(path, std::string(reinterpret_cast<const char*>(data), size)))
        Fail("the input could not be written to " + path);
    return path;
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    // An abort runs no exit handlers, and a run that goes on past its findings makes many.
    RemoveFolder();
    std::abort();
}

void CheckImport(const std::string& path, LoggerResult readResult, const LogPointBuf_C& read) {
    const std::string project = g_folder + "/project.ulvom";
    // Every input reuses the same project name, so the last run's database and SQLite side files
    // must go first, or old rows or a stale journal could leak into this check.
    for (const char* end : {"", "-journal", "-wal", "-shm"}) std::remove((project + end).c_str());
    const ProjectImport made(path, project);
    if (!made.opened || !made.saved) Fail("the project could not be made and saved");
    const wivObjList& lines = made.lines;
    const wivObjList& pois = made.pois;

    if (readResult != kLoggerDone && (lines.GetCount() != 0 || pois.GetCount() != 0))
        Fail("a file whose read failed (" + std::to_string(readResult) + ") left " +
             std::to_string(lines.GetCount()) + " tracks and " + std::to_string(pois.GetCount()) +
             " placemarks");

    const std::vector<const LogPoint_S*> taken =
        readResult == kLoggerDone ? TakenPoints(read) : std::vector<const LogPoint_S*>();
    // It runs on across tracks: if the first track holds 3 points, point 0 of the second is
    // compared with taken[3].
    size_t next = 0;  // the next of the points taken
    size_t track = 0;
    for (auto* at = lines.GetHeadPosition(); at; ++track) {
        const auto* line = static_cast<const wivLine_C*>(lines.GetNext(at));
        const std::vector<TrackSample> samples = ListTrackSamples(line);
        // These start afresh for each track, so a later track may begin earlier than the last one
        // ended.
        bool timed = false, untimed = false;
        int64_t last = 0;
        for (size_t i = 0; i < samples.size(); ++i, ++next) {
            const TrackSample& s = samples[i];
            const std::string where = Where(track, i);
            CheckPosition(where, s.pos.lat, s.pos.lon);
            CheckFinite(where + "'s height", s.pos.alt);
            CheckFinite(where + "'s barometric height", s.baroAltitude);
            CheckFinite(where + "'s speed", s.speed);
            for (int sensor = 0; sensor < kSensorCount; ++sensor)
                CheckFinite(where + "'s sensor value " + std::to_string(sensor),
                            wivWayPoint_GetSensor(s.waypoint, static_cast<wivSensor>(sensor)));
            // This has to precede the indexing below, which would otherwise read past the end when
            // more points are stored than taken.
            if (next >= taken.size())
                Fail(where + " was not read from the file (" + std::to_string(taken.size()) +
                     " points read)");
            const LogPoint_S& p = *taken[next];
            const int64_t time = SampleSeconds(s);
            if (time != p.time || !SamePosition(s, p))
                Fail(where + " is not the point read: " + std::to_string(time) + " " +
                     std::to_string(s.pos.lat) + "," + std::to_string(s.pos.lon) + " stored, " +
                     std::to_string(p.time) + " " + std::to_string(p.lat) + "," +
                     std::to_string(p.lon) + " read");
            // The pause mark as the reader gave it: the one the point was stored with.
            if (time == 0) {
                untimed = true;
            } else {
                // Times 100, 105, 103 fail at the third point unless it carries the pause mark;
                // equal times pass. After an allowed step back, 103 becomes the new mark to
                // compare with.
                if (timed && time < last && !p.pause)
                    Fail(where + "'s time " + std::to_string(time) + " goes back from " +
                         std::to_string(last) + " where no pause ends");
                timed = true;
                last = time;
            }
            if (timed && untimed) Fail(where + ": a track with times has a point without one");
        }
    }
    // The loop catches surplus points; this catches missing ones, as when 5 were taken and the
    // tracks hold 4.
    if (next != taken.size())
        Fail(std::to_string(taken.size()) + " points were read, " + std::to_string(next) +
             " stored");

    size_t index = 0;
    for (auto* at = pois.GetHeadPosition(); at; ++index) {
        const auto* poi = static_cast<const wivPOI_C*>(pois.GetNext(at));
        const std::string where = "placemark " + std::to_string(index);
        CheckPosition(where, poi->fRealLati, poi->fRealLong);
        CheckFinite(where + "'s height", poi->fAltitude);
    }
}

}  // namespace fuzzimport
