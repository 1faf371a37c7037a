#include "store/terrain/srtm_tiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/utf16.h"
#include "platform/zip_archive.h"

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kBytes1 = uint64_t{2} * kSrtmSide1 * kSrtmSide1;
constexpr uint64_t kBytes3 = uint64_t{2} * kSrtmSide3 * kSrtmSide3;

int KeyOf(int latitude, int longitude) {
    return (latitude + 90) * 360 + (longitude + 180);
}

bool EndsWithNoCase(std::string_view text, std::string_view end) {
    if (text.size() < end.size()) return false;
    return std::equal(end.begin(), end.end(), text.end() - static_cast<ptrdiff_t>(end.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

bool IsTileFileName(std::string_view name) {
    return EndsWithNoCase(name, ".hgt") || EndsWithNoCase(name, ".hgt.zip");
}

// The digits at text[from, from + count) as a number; false where one is no digit.
bool Digits(std::string_view text, size_t from, size_t count, int* value) {
    *value = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        *value = *value * 10 + (text[i] - '0');
    }
    return true;
}

// The side of a tile of that many bytes; 0 for a length of neither.
int SideOfLength(uint64_t bytes) {
    return bytes == kBytes1 ? kSrtmSide1 : bytes == kBytes3 ? kSrtmSide3 : 0;
}

}  // namespace

bool SrtmTileCorner(std::string_view name, int* latitude, int* longitude) {
    // "N47E011" and then ".hgt" or ".hgt.zip", nothing else.
    if (name.size() < 7 || !IsTileFileName(name)) return false;
    const std::string_view rest = name.substr(7);
    if (!EndsWithNoCase(rest, ".hgt") && !EndsWithNoCase(rest, ".hgt.zip")) return false;
    if (rest.size() != 4 && rest.size() != 8) return false;
    const char ns = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    const char ew = static_cast<char>(std::toupper(static_cast<unsigned char>(name[3])));
    int lat = 0, lon = 0;
    if ((ns != 'N' && ns != 'S') || (ew != 'E' && ew != 'W') || !Digits(name, 1, 2, &lat) ||
        !Digits(name, 4, 3, &lon))
        return false;
    if (ns == 'S') lat = -lat;
    if (ew == 'W') lon = -lon;
    if (lat < -90 || lat > 89 || lon < -180 || lon > 179) return false;
    *latitude = lat;
    *longitude = lon;
    return true;
}

void SrtmTileSet::SetFolder(const std::string& folder) {
    m_folder = folder;
    m_files.clear();
    m_kept.Clear();
    m_last = nullptr;
    if (folder.empty()) return;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsTileFileName(name)) continue;
        // A pipe would hold its reader for ever, and opening a device may act on it.
        if (!it->is_regular_file(ec)) {
            Refuse(it->path().string(), "it is no regular file");
            continue;
        }
        int lat = 0, lon = 0;
        if (!SrtmTileCorner(name, &lat, &lon)) {
            Refuse(it->path().string(), "its name is no tile's (such as N47E011.hgt)");
            continue;
        }
        // Where a tile is there twice, the plain file is read rather than the archive.
        std::string& path = m_files[KeyOf(lat, lon)];
        if (path.empty() || EndsWithNoCase(path, ".zip")) path = it->path().string();
    }
}

std::vector<std::string> SrtmTileSet::TakeMessages() {
    return std::exchange(m_messages, {});
}

void SrtmTileSet::Refuse(const std::string& path, const char* why) {
    m_messages.push_back(path + ": not read as a height tile, " + why);
}

std::unique_ptr<SrtmTileSet::Tile> SrtmTileSet::ReadTile(const std::string& path) {
    auto tile = std::make_unique<Tile>();
    std::vector<int16_t>& samples = tile->samples;
    // Listed as a regular file, but it may have been swapped since: never waited on.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) close(fd);
        Refuse(path, fd < 0 ? "it cannot be read" : "it is no regular file");
        return nullptr;
    }
    if (EndsWithNoCase(path, ".zip")) {
        close(fd);
        platform::ZipReader zip;
        if (!zip.Open(platform::FromUtf8(path))) {
            Refuse(path, "it is no ZIP archive");
            return nullptr;
        }
        int member = -1, files = 0;
        for (int i = 0; i < zip.GetItemCount(); ++i) {
            if (zip.GetItem(i)->isFolder) continue;
            ++files;
            member = i;
        }
        if (files != 1 || !EndsWithNoCase(platform::ToUtf8(zip.GetItem(member)->name), ".hgt")) {
            Refuse(path, "the archive holds other than one .hgt file");
            return nullptr;
        }
        std::vector<unsigned char> bytes;
        if (!zip.ReadItem(member, kBytes1, &bytes)) {
            Refuse(path, "its tile is damaged or larger than a tile");
            return nullptr;
        }
        if (!SideOfLength(bytes.size())) {
            Refuse(path, "its tile's length is that of no tile");
            return nullptr;
        }
        samples.resize(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), bytes.size());
    } else {
        const auto length = static_cast<uint64_t>(st.st_size);
        if (!SideOfLength(length)) {
            close(fd);
            Refuse(path, "its length is that of no tile (2 x 3601 x 3601 or 2 x 1201 x 1201 bytes)");
            return nullptr;
        }
        // Read straight into the samples, turned to the host's order below.
        samples.resize(length / 2);
        auto* into = reinterpret_cast<char*>(samples.data());
        uint64_t got = 0;
        while (got < length) {
            const ssize_t n = read(fd, into + got, length - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<uint64_t>(n);
        }
        close(fd);
        if (got != length) {
            Refuse(path, "it cannot be read");
            return nullptr;
        }
    }
    tile->side = SideOfLength(samples.size() * 2);
    for (int16_t& sample : samples) {
        const auto raw = static_cast<uint16_t>(sample);
        const unsigned char* byte = reinterpret_cast<const unsigned char*>(&raw);
        sample = static_cast<int16_t>(byte[0] << 8 | byte[1]);
    }
    return tile;
}

