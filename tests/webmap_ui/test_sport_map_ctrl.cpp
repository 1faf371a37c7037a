// The sport map control in a real web engine page: an activity's page written to the project's
// folder, later activities as data without a new file, zooms passed to the other sport maps and
// the area map, the chart's marker range on the page, the sport bus's events, the globe view
// and the pointer readout, the China map's pages, and what bad input must not do.
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/localized_strings.h"
#include "app/main_wnd_link.h"
#include "app/options_store.h"
#include "app/program_resources.h"
#include "app/resource_ids.h"
#include "app/view_events.h"
#include "platform/image/qt_image_kit.h"
#include "platform/settings_files.h"
#include "platform/utf16.h"
#include "store/projects/project_manager.h"
#include "store/values/china_grid.h"
#include "store/values/unit_formatter.h"
#include "tests/store/export_fixture.h"
#include "tests/webmap/sport_log_fake.h"
#include "tests/webmap/tile_set_fixtures.h"
#include "tests/webmap_ui/browser_test_util.h"
#include "tests/webmap_ui/trip_project.h"
#include "webmap/map_viewport.h"
#include "webmap/marker_range_text.h"
#include "webmap/sport_map_globe_view.h"
#include "webmap/tiles/map_tile_sets.h"
#include "webmap/tiles/ui/map_tiles_change.h"
#include "webmap/track_colours.h"
#include "webmap/ui/google_map_html_ctrl.h"

namespace {

namespace fs = std::filesystem;
using browsertest::Eval;
using browsertest::kWaitMs;
using exporttest::NoMapPos;
using exporttest::Pos;
using mappagetest::SportLog;
using testsupport::WaitFor;

// A chart whose markers span the given figures.
class Chart : public MapMarkerRange_A {
  public:
    bool GetMarkerRangeInfo(MarkerRangeInfo_S& info) override {
        info = range;
        return valid;
    }
    MarkerRangeInfo_S range;
    bool valid = true;
};

// The main window as far as the pointer readout needs it: a status bar with the location pane.
class MainWindow : public QMainWindow, public MainWndLink_A {
  public:
    MainWindow() {
        location = new QLabel(QStringLiteral("Location Info"));
        location->setObjectName(QString::number(kPaneLocationInfo));
        statusBar()->addPermanentWidget(location);
        SetMainWndLink(this);
    }
    ~MainWindow() override { SetMainWndLink(nullptr); }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    QLabel* location;
};

class GlobeView : public SportMapGlobeView_A {
  public:
    GlobeView() { SetSportMapGlobeView(this); }
    ~GlobeView() override { SetSportMapGlobeView(nullptr); }
    void ViewInGoogleEarth() override { seen.push_back("viewer"); }
    void SetGraphGlobeView(bool globe) override { seen.push_back(globe ? "globe" : "map"); }
    std::vector<std::string> seen;
};

// What a listener of the program bus heard of zoom requests.
class AreaMap {
  public:
    std::vector<std::string> zooms;

  private:
    void OnZoomTo(const EvtZoomTo& zoom) {
        zooms.push_back(QStringLiteral("%1 %2 %3")
                            .arg(zoom.zoomLevel)
                            .arg(zoom.latitude)
                            .arg(zoom.longitude)
                            .toStdString());
    }
    CEventListener<&AreaMap::OnZoomTo> m_events{this};
};

// Records every call of the page's functions, with its arguments, in window.gvoCalls.
const char kCallLog[] = R"(
(function () {
  window.gvoCalls = [];
  ['appReload', 'appReloadData', 'appGenerateData', 'wndZoomTo', 'onPosition', 'onEditLine',
   'onUpdateMarker'].forEach(function (name) {
    var f = window[name];
    if (typeof f !== 'function') return;
    window[name] = function () {
      window.gvoCalls.push([name].concat(Array.prototype.slice.call(arguments)).join('|'));
      return f.apply(this, arguments);
    };
  });
})();
)";

// A control with what its page sent.
struct Map {
    std::unique_ptr<CGoogleMapHtmlCtrl> ctrl = std::make_unique<CGoogleMapHtmlCtrl>();
    QStringList commands;
};

