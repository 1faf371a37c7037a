/*
 * Checks how a DtedTileCache turns a latitude and longitude into a height, using the cell's tile
 * file under DTED in the workspace or, when that file is absent, a download from the configured
 * server. Tests put synthetic tiles on disk or behind a local fake server, ask for heights, then
 * look at the value, the server's recorded request paths and the files left behind. A second cache
 * object on the same folder stands for a later program run, which separates what is kept in memory
 * from what is kept on disk.
 */
#include "store/terrain/elevation_tiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/http_fetch.h"
#include "tests/store/dted_test_util.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/test_certificates.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ConstantTile;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::TileBytes;
using testsupport::WriteBytes;
using FakeTileServer = testsupport::FakeHttpServer;
using testsupport::HttpReply;

// The cache's height at the point in whole metres, kNone where it has none.
constexpr int kNone = std::numeric_limits<int>::min();
// The cast drops a fraction toward zero, so the tests compare whole metres. A height of 0 stays
// distinct from a missing one because kNone is the smallest int.
int Height(DtedTileCache& cache, double latitude, double longitude) {
    double metres = 0;
    return cache.HeightAt(latitude, longitude, &metres) ? static_cast<int>(metres) : kNone;
}

// Every sample tells where it sits: index + 1, so that no sample reads as "no tile".
std::string IndexTile() {
    // Samples run column by column, 120 to a column, so index 75 * 120 + 90 = 9090 holds 9091 and
    // the value read back names exactly one column and row.
    return TileBytes(kDtedTileSamples, [](int i) { return i + 1; });
}

// ASSERT_TRUE ends only this helper, not the calling test, so after a failed write the caller
// still runs on to its height checks.
void PutTile(const std::string& workspace, const std::string& relative, const std::string& bytes) {
    fs::path path = fs::path(workspace) / "DTED" / relative;
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(WriteBytes(path.string(), bytes));
}

// With the error_code overload a folder that cannot be opened gives an end iterator instead of an
// exception, and so counts as empty. The order is unspecified; callers use only the count.
std::vector<std::string> FilesUnder(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::end(it); ++it) {
        if (it->is_regular_file()) files.push_back(it->path().string());
    }
    return files;
}

class ElevationTilesTest : public testing::Test {
  protected:
    // Requests to the local fake servers must go direct even where the environment names a proxy;
    // the 1 overwrites a value already set.
    static void SetUpTestSuite() { setenv("NO_PROXY", "127.0.0.1", 1); }

    TempFolder workspace;
    DtedTileCache cache;

    void SetUp() override { cache.SetWorkspacePath(workspace.path()); }
    std::string CachePath(const std::string& relative) const {
        return workspace.path() + "/DTED/" + relative;
    }
};

// A slot numbers the 0.1 degree cells from 180 west or 90 south; the file name gives the degree
// and minutes where the cell starts. For 24.375, 120.5625: (120.5625 + 180) * 10 gives lonSlot
// 3005 and (24.375 + 90) * 10 gives latSlot 1143. The cell starts at 24.3, 120.5, hence n24 with
// 18 minutes and e120 with 30. The remaining 270 and 225 seconds of arc, at 3 per sample, give row
// 90 and column 75.
TEST_F(ElevationTilesTest, ReadsTheSampleAtTheColumnAndRowOfThePointsTile) {
    struct Case {
        double lat, lon;
        const char* tile;
        int column, row, lonSlot, latSlot;
    };
    const Case cases[] = {
        {24.375, 120.5625, "e120/n24/030_018.dt", 75, 90, 3005, 1143},
        {24.375, -5.25, "w006/n24/042_018.dt", 60, 90, 1747, 1143},
        {24.375, -0.0625, "w001/n24/054_018.dt", 75, 90, 1799, 1143},
        {-33.25, 120.5625, "e120/s34/030_042.dt", 75, 60, 3005, 567},
        {24.375, 10.25, "e010/n24/012_018.dt", 60, 90, 1902, 1143},
        {24.375, -10.25, "w011/n24/042_018.dt", 60, 90, 1697, 1143},
        {0.0, 0.0, "e000/n0/000_000.dt", 0, 0, 1800, 900},
        // On a cell edge west of the prime meridian: sample 0 of the cell beyond the edge.
        {24.375, -0.5, "w001/n24/024_018.dt", 0, 90, 1794, 1143},
        // The antimeridian and the poles read the nearest sample inside the tiles.
        {24.375, 180.0, "e179/n24/054_018.dt", 119, 90, 3599, 1143},
        {24.375, -180.0, "w180/n24/000_018.dt", 119, 90, 0, 1143},
        {90.0, 120.5625, "e120/n89/030_054.dt", 75, 119, 3005, 1799},
        {-90.0, 120.5625, "e120/s90/030_000.dt", 75, 119, 3005, 0},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.tile);
        DtedCell cell;
        ASSERT_TRUE(DtedCellOf(tc.lat, tc.lon, &cell));
        EXPECT_EQ(cell.lonSlot, tc.lonSlot);
        EXPECT_EQ(cell.latSlot, tc.latSlot);

        // A new folder and cache per case leave one tile in reach, so a point resolved to the
        // wrong file finds nothing instead of another case's sample.
        TempFolder ws;
        DtedTileCache fresh;
        fresh.SetWorkspacePath(ws.path());
        PutTile(ws.path(), tc.tile, IndexTile());
        EXPECT_EQ(Height(fresh, tc.lat, tc.lon), tc.column * 120 + tc.row + 1);
    }
}

