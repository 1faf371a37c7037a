// Maps without the internet, as fast as the user pans them:
//  1. a tile of a large MBTiles file (made here: 200,000 tiles of 20 KB, some 4 GB, in a
//     temporary folder removed at the end) reaches the reply to the page within 5 ms at the
//     median and 20 ms at the 99th percentile of the program's CPU time: the address read, the
//     set found, the tile looked up and read, the picture checked and put into the reply;
//  2. a map page in the web engine, panned to a part of that set it has not shown, draws the 100
//     tiles of its view within 1 s (the median of the pans, the wall clock: the engine's
//     processes decode and draw);
//  3. a lookup in the cache of online tiles (25,000 tiles of 20 KB, 500 MB) within 1 ms at the
//     99th percentile of the program's CPU time, the mark of its use included (the wall clock's
//     figures are printed beside).
// Beside each, a baseline in the same run: the same bytes read from a plain file by their
// offset (1 and 3), the page with no tiles at all (2).
//
// Usage: bench_offline_tiles [tiles [tile bytes [pans]]]   (default 200000 20480 9)
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <QWebEnginePage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/options_store.h"
#include "app/program_resources.h"
#include "base/wide_text_buffer.h"
#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "bench/page_wait.h"
#include "platform/settings_files.h"
#include "platform/utf16.h"
#include "store/exchange/export_file.h"
#include "webmap/file_url.h"
#include "webmap/map_pane_page.h"
#include "webmap/map_tile_layers.h"
#include "webmap/tiles/local_tile_set.h"
#include "webmap/tiles/map_tile_sets.h"
#include "webmap/tiles/tile_address.h"
#include "webmap/tiles/tile_cache.h"
#include "webmap/ui/web_browser.h"

namespace {

constexpr double kMedianLimitMs = 5;
constexpr double kP99LimitMs = 20;
constexpr double kPanLimitS = 1;
constexpr double kLookupLimitMs = 1;
// The set's tiles: a block of zoom level 12, 500 columns wide.
constexpr int kZoom = 12;
constexpr int kColumns = 500;
constexpr int kFirstColumn = 1800;
constexpr int kFirstRow = 1200;
// The page's view: 10 by 10 tiles.
constexpr int kViewPixels = 2560;
constexpr int kCachedTiles = 25000;
// The distinct pictures the tiles take in turn.
constexpr int kPictures = 64;
constexpr int kSamples = 4000;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

double WallMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(share * values.size()));
    return values[at];
}

// Pictures of the tile size: PNG files of 256 by 256 pixels whose rows are noise as far as it
// takes to reach the size, so that the engine decodes real pictures.
std::vector<std::string> Pictures(size_t bytes, int count) {
    std::vector<std::string> pictures;
    std::mt19937 random(7);
    for (int i = 0; i < count; ++i) {
        int noisyRows = 1;
        QByteArray png;
        for (;;) {
            QImage image(256, 256, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(i * 37 % 360, 120, 220));
            for (int y = 0; y < noisyRows && y < 256; ++y) {
                auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < 256; ++x) row[x] = 0xFF000000u | (random() & 0xFFFFFF);
            }
            png.clear();
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            if (static_cast<size_t>(png.size()) >= bytes || noisyRows >= 256) break;
            noisyRows += std::max<int>(1, int((bytes - png.size()) / 800));
        }
        pictures.push_back(png.toStdString());
    }
    return pictures;
}

int RowOf(int i) {
    return kFirstRow + i / kColumns;
}
int ColumnOf(int i) {
    return kFirstColumn + i % kColumns;
}

