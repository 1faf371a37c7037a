/*
 * Holds what tile sets of both kinds share. LocalTileSet::Open looks at what is on the disk and
 * hands a folder or a file to the class that reads it; the free functions tell a picture by its
 * bytes, word a skipped tile, and fill in bounds and a name.
 */
#include "webmap/tiles/local_tile_set.h"

#include <sys/stat.h>

#include <cmath>
#include <cstring>

#include "platform/utf16.h"
#include "webmap/tiles/mbtiles_set.h"
#include "webmap/tiles/tile_folder_set.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

double TileLongitude(int z, int x) {
    return x / std::ldexp(1.0, z) * 360.0 - 180.0;
}

// Inverse Web Mercator for a tile's north edge: at zoom 1, row 0 gives about 85.0511 and row 1 the
// equator.
double TileLatitude(int z, int y) {
    const double n = kPi - 2.0 * kPi * y / std::ldexp(1.0, z);
    return 180.0 / kPi * std::atan(std::sinh(n));
}

bool Starts(std::string_view bytes, std::string_view signature, size_t at = 0) {
    return bytes.size() >= at + signature.size() && bytes.substr(at, signature.size()) == signature;
}

}  // namespace

const char* TileImageType(std::string_view bytes) {
    if (Starts(bytes, "\x89PNG\r\n\x1a\n")) return "image/png";
    if (Starts(bytes, "\xff\xd8\xff")) return "image/jpeg";
    // Bytes 4 to 7 hold a length that differs between files, so they are passed over.
    if (Starts(bytes, "RIFF") && Starts(bytes, "WEBP", 8)) return "image/webp";
    return nullptr;
}

std::u16string TileSkipReason(int z, int x, int y, const char16_t* what) {
    const std::string place = std::to_string(z) + "/" + std::to_string(x) + "/" + std::to_string(y);
    return u"tile " + platform::FromUtf8(place) + u" " + what;
}

std::unique_ptr<LocalTileSet> LocalTileSet::Open(const std::u16string& path,
                                                 std::vector<std::u16string>& notes,
                                                 const std::atomic<bool>* stop) {
    struct stat st;
    if (stat(platform::ToUtf8(path).c_str(), &st) != 0) {
        notes.push_back(u"it is not there");
        return nullptr;
    }
    if (S_ISDIR(st.st_mode)) return TileFolderSet::Open(path, notes);
    if (!S_ISREG(st.st_mode)) {
        notes.push_back(u"it is neither a file nor a folder");
        return nullptr;
    }
    return MBTilesSet::Open(path, notes, stop);
}

void TileSetInfo_SetTileBounds(TileSetInfo& info, int z, int x0, int y0, int x1, int y1) {
    info.hasBounds = true;
    info.west = TileLongitude(z, x0);
    // A tile's numbers give its west and north edges, so the far edges are those of the next tile:
    // at zoom 1, column 0 alone spans -180 to 0.
    info.east = TileLongitude(z, x1 + 1);
    info.north = TileLatitude(z, y0);
    info.south = TileLatitude(z, y1 + 1);
}

std::u16string TileSetInfo_Name(const std::u16string& given, const std::u16string& path,
                                std::vector<std::u16string>& notes) {
    if (!given.empty() && given.find_first_of(u"<>") == std::u16string::npos) return given;
    if (!given.empty()) notes.push_back(u"its name holds markup and is not shown");
    std::u16string base = path;
    while (base.size() > 1 && base.back() == u'/') base.pop_back();
    // Without a slash find_last_of gives npos, and adding 1 wraps to 0: the whole path is the
    // name.
    return base.substr(base.find_last_of(u'/') + 1);
}
