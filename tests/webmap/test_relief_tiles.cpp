// The relief overlays judged by GDAL: the hillshade and the slope classes of map tiles drawn from
// a folder of SRTM files agree pixel by pixel with gdaldem's on a VRT of the same files warped to
// the tile (relief_judge.h); voids and places without files draw nothing. And the map's choice of
// overlays as its text keeps it.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/webmap/relief_judge.h"
#include "webmap/map_overlays.h"
#include "webmap/tiles/relief_tiles.h"

namespace {

using testsupport::TempFolder;

struct MapTile {
    int z, x, y;
};

MapTile TileAt(double latitude, double longitude, int z) {
    const double n = std::ldexp(1.0, z), phi = latitude * M_PI / 180.0;
    return {z, static_cast<int>(std::floor((longitude + 180.0) / 360.0 * n)),
            static_cast<int>(std::floor((1 - std::asinh(std::tan(phi)) / M_PI) / 2 * n))};
}

bool NearBorder(double degrees) {
    for (double border : kSlopeClassFloor) {
        if (border > 0 && std::fabs(degrees - border) <= 0.5) return true;
    }
    return false;
}

TEST(ReliefTiles, SlopeClassesAndTheirBorders) {
    const struct {
        double degrees;
        int slopeClass;
    } cases[] = {{0, 0},     {26.99, 0}, {27, 1},    {29.9, 1}, {30, 2},
                 {34.99, 2}, {35, 3},    {39.99, 3}, {40, 4},   {89, 4}};
    for (const auto& c : cases) EXPECT_EQ(SlopeClassOf(c.degrees), c.slopeClass) << c.degrees;
    std::set<uint32_t> colours;
    for (int i = 0; i < kSlopeClassCount; ++i) colours.insert(SlopeClassColour(i));
    EXPECT_EQ(colours.size(), size_t{kSlopeClassCount});
}

// Every pixel of tiles at three zoom levels, across the files' shared edges and around a void:
// the hillshade within 2 grey levels of GDAL's, the slope in GDAL's class wherever GDAL's slope
// is not within half a degree of a class border, and nothing where GDAL has nothing.
TEST(ReliefTiles, HillshadeAndSlopeAgreeWithGdal) {
    TempFolder land, work;
    ASSERT_EQ(reliefjudge::MakeLand(land.path()), "");
    reliefjudge::Judge judge;
    ASSERT_EQ(judge.Open(land.path(), work.path()), "");
    ReliefTiles relief(land.path());
    const MapTile tiles[] = {TileAt(47.3, 11.6, 12), TileAt(47.0, 12.0, 11),
                             TileAt(reliefjudge::kVoidLatitude, reliefjudge::kVoidLongitude, 13)};
    std::set<int> classesSeen;
    for (const MapTile& tile : tiles) {
        SCOPED_TRACE(std::to_string(tile.z) + "/" + std::to_string(tile.x) + "/" +
                     std::to_string(tile.y));
        std::vector<double> gdalShade, gdalSlope;
        ASSERT_EQ(judge.Tile(tile.z, tile.x, tile.y, &gdalShade, &gdalSlope), "");
        for (const ReliefKind kind : {ReliefKind::kHillshade, ReliefKind::kSlope}) {
            const bool shade = kind == ReliefKind::kHillshade;
            OverlayPixels pixels;
            ASSERT_TRUE(relief.Render(kind, tile.z, tile.x, tile.y, &pixels));
            ASSERT_EQ(pixels.size(), size_t{256 * 256});
            const std::vector<double>& gdal = shade ? gdalShade : gdalSlope;
            int judged = 0, failures = 0;
            for (int i = 0; i < 256 * 256 && failures < 10; ++i) {
                const uint32_t ours = pixels[i];
                const double theirs = gdal[i];
                const std::string at =
                    "pixel " + std::to_string(i % 256) + "," + std::to_string(i / 256);
                if (std::isnan(theirs)) {
                    if (ours != 0) ++failures;
                    EXPECT_EQ(ours, 0u) << at << ": GDAL has nothing there";
                    continue;
                }
                ++judged;
                if ((ours >> 24) != 0xff) {
                    ++failures;
                    ADD_FAILURE() << at << ": nothing drawn where GDAL has " << theirs;
                    continue;
                }
                if (shade) {
                    const int grey = static_cast<int>(ours & 0xff);
                    EXPECT_EQ(grey, static_cast<int>((ours >> 8) & 0xff));
                    if (std::abs(grey - theirs) > 2) ++failures;
                    EXPECT_LE(std::abs(grey - theirs), 2) << at;
                } else {
                    const int expected = SlopeClassOf(theirs);
                    classesSeen.insert(expected);
                    if (NearBorder(theirs)) continue;
                    const uint32_t colour = SlopeClassColour(expected) | 0xff000000u;
                    if (ours != colour) ++failures;
                    EXPECT_EQ(ours, colour) << at << ": GDAL's slope " << theirs;
                }
            }
            EXPECT_GT(judged, 256 * 256 * 3 / 4);
        }
    }
    // The land has slopes of every class, so every class was judged.
    EXPECT_EQ(classesSeen.size(), size_t{kSlopeClassCount});

    // The void's middle, and a place without files, draw nothing.
    const MapTile holed = tiles[2];
    OverlayPixels pixels;
    ASSERT_TRUE(relief.Render(ReliefKind::kHillshade, holed.z, holed.x, holed.y, &pixels));
    const double n = std::ldexp(1.0, holed.z);
    const double phi = reliefjudge::kVoidLatitude * M_PI / 180.0;
    const int px =
        static_cast<int>(((reliefjudge::kVoidLongitude + 180.0) / 360.0 * n - holed.x) * 256);
    const int py =
        static_cast<int>(((1 - std::asinh(std::tan(phi)) / M_PI) / 2 * n - holed.y) * 256);
    EXPECT_EQ(pixels[static_cast<size_t>(py) * 256 + px], 0u);
    for (const ReliefKind kind : {ReliefKind::kHillshade, ReliefKind::kSlope}) {
        const MapTile away = TileAt(40.2, 11.5, 12);
        EXPECT_FALSE(relief.Render(kind, away.z, away.x, away.y, &pixels));
        EXPECT_TRUE(pixels.empty());
    }
}

// A view far out averages the heights of each node's cell: the tile is drawn, with the classes
// of a coarser grid, and a folder without files offers nothing.
TEST(ReliefTiles, CoarseViewsAndEmptyFolders) {
    TempFolder land, empty;
    ASSERT_EQ(reliefjudge::MakeLand(land.path()), "");
    ReliefTiles relief(land.path());
    OverlayPixels pixels;
    const MapTile far = TileAt(46.1, 11.1, 9);
    ASSERT_TRUE(relief.Render(ReliefKind::kHillshade, far.z, far.x, far.y, &pixels));
    int drawn = 0;
    for (uint32_t p : pixels) drawn += (p >> 24) == 0xff;
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, 256 * 256);

