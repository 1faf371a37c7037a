// The real files of sport devices imported as Read Device Log imports them (LoggerSession::
// ImportFile into a project), judged against gpsbabel's reading of the same files: every track
// point's time, position, height, heart rate, cadence and temperature as the project keeps them,
// and the placemarks made of the files' waypoints and course points.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "logger/gpx_log_reader.h"
#include "logger/log_file_reader.h"
#include "logger/log_point.h"
#include "logger/log_project_objects.h"
#include "logger/logger_session.h"
#include "logger/track_import.h"
#include "store/projects/log_poi.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "store/projects/track_line.h"
#include "store/records/object_records.h"
#include "store/values/geo_pos.h"
#include "tests/logger/device_files_dir.h"
#include "tests/logger/gpx_test_util.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"

namespace {

using gpxtest::Narrow;
using gpxtest::U16;

// The kinds of file the import reads, by extension, with gpsbabel's name of their format.
const struct {
    const char* extension;
    const char* format;
} kKinds[] = {
    {".fit", "garmin_fit"},
    {".tcx", "gtrnctr"},
};

// Where our import differs from gpsbabel's reading on purpose, by file. On every file:
// gpsbabel writes the end of each lap as a waypoint "LAPnnn"; laps are no placemarks here (the
// reader keeps them in its notes), so those waypoints are not counted.
std::string DeliberateDifference(const std::string& name) {
    static const struct {
        const char* file;
        const char* note;
    } kNotes[] = {
        {"fit-sample.fit",
         "7 laps, no placemarks; its 7 records without a position are said, no points"},
        {"garmin-forerunner-10.fit", "11 laps, no placemarks"},
        {"wahoo-element-bolt.fit", "its one lap has no end position: no waypoint in gpsbabel"},
        {"fitlocations-sample.fit", "saved locations: waypoints in gpsbabel, placemarks here"},
        {"history.tcx", "its 3 records without a position are said, no points (gpsbabel too)"},
        {"course.tcx", "its 3 records without a position are said, no points (gpsbabel too)"},
        {"gtrnctr-readcp.tcx", "course points: waypoints in gpsbabel, placemarks here"},
    };
    for (const auto& n : kNotes)
        if (name == n.file) return n.note;
    return "laps are no placemarks";
}

// What the import made of a file in a project of its own.
struct Imported {
    LoggerResult result = kLoggerNoData;
    LogFileNotes notes;
    std::vector<TrackSample> points;
    std::vector<double> heartRates, cadences, temperatures;
    int placemarks = 0;
};

Imported Import(const std::string& file, const std::string& project) {
    Imported out;
    wivProjectDB db;
    EXPECT_TRUE(wivProjectDB_Open(&db, U16(project).c_str()));
    LogImportTarget target;
    target.db = &db;
    target.lineType = FindOrCreateRouteType(&db);
    target.poiType = FindOrCreatePlaceMarkTypeIn(&db);
    wivObjList lines, pois;
    int activity = 0;
    LoggerSession session;
    out.result =
        session.ImportFile(U16(file).c_str(), target, lines, pois, activity, false, &out.notes);
    for (auto* pos = lines.GetHeadPosition(); pos;) {
        const auto* line = static_cast<const wivLine_C*>(lines.GetNext(pos));
        for (const TrackSample& sample : ListTrackSamples(line)) {
            out.points.push_back(sample);
            out.heartRates.push_back(wivWayPoint_GetSensor(sample.waypoint, kSensorBPM));
            out.cadences.push_back(wivWayPoint_GetSensor(sample.waypoint, kSensorRPM));
            out.temperatures.push_back(wivWayPoint_GetSensor(sample.waypoint, kSensorTemperature));
        }
    }
    out.placemarks = pois.GetCount();
    EXPECT_TRUE(wivProjectDB_Commit(&db));
    return out;
}

// Seconds since 1970 of a file time (100 ns since 1601).
int64_t UnixSeconds(int64_t fileTime) {
    return fileTime / 10000000 - 11644473600LL;
}

TEST(DeviceFiles, EveryFileAgreesWithGpsbabel) {
    const std::string dir = devicefiles::DeviceFilesDir();
    ASSERT_TRUE(std::filesystem::is_directory(dir))
        << "no folder of device files at " << dir << " (set DEVICE_FILES_DIR)";
    testsupport::TempFolder out;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const char* format = nullptr;
        for (const auto& kind : kKinds)
            if (entry.path().extension() == kind.extension) format = kind.format;
        if (!format) continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name + ": " + DeliberateDifference(name));
        ++files;
        const Imported ours = Import(entry.path().string(), out.File(name + ".ulvom"));
        const std::string gpx = out.File(name + ".gpx");
        if (testsupport::RunTool({"gpsbabel", "-i", format, "-f", entry.path().string(), "-o",
                                  "gpx,garminextensions", "-F", gpx}) != 0) {
            // A file gpsbabel refuses: our import says what is wrong, with or without points.
            EXPECT_FALSE(ours.notes.messages.empty());
            continue;
        }
        ASSERT_EQ(ours.result, kLoggerDone);
        LogPointBuf_C theirs(false);
        ASSERT_EQ(GpxReader_Read(U16(gpx).c_str(), theirs), kLoggerDone);
        std::vector<const LogPoint_S*> points;
        int waypoints = 0;
        for (int32_t i = 0; i < theirs.GetCount(); ++i) {
            const LogPoint_S& p = theirs.GetAt(i);
            if (p.kind != LogPoint_S::kWayPoint)
                points.push_back(&p);
            else if (!p.name || Narrow(p.name.get()).rfind("LAP", 0) != 0)
                ++waypoints;
        }
        EXPECT_EQ(ours.placemarks, waypoints);
        ASSERT_EQ(ours.points.size(), points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            const TrackSample& a = ours.points[i];
            const LogPoint_S& b = *points[i];
            SCOPED_TRACE("point " + std::to_string(i));
            EXPECT_EQ(UnixSeconds(a.time), b.time);
            EXPECT_NEAR(a.pos.lat, b.lat, 1e-7);
            EXPECT_NEAR(a.pos.lon, b.lon, 1e-7);
            EXPECT_NEAR(a.pos.alt, b.elevation, 0.1);
            if (b.heartRate > 0) {
                EXPECT_EQ(ours.heartRates[i], b.heartRate);
            }
            if (b.cadence > 0) {
                EXPECT_EQ(static_cast<float>(ours.cadences[i]), b.cadence);
            }
            if (b.temperature != 0) {
                EXPECT_EQ(static_cast<float>(ours.temperatures[i]), b.temperature);
            }
        }
    }
    EXPECT_GT(files, 0);
}

}  // namespace
