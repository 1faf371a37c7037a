// Routes along roads on the planner's map page in its real browser, routed by the real routing
// helper over the routing data of a small town that planetsplitter made: a dragged waypoint asks
// for its two legs and the route takes the new road path ("userUpdateRoute"); a leg where no
// road is is drawn straight and dashed with its reason; damaged routing data is told and the
// planner goes on; the map's choice of profile is the setting.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <filesystem>

#include "planner/hiking_time.h"
#include "planner/plan_map_edits.h"
#include "planner/plan_route.h"
#include "planner/planner_events.h"
#include "planner/planner_options.h"
#include "planner/routing/routing_engine.h"
#include "planner/routing/routing_process.h"
#include "planner/ui/line_prop_dlg.h"
#include "planner/ui/plan_map_view.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/planner_routing/road_network.h"
#include "tests/planner_ui/plan_map_page_test.h"
#include "tests/webmap_ui/browser_test_util.h"

namespace plannertest {
namespace {

namespace fs = std::filesystem;
using browsertest::Eval;
using browsertest::kWaitMs;
using routingtest::LinePoints;
using routingtest::Passes;
using routingtest::Town;

class PlanMapRouting : public PlanMapPageTest {
  protected:
    void SetUp() override {
        PlanMapPageTest::SetUp();
        SetRoutingHelperPath(testsupport::BuildFile("Kalvermont/Kalvermont_routing"));
        data = routingtest::MakeTownData(town, tmp.path());
        ASSERT_FALSE(data.empty());
        PlannerOpt_SetRoutingDataFolder(U(data));
        plan = NewPlan("Trip");
        g_curPlan = plan;
    }
    void TearDown() override {
        delete view;
        g_curPlan = nullptr;
        SetRoutingHelperPath("");
        PlanMapPageTest::TearDown();
    }

    // The map page over the town, its commands logged.
    void ShowMap() {
        view = new CPlanMapView();
        view->resize(900, 700);
        view->show();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view));
        view->LoadMapPage();
        ASSERT_TRUE(testsupport::WaitFor(
            [&] {
                return Js("!!window.gvoPlanMap && !!gvoPlanMap.map() && "
                          "document.getElementById('routeProfile').value !== ''")
                    .toBool();
            },
            kWaitMs));
        // The commands the page sends, by name; a question for road paths with its legs' count.
        QObject::connect(
            view->GetBrowser(), &CWebBrowser2::pageCommand, view, [this](const QString& text) {
                const QString name = text.section(u':', 1, 1);
                const QString arg = text.section(u':', 2);
                sent << (name == "routeAlongRoads" ? name + "|" + QString::number(arg.count("[{"))
                                                   : name);
            });
        Js(QStringLiteral("void gvoPlanMap.map().setView([%1,%2],15,{animate:false})")
               .arg(routingtest::kLat0 + 2 * routingtest::kStep, 0, 'f', 7)
               .arg(routingtest::kLon0 + 3.5 * routingtest::kStepLon, 0, 'f', 7));
    }
    QVariant Js(const QString& script) { return Eval(*view->GetBrowser(), script); }
    QVariant Js(const char* script) { return Js(QString::fromUtf8(script)); }
    // A click on the map at the place, as the page's mouse events make it.
    void ClickAt(RoutePoint at) {
        Js(QStringLiteral(
               "(function(){var m=gvoPlanMap.map();var p=m.latLngToContainerPoint([%1,%2]);"
               "var c=document.getElementById('map');var r=c.getBoundingClientRect();"
               "var o={bubbles:true,cancelable:true,clientX:r.left+p.x,"
               "clientY:r.top+p.y,button:0};"
               "c.dispatchEvent(new MouseEvent('mousedown',o));"
               "c.dispatchEvent(new MouseEvent('mouseup',o));"
               "c.dispatchEvent(new MouseEvent('click',o));})()")
               .arg(at.lat, 0, 'f', 7)
               .arg(at.lon, 0, 'f', 7));
    }
    int Count(const char* selector) {
        return Js(QStringLiteral("document.querySelectorAll('%1').length").arg(selector)).toInt();
    }
    // A route along roads in the plan, its road path straight between its waypoints.
    CPlanRoute* StraightRoadRoute(const std::vector<RoutePoint>& waypoints) {
        std::vector<wivGeoPos> points;
        for (const RoutePoint& p : waypoints) {
            wivGeoPos pos;
            wivGeoPos_Set(pos, p.lon, p.lat, -5000.0);
            points.push_back(pos);
        }
        LinePropData line;
        line.name = u"Walk";
        line.color = 0x800000;
        line.width = 5;
        CPlanRoute* route = PlanEdit_AddRoadRoute(*plan, line, points, points);
        route->SetRouting("foot", 4);
        return route;
    }

