// The area map and the running tracker's real web map page keep one view: a pan of the area map
// moves the page once when it is shown next, and a move of the page's map moves the area map.
#include <gtest/gtest.h>

#include <QMouseEvent>

#include "app/options_store.h"
#include "app/ui/tab_page_wnds.h"
#include "app/ui/track_editor_pages.h"
#include "areamap/ui/main_area_map_wnd.h"
#include "tests/fakes/fake_tile_server.h"
#include "tests/program/in_process_tracker.h"
#include "tests/webmap_ui/browser_test_util.h"
#include "webmap/map_viewport.h"
#include "webmap/ui/google_map_pane.h"
#include "webmap/ui/google_map_view.h"

namespace {

using apptest::InProcessTrackerTest;
using browsertest::kWaitMs;
using testsupport::WaitFor;

void Mouse(QWidget& w, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), QPointF(w.mapToGlobal(at)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &event);
}

class AreaMapWebMapTest : public InProcessTrackerTest {
  protected:
    void SetUp() override {
        InProcessTrackerTest::SetUp();
        SetProgramResourceFolder(apptest::BuildResources());
        Start({}, true);
        Opt_SetMapTileUrl(tiles.TileUrl().toStdU16String());
        auto* pane = dynamic_cast<CGoogleMapPane*>(Frame().Pane(FramePaneKind::kWebMap));
        ASSERT_NE(pane, nullptr);
        view = pane->View();
        wivProjectDB* db = CProjectMgr::g_PrjMgr().GetActiveDB();
        ASSERT_NE(db, nullptr);
        apptest::AddTrack(db, u"Ridge", 8.5);
        Frame().resize(1000, 700);
        Frame().show();
        Frame().activateWindow();
        ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &Frame(); }, kWaitMs));
        pane->WriteMapPage();
        ASSERT_TRUE(WaitFor([&] { return browsertest::MapPageMade(*view); }, kWaitMs));
        map = dynamic_cast<CMainAreaMapWnd*>(Doc().MapPages().GetActiveMapWnd());
        ASSERT_NE(map, nullptr);
    }

    QVariant Js(const QString& script) { return browsertest::Eval(*view->GetBrowser(), script); }
    double PageCentre(const char* axis) {
        return Js(QStringLiteral("gvoMapView.map().getCenter().%1").arg(QLatin1String(axis)))
            .toDouble();
    }

    FakeTileServer tiles;
    CGoogleMapView* view = nullptr;
    CMainAreaMapWnd* map = nullptr;
};

TEST_F(AreaMapWebMapTest, APanMovesThePageOnceAndAMoveOfThePageMovesTheAreaMap) {
    // The program's moves of the page's map, counted.
    Js(
        QStringLiteral("window.programMoves = 0; (function (move) { window.wndZoomTo = function () "
                       "{ window.programMoves++; return move.apply(this, arguments); }; })"
                       "(window.wndZoomTo); true"));
    Frame().MapTabs()->setCurrentWidget(map);
    ASSERT_TRUE(WaitFor([&] { return map->isVisible(); }, kWaitMs));
    MapViewport& shared = MapViewport::Instance();
    shared.SetView(8.501, 47.0005, 14, map->width(), map->height());
    map->Invalidate();
    map->repaint();

    // A drag of 100 pixels to the left shows what lies east.
    const double before = shared.GetCenterLon();
    const QPoint from(500, 300);
    Mouse(*map, QEvent::MouseButtonPress, from, Qt::LeftButton);
    Mouse(*map, QEvent::MouseMove, from - QPoint(100, 0), Qt::LeftButton);
    Mouse(*map, QEvent::MouseButtonRelease, from - QPoint(100, 0), Qt::NoButton);
    map->repaint();
    const double lon = shared.GetCenterLon();
    const double lat = shared.GetCenterLat();
    ASSERT_GT(lon, before);
    EXPECT_EQ(Js(QStringLiteral("window.programMoves")).toInt(), 0);

    // The web map's page shows the panned view once it is shown again.
    Frame().MapTabs()->setCurrentIndex(0);
    ASSERT_TRUE(WaitFor([&] { return std::abs(PageCentre("lng") - lon) < 1e-5; }, kWaitMs))
        << PageCentre("lng") << " " << lon;
    EXPECT_NEAR(PageCentre("lat"), lat, 1e-5);
    EXPECT_EQ(Js(QStringLiteral("gvoMapView.map().getZoom()")).toInt(), 14);
    EXPECT_EQ(Js(QStringLiteral("window.programMoves")).toInt(), 1);

    // The user's move on the page moves the area map's view.
    Js(QStringLiteral("gvoMapView.map().setView([47.25, 8.75], 12, {animate: false}); true"));
    ASSERT_TRUE(WaitFor([&] { return std::abs(shared.GetCenterLon() - 8.75) < 1e-5; }, kWaitMs));
    EXPECT_NEAR(shared.GetCenterLat(), 47.25, 1e-5);
    EXPECT_EQ(map->ZoomLevel(), 12);
    const QPoint centre = map->GeoToScreen(apptest::Pos(8.75, 47.25, 0));
    EXPECT_NEAR(centre.x(), map->width() / 2, 1);
}

}  // namespace