    const ReliefFolderState state = ReliefFolder_Read(land.path());
    EXPECT_TRUE(state.any);
    EXPECT_EQ(state.south, 46);
    EXPECT_EQ(state.north, 48);
    EXPECT_EQ(state.west, 11);
    EXPECT_EQ(state.east, 13);
    EXPECT_FALSE(ReliefFolder_Read(empty.path()).any);
    EXPECT_TRUE(MapOverlays::Instance().ReliefLayers(empty.path()).empty());
    const std::vector<OverlayLayer> layers = MapOverlays::Instance().ReliefLayers(land.path());
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_NE(layers[0].id, layers[1].id);
    EXPECT_TRUE(MapOverlays::Instance().Find(layers[0].id));
    // Another file in the folder makes other words: no tile drawn before is taken for a new one.
    ASSERT_TRUE(testsupport::WriteBytes(land.File("N45E011.hgt"), testsupport::FlatHgt(300)));
    const std::vector<OverlayLayer> after = MapOverlays::Instance().ReliefLayers(land.path());
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NE(after[0].id, layers[0].id);
    EXPECT_FALSE(MapOverlays::Instance().Find(layers[0].id));
    EXPECT_EQ(after[0].south, 45);
}

TEST(MapOverlayChoice, TextKeepsTheChoice) {
    MapOverlayChoice choice;
    choice.shown[1] = true;
    choice.opacity[1] = 35;
    choice.shown[2] = true;
    choice.heat.sport = 2;
    choice.heat.from = "2023-01-01";
    choice.colouring = TrackColouring::kSlope;
    const std::string text = MapOverlayChoice_Text(choice);
    const MapOverlayChoice read = MapOverlayChoice_Read(text);
    EXPECT_EQ(MapOverlayChoice_Text(read), text);
    EXPECT_EQ(read.heat.sport, 2);
    EXPECT_EQ(read.colouring, TrackColouring::kSlope);
    EXPECT_EQ(MapOverlayChoice_Read("colour=speed", read).colouring, TrackColouring::kSpeed);
    EXPECT_EQ(MapOverlayChoice_Read("colour=fast", read).colouring, TrackColouring::kNone);
    EXPECT_EQ(read.heat.to, "");
    // What does not read keeps the base's; opacities stay within bounds; a part of the choice
    // (a page that has no relief) changes only what it names.
    const MapOverlayChoice odd = MapOverlayChoice_Read(
        "relief=1,500;slope=x;heat=1,abc;sport=-7;from=2023-13-01;to=yesterday", read);
    EXPECT_TRUE(odd.shown[0]);
    EXPECT_EQ(odd.opacity[0], 100);
    EXPECT_TRUE(odd.shown[1]);
    EXPECT_EQ(odd.opacity[1], 35);
    EXPECT_EQ(odd.opacity[2], 80);
    EXPECT_EQ(odd.heat.sport, 2);
    EXPECT_EQ(odd.heat.from, "2023-01-01");
    const MapOverlayChoice part = MapOverlayChoice_Read("heat=0,60", read);
    EXPECT_TRUE(part.shown[1]);
    EXPECT_FALSE(part.shown[2]);
    EXPECT_EQ(part.opacity[2], 60);
}

}  // namespace
