// The map pane in a real web engine page: the page written to the project's folder loads its
// local scripts and fetches tiles from a tile server on 127.0.0.1, events of the program bus
// reach the page as calls, a hidden tab defers until it gets the focus, and bad texts stay text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <cmath>
#include <filesystem>
#include <string>
#include <type_traits>

#include "app/options_store.h"
#include "app/program_resources.h"
#include "app/ui/status_bar.h"
#include "app/ui/tab_page_wnds.h"
#include "app/undo_manager.h"
#include "base/wide_text_buffer.h"
#include "platform/settings_files.h"
#include "store/objects/delete_cascade.h"
#include "store/objects/record_links.h"
#include "store/objects/store_lists.h"
#include "store/projects/project_manager.h"
#include "store/values/china_grid.h"
#include "tests/app/every_event.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/fakes/fake_tile_server.h"
#include "tests/store/export_fixture.h"
#include "tests/store/store_test_util.h"
#include "tests/support/degree_text.h"
#include "tests/webmap_ui/browser_test_util.h"
#include "tests/webmap_ui/trip_project.h"
#include "webmap/file_url.h"
#include "webmap/map_commands_link.h"
#include "webmap/map_pane_page.h"
#include "webmap/map_panels_link.h"
#include "webmap/map_photo_library.h"
#include "webmap/map_viewport.h"
#include "webmap/ui/google_map_view.h"
#include "webmap/ui/thin_frame.h"
#include "webmap/ui/web_profile.h"

// The photo library's records as far as the pane sees them.
class CPhoto {
  public:
    std::u16string path;
    std::u16string name;
    wivObject_C* bound = nullptr;
};

namespace {

namespace fs = std::filesystem;
using browsertest::Eval;
using browsertest::kWaitMs;
using exporttest::NoMapPos;
using exporttest::Pos;
using testsupport::WaitFor;

// How long a page may take to draw ten thousand placemarks under load.
constexpr int kManyIconsDrawnMs = 300000;

class Photos : public MapPhotoLibrary_A {
  public:
    int GetPhotoCount() const override { return 0; }
    CPhoto* GetCurPhoto() const override { return current; }
    CMediaFile* GetCurMedia() const override { return nullptr; }
    wivObject_C* GetBoundObject(const CPhoto* photo) const override { return photo->bound; }
    wivObject_C* GetBoundObject(const CMediaFile*) const override { return nullptr; }
    std::u16string GetFilePath(const CPhoto* photo) const override { return photo->path; }
    std::u16string GetFileName(const CPhoto* photo) const override { return photo->name; }
    std::u16string GetTempFolder() const override { return u"/tmp"; }
    const wivPageMedia_A* GetPageMedia() const override { return nullptr; }
    int32_t GetDisplayBias() const override { return bias; }
    CPhoto* current = nullptr;
    int32_t bias = 0;
};

// The dialogs and destinations of the panels: each dialog answers as told and is recorded.
class Panels : public MapPanelsLink_A {
  public:
    bool EditPlacemark(wivPOI_C* poi) override {
        edits.push_back(QStringLiteral("poi|%1").arg(poi->m_ownId));
        return accept;
    }
    bool EditDestination(wivPOI_C* poi, int mode) override {
        edits.push_back(QStringLiteral("dest|%1|%2").arg(poi->m_ownId).arg(mode));
        return accept;
    }
    std::u16string GetCategoryName(int) override { return u"Favourites"; }
    wivPOI_C* AddDestination(const std::u16string& name, const std::u16string& category,
                             const std::u16string& text, double latitude,
                             double longitude) override {
        added = QString::fromStdU16String(name + u"|" + category + u"|" + text);
        return wivPOI_Create(db, name.c_str(), type, exporttest::NoMapPos(),
                             exporttest::Pos(longitude, latitude, 0), nullptr, 0);
    }
    void DeleteDestination(wivPOI_C* poi) override {
        edits.push_back(QStringLiteral("delete|%1").arg(poi->m_ownId));
        wivPOI_Delete(poi);
    }
    void SetGlobeView(bool globe) override { globeViews.push_back(globe); }

    wivProjectDB* db = nullptr;
    wivType_C* type = nullptr;
    bool accept = true;
    QStringList edits;
    QString added;
    std::vector<bool> globeViews;
};

// The program's globe viewer, counted.
class Commands : public MapCommandsLink_A {
  public:
    void ViewInGlobeViewer() override { ++globeViewers; }

    int globeViewers = 0;
};

// Records every call of the page's functions with its arguments in window.gvoCalls, in every
// page the browser loads, before the program's first call reaches it.
const char kCallLog[] = R"(
(function () {
  window.gvoCalls = [];
  ['appReload', 'onSelectPOI', 'onSelectLine', 'wndZoomTo', 'onToggleTrackDisplay', 'onPosition',
   'OnUpdatePoiInfoWindow', 'onAddPOI', 'onEditPOI', 'onDelPOI', 'onAddLine', 'onEditLine',
   'onAddDest', 'onPhotoShow', 'onPhotoClose'].forEach(function (name) {
    var f = window[name];
    if (typeof f !== 'function') return;
    window[name] = function () {
      window.gvoCalls.push([name].concat(Array.prototype.slice.call(arguments)).join('|'));
      return f.apply(this, arguments);
    };
  });
})();
)";

