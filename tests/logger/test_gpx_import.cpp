// The GPX import of Read Device Log, which converts the points as the file is read: the project
// it leaves is the one the conversion of the whole file read into a buffer leaves, and a file
// that breaks off leaves nothing. Judged by the sqlite3 tool on the project files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "logger/files/gpx/gpx_log_reader.h"
#include "logger/import/gpx_import.h"
#include "logger/import/log_project_objects.h"
#include "logger/points/log_point.h"
#include "logger/session/logger_session.h"
#include "store/exchange/gpx_export.h"
#include "store/exchange/gpx_writer.h"
#include "store/projects/log_poi.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "tests/logger/gpx_test_util.h"
#include "tests/store/store_test_util.h"
#include "tests/store/writer_test_util.h"
#include "tests/support/run_tool.h"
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
    // The activity of each line; untouched by a file that is not read.
    std::vector<int32_t> activities{-1};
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
                                       out.activities, false);
    } else {
        LogPointBuf_C points(false);
        out.result = GpxReader_Read(gpxtest::U16(gpx).c_str(), points);
        if (out.result == kLoggerDone) {
            out.activities.clear();
            options.lineActivities = &out.activities;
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
    // Each track's mode, the route's default.
    EXPECT_EQ(asRead.activities, (std::vector<int32_t>{2, 3, 1}));
    EXPECT_EQ(asRead.activities, whole.activities);
    EXPECT_EQ(storetest::Sqlite3Tool(asRead.project, ".dump"),
              storetest::Sqlite3Tool(whole.project, ".dump"));
    // The second track took the name that followed its points.
    EXPECT_EQ(storetest::Sqlite3Tool(asRead.project,
                                     "SELECT group_concat(fName, ' ') FROM (SELECT fName FROM "
                                     "Line ORDER BY fID);"),
              "Morning Late Loop\n");
}

// A file cut short keeps the points it completed, as the file read whole first does, and so does
// one damaged there: both make the same project, whether read whole first or as read.
TEST(GpxImport, AFileCutShortOrDamagedKeepsWhatItCompleted) {
    testsupport::TempFolder dir;
    const std::string whole = Mixed();
    const std::string cut = whole.substr(0, whole.rfind("<rte>"));
    const Imported asRead = ImportFile(dir, "cut", cut, true);
    EXPECT_EQ(asRead.result, kLoggerDone);
    EXPECT_EQ(asRead.lines, 2);
    EXPECT_EQ(asRead.activities, (std::vector<int32_t>{2, 3}));
    const std::string dump = storetest::Sqlite3Tool(asRead.project, ".dump");
    for (const bool read : {true, false}) {
        SCOPED_TRACE(read ? "as read" : "read whole first");
        const std::string tag = read ? "read" : "whole";
        const Imported damaged = ImportFile(dir, "damaged-" + tag, cut + "</trk></gpx>", read);
        EXPECT_EQ(damaged.result, kLoggerDone);
        EXPECT_EQ(damaged.lines, 2);
        EXPECT_EQ(damaged.pois, asRead.pois);
        EXPECT_EQ(storetest::Sqlite3Tool(damaged.project, ".dump"), dump);
        if (!read) {
            EXPECT_EQ(
                storetest::Sqlite3Tool(ImportFile(dir, "cutWhole", cut, false).project, ".dump"),
                dump);
        }
    }
}

// A project of its own, open while the object lives; files imported into it as Read Device Log
// imports them.
struct OpenProject {
    explicit OpenProject(const std::string& path) {
        EXPECT_TRUE(wivProjectDB_Open(&db, storetest::U16(path).c_str()));
        target.db = &db;
        target.lineType = FindOrCreateRouteType(&db);
    }
    LoggerResult Import(const std::string& gpx) {
        LoggerSession session;
        std::vector<int32_t> activities;
        return session.ImportGpx(gpxtest::U16(gpx).c_str(), target, lines, pois, activities, false);
    }
    // The tracker's export of what was imported.
    bool Export(const std::string& gpx) {
        GpxExportOptions options;
        options.variant = 2;  // the tracker's
        return ExportTracksGpx(gpxtest::U16(gpx).c_str(), lines, pois, options);
    }
    std::vector<std::u16string> PoiNames() const {
        std::vector<std::u16string> names;
        for (auto* node = pois.GetHeadPosition(); node;)
            names.emplace_back(static_cast<wivPOI_C*>(pois.GetNext(node))->fName);
        return names;
    }

    wivProjectDB db;
    LogImportTarget target;
    wivObjList lines, pois;
};

// A waypoint with an empty name is a point of interest as one without a name is, and keeps its
// empty name through the tracker's export and another import; one without a name takes its made
// name along. A track point with an empty name has no placemark to show.
TEST(GpxImport, AWaypointWithAnEmptyNameIsKeptAndComesBackEmpty) {
    testsupport::TempFolder dir;
    const std::string gpx = dir.File("in.gpx");
    testsupport::WriteBytes(gpx, Gpx("<wpt lat=\"46\" lon=\"7\"><name></name></wpt>"
                                     "<wpt lat=\"46.1\" lon=\"7.1\"><name>Hut</name></wpt>"
                                     "<wpt lat=\"46.2\" lon=\"7.2\"><ele>900</ele></wpt>"
                                     "<trk><trkseg><trkpt lat=\"47\" lon=\"8\"><name></name>"
                                     "</trkpt></trkseg></trk>"));
    const std::vector<std::u16string> names = {u"", u"Hut", LogPoiName(46.2, 7.2, 900)};
    OpenProject first(dir.File("first.ulvom"));
    ASSERT_EQ(first.Import(gpx), kLoggerDone);
    EXPECT_EQ(first.PoiNames(), names);
    const std::string out = dir.File("out.gpx");
    ASSERT_TRUE(first.Export(out));
    OpenProject second(dir.File("second.ulvom"));
    ASSERT_EQ(second.Import(out), kLoggerDone);
    EXPECT_EQ(second.PoiNames(), names);
}

// The tracker's export of an imported sport file writes the readings each point has and no
// other (no cadence of 0 where the file gave none), in its own extension and in the published
// track point extension, which gpsbabel reads; heights come out as the file gave them. The
// file validates against the GPX 1.1 schema.
TEST(GpxImport, TheExportWritesTheReadingsAndHeightsTheFileGave) {
    testsupport::TempFolder dir;
    const auto point = [](const char* lat, const char* ele, const char* second,
                          const std::string& readings) {
        return std::string("<trkpt lat=\"") + lat + "\" lon=\"8.5\"><ele>" + ele +
               "</ele><time>2010-07-04T08:15:" + second +
               "Z</time><extensions><gpxtpx:TrackPointExtension>" + readings +
               "</gpxtpx:TrackPointExtension></extensions></trkpt>";
    };
    std::string text = Gpx("<trk><name>Ride</name><trkseg>" +
                           point("47.1", "65.400", "30",
                                 "<gpxtpx:atemp>21.5</gpxtpx:atemp><gpxtpx:hr>150</gpxtpx:hr>"
                                 "<gpxtpx:cad>88</gpxtpx:cad>") +
                           point("47.2", "65.500", "31", "<gpxtpx:atemp>0</gpxtpx:atemp>") +
                           point("47.3", "1234.567", "32",
                                 "<gpxtpx:atemp>-3.25</gpxtpx:atemp><gpxtpx:hr>151</gpxtpx:hr>") +
                           "</trkseg></trk>");
    text.replace(text.find("<gpx ") + 4, 0,
                 std::string(" xmlns:gpxtpx=\"") + kGpxTrackPointExtensionV1 + "\"");
    const std::string gpx = dir.File("ride.gpx");
    testsupport::WriteBytes(gpx, text);
    OpenProject project(dir.File("ride.ulvom"));
    ASSERT_EQ(project.Import(gpx), kLoggerDone);
    const std::string out = dir.File("out.gpx");
    ASSERT_TRUE(project.Export(out));
    const std::string written = testsupport::ReadBytes(out);
    const auto count = [&written](const std::string& what) {
        int n = 0;
        for (size_t at = written.find(what); at != std::string::npos;
             at = written.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("<gts:rpm>"), 1);
    EXPECT_EQ(count("<gts:bpm>"), 2);
    EXPECT_EQ(count("<gts:temp>"), 3);
    EXPECT_EQ(count("<gpxtpx:TrackPointExtension>"), 3);
    for (const char* ele :
         {"<ele>65.400000</ele>", "<ele>65.500000</ele>", "<ele>1234.567000</ele>"})
        EXPECT_EQ(count(ele), 1) << ele;
    writertest::ExpectValidGpx11(out);

    std::string csv;
    ASSERT_EQ(
        testsupport::RunTool(
            {"gpsbabel", "-t", "-i", "gpx", "-f", out, "-o", "unicsv,utc=0", "-F", "-"}, &csv),
        0);
    std::istringstream lines(csv);
    std::string line;
    std::vector<std::vector<std::string>> rows;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        std::istringstream cellsOf(line + ",");
        for (std::string cell; std::getline(cellsOf, cell, ',');) cells.push_back(cell);
        rows.push_back(cells);
    }
    ASSERT_EQ(rows.size(), 4u) << csv;
    const auto column = [&rows](const std::string& name) {
        std::vector<std::string> values;
        const auto at = std::find(rows[0].begin(), rows[0].end(), name) - rows[0].begin();
        for (size_t i = 1; i < rows.size(); ++i)
            values.push_back(static_cast<size_t>(at) < rows[i].size() ? rows[i][at] : "?");
        return values;
    };
    EXPECT_EQ(column("Heartrate"), (std::vector<std::string>{"150", "", "151"})) << csv;
    EXPECT_EQ(column("Cadence"), (std::vector<std::string>{"88", "", ""})) << csv;
    EXPECT_EQ(column("Temperature"), (std::vector<std::string>{"21.500", "0.000", "-3.250"}))
        << csv;
    EXPECT_EQ(column("Altitude"), (std::vector<std::string>{"65.4", "65.5", "1234.6"})) << csv;
}

}  // namespace
