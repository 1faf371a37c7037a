// The heatmap against an independent count: points binned into a tile's pixels by a script of
// its own (tests/support/heat_count.py) give each pixel's count, which the heatmap's counts
// equal, and each pixel's heat follows its count's rank; the count at a place is the pixel's.
// And the heatmap's trips: every track of a workspace's projects read from their databases,
// routes left out, filtered by sport and day, new tracks added as they come.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "tests/panels/track_fixture.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"
#include "webmap/heat_index.h"
#include "webmap/heat_library.h"

namespace {

using testsupport::TempFolder;

struct Point {
    double lat, lon;
};

// Rides from a few homes: random walks a few metres a step, many over the same streets.
std::vector<std::vector<Point>> Rides(int count, int points, uint32_t seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> step(0, 0.00004);
    const Point homes[] = {{47.2692, 11.3933}, {47.2710, 11.4040}, {47.2600, 11.3800}};
    std::vector<std::vector<Point>> rides;
    for (int r = 0; r < count; ++r) {
        Point at = homes[r % 3];
        double dlat = step(random) * 3, dlon = step(random) * 3;
        std::vector<Point> ride;
        for (int i = 0; i < points; ++i) {
            dlat = 0.9 * dlat + step(random);
            dlon = 0.9 * dlon + step(random);
            at.lat += dlat;
            at.lon += dlon;
            ride.push_back(at);
        }
        rides.push_back(std::move(ride));
    }
    return rides;
}

std::vector<uint64_t> Codes(const std::vector<Point>& points) {
    std::vector<uint64_t> codes;
    for (const Point& p : points) {
        uint64_t code = 0;
        if (HeatCode(p.lat, p.lon, &code)) codes.push_back(code);
    }
    return codes;
}

struct MapTile {
    int z, x, y;
};

MapTile TileAt(double latitude, double longitude, int z) {
    const double n = std::ldexp(1.0, z), phi = latitude * M_PI / 180.0;
    return {z, static_cast<int>(std::floor((longitude + 180.0) / 360.0 * n)),
            static_cast<int>(std::floor((1 - std::asinh(std::tan(phi)) / M_PI) / 2 * n))};
}

// The script's counts of each tile's pixels, in one run; empty with a failure when it could not
// run.
std::vector<std::vector<uint32_t>> ScriptCounts(const std::string& points,
                                                const std::vector<MapTile>& tiles) {
    std::vector<std::string> args = {
        "python3", std::string(getenv("GTS_SOURCE_DIR")) + "/tests/support/heat_count.py", points};
    for (const MapTile& t : tiles) {
        for (int v : {t.z, t.x, t.y}) args.push_back(std::to_string(v));
    }
    std::string out;
    const int rc = testsupport::RunTool(std::move(args), &out);
    EXPECT_EQ(rc, 0) << "the count script (python3) did not run";
    std::istringstream in(out);
    std::vector<std::vector<uint32_t>> counts(tiles.size());
    for (auto& tile : counts) {
        uint32_t c = 0;
        while (tile.size() < 65536u && in >> c) tile.push_back(c);
        EXPECT_EQ(tile.size(), 65536u);
    }
    return counts;
}

// The shade of a drawn pixel, recovered from its colour; -1 for a colour of no shade.
int ShadeOf(uint32_t pixel) {
    static const std::map<uint32_t, int> shades = [] {
        std::map<uint32_t, int> m;
        for (int s = 1; s <= 255; ++s) m[HeatColour(s)] = s;
        return m;
    }();
    if (pixel == 0) return 0;
    const auto found = shades.find(pixel);
    return found == shades.end() ? -1 : found->second;
}

TEST(HeatIndex, ShadesAreMonotoneAndColoursTellThemApart) {
    std::map<uint32_t, int> colours;
    for (int s = 1; s <= 255; ++s) {
        EXPECT_TRUE(colours.emplace(HeatColour(s) & 0xffffff, s).second) << s;
        EXPECT_GE(HeatColour(s) >> 24, 100u);
    }
    EXPECT_EQ(HeatShade(0, 100), 0);
    int before = 0;
    for (uint64_t c = 1; c <= 2000; ++c) {
        const int shade = HeatShade(c, 1000);
        EXPECT_GE(shade, std::max(before, 1));
        before = shade;
    }
    EXPECT_EQ(HeatShade(1000, 1000), 255);
    EXPECT_EQ(HeatShade(5000, 1000), 255);
}

// Tiles of zoom 0 to 16 over 60 rides of 3,000 points, the index made of a bulk and then rides
// added one at a time: every pixel's count is the script's, each heat follows its count's rank.
TEST(HeatIndex, CountsAndHeatFollowTheScriptsCount) {
    const std::vector<std::vector<Point>> rides = Rides(60, 3000, 131);
    TempFolder folder;
    std::ostringstream all;
    all.precision(12);
    std::vector<uint64_t> bulk;
    for (size_t r = 0; r < rides.size(); ++r) {
        for (const Point& p : rides[r]) all << p.lat << " " << p.lon << "\n";
        if (r < 40) {
            const std::vector<uint64_t> codes = Codes(rides[r]);
            bulk.insert(bulk.end(), codes.begin(), codes.end());
        }
    }
    // Points off the map are left out: beyond the grid's latitudes, and no number.
    all << "89.5 11.4\nnan 11.4\n";
    ASSERT_TRUE(testsupport::WriteBytes(folder.File("points.txt"), all.str()));
    uint64_t code = 0;
    EXPECT_FALSE(HeatCode(89.5, 11.4, &code));
    EXPECT_FALSE(HeatCode(std::nan(""), 11.4, &code));

    std::shared_ptr<const HeatIndex> index = HeatIndex().Add(bulk);
    for (size_t r = 40; r < rides.size(); ++r) index = index->Add(Codes(rides[r]));
    EXPECT_EQ(index->PointCount(), 60u * 3000u);

    const std::vector<MapTile> tiles = {TileAt(47.27, 11.39, 16),
                                        TileAt(47.27, 11.39, 15),
                                        TileAt(47.27, 11.39, 13),
                                        TileAt(47.27, 11.39, 11),
                                        TileAt(47.27, 11.39, 8),
                                        TileAt(47.27, 11.39, 3),
                                        {0, 0, 0}};
    const std::vector<std::vector<uint32_t>> script =
        ScriptCounts(folder.File("points.txt"), tiles);
    for (size_t k = 0; k < tiles.size(); ++k) {
        const MapTile& t = tiles[k];
        SCOPED_TRACE(std::to_string(t.z) + "/" + std::to_string(t.x) + "/" + std::to_string(t.y));
        const std::vector<uint32_t>& expected = script[k];
        ASSERT_EQ(expected.size(), 65536u);
        std::vector<uint32_t> counts;
        index->TileCounts(t.z, t.x, t.y, &counts);
        EXPECT_EQ(counts, expected);

        OverlayPixels pixels;
        ASSERT_TRUE(index->Render(t.z, t.x, t.y, &pixels));
        // Pixels by their count: their shades never fall as the counts rise, equal counts have
        // equal shades, and only pixels without points are transparent.
        std::vector<size_t> order(65536);
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](size_t a, size_t b) { return expected[a] < expected[b]; });
        int faults = 0;
        for (size_t k = 0; k < order.size() && faults < 5; ++k) {
            const size_t i = order[k];
            const int shade = ShadeOf(pixels[i]);
            if (shade < 0 || (shade == 0) != (expected[i] == 0)) {
                ++faults;
                ADD_FAILURE() << "pixel " << i << " of count " << expected[i] << " drawn "
                              << std::hex << pixels[i];
            }
            if (k == 0) continue;
            const size_t before = order[k - 1];
            const int previous = ShadeOf(pixels[before]);
            const bool wrong =
                expected[before] == expected[i] ? previous != shade : previous > shade;
            if (wrong) {
                ++faults;
                ADD_FAILURE() << "counts " << expected[before] << " and " << expected[i]
                              << " have shades " << previous << " and " << shade;
            }
        }
        // The count at the place of the hottest pixel, and of an empty one.
        const size_t hottest = order.back();
        const double n = std::ldexp(1.0, t.z + 8);
        const double gx = t.x * 256 + hottest % 256 + 0.5, gy = t.y * 256 + hottest / 256 + 0.5;
        const double lon = gx / n * 360.0 - 180.0;
        const double lat = std::atan(std::sinh(M_PI * (1 - 2 * gy / n))) * 180.0 / M_PI;
        EXPECT_EQ(index->CountAt(lat, lon, t.z), expected[hottest]);
        EXPECT_GE(index->MostAt(t.z), expected[hottest]);
    }
    EXPECT_EQ(index->CountAt(-33.9, 18.4, 10), 0u);
    OverlayPixels pixels;
    const MapTile away = TileAt(-33.9, 18.4, 10);
    EXPECT_FALSE(index->Render(away.z, away.x, away.y, &pixels));
}

