// Local tile sets as the maps read them: MBTiles files written by gdal_translate and by hand in
// both row orders, and tile folders, each tile of its own colour; the metadata honoured or worked
// out from the tiles; hostile files refused or their tiles skipped with a reason while the rest
// of the set serves; and the sets of the options opened once, their refusals traced.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/options_store.h"
#include "platform/image/qt_image_kit.h"
#include "platform/settings_files.h"
#include "platform/utf16.h"
#include "tests/support/test_files.h"
#include "tests/webmap/tile_set_fixtures.h"
#include "webmap/local_tile_set.h"
#include "webmap/map_tile_layers.h"
#include "webmap/map_tile_sets.h"
#include "webmap/tile_trace.h"

namespace {

using tilesets::ColouredTiles;
using tilesets::Tile;
using tilesets::TileColour;

std::u16string U16(const std::string& text) {
    return platform::FromUtf8(text);
}

std::string Joined(const std::vector<std::u16string>& notes) {
    std::string text;
    for (const auto& note : notes) text += platform::ToUtf8(note) + "; ";
    return text;
}

class LocalTileSets : public ::testing::Test {
  protected:
    void SetUp() override { platform::InstallQtImageKit(); }

    // The colour in the middle of a tile's picture.
    uint32_t MiddleColour(const std::string& bytes) {
        const std::string file = tmp.File("decoded");
        EXPECT_TRUE(testsupport::WriteBytes(file, bytes));
        platform::RasterImage image;
        if (!platform::GetImageKit()->Load(U16(file), &image) || image.IsEmpty()) return 0;
        return image.At(image.width / 2, image.height / 2);
    }

    std::unique_ptr<LocalTileSet> Open(const std::string& path) {
        notes.clear();
        return LocalTileSet::Open(U16(path), notes);
    }

    testsupport::TempFolder tmp;
    std::vector<std::u16string> notes;
};

bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance) return false;
    }
    return true;
}

