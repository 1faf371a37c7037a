// An activity's profile chart under the offscreen platform, fed through the sport bus: one sample
// for each point of the activity's profile (so that the slider and the cursor name the same
// point), its time, distance in the chart's own unit and key-point label, the ascent from the
// profile, the barometer flag, one range for the axes of a kind, and the photo marks, which sit
// on samples only.
#include <gtest/gtest.h>

#include <vector>

#include "app/sport_events.h"
#include "app/sport_log_link.h"
#include "areamap/graph_model.h"
#include "areamap/graph_series.h"
#include "sport/log/sport_db.h"
#include "sport/log/sport_track.h"
#include "sport/log/sport_user.h"
#include "sport/ui/sport_graph_wnd.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/view_point.h"
#include "store/values/unit_formatter.h"
#include "tests/sport/sport_store_fixture.h"
#include "tests/store/dted_test_util.h"
#include "tests/support/qt_app.h"

namespace sporttest {
namespace {

class SportGraphWndTest : public SportStoreTest {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        store = OpenStore();
        SetSportLogLink(store.get());
        user = store->CreateUser(u"Ann", true);
    }
    void TearDown() override { SetSportLogLink(nullptr); }

    // The chart in miles showing the activity with the two series, painted once.
    std::unique_ptr<CSportGraphWnd> Chart(CSportTrack* activity, int left, int right) {
        auto chart = std::make_unique<CSportGraphWnd>(1);
        chart->resize(600, 300);
        chart->SetAxisSeries(0, left);
        chart->SetAxisSeries(1, right);
        GetSportEventTrigger().Fire(0, SportEvtSelectActivity{activity});
        chart->grab();
        return chart;
    }

    // A placemark of the track's project bound to the waypoint.
    void Photo(wivLine_C* line, wivWayPoint_C* waypoint) {
        wivPoint nowhere;
        wivPoint_Set(nowhere, -1, -1);
        wivGeoPos at;
        wivGeoPos_Set(at, 8, 47, 0);
        wivPOI_C* poi = wivPOI_Create(trackDB_, u"Hut", trackType_, nowhere, at, nullptr, 0);
        wivVP_CreateAtWayPoint(trackDB_->GetStore(), u"Hut", trackType_, line, poi, waypoint);
    }

    std::unique_ptr<CSportDB> store;
    CSportUser* user = nullptr;
};

std::vector<wivWayPoint_C*> WayPoints(const wivLine_C* line) {
    std::vector<wivWayPoint_C*> list;
    wivLine_ForEachWayPoint(line, false, -1, [&](wivWayPoint_C* wp) { list.push_back(wp); });
    return list;
}

TEST_F(SportGraphWndTest, SamplesFollowTheActivitysProfileAndMarksSitOnThem) {
    // {second, step north, GPS altitude, barometric altitude, speed, bpm, rpm, logged}
    // A barometric 0 is no height: every logged point has one.
    const std::vector<TrackPoint> points = {{0, 0, 400, 1, 6},
                                            {60, 1, 420, 0, 8, 0, 0, false},
                                            {120, 3, 440, 8, 12},
                                            {180, 6, 400, 1, 20},
                                            {240, 10, 400, 1, 20}};
    wivLine_C* line = Track(u"Ride", 130000000000000000ULL, points);
    CSportTrack* activity = user->AddActivity(line, u"Trips", 0, false);
    const std::vector<wivWayPoint_C*> waypoints = WayPoints(line);
    ASSERT_EQ(waypoints.size(), 5u);
    Photo(line, waypoints[2]);
    Photo(line, waypoints[1]);  // no logger record: no time, no mark
    wivLine_C* other = Track(u"Other", 130000000000000000ULL, {{0, 20}});
    Photo(line, WayPoints(other)[0]);  // off the samples: no mark

    auto chart = Chart(activity, kSeriesSpeed, kSeriesAscent);
    const GraphModel& model = chart->Model();
    int32_t count = 0;
    const TrackProfilePoint* profile = activity->GetProfile(count);
    ASSERT_EQ(count, 5);
    const std::vector<GraphSample_S>& samples = model.Samples();
    ASSERT_EQ(samples.size(), 5u);
    const int64_t seconds[] = {0, 0, 120, 180, 240};
    const int64_t speeds[] = {600, 0, 1200, 2000, 2000};
    for (size_t i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(samples[i].waypoint, waypoints[i]);
        EXPECT_EQ(samples[i].time, seconds[i]);
        // Thousandths of a mile.
        EXPECT_EQ(samples[i].distance, GraphTrunc(profile[i].distance * 1000 / 1.609344));
        EXPECT_EQ(samples[i].label, profile[i].key);
        // Speeds in km/h as the program's unit has it, the ascent from the profile.
        EXPECT_EQ(samples[i].value[0], speeds[i]);
        EXPECT_EQ(samples[i].value[1], GraphTrunc(profile[i].ascent));
    }
    EXPECT_EQ(samples.front().label, 0);  // the profile's key points only
    EXPECT_EQ(samples.back().label, 1);
    EXPECT_GT(samples.back().value[1], 0);
    EXPECT_FALSE(model.Stats().noBaroAltitude);
    EXPECT_EQ(model.Marker(1), samples.back().distance);

    const std::vector<GraphPhotoMark_S>& marks = model.PhotoMarks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].waypoint, waypoints[2]);
    EXPECT_EQ(marks[0].sampleIndex, 2);
    EXPECT_EQ(marks[0].time, 120);
    EXPECT_EQ(marks[0].distance, samples[2].distance);
    EXPECT_EQ(marks[0].value[0], 1200);
}

