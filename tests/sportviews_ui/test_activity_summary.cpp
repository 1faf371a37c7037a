// The activity's sport graph and the summary tab: the graph's samples, ranges, markers and cursor
// events over a real activity; the summary tab's graph curves by summary page, its refresh only
// while shown, and the real activity page showing a selected activity on its summary tab.
#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <cmath>

#include "app/options_store.h"
#include "app/ui/tab_page_wnds.h"
#include "areamap/graph_model.h"
#include "areamap/graph_series.h"
#include "sport/log/sport_track.h"
#include "sport/ui/sport_graph_wnd.h"
#include "sportviews/ui/activity_page_dlg.h"
#include "sportviews/ui/activity_summary_dlg.h"
#include "sportviews/ui/xw_radio_button.h"
#include "store/objects/line.h"
#include "store/objects/object_list.h"
#include "store/objects/poi.h"
#include "store/objects/type_record.h"
#include "store/objects/view_point.h"
#include "store/objects/waypoint.h"
#include "store/records/object_records.h"
#include "store/terrain/elevation_tiles.h"
#include "store/values/unit_formatter.h"
#include "tests/sportviews_ui/summary_ui_fixture.h"
#include "tests/store/dted_test_util.h"
#include "webmap/ui/google_map_html_ctrl.h"

namespace summarytest {
namespace {

// What the graph tells the sport bus.
struct GraphBus {
    void OnSample(const SportEvtCursorSample& e) {
        // Each handler first appends its own number, so a test can check the sequence across event
        // types: 1010 for a sample, 1011 for a position, 1012 for the markers.
        order.push_back(1010);
        // An event without a sample is stored as -1, which stays distinct from the initial -2 that
        // means no sample event has arrived.
        elapsed = e.sample ? e.sample->elapsed : -1;
        samplePoint = e.sample ? e.sample->point : nullptr;
    }
    void OnPosition(const SportEvtCursorPosition& e) {
        order.push_back(1011);
        latitude = e.latitude;
        longitude = e.longitude;
    }
    void OnMarkers(const SportEvtMarkersChanged& e) {
        order.push_back(1012);
        chart = e.chart;
    }
    std::vector<int> order;
    int64_t elapsed = -2;
    wivWayPoint_C* samplePoint = nullptr;
    double latitude = 0, longitude = 0;
    // The recorded fields are declared before the listener. They are therefore initialised before
    // it is built with this, and it is destroyed before they are.
    MapMarkerRange_A* chart = nullptr;
    CEventListener<&GraphBus::OnSample, &GraphBus::OnPosition, &GraphBus::OnMarkers> events{
        this, GetSportEventTrigger()};
};

// The chart with its cursor choice reachable, as its menu's "Set Cursor" makes it.
class TestGraph : public CSportGraphWnd {
  public:
    using CSportGraphWnd::CSportGraphWnd;
    // The index is not checked, so an activity must be selected and painted first; with an empty
    // sample list this reads past the end.
    void SetCursorOn(int sample) { OnCursorSet(Model().Samples()[sample].waypoint, sample); }
    // Paints once, which rebuilds what was marked for rebuilding.
    void Rebuild() {
        // grab() renders the widget into a pixmap at once, so the rebuild happens here although
        // the graph is never shown and no event loop runs.
        MarkDirty();
        grab();
    }
};

// Holds a fresh activity and a free-standing graph for each test. The graph is driven through the
// shared event trigger, and its results are read from its model after a paint.
class SportGraphTest : public SummaryUiTest {
  protected:
    void SetUp() override {
        SummaryUiTest::SetUp();
        activity = FixtureActivity();
        graph = std::make_unique<TestGraph>(0);
        graph->resize(400, 300);
    }
    void TearDown() override {
        // The graph is destroyed while the fixture's data still exists, because the base TearDown
        // comes last.
        graph.reset();
        // The formatter is reached through a global accessor and outlives the test, so its unit is
        // put back to 0 for the next one.
        GetUnitFormatter().m_nDistanceUnit = 0;
        SummaryUiTest::TearDown();
    }
    void Select(CSportTrack* a) {
        // Firing only announces the choice; the grab() after it forces the paint that rebuilds the
        // samples, so Samples() can be read as soon as this returns. A null activity is a valid
        // choice and empties the plot.
        GetSportEventTrigger().Fire(0, SportEvtSelectActivity{a});
        graph->grab();
    }
    // Returns the model's own list by reference. Values needed across another Select or Rebuild
    // must be copied first, as the unit change test does with its length.
    const std::vector<GraphSample_S>& Samples() const { return graph->Model().Samples(); }

