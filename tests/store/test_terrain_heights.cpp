#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/utf16.h"
#include "platform/zip_archive.h"
#include "store/terrain/elevation_tiles.h"
#include "store/terrain/srtm_tiles.h"
#include "store/terrain/terrain_heights.h"
#include "tests/store/dted_test_util.h"
#include "tests/store/srtm_test_util.h"
#include "tests/support/bounded_child.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

using testsupport::HgtBytes;

template <typename Height>
void WriteTile(const std::string& path, int side, const Height& height) {
    ASSERT_TRUE(testsupport::WriteBytes(path, HgtBytes(side, height)));
}

// A ZIP archive of the named members, each of its bytes.
void WriteZip(const std::string& path,
              const std::vector<std::pair<std::string, std::string>>& members) {
    TempFolder scratch;
    platform::ZipWriter zip;
    ASSERT_TRUE(zip.Create(platform::FromUtf8(path)));
    for (const auto& [name, bytes] : members) {
        const std::string source = scratch.File("member");
        ASSERT_TRUE(testsupport::WriteBytes(source, bytes));
        ASSERT_TRUE(zip.AddFile(platform::FromUtf8(name), platform::FromUtf8(source)));
    }
    ASSERT_TRUE(zip.Close());
}

// The height at the point, NaN for none.
double Height(SrtmTileSet& tiles, double latitude, double longitude) {
    double metres = 0;
    return tiles.HeightAt(latitude, longitude, &metres) ? metres : std::nan("");
}

// The latitude and longitude of a sample of the tile at (south, west) of that side.
double LatOf(int south, int side, double row) {
    return south + 1 - row / (side - 1);
}
double LonOf(int west, int side, double column) {
    return west + column / (side - 1);
}

TEST(SrtmTileCorner, NamesGiveTheSouthWestCorner) {
    const struct {
        const char* name;
        bool tile;
        int lat, lon;
    } cases[] = {
        {"N47E011.hgt", true, 47, 11},      {"s05w072.HGT", true, -5, -72},
        {"N00W180.hgt.zip", true, 0, -180}, {"S90E179.hgt", true, -90, 179},
        {"N90E000.hgt", false, 0, 0},       {"N47E180.hgt", false, 0, 0},
        {"N47E11.hgt", false, 0, 0},        {"X47E011.hgt", false, 0, 0},
        {"N47E011.hgt.gz", false, 0, 0},    {"N47E011x.hgt", false, 0, 0},
        {"N4_E011.hgt", false, 0, 0},       {"alps.hgt", false, 0, 0},
    };
    for (const auto& tc : cases) {
        int lat = 0, lon = 0;
        EXPECT_EQ(SrtmTileCorner(tc.name, &lat, &lon), tc.tile) << tc.name;
        if (!tc.tile) continue;
        EXPECT_EQ(lat, tc.lat) << tc.name;
        EXPECT_EQ(lon, tc.lon) << tc.name;
    }
}

// One cell of 100 at its south-west, 120 south-east, 200 north-west and 240 north-east corner,
// in a tile of each resolution; a void corner leaves the whole cell without heights.
TEST(SrtmTiles, BilinearWithinACellAndNoHeightBesideAVoid) {
    for (const int side : {kSrtmSide3, kSrtmSide1}) {
        SCOPED_TRACE(side);
        TempFolder folder;
        const int r = 600, c = 700;  // the cell's north-west sample
        int southEast = 120;
        const auto cell = [&](int row, int column) {
            if (row == r && column == c) return 200;
            if (row == r && column == c + 1) return 240;
            if (row == r + 1 && column == c) return 100;
            if (row == r + 1 && column == c + 1) return southEast;
            return 0;
        };
        WriteTile(folder.File("N10E020.hgt"), side, cell);
        SrtmTileSet tiles;
        tiles.SetFolder(folder.path());
        const struct {
            double row, column, height;
        } cases[] = {
            {r + 0.5, c, 150},        // the middle of the west edge
            {r, c + 0.5, 220},        // the middle of the north edge
            {r + 1, c + 0.5, 110},    // the middle of the south edge
            {r + 0.5, c + 0.5, 165},  // the centre
            {r + 1, c + 1, 120},
            {r, c, 200},
            {r + 0.25, c + 0.75, 0.75 * (200 + 0.75 * 40) + 0.25 * (100 + 0.75 * 20)},
        };
        for (const auto& tc : cases) {
            EXPECT_NEAR(Height(tiles, LatOf(10, side, tc.row), LonOf(20, side, tc.column)),
                        tc.height, 1e-6)
                << tc.row << "/" << tc.column;
        }

        southEast = kSrtmVoid;
        WriteTile(folder.File("N10E020.hgt"), side, cell);
        tiles.SetFolder(folder.path());
        // Within the cell (its edges are those of the cells beside it too).
        for (const auto& [row, column] :
             {std::pair{r + 0.5, c + 0.5}, {r + 0.25, c + 0.75}, {r + 0.9, c + 0.1}}) {
            EXPECT_TRUE(std::isnan(Height(tiles, LatOf(10, side, row), LonOf(20, side, column))))
                << row << "/" << column;
        }
        int sample = 0;
        ASSERT_TRUE(tiles.SampleAt(LatOf(10, side, r + 1), LonOf(20, side, c + 1), &sample));
        EXPECT_EQ(sample, kSrtmVoid);
        // Outside the cell the tile has heights again, 0 m among them: sea level is a height.
        EXPECT_EQ(Height(tiles, LatOf(10, side, 10.5), LonOf(20, side, 10.5)), 0);
    }
}

