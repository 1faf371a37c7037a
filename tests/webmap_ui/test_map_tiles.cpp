// The maps' tiles in a real web engine page, the map pane's: local tile sets (MBTiles files
// written by gdal_translate and by hand in both row orders, and a tile folder) drawn as layers of
// their own with every tile of its colour at its place, scaled beyond their zoom levels, with
// "no tiles here" outside their bounds; hostile files that leave the map going; the online tiles
// of a tile server on 127.0.0.1 kept in the disk cache, drawn from it once the server is gone,
// and asked for anew with their validators (304) once stale; and the Maps page of the Options
// dialog, driven through its widgets, whose sets come on the map's layer chooser.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/options_store.h"
#include "app/program_resources.h"
#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "app/ui/options_dlg.h"
#include "platform/http_fetch.h"
#include "platform/image/qt_image_kit.h"
#include "platform/settings_files.h"
#include "platform/utf16.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/fakes/fake_tile_server.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/test_certificates.h"
#include "tests/webmap/tile_set_fixtures.h"
#include "tests/webmap_ui/browser_test_util.h"
#include "webmap/tiles/map_tile_sets.h"
#include "webmap/tiles/tile_cache.h"
#include "webmap/tiles/tile_trace.h"
#include "webmap/tiles/ui/online_tiles.h"
#include "webmap/ui/google_map_view.h"
#include "webmap/ui/maps_options_page.h"
#include "webmap/ui/web_profile.h"

namespace {

namespace fs = std::filesystem;
using browsertest::Eval;
using browsertest::kWaitMs;
using testsupport::WaitFor;
using tilesets::ColouredTiles;
using tilesets::TileColour;

std::u16string U16(const std::string& text) {
    return platform::FromUtf8(text);
}

// How far a drawn colour may lie from the tile's: scaling and the JPEG and WebP codecs blur.
constexpr int kColourSlack = 16;

bool Near(QRgb drawn, QRgb expected) {
    return std::abs(qRed(drawn) - qRed(expected)) <= kColourSlack &&
           std::abs(qGreen(drawn) - qGreen(expected)) <= kColourSlack &&
           std::abs(qBlue(drawn) - qBlue(expected)) <= kColourSlack;
}

// The middle of a tile of the web map's grid.
QPointF TileMiddle(int z, int x, int y) {
    const auto [lat, lon] = tilesets::TileMiddle(z, x, y);
    return {lat, lon};
}

class MapTiles : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        platform::InstallQtImageKit();
        platform::UseSettingsFiles(tmp.File("settings.db"), "");
        SetProgramResourceFolder(std::string(getenv("GTS_BINARY_DIR")) + "/resources");
        SetTileTraceSink(
            [this](const std::u16string& line) { traced << QString::fromStdU16String(line); });
        Opt_SetMapTileUrl(u"");
        window.resize(800, 600);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        MakePane();
        window.show();
    }

    void MakePane() {
        delete pane;
        pane = new CGoogleMapView(&window);
        window.layout()->addWidget(pane);
        ASSERT_TRUE(pane->OnInitDialog());
        QObject::connect(pane->GetBrowser(), &CWebBrowser2::pageCommand, pane,
                         [this](const QString& text) { commands << text; });
    }

    void TearDown() override {
        delete pane;
        Opt_SetMapTileSets({});
        SetTileTraceSink({});
        platform::UseSettingsFiles("", "");
        SetProgramResourceFolder("");
    }

    QVariant Js(const QString& script) { return Eval(*pane->GetBrowser(), script); }

    // Writes the map pane's page anew, whole, and waits for its map.
    void ShowPage() {
        const QString before = pane->GetCurrentUrl();
        pane->WriteMapPage(true, nullptr, true);
        ASSERT_TRUE(WaitFor(
            [&] {
                return pane->GetCurrentUrl() != before &&
                       Js(QStringLiteral("!!(window.gvoMapView && gvoMapView.map())")).toBool();
            },
            kWaitMs));
    }

    // The page in a map of its own, as after a start: the engine's page holds nothing of what
    // the earlier one showed (its pictures), so every tile is asked of the program again.
    void ShowPageAfresh() {
        MakePane();
        ShowPage();
    }

    // Shows the place at that zoom level and waits until the layer's tiles came (or failed).
    void View(QPointF at, int zoom) {
        ASSERT_TRUE(browsertest::ShowMapAt(*pane->GetBrowser(), at.x(), at.y(), zoom));
    }

    // The colour the page drew at the position, as the screen shows it.
    QRgb ColourAt(QPointF at) {
        return browsertest::MapColourAt(*pane->GetBrowser(), at.x(), at.y());
    }

    // Whether the page draws the colour at the position by the time the engine's frames come,
    // which on a busy machine can be a while after the tiles came.
    bool Drawn(QPointF at, QRgb colour) {
        return WaitFor([&] { return Near(ColourAt(at), colour); }, kWaitMs);
    }

    QStringList ChooserNames() { return browsertest::LayerNames(*pane->GetBrowser()); }
    bool Choose(const QString& name) { return browsertest::ChooseLayer(*pane->GetBrowser(), name); }

    bool NoticeShown() {
        return Js(QStringLiteral("(function () { var n = document.querySelector('.gvo-no-tiles');"
                                 " return n ? n.textContent : ''; })()"))
                   .toString() == QLatin1String("no tiles here");
    }

    // The zoom levels of the tiles the layer on display asked for.
    QStringList TileZooms() {
        return Js(QStringLiteral("Array.from(document.querySelectorAll('img.leaflet-tile'))"
                                 ".map(function (i) { return i.src.split('/')[3]; })"))
            .toStringList();
    }

    QApplication* app = testsupport::QtApp();
    testsupport::TempFolder tmp;
    QWidget window;
    CGoogleMapView* pane = nullptr;
    QStringList commands;
    QStringList traced;
};

