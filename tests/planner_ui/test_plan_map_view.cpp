// The planner's map page in its real browser over a real plan: the page draws the plan, the
// user's clicks and drags come back as page commands that change the plan through the property
// dialogs (accepted through their widgets), changes of other panes reach the page, and bad
// commands change nothing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <cstdio>

#include "app/options_store.h"
#include "app/program_resources.h"
#include "base/json_value.h"
#include "base/x_message_box_params.h"
#include "planner/place_mark.h"
#include "planner/plan_route.h"
#include "planner/planner_events.h"
#include "planner/ui/line_prop_dlg.h"
#include "planner/ui/placemark_prop_dlg.h"
#include "planner/ui/plan_map_view.h"
#include "platform/image/qt_image_kit.h"
#include "platform/settings_files.h"
#include "platform/utf16.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/planner_ui/plan_map_page_test.h"
#include "tests/webmap/tile_set_fixtures.h"
#include "tests/webmap_ui/browser_test_util.h"
#include "webmap/tiles/map_tile_sets.h"
#include "webmap/track_colours.h"

namespace plannertest {
namespace {

using browsertest::Eval;
using browsertest::kWaitMs;

// Records every call of the page's functions with its arguments in window.gvoCalls.
const char kCallLog[] = R"(
(function () {
  window.gvoCalls = [];
  ['appReload', 'appAddPlacemark', 'appAddPlacemarks', 'appUpdatePlacemark', 'appRemovePlacemark',
   'appSelectPlacemark', 'appAddRouteLine', 'appUpdateRouteLine', 'appRemoveRouteLine',
   'appSelectRouteLine', 'onPosition', 'includeJavascriptFile', 'appFitAllObject'
  ].forEach(function (name) {
    var f = window[name];
    if (typeof f !== 'function') return;
    window[name] = function () {
      var args = Array.prototype.slice.call(arguments).map(function (a) {
        return String(a).length > 40 ? '<record>' : String(a);
      });
      window.gvoCalls.push([name].concat(args).join('|'));
      return f.apply(this, arguments);
    };
  });
})();
)";

// Presses OK (or Cancel) of the next modal dialog of type D once it is up.
template <class D>
void AnswerNextDialog(bool ok, int* shown) {
    // The answer has to be arranged before the action that opens the dialog, since a modal dialog
    // holds up its caller until it is closed. The counter is kept by pointer and must outlive the
    // dialog.
    testsupport::WhenModal<D>([ok, shown](D& dialog) {
        ++*shown;
        // The button is found by its object name and really clicked, so the dialog's own checks
        // and slots run as they do for a user.
        dialog.template findChild<QAbstractButton*>(ok ? "ok" : "cancel")->click();
    });
}

// Every test starts from a page that already shows one plan: the route "Coast" along the equator
// and the placemark "Hut" on it with finder number 3. The tests compare three things: the plan's
// objects, the events announced, and the log of calls that reached the page.
class PlanMapView : public PlanMapPageTest {
  protected:
    // The plan is filled and made the current one before the view loads its page, so the first
    // drawing already finds the route and the placemark.
    void SetUp() override {
        PlanMapPageTest::SetUp();
        plan = NewPlan("Trip");
        g_curPlan = plan;
        route = plan->AddNewRoute(false);
        route->SetName(u"Coast");
        AddEquatorVertices(route->GetLine(), 3);
        // Positions are given in kilometres north and east: the hut lies 0.1 km off the line and 1
        // km along it, which the later distance checks rely on.
        hut = AddPlacemarkAt(plan, "Hut", route, {0.1, 1});
        hut->SetFinderNum(true, 3);

        view = new CPlanMapView();
        view->resize(700, 500);
        QWebEngineScript log;
        log.setName(QStringLiteral("call log"));
        log.setSourceCode(QString::fromLatin1(kCallLog));
        // At this point the page's functions exist and can be wrapped. The main world is needed
        // too, because a script in an isolated world would wrap its own globals and not those the
        // page calls.
        log.setInjectionPoint(QWebEngineScript::DocumentReady);
        log.setWorldId(QWebEngineScript::MainWorld);
        // The script goes in before the first load and stays with the page object, so every page
        // loaded later starts with an empty log of its own.
        view->GetBrowser()->GetDocument()->scripts().insert(log);
        view->show();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view));
        view->LoadMapPage();
        // Loading and drawing run in the browser's own time. Without waiting for both objects a
        // test could clear the log or send a command while the first drawing is still under way.
        ASSERT_TRUE(testsupport::WaitFor([&] { return Count(".plan-placemark") == 1; }, kWaitMs));
        ASSERT_TRUE(testsupport::WaitFor([&] { return Count(".plan-route") == 1; }, kWaitMs));
    }
    void TearDown() override {
        // The view goes first, while the plan it shows and the current plan pointer are still
        // there.
        delete view;
        g_curPlan = nullptr;
        PlanMapPageTest::TearDown();
    }

    QVariant Js(const QString& script) { return Eval(*view->GetBrowser(), script); }
    int Count(const char* selector) {
        return Js(QStringLiteral("document.querySelectorAll('%1').length").arg(selector)).toInt();
    }
    // The fallback to an empty list covers a page where the log script has not run yet.
    QStringList Calls() { return Js(QStringLiteral("window.gvoCalls || []")).toStringList(); }
    void ClearCalls() { Js(QStringLiteral("window.gvoCalls = []")); }
    // A click on the map at pixel (x, y) of its box.
    void ClickMap(int x, int y) {
        // The pixel is relative to the map's box, while mouse events count from the window's
        // corner, so the box's offset is added. All three events are sent because a script's click
        // does not bring the press and release with it.
        Js(QStringLiteral("(function(){var c=document.getElementById('map');"
                          "var r=c.getBoundingClientRect();var o={bubbles:true,cancelable:true,"
                          "clientX:r.left+%1,clientY:r.top+%2,button:0};"
                          "c.dispatchEvent(new MouseEvent('mousedown',o));"
                          "c.dispatchEvent(new MouseEvent('mouseup',o));"
                          "c.dispatchEvent(new MouseEvent('click',o));})()")
               .arg(x)
               .arg(y));
    }
    // Sends a command text through the page's own bridge.
    void Send(const QString& text) {
        // JSON quoting turns the text into a script literal, so quotes and backslashes inside the
        // command arrive unchanged. Unlike DispatchPageCommand, this way goes through the browser,
        // and its effect has to be waited for.
        Js(QStringLiteral("jsCmd.Call(%1)")
               .arg(QString::fromStdU16String(quvoJsonQuote(text.toStdU16String()))));
    }

    ScriptedPrompts prompts;
    CPlanProject* plan = nullptr;
    CPlanRoute* route = nullptr;
    CPlaceMark* hut = nullptr;
    CPlanMapView* view = nullptr;
};