TEST_F(ElevationTilesTest, PointsOffTheGlobeHaveNoHeightAndTouchNothing) {
    // The server would hand out a full tile for any path, so the empty request list at the end
    // shows that such points are refused before a download is tried.
    FakeTileServer server(HttpReply("200 OK", IndexTile()));
    cache.SetServerAddress(server.Address());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN compares false with every number, so a check that only looks for values below the
    // minimum or above the maximum would let it through.
    const double cases[][2] = {
        {-5000.0, 10.0}, {10.0, -5000.0}, {-5000.0, -5000.0}, {nan, 10.0},    {10.0, nan},
        {90.0001, 10.0}, {-90.5, 10.0},   {10.0, 180.0001},   {10.0, -181.0}, {inf, 0.0},
    };
    for (const auto& point : cases) {
        SCOPED_TRACE(testing::Message() << point[0] << ", " << point[1]);
        DtedCell cell;
        EXPECT_FALSE(DtedCellOf(point[0], point[1], &cell));
        EXPECT_EQ(Height(cache, point[0], point[1]), kNone);
        EXPECT_EQ(cache.LoadTile(point[0], point[1]), nullptr);
    }
    EXPECT_TRUE(server.Paths().empty());
    EXPECT_FALSE(fs::exists(workspace.path() + "/DTED"));
}

TEST_F(ElevationTilesTest, NeighbouringCellsNeverShareATile) {
    PutTile(workspace.path(), "e120/n24/030_018.dt", ConstantTile(111));
    PutTile(workspace.path(), "e120/n24/036_018.dt", ConstantTile(222));
    PutTile(workspace.path(), "e010/n24/012_018.dt", ConstantTile(333));
    PutTile(workspace.path(), "w011/n24/042_018.dt", ConstantTile(444));
    // 120.6 is stored a hair below the cell edge, while 120.6 * 10 rounds up to 1206: the
    // point must not leave its tile in the slot of the cell east of it.
    EXPECT_EQ(Height(cache, 24.35, 120.6), 111);
    // Had the lookup above filed its tile under the slot that starts at 120.6, this one would find
    // it there and return 111.
    EXPECT_EQ(Height(cache, 24.35, 120.65), 222);
    EXPECT_EQ(Height(cache, 24.35, 10.25), 333);
    EXPECT_EQ(Height(cache, 24.35, -10.25), 444);
}