// gdal_translate cuts a picture on the web map's grid into the very tiles of zoom 3, columns 4
// and 5, rows 2 and 3 from the north, which it stores from the south as the format has it.
TEST_F(LocalTileSets, GdalMadeFilesServeEachTileAtItsPlace) {
    const struct {
        const char* format;
        const char* type;
        int tolerance;
    } cases[] = {{"PNG", "image/png", 0}, {"JPEG", "image/jpeg", 12}, {"WEBP", "image/webp", 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string path = tmp.File(std::string("gdal-") + c.format + ".mbtiles");
        const std::string made = tilesets::GdalMBTiles(tmp.path(), path, 3, 4, 2, c.format);
        ASSERT_EQ(made, "");
        auto set = Open(path);
        ASSERT_TRUE(set) << Joined(notes);
        const TileSetInfo& info = set->Info();
        EXPECT_EQ(info.minZoom, 3);
        EXPECT_EQ(info.maxZoom, 3);
        EXPECT_TRUE(info.hasBounds);
        EXPECT_NEAR(info.west, 0, 1e-6);
        EXPECT_NEAR(info.east, 90, 1e-6);
        EXPECT_NEAR(info.north, 66.51326, 1e-4);
        EXPECT_NEAR(info.south, 0, 1e-6);
        for (int x : {4, 5}) {
            for (int y : {2, 3}) {
                const TileRead tile = set->Read(3, x, y);
                ASSERT_EQ(tile.status, TileRead::kFound) << x << "/" << y;
                EXPECT_STREQ(tile.contentType, c.type);
                EXPECT_TRUE(Near(MiddleColour(tile.bytes), TileColour(3, x, y), c.tolerance))
                    << std::hex << MiddleColour(tile.bytes) << " " << TileColour(3, x, y);
            }
        }
        // The rows as stored (from the south) name no tile of the map's.
        EXPECT_EQ(set->Read(3, 4, 5).status, TileRead::kMissing);
        EXPECT_EQ(set->Read(4, 8, 4).status, TileRead::kMissing);
    }
}

// The same tiles by hand in both row orders and in a folder read back alike; without metadata
// the zoom levels, the format and the bounds come from the tiles.
TEST_F(LocalTileSets, BothRowOrdersAndFoldersReadAlike) {
    std::vector<Tile> tiles = ColouredTiles(5, 16, 10, 17, 11);
    for (const Tile& t : ColouredTiles(6, 32, 20, 35, 23)) tiles.push_back(t);
    tilesets::MakeMBTiles(tmp.File("tms.mbtiles"), {{"name", "Hills"}}, tiles);
    tilesets::MakeMBTiles(tmp.File("xyz.mbtiles"), {{"name", "Hills"}, {"scheme", "xyz"}}, tiles,
                          true);
    tilesets::MakeTileFolder(tmp.File("Hills"), tiles);
    for (const char* name : {"tms.mbtiles", "xyz.mbtiles", "Hills"}) {
        SCOPED_TRACE(name);
        auto set = Open(tmp.File(name));
        ASSERT_TRUE(set) << Joined(notes);
        EXPECT_EQ(set->Info().name, u"Hills");
        EXPECT_EQ(set->Info().format, "png");
        EXPECT_EQ(set->Info().minZoom, 5);
        EXPECT_EQ(set->Info().maxZoom, 6);
        // The tiles span the bounds: columns 16 and 17 of 32 are 0 to 22.5 degrees east, rows
        // 10 and 11 from the north lie between 55.78 and 40.98 degrees north.
        EXPECT_NEAR(set->Info().west, 0, 1e-9);
        EXPECT_NEAR(set->Info().east, 22.5, 1e-9);
        EXPECT_NEAR(set->Info().north, 55.7765730, 1e-6);
        EXPECT_NEAR(set->Info().south, 40.9798981, 1e-6);
        for (const Tile& t : tiles) {
            const TileRead read = set->Read(t.z, t.x, t.y);
            ASSERT_EQ(read.status, TileRead::kFound) << t.z << "/" << t.x << "/" << t.y;
            EXPECT_EQ(read.bytes, t.bytes);
        }
        EXPECT_EQ(set->Read(5, 18, 10).status, TileRead::kMissing);
        EXPECT_EQ(set->Read(7, 64, 40).status, TileRead::kMissing);
    }
}

// What the metadata says is taken; what it gets wrong is worked out and noted.
// A folder whose deep levels cover less ground than its coarse ones is bounded by its deepest
// level's tiles: one tile of zoom 4 spans 22.5 degrees, the four of zoom 7 under it less.
TEST_F(LocalTileSets, AFoldersBoundsAreItsDeepestTiles) {
    std::vector<Tile> tiles = ColouredTiles(4, 8, 5, 8, 5);
    for (const Tile& t : ColouredTiles(7, 65, 42, 66, 43)) tiles.push_back(t);
    tilesets::MakeTileFolder(tmp.File("Valley"), tiles);
    auto set = Open(tmp.File("Valley"));
    ASSERT_TRUE(set) << Joined(notes);
    EXPECT_EQ(set->Info().minZoom, 4);
    EXPECT_EQ(set->Info().maxZoom, 7);
    ASSERT_TRUE(set->Info().hasBounds);
    EXPECT_NEAR(set->Info().west, 2.8125, 1e-9);
    EXPECT_NEAR(set->Info().east, 8.4375, 1e-9);
    EXPECT_NEAR(set->Info().north, 52.4827802, 1e-6);
    EXPECT_NEAR(set->Info().south, 48.9224993, 1e-6);
}

TEST_F(LocalTileSets, MetadataIsTakenOrWorkedOut) {
    const std::vector<Tile> tiles = ColouredTiles(4, 8, 5, 8, 5);
    tilesets::MakeMBTiles(tmp.File("told.mbtiles"),
                          {{"name", "Valley & Lakes"},
                           {"format", "png"},
                           {"bounds", "6.5, 45.75,10.5,47.8"},
                           {"minzoom", "2"},
                           {"maxzoom", "14"}},
                          tiles);
    auto told = Open(tmp.File("told.mbtiles"));
    ASSERT_TRUE(told) << Joined(notes);
    EXPECT_TRUE(notes.empty()) << Joined(notes);
    EXPECT_EQ(told->Info().name, u"Valley & Lakes");
    EXPECT_EQ(told->Info().minZoom, 2);
    EXPECT_EQ(told->Info().maxZoom, 14);
    EXPECT_DOUBLE_EQ(told->Info().west, 6.5);
    EXPECT_DOUBLE_EQ(told->Info().south, 45.75);
    EXPECT_DOUBLE_EQ(told->Info().east, 10.5);
    EXPECT_DOUBLE_EQ(told->Info().north, 47.8);

    tilesets::MakeMBTiles(tmp.File("wrong.mbtiles"),
                          {{"bounds", "10,47,6,45"}, {"minzoom", "9"}, {"maxzoom", "3"}}, tiles);
    auto wrong = Open(tmp.File("wrong.mbtiles"));
    ASSERT_TRUE(wrong) << Joined(notes);
    EXPECT_NE(Joined(notes).find("bounds are no box"), std::string::npos) << Joined(notes);
    EXPECT_EQ(wrong->Info().name, u"wrong.mbtiles");
    EXPECT_EQ(wrong->Info().minZoom, 4);
    EXPECT_EQ(wrong->Info().maxZoom, 4);
    EXPECT_NEAR(wrong->Info().west, 0, 1e-9);
    EXPECT_NEAR(wrong->Info().east, 22.5, 1e-9);
}

// A hostile or broken file never stops the map: a file that cannot serve is refused with a
// reason, a tile that cannot be shown is skipped with one, and the set's other tiles still come.
TEST_F(LocalTileSets, HostileFilesAreRefusedOrTheirTilesSkipped) {
    const std::string good = tilesets::SolidPng(TileColour(1, 0, 0), 16);
    ASSERT_TRUE(testsupport::WriteBytes(tmp.File("text.mbtiles"), std::string(4096, 'x')));
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(tmp.File("notiles.mbtiles").c_str(), &db), SQLITE_OK);
        tilesets::Exec(db, "CREATE TABLE metadata (name TEXT, value TEXT)");
        sqlite3_close(db);
    }
    tilesets::MakeMBTiles(tmp.File("vector.mbtiles"), {{"format", "pbf"}},
                          {{0, 0, 0, "\x1f\x8b compressed vector tile"}});
    tilesets::MakeMBTiles(tmp.File("empty.mbtiles"), {{"format", "png"}}, {});
    const struct {
        const char* file;
        const char* why;
    } refused[] = {{"text.mbtiles", "not an SQLite database"},
                   {"notiles.mbtiles", "no table of tiles"},
                   {"vector.mbtiles", "are pbf, not pictures"},
                   {"empty.mbtiles", "holds no tiles"},
                   {"missing.mbtiles", "not there"}};
    for (const auto& r : refused) {
        EXPECT_FALSE(Open(tmp.File(r.file))) << r.file;
        EXPECT_NE(Joined(notes).find(r.why), std::string::npos) << r.file << ": " << Joined(notes);
    }

    // A tile of 100 MB (its length is read, never the tile), a tile that is no picture, and a
    // name with markup in one file: the name is the file's, the other tiles come.
    tilesets::MakeMBTiles(tmp.File("hostile.mbtiles"),
                          {{"name", "<img src=x onerror=alert(1)>"}, {"format", "png"}},
                          {{1, 0, 0, good}, {1, 1, 1, "<html>not a picture</html>"}});
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(tmp.File("hostile.mbtiles").c_str(), &db), SQLITE_OK);
        tilesets::Exec(db, "INSERT INTO tiles VALUES (1, 1, 1, zeroblob(100 * 1024 * 1024))");
        sqlite3_close(db);
    }
    auto hostile = Open(tmp.File("hostile.mbtiles"));
    ASSERT_TRUE(hostile) << Joined(notes);
    EXPECT_EQ(hostile->Info().name, u"hostile.mbtiles");
    EXPECT_NE(Joined(notes).find("name holds markup"), std::string::npos) << Joined(notes);
    const TileRead huge = hostile->Read(1, 1, 0);
    EXPECT_EQ(huge.status, TileRead::kSkipped);
    EXPECT_TRUE(huge.bytes.empty());
    EXPECT_NE(platform::ToUtf8(huge.why).find("tile 1/1/0 is larger"), std::string::npos);
    const TileRead page = hostile->Read(1, 1, 1);
    EXPECT_EQ(page.status, TileRead::kSkipped);
    EXPECT_NE(platform::ToUtf8(page.why).find("tile 1/1/1 is no PNG, JPEG or WebP"),
              std::string::npos);
    EXPECT_EQ(hostile->Read(1, 0, 0).bytes, good);

    // A table of tiles that is a view without end is stopped, not waited for.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(tmp.File("endless.mbtiles").c_str(), &db), SQLITE_OK);
        tilesets::Exec(db,
                       "CREATE VIEW tiles AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
                       "i + 1 FROM n) SELECT 3 AS zoom_level, 0 AS tile_column, i AS tile_row, "
                       "x'89504E470D0A1A0A' AS tile_data FROM n");
        sqlite3_close(db);
    }
    auto endless = Open(tmp.File("endless.mbtiles"));
    ASSERT_TRUE(endless) << Joined(notes);
    EXPECT_NE(Joined(notes).find("zoom levels could not be read"), std::string::npos);
    // Row 0 from the south is none of the view's: the search for it would go on for ever.
    const TileRead stopped = endless->Read(3, 0, 7);
    EXPECT_EQ(stopped.status, TileRead::kSkipped);
    EXPECT_NE(platform::ToUtf8(stopped.why).find("tile 3/0/7 cannot be read: interrupted"),
              std::string::npos)
        << platform::ToUtf8(stopped.why);

    // A folder's tile that is a link out of the folder is not followed.
    std::vector<Tile> tiles = {{2, 1, 1, good}};
    tilesets::MakeTileFolder(tmp.File("linked"), tiles);
    ASSERT_TRUE(testsupport::WriteBytes(tmp.File("outside.png"), good));
    ASSERT_EQ(symlink(tmp.File("outside.png").c_str(), tmp.File("linked/2/1/2.png").c_str()), 0);
    auto linked = Open(tmp.File("linked"));
    ASSERT_TRUE(linked) << Joined(notes);
    EXPECT_EQ(linked->Read(2, 1, 1).bytes, good);
    const TileRead out = linked->Read(2, 1, 2);
    EXPECT_EQ(out.status, TileRead::kSkipped);
    EXPECT_NE(platform::ToUtf8(out.why).find("leads out of the tile folder"), std::string::npos);
}

