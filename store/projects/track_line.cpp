#include "store/projects/track_line.h"

#include <algorithm>
#include <unordered_map>

#include "store/objects/line.h"
#include "store/objects/line_laps.h"
#include "store/objects/waypoint.h"
#include "store/projects/log_poi.h"
#include "store/projects/project_db.h"
#include "store/records/object_records.h"
#include "store/terrain/terrain_heights.h"
#include "store/values/track_drift.h"
#include "store/values/track_figures.h"

namespace {

int64_t FileTime(uint32_t high, uint32_t low) {
    return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}

// The stop points that got a placemark in the current round of a correction, and the
// placemark. Lives from the start of one round to the start of the next.
std::unordered_map<const wivWayPoint_C*, wivPOI_C*>& Protected() {
    static std::unordered_map<const wivWayPoint_C*, wivPOI_C*> map;
    return map;
}

bool IsProtected(const wivWayPoint_C* wp) {
    return Protected().count(wp) != 0 || wivWayPoint_GetFirstLinked(wp) != nullptr;
}

using Pass = int (*)(const TrackSample*, TrackProfilePoint*, size_t);

struct PassRun {
    std::vector<TrackSample> samples;
    std::unique_ptr<TrackProfilePoint[]> profile;
};

// The passes judge positions: a point without one is no part of them, and they never delete
// it (the record of an indoor stretch keeps its readings).
PassRun Prepare(const wivLine_C* line) {
    PassRun run;
    run.samples = ListTrackSamples(line);
    // The passes look for jumps of position, which the device's distance would hide.
    for (TrackSample& s : run.samples) s.deviceDistance = -1;
    run.samples.erase(
        std::remove_if(run.samples.begin(), run.samples.end(),
                       [](const TrackSample& s) { return !wivGeoPos_IsValid(s.pos); }),
        run.samples.end());
    run.profile = BuildTrackProfile(run.samples.data(), run.samples.size());
    return run;
}

void DeleteMarked(const PassRun& run, bool anyMark) {
    for (size_t i = 0; i < run.samples.size(); ++i) {
        const int32_t mark = run.profile[i].mark;
        if (!(anyMark ? mark != 0 : mark == 2)) continue;
        wivWayPoint_C* wp = run.samples[i].waypoint;
        if (!IsProtected(wp)) wivWayPoint_Delete(wp);
    }
}

int RunPass(wivLine_C* line, bool apply, Pass pass, bool anyMark) {
    if (!line) return 0;
    PassRun run = Prepare(line);
    if (run.samples.empty()) return 0;
    const int count = pass(run.samples.data(), run.profile.get(), run.samples.size());
    if (apply) DeleteMarked(run, anyMark);
    return count;
}

}  // namespace

std::vector<TrackSample> ListTrackSamples(const wivLine_C* line) {
    std::vector<TrackSample> samples;
    ListTrackSamples(line, samples);
    return samples;
}

void ListTrackSamples(const wivLine_C* line, std::vector<TrackSample>& samples) {
    samples.clear();
    if (!line) return;
    // Barometric heights and pause marks are looked up only where the project has some.
    const wivWayPoint_C* first = wivLine_GetFirstWayPoint(line);
    const bool barometric = first && wivObj_HasSideColumn(first, kSensorMBarAlti);
    const bool flagged = first && wivWayPoint_AnyFlags(first);
    const bool distances = first && wivWayPoint_AnyDistance(first);
    samples.reserve(static_cast<size_t>(std::max(0, wivLine_CountWayPoints(line))));
    wivLine_ForEachWayPoint(line, false, kLevelNone, [&](wivWayPoint_C* wp) {
        TrackSample s;
        s.waypoint = wp;
        s.pos = wivWayPoint_GetGeoPos(wp);
        if (barometric) s.baroAltitude = wivWayPoint_GetSensor(wp, kSensorMBarAlti);
        uint32_t high = 0, low = 0;
        s.hasLog = wivWayPoint_GetLogData(wp, &high, &low, &s.speed);
        s.time = FileTime(high, low);
        // Words of 2^63 and more are no time a project holds (wivTime keeps its times below):
        // the point counts as one without a logged time, so that the differences of the times
        // that do count stay within 64 bits.
        if (s.time < 0) {
            s.hasLog = false;
            s.time = 0;
        }
        s.level = wivWayPoint_GetLevel(wp);
        s.endsPause = flagged && wivWayPoint_EndsPause(wp);
        double metres = 0;
        if (distances && wivWayPoint_GetDistance(wp, &metres)) s.deviceDistance = metres;
        samples.push_back(s);
    });
    const TrackTimer timer = TrackTimerOf(line, samples);
    SetTrackPauses(samples.data(), samples.size(), timer.pauses);
    // Where the stretches tell the timer whole, a mark no pause of theirs backs is none.
    if (timer.told) {
        for (TrackSample& s : samples) {
            if (s.endsPause && s.paused == 0) s.endsPause = false;
        }
    }
}

