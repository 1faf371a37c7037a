// The GPX import of Read Device Log, which converts the points as the file is read: the project
// it leaves is the one the conversion of the whole file read into a buffer leaves, and a file
// that breaks off leaves nothing. Judged by the sqlite3 tool on the project files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "logger/gpx_import.h"
#include "logger/gpx_log_reader.h"
#include "logger/log_point.h"
#include "logger/logger_session.h"
#include "store/projects/log_poi.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "tests/logger/gpx_test_util.h"
#include "tests/store/store_test_util.h"
#include "tests/support/test_files.h"

namespace {

using gpxtest::Gpx;

// Tracks named before and after their points, with and without a mode, untimed points, a
// route named after its points, waypoints between them, named points, and sensor values.
std::string Mixed() {
    std::string first;
    for (int i = 0; i < 12; ++i) {
        char point[400];
        std::snprintf(point, sizeof point,
                      "<trkpt lat=\"47.%04d\" lon=\"8.1\"><ele>%d</ele><time>2010-07-04T08:%02d:"
                      "%02dZ</time>%s<extensions><bpm>%d</bpm></extensions></trkpt>",
                      1000 + 7 * i, 400 + i, i / 6, i * 10 % 60,
                      i % 4 == 1 ? "<name>Mark</name>" : "", 100 + i);
        first += point;
    }
    return Gpx(
        "<wpt lat=\"46\" lon=\"7\"><name>Hut</name><desc>high</desc>"
        "<extensions><extType>Hotel</extType></extensions></wpt>"
        "<trk><name>Morning</name><extensions><mode>Biking</mode></extensions><trkseg>" +
        first +
        "</trkseg></trk>"
        "<wpt lat=\"46.1\" lon=\"7.1\"><time>2010-07-04T09:00:00Z</time></wpt>"
        "<trk><trkseg><trkpt lat=\"47.3\" lon=\"8.3\"/><trkpt lat=\"47.31\" lon=\"8.3\">"
        "<time>2010-07-04T10:00:00Z</time></trkpt></trkseg><trkseg><trkpt lat=\"47.32\" "
        "lon=\"8.3\"><time>2010-07-04T10:05:00Z</time><name>Top</name></trkpt></trkseg>"
        "<name>Late</name><extensions><mode>running</mode></extensions></trk>"
        "<trk><name>Nothing</name><trkseg/></trk>"
        "<rte><rtept lat=\"45\" lon=\"6\"><name>Start</name><ele>99</ele></rtept>"
        "<rtept lat=\"45.1\" lon=\"6.1\"/><name>Loop</name></rte>");
}

struct Imported {
    std::string project;
    LoggerResult result = kLoggerNoData;
    int activity = -1;
    int lines = 0, pois = 0;
};

// The file imported into a new project of its own, as it is read or read whole first.
Imported ImportFile(const testsupport::TempFolder& dir, const std::string& name,
                    const std::string& text, bool asRead) {
    Imported out;
    out.project = dir.File(name + ".ulvom");
    const std::string gpx = dir.File(name + ".gpx");
    testsupport::WriteBytes(gpx, text);
    wivProjectDB db;
    EXPECT_TRUE(wivProjectDB_Open(&db, storetest::U16(out.project).c_str()));
    LogPointsOptions options;
    options.target.db = &db;
    options.target.lineType = FindOrCreateRouteType(&db);
    options.target.poiType = FindOrCreatePlaceMarkTypeIn(&db);
    options.keepUntimed = true;
    wivObjList lines, pois;
    if (asRead) {
        LoggerSession session;
        out.result = session.ImportGpx(gpxtest::U16(gpx).c_str(), options.target, lines, pois,
                                       out.activity, false);
    } else {
        LogPointBuf_C points(false);
        out.result = GpxReader_Read(gpxtest::U16(gpx).c_str(), points);
        if (out.result == kLoggerDone) {
            out.activity = points.GetAt(1).activity;  // the first track's first point
            out.result = LoggerPointsToProject(options, points, lines, pois);
        }
    }
    out.lines = lines.GetCount();
    out.pois = pois.GetCount();
    EXPECT_TRUE(wivProjectDB_Commit(&db));
    return out;
}

TEST(GpxImport, AsReadGivesWhatTheWholeFileGives) {
    testsupport::TempFolder dir;
    const Imported asRead = ImportFile(dir, "read", Mixed(), true);
    const Imported whole = ImportFile(dir, "whole", Mixed(), false);
    ASSERT_EQ(asRead.result, kLoggerDone);
    ASSERT_EQ(whole.result, kLoggerDone);
    EXPECT_EQ(asRead.lines, 3);
    EXPECT_EQ(asRead.lines, whole.lines);
    EXPECT_EQ(asRead.pois, 2);
    EXPECT_EQ(asRead.pois, whole.pois);
    EXPECT_EQ(asRead.activity, 2);
    EXPECT_EQ(asRead.activity, whole.activity);
    EXPECT_EQ(storetest::Sqlite3Tool(asRead.project, ".dump"),
              storetest::Sqlite3Tool(whole.project, ".dump"));
    // The second track took the name that followed its points.
    EXPECT_EQ(storetest::Sqlite3Tool(asRead.project,
                                     "SELECT group_concat(fName, ' ') FROM (SELECT fName FROM "
                                     "Line ORDER BY fID);"),
              "Morning Late Loop\n");
}

// A file that breaks off, or turns out not to be well-formed, after its points were made leaves
// the project as it was: no track, no placemark, no waypoint's point of interest.
TEST(GpxImport, AFileThatBreaksOffLeavesNothing) {
    testsupport::TempFolder dir;
    const std::string whole = Mixed();
    const std::string live =
        "SELECT (SELECT count(*) FROM Line WHERE fZero = 0), (SELECT count(*) FROM POI WHERE "
        "fZero = 0), (SELECT count(*) FROM WP WHERE fZero = 0), (SELECT count(*) FROM VP WHERE "
        "fZero = 0);";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"cut short", whole.substr(0, whole.rfind("<rte>"))},
        {"not well-formed", whole.substr(0, whole.rfind("<rte>")) + "</trk></gpx>"},
    };
    for (const auto& c : cases) {
        const Imported broken = ImportFile(dir, c.what, c.text, true);
        EXPECT_EQ(broken.result, kLoggerFileFailed) << c.what;
        EXPECT_EQ(broken.lines, 0) << c.what;
        EXPECT_EQ(broken.pois, 0) << c.what;
        EXPECT_EQ(broken.activity, -1) << c.what;
        EXPECT_EQ(storetest::Sqlite3Tool(broken.project, live), "0|0|0|0\n") << c.what;
    }
}

}  // namespace