    CSportTrack* activity = nullptr;
    std::unique_ptr<TestGraph> graph;
};

TEST_F(SportGraphTest, ASelectedActivityIsPlottedAndEachRebuildPutsTheMarkersAtBothEnds) {
    // The listener exists before the selection, so it also records what the first rebuild fires.
    GraphBus bus;
    Select(activity);
    ASSERT_EQ(Samples().size(), 6u);
    EXPECT_EQ(Samples().front().time, 0);
    EXPECT_EQ(Samples().back().time, 330);
    const GraphModel& model = graph->Model();
    // Markers hold distances, not sample indexes: the first sits at 0 and the second at the last
    // sample's distance.
    EXPECT_EQ(model.Marker(0), 0);
    EXPECT_EQ(model.Marker(1), Samples().back().distance);
    ASSERT_FALSE(bus.order.empty());
    // Only the last entry is checked, which leaves room for other events earlier in the rebuild.
    EXPECT_EQ(bus.order.back(), 1012);
    EXPECT_EQ(bus.chart, graph.get());
    MarkerRangeInfo_S info;
    graph->EnableMarkers(true);
    // The range is asked for through the pointer the event delivered, as a listener on the bus
    // would do it.
    EXPECT_TRUE(bus.chart->GetMarkerRangeInfo(info));
    EXPECT_GT(info.distanceDiff, 0.3);

    // None selected: nothing plotted, the markers' event still follows the rebuild.
    bus.order.clear();
    Select(nullptr);
    EXPECT_TRUE(Samples().empty());
    ASSERT_FALSE(bus.order.empty());
    EXPECT_EQ(bus.order.back(), 1012);
}

TEST_F(SportGraphTest, AUnitChangeGivesThousandthsOfAMileAndResetsTheRange) {
    Select(activity);
    // Copied before the unit changes, since the rebuild replaces the samples.
    const int64_t metres = Samples().back().distance;
    ASSERT_GT(metres, 300);
    GetSportEventTrigger().Fire(0, SportEvtUnitChange{1});
    graph->grab();
    EXPECT_EQ(graph->Model().DistanceUnit(), 1);
    // 1000 m would become about 621 thousandths of a mile. The tolerance of 1.5 allows for both
    // distances being whole numbers.
    EXPECT_NEAR(static_cast<double>(Samples().back().distance), metres * 0.621371, 1.5);
    // A marker left at its old metre value would lie beyond the end of the track: 1000 on a scale
    // that now ends near 621.
    EXPECT_EQ(graph->Model().Marker(1), Samples().back().distance);
}

TEST_F(SportGraphTest, HeightsShareOneRangeAndSpeedsReachDownTo100) {
    // Barometric heights 300 m below the GPS altitude of 400 m, on two points only.
    wivObjList points;
    wivLine_ListWayPoints(activity->GetLine(), points, false, -1);
    int k = 0;
    for (auto* pos = points.GetHeadPosition(); pos; ++k) {
        auto* wp = static_cast<wivWayPoint_C*>(points.GetNext(pos));
        // The first two points get 100 and 110; the others keep no barometric height.
        if (k < 2) wivWayPoint_SetSensor(wp, kSensorMBarAlti, 100 + k * 10, false);
    }
    activity->ComputeStatistics();
    // Both series are set before the selection, so the single paint in Select already plots them.
    graph->SetAxisSeries(0, kSeriesAltitude);
    graph->SetAxisSeries(1, kSeriesBaroAltitude);
    Select(activity);
    const GraphModel& model = graph->Model();
    // With a range per axis, 400 m could be drawn at one level for GPS and at another for the
    // barometer. The shared range has to cover both series, here from 0 or lower up to at least
    // 400.
    EXPECT_EQ(model.AxisMinimum(0), model.AxisMinimum(1));
    EXPECT_EQ(model.AxisMaximum(0), model.AxisMaximum(1));
    EXPECT_LE(model.AxisMinimum(0), 0);  // the points without a barometric height
    EXPECT_GE(model.AxisMaximum(0), 400);

    // Every logged speed is 5 km/h: 500, and the range starts at 100.
    graph->SetAxisSeries(0, kSeriesSpeed);
    graph->SetAxisSeries(1, kSeriesNone);
    graph->Rebuild();
    // Speeds are plotted in hundredths, so 5 km/h gives 500 and the lower end of 100 stands for 1
    // km/h. The model reference taken earlier is still good because Rebuild refills the same
    // model.
    EXPECT_EQ(model.AxisMinimum(0), 100);
    EXPECT_EQ(model.AxisMaximum(0), 500);
}

TEST_F(SportGraphTest, TerrainHeightsComeFromTheTilesAndAreMissingWithoutThem) {
    graph->SetAxisSeries(0, kSeriesGroundElevation);
    graph->SetAxisSeries(1, kSeriesAltitude);
    // No tiles: no terrain line beside the GPS altitude, where 0 m would be sea level.
    Select(activity);
    ASSERT_EQ(Samples().size(), 6u);
    for (const GraphSample_S& s : Samples()) {
        // NaN compares unequal even to itself, so it is tested with isnan and not by equality.
        EXPECT_TRUE(std::isnan(s.groundElevation));
        // The missing flag is indexed by axis: the terrain on axis 0 has no value while the
        // altitude on axis 1 keeps its 400.
        EXPECT_TRUE(s.missing[0]);
        EXPECT_EQ(s.value[1], 400);
    }

    testsupport::TempFolder workspace;
    DtedTileCache::Instance().SetWorkspacePath(workspace.path());
    wivObjList points;
    wivLine_ListWayPoints(activity->GetLine(), points, false, -1);
    const wivGeoPos first =
        wivWayPoint_GetGeoPos(static_cast<wivWayPoint_C*>(wivObjList_GetHead(points)));
    // One tile, placed by the first point's position, has to serve the whole track: all six
    // samples are expected to read 321 from it.
    testsupport::PutTileAt(workspace.path(), first.lat, first.lon, testsupport::ConstantTile(321));
    // The tiles are read during this paint, so the workspace path must be set before it and stay
    // set until it returns.
    graph->Rebuild();
    // The cache is a singleton and would otherwise keep the path of a temporary folder that ends
    // with this test. The samples already hold their heights, so the checks below do not need the
    // path.
    DtedTileCache::Instance().SetWorkspacePath("");
    ASSERT_EQ(Samples().size(), 6u);
    for (const GraphSample_S& s : Samples()) {
        EXPECT_EQ(s.groundElevation, 321);
        EXPECT_EQ(s.value[0], 321);
    }
    // Both heights share one range.
    EXPECT_EQ(graph->Model().AxisMinimum(0), graph->Model().AxisMinimum(1));
    EXPECT_EQ(graph->Model().AxisMaximum(0), graph->Model().AxisMaximum(1));
}

TEST_F(SportGraphTest, SetCursorOnTheFirstSampleTellsItsSampleThenItsPoint) {
    Select(activity);
    // Created after the selection, so that the rebuild's own events stay out of the exact sequence
    // compared below.
    GraphBus bus;
    graph->SetCursorOn(0);
    EXPECT_EQ(bus.order, (std::vector<int>{1010, 1011}));
    EXPECT_EQ(bus.elapsed, 0);
    EXPECT_EQ(bus.samplePoint, Samples()[0].waypoint);
    EXPECT_DOUBLE_EQ(bus.latitude, 47.0);
    EXPECT_DOUBLE_EQ(bus.longitude, 8.5);
}

// Points without a GPS record, as tracks drawn by hand or joined from other files have: every
// point is plotted, at the time of the point before it and with no speed of its own; a placemark
// on such a point makes no mark, one on a recorded point does.
TEST_F(SportGraphTest, PointsWithoutGpsRecordsArePlottedAtTheTimeBeforeThem) {
    using P = sporttest::TrackPoint;
    // The first number of a point is its time and the last its speed in km/h; a speed of 6 comes
    // back below as 600.
    std::vector<P> points = {{0, 0, 400, 0, 6},
                             {60, 1, 410, 0, 6},
                             {120, 2, 420, 0, 8},
                             {180, 3, 430, 0, 6},
                             {240, 4, 440, 0, 9}};
    // The two unrecorded points each lie between recorded ones, so their own times of 60 and 180
    // must not appear in the plot.
    points[1].logged = points[3].logged = false;
    wivLine_C* line = Track(u"Drawn", kStart, points);
    CSportTrack* drawn = user->AddActivity(line, u"Trips", CSportObj::Running, false);
    ASSERT_NE(drawn, nullptr);
    drawn->ComputeStatistics();
    std::vector<wivWayPoint_C*> wps;
    // Collected in track order, so that wps[i] can be compared with sample i.
    for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp;
         wp = wivWayPoint_GetNext(wp, kLevelNone))
        wps.push_back(wp);
    ASSERT_EQ(wps.size(), 5u);
    const wivType_C* placeType = wivStore_CreateType(
        trackDB_->GetStore(), u"Place Mark", u"Place Mark", nullptr, nullptr, kKindPOI, true);
    // One placemark goes on unrecorded point 1 and one on recorded point 2, so a single mark is
    // expected and its source is unambiguous.
    for (int i : {1, 2}) {
        wivGeoPos pos = wivWayPoint_GetGeoPos(wps[i]);
        wivPoint mapPos;
        wivPoint_Set(mapPos, -1, -1);
        wivPOI_C* poi = wivPOI_Create(trackDB_, i == 1 ? u"Drawn by hand" : u"Recorded", placeType,
                                      mapPos, pos, nullptr, 0);
        ASSERT_NE(poi, nullptr);
        ASSERT_NE(
            wivVP_CreateAtWayPoint(trackDB_->GetStore(), u"Mark", trackType_, line, poi, wps[i]),
            nullptr);
    }

