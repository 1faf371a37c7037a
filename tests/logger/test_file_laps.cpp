// The sessions, laps and pool lengths of FIT and TCX files kept with the tracks an import makes of
// them, on both roads of the import (handed on as read, and read whole first): each with the
// figures its device gave, in the store's units, with the track of its session; and the device's
// distance on every point.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "logger/files/file_laps.h"
#include "logger/files/tcx/tcx_reader.h"
#include "logger/import/log_project_objects.h"
#include "logger/import/track_import.h"
#include "logger/points/log_point.h"
#include "logger/session/logger_session.h"
#include "store/objects/line.h"
#include "store/objects/line_laps.h"
#include "store/objects/waypoint.h"
#include "store/objects/waypoint_batch.h"
#include "store/projects/log_poi.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "store/records/object_records.h"
#include "store/values/time_value.h"
#include "tests/logger/fit_builder.h"
#include "tests/logger/gpx_test_util.h"
#include "tests/support/tcx_document.h"
#include "tests/support/test_files.h"

namespace {

using fittest::Field;
using fittest::FitBuilder;
using fittest::FitTime;
using fittest::kEnum;
using fittest::kSint32;
using fittest::kUint16;
using fittest::kUint32;
using fittest::kUint8;
using fittest::Semicircles;

constexpr int64_t kStart = 1400000000;  // 2014-05-13T16:53:20Z

uint64_t FileTime(double seconds) {
    return LogLaps_FileTime(seconds);
}

// A file imported into a new project on one road: read whole first (dropping stationary points,
// as the sport log may) or handed on as it is read (as Read Device Log does).
struct Imported {
    Imported(const std::string& file, const std::string& project, bool whole) {
        const std::u16string wide(project.begin(), project.end());
        EXPECT_TRUE(wivProjectDB_Open(&db, wide.c_str()));
        LogImportTarget target;
        target.db = &db;
        target.lineType = FindOrCreateRouteType(&db);
        target.poiType = FindOrCreatePlaceMarkTypeIn(&db);
        std::vector<int32_t> activities;
        LoggerSession session;
        wivObjList pois;
        result = session.ImportFile(std::u16string(file.begin(), file.end()).c_str(), target, lines,
                                    pois, activities, whole, nullptr);
        for (auto* pos = lines.GetHeadPosition(); pos;)
            tracks.push_back(static_cast<wivLine_C*>(lines.GetNext(pos)));
    }
    wivProjectDB db;
    wivObjList lines;
    std::vector<wivLine_C*> tracks;
    LoggerResult result = kLoggerNoData;
};

// A multisport file: a ride of 60 s in two laps, then an open-water swim of 60 s in one lap of
// three pool lengths, the second a rest. The ride's records carry the distance the device
// measured, 5 m a second, and power whose every tenth reading is 0.
std::string Multisport() {
    FitBuilder b;
    b.Define(0, 0, {{0, 1, kEnum}, {4, 4, kUint32}}).Data(0, {4, FitTime(kStart)});
    b.Define(1, 20,
             {{253, 4, kUint32},
              {0, 4, kSint32},
              {1, 4, kSint32},
              {3, 1, kUint8},
              {5, 4, kUint32},
              {7, 2, kUint16}});
    b.Define(2, 19,
             {{253, 4, kUint32},
              {2, 4, kUint32},
              {7, 4, kUint32},
              {8, 4, kUint32},
              {9, 4, kUint32},
              {11, 2, kUint16},
              {13, 2, kUint16},
              {15, 1, kUint8},
              {16, 1, kUint8},
              {19, 2, kUint16},
              {20, 2, kUint16},
              {21, 2, kUint16},
              {24, 1, kEnum},
              {25, 1, kEnum},
              {38, 1, kEnum}});
    b.Define(3, 101,
             {{253, 4, kUint32},
              {2, 4, kUint32},
              {3, 4, kUint32},
              {4, 4, kUint32},
              {5, 2, kUint16},
              {7, 1, kEnum},
              {12, 1, kEnum}});
    b.Define(4, 18,
             {{253, 4, kUint32},
              {2, 4, kUint32},
              {5, 1, kEnum},
              {6, 1, kEnum},
              {7, 4, kUint32},
              {8, 4, kUint32},
              {9, 4, kUint32},
              {16, 1, kUint8},
              {20, 2, kUint16},
              {34, 2, kUint16},
              {124, 4, kUint32}});
    for (int i = 0; i < 60; ++i) {
        b.Data(1, {FitTime(kStart + i), Semicircles(47 + i * 0.00005), Semicircles(8), 120 + i % 10,
                   i * 500, i % 10 == 0 ? 0 : 200});
        if (i == 29) {
            b.Data(2, {FitTime(kStart + 30), FitTime(kStart), 30000, 29500, 15000, 12, 5000, 124,
                       129, 180, 250, 3, 2, 2, 0xFF});
        }
    }
    b.Data(2, {FitTime(kStart + 60), FitTime(kStart + 30), 30000, 30000, 15000, 13, 5000, 125, 130,
               181, 251, 4, 7, 2, 0xFF});
    b.Data(4,
           {FitTime(kStart + 60), FitTime(kStart), 2, 7, 60000, 59500, 30000, 125, 181, 190, 5000});
    for (int i = 60; i < 120; ++i)
        b.Data(1, {FitTime(kStart + i), Semicircles(47.003 + (i - 60) * 0.00001), Semicircles(8),
                   130, 0xFFFFFFFFu, 0xFFFF});
    b.Data(3, {FitTime(kStart + 86), FitTime(kStart + 60), 25000, 25000, 12, 0, 1});
    b.Data(3, {FitTime(kStart + 96), FitTime(kStart + 85), 10000, 10000, 0xFFFF, 0xFF, 0});
    b.Data(3, {FitTime(kStart + 121), FitTime(kStart + 95), 25000, 25000, 14, 0, 1});
    b.Data(2, {FitTime(kStart + 120), FitTime(kStart + 60), 60000, 60000, 5000, 20, 833, 130, 140,
               0xFFFF, 0xFFFF, 0xFFFF, 0, 5, 0xFF});
    b.Data(4, {FitTime(kStart + 120), FitTime(kStart + 60), 5, 18, 60000, 60000, 5000, 130, 0xFFFF,
               0xFFFF, 833});
    return b.File();
}

TEST(FileLaps, AMultisportFileKeepsEachSessionWithItsTrack) {
    testsupport::TempFolder dir;
    const std::string file = dir.File("tri.fit");
    ASSERT_TRUE(testsupport::WriteBytes(file, Multisport()));
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "read whole first" : "handed on as read");
        Imported imported(file, dir.File(whole ? "whole.poi" : "read.poi"), whole);
        ASSERT_EQ(imported.result, kLoggerDone);
        ASSERT_EQ(imported.tracks.size(), 2u);
        const wivLine_C* ride = imported.tracks[0];
        const wivLine_C* swim = imported.tracks[1];