// Fitting the plan into view is awaited first, so that the log is read after the objects have been
// handed over.
TEST_F(PlanMapView, InitDrawsThePlanWithTheFinderNumberAndFitsIt) {
    ASSERT_TRUE(testsupport::WaitFor([&] { return Calls().contains("appFitAllObject"); }, kWaitMs));
    const QStringList calls = Calls();
    // The placemarks in one call, each on its route and with its finder number.
    EXPECT_TRUE(calls.contains("appAddPlacemarks|<record>|1")) << calls.join('\n').toStdString();
    // The escaped bar keeps the pattern from matching appAddPlacemarks: no placemark may come
    // through the call for a single one.
    EXPECT_FALSE(calls.filter(QRegularExpression("^appAddPlacemark\\|")).size() > 0);
    const QString marker = QStringLiteral("gvoPlanMap.marker(%1)").arg(wivObj_GetId(hut->GetPOI()));
    // The log shortens long arguments to <record>, so the finder number and the tie to the route
    // are read from the marker itself.
    EXPECT_EQ(Js(marker + ".finder").toInt(), 3);
    EXPECT_TRUE(Js(marker + ".onRoute").toBool());
    // The empty field between the bars is the route's empty description, and false says that it
    // does not follow roads.
    EXPECT_TRUE(calls.contains("appAddRouteLine|<record>||false"))
        << calls.join('\n').toStdString();
    // The language's string table has to be asked for before anything is drawn.
    EXPECT_TRUE(calls.first().startsWith("includeJavascriptFile|"));
    // The tiles come from the tile setting's server.
    EXPECT_TRUE(testsupport::WaitFor([&] { return !tiles->TileRequests().isEmpty(); }, kWaitMs));
}

// A plan of thousands of placemarks reaches the page by the thousand, which draws them on one
// canvas instead of an element each; a placemark picked becomes a marker of its own with its
// popup, which drags.
TEST_F(PlanMapView, ThousandsOfPlacemarksAreDrawnOnOneCanvas) {
    std::vector<uint32_t> ids;
    // The placemarks form a grid of 40 to a row, half a kilometre apart: number 700 is in row 17,
    // column 20, so 9.5 km north and 10 km east.
    for (int i = 0; i < 1200; ++i) {
        CPlaceMark* mark = AddPlacemarkAt(plan, "P" + std::to_string(i), nullptr,
                                          {1.0 + (i / 40) * 0.5, (i % 40) * 0.5});
        ASSERT_NE(mark, nullptr);
        ids.push_back(wivObj_GetId(mark->GetPOI()));
    }
    ClearCalls();
    view->LoadMapPage();
    // The count is 1200 new placemarks and the hut from the set-up.
    ASSERT_TRUE(testsupport::WaitFor([&] { return Js("gvoPlanMap.markerCount()").toInt() == 1201; },
                                     kWaitMs));
    EXPECT_EQ(Calls().filter(QRegularExpression("^appAddPlacemark\\|")).size(), 0);
    // 1201 placemarks do not fit in one batch of a thousand, so two calls come, and each ends with
    // the total of 1201 and not with the size of its own batch.
    EXPECT_EQ(Calls().filter(QRegularExpression("^appAddPlacemarks\\|<record>\\|1201$")).size(), 2);
    // No placemark has an element at this stage, not even the hut, which was drawn as one when it
    // was alone in the plan.
    EXPECT_EQ(Count(".plan-placemark"), 0);
    EXPECT_EQ(Count(".leaflet-marker-icon"), 0);
    const QString picked = QString::number(ids[700]);
    // The 9 is the type number for placemarks in selections; routes use 11.
    Js("appSelectPlacemark(9, " + picked + ")");
    ASSERT_TRUE(testsupport::WaitFor([&] { return Count(".plan-placemark") == 1; }, kWaitMs));
    EXPECT_EQ(Js("document.querySelector('.plan-placemark').getAttribute('data-id')").toString(),
              picked);
    EXPECT_TRUE(Js("gvoPlanMap.marker(" + picked + ").dragging.enabled()").toBool());
    EXPECT_EQ(Js("gvoPlanMap.marker(" + picked + ").planName").toString(), "P700");
    // The picked placemark changes from a canvas mark to a marker but is counted once, so the
    // total stays.
    EXPECT_EQ(Js("gvoPlanMap.markerCount()").toInt(), 1201);
}

// Thousands of placemarks a metre apart are drawn as the tracker's map draws its placemarks:
// those whose marks would lie on each other are one cluster with their number (its tip says how
// many), a click on a cluster zooms in to its placemarks, and close enough each stands alone.
TEST_F(PlanMapView, OverlappingPlacemarksAreOneCluster) {
    constexpr int kPlaces = 3000;
    // With 60 to a row the 3000 placemarks fill 50 rows, a patch of about 49 by 59 metres that
    // lies some two kilometres north of the hut.
    for (int i = 0; i < kPlaces; ++i) {
        ASSERT_NE(AddPlacemarkAt(plan, "C" + std::to_string(i), nullptr,
                                 {2.0 + (i / 60) * 0.001, (i % 60) * 0.001}),
                  nullptr);
    }
    view->LoadMapPage();
    ASSERT_TRUE(testsupport::WaitFor(
        [&] { return Js("gvoPlanMap.markerCount()").toInt() == kPlaces + 1; }, kWaitMs));
    // This expression walks the map's layers and yields the one with the highest count above 1, or
    // null while nothing is clustered. It is pasted into several scripts below and searches afresh
    // each time, because zooming replaces the clusters.
    const char* largest =
        "(function () { var found = null; gvoPlanMap.map().eachLayer(function (l) {"
        "  if (l.gvoCount > 1 && (!found || l.gvoCount > found.gvoCount)) found = l; });"
        " return found; })()";
    // The whole plan in view: the placemarks on the canvas count too.
    Js("appFitAllObject()");
    // While no cluster exists the empty object stands in for null, and undefined > 1500 is false,
    // so the wait goes on instead of failing on a script error.
    ASSERT_TRUE(testsupport::WaitFor(
        [&] {
            return Js(QStringLiteral("(%1 || {}).gvoCount > %2").arg(largest).arg(kPlaces / 2))
                .toBool();
        },
        kWaitMs));
    // 3001 placemarks must shrink to fewer than 20 marks, which shows that the clusters replace
    // their members and are not drawn on top of them.
    EXPECT_LT(Js("gvoPlanMap.placemarkMarks()").toInt(), 20);
    const QVariantList cluster =
        Js(QStringLiteral("(function () { var c = %1; return c ? [c.gvoCount,"
                          " c.getTooltip().getContent().textContent] : []; })()")
               .arg(largest))
            .toList();
    ASSERT_EQ(cluster.size(), 2);
    EXPECT_EQ(cluster[1].toString(), QStringLiteral("%1 placemarks").arg(cluster[0].toInt()));

    // The zoom is read before the click, since the test knows only that it must grow and not by
    // how much.
    const int zoom = Js("gvoPlanMap.map().getZoom()").toInt();
    // (void: the page answers with no object of the map, which would be copied whole.)
    Js(QStringLiteral("void %1.fire('click')").arg(largest));
    ASSERT_TRUE(testsupport::WaitFor(
        [&] { return Js("gvoPlanMap.map().getZoom()").toInt() > zoom; }, kWaitMs));
    // The centre is the middle of the patch: its rows run from 2.000 to 2.049 km north and its
    // columns from 0 to 0.059 km east. Seventeen digits carry a double into the script without
    // loss.
    Js(QStringLiteral("void gvoPlanMap.map().setView([%1, %2], 18, {animate: false})")
           .arg(2.025 * kDegPerKm, 0, 'g', 17)
           .arg(0.03 * kDegPerKm, 0, 'g', 17));
    ASSERT_TRUE(testsupport::WaitFor([&] { return Js("gvoPlanMap.map().getZoom()").toInt() == 18; },
                                     kWaitMs));
    // At this zoom a metre is wide enough on the screen for neighbours to stand apart, so not one
    // layer may carry a count above 1.
    EXPECT_FALSE(Js("(function () { var clustered = false; gvoPlanMap.map().eachLayer("
                    " function (l) { if (l.gvoCount > 1) clustered = true; }); return clustered;"
                    " })()")
                     .toBool());
    // An empty map would also pass the check for clusters, so some marks have to be in view.
    EXPECT_GT(Js("gvoPlanMap.placemarkMarks()").toInt(), 1) << "placemarks shown on their own";
}