TrackTimer TrackTimerOf(const wivLine_C* line, const std::vector<TrackSample>& samples) {
    int64_t first = 0, last = 0;
    bool any = false;
    for (const TrackSample& s : samples) {
        if (!s.hasLog) continue;
        first = any ? std::min(first, s.time) : s.time;
        last = any ? std::max(last, s.time) : s.time;
        any = true;
    }
    std::vector<TrackPause> pauses;
    std::vector<TrackSpan> sessions, laps;
    bool told = false;
    for (const wivLapValues& stretch : wivLine_GetLaps(line)) {
        const int64_t from = static_cast<int64_t>(stretch.start);
        const int64_t to = static_cast<int64_t>(stretch.end);
        if (from < 0 || to < 0) continue;
        if (stretch.type == kLapPause) pauses.push_back({from, to});
        if (stretch.type == kLapLap && from != 0) laps.push_back({from, to});
        if (stretch.type == kLapSession && from != 0) {
            sessions.push_back({from, to});
            told = told || stretch.timer >= 0;
        }
    }
    // Without sessions, the timer ran over the points and the device's laps.
    if (sessions.empty() && !laps.empty()) {
        sessions = std::move(laps);
        if (any) sessions.push_back({first, last});
    }
    TrackTimer timer = MakeTrackTimer(first, last, pauses, sessions);
    timer.told = told;
    if (told) return timer;
    // A point marked as ending a pause where no pause the line keeps falls in its step: the
    // timer stood for the whole step (a GPX file's pause, a track kept before its pauses were).
    bool marked = false;
    bool anyLogged = false;
    int64_t before = 0;
    for (const TrackSample& s : samples) {
        if (!s.hasLog) continue;
        if (anyLogged && s.endsPause && s.time > before && timer.PausedIn(before, s.time) == 0) {
            pauses.push_back({before, s.time});
            marked = true;
        }
        anyLogged = true;
        before = s.time;
    }
    if (marked) timer = MakeTrackTimer(first, last, std::move(pauses), std::move(sessions));
    return timer;
}

bool HasTrackBaroHeight(const wivLine_C* line) {
    const wivWayPoint_C* first = line ? wivLine_GetFirstWayPoint(line) : nullptr;
    if (!first || !wivObj_HasSideColumn(first, kSensorMBarAlti)) return false;
    bool any = false;
    wivLine_ForEachWayPoint(line, false, kLevelNone, [&](wivWayPoint_C* wp) {
        any = any || IsTrackBaroHeight(wivWayPoint_GetSensor(wp, kSensorMBarAlti));
    });
    return any;
}

std::unique_ptr<TrackProfilePoint[]> BuildTrackProfile(const wivLine_C* line, size_t* count) {
    const std::vector<TrackSample> samples = ListTrackSamples(line);
    if (count) *count = samples.size();
    return BuildTrackProfile(samples.data(), samples.size());
}

bool ComputeLineStatistics(wivLine_C* line, LineStatistics* statistics) {
    if (!statistics) return false;
    std::vector<TrackSample> samples = ListTrackSamples(line);
    if (samples.empty()) return false;
    TerrainForTrackWithoutHeights(samples);
    int64_t firstLogged = 0, lastLogged = 0;
    bool anyLogged = false;
    for (const TrackSample& s : samples) {
        if (!s.hasLog) continue;
        if (!anyLogged) firstLogged = s.time;
        lastLogged = s.time;
        anyLogged = true;
    }
    uint32_t high = 0, low = 0;
    const int64_t start =
        wivLine_GetStartTime(line, &high, &low) ? FileTime(high, low) : firstLogged;
    const int64_t end =
        wivLine_GetLastLogData(line, &high, &low) ? FileTime(high, low) : lastLogged;
    *statistics = ComputeTrackStatistics(samples.data(), samples.size(),
                                         wivLine_GetLength(line, false), start, end);
    return true;
}

int CorrectSpikes(wivLine_C* line, bool apply) {
    return RunPass(line, apply, MarkSpikes, true);
}

int CorrectJumps(wivLine_C* line, bool apply) {
    return RunPass(line, apply, MarkJumps, false);
}

int CorrectSlowRuns(wivLine_C* line, bool apply) {
    if (!apply) return 0;
    return RunPass(line, apply, MarkSlowRuns, false);
}

int DetectStops(wivLine_C* line, bool apply, wivObjList* placemarks) {
    if (!line) return 0;
    PassRun run = Prepare(line);
    if (run.samples.empty()) return 0;
    std::vector<TrackStop> stops;
    const int count = MarkStops(run.samples.data(), run.profile.get(), run.samples.size(), &stops);
    if (!apply) return count;
    wivProjectDB* db = wivProjectDB_FromObject(line);
    for (const TrackStop& stop : stops) {
        const TrackSample& s = run.samples[stop.point];
        if (wivWayPoint_GetFirstLinked(s.waypoint)) continue;
        uint32_t time[2] = {0, 0};
        const bool timed = wivWayPoint_GetLogData(s.waypoint, &time[0], &time[1], nullptr);
        wivPOI_C* poi =
            CreateLogPOI(db, stop.name.c_str(), s.waypoint, s.pos, timed ? time : nullptr);
        if (!poi) continue;
        if (placemarks) placemarks->AddTail(poi);
        Protected()[s.waypoint] = poi;
    }
    DeleteMarked(run, false);
    return count;
}

int CorrectDrift(wivLine_C* line, wivObjList* placemarks, bool apply) {
    if (!line) return 0;
    int total = 0;
    if (!apply) {
        Protected().clear();
        total += CorrectSpikes(line, false);
        total += CorrectJumps(line, false);
        total += DetectStops(line, false, placemarks);
        return total;
    }
    for (int round = 0; round < 2; ++round) {
        Protected().clear();
        int count = CorrectSpikes(line, true);
        count += CorrectJumps(line, true);
        count += DetectStops(line, true, placemarks);
        count += CorrectSlowRuns(line, true);
        total += count;
        if (count == 0) break;
    }
    wivLine_ComputeLevels(line);
    return total;
}
