// Tile sets made by the tests: MBTiles files written by gdal_translate (an independent writer)
// and by hand through SQLite for what no writer makes (either row order, hostile content), and
// folders of {z}/{x}/{y} pictures. Each tile is a picture of one colour that its numbers give,
// so a map that shows a tile at a place shows which tile it took. The pictures are encoded by
// the image kit in use (platform::InstallQtImageKit).
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/image_kit.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"

namespace tilesets {

struct Tile {
    int z = 0;
    int x = 0;
    // Rows counted from the north.
    int y = 0;
    std::string bytes;
};

// A colour of the tile's own, opaque (0xFFRRGGBB), far from those of its neighbours.
inline uint32_t TileColour(int z, int x, int y) {
    const uint32_t r = (z * 53 + x * 97 + 40) % 256;
    const uint32_t g = (x * 29 + y * 131 + 90) % 256;
    const uint32_t b = (z * 71 + y * 61 + 150) % 256;
    return 0xFF000000u | r << 16 | g << 8 | b;
}

// The middle of a tile of the web map's grid: latitude, longitude.
inline std::pair<double, double> TileMiddle(int z, int x, int y) {
    const double n = std::ldexp(1.0, z);
    const double lon = (x + 0.5) / n * 360.0 - 180.0;
    const double lat = std::atan(std::sinh(M_PI * (1 - 2 * (y + 0.5) / n))) * 180.0 / M_PI;
    return {lat, lon};
}

inline std::string SolidPng(uint32_t colour, int size = 256) {
    platform::RasterImage image = platform::RasterImage::Make(size, size);
    for (uint32_t& pixel : image.pixels) pixel = colour;
    std::string png;
    platform::ImageKit* kit = platform::GetImageKit();
    EXPECT_TRUE(kit && kit->EncodePng(image, &png)) << "no image kit to encode tiles";
    return png;
}

// The tiles of the block from (x0, y0) to (x1, y1) of zoom level z, each of its own colour.
inline std::vector<Tile> ColouredTiles(int z, int x0, int y0, int x1, int y1) {
    std::vector<Tile> tiles;
    for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y) tiles.push_back({z, x, y, SolidPng(TileColour(z, x, y))});
    }
    return tiles;
}

inline bool Exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
    EXPECT_TRUE(ok) << sql << ": " << (error ? error : "");
    sqlite3_free(error);
    return ok;
}

// An MBTiles file by hand: the metadata pairs and the tiles, their rows stored from the south
// (TMS, as the format has them) or, with xyzRows, from the north as some writers store them.
inline void MakeMBTiles(const std::string& path,
                        const std::vector<std::pair<std::string, std::string>>& metadata,
                        const std::vector<Tile>& tiles, bool xyzRows = false) {
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    Exec(db, "CREATE TABLE metadata (name TEXT, value TEXT)");
    Exec(db,
         "CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER, "
         "tile_data BLOB)");
    Exec(db, "CREATE UNIQUE INDEX tile_index ON tiles (zoom_level, tile_column, tile_row)");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO metadata VALUES (?1, ?2)", -1, &st, nullptr);
    for (const auto& [name, value] : metadata) {
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, value.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "INSERT INTO tiles VALUES (?1, ?2, ?3, ?4)", -1, &st, nullptr);
    for (const Tile& t : tiles) {
        sqlite3_bind_int(st, 1, t.z);
        sqlite3_bind_int(st, 2, t.x);
        sqlite3_bind_int(st, 3, xyzRows ? t.y : (1 << t.z) - 1 - t.y);
        sqlite3_bind_blob(st, 4, t.bytes.data(), static_cast<int>(t.bytes.size()),
                          SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// A folder of tiles, "<folder>/z/x/y.<extension>".
inline void MakeTileFolder(const std::string& folder, const std::vector<Tile>& tiles,
                           const std::string& extension = "png") {
    for (const Tile& t : tiles) {
        const std::string dir = folder + "/" + std::to_string(t.z) + "/" + std::to_string(t.x);
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(
            testsupport::WriteBytes(dir + "/" + std::to_string(t.y) + "." + extension, t.bytes));
    }
}

// An MBTiles file written by gdal_translate from a picture of the block of 2 by 2 tiles of zoom
// level z from (x0, y0), each quarter of its tile's colour, placed on the web map's grid: the
// tool cuts it into the very tiles. An empty text when it did, else what went wrong.
inline std::string GdalMBTiles(const std::string& folder, const std::string& path, int z, int x0,
                               int y0, const std::string& format = "PNG") {
    const int size = 512;
    std::string ppm = "P6\n512 512\n255\n";
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            const uint32_t c = TileColour(z, x0 + px / 256, y0 + py / 256);
            ppm += static_cast<char>(c >> 16 & 0xFF);
            ppm += static_cast<char>(c >> 8 & 0xFF);
            ppm += static_cast<char>(c & 0xFF);
        }
    }
    const std::string picture = folder + "/gdal-source.ppm";
    if (!testsupport::WriteBytes(picture, ppm)) return "cannot write " + picture;
    const double half = 20037508.342789244;
    const double tile = 2 * half / std::ldexp(1.0, z);
    char corners[4][32];
    const double values[] = {-half + x0 * tile, half - y0 * tile, -half + (x0 + 2) * tile,
                             half - (y0 + 2) * tile};
    for (int i = 0; i < 4; ++i) std::snprintf(corners[i], sizeof corners[i], "%.6f", values[i]);
    std::filesystem::remove(path);
    const int rc = testsupport::RunTool(
        {"gdal_translate", "-q", "-of", "MBTiles", "-a_srs", "EPSG:3857", "-a_ullr", corners[0],
         corners[1], corners[2], corners[3], "-co", "TILE_FORMAT=" + format, picture, path});
    if (rc < 0) return "gdal_translate is missing (Debian's gdal-bin)";
    if (rc != 0) return "gdal_translate failed with " + std::to_string(rc);
    return {};
}

}  // namespace tilesets
