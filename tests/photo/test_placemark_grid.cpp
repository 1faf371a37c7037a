#include <gtest/gtest.h>

#include <vector>

#include "photo/placemark_grid.h"
#include "store/records/object_records.h"

namespace {

wivPOI_C At(uint32_t id, double longitude, double latitude) {
    wivPOI_C poi{};
    poi.m_id = id;
    poi.fRealLong = longitude;
    poi.fRealLati = latitude;
    return poi;
}

std::vector<uint32_t> Ids(const std::vector<wivPOI_C*>& found) {
    std::vector<uint32_t> ids;
    for (const wivPOI_C* poi : found) ids.push_back(poi->m_id);
    return ids;
}

// Placemarks on the box's edges and corners count, those just beyond do not, wherever the
// squares' borders fall; the result is in id order, not in the order they were added.
TEST(PlacemarkGrid, FindsTheBoxWithItsEdgesInIdOrder) {
    wivPOI_C pois[] = {At(7, 10.125, 47.0),  At(3, 9.875, 47.125), At(5, 10.0, 47.0),
                       At(2, 10.1251, 47.0), At(9, -10.0, -47.0),  At(4, 9.875, 46.8749),
                       At(8, 10.0, 46.875)};
    for (const double center : {0.0, 0.1, 0.125, 0.3}) {
        PlacemarkGrid grid(0.125);
        for (wivPOI_C& poi : pois) {
            poi.fRealLong += center;
            grid.Add(&poi);
        }
        EXPECT_EQ(Ids(grid.Within(10.0 + center, 47.0)), (std::vector<uint32_t>{3, 5, 7, 8}))
            << "shifted by " << center;
        for (wivPOI_C& poi : pois) poi.fRealLong -= center;
    }
    // No distance: only a placemark at the very position.
    PlacemarkGrid exact(0.0);
    for (wivPOI_C& poi : pois) exact.Add(&poi);
    EXPECT_EQ(Ids(exact.Within(-10.0, -47.0)), (std::vector<uint32_t>{9}));
    EXPECT_EQ(Ids(exact.Within(-10.0, -47.0001)), (std::vector<uint32_t>{}));
}

// Many placemarks in squares far apart: each look-up still gives exactly those in its box.
TEST(PlacemarkGrid, SquaresFarApartStaySeparate) {
    std::vector<wivPOI_C> pois;
    for (uint32_t i = 0; i < 2000; ++i) {
        pois.push_back(At(i + 1, -170.0 + i * 0.17, 80.0 - i * 0.08));
    }
    PlacemarkGrid grid(0.0005);
    for (wivPOI_C& poi : pois) grid.Add(&poi);
    for (uint32_t i = 0; i < 2000; i += 97) {
        EXPECT_EQ(Ids(grid.Within(pois[i].fRealLong, pois[i].fRealLati)),
                  (std::vector<uint32_t>{i + 1}));
    }
}

}  // namespace
