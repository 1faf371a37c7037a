/*
 * Checks the geographic helpers on small inputs with known answers: great-circle distance and
 * bearing, positions, boxes, pixel rectangles and packed colours. Geographic coordinates go in as
 * longitude first, then latitude, in degrees. A fresh position holds -5000 in its fields and
 * counts as invalid, and several tests start from such unset values to see functions answer 0 or
 * false instead of computing. Boxes and rectangles are filled by the Set functions or grown by the
 * Extend functions, whose bool result tells whether anything changed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "store/values/colour_word.h"
#include "store/values/geo_box.h"
#include "store/values/geo_pixel.h"
#include "store/values/geo_pos.h"

namespace {

struct DistanceCase {
    const char* what;
    double lon1, lat1, lon2, lat2;
    double km;
};

TEST(GeoDistance, TableOfCases) {
    // One degree of arc comes to 111.18957696 km. Two rows write that figure out instead of using
    // the product, so they still pin the result if this line is edited.
    const double kmPerDegree = 60 * 1.1515 * 1.609344;
    const DistanceCase cases[] = {
        {"same point", 12.5, 48.1, 12.5, 48.1, 0.0},
        {"one degree along a meridian", 7.0, 10.0, 7.0, 11.0, 111.18957696},
        {"one degree along the equator", 0.0, 0.0, 1.0, 0.0, 111.18957696},
        {"quarter of the globe", 0.0, 0.0, 90.0, 0.0, 90 * kmPerDegree},
        {"pole to pole", 0.0, 90.0, 0.0, -90.0, 180 * kmPerDegree},
        {"across the date line", 179.5, 0.0, -179.5, 0.0, kmPerDegree},
        // The cosine of two points this close rounds above 1: the clamp keeps acos defined.
        {"a hair apart", 10.0, 45.0, 10.0 + 1e-12, 45.0, 0.0},
    };
    for (const auto& c : cases) {
        double d = GeoDistanceKm(c.lon1, c.lat1, c.lon2, c.lat2);
        // A NaN would fail the tolerance check below as well; testing for it first makes the cause
        // plain in the output.
        EXPECT_FALSE(std::isnan(d)) << c.what;
        EXPECT_NEAR(d, c.km, 1e-6) << c.what;
    }
    EXPECT_EQ(GeoDistanceKm(12.5, 48.1, 12.5, 48.1), 0.0);
}

TEST(GeoDistance, PositionsNeedBothValid) {
    wivGeoPos a, b;
    wivGeoPos_Set(a, 7.0, 10.0, 100.0);
    // Zero is the answer for an unset position as well as for two equal points, so a caller who
    // must tell them apart has to check validity first.
    EXPECT_EQ(wivGeoPos_DistanceKm(a, b), 0.0);  // b still has no value
    EXPECT_EQ(wivGeoPos_DistanceKm(b, a), 0.0);
    wivGeoPos_Set(b, 7.0, 11.0, -4000.0);  // altitude plays no part
    EXPECT_NEAR(wivGeoPos_DistanceKm(a, b), 111.18957696, 1e-6);
}

// Bearings run clockwise from north and stay in the range from 0 up to but not including 360, so
// due west is 270 and not -90. Two equal points have no direction and give 0. From (0, 0) to (1,
// 1) the start of the great circle is atan(cos 1°), about 44.9956, slightly less than 45.
TEST(GeoBearing, TableOfCases) {
    struct {
        double lon1, lat1, lon2, lat2, deg;
    } cases[] = {
        {0, 0, 0, 1, 0}, {0, 0, 1, 0, 90},          {0, 0, 0, -1, 180},    {0, 0, -1, 0, 270},
        {5, 5, 5, 5, 0}, {0, 0, 1, 1, 44.99563645}, {10, 50, 10, 40, 180},
    };
    for (const auto& c : cases) {
        double b = GeoBearing(c.lon1, c.lat1, c.lon2, c.lat2);
        EXPECT_NEAR(b, c.deg, 1e-6) << c.lon1 << "," << c.lat1 << " -> " << c.lon2 << "," << c.lat2;
        EXPECT_GE(b, 0.0);
        EXPECT_LT(b, 360.0);
    }
}

TEST(GeoPos, ValidityAndConstants) {
    wivGeoPos p;
    EXPECT_EQ(p.lon, -5000.0);
    EXPECT_EQ(p.lat, -5000.0);
    EXPECT_EQ(p.alt, -5000.0);
    EXPECT_FALSE(wivGeoPos_IsValid(p));
    // The limits themselves are valid, and a ten-millionth of a degree beyond them is not. The
    // marker -5000 fails through the same range check, even beside a good latitude.
    struct {
        double lon, lat;
        bool valid;
    } cases[] = {{180, -90, true},        {-180, 90, true}, {180.0000001, 0, false},
                 {0, -90.0000001, false}, {0, 0, true},     {-5000, 10, false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsValidLonLat(c.lon, c.lat), c.valid) << c.lon << "," << c.lat;
    wivGeoPos_Set(p, 1, 2, 3);
    wivGeoPos_InitInvalid(p);
    EXPECT_EQ(p.lon, -5000.0);
    EXPECT_DOUBLE_EQ(DegToRad(180), 3.141592653589793);
    EXPECT_DOUBLE_EQ(RadToDeg(3.141592653589793), 180.0);
}

TEST(GeoBox, ValidityContainsAndIntersects) {
    wivGeoBox empty;
    EXPECT_FALSE(wivGeoBox_IsValid(empty));
    EXPECT_FALSE(wivGeoBox_Contains(empty, 0, 0, false));

    wivGeoBox b;
    wivGeoBox_SetRect(b, 10, 20, 0, 0);  // corners given in any order
    EXPECT_TRUE(wivGeoBox_IsValid(b));
    EXPECT_EQ(wivGeoBox_GetLowerLeft(b).lon, 0);
    EXPECT_EQ(wivGeoBox_GetLowerLeft(b).lat, 0);
    EXPECT_EQ(wivGeoBox_GetUpperLeft(b).lat, 20);
    EXPECT_EQ(wivGeoBox_GetUpperRight(b).lon, 10);
    EXPECT_EQ(wivGeoBox_GetLowerRight(b).lat, 0);
    EXPECT_EQ(wivGeoBox_GetMin(b).alt, -5000.0);  // altitudes untouched

    struct {
        double lon, lat;
        bool rect, quad;
    } cases[] = {
        {5, 10, true, true},     {0, 10, true, false},  // even-odd: the west edge counts twice
        {5, 0, true, false},     {5, 20, true, true},   // bottom edge outside as a quad
        {10.1, 5, false, false}, {-0.1, 5, false, false}, {5, 20.1, false, false},
    };
    for (const auto& c : cases) {
        // The last argument picks the test: false compares with the extent, edges included, while
        // true runs the even-odd rule over the four corners, where points on an edge may fall
        // either way.
        EXPECT_EQ(wivGeoBox_Contains(b, c.lon, c.lat, false), c.rect) << c.lon << "," << c.lat;
        EXPECT_EQ(wivGeoBox_Contains(b, c.lon, c.lat, true), c.quad) << c.lon << "," << c.lat;
    }

    // A tilted quadrilateral (a calibrated map): its extent contains points the quad does not.
    wivGeoBox q;
    // Corners go in as lower left, upper left, upper right, lower right. At latitude 8 the slanted
    // west side lies at longitude 1.6, so 0.5 is inside the extent but outside the quad; at
    // latitude 5 the sides lie at 1 and 11, so 6 is inside both.
    wivGeoBox_SetQuad(q, {{0, 0, 0}, {2, 10, 0}, {12, 10, 0}, {10, 0, 0}});
    EXPECT_EQ(wivGeoBox_GetMin(q).lon, 0);
    EXPECT_EQ(wivGeoBox_GetMax(q).lon, 12);
    EXPECT_TRUE(wivGeoBox_Contains(q, 0.5, 8, false));
    EXPECT_FALSE(wivGeoBox_Contains(q, 0.5, 8, true));
    EXPECT_TRUE(wivGeoBox_Contains(q, 6, 5, true));

    wivGeoBox other, touching, flat;
    wivGeoBox_SetRect(other, 5, 5, 30, 30);
    wivGeoBox_SetRect(touching, 10, 20, 11, 21);
    wivGeoBox_SetRect(flat, 1, 5, 9, 5);  // all on one parallel
    EXPECT_TRUE(wivGeoBox_Intersects(b, other));
    // The two boxes share only the corner (10, 20), and that is enough.
    EXPECT_TRUE(wivGeoBox_Intersects(b, touching));
    EXPECT_FALSE(wivGeoBox_IsValid(flat));
    // The line from longitude 1 to 9 at latitude 5 runs right through b, but a box without height
    // is invalid and so intersects nothing here.
    EXPECT_FALSE(wivGeoBox_Intersects(b, flat));
    EXPECT_FALSE(wivGeoBox_Intersects(b, empty));
}

TEST(GeoBox, Extend) {
    wivGeoBox b;
    EXPECT_TRUE(wivGeoBox_ExtendByPoint(b, 3, 4));
    EXPECT_FALSE(wivGeoBox_IsValid(b));  // a single point has no extent
    for (const auto& c : b.corner) EXPECT_EQ(c.lon, 3);
    EXPECT_FALSE(wivGeoBox_ExtendByPoint(b, 3, 4));
    // The new point lowers the minimum longitude to 1 and raises the maximum latitude to 6, and
    // the corners must follow: the box is now longitude 1 to 3, latitude 4 to 6.
    EXPECT_TRUE(wivGeoBox_ExtendByPoint(b, 1, 6));
    EXPECT_TRUE(wivGeoBox_IsValid(b));
    EXPECT_EQ(b.min.lon, 1);
    EXPECT_EQ(b.max.lat, 6);
    EXPECT_EQ(wivGeoBox_GetLowerLeft(b).lon, 1);
    EXPECT_EQ(wivGeoBox_GetLowerLeft(b).lat, 4);
    EXPECT_EQ(wivGeoBox_GetUpperLeft(b).lat, 6);
    EXPECT_EQ(wivGeoBox_GetUpperRight(b).lon, 3);
    EXPECT_FALSE(wivGeoBox_ExtendByPoint(b, 2, 5));  // inside

    wivGeoBox single, flat, big;
    wivGeoBox_ExtendByPoint(single, 50, 50);
    wivGeoBox_SetRect(flat, -10, 5, 20, 5);
    // A box without extent is ignored when merged, unlike a single point given to
    // wivGeoBox_ExtendByPoint, so the maximum longitude stays 3 although both boxes reach beyond
    // it.
    EXPECT_FALSE(wivGeoBox_ExtendByBox(b, single));
    EXPECT_FALSE(wivGeoBox_ExtendByBox(b, flat));
    EXPECT_EQ(b.max.lon, 3);
    wivGeoBox_SetRect(big, -1, -1, 10, 2);
    EXPECT_TRUE(wivGeoBox_ExtendByBox(b, big));
    EXPECT_EQ(b.min.lon, -1);
    EXPECT_EQ(b.min.lat, -1);
    EXPECT_EQ(b.max.lon, 10);
    EXPECT_EQ(b.max.lat, 6);

    // Only max known: the first point beyond max moves the old max into min.
    wivGeoBox half;
    // Longitude and latitude are handled apart. Longitude 7 exceeds 5, so 5 drops to the minimum
    // and 7 becomes the maximum; latitude 2 lies below 5, so it becomes the minimum and the
    // maximum stays.
    half.max.lon = 5;
    half.max.lat = 5;
    EXPECT_TRUE(wivGeoBox_ExtendByPoint(half, 7, 2));
    EXPECT_EQ(half.min.lon, 5);
    EXPECT_EQ(half.max.lon, 7);
    EXPECT_EQ(half.min.lat, 2);
    EXPECT_EQ(half.max.lat, 5);
    EXPECT_EQ(wivGeoBox_GetUpperLeft(half).lon, 5);
    EXPECT_EQ(wivGeoBox_GetUpperLeft(half).lat, 5);
}

TEST(PixelRect, Operations) {
    PixelRect r = PixelRect_SetFromInts(10, 0, 0, 10);
    EXPECT_EQ(r.min.x, 0);
    EXPECT_EQ(r.max.y, 10);
    EXPECT_TRUE(PixelRect_IsValid(r));
    EXPECT_TRUE(PixelRect_Contains(r, 0, 10));
    EXPECT_FALSE(PixelRect_Contains(r, 11, 5));
    EXPECT_FALSE(PixelRect_IsValid(PixelRect_SetFromInts(3, 0, 3, 9)));
    EXPECT_TRUE(PixelRect_Intersects(r, PixelRect_SetFromInts(10, 10, 20, 20)));
    EXPECT_FALSE(PixelRect_Intersects(r, PixelRect_SetFromInts(11, 0, 20, 20)));
    EXPECT_FALSE(PixelRect_Intersects(r, PixelRect_SetFromInts(5, 5, 5, 8)));

    PixelRect e;
    EXPECT_FALSE(wivPoint_IsSet(e.max));
    EXPECT_TRUE(PixelRect_ExtendByPoint(e, 4, 4));
    EXPECT_FALSE(PixelRect_ExtendByPoint(e, 4, 4));
    EXPECT_TRUE(PixelRect_ExtendByPoint(e, 2, 9));
    EXPECT_EQ(e.min.x, 2);
    EXPECT_EQ(e.max.y, 9);
    // This rectangle has no width, so it is skipped and e keeps its bounds.
    EXPECT_FALSE(PixelRect_ExtendByRect(e, PixelRect_SetFromInts(100, 0, 100, 50)));
    EXPECT_TRUE(PixelRect_ExtendByRect(e, PixelRect_SetFromInts(0, 0, 1, 1)));
    EXPECT_EQ(e.min.y, 0);
    wivPoint p;
    // A y of -1 leaves the point unset although x is usable.
    wivPoint_Set(p, 5, -1);
    EXPECT_FALSE(wivPoint_IsSet(p));
}

TEST(ColourWord, PackUnpackAndPalette) {
    // Red sits in the lowest byte and alpha in the highest, so the arguments 1, 2, 3, 4 read
    // backwards in the hexadecimal word.
    EXPECT_EQ(wivColor_Pack(1, 2, 3, 4), 0x04030201u);
    EXPECT_EQ(wivColor_Pack(257, -1, 0, 255), 0xFF00FF01u);  // components modulo 256
    uint8_t r, g, b, a;
    // Unpacking does not round-trip: packing these results again gives 0xFF203040, since alpha
    // comes back as 255.
    wivColor_Unpack(0x10203040u, &r, &g, &b, &a);
    EXPECT_EQ(r, 0x40);
    EXPECT_EQ(g, 0x30);
    EXPECT_EQ(b, 0x20);
    EXPECT_EQ(a, 255);  // stored alpha 0x10 is not shown
    GetLinePaletteColor(13, &r, &g, &b, &a);
    EXPECT_EQ(r, 170);
    EXPECT_EQ(g, 85);
    EXPECT_EQ(b, 255);
    EXPECT_EQ(a, 255);
    EXPECT_EQ(wivColor_ForTrack(0), wivColor_Pack(85, 0, 255, 255));
    EXPECT_EQ(wivColor_ForTrack(19), wivColor_Pack(0, 85, 127, 255));
}

}  // namespace
