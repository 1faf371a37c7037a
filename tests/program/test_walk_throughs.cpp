// Walk-throughs of the tracker, each from the window a user opens to the file or figure it gives,
// in the main window on a screen of 1024 x 700: menus, tabs, fields and buttons are found by the
// texts a user reads, filled and clicked as a user does, and a control the way needs that is
// hidden, disabled or cut fails the walk. What comes out is judged by other tools: GDAL's own
// SRTM reader for terrain heights, xmllint for the exported GPX, gdal_translate for the tile set
// whose colour the map must show.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/options_store.h"
#include "app/resource_ids.h"
#include "app/terrain_options.h"
#include "app/ui/localized_text.h"
#include "app/ui/options_dlg.h"
#include "app/ui/tab_page_wnds.h"
#include "areamap/graph_series.h"
#include "areamap/ui/sorvel_graph_wnd.h"
#include "panels/ui/speed_altitude_view_dlg.h"
#include "panels/ui/track_grids.h"
#include "panels/ui/track_list_dlg.h"
#include "store/objects/object_list.h"
#include "store/terrain/srtm_tiles.h"
#include "store/terrain/terrain_heights.h"
#include "tests/fakes/fake_tile_server.h"
#include "tests/logger/logger_test_util.h"
#include "tests/program/in_process_tracker.h"
#include "tests/store/srtm_test_util.h"
#include "tests/support/qt_app.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"
#include "tests/support/walk_through.h"
#include "tests/webmap/tile_set_fixtures.h"
#include "tests/webmap_ui/browser_test_util.h"
#include "webmap/ui/google_map_pane.h"
#include "webmap/ui/google_map_view.h"

namespace {

using apptest::InProcessTrackerTest;
using testsupport::ReadText;
using testsupport::Unusable;
using testsupport::WaitFor;

constexpr int kWaitMs = 30000;

// The SRTM tile of the walk: 3 arc-seconds, south-west corner 47 N 8 E, heights that rise and
// fall across it so that no two neighbouring samples are alike.
constexpr int kSouth = 47, kWest = 8;
int TileHeight(int row, int column) {
    return static_cast<int>(900 + 250 * std::sin(row / 37.0) + 180 * std::cos(column / 23.0) +
                            (row * 7 + column * 3) % 11);
}

// A point of a GPX file as xmllint reads it from the file: where, and its height.
struct FilePoint {
    double lat = 0, lon = 0;
    double ele = std::nan("");
};

// The track points of the GPX file as xmllint reads them: each attribute and element on its own,
// in document order.
std::vector<FilePoint> XmllintPoints(const std::string& file) {
    const auto values = [&](const char* xpath) {
        std::string out;
        EXPECT_EQ(testsupport::RunTool({"xmllint", "--xpath", xpath, file}, &out), 0)
            << "the judge xmllint (Debian's libxml2-utils) could not read " << file;
        std::vector<double> numbers;
        std::istringstream in(out);
        for (std::string word; in >> word;) {
            const size_t quote = word.find('"');
            numbers.push_back(
                std::stod(quote == std::string::npos ? word : word.substr(quote + 1)));
        }
        return numbers;
    };
    const std::vector<double> lats = values("//*[local-name()='trkpt']/@lat");
    const std::vector<double> lons = values("//*[local-name()='trkpt']/@lon");
    const std::vector<double> eles =
        values("//*[local-name()='trkpt']/*[local-name()='ele']/text()");
    std::vector<FilePoint> points;
    EXPECT_EQ(lats.size(), lons.size());
    EXPECT_EQ(eles.size(), lats.size()) << "every point has a height";
    for (size_t i = 0; i < lats.size() && i < lons.size(); ++i)
        points.push_back({lats[i], lons[i], i < eles.size() ? eles[i] : std::nan("")});
    return points;
}

// The heights GDAL's own SRTM reader gives at the points, each the bilinear of the four samples
// gdallocationinfo reads around the point.
std::vector<double> GdalHeights(const std::string& tile, const std::vector<FilePoint>& points,
                                const std::string& scratch) {
    const int cells = kSrtmSide3 - 1;
    std::ostringstream query;
    query.precision(12);
    for (const FilePoint& p : points) {
        const double row = std::floor((kSouth + 1 - p.lat) * cells);
        const double column = std::floor((p.lon - kWest) * cells);
        for (const auto& [dr, dc] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}})
            query << kWest + (column + dc) / cells << " " << kSouth + 1 - (row + dr) / cells
                  << "\n";
    }
    EXPECT_TRUE(testsupport::WriteBytes(scratch, query.str()));
    std::string out;
    EXPECT_EQ(testsupport::RunTool({"gdallocationinfo", "-valonly", "-wgs84", tile}, &out, scratch),
              0)
        << "the judge gdallocationinfo (Debian's gdal-bin) is missing";
    std::istringstream lines(out);
    std::vector<double> samples;
    for (double v = 0; lines >> v;) samples.push_back(v);
    std::vector<double> heights;
    if (samples.size() != 4 * points.size()) {
        ADD_FAILURE() << "gdallocationinfo gave " << samples.size() << " samples for "
                      << points.size() << " points";
        return heights;
    }
    for (size_t i = 0; i < points.size(); ++i) {
        const double down = (kSouth + 1 - points[i].lat) * cells;
        const double across = (points[i].lon - kWest) * cells;
        const double fy = down - std::floor(down), fx = across - std::floor(across);
        const double* four = &samples[4 * i];
        const double north = four[0] + (four[1] - four[0]) * fx;
        const double south = four[2] + (four[3] - four[2]) * fx;
        heights.push_back(north + (south - north) * fy);
    }
    return heights;
}