// The same plane in a tile of each resolution: both give its height everywhere, on the tile's
// edges too, and a point beyond the tiles there are has none.
TEST(SrtmTiles, OneAndThreeArcSecondTilesReadAlike) {
    TempFolder one, three;
    // The plane rises one metre an arc-second southwards and two eastwards.
    const auto plane = [](double lat, double lon, int south, int west) {
        return (south + 1 - lat) * 3600 + 2 * (lon - west) * 3600;
    };
    WriteTile(one.File("N46E010.hgt"), kSrtmSide1,
              [](int row, int column) { return row + 2 * column; });
    WriteTile(three.File("n46e010.hgt"), kSrtmSide3,
              [](int row, int column) { return 3 * row + 6 * column; });
    SrtmTileSet fine, coarse;
    fine.SetFolder(one.path());
    coarse.SetFolder(three.path());
    std::mt19937 random(122);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<std::pair<double, double>> points = {
        {46, 10}, {47, 11}, {46, 11}, {47, 10}, {46.5, 11}, {47, 10.5},
    };
    for (int i = 0; i < 200; ++i) points.emplace_back(46 + unit(random), 10 + unit(random));
    for (const auto& [lat, lon] : points) {
        const double expected = plane(lat, lon, 46, 10);
        EXPECT_NEAR(Height(fine, lat, lon), expected, 1e-6) << lat << "/" << lon;
        EXPECT_NEAR(Height(coarse, lat, lon), expected, 1e-6) << lat << "/" << lon;
    }
    EXPECT_TRUE(std::isnan(Height(fine, 47.0001, 10.5)));
    EXPECT_TRUE(std::isnan(Height(fine, 46.5, 9.9999)));
    EXPECT_TRUE(std::isnan(Height(fine, std::nan(""), 10.5)));
    EXPECT_TRUE(std::isnan(Height(fine, -5000, -5000)));
}

// Where a point lies on the edge two tiles share, either gives its height; the antimeridian is
// the edge between the tiles at 179 east and 180 west.
TEST(SrtmTiles, TileEdgesAndTheAntimeridian) {
    TempFolder folder;
    // Each tile's samples tell which tile and where: the west tile's columns count from 1000.
    WriteTile(folder.File("S01W180.hgt"), kSrtmSide3,
              [](int row, int column) { return 1000 + column + row % 7; });
    WriteTile(folder.File("S01E179.hgt"), kSrtmSide3,
              [](int row, int column) { return column + row % 7; });
    WriteTile(folder.File("S02W180.hgt"), kSrtmSide3,
              [](int row, int column) { return 5000 + column + row; });
    SrtmTileSet tiles;
    tiles.SetFolder(folder.path());
    const struct {
        double lat, lon, height;
    } cases[] = {
        {-1, 180, 1000 + 1200 % 7},    // the west tile's south-west corner, seen from the east
        {-1, -180, 1000 + 1200 % 7},   // the same corner
        {-0.5, -180, 1000 + 600 % 7},  // the west edge of the west tile
        {-0.5, 180, 1000 + 600 % 7},
        {-0.5, 179.5, 600 + 600 % 7},         // inside the east tile
        {-1.5, -179.5, 5000 + 600 + 600},     // inside the tile south of the west one
        {-1, -179.5, 1000 + 600 + 1200 % 7},  // the edge between the two west tiles: the north one
        {0, -179.5, 1000 + 600},  // the north edge of the west tile, no tile north of it
        {-0.5, -179.0, 1000 + 1200 + 600 % 7},  // its east edge, no tile east of it
    };
    for (const auto& tc : cases)
        EXPECT_NEAR(Height(tiles, tc.lat, tc.lon), tc.height, 1e-6) << tc.lat << "/" << tc.lon;
    // Only half a degree east of the east tile's east edge the tile is missing.
    EXPECT_TRUE(std::isnan(Height(tiles, -0.5, -178.5)));
}