// The MBTiles file of the tiles, rows from the south as the format stores them; beside it the
// baseline's plain file of the pictures one after the other.
bool MakeSet(const std::string& path, const std::string& plain, int tiles,
             const std::vector<std::string>& pictures) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
    bool ok = sqlite3_exec(db,
                           "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
                           "CREATE TABLE metadata (name TEXT, value TEXT);"
                           "INSERT INTO metadata VALUES ('name', 'Bench'), ('format', 'png'),"
                           " ('minzoom', '12'), ('maxzoom', '12');"
                           "CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER,"
                           " tile_row INTEGER, tile_data BLOB);"
                           "CREATE UNIQUE INDEX tile_index ON tiles"
                           " (zoom_level, tile_column, tile_row);"
                           "BEGIN",
                           nullptr, nullptr, nullptr) == SQLITE_OK;
    FILE* out = std::fopen(plain.c_str(), "wb");
    sqlite3_stmt* insert = nullptr;
    ok = ok && out &&
         sqlite3_prepare_v2(db, "INSERT INTO tiles VALUES (?1, ?2, ?3, ?4)", -1, &insert,
                            nullptr) == SQLITE_OK;
    const int last = (1 << kZoom) - 1;
    for (int i = 0; ok && i < tiles; ++i) {
        const std::string& picture = pictures[i % pictures.size()];
        sqlite3_bind_int(insert, 1, kZoom);
        sqlite3_bind_int(insert, 2, ColumnOf(i));
        sqlite3_bind_int(insert, 3, last - RowOf(i));
        sqlite3_bind_blob(insert, 4, picture.data(), int(picture.size()), SQLITE_STATIC);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    for (const std::string& picture : pictures) {
        ok = ok && std::fwrite(picture.data(), 1, picture.size(), out) == picture.size();
    }
    sqlite3_finalize(insert);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (out) ok = std::fclose(out) == 0 && ok;
    return ok;
}

// 1. The program's side of a tile request, as the tile scheme's handler does it.
bool TileReplies(const std::string& id, int tiles, const std::string& plain, size_t bytes) {
    std::mt19937 random(11);
    std::vector<double> ours, baseline;
    const int fd = open(plain.c_str(), O_RDONLY);
    if (fd < 0) return false;
    std::string buffer(bytes, '\0');
    for (int s = 0; s < kSamples; ++s) {
        const int i = int(random() % tiles);
        const std::string url = "gtstile://" + id + "/" + std::to_string(kZoom) + "/" +
                                std::to_string(ColumnOf(i)) + "/" + std::to_string(RowOf(i));
        double start = ThreadCpuMs();
        TileAddress tile;
        bool found = TileAddress_Parse(url, tile);
        const std::shared_ptr<LocalTileSet> set = MapTileSets::Instance().Find(tile.layer);
        TileRead read = set ? set->Read(tile.z, tile.x, tile.y) : TileRead();
        QBuffer reply;
        reply.setData(read.bytes.data(), static_cast<qsizetype>(read.bytes.size()));
        found = found && read.status == TileRead::kFound && reply.size() > 0;
        ours.push_back(ThreadCpuMs() - start);
        if (!found) {
            std::fprintf(stderr, "tile %s not served\n", url.c_str());
            close(fd);
            return false;
        }
        start = ThreadCpuMs();
        const ssize_t n = pread(fd, buffer.data(), bytes, off_t(i % kPictures) * off_t(bytes));
        baseline.push_back(ThreadCpuMs() - start);
        if (n <= 0) break;
    }
    close(fd);
    const double median = Percentile(ours, 0.5), p99 = Percentile(ours, 0.99);
    std::printf("1. a tile of the set to its reply, %d random tiles (program CPU, ms)\n", kSamples);
    std::printf("   ours     median %7.3f  p99 %7.3f\n", median, p99);
    std::printf("   baseline median %7.3f  p99 %7.3f  (pread of the bytes from a plain file)\n",
                Percentile(baseline, 0.5), Percentile(baseline, 0.99));
    const bool a = benchtiming::Verdict("tile reply median (ms)", median, kMedianLimitMs);
    const bool b = benchtiming::Verdict("tile reply p99 (ms)", p99, kP99LimitMs);
    return a && b;
}

// Shows the map pane's page of no project with the set's layer (or with none) and waits for
// its map.
bool ShowPage(CWebBrowser2& browser, const std::string& folder, bool tiles) {
    const std::u16string resources = platform::FromUtf8(ProgramResourceFolder());
    MapPaneInputs in;
    in.webBase = FileUrl(resources);
    in.productPath = resources;
    if (tiles) {
        in.tileLayers = MapTileLayers_Offered();
        in.chosenLayer = MapTileLayers_Chosen(MapTileView::kWebMap, in.tileLayers);
    }
    const MapPanePage page(in);
    quvoWTextBuf_C text;
    const std::string path = folder + (tiles ? "/tiles.htm" : "/plain.htm");
    if (!page.Write(text) || !wivSaveUtf8(text, platform::FromUtf8(path).c_str(), true))
        return false;
    browser.NavigateFile(QString::fromStdString(path));
    return benchpage::WaitFor(
        [&] {
            return benchpage::Run(browser.GetDocument(),
                                  "!!(window.gvoMapView && gvoMapView.map())")
                .toBool();
        },
        120000);
}