    graph->SetAxisSeries(0, kSeriesSpeed);
    graph->SetAxisSeries(1, kSeriesTime);
    Select(drawn);
    ASSERT_EQ(Samples().size(), 5u);
    std::vector<int64_t> times, speeds, shownTimes;
    for (size_t i = 0; i < Samples().size(); ++i) {
        EXPECT_EQ(Samples()[i].waypoint, wps[i]) << i;
        if (i > 0) {
            // Distance must keep growing at the unrecorded points too, although their time stands
            // still.
            EXPECT_GT(Samples()[i].distance, Samples()[i - 1].distance) << i;
        }
        times.push_back(Samples()[i].time);
        speeds.push_back(Samples()[i].value[0]);
        shownTimes.push_back(Samples()[i].value[1]);
    }
    // Point 1 takes the 0 of point 0 instead of its own 60, and point 3 takes the 120 of point 2
    // instead of 180.
    EXPECT_EQ(times, (std::vector<int64_t>{0, 0, 120, 120, 240}));
    EXPECT_EQ(shownTimes, times);
    EXPECT_EQ(speeds, (std::vector<int64_t>{600, 0, 800, 0, 900}));
    const auto& marks = graph->Model().PhotoMarks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].waypoint, wps[2]);
    // The index counts all plotted points, including unrecorded ones: the mark is the first in its
    // list but belongs to sample 2.
    EXPECT_EQ(marks[0].sampleIndex, 2);
    EXPECT_EQ(marks[0].time, 120);
    EXPECT_EQ(marks[0].distance, Samples()[2].distance);
}