class MapPane : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::UseSettingsFiles(tmp.File("settings.db"), "");
        SetProgramResourceFolder(std::string(getenv("GTS_BINARY_DIR")) + "/resources");
        Opt_SetMapTileUrl(tiles.TileUrl().toStdU16String());
        Opt_SetUseChinaGoogleMap(false);
        MapViewport::Instance() = MapViewport();

        const webmaptest::TripProject trip = webmaptest::MakeTripProject(tmp);
        ASSERT_NE(trip.db, nullptr);
        db = trip.db;
        placeType = trip.placeType;
        lineType = trip.lineType;
        hut = wivPOI_Create(db, u"Hut", placeType, NoMapPos(), Pos(8.5, 47.0, 0), nullptr, 0);
        line = wivLine_Create(db, u"Ridge", lineType, nullptr, nullptr);
        wivWayPoint_C* after = nullptr;
        int order = 0;
        const double points[][2] = {{8.49, 46.99}, {8.5, 47.02}, {8.52, 47.0}};
        for (const auto& p : points) {
            wivNewWayPoint wp{line, NoMapPos(), Pos(p[0], p[1], 0)};
            wp.order = order++;
            after = wivWayPoint_Create(db, wp, after);
        }
        wivLine_ComputeLevels(line);

        window.resize(700, 500);
        auto* layout = new QVBoxLayout(&window);
        tabs = new CTabPageWnds(&window);
        layout->addWidget(tabs);
        other = new QWidget();
        other->setFocusPolicy(Qt::StrongFocus);
        tabs->addTab(other, QStringLiteral("Other"));
        pane = new CGoogleMapView(tabs);
        auto* frame = new CThinFrame();
        frame->WrapWindow(pane);
        paneIndex = tabs->addTab(frame, QStringLiteral("Google Map"));
        pane->SetTabContainer(tabs);
        pane->SetScreenCapture(true);
        pane->SetPhotoLibrary(&photos);
        panels.db = db;
        panels.type = placeType;
        pane->SetPanels(&panels);
        pane->SetCommands(&programCommands);
        ASSERT_TRUE(pane->OnInitDialog());

        QWebEngineScript log;
        log.setName(QStringLiteral("call log"));
        log.setSourceCode(QString::fromLatin1(kCallLog));
        log.setInjectionPoint(QWebEngineScript::DocumentReady);
        log.setWorldId(QWebEngineScript::MainWorld);
        pane->GetBrowser()->GetDocument()->scripts().insert(log);
        QObject::connect(pane->GetBrowser(), &CWebBrowser2::pageCommand, pane,
                         [this](const QString& text) { commands << text; });

        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void TearDown() override {
        delete pane;
        CProjectMgr::g_PrjMgr().CloseActiveProject();
        platform::UseSettingsFiles("", "");
        SetProgramResourceFolder("");
    }

    CGoogleMapBrowser& Browser() { return *pane->GetBrowser(); }
    QVariant Js(const QString& script) { return Eval(Browser(), script); }
    QStringList Calls() { return Js(QStringLiteral("window.gvoCalls || []")).toStringList(); }
    std::string Folder() { return writertest::U8(CProjectMgr::g_PrjMgr().GetActiveProjectPath()); }

    int PageFiles() {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(Folder())) {
            if (entry.path().filename().string().rfind("GMapV3TmpFile", 0) == 0) ++count;
        }
        return count;
    }

    // The map pane's page has loaded and drawn its map.
    bool WaitForMap() {
        return WaitFor([&] { return browsertest::MapPageMade(*pane); }, kWaitMs);
    }

    // The page on display has drawn what it was given after `commands` was last cleared.
    bool WaitForDrawn() {
        return WaitFor([&] { return commands.contains(QStringLiteral("cmd:onInitGMap")); },
                       kWaitMs);
    }

    // The project was opened before the pane came: the document asks for the page then, and the
    // hidden pane writes it when its tab is chosen.
    // The page fits the map to the project and tells the program the view it came to; that
    // report is not what the tests look at.
    void ShowPane() {
        Fire(EvtProjectChange{});
        tabs->setCurrentIndex(paneIndex);
        ASSERT_TRUE(WaitForMap());
        ASSERT_TRUE(WaitFor([&] { return MapViewport::Instance().GetZoomLevel() > 0; }, kWaitMs));
        // The page reports once it has drawn; the tests look at what comes after.
        ASSERT_TRUE(WaitFor([&] { return !pane->IsDrawing(); }, kWaitMs));
        commands.clear();
    }

    // The map shows all of the project's line and placemark, not much more.
    bool ShowsTheProject() {
        return Js("(function () { var m = gvoMapView.map(), b = m.getBounds();"
                  " return m.getZoom() >= 12 && b.contains([46.99, 8.49]) &&"
                  " b.contains([47.02, 8.52]) && b.contains([47.0, 8.5]); })()")
            .toBool();
    }

    int LivePlacemarks() { return storetest::LiveObjects(db->GetStore(), kKindPOI); }

    template <class Event>
    static void Fire(const Event& event) {
        CEventTrigger::Instance().Fire(kAnonymousSender, event);
    }

    QApplication* app = testsupport::QtApp();
    testsupport::TempFolder tmp;
    FakeTileServer tiles;
    Photos photos;
    Panels panels;
    Commands programCommands;
    wivProjectDB* db = nullptr;
    wivType_C* placeType = nullptr;
    wivType_C* lineType = nullptr;
    wivPOI_C* hut = nullptr;
    wivLine_C* line = nullptr;
    QWidget window;
    CTabPageWnds* tabs = nullptr;
    QWidget* other = nullptr;
    CGoogleMapView* pane = nullptr;
    int paneIndex = -1;
    QStringList commands;
};

TEST_F(MapPane, ThePageLoadsFromItsFileAndFetchesTilesAsTheProgram) {
    ShowPane();
    EXPECT_TRUE(pane->IsPageShown());
    EXPECT_TRUE(pane->GetCurrentUrl().startsWith(
        QUrl::fromLocalFile(QString::fromStdString(Folder())).toString()));
    ASSERT_TRUE(WaitFor([&] { return !tiles.TileRequests().isEmpty(); }, kWaitMs));
    for (const QString& agent : tiles.UserAgents()) EXPECT_EQ(agent, ProgramUserAgent());
    EXPECT_EQ(ProgramWebProfile()->httpCacheType(), QWebEngineProfile::DiskHttpCache);
    EXPECT_FALSE(ProgramWebProfile()->isOffTheRecord());
    ASSERT_TRUE(WaitFor(
        [&] {
            return Js("document.querySelectorAll('img.leaflet-tile-loaded').length").toInt() > 0;
        },
        kWaitMs));
    EXPECT_EQ(Js("gvoMapView.marker(1).getElement().title").toString(), "Hut");
    EXPECT_EQ(Js("gvoMapView.line(1).getLatLngs().length").toInt(), 3);
    EXPECT_EQ(Js("gvoMapView.mapTypeName()").toString(), "NormalMap");
    // The lines are drawn on a canvas, not as elements of their own.
    EXPECT_TRUE(Js("gvoMapView.line(1).options.renderer instanceof L.Canvas").toBool());
    EXPECT_TRUE(commands.isEmpty());
}

TEST_F(MapPane, EventsOfTheBusReachThePage) {
    ShowPane();
    // A placemark added elsewhere appears with its name, and goes again.
    wivPOI_C* bridge =
        wivPOI_Create(db, u"Bridge", placeType, NoMapPos(), Pos(8.51, 47.01, 0), nullptr, 0);
    Fire(EvtDBModified{kDBModPOIAdded, bridge});
    const QString hasBridge = QStringLiteral(
        "Array.from(document.querySelectorAll('.leaflet-marker-icon')).some(e => e.title == "
        "'Bridge')");
    ASSERT_TRUE(WaitFor([&] { return Js(hasBridge).toBool(); }, kWaitMs));
    const uint32_t bridgeId = bridge->m_id;
    const EvtDBModified removed{kDBModPOIRemoved, nullptr, bridgeId};
    Fire(removed);
    ASSERT_TRUE(WaitFor([&] { return !Js(hasBridge).toBool(); }, kWaitMs));

    // A line of another colour is drawn in it.
    wivVStyle_SetColor(wivObj_EnsureOwnVStyle(db->GetStore(), line), 0x12, 0xab, 0x34, 255);
    Fire(EvtDBModified{kDBModWayPointMoved, line});
    ASSERT_TRUE(WaitFor(
        [&] { return Js("gvoMapView.line(1).options.color").toString() == "#12ab34"; }, kWaitMs));

    // Selections, the track position and the photo.
    const EvtObjectSelect selectPoi{hut, true};
    Fire(selectPoi);
    Fire(EvtTrackSelect{line, true});
    ASSERT_TRUE(
        WaitFor([&] { return Js("gvoMapView.selectedLine()").toString() == "1"; }, kWaitMs));
    EXPECT_EQ(Js("gvoMapView.selectedPoi()").toString(), "1");
    EXPECT_TRUE(
        Js("gvoMapView.marker(1).getElement().classList.contains('gmv-selected')").toBool());

    Fire(EvtPositionChange{nullptr, 8.505, 47.005});
    ASSERT_TRUE(WaitFor([&] { return Js("!!gvoMapView.position()").toBool(); }, kWaitMs));
    EXPECT_EQ(
        Js("[gvoMapView.position().getLatLng().lat, gvoMapView.position().getLatLng().lng].join()")
            .toString(),
        "47.005,8.505");

    const std::string photoPath = tmp.File("back\\slash 'a'.png");
    QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString(photoPath), "PNG");
    CPhoto photo{writertest::U16(photoPath), u"back\\slash 'a'.png", hut};
    Fire(EvtPhotoShow{true, &photo});
    ASSERT_TRUE(WaitFor(
        [&] {
            return Js("!!document.getElementById('lbImage') && "
                      "document.getElementById('lbImage').complete && "
                      "document.getElementById('lbImage').naturalWidth")
                       .toInt() == 4;
        },
        kWaitMs));
    EXPECT_EQ(Js("document.getElementById('lbCaption').textContent").toString(),
              "back\\slash 'a'.png");
    // The program passes the path escaped, the backslash doubled; the page undoes it.
    EXPECT_TRUE(Calls().contains("onPhotoShow|" +
                                 QString::fromStdString(tmp.File("back\\\\slash \\'a\\'.png")) +
                                 "|back\\slash 'a'.png"));
    Fire(EvtPhotoShow{false, nullptr});
    ASSERT_TRUE(WaitFor(
        [&] {
            return !Js("document.getElementById('lbOverlay').classList.contains('lb-open')")
                        .toBool();
        },
        kWaitMs));

    // The pane's own events do not come back to it.
    const int before = Calls().size();
    CEventTrigger::Instance().Fire(pane->GetListenerId(), selectPoi);
    Fire(removed);  // one more call, so the page has seen everything sent
    ASSERT_TRUE(WaitFor([&] { return Calls().size() == before + 1; }, kWaitMs));
    EXPECT_EQ(Calls().last(), QStringLiteral("onDelPOI|%1").arg(bridgeId));
    EXPECT_TRUE(commands.isEmpty());
}

