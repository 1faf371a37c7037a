/*
 * Lays evenly spaced places along a line and sums the rises and falls of the terrain over them.
 * TerrainClimbAlong gets the places from TerrainPlacesAlong, asks for their heights in one call,
 * and uses the returned vertex indices to read off the running totals at each vertex.
 */
#include "planner/terrain_along.h"

#include <cmath>

#include "store/terrain/terrain_heights.h"

std::vector<wivGeoPos> TerrainPlacesAlong(const std::vector<wivGeoPos>& vertices, double stepKm,
                                          std::vector<size_t>* vertexAt) {
    std::vector<wivGeoPos> places;
    places.reserve(vertices.size());
    if (vertexAt) vertexAt->assign(vertices.size(), 0);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const wivGeoPos& to = vertices[i];
        if (i > 0 && stepKm > 0) {
            const wivGeoPos& from = vertices[i - 1];
            const bool between = wivGeoPos_IsValid(from) && wivGeoPos_IsValid(to) &&
                                 std::fabs(to.lon - from.lon) <= 180;
            const double km = between ? wivGeoPos_DistanceKm(from, to) : 0;
            // A step a hair longer than stepKm is cut in two: no step may exceed it.
            const double steps = std::ceil(km / stepKm);
            for (double k = 1; k < steps; ++k) {
                wivGeoPos at;
                at.lat = from.lat + (to.lat - from.lat) * (k / steps);
                at.lon = from.lon + (to.lon - from.lon) * (k / steps);
                places.push_back(at);
            }
        }
        // Taken before the push, so it is the index the vertex is about to get.
        if (vertexAt) (*vertexAt)[i] = places.size();
        places.push_back(to);
    }
    return places;
}

TerrainClimb TerrainClimbAlong(const std::vector<wivGeoPos>& vertices) {
    std::vector<size_t> vertexAt;
    const std::vector<wivGeoPos> places = TerrainPlacesAlong(vertices, kTerrainStepKm, &vertexAt);
    const std::vector<double> heights = TerrainHeightsAt(places);
    TerrainClimb result;
    result.climb.assign(vertices.size(), 0);
    result.descent.assign(vertices.size(), 0);
    double climb = 0, descent = 0;
    double previous = std::nan("");
    size_t vertex = 0;
    for (size_t i = 0; i < places.size(); ++i) {
        // Heights 100, none, 120, 110 give a climb of 20 and a descent of 10; previous survives
        // the gap.
        if (!std::isnan(heights[i])) {
            if (!std::isnan(previous)) {
                const double rise = heights[i] - previous;
                (rise > 0 ? climb : descent) += std::fabs(rise);
            }
            previous = heights[i];
        }
        // The indices rise with the vertices, so one pass over the places meets them all.
        while (vertex < vertexAt.size() && vertexAt[vertex] == i) {
            result.climb[vertex] = climb;
            result.descent[vertex] = descent;
            ++vertex;
        }
    }
    return result;
}