class SportMapCtrl : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::UseSettingsFiles(tmp.File("settings.db"), "");
        SetProgramResourceFolder(std::string(getenv("GTS_BINARY_DIR")) + "/resources");
        Opt_SetMapTileUrl(u"");
        Opt_SetUseChinaGoogleMap(false);
        Opt_SetDistanceUnit(0);
        SetDesiredUILanguage(kNeutralUILanguage);
        ReloadStringTables();
        SetSportLogLink(&log);

        const webmaptest::TripProject trip = webmaptest::MakeTripProject(tmp);
        ASSERT_NE(trip.db, nullptr);
        db = trip.db;
        placeType = trip.placeType;
        lineType = trip.lineType;
        // The ride passes the hut, which its track links; the spring lies in its box. The run is
        // far away.
        ridge = MakeLine(u"Ridge", {{8.49, 46.99}, {8.5, 47.02}, {8.52, 47.0}});
        hut = wivPOI_Create(db, u"Hut", placeType, NoMapPos(), Pos(8.5, 47.02, 0), nullptr, 0);
        wivVP_CreateAtWayPoint(db->GetStore(), u"Hut", lineType, ridge, hut,
                               wivLine_GetFirstWayPoint(ridge));
        spring =
            wivPOI_Create(db, u"Spring", placeType, NoMapPos(), Pos(8.51, 47.01, 0), nullptr, 0);
        lake = MakeLine(u"Lake", {{9.0, 46.0}, {9.1, 46.1}});
        ride = log.AddActivity(ridge);
        log.types[ride] = 0;
        run = log.AddActivity(lake);
        log.types[run] = 1;

        window.resize(900, 400);
        layout = new QHBoxLayout(&window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void TearDown() override {
        maps.clear();
        CProjectMgr::g_PrjMgr().CloseActiveProject();
        SetSportLogLink(nullptr);
        platform::UseSettingsFiles("", "");
        SetProgramResourceFolder("");
        ReloadStringTables();
    }

    wivLine_C* MakeLine(const char16_t* name,
                        const std::vector<std::pair<double, double>>& points) {
        wivLine_C* line = wivLine_Create(db, name, lineType, nullptr, nullptr);
        wivWayPoint_C* after = nullptr;
        int order = 0;
        for (const auto& p : points) {
            wivNewWayPoint wp{line, NoMapPos(), Pos(p.first, p.second, 0)};
            wp.order = order++;
            after = wivWayPoint_Create(db, wp, after);
        }
        wivLine_ComputeLevels(line);
        return line;
    }

    // A control created in the window the way the owners do.
    Map& AddMap(bool create = true) {
        maps.push_back(std::make_unique<Map>());
        Map& map = *maps.back();
        QWebEngineScript script;
        script.setName(QStringLiteral("call log"));
        script.setSourceCode(QString::fromLatin1(kCallLog));
        script.setInjectionPoint(QWebEngineScript::DocumentReady);
        script.setWorldId(QWebEngineScript::MainWorld);
        map.ctrl->GetDocument()->scripts().insert(script);
        QObject::connect(map.ctrl.get(), &CWebBrowser2::pageCommand, map.ctrl.get(),
                         [&map](const QString& text) { map.commands << text; });
        if (create) Create(map);
        return map;
    }

    void Create(Map& map) {
        map.ctrl->Create(&window);
        layout->addWidget(map.ctrl.get());
    }

    static QVariant Js(Map& map, const QString& script) { return Eval(*map.ctrl, script); }
    static QStringList Calls(Map& map) {
        return Js(map, QStringLiteral("window.gvoCalls || []")).toStringList();
    }

    // The page has loaded and drawn its map, and told the control so.
    static bool WaitForMap(Map& map) {
        return WaitFor(
            [&] {
                return map.ctrl->GetLastUrl().contains(QLatin1String("GMapV3CtrlTmpFile")) &&
                       map.commands.contains(QStringLiteral("cmd:onAfterInitGData"));
            },
            kWaitMs);
    }

    std::string Folder() { return writertest::U8(CProjectMgr::g_PrjMgr().GetActiveProjectPath()); }

    std::vector<std::string> PageFiles() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Folder())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("GMapV3CtrlTmpFile", 0) == 0) names.push_back(name);
        }
        return names;
    }

    static QString LineShown(uint32_t id) {
        return QStringLiteral("!!gvoMapView.line(%1)").arg(id);
    }

    template <class Event>
    static void Fire(const Event& event) {
        GetSportEventTrigger().Fire(kAnonymousSender, event);
    }

    QApplication* app = testsupport::QtApp();
    testsupport::TempFolder tmp;
    SportLog log;
    wivProjectDB* db = nullptr;
    wivType_C* placeType = nullptr;
    wivType_C* lineType = nullptr;
    wivLine_C* ridge = nullptr;
    wivLine_C* lake = nullptr;
    wivPOI_C* hut = nullptr;
    wivPOI_C* spring = nullptr;
    CSportTrack* ride = nullptr;
    CSportTrack* run = nullptr;
    QWidget window;
    QHBoxLayout* layout = nullptr;
    std::vector<std::unique_ptr<Map>> maps;
};