class SummaryTabTest : public SummaryUiTest {
  protected:
    void SetUp() override {
        SummaryUiTest::SetUp();
        activity = FixtureActivity();
    }
    void TearDown() override {
        // The distance unit option is put back to 0 so that the next test does not start with
        // another unit.
        Opt_SetDistanceUnit(0);
        SummaryUiTest::TearDown();
    }
    CSportTrack* activity = nullptr;
};

TEST_F(SummaryTabTest, TheGraphsCurvesFollowTheSummaryPage) {
    CActivitySummaryDlg dlg;
    dlg.resize(900, 500);
    dlg.ShowActivity(activity, true, false);
    CGraphWnd* graph = dlg.GraphWnd();
    // Each row names a page, whether to switch to time mode first, and the series expected on the
    // left and right axes. The time row must stay last: nothing in the loop switches back, so rows
    // after it would run in time mode as well.
    const struct {
        int tab;
        bool time;
        int left, right;
    } cases[] = {
        {kActSpeedTab, false, kSeriesSpeed, kSeriesNone},
        {kActSummaryTab, false, kSeriesSpeed, kSeriesAltitude},
        {kActElevationTab, false, kSeriesAltitude, kSeriesGrade},
        {kActHeartRateTab, false, kSeriesHeartRate, kSeriesNone},
        {kActCadenceTab, false, kSeriesCadence, kSeriesNone},
        {kActTimeTab, false, kSeriesTime, kSeriesNone},
        {kActDistanceTab, true, kSeriesDistance, kSeriesNone},
    };
    for (const auto& c : cases) {
        if (c.time) dlg.TimeRadio()->click();
        dlg.SelectSummaryTab(c.tab);
        EXPECT_EQ(graph->Model().AxisSeries(0), c.left) << c.tab;
        EXPECT_EQ(graph->Model().AxisSeries(1), c.right) << c.tab;
        EXPECT_EQ(dlg.SummaryWnd()->GetCurrentTab(), c.tab);
    }
    EXPECT_TRUE(dlg.TimeRadio()->isChecked());
    EXPECT_FALSE(dlg.DistanceRadio()->isChecked());
    // The distance radio on the Distance page: the curve runs over distance again, showing time.
    dlg.DistanceRadio()->click();
    // The click alone changes the curve, with no new page selected: in time mode this page plots
    // distance, in distance mode it plots time.
    EXPECT_FALSE(graph->Model().TimeMode());
    EXPECT_EQ(graph->Model().AxisSeries(0), kSeriesTime);
    EXPECT_FALSE(dlg.TimeRadio()->isChecked());

    // A barometric height above 0: the elevation page shows it instead of the GPS altitude.
    wivObjList points;
    wivLine_ListWayPoints(activity->GetLine(), points, false, -1);
    // Only the first point gets a barometric height; one value above 0 is enough to change the
    // choice of series.
    wivWayPoint_SetSensor(static_cast<wivWayPoint_C*>(wivObjList_GetHead(points)), kSensorMBarAlti,
                          420, false);
    // The same page gave the GPS altitude in the loop above, so the series is chosen anew each
    // time the page is selected.
    dlg.SelectSummaryTab(kActElevationTab);
    EXPECT_EQ(graph->Model().AxisSeries(0), kSeriesBaroAltitude);
    EXPECT_EQ(graph->Model().AxisSeries(1), kSeriesGrade);
}