// Hostile files are refused, each once and with a message that names it; the tiles beside them
// still give heights.
TEST(SrtmTiles, HostileFilesAreRefusedAndTheRestStillReads) {
    TempFolder folder;
    const std::string good = HgtBytes(kSrtmSide3, [](int, int) { return 321; });
    WriteTile(folder.File("N10E010.hgt"), kSrtmSide3, [](int, int) { return 321; });
    // A length of no tile.
    ASSERT_TRUE(testsupport::WriteBytes(folder.File("N10E011.hgt"), good.substr(2)));
    // A name that is no tile's.
    ASSERT_TRUE(testsupport::WriteBytes(folder.File("N10E012-copy.hgt"), good));
    // An archive of two tiles, an archive of another file, an archive of a tile cut short.
    WriteZip(folder.File("N10E013.hgt.zip"), {{"N10E013.hgt", good}, {"N10E014.hgt", good}});
    WriteZip(folder.File("N10E014.hgt.zip"), {{"N10E014.txt", good}});
    WriteZip(folder.File("N10E015.hgt.zip"), {{"N10E015.hgt", good.substr(0, 1000)}});
    // An archive whose one member inflates far beyond a tile.
    {
        zipFile zip = zipOpen64(folder.File("N10E016.hgt.zip").c_str(), 0);
        ASSERT_NE(zip, nullptr);
        ASSERT_EQ(zipOpenNewFileInZip64(zip, "N10E016.hgt", nullptr, nullptr, 0, nullptr, 0,
                                        nullptr, Z_DEFLATED, 1, 1),
                  ZIP_OK);
        const std::string zeros(1 << 20, '\0');
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(zipWriteInFileInZip(zip, zeros.data(), static_cast<unsigned>(zeros.size())),
                      ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
        ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
    }
    // A good archive beside them all.
    WriteZip(folder.File("N10E017.hgt.zip"), {{"N10E017.hgt", good}});
    // Not a tile's name at all: not looked at.
    ASSERT_TRUE(testsupport::WriteBytes(folder.File("readme.txt"), "tiles"));

    SrtmTileSet tiles;
    tiles.SetFolder(folder.path());
    const std::vector<std::string> named = tiles.TakeMessages();
    ASSERT_EQ(named.size(), 1u);
    EXPECT_NE(named[0].find("N10E012-copy.hgt"), std::string::npos) << named[0];

    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(Height(tiles, 10.5, 10.5), 321);
        for (int lon = 11; lon <= 16; ++lon)
            EXPECT_TRUE(std::isnan(Height(tiles, 10.5, lon + 0.5))) << lon;
        EXPECT_EQ(Height(tiles, 10.5, 17.5), 321);
    }
    // The tile of the misnamed file is missing: no height, and nothing more to say of it.
    const std::vector<std::string> refused = tiles.TakeMessages();
    const std::vector<std::string> names = {"N10E011.hgt", "N10E013.hgt.zip", "N10E014.hgt.zip",
                                            "N10E015.hgt.zip", "N10E016.hgt.zip"};
    ASSERT_EQ(refused.size(), names.size()) << "each file is refused once";
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_NE(refused[i].find(names[i]), std::string::npos) << refused[i];
}

