// The split distances of the zoom levels (zoom_levels.h) for points kept anywhere: in arrays,
// or in the records of a track, which then need no copies of their coordinates.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "platform/zeroed_memory.h"
#include "store/values/zoom_levels.h"

namespace wivSplitDetail {

// Points per leaf box of the search tree, and runs short enough to scan point by point.
constexpr size_t kBlock = 32;
constexpr size_t kScanDirect = 256;
constexpr double kInf = std::numeric_limits<double>::infinity();
// The finder decides by itself when to look for twins (see FarthestFinder).
constexpr size_t kTwinsWhenNeeded = std::numeric_limits<size_t>::max();

struct Box {
    double minX = kInf, minY = kInf, maxX = -kInf, maxY = -kInf;
    bool Empty() const { return !(minX <= maxX); }
    void Add(double x, double y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    void Add(const Box& b) {
        if (b.Empty()) return;
        minX = std::min(minX, b.minX);
        minY = std::min(minY, b.minY);
        maxX = std::max(maxX, b.maxX);
        maxY = std::max(maxY, b.maxY);
    }
};

// Finds the farthest inner point of a run from the run's chord. The distance to a segment is a
// convex function of the point, so over a box it is largest at a corner: boxes whose corners
// all lie nearer than the best point found so far cannot hold a farther point and are skipped.
// Only points are ever compared, with the same arithmetic as a plain scan, and a box is
// skipped only when it stays below the best by a margin wider than any rounding of that
// arithmetic, so the point found is exactly the one a plain scan finds. Points gives point i
// as X(i) and Y(i).
//
// A track that passes the same places again (laps, a log repeated, a logger at rest) has points
// of exactly the same coordinates, which lie at exactly the same distance from any chord: the
// search cannot skip the boxes of the other passes of the farthest place, and every run visits
// them all, which made such a track cost its square. Only the first of them in a run can be its
// farthest point, though. Once the search has met equal distances in a thousandth as many
// boxes as there are points, every later twin is left out of the search, and so is every box
// all of whose points are such twins; its farthest point stays the one a plain scan finds. A
// track without twins never pays for finding them.
template <class Points>
class FarthestFinder {
  public:
    // tiedScansBeforeTwins: how many scans with equal distances the search meets before it
    // looks for twins; kTwinsWhenNeeded for the finder's own measure.
    FarthestFinder(const Points& points, size_t n, size_t tiedScansBeforeTwins = kTwinsWhenNeeded)
        : m_points(points), m_n(n) {
        if (n <= kScanDirect) return;
        // A coordinate that is not finite gives distances the boxes cannot bound: such a run
        // is scanned point by point.
        for (size_t i = 0; i < n; ++i) {
            if (!std::isfinite(points.X(i)) || !std::isfinite(points.Y(i))) return;
        }
        size_t blocks = (n + kBlock - 1) / kBlock;
        m_leaves = 1;
        m_height = 0;
        while (m_leaves < blocks) {
            m_leaves <<= 1;
            ++m_height;
        }
        m_boxes.assign(2 * m_leaves, Box());
        double scale = 1;
        for (size_t b = 0; b < blocks; ++b) {
            Box& box = m_boxes[m_leaves + b];
            for (size_t i = b * kBlock; i < std::min(n, (b + 1) * kBlock); ++i) {
                const double x = points.X(i), y = points.Y(i);
                box.Add(x, y);
                scale = std::max({scale, std::fabs(x), std::fabs(y)});
            }
        }
        for (size_t i = m_leaves - 1; i >= 1; --i) {
            m_boxes[i] = m_boxes[2 * i];
            m_boxes[i].Add(m_boxes[2 * i + 1]);
        }
        // Each distance is computed to within a few units of the last place of the largest
        // coordinate; this leaves room for thousands of them.
        m_margin = scale * 1e-10;
        m_tiedScansBeforeTwins =
            tiedScansBeforeTwins == kTwinsWhenNeeded ? n / 1024 + 64 : tiedScansBeforeTwins;
    }

    // The farthest inner point of the run (lo, hi) and its distance; false for no inner point.
    bool Find(size_t lo, size_t hi, size_t* index, double* distance) {
        if (hi <= lo + 1) return false;
        if (m_tiedScans >= m_tiedScansBeforeTwins && m_twin.empty() && !m_boxes.empty() &&
            m_n < std::numeric_limits<uint32_t>::max()) {
            FindTwins();
        }
        SetChord(lo, hi);
        m_lo = lo;
        m_best = -1;
        m_bestIndex = hi;
        if (m_boxes.empty() || hi - lo - 1 <= kScanDirect) {
            Scan(lo + 1, hi);
        } else {
            Search(lo + 1, hi);
        }
        if (m_bestIndex >= hi) return false;
        *index = m_bestIndex;
        *distance = m_best;
        return true;
    }