TEST_F(ElevationTilesTest, ShortFileKeepsTheFillValueAndLowSamplesHaveNoHeight) {
    std::vector<int> first = {-1000, -301, -300, -1, 0, 8848};
    // The file holds only 50 samples: six around the limits, then 500 + i, so the last one, at
    // index 49, is 549. The limit for a height is -300: -301 counts as none.
    PutTile(workspace.path(), "e120/n24/030_018.dt", TileBytes(50, [&](int i) {
                return i < static_cast<int>(first.size()) ? first[i] : 500 + i;
            }));
    auto tile = cache.LoadTile(24.35, 120.55);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile[49], 549);
    for (int i = 50; i < kDtedTileSamples; ++i) ASSERT_EQ(tile[i], -1000) << i;

    // Centres of samples of the cell that starts at 120.5 east, 24.3 north.
    auto height = [&](int column, int row) {
        // Samples are 3 seconds of arc apart, and the extra 1.5 aims at the middle of one, so that
        // rounding cannot move the point into its neighbour. Row 49 lies 148.5 seconds north of
        // the cell's edge, and 148.5 / 3 rounds down to 49.
        return Height(cache, 24.3 + (row * 3 + 1.5) / 3600, 120.5 + (column * 3 + 1.5) / 3600);
    };
    const int cases[][3] = {
        // column, row, height
        {0, 0, kNone}, {0, 1, kNone}, {0, 2, -300},   {0, 3, -1},    {0, 4, 0},
        {0, 5, 8848},  {0, 49, 549},  {0, 50, kNone}, {1, 0, kNone}, {119, 119, kNone},
    };
    for (const auto& tc : cases) EXPECT_EQ(height(tc[0], tc[1]), tc[2]) << tc[0] << "/" << tc[1];
}

TEST_F(ElevationTilesTest, UnreadableCachedTileIsTriedAgainLaterWithoutDownloading) {
    FakeTileServer server(HttpReply("200 OK", ConstantTile(5)));
    cache.SetServerAddress(server.Address());
    std::string path = CachePath("e120/n24/030_018.dt");
    fs::create_directories(path);  // in the way of the file, and not readable as one

    EXPECT_EQ(Height(cache, 24.35, 120.55), kNone);
    fs::remove(path);
    PutTile(workspace.path(), "e120/n24/030_018.dt", ConstantTile(77));
    // The same cache object finds the file now, so the earlier failure was not remembered. The
    // server's tile holds 5, so 77 can only come from disk.
    EXPECT_EQ(Height(cache, 24.35, 120.55), 77);
    EXPECT_TRUE(server.Paths().empty());
}

TEST_F(ElevationTilesTest, MissingTileIsDownloadedOnceAndKeptInTheWorkspace) {
    std::string tile = IndexTile();
    FakeTileServer server(HttpReply("200 OK", tile));
    // The trailing slash must not double up in the request path, which is compared in full below.
    cache.SetServerAddress(server.Address() + "/");

    EXPECT_EQ(Height(cache, 24.375, 120.5625), 75 * 120 + 90 + 1);
    // This point lies 0.36 seconds of arc from the cell's corner on both axes, so it reads sample
    // 0, whose value is 1, from the tile already fetched.
    EXPECT_EQ(Height(cache, 24.3001, 120.5001), 1);
    EXPECT_EQ(server.Paths(), std::vector<std::string>{"/DTED/e120/n24/030_018.dt"});
    EXPECT_EQ(ReadBytes(CachePath("e120/n24/030_018.dt")), tile);
    EXPECT_EQ(FilesUnder(workspace.path()).size(), 1u);

    // A new cache holds no tile in memory, so it has to read the stored file; the request count
    // stays at one.
    DtedTileCache nextRun;
    nextRun.SetWorkspacePath(workspace.path());
    nextRun.SetServerAddress(server.Address());
    EXPECT_EQ(Height(nextRun, 24.375, 120.5625), 75 * 120 + 90 + 1);
    EXPECT_EQ(server.Paths().size(), 1u);
}