// What lies under a tile's name but is no file (a pipe, a device, a folder, a link to a pipe) is
// refused as the other files are, without being opened (a pipe would hold its reader for ever),
// and the tiles beside it still read. Run in a copy of the test program with a time limit, so
// that a reader held by a pipe fails the test instead of hanging it.
TEST(SrtmTiles, WhatIsNoFileIsRefusedUnread) {
    TempFolder folder;
    WriteTile(folder.File("N20E020.hgt"), kSrtmSide3, [](int, int) { return 321; });
    ASSERT_EQ(mkdir(folder.File("aside").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(folder.File("aside/pipe").c_str(), 0600), 0);
    const struct {
        const char* name;
        std::function<int(const std::string&)> make;
    } cases[] = {
        {"N20E021.hgt", [](const std::string& path) { return mkfifo(path.c_str(), 0600); }},
        {"N20E022.hgt", [](const std::string& path) { return symlink("/dev/zero", path.c_str()); }},
        {"N20E023.hgt", [](const std::string& path) { return mkdir(path.c_str(), 0700); }},
        {"N20E024.hgt.zip",
         [&](const std::string& path) {
             return symlink(folder.File("aside/pipe").c_str(), path.c_str());
         }},
    };
    for (const auto& c : cases) ASSERT_EQ(c.make(folder.File(c.name)), 0) << c.name;
    const testsupport::BoundedRun run = testsupport::RunBounded(
        [&] {
            std::string answer;
            SrtmTileSet tiles;
            tiles.SetFolder(folder.path());
            std::vector<std::string> refused = tiles.TakeMessages();
            for (int lon = 21; lon <= 24; ++lon) {
                if (!std::isnan(Height(tiles, 20.5, lon + 0.5)))
                    answer += "a height at " + std::to_string(lon) + "; ";
            }
            if (Height(tiles, 20.5, 20.5) != 321) answer += "no height beside them; ";
            for (const std::string& more : tiles.TakeMessages()) refused.push_back(more);
            std::sort(refused.begin(), refused.end());
            for (size_t i = 0; i < std::size(cases); ++i) {
                const std::string told = folder.File(cases[i].name) +
                                         ": not read as a height tile, it is no regular file";
                if (i >= refused.size() || refused[i] != told) answer += "not told: " + told + "; ";
            }
            if (refused.size() != std::size(cases))
                answer += std::to_string(refused.size()) + " refused; ";
            return answer;
        },
        15000);
    EXPECT_TRUE(run.ended) << run.failure;
    EXPECT_EQ(run.answer, "");
}

// Tiles are read when a point needs them, not when the folder is named, and a few are kept:
// one used longer ago than the kept ones is read again.
TEST(SrtmTiles, TilesAreReadOnDemandAndOnlyAFewAreKept) {
    TempFolder folder;
    const int tiles = static_cast<int>(SrtmTileSet::kKeptTiles) + 1;
    for (int lon = 0; lon < tiles; ++lon) {
        WriteTile(folder.File("N20E00" + std::to_string(lon) + ".hgt"), kSrtmSide3,
                  [lon](int, int) { return 100 + lon; });
    }
    SrtmTileSet set;
    set.SetFolder(folder.path());
    // Changed after the folder was named and before any point asked: the change is read.
    WriteTile(folder.File("N20E000.hgt"), kSrtmSide3, [](int, int) { return 7; });
    EXPECT_EQ(Height(set, 20.5, 0.5), 7);
    // Kept while used: a change now is not seen.
    WriteTile(folder.File("N20E000.hgt"), kSrtmSide3, [](int, int) { return 8; });
    EXPECT_EQ(Height(set, 20.5, 0.5), 7);
    for (int lon = 1; lon < tiles; ++lon) EXPECT_EQ(Height(set, 20.5, lon + 0.5), 100 + lon);
    // The first tile went to make room for the last: it is read again.
    EXPECT_EQ(Height(set, 20.5, 0.5), 8);
    EXPECT_TRUE(set.TakeMessages().empty());
}

// Our reader against GDAL's own SRTM reader, on generated tiles of both resolutions: the sample
// our reader takes for a point is the one gdallocationinfo gives, and our height is the plain
// bilinear of the four samples GDAL gives around the point.
TEST(SrtmTiles, SamplesAndBilinearHeightsAgreeWithGdal) {
    const std::string gdal = "gdallocationinfo";
    std::string probe;
    ASSERT_EQ(testsupport::RunTool({gdal, "--version"}, &probe), 0)
        << "the judge gdallocationinfo (Debian's gdal-bin) is missing";
    std::mt19937 random(2024);
    for (const int side : {kSrtmSide3, kSrtmSide1}) {
        SCOPED_TRACE(side);
        TempFolder folder;
        std::uniform_int_distribution<int> heights(-400, 8800);
        const std::string path = folder.File("N45W008.hgt");
        WriteTile(path, side, [&](int, int) { return heights(random); });
        SrtmTileSet tiles;
        tiles.SetFolder(folder.path());

        std::uniform_real_distribution<double> unit(0, 1);
        std::vector<std::pair<double, double>> points;  // latitude, longitude
        for (int i = 0; i < 1000; ++i) points.emplace_back(45 + unit(random), -8 + unit(random));
        // The points, then the four samples around each of the first 250.
        std::ostringstream input;
        input.precision(12);
        for (const auto& [lat, lon] : points) input << lon << " " << lat << "\n";
        const int cells = side - 1;
        for (size_t i = 0; i < 250; ++i) {
            const double row = std::floor((46 - points[i].first) * cells);
            const double column = std::floor((points[i].second + 8) * cells);
            for (const auto& [dr, dc] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}})
                input << LonOf(-8, side, column + dc) << " " << LatOf(45, side, row + dr) << "\n";
        }
        const std::string query = folder.File("points.txt");
        ASSERT_TRUE(testsupport::WriteBytes(query, input.str()));
        std::string output;
        ASSERT_EQ(testsupport::RunTool({gdal, "-valonly", "-wgs84", path}, &output, query), 0);
        std::istringstream lines(output);
        std::vector<int> values;
        for (int v = 0; lines >> v;) values.push_back(v);
        ASSERT_EQ(values.size(), 2000u) << output.substr(0, 500);

        for (size_t i = 0; i < points.size(); ++i) {
            int sample = 0;
            ASSERT_TRUE(tiles.SampleAt(points[i].first, points[i].second, &sample));
            ASSERT_EQ(sample, values[i]) << points[i].first << "/" << points[i].second;
        }
        for (size_t i = 0; i < 250; ++i) {
            const int* four = &values[1000 + 4 * i];
            const double down = (46 - points[i].first) * cells;
            const double across = (points[i].second + 8) * cells;
            const double fy = down - std::floor(down), fx = across - std::floor(across);
            const double north = four[0] + (four[1] - four[0]) * fx;
            const double south = four[2] + (four[3] - four[2]) * fx;
            ASSERT_NEAR(Height(tiles, points[i].first, points[i].second),
                        north + (south - north) * fy, 0.01)
                << points[i].first << "/" << points[i].second;
        }
    }
}