// Each set on its own layer: every tile is drawn in its colour at its place, whatever row order
// its writer chose; closer in than its zoom levels the map scales its deepest; outside its bounds
// the map says so, and the choice of layer is kept for the next page.
TEST_F(MapTiles, LocalSetsDrawEachTileAtItsPlace) {
    ASSERT_EQ(tilesets::GdalMBTiles(tmp.path(), tmp.File("gdal.mbtiles"), 3, 4, 2), "");
    const std::vector<tilesets::Tile> hills = ColouredTiles(5, 16, 10, 17, 11);
    tilesets::MakeMBTiles(tmp.File("hills.mbtiles"), {{"name", "Hills"}, {"scheme", "xyz"}}, hills,
                          true);
    const std::vector<tilesets::Tile> lakes = ColouredTiles(6, 40, 22, 41, 23);
    tilesets::MakeTileFolder(tmp.File("Lakes"), lakes);
    Opt_SetMapTileSets(
        {U16(tmp.File("gdal.mbtiles")), U16(tmp.File("hills.mbtiles")), U16(tmp.File("Lakes"))});
    ShowPage();
    ASSERT_EQ(ChooserNames(), QStringList({"gdal", "Hills", "Lakes"}));

    const struct {
        const char* name;
        int z, x0, y0;
    } sets[] = {{"gdal", 3, 4, 2}, {"Hills", 5, 16, 10}, {"Lakes", 6, 40, 22}};
    for (const auto& set : sets) {
        SCOPED_TRACE(set.name);
        // The first set is on the map already: picking it again tells nothing.
        const bool shown = set.z == 3;
        ASSERT_TRUE(Choose(set.name));
        ASSERT_TRUE(
            shown ||
            WaitFor([&] { return !commands.filter("cmd:mapTypeChanged:").isEmpty(); }, kWaitMs));
        View(TileMiddle(set.z, set.x0 + 1, set.y0 + 1), set.z);
        for (int x = set.x0; x <= set.x0 + 1; ++x) {
            for (int y = set.y0; y <= set.y0 + 1; ++y) {
                EXPECT_TRUE(Drawn(TileMiddle(set.z, x, y), TileColour(set.z, x, y)))
                    << x << "/" << y << ": " << std::hex << ColourAt(TileMiddle(set.z, x, y));
            }
        }
        EXPECT_FALSE(NoticeShown());
        commands.clear();
    }
    EXPECT_EQ(Opt_GetMapTileLayer(MapTileView::kWebMap), U16(tmp.File("Lakes")));

    // Two levels closer than the set goes, its tiles are scaled.
    View(TileMiddle(6, 41, 23), 8);
    EXPECT_TRUE(Drawn(TileMiddle(6, 41, 23), TileColour(6, 41, 23)));
    for (const QString& zoom : TileZooms()) EXPECT_EQ(zoom, "6");
    // Far from the set, and too far out, the map says it has no tiles there.
    View(QPointF(-33.9, 18.4), 6);
    EXPECT_TRUE(NoticeShown());
    View(TileMiddle(6, 40, 22), 1);
    EXPECT_TRUE(NoticeShown());
    View(TileMiddle(6, 40, 22), 6);
    EXPECT_FALSE(NoticeShown());

    // The next page shows the set chosen, without a word from the page.
    ShowPage();
    EXPECT_EQ(Js(QStringLiteral("gvoMapView.mapTypeName()")).toString(),
              QString::fromStdString(MapTileSets::IdOf(U16(tmp.File("Lakes")))));
    View(TileMiddle(6, 40, 23), 6);
    EXPECT_TRUE(Drawn(TileMiddle(6, 40, 23), TileColour(6, 40, 23)));
    EXPECT_TRUE(traced.isEmpty()) << traced.join(' ').toStdString();
}