TEST_F(PlanMapView, ClickWithTheAddToolMakesAPlacemarkThroughTheDialog) {
    // The listener has to exist before the click, or the announcement would be missed.
    Announcements heard;
    int dialogs = 0;
    // The answer is set up before the map is clicked, because the command that comes back from the
    // page opens the dialog and waits in it.
    AnswerNextDialog<CPlacemarkPropDlg>(true, &dialogs);
    Js(QStringLiteral("document.getElementById('toolPlacemark').click()"));
    ClickMap(300, 200);
    ASSERT_TRUE(testsupport::WaitFor([&] { return Count(".plan-placemark") == 2; }, kWaitMs));
    EXPECT_EQ(dialogs, 1);
    // The hut and the new one; the new placemark is appended, so back() finds it.
    ASSERT_EQ(plan->GetPlacemarks().size(), 2u);
    EXPECT_EQ(plan->GetPlacemarks().back()->GetName(), u"My Placemark");
    // One click makes one change, announced with the POI that was added and not with the placemark
    // object that wraps it.
    ASSERT_EQ(heard.changes.size(), 1u);
    EXPECT_EQ(heard.changes[0].operation, kDBModPOIAdded);
    EXPECT_EQ(heard.changes[0].object,
              reinterpret_cast<wivObject_C*>(plan->GetPlacemarks().back()->GetPOI()));

    // Cancel makes nothing.
    AnswerNextDialog<CPlacemarkPropDlg>(false, &dialogs);
    Js(QStringLiteral("document.getElementById('toolPlacemark').click()"));
    ClickMap(200, 100);
    // The dialog counter runs on from the first half, so 2 means that the second dialog was shown
    // and cancelled. Nothing further is expected, so events are served for a moment to let a late
    // change show itself before the counts are compared.
    ASSERT_TRUE(testsupport::WaitFor([&] { return dialogs == 2; }, kWaitMs));
    testsupport::ServeEvents(200);
    EXPECT_EQ(plan->GetPlacemarks().size(), 2u);
    EXPECT_EQ(heard.changes.size(), 1u);
}

// The move has to arrive in the object in memory, in the distance along the route and in the
// database row, and each is checked on its own.
TEST_F(PlanMapView, DragMovesAndResnapsThePlacemark) {
    Announcements heard;
    const uint32_t id = wivObj_GetId(reinterpret_cast<wivObject_C*>(hut->GetPOI()));
    // The target lies 2 km along the equator and 50 metres north of it, near enough to the route
    // for the placemark to stay on it.
    const double lon = 2 * kDegPerKm, lat = 0.05 * kDegPerKm;
    // Setting a marker's position by script raises no drag event, so the end of the drag is fired
    // by hand; that event is what sends the command.
    Js(QStringLiteral("(function(){var m=gvoPlanMap.marker(%1);m.setLatLng([%2,%3]);"
                      "m.fire('dragend');})()")
           .arg(id)
           .arg(lat, 0, 'g', 17)
           .arg(lon, 0, 'g', 17));
    ASSERT_TRUE(testsupport::WaitFor([&] { return heard.changes.size() == 1; }, kWaitMs));
    EXPECT_EQ(heard.changes[0].operation, kDBModEdited);
    EXPECT_NEAR(wivPOI_GetGeoPos(hut->GetPOI()).lon, lon, 1e-9);
    EXPECT_EQ(hut->GetRoute(), route);
    // The distance is measured along the route, so the 50 metres sideways do not count and 2.0 km
    // is left.
    EXPECT_NEAR(hut->GetDistanceAlong(), 2.0, 0.01);
    // The query rounds to six decimals, hence a tolerance here that is wider than the one for the
    // object in memory.
    const std::string stored =
        Sql("SELECT round(fRealLong, 6) FROM POI WHERE fID = " + std::to_string(id) + ";");
    EXPECT_NEAR(std::stod(stored), lon, 1e-5);
}

// The clicks only sketch on the page; the route comes into the plan when the tool is finished and
// the dialog accepted.
TEST_F(PlanMapView, DrawnLineBecomesARoute) {
    Announcements heard;
    int dialogs = 0;
    AnswerNextDialog<CLinePropDlg>(true, &dialogs);
    Js(QStringLiteral("document.getElementById('toolLine').click()"));
    ClickMap(100, 100);
    ClickMap(200, 150);
    ClickMap(300, 120);
    Js(QStringLiteral("document.getElementById('toolFinish').click()"));
    // Two routes on the page means that the new one has made the whole way: from the page to the
    // plan and back as a drawn line.
    ASSERT_TRUE(testsupport::WaitFor([&] { return Count(".plan-route") == 2; }, kWaitMs));
    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(plan->GetRoutes().size(), 2u);
    CPlanRoute* drawn = plan->GetRoutes().back().get();
    EXPECT_EQ(drawn->GetName(), u"My Line");
    // Three clicks must give three points; a finishing step that repeated the last point would
    // show here as four.
    int points = 0;
    for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(drawn->GetLine()); wp;
         wp = wivWayPoint_GetNext(wp, -1)) {
        ++points;
    }
    EXPECT_EQ(points, 3);
    // The whole line is announced as one addition, not point by point.
    ASSERT_EQ(heard.changes.size(), 1u);
    EXPECT_EQ(heard.changes[0].operation, kDBModLineAdded);
}

