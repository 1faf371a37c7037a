// Points of GPX files and downloaded device tracks made into tracks and points of interest of
// the active project, judged by the sqlite3 tool on the saved project file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logger/files/gpx/gpx_log_reader.h"
#include "logger/files/tcx/tcx_reader.h"
#include "logger/import/line_sports.h"
#include "logger/import/points_to_project.h"
#include "logger/points/log_point.h"
#include "store/objects/line.h"
#include "store/objects/store_creators.h"
#include "store/objects/type_record.h"
#include "store/objects/waypoint.h"
#include "store/projects/log_poi.h"
#include "store/projects/track_line.h"
#include "store/records/object_records.h"
#include "store/values/geo_pos.h"
#include "store/values/time_value.h"
#include "tests/logger/conversion_fixture.h"
#include "tests/logger/gpx_test_util.h"

namespace {

using convtest::Progress;

constexpr int64_t k1000 = 1278237600;  // 2010-07-04 10:00:00 UTC

LogPoint_S TrackPoint(int second, float kmh = 10, int activity = 0,
                      const char16_t* trackName = nullptr) {
    LogPoint_S p;
    p.InitTrackPoint(k1000 + second, 47 + second * 1e-4, 8, 400 + second, kmh, false, nullptr,
                     nullptr);
    if (activity) p.SetActivity(trackName, activity);
    return p;
}

class PointsToProjectTest : public convtest::ConversionTest {
  protected:
    int32_t Convert(const LogPointBuf_C& points, Progress* progress = nullptr,
                    bool dropStationary = false, std::vector<int32_t>* starts = nullptr,
                    bool keepUntimed = false) {
        LogPointsOptions options;
        options.target = {db, routeType, FindOrCreatePlaceMarkTypeIn(db), nullptr, nullptr};
        options.callback = progress ? &Progress::Callback : nullptr;
        options.userData = progress;
        options.dropStationary = dropStationary;
        options.lineStarts = starts;
        options.keepUntimed = keepUntimed;
        return LoggerPointsToProject(options, points, lines, pois);
    }
    std::vector<int> PointsPerLine() {
        std::vector<int> out;
        for (auto* pos = lines.GetHeadPosition(); pos;)
            out.push_back(wivLine_CountWayPoints(static_cast<wivLine_C*>(lines.GetNext(pos))));
        return out;
    }
    wivObjList lines, pois;
};

TEST_F(PointsToProjectTest, AGpxTrackAndTwoWaypoints) {
    testsupport::TempFolder dir;
    const std::string gpx = gpxtest::Gpx(
        "<trk><trkseg><trkpt lat=\"47.1\" lon=\"8.1\"><time>2010-07-04T10:00:00Z</time></trkpt>"
        "<trkpt lat=\"47.2\" lon=\"8.2\"><time>2010-07-04T10:00:05Z</time></trkpt>"
        "<trkpt lat=\"47.3\" lon=\"8.3\"><time>2010-07-04T10:00:10Z</time></trkpt></trkseg></trk>"
        "<wpt lat=\"46\" lon=\"7\"><name>Hut</name><time>2010-07-04T11:00:00Z</time></wpt>"
        "<wpt lat=\"46.5\" lon=\"7.5\"><ele>12</ele></wpt>");
    LogPointBuf_C points(false);
    ASSERT_EQ(gpxtest::ReadText(dir, gpx, points), 0);
    Progress progress;
    ASSERT_EQ(Convert(points, &progress), kLogImportDone);
    EXPECT_EQ(progress.Positions(), (std::vector<int32_t>{20, 20, 40, 60, 100}));
    for (const auto& r : progress.reports) EXPECT_EQ(r.extra, 1);
    EXPECT_EQ(PointsPerLine(), std::vector<int>{3});
    EXPECT_EQ(pois.GetCount(), 2);
    // The track is named by its first point's time in UTC (the test zone is two hours ahead).
    EXPECT_EQ(Sql("SELECT fName FROM Line WHERE fZero = 0;"), "Track2010/07/04_10:00\n");
    EXPECT_EQ(Sql("SELECT count(*) FROM WP WHERE fZero = 0;"), "3\n");
    EXPECT_EQ(Sql("SELECT fName, fRealLati, (SELECT count(*) FROM PropInt r WHERE r.fZero = 0 AND "
                  "r.fObjType = 9 AND r.fObjID = p.fID) FROM POI p WHERE fZero = 0 ORDER BY fID;"),
              "Hut|46.0|2\nLat:46.500000, Lon:7.500000, Ele:12.000000|46.5|0\n");
}

// A GPX file that says nothing of times or heights: its tracks are tracks still, with points
// that carry no time (no logger record, no start time, no activity time) and no height, so
// that nothing downstream reads or writes a value the file never had.
TEST_F(PointsToProjectTest, PointsWithoutTimesOrHeightsGetNone) {
    testsupport::TempFolder dir;
    const std::string gpx = gpxtest::Gpx(
        "<trk><name>Untimed</name><trkseg><trkpt lat=\"47.1\" lon=\"8.1\"/>"
        "<trkpt lat=\"47.2\" lon=\"8.2\"><ele>410</ele></trkpt>"
        "<trkpt lat=\"47.3\" lon=\"8.3\"/></trkseg></trk>"
        "<trk><name>Late start</name><trkseg><trkpt lat=\"47.4\" lon=\"8.4\"/>"
        "<trkpt lat=\"47.5\" lon=\"8.5\"><time>2010-07-04T10:00:05Z</time></trkpt>"
        "</trkseg></trk>"
        "<trk><trkseg><trkpt lat=\"47.6\" lon=\"8.6\"><name>Bench</name></trkpt></trkseg></trk>"
        "<wpt lat=\"46.5\" lon=\"7.5\"/>");
    LogPointBuf_C points(false);
    ASSERT_EQ(gpxtest::ReadText(dir, gpx, points), 0);
    ASSERT_EQ(Convert(points, nullptr, false, nullptr, true), kLogImportDone);
    ASSERT_EQ(PointsPerLine(), (std::vector<int>{3, 2, 1}));
    std::vector<wivLine_C*> made;
    for (auto* pos = lines.GetHeadPosition(); pos;)
        made.push_back(static_cast<wivLine_C*>(lines.GetNext(pos)));

    std::vector<double> altitudes;
    std::vector<bool> logged;
    for (wivLine_C* line : made) {
        for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp;
             wp = wivWayPoint_GetNext(wp, kLevelNone)) {
            altitudes.push_back(wp->fAltitude);
            logged.push_back(wivWayPoint_GetLogData(wp, nullptr, nullptr, nullptr));
        }
    }
    EXPECT_EQ(altitudes, (std::vector<double>{kGeoNoValue, 410, kGeoNoValue, kGeoNoValue,
                                              kGeoNoValue, kGeoNoValue}));
    EXPECT_EQ(logged, (std::vector<bool>{false, false, false, false, true, false}));