TEST_F(MapPane, AHiddenTabWaitsForTheFocusThenWritesZoomsAndSelectsInOrder) {
    ShowPane();
    tabs->setCurrentIndex(0);
    const int files = PageFiles();
    const QStringList calls = Calls();
    Fire(EvtLogChange{});
    const EvtObjectSelect selectPoi{hut, true};
    Fire(selectPoi);
    Fire(EvtTrackSelect{line, true});
    pane->CallWndZoomTo(8.5, 47.0, 13, false);
    testsupport::ServeEvents(300);
    EXPECT_EQ(PageFiles(), files);
    EXPECT_EQ(Calls(), calls);
    EXPECT_TRUE(pane->IsWritePending());
    EXPECT_EQ(MapViewport::Instance().GetZoomLevel(), 13);

    // The page on display takes the data: it is not written again.
    const QString shown = pane->GetCurrentUrl();
    tabs->setCurrentIndex(paneIndex);
    ASSERT_TRUE(WaitForDrawn());
    ASSERT_TRUE(WaitFor([&] { return Calls().size() >= calls.size() + 3; }, kWaitMs));
    EXPECT_EQ(Calls().mid(calls.size()), (QStringList{"wndZoomTo|47.00000000|8.50000000|13",
                                                      "onSelectPOI|9|1", "onSelectLine|11|1"}));
    EXPECT_FALSE(pane->IsWritePending());
    EXPECT_EQ(pane->GetCurrentUrl(), shown);
    EXPECT_EQ(PageFiles(), files);
    EXPECT_EQ(Js("gvoMapView.map().getZoom()").toInt(), 13);
}

TEST_F(MapPane, NewDataFitsTheMapAndOtherPagesKeepTheView) {
    // The viewport shows the whole world, as before any map was shown.
    ShowPane();
    EXPECT_TRUE(ShowsTheProject()) << Js("gvoMapView.map().getZoom()").toInt();
    EXPECT_EQ(MapViewport::Instance().GetZoomLevel(), Js("gvoMapView.map().getZoom()").toInt());

    // The user's view survives a page written again for an edit.
    Js("gvoMapView.map().setView([47.0, 8.5], 6, {animate: false})");
    ASSERT_TRUE(WaitFor([&] { return MapViewport::Instance().GetZoomLevel() == 6; }, kWaitMs));
    commands.clear();
    Fire(EvtDBModified{kDBModLineRemoved, line});
    ASSERT_TRUE(WaitForDrawn());
    EXPECT_EQ(Js("gvoMapView.map().getZoom()").toInt(), 6);

    // Data read while the map is hidden is shown whole when the map is chosen, and the pane
    // does not move it back to the view of before.
    tabs->setCurrentIndex(0);
    Fire(EvtLogChange{});
    commands.clear();
    const int calls = Calls().size();
    tabs->setCurrentIndex(paneIndex);
    ASSERT_TRUE(WaitForDrawn());
    EXPECT_TRUE(WaitFor([&] { return ShowsTheProject(); }, kWaitMs));
    testsupport::ServeEvents(300);
    EXPECT_TRUE(ShowsTheProject());
    EXPECT_TRUE(Calls().mid(calls).filter(QStringLiteral("wndZoomTo")).isEmpty())
        << Calls().join(' ').toStdString();
}

TEST_F(MapPane, AFreshViewportSendsNoZoom) {
    ShowPane();
    tabs->setCurrentIndex(0);
    MapViewport::Instance() = MapViewport();
    pane->WriteMapPage(false, nullptr, false);
    const int before = Calls().size();
    tabs->setCurrentIndex(paneIndex);
    ASSERT_TRUE(WaitForDrawn());
    testsupport::ServeEvents(300);
    EXPECT_TRUE(Calls().mid(before).filter(QStringLiteral("wndZoomTo")).isEmpty())
        << Calls().join(' ').toStdString();
}

// The drawn page keeps its map and takes the project's data anew: what was added comes, what
// was removed goes, the pane is drawing until the page says it drew, and no page file is
// written. A page for another map is written whole.
TEST_F(MapPane, NewDataReachesTheDrawnPageInPlace) {
    ShowPane();
    const QString shown = pane->GetCurrentUrl();
    const int files = PageFiles();
    Js("window.gvoKept = true");
    wivPOI_C* lodge =
        wivPOI_Create(db, u"Lodge", placeType, NoMapPos(), Pos(8.51, 47.01, 0), nullptr, 0);
    ASSERT_NE(lodge, nullptr);
    wivPOI_Delete(hut);
    hut = nullptr;
    Fire(EvtLogChange{});
    EXPECT_TRUE(pane->IsDrawing());
    ASSERT_TRUE(WaitForDrawn());
    EXPECT_FALSE(pane->IsDrawing());
    EXPECT_TRUE(Js("window.gvoKept === true").toBool());
    EXPECT_EQ(pane->GetCurrentUrl(), shown);
    EXPECT_EQ(PageFiles(), files);
    EXPECT_EQ(Js("gvoMapView.placemarkCount()").toInt(), 1);
    EXPECT_TRUE(Js(QStringLiteral("!!gvoMapView.marker(%1)").arg(lodge->m_ownId)).toBool());
    EXPECT_FALSE(Js("!!gvoMapView.marker(1)").toBool());
    EXPECT_TRUE(Js("!!gvoMapView.line(1)").toBool());
    EXPECT_TRUE(ShowsTheProject());

    // Data that comes while the new page loads is taken once it has drawn.
    Opt_SetMapTileUrl(u"http://127.0.0.1:9/{z}/{x}/{y}.png");
    pane->WriteMapPage(true, nullptr, false);
    const uint32_t lodgeId = lodge->m_ownId;
    wivPOI_Delete(lodge);
    Fire(EvtLogChange{});
    ASSERT_TRUE(WaitFor([&] { return !pane->IsDrawing(); }, kWaitMs));
    EXPECT_NE(pane->GetCurrentUrl(), shown);
    EXPECT_EQ(PageFiles(), files + 1);
    EXPECT_FALSE(Js("window.gvoKept === true").toBool());
    EXPECT_FALSE(Js(QStringLiteral("!!gvoMapView.marker(%1)").arg(lodgeId)).toBool());
    EXPECT_EQ(Js("gvoMapView.placemarkCount()").toInt(), 0);
    EXPECT_TRUE(Js("!!gvoMapView.line(1)").toBool());

    // A page the browser went on to (a link of a placemark's text) is replaced by the map page.
    Browser().Navigate(QUrl(QStringLiteral("about:blank")));
    ASSERT_TRUE(WaitFor([&] { return pane->GetCurrentUrl() == "about:blank"; }, kWaitMs));
    Fire(EvtLogChange{});
    ASSERT_TRUE(WaitForMap());
    EXPECT_TRUE(Js("!!gvoMapView.line(1)").toBool());
}

