// The maps' overlays in a real web engine page, as a user finds them: the layer chooser of the
// tracker's web map opened, "Relief" and "Slope classes" ticked and their sliders pulled to full,
// and the colours the page shows judged pixel by pixel against GDAL's hillshade and slope of the
// same SRTM files (relief_judge.h); the slope's legend names the classes; what the user set is
// the map's choice for the next page. And "Heatmap of my trips" of a workspace's tracks, ticked
// there, drawn, and the count it shows at the pointer that of a script's own count of the points
// (tests/support/heat_count.py). And a track coloured by its speed, chosen there by the name a
// user reads: the pixels under points of known speed in the scale's colours.
#include <gtest/gtest.h>

#include <QImage>
#include <QVBoxLayout>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/options_store.h"
#include "app/program_resources.h"
#include "app/terrain_options.h"
#include "platform/image/qt_image_kit.h"
#include "platform/settings_files.h"
#include "platform/utf16.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "tests/panels/track_fixture.h"
#include "tests/store/track_test_util.h"
#include "tests/support/run_tool.h"
#include "tests/webmap/relief_judge.h"
#include "tests/webmap_ui/browser_test_util.h"
#include "webmap/heat_library.h"
#include "webmap/map_overlays.h"
#include "webmap/tiles/relief_tiles.h"
#include "webmap/track_colours.h"
#include "webmap/ui/google_map_view.h"
#include "webmap/ui/heat_refresh.h"