    // The route's group on the page, once the page shows its waypoints' handles.
    QString ShownRoute(CPlanRoute* route, int waypoints) {
        const QString group =
            QStringLiteral("gvoPlanMap.line(%1)").arg(wivObj_GetId(route->GetLine()));
        EXPECT_TRUE(testsupport::WaitFor(
            [&] {
                return Js(group + " && " + group +
                          ".handles.length === " + QString::number(waypoints))
                    .toBool();
            },
            kWaitMs));
        return group;
    }
    // Drags the handle of the route's waypoint to the place and lets it go.
    void DragWaypoint(const QString& group, int waypoint, RoutePoint to) {
        Js(QStringLiteral("(function(){var h=%1.handles[%2];h.setLatLng([%3,%4]);h.fire('drag');"
                          "h.fire('dragend');})()")
               .arg(group)
               .arg(waypoint)
               .arg(to.lat, 0, 'f', 7)
               .arg(to.lon, 0, 'f', 7));
    }

    ScriptedPrompts prompts;
    Town town;
    std::string data;
    CPlanProject* plan = nullptr;
    CPlanMapView* view = nullptr;
    QStringList sent;
};

TEST_F(PlanMapRouting, DraggingAWaypointReroutesItsTwoLegsAndUpdatesTheRoute) {
    CPlanRoute* route = StraightRoadRoute({town.At(0, 0), town.At(2, 1), town.At(3, 3)});
    ShowMap();
    const QString group = ShownRoute(route, 3);
    Announcements heard;
    // The middle waypoint dragged over the bridge to the east bank.
    const RoutePoint to = town.At(6, 2);
    DragWaypoint(group, 1, to);
    ASSERT_TRUE(testsupport::WaitFor([&] { return sent.contains("userUpdateRoute"); }, kWaitMs))
        << sent.join(' ').toStdString();
    ASSERT_TRUE(testsupport::WaitFor([&] { return !heard.changes.empty(); }, kWaitMs));
    EXPECT_EQ(heard.changes[0].operation, kDBModEdited);
    EXPECT_EQ(heard.changes[0].object, reinterpret_cast<wivObject_C*>(route->GetLine()));
    EXPECT_FALSE(sent.contains("userAddRoute"));
    // Its two legs, and no other, were asked for.
    EXPECT_TRUE(sent.contains("routeAlongRoads|2")) << sent.join(' ').toStdString();
    for (const QString& s : sent) EXPECT_NE(s, "routeAlongRoads|1");

    const std::vector<RoutePoint> waypoints = LinePoints(route->GetLine());
    ASSERT_EQ(waypoints.size(), 3u);
    EXPECT_NEAR(waypoints[1].lat, to.lat, 1e-7);
    EXPECT_NEAR(waypoints[1].lon, to.lon, 1e-7);
    const std::vector<RoutePoint> road = LinePoints(route->GetActiveLine());
    EXPECT_TRUE(Passes(road, town.osm.At(town.bridgeMiddle)));
    EXPECT_GT(road.size(), 5u);
    // The page shows the route anew along its road path, no longer straight.
    ASSERT_TRUE(testsupport::WaitFor(
        [&] { return Js(group + " && " + group + ".shown.getLatLngs().length").toInt() > 3; },
        kWaitMs));
    EXPECT_TRUE(Js("gvoPlanMap.routeSession() === null").toBool());
}