    uint32_t high = 0, low = 0;
    EXPECT_FALSE(wivLine_GetStartTime(made[0], &high, &low));
    LineStatistics statistics;
    ASSERT_TRUE(ComputeLineStatistics(made[0], &statistics));
    EXPECT_EQ(statistics.startTime, 0);
    EXPECT_EQ(statistics.totalTime, 0);
    EXPECT_EQ(statistics.movingTime, 0);
    EXPECT_EQ(statistics.maxSpeed, 0);
    // A track whose first point has no time starts at its first timed one.
    ASSERT_TRUE(wivLine_GetStartTime(made[1], &high, &low));
    wivTime start;
    start.TimeToFileTime(k1000 + 5, 0);
    EXPECT_EQ(std::make_pair(high, low), std::make_pair(start.high, start.low));
    // Neither the track without name nor its placemark takes a made-up time.
    EXPECT_EQ(Sql("SELECT fName FROM Line WHERE fZero = 0 ORDER BY fID;"),
              "Untimed\nLate start\nTrack\n");
    EXPECT_EQ(Sql("SELECT fName, (SELECT count(*) FROM PropInt r WHERE r.fZero = 0 AND "
                  "r.fObjType = 9 AND r.fObjID = p.fID) FROM POI p WHERE fZero = 0 ORDER BY fID;"),
              "Bench|0\nLat:46.500000, Lon:7.500000|0\n");
}