TEST_F(MapPane, ProjectTextsStayTextAndSendNothing) {
    const char16_t* names[] = {
        u"</script><script>jsCmd.Call('cmd:evil')</script>",
        u"<img src=x onerror=\"jsCmd.Call('cmd:evil')\">",
        u"quotes ' \" \\ and \u2028 line",
    };
    wivFieldDef_C* description =
        wivValD_Create(db->GetStore(), u"Description", placeType, 0, nullptr, false);
    for (const char16_t* name : names) {
        wivPOI_C* poi =
            wivPOI_Create(db, name, placeType, NoMapPos(), Pos(8.5, 47.0, 0), nullptr, 0);
        wivVal_CreateIn(db->GetStore(), name, poi, description);
    }
    ShowPane();
    for (uint32_t id = 2; id <= 4; ++id) {
        EXPECT_EQ(Js(QStringLiteral("gvoMapView.marker(%1).getElement().title").arg(id)).toString(),
                  QString::fromStdU16String(names[id - 2]));
        // The popup shows the description as typed.
        Js(QStringLiteral("gvoMapView.marker(%1).openPopup()").arg(id));
        // Read this marker's own popup: the one closed before fades out a while.
        EXPECT_TRUE(Js(QStringLiteral("gvoMapView.marker(%1).getPopup().getElement()"
                                      ".querySelector('.gmv-memo').textContent")
                           .arg(id))
                        .toString()
                        .startsWith(QString::fromStdU16String(names[id - 2]).left(10)));
    }
    // An edit passes the record as text; it is read, not run.
    Fire(EvtDBModified{kDBModEdited,
                       reinterpret_cast<wivObject_C*>(wivProjectDB_FindObject(db, kKindPOI, 3))});
    ASSERT_TRUE(WaitFor([&] { return Calls().filter("onEditPOI").size() == 1; }, kWaitMs));
    testsupport::ServeEvents(500);
    EXPECT_EQ(Js("document.querySelectorAll('img[src=\"x\"], script:not([src])').length").toInt(),
              2);
    EXPECT_TRUE(commands.isEmpty()) << commands.join(' ').toStdString();
}

TEST_F(MapPane, WithoutTilesTheMapStillShowsItsObjects) {
    const QString urls[] = {QString(), QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png")};
    for (const QString& url : urls) {
        Opt_SetMapTileUrl(url.toStdU16String());
        const QString before = pane->GetCurrentUrl();
        pane->WriteMapPage(true, nullptr, false);
        tabs->setCurrentIndex(paneIndex);
        ASSERT_TRUE(WaitFor([&] { return pane->GetCurrentUrl() != before; }, kWaitMs));
        ASSERT_TRUE(WaitForMap());
        EXPECT_TRUE(Js("!!gvoMapView.marker(1)").toBool());
        EXPECT_TRUE(Js("!!gvoMapView.line(1)").toBool());
        EXPECT_EQ(Js("document.querySelectorAll('img.leaflet-tile-loaded').length").toInt(), 0);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_TRUE(tiles.TileRequests().isEmpty());
}

// Another project opened while the first page loads: the folder of the one closed goes with the
// page file, before the engine has read it, and the new project's data is handed to the loading
// page. The page is written anew with that data, fitted as the first one would have been, and
// draws; the pane is not left drawing.
TEST_F(MapPane, APageFileGoneBeforeItLoadedIsWrittenAgainWithTheNewData) {
    Fire(EvtProjectChange{});
    pane->WriteMapPage(true, nullptr, false);
    tabs->setCurrentIndex(paneIndex);
    EXPECT_TRUE(pane->IsDrawing());
    EXPECT_EQ(PageFiles(), 1);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(Folder())) {
        if (entry.path().filename().string().rfind("GMapV3TmpFile", 0) == 0) files.push_back(entry);
    }
    for (const fs::path& file : files) fs::remove(file);
    wivPOI_C* lodge =
        wivPOI_Create(db, u"Lodge", placeType, NoMapPos(), Pos(8.51, 47.01, 0), nullptr, 0);
    ASSERT_NE(lodge, nullptr);
    Fire(EvtLogChange{});
    EXPECT_TRUE(pane->IsDrawing());
    ASSERT_TRUE(WaitForDrawn());
    EXPECT_FALSE(pane->IsDrawing());
    ASSERT_TRUE(WaitForMap());
    EXPECT_TRUE(QFileInfo::exists(QUrl(pane->GetCurrentUrl()).toLocalFile()));
    EXPECT_EQ(PageFiles(), 1);
    EXPECT_TRUE(Js(QStringLiteral("!!gvoMapView.marker(%1)").arg(lodge->m_ownId)).toBool());
    EXPECT_TRUE(Js("!!gvoMapView.line(1)").toBool());
    EXPECT_TRUE(ShowsTheProject());
}

TEST_F(MapPane, APageFileThatCannotBeWrittenIsReportedAndThePageStays) {
    ShowPane();
    const QString shown = pane->GetCurrentUrl();
    // Folders in the way of every page file name: no write can succeed, even as root.
    for (int i = 0; i < 5; ++i) {
        const std::string name = Folder() + "GMapV3TmpFile" + std::to_string(i) + ".htm";
        fs::remove(name);
        fs::create_directory(name);
    }
    QString message;
    testsupport::AnswerNextBox(1, &message);
    // Written whole: the China option is read afresh.
    pane->WriteMapPage(true, nullptr, true);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Failed to write out the html file: ") +
                                   QString::fromStdString(Folder()) + "GMapV3TmpFile"))
        << message.toStdString();
    testsupport::ServeEvents(300);
    EXPECT_EQ(pane->GetCurrentUrl(), shown);
    EXPECT_TRUE(pane->IsPageShown());
}

TEST_F(MapPane, TheChinaOptionMovesThePositionOnlyWhenTheMapNeedsIt) {
    ShowPane();
    tabs->setCurrentIndex(0);  // position calls reach a hidden page too
    struct Case {
        bool optionRead;  // the option when the pane last read it for its map
        bool optionNow;
        bool moved;
    };
    const Case cases[] = {
        {false, false, false}, {false, true, false}, {true, false, false}, {true, true, true}};
    const wivGeoPos gps = Pos(116.4, 39.9, 0);
    const wivGeoPos shifted = ChinaGrid_ApplyOffset(gps);
    ASSERT_NE(shifted.lat, gps.lat);
    for (const Case& c : cases) {
        Opt_SetUseChinaGoogleMap(c.optionRead);
        pane->WriteMapPage(false, nullptr, true);
        Opt_SetUseChinaGoogleMap(c.optionNow);
        EXPECT_EQ(pane->IsChinaMap(), c.moved);
        Fire(EvtPositionChange{nullptr, gps.lon, gps.lat});
        const wivGeoPos& sent = c.moved ? shifted : gps;
        const QString expected =
            QStringLiteral("onPosition|%1|%2").arg(sent.lat, 0, 'f', 8).arg(sent.lon, 0, 'f', 8);
        EXPECT_TRUE(WaitFor([&] { return Calls().value(Calls().size() - 1) == expected; }, kWaitMs))
            << c.optionRead << c.optionNow << " " << Calls().join(' ').toStdString();
    }
}