// Hostile files: those that cannot serve are left out and traced, the tiles of the one that can
// that cannot be shown are skipped and traced, its good tile is drawn, its name stays text.
TEST_F(MapTiles, HostileSetsLeaveTheMapGoing) {
    const std::string good = tilesets::SolidPng(TileColour(2, 1, 1));
    tilesets::MakeMBTiles(tmp.File("hostile.mbtiles"),
                          {{"name", "<img src=x onerror=\"document.title='ran'\">"}},
                          {{2, 1, 1, good}, {2, 2, 1, "<html>no picture</html>"}});
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(tmp.File("hostile.mbtiles").c_str(), &db), SQLITE_OK);
        tilesets::Exec(db, "INSERT INTO tiles VALUES (2, 1, 1, zeroblob(100 * 1024 * 1024))");
        sqlite3_close(db);
    }
    ASSERT_TRUE(testsupport::WriteBytes(tmp.File("text.mbtiles"), "plain text, no database"));
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(tmp.File("notiles.mbtiles").c_str(), &db), SQLITE_OK);
        tilesets::Exec(db, "CREATE TABLE metadata (name TEXT, value TEXT)");
        sqlite3_close(db);
    }
    Opt_SetMapTileSets({U16(tmp.File("text.mbtiles")), U16(tmp.File("notiles.mbtiles")),
                        U16(tmp.File("hostile.mbtiles"))});
    Opt_SetMapTileLayer(MapTileView::kWebMap, U16(tmp.File("hostile.mbtiles")));
    // A server that cannot be reached, so that the chooser shows the set's name.
    Opt_SetMapTileUrl(u"http://127.0.0.1:9/{z}/{x}/{y}.png");
    ShowPage();
    EXPECT_EQ(ChooserNames(), QStringList({"127.0.0.1:9", "hostile.mbtiles"}));
    EXPECT_EQ(traced.filter("Tile set left out").size(), 2) << traced.join(' ').toStdString();
    EXPECT_EQ(Js(QStringLiteral("gvoMapView.mapTypeName()")).toString(),
              QString::fromStdString(MapTileSets::IdOf(U16(tmp.File("hostile.mbtiles")))));
    View(QPointF(0, 0), 2);
    EXPECT_TRUE(Drawn(TileMiddle(2, 1, 1), TileColour(2, 1, 1)));
    ASSERT_TRUE(WaitFor([&] { return traced.filter("Tile skipped").size() >= 2; }, kWaitMs));
    EXPECT_EQ(traced.filter("tile 2/1/2 is larger").size(), 1) << traced.join(' ').toStdString();
    EXPECT_EQ(traced.filter("tile 2/2/1 is no PNG").size(), 1) << traced.join(' ').toStdString();
    EXPECT_EQ(Js(QStringLiteral("document.querySelectorAll('img[src=\"x\"]').length")).toInt(), 0);
    EXPECT_NE(Js(QStringLiteral("document.title")).toString(), "ran");
    // The map goes on: a move draws again.
    View(TileMiddle(2, 1, 1), 3);
    EXPECT_TRUE(Drawn(TileMiddle(2, 1, 1), TileColour(2, 1, 1)));
}

