// The running tracker's speed and altitude pane: a page of the panel tabs whose chart shows the
// project's track, and a click on its curve moves the real web map's position mark and the
// Track List's slider there.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include "app/main_wnd_link.h"
#include "app/options_store.h"
#include "areamap/ui/sorvel_graph_wnd.h"
#include "panels/ui/speed_altitude_view_dlg.h"
#include "panels/ui/track_grids.h"
#include "panels/ui/track_list_dlg.h"
#include "tests/fakes/fake_tile_server.h"
#include "tests/program/in_process_tracker.h"
#include "tests/webmap_ui/browser_test_util.h"
#include "webmap/ui/google_map_pane.h"
#include "webmap/ui/google_map_view.h"

namespace {

using apptest::InProcessTrackerTest;
using browsertest::kWaitMs;
using testsupport::WaitFor;

class SpeedAltitudeInTrackerTest : public InProcessTrackerTest {
  protected:
    // The chart of the pane, shown and laid out, with the line it shows.
    CSorvelGraphWnd& ShownChart() {
        Frame().SelectPanelTab(kPanelSpeedAltitude);
        auto* pane =
            dynamic_cast<CSpeedAltitudeViewDlg*>(Frame().Pane(FramePaneKind::kSpeedAltitude));
        EXPECT_NE(pane, nullptr);
        CSorvelGraphWnd& chart = *pane->Chart();
        EXPECT_TRUE(WaitFor([&] { return chart.isVisible() && chart.height() > 100; }, kWaitMs));
        chart.grab();  // lays the chart out
        return chart;
    }
    // A click on the chart's curve at the sample, as a hand makes it.
    static void ClickSample(CSorvelGraphWnd& chart, size_t sample) {
        const auto& screen = chart.Model().ScreenPoints(0);
        ASSERT_LT(sample, screen.size());
        const QPoint at(screen[sample].x, screen[sample].y);
        QMouseEvent move(QEvent::MouseMove, at, chart.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         {});
        QApplication::sendEvent(&chart, &move);
        QTest::mousePress(&chart, Qt::LeftButton, {}, at);
        QTest::mouseRelease(&chart, Qt::LeftButton, {}, at);
    }
};

TEST_F(SpeedAltitudeInTrackerTest, AClickOnTheChartMovesTheWebMapsPositionMark) {
    SetProgramResourceFolder(apptest::BuildResources());
    FakeTileServer tiles;
    Start({}, true);
    Opt_SetMapTileUrl(tiles.TileUrl().toStdU16String());
    auto* map = dynamic_cast<CGoogleMapPane*>(Frame().Pane(FramePaneKind::kWebMap));
    ASSERT_NE(map, nullptr);
    CGoogleMapView* view = map->View();
    auto Js = [&](const QString& script) { return browsertest::Eval(*view->GetBrowser(), script); };
    wivProjectDB* db = CProjectMgr::g_PrjMgr().GetActiveDB();
    ASSERT_NE(db, nullptr);
    wivLine_C* line = apptest::AddTrack(db, u"Ridge", 8.5);
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtLogChange{});
    map->WriteMapPage();
    ASSERT_TRUE(WaitFor([&] { return browsertest::MapPageMade(*view); }, kWaitMs));

    Frame().SelectPanelTab(kPanelSpeedAltitude);
    auto* pane = dynamic_cast<CSpeedAltitudeViewDlg*>(Frame().Pane(FramePaneKind::kSpeedAltitude));
    ASSERT_NE(pane, nullptr);
    CSorvelGraphWnd& chart = *pane->Chart();
    ASSERT_TRUE(WaitFor([&] { return chart.isVisible() && chart.height() > 100; }, kWaitMs));
    EXPECT_EQ(chart.Model().Line(), line);
    chart.grab();  // lays the chart out
    const auto& screen = chart.Model().ScreenPoints(0);
    ASSERT_EQ(screen.size(), 3u);
    const QPoint at(screen[1].x, screen[1].y);
    QMouseEvent move(QEvent::MouseMove, at, chart.mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(&chart, &move);
    QTest::mousePress(&chart, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, at);

    const wivGeoPos second =
        wivWayPoint_GetGeoPos(wivWayPoint_GetNext(wivLine_GetFirstWayPoint(line), kLevelNone));
    ASSERT_TRUE(
        WaitFor([&] { return Js(QStringLiteral("!!gvoMapView.position()")).toBool(); }, kWaitMs));
    const QStringList latLng = Js(QStringLiteral("[gvoMapView.position().getLatLng().lat, "
                                                 "gvoMapView.position().getLatLng().lng].join()"))
                                   .toString()
                                   .split(',');
    ASSERT_EQ(latLng.size(), 2);
    EXPECT_NEAR(latLng[0].toDouble(), second.lat, 1e-9);
    EXPECT_NEAR(latLng[1].toDouble(), second.lon, 1e-9);
}

// The Track List shows the project's first track; a click on the chart at a point puts the
// list's slider at that point's time in the track, its time label with it.
TEST_F(SpeedAltitudeInTrackerTest, AClickOnTheChartMovesTheTrackListsSlider) {
    Start({}, true);
    wivProjectDB* db = CProjectMgr::g_PrjMgr().GetActiveDB();
    ASSERT_NE(db, nullptr);
    // Three points ten seconds apart.
    wivLine_C* line = apptest::AddTrack(db, u"Ridge", 8.5);
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtLogChange{});
    auto* list = Frame().findChild<CTrackListDlg*>();
    ASSERT_NE(list, nullptr);
    CTrackSlider* slider = list->GetSlider();
    ASSERT_EQ(slider->FindPointAtPosition(), wivLine_GetFirstWayPoint(line));

    CSorvelGraphWnd& chart = ShownChart();
    ASSERT_EQ(chart.Model().Line(), line);
    ASSERT_EQ(chart.Model().ScreenPoints(0).size(), 3u);
    const struct {
        size_t sample;
        int position;
        const char* label;
    } cases[] = {
        {1, 500, "0hr 00min 10sec"}, {2, 1000, "0hr 00min 20sec"}, {0, 0, "0hr 00min 00sec"}};
    for (const auto& c : cases) {
        ClickSample(chart, c.sample);
        EXPECT_EQ(slider->value(), c.position) << c.sample;
        EXPECT_EQ(list->GetTimeLabel()->text(), c.label) << c.sample;
    }
}

}  // namespace