TEST_F(MapPane, TheStartPageFollowsTheInstallationsLogo) {
    struct Case {
        const char* installation;  // null: no installation file
        const char* page;
    };
    const Case cases[] = {
        {nullptr, "about:blank"},
        {"[Software\\Vantoro-Ruve Applications\\FyndelDaze\\Bundle]\nLogoFileName=\n",
         "about:blank"},
        {"[Software\\Vantoro-Ruve Applications\\FyndelDaze\\Bundle]\nLogoFileName=l.bmp\n",
         "googleMap_init_en.htm"},
    };
    for (const Case& c : cases) {
        const std::string file = tmp.File("installation.ini");
        fs::remove(file);
        if (c.installation) {
            ASSERT_TRUE(testsupport::WriteBytes(file, c.installation));
        }
        platform::UseSettingsFiles(tmp.File("settings.db"), file);
        pane->WriteMapPage(true, nullptr, false);
        ASSERT_TRUE(
            WaitFor([&] { return pane->GetCurrentUrl().contains("GMapV3TmpFile"); }, kWaitMs));
        pane->ShowStartPage();
        EXPECT_FALSE(pane->IsPageShown());
        EXPECT_TRUE(WaitFor([&] { return pane->GetCurrentUrl().endsWith(c.page); }, kWaitMs))
            << c.page << " " << pane->GetCurrentUrl().toStdString();
    }
}

TEST_F(MapPane, AMillionPointTrackLoadsWithoutStoppingThePage) {
    // A test page of the pane's own form whose line has a million points.
    MapPaneInputs in;
    in.webBase = FileUrl(writertest::U16(ProgramResourceFolder()));
    const MapPanePage page(in);
    quvoWTextBuf_C text;
    ASSERT_TRUE(page.Write(text));
    std::string html = writertest::U8(std::u16string(text.GetText(), text.GetLength()));
    std::string record = "{'id':7,'name':\"Long\",'pathAry':[";
    record.reserve(26 * 1000000);
    // Point i at 47 + i * 1e-6, 8 + (i % 2000) * 1e-5.
    for (int i = 0; i < 1000000; ++i) {
        record += i ? ",[" : "[";
        testsupport::AppendMicroDegrees(record, 47000000 + i);
        record += ',';
        testsupport::AppendMicroDegrees(record, 8000000 + (i % 2000) * 10);
        record += ']';
    }
    record += "],'color':\"#ff0000\",'width':3}";
    const size_t at = html.find("\tgvoaLines = [\n") + 15;
    html.insert(at, record);
    const std::string path = tmp.File("long.htm");
    ASSERT_TRUE(testsupport::WriteBytes(path, html));
    tabs->setCurrentIndex(paneIndex);
    Browser().NavigateFile(QString::fromStdString(path));
    ASSERT_TRUE(WaitFor([&] { return Js("!!(window.gvoMapView && gvoMapView.line(7))").toBool(); },
                        4 * kWaitMs));
    EXPECT_EQ(Js("gvoMapView.line(7).getLatLngs().length").toInt(), 1000000);
    // The page still answers.
    Browser().CallScript("wndZoomTo", {"47.5", "8.01", "12"});
    ASSERT_TRUE(WaitFor([&] { return Js("gvoMapView.map().getZoom()").toInt() == 12; }, kWaitMs));
}

// A point of a placemark's icon in the page, as client coordinates: above the placemark's
// position (the icon's tip) by up pixels.
QString OnIcon(int id, int up) {
    return QStringLiteral(
               "(function () { var m = gvoMapView.map(), k = gvoMapView.marker(%1);"
               " var p = m.latLngToContainerPoint(k.getLatLng());"
               " var r = m.getContainer().getBoundingClientRect();"
               " return [r.left + p.x, r.top + p.y - %2]; })()")
        .arg(id)
        .arg(up);
}

// A mouse event of the type at client coordinates, sent to what lies there.
QString MouseAt(const QString& type, const QString& at) {
    return QStringLiteral(
               "(function () { var c = %2;"
               " var target = document.elementFromPoint(c[0], c[1]);"
               " %1.forEach(function (type) {"
               "   target.dispatchEvent(new MouseEvent(type, {bubbles: true, cancelable: true,"
               "     clientX: c[0], clientY: c[1], button: 0}));"
               " }); return target.tagName; })()")
        .arg(type, at);
}

