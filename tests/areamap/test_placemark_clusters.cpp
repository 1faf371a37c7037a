// Placemarks gathered into clusters by where a map shows them: a placemark joins the first
// cluster whose first placemark lies within the radius, also across the cells of the grid, and
// a track of a hundred thousand named points seen whole is a few clusters.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "areamap/placemark_clusters.h"

namespace {

struct Case {
    const char* what;
    std::vector<std::pair<double, double>> positions;
    std::vector<std::vector<size_t>> clusters;  // the items of each, in order
};

TEST(PlacemarkClustersTest, PlacemarksWithinTheRadiusOfAClustersFirstOneJoinIt) {
    const Case cases[] = {
        {"apart", {{0, 0}, {30, 0}, {0, 30}}, {{0}, {1}, {2}}},
        {"on each other", {{5, 5}, {5, 5}, {6, 4}}, {{0, 1, 2}}},
        {"at the radius", {{0, 0}, {24, 0}, {24.01, 0}}, {{0, 1}, {2}}},
        // The others lie in the cells left and right of the first one's.
        {"across cell borders", {{1, 10}, {-5, 10}, {25, 10}}, {{0, 1, 2}}},
        // Distance counts from the first placemark, not from the last one that joined.
        {"no chain", {{0, 0}, {20, 0}, {40, 0}, {60, 0}}, {{0, 1}, {2, 3}}},
        {"negative positions", {{-100, -100}, {-90, -95}, {100, -100}}, {{0, 1}, {2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlacemarkClusters clusters(24);
        for (size_t i = 0; i < c.positions.size(); ++i)
            clusters.Add(c.positions[i].first, c.positions[i].second, i);
        std::vector<std::vector<size_t>> items;
        for (const PlacemarkClusters::Cluster& cluster : clusters.Clusters())
            items.push_back(cluster.items);
        EXPECT_EQ(items, c.clusters);
        ASSERT_FALSE(clusters.Clusters().empty());
        EXPECT_EQ(clusters.Clusters()[0].x, c.positions[0].first);
    }
}

// A track of named points a second apart seen whole: thousands of points a pixel apart become
// the few clusters the screen has room for, every point in one of them.
TEST(PlacemarkClustersTest, ATrackOfNamedPointsBecomesTheClustersTheScreenHasRoomFor) {
    constexpr size_t kPoints = 100000;
    PlacemarkClusters clusters(24);
    for (size_t i = 0; i < kPoints; ++i) {
        const double t = static_cast<double>(i) / kPoints;
        clusters.Add(900 * t + 20 * std::sin(60 * t), 500 * t * t, i);
    }
    size_t total = 0;
    for (const PlacemarkClusters::Cluster& cluster : clusters.Clusters())
        total += cluster.items.size();
    EXPECT_EQ(total, kPoints);
    EXPECT_LT(clusters.Clusters().size(), 200u);
}

}  // namespace