        // The sessions, with their totals and the start of the file's first.
        const std::vector<wivLapValues> rideSessions = wivLine_GetLaps(ride, kLapSession);
        const std::vector<wivLapValues> swimSessions = wivLine_GetLaps(swim, kLapSession);
        ASSERT_EQ(rideSessions.size(), 1u);
        ASSERT_EQ(swimSessions.size(), 1u);
        const wivLapValues& r = rideSessions[0];
        EXPECT_EQ(r.order, 1);
        EXPECT_EQ(r.sport, 2);
        EXPECT_EQ(r.subSport, 7);
        EXPECT_EQ(r.start, FileTime(kStart));
        EXPECT_EQ(r.end, FileTime(kStart + 60));
        EXPECT_EQ(r.elapsed, 60);
        EXPECT_EQ(r.timer, 59.5);
        EXPECT_EQ(r.distance, 300);
        EXPECT_EQ(r.avgHeartRate, 125);
        EXPECT_EQ(r.avgPower, 181);
        EXPECT_EQ(r.normPower, 190);
        EXPECT_DOUBLE_EQ(r.avgSpeed, 18);  // 5 m/s
        EXPECT_EQ(r.maxPower, -1);
        EXPECT_EQ(r.fileStart, FileTime(kStart));
        EXPECT_EQ(swimSessions[0].order, 2);
        EXPECT_EQ(swimSessions[0].sport, 5);
        EXPECT_EQ(swimSessions[0].fileStart, FileTime(kStart));