TEST_F(SportMapCtrl, AnActivityShowsItsTrackAndTheNextComesAsData) {
    Map& map = AddMap();
    map.ctrl->ShowSportObj(ride, nullptr);
    ASSERT_TRUE(WaitForMap(map));
    const std::vector<std::string> files = PageFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(map.ctrl->GetLastUrl().endsWith(QString::fromStdString(files[0])));
    EXPECT_TRUE(Js(map, LineShown(ridge->m_id)).toBool());
    EXPECT_EQ(Js(map, QStringLiteral("gvoMapView.marker(%1).getElement().title").arg(hut->m_id))
                  .toString(),
              "Hut");
    // The linked placemark only, not the one that merely lies in the box.
    EXPECT_FALSE(Js(map, QStringLiteral("!!gvoMapView.marker(%1)").arg(spring->m_id)).toBool());
    // The map fits the track.
    EXPECT_TRUE(Js(map, "gvoMapView.map().getBounds().contains(gvoMapView.line(" +
                            QString::number(ridge->m_id) + ").getBounds())")
                    .toBool());
    EXPECT_GE(Js(map, "gvoMapView.map().getZoom()").toInt(), 10);
    // The position marker wears the ride's picture.
    const SportEvtCursorPosition at{47.0, 8.5};
    Fire(at);
    ASSERT_TRUE(WaitFor([&] { return Js(map, "!!gvoMapView.position()").toBool(); }, kWaitMs));
    EXPECT_TRUE(Js(map, "gvoMapView.position().getElement().src")
                    .toString()
                    .endsWith("web/js/imgctrl/images/POI_cycling.png"));
    // The picture loads after the marker is made.
    EXPECT_TRUE(WaitFor(
        [&] {
            return Js(map,
                      "gvoMapView.position().getElement().complete && "
                      "gvoMapView.position().getElement().naturalWidth == 48")
                .toBool();
        },
        kWaitMs));

    // The run: no new file, the page asks for its data and shows the new track.
    map.commands.clear();
    map.ctrl->ShowSportObj(run, nullptr);
    ASSERT_TRUE(WaitFor([&] { return Js(map, LineShown(lake->m_id)).toBool(); }, kWaitMs));
    EXPECT_EQ(PageFiles(), files);
    EXPECT_EQ(map.commands, QStringList{"cmd:GenerateData"});
    EXPECT_FALSE(Js(map, LineShown(ridge->m_id)).toBool());
    EXPECT_FALSE(Js(map, QStringLiteral("!!gvoMapView.marker(%1)").arg(hut->m_id)).toBool());
    EXPECT_TRUE(
        Js(map, "gvoMapView.position().getElement().src").toString().endsWith("POI_runing.png"));
    const QStringList calls = Calls(map);
    ASSERT_GE(calls.size(), 3);
    EXPECT_EQ(calls[calls.size() - 3], "appReloadData");
    EXPECT_TRUE(calls[calls.size() - 2].startsWith("appGenerateData|"));
    EXPECT_EQ(calls.last(), "wndZoomTo|46.05000000|9.05000000|" +
                                QString::number(MapViewport_FitLevel(
                                    9.0, 9.1, 46.0, 46.1, map.ctrl->width(), map.ctrl->height())));
    ASSERT_TRUE(WaitFor(
        [&] {
            return Js(map, "gvoMapView.map().getCenter().lat.toFixed(2)").toString() == "46.05";
        },
        kWaitMs));

    // The page's own ask for the empty map: no activity, placemarks and tracks gone.
    map.ctrl->DispatchPageCmd(QStringLiteral("cmd:ReloadGoogleMapPage"), nullptr);
    ASSERT_TRUE(WaitFor([&] { return !Js(map, LineShown(lake->m_id)).toBool(); }, kWaitMs));
    EXPECT_EQ(Calls(map).last(), "wndZoomTo|45.00000000|10.00000000|2");
    EXPECT_EQ(PageFiles(), files);
}

// An indoor ride has no positions: its page draws no line, nowhere at all, and says it has
// none; a ride with positions, taken as data, takes the note away, and the indoor ride as data
// brings it back, the view at the page's default rather than at 0,0.
TEST_F(SportMapCtrl, AnActivityWithoutPositionsSaysItHasNone) {
    wivLine_C* trainer = MakeLine(
        u"Trainer",
        {{kGeoNoValue, kGeoNoValue}, {kGeoNoValue, kGeoNoValue}, {kGeoNoValue, kGeoNoValue}});
    ASSERT_EQ(wivLine_CountWayPoints(trainer), 3);
    CSportTrack* indoor = log.AddActivity(trainer);
    log.types[indoor] = 0;
    const QString note =
        QStringLiteral("(document.querySelector('.gmv-no-positions') || {}).textContent || ''");
    const QString lines = QStringLiteral(
        "(function () { var n = 0; gvoMapView.map().eachLayer(function (layer) {"
        " if (layer instanceof L.Polyline) ++n; }); return n; })()");
    const QString said = QStringLiteral("This activity has no positions: no map shows it.");
    Map& map = AddMap();
    map.ctrl->ShowSportObj(indoor, nullptr);
    ASSERT_TRUE(WaitForMap(map));
    EXPECT_EQ(Js(map, note).toString(), said);
    EXPECT_EQ(Js(map, lines).toInt(), 0);
    EXPECT_EQ(Js(map, "gvoMapView.map().getCenter().lat.toFixed(0)").toString(), "45");

    map.ctrl->ShowSportObj(ride, nullptr);
    ASSERT_TRUE(WaitFor([&] { return Js(map, LineShown(ridge->m_id)).toBool(); }, kWaitMs));
    EXPECT_EQ(Js(map, note).toString(), "");

    map.ctrl->ShowSportObj(indoor, nullptr);
    ASSERT_TRUE(WaitFor([&] { return Js(map, note).toString() == said; }, kWaitMs));
    EXPECT_EQ(Js(map, lines).toInt(), 0);
    ASSERT_TRUE(WaitFor(
        [&] {
            const QStringList calls = Calls(map);
            return !calls.isEmpty() && calls.last() == "wndZoomTo|45.00000000|10.00000000|2";
        },
        kWaitMs));
}