TEST_F(PlanMapView, RemoveAsksAndCancelKeepsThePlacemark) {
    Announcements heard;
    // The id is taken now because the placemark is gone when the announcement is checked at the
    // end.
    const uint32_t id = wivObj_GetId(reinterpret_cast<wivObject_C*>(hut->GetPOI()));
    const QString command = QStringLiteral("cmd:userRemovePlacemark:{\"Id\":%1}").arg(id);
    // A single answer is queued. It is used up by the first command, and the same command sent
    // again then goes through to the removal.
    prompts.answers = {kXmbIdCancel};
    Send(command);
    ASSERT_TRUE(testsupport::WaitFor([&] { return prompts.messages.size() == 1; }, kWaitMs));
    EXPECT_EQ(prompts.messages[0], "Are you sure you want to remove this placemark?");
    EXPECT_EQ(plan->GetPlacemarks().size(), 1u);
    EXPECT_EQ(Count(".plan-placemark"), 1);
    Send(command);
    ASSERT_TRUE(testsupport::WaitFor([&] { return Count(".plan-placemark") == 0; }, kWaitMs));
    EXPECT_TRUE(plan->GetPlacemarks().empty());
    ASSERT_EQ(heard.changes.size(), 1u);
    // A removal is told by the id it had, since listeners can no longer ask the object for it.
    EXPECT_EQ(heard.changes[0].operation, kDBModPOIRemoved);
    EXPECT_EQ(heard.changes[0].deletedId, id);
}

// The order matters to the page: the placemarks must let go of the route while it is still there.
TEST_F(PlanMapView, RemovingTheRouteUpdatesItsPlacemarksFirst) {
    // Both the command and the expected call need the id, and the line cannot be asked for it
    // after the removal.
    const uint32_t lineId = wivObj_GetId(reinterpret_cast<wivObject_C*>(route->GetLine()));
    ClearCalls();
    Send(QStringLiteral("cmd:userRemoveLine:{\"Id\":%1}").arg(lineId));
    ASSERT_TRUE(testsupport::WaitFor([&] { return Count(".plan-route") == 0; }, kWaitMs));
    // The whole log is compared, so the order and the absence of further calls are checked
    // together. The hut loses its route, shown by false, but keeps finder number 3.
    EXPECT_EQ(Calls(), (QStringList{"appUpdatePlacemark|<record>|false|3",
                                    QStringLiteral("appRemoveRouteLine|%1").arg(lineId)}));
    EXPECT_EQ(hut->GetRoute(), nullptr);
}

// Events go out under the anonymous sender to look like those of another pane; the one sent under
// the view's own listener id must leave no trace in the log.
TEST_F(PlanMapView, EventsOfOtherPanesReachThePage) {
    ClearCalls();
    auto* poi = reinterpret_cast<wivObject_C*>(hut->GetPOI());
    auto* line = reinterpret_cast<wivObject_C*>(route->GetLine());
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtObjectSelect{poi, true});
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtTrackSelect{line, true});
    // The event takes longitude before latitude and the page's function wants latitude first, so
    // 121.25, 25.5 arrives as 25.50000000|121.25000000.
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtPositionChange{nullptr, 121.25, 25.5});
    // The view's own events do not come back to it.
    CEventTrigger::Instance().Fire(view->GetListenerId(), EvtPositionChange{nullptr, 1, 1});
    const QStringList expected = {
        QStringLiteral("appSelectPlacemark|9|%1").arg(wivObj_GetId(poi)),
        QStringLiteral("appSelectRouteLine|11|%1").arg(wivObj_GetId(line)),
        "onPosition|25.50000000|121.25000000"};
    // Three calls are awaited, and then some time is given for a fourth: an echo of the view's own
    // event would come late and break the comparison below.
    ASSERT_TRUE(testsupport::WaitFor([&] { return Calls().size() >= 3; }, kWaitMs));
    testsupport::ServeEvents(200);
    EXPECT_EQ(Calls(), expected);
}

// Hears the selections the view announces.
struct Selections {
    // The events are kept in the order of their arrival and with repeats, so a selection announced
    // twice makes the list too long.
    void OnObject(const EvtObjectSelect& e) { objects.push_back(e.object); }
    void OnTrack(const EvtTrackSelect& e) { lines.push_back(e.object); }
    std::vector<wivObject_C*> objects, lines;
    // The listener is declared after the lists. It therefore starts hearing once they exist and is
    // destroyed before them.
    CEventListener<&Selections::OnObject, &Selections::OnTrack> events{this};
};

// The selections travel through the browser and are waited for; the status text is set by commands
// handed straight to the view, so it can be read in the next line.
TEST_F(PlanMapView, ClicksSelectAndTheCursorShowsItsPosition) {
    Selections heard;
    auto* poi = reinterpret_cast<wivObject_C*>(hut->GetPOI());
    auto* line = reinterpret_cast<wivObject_C*>(route->GetLine());
    // The placemark is picked by the marker's own click handler and the route by the command text,
    // which covers both ways into the view.
    Js(QStringLiteral("gvoPlanMap.marker(%1).fire('click')").arg(wivObj_GetId(poi)));
    Send(QStringLiteral("cmd:userSelectObj:{\"Type\":11,\"Id\":%1}").arg(wivObj_GetId(line)));
    // The route's selection was sent last, so once it is here the placemark's must be in its list
    // too.
    ASSERT_TRUE(testsupport::WaitFor([&] { return heard.lines.size() == 1; }, kWaitMs));
    EXPECT_EQ(heard.objects, std::vector<wivObject_C*>{poi});
    EXPECT_EQ(heard.lines, std::vector<wivObject_C*>{line});

    // The status text follows the unit option, so it is fixed before the expected degrees, minutes
    // and seconds are compared.
    Opt_SetLatLongUnit(0);
    EXPECT_TRUE(view->DispatchPageCommand("cmd:mapMouseMove:{\"Lat\":25.5,\"Lng\":121.25}"));
    EXPECT_EQ(view->GetStatusText(),
              QString::fromUtf8("Latitude: 25\u00B030'0\"N \t Longitude: 121\u00B015'0\"E") +
                  QString(12, ' '));
    // The message reaches the status text with its tags unchanged and with the same twelve spaces
    // of padding as a location.
    EXPECT_TRUE(view->DispatchPageCommand("cmd:showDebugMessage:{\"message\":\"<b>hi</b>\"}"));
    EXPECT_EQ(view->GetStatusText(), "<b>hi</b>" + QString(12, ' '));
}