TEST_F(SummaryTabTest, AHiddenTabOnlyNotesTheActivityAndShowsItWhenShownAgain) {
    CTabPageWnds tabs;
    // addTab makes the tab widget the owner of the dialog, so the test does not delete it.
    auto* dlg = new CActivitySummaryDlg(&tabs);
    tabs.addTab(dlg, QStringLiteral("Summary"));
    tabs.addTab(new QWidget, QStringLiteral("Graph"));
    // The index must match the dialog's place among the tabs, which is 0 here because it was added
    // first.
    dlg->SetPageContainer(&tabs, 0);
    tabs.resize(900, 500);
    tabs.show();
    tabs.setCurrentIndex(1);
    // Lets the pending show and hide events run, so the dialog is really hidden before the
    // activity is selected.
    testsupport::ServeEvents(50);

    GetSportEventTrigger().Fire(0, SportEvtSelectActivity{activity});
    EXPECT_EQ(dlg->CurrentActivity(), activity);
    // The dialog remembers the activity and marks itself for a refresh, while its summary window
    // still has no activity and no page, shown by the tab of -1.
    EXPECT_TRUE(dlg->RefreshPending());
    EXPECT_EQ(dlg->SummaryWnd()->GetCurrentActivity(), nullptr);
    EXPECT_EQ(dlg->SummaryWnd()->GetCurrentTab(), -1);

    tabs.setCurrentIndex(0);
    // The switch back and this paint give the dialog its chance to do the postponed refresh.
    dlg->grab();
    EXPECT_FALSE(dlg->RefreshPending());
    EXPECT_EQ(dlg->SummaryWnd()->GetCurrentActivity(), activity);
    EXPECT_EQ(dlg->GraphWnd()->Model().Line(), activity->GetLine());

    // A removed activity leaves the tab as it is; the shown page again refreshes nothing.
    GetSportEventTrigger().Fire(0,
                                SportEvtActivityChange{kSportActivityRemoved, nullptr, activity});
    EXPECT_FALSE(dlg->RefreshPending());
    // Taken by value, so the comparison is with the path as it was before the tab is chosen again.
    const std::u16string page = dlg->SummaryWnd()->GetPagePath();
    dlg->SelectSummaryTab(kActSummaryTab);
    EXPECT_EQ(dlg->SummaryWnd()->GetPagePath(), page);
}

TEST_F(SummaryTabTest, TheActivityPageShowsASelectedActivityOnItsSummaryTab) {
    QWidget pane;
    pane.setLayout(new QVBoxLayout);
    CActivityPageDlg page;
    page.CreateTabPages(&pane);
    pane.resize(1000, 600);
    // The pane is shown before the event fires, so the summary tab refreshes at once and the
    // checks need no grab() or tab switch.
    pane.show();
    CActivitySummaryDlg* summary = page.SummaryPage();
    ASSERT_NE(summary, nullptr);
    // A Qt tab widget keeps its pages in an inner stacked widget, so the container is the page's
    // grandparent and not its parent.
    EXPECT_EQ(summary->parentWidget()->parentWidget(), page.TabContainer());

    GetSportEventTrigger().Fire(0, SportEvtSelectActivity{activity});
    EXPECT_EQ(summary->SummaryWnd()->GetCurrentActivity(), activity);
    EXPECT_EQ(summary->GraphWnd()->Model().Line(), activity->GetLine());
    EXPECT_TRUE(summary->MapCtrl()->HasWindow());
}

}  // namespace
}  // namespace summarytest