TEST_F(PointsToProjectTest, TracksBeginAtActivitiesWithTheirNamesAndValues) {
    LogPointBuf_C points(false);
    LogPoint_S a = TrackPoint(0, 10, 3, u"Morning run");
    a.temperature = 21.5f;
    a.airPressure = 1013;
    a.heartRate = 150;
    a.cadence = 88;
    a.baroAltitude = 398;
    a.sensorSpeed = 11;
    a.readings = LogPoint_S::kHeartRateRead | LogPoint_S::kCadenceRead;
    points.Add(a);
    // Heart rate and power read as 0, no cadence; the timer started again here.
    LogPoint_S paused = TrackPoint(1);
    paused.pause = 1;
    paused.readings = LogPoint_S::kHeartRateRead | LogPoint_S::kPowerRead;
    points.Add(paused);
    LogPoint_S named = TrackPoint(2);
    named.kind = LogPoint_S::kNamedTrackPoint;
    named.SetName(u"Fountain");
    named.SetDesc(u"cold water");
    named.SetExtType(u"Water");
    points.Add(named);
    points.Add(TrackPoint(3, 10, 2));  // a new track without a name: named by its time
    ASSERT_EQ(Convert(points), kLogImportDone);
    EXPECT_EQ(PointsPerLine(), (std::vector<int>{3, 1}));
    EXPECT_EQ(Sql("SELECT fName FROM Line WHERE fZero = 0 ORDER BY fID;"),
              "Morning run\nTrack2010/07/04_10:00\n");
    // The order is the point's number; the flags keep the readings of 0 and the pause, and no
    // flag for a value other than 0, which is a reading by itself.
    EXPECT_EQ(Sql("SELECT fOrder, fTemperature, fMBar, fBPM, fRPM, fMBarAlti, fRPMSpeed, "
                  "fPointFlags FROM WP WHERE fZero = 0 ORDER BY fID LIMIT 3;"),
              "0|21.5|1013.0|150.0|88.0|398.0|11.0|0\n1|0.0|0.0|0.0|0.0|0.0|0.0|13\n"
              "2|0.0|0.0|0.0|0.0|0.0|0.0|0\n");
    const wivLine_C* run = static_cast<const wivLine_C*>(lines.GetHeadPosition()->data);
    const wivWayPoint_C* second = wivWayPoint_GetNext(wivLine_GetFirstWayPoint(run), -1);
    EXPECT_TRUE(wivWayPoint_EndsPause(second));
    EXPECT_TRUE(wivWayPoint_HasReading(second, kSensorBPM));
    EXPECT_FALSE(wivWayPoint_HasReading(second, kSensorRPM));
    EXPECT_TRUE(wivWayPoint_HasReading(second, kSensorPower));
    EXPECT_FALSE(wivWayPoint_EndsPause(wivLine_GetFirstWayPoint(run)));
    // The named point: a placemark linked to its waypoint, not listed with the free ones.
    EXPECT_EQ(pois.GetCount(), 0);
    EXPECT_EQ(Sql("SELECT p.fName, v.fWPID FROM POI p JOIN VP v ON v.fPOIID = p.fID WHERE "
                  "p.fZero = 0;"),
              "Fountain|3\n");
}