        // The ride's two laps with the device's figures; the swim's one.
        const std::vector<wivLapValues> rideLaps = wivLine_GetLaps(ride, kLapLap);
        ASSERT_EQ(rideLaps.size(), 2u);
        EXPECT_EQ(rideLaps[0].order, 1);
        EXPECT_EQ(rideLaps[0].end, FileTime(kStart + 30));
        EXPECT_EQ(rideLaps[0].timer, 29.5);
        EXPECT_EQ(rideLaps[0].distance, 150);
        EXPECT_EQ(rideLaps[0].calories, 12);
        EXPECT_EQ(rideLaps[0].maxHeartRate, 129);
        EXPECT_EQ(rideLaps[0].avgPower, 180);
        EXPECT_EQ(rideLaps[0].maxPower, 250);
        EXPECT_EQ(rideLaps[0].ascent, 3);
        EXPECT_EQ(rideLaps[0].trigger, kLapTriggerDistance);
        EXPECT_EQ(rideLaps[1].order, 2);
        EXPECT_EQ(rideLaps[1].trigger, kLapTriggerSessionEnd);
        EXPECT_EQ(rideLaps[0].lengths, -1);
        const std::vector<wivLapValues> swimLaps = wivLine_GetLaps(swim, kLapLap);
        ASSERT_EQ(swimLaps.size(), 1u);
        EXPECT_EQ(swimLaps[0].order, 3);
        // Its lengths swum and their stroke, which the lap itself does not give.
        EXPECT_EQ(swimLaps[0].lengths, 2);
        EXPECT_EQ(swimLaps[0].stroke, 0);

        // The lengths, swum and rested, numbered together, each ending its elapsed time on.
        const std::vector<wivLapValues> lengths = wivLine_GetLaps(swim);
        std::vector<std::pair<int, int>> typesAndStrokes;
        for (const wivLapValues& v : lengths) {
            if (v.type == kLapLength || v.type == kLapRest)
                typesAndStrokes.push_back({v.type * 100 + v.order, v.strokes});
        }
        EXPECT_EQ(typesAndStrokes,
                  (std::vector<std::pair<int, int>>{{301, 12}, {402, -1}, {303, 14}}));
        EXPECT_EQ(wivLine_GetLaps(swim, kLapRest)[0].end, FileTime(kStart + 95));
        EXPECT_FALSE(wivLine_HasLaps(ride, kLapLength));

        // The device's distance on the ride's points, 0 at the start; none on the swim's.
        const wivWayPoint_C* first = wivLine_GetFirstWayPoint(ride);
        const wivWayPoint_C* last = wivLine_GetLastWayPoint(ride);
        double metres = -1;
        ASSERT_TRUE(first && last);
        EXPECT_TRUE(wivWayPoint_GetDistance(first, &metres));
        EXPECT_EQ(metres, 0);
        EXPECT_TRUE(wivWayPoint_GetDistance(last, &metres));
        EXPECT_EQ(metres, 295);
        EXPECT_FALSE(wivWayPoint_GetDistance(wivLine_GetFirstWayPoint(swim), &metres));
    }
}

std::string Trackpoint(int second, double metres) {
    char text[400];
    std::snprintf(text, sizeof text,
                  "<Trackpoint><Time>2014-05-13T16:%02d:%02dZ</Time><Position><LatitudeDegrees>"
                  "%.5f</LatitudeDegrees><LongitudeDegrees>8</LongitudeDegrees></Position>"
                  "<DistanceMeters>%.2f</DistanceMeters></Trackpoint>",
                  53 + (20 + second) / 60, (20 + second) % 60, 47 + second * 0.00005, metres);
    return text;
}