namespace {

using browsertest::Eval;
using browsertest::kWaitMs;
using testsupport::WaitFor;

class MapOverlaysPage : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::InstallQtImageKit();
        platform::UseSettingsFiles(tmp.File("settings.db"), "");
        SetProgramResourceFolder(std::string(getenv("GTS_BINARY_DIR")) + "/resources");
        Opt_SetMapTileUrl(u"");
        window.resize(1024, 700);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        pane = new CGoogleMapView(&window);
        layout->addWidget(pane);
        ASSERT_TRUE(pane->OnInitDialog());
        window.show();
    }

    void TearDown() override {
        // No heatmap left to the shard's next test.
        WaitFor([] { return !HeatRefresh::Instance().Busy(); }, kWaitMs);
        MapOverlays::Instance().SetHeatSource({});
        HeatLibrary::Instance().SetProjects("", u"", "");
        HeatLibrary::Instance().Refresh();
        delete pane;
        platform::UseSettingsFiles("", "");
        SetProgramResourceFolder("");
    }

    QVariant Js(const QString& script) { return Eval(*pane->GetBrowser(), script); }

    void ShowPage() {
        const QString before = pane->GetCurrentUrl();
        pane->WriteMapPage(true, nullptr, true);
        ASSERT_TRUE(WaitFor(
            [&] { return pane->GetCurrentUrl() != before && browsertest::MapPageMade(*pane); },
            kWaitMs));
    }

    void View(double lat, double lon, int zoom) {
        Js(QStringLiteral("gvoMapView.map().setView([%1, %2], %3, {animate: false}); true")
               .arg(lat, 0, 'f', 8)
               .arg(lon, 0, 'f', 8)
               .arg(zoom));
        WaitForTiles();
    }

    void WaitForTiles() {
        ASSERT_TRUE(WaitFor(
            [&] {
                return Js(QStringLiteral(
                              "(function () { var m = gvoMapView.map(), busy = false;"
                              " m.eachLayer(function (l) { if (l.isLoading && l.isLoading())"
                              " busy = true; }); return !busy; })()"))
                    .toBool();
            },
            kWaitMs));
    }

    // Opens the layer chooser as the pointer over it does; whether it shows the overlay's box
    // inside the window, at its name.
    bool OpenChooser() {
        return Js(QStringLiteral(
                      "(function () { var c = document.querySelector('.leaflet-control-layers');"
                      " if (!c) return false;"
                      " c.dispatchEvent(new MouseEvent('mouseover', {bubbles: true}));"
                      " return c.classList.contains('leaflet-control-layers-expanded'); })()"))
            .toBool();
    }

    // The overlays' names in the chooser, each with whether its box can be clicked: shown,
    // enabled and wholly inside the window.
    QStringList OverlayNames() {
        return Js(QStringLiteral(
                      "Array.from(document.querySelectorAll('.leaflet-control-layers-overlays "
                      "label')).map(function (l) { var i = l.querySelector('input'),"
                      " r = i.getBoundingClientRect();"
                      " var usable = !i.disabled && r.width > 0 && r.left >= 0 && r.top >= 0 &&"
                      " r.right <= window.innerWidth && r.bottom <= window.innerHeight;"
                      " return l.textContent.trim() + (usable ? '' : ' (cut)'); })"))
            .toStringList();
    }

    // Ticks or unticks the overlay of the name as a click on its box does.
    bool Tick(const QString& name, bool on) {
        return Js(QStringLiteral(
                      "(function () { var labels = document.querySelectorAll("
                      "'.leaflet-control-layers-overlays label');"
                      " for (var i = 0; i < labels.length; i++) {"
                      "  if (labels[i].textContent.trim() !== '%1') continue;"
                      "  var box = labels[i].querySelector('input');"
                      "  if (box.checked !== %2) box.click(); return box.checked === %2; }"
                      " return false; })()")
                      .arg(name, on ? "true" : "false"))
            .toBool();
    }

    // Pulls the overlay's opacity slider to the value, as a drag that ends there.
    bool Slide(const QString& kind, int percent) {
        return Js(QStringLiteral(
                      "(function () { var s = document.querySelector("
                      "'.gvo-overlay-controls[data-kind=\"%1\"] input.gvo-opacity');"
                      " if (!s) return false; s.value = '%2';"
                      " s.dispatchEvent(new Event('input')); s.dispatchEvent(new Event('change'));"
                      " return true; })()")
                      .arg(kind)
                      .arg(percent))
            .toBool();
    }

    // Points of the view inside the map tile: their screen pixel and their pixel of the tile.
    struct Probe {
        int screenX, screenY, tileX, tileY;
    };
    std::vector<Probe> ProbesIn(int z, int x, int y) {
        const QVariantList list =
            Js(QStringLiteral(
                   "(function () { var m = gvoMapView.map(), size = m.getSize(),"
                   " box = m.getContainer().getBoundingClientRect(), out = [];"
                   " for (var py = 4; py < size.y - 4; py += 7) {"
                   "  for (var px = 4; px < size.x - 4; px += 7) {"
                   "   var g = m.project(m.containerPointToLatLng([px + 0.5, py + 0.5]), %1);"
                   "   var tx = Math.floor(g.x / 256), ty = Math.floor(g.y / 256);"
                   "   if (tx !== %2 || ty !== %3) continue;"
                   "   out.push([px + box.left, py + box.top, Math.floor(g.x) - tx * 256,"
                   "             Math.floor(g.y) - ty * 256]); } } return out; })()")
                   .arg(z)
                   .arg(x)
                   .arg(y))
                .toList();
        std::vector<Probe> probes;
        for (const QVariant& item : list) {
            const QVariantList p = item.toList();
            probes.push_back({p[0].toInt(), p[1].toInt(), p[2].toInt(), p[3].toInt()});
        }
        return probes;
    }

    // Whether the overlay's tiles of the view came and were drawn.
    bool OverlayDrawn(const QString& kind) {
        return WaitFor(
            [&] {
                return Js(QStringLiteral("document.querySelectorAll('.gvo-overlay-%1 "
                                         "img[data-gvo-drawn]').length > 0")
                              .arg(kind))
                    .toBool();
            },
            kWaitMs);
    }

    testsupport::TempFolder tmp;
    // The application comes before the window, whichever test of the shard runs first.
    QApplication* app = testsupport::QtApp();
    QWidget window;
    CGoogleMapView* pane = nullptr;
};