TEST_F(PlanMapRouting, ALegWithoutARoadIsDrawnStraightAndDashedWithItsReason) {
    PlannerOpt_SetRoutingProfile("bicycle");
    ShowMap();
    EXPECT_EQ(Js("document.getElementById('routeProfile').value").toString(), "bicycle");
    Js("document.getElementById('toolRoute').click()");
    ClickAt(town.At(0, 0));
    ClickAt(town.At(1, 1));
    ASSERT_TRUE(testsupport::WaitFor([&] { return Count(".route-leg") == 1; }, kWaitMs));
    EXPECT_TRUE(Js("document.getElementById('routeMessage').hidden").toBool());

    // Hiking chosen on the map is the setting from the next question on.
    Js("(function(){var s=document.getElementById('routeProfile');s.value='hiking';"
       "s.dispatchEvent(new Event('change'));})()");
    ClickAt(town.At(1, 3));
    ASSERT_TRUE(testsupport::WaitFor([&] { return Count(".route-leg") == 2; }, kWaitMs));
    EXPECT_EQ(PlannerOpt_GetRoutingProfile(), "hiking");

    // Out in the fields, 5 km south of the town.
    ClickAt({routingtest::kLat0 - 0.045, routingtest::kLon0});
    ASSERT_TRUE(testsupport::WaitFor([&] { return Count(".route-leg-failed") == 1; }, kWaitMs));
    const QString message = Js("document.getElementById('routeMessage').textContent").toString();
    EXPECT_TRUE(message.startsWith("No road for hiking within 1 km of the leg's end"))
        << message.toStdString();
    EXPECT_FALSE(Js("document.getElementById('routeMessage').hidden").toBool());
    EXPECT_EQ(Js("document.querySelector('.route-leg-failed').getAttribute('stroke-dasharray')")
                  .toString(),
              "10 8");
    EXPECT_EQ(Js("gvoPlanMap.routeSession().legs[2].path.length").toInt(), 2);
    EXPECT_FALSE(Js("gvoPlanMap.routeSession().legs[2].ok").toBool());
    // The legs that found roads stay as they were.
    EXPECT_EQ(Count(".route-leg"), 2);
}

// Finish keeps a leg that follows no road as it was drawn: straight and dashed with its reason,
// on the map from then on (the page drawn anew too, and the route reshaped on another leg), and
// the route's times count it at the profile's own pace.
TEST_F(PlanMapRouting, AfterFinishALegWithoutARoadStaysDashedWithItsReason) {
    PlannerOpt_SetRoutingProfile("foot");
    ShowMap();
    Js("document.getElementById('toolRoute').click()");
    ClickAt(town.At(0, 0));
    ClickAt(town.At(1, 1));
    // Out in the fields, 5 km south of the town.
    ClickAt({routingtest::kLat0 - 0.045, routingtest::kLon0 + 0.001});
    ASSERT_TRUE(testsupport::WaitFor(
        [&] { return Count(".route-leg") == 1 && Count(".route-leg-failed") == 1; }, kWaitMs));
    const QString reason = Js("document.getElementById('routeMessage').textContent").toString();
    EXPECT_TRUE(reason.startsWith("No road for walking within 1 km of the leg's end"))
        << reason.toStdString();
    testsupport::WhenModal<CLinePropDlg>([](CLinePropDlg& dialog) { dialog.accept(); });
    Js("document.getElementById('toolFinish').click()");
    ASSERT_TRUE(testsupport::WaitFor([&] { return plan->GetRoutes().size() == 1; }, kWaitMs));
    CPlanRoute* route = plan->GetRoutes().front().get();
    EXPECT_EQ(route->GetFailedLegs(), (std::vector<PlanFailedLeg>{{1, RouteFailure::kNoRoad, 1}}));

    const QString group = QStringLiteral("gvoPlanMap.line(%1)").arg(wivObj_GetId(route->GetLine()));
    const auto dashedWithReason = [&] {
        return Js(QStringLiteral("(function(){var g=%1;if(!g||gvoPlanMap.routeSession())"
                                 "return '';var d=document.querySelectorAll('.route-leg-failed');"
                                 "if(d.length!==1||d[0].getAttribute('data-id')!=='%2'||"
                                 "d[0].getAttribute('stroke-dasharray')!=='10 8')return '';"
                                 "return g.failedLines[0].getTooltip().getContent();})()")
                      .arg(group)
                      .arg(wivObj_GetId(route->GetLine())))
            .toString();
    };
    ASSERT_TRUE(testsupport::WaitFor([&] { return dashedWithReason() == reason; }, kWaitMs))
        << dashedWithReason().toStdString();
    // The leg that found its road is drawn solid: the straight leg is no part of it.
    EXPECT_EQ(Js(group + ".shown.getLatLngs().length").toInt(),
              Js(group + ".path.length").toInt() - 1);

    // The page drawn anew shows it as the plan keeps it.
    view->LoadMapPage();
    ASSERT_TRUE(testsupport::WaitFor([&] { return dashedWithReason() == reason; }, kWaitMs));

    // Walking, the whole route goes by the hiking-time rule, the straight leg as well.
    const auto& sections = route->BuildSections();
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_NEAR(sections[0]->length, wivLine_GetLength(route->GetActiveLine(), true), 1e-6);
    EXPECT_NEAR(sections[0]->estimate, sections[0]->length / 4 * 60, 1e-6);

    // The first leg reshaped: the leg without a road keeps its reason.
    ShownRoute(route, 3);
    const RoutePoint to = town.At(2, 1);
    DragWaypoint(group, 0, to);
    ASSERT_TRUE(testsupport::WaitFor([&] { return sent.contains("userUpdateRoute"); }, kWaitMs));
    EXPECT_NEAR(LinePoints(route->GetLine())[0].lat, to.lat, 1e-7);
    EXPECT_EQ(route->GetFailedLegs(), (std::vector<PlanFailedLeg>{{1, RouteFailure::kNoRoad, 1}}));
    ASSERT_TRUE(testsupport::WaitFor([&] { return dashedWithReason() == reason; }, kWaitMs));
}

