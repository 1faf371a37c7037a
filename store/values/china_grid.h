// Offsets between GPS positions and where the China map server draws them: one offset per cell
// of 0.1 by 0.1 degree, added to move a GPS position onto that map and subtracted to bring a
// position picked on the map back to GPS.
#pragma once

#include <cstddef>
#include <cstdint>

#include "store/values/geo_pos.h"

// One cell's offset; cells are the coordinate times 10, rounded.
struct ChinaOffsetRecord {
    int32_t latCell;
    int32_t lonCell;
    double latOffset;  // degrees to add to the latitude
    double lonOffset;  // degrees to add to the longitude
};
static_assert(sizeof(ChinaOffsetRecord) == 24, "records are 24 bytes");

constexpr int kChinaGridLatCellFirst = 182;
constexpr int kChinaGridLatCellLast = 535;
constexpr int kChinaGridLonCellFirst = 736;
constexpr int kChinaGridLonCellLast = 1347;
constexpr int kChinaGridRows = kChinaGridLatCellLast - kChinaGridLatCellFirst + 1;     // 354
constexpr int kChinaGridColumns = kChinaGridLonCellLast - kChinaGridLonCellFirst + 1;  // 612

// The offset table, sorted by longitude cell, then latitude cell; made on first use and constant
// from then on.
const ChinaOffsetRecord* ChinaGrid_GetTable(size_t* count);

// The offset of a cell by the closed-form approximation the table is made from.
void ChinaGrid_ComputeOffset(int latCell, int lonCell, double* latOffset, double* lonOffset);

// Fills the lookup grid from the table and marks it built; lookups build it on first use.
void ChinaGrid_Build();
// The record of the cell holding the position, or null outside the grid or where no cell is.
const ChinaOffsetRecord* ChinaGrid_Lookup(double lat, double lon);
bool ChinaGrid_Contains(const wivGeoPos& pos);
// The position moved by its cell's offset (added or taken off); unchanged without a record.
wivGeoPos ChinaGrid_ApplyOffset(const wivGeoPos& pos);
wivGeoPos ChinaGrid_RemoveOffset(const wivGeoPos& pos);