bool NearSlopeBorder(double degrees) {
    for (double border : kSlopeClassFloor) {
        if (border > 0 && std::fabs(degrees - border) <= 0.5) return true;
    }
    return false;
}

TEST_F(MapOverlaysPage, WalkReliefAndSlopeFromTheLayerChooser) {
    testsupport::TempFolder land, work;
    ASSERT_EQ(reliefjudge::MakeLand(land.path()), "");
    TerrainOptions_S terrain = Opt_GetTerrainOptions();
    terrain.srtmFolder = platform::FromUtf8(land.path());
    Opt_SetTerrainOptions(terrain);
    ShowPage();

    // A tile of zoom 12 in the middle of the view.
    const int z = 12;
    const double n = std::ldexp(1.0, z), phi = 47.3 * M_PI / 180.0;
    const int x = static_cast<int>((11.6 + 180.0) / 360.0 * n);
    const int y = static_cast<int>((1 - std::asinh(std::tan(phi)) / M_PI) / 2 * n);
    View(reliefjudge::TileLatitude(z, y + 0.5), reliefjudge::TileLongitude(z, x + 0.5), z);
    reliefjudge::Judge judge;
    ASSERT_EQ(judge.Open(land.path(), work.path()), "");
    std::vector<double> shade, slope;
    ASSERT_EQ(judge.Tile(z, x, y, &shade, &slope), "");

    ASSERT_TRUE(OpenChooser());
    EXPECT_EQ(OverlayNames(), QStringList({"Relief", "Slope classes"}));
    ASSERT_TRUE(Tick("Relief", true));
    ASSERT_TRUE(Slide("relief", 100));
    ASSERT_TRUE(OverlayDrawn("relief"));
    WaitForTiles();
    const std::vector<Probe> probes = ProbesIn(z, x, y);
    ASSERT_GT(probes.size(), 1000u);

    // Every probe's grey within 2 levels of GDAL's, once the engine's frames show the tiles.
    auto shadeFaults = [&](const QImage& shot, std::string* first) {
        int faults = 0;
        for (const Probe& p : probes) {
            const double expected = shade[static_cast<size_t>(p.tileY) * 256 + p.tileX];
            if (std::isnan(expected)) continue;
            const QRgb seen = shot.pixel(p.screenX, p.screenY);
            const bool grey = std::abs(qRed(seen) - qGreen(seen)) <= 1 &&
                              std::abs(qGreen(seen) - qBlue(seen)) <= 1;
            if (grey && std::abs(qGreen(seen) - expected) <= 2) continue;
            if (faults++ == 0 && first)
                *first = "at " + std::to_string(p.screenX) + "," + std::to_string(p.screenY) +
                         ": " + std::to_string(qRed(seen)) + "/" + std::to_string(qGreen(seen)) +
                         "/" + std::to_string(qBlue(seen)) + ", GDAL " + std::to_string(expected);
        }
        return faults;
    };
    std::string first;
    EXPECT_TRUE(WaitFor(
        [&] { return shadeFaults(pane->GetBrowser()->grab().toImage(), nullptr) == 0; }, kWaitMs))
        << shadeFaults(pane->GetBrowser()->grab().toImage(), &first) << " probes off, first "
        << first;

    // The slope in its classes' colours, with the legend of the classes.
    ASSERT_TRUE(Tick("Relief", false));
    ASSERT_TRUE(Tick("Slope classes", true));
    ASSERT_TRUE(Slide("slope", 100));
    ASSERT_TRUE(OverlayDrawn("slope"));
    WaitForTiles();
    EXPECT_EQ(Js(QStringLiteral("Array.from(document.querySelectorAll('.gvo-slope-class'))"
                                ".map(function (r) { return r.textContent; })"))
                  .toStringList(),
              QStringList({"under 27\u00b0", "27\u201330\u00b0", "30\u201335\u00b0",
                           "35\u201340\u00b0", "40\u00b0 and over"}));
    auto slopeFaults = [&](const QImage& shot, std::string* first) {
        int faults = 0;
        for (const Probe& p : probes) {
            const double degrees = slope[static_cast<size_t>(p.tileY) * 256 + p.tileX];
            if (std::isnan(degrees) || NearSlopeBorder(degrees)) continue;
            const QRgb expected = SlopeClassColour(SlopeClassOf(degrees));
            const QRgb seen = shot.pixel(p.screenX, p.screenY);
            if (std::abs(qRed(seen) - qRed(expected)) <= 2 &&
                std::abs(qGreen(seen) - qGreen(expected)) <= 2 &&
                std::abs(qBlue(seen) - qBlue(expected)) <= 2)
                continue;
            if (faults++ == 0 && first)
                *first = "at " + std::to_string(p.screenX) + "," + std::to_string(p.screenY) +
                         ": GDAL's slope " + std::to_string(degrees);
        }
        return faults;
    };
    EXPECT_TRUE(WaitFor(
        [&] { return slopeFaults(pane->GetBrowser()->grab().toImage(), nullptr) == 0; }, kWaitMs))
        << slopeFaults(pane->GetBrowser()->grab().toImage(), &first) << " probes off, first "
        << first;

    // What the user set is the map's choice, and the next page shows it so.
    ASSERT_TRUE(WaitFor(
        [&] {
            const MapOverlayChoice kept =
                MapOverlayChoice_Read(platform::ToUtf8(Opt_GetMapOverlays(MapTileView::kWebMap)));
            return !kept.shown[0] && kept.shown[1] && kept.opacity[0] == 100 &&
                   kept.opacity[1] == 100;
        },
        kWaitMs));
    ShowPage();
    EXPECT_TRUE(Js(QStringLiteral("document.querySelectorAll('.gvo-overlay-slope').length === 1 &&"
                                  " document.querySelectorAll('.gvo-overlay-relief').length === 0"))
                    .toBool());
}

