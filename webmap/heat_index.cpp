#include "webmap/heat_index.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEdgeLatitude = 85.0511287798066;
constexpr int kTileBits = 8;
// Parts are merged while the newest holds at least this share of the one before: a few parts
// of falling size, as the digits of a counter.
constexpr uint64_t kMergeShare = 4;

uint64_t Spread(uint32_t v) {
    uint64_t x = v;
    x = (x | (x << 16)) & 0x0000ffff0000ffffull;
    x = (x | (x << 8)) & 0x00ff00ff00ff00ffull;
    x = (x | (x << 4)) & 0x0f0f0f0f0f0f0f0full;
    x = (x | (x << 2)) & 0x3333333333333333ull;
    x = (x | (x << 1)) & 0x5555555555555555ull;
    return x;
}

uint32_t Compact(uint64_t x) {
    x &= 0x5555555555555555ull;
    x = (x | (x >> 1)) & 0x3333333333333333ull;
    x = (x | (x >> 2)) & 0x0f0f0f0f0f0f0f0full;
    x = (x | (x >> 4)) & 0x00ff00ff00ff00ffull;
    x = (x | (x >> 8)) & 0x0000ffff0000ffffull;
    x = (x | (x >> 16)) & 0x00000000ffffffffull;
    return static_cast<uint32_t>(x);
}

uint64_t Interleave(uint32_t column, uint32_t row) {
    return Spread(column) | Spread(row) << 1;
}

// The largest sum of counts (1 each without counts) over runs of codes equal after the shift.
uint64_t MostGrouped(const std::vector<uint64_t>& codes, const std::vector<uint32_t>* counts,
                     int shift) {
    uint64_t most = 0, run = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        if (i > 0 && (codes[i] >> shift) != (codes[i - 1] >> shift)) run = 0;
        run += counts ? (*counts)[i] : 1;
        most = std::max(most, run);
    }
    return most;
}

// The level a tile's pixels of a pixel level are counted from: the next even one, but for level
// 22 the points themselves, whose pixels there are hardly fewer than the points: a level of
// their own would cost as much memory again and save a tile little.
int StoredLevel(int pixelLevel) {
    const int even = pixelLevel % 2 == 0 ? pixelLevel : pixelLevel + 1;
    return even == kHeatPixelLevel - 2 ? kHeatPixelLevel : even;
}

// Sorts the codes, whose bits above shift + 8 are all equal, a byte at a time from the one at
// shift down, in place (an American flag sort): a part holds millions of codes, which their bytes
// sort in a few passes, and the bytes the trips of one region share are passed over.
void SortCodes(uint64_t* first, uint64_t* last, int shift) {
    constexpr size_t kSmall = 64;
    for (;;) {
        const size_t n = static_cast<size_t>(last - first);
        if (n <= kSmall) {
            std::sort(first, last);
            return;
        }
        size_t count[256] = {};
        for (const uint64_t* p = first; p != last; ++p) ++count[(*p >> shift) & 0xff];
        if (count[(*first >> shift) & 0xff] == n) {
            if (shift == 0) return;
            shift -= 8;
            continue;
        }
        size_t next[256], end[256];
        size_t at = 0;
        for (int b = 0; b < 256; ++b) {
            next[b] = at;
            at += count[b];
            end[b] = at;
        }
        // Each code goes straight to its byte's place, the one there on to its own.
        for (int b = 0; b < 256; ++b) {
            while (next[b] < end[b]) {
                uint64_t v = first[next[b]];
                int d = static_cast<int>((v >> shift) & 0xff);
                while (d != b) {
                    std::swap(v, first[next[d]++]);
                    d = static_cast<int>((v >> shift) & 0xff);
                }
                first[next[b]++] = v;
            }
        }
        if (shift == 0) return;
        size_t begin = 0;
        for (int b = 0; b < 256; ++b) {
            if (count[b] > 1) SortCodes(first + begin, first + begin + count[b], shift - 8);
            begin += count[b];
        }
        return;
    }
}

}  // namespace