// Tiles seen once are drawn again without the network: from the cache while fresh, and stale
// once the server cannot be reached. Every request carries the program's user agent.
TEST_F(MapTiles, OnlineTilesDrawFromTheCacheWithoutTheNetwork) {
    auto server = std::make_unique<FakeTileServer>();
    Opt_SetMapTileUrl(server->TileUrl().toStdU16String());
    ShowPage();
    View(TileMiddle(4, 8, 5), 4);
    ASSERT_FALSE(server->TileRequests().isEmpty());
    for (const QString& agent : server->UserAgents()) EXPECT_EQ(agent, ProgramUserAgent());
    EXPECT_TRUE(Drawn(TileMiddle(4, 8, 5), FakeTileServer::TileColour(4, 8, 5)));
    // The tiles of the view (those of the page's first view may have been dropped on the way,
    // and are rightly asked for again by the next page).
    const QRegularExpression ofTheView("^/4/");
    const QStringList fetched = server->TileRequests().filter(ofTheView);
    ASSERT_GE(fetched.size(), 4);
    // Fresh: the next page asks the server for none of them.
    ShowPageAfresh();
    View(TileMiddle(4, 8, 5), 4);
    EXPECT_EQ(server->TileRequests().filter(ofTheView), fetched)
        << server->TileRequests().join(' ').toStdString();
    EXPECT_TRUE(Drawn(TileMiddle(4, 8, 5), FakeTileServer::TileColour(4, 8, 5)));

    // Stale tiles with the server gone are drawn still.
    server->SetCacheHeaders("Cache-Control: max-age=0\r\n");
    View(TileMiddle(6, 33, 22), 6);
    EXPECT_TRUE(Drawn(TileMiddle(6, 33, 22), FakeTileServer::TileColour(6, 33, 22)));
    server->Stop();
    ShowPageAfresh();
    View(TileMiddle(6, 33, 22), 6);
    EXPECT_TRUE(Drawn(TileMiddle(6, 33, 22), FakeTileServer::TileColour(6, 33, 22)));
    View(TileMiddle(4, 8, 5), 4);
    EXPECT_TRUE(Drawn(TileMiddle(4, 8, 5), FakeTileServer::TileColour(4, 8, 5)));
}