  private:
    struct Entry {
        double bound;
        size_t node;
        int height;
        bool operator<(const Entry& o) const { return bound < o.bound; }
    };

    void SetChord(size_t lo, size_t hi) {
        m_px = m_points.X(lo);
        m_py = m_points.Y(lo);
        m_qx = m_points.X(hi);
        m_qy = m_points.Y(hi);
        m_chordSq = (m_qy - m_py) * (m_qy - m_py) + (m_qx - m_px) * (m_qx - m_px);
    }

    double Distance(size_t i) const {
        return wivLevel_SegmentDistance(m_points.X(i), m_points.Y(i), m_px, m_py, m_qx, m_qy,
                                        m_chordSq);
    }

    // Each point's earlier twin, and for each box the least twin of its points: a box whose
    // points all have a twin inside the run holds no candidate.
    void FindTwins() {
        m_twin.assign(m_n, 0);
        m_leastTwin.assign(2 * m_leaves, std::numeric_limits<uint32_t>::max());
        Places places;
        for (size_t i = 0; i < m_n; ++i) {
            m_twin[i] = places.Enter(m_points, i);
            uint32_t& least = m_leastTwin[m_leaves + i / kBlock];
            least = std::min(least, m_twin[i]);
        }
        for (size_t i = m_leaves - 1; i >= 1; --i)
            m_leastTwin[i] = std::min(m_leastTwin[2 * i], m_leastTwin[2 * i + 1]);
    }

    // The last point seen at each place, in a table open addressed by the bits of the
    // coordinates (exactly the same bits give exactly the same distances), which lives only
    // while the twins are found. A slot holds the point plus one, 0 for a free slot. The table
    // grows with the places, not the points: a log passed a thousand times keeps one lap's.
    class Places {
      public:
        // Point i's earlier twin, the last point before it at its place, or 0 for none: point 0
        // lies inside no run, so a twin at 0 leaves point i as much a candidate as none. Point i
        // is the place's last point from now on.
        uint32_t Enter(const Points& points, size_t i) {
            if (2 * (m_used + 1) > m_slots.size()) Grow(points);
            const double x = points.X(i), y = points.Y(i);
            const size_t mask = m_slots.size() - 1;
            for (size_t s = Slot(x, y);; s = (s + 1) & mask) {
                const uint32_t slot = m_slots[s];
                if (slot == 0) {
                    m_slots[s] = static_cast<uint32_t>(i + 1);
                    ++m_used;
                    return 0;
                }
                if (Same(points.X(slot - 1), x) && Same(points.Y(slot - 1), y)) {
                    m_slots[s] = static_cast<uint32_t>(i + 1);
                    return slot - 1;
                }
            }
        }

      private:
        static uint64_t Bits(double v) {
            uint64_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            return bits;
        }
        static bool Same(double a, double b) { return Bits(a) == Bits(b); }

