#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "store/values/china_grid.h"

namespace {

struct TableRow {
    int latCell, lonCell;
    double latOffset, lonOffset;
};

// Rows known from the map, with the first and the last record of the table.
const TableRow kKnownRows[] = {
    {393, 736, -0.000042, 0.003052},  {399, 1164, 0.001399, 0.006239},
    {312, 1215, -0.002014, 0.004442}, {226, 1141, -0.002669, 0.005128},
    {300, 1000, -0.002736, 0.001212}, {478, 1347, 0.002501, 0.007505},
};

wivGeoPos At(double lat, double lon, double alt = 12.5) {
    wivGeoPos p;
    wivGeoPos_Set(p, lon, lat, alt);
    return p;
}

TEST(ChinaGrid, TableLayoutOrderAndBounds) {
    size_t count = 0;
    const ChinaOffsetRecord* table = ChinaGrid_GetTable(&count);
    ASSERT_EQ(count, 95605u);
    EXPECT_EQ(table[0].latCell, 393);
    EXPECT_EQ(table[0].lonCell, 736);
    EXPECT_EQ(table[count - 1].latCell, 478);
    EXPECT_EQ(table[count - 1].lonCell, 1347);
    double latMin = 1, latMax = -1, lonMin = 1, lonMax = -1;
    for (size_t i = 0; i < count; ++i) {
        const ChinaOffsetRecord& r = table[i];
        ASSERT_TRUE(r.latCell >= 182 && r.latCell <= 535) << i;
        ASSERT_TRUE(r.lonCell >= 736 && r.lonCell <= 1347) << i;
        if (i > 0) {
            // Strictly ascending by longitude cell, then latitude cell: each cell once.
            ASSERT_LT(std::make_pair(table[i - 1].lonCell, table[i - 1].latCell),
                      std::make_pair(r.lonCell, r.latCell))
                << i;
        }
        latMin = std::min(latMin, r.latOffset);
        latMax = std::max(latMax, r.latOffset);
        lonMin = std::min(lonMin, r.lonOffset);
        lonMax = std::max(lonMax, r.lonOffset);
    }
    // The ranges measured over the real table, to within the closed form's few metres.
    EXPECT_NEAR(latMin, -0.003854, 1e-5);
    EXPECT_NEAR(latMax, 0.002822, 1e-5);
    EXPECT_NEAR(lonMin, 0.000080, 1e-5);
    EXPECT_NEAR(lonMax, 0.008551, 1e-5);
}

TEST(ChinaGrid, KnownRowsAndTheClosedForm) {
    size_t count = 0;
    const ChinaOffsetRecord* table = ChinaGrid_GetTable(&count);
    for (const TableRow& row : kKnownRows) {
        const ChinaOffsetRecord* r = ChinaGrid_Lookup(row.latCell / 10.0, row.lonCell / 10.0);
        ASSERT_NE(r, nullptr) << row.latCell << "," << row.lonCell;
        EXPECT_EQ(r->latCell, row.latCell);
        EXPECT_EQ(r->lonCell, row.lonCell);
        EXPECT_EQ(r->latOffset, row.latOffset);
        EXPECT_EQ(r->lonOffset, row.lonOffset);
        // The closed form puts these cells within 3e-5 degrees (about 3 m) of the measured
        // offsets; the six decimals printed for them are measurements, not the formula's.
        double latOffset = 0, lonOffset = 0;
        ChinaGrid_ComputeOffset(row.latCell, row.lonCell, &latOffset, &lonOffset);
        EXPECT_NEAR(latOffset, row.latOffset, 3e-5) << row.latCell << "," << row.lonCell;
        EXPECT_NEAR(lonOffset, row.lonOffset, 3e-5) << row.latCell << "," << row.lonCell;
    }
    // Every other record is the closed form at the cell's centre.
    size_t computed = 0;
    for (size_t i = 0; i < count; ++i) {
        const bool known = std::any_of(std::begin(kKnownRows), std::end(kKnownRows), [&](auto& k) {
            return k.latCell == table[i].latCell && k.lonCell == table[i].lonCell;
        });
        if (known) continue;
        double latOffset = 0, lonOffset = 0;
        ChinaGrid_ComputeOffset(table[i].latCell, table[i].lonCell, &latOffset, &lonOffset);
        ASSERT_EQ(table[i].latOffset, latOffset) << i;
        ASSERT_EQ(table[i].lonOffset, lonOffset) << i;
        ++computed;
    }
    EXPECT_EQ(computed, count - 6);
}

TEST(ChinaGrid, EveryRecordIsReachable) {
    size_t count = 0;
    const ChinaOffsetRecord* table = ChinaGrid_GetTable(&count);
    for (size_t i = 0; i < count; ++i) {
        ASSERT_EQ(ChinaGrid_Lookup(table[i].latCell / 10.0, table[i].lonCell / 10.0), &table[i]);
    }
}

TEST(ChinaGrid, LookupCases) {
    const struct {
        double lat, lon;
        int latCell, lonCell;  // 0: no record
    } cases[] = {
        {39.94, 116.44, 399, 1164},  {39.95, 116.44, 400, 1164}, {39.9499, 116.44, 399, 1164},
        {18.16, 109.6, 182, 1096},   {18.14, 109.6, 0, 0},       {48.0, 134.75, 0, 0},
        {47.8, 134.7499, 478, 1347}, {53.54, 123.5, 535, 1235},  {31.2, 121.5, 312, 1215},
        {30.0, 125.0, 0, 0},  // East China Sea
        {35.0, 80.0, 350, 800},      {-39.94, -116.44, 0, 0},    {NAN, 116.44, 0, 0},
        {39.94, INFINITY, 0, 0},     {1e300, 1e300, 0, 0},
    };
    for (const auto& c : cases) {
        const ChinaOffsetRecord* r = ChinaGrid_Lookup(c.lat, c.lon);
        if (c.latCell == 0) {
            EXPECT_EQ(r, nullptr) << c.lat << "," << c.lon;
            EXPECT_FALSE(ChinaGrid_Contains(At(c.lat, c.lon)));
            continue;
        }
        ASSERT_NE(r, nullptr) << c.lat << "," << c.lon;
        EXPECT_EQ(r->latCell, c.latCell) << c.lat;
        EXPECT_EQ(r->lonCell, c.lonCell) << c.lon;
        EXPECT_TRUE(ChinaGrid_Contains(At(c.lat, c.lon)));
    }
}

TEST(ChinaGrid, ApplyAndRemoveTheOffset) {
    const wivGeoPos moved = ChinaGrid_ApplyOffset(At(39.94, 116.44));
    EXPECT_NEAR(moved.lat, 39.941399, 1e-12);
    EXPECT_NEAR(moved.lon, 116.446239, 1e-12);
    EXPECT_EQ(moved.alt, 12.5);
    const wivGeoPos back = ChinaGrid_RemoveOffset(moved);
    EXPECT_NEAR(back.lat, 39.94, 1e-12);
    EXPECT_NEAR(back.lon, 116.44, 1e-12);
    EXPECT_EQ(back.alt, 12.5);

    // Outside the grid or in a cell without a record, both directions leave the position be.
    for (const wivGeoPos& p : {At(18.14, 110.0), At(48.0, 134.75), At(30.0, 125.0),
                               At(kGeoNoValue, kGeoNoValue, kGeoNoValue)}) {
        for (const wivGeoPos& q : {ChinaGrid_ApplyOffset(p), ChinaGrid_RemoveOffset(p)}) {
            EXPECT_EQ(q.lat, p.lat);
            EXPECT_EQ(q.lon, p.lon);
            EXPECT_EQ(q.alt, p.alt);
        }
    }

    // Near a cell border the moved position falls into the next cell, whose offset differs, so
    // taking the offset off does not quite give the first position back.
    const wivGeoPos nearBorder = At(39.949, 116.44);
    const wivGeoPos across = ChinaGrid_ApplyOffset(nearBorder);
    ASSERT_EQ(ChinaGrid_Lookup(across.lat, across.lon)->latCell, 400);
    const wivGeoPos returned = ChinaGrid_RemoveOffset(across);
    EXPECT_GT(std::fabs(returned.lat - nearBorder.lat), 1e-6);
}

}  // namespace