// Ten thousand placemarks, as a logger's named points bring them: the page draws them on the
// canvas of its lines, and each still shows its name and balloon and selects on a click, also
// where it lies over a line.
TEST_F(MapPane, TenThousandPlacemarksAreDrawnOnTheCanvasAndAnswerAsMarkers) {
    std::vector<wivPOI_C*> many;
    for (int i = 0; i < 10000; ++i) {
        const std::u16string name = u"Point " + writertest::U16(std::to_string(i));
        many.push_back(wivPOI_Create(db, name.c_str(), placeType, NoMapPos(),
                                     Pos(8.3 + (i % 100) * 0.004, 46.8 + (i / 100) * 0.004, 0),
                                     nullptr, 0));
        ASSERT_NE(many.back(), nullptr);
    }
    // One on the middle of the ridge's first leg.
    wivPOI_C* onLine =
        wivPOI_Create(db, u"Saddle", placeType, NoMapPos(), Pos(8.495, 47.005, 0), nullptr, 0);
    ShowPane();
    // The page answers once it has drawn them: ten thousand icons on a canvas without graphics
    // hardware take it seconds, and minutes on a loaded machine.
    EXPECT_TRUE(Eval(Browser(), "gvoMapView.markersOnCanvas()", QWebEngineScript::MainWorld,
                     kManyIconsDrawnMs)
                    .toBool());
    EXPECT_FALSE(Js("!!document.querySelector('.leaflet-marker-icon')").toBool());
    for (wivPOI_C* poi : {many.front(), many[5050], many.back(), onLine, hut})
        EXPECT_TRUE(Js(QStringLiteral("!!gvoMapView.marker(%1)").arg(poi->m_id)).toBool());

    // Closer, so that the icons stand apart.
    Browser().CallScript("wndZoomTo", {"47.005", "8.495", "15"});
    ASSERT_TRUE(WaitFor([&] { return Js("gvoMapView.map().getZoom()").toInt() == 15; }, kWaitMs));
    // The saddle's icon is clicked at its tip, which lies on the line. (Point 5050 lies on the
    // hut: the two are one cluster.)
    struct Case {
        wivPOI_C* poi;
        const char* name;
        int up;
    } cases[] = {{onLine, "Saddle", 2}, {many[5051], "Point 5051", 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = static_cast<int>(c.poi->m_id);
        // (void: the map itself is no answer the test can take)
        Js(QStringLiteral("void gvoMapView.map().setView(gvoMapView.marker(%1).getLatLng(), 15,"
                          " {animate: false})")
               .arg(id));
        EXPECT_EQ(Js(MouseAt("['mousemove']", OnIcon(id, c.up))).toString(), "CANVAS");
        EXPECT_TRUE(WaitFor(
            [&] {
                return Js("(document.querySelector('.leaflet-tooltip') || {}).textContent")
                           .toString() == c.name;
            },
            kWaitMs));
        commands.clear();
        Js(MouseAt("['mousedown', 'mouseup', 'click']", OnIcon(id, c.up)));
        EXPECT_TRUE(WaitFor(
            [&] { return commands.contains(QStringLiteral("cmd:onSelectPOI:9:%1").arg(id)); },
            kWaitMs))
            << commands.join(' ').toStdString();
        EXPECT_FALSE(commands.contains(QStringLiteral("cmd:onSelectPOI:11:%1").arg(line->m_id)));
        EXPECT_EQ(Js("gvoMapView.selectedPoi()").toString(), QString::number(id));
        EXPECT_EQ(Js("(document.querySelector('.gmv-popup-name') || {}).textContent").toString(),
                  c.name);
        Js("void gvoMapView.map().closePopup()");
    }
}

// A logger's named points along a track, thousands of them a few metres apart: the page gets
// them in one piece, shows each stretch of placemarks whose icons would overlap as one cluster
// with their number, only those in view, and reports once it has drawn them. A click on a
// cluster zooms in to its placemarks; close enough, each stands alone; a placemark the program
// selects leaves its cluster and opens its balloon.
TEST_F(MapPane, OverlappingPlacemarksAreOneClusterAndTheViewShowsAScreenful) {
    constexpr int kNamed = 3000;
    for (int i = 0; i < kNamed; ++i) {
        const std::u16string name = u"TP" + writertest::U16(std::to_string(i + 1));
        ASSERT_NE(wivPOI_Create(db, name.c_str(), placeType, NoMapPos(),
                                Pos(8.3 + i * 0.00004, 46.8 + i * 0.00003, 0), nullptr, 0),
                  nullptr);
    }
    // The page is written while the pane shows: it is drawing until it says it has drawn.
    tabs->setCurrentIndex(paneIndex);
    Fire(EvtProjectChange{});
    EXPECT_TRUE(pane->IsDrawing());
    ASSERT_TRUE(WaitFor([&] { return commands.contains("cmd:onInitGMap"); }, kManyIconsDrawnMs));
    EXPECT_FALSE(pane->IsDrawing());
    EXPECT_TRUE(Js("gvoMapView.markersOnCanvas()").toBool());
    EXPECT_EQ(Js("gvoMapView.placemarkCount()").toInt(), kNamed + 1);
    const int marks = Js("gvoMapView.placemarkMarks()").toInt();
    EXPECT_GT(marks, 0);
    EXPECT_LT(marks, 200);

    // A cluster's tip says how many it holds; its click zooms in.
    const QVariantList cluster =
        Js("(function () { var found = null; gvoMapView.map().eachLayer(function (l) {"
           "  if (!found && l.gvoCount > 1) found = l; });"
           " if (!found) return [];"
           " var p = gvoMapView.map().latLngToContainerPoint(found.getLatLng());"
           " var r = gvoMapView.map().getContainer().getBoundingClientRect();"
           " return [found.gvoCount, r.left + p.x, r.top + p.y]; })()")
            .toList();
    ASSERT_EQ(cluster.size(), 3);
    const QString at =
        QStringLiteral("[%1, %2]").arg(cluster[1].toDouble()).arg(cluster[2].toDouble());
    const int zoom = Js("gvoMapView.map().getZoom()").toInt();
    EXPECT_EQ(Js(MouseAt("['mousemove']", at)).toString(), "CANVAS");
    EXPECT_TRUE(WaitFor(
        [&] {
            return Js("(document.querySelector('.leaflet-tooltip') || {}).textContent")
                       .toString() == QStringLiteral("%1 placemarks").arg(cluster[0].toInt());
        },
        kWaitMs));
    Js(MouseAt("['mousedown', 'mouseup', 'click']", at));
    ASSERT_TRUE(WaitFor([&] { return Js("gvoMapView.map().getZoom()").toInt() > zoom; }, kWaitMs));

    // Close in, every placemark in view stands alone.
    Js("void gvoMapView.map().setView([46.8 + 1500 * 0.00003, 8.3 + 1500 * 0.00004], 18,"
       " {animate: false})");
    ASSERT_TRUE(WaitFor([&] { return Js("gvoMapView.map().getZoom()").toInt() == 18; }, kWaitMs));
    EXPECT_FALSE(Js("(function () { var clustered = false; gvoMapView.map().eachLayer("
                    " function (l) { if (l.gvoCount > 1) clustered = true; }); return clustered;"
                    " })()")
                     .toBool());

    // Seen whole again, a placemark the program selects stands alone with its balloon.
    Js("void gvoMapView.map().setZoom(12, {animate: false})");
    ASSERT_TRUE(WaitFor([&] { return Js("gvoMapView.map().getZoom()").toInt() == 12; }, kWaitMs));
    wivObjList all;
    wivStore_ListAll(db->GetStore(), all, kKindPOI);
    wivPOI_C* chosen = nullptr;
    for (auto* pos = all.GetHeadPosition(); pos;) {
        auto* poi = reinterpret_cast<wivPOI_C*>(all.GetNext(pos));
        if (std::u16string(poi->fName) == u"TP1500") chosen = poi;
    }
    ASSERT_NE(chosen, nullptr);
    Fire(EvtObjectSelect{reinterpret_cast<wivObject_C*>(chosen), true});
    ASSERT_TRUE(WaitFor(
        [&] {
            return Js("(document.querySelector('.gmv-popup-name') || {}).textContent").toString() ==
                   "TP1500";
        },
        kWaitMs));
    EXPECT_TRUE(
        Js(QStringLiteral("gvoMapView.map().hasLayer(gvoMapView.marker(%1))").arg(chosen->m_id))
            .toBool());
}

// --- What the user does on the page -------------------------------------------------------------

// The events of the program bus: sender, code and the object of a selection.
struct BusLog {
    template <class Event>
    void Record(const Event& event, int32_t sender) {
        wivObject_C* object = nullptr;
        if constexpr (std::is_same_v<Event, EvtObjectSelect> ||
                      std::is_same_v<Event, EvtTrackSelect>) {
            object = event.object;
        }
        events.push_back({sender, Event::kCode, object});
    }
    bool Has(int32_t sender, int32_t code, wivObject_C* object) const {
        for (const Event& e : events) {
            if (e.sender == sender && e.code == code && e.object == object) return true;
        }
        return false;
    }
    struct Event {
        int32_t sender;
        int32_t code;
        wivObject_C* object;
    };
    std::vector<Event> events;
    EveryProgramEvent<BusLog> key{this};
};

// A DOM click at a position of the map, as the mouse makes it.
QString ClickAt(double lat, double lon) {
    return QStringLiteral(
               "(function () { var m = gvoMapView.map();"
               " var p = m.latLngToContainerPoint([%1, %2]);"
               " var r = m.getContainer().getBoundingClientRect();"
               " var target = document.elementFromPoint(r.left + p.x, r.top + p.y);"
               " ['mousedown', 'mouseup', 'click'].forEach(function (type) {"
               "   target.dispatchEvent(new MouseEvent(type, {bubbles: true, cancelable: true,"
               "     clientX: r.left + p.x, clientY: r.top + p.y, button: 0}));"
               " }); return target.tagName; })()")
        .arg(lat, 0, 'f', 8)
        .arg(lon, 0, 'f', 8);
}

TEST_F(MapPane, ClicksSelectObjectsForTheRestOfTheProgram) {
    ShowPane();
    BusLog bus;
    Js("gvoMapView.marker(1).getElement().click()");
    ASSERT_TRUE(
        WaitFor([&] { return bus.Has(pane->GetListenerId(), kEvtObjectSelect, hut); }, kWaitMs));
    EXPECT_EQ(Js("gvoMapView.selectedPoi()").toString(), "1");
    // The middle of the ridge's first leg lies on the line's canvas.
    Js("gvoMapView.map().closePopup()");
    Js(ClickAt(47.005, 8.495));
    ASSERT_TRUE(WaitFor(
        [&] {
            return bus.Has(pane->GetListenerId(), kEvtTrackSelect,
                           reinterpret_cast<wivObject_C*>(line));
        },
        kWaitMs))
        << commands.join(' ').toStdString();
    EXPECT_EQ(Js("gvoMapView.selectedLine()").toString(), "1");
    // The pane's own selections do not come back to the page as calls.
    testsupport::ServeEvents(200);
    EXPECT_TRUE(Calls().filter(QStringLiteral("onSelect")).isEmpty())
        << Calls().join(' ').toStdString();
    EXPECT_TRUE(commands.contains(QStringLiteral("cmd:onSelectPOI:9:1")));
    EXPECT_TRUE(commands.contains(QStringLiteral("cmd:onSelectPOI:11:1")));
}

TEST_F(MapPane, TheAddToolMakesAPlacemarkThroughItsDialogAndCancelTakesItAway) {
    ShowPane();
    for (bool accept : {true, false}) {
        panels.accept = accept;
        panels.edits.clear();
        const int before = Calls().filter(QStringLiteral("onAddPOI")).size();
        Js("document.querySelector('.gmv-tool-add-poi').click()");
        EXPECT_TRUE(
            Js("gvoMapView.map().getContainer().classList.contains('gmv-adding')").toBool());
        Js("gvoMapView.map().fire('click', {latlng: L.latLng(47.01, 8.51)})");
        ASSERT_TRUE(WaitFor([&] { return !panels.edits.isEmpty(); }, kWaitMs))
            << commands.join(' ').toStdString();
        const uint32_t id = panels.edits.first().section('|', 1, 1).toUInt();
        auto* poi = reinterpret_cast<wivPOI_C*>(wivProjectDB_FindObject(db, kKindPOI, id));
        ASSERT_NE(poi, nullptr);
        if (accept) {
            EXPECT_FALSE(poi->m_deleted);
            EXPECT_EQ(std::u16string(poi->fName), u"My PlaceMark");
            EXPECT_NEAR(poi->fRealLati, 47.01, 1e-6);
            EXPECT_NEAR(poi->fRealLong, 8.51, 1e-6);
            ASSERT_TRUE(WaitFor(
                [&] { return Calls().filter(QStringLiteral("onAddPOI")).size() == before + 1; },
                kWaitMs));
            ASSERT_TRUE(WaitFor(
                [&] { return Js(QStringLiteral("!!gvoMapView.marker(%1)").arg(id)).toBool(); },
                kWaitMs));
        } else {
            // Taken away again through the program's removal, which the user can undo.
            EXPECT_TRUE(poi->m_deleted);
            testsupport::ServeEvents(200);
            EXPECT_EQ(Calls().filter(QStringLiteral("onAddPOI")).size(), before);
            ASSERT_TRUE(UndoMgr_CanUndo());
            UndoMgr_Undo();
            EXPECT_NE(wivProjectDB_FindObject(db, kKindPOI, id), nullptr);
            EXPECT_FALSE(wivProjectDB_FindObject(db, kKindPOI, id)->m_deleted);
        }
        // The tool is used once.
        EXPECT_FALSE(
            Js("gvoMapView.map().getContainer().classList.contains('gmv-adding')").toBool());
    }
}

TEST_F(MapPane, DestinationsAreMadeInTheStoreAndGoWhenTheirDialogIsCancelled) {
    ShowPane();
    for (bool accept : {true, false}) {
        panels.accept = accept;
        panels.edits.clear();
        ASSERT_TRUE(
            pane->DispatchPageCmd(QStringLiteral("cmd:UserAddDest:47.01:8.51:a<b>:c"), nullptr));
        EXPECT_EQ(panels.added, QStringLiteral("My Destination|Favourites|a\r\nc"));
        ASSERT_FALSE(panels.edits.isEmpty());
        const uint32_t id = panels.edits.first().section('|', 1, 1).toUInt();
        EXPECT_EQ(panels.edits.first(), QStringLiteral("dest|%1|1").arg(id));
        if (accept) {
            EXPECT_EQ(panels.edits.size(), 1);
            ASSERT_TRUE(WaitFor(
                [&] { return Calls().filter(QStringLiteral("onAddDest")).size() == 1; }, kWaitMs));
        } else {
            EXPECT_EQ(panels.edits.last(), QStringLiteral("delete|%1").arg(id));
        }
    }
    // The edit commands open the dialogs on existing placemarks only.
    panels.edits.clear();
    const QString texts[] = {"cmd:POIProperyEdit:1",
                             "cmd:DestProperyEdit:1",
                             "cmd:POIProperyEdit:999",
                             "cmd:POIProperyEdit:x",
                             "cmd:DestProperyEdit:99999999999999",
                             "cmd:POIProperyEdit:-1"};
    for (const QString& text : texts) pane->DispatchPageCmd(text, nullptr);
    EXPECT_EQ(panels.edits, (QStringList{"poi|1", "dest|1|0"}));
    // The popup's edit button sends the command.
    Js("gvoMapView.marker(1).openPopup()");
    Js("document.querySelector('.gmv-popup .gmv-edit').click()");
    ASSERT_TRUE(WaitFor([&] { return panels.edits.size() == 3; }, kWaitMs));
    EXPECT_EQ(panels.edits.last(), QStringLiteral("poi|1"));
}

TEST_F(MapPane, BadCommandsDoNothing) {
    ShowPane();
    BusLog bus;
    const int placemarks = LivePlacemarks();
    const QString texts[] = {
        "cmd:UserAddPOI:47",        "cmd:UserAddDest:47",           "cmd:UserAddPOI:abc:def",
        "cmd:UserAddPOI:1e999:8",   "cmd:onSelectPOI:9:4294967297", "cmd:onSelectPOI:9:77",
        "cmd:onSelectPOI:10:1",     "cmd:onSelectPOI:x:y",          "cmd:wndZoomTo:a:b:c",
        "cmd:mapMouseMove:north:8", "cmd:mapMouseMove:95:500",
    };
    const int zoom = MapViewport::Instance().GetZoomLevel();
    for (const QString& text : texts) pane->DispatchPageCmd(text, nullptr);
    testsupport::ServeEvents(100);
    EXPECT_TRUE(panels.edits.isEmpty());
    EXPECT_EQ(LivePlacemarks(), placemarks);
    EXPECT_TRUE(bus.events.empty());
    EXPECT_EQ(MapViewport::Instance().GetZoomLevel(), zoom);
}

TEST_F(MapPane, PanningTheMapMovesTheSharedView) {
    ShowPane();
    Js("gvoMapView.map().setView([46.5, 7.25], 11, {animate: false})");
    ASSERT_TRUE(WaitFor([&] { return MapViewport::Instance().GetZoomLevel() == 11; }, kWaitMs));
    EXPECT_NEAR(MapViewport::Instance().GetCenterLat(), 46.5, 1e-6);
    EXPECT_NEAR(MapViewport::Instance().GetCenterLon(), 7.25, 1e-6);
    // A view the program asked for is not sent back.
    commands.clear();
    MapViewport::Instance().SetView(8.5, 47.0, 13, 700, 500);
    pane->CallWndZoomTo(8.5, 47.0, 13, false);
    ASSERT_TRUE(WaitFor([&] { return Js("gvoMapView.map().getZoom()").toInt() == 13; }, kWaitMs));
    testsupport::ServeEvents(200);
    EXPECT_TRUE(commands.filter(QStringLiteral("wndZoomTo")).isEmpty())
        << commands.join(' ').toStdString();
}

TEST_F(MapPane, APointerBeyondTheWorldShowsItsEdge) {
    ShowPane();
    // The whole world is shorter than the pane: there is room above and below it.
    Js("gvoMapView.map().setView([0, 0], 0, {animate: false})");
    ASSERT_GT(Js("gvoMapView.map().latLngToContainerPoint([85.05, 0]).y").toDouble(), 20);
    commands.clear();
    for (const char* y : {"3", "gvoMapView.map().getSize().y - 3"}) {
        Js(QStringLiteral("(function () { var box = gvoMapView.map().getContainer();"
                          " var r = box.getBoundingClientRect();"
                          " box.dispatchEvent(new MouseEvent('mousemove', {bubbles: true,"
                          " clientX: r.left + 20, clientY: r.top + %1})); })()")
               .arg(QLatin1String(y)));
        ASSERT_TRUE(WaitFor([&] { return !commands.filter("mapMouseMove").isEmpty(); }, kWaitMs));
        const QStringList parts = commands.filter("mapMouseMove").last().split(u':');
        ASSERT_EQ(parts.size(), 4);
        EXPECT_NEAR(std::abs(parts[2].toDouble()), 85.0511287798, 1e-6) << parts[2].toStdString();
        commands.clear();
    }
}

TEST_F(MapPane, TheScaleBoxesHoldTheirTexts) {
    ShowPane();
    // The boxes are laid out anew when asked for their widths, so one script moves the map to
    // every view in turn and measures them there; the tiles of the views passed are never
    // fetched, only those of the last.
    const QStringList cuts =
        Js(QStringLiteral(
               "(function () { var cuts = [];"
               " for (var zoom = 0; zoom <= 18; zoom++) [0, 60].forEach(function (lat) {"
               "  gvoMapView.map().setView([lat, 10], zoom, {animate: false});"
               "  cuts.push(Array.from(document.querySelectorAll('.leaflet-control-scale-line'))"
               "   .filter(b => b.scrollWidth > b.clientWidth).map(b => b.textContent).join());"
               " }); return cuts; })()"))
            .toStringList();
    ASSERT_EQ(cuts.size(), 19 * 2);
    for (int zoom = 0; zoom <= 18; ++zoom) {
        for (int i : {0, 1}) {
            const QString& cut = cuts[zoom * 2 + i];
            EXPECT_TRUE(cut.isEmpty()) << zoom << " " << i * 60 << ": " << cut.toStdString();
        }
    }
    EXPECT_EQ(Js("document.querySelectorAll('.leaflet-control-scale-line').length").toInt(), 2);
}

TEST_F(MapPane, TheCursorShowsInTheStatusBarAndNearATrackPointInATip) {
    auto* bar = new CMyStatusBar(&window);
    ShowPane();
    const int latLongUnit = g_LatLongUnit;
    for (int unit : {1, 0}) {
        g_LatLongUnit = unit;
        pane->DispatchPageCmd(QStringLiteral("cmd:mapMouseMove:47.5:-8.25"), nullptr);
        const QString expected =
            unit ? QStringLiteral(
                       "Latitude: 47.500000\u00b0 \t Longitude: -8.250000\u00b0            ")
                 : QStringLiteral(
                       "Latitude: 47\u00b030'0\"N \t Longitude: 8\u00b015'0\"W            ");
        EXPECT_TRUE(WaitFor([&] { return bar->PaneText(1) == expected; }, kWaitMs))
            << bar->PaneText(1).toStdString();
    }
    // The page sends the cursor as the mouse moves, at most once a frame.
    commands.clear();
    Js("(function () { var m = gvoMapView.map(); for (var i = 0; i < 2000; i++)"
       " m.fire('mousemove', {latlng: L.latLng(47 + i * 1e-6, 8.5)}); })()");
    ASSERT_TRUE(WaitFor([&] { return !commands.filter("mapMouseMove").isEmpty(); }, kWaitMs));
    testsupport::ServeEvents(200);
    EXPECT_LT(commands.filter("mapMouseMove").size(), 50);
    EXPECT_EQ(commands.filter("mapMouseMove").last(),
              QStringLiteral("cmd:mapMouseMove:47.00199900:8.50000000"));
    // Many moves sent together are shown once, and the pane still answers.
    g_LatLongUnit = 1;
    for (int i = 0; i < 5000; ++i) {
        pane->DispatchPageCmd(
            QStringLiteral("cmd:mapMouseMove:47.%1:8.5").arg(i, 4, 10, QChar('0')), nullptr);
    }
    ASSERT_TRUE(WaitFor([&] { return bar->PaneText(1).contains("47.499900"); }, kWaitMs))
        << bar->PaneText(1).toStdString();
    g_LatLongUnit = latLongUnit;
    // Next to a logged track point the tip shows its data, far away it goes.
    wivLine_C* logged = wivLine_Create(db, u"Logged", lineType, nullptr, nullptr);
    wivLogValues log;
    log.speed = 12.5;
    ASSERT_NE(
        wivWayPoint_CreateWithLog(db, {logged, NoMapPos(), Pos(8.6, 47.1, 500)}, nullptr, log),
        nullptr);
    MapViewport::Instance().SetView(8.6, 47.1, 16, 800, 600);
    pane->DispatchPageCmd(QStringLiteral("cmd:mapMouseMove:47.10001:8.60001"), nullptr);
    ASSERT_TRUE(WaitFor([&] { return QToolTip::isVisible(); }, kWaitMs));
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("Speed: 12 km/h\nGPS Altitude: 500 m\n")))
        << QToolTip::text().toStdString();
    pane->DispatchPageCmd(QStringLiteral("cmd:mapMouseMove:46.5:8.0"), nullptr);
    EXPECT_TRUE(WaitFor([&] { return !QToolTip::isVisible(); }, kWaitMs));
}