bool HeatCode(double latitude, double longitude, uint64_t* code) {
    if (!(std::fabs(latitude) <= kEdgeLatitude) || !(std::fabs(longitude) <= 180)) return false;
    constexpr double side = static_cast<double>(uint64_t{1} << kHeatPixelLevel);
    const double phi = latitude * kPi / 180.0;
    const double x = (longitude + 180.0) / 360.0 * side;
    // asinh(tan(phi)), as the projection is often written, is log((1 + s) / (1 - s)) / 2 of
    // s = sin(phi): the quicker to work out for millions of points.
    const double s = std::sin(phi);
    const double y = (0.5 - std::log((1 + s) / (1 - s)) / (4 * kPi)) * side;
    // Within the grid a conversion is the floor (both are at least 0 there).
    const auto clamp = [](double v) {
        return v <= 0          ? 0u
               : v >= side - 1 ? static_cast<uint32_t>(side - 1)
                               : static_cast<uint32_t>(v);
    };
    *code = Interleave(clamp(x), clamp(y));
    return true;
}

int HeatShade(uint64_t count, uint64_t most) {
    if (count == 0) return 0;
    most = std::max(most, count);
    const double share =
        std::log1p(static_cast<double>(count)) / std::log1p(static_cast<double>(most));
    return 1 + static_cast<int>(std::floor(share * 254));
}

uint32_t HeatColour(int shade) {
    // Dark red through red and orange to a pale yellow, more opaque as it grows hot.
    struct Stop {
        double at, r, g, b;
    };
    static constexpr Stop kStops[] = {
        {0.0, 120, 0, 0}, {1.0 / 3, 230, 20, 0}, {2.0 / 3, 255, 150, 0}, {1.0, 255, 255, 200}};
    const double t = std::clamp((shade - 1) / 254.0, 0.0, 1.0);
    int k = 0;
    while (k + 2 < static_cast<int>(std::size(kStops)) && t > kStops[k + 1].at) ++k;
    const Stop& a = kStops[k];
    const Stop& b = kStops[k + 1];
    const double f = (t - a.at) / (b.at - a.at);
    const auto channel = [f](double from, double to) {
        return static_cast<uint32_t>(std::lround(from + (to - from) * f));
    };
    const uint32_t alpha = static_cast<uint32_t>(std::lround(140 + 115 * t));
    return alpha << 24 | channel(a.r, b.r) << 16 | channel(a.g, b.g) << 8 | channel(a.b, b.b);
}

std::shared_ptr<const HeatIndex::Part> HeatIndex::MakePart(std::vector<uint64_t> codes) {
    auto part = std::make_shared<Part>();
    // The codes hold two bits a pixel level.
    if (!codes.empty())
        SortCodes(codes.data(), codes.data() + codes.size(), 2 * kHeatPixelLevel - 8);
    part->codes = std::move(codes);
    // Every second level up, each from the one below it (the first from the points).
    const std::vector<uint64_t>* below = &part->codes;
    const std::vector<uint32_t>* belowCounts = nullptr;
    for (int index = static_cast<int>(part->levels.size()) - 1; index >= 0; --index) {
        Level& level = part->levels[index];
        const int shift = below == &part->codes ? 2 * (kHeatPixelLevel - (2 * index + 8)) : 4;
        // Sized first: the deeper levels hold millions, and growing them as they fill costs
        // more than a pass to count them.
        size_t pixels = 0;
        for (size_t i = 0; i < below->size(); ++i)
            pixels += i == 0 || ((*below)[i] >> shift) != ((*below)[i - 1] >> shift);
        level.codes.reserve(pixels);
        level.counts.reserve(pixels);
        for (size_t i = 0; i < below->size(); ++i) {
            const uint64_t code = (*below)[i] >> shift;
            const uint32_t count = belowCounts ? (*belowCounts)[i] : 1;
            if (!level.codes.empty() && level.codes.back() == code) {
                level.counts.back() += count;
            } else {
                level.codes.push_back(code);
                level.counts.push_back(count);
            }
        }
        below = &level.codes;
        belowCounts = &level.counts;
    }
    for (int z = 0; z <= kHeatDeepestZoom; ++z) {
        const int pixelLevel = z + kTileBits;
        const int stored = StoredLevel(pixelLevel);
        const int shift = 2 * (stored - pixelLevel);
        if (stored == kHeatPixelLevel) {
            part->most[z] = MostGrouped(part->codes, nullptr, shift);
        } else {
            const Level& level = part->levels[stored / 2 - 4];
            part->most[z] = MostGrouped(level.codes, &level.counts, shift);
        }
    }
    return part;
}

