// A workspace in a temporary folder with the sport store over it, and a project of its own
// whose lines stand for the tracks of the user's open project.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "logger/import/track_import.h"
#include "logger/session/logger_session.h"
#include "sport/log/sport_db.h"
#include "store/exchange/gpx_export.h"
#include "store/objects/line.h"
#include "store/objects/type_record.h"
#include "store/objects/waypoint.h"
#include "store/projects/log_poi.h"
#include "store/projects/project_db.h"
#include "store/projects/project_doc.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"
#include "tests/support/utf_text.h"

namespace sporttest {

using testsupport::N;
using testsupport::U;

// One point of a generated track.
struct TrackPoint {
    int64_t second = 0;  // logged time after the track's start
    double step = 0;     // how far north, in steps of 0.0009 degrees (about 100 m)
    double alt = 400;    // GPS altitude
    double baro = 0;     // barometric altitude
    double speed = 6;    // km/h
    double bpm = 0;
    double rpm = 0;
    bool logged = true;
    double watts = 0;
    uint32_t flags = 0;    // wivPointFlag: readings of 0, the end of a pause
    double distance = -1;  // metres its device measured; below 0 none
};

// A ride of a point every 10 s to 40 s, a pause, and on from 100 s to 120 s: 50 m every 10 s
// under way by its device's distance, a heart rate of 100 and the seconds.
inline std::vector<TrackPoint> RideWithAPause() {
    std::vector<TrackPoint> points;
    for (int s : {0, 10, 20, 30, 40, 100, 110, 120}) {
        TrackPoint p;
        p.second = s;
        p.step = s / 10.0;
        p.distance = s < 100 ? 5.0 * s : 5.0 * (s - 50);
        p.bpm = 100 + s;
        if (s == 100) p.flags = kPointEndsPause;
        points.push_back(p);
    }
    return points;
}

class SportStoreTest : public testing::Test {
  protected:
    std::string File(const std::string& name) const { return tmp_.File(name); }
    std::u16string Workspace() const { return U(File("ws")); }
    std::string DBFile() const { return File("ws/db.v2/_SportProjIndex_/ulvouser.poi"); }

    // A store opened over the workspace.
    std::unique_ptr<CSportDB> OpenStore(int32_t expected = kSportOpenOk) {
        auto store = std::make_unique<CSportDB>();
        EXPECT_EQ(store->OpenWorkspace(Workspace()), expected) << N(store->GetLastMessage());
        return store;
    }

    // The output of sqlite3 over the sport database, rows on lines, columns split by '|'.
    std::string Sql(const std::string& query) const {
        std::string out;
        EXPECT_EQ(testsupport::RunTool({"sqlite3", DBFile(), query}, &out), 0) << query;
        return out;
    }

    using Point = TrackPoint;

    // A track of the user's project named so, starting at the instant, with points a minute
    // apart going north.
    wivLine_C* Track(const std::u16string& name, uint64_t start, int points = 3) {
        std::vector<Point> list;
        for (int i = 0; i < points; ++i) {
            Point point;
            point.second = 60 * i;
            point.step = i * 0.01;
            list.push_back(point);
        }
        return Track(name, start, list);
    }

