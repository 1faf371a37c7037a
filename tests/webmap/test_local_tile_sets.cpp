// Local tile sets as the maps read them: MBTiles files written by gdal_translate and by hand in
// both row orders, and tile folders, each tile of its own colour; the metadata honoured or worked
// out from the tiles; hostile files refused or their tiles skipped with a reason while the rest
// of the set serves; and the sets of the options opened once, their refusals traced.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "app/options_store.h"
#include "platform/image/qt_image_kit.h"
#include "platform/settings_files.h"
#include "platform/utf16.h"
#include "tests/support/bounded_child.h"
#include "tests/support/test_files.h"
#include "tests/webmap/tile_set_fixtures.h"
#include "webmap/map_tile_layers.h"
#include "webmap/tiles/local_tile_set.h"
#include "webmap/tiles/map_tile_sets.h"
#include "webmap/tiles/tile_trace.h"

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

// A database made of the statements, for tables and views no writer makes.
void MakeDatabase(const std::string& path, const std::vector<std::string>& statements) {
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    for (const std::string& sql : statements) tilesets::Exec(db, sql);
    sqlite3_close(db);
}

// The names in a folder.
std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What a read found, as a test's answer says it: "found", "missing" or the reason of a skip.
std::string Outcome(const TileRead& read) {
    if (read.status == TileRead::kFound) return "found";
    if (read.status == TileRead::kMissing) return "missing";
    return platform::ToUtf8(read.why);
}

