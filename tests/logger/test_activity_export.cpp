// What the exports of activities and courses share: the names of the files, a sport device's
// folder for new files, a line's places as a course's points, and a batch of files that stops at
// a failure or a cancel with the files before it whole and nothing of the file begun.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "logger/files/any/activity_export.h"
#include "logger/files/any/activity_from_points.h"
#include "logger/files/any/log_drive_files.h"
#include "store/objects/poi.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/projects/route_builder.h"
#include "tests/logger/activity_test_util.h"
#include "tests/store/export_fixture.h"
#include "tests/support/ordinary_permissions.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using activitytest::U16;
using activitytest::U8;

// 2021-06-05 23:30 in the user's time.
constexpr int64_t kLateEvening = 1622935800;

TEST(ActivityExport, FileNamesComeFromTheNameAndTheDay) {
    const struct {
        const char16_t* name;
        int64_t localSeconds;
        const char16_t* extension;
        const char16_t* expected;
    } cases[] = {
        {u"Morning ride", kLateEvening, u"fit", u"Morning ride 2021-06-05.fit"},
        {u"Gurten loop", 0, u"tcx", u"Gurten loop.tcx"},
        {u"", kLateEvening, u"fit", u"Activity 2021-06-05.fit"},
        // Nothing of the name picks another folder or hides the file.
        {u"../up/and:away", 0, u"fit", u"_.._up_and_away.fit"},
        {u".hidden", 0, u"tcx", u"_.hidden.tcx"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ActivityExportFileName(c.name, c.localSeconds, c.extension), c.expected)
            << U8(c.name);
    }
    EXPECT_EQ(ActivityExportPaths(u"/x/", {u"A.fit", u"B.fit", u"A.fit", u"A.fit", u"A (2).fit"}),
              (std::vector<std::u16string>{u"/x/A.fit", u"/x/B.fit", u"/x/A (2).fit",
                                           u"/x/A (3).fit", u"/x/A (2) (2).fit"}));
    EXPECT_EQ(ActivityExportPaths(u"/x", {u"A.fit"}), std::vector<std::u16string>{u"/x/A.fit"});
}

// The first drive with a GARMIN folder (matched without case) is the device's: its NewFiles
// folder as it is spelt there, else made; a drive without one is none.
TEST(ActivityExport, TheDevicesFolderForNewFilesIsFoundOrMade) {
    testsupport::TempFolder dir;
    const std::string stick = dir.File("stick");
    const std::string watch = dir.File("watch");
    const std::string bike = dir.File("bike");
    fs::create_directories(stick + "/track");
    fs::create_directories(watch + "/garmin/newfiles");
    fs::create_directories(bike + "/GARMIN/Activities");
    EXPECT_EQ(FindDeviceNewFilesFolder({stick}).folder, u"");
    DeviceNewFilesFolder found = FindDeviceNewFilesFolder({stick, watch, bike});
    EXPECT_EQ(found.folder, U16(watch + "/garmin/newfiles"));
    EXPECT_FALSE(found.made);
    found = FindDeviceNewFilesFolder({stick, bike, watch});
    EXPECT_EQ(found.folder, U16(bike + "/GARMIN/NewFiles"));
    EXPECT_TRUE(found.made);
    EXPECT_TRUE(fs::is_directory(bike + "/GARMIN/NewFiles"));
    EXPECT_FALSE(FindDeviceNewFilesFolder({bike}).made);

    // A device whose folder cannot be made there says why.
    const std::string locked = dir.File("locked");
    fs::create_directories(locked + "/GARMIN");
    ASSERT_EQ(chmod((locked + "/GARMIN").c_str(), 0555), 0);
    {
        const testsupport::OrdinaryPermissions user;
        found = FindDeviceNewFilesFolder({locked});
    }
    EXPECT_EQ(found.folder, U16(locked + "/GARMIN/NewFiles"));
    EXPECT_EQ(found.error, EACCES);
    EXPECT_FALSE(fs::exists(locked + "/GARMIN/NewFiles"));
    chmod((locked + "/GARMIN").c_str(), 0755);
}