class WalkThroughTest : public InProcessTrackerTest {
  protected:
    void TearDown() override {
        Opt_SetTerrainOptions(TerrainOptions_S());
        ApplyTerrainOptions(u"");
        InProcessTrackerTest::TearDown();
    }

    // The tracker in a window as large as the screen.
    void StartOnScreen(bool withWebMap) {
        Start({}, withWebMap);
        Frame().showNormal();
        Frame().resize(testsupport::kWalkScreen);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // Chooses the item of the main menu the path reads; false (and a failure) where the user
    // could not.
    bool ChooseMenu(const QStringList& path) {
        std::string why;
        QAction* item = testsupport::MenuItem(Frame().menuBar(), path, &why);
        if (!item) {
            ADD_FAILURE() << path.join(" > ").toStdString() << ": " << why;
            return false;
        }
        item->trigger();
        return true;
    }

    // Clicks the visible button under root that reads text, as a user does; false (and a
    // failure) where the user could not see, reach or read it.
    static bool Click(QWidget* root, const QString& text) {
        QWidget* button = testsupport::WithText(root, text, "QAbstractButton");
        const std::string problem = Unusable(button);
        if (!problem.empty()) {
            ADD_FAILURE() << "button \"" << text.toStdString() << "\": " << problem;
            return false;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }

    // Answers the next modal dialog of the type as act does, on the screen's size; a dialog act
    // left open (a control it needed was missing) is closed, so that the walk goes on to fail.
    template <class Dialog>
    void WhenShown(std::function<void(Dialog&)> act) {
        testsupport::WhenModal<Dialog>([act](Dialog& dialog) {
            testsupport::FitToScreen(&dialog);
            QCoreApplication::processEvents();
            act(dialog);
            if (dialog.isVisible()) {
                ADD_FAILURE() << dialog.windowTitle().toStdString() << " was left open";
                dialog.reject();
            }
        });
    }

    // Shows the tab that reads text in the main window; false (and a failure) without one.
    bool ShowTab(const QString& text) {
        for (CTabPageWnds* tabs : {Frame().ViewTabs(), Frame().MapTabs(), Frame().PanelTabs()}) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (ReadText(tabs->tabText(i)) != text) continue;
                tabs->setCurrentIndex(i);
                QCoreApplication::processEvents();
                return true;
            }
        }
        ADD_FAILURE() << "no tab \"" << text.toStdString() << "\"";
        return false;
    }

    static QString Text(uint32_t id) { return ReadText(LocalizedText(id)); }
};

