// Terrain heights under a track, from elevation tiles kept in the workspace's "DTED" folder and
// downloaded on demand from the elevation tile server.
//
// A tile covers 0.1 by 0.1 degree: 120 columns of 120 signed 16-bit little-endian heights in
// metres, three arc-seconds apart, column after column; columns and rows count from the tile edge
// nearer to the prime meridian and to the equator. It is cached as
// "<workspace>/DTED/<e120|w006>/<n24|s34>/<lon minutes>_<lat minutes>.dt" and fetched from
// "<server>/DTED/<e120|w006>/<n24|s34>/<lon minutes>_<lat minutes>.dt".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

constexpr int kDtedTileSide = 120;
constexpr int kDtedTileSamples = kDtedTileSide * kDtedTileSide;
constexpr int kDtedTileBytes = kDtedTileSamples * 2;

// Where a point lies in the tiles.
struct DtedCell {
    std::string lonFolder;  // "e120", "w006"
    std::string latFolder;  // "n24", "s34"
    int lonMinutes;         // start of the cell in minutes past the folder's degree: 0, 6, ..., 54
    int latMinutes;
    int column;   // 0 to 119
    int row;      // 0 to 119
    int lonSlot;  // 0 to 3599, one per 0.1 degree of longitude from -180
    int latSlot;  // 0 to 1799, one per 0.1 degree of latitude from -90
};

// False for a point off the globe, which includes the missing-value marker -5000. A point on
// the antimeridian or a pole reads the nearest sample inside the tiles.
bool DtedCellOf(double latitude, double longitude, DtedCell* cell);

// The tiles read in this run, the cache paths looked for in vain and the failed downloads.
// Tiles are kept until the cache is destroyed; the process-wide one never is.
class DtedTileCache {
  public:
    DtedTileCache();
    ~DtedTileCache();
    DtedTileCache(const DtedTileCache&) = delete;
    DtedTileCache& operator=(const DtedTileCache&) = delete;

    static DtedTileCache& Instance();

    // The workspace folder that holds "DTED"; without one nothing is read or downloaded.
    void SetWorkspacePath(const std::string& path);
    // Base address of the tile server ("http://host:port" or with a path); there is no built-in
    // one, and without it no download is made.
    void SetServerAddress(const std::string& address);
    // Upper limit for one download, connecting included.
    void SetDownloadTimeout(long milliseconds) { timeoutMs_ = milliseconds; }

    // The height in metres at the point; false when no tile has it or its sample is below -300
    // (a tile's fill among them): no height, which 0 m of sea level is not.
    bool HeightAt(double latitude, double longitude, double* metres);
    // The 14400 samples of the point's tile from the cache, downloaded first when missing, or
    // null. Samples past the end of a short file are -1000.
    std::unique_ptr<int16_t[]> LoadTile(double latitude, double longitude);
    // Fetches one tile into the destination file. Only a complete reply with status 200 and at
    // most one tile's bytes is stored, and the file appears whole or not at all.
    bool DownloadTile(const std::string& lonFolder, const std::string& latFolder, int lonMinutes,
                      int latMinutes, const std::string& destination);

  private:
    std::unique_ptr<int16_t[]> LoadCell(const DtedCell& cell);

    using TileRow = std::unique_ptr<int16_t[]>[];
    std::unique_ptr<std::unique_ptr<TileRow>[]> table_;
    std::unordered_set<std::string> tried_;
    int failedDownloads_ = 0;
    std::string workspace_;
    std::string server_;
    long timeoutMs_ = 10000;
};

// The process-wide cache's operations.
std::unique_ptr<int16_t[]> DtedLoadTile(double latitude, double longitude);
bool DtedDownloadTile(const std::string& lonFolder, const std::string& latFolder, int lonMinutes,
                      int latMinutes, const std::string& destination);