TEST_F(SportMapCtrl, ZoomsOfAPageReachTheOtherSportMapsAndTheAreaMap) {
    Map& sender = AddMap();
    Map& follower = AddMap();
    Map& loner = AddMap();
    sender.ctrl->m_bZoomSync = true;
    follower.ctrl->m_bZoomSync = true;
    // Two controls take their page files from one counter.
    for (Map* map : {&sender, &follower, &loner}) {
        map->ctrl->ShowSportObj(ride, nullptr);
        ASSERT_TRUE(WaitForMap(*map));
    }
    const auto number = [](Map& map) {
        return map.ctrl->GetLastUrl()
            .section(QStringLiteral("GMapV3CtrlTmpFile"), 1)
            .left(1)
            .toInt();
    };
    EXPECT_EQ(number(follower), (number(sender) + 1) % 5);
    EXPECT_EQ(number(loner), (number(follower) + 1) % 5);

    AreaMap areaMap;
    const int senderCalls = Calls(sender).size();
    const int lonerZoom = Js(loner, "gvoMapView.map().getZoom()").toInt();
    follower.commands.clear();
    Js(sender, "jsCmd.Call('cmd:wndZoomTo:45.5:10.25:12')");
    ASSERT_TRUE(WaitFor(
        [&] { return Calls(follower).contains("wndZoomTo|45.50000000|10.25000000|12"); }, kWaitMs));
    EXPECT_EQ(Js(follower,
                 "[gvoMapView.map().getZoom(), gvoMapView.map().getCenter().lat, "
                 "gvoMapView.map().getCenter().lng].join()")
                  .toString(),
              "12,45.5,10.25");
    EXPECT_EQ(areaMap.zooms, std::vector<std::string>{"12 45.5 10.25"});
    testsupport::ServeEvents(300);
    // The sender hears nothing back, the map without zoom sync does not follow, and the
    // follower's move is the program's: it reports nothing.
    EXPECT_EQ(Calls(sender).size(), senderCalls);
    EXPECT_TRUE(Calls(loner).filter("wndZoomTo").isEmpty());
    EXPECT_EQ(Js(loner, "gvoMapView.map().getZoom()").toInt(), lonerZoom);
    EXPECT_TRUE(follower.commands.filter("wndZoomTo").isEmpty())
        << follower.commands.join(' ').toStdString();

    // Without zoom sync the page's zoom goes nowhere.
    Js(loner, "jsCmd.Call('cmd:wndZoomTo:1:2:3')");
    ASSERT_TRUE(WaitFor([&] { return loner.commands.contains("cmd:wndZoomTo:1:2:3"); }, kWaitMs));
    EXPECT_EQ(areaMap.zooms.size(), 1u);
}

TEST_F(SportMapCtrl, TheChartsMarkerRangeReachesThePage) {
    Opt_SetDistanceUnit(1);
    Chart chart;
    chart.range.distance1 = 2;
    chart.range.distance2 = 5;
    chart.range.latitude1 = 46.99;
    chart.range.longitude1 = 8.49;
    chart.range.latitude2 = 47.02;
    chart.range.longitude2 = 8.5;
    MapMarkerRange_A* sent = &chart;
    // The chart speaks before the page exists: the page asks for it once it has drawn.
    Map& map = AddMap();
    map.ctrl->m_bEnableGraphMarker = true;
    Map& plain = AddMap();
    Fire(SportEvtMarkersChanged{sent});
    map.ctrl->ShowSportObj(ride, nullptr);
    plain.ctrl->ShowSportObj(ride, nullptr);
    ASSERT_TRUE(WaitForMap(map));
    ASSERT_TRUE(WaitForMap(plain));
    CUnitFormatter miles;
    miles.m_nDistanceUnit = 1;
    const QString expected =
        "onUpdateMarker|" + QString::fromStdU16String(MarkerRangeText(chart.range, miles));
    ASSERT_TRUE(WaitFor([&] { return Calls(map).contains(expected); }, kWaitMs));
    const QString table = QStringLiteral("document.querySelector('.gmv-range').innerText");
    EXPECT_TRUE(Js(map, table).toString().contains("1.2 mi\t3.1 mi"))
        << Js(map, table).toString().toStdString();
    EXPECT_EQ(Js(map, "document.querySelectorAll('.gmv-range-marker').length").toInt(), 2);

    // A new range while the page is shown; the control without graph markers shows none.
    chart.range.distance2 = 8;
    Fire(SportEvtMarkersChanged{sent});
    ASSERT_TRUE(WaitFor([&] { return Js(map, table).toString().contains("5.0 mi"); }, kWaitMs));
    EXPECT_TRUE(Calls(plain).filter("onUpdateMarker").isEmpty());
    EXPECT_EQ(Js(plain, "document.querySelectorAll('.gmv-range').length").toInt(), 0);
}