// Hostile sets and files neither hold their reader (for ever or for long), nor make it take
// gigabytes, nor find anything written beside them. Each case runs in a copy of the test program
// with a time limit, so that one that would hang fails instead; its memory is measured too. Each
// answers what it found that it should not have, nothing when all is well.
TEST_F(LocalTileSets, HostileSetsNeitherHoldNorSwellTheirReader) {
    const std::string good = tilesets::SolidPng(TileColour(2, 1, 1), 16);
    const std::string good2 = tilesets::SolidPng(TileColour(2, 1, 2), 16);

    // A folder whose tiles are a pipe and a link to one beside a picture.
    tilesets::MakeTileFolder(tmp.File("piped"), {{2, 1, 1, good}});
    ASSERT_EQ(mkfifo(tmp.File("piped/2/1/2.png").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(tmp.File("piped/pipe").c_str(), 0600), 0);
    ASSERT_EQ(symlink(tmp.File("piped/pipe").c_str(), tmp.File("piped/2/1/3.png").c_str()), 0);
    // A folder with levels, columns and rows named by negative numbers beside its tiles.
    tilesets::MakeTileFolder(tmp.File("signed"), {{2, 1, 1, good}, {2, 1, 2, good2}});
    for (const char* name : {"-1/0/0.png", "2/-1/0.png", "2/1/-1.png", "+3/0/0.png"}) {
        const std::filesystem::path file = tmp.File("signed") + "/" + name;
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(testsupport::WriteBytes(file.string(), good));
    }
    // Views that compute one value of gigabytes, for a tile and for the metadata.
    const std::string pngMetadata =
        "CREATE TABLE metadata (name TEXT, value TEXT); INSERT INTO metadata VALUES "
        "('format', 'png'), ('minzoom', '1'), ('maxzoom', '3'), ('bounds', '-10,-10,10,10')";
    MakeDatabase(tmp.File("huge-tile.mbtiles"),
                 {pngMetadata,
                  "CREATE VIEW tiles AS SELECT 1 AS zoom_level, 0 AS tile_column, 0 AS tile_row, "
                  "hex(zeroblob(450000000)) AS tile_data"});
    MakeDatabase(tmp.File("huge-text.mbtiles"),
                 {pngMetadata,
                  "CREATE VIEW tiles AS SELECT 1 AS zoom_level, 0 AS tile_column, 0 AS tile_row, "
                  "printf('%.*c', 900000000, 'x') AS tile_data"});
    MakeDatabase(tmp.File("replacing.mbtiles"),
                 {pngMetadata,
                  "CREATE VIEW tiles AS SELECT 1 AS zoom_level, 0 AS tile_column, 0 AS tile_row, "
                  "replace(hex(zeroblob(2000000)), hex(zeroblob(1000000)) || '1', 'x') AS "
                  "tile_data"});
    tilesets::MakeMBTiles(tmp.File("huge-name.mbtiles"), {}, {{2, 1, 1, good}});
    tilesets::MakeMBTiles(tmp.File("huge-format.mbtiles"), {}, {{2, 1, 1, good}});
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(tmp.File("huge-name.mbtiles").c_str(), &db), SQLITE_OK);
        tilesets::Exec(db, "DROP TABLE metadata");
        tilesets::Exec(db,
                       "CREATE VIEW metadata AS SELECT 'name' AS name, "
                       "printf('%.*c', 900000000, 'x') AS value");
        sqlite3_close(db);
        ASSERT_EQ(sqlite3_open(tmp.File("huge-format.mbtiles").c_str(), &db), SQLITE_OK);
        tilesets::Exec(db, "DROP TABLE metadata");
        tilesets::Exec(db,
                       "CREATE VIEW metadata AS SELECT 'format' AS name, "
                       "hex(zeroblob(450000000)) AS value");
        sqlite3_close(db);
    }
    // A view without end whose every row computes a value of half a megabyte: few steps,
    // much time.
    const std::string slowRows =
        "CREATE VIEW tiles AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
        "SELECT 3 AS zoom_level, 0 AS tile_column, "
        "CASE WHEN length(hex(zeroblob(300000 + i % 2))) > 0 THEN i END AS tile_row, "
        "x'89504E470D0A1A0A' AS tile_data FROM n";
    MakeDatabase(tmp.File("slow.mbtiles"), {pngMetadata, slowRows});
    // The same without bounds: working them out takes long too.
    MakeDatabase(tmp.File("slow-to-open.mbtiles"),
                 {"CREATE TABLE metadata (name TEXT, value TEXT); INSERT INTO metadata VALUES "
                  "('format', 'png'), ('minzoom', '3'), ('maxzoom', '3')",
                  slowRows});
    tilesets::MakeMBTiles(tmp.File("honest.mbtiles"), {{"name", "Honest"}}, {{2, 1, 1, good}});
    // A set in each journal mode, one with a name that reads as an address's parameters.
    std::filesystem::create_directories(tmp.File("wal"));
    std::filesystem::create_directories(tmp.File("journal"));
    tilesets::MakeMBTiles(tmp.File("wal/wal.mbtiles"), {{"format", "png"}}, {{2, 1, 1, good}});
    tilesets::MakeMBTiles(tmp.File("journal/a b?mode=rw#c%41.mbtiles"), {{"format", "png"}},
                          {{2, 1, 1, good}});
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(tmp.File("wal/wal.mbtiles").c_str(), &db), SQLITE_OK);
        tilesets::Exec(db, "PRAGMA journal_mode = WAL");
        sqlite3_close(db);
    }
    ASSERT_EQ(Listing(tmp.File("wal")), std::vector<std::string>{"wal.mbtiles"});

    const auto opened = [this](const std::string& path, std::string& answer) {
        std::vector<std::u16string> found;
        auto set = LocalTileSet::Open(U16(path), found);
        if (!set) answer += "not opened: " + Joined(found);
        notes = std::move(found);
        return set;
    };
    // The answer of one read, unless it is the expected one.
    const auto expect = [](LocalTileSet& set, int z, int x, int y, const std::string& outcome) {
        const std::string got = Outcome(set.Read(z, x, y));
        return got.find(outcome) == std::string::npos
                   ? "tile " + std::to_string(z) + "/" + std::to_string(x) + "/" +
                         std::to_string(y) + ": " + got + "; "
                   : std::string();
    };
    const auto noted = [this](const std::string& text) {
        return Joined(notes).find(text) == std::string::npos ? "notes: " + Joined(notes) + "; "
                                                             : std::string();
    };
    const struct {
        const char* name;
        std::function<std::string()> check;
    } cases[] = {
        {"a tile that is a pipe, or a link to one",
         [&] {
             std::string answer;
             auto set = opened(tmp.File("piped"), answer);
             if (!set) return answer;
             return expect(*set, 2, 1, 2, "tile 2/1/2 is no regular file") +
                    expect(*set, 2, 1, 3, "tile 2/1/3 is no regular file") +
                    expect(*set, 2, 1, 1, "found");
         }},
        {"levels, columns and rows named by signed numbers",
         [&] {
             std::string answer;
             auto set = opened(tmp.File("signed"), answer);
             if (!set) return answer;
             const TileSetInfo& info = set->Info();
             if (info.minZoom != 2 || info.maxZoom != 2) answer += "zooms; ";
             if (info.west != -90 || info.east != 0) answer += "bounds; ";
             return answer + expect(*set, 2, 1, 1, "found") + expect(*set, 2, 1, 2, "found");
         }},
        {"a tile of a view that computes gigabytes",
         [&] {
             std::string answer;
             auto set = opened(tmp.File("huge-tile.mbtiles"), answer);
             if (!set) return answer;
             return expect(*set, 1, 0, 1, "tile 1/0/1 cannot be read: string or blob too big");
         }},
        // Padding that printf() spends seconds on even when it gives up the text it cannot hold.
        {"a tile of a view that prints gigabytes",
         [&] {
             std::string answer;
             if (opened(tmp.File("huge-text.mbtiles"), answer)) return std::string("opened");
             return noted("its tiles are computed with printf(), which is not run");
         }},
        {"metadata of a view that prints gigabytes",
         [&] {
             std::string answer;
             auto set = opened(tmp.File("huge-name.mbtiles"), answer);
             if (!set) return answer;
             if (set->Info().name != u"huge-name.mbtiles") answer += "name; ";
             return answer + noted("its metadata is computed with printf(), which is not run") +
                    expect(*set, 2, 1, 1, "found");
         }},
        // One call that compares a megabyte at each of millions of places.
        {"a tile of a view that replaces within megabytes",
         [&] {
             std::string answer;
             if (opened(tmp.File("replacing.mbtiles"), answer)) return std::string("opened");
             return noted("its tiles are computed with replace(), which is not run");
         }},
        {"metadata of a view that computes gigabytes",
         [&] {
             std::string answer;
             auto set = opened(tmp.File("huge-format.mbtiles"), answer);
             if (!set) return answer;
             return noted("its metadata could not be read: string or blob too big") +
                    expect(*set, 2, 1, 1, "found");
         }},
        {"a view without end slow at every row",
         [&] {
             std::string answer;
             auto set = opened(tmp.File("slow.mbtiles"), answer);
             if (!set) return answer;
             return expect(*set, 3, 0, 7, "tile 3/0/7 cannot be read: interrupted");
         }},
        {"a set slow to open is offered once it has opened, not waited for",
         [&] {
             std::mutex mutex;
             std::condition_variable told;
             bool late = false;
             MapTileSets sets;
             sets.SetLateSink([&] {
                 std::lock_guard<std::mutex> lock(mutex);
                 late = true;
                 told.notify_all();
             });
             const std::vector<std::u16string> paths = {U16(tmp.File("slow-to-open.mbtiles")),
                                                        U16(tmp.File("honest.mbtiles"))};
             std::vector<OfferedTileSet> offered = sets.Use(paths);
             std::string answer;
             if (offered.size() != 1 || offered[0].info.name != u"Honest")
                 answer += "first list of " + std::to_string(offered.size()) + "; ";
             std::unique_lock<std::mutex> lock(mutex);
             told.wait(lock, [&] { return late; });
             lock.unlock();
             offered = sets.Use(paths);
             if (offered.size() != 2 || offered[0].info.path != paths[0])
                 answer += "second list of " + std::to_string(offered.size()) + "; ";
             return answer;
         }},
        {"a set still opening when the sets are closed is given up",
         [&] {
             std::string answer;
             std::atomic<bool> stop{true};
             std::vector<std::u16string> found;
             if (LocalTileSet::Open(U16(tmp.File("slow-to-open.mbtiles")), found, &stop))
                 answer += "opened; ";
             if (Joined(found) != "its opening was given up; ") answer += Joined(found);
             bool late = false;
             {
                 MapTileSets sets;
                 sets.SetLateSink([&] { late = true; });
                 if (!sets.Use({U16(tmp.File("slow-to-open.mbtiles"))}).empty())
                     answer += "offered at once; ";
             }
             if (late) answer += "told late; ";
             return answer;
         }},
        {"sets in either journal mode, nothing written beside them",
         [&] {
             std::string answer;
             for (const char* folder : {"wal", "journal"}) {
                 const std::vector<std::string> before = Listing(tmp.File(folder));
                 const std::string path = tmp.File(folder) + "/" + before.at(0);
                 const std::string bytes = testsupport::ReadBytes(path);
                 {
                     auto set = opened(path, answer);
                     if (!set) return answer;
                     answer += expect(*set, 2, 1, 1, "found");
                     if (Listing(tmp.File(folder)) != before) answer += "written beside; ";
                 }
                 if (Listing(tmp.File(folder)) != before) answer += "left beside; ";
                 if (testsupport::ReadBytes(path) != bytes) answer += "changed; ";
             }
             return answer;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::BoundedRun run = testsupport::RunBounded(c.check, 15000);
        EXPECT_TRUE(run.ended) << run.failure;
        EXPECT_EQ(run.answer, "");
        // The sanitizer keeps up to 256 MB of what was freed; a value of gigabytes shows beyond.
        EXPECT_LT(run.peakGrowthKb, 512 * 1024);
    }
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