// Tiles come from a server of one's own, or through a proxy that inspects TLS, once the web
// options trust its authority, as every download of the programs does.
TEST_F(MapTiles, OnlineTilesTakeTheWebOptions) {
    testsupport::TestCertificates certs;
    ASSERT_TRUE(certs.ok());
    platform::SetSystemCaFile(certs.SystemCaFile());
    const QRgb colour = qRgb(200, 40, 160);
    QImage picture(256, 256, QImage::Format_RGB32);
    picture.fill(colour);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    picture.save(&png, "PNG");
    testsupport::FakeHttpOptions https;
    https.certFile = certs.Good().certFile;
    https.keyFile = certs.Good().keyFile;
    testsupport::FakeHttpServer server(
        [&png](const std::string&) {
            return testsupport::HttpReply("200 OK", png.data().toStdString());
        },
        https);
    Opt_SetMapTileUrl(U16(server.Address() + "/{z}/{x}/{y}.png"));
    ShowPage();
    View(TileMiddle(4, 8, 5), 4);
    EXPECT_TRUE(WaitFor([&] { return server.RefusedHandshakes() > 0; }, kWaitMs));
    EXPECT_TRUE(server.Paths().empty());

    Opt_SetHttpCaFile(U16(certs.CaFile()));
    ShowPageAfresh();
    View(TileMiddle(4, 8, 5), 4);
    EXPECT_TRUE(Drawn(TileMiddle(4, 8, 5), colour));
    EXPECT_FALSE(server.Paths().empty());
    Opt_SetMapTileUrl(u"");
    platform::SetSystemCaFile("");
}

// A tile past its time is asked for with its ETag: the server's 304 costs no picture, and the
// tile is drawn from the cache.
TEST_F(MapTiles, AnExpiredTileIsValidatedNotFetchedWhole) {
    FakeTileServer server;
    server.SetCacheHeaders("Cache-Control: no-cache\r\n");
    Opt_SetMapTileUrl(server.TileUrl().toStdU16String());
    ShowPage();
    View(TileMiddle(5, 17, 11), 5);
    // The tiles of the view (those of the page's first view may have been dropped on the way).
    const QStringList pictures = server.Pictures().filter(QRegularExpression("^/5/"));
    ASSERT_GE(pictures.size(), 4);
    EXPECT_TRUE(server.NotModified().isEmpty());
    ShowPageAfresh();
    View(TileMiddle(5, 17, 11), 5);
    EXPECT_EQ(server.Pictures().filter(QRegularExpression("^/5/")), pictures);
    for (const QString& tile : pictures)
        EXPECT_TRUE(server.NotModified().contains(tile)) << tile.toStdString();
    EXPECT_TRUE(Drawn(TileMiddle(5, 17, 11), FakeTileServer::TileColour(5, 17, 11)));
}