// Terrain heights end to end: the folder of .hgt files named on the Heights page of Options, a
// GPX track read from a drive, "Heights from Terrain" on it in the Track List; the profile chart
// draws the terrain's heights and its climb changes, and the GPX export holds at every point the
// height GDAL's own SRTM reader gives there. Undo (the track editor's button) gives the chart
// and the export the file's heights back.
TEST_F(WalkThroughTest, TerrainHeightsFromTheOptionsToTheExportAndBack) {
    const std::string srtm = tmp_.File("srtm");
    const std::string tile = srtm + "/N47E008.hgt";
    std::filesystem::create_directories(srtm);
    std::filesystem::create_directories(tmp_.File("drive/track"));
    ASSERT_TRUE(testsupport::WriteBytes(tile, testsupport::HgtBytes(kSrtmSide3, TileHeight)));
    // The walk's GPX log on a drive, with heights of its own.
    std::string gpx =
        "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"logger\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><name>Ridge</name><trkseg>";
    std::vector<double> recorded;
    for (int i = 0; i < 40; ++i) {
        char point[200];
        recorded.push_back(400 + 2.5 * i);
        std::snprintf(point, sizeof point,
                      "<trkpt lat=\"%.6f\" lon=\"%.6f\"><ele>%.1f</ele>"
                      "<time>2021-06-05T09:%02d:%02dZ</time></trkpt>",
                      47.31 + 0.0011 * i, 8.42 + 0.0007 * i + 0.0004 * std::sin(i), recorded.back(),
                      i / 6, i % 6 * 10);
        gpx += point;
    }
    gpx += "</trkseg></trk></gpx>";
    ASSERT_TRUE(testsupport::WriteBytes(tmp_.File("drive/track/Ridge.gpx"), gpx));
    const apptest::ScopedEnv drives("GTS_REMOVABLE_DRIVES", tmp_.File("drive"));
    StartOnScreen(false);
    // No logger answers on the port: Read Device Log offers the drive's logs.
    Opt_SetGPSAutoScan(false);
    Opt_SetGPSComPort(loggertest::kFakePort);

    // Options > Heights: the folder of the tiles.
    WhenShown<COptionsDlg>([&](COptionsDlg& dialog) {
        ASSERT_TRUE(testsupport::ChooseTab(&dialog, Text(kStrHeightsPage)));
        QWidget* folder = testsupport::FieldOf(&dialog, Text(kStrSrtmFolder));
        ASSERT_EQ(Unusable(folder), "") << "the folder field";
        auto* edit = qobject_cast<QLineEdit*>(folder);
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromStdString(srtm));
        Click(&dialog, "OK");
    });
    ASSERT_TRUE(ChooseMenu({"Tools", "Options..."}));
    ASSERT_EQ(TerrainHeights::Instance().SrtmFolder(), srtm);

    // File > Read Device Log: the drive's GPX log, confirmed in each window once its OK takes a
    // click (the list of files fills while they are dated), as a user waits for it.
    const auto reading = std::make_shared<bool>(true);
    const auto waiting = std::make_shared<QElapsedTimer>();
    testsupport::PollDuringTest([reading, waiting] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!*reading || !dialog) return !*reading;
        if (!waiting->isValid()) waiting->start();
        testsupport::FitToScreen(dialog);
        QWidget* ok = testsupport::WithText(dialog, "OK", "QAbstractButton");
        if (ok && !ok->isEnabled() && waiting->elapsed() < kWaitMs) return false;
        waiting->invalidate();
        if (!Click(dialog, "OK")) dialog->reject();
        return false;
    });
    prompts_.messages.clear();
    ASSERT_TRUE(ChooseMenu({"File", "Read Device Log..."}));
    *reading = false;
    ASSERT_EQ(prompts_.messages, std::vector<QString>{"Successfully read logged data."});
    wivObjList lines;
    wivProjectDB_ListLines(CProjectMgr::g_PrjMgr().GetActiveDB(), lines, nullptr, true);
    ASSERT_EQ(lines.GetCount(), 1);
    auto* line = static_cast<wivLine_C*>(wivObjList_GetHead(lines));

    // The profile chart with the track's heights beside the terrain's.
    ASSERT_TRUE(ShowTab(Text(kStrSpeedAltitudeView)));
    auto* pane = dynamic_cast<CSpeedAltitudeViewDlg*>(Frame().Pane(FramePaneKind::kSpeedAltitude));
    ASSERT_NE(pane, nullptr);
    auto* series = pane->findChild<QComboBox*>(QString::number(kCtlSpeedAltSeries));
    ASSERT_EQ(Unusable(series), "");
    const int both = series->findText("GPS Altitude/Terrain");
    ASSERT_GE(both, 0) << "no entry of the terrain beside the recorded heights";
    series->setCurrentIndex(both);
    emit series->activated(both);
    CSorvelGraphWnd& chart = *pane->Chart();
    ASSERT_EQ(chart.Model().Line(), line);
    ASSERT_EQ(Unusable(&chart), "");
    // The chart's samples once painted: the recorded line and the terrain's.
    const auto painted = [&](const std::function<bool(const std::vector<GraphSample_S>&)>& ok) {
        return WaitFor(
            [&] {
                chart.update();
                return !chart.Model().IsDirty() && ok(chart.Model().Samples());
            },
            kWaitMs);
    };
    ASSERT_TRUE(painted([&](const std::vector<GraphSample_S>& s) { return s.size() == 40; }));
    std::vector<int64_t> ground;
    for (size_t i = 0; i < 40; ++i) {
        EXPECT_EQ(chart.Model().Samples()[i].value[1], static_cast<int64_t>(recorded[i])) << i;
        EXPECT_EQ(chart.Model().Samples()[i].missing[0], 0) << "no terrain at sample " << i;
        ground.push_back(chart.Model().Samples()[i].value[0]);
    }
    const double climbBefore = chart.Model().Stats().ascent;
    EXPECT_NEAR(climbBefore, recorded.back() - recorded.front(), 0.01);

    // Track List > Heights from Terrain on the track.
    ASSERT_TRUE(ShowTab(Text(kStrTrackList)));
    auto* list = dynamic_cast<CTrackListDlg*>(Frame().Pane(FramePaneKind::kTrackList));
    ASSERT_NE(list, nullptr);
    CTrackObjGridListWnd* grid = list->GetGrid();
    ASSERT_EQ(Unusable(grid), "");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->GetModel()->index(0, TrackGridModel::kName)).center());
    prompts_.messages.clear();
    ASSERT_TRUE(Click(list, Text(kStrHeightsFromTerrain)));
    EXPECT_EQ(prompts_.messages, std::vector<QString>{"40 points took the terrain's height."});

    // The chart draws the terrain's heights as the track's, at once, and its climb changed.
    ASSERT_TRUE(ShowTab(Text(kStrSpeedAltitudeView)));
    EXPECT_TRUE(painted([&](const std::vector<GraphSample_S>& s) {
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i].value[1] != ground[i]) return false;
        }
        return s.size() == 40;
    })) << "the chart's line is not the terrain's";
    EXPECT_GT(std::fabs(chart.Model().Stats().ascent - climbBefore), 1)
        << "the climb stayed " << climbBefore;

    // File > Export Track(s) as GPX: every height is GDAL's.
    const auto exportGpx = [&](const std::string& file) {
        WhenShown<QDialog>([&](QDialog& dialog) { Click(&dialog, "OK"); });
        prompts_.savePaths = {QString::fromStdString(file)};
        prompts_.answers = {kXmbIdNo};  // no map of the export
        EXPECT_TRUE(ChooseMenu({"File", "Export Track(s)..."}));
        return XmllintPoints(file);
    };
    const std::vector<FilePoint> terrain = exportGpx(tmp_.File("terrain.gpx"));
    ASSERT_EQ(terrain.size(), 40u);
    const std::vector<double> gdal = GdalHeights(tile, terrain, tmp_.File("query.txt"));
    ASSERT_EQ(gdal.size(), terrain.size());
    for (size_t i = 0; i < terrain.size(); ++i)
        EXPECT_NEAR(terrain[i].ele, gdal[i], 0.01) << "point " << i;

    // Undo, from the track editor's button: the chart and the export have the file's heights.
    ASSERT_TRUE(ShowTab(Text(kStrTrackEditor)));
    QWidget* undo = nullptr;
    for (QAbstractButton* button : Frame().findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->toolTip() == QStringLiteral("Undo")) undo = button;
    }
    ASSERT_EQ(Unusable(undo), "") << "the Undo button";
    QTest::mouseClick(undo, Qt::LeftButton);
    ASSERT_TRUE(ShowTab(Text(kStrSpeedAltitudeView)));
    EXPECT_TRUE(painted([&](const std::vector<GraphSample_S>& s) {
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i].value[1] != static_cast<int64_t>(recorded[i])) return false;
        }
        return s.size() == 40;
    })) << "the chart did not follow the undo";
    EXPECT_NEAR(chart.Model().Stats().ascent, climbBefore, 0.01);
    const std::vector<FilePoint> undone = exportGpx(tmp_.File("undone.gpx"));
    ASSERT_EQ(undone.size(), 40u);
    for (size_t i = 0; i < undone.size(); ++i)
        EXPECT_NEAR(undone[i].ele, recorded[i], 1e-6) << "point " << i;
}