// A TCX ride of two laps: each with its totals and the extension's, the session their span and
// the sums and maxima they give.
TEST(FileLaps, ATcxActivityKeepsItsLapsAndTheirTotals) {
    std::string first, second;
    for (int s = 0; s < 30; ++s) first += Trackpoint(s, s * 5.5);
    for (int s = 30; s < 61; ++s) second += Trackpoint(s, s * 5.5);
    const std::string text = testsupport::TcxDocument(
        "<Activity Sport=\"Biking\"><Id>2014-05-13T16:53:20Z</Id>"
        "<Lap StartTime=\"2014-05-13T16:53:20Z\"><TotalTimeSeconds>29.5</TotalTimeSeconds>"
        "<DistanceMeters>165</DistanceMeters><MaximumSpeed>6.5</MaximumSpeed>"
        "<Calories>12</Calories><AverageHeartRateBpm><Value>131</Value></AverageHeartRateBpm>"
        "<MaximumHeartRateBpm><Value>150</Value></MaximumHeartRateBpm><Cadence>88</Cadence>"
        "<TriggerMethod>Distance</TriggerMethod><Track>" +
        first +
        "</Track><Extensions><x:LX><x:AvgSpeed>5.5</x:AvgSpeed><x:AvgWatts>210</x:AvgWatts>"
        "<x:MaxWatts>400</x:MaxWatts></x:LX></Extensions></Lap>"
        "<Lap StartTime=\"2014-05-13T16:53:50Z\"><TotalTimeSeconds>20</TotalTimeSeconds>"
        "<DistanceMeters>170.5</DistanceMeters><MaximumSpeed>7</MaximumSpeed>"
        "<Calories>13</Calories><MaximumHeartRateBpm><Value>155</Value></MaximumHeartRateBpm>"
        "<TriggerMethod>Location</TriggerMethod><Track>" +
        second + "</Track></Lap></Activity>");
    testsupport::TempFolder dir;
    const std::string file = dir.File("ride.tcx");
    ASSERT_TRUE(testsupport::WriteBytes(file, text));
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "read whole first" : "handed on as read");
        Imported imported(file, dir.File(whole ? "whole.poi" : "read.poi"), whole);
        ASSERT_EQ(imported.result, kLoggerDone);
        ASSERT_EQ(imported.tracks.size(), 1u);
        const wivLine_C* ride = imported.tracks[0];
        const std::vector<wivLapValues> laps = wivLine_GetLaps(ride, kLapLap);
        ASSERT_EQ(laps.size(), 2u);
        EXPECT_EQ(laps[0].start, FileTime(kStart));
        EXPECT_EQ(laps[0].end, FileTime(kStart + 29.5));
        EXPECT_EQ(laps[0].elapsed, -1);
        EXPECT_EQ(laps[0].timer, 29.5);
        EXPECT_EQ(laps[0].distance, 165);
        EXPECT_DOUBLE_EQ(laps[0].maxSpeed, 6.5 * 3.6);
        EXPECT_DOUBLE_EQ(laps[0].avgSpeed, 5.5 * 3.6);
        EXPECT_EQ(laps[0].avgHeartRate, 131);
        EXPECT_EQ(laps[0].maxHeartRate, 150);
        EXPECT_EQ(laps[0].avgCadence, 88);
        EXPECT_EQ(laps[0].avgPower, 210);
        EXPECT_EQ(laps[0].maxPower, 400);
        EXPECT_EQ(laps[0].trigger, kLapTriggerDistance);
        // A lap whose time ends before its last point ends at that point.
        EXPECT_EQ(laps[1].end, FileTime(kStart + 60));
        EXPECT_EQ(laps[1].avgHeartRate, -1);
        EXPECT_EQ(laps[1].trigger, kLapTriggerPositionLap);
        const std::vector<wivLapValues> sessions = wivLine_GetLaps(ride, kLapSession);
        ASSERT_EQ(sessions.size(), 1u);
        const wivLapValues& s = sessions[0];
        EXPECT_EQ(s.sport, 2);
        EXPECT_EQ(s.start, FileTime(kStart));
        EXPECT_EQ(s.end, FileTime(kStart + 60));
        EXPECT_EQ(s.timer, 49.5);
        EXPECT_EQ(s.distance, 335.5);
        EXPECT_EQ(s.calories, 25);
        EXPECT_EQ(s.maxHeartRate, 155);
        EXPECT_DOUBLE_EQ(s.maxSpeed, 7 * 3.6);
        // Not every lap gives its power: the session has none.
        EXPECT_EQ(s.maxPower, -1);
        EXPECT_EQ(s.avgHeartRate, -1);
        double metres = -1;
        EXPECT_TRUE(wivWayPoint_GetDistance(wivLine_GetLastWayPoint(ride), &metres));
        EXPECT_DOUBLE_EQ(metres, 330);
    }
}