TEST_F(SportMapCtrl, EventsOfTheSportBusReachThePage) {
    Map& map = AddMap();
    map.ctrl->ShowSportObj(ride, nullptr);
    ASSERT_TRUE(WaitForMap(map));
    const auto lastCall = [&](const QString& expected) {
        return WaitFor([&] { return Calls(map).value(Calls(map).size() - 1) == expected; },
                       kWaitMs);
    };

    // A shown track edited elsewhere is redrawn; an edited placemark changes nothing here.
    wivVStyle_SetColor(wivObj_EnsureOwnVStyle(db->GetStore(), ridge), 0x12, 0xab, 0x34, 255);
    const SportEvtActivityChange edited{kDBModEdited, ridge};
    Fire(edited);
    ASSERT_TRUE(WaitFor(
        [&] {
            return Js(map, QStringLiteral("gvoMapView.line(%1).options.color").arg(ridge->m_id))
                       .toString() == "#12ab34";
        },
        kWaitMs));
    // A track the page does not show stays off it.
    const SportEvtActivityChange other{kDBModWayPointMoved, lake};
    Fire(other);
    ASSERT_TRUE(WaitFor([&] { return Calls(map).filter("onEditLine").size() == 2; }, kWaitMs));
    EXPECT_FALSE(Js(map, LineShown(lake->m_id)).toBool());
    const int calls = Calls(map).size();
    const SportEvtActivityChange placemark{kDBModEdited, hut};
    Fire(placemark);
    const SportEvtActivityChange removed{kSportActivityRemoved, nullptr, ride};
    Fire(removed);
    // Everything changed: the page reloads and asks for its data.
    map.commands.clear();
    const SportEvtActivityChange all{kDBModEdited, nullptr};
    Fire(all);
    ASSERT_TRUE(WaitFor([&] { return map.commands.contains("cmd:GenerateData"); }, kWaitMs));
    EXPECT_EQ(Calls(map).mid(calls, 2), (QStringList{"appReload", "appReloadData"}));
    EXPECT_EQ(PageFiles().size(), 1u);
    Fire(SportEvtLanguageChange{});
    ASSERT_TRUE(WaitFor([&] { return Calls(map).filter("appReload").size() == 4; }, kWaitMs));

    // Zooms of other maps need zoom sync; the control's own events do not come back to it.
    const SportEvtMapPointPicked zoom{{9, 46.5, 8.0}};
    Fire(zoom);
    map.ctrl->m_bZoomSync = true;
    GetSportEventTrigger().Fire(map.ctrl->GetListenerId(), zoom);
    const SportEvtCursorPosition at{47.0, 8.5};
    Fire(at);
    ASSERT_TRUE(lastCall("onPosition|47.00000000|8.50000000"));
    EXPECT_TRUE(Calls(map).filter("wndZoomTo|46.5").isEmpty());
    Fire(zoom);
    ASSERT_TRUE(lastCall("wndZoomTo|46.50000000|8.00000000|9"));
}

TEST_F(SportMapCtrl, GlobeViewAndThePointerReadout) {
    GlobeView globe;
    MainWindow main;
    Opt_SetLatLongUnit(0);
    Map& map = AddMap();
    struct Step {
        const char* command;
        std::vector<std::string> seen;
    };
    const Step steps[] = {
        {"cmd:mapTypeChanged:Earth", {"viewer", "globe"}},
        {"cmd:mapTypeChanged:NormalMap", {"map"}},
        {"cmd:mapTypeChanged:PhysicalMap", {"map"}},
    };
    for (const Step& step : steps) {
        globe.seen.clear();
        EXPECT_TRUE(map.ctrl->DispatchPageCmd(QString::fromLatin1(step.command), nullptr));
        EXPECT_EQ(globe.seen, step.seen) << step.command;
    }
    EXPECT_TRUE(map.ctrl->DispatchPageCmd(QStringLiteral("cmd:mapMouseMove:24.5:121.5"), nullptr));
    EXPECT_EQ(main.location->text(), QString::fromUtf8("Latitude: 24\xC2\xB0"
                                                       "30'0\"N \t Longitude: 121\xC2\xB0"
                                                       "30'0\"E            "));
    Opt_SetLatLongUnit(1);
    map.ctrl->DispatchPageCmd(QStringLiteral("cmd:mapMouseMove:-33.25:-70.5"), nullptr);
    EXPECT_TRUE(
        main.location->text().startsWith(QString::fromUtf8("Latitude: -33.250000\xC2\xB0")));
}