// A route of the route list with its places: a course along it whose points are the places, in
// their order along it at their waypoints' distances, however they were tied; a place tied to
// another line's waypoint is none of its. The maker's decoder reads them with their names.
TEST(ActivityExport, ARoutesPlacesBecomeItsCoursePoints) {
    testsupport::TempFolder dir;
    wivProjectDB db;
    ASSERT_TRUE(wivProjectDB_Open(&db, U16(dir.File("routes.ulvom")).c_str()));
    GpxRouteBuilder route(&db, u"Gurten loop");
    ASSERT_NE(route.Line(), nullptr);
    std::vector<wivWayPoint_C*> points;
    for (int i = 0; i < 6; ++i)
        points.push_back(route.AddPoint(exporttest::Pos(7.4 + i * 0.002, 46.9 + i * 0.003, 600)));
    const auto place = [&](const char16_t* name, int at) {
        const wivGeoPos pos = wivWayPoint_GetGeoPos(points[at]);
        return wivPOI_Create(&db, name, route.PlaceType(), exporttest::NoMapPos(), pos, nullptr, 0);
    };
    ASSERT_TRUE(route.TiePlace(points[4], place(u"Summit hut", 4), u"Summit hut"));
    ASSERT_TRUE(route.TiePlace(points[1], place(u"Fountain", 1), u"Fountain"));
    route.Finish();
    GpxRouteBuilder other(&db, u"Elsewhere");
    wivWayPoint_C* away = other.AddPoint(exporttest::Pos(8, 47, 500));
    other.Finish();

    std::vector<ActivityPlace> places = ActivityPlacesOfLine(route.Line());
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].name, u"Summit hut");
    places.push_back({away, u"Not here", 47, 8});
    const ActivityDescription course = ActivityCourseFromTrackLine(route.Line(), 2, places);
    EXPECT_EQ(course.name, u"Gurten loop");
    ASSERT_EQ(course.samples.size(), 6u);
    ASSERT_EQ(course.coursePoints.size(), 2u);
    EXPECT_EQ(course.coursePoints[0].name, u"Fountain");
    EXPECT_DOUBLE_EQ(course.coursePoints[0].distance, course.samples[1].distance);
    EXPECT_EQ(course.coursePoints[1].name, u"Summit hut");
    EXPECT_DOUBLE_EQ(course.coursePoints[1].distance, course.samples[4].distance);
    EXPECT_GT(course.coursePoints[1].distance, 1000);

    const std::string fit = dir.File("course.fit");
    const std::string tcx = dir.File("course.tcx");
    for (const auto& [path, format] :
         {std::pair{fit, ActivityFileFormat::kFit}, std::pair{tcx, ActivityFileFormat::kTcx}}) {
        const ActivityBatchOutcome wrote =
            WriteActivityFiles({{U16(path), [&course] { return course; }}}, format, true);
        ASSERT_EQ(wrote.last.result, kLoggerDone) << U8(wrote.last.message);
    }
    const testsupport::DecodedFile d = activitytest::DecodeWhole(fit, 6, 6);
    ASSERT_EQ(d.coursePoints.size(), 2u);
    EXPECT_EQ(d.coursePoints[0].name, u"Fountain");
    EXPECT_NEAR(*d.coursePoints[1].lat, course.samples[4].lat, 1e-7);
    EXPECT_EQ(activitytest::TcxSchemaProblems(tcx), "");
    const activitytest::BabelCount babel = activitytest::Babel("gtrnctr", tcx);
    EXPECT_EQ(babel.points, 6);
    EXPECT_NE(babel.gpx.find("<name>Summit hut</name>"), std::string::npos);
}

// Three activities of a batch to a folder: a cancel while the second is written, or a second
// file that cannot be made, ends the batch with the first whole, nothing of the second and the
// third not begun.
TEST(ActivityExport, ABatchEndsAtAFailureOrACancelWithTheFilesBeforeWhole) {
    ActivityDescription ride;
    for (int i = 0; i < 300; ++i) {
        ActivitySample s;
        s.has = ActivitySample::kTime | ActivitySample::kPosition | ActivitySample::kHeartRate;
        s.time = 1622876400 + i;
        s.lat = 47 + i * 1e-4;
        s.lon = 8 + i * 1e-4;
        s.heartRate = 120;
        ride.samples.push_back(s);
    }
    for (const ActivityFileFormat format : {ActivityFileFormat::kFit, ActivityFileFormat::kTcx}) {
        for (const bool cancel : {true, false}) {
            SCOPED_TRACE(std::string(format == ActivityFileFormat::kFit ? "FIT" : "TCX") +
                         (cancel ? ", cancelled" : ", failed"));
            testsupport::TempFolder dir;
            const std::string ext = U8(ActivityFileExtension(format));
            const std::vector<std::string> paths = {
                dir.File("one." + ext),
                cancel ? dir.File("two." + ext) : dir.File("missing/two." + ext),
                dir.File("three." + ext)};
            std::vector<ActivityExportFile> files;
            for (const std::string& path : paths)
                files.push_back({U16(path), [&ride] { return ride; }});
            std::vector<size_t> made;
            const ActivityBatchOutcome outcome =
                WriteActivityFiles(files, format, false, [&](size_t file, int percent) {
                    if (made.empty() || made.back() != file) made.push_back(file);
                    // The second file's last report: everything written but its end.
                    return !(cancel && file == 1 && percent == 100);
                });
            EXPECT_EQ(outcome.written, 1u);
            EXPECT_EQ(outcome.last.result, cancel ? kLoggerCancelled : kLoggerFileFailed);
            EXPECT_NE(outcome.last.message.find(U16(paths[1])), std::u16string::npos);
            EXPECT_EQ(made, (std::vector<size_t>{0, 1}));
            std::vector<std::string> left;
            for (const auto& entry : fs::directory_iterator(dir.path()))
                left.push_back(entry.path().filename().string());
            EXPECT_EQ(left, std::vector<std::string>{"one." + ext});
        }
    }
}

}  // namespace
