#include "areamap/placemark_clusters.h"

#include <cmath>

namespace {

uint64_t Key(int64_t cx, int64_t cy) {
    // Screen cells stay far within 32 bits each way.
    return (static_cast<uint64_t>(cx) << 32) ^ static_cast<uint32_t>(cy);
}

}  // namespace

int64_t PlacemarkClusters::Cell(double v) const {
    return static_cast<int64_t>(std::floor(v / m_radius));
}

size_t PlacemarkClusters::Add(double x, double y, size_t item) {
    const int64_t cx = Cell(x);
    const int64_t cy = Cell(y);
    const double reach = m_radius * m_radius;
    // A cluster that takes the item has its first placemark within the radius, so in this cell
    // or one of its eight neighbours.
    for (int64_t dx = -1; dx <= 1; ++dx) {
        for (int64_t dy = -1; dy <= 1; ++dy) {
            const auto near = m_cells.find(Key(cx + dx, cy + dy));
            if (near == m_cells.end()) continue;
            for (size_t index : near->second) {
                Cluster& cluster = m_clusters[index];
                const double ex = cluster.x - x, ey = cluster.y - y;
                if (ex * ex + ey * ey <= reach) {
                    cluster.items.push_back(item);
                    return index;
                }
            }
        }
    }
    m_cells[Key(cx, cy)].push_back(m_clusters.size());
    m_clusters.push_back({x, y, {item}});
    return m_clusters.size() - 1;
}
