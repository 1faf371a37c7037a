/*
 * Files placemarks under the square their position falls in, then answers a box query by visiting
 * only the squares the box touches. Squares give candidates only; the exact position decides.
 * Placemarks are held by pointer and must outlive the grid.
 */
#include "photo/placemark_grid.h"

#include <algorithm>
#include <cmath>

#include "store/records/object_records.h"

// A negative half counts as 0, and the tiny minimum side keeps Square from dividing by zero.
PlacemarkGrid::PlacemarkGrid(double half)
    : m_half(std::max(half, 0.0)), m_side(std::max(2 * half, 1e-9)) {}

int64_t PlacemarkGrid::Square(double degrees) const {
    // Rounds down, not towards zero: with a side of 1, -0.3 belongs to square -1. Truncation would
    // put it in square 0 and make that square twice as wide.
    return static_cast<int64_t>(std::floor(degrees / m_side));
}

uint64_t PlacemarkGrid::Key(int64_t column, int64_t row) {
    return static_cast<uint64_t>(column) * 0x9E3779B97F4A7C15ULL ^ static_cast<uint64_t>(row);
}

void PlacemarkGrid::Add(wivPOI_C* poi) {
    // The square is chosen once, so a placemark moved afterwards stays filed under its old
    // position.
    m_squares[Key(Square(poi->fRealLong), Square(poi->fRealLati))].push_back(poi);
}

std::vector<wivPOI_C*> PlacemarkGrid::Within(double longitude, double latitude) const {
    const double west = longitude - m_half, east = longitude + m_half;
    const double south = latitude - m_half, north = latitude + m_half;
    std::vector<wivPOI_C*> found;
    // With half 0.5 and longitude 10.2 the box runs from 9.7 to 10.7, so columns 9 and 10 are
    // visited.
    for (int64_t column = Square(west); column <= Square(east); ++column) {
        for (int64_t row = Square(south); row <= Square(north); ++row) {
            auto square = m_squares.find(Key(column, row));
            if (square == m_squares.end()) continue;
            for (wivPOI_C* poi : square->second) {
                if (west <= poi->fRealLong && poi->fRealLong <= east && south <= poi->fRealLati &&
                    poi->fRealLati <= north) {
                    found.push_back(poi);
                }
            }
        }
    }
    // Squares that share a key hold the same placemark once each; the order is the store's.
    std::sort(found.begin(), found.end(),
              [](const wivPOI_C* a, const wivPOI_C* b) { return a->m_id < b->m_id; });
    // unique drops only neighbouring repeats, so the sort has to come first.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}