// A failure is remembered only in the cache object: a second lookup in the same run sends nothing,
// while the next run asks the server again. Neither may leave a file that a later run could take
// for a tile.
TEST_F(ElevationTilesTest, BrokenOrErrorRepliesAreNeverCachedAsHeights) {
    const std::string tile = ConstantTile(123);
    struct Case {
        const char* name;
        std::string reply;
        bool stall;
    };
    // The 500 reply carries a complete tile, so the body's size alone cannot decide. The redirect
    // leads back to the same server, so following it would add a second recorded path.
    const Case cases[] = {
        {"not found", HttpReply("404 Not Found", "no such tile"), false},
        {"server error with a tile-sized body", HttpReply("500 Internal Server Error", tile),
         false},
        {"redirect", "HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 0\r\n\r\n",
         false},
        {"cut off", HttpReply("200 OK", tile.substr(0, 1000), tile.size()), false},
        {"larger than a tile", HttpReply("200 OK", tile + tile), false},
        {"not HTTP", "garbage\r\n\r\n" + tile, false},
        {"no answer", "", true},
    };
    // Only the server that never answers meets the time-out: the others are given all the time
    // a busy machine may need, so that each fails for what it sends. A request cut off by the
    // time-out may reach the server's records after the client has given up.
    auto recorded = [](FakeTileServer& server, size_t n) {
        // Returns the count reached even when the wait runs out, so a request that never comes
        // fails the comparison instead of hanging the test.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (server.Paths().size() < n && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return server.Paths().size();
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        TempFolder ws;
        FakeTileServer server(tc.reply, tc.stall);
        DtedTileCache run;
        run.SetWorkspacePath(ws.path());
        run.SetServerAddress(server.Address());
        if (tc.stall) run.SetDownloadTimeout(300);

        auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(Height(run, 24.375, 120.5625), kNone);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
        EXPECT_EQ(recorded(server, 1), 1u);
        EXPECT_EQ(Height(run, 24.375, 120.5625), kNone);
        EXPECT_EQ(server.Paths().size(), 1u) << "a failed cell is not asked for again in a run";
        EXPECT_TRUE(FilesUnder(ws.path()).empty());

        DtedTileCache nextRun;
        nextRun.SetWorkspacePath(ws.path());
        nextRun.SetServerAddress(server.Address());
        if (tc.stall) nextRun.SetDownloadTimeout(300);
        EXPECT_EQ(Height(nextRun, 24.375, 120.5625), kNone);
        EXPECT_EQ(recorded(server, 2), 2u);
    }
}

TEST_F(ElevationTilesTest, GivesUpAfterSixFailedDownloadsInARun) {
    FakeTileServer server(HttpReply("404 Not Found", ""));
    cache.SetServerAddress(server.Address());
    // The points are a degree apart, 100.05 to 108.05 east, so each needs a different tile and
    // none is skipped as a repeat. The first six are requested; the last three have no height
    // without a request.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Height(cache, 24.35, 100.05 + i), kNone);
    EXPECT_EQ(server.Paths().size(), 6u);
}

// Heights come from a server of one's own, or through a proxy that inspects TLS, once the web
// options trust its authority, as every other download does.
TEST_F(ElevationTilesTest, AServerIsTrustedThroughTheWebOptions) {
    testsupport::TestCertificates certs;
    ASSERT_TRUE(certs.ok());
    platform::SetSystemCaFile(certs.SystemCaFile());
    testsupport::FakeHttpOptions https;
    https.certFile = certs.Good().certFile;
    https.keyFile = certs.Good().keyFile;
    FakeTileServer server([](const std::string&) { return HttpReply("200 OK", ConstantTile(42)); },
                          https);
    cache.SetServerAddress(server.Address());
    EXPECT_EQ(Height(cache, 24.35, 120.55), kNone);

    // The lambda holds certs by reference, so the source must be removed before certs is destroyed
    // at the end of the test. The check in between is an EXPECT, which lets the resets run even
    // when it fails.
    platform::SetWebOptionsSource([&] {
        platform::WebOptions options;
        options.caFile = certs.CaFile();
        return options;
    });
    // The first cache has already marked this cell as failed and would not ask for it again.
    DtedTileCache trusting;
    trusting.SetWorkspacePath(workspace.path());
    trusting.SetServerAddress(server.Address());
    EXPECT_EQ(Height(trusting, 24.35, 120.55), 42);
    platform::SetWebOptionsSource(nullptr);
    platform::SetSystemCaFile("");
}

// A server alone is not enough: with no folder to keep tiles in, the lookup ends before a request
// is made.
TEST(ElevationTilesSetup, WithoutAWorkspaceNothingIsWrittenOrFetched) {
    FakeTileServer server(HttpReply("200 OK", ConstantTile(9)));
    DtedTileCache cache;
    cache.SetServerAddress(server.Address());
    EXPECT_EQ(Height(cache, 24.35, 120.55), kNone);
    EXPECT_TRUE(server.Paths().empty());
}

}  // namespace