    wivLine_C* Track(const std::u16string& name, uint64_t start, const std::vector<Point>& points,
                     wivProjectDB* db = nullptr, wivType_C* type = nullptr) {
        if (!db) {
            EnsureTracks();
            db = trackDB_;
            type = trackType_;
        }
        wivLine_C* line = wivLine_Create(db, name.c_str(), type, nullptr, nullptr);
        // A start of 0 leaves the line without its start-time properties.
        if (start) {
            EXPECT_TRUE(wivLine_SetStartTime(line, static_cast<uint32_t>(start >> 32),
                                             static_cast<uint32_t>(start)));
        }
        for (const Point& p : points) {
            const uint64_t time = start + static_cast<uint64_t>(p.second * kTicksPerSecond);
            wivLogValues log;
            log.timeHigh = static_cast<uint32_t>(time >> 32);
            log.timeLow = static_cast<uint32_t>(time);
            log.speed = p.speed;
            wivGeoPos pos;
            pos.lat = 47 + p.step * 0.0009;
            pos.lon = 8;
            pos.alt = p.alt;
            wivNewWayPoint wp(line, wivPoint(), pos);
            wp.values.bpm = p.bpm;
            wp.values.rpm = p.rpm;
            wp.values.mbarAlti = p.baro;
            wp.values.power = p.watts;
            wp.values.flags = p.flags;
            if (p.distance >= 0) {
                wp.values.distance = p.distance;
                wp.values.flags |= kPointDistanceRead;
            }
            const wivWayPoint_C* made = p.logged ? wivWayPoint_CreateWithLog(db, wp, nullptr, log)
                                                 : wivWayPoint_Create(db, wp, nullptr);
            EXPECT_NE(made, nullptr);
        }
        return line;
    }

    void EnsureTracks() {
        if (tracks_) return;
        const std::string folder = File("tracks/");
        std::filesystem::create_directories(folder);
        tracks_ = std::make_unique<wivProjectDoc_C>();
        trackDB_ = tracks_->Create(U(folder).c_str(), 0);
        EXPECT_NE(trackDB_, nullptr);
        trackType_ = wivStore_CreateType(trackDB_->GetStore(), u"Track", u"Track", nullptr, nullptr,
                                         11, true);
    }

    // The GPX, FIT or TCX file read into the tracks' project as Read Device Log reads it: its
    // tracks, a track a session.
    std::vector<wivLine_C*> ImportTracks(const std::string& path) {
        EnsureTracks();
        LogImportTarget target;
        target.db = trackDB_;
        target.lineType = trackType_;
        target.poiType = FindOrCreatePlaceMarkTypeIn(trackDB_);
        wivObjList lines, pois;
        std::vector<int32_t> activities;
        LoggerSession session;
        EXPECT_EQ(session.ImportFile(U(path).c_str(), target, lines, pois, activities, false),
                  kLoggerDone)
            << path;
        std::vector<wivLine_C*> made;
        for (auto* node = lines.GetHeadPosition(); node;)
            made.push_back(static_cast<wivLine_C*>(lines.GetNext(node)));
        return made;
    }

    // The file's one track, null (with a failure) for a file of any other count.
    wivLine_C* ImportGpxTrack(const std::string& path) {
        const std::vector<wivLine_C*> made = ImportTracks(path);
        EXPECT_EQ(made.size(), 1u);
        return made.size() == 1 ? made.front() : nullptr;
    }

    // The line exported to the file as GPX with its sensor values (variant 2), as the export
    // command writes it; false when the export failed.
    bool ExportSensorGpx(wivLine_C* line, const std::string& path) {
        wivObjList lines, pois;
        lines.AddTail(line);
        GpxExportOptions options;
        options.variant = 2;
        return ExportTracksGpx(U(path).c_str(), lines, pois, options);
    }

    // The fields of the activity record of that name, "key=value" by key, as sqlite3 reads them.
    std::string Fields(const std::string& activity, const std::string& keys) const {
        return Sql(
            "SELECT d.fName || '=' || v.fValue FROM Val v JOIN ValD d ON v.fEndID = d.fID "
            "JOIN Line l ON v.fStartID = l.fID AND v.fStartType = 11 WHERE l.fName = '" +
            activity + "' AND d.fName IN (" + keys + ") ORDER BY 1");
    }

    testsupport::TempFolder tmp_;
    std::unique_ptr<wivProjectDoc_C> tracks_;
    wivProjectDB* trackDB_ = nullptr;
    wivType_C* trackType_ = nullptr;
};

// The store fixture's folders and projects, outside a fixture of its own: the tests of the
// analysis of real files share a suite.
struct DeviceImport : SportStoreTest {
    void TestBody() override {}
    using SportStoreTest::ImportTracks;
    using SportStoreTest::OpenStore;
};

}  // namespace sporttest
