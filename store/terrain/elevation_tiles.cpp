#include "store/terrain/elevation_tiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/folders.h"
#include "platform/http_fetch.h"
#include "platform/whole_file.h"

namespace {

constexpr int kLonSlots = 3600;
constexpr int kLatSlots = 1800;
constexpr int16_t kFillHeight = -1000;
constexpr int kLowestHeight = -300;

struct AxisPlace {
    int degrees;  // the floor of the cell's start, as the folder names it
    int minutes;  // 0, 6, ..., 54
    int sample;   // 0 to 119
};

// Samples count from the cell edge nearer to zero, so the cell is chosen by the distance from
// zero too: a point exactly on a cell edge then reads sample 0 of the cell beyond that edge on
// either side of zero, and the cell always agrees with the sample.
AxisPlace PlaceOnAxis(double value, double limit) {
    double distance = std::fabs(value);
    if (distance >= limit) distance = std::nextafter(limit, 0.0);
    int whole = static_cast<int>(distance);
    int seconds = std::min(static_cast<int>((distance - whole) * 3600.0), 3599);
    int tenth = seconds / 360;
    int sample = seconds % 360 / 3;
    if (value >= 0) return {whole, tenth * 6, sample};
    return {-(whole + 1), (9 - tenth) * 6, sample};
}

std::string FolderName(char positive, char negative, int degrees, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%c%.*d", degrees >= 0 ? positive : negative, width,
                  std::abs(degrees));
    return text;
}

std::string TileFileName(int lonMinutes, int latMinutes) {
    char text[16];
    std::snprintf(text, sizeof text, "%.3d_%.3d.dt", lonMinutes, latMinutes);
    return text;
}

std::string WithoutTrailingSlash(std::string text) {
    while (!text.empty() && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

namespace {

// The cell of the point without its folder names, which only a tile to be read needs: a long
// track asks for a height a point.
bool PlaceCell(double latitude, double longitude, DtedCell* cell, AxisPlace* lonPlace,
               AxisPlace* latPlace) {
    // Written so that NaN fails too.
    if (!cell || !(std::fabs(longitude) <= 180.0) || !(std::fabs(latitude) <= 90.0)) return false;
    const AxisPlace lon = PlaceOnAxis(longitude, 180.0);
    const AxisPlace lat = PlaceOnAxis(latitude, 90.0);
    if (lonPlace) *lonPlace = lon;
    if (latPlace) *latPlace = lat;
    cell->lonMinutes = lon.minutes;
    cell->latMinutes = lat.minutes;
    cell->column = lon.sample;
    cell->row = lat.sample;
    // From the same whole numbers as the file name, so a slot never holds a neighbour's tile.
    cell->lonSlot = lon.degrees * 10 + lon.minutes / 6 + kLonSlots / 2;
    cell->latSlot = lat.degrees * 10 + lat.minutes / 6 + kLatSlots / 2;
    return true;
}

}  // namespace

bool DtedCellOf(double latitude, double longitude, DtedCell* cell) {
    AxisPlace lon{}, lat{};
    if (!PlaceCell(latitude, longitude, cell, &lon, &lat)) return false;
    cell->lonFolder = FolderName('e', 'w', lon.degrees, 3);
    cell->latFolder = FolderName('n', 's', lat.degrees, 1);
    return true;
}

DtedTileCache::DtedTileCache() : table_(std::make_unique<std::unique_ptr<TileRow>[]>(kLonSlots)) {}

DtedTileCache::~DtedTileCache() = default;

DtedTileCache& DtedTileCache::Instance() {
    static DtedTileCache* cache = new DtedTileCache;
    return *cache;
}

void DtedTileCache::SetWorkspacePath(const std::string& path) {
    workspace_ = WithoutTrailingSlash(path);
}

void DtedTileCache::SetServerAddress(const std::string& address) {
    server_ = WithoutTrailingSlash(address);
}

bool DtedTileCache::HeightAt(double latitude, double longitude, double* metres) {
    DtedCell cell;
    if (!PlaceCell(latitude, longitude, &cell, nullptr, nullptr)) return false;
    std::unique_ptr<TileRow>& row = table_[cell.lonSlot];
    if (!row) row = std::make_unique<TileRow>(kLatSlots);
    std::unique_ptr<int16_t[]>& tile = row[cell.latSlot];
    // Without a workspace there is nothing to read; a tile missing there is looked for again
    // at the next point, so that one put there meanwhile is read.
    if (!tile && !workspace_.empty() && DtedCellOf(latitude, longitude, &cell))
        tile = LoadCell(cell);
    if (!tile) return false;
    const int height = tile[cell.column * kDtedTileSide + cell.row];
    if (height < kLowestHeight) return false;
    *metres = height;
    return true;
}

std::unique_ptr<int16_t[]> DtedTileCache::LoadTile(double latitude, double longitude) {
    DtedCell cell;
    if (!DtedCellOf(latitude, longitude, &cell)) return nullptr;
    return LoadCell(cell);
}

std::unique_ptr<int16_t[]> DtedTileCache::LoadCell(const DtedCell& cell) {
    if (workspace_.empty()) return nullptr;
    std::string lonFolder = workspace_ + "/DTED/" + cell.lonFolder;
    std::string latFolder = lonFolder + "/" + cell.latFolder;
    std::string path = latFolder + "/" + TileFileName(cell.lonMinutes, cell.latMinutes);

    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        if (!tried_.insert(path).second) return nullptr;
        // A run without server or network gives up after a few tries instead of stalling on
        // every tile of a long track.
        if (failedDownloads_ > 5) return nullptr;
        if (!platform::MakeFolders(latFolder) ||
            !DownloadTile(cell.lonFolder, cell.latFolder, cell.lonMinutes, cell.latMinutes, path)) {
            ++failedDownloads_;
            return nullptr;
        }
    }

    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    std::vector<unsigned char> bytes(kDtedTileBytes);
    size_t samples = std::fread(bytes.data(), 2, kDtedTileSamples, file);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return nullptr;

    auto tile = std::make_unique<int16_t[]>(kDtedTileSamples);
    std::fill_n(tile.get(), kDtedTileSamples, kFillHeight);
    for (size_t i = 0; i < samples; ++i) {
        tile[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
    return tile;
}

bool DtedTileCache::DownloadTile(const std::string& lonFolder, const std::string& latFolder,
                                 int lonMinutes, int latMinutes, const std::string& destination) {
    if (server_.empty()) return false;
    const std::string url = server_ + "/DTED/" + lonFolder + "/" + latFolder + "/" +
                            TileFileName(lonMinutes, latMinutes);

    platform::HttpRequest request = platform::WebRequest(url);
    request.timeoutMs = timeoutMs_;
    request.maxBytes = kDtedTileBytes;
    const platform::HttpReply reply = platform::HttpFetch(request);
    // An error page, a cut-off transfer or anything else that is not a tile must not end up in
    // the cache, where it would be read as heights in every later run.
    return reply.IsOk() && platform::WriteWholeFile(destination, reply.body);
}

std::unique_ptr<int16_t[]> DtedLoadTile(double latitude, double longitude) {
    return DtedTileCache::Instance().LoadTile(latitude, longitude);
}

bool DtedDownloadTile(const std::string& lonFolder, const std::string& latFolder, int lonMinutes,
                      int latMinutes, const std::string& destination) {
    return DtedTileCache::Instance().DownloadTile(lonFolder, latFolder, lonMinutes, latMinutes,
                                                  destination);
}