// The tracks of a project of the workspace on the heatmap, from the chooser as a user ticks it; the
// pointer over the trips shows the count of its pixel, which a script counts on its own.
TEST_F(MapOverlaysPage, WalkHeatmapOfTheTripsFromTheLayerChooser) {
    CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    const std::u16string name = u"Trips";
    wivProjectDB* db = tracktest::NewWorkspaceProject(tmp.File("program"), tmp.File("ws"), name);
    ASSERT_TRUE(db);
    // Two rides over the same street, and the points as the script reads them.
    const int64_t may = tracktest::At(2023, 5, 14, 8, 0, 0);
    std::string points;
    for (int ride = 0; ride < 2; ++ride) {
        ASSERT_TRUE(tracktest::AddTrack(db, ride == 0 ? u"Out" : u"Back", may, 300, 1, 11.40));
        for (int i = 0; i < 300; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "%.12f %.12f\n", 47.0 + i * 0.00005,
                          11.40 + i * 0.0001);
            points += line;
        }
    }
    ASSERT_TRUE(wivProjectDB_Commit(db));
    ASSERT_TRUE(testsupport::WriteBytes(tmp.File("points.txt"), points));
    // As the tracker tells it: the workspace, and the open project's working copy.
    const std::string workspace = platform::ToUtf8(manager.GetWorkspacePath());
    const std::string working = platform::ToUtf8(manager.GetActiveProjectPath()) + "ulvouser.poi";
    HeatRefresh::Install([workspace, name, working] {
        HeatLibrary::Instance().SetProjects(workspace, name, working);
    });

    // The heatmap is offered once its trips were read.
    ShowPage();
    const int z = 14;
    View(47.0075, 11.415, z);
    ASSERT_TRUE(WaitFor(
        [&] {
            return OpenChooser() && OverlayNames().contains(QStringLiteral("Heatmap of my trips"));
        },
        kWaitMs))
        << OverlayNames().join(QStringLiteral(", ")).toStdString();
    ASSERT_TRUE(Tick("Heatmap of my trips", true));
    ASSERT_TRUE(OverlayDrawn("heat"));

    // The pointer on the screen pixel that shows the pixel of a point half-way along the rides.
    const QVariantList at =
        Js(QStringLiteral(
               "(function () { var m = gvoMapView.map();"
               " var g = m.project([47.0075, 11.415], %1);"
               " var px = Math.floor(g.x), py = Math.floor(g.y);"
               " var c = m.layerPointToContainerPoint("
               "L.point(px + 0.5, py + 0.5).subtract(m.getPixelOrigin()));"
               " var box = m.getContainer().getBoundingClientRect();"
               " m.getContainer().dispatchEvent(new MouseEvent('mousemove', {bubbles: "
               "true, clientX: box.left + Math.floor(c.x), clientY: box.top + Math.floor(c.y)}));"
               " return [px, py]; })()")
               .arg(z))
            .toList();
    ASSERT_EQ(at.size(), 2);
    const int px = at[0].toInt(), py = at[1].toInt();
    std::string out;
    ASSERT_EQ(
        testsupport::RunTool(
            {"python3", std::string(getenv("GTS_SOURCE_DIR")) + "/tests/support/heat_count.py",
             tmp.File("points.txt"), std::to_string(z), std::to_string(px / 256),
             std::to_string(py / 256)},
            &out),
        0)
        << "the count script (python3) did not run";
    std::istringstream counts(out);
    std::vector<int> pixels;
    for (int c = 0; counts >> c;) pixels.push_back(c);
    ASSERT_EQ(pixels.size(), 65536u);
    const int expected = pixels[static_cast<size_t>(py % 256) * 256 + px % 256];
    EXPECT_GE(expected, 2);
    const QString shown = QStringLiteral("Points here: %1").arg(expected);
    EXPECT_TRUE(WaitFor(
        [&] {
            return Js(QStringLiteral("(document.querySelector('.gvo-heat-count') || {})"
                                     ".textContent || ''"))
                       .toString() == shown;
        },
        kWaitMs))
        << Js(QStringLiteral("(document.querySelector('.gvo-heat-count') || {}).textContent || ''"))
               .toString()
               .toStdString()
        << " instead of " << shown.toStdString();
    manager.CloseActiveProject();
}

