// PlacemarkGrid: the placemarks of a project by squares of longitude and latitude, so that a
// binding run over thousands of photos finds the placemarks near each one without going
// through every placemark of the project.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

struct wivPOI_C;

class PlacemarkGrid {
  public:
    // Look-ups in boxes that reach half (degrees) from their middle in each direction; the
    // squares are twice that wide, so that a box spans at most two of them each way.
    explicit PlacemarkGrid(double half);
    void Add(wivPOI_C* poi);
    // The placemarks whose position lies in the box around the position (edges included), in
    // id order as the store lists them.
    std::vector<wivPOI_C*> Within(double longitude, double latitude) const;

  private:
    int64_t Square(double degrees) const;
    // Squares that share a key share an entry; Within sorts them out by position.
    static uint64_t Key(int64_t column, int64_t row);

    double m_half;
    double m_side;
    std::unordered_map<uint64_t, std::vector<wivPOI_C*>> m_squares;
};