TEST_F(MapPane, ScreenCaptureSavesThePanesPixelsInTheChosenFormat) {
    ScriptedPrompts prompts;
    const QString page = browsertest::WritePage(
        tmp, "red.htm", "", "<style>html, body { margin: 0; background: #ff0000; }</style>");
    tabs->setCurrentIndex(paneIndex);
    Browser().NavigateFile(page);
    ASSERT_TRUE(WaitFor([&] { return pane->GetCurrentUrl().endsWith("red.htm"); }, kWaitMs));
    testsupport::ServeEvents(300);

    // Capture switched off: no dialog.
    pane->SetScreenCapture(false);
    EXPECT_TRUE(pane->DispatchPageCmd(QStringLiteral("cmd:ScreenCapture"), nullptr));
    EXPECT_EQ(prompts.saveDialogs, 0);
    pane->SetScreenCapture(true);
    // Cancelled: nothing.
    EXPECT_FALSE(pane->DispatchPageCmd(QStringLiteral("cmd:ScreenCapture"), nullptr));
    EXPECT_EQ(prompts.saveDialogs, 1);
    EXPECT_EQ(prompts.lastFileName, QStringLiteral("ScreenCapture"));
    EXPECT_EQ(prompts.lastFilter, QStringLiteral("BMP (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg||"));

    const struct {
        const char* name;
        const char* format;
    } cases[] = {{"Map.bmp", "bmp"}, {"Map.JPG", "jpeg"}, {"Shot.jpg", "jpeg"}};
    for (const auto& c : cases) {
        const QString path = QString::fromStdString(tmp.File(c.name));
        prompts.savePaths = {path};
        ASSERT_TRUE(pane->DispatchPageCmd(QStringLiteral("cmd:ScreenCapture"), nullptr));
        ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(path); }, 4 * kWaitMs)) << c.name;
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.name;
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull());
        const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
        EXPECT_GT(middle.red(), 240) << c.name;
        EXPECT_LT(middle.green(), 16) << c.name;
        EXPECT_LT(middle.blue(), 16) << c.name;
    }
    // No second file beside the chosen one.
    EXPECT_FALSE(fs::exists(tmp.File("Map.jpg")));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(MapPane, TheGlobeTypeOpensTheGlobeViewerAndHidesThePlayback) {
    ShowPane();
    ASSERT_TRUE(pane->DispatchPageCmd(QStringLiteral("cmd:mapTypeChanged:Earth"), nullptr));
    EXPECT_EQ(programCommands.globeViewers, 1);
    EXPECT_EQ(panels.globeViews, std::vector<bool>{true});
    EXPECT_EQ(CGoogleMapView::GetLastMapType(), u"Earth");
    ASSERT_TRUE(pane->DispatchPageCmd(QStringLiteral("cmd:mapTypeChanged:NormalMap"), nullptr));
    EXPECT_EQ(programCommands.globeViewers, 1);
    EXPECT_EQ(panels.globeViews, (std::vector<bool>{true, false}));
    EXPECT_EQ(CGoogleMapView::GetLastMapType(), u"NormalMap");
}

}  // namespace
