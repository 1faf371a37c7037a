// The real files of devices (../shared/devices and its sessions folder, or the folders
// DEVICE_FILES_DIR and SPORT_FILES_DIR name) read, written again as FIT and as TCX, and read
// back: every sample back as the first reading gave it, the laps and sessions the reader gives
// back alike, and gpsbabel reading as many points from what we wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "logger/activity_description.h"
#include "logger/activity_from_points.h"
#include "logger/fit_writer.h"
#include "logger/logger_session.h"
#include "logger/tcx_writer.h"
#include "logger/track_import.h"
#include "store/projects/log_poi.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "store/values/geo_pos.h"
#include "tests/logger/activity_test_util.h"
#include "tests/support/test_files.h"

namespace {

using activitytest::Babel;
using activitytest::ExpectSamplesBack;
using activitytest::Precision;
using activitytest::ReadBack;
using activitytest::ReadFile;
using activitytest::U16;
using activitytest::U8;

// The activity of a file as read: its samples, and of a FIT file its device, sessions and laps.
ActivityDescription ActivityOf(const ReadBack& read, bool fit) {
    ActivityDescription a = ActivityFromLogPoints(read.buffer);
    a.coursePoints.clear();
    if (!fit) return a;
    const FitReadNotes& n = read.fitNotes;
    a.created = n.device.timeCreated;
    a.device.manufacturer = n.device.manufacturer;
    a.device.product = n.device.product;
    a.device.serialNumber = n.device.serialNumber;
    a.device.productName = n.device.productName;
    if (!n.sessions.empty()) a.sessions.clear();
    for (const FitSession& s : n.sessions) {
        ActivitySession session;
        session.sport = std::max(0, s.sport);
        session.subSport = s.subSport;
        session.start = s.start;
        session.end = s.end;
        session.totals.distance = s.distance;
        a.sessions.push_back(session);
    }
    for (const FitLap& l : n.laps) {
        ActivityLap lap;
        lap.start = l.start;
        lap.end = l.end;
        a.laps.push_back(lap);
    }
    return a;
}

size_t Positioned(const ActivityDescription& a) {
    size_t n = 0;
    for (const ActivitySample& s : a.samples) n += s.Holds(ActivitySample::kPosition);
    return n;
}

void ExpectSessionsAndLapsBack(const FitReadNotes& first, const FitReadNotes& again) {
    ASSERT_EQ(again.sessions.size(), std::max<size_t>(first.sessions.size(), 1));
    for (size_t i = 0; i < first.sessions.size(); ++i) {
        SCOPED_TRACE("session " + std::to_string(i));
        const FitSession& a = first.sessions[i];
        const FitSession& b = again.sessions[i];
        EXPECT_EQ(b.sport, std::max(0, a.sport));
        EXPECT_EQ(b.subSport, a.subSport);
        if (a.start != 0) {
            EXPECT_EQ(b.start, a.start);
        }
        if (a.end != 0) {
            EXPECT_EQ(b.end, a.end);
        }
        if (a.distance >= 0) {
            EXPECT_NEAR(b.distance, a.distance, 0.01);
        }
    }
    // A session without laps of its own gets one.
    ASSERT_GE(again.laps.size(), first.laps.size());
    if (!first.laps.empty()) {
        ASSERT_EQ(again.laps.size(), first.laps.size());
    }
    for (size_t i = 0; i < first.laps.size(); ++i) {
        SCOPED_TRACE("lap " + std::to_string(i));
        if (first.laps[i].start != 0) {
            EXPECT_EQ(again.laps[i].start, first.laps[i].start);
        }
        if (first.laps[i].end != 0) {
            EXPECT_EQ(again.laps[i].end, first.laps[i].end);
        }
    }
}

TEST(ActivityWriters, DeviceFilesComeBackThroughFitAndTcx) {
    int files = 0;
    for (const std::string& folder :
         {devicefiles::DeviceFilesDir(), activitytest::SportFilesDir()}) {
        if (!std::filesystem::is_directory(folder)) continue;
        std::vector<std::filesystem::path> paths;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".fit" || ext == ".tcx") paths.push_back(entry.path());
        }
        std::sort(paths.begin(), paths.end());
        for (const std::filesystem::path& path : paths) {
            SCOPED_TRACE(path.string());
            const bool fit = path.extension() == ".fit";
            ReadBack original;
            ReadFile(path.string(), fit, original);
            ASSERT_EQ(original.result, kLoggerDone);
            const ActivityDescription a = ActivityOf(original, fit);
            ++files;
            testsupport::TempFolder dir;
            const std::string fitOut = dir.File("again.fit");
            const std::string tcxOut = dir.File("again.tcx");
            const ActivityWriteOutcome wroteFit = FitWriter_WriteActivity(U16(fitOut).c_str(), a);
            if (a.samples.empty()) {
                // Nothing the reader gives as samples today (saved locations, records without
                // a position): nothing to write.
                EXPECT_EQ(wroteFit.result, kLoggerNoData);
                continue;
            }
            ASSERT_EQ(wroteFit.result, kLoggerDone) << U8(wroteFit.message);
            ReadBack fitBack;
            ReadFile(fitOut, true, fitBack);
            ASSERT_EQ(fitBack.result, kLoggerDone);
            EXPECT_FALSE(fitBack.fitNotes.crcMismatch);
            ExpectSamplesBack(a.samples, fitBack, Precision());
            if (fit) ExpectSessionsAndLapsBack(original.fitNotes, fitBack.fitNotes);
            EXPECT_EQ(Babel("garmin_fit", fitOut).points, static_cast<int>(Positioned(a)));

            const ActivityWriteOutcome wroteTcx = TcxWriter_WriteActivity(U16(tcxOut).c_str(), a);
            ASSERT_EQ(wroteTcx.result, kLoggerDone) << U8(wroteTcx.message);
            EXPECT_EQ(activitytest::TcxSchemaProblems(tcxOut), "");
            ReadBack tcxBack;
            ReadFile(tcxOut, false, tcxBack);
            ASSERT_EQ(tcxBack.result, kLoggerDone);
            ExpectSamplesBack(a.samples, tcxBack, activitytest::TcxPrecision());
            EXPECT_EQ(Babel("gtrnctr", tcxOut).points, static_cast<int>(Positioned(a)));
        }
    }
    EXPECT_GT(files, 0) << "no device files in " << devicefiles::DeviceFilesDir()
                        << " (set DEVICE_FILES_DIR)";
}

