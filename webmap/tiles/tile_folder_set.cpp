#include "webmap/tiles/tile_folder_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "platform/text_case.h"
#include "platform/utf16.h"
#include "webmap/tiles/tile_address.h"

namespace {

namespace fs = std::filesystem;

// The picture formats by the extensions a tile may have, the set's own tried first.
constexpr const char* kExtensions[] = {"png", "jpg", "jpeg", "webp"};

// A name that is a plain decimal number, and the number: digits only, so that no sign makes a
// level, a column or a row west of the map or above it.
bool NumberName(const std::string& name, int& number) {
    if (name.empty() || name.size() > 9 ||
        name.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    return error == std::errc() && end == name.data() + name.size();
}

// The numbered entries of a folder, folders or files of a picture extension as asked.
std::vector<int> Numbered(const fs::path& folder, bool folders, std::string* extension) {
    std::vector<int> numbers;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path name = it->path().filename();
        int number = 0;
        if (folders) {
            if (it->is_directory(ec) && NumberName(name.string(), number))
                numbers.push_back(number);
            continue;
        }
        std::string ext = platform::AsciiLowerCased(name.extension().string());
        if (ext.size() > 1) ext.erase(0, 1);
        const bool picture =
            std::find(std::begin(kExtensions), std::end(kExtensions), ext) != std::end(kExtensions);
        if (picture && NumberName(name.stem().string(), number)) {
            numbers.push_back(number);
            if (extension && extension->empty()) *extension = ext == "jpeg" ? "jpg" : ext;
        }
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

enum class FileRead { kNone, kRead, kTooLarge, kNoFile };

// A regular file's bytes. Anything else under a tile's name (a pipe, a device, a folder) is not
// even opened: a pipe without a writer would hold the reading thread for ever, and opening a
// device may act on it. The file is checked again once open, in case it was swapped meanwhile.
FileRead ReadFile(const std::string& path, size_t cap, std::string& bytes) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return FileRead::kNone;
    if (!S_ISREG(st.st_mode)) return FileRead::kNoFile;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return FileRead::kNone;
    FileRead result = FileRead::kRead;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result = FileRead::kNoFile;
    } else if (static_cast<size_t>(st.st_size) > cap) {
        result = FileRead::kTooLarge;
    } else {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = read(fd, &bytes[got], bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        bytes.resize(got);
    }
    close(fd);
    return result;
}

// The tiles of a level, from its least to its greatest column and row.
struct TileBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The box of the pictures of level z of the set, the first one's format to *format (where
// given and still empty); false when the level has none or tiles beyond its world.
bool LevelBox(const std::string& root, int z, std::string* format, TileBox* box) {
    const fs::path level = root + std::to_string(z);
    int x0 = INT_MAX, x1 = -1, y0 = INT_MAX, y1 = -1;
    for (int x : Numbered(level, true, nullptr)) {
        const std::vector<int> rows = Numbered(level / std::to_string(x), false, format);
        if (rows.empty()) continue;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, rows.front());
        y1 = std::max(y1, rows.back());
    }
    const int last = (1 << z) - 1;
    if (x1 < 0 || x1 > last || y1 > last) return false;
    *box = {x0, y0, x1, y1};
    return true;
}

}  // namespace

std::unique_ptr<TileFolderSet> TileFolderSet::Open(const std::u16string& path,
                                                   std::vector<std::u16string>& notes) {
    std::unique_ptr<TileFolderSet> set(new TileFolderSet);
    set->m_info.path = path;
    char resolved[PATH_MAX];
    if (!realpath(platform::ToUtf8(path).c_str(), resolved)) {
        notes.push_back(u"it cannot be read");
        return nullptr;
    }
    set->m_root = std::string(resolved) + (resolved[1] ? "/" : "");
    std::vector<int> zooms = Numbered(set->m_root, true, nullptr);
    zooms.erase(std::remove_if(zooms.begin(), zooms.end(), [](int z) { return z > kMaxTileZoom; }),
                zooms.end());
    // The coarsest level with pictures gives the format and the least zoom; the deepest one the
    // bounds, which a coarse level's few large tiles would widen far past the set's ground.
    std::string format;
    TileBox box;
    for (int z : zooms) {
        if (!LevelBox(set->m_root, z, &format, &box)) continue;
        set->m_info.minZoom = z;
        break;
    }
    for (auto z = zooms.rbegin(); !format.empty() && z != zooms.rend(); ++z) {
        if (!LevelBox(set->m_root, *z, nullptr, &box)) continue;
        TileSetInfo_SetTileBounds(set->m_info, *z, box.x0, box.y0, box.x1, box.y1);
        break;
    }
    if (format.empty()) {
        notes.push_back(u"it holds no folders of zoom levels with pictures");
        return nullptr;
    }
    set->m_info.format = format;
    set->m_info.maxZoom = zooms.back();
    set->m_info.name = TileSetInfo_Name({}, path, notes);
    return set;
}

TileRead TileFolderSet::Read(int z, int x, int y) {
    TileRead out;
    const std::string stem =
        m_root + std::to_string(z) + "/" + std::to_string(x) + "/" + std::to_string(y) + ".";
    std::vector<std::string> extensions{m_info.format};
    for (const char* ext : kExtensions) {
        if (ext != m_info.format) extensions.push_back(ext);
    }
    for (const std::string& ext : extensions) {
        const std::string file = stem + ext;
        char resolved[PATH_MAX];
        if (!realpath(file.c_str(), resolved)) continue;
        // The numbers make the path; only a link can lead it elsewhere.
        if (std::string(resolved).compare(0, m_root.size(), m_root) != 0) {
            out.status = TileRead::kSkipped;
            out.why = TileSkipReason(z, x, y, u"leads out of the tile folder");
            return out;
        }
        const FileRead read = ReadFile(resolved, kMaxTileBytes, out.bytes);
        if (read == FileRead::kNone) continue;
        if (read == FileRead::kNoFile) {
            out.status = TileRead::kSkipped;
            out.why = TileSkipReason(z, x, y, u"is no regular file");
        } else if (read == FileRead::kTooLarge) {
            out.status = TileRead::kSkipped;
            out.why = TileSkipReason(z, x, y, u"is larger than a map picture can be");
        } else if (const char* type = TileImageType(out.bytes)) {
            out.status = TileRead::kFound;
            out.contentType = type;
        } else {
            out.status = TileRead::kSkipped;
            out.why = TileSkipReason(z, x, y, u"is no PNG, JPEG or WebP picture");
        }
        if (out.status != TileRead::kFound) out.bytes.clear();
        return out;
    }
    return out;
}