// Pans the map to the tile block's corner and waits until every tile of the view has come
// and been drawn (two frames later); the wall time in seconds, or -1.
double Pan(QWebEnginePage* page, int column, int row) {
    const QString start =
        QStringLiteral(
            "window.gvoPanDone = false;"
            "(function () { var m = gvoMapView.map();"
            " var c = m.unproject([%1 * 256 + %3, %2 * 256 + %3], %4);"
            " var t = null; m.eachLayer(function (l) { if (l.isLoading) t = l; });"
            " var done = function () { requestAnimationFrame(function () {"
            "  requestAnimationFrame(function () { window.gvoPanDone = 1; });"
            " }); };"
            " if (t) t.once('load', done); m.setView(c, %4, {animate: false});"
            " if (!t) done(); })(); true")
            .arg(column)
            .arg(row)
            .arg(kViewPixels / 2)
            .arg(kZoom);
    const double begin = WallMs();
    benchpage::Run(page, start);
    const bool drawn = benchpage::WaitFor(
        [&] {
            const QVariant done = benchpage::Run(page, QStringLiteral("window.gvoPanDone"));
            return done.isValid() && done.toInt() > 0;
        },
        60000, 2);
    return drawn ? (WallMs() - begin) / 1000 : -1;
}

// 2. The page panned over parts of the set it has not shown.
bool PagePans(const std::string& folder, int tiles, int pans) {
    CWebBrowser2 browser;
    browser.resize(kViewPixels, kViewPixels);
    browser.show();
    CWebBrowser2 plain;
    plain.resize(kViewPixels, kViewPixels);
    plain.show();
    if (!ShowPage(browser, folder, true) || !ShowPage(plain, folder, false)) {
        std::fprintf(stderr, "the map page did not load\n");
        return false;
    }
    const int rows = tiles / kColumns;
    std::vector<double> ours, baseline;
    for (int p = 0; p < pans; ++p) {
        // Blocks of 10 by 10 tiles apart from each other and from the ones shown before.
        const int column = kFirstColumn + 12 * (p % (kColumns / 12));
        const int row = kFirstRow + 12 * (p / (kColumns / 12)) % std::max(1, rows - 11);
        const double t = Pan(browser.GetDocument(), column, row);
        const double b = Pan(plain.GetDocument(), column, row);
        if (t < 0 || b < 0) {
            std::fprintf(stderr, "a pan did not finish\n");
            return false;
        }
        const int drawn =
            benchpage::Run(browser.GetDocument(),
                           QStringLiteral("document.querySelectorAll('img.leaflet-tile-loaded')"
                                          ".length"))
                .toInt();
        if (drawn < 100) {
            std::fprintf(stderr, "the view drew %d tiles, not 100\n", drawn);
            return false;
        }
        ours.push_back(t);
        baseline.push_back(b);
    }
    const double median = Percentile(ours, 0.5);
    std::printf("2. the page panned to 100 tiles it had not shown, %d pans (wall, s)\n", pans);
    std::printf("   ours     median %7.3f  slowest %7.3f\n", median, Percentile(ours, 1.0));
    std::printf("   baseline median %7.3f  (the same page and pans without tiles)\n",
                Percentile(baseline, 0.5));
    return benchtiming::Verdict("100 tiles drawn after a pan (s)", median, kPanLimitS);
}