// A sport file's watts reach the points' power column and read back; a point without power
// reads back as none, and so does every point of a track without power.
TEST_F(PointsToProjectTest, PowerOfASportFileIsKeptWithEachPoint) {
    const auto point = [](int second, const char* watts) {
        std::string p = "<Trackpoint><Time>2013-10-12T18:17:0" + std::to_string(second) +
                        "Z</Time><Position><LatitudeDegrees>47.1</LatitudeDegrees>"
                        "<LongitudeDegrees>8.0" +
                        std::to_string(second) + "</LongitudeDegrees></Position>";
        if (watts) {
            p += std::string(
                     "<Extensions><x:TPX xmlns:x=\"http://www.garmin.com/xmlschemas/"
                     "ActivityExtension/v2\"><x:Watts>") +
                 watts + "</x:Watts></x:TPX></Extensions>";
        }
        return p + "</Trackpoint>";
    };
    const std::string tcx =
        "<?xml version=\"1.0\"?><TrainingCenterDatabase xmlns=\"http://www.garmin.com/"
        "xmlschemas/TrainingCenterDatabase/v2\"><Activities><Activity Sport=\"Biking\">"
        "<Id>2013-10-12T18:17:00Z</Id><Lap StartTime=\"2013-10-12T18:17:00Z\"><Track>" +
        point(0, "212") + point(1, nullptr) + point(2, "348") +
        "</Track></Lap></Activity></Activities></TrainingCenterDatabase>";
    const std::string path = dir_.File("ride.tcx");
    ASSERT_TRUE(testsupport::WriteBytes(path, tcx));
    LogPointBuf_C points(false);
    ASSERT_EQ(TcxReader_Read(gpxtest::U16(path).c_str(), points), kLoggerDone);
    points.Add(TrackPoint(9, 10, 2, u"Walk"));
    ASSERT_EQ(Convert(points), kLogImportDone);
    ASSERT_EQ(PointsPerLine(), (std::vector<int>{3, 1}));
    std::vector<double> watts;
    for (auto* pos = lines.GetHeadPosition(); pos;) {
        auto* line = static_cast<wivLine_C*>(lines.GetNext(pos));
        for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp;
             wp = wivWayPoint_GetNext(wp, -1))
            watts.push_back(wivWayPoint_GetSensor(wp, kSensorPower));
    }
    EXPECT_EQ(watts, (std::vector<double>{212, 0, 348, 0}));
    EXPECT_EQ(Sql("SELECT fPower FROM WP WHERE fZero = 0 ORDER BY fID;"),
              "212.0\n0.0\n348.0\n0.0\n");
}

TEST_F(PointsToProjectTest, DescriptionsAndPlacemarkTypesAsFieldValues) {
    wivType_C* type = FindOrCreatePlaceMarkTypeIn(db);
    wivFieldDef_C* desc =
        wivStore_CreateFieldDef(db->GetStore(), u"Description", type, 9, nullptr, 0);
    wivFieldDef_C* kind =
        wivStore_CreateFieldDef(db->GetStore(), u"PlacemarkTypeField", type, 9, desc, 0);
    LogPointBuf_C points(false);
    LogPoint_S hut;
    hut.InitPoi(u"Hut", 46, 7, 2100, 0, k1000, u"beds for 20");
    hut.SetExtType(u"Hotel");
    points.Add(hut);
    LogPoint_S bare;
    bare.InitPoi(u"Bare", 46, 7, 0, 0, 0, nullptr);
    points.Add(bare);
    LogPointsOptions options;
    options.target = {db, routeType, type, desc, kind};
    ASSERT_EQ(LoggerPointsToProject(options, points, lines, pois), kLogImportDone);
    EXPECT_EQ(lines.GetCount(), 0);
    EXPECT_EQ(pois.GetCount(), 2);
    EXPECT_EQ(Sql("SELECT p.fName, d.fName, v.fValue FROM Val v JOIN POI p ON p.fID = v.fStartID "
                  "JOIN ValD d ON d.fID = v.fEndID WHERE v.fZero = 0 ORDER BY v.fID;"),
              "Hut|Description|beds for 20\nHut|PlacemarkTypeField|Hotel\n");
}

