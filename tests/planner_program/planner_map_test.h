// The planner started in the test's own process with its map page as the user's mouse reaches
// it: clicks on the map at a place and on the page's controls, over the town of the routing
// tests, routed by the real routing helper.
#pragma once

#include <QTest>
#include <QVariant>

#include "planner/routing/routing_process.h"
#include "planner/ui/plan_map_view.h"
#include "tests/planner_program/planner_in_process.h"
#include "tests/planner_routing/road_network.h"
#include "tests/webmap_ui/browser_test_util.h"
#include "webmap/ui/web_browser.h"

namespace plannerprogtest {

using browsertest::Eval;
using browsertest::kWaitMs;
using routingtest::Town;

// The planner's map page as the user's mouse reaches it.
class PlannerMapTest : public PlannerInProcessTest {
  protected:
    void SetUp() override {
        PlannerInProcessTest::SetUp();
        SetRoutingHelperPath(testsupport::BuildFile("Kalvermont/Kalvermont_routing"));
    }
    void TearDown() override {
        PlannerInProcessTest::TearDown();
        SetRoutingHelperPath("");
    }

    CWebBrowser2& Map() { return *Frame().MapView()->GetBrowser(); }
    QVariant Js(const QString& script) { return Eval(Map(), script); }
    // A click of the mouse on the map where it shows the place.
    void ClickAt(RoutePoint at) {
        const QVariantList xy =
            Js(QStringLiteral("(function(){var p=gvoPlanMap.map().latLngToContainerPoint([%1,%2]);"
                              "var r=document.getElementById('map').getBoundingClientRect();"
                              "return [Math.round(r.left+p.x),Math.round(r.top+p.y)];})()")
                   .arg(at.lat, 0, 'f', 7)
                   .arg(at.lon, 0, 'f', 7))
                .toList();
        ASSERT_EQ(xy.size(), 2);
        Click(QPoint(xy[0].toInt(), xy[1].toInt()));
    }
    void ClickElement(const char* selector) {
        const QVariantList xy =
            Js(QStringLiteral("(function(){var r=document.querySelector('%1')"
                              ".getBoundingClientRect();return [Math.round(r.left+r.width/2),"
                              "Math.round(r.top+r.height/2)];})()")
                   .arg(QLatin1String(selector)))
                .toList();
        ASSERT_EQ(xy.size(), 2);
        Click(QPoint(xy[0].toInt(), xy[1].toInt()));
    }
    void Click(QPoint at) {
        QWidget* input = Map().focusProxy();
        while (input && input->focusProxy()) input = input->focusProxy();
        ASSERT_NE(input, nullptr);
        QTest::mouseClick(input, Qt::LeftButton, {}, at);
    }
    // The map's view set on the town, as a user pans and zooms there.
    void ViewTown() {
        Js(QStringLiteral("void gvoPlanMap.map().setView([%1,%2],15,{animate:false})")
               .arg(routingtest::kLat0 + 2 * routingtest::kStep, 0, 'f', 7)
               .arg(routingtest::kLon0 + 3.5 * routingtest::kStepLon, 0, 'f', 7));
    }
    // Clicks at the places in turn with the route tool on, and waits until each leg between
    // them follows its roads.
    void LayRoute(const std::vector<RoutePoint>& clicks) {
        for (const RoutePoint& at : clicks) ClickAt(at);
        const int legs = static_cast<int>(clicks.size()) - 1;
        ASSERT_TRUE(testsupport::WaitFor([&] { return LegsAnswered() == legs; }, kWaitMs))
            << LegsAnswered();
    }
    int LegsAnswered() {
        return Js(QStringLiteral("(function(){var s=gvoPlanMap.routeSession();if(!s)return -1;"
                                 "return s.legs.filter(function(l){return l.want===0&&l.ok;})"
                                 ".length;})()"))
            .toInt();
    }

    Town town;
};

}  // namespace plannerprogtest
