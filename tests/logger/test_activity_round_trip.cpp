// What a track takes out to a file and brings back: the distances its device measured, a
// course's names in a form the TCX schema holds whatever the user typed, and the points after a
// pause at which its clock stepped back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "logger/files/any/activity_export.h"
#include "logger/files/any/activity_from_points.h"
#include "logger/files/fit/fit_writer.h"
#include "logger/files/tcx/tcx_reader.h"
#include "logger/files/tcx/tcx_writer.h"
#include "logger/import/points_to_project.h"
#include "logger/points/log_point.h"
#include "store/objects/line.h"
#include "store/projects/log_poi.h"
#include "tests/logger/activity_test_util.h"
#include "tests/logger/conversion_fixture.h"
#include "tests/logger/device_files_dir.h"
#include "tests/logger/project_import.h"
#include "tests/support/format_decoders.h"
#include "tests/support/test_files.h"

namespace {

using activitytest::U16;
using activitytest::U8;

constexpr int64_t kStart = 1278237600;  // 2010-07-04 10:00:00 UTC
// A thousandth of a degree of latitude, in metres, as the program's distance measures it.
constexpr double kMilliDegree = 111.19;

// A track point a second apart from kStart, each a thousandth of a degree further north.
LogPoint_S Point(int second, int north, bool positioned = true) {
    LogPoint_S p;
    p.InitTrackPoint(kStart + second, positioned ? 47 + north * 1e-3 : 0, positioned ? 8 : 0, 400,
                     10, false, nullptr, nullptr);
    return p;
}

// Each sample goes out with the distance its device measured to it; one the device measured
// nothing to goes on from the last it did along the positions since, so that the file's own
// numbers come back as they came and ours only fill in.
TEST(ActivityRoundTrip, ASampleTakesItsDevicesDistanceElseOursOnFromIt) {
    const struct {
        int north;
        bool positioned;
        double device;    // -1: none measured
        double expected;  // metres
    } points[] = {
        {0, true, -1, 0},  // ours from the first position
        {1, true, -1, kMilliDegree},
        {2, true, 500, 500},  // the device's, well off ours
        {3, true, -1, 500 + kMilliDegree},
        {4, false, -1, 500 + kMilliDegree},  // no position: no step of ours
        {4, true, 0, 0},                     // a reading of 0 is one
        {5, true, 812.25, 812.25},
        {7, true, -1, 812.25 + 2 * kMilliDegree},
    };
    LogPointBuf_C buffer(false);
    int second = 0;
    for (const auto& p : points) {
        LogPoint_S point = Point(second++, p.north, p.positioned);
        if (p.device >= 0) {
            point.distance = p.device;
            point.readings |= LogPoint_S::kDistanceRead;
        }
        buffer.Add(point);
    }
    const ActivityDescription a = ActivityFromLogPoints(buffer);
    ASSERT_EQ(a.samples.size(), std::size(points));
    for (size_t i = 0; i < a.samples.size(); ++i) {
        SCOPED_TRACE("sample " + std::to_string(i));
        EXPECT_TRUE(a.samples[i].Holds(ActivitySample::kDistance));
        EXPECT_NEAR(a.samples[i].distance, points[i].expected, 0.05);
    }
}

// A ride whose device measured its distance at each record, imported into a project and
// exported as FIT from there: every record holds the device's distance, as the maker's decoder
// reads both files, not one of ours along the positions.
TEST(ActivityRoundTrip, TheFitExportOfARideWritesTheDevicesDistances) {
    const std::string file = devicefiles::SportFilesDir() + "/road-ride-laps-power.fit";
    ASSERT_TRUE(std::filesystem::exists(file)) << file << " is missing (set SPORT_FILES_DIR)";
    testsupport::TempFolder dir;
    const ProjectImport made(file, dir.File("ride.ulvom"));
    ASSERT_EQ(made.result, kLoggerDone);
    ASSERT_EQ(made.lines.GetCount(), 1);
    const auto* line = static_cast<const wivLine_C*>(made.lines.GetHeadPosition()->data);
    const ActivityDescription a =
        ActivityFromTrackLine(line, ActivitySportOfTrackActivity(made.activities.at(0)));
    const std::string out = dir.File("again.fit");
    ASSERT_EQ(FitWriter_WriteActivity(U16(out).c_str(), a).result, kLoggerDone);

    const testsupport::DecodedFile original =
        testsupport::DecodeFitFile(file, testsupport::Keep::kShared);
    ASSERT_EQ(original.problem, "");
    const testsupport::DecodedFile written = testsupport::DecodeFitFile(out);
    ASSERT_EQ(written.problem, "");
    std::map<double, double> byTime;
    for (const testsupport::DecodedRecord& r : original.records) {
        if (r.time && r.distance) byTime.emplace(*r.time, *r.distance);
    }
    size_t compared = 0;
    double lastOurs = -1, lastTheirs = -1;
    for (const testsupport::DecodedRecord& r : written.records) {
        const auto theirs = r.time ? byTime.find(*r.time) : byTime.end();
        if (theirs == byTime.end()) continue;
        ASSERT_TRUE(r.distance.has_value()) << "no distance at " << *r.time;
        // The protocol keeps centimetres.
        EXPECT_NEAR(*r.distance, theirs->second, 0.006) << "at " << *r.time;
        lastOurs = *r.distance;
        lastTheirs = theirs->second;
        ++compared;
    }
    EXPECT_GT(compared, 7000u);
    EXPECT_NEAR(lastOurs, lastTheirs, 0.006);
}

// A course or a course point named with nothing TCX can carry (controls, a surrogate without
// its pair, white space) is written under a name of its own: the schema wants one of at least a
// character, and our reader reads it back.
TEST(ActivityRoundTrip, ACoursesNamesAreNeverEmptyInTcx) {
    const struct {
        std::u16string given;
        std::u16string course;  // as written, cut to the 15 characters TCX holds
        std::u16string point;   // to its 10
    } cases[] = {
        {u"\x01\x02\x1F", u"Course", u"Point 1"},
        {u"\xD800", u"Course", u"Point 1"},
        {u" \t\r\n ", u"Course", u"Point 1"},
        {u"\xFFFE\xFFFF\x7", u"Course", u"Point 1"},
        {u"\xDC00Top\x01 of\xD83D", u"Top of", u"Top of"},
        {u"\xD83D\xDE00 Summit loop of the day", u"\xD83D\xDE00 Summit loop o",
         u"\xD83D\xDE00 Summit l"},
    };
    testsupport::TempFolder dir;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(n));
        ActivityDescription course;
        course.name = c.given;
        for (int i = 0; i < 3; ++i) {
            ActivitySample s;
            s.has = ActivitySample::kTime | ActivitySample::kPosition | ActivitySample::kDistance;
            s.time = kStart + i;
            s.lat = 47 + i * 1e-3;
            s.lon = 8;
            s.distance = i * kMilliDegree;
            course.samples.push_back(s);
        }
        ActivityCoursePoint point;
        point.name = c.given;
        point.lat = 47.001;
        point.lon = 8;
        point.time = kStart + 1;
        point.distance = kMilliDegree;
        course.coursePoints.push_back(point);
        const std::string path = dir.File("course" + std::to_string(n++) + ".tcx");
        ASSERT_EQ(TcxWriter_WriteCourse(U16(path).c_str(), course).result, kLoggerDone);
        EXPECT_EQ(activitytest::TcxSchemaProblems(path), "");
        LogPointBuf_C back(false);
        ASSERT_EQ(TcxReader_Read(U16(path).c_str(), back), kLoggerDone);
        std::u16string courseName, pointName;
        for (int32_t i = 0; i < back.GetCount(); ++i) {
            const LogPoint_S& p = back.GetAt(i);
            if (p.kind == LogPoint_S::kWayPoint && p.name) pointName = p.name.get();
            if (p.kind != LogPoint_S::kWayPoint && p.trackName && courseName.empty())
                courseName = p.trackName.get();
        }
        EXPECT_EQ(U8(courseName), U8(c.course));
        EXPECT_EQ(U8(pointName), U8(c.point));
    }
}