        size_t Slot(double x, double y) const {
            uint64_t h = (Bits(x) ^ (Bits(y) * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
            h ^= h >> 31;
            return static_cast<size_t>(h) & (m_slots.size() - 1);
        }

        void Grow(const Points& points) {
            std::vector<uint32_t> old(std::max<size_t>(1024, 2 * m_slots.size()), 0);
            old.swap(m_slots);
            const size_t mask = m_slots.size() - 1;
            for (uint32_t slot : old) {
                if (slot == 0) continue;
                size_t s = Slot(points.X(slot - 1), points.Y(slot - 1));
                while (m_slots[s] != 0) s = (s + 1) & mask;
                m_slots[s] = slot;
            }
        }

        std::vector<uint32_t> m_slots;
        size_t m_used = 0;
    };

    // Whether point i is the first of its place in the run that begins at m_lo.
    bool FirstOfItsPlace(size_t i) const { return m_twin.empty() || m_twin[i] <= m_lo; }

    void Scan(size_t from, size_t to) {
        bool tied = false;
        for (size_t i = from; i < to; ++i) {
            if (!FirstOfItsPlace(i)) continue;
            double d = Distance(i);
            if (d > m_best) {
                m_best = d;
                m_bestIndex = i;
            } else if (d == m_best) {
                tied = true;
                m_bestIndex = std::min(m_bestIndex, i);
            }
        }
        m_tiedScans += tied;
    }

    double Bound(const Box& b) const {
        if (b.Empty()) return -kInf;
        double corners[4] = {
            wivLevel_SegmentDistance(b.minX, b.minY, m_px, m_py, m_qx, m_qy, m_chordSq),
            wivLevel_SegmentDistance(b.minX, b.maxY, m_px, m_py, m_qx, m_qy, m_chordSq),
            wivLevel_SegmentDistance(b.maxX, b.minY, m_px, m_py, m_qx, m_qy, m_chordSq),
            wivLevel_SegmentDistance(b.maxX, b.maxY, m_px, m_py, m_qx, m_qy, m_chordSq)};
        double bound = -kInf;
        for (double c : corners) {
            if (std::isnan(c)) return kInf;
            bound = std::max(bound, c);
        }
        return bound;
    }

    // Points of a node at a height above the leaf boxes.
    std::pair<size_t, size_t> Range(size_t node, int height) const {
        size_t firstBlock = (node << height) - m_leaves;
        size_t from = firstBlock * kBlock;
        size_t to = (firstBlock + (size_t(1) << height)) * kBlock;
        return {std::min(from, m_n), std::min(to, m_n)};
    }

    void Push(size_t node, int height, size_t from, size_t to) {
        auto r = Range(node, height);
        if (r.second <= from || r.first >= to) return;
        if (!m_leastTwin.empty() && m_leastTwin[node] > m_lo) return;
        m_heap.push_back({Bound(m_boxes[node]), node, height});
        std::push_heap(m_heap.begin(), m_heap.end());
    }

    void Search(size_t from, size_t to) {
        m_heap.clear();
        Push(1, m_height, from, to);
        while (!m_heap.empty()) {
            std::pop_heap(m_heap.begin(), m_heap.end());
            Entry e = m_heap.back();
            m_heap.pop_back();
            // The heap gives the largest bound first: nothing left can reach the best.
            if (e.bound + m_margin < m_best) break;
            if (e.height == 0) {
                auto r = Range(e.node, 0);
                Scan(std::max(r.first, from), std::min(r.second, to));
            } else {
                Push(2 * e.node, e.height - 1, from, to);
                Push(2 * e.node + 1, e.height - 1, from, to);
            }
        }
    }

    const Points& m_points;
    size_t m_n;
    size_t m_leaves = 0;
    int m_height = 0;
    double m_margin = 0;
    // A long track's boxes take megabytes: zeroed in huge pages.
    std::vector<Box, platform::ZeroedAllocator<Box>> m_boxes;
    std::vector<uint32_t, platform::ZeroedAllocator<uint32_t>> m_twin, m_leastTwin;
    size_t m_lo = 0;
    // Boxes (or short runs) scanned so far that held a distance equal to the best, and how
    // many it takes to look for twins: a rest of the logger fills boxes one after the other and
    // counts little, the passes of one place count one box each.
    size_t m_tiedScans = 0, m_tiedScansBeforeTwins = 0;
    std::vector<Entry> m_heap;
    double m_px = 0, m_py = 0, m_qx = 0, m_qy = 0, m_chordSq = 0;
    double m_best = -1;
    size_t m_bestIndex = 0;
};

}  // namespace wivSplitDetail

// As wivLevel_SplitDistances, for points given by Points: X(i) and Y(i) are the longitude and
// latitude of point i, Dist(i) the double that takes its split distance. A caller that has
// already set every Dist to 0 says so with zeroed, which saves a pass over the points. The
// result does not depend on tiedScansBeforeTwins (see FarthestFinder), only the time does.
template <class Points>
void wivLevel_SplitDistancesOf(const Points& points, size_t n, bool zeroed = false,
                               size_t tiedScansBeforeTwins = wivSplitDetail::kTwinsWhenNeeded) {
    if (n < 3) return;
    if (!zeroed) {
        for (size_t i = 1; i + 1 < n; ++i) points.Dist(i) = 0.0;
    }
    wivSplitDetail::FarthestFinder<Points> finder(points, n, tiedScansBeforeTwins);
    std::vector<std::pair<size_t, size_t>> work;
    work.emplace_back(0, n - 1);
    while (!work.empty()) {
        auto [p, q] = work.back();
        work.pop_back();
        size_t f = 0;
        double d = 0;
        if (!finder.Find(p, q, &f, &d) || !(d > kLevelFinestTolerance)) continue;
        points.Dist(f) = d;
        work.emplace_back(p, f);
        work.emplace_back(f, q);
    }
}
