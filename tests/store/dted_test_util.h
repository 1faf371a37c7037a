// Elevation tiles for tests: tile bytes from a function of the sample index, and a tile put in a
// workspace's cache where a point's heights are looked up.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "store/terrain/elevation_tiles.h"
#include "tests/support/test_files.h"

namespace testsupport {

// Tile bytes whose samples are given by their index (column * 120 + row).
inline std::string TileBytes(int count, const std::function<int(int)>& sample) {
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        auto value = static_cast<uint16_t>(static_cast<int16_t>(sample(i)));
        bytes.push_back(static_cast<char>(value & 0xFF));
        bytes.push_back(static_cast<char>(value >> 8));
    }
    return bytes;
}

inline std::string ConstantTile(int height) {
    return TileBytes(kDtedTileSamples, [=](int) { return height; });
}

// Writes the bytes as the cached tile of the point in the workspace.
inline void PutTileAt(const std::string& workspace, double latitude, double longitude,
                      const std::string& bytes) {
    DtedCell cell;
    ASSERT_TRUE(DtedCellOf(latitude, longitude, &cell));
    char name[32];
    std::snprintf(name, sizeof name, "%.3d_%.3d.dt", cell.lonMinutes, cell.latMinutes);
    const std::filesystem::path path =
        std::filesystem::path(workspace) / "DTED" / cell.lonFolder / cell.latFolder / name;
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(WriteBytes(path.string(), bytes));
}

}  // namespace testsupport