// The Maps page through its widgets: a set added there comes on the map's chooser at OK, a bad
// tile address is refused with a message, and emptying the cache says what it freed.
TEST_F(MapTiles, TheMapsPageOfTheOptions) {
    static const bool added = [] {
        COptionsDlg::AddPage([](QWidget* parent) { return new CMapsOptionsPage(parent); });
        return true;
    }();
    (void)added;
    FakeTileServer server;
    Opt_SetMapTileUrl(server.TileUrl().toStdU16String());
    tilesets::MakeMBTiles(tmp.File("alps.mbtiles"),
                          {{"name", "Alps"}, {"bounds", "5.9,45.8,10.5,47.8"}},
                          ColouredTiles(7, 66, 44, 67, 45));
    ASSERT_TRUE(testsupport::WriteBytes(tmp.File("text.mbtiles"), "no database"));
    ShowPage();
    View(TileMiddle(4, 8, 5), 4);
    EXPECT_TRUE(ChooserNames().isEmpty());

    ScriptedPrompts prompts;
    {
        COptionsDlg dialog(&window);
        auto* page = dialog.findChild<CMapsOptionsPage*>();
        ASSERT_TRUE(page);
        EXPECT_EQ(dialog.Pages()->tabText(dialog.Pages()->indexOf(page)), "Maps");
        auto* list = page->findChild<QTreeWidget*>(QString::number(kCtlMapsSetList));
        auto* addFile = page->findChild<QPushButton*>(QString::number(kCtlMapsAddFile));
        // A file that is no tile set is refused with its reason.
        prompts.openPaths = {{QString::fromStdString(tmp.File("text.mbtiles")), 0},
                             {QString::fromStdString(tmp.File("alps.mbtiles")), 0}};
        addFile->click();
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_TRUE(prompts.messages[0].contains("not an SQLite database"))
            << prompts.messages[0].toStdString();
        EXPECT_EQ(list->topLevelItemCount(), 0);
        addFile->click();
        ASSERT_EQ(list->topLevelItemCount(), 1);
        const QTreeWidgetItem* row = list->topLevelItem(0);
        EXPECT_EQ(row->text(0), "Alps");
        EXPECT_EQ(row->text(1), "7 - 7");
        EXPECT_EQ(row->text(2), "45.8000, 5.9000 - 47.8000, 10.5000");
        EXPECT_EQ(row->text(3), QString::fromStdString(tmp.File("alps.mbtiles")));
        // A folder comes and goes again.
        tilesets::MakeTileFolder(tmp.File("Lakes"), ColouredTiles(6, 40, 22, 41, 23));
        prompts.folder = QString::fromStdString(tmp.File("Lakes"));
        page->findChild<QPushButton*>(QString::number(kCtlMapsAddFolder))->click();
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->topLevelItem(1)->text(0), "Lakes");
        EXPECT_EQ(list->topLevelItem(1)->text(1), "6 - 6");
        EXPECT_EQ(list->currentItem(), list->topLevelItem(1));
        page->findChild<QPushButton*>(QString::number(kCtlMapsRemove))->click();
        ASSERT_EQ(list->topLevelItemCount(), 1);
        auto* limit = page->findChild<QSpinBox*>(QString::number(kCtlMapsCacheLimit));
        EXPECT_EQ(limit->value(), 500);
        limit->setValue(120);
        dialog.findChild<QAbstractButton*>(QString::number(kCtlOk))->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(Opt_GetMapTileSets(), std::vector<std::u16string>{U16(tmp.File("alps.mbtiles"))});
    EXPECT_EQ(Opt_GetMapTileCacheSize(), 120);
    ASSERT_TRUE(WaitFor([&] { return ChooserNames().size() == 2; }, kWaitMs));
    EXPECT_EQ(
        ChooserNames(),
        QStringList({QStringLiteral("127.0.0.1:%1").arg(QUrl(server.TileUrl()).port()), "Alps"}));

    // A bad address is refused: the dialog stays open and nothing is stored.
    prompts.messages.clear();
    {
        COptionsDlg dialog(&window);
        auto* page = dialog.findChild<CMapsOptionsPage*>();
        page->findChild<QLineEdit*>(QString::number(kCtlMapsTileUrlEdit))
            ->setText(QStringLiteral("ftp://tiles.example.org/{z}/{x}/{y}.png"));
        dialog.findChild<QAbstractButton*>(QString::number(kCtlOk))->click();
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0], LocalizedMessage(kStrBadTileAddress));
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_EQ(dialog.Pages()->currentWidget(), page);
        // Emptying the cache says how much room it gave back.
        const TileCache cache(OnlineTiles::DefaultCacheFolder());
        // The tiles the map showed last are written to the cache after they are shown.
        uint64_t before = 0;
        while (before != cache.SizeOnDisk()) {
            before = cache.SizeOnDisk();
            testsupport::ServeEvents(500);
        }
        ASSERT_GT(before, 0u);
        prompts.messages.clear();
        page->findChild<QPushButton*>(QString::number(kCtlMapsEmptyCache))->click();
        ASSERT_TRUE(WaitFor([&] { return !prompts.messages.empty(); }, kWaitMs));
        const uint64_t freed = before - cache.SizeOnDisk();
        EXPECT_EQ(prompts.messages[0],
                  LocalizedFormat(kStrTileCacheEmptied,
                                  QLocale().formattedDataSize(qint64(freed), 1,
                                                              QLocale::DataSizeTraditionalFormat)));
    }
    EXPECT_EQ(Opt_GetMapTileUrl(), server.TileUrl().toStdU16String());
}

}  // namespace