// A track whose clock stepped back where its timer started again (a merge of overlapping tracks,
// a device that set its clock at a restart) goes out as TCX with a Track a pause, and our reader
// takes the Track that starts behind the one before whole: every point back at its time, the
// pause where it was.
class TcxPauseRoundTrip : public convtest::ConversionTest {};

TEST_F(TcxPauseRoundTrip, AClockThatStepsBackAtAPauseComesBackWhole) {
    const struct {
        const char* name;
        int back;   // seconds the clock steps back at the pause
        int after;  // points after it
    } cases[] = {
        {"a few points after a step back", 5, 3},
        {"points going on past the time stepped back from", 5, 12},
        {"an hour back and many points", 3600, 12},
    };
    testsupport::TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogPointBuf_C points(false);
        std::vector<int64_t> times;
        for (int i = 0; i < 10; ++i) {
            LogPoint_S p = Point(i, i);
            if (i == 0) p.SetActivity(u"Ride", 2);
            times.push_back(p.time);
            points.Add(p);
        }
        for (int i = 0; i < c.after; ++i) {
            LogPoint_S p = Point(9 - c.back + i, 10 + i);
            p.pause = i == 0;
            times.push_back(p.time);
            points.Add(p);
        }
        wivObjList lines, pois;
        LogPointsOptions options;
        options.target = {db, routeType, FindOrCreatePlaceMarkTypeIn(db), nullptr, nullptr};
        ASSERT_EQ(LoggerPointsToProject(options, points, lines, pois), kLogImportDone);
        ASSERT_EQ(lines.GetCount(), 1);
        const auto* line = static_cast<const wivLine_C*>(lines.GetHeadPosition()->data);
        const ActivityDescription a = ActivityFromTrackLine(line, 2);
        ASSERT_EQ(a.samples.size(), times.size());
        const std::string path = dir.File(std::string(c.name) + ".tcx");
        ASSERT_EQ(TcxWriter_WriteActivity(U16(path).c_str(), a).result, kLoggerDone);
        LogPointBuf_C back(false);
        TcxReadNotes notes;
        ASSERT_EQ(TcxReader_Read(U16(path).c_str(), back, &notes), kLoggerDone);
        std::vector<int64_t> read;
        std::vector<size_t> pauses;
        for (int32_t i = 0; i < back.GetCount(); ++i) {
            const LogPoint_S& p = back.GetAt(i);
            if (p.kind == LogPoint_S::kWayPoint) continue;
            if (p.pause) pauses.push_back(read.size());
            read.push_back(p.time);
        }
        EXPECT_EQ(read, times);
        EXPECT_EQ(pauses, std::vector<size_t>{10});
        EXPECT_EQ(notes.backInTime, 0);
    }
}

}  // namespace