// A route laid by car, one of its legs laid again by bicycle where no road is: the route is a
// cycling route now, and its times go at a cyclist's pace, not at the car's it was routed at.
TEST_F(PlanMapRouting, ALegLaidAgainWithoutARoadIsTimedAtTheNewProfilesPace) {
    CPlanRoute* route = StraightRoadRoute({town.At(0, 0), town.At(2, 1), town.At(3, 3)});
    route->SetRouting("motorcar", 48);
    ShowMap();
    const QString group = ShownRoute(route, 3);
    Js("(function(){var s=document.getElementById('routeProfile');s.value='bicycle';"
       "s.dispatchEvent(new Event('change'));})()");
    // The last waypoint dragged out into the fields, 5 km south of the town.
    DragWaypoint(group, 2, {routingtest::kLat0 - 0.045, routingtest::kLon0});
    ASSERT_TRUE(testsupport::WaitFor([&] { return sent.contains("userUpdateRoute"); }, kWaitMs));
    EXPECT_EQ(route->GetRoutingProfile(), "bicycle");
    EXPECT_EQ(route->GetFailedLegs(), (std::vector<PlanFailedLeg>{{1, RouteFailure::kNoRoad, 1}}));
    const auto& sections = route->BuildSections();
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_NEAR(sections[0]->estimate, ProfileMinutes("bicycle", sections[0]->length, 0, 0, 0),
                1e-9);
    EXPECT_GT(sections[0]->estimate, sections[0]->length / 20 * 60) << "faster than a cyclist";
}

TEST_F(PlanMapRouting, DamagedRoutingDataIsToldAndThePlannerGoesOn) {
    // The data cut short: its nodes file empty.
    const fs::path cut = fs::path(tmp.path()) / "cut";
    fs::create_directories(cut);
    for (const char* f : CRoutingEngine::kDataFiles) fs::copy_file(fs::path(data) / f, cut / f);
    fs::resize_file(cut / "nodes.mem", 0);
    PlannerOpt_SetRoutingDataFolder(U(cut.string()));
    ShowMap();
    Js("document.getElementById('toolRoute').click()");
    ClickAt(town.At(0, 0));
    ClickAt(town.At(2, 2));
    ASSERT_TRUE(testsupport::WaitFor([&] { return Count(".route-leg-failed") == 1; }, kWaitMs));
    const QString message = Js("document.getElementById('routeMessage').textContent").toString();
    EXPECT_TRUE(message.startsWith(QStringLiteral("The routing data in %1 cannot be read")
                                       .arg(QString::fromStdString(cut.string()))))
        << message.toStdString();

    // The data made good again, as the options tell: the next leg follows the roads.
    PlannerOpt_SetRoutingDataFolder(U(data));
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtRoutingChange{});
    ClickAt(town.At(3, 4));
    ASSERT_TRUE(testsupport::WaitFor([&] { return Count(".route-leg") == 1; }, kWaitMs));
    EXPECT_EQ(Count(".route-leg-failed"), 1);
}

}  // namespace
}  // namespace plannertest
