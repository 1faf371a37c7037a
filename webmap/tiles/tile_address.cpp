/*
 * Converts between tile URLs, written as scheme, layer, zoom, column and row, and checked address
 * values. The pattern builder leaves placeholders for the three numbers, and the parser accepts
 * such a URL once they are filled in, provided the layer is a valid word. A parsed address can
 * then be put into an online server's own pattern.
 */
#include "webmap/tiles/tile_address.h"

#include <charconv>
#include <cstdint>

namespace {

// A decimal number of at most nine digits, nothing else.
bool ReadNumber(std::string_view text, int& value) {
    // Nine digits are at most 999999999, so the value always fits an int.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool IsLayerWord(std::string_view word) {
    if (word.empty() || word.size() > 64) return false;
    for (char c : word) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

void ReplaceAll(std::string& text, std::string_view field, std::string_view value) {
    // The search resumes after the inserted value, so replaced text is not expanded again.
    for (size_t at = text.find(field); at != std::string::npos;
         at = text.find(field, at + value.size())) {
        text.replace(at, field.size(), value);
    }
}

}  // namespace

bool TileAddress_Parse(std::string_view url, TileAddress& address) {
    const std::string head = std::string(kTileScheme) + "://";
    if (url.substr(0, head.size()) != head) return false;
    url.remove_prefix(head.size());
    std::string_view parts[4];
    for (int i = 0; i < 4; ++i) {
        const size_t slash = url.find('/');
        // The first three parts must end in a slash and the last must have none, so extra segments
        // or a query fail.
        if ((slash == std::string_view::npos) != (i == 3)) return false;
        parts[i] = url.substr(0, slash);
        url = i == 3 ? std::string_view() : url.substr(slash + 1);
    }
    TileAddress read;
    if (!IsLayerWord(parts[0]) || !ReadNumber(parts[1], read.z) || !ReadNumber(parts[2], read.x) ||
        !ReadNumber(parts[3], read.y) || read.z > kMaxTileZoom) {
        return false;
    }
    // Zoom 3 has 8 tiles a side, so columns and rows run from 0 to 7.
    const int across = 1 << read.z;
    if (read.x >= across || read.y >= across) return false;
    read.layer = std::string(parts[0]);
    // Written only after every check, so a failed parse leaves the caller's address untouched.
    address = std::move(read);
    return true;
}

// The result is kind plus 16 hex digits, which the parser accepts as a layer only if kind is a
// lower-case letter or digit.
std::string TileLayerWord(char kind, std::string_view what) {
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : what) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    static const char kDigits[] = "0123456789abcdef";
    std::string word(1, kind);
    for (int shift = 60; shift >= 0; shift -= 4) word += kDigits[(hash >> shift) & 0xF];
    return word;
}

std::string TileAddress_Pattern(const std::string& layer) {
    return std::string(kTileScheme) + "://" + layer + "/{z}/{x}/{y}";
}

std::string TileAddress_OnlineUrl(std::string_view pattern, const TileAddress& tile) {
    std::string url(pattern);
    ReplaceAll(url, "{z}", std::to_string(tile.z));
    ReplaceAll(url, "{x}", std::to_string(tile.x));
    ReplaceAll(url, "{y}", std::to_string(tile.y));
    // A tile always gets the same letter: column 5, row 3 gives 8 % 3 = 2, so "c".
    ReplaceAll(url, "{s}", std::string(1, "abc"[(tile.x + tile.y) % 3]));
    ReplaceAll(url, "{r}", "");
    return url;
}