// Three commands but one change: the map starts as NormalMap, the first Satellite differs from it,
// and the second repeats what is already set.
TEST_F(PlanMapView, MapTypeChangeReloadsOnlyOnAChange) {
    ClearCalls();
    view->DispatchPageCommand("cmd:mapTypeChanged:{\"MapType\":\"NormalMap\"}");
    view->DispatchPageCommand("cmd:mapTypeChanged:{\"MapType\":\"Satellite\"}");
    view->DispatchPageCommand("cmd:mapTypeChanged:{\"MapType\":\"Satellite\"}");
    ASSERT_TRUE(testsupport::WaitFor([&] { return Calls().contains("appReload"); }, kWaitMs));
    // A second reload would come after the first, so some time passes before the calls are
    // counted.
    testsupport::ServeEvents(300);
    EXPECT_EQ(Calls().count("appReload"), 1);
    // The map type is set back to the normal map, so the choice of this test is not left in the
    // settings.
    view->DispatchPageCommand("cmd:mapTypeChanged:{\"MapType\":\"NormalMap\"}");
}

// The local tile sets of the settings the tracker keeps are layers of the planner's map: the one
// picked there is kept for the planner's map alone and shown on its next page.
TEST_F(PlanMapView, TheLocalTileSetsAreLayersOfThePlannersMap) {
    platform::InstallQtImageKit();
    // The folder's name is what the layer chooser shows, which is why the checks below look for
    // "Coast".
    tilesets::MakeTileFolder(tmp.File("Coast"), tilesets::ColouredTiles(3, 4, 3, 4, 3));
    const std::u16string coast = platform::FromUtf8(tmp.File("Coast"));
    Opt_SetMapTileSets({coast});
    // The page that is up was built without the tile set; a reload makes it read the list again.
    view->DispatchPageCommand("cmd:ReloadGoogleMapPage:{}");
    CWebBrowser2& browser = *view->GetBrowser();
    // One layer is the ordinary map and the other the local set, which comes after it.
    ASSERT_TRUE(testsupport::WaitFor([&] { return browsertest::LayerNames(browser).size() == 2; },
                                     kWaitMs));
    EXPECT_EQ(browsertest::LayerNames(browser).last(), "Coast");
    ASSERT_TRUE(browsertest::ChooseLayer(browser, "Coast"));
    ASSERT_TRUE(testsupport::WaitFor(
        [&] { return Opt_GetMapTileLayer(MapTileView::kPlanner) == coast; }, kWaitMs));
    // The two maps keep their choices apart: the planner's pick must leave the other map's entry
    // empty.
    EXPECT_EQ(Opt_GetMapTileLayer(MapTileView::kWebMap), u"");
    // The reload shows that the choice comes back from the settings and does not just live on in
    // the page that made it.
    view->DispatchPageCommand("cmd:ReloadGoogleMapPage:{}");
    ASSERT_TRUE(testsupport::WaitFor(
        [&] {
            return Js("gvoPlanMap.mapTypeName()").toString() ==
                   QString::fromStdString(MapTileSets::IdOf(coast));
        },
        kWaitMs));
    // Going back to the normal map is stored as an empty layer name, not as the name of a layer.
    view->DispatchPageCommand("cmd:mapTypeChanged:{\"MapType\":\"NormalMap\"}");
    EXPECT_EQ(Opt_GetMapTileLayer(MapTileView::kPlanner), u"");
    Opt_SetMapTileSets({});
}

// The layer chooser of the top right, folded or open, lies beside the tool bar's buttons at
// every width a planner's window gives its map, never over one.
TEST_F(PlanMapView, TheLayerChooserCoversNoButtonOfTheToolBar) {
    platform::InstallQtImageKit();
    tilesets::MakeTileFolder(tmp.File("Coast"), tilesets::ColouredTiles(3, 4, 3, 4, 3));
    // With a local set in the list the chooser has more than one layer to offer, and its box has
    // something to unfold.
    Opt_SetMapTileSets({platform::FromUtf8(tmp.File("Coast"))});
    view->DispatchPageCommand("cmd:ReloadGoogleMapPage:{}");
    CWebBrowser2& browser = *view->GetBrowser();
    ASSERT_TRUE(testsupport::WaitFor([&] { return browsertest::LayerNames(browser).size() == 2; },
                                     kWaitMs));
    // The names of the tool bar's shown controls that the chooser's box meets.
    const QString overlaps = QStringLiteral(
        "(function () { var c = document.querySelector('.leaflet-control-layers')"
        ".getBoundingClientRect(); var hit = [];"
        " document.querySelectorAll('#toolbar > *').forEach(function (b) {"
        "  var r = b.getBoundingClientRect(); if (r.width === 0) return;"
        "  if (r.left < c.right && c.left < r.right && r.top < c.bottom && c.top < r.bottom)"
        "   hit.push(b.id); }); return hit.join(' '); })()");
    // The widths run from the fixture's own 700 pixels to a wide window, since the tool bar and
    // the chooser share the space along the top.
    for (const int width : {700, 1024, 1600}) {
        SCOPED_TRACE(width);
        view->resize(width, 600);
        // The page takes up the new size some time after the window does. Measuring earlier would
        // compare boxes of the old width and pass or fail by chance.
        ASSERT_TRUE(testsupport::WaitFor(
            [&] { return Js("document.getElementById('map').clientWidth").toInt() == width; },
            kWaitMs));
        for (const bool open : {false, true}) {
            // The class is set or taken away by force through toggle's second argument, so the
            // state does not depend on where the mouse pointer happens to be.
            Js(QStringLiteral("document.querySelector('.leaflet-control-layers').classList"
                              ".toggle('leaflet-control-layers-expanded', %1)")
                   .arg(open ? "true" : "false"));
            // The script lists the ids it finds, so a failure names the buttons that are covered.
            // Boxes that merely touch do not count as overlapping, and controls of zero width are
            // skipped because they are not shown.
            EXPECT_EQ(Js(overlaps).toString(), QString()) << (open ? "open" : "folded");
        }
    }
    Opt_SetMapTileSets({});
}