// The process's terrain: the SRTM tiles first, the elevation tiles of the workspace where they
// have none, and no height (NaN, never 0 m) where neither has one.
TEST(TerrainHeights, SrtmFirstThenTheElevationTilesThenNone) {
    TempFolder srtm, workspace;
    WriteTile(srtm.File("N24E120.hgt"), kSrtmSide3, [](int, int) { return 1500; });
    testsupport::PutTileAt(workspace.path(), 25.35, 121.55, testsupport::ConstantTile(77));
    testsupport::PutTileAt(workspace.path(), 24.35, 120.55, testsupport::ConstantTile(-999));
    TerrainHeights& terrain = TerrainHeights::Instance();
    terrain.SetSrtmFolder(srtm.path());
    DtedTileCache::Instance().SetWorkspacePath(workspace.path());

    std::vector<wivGeoPos> positions(4);
    wivGeoPos_Set(positions[0], 120.55, 24.35, 0);  // both have it: SRTM
    wivGeoPos_Set(positions[1], 121.55, 25.35, 0);  // only the elevation tiles
    wivGeoPos_Set(positions[2], 10.5, 40.5, 0);     // neither
    const std::vector<double> heights = TerrainHeightsAt(positions);
    ASSERT_EQ(heights.size(), 4u);
    EXPECT_EQ(heights[0], 1500);
    EXPECT_EQ(heights[1], 77);
    EXPECT_TRUE(std::isnan(heights[2]));
    EXPECT_TRUE(std::isnan(heights[3])) << "a position without coordinates";
    EXPECT_EQ(TerrainHeightAt(25.35, 121.55), 77);

    // A track without heights climbs by the terrain; one with heights keeps them.
    std::vector<TrackSample> track(3);
    wivGeoPos_Set(track[0].pos, 120.55, 24.35, kGeoNoValue);
    wivGeoPos_Set(track[1].pos, 121.55, 25.35, kGeoNoValue);
    wivGeoPos_Set(track[2].pos, 10.5, 40.5, kGeoNoValue);
    std::vector<TrackSample> withHeights = track;
    withHeights[1].pos.alt = 12;
    EXPECT_TRUE(TerrainForTrackWithoutHeights(track));
    EXPECT_EQ(track[0].pos.alt, 1500);
    EXPECT_EQ(track[1].pos.alt, 77);
    EXPECT_EQ(track[2].pos.alt, kGeoNoValue);
    EXPECT_FALSE(TerrainForTrackWithoutHeights(withHeights));
    EXPECT_EQ(withHeights[0].pos.alt, kGeoNoValue);

    terrain.SetSrtmFolder("");
    DtedTileCache::Instance().SetWorkspacePath("");
    EXPECT_TRUE(std::isnan(TerrainHeightAt(24.35, 120.55)));
}

}  // namespace
