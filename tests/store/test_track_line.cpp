#include "store/projects/track_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/utf16.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/property.h"
#include "store/objects/type_record.h"
#include "store/objects/view_point.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/projects/log_poi.h"
#include "store/projects/project_db.h"
#include "store/terrain/terrain_heights.h"
#include "tests/store/dted_test_util.h"
#include "tests/store/line_test_util.h"
#include "tests/store/srtm_test_util.h"
#include "tests/store/track_test_util.h"
#include "tests/support/test_files.h"

namespace {

using tracktest::ParkedTrack;
using tracktest::Track;

// A line of the project made from the samples of a synthetic track, every point with its
// logger record.
struct TrackLine {
    linetest::Project project;
    wivLine_C* line = nullptr;
    std::vector<wivWayPoint_C*> points;

    explicit TrackLine(const Track& t, bool withLog = true) {
        line = project.NewLine(u"Drive");
        wivWayPoint_C* after = nullptr;
        for (const TrackSample& s : t.samples) {
            wivLogValues log;
            log.timeHigh = static_cast<uint32_t>(static_cast<uint64_t>(s.time) >> 32);
            log.timeLow = static_cast<uint32_t>(s.time);
            log.speed = s.speed;
            wivNewWayPoint spec{
                line, linetest::Px(int32_t(s.pos.lon * 1000), int32_t(s.pos.lat * 1000)), s.pos};
            spec.values.mbarAlti = s.baroAltitude;
            spec.order = int32_t(points.size());
            after = withLog ? wivWayPoint_CreateWithLog(&project.db, spec, after, log)
                            : wivWayPoint_Create(&project.db, spec, after);
            points.push_back(after);
        }
        wivLine_ComputeLevels(line);
    }
    int Count() const { return wivLine_CountWayPoints(line); }
};

TEST(TrackLine, StatisticsOfALine) {
    Track t;
    t.At(0, 0, 0, 20, 100).At(1, 0, 180, 20, 130).At(2, 0, 360, 0.5, 120).At(3, 0, 480, 20, 125);
    TrackLine tl(t);
    LineStatistics st;
    ASSERT_TRUE(ComputeLineStatistics(tl.line, &st));
    EXPECT_NEAR(st.length, 3.0, 1e-6);
    EXPECT_EQ(st.startTime, t.samples[0].time);  // the first logged time, no start properties
    EXPECT_EQ(st.endTime, t.samples[3].time);
    EXPECT_EQ(st.totalTime, 480 * kTicksPerSecond);
    // Two steps of 180 s: stops, whatever the speed; the last step, 120 s at 20 km/h, moves.
    EXPECT_EQ(st.stoppedTime, 360 * kTicksPerSecond);
    EXPECT_NEAR(st.avgMovingSpeed, 3.0 * 3600 / 120, 1e-5);
    EXPECT_EQ(st.maxSpeed, 20);
    // The last rise of 5 m is no more than the hysteresis of GPS heights: no climb.
    EXPECT_DOUBLE_EQ(st.totalAscent, 30);
    EXPECT_DOUBLE_EQ(st.totalDescent, 10);

    size_t count = 99;
    EXPECT_NE(BuildTrackProfile(tl.line, &count), nullptr);
    EXPECT_EQ(count, 4u);
    wivLine_C* empty = tl.project.NewLine(u"Empty");
    EXPECT_FALSE(ComputeLineStatistics(empty, &st));
    EXPECT_FALSE(ComputeLineStatistics(nullptr, &st));
    EXPECT_EQ(BuildTrackProfile(empty, &count), nullptr);
    EXPECT_EQ(count, 0u);
}

// A logger without a barometer writes 0: a height within 0.1 m of it is none, one below the sea
// is one.
TEST(TrackLine, BarometricHeightsOutsideTheNoiseMakeABarometricTrack) {
    const struct {
        double baro;
        bool barometric;
    } cases[] = {{0, false}, {0.05, false}, {-0.1, false}, {0.11, true}, {-430, true}};
    for (const auto& c : cases) {
        Track t;
        t.At(0, 0, 0, 20).At(1, 0, 60, 20).At(2, 0, 120, 20);
        t.samples[1].baroAltitude = c.baro;
        TrackLine tl(t);
        EXPECT_EQ(HasTrackBaroHeight(tl.line), c.barometric) << c.baro;
    }
    EXPECT_FALSE(HasTrackBaroHeight(nullptr));
}

TEST(TrackLine, ALastPointBeforeTheStartMakesAnHour) {
    Track t;
    t.At(0, 0, 600, 20).At(1, 0, 700, 20).At(2, 0, 60, 20);
    TrackLine tl(t);
    LineStatistics st;
    ASSERT_TRUE(ComputeLineStatistics(tl.line, &st));
    EXPECT_EQ(st.totalTime, kTicksPerHour);
}

// Time words of 2^63 and more hold no time of a project: such a point counts as one without a
// logged time, and the figures of the others stay as they are.
TEST(TrackLine, TimeWordsBeyondWhatAProjectHoldsAreNoTime) {
    Track t;
    t.At(0, 0, 0, 20).At(1, 0, 60, 20).At(2, 0, 120, 20);
    t.samples[1].time = static_cast<int64_t>(0xFFFFFFFF00000000u);
    TrackLine tl(t);
    const std::vector<TrackSample> samples = ListTrackSamples(tl.line);
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_FALSE(samples[1].hasLog);
    EXPECT_EQ(samples[1].time, 0);
    EXPECT_TRUE(samples[2].hasLog);
    LineStatistics st;
    ASSERT_TRUE(ComputeLineStatistics(tl.line, &st));
    EXPECT_EQ(st.totalTime, 120 * kTicksPerSecond);
    EXPECT_EQ(st.movingTime, 120 * kTicksPerSecond);
}

// A track without heights of its own climbs by the terrain under it, and by nothing without.
TEST(TrackLine, ATrackWithoutHeightsClimbsByTheTerrain) {
    testsupport::TempFolder srtm;
    // The tile rises northwards from 0 m on its south edge, 1200 m a degree.
    ASSERT_TRUE(testsupport::WriteBytes(
        srtm.File("N47E008.hgt"),
        testsupport::HgtBytes(kSrtmSide3, [](int row, int) { return 1200 - row; })));
    Track t;
    t.At(0, 0, 0, 20, kGeoNoValue).At(10, 0, 600, 20, kGeoNoValue).At(20, 0, 1200, 20, kGeoNoValue);
    TrackLine tl(t);
    TerrainHeights::Instance().SetSrtmFolder(srtm.path());
    LineStatistics st;
    ASSERT_TRUE(ComputeLineStatistics(tl.line, &st));
    EXPECT_NEAR(st.totalAscent, 1200 * 20 / tracktest::kKmPerDegree, 0.01);
    EXPECT_EQ(st.totalDescent, 0);
    TerrainHeights::Instance().SetSrtmFolder("");
    ASSERT_TRUE(ComputeLineStatistics(tl.line, &st));
    EXPECT_EQ(st.totalAscent, 0);
}

TEST(TrackLine, DriftCorrectionThinsAStopToAPlacemark) {
    const Track t = ParkedTrack(124);  // 125 inner points, 20 min 40 s
    TrackLine tl(t);
    const size_t centre = 10 + 1 + 62;
    const int before = tl.Count();

    // Counting deletes nothing and makes no placemark.
    wivObjList placemarks;
    EXPECT_EQ(CorrectDrift(tl.line, &placemarks, false), 124);
    EXPECT_EQ(tl.Count(), before);
    EXPECT_EQ(placemarks.GetCount(), 0);

    EXPECT_EQ(CorrectDrift(tl.line, &placemarks, true), 124);
    EXPECT_EQ(tl.Count(), before - 124);
    ASSERT_EQ(placemarks.GetCount(), 1);
    auto* poi = static_cast<wivPOI_C*>(placemarks.GetHeadPosition()->data);
    EXPECT_EQ(platform::ToUtf8(wivObj_GetName(poi)), "Stop for 20mins");
    EXPECT_EQ(platform::ToUtf8(wivType_GetName(wivObj_GetType(poi))), "Place Mark");
    EXPECT_EQ(wivType_GetObjKind(wivObj_GetType(poi)), kKindPOI);
    EXPECT_EQ(platform::ToUtf8(wivObj_GetVStyle(poi)->fVSIconName), "push_to_log.png");
    EXPECT_NEAR(wivPOI_GetGeoPos(poi).lat, t.samples[centre].pos.lat, 1e-12);
    uint32_t high = 0, low = 0;
    ASSERT_TRUE(wivObj_GetStartTimeProps(poi, &high, &low));
    EXPECT_EQ(static_cast<int64_t>((uint64_t(high) << 32) | low), t.samples[centre].time);
    // The stop point stays, linked to its placemark.
    wivWayPoint_C* stopPoint = tl.points[centre];
    EXPECT_FALSE(wivObj_IsDeleted(stopPoint));
    auto* vp = static_cast<wivViewPoint_C*>(wivWayPoint_GetFirstLinked(stopPoint));
    ASSERT_NE(vp, nullptr);
    EXPECT_EQ(wivVP_GetPOI(vp), poi);

    // A second run finds nothing more to do and makes no second placemark.
    wivObjList again;
    EXPECT_EQ(CorrectDrift(tl.line, &again, true), 0);
    EXPECT_EQ(again.GetCount(), 0);
}

TEST(TrackLine, AStopPointWithAViewPointGetsNoSecondPlacemark) {
    const Track t = ParkedTrack(124);
    TrackLine tl(t);
    const size_t centre = 10 + 1 + 62;
    ASSERT_NE(
        CreateLogPOI(&tl.project.db, u"Parked", tl.points[centre], t.samples[centre].pos, nullptr),
        nullptr);
    wivObjList placemarks;
    EXPECT_EQ(DetectStops(tl.line, true, &placemarks), 124);
    EXPECT_EQ(placemarks.GetCount(), 0);
    EXPECT_FALSE(wivObj_IsDeleted(tl.points[centre]));
}

TEST(TrackLine, PointsThatAPlacemarkUsesAreCountedButKept) {
    Track t;
    t.At(0, 0, 0, 3).Go(29, 0.01, 10, 3);
    t.At(t.North() + 0.01, 0.5, t.Seconds() + 10, 3);  // 0.5 km in 10 s
    t.At(t.North() + 0.01, 0, t.Seconds() + 140, 3).Go(5, 0.01, 10, 3);
    TrackLine tl(t);
    wivWayPoint_C* spike = tl.points[30];
    wivPOI_C* poi = CreateLogPOI(&tl.project.db, u"Lunch", spike, t.samples[30].pos, nullptr);
    ASSERT_NE(poi, nullptr);
    const int before = tl.Count();
    EXPECT_EQ(CorrectSpikes(tl.line, true), 1);
    EXPECT_EQ(tl.Count(), before);
    EXPECT_FALSE(wivObj_IsDeleted(spike));

    // Without the placemark the spike goes.
    wivVP_Delete(static_cast<wivViewPoint_C*>(wivWayPoint_GetFirstLinked(spike)));
    EXPECT_EQ(CorrectSpikes(tl.line, true), 1);
    EXPECT_EQ(tl.Count(), before - 1);
    EXPECT_EQ(CorrectSpikes(tl.line, true), 0);
}

TEST(TrackLine, SlowRunsOnlyWhenApplying) {
    Track t;
    for (int i = 0; i < 6; ++i) t.At(0.001 * i, 0, 10 * i, i < 5 ? 1.5 : 5);
    TrackLine tl(t);
    EXPECT_EQ(CorrectSlowRuns(tl.line, false), 0);
    EXPECT_EQ(tl.Count(), 6);
    EXPECT_EQ(CorrectSlowRuns(tl.line, true), 4);
    EXPECT_EQ(tl.Count(), 2);
}

TEST(CreateLogPOI, PlaceMarkTypeIsFoundOrMade) {
    linetest::Project project;
    wivGeoPos pos = linetest::Pos(8.5, 47.3, 400);
    const uint32_t time[2] = {0x01D5, 0x12345678};
    wivPOI_C* a = CreateLogPOI(&project.db, u"Here", nullptr, pos, time);
    ASSERT_NE(a, nullptr);
    wivPOI_C* b = CreateLogPOI(&project.db, u"There", nullptr, pos, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(wivObj_GetType(a), wivObj_GetType(b));  // one "Place Mark" type
    EXPECT_TRUE(wivType_IsSystem(wivObj_GetType(a)));
    uint32_t high = 0, low = 0;
    EXPECT_TRUE(wivObj_GetStartTimeProps(a, &high, &low));
    EXPECT_EQ(high, 0x01D5u);
    EXPECT_EQ(low, 0x12345678u);
    EXPECT_FALSE(wivObj_GetStartTimeProps(b, &high, &low));
    EXPECT_FALSE(wivPoint_IsSet(wivObj_GetMapPos(a)));
    EXPECT_EQ(CreateLogPOI(&project.db, u"", nullptr, pos, nullptr), nullptr);
    EXPECT_EQ(CreateLogPOI(&project.db, nullptr, nullptr, pos, nullptr), nullptr);
    EXPECT_EQ(CreateLogPOI(nullptr, u"Nowhere", nullptr, pos, nullptr), nullptr);
}

}  // namespace