// A local tile set end to end: Options > Maps, "Add File..." of an MBTiles file gdal_translate
// made, listed with its bounds whole; the web map's layer chooser offers it, and once chosen the
// map draws at a place of the set the colour of the set's tile there.
TEST_F(WalkThroughTest, ALocalTileSetFromTheOptionsToTheMap) {
    const std::string set = tmp_.File("valley.mbtiles");
    ASSERT_EQ(tilesets::GdalMBTiles(tmp_.path(), set, 6, 33, 22), "");
    FakeTileServer online;
    StartOnScreen(true);
    Opt_SetMapTileUrl(online.TileUrl().toStdU16String());

    // Options > Maps > Add File...: the set is listed with its name, levels and bounds whole.
    WhenShown<COptionsDlg>([&](COptionsDlg& dialog) {
        ASSERT_TRUE(testsupport::ChooseTab(&dialog, Text(kStrMapsPage)));
        prompts_.openPaths = {{QString::fromStdString(set), 0}};
        ASSERT_TRUE(Click(&dialog, Text(kStrAddTileFile)));
        auto* list = dialog.findChild<QTreeWidget*>(QString::number(kCtlMapsSetList));
        ASSERT_EQ(Unusable(list), "") << "the list of tile sets";
        ASSERT_EQ(list->topLevelItemCount(), 1);
        QTreeWidgetItem* row = list->topLevelItem(0);
        EXPECT_EQ(row->text(0), "valley");
        for (int column = 0; column + 1 < list->columnCount(); ++column) {
            const QString text = row->text(column);
            EXPECT_FALSE(text.isEmpty()) << column;
            EXPECT_EQ(row->toolTip(column), text) << column;
            const int room = list->header()->sectionSize(column) -
                             2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin);
            EXPECT_GE(room, list->fontMetrics().horizontalAdvance(text))
                << "column " << column << " cuts \"" << text.toStdString() << "\"";
        }
        Click(&dialog, "OK");
    });
    ASSERT_TRUE(ChooseMenu({"Tools", "Options..."}));

    // The web map: its chooser offers the set, and the set's tile shows at its place.
    ASSERT_TRUE(ShowTab(Text(kStrGoogleMap)));
    auto* pane = dynamic_cast<CGoogleMapPane*>(Frame().Pane(FramePaneKind::kWebMap));
    ASSERT_NE(pane, nullptr);
    CWebBrowser2& browser = *pane->View()->GetBrowser();
    ASSERT_TRUE(WaitFor(
        [&] {
            return browsertest::MapPageMade(*pane->View()) &&
                   browsertest::LayerNames(browser).contains("valley");
        },
        kWaitMs))
        << browsertest::LayerNames(browser).join(", ").toStdString();
    ASSERT_EQ(Unusable(pane->View()), "");
    // The chooser lies whole on the map, where a user can reach it.
    EXPECT_TRUE(browsertest::Eval(
                    browser, QStringLiteral("(function () { var c = document.querySelector("
                                            "'.leaflet-control-layers').getBoundingClientRect(),"
                                            " m = gvoMapView.map().getContainer()"
                                            ".getBoundingClientRect(); return c.width > 0 &&"
                                            " c.left >= m.left && c.right <= m.right &&"
                                            " c.top >= m.top && c.bottom <= m.bottom; })()"))
                    .toBool());
    // At the set's place and zoom level (the chooser offers a set only where it has tiles to
    // show), the set is chosen as a user clicks it.
    const auto [valleyLat, valleyLon] = tilesets::TileMiddle(6, 33, 22);
    ASSERT_TRUE(browsertest::ShowMapAt(browser, valleyLat, valleyLon, 6));
    EXPECT_TRUE(browsertest::Eval(
                    browser, QStringLiteral("Array.from(document.querySelectorAll("
                                            "'.leaflet-control-layers-base label')).some("
                                            "function (l) { return l.textContent.trim() === "
                                            "'valley' && !l.querySelector('input').disabled; })"))
                    .toBool())
        << "the chooser's entry of the set is disabled at its place";
    ASSERT_TRUE(browsertest::ChooseLayer(browser, "valley"));
    for (const auto& [x, y] : {std::pair{33, 22}, {34, 23}}) {
        const auto [lat, lon] = tilesets::TileMiddle(6, x, y);
        ASSERT_TRUE(browsertest::ShowMapAt(browser, lat, lon, 6));
        const QRgb want = tilesets::TileColour(6, x, y);
        QRgb drawn = 0;
        EXPECT_TRUE(WaitFor(
            [&] {
                drawn = browsertest::MapColourAt(browser, lat, lon);
                return std::abs(qRed(drawn) - qRed(want)) <= 16 &&
                       std::abs(qGreen(drawn) - qGreen(want)) <= 16 &&
                       std::abs(qBlue(drawn) - qBlue(want)) <= 16;
            },
            kWaitMs))
            << "tile " << x << "/" << y << ": " << std::hex << drawn << " for " << want;
    }
}

}  // namespace