TEST_F(PointsToProjectTest, DropStationaryKeepsTheEndsOfATrack) {
    LogPointBuf_C points(false);
    const float speeds[] = {0.5f, 0.4f, 0.3f, 2.0f};
    for (int i = 0; i < 4; ++i) points.Add(TrackPoint(i, speeds[i]));
    ASSERT_EQ(Convert(points, nullptr, true), kLogImportDone);
    EXPECT_EQ(Sql("SELECT group_concat(fAltitude, ' ') FROM WP WHERE fZero = 0;"),
              "400.0 402.0 403.0\n");
    lines.RemoveAll();
    ASSERT_EQ(Convert(points, nullptr, false), kLogImportDone);
    EXPECT_EQ(PointsPerLine(), std::vector<int>{4});
}

TEST_F(PointsToProjectTest, LinesPairWithThePointsThatBeganThem) {
    // The second device track's first point carries no usable time: its other points join the
    // first line, and the third track's line begins at index 5, not at the second's activity.
    LogPointBuf_C points(false);
    points.Add(TrackPoint(0, 10, 3));
    points.Add(TrackPoint(1));
    LogPoint_S lost = TrackPoint(2, 10, 4);
    lost.time = 0;
    points.Add(lost);
    points.Add(TrackPoint(3));
    points.Add(TrackPoint(4));
    points.Add(TrackPoint(5, 10, 2));
    points.Add(TrackPoint(6));
    points.GetAt(0).calories = 120;
    points.GetAt(2).calories = 80;
    points.GetAt(5).calories = 310;
    std::vector<int32_t> starts = {99};
    ASSERT_EQ(Convert(points, nullptr, false, &starts), kLogImportDone);
    EXPECT_EQ(PointsPerLine(), (std::vector<int>{4, 2}));
    EXPECT_EQ(starts, (std::vector<int32_t>{99, 0, 5}));
    EXPECT_EQ(points.GetAt(starts[2]).activity, 2);
    // The lost track's walking and calories reach no line.
    const std::vector<LineSport> sports =
        DeviceLineSports(points, std::vector<int32_t>(starts.begin() + 1, starts.end()));
    ASSERT_EQ(sports.size(), 2u);
    EXPECT_EQ(sports[0].sportType, 1);
    EXPECT_EQ(sports[0].calories, 120);
    EXPECT_EQ(sports[1].sportType, 0);
    EXPECT_EQ(sports[1].calories, 310);
}

TEST_F(PointsToProjectTest, ActivitiesBecomeSportTypes) {
    // Activity: 1 none, 2 biking, 3 running, 4 walking, 5 vehicle, 6 survey, 7 a sport file's
    // swim (a logger's sport value 5), 9 unknown.
    const std::vector<std::vector<int32_t>> table = {{1, 7, 7}, {2, 0, 0}, {3, 1, 1}, {4, 2, 2},
                                                     {5, 7, 7}, {6, 1, 7}, {7, 1, 9}, {9, 1, 7}};
    for (const std::vector<int32_t>& row : table) {
        EXPECT_EQ(DeviceSportType(row[0]), row[1]) << row[0];
        EXPECT_EQ(GpxSportType(row[0]), row[2]) << row[0];
    }
}