TEST_F(SportMapCtrl, WithTheChinaOptionEveryChangeIsANewPage) {
    Opt_SetUseChinaGoogleMap(true);
    Map& map = AddMap();
    const auto page = [&]() {
        return testsupport::ReadBytes(
            map.ctrl->GetLastUrl().isEmpty()
                ? std::string()
                : QUrl(map.ctrl->GetLastUrl()).toLocalFile().toStdString());
    };
    struct Step {
        const char* command;  // null: the activity shown anew
        bool newPage;
        int mapType;
        bool chinaLine;
    };
    const Step steps[] = {
        {nullptr, true, 0, true},
        {"cmd:RefreshStatus:1:12:39.9:116.4:0:true", true, 1, false},
        {"cmd:RefreshStatus:2:12:39.9:116.4:0:true", true, 2, false},
        {"cmd:RefreshStatus:0:12:39.9:116.4:0:true", true, 0, true},
        {"cmd:RefreshStatus:2:12:39.9:116.4:0:true", true, 2, false},
        // Five fields are not the command: the page stays.
        {"cmd:RefreshStatus:1:12:39.9:116.4:true", false, 2, false},
        // Without a status text the map type is 0 and the offset stays as it was.
        {nullptr, true, 0, false},
    };
    for (const Step& step : steps) {
        const QString before = map.ctrl->GetLastUrl();
        if (step.command) {
            map.ctrl->DispatchPageCmd(QString::fromLatin1(step.command), nullptr);
        } else {
            map.ctrl->ShowSportObj(ride, nullptr);
        }
        const char* what = step.command ? step.command : "activity";
        if (!step.newPage) {
            testsupport::ServeEvents(200);
            EXPECT_EQ(map.ctrl->GetLastUrl(), before) << what;
            continue;
        }
        ASSERT_TRUE(WaitFor([&] { return map.ctrl->GetLastUrl() != before; }, kWaitMs)) << what;
        const std::string text = page();
        EXPECT_NE(text.find("\"mapType\" : " + std::to_string(step.mapType) + " "),
                  std::string::npos)
            << what;
        EXPECT_EQ(text.find("\tgvbChinaMap = true;\n") != std::string::npos, step.chinaLine)
            << what;
        EXPECT_EQ(map.ctrl->IsChinaMap(), step.chinaLine) << what;
        // The chart's point moves onto the China map where the page shows it.
        const wivGeoPos gps = Pos(116.4, 39.9, 0);
        const wivGeoPos shown = step.chinaLine ? ChinaGrid_ApplyOffset(gps) : gps;
        const SportEvtCursorPosition at{gps.lat, gps.lon};
        Fire(at);
        const QString expected =
            QStringLiteral("onPosition|%1|%2").arg(shown.lat, 0, 'f', 8).arg(shown.lon, 0, 'f', 8);
        EXPECT_TRUE(WaitFor([&] { return Calls(map).contains(expected); }, kWaitMs)) << what;
    }
    // A status text of five fields: map type 0 and, with the China option on, the offset.
    map.ctrl->WriteMapPage(u"1:12:39.9:116.4:true");
    EXPECT_TRUE(map.ctrl->IsChinaMap());
}