// A TCX lap spans the points kept of it: a point dated years off, left out, stretches no lap;
// a lap that gives no StartTime begins at its first point; a pause at a lap's second Track ends
// at its first point kept, whatever point before it was left out; a lap's Calories that are no
// count add nothing to its activity's.
TEST(FileLaps, ATcxLapSpansThePointsKeptOfIt) {
    std::string first;
    for (int s = 0; s < 5; ++s) first += Trackpoint(s, s * 5.0);
    first +=
        "<Trackpoint><Time>2034-05-13T16:53:25Z</Time><Position><LatitudeDegrees>47.0003"
        "</LatitudeDegrees><LongitudeDegrees>8</LongitudeDegrees></Position></Trackpoint>";
    std::string second;
    for (int s = 10; s < 15; ++s) second += Trackpoint(s, s * 5.0);
    const std::string untimed =
        "<Trackpoint><Position><LatitudeDegrees>47.001</LatitudeDegrees><LongitudeDegrees>8"
        "</LongitudeDegrees></Position></Trackpoint>";
    const std::string text = testsupport::TcxDocument(
        "<Activity Sport=\"Biking\"><Id>2014-05-13T16:53:20Z</Id>"
        "<Lap StartTime=\"2014-05-13T16:53:20Z\"><TotalTimeSeconds>4</TotalTimeSeconds>"
        "<Calories>100</Calories><Track>" +
        first +
        "</Track></Lap><Lap><TotalTimeSeconds>4</TotalTimeSeconds><Calories>-50</Calories>"
        "<Track>" +
        second + "</Track></Lap><Lap StartTime=\"2014-05-13T16:53:40Z\"><Track>" +
        Trackpoint(20, 100) + Trackpoint(21, 105) + "</Track><Track>" + untimed +
        Trackpoint(50, 110) + Trackpoint(51, 115) + "</Track></Lap></Activity>");
    testsupport::TempFolder dir;
    const std::string file = dir.File("ride.tcx");
    ASSERT_TRUE(testsupport::WriteBytes(file, text));
    LogPointBuf_C points(false);
    TcxReadNotes notes;
    ASSERT_EQ(TcxReader_Read(gpxtest::U16(file).c_str(), points, &notes), kLoggerDone);
    std::vector<wivLapValues> laps;
    for (const wivLapValues& v : notes.laps) {
        if (v.type == kLapLap) laps.push_back(v);
    }
    ASSERT_EQ(laps.size(), 3u);
    EXPECT_EQ(laps[0].end, FileTime(kStart + 4));
    EXPECT_EQ(laps[1].start, FileTime(kStart + 10));
    EXPECT_EQ(laps[1].end, FileTime(kStart + 14));
    EXPECT_EQ(laps[2].end, FileTime(kStart + 51));
    ASSERT_EQ(points.GetCount(), 14);
    EXPECT_EQ(points.GetAt(0).calories, 100);
    std::vector<int64_t> paused;
    for (int32_t i = 0; i < points.GetCount(); ++i) {
        if (points.GetAt(i).pause) paused.push_back(points.GetAt(i).time - kStart);
    }
    EXPECT_EQ(paused, std::vector<int64_t>{50});
}

// The stretches of a file go with the tracks their times overlap, whatever order the tracks
// come in; a session that only touches a track at its end is not that track's, and one that
// overlaps none is kept nowhere. A lap goes with the session it overlaps most, also one that
// begins before its session (a device's timer that ran before the session's) or in the one
// before.
TEST(FileLaps, EachStretchGoesWithTheTrackOfItsSession) {
    testsupport::TempFolder dir;
    wivProjectDB db;
    const std::string path = dir.File("p.poi");
    ASSERT_TRUE(wivProjectDB_Open(&db, std::u16string(path.begin(), path.end()).c_str()));
    const wivType_C* type = FindOrCreateRouteType(&db);
    // Two tracks: 100 to 200 s and 300 to 400 s after the start.
    const auto track = [&](int from, int to) {
        int32_t colour = 0;
        wivLine_C* line = CreateTrackLine(&db, type, u"t", kStart + from, colour);
        wivWayPointBatch_C batch(&db);
        for (int s = from; s <= to; s += 10) {
            TrackPointValues values;
            values.seconds = kStart + s;
            wivGeoPos pos;
            wivGeoPos_Set(pos, 8, 47 + s * 0.0001, 0);
            CreateTrackPoint(batch, line, pos, values, s);
        }
        batch.Finish();
        return line;
    };
    wivLine_C* second = track(300, 400);
    wivLine_C* first = track(100, 200);
    const auto stretch = [](uint8_t kind, int from, int to) {
        wivLapValues v;
        v.type = kind;
        v.start = FileTime(kStart + from);
        v.end = FileTime(kStart + to);
        return v;
    };
    LogLaps_Keep(
        {stretch(kLapSession, 100, 200), stretch(kLapSession, 200, 300),
         stretch(kLapSession, 300, 400), stretch(kLapSession, 450, 500), stretch(kLapLap, 100, 150),
         stretch(kLapLap, 150, 200), stretch(kLapLap, 200, 300), stretch(kLapLap, 300, 400),
         stretch(kLapLap, 50, 140), stretch(kLapLap, 290, 350)},
        {second, first});
    const auto orders = [](const wivLine_C* line, uint8_t kind) {
        std::vector<int> out;
        for (const wivLapValues& v : wivLine_GetLaps(line, kind)) out.push_back(v.order);
        return out;
    };
    EXPECT_EQ(orders(first, kLapSession), std::vector<int>{1});
    EXPECT_EQ(orders(second, kLapSession), std::vector<int>{3});
    EXPECT_EQ(orders(first, kLapLap), (std::vector<int>{5, 1, 2}));
    EXPECT_EQ(orders(second, kLapLap), (std::vector<int>{6, 4}));
    EXPECT_EQ(wivLine_GetLaps(second, kLapSession)[0].fileStart, FileTime(kStart + 100));
}

}  // namespace
