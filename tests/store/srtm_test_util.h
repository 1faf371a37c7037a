// SRTM height tiles for tests: the bytes of a tile from a function of its samples' places.
#pragma once

#include <cstdint>
#include <string>

#include "store/terrain/srtm_tiles.h"

namespace testsupport {

// A tile of side samples a side: height(row from the north, column from the west), big-endian
// as the files hold them. The function is a template's rather than a std::function: a tile of one
// arc-second calls it thirteen million times, and in the unoptimised tests each call through a
// std::function cost as much again.
template <typename Height>
std::string HgtBytes(int side, const Height& height) {
    std::string bytes(size_t{2} * side * side, '\0');
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const auto v = static_cast<uint16_t>(height(row, column));
            const size_t at = 2 * (static_cast<size_t>(row) * side + column);
            bytes[at] = static_cast<char>(v >> 8);
            bytes[at + 1] = static_cast<char>(v & 0xff);
        }
    }
    return bytes;
}

// A 3 arc-second tile of one height everywhere.
inline std::string FlatHgt(int height) {
    return HgtBytes(kSrtmSide3, [height](int, int) { return height; });
}

}  // namespace testsupport