TEST_F(SportMapCtrl, BadInputLeavesThePageAsItIs) {
    // Events and objects before the window and before the page: nothing, no file.
    Map& map = AddMap(false);
    map.ctrl->m_bZoomSync = true;
    map.ctrl->m_bEnableGraphMarker = true;
    Chart chart;
    MapMarkerRange_A* sent = &chart;
    MapMarkerRange_A* none = nullptr;
    const SportEvtMapPointPicked zoom{{9, 46.5, 8.0}};
    const SportEvtCursorPosition at{47.0, 8.5};
    const SportEvtActivityChange edited{kDBModEdited, ridge};
    const SportEvtActivityChange all{kDBModEdited, nullptr};
    const auto fireAll = [&] {
        Fire(edited);
        Fire(all);
        Fire(SportEvtLanguageChange{});
        Fire(zoom);
        Fire(at);
        Fire(SportEvtMarkersChanged{none});
        Fire(SportEvtMarkersChanged{sent});
    };
    fireAll();
    map.ctrl->ShowSportObj(ride, nullptr);
    map.ctrl->DispatchPageCmd(QStringLiteral("cmd:GenerateData"), nullptr);
    Create(map);
    fireAll();
    map.ctrl->DispatchPageCmd(QStringLiteral("cmd:GenerateData"), nullptr);
    testsupport::ServeEvents(200);
    EXPECT_TRUE(PageFiles().empty());
    EXPECT_FALSE(map.ctrl->IsPageLoaded());

    // An activity without a track writes no first page either.
    CSportTrack* trackless = log.AddActivity(nullptr);
    map.ctrl->ShowSportObj(trackless, nullptr);
    EXPECT_TRUE(PageFiles().empty());

    // Names that try to leave their strings, in the tracks and the placemarks of the data.
    const std::u16string evil =
        u"</script><script>jsCmd.Call('cmd:evil')</script> ' \" \\ \n\r\u2028 <img src=x "
        u"onerror=\"jsCmd.Call('cmd:evil')\">";
    wivLine_SetName(lake, evil.c_str());
    wivPOI_C* shore =
        wivPOI_Create(db, evil.c_str(), placeType, NoMapPos(), Pos(9.05, 46.05, 0), nullptr, 0);
    map.ctrl->ShowSportObj(ride, nullptr);
    ASSERT_TRUE(WaitForMap(map));
    map.ctrl->ShowSportObj(run, nullptr);
    ASSERT_TRUE(WaitFor([&] { return Js(map, LineShown(lake->m_id)).toBool(); }, kWaitMs));
    EXPECT_EQ(Js(map, QStringLiteral("gvoMapView.marker(%1).getElement().title").arg(shore->m_id))
                  .toString()
                  .toStdU16String(),
              evil);
    EXPECT_EQ(Js(map, QStringLiteral("gvoMapView.line(%1).gvoRecord.name").arg(lake->m_id))
                  .toString()
                  .toStdU16String(),
              evil);

    // A trackless activity: the page asks, gets nothing and keeps its content.
    map.commands.clear();
    const int calls = Calls(map).size();
    map.ctrl->ShowSportObj(trackless, nullptr);
    ASSERT_TRUE(WaitFor([&] { return map.commands.contains("cmd:GenerateData"); }, kWaitMs));
    testsupport::ServeEvents(200);
    EXPECT_EQ(Calls(map).mid(calls), QStringList{"appReloadData"});
    EXPECT_TRUE(Js(map, LineShown(lake->m_id)).toBool());
    // Texts the page cannot read change nothing.
    map.ctrl->CallScript("appGenerateData", {"[{'id':1,'name':'x'", "[]", "{}"});
    map.ctrl->CallScript("appGenerateData", {"alert(1)", "[]", "{}"});
    map.ctrl->CallScript("onUpdateMarker", {"{not json"});
    testsupport::ServeEvents(300);
    EXPECT_TRUE(Js(map, LineShown(lake->m_id)).toBool());
    EXPECT_EQ(
        Js(map, "document.querySelectorAll('img[src=\"x\"], script:not([src])').length").toInt(),
        2);
    EXPECT_TRUE(map.commands.filter("evil").isEmpty()) << map.commands.join(' ').toStdString();
    EXPECT_EQ(PageFiles().size(), 1u);
}