// 3. Lookups in a cache of online tiles of 500 MB.
bool CacheLookups(const std::string& folder, const std::vector<std::string>& pictures,
                  const std::string& plain, size_t bytes) {
    TileCache cache(folder + "/cache");
    if (!cache.IsOpen()) return false;
    const auto url = [](int i) {
        return "https://tile.example.org/14/" + std::to_string(8000 + i % 500) + "/" +
               std::to_string(5000 + i / 500) + ".png";
    };
    for (int i = 0; i < kCachedTiles; ++i) {
        TileCache::Entry entry;
        entry.body = pictures[i % pictures.size()];
        entry.contentType = "image/png";
        entry.etag = "\"" + std::to_string(i) + "\"";
        entry.freshUntil = 2000000000;
        cache.Store(url(i), entry, 1000ll << 20);
    }
    std::mt19937 random(13);
    std::vector<double> wall, cpu, baseline;
    const int fd = open(plain.c_str(), O_RDONLY);
    std::string buffer(bytes, '\0');
    for (int s = 0; s < kSamples; ++s) {
        const int i = int(random() % kCachedTiles);
        const double startWall = WallMs();
        const double startCpu = ThreadCpuMs();
        TileCache::Entry entry;
        const bool found = cache.Lookup(url(i), entry);
        cpu.push_back(ThreadCpuMs() - startCpu);
        wall.push_back(WallMs() - startWall);
        if (!found) {
            std::fprintf(stderr, "a cached tile was not found\n");
            close(fd);
            return false;
        }
        const double start = ThreadCpuMs();
        if (pread(fd, buffer.data(), bytes, off_t(i % kPictures) * off_t(bytes)) <= 0) break;
        baseline.push_back(ThreadCpuMs() - start);
    }
    close(fd);
    const double p99 = Percentile(cpu, 0.99);
    std::printf("3. a lookup in the cache of %d online tiles, %.0f MB on disk (ms)\n", kCachedTiles,
                cache.SizeOnDisk() / 1048576.0);
    std::printf("   ours     median %7.3f  p99 %7.3f  (program CPU)\n", Percentile(cpu, 0.5), p99);
    std::printf("   ours     median %7.3f  p99 %7.3f  (wall)\n", Percentile(wall, 0.5),
                Percentile(wall, 0.99));
    std::printf(
        "   baseline median %7.3f  p99 %7.3f  (pread of the bytes from a plain file, CPU)\n",
        Percentile(baseline, 0.5), Percentile(baseline, 0.99));
    return benchtiming::Verdict("cache lookup p99 (ms, CPU)", p99, kLookupLimitMs);
}

}  // namespace

int main(int argc, char** argv) {
    const int tiles = argc > 1 ? std::max(kColumns * 12, std::atoi(argv[1])) : 200000;
    const size_t bytes = argc > 2 ? std::max(1024, std::atoi(argv[2])) : 20480;
    const int pans = argc > 3 ? std::max(1, std::atoi(argv[3])) : 9;
    const std::string folder = benchfolder::Make("bench-offline-tiles");
    if (folder.empty()) return 1;
    for (const char* sub : {"home", "config", "state", "data", "cache"})
        std::filesystem::create_directories(folder + "/" + sub);
    setenv("HOME", (folder + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    setenv("XDG_STATE_HOME", (folder + "/state").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (folder + "/cache").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    int qtArgc = 1;
    char name[] = "bench_offline_tiles";
    char* qtArgv[] = {name, nullptr};
    QApplication qt(qtArgc, qtArgv);
    platform::UseSettingsFiles(folder + "/config/settings.db", "");
    SetProgramResourceFolder(std::string(GTS_BINARY_DIR) + "/resources/");

    int code = 1;
    const std::vector<std::string> pictures = Pictures(bytes, kPictures);
    const std::string set = folder + "/bench.mbtiles";
    const std::string plain = folder + "/plain.bin";
    const double made = WallMs();
    if (MakeSet(set, plain, tiles, pictures)) {
        std::printf("the set: %d tiles of %zu bytes, %.2f GB, made in %.0f s\n", tiles,
                    pictures.front().size(), std::filesystem::file_size(set) / 1073741824.0,
                    (WallMs() - made) / 1000);
        benchtiming::PrintLoad();
        Opt_SetMapTileUrl(u"");
        Opt_SetMapTileSets({platform::FromUtf8(set)});
        const std::vector<MapTileLayer> layers = MapTileLayers_Offered();
        const bool a = !layers.empty() &&
                       TileReplies(layers.front().id, tiles, plain, pictures.front().size());
        const bool b = PagePans(folder, tiles, pans);
        const bool c = CacheLookups(folder, pictures, plain, pictures.front().size());
        code = a && b && c ? 0 : 2;
        std::printf("verdict: %s\n", code == 0 ? "met" : "MISSED");
    } else {
        std::fprintf(stderr, "the set could not be made in %s\n", folder.c_str());
    }
    Opt_SetMapTileSets({});
    MapTileLayers_Offered();
    platform::UseSettingsFiles("", "");
    std::filesystem::remove_all(folder);
    return code;
}
