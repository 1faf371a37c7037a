// A set of map tiles on this computer that the maps offer as a layer beside the online tiles: an
// MBTiles file or a folder of {z}/{x}/{y} pictures. A set is opened once and read a tile at a
// time, as the map asks for it; nothing of it is read whole. Tiles are numbered as the map
// pages number them: rows from the north (what a set stores in another order it turns).
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What a set says of itself, or what was worked out from its tiles where it says nothing.
struct TileSetInfo {
    std::u16string path;
    std::u16string name;
    // "png", "jpg" or "webp".
    std::string format;
    int minZoom = 0;
    int maxZoom = 0;
    // Degrees; without bounds the set may hold tiles anywhere.
    bool hasBounds = false;
    double west = -180;
    double south = -85.0511;
    double east = 180;
    double north = 85.0511;
};

struct TileRead {
    enum Status { kFound, kMissing, kSkipped };
    Status status = kMissing;
    std::string bytes;
    // "image/png", "image/jpeg" or "image/webp" with found bytes.
    const char* contentType = "";
    // Why a tile that is there was skipped, for the trace.
    std::u16string why;
};

// A tile larger than this is no map picture: it is skipped unread.
constexpr size_t kMaxTileBytes = 4u << 20;

// The content type of a picture by its first bytes: PNG, JPEG or WebP; null for anything else.
const char* TileImageType(std::string_view bytes);
// The reason of a skipped tile: "tile z/x/y " followed by what is wrong with it.
std::u16string TileSkipReason(int z, int x, int y, const char16_t* what);

class LocalTileSet {
  public:
    virtual ~LocalTileSet() = default;
    LocalTileSet(const LocalTileSet&) = delete;
    LocalTileSet& operator=(const LocalTileSet&) = delete;

    // Opens the MBTiles file or the tile folder at the path. Null when it cannot serve as a
    // layer; notes then says why, and otherwise what of the set was left aside. An MBTiles
    // file's opening is given up as soon as stop is set.
    static std::unique_ptr<LocalTileSet> Open(const std::u16string& path,
                                              std::vector<std::u16string>& notes,
                                              const std::atomic<bool>* stop = nullptr);

    const TileSetInfo& Info() const { return m_info; }
    // One tile, rows counted from the north; may run on several threads at once.
    virtual TileRead Read(int z, int x, int y) = 0;

  protected:
    LocalTileSet() = default;
    TileSetInfo m_info;
};

// The bounds of the tiles from (x0, y0) to (x1, y1) of zoom level z, rows from the north.
void TileSetInfo_SetTileBounds(TileSetInfo& info, int z, int x0, int y0, int x1, int y1);
// A set's name as the maps show it: the given one, or the last part of the path when the given
// one is empty or holds markup (which is then noted).
std::u16string TileSetInfo_Name(const std::u16string& given, const std::u16string& path,
                                std::vector<std::u16string>& notes);