// A route drawn straight between its points in the colours of their heights, chosen in the
// chooser by the name a user reads: the planner offers only what its routes have, the route's
// own colour gives way to the scale's, and "Plain colour" gives it back.
TEST_F(PlanMapView, RoutesColouredByTheirHeightsFromTheLayerChooser) {
    // The second route runs two kilometres north of the first and climbs 100 metres with each
    // kilometre: 100, 200, 300 and 400.
    CPlanRoute* climb = plan->AddNewRoute(false);
    climb->SetName(u"Climb");
    // The heights are collected as well as drawn, because the expected colour is worked out from
    // the same values by the scale itself and not written down here.
    std::vector<double> heights;
    for (int i = 0; i <= 3; ++i) {
        heights.push_back(100.0 + 100 * i);
        AddVertices(climb->GetLine(), {{2, static_cast<double>(i)}}, heights.back());
    }
    view->DispatchPageCommand("cmd:ReloadGoogleMapPage:{}");
    ASSERT_TRUE(testsupport::WaitFor([&] { return Count(".plan-route") == 2; }, kWaitMs));
    CWebBrowser2& browser = *view->GetBrowser();
    // The list is compared whole, so a colouring for which these routes have no data must not be
    // offered.
    EXPECT_EQ(browsertest::ColouringsOffered(browser),
              (QStringList{"Plain colour", "Height", "Slope"}));
    ASSERT_TRUE(browsertest::ChooseColouring(browser, QStringLiteral("Height")));
    ASSERT_TRUE(browsertest::WaitForColouring(browser, "height"));
    // The last step climbs to the highest point: the scale's top.
    const uint32_t top = TrackColourScale::Continuous(heights).ColourOf(400);
    // Coloured routes are drawn in runs, each a path with its own stroke; joining the strokes lets
    // one search tell whether the wanted colour is among them.
    const QString strokes = QStringLiteral(
        "Array.from(document.querySelectorAll('path.gvo-colour-run')).map(function (p) {"
        " return p.getAttribute('stroke'); }).join(' ')");
    // Eight characters hold the hash, six digits and the closing zero. The padding to six digits
    // matters, as a colour with a small red part would otherwise come out too short to match.
    char topText[8];
    std::snprintf(topText, sizeof topText, "#%06x", top);
    EXPECT_TRUE(testsupport::WaitFor(
        [&] { return Js(strokes).toString().contains(QLatin1String(topText)); }, kWaitMs))
        << Js(strokes).toString().toStdString() << " without " << topText;
    EXPECT_TRUE(Js(QStringLiteral("!!document.querySelector('.gvo-colour-legend')")).toBool());
    // The page tells its choice through a command, so the stored text changes a little later than
    // the drawing. It is searched and not compared, as it may hold more than the colouring.
    ASSERT_TRUE(testsupport::WaitFor(
        [] {
            return Opt_GetMapOverlays(MapTileView::kPlanner).find(u"colour=height") !=
                   std::u16string::npos;
        },
        kWaitMs));

    // Both the coloured runs and the legend have to go; a legend left over would explain colours
    // that are no longer on the map.
    ASSERT_TRUE(browsertest::ChooseColouring(browser, QStringLiteral("Plain colour")));
    EXPECT_TRUE(testsupport::WaitFor(
        [&] { return Count("path.gvo-colour-run") == 0 && Count(".gvo-colour-legend") == 0; },
        kWaitMs));
}

// Each command is wrong in one way, and the state is compared after all of them. A command that
// slipped through would show as an announcement, a question, or a changed count or position.
TEST_F(PlanMapView, BadCommandsChangeNothing) {
    Announcements heard;
    const uint32_t poiId = wivObj_GetId(reinterpret_cast<wivObject_C*>(hut->GetPOI()));
    const uint32_t lineId = wivObj_GetId(reinterpret_cast<wivObject_C*>(route->GetLine()));
    // A million points of 17 characters and a comma each make a command of about 18 million
    // characters. Every point is valid by itself, so it is the amount alone that has to be
    // refused.
    std::string million = "[";
    for (int i = 0; i < 1000000; ++i)
        million += i ? ",{\"Lat\":1,\"Lng\":1}" : "{\"Lat\":1,\"Lng\":1}";
    million += "]";
    // The ids are real ones where the fault lies elsewhere: an id given as text, an id of the
    // other kind of object, a latitude out of range, a point without its longitude, a prefix in
    // capitals, a record cut off in the middle. So none is turned down merely because its object
    // is unknown.
    const QStringList commands = {
        "cmd:userMovePlacemark:{\"Id\":\"" + QString::number(poiId) + "\",\"Lat\":1,\"Lng\":1}",
        "cmd:userMovePlacemark:{\"Id\":" + QString::number(poiId) + ",\"Lat\":1e308,\"Lng\":1}",
        "cmd:userMovePlacemark:{\"Id\":" + QString::number(lineId) + ",\"Lat\":1,\"Lng\":1}",
        "cmd:userMovePlacemark:{\"Id\":99999,\"Lat\":1,\"Lng\":1}",
        "cmd:userUpdateLine:{\"Id\":" + QString::number(poiId) + ",\"PntAry\":[]}",
        "cmd:userUpdateLine:{\"Id\":" + QString::number(lineId) + ",\"PntAry\":\"x\"}",
        "cmd:userUpdateLine:{\"Id\":" + QString::number(lineId) + ",\"PntAry\":[{\"Lat\":1}, 5]}",
        "cmd:userUpdateLine:{\"Id\":" + QString::number(lineId) +
            ",\"PntAry\":" + QString::fromStdString(million) + "}",
        "cmd:userAddLine:{\"PntAry\":[{\"Lat\":\"a\",\"Lng\":1}]}",
        "cmd:userAddPlacemark:{\"Lat\":1e308,\"Lng\":0}",
        "cmd:userEditLine:{}",
        "cmd:userRemoveLine:[1,2]",
        "cmd:userSelectObj:{\"Type\":9}",
        "cmd:userAddRoute:{\"PntAry\":[],\"WayPointAry\":{}}",
        "cmd:noSuchCommand:{}",
        "CMD:userRemovePlacemark:{\"Id\":" + QString::number(poiId) + "}",
        "cmd:userRemovePlacemark:{\"Id\":",
    };
    // The commands go straight to the view and not through the page, so their effects can be
    // checked directly after the loop.
    for (const QString& command : commands) view->DispatchPageCommand(command);
    EXPECT_TRUE(heard.changes.empty());
    // Two of the commands name the removal of the hut, one with a wrong prefix and one broken off,
    // and neither may even get as far as asking.
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(plan->GetPlacemarks().size(), 1u);
    EXPECT_EQ(plan->GetRoutes().size(), 1u);
    // The hut is still one kilometre along its route, so no move command has reached it.
    EXPECT_NEAR(hut->GetDistanceAlong(), 1.0, 0.01);
    int points = 0;
    for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(route->GetLine()); wp;
         wp = wivWayPoint_GetNext(wp, -1)) {
        ++points;
    }
    // The route was made with a length of 3, which gives the points 0 to 3, four in all.
    EXPECT_EQ(points, 4);

    // Without an active plan the add commands make nothing and ask nothing.
    g_curPlan = nullptr;
    // These two commands are well formed and no dialog answer is prepared: a dialog opened by
    // mistake would wait here for a click that never comes.
    view->DispatchPageCommand("cmd:userAddPlacemark:{\"Lat\":1,\"Lng\":1}");
    view->DispatchPageCommand("cmd:userAddLine:{\"PntAry\":[{\"Lat\":1,\"Lng\":1}]}");
    EXPECT_TRUE(heard.changes.empty());
}

