// Placemarks whose icons would lie on each other where a map shows them: each cluster holds the
// placemarks within a radius of its first one, in the order they were added, found through a
// grid of cells of the radius's size in one pass. A map draws a cluster of one as its
// placemark and a larger one as a single mark with its number, so that a view of a hundred
// thousand named points costs the few hundred marks that fit on the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class PlacemarkClusters {
  public:
    struct Cluster {
        double x = 0;  // the position of its first placemark
        double y = 0;
        std::vector<size_t> items;  // what was added, in the order added
    };

    // radius: in the units of the positions (screen pixels); above 0.
    explicit PlacemarkClusters(double radius) : m_radius(radius) {}

    // Adds an item at a position; the index of the cluster it joined or began.
    size_t Add(double x, double y, size_t item);
    const std::vector<Cluster>& Clusters() const { return m_clusters; }

  private:
    int64_t Cell(double v) const;

    double m_radius;
    // The clusters whose first placemark lies in a cell, by the cell's key.
    std::unordered_map<uint64_t, std::vector<size_t>> m_cells;
    std::vector<Cluster> m_clusters;
};