// A track of three stretches at 10, 20 and 30 km/h coloured by its speed from the chooser: the
// screen's pixels under points in the middle of each stretch are the scale's colours of those
// speeds, the legend tells the scale's ends, the choice is the map's for its next page, and
// "Plain colour" gives the track its own colour back.
TEST_F(MapOverlaysPage, WalkTrackColouredBySpeedFromTheLayerChooser) {
    CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    const std::u16string name = u"Ride";
    wivProjectDB* db = tracktest::NewWorkspaceProject(tmp.File("program"), tmp.File("ws"), name);
    ASSERT_TRUE(db);
    tracktest::Track track;
    std::vector<double> speeds;
    for (int i = 0; i < 40; ++i) track.At(0, i * 0.01, i, 10);
    for (int k = 1; k <= 40; ++k) track.At(k * 0.01, 0.39, 40 + k, 20);
    for (int k = 1; k <= 40; ++k) track.At(0.40, 0.39 + k * 0.01, 80 + k, 30);
    for (const TrackSample& s : track.samples) speeds.push_back(s.speed);
    ASSERT_TRUE(tracktest::AddSampledTrack(db, u"Ride", track));
    ASSERT_TRUE(wivProjectDB_Commit(db));
    const TrackColourScale scale = TrackColour_ScaleOf(TrackColouring::kSpeed, speeds);
    struct Probe {
        double northKm, eastKm, speed;
    } probes[] = {{0, 0.2, 10}, {0.2, 0.39, 20}, {0.40, 0.59, 30}};
    auto latOf = [](const Probe& p) {
        return tracktest::kBaseLat + p.northKm / tracktest::kKmPerDegree;
    };
    auto lonOf = [](const Probe& p) {
        return tracktest::kBaseLon + tracktest::EastDegrees(p.eastKm);
    };

    ShowPage();
    View(latOf(probes[1]), tracktest::kBaseLon + tracktest::EastDegrees(0.3), 16);
    // The choice by the words beside it, usable inside the window.
    CWebBrowser2& browser = *pane->GetBrowser();
    EXPECT_EQ(browsertest::ColouringsOffered(browser),
              (QStringList{"Plain colour", "Speed", "Height", "Slope", "Heart rate", "Power",
                           "Cadence"}));
    ASSERT_TRUE(browsertest::ChooseColouring(browser, QStringLiteral("Speed")));
    ASSERT_TRUE(browsertest::WaitForColouring(browser, "speed"));
    auto colourFaults = [&](std::string* first) {
        int faults = 0;
        for (const Probe& p : probes) {
            const QRgb seen = browsertest::MapColourAt(*pane->GetBrowser(), latOf(p), lonOf(p));
            const QRgb want = 0xff000000u | scale.ColourOf(p.speed);
            if ((seen & 0xffffffu) == (want & 0xffffffu)) continue;
            if (first && first->empty()) {
                char text[96];
                std::snprintf(text, sizeof text, "%.0f km/h drawn #%06x, the scale's #%06x",
                              p.speed, seen & 0xffffffu, want & 0xffffffu);
                *first = text;
            }
            ++faults;
        }
        return faults;
    };
    std::string first;
    EXPECT_TRUE(WaitFor([&] { return colourFaults(nullptr) == 0; }, kWaitMs))
        << colourFaults(&first) << " probes off, first " << first;
    // The three speeds in three colours of the scale, its ends in the legend.
    EXPECT_NE(scale.ColourOf(10), scale.ColourOf(20));
    EXPECT_NE(scale.ColourOf(20), scale.ColourOf(30));
    const QString legend =
        Js(QStringLiteral("(document.querySelector('.gvo-colour-legend') || {}).textContent || ''"))
            .toString();
    EXPECT_TRUE(legend.startsWith(QStringLiteral("Speed10 km/h"))) << legend.toStdString();
    EXPECT_TRUE(legend.contains(QStringLiteral("30 km/h"))) << legend.toStdString();

    // The map's choice, for its next page.
    ASSERT_TRUE(WaitFor(
        [] {
            return Opt_GetMapOverlays(MapTileView::kWebMap).find(u"colour=speed") !=
                   std::u16string::npos;
        },
        kWaitMs));
    ShowPage();
    View(latOf(probes[1]), tracktest::kBaseLon + tracktest::EastDegrees(0.3), 16);
    ASSERT_TRUE(browsertest::WaitForColouring(*pane->GetBrowser(), "speed"));
    EXPECT_EQ(Js(QStringLiteral("(%1 || {}).value").arg(browsertest::ColouringChoice())).toString(),
              QStringLiteral("speed"));
    EXPECT_TRUE(WaitFor([&] { return colourFaults(nullptr) == 0; }, kWaitMs));

    ASSERT_TRUE(browsertest::ChooseColouring(*pane->GetBrowser(), QStringLiteral("Plain colour")));
    EXPECT_TRUE(WaitFor(
        [&] {
            return browsertest::MapColourAt(*pane->GetBrowser(), latOf(probes[0]),
                                            lonOf(probes[0])) !=
                       (0xff000000u | scale.ColourOf(10)) &&
                   Js(QStringLiteral("!document.querySelector('.gvo-colour-legend')")).toBool();
        },
        kWaitMs));
    manager.CloseActiveProject();
}

}  // namespace