// The tracks of a workspace's projects from their databases: the routes of GPX files left out,
// the open project read from its working copy, a new track taken without the others read again,
// and the filters of sport and day.
TEST(HeatLibrary, TracksOfTheWorkspaceFromTheirDatabases) {
    TempFolder tmp;
    CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    const std::u16string name = u"Trips";
    wivProjectDB* db = tracktest::NewWorkspaceProject(tmp.File("program"), tmp.File("ws"), name);
    ASSERT_TRUE(db);
    const int64_t may = tracktest::At(2023, 5, 14, 8, 0, 0);
    const int64_t july = tracktest::At(2023, 7, 2, 8, 0, 0);
    wivLine_C* ride = tracktest::AddTrack(db, u"Ride", may, 300, 1, 11.40);
    wivLine_C* walk = tracktest::AddTrack(db, u"Walk", july, 200, 1, 11.41);
    tracktest::AddTrack(db, u"Planned", may, 150, 1, 11.42, {}, true);
    ASSERT_TRUE(ride && walk);
    // The heatmap reads what the database holds: what the program committed.
    ASSERT_TRUE(wivProjectDB_Commit(db));

    HeatLibrary& library = HeatLibrary::Instance();
    const std::string database = writertest::U8(manager.GetActiveProjectPath()) + "ulvouser.poi";
    library.SetProjects(writertest::U8(manager.GetWorkspacePath()), name, database);
    library.SetActivities({{{name, ride->m_ownId}, {0, "2023-05-14"}}}, {{0, u"Cycling"}});
    ASSERT_TRUE(library.Refresh());
    std::string stamp, again;
    std::shared_ptr<const HeatIndex> all = library.IndexOf({}, &stamp);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->PointCount(), 500u);
    EXPECT_EQ(library.IndexOf({}, &again), all);
    EXPECT_EQ(again, stamp);
    EXPECT_EQ(library.IndexOf({0, "", ""}, &again)->PointCount(), 300u);
    EXPECT_EQ(library.IndexOf({-1, "2023-06-01", ""}, &again)->PointCount(), 200u);
    EXPECT_EQ(library.IndexOf({-1, "", "2023-05-14"}, &again)->PointCount(), 300u);
    EXPECT_FALSE(library.Refresh());

    // A database read again finds only the track that came.
    std::map<uint32_t, uint64_t> known;
    std::vector<HeatLibrary::ReadTrack> changed;
    std::set<uint32_t> present;
    ASSERT_TRUE(HeatLibrary::ReadDatabase(database, known, &changed, &present));
    ASSERT_EQ(changed.size(), 2u);
    for (const auto& track : changed) known[track.line] = track.signature;
    wivLine_C* late = tracktest::AddTrack(db, u"Late", july, 120, 1, 11.43);
    ASSERT_TRUE(wivProjectDB_Commit(db));
    changed.clear();
    present.clear();
    ASSERT_TRUE(HeatLibrary::ReadDatabase(database, known, &changed, &present));
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].line, late->m_ownId);
    EXPECT_EQ(changed[0].codes.size(), 120u);
    EXPECT_EQ(changed[0].day, "2023-07-02");
    EXPECT_EQ(present.size(), 3u);

    // The heatmaps take the new track as it comes, with a stamp of their own.
    ASSERT_TRUE(library.Refresh());
    std::shared_ptr<const HeatIndex> more = library.IndexOf({}, &again);
    EXPECT_EQ(more->PointCount(), 620u);
    EXPECT_NE(again, stamp);
    manager.CloseActiveProject();
}

}  // namespace
