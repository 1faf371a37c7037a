// Tracks for the track list's tests: points logged at steady steps, some of them without log
// data, in a project of the test's workspace.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/utf16.h"
#include "store/objects/line.h"
#include "store/objects/type_record.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "store/projects/project_manager.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "store/values/time_value.h"
#include "tests/store/export_fixture.h"
#include "tests/store/track_test_util.h"
#include "tests/store/writer_test_util.h"

namespace tracktest {

constexpr int64_t kSecond = 10000000;  // file-time units

// The line type of tracks, and that of GPX routes, which the track list leaves out.
inline wivType_C* TrackType(wivProjectDB* db) {
    return FindOrCreateRouteType(db);
}
inline wivType_C* GpxRouteType(wivProjectDB* db) {
    return FindOrCreateTypeIn(db, kKindPOI, u"TypeGpxRoute");
}

// A new project of the name in a workspace of the folders, the active one; its database, null
// where it could not be made.
inline wivProjectDB* NewWorkspaceProject(const std::string& programFolder,
                                         const std::string& workspace, std::u16string name) {
    CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    manager.InitWorkspace(platform::FromUtf8(programFolder));
    if (manager.SetWorkspacePath(platform::FromUtf8(workspace)) != 0) return nullptr;
    int32_t result = 0;
    return manager.CreateNewProject(name, result, true) ? manager.GetActiveDB() : nullptr;
}

inline int64_t At(int year, int month, int day, int hour, int minute, int second) {
    return static_cast<int64_t>(
        writertest::FileTimeUtc(year, month, day, hour, minute, second).Get());
}

// count points from start, stepSeconds apart, eastwards from lon; the points whose index is in
// untimed carry no log data. A route when route is set; a reading of the watts at each point
// when they are more than 0. The start time is the first point's.
inline wivLine_C* AddTrack(wivProjectDB* db, const char16_t* name, int64_t start, int count,
                           int64_t stepSeconds, double lon = 8.5, const std::set<int>& untimed = {},
                           bool route = false, double watts = 0) {
    wivLine_C* line =
        wivLine_Create(db, name, route ? GpxRouteType(db) : TrackType(db), nullptr, nullptr);
    EXPECT_NE(line, nullptr);
    wivWayPoint_C* after = nullptr;
    for (int i = 0; i < count; ++i) {
        wivNewWayPoint wp{line, exporttest::NoMapPos(),
                          exporttest::Pos(lon + i * 0.0001, 47.0 + i * 0.00005, 400)};
        wp.order = i;
        if (watts > 0) {
            wp.values.power = watts;
            wp.values.flags = kPointPowerRead;
        }
        if (untimed.count(i)) {
            after = wivWayPoint_Create(db, wp, after);
        } else {
            wivTime at;
            at.Set(static_cast<uint64_t>(start + i * stepSeconds * kSecond));
            wivLogValues log;
            log.timeHigh = at.high;
            log.timeLow = at.low;
            log.speed = 4.5;
            after = wivWayPoint_CreateWithLog(db, wp, after, log);
        }
        EXPECT_NE(after, nullptr);
    }
    if (count > 0 && !untimed.count(0)) {
        wivTime first;
        first.Set(static_cast<uint64_t>(start));
        wivLine_SetStartTime(line, first.high, first.low);
    }
    wivLine_Rebuild(line);
    return line;
}

// A track of the samples, its start time that of its first sample.
inline wivLine_C* AddSampledTrack(wivProjectDB* db, const char16_t* name, const Track& track) {
    wivLine_C* line = wivLine_Create(db, name, TrackType(db), nullptr, nullptr);
    wivWayPoint_C* after = nullptr;
    int32_t order = 0;
    for (const TrackSample& s : track.samples) {
        wivLogValues log;
        log.timeHigh = static_cast<uint32_t>(static_cast<uint64_t>(s.time) >> 32);
        log.timeLow = static_cast<uint32_t>(s.time);
        log.speed = s.speed;
        wivNewWayPoint wp{line, exporttest::NoMapPos(), s.pos};
        wp.order = order++;
        after = wivWayPoint_CreateWithLog(db, wp, after, log);
        EXPECT_NE(after, nullptr);
    }
    if (!track.samples.empty()) {
        wivTime first;
        first.Set(static_cast<uint64_t>(track.samples.front().time));
        wivLine_SetStartTime(line, first.high, first.low);
    }
    wivLine_Rebuild(line);
    return line;
}

}  // namespace tracktest