// PntAry is the path along the roads and WayPointAry the places the user set. The route keeps them
// as two lines, and the test counts the points of each.
TEST_F(PlanMapView, RoadFollowingRoutesAreMadeAndReshapedByTheirCommands) {
    Announcements heard;
    int dialogs = 0;
    AnswerNextDialog<CLinePropDlg>(true, &dialogs);
    view->DispatchPageCommand(
        "cmd:userAddRoute:{\"PntAry\":[{\"Lat\":0,\"Lng\":0},{\"Lat\":0.01,\"Lng\":0.005},"
        "{\"Lat\":0.02,\"Lng\":0.01}],\"WayPointAry\":[{\"Lat\":0,\"Lng\":0},"
        "{\"Lat\":0.02,\"Lng\":0.01}]}");
    // The command returns after the dialog is closed, so the counter and the plan can be read
    // without waiting.
    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(plan->GetRoutes().size(), 2u);
    CPlanRoute* road = plan->GetRoutes().back().get();
    EXPECT_TRUE(road->IsAlongRoad());
    EXPECT_EQ(road->GetName(), u"My Route");
    wivLine_C* along = nullptr;
    ASSERT_TRUE(road->GetAlongRoadLine(&along));
    // The walk along the waypoints is the one way used here to get a line's length in points, and
    // an empty line gives 0.
    const auto count = [](wivLine_C* line) {
        int n = 0;
        for (auto* wp = wivLine_GetFirstWayPoint(line); wp; wp = wivWayPoint_GetNext(wp, -1)) ++n;
        return n;
    };
    // Two waypoints go into the route's own line and three path points into the line along the
    // road; counts the other way round would mean that the arrays were swapped.
    EXPECT_EQ(count(road->GetLine()), 2);
    EXPECT_EQ(count(along), 3);
    // The calls are looked up after this wait, since the page draws the new route some time after
    // the plan has it.
    ASSERT_TRUE(testsupport::WaitFor([&] { return Count(".plan-route") == 2; }, kWaitMs));
    const QString id =
        QString::number(wivObj_GetId(reinterpret_cast<wivObject_C*>(road->GetLine())));
    // A route along roads tells its legs without a road: none here.
    EXPECT_TRUE(Calls().contains("appAddRouteLine|<record>||true|<record>|[]"))
        << Calls().join('\n').toStdString();

    // Both lines are replaced as a whole. An empty WayPointAry is accepted and leaves no
    // waypoints, while the path shrinks from three points to two.
    view->DispatchPageCommand("cmd:userUpdateRoute:{\"Id\":" + id +
                              ",\"PntAry\":[{\"Lat\":0,\"Lng\":0},{\"Lat\":0.01,\"Lng\":0}],"
                              "\"WayPointAry\":[]}");
    EXPECT_EQ(count(road->GetLine()), 0);
    // The pointer taken before the update is used again: the update refills the same line object
    // instead of making another.
    EXPECT_EQ(count(along), 2);
    // One announcement for the making and one for the reshaping, although each touches two lines.
    ASSERT_EQ(heard.changes.size(), 2u);
    EXPECT_EQ(heard.changes[0].operation, kDBModLineAdded);
    EXPECT_EQ(heard.changes[1].operation, kDBModEdited);
}

// Each command opens one dialog and returns once it is closed, so an answer is prepared anew
// before every call.
TEST_F(PlanMapView, EditCommandsOpenTheDialogsAndApplyWhatTheyReturn) {
    Announcements heard;
    int dialogs = 0;
    const QString poiId =
        QString::number(wivObj_GetId(reinterpret_cast<wivObject_C*>(hut->GetPOI())));
    const QString lineId =
        QString::number(wivObj_GetId(reinterpret_cast<wivObject_C*>(route->GetLine())));
    AnswerNextDialog<CPlacemarkPropDlg>(true, &dialogs);
    EXPECT_TRUE(view->DispatchPageCommand("cmd:userEditPlacemark:{\"Id\":" + poiId + "}"));
    // Cancelled, the command still counts as handled and returns true; the difference shows in the
    // announcements alone.
    AnswerNextDialog<CLinePropDlg>(false, &dialogs);
    EXPECT_TRUE(view->DispatchPageCommand("cmd:userEditLine:{\"Id\":" + lineId + "}"));
    AnswerNextDialog<CLinePropDlg>(true, &dialogs);
    EXPECT_TRUE(view->DispatchPageCommand("cmd:userEditLine:{\"Id\":" + lineId + "}"));
    EXPECT_EQ(dialogs, 3);
    // The placemark keeps what it had: the dialog was accepted as it opened.
    EXPECT_EQ(hut->GetFinderNum(), 3);
    EXPECT_EQ(hut->GetRoute(), route);
    // Three dialogs but two changes: the cancelled one is missing, and the route's entry comes
    // from the second time its dialog was opened.
    ASSERT_EQ(heard.changes.size(), 2u);
    EXPECT_EQ(heard.changes[0].object, reinterpret_cast<wivObject_C*>(hut->GetPOI()));
    EXPECT_EQ(heard.changes[1].object, reinterpret_cast<wivObject_C*>(route->GetLine()));

    // A placemark put on a line proposes that line's route.
    CPlanRoute* proposed = nullptr;
    // The proposed route is read inside the handler, while the dialog still exists, and copied out
    // for the check afterwards.
    testsupport::WhenModal<CPlacemarkPropDlg>([&](CPlacemarkPropDlg& dialog) {
        dialog.findChild<QAbstractButton*>("ok")->click();
        proposed = dialog.GetData().route;
    });
    // OnLine carries the id of the line that was clicked, not of the route; the view has to find
    // the route that owns it.
    view->DispatchPageCommand(
        "cmd:userAddPlacemark:{\"Lat\":0.001,\"Lng\":0.002,\"OnLine\":" + lineId + "}");
    EXPECT_EQ(proposed, route);
    // The proposal was accepted unchanged, so the new placemark must end up on that route in the
    // plan too.
    EXPECT_EQ(plan->GetPlacemarks().back()->GetRoute(), route);
}