// A buffer converted as it is freed (as the import of a file converts it) gives the tracks
// and placemarks of one converted whole, about the ends of its blocks too.
TEST_F(PointsToProjectTest, ABufferFreedAsItIsConvertedGivesTheSameTracks) {
    const auto fill = [](LogPointBuf_C& points) {
        for (int i = 0; i < 3 * LogPointBuf_C::kBlockPoints; ++i) {
            // Still at the start of each block after a moving end of the one before, and
            // named on both sides of the ends.
            const int inBlock = i % LogPointBuf_C::kBlockPoints;
            const bool still = inBlock < 3;
            LogPoint_S p = TrackPoint(i, still ? 0.5f : 10, i == 0 ? 1 : 0);
            if (inBlock % 4000 == 1 || inBlock == LogPointBuf_C::kBlockPoints - 1) {
                p.kind = LogPoint_S::kNamedTrackPoint;
                p.SetName(u"Here");
            }
            points.Add(std::move(p));
        }
    };
    const auto points = [this] {
        std::string out;
        for (auto* pos = lines.GetHeadPosition(); pos;) {
            const auto* line = static_cast<wivLine_C*>(lines.GetNext(pos));
            for (const wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp;
                 wp = wivWayPoint_GetNext(wp, kLevelNone))
                out += std::to_string(static_cast<int>(wp->fAltitude)) + " ";
        }
        lines.RemoveAll();
        return out;
    };
    LogPointBuf_C whole(false), freed(false);
    fill(whole);
    fill(freed);
    LogPointsOptions options;
    options.target = {db, routeType, FindOrCreatePlaceMarkTypeIn(db), nullptr, nullptr};
    options.dropStationary = true;
    ASSERT_EQ(LoggerPointsToProject(options, whole, lines, pois), kLogImportDone);
    const std::string kept = points();
    ASSERT_EQ(LoggerPointsToProject(options, std::move(freed), lines, pois), kLogImportDone);
    EXPECT_EQ(points(), kept);
    EXPECT_EQ(freed.GetCount(), 0);
    // Each conversion: the 3 moving named points of each block.
    EXPECT_EQ(Sql("SELECT count(*) FROM POI WHERE fZero = 0;"), "18\n");
}

TEST_F(PointsToProjectTest, NothingUsableCancelAndRefusedTracks) {
    LogPointBuf_C empty(false);
    Progress none;
    EXPECT_EQ(Convert(empty, &none), kLogImportNothing);
    EXPECT_EQ(none.Positions(), std::vector<int32_t>{100});
    LogPointBuf_C outside(false);
    outside.Add(TrackPoint(-400000000));  // before 2000
    EXPECT_EQ(Convert(outside), kLogImportNothing);

    LogPointBuf_C points(false);
    for (int i = 0; i < 10; ++i) points.Add(TrackPoint(i, 10, i % 4 == 0 ? 1 : 0));
    for (size_t cancelAt : {0, 1, 3}) {
        Progress progress;
        progress.cancelAt = cancelAt;
        std::vector<int32_t> starts;
        EXPECT_EQ(Convert(points, &progress, false, &starts), kLogImportCancelled) << cancelAt;
        EXPECT_EQ(progress.reports.back().position, 100) << cancelAt;
        EXPECT_EQ(lines.GetCount(), 0) << cancelAt;
        EXPECT_TRUE(starts.empty()) << cancelAt;
    }
    wivObjList mine;
    EXPECT_EQ(LoggerPointsToProjectDefault(db, nullptr, points, mine, nullptr, nullptr, false),
              kLogImportTrackFailed);
    EXPECT_EQ(mine.GetCount(), 0);
    EXPECT_EQ(Sql("SELECT count(*) FROM Line WHERE fZero = 0;"), "0\n");
    EXPECT_EQ(Sql("SELECT count(*) FROM WP WHERE fZero = 0;"), "0\n");
}

TEST_F(PointsToProjectTest, TheDefaultFormUsesThePlaceMarkType) {
    LogPointBuf_C points(false);
    LogPoint_S poi;
    poi.InitPoi(u"Peak", 46, 7, 3000, 0, k1000, nullptr);
    points.Add(poi);
    points.Add(TrackPoint(0));
    ASSERT_EQ(LoggerPointsToProjectDefault(db, routeType, points, lines, nullptr, nullptr, false),
              kLogImportDone);
    EXPECT_EQ(lines.GetCount(), 1);
    EXPECT_EQ(Sql("SELECT p.fName, t.fName FROM POI p JOIN TypeD t ON t.fID = p.fTypeID WHERE "
                  "p.fZero = 0;"),
              "Peak|Place Mark\n");
}

}  // namespace