const SrtmTileSet::Tile* SrtmTileSet::TileOf(int key) {
    if (m_last && m_last->key == key) return m_last;
    if (const std::unique_ptr<Tile>* kept = m_kept.Find(key)) return m_last = kept->get();
    const auto file = m_files.find(key);
    if (file == m_files.end() || file->second.empty()) return nullptr;
    std::unique_ptr<Tile> tile = ReadTile(file->second);
    if (!tile) {
        // Refused once: its points have no height without reading it again.
        file->second.clear();
        return nullptr;
    }
    tile->key = key;
    return m_last = m_kept.Put(key, std::move(tile)).get();
}

bool SrtmTileSet::Locate(double latitude, double longitude, Place* place) {
    // Written so that NaN fails too.
    if (!(std::fabs(latitude) <= 90) || !(std::fabs(longitude) <= 180) || m_files.empty())
        return false;
    // The antimeridian is the west edge of the tiles at 180 degrees west; the poles are the
    // outer edges of the tiles beside them.
    if (longitude >= 180) longitude -= 360;
    const int south = std::min(static_cast<int>(std::floor(latitude)), 89);
    const int west = static_cast<int>(std::floor(longitude));
    // A point on a tile's south or west edge lies on the edge of the tile beyond too, which
    // holds the same samples there: either tile gives its height.
    const bool onSouth = latitude == south && south > -90;
    const bool onWest = longitude == west;
    for (int k = 0; k < 4; ++k) {
        const bool below = k & 1, left = k & 2;
        if ((below && !onSouth) || (left && !onWest)) continue;
        const int tileSouth = below ? south - 1 : south;
        // West of 180 degrees west lies the tile at 179 east.
        const int tileWest = !left ? west : west == -180 ? 179 : west - 1;
        const double lon = left && west == -180 ? longitude + 360 : longitude;
        const Tile* tile = TileOf(KeyOf(tileSouth, tileWest));
        if (!tile) continue;
        const double cells = tile->side - 1;
        *place = {tile, (tileSouth + 1 - latitude) * cells, (lon - tileWest) * cells};
        return true;
    }
    return false;
}

bool SrtmTileSet::HeightAt(double latitude, double longitude, double* metres) {
    Place p{};
    if (!Locate(latitude, longitude, &p)) return false;
    const int side = p.tile->side;
    // The cell's north-west sample; a point on the south or east edge lies in the cell inside.
    const int row = std::min(static_cast<int>(p.row), side - 2);
    const int column = std::min(static_cast<int>(p.column), side - 2);
    const double down = p.row - row, across = p.column - column;
    const int16_t* north = p.tile->samples.data() + static_cast<size_t>(row) * side + column;
    const int16_t* south = north + side;
    if (north[0] == kSrtmVoid || north[1] == kSrtmVoid || south[0] == kSrtmVoid ||
        south[1] == kSrtmVoid)
        return false;
    const double top = north[0] + (north[1] - north[0]) * across;
    const double bottom = south[0] + (south[1] - south[0]) * across;
    *metres = top + (bottom - top) * down;
    return true;
}

bool SrtmTileSet::SampleAt(double latitude, double longitude, int* sample) {
    Place p{};
    if (!Locate(latitude, longitude, &p)) return false;
    const int last = p.tile->side - 1;
    const int row = std::min(static_cast<int>(std::floor(p.row + 0.5)), last);
    const int column = std::min(static_cast<int>(std::floor(p.column + 0.5)), last);
    *sample = p.tile->samples[static_cast<size_t>(row) * p.tile->side + column];
    return true;
}

int SrtmTileSet::SideAt(double latitude, double longitude) {
    Place p{};
    return Locate(latitude, longitude, &p) ? p.tile->side : 0;
}