// The sets the options list are opened once and offered as layers after the online tiles; a set
// that cannot serve is traced once and left out; the choice of a map is kept by the set's path.
TEST_F(LocalTileSets, TheOptionsSetsAreOpenedOnceAndOfferedAsLayers) {
    platform::UseSettingsFiles(tmp.File("settings.db"), "");
    std::vector<std::u16string> traced;
    SetTileTraceSink([&](const std::u16string& line) { traced.push_back(line); });
    tilesets::MakeMBTiles(tmp.File("alps.mbtiles"), {{"name", "Alps"}},
                          ColouredTiles(3, 4, 2, 4, 2));
    tilesets::MakeTileFolder(tmp.File("Lakes"), ColouredTiles(4, 8, 5, 8, 5));
    ASSERT_TRUE(testsupport::WriteBytes(tmp.File("broken.mbtiles"), "no database"));
    Opt_SetMapTileUrl(u"https://tiles.example.org/{z}/{x}/{y}.png");
    Opt_SetMapTileSets(
        {U16(tmp.File("alps.mbtiles")), U16(tmp.File("broken.mbtiles")), U16(tmp.File("Lakes"))});

    std::vector<MapTileLayer> layers = MapTileLayers_Offered();
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0].id, MapTileLayers_OnlineId("https://tiles.example.org/{z}/{x}/{y}.png"));
    EXPECT_EQ(layers[0].id[0], 'o');
    EXPECT_NE(layers[0].id, MapTileLayers_OnlineId("https://tiles.example.net/{z}/{x}/{y}.png"));
    EXPECT_EQ(layers[0].name, u"tiles.example.org");
    EXPECT_EQ(layers[1].name, u"Alps");
    EXPECT_EQ(layers[2].name, u"Lakes");
    EXPECT_EQ(layers[1].id, MapTileSets::IdOf(U16(tmp.File("alps.mbtiles"))));
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(platform::ToUtf8(traced[0]), ">>Tile set left out: " + tmp.File("broken.mbtiles") +
                                               ": it is not an SQLite database\n");
    const auto alps = MapTileSets::Instance().Find(layers[1].id);
    ASSERT_TRUE(alps);
    EXPECT_EQ(alps->Read(3, 4, 2).status, TileRead::kFound);

    // Listed again: the same open sets, nothing traced anew; a set taken off the list is closed.
    layers = MapTileLayers_Offered();
    EXPECT_EQ(traced.size(), 1u);
    EXPECT_EQ(MapTileSets::Instance().Find(layers[1].id), alps);
    EXPECT_EQ(MapTileLayers_Chosen(MapTileView::kWebMap, layers), layers[0].id);
    EXPECT_TRUE(MapTileLayers_Choose(MapTileView::kWebMap, U16(layers[2].id)));
    EXPECT_FALSE(MapTileLayers_Choose(MapTileView::kSportMap, u"Earth"));
    EXPECT_EQ(Opt_GetMapTileLayer(MapTileView::kWebMap), U16(tmp.File("Lakes")));
    EXPECT_EQ(MapTileLayers_Chosen(MapTileView::kWebMap, layers), layers[2].id);
    EXPECT_EQ(MapTileLayers_Chosen(MapTileView::kSportMap, layers), layers[0].id);
    Opt_SetMapTileSets({U16(tmp.File("Lakes"))});
    layers = MapTileLayers_Offered();
    EXPECT_EQ(layers.size(), 2u);
    EXPECT_FALSE(MapTileSets::Instance().Find(MapTileSets::IdOf(U16(tmp.File("alps.mbtiles")))));
    // With no usable online address, the sets alone are offered.
    Opt_SetMapTileUrl(u"ftp://tiles.example.org/{z}/{x}/{y}.png");
    layers = MapTileLayers_Offered();
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_TRUE(layers[0].local);
    EXPECT_EQ(MapTileLayers_OnlinePattern(), "");
    Opt_SetMapTileSets({});
    MapTileLayers_Offered();
    SetTileTraceSink({});
}

}  // namespace