std::shared_ptr<const HeatIndex> HeatIndex::Add(std::vector<uint64_t> codes) const {
    auto index = std::make_shared<HeatIndex>(*this);
    if (codes.empty()) return index;
    index->m_points += codes.size();
    // The newest parts merge with the new points while they are not much larger.
    while (!index->m_parts.empty() &&
           index->m_parts.back()->codes.size() <= kMergeShare * codes.size()) {
        const std::vector<uint64_t>& older = index->m_parts.back()->codes;
        codes.insert(codes.end(), older.begin(), older.end());
        index->m_parts.pop_back();
    }
    index->m_parts.push_back(MakePart(std::move(codes)));
    return index;
}

void HeatIndex::CountPart(const Part& part, int z, uint64_t tile, std::vector<uint32_t>* counts) {
    const int pixelLevel = z + kTileBits;
    const int stored = StoredLevel(pixelLevel);
    const bool deepest = stored == kHeatPixelLevel;
    const std::vector<uint64_t>& codes = deepest ? part.codes : part.levels[stored / 2 - 4].codes;
    const std::vector<uint32_t>* weights = deepest ? nullptr : &part.levels[stored / 2 - 4].counts;
    const int shift = 2 * (stored - z);
    const uint64_t low = tile << shift, high = (tile + 1) << shift;
    const int toPixel = 2 * (stored - pixelLevel);
    const uint64_t origin = tile << (2 * kTileBits);
    for (auto it = std::lower_bound(codes.begin(), codes.end(), low);
         it != codes.end() && *it < high; ++it) {
        const uint64_t local = (*it >> toPixel) - origin;
        const uint32_t column = Compact(local), row = Compact(local >> 1);
        (*counts)[static_cast<size_t>(row) * kOverlayTileSide + column] +=
            weights ? (*weights)[static_cast<size_t>(it - codes.begin())] : 1;
    }
}

void HeatIndex::TileCounts(int z, int x, int y, std::vector<uint32_t>* counts) const {
    counts->assign(static_cast<size_t>(kOverlayTileSide) * kOverlayTileSide, 0);
    if (z < 0 || z > kHeatDeepestZoom) return;
    const uint64_t tile = Interleave(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    for (const auto& part : m_parts) CountPart(*part, z, tile, counts);
}

uint64_t HeatIndex::CountAt(double latitude, double longitude, int z) const {
    uint64_t code = 0;
    if (z < 0 || z > kHeatDeepestZoom || !HeatCode(latitude, longitude, &code)) return 0;
    const int pixelLevel = z + kTileBits;
    const uint64_t pixel = code >> (2 * (kHeatPixelLevel - pixelLevel));
    const int stored = StoredLevel(pixelLevel);
    const int shift = 2 * (stored - pixelLevel);
    uint64_t total = 0;
    for (const auto& part : m_parts) {
        const bool deepest = stored == kHeatPixelLevel;
        const std::vector<uint64_t>& codes =
            deepest ? part->codes : part->levels[stored / 2 - 4].codes;
        const uint64_t low = pixel << shift, high = (pixel + 1) << shift;
        for (auto it = std::lower_bound(codes.begin(), codes.end(), low);
             it != codes.end() && *it < high; ++it) {
            total +=
                deepest
                    ? 1
                    : part->levels[stored / 2 - 4].counts[static_cast<size_t>(it - codes.begin())];
        }
    }
    return total;
}

uint64_t HeatIndex::MostAt(int z) const {
    uint64_t most = 0;
    if (z < 0 || z > kHeatDeepestZoom) return 0;
    // Where parts overlap a pixel's points add up: the sum of the parts' most is never less than
    // the true most, and over the few parts an index keeps it is not much more.
    for (const auto& part : m_parts) most += part->most[z];
    return most;
}

bool HeatIndex::Render(int z, int x, int y, OverlayPixels* pixels) const {
    std::vector<uint32_t> counts;
    TileCounts(z, x, y, &counts);
    const uint64_t most = MostAt(z);
    pixels->assign(counts.size(), 0);
    bool any = false;
    for (size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] == 0) continue;
        (*pixels)[i] = HeatColour(HeatShade(counts[i], most));
        any = true;
    }
    if (!any) pixels->clear();
    return any;
}