// Axes of a kind share one range, the speeds' reaching at least 100 and the heights' 30000 from
// the other side; an axis of another kind keeps its own.
TEST_F(SportGraphWndTest, AxesOfAKindShareOneRange) {
    const std::vector<TrackPoint> points = {{0, 0, 400, 300, 30}, {60, 1, 420, 350, 40}};
    CSportTrack* activity =
        user->AddActivity(Track(u"Climb", 130000000000000000ULL, points), u"Trips", 0, false);
    const struct {
        int left, right;
        int64_t range[2][2];  // each axis' minimum and maximum
    } cases[] = {
        {kSeriesSpeed, kSeriesSensorSpeed, {{0, 4000}, {0, 4000}}},
        {kSeriesAltitude, kSeriesBaroAltitude, {{300, 420}, {300, 420}}},
        {kSeriesSpeed, kSeriesAltitude, {{100, 4000}, {400, 420}}},
        {kSeriesCadence, kSeriesAltitude, {{0, 0}, {400, 420}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left * 100 + c.right);
        auto chart = Chart(activity, c.left, c.right);
        for (int axis = 0; axis < kGraphAxes; ++axis) {
            EXPECT_EQ(chart->Model().AxisMinimum(axis), c.range[axis][0]) << axis;
            EXPECT_EQ(chart->Model().AxisMaximum(axis), c.range[axis][1]) << axis;
        }
    }
}

// The terrain under each point, fetched when an axis shows it, shares the heights' range.
TEST_F(SportGraphWndTest, TheGroundUnderEachPointSharesTheHeightsRange) {
    testsupport::PutTileAt(File("grid"), 47, 8, testsupport::ConstantTile(250));
    DtedTileCache::Instance().SetWorkspacePath(File("grid"));
    const std::vector<TrackPoint> points = {{0, 0, 400}, {60, 1, 420}, {120, 2, 440}};
    CSportTrack* activity =
        user->AddActivity(Track(u"Hill", 130000000000000000ULL, points), u"Trips", 0, false);
    auto chart = Chart(activity, kSeriesGroundElevation, kSeriesAltitude);
    DtedTileCache::Instance().SetWorkspacePath("");
    const GraphModel& model = chart->Model();
    ASSERT_EQ(model.Samples().size(), 3u);
    for (const GraphSample_S& sample : model.Samples()) {
        EXPECT_EQ(sample.groundElevation, 250);
        EXPECT_EQ(sample.value[0], 250);
        EXPECT_FALSE(sample.missing[0]);
    }
    for (int axis = 0; axis < kGraphAxes; ++axis) {
        EXPECT_EQ(model.AxisMinimum(axis), 250);
        EXPECT_EQ(model.AxisMaximum(axis), 440);
    }
}

}  // namespace
}  // namespace sporttest