TEST_F(PlanMapView, NamesAreShownAsTyped) {
    // The name holds what could break out on its way to the page: a closing script tag, an image
    // with a handler, and U+2028, which older script engines take for the end of a line within a
    // string.
    const std::u16string name = u"</script><img src=x onerror=alert(1)>\u2028x";
    hut->SetName(name);
    // The name was set on the object directly, so the edit is announced by hand to make the view
    // send the placemark again.
    CEventTrigger::Instance().Fire(
        kAnonymousSender,
        EvtDBModified{kDBModEdited, reinterpret_cast<wivObject_C*>(hut->GetPOI())});
    const uint32_t id = wivObj_GetId(reinterpret_cast<wivObject_C*>(hut->GetPOI()));
    // The marker is tested before its name is read, as it may be missing for a moment while the
    // page replaces it.
    ASSERT_TRUE(testsupport::WaitFor(
        [&] {
            return Js(QStringLiteral("gvoPlanMap.marker(%1) && gvoPlanMap.marker(%1).planName")
                          .arg(id))
                       .toString() == QString::fromStdU16String(name);
        },
        kWaitMs));
    // An image element with this source would mean that the name had been read as markup instead
    // of being shown as text.
    EXPECT_EQ(Count("img[src=\"x\"]"), 0);
}

TEST_F(PlanMapView, WithoutAProjectThePaneIsBlankAndANewProjectIsDrawn) {
    QWebEnginePage* page = view->GetBrowser()->GetDocument();
    // The current plan is cleared before the plans and the project go, so nothing that still looks
    // at it finds a plan that is no longer there. The event comes last, when the view can already
    // see that no project is open.
    g_curPlan = nullptr;
    plans.clear();
    mgr.CloseActiveProject();
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtProjectChange{});
    ASSERT_TRUE(testsupport::WaitFor(
        [&] { return page->url() == QUrl(QStringLiteral("about:blank")); }, kWaitMs));
    // Another language shows no map either while no project is open.
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtLanguageChange{});
    // The address is expected to stay as it is, which cannot be waited for; the page gets some
    // time to change wrongly instead.
    testsupport::ServeEvents(300);
    EXPECT_EQ(page->url(), QUrl(QStringLiteral("about:blank")));

    // The name is a variable of its own because the call takes it and the result code as objects
    // it can work on.
    std::u16string name = kPlannerProjectName;
    int32_t result = -1;
    ASSERT_NE(mgr.CreateNewProject(name, result), nullptr);
    // The new plan is made current and filled before the event, since the view draws what it finds
    // at that moment.
    g_curPlan = NewPlan("Next");
    AddPlacemarkAt(g_curPlan, "Inn", nullptr, {1, 1});
    AddPlacemarkAt(g_curPlan, "Bay", nullptr, {2, 2});
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtProjectChange{});
    ASSERT_TRUE(testsupport::WaitFor([&] { return Count(".plan-placemark") == 2; }, kWaitMs));
    EXPECT_TRUE(page->url().fileName().startsWith("plannerMain_Pellamoor"));
    // The first project's route must not come back with the new page.
    EXPECT_EQ(Count(".plan-route"), 0);
}

// The first case differs from the others by its page, while Korean and English share one page and
// can be told apart only by the string table that it loads.
TEST_F(PlanMapView, LanguageChangeShowsTheLanguagesPageAndTable) {
    struct Case {
        uint16_t language;
        const char* page;
        const char* table;
    };
    const Case cases[] = {
        {2052, "plannerMain_Pellamoor_CN.htm", "SimplifiedChinese.js"},
        {1042, "plannerMain_Pellamoor.htm", "Korean.js"},
        {1033, "plannerMain_Pellamoor.htm", "EN.js"},
    };
    QWebEnginePage* page = view->GetBrowser()->GetDocument();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The option is changed before the event, because the event itself carries no language and
        // the view has to look it up.
        Opt_SetDisplayLanguage(c.language);
        CEventTrigger::Instance().Fire(kAnonymousSender, EvtLanguageChange{});
        // A page loaded anew holds the new language's string table alone.
        const QString tables = QStringLiteral(
            "Array.prototype.map.call(document.querySelectorAll('script[src*=\"/stbl/\"]'),"
            "function(s){return s.src.split('/').pop();}).join()");
        // The address, the table and the drawn objects are awaited together, as they become right
        // at different times. The table names are joined, so an old table left beside the new one
        // gives two names and never matches.
        ASSERT_TRUE(testsupport::WaitFor(
            [&] {
                return page->url().fileName() == c.page && Js(tables).toString() == c.table &&
                       Count(".plan-placemark") == 1 && Count(".plan-route") == 1;
            },
            kWaitMs))
            << page->url().fileName().toStdString() << " " << Js(tables).toString().toStdString();
    }
}

// Changing the plan is lighter than changing the project or the language: the page clears its
// objects and draws the others without being loaded again.
TEST_F(PlanMapView, AnotherActivePlanReplacesTheDrawnObjects) {
    const QUrl shown = view->GetBrowser()->GetDocument()->url();
    CPlanProject* other = NewPlan("Other");
    AddPlacemarkAt(other, "Inn", nullptr, {1, 1});
    AddPlacemarkAt(other, "Bay", nullptr, {2, 2});
    // The log starts empty here, so that the first call in it is the first answer to the change of
    // plan.
    ClearCalls();
    g_curPlan = other;
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtActivePlanChange{});
    // Both counts are needed: the two new placemarks could be there while the old route has not
    // gone yet.
    ASSERT_TRUE(testsupport::WaitFor(
        [&] { return Count(".plan-placemark") == 2 && Count(".plan-route") == 0; }, kWaitMs));
    // The page stays and only draws again.
    EXPECT_EQ(Calls().first(), "appReload");
    // The same address and a log that survived the change both show that no new page was loaded.
    EXPECT_EQ(view->GetBrowser()->GetDocument()->url(), shown);

    // Back to the first plan.
    g_curPlan = plan;
    // Returning checks that the first plan's objects were only taken off the page and not out of
    // the plan.
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtActivePlanChange{});
    ASSERT_TRUE(testsupport::WaitFor(
        [&] { return Count(".plan-placemark") == 1 && Count(".plan-route") == 1; }, kWaitMs));
}

}  // namespace
}  // namespace plannertest