TEST_F(SportMapCtrl, APageFileThatCannotBeWrittenIsReportedAndNothingIsShown) {
    // Folders in the way of every page file name: no write can succeed, even as root.
    for (int i = 0; i < 5; ++i) {
        fs::create_directory(Folder() + "GMapV3CtrlTmpFile" + std::to_string(i) + ".htm");
    }
    Map& map = AddMap();
    QString message;
    testsupport::AnswerNextBox(1, &message);
    map.ctrl->ShowSportObj(ride, nullptr);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Failed to write out the html file: ") +
                                   QString::fromStdString(Folder()) + "GMapV3CtrlTmpFile"))
        << message.toStdString();
    // The control counts the page as loaded all the same: the next activity only asks a page
    // that is not there for its data, and no second message comes.
    EXPECT_TRUE(map.ctrl->IsPageLoaded());
    map.ctrl->ShowSportObj(run, nullptr);
    testsupport::ServeEvents(300);
    EXPECT_TRUE(map.ctrl->GetLastUrl().isEmpty());
    EXPECT_TRUE(map.commands.isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The local tile sets are layers of the sport map too: the one picked there is kept for the sport
// map alone, and sets added in the options come on its chooser at once.
TEST_F(SportMapCtrl, TheLocalTileSetsAreLayersOfTheSportMap) {
    platform::InstallQtImageKit();
    tilesets::MakeTileFolder(tmp.File("Valley"), tilesets::ColouredTiles(8, 134, 90, 134, 90));
    tilesets::MakeTileFolder(tmp.File("Ridge"), tilesets::ColouredTiles(9, 268, 180, 268, 180));
    const std::u16string valley = platform::FromUtf8(tmp.File("Valley"));
    Opt_SetMapTileUrl(u"http://127.0.0.1:9/{z}/{x}/{y}.png");
    Opt_SetMapTileSets({valley});
    Map& map = AddMap();
    map.ctrl->ShowSportObj(ride, nullptr);
    ASSERT_TRUE(WaitForMap(map));
    ASSERT_EQ(browsertest::LayerNames(*map.ctrl), QStringList({"127.0.0.1:9", "Valley"}));
    EXPECT_EQ(Js(map, "gvoMapView.mapTypeName()").toString(), "NormalMap");
    ASSERT_TRUE(browsertest::ChooseLayer(*map.ctrl, "Valley"));
    ASSERT_TRUE(
        WaitFor([&] { return Opt_GetMapTileLayer(MapTileView::kSportMap) == valley; }, kWaitMs));
    EXPECT_TRUE(map.commands.contains(
        QString::fromStdString("cmd:mapTypeChanged:" + MapTileSets::IdOf(valley))));
    EXPECT_EQ(Opt_GetMapTileLayer(MapTileView::kWebMap), u"");

    Opt_SetMapTileSets({valley, platform::FromUtf8(tmp.File("Ridge"))});
    MapTilesChange::Instance().Announce();
    ASSERT_TRUE(WaitFor([&] { return browsertest::LayerNames(*map.ctrl).size() == 3; }, kWaitMs));
    EXPECT_EQ(browsertest::LayerNames(*map.ctrl), QStringList({"127.0.0.1:9", "Valley", "Ridge"}));
    EXPECT_EQ(Js(map, "gvoMapView.mapTypeName()").toString(),
              QString::fromStdString(MapTileSets::IdOf(valley)));
    Opt_SetMapTileSets({});
}

// An activity coloured by its power zones, chosen in the chooser by the name a user reads: the
// zones of the athlete's threshold as the sport log gives them, and the pixels under points of
// each stretch in the colour of its zone; the legend names the zones.
TEST_F(SportMapCtrl, WalkActivityColouredByPowerZoneFromTheLayerChooser) {
    // Three stretches at 100, 200 and 300 W, east, north and east again.
    wivLine_C* line = wivLine_Create(db, u"Intervals", lineType, nullptr, nullptr);
    struct Stretch {
        double watts;
        double dLon, dLat;
    } stretches[] = {{100, 0.0004, 0}, {200, 0, 0.0004}, {300, 0.0004, 0}};
    double lon = 8.49, lat = 46.99;
    wivWayPoint_C* after = nullptr;
    int order = 0;
    std::vector<std::pair<double, double>> middles;
    for (const Stretch& stretch : stretches) {
        for (int i = 0; i < 20; ++i) {
            if (order > 0) {
                lon += stretch.dLon;
                lat += stretch.dLat;
            }
            if (i == 10) middles.emplace_back(lat, lon);
            wivNewWayPoint wp{line, NoMapPos(), Pos(lon, lat, 0)};
            wp.order = order++;
            wp.values.power = stretch.watts;
            after = wivWayPoint_Create(db, wp, after);
            ASSERT_TRUE(after);
        }
    }
    wivLine_ComputeLevels(line);
    CSportTrack* intervals = log.AddActivity(line);
    // A threshold of 250 W: zones from 0, 137.5, 187.5, 225, 262.5, 300 and 375 W.
    const std::vector<double> zones = {0, 137.5, 187.5, 225, 262.5, 300, 375};
    log.powerZones[intervals] = zones;
    const TrackColourScale scale = TrackColourScale::Zones(static_cast<int>(zones.size()));
    const int zoneOf[] = {0, 2, 5};

    Map& map = AddMap();
    map.ctrl->ShowSportObj(intervals, nullptr);
    ASSERT_TRUE(WaitForMap(map));
    EXPECT_EQ(browsertest::ColouringsOffered(*map.ctrl),
              (QStringList{"Plain colour", "Speed", "Height", "Slope", "Heart rate",
                           "Heart-rate zone", "Power", "Power zone", "Cadence"}));
    ASSERT_TRUE(browsertest::ChooseColouring(*map.ctrl, QStringLiteral("Power zone")));
    ASSERT_TRUE(browsertest::WaitForColouring(*map.ctrl, "powerZone"));
    const auto faults = [&] {
        int off = 0;
        for (size_t k = 0; k < middles.size(); ++k) {
            const QRgb seen =
                browsertest::MapColourAt(*map.ctrl, middles[k].first, middles[k].second);
            off += (seen & 0xffffffu) != scale.ColourOf(zoneOf[k]);
        }
        return off;
    };
    EXPECT_TRUE(WaitFor([&] { return faults() == 0; }, kWaitMs)) << faults() << " stretches off";
    const QString legend =
        Js(map,
           QStringLiteral("(document.querySelector('.gvo-colour-legend') || {}).textContent || ''"))
            .toString();
    EXPECT_TRUE(legend.startsWith(QStringLiteral("Power zoneZone 1Zone 2")))
        << legend.toStdString();
    EXPECT_TRUE(legend.contains(QStringLiteral("Zone 7"))) << legend.toStdString();
    EXPECT_TRUE(WaitFor(
        [] {
            return Opt_GetMapOverlays(MapTileView::kSportMap).find(u"colour=powerZone") !=
                   std::u16string::npos;
        },
        kWaitMs));
    EXPECT_EQ(Opt_GetMapOverlays(MapTileView::kWebMap).find(u"colour=powerZone"),
              std::u16string::npos);
}

}  // namespace