// A ride with power imported into a project as Read Device Log imports it, its track made an
// activity and written as FIT: every point of the file comes back with its time, position,
// height and readings, those of 0 too, and its pause mark.
TEST(ActivityWriters, TrackOfAProjectComesBackThroughFit) {
    const std::string file = activitytest::SportFilesDir() + "/road-ride-laps-power.fit";
    ASSERT_TRUE(std::filesystem::exists(file)) << "no " << file << " (set SPORT_FILES_DIR)";
    ReadBack original;
    ReadFile(file, true, original);
    ASSERT_EQ(original.result, kLoggerDone);
    testsupport::TempFolder dir;
    wivProjectDB db;
    ASSERT_TRUE(wivProjectDB_Open(&db, U16(dir.File("ride.ulvom")).c_str()));
    LogImportTarget target;
    target.db = &db;
    target.lineType = FindOrCreateRouteType(&db);
    target.poiType = FindOrCreatePlaceMarkTypeIn(&db);
    wivObjList lines, pois;
    int activity = 0;
    LoggerSession session;
    ASSERT_EQ(session.ImportFile(U16(file).c_str(), target, lines, pois, activity, false),
              kLoggerDone);
    ASSERT_EQ(lines.GetCount(), 1);
    auto* head = lines.GetHeadPosition();
    const auto* line = static_cast<const wivLine_C*>(lines.GetNext(head));
    const ActivityDescription a = ActivityFromTrackLine(line, 2);
    ASSERT_EQ(a.samples.size(), original.points.size());
    const std::string out = dir.File("again.fit");
    ASSERT_EQ(FitWriter_WriteActivity(U16(out).c_str(), a).result, kLoggerDone);
    ReadBack back;
    ReadFile(out, true, back);
    ASSERT_EQ(back.result, kLoggerDone);
    ASSERT_EQ(back.points.size(), original.points.size());
    int powers = 0, coasting = 0;
    for (size_t i = 0; i < back.points.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        const LogPoint_S& p = *back.points[i];
        const LogPoint_S& o = *original.points[i];
        EXPECT_EQ(p.time, o.time);
        // A record without a position comes back without one.
        ASSERT_EQ(p.HasPosition(), o.HasPosition());
        if (o.HasPosition()) {
            EXPECT_NEAR(p.lat, o.lat, 1e-7);
            EXPECT_NEAR(p.lon, o.lon, 1e-7);
        }
        EXPECT_NEAR(p.elevation, o.elevation, 0.1 + 1e-4);
        EXPECT_NEAR(p.speed, o.speed, 0.002);
        EXPECT_EQ(p.heartRate, o.heartRate);
        EXPECT_EQ(p.cadence, o.cadence);
        EXPECT_EQ(p.power, o.power);
        EXPECT_EQ(p.readings, o.readings);
        EXPECT_EQ(p.pause, o.pause);
        powers += o.power != 0;
        coasting += o.power == 0 && (o.readings & LogPoint_S::kPowerRead);
    }
    EXPECT_GT(powers, 6000);
    EXPECT_GT(coasting, 700);
    EXPECT_EQ(back.fitNotes.sessions.size(), 1u);
    EXPECT_EQ(back.fitNotes.sessions[0].sport, 2);
}

}  // namespace
