#include "store/values/china_grid.h"

#include <cmath>
#include <vector>

namespace {

struct CellRun {
    int16_t lonCell;
    int16_t firstLatCell;
    int16_t lastLatCell;
};

// The cells that carry an offset: the 95,605 whose squares lie most on land of China (about half
// or more of the square), as runs of latitude cells, generated from public-domain country
// outlines by scripts/make_china_grid_cells.js.
const CellRun kCellRuns[] = {
#include "store/values/china_grid_cells.inc"
};

// Offsets surveyed on the map itself; they differ from the closed form by up to 3e-5 degrees
// (a few metres) and are kept as measured.
const ChinaOffsetRecord kSurveyed[] = {
    {393, 736, -0.000042, 0.003052},  {399, 1164, 0.001399, 0.006239},
    {312, 1215, -0.002014, 0.004442}, {226, 1141, -0.002669, 0.005128},
    {300, 1000, -0.002736, 0.001212}, {478, 1347, 0.002501, 0.007505},
};

// The widely published closed form of the map offset: polynomial and sine terms around
// 105 E, 35 N give metres on the reference ellipsoid (a = 6378245 m, e^2 = 0.006693421622966),
// turned into degrees by the radii of curvature at the latitude.
constexpr double kPi = 3.14159265358979324;
constexpr double kSemiMajorAxis = 6378245.0;
constexpr double kEccentricitySquared = 0.00669342162296594323;

double LatitudeShift(double x, double y) {
    double r =
        -100.0 + 2.0 * x + 3.0 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * std::sqrt(std::fabs(x));
    r += (20.0 * std::sin(6.0 * x * kPi) + 20.0 * std::sin(2.0 * x * kPi)) * 2.0 / 3.0;
    r += (20.0 * std::sin(y * kPi) + 40.0 * std::sin(y / 3.0 * kPi)) * 2.0 / 3.0;
    r += (160.0 * std::sin(y / 12.0 * kPi) + 320.0 * std::sin(y * kPi / 30.0)) * 2.0 / 3.0;
    return r;
}

double LongitudeShift(double x, double y) {
    double r = 300.0 + x + 2.0 * y + 0.1 * x * x + 0.1 * x * y + 0.1 * std::sqrt(std::fabs(x));
    r += (20.0 * std::sin(6.0 * x * kPi) + 20.0 * std::sin(2.0 * x * kPi)) * 2.0 / 3.0;
    r += (20.0 * std::sin(x * kPi) + 40.0 * std::sin(x / 3.0 * kPi)) * 2.0 / 3.0;
    r += (150.0 * std::sin(x / 12.0 * kPi) + 300.0 * std::sin(x / 30.0 * kPi)) * 2.0 / 3.0;
    return r;
}

std::vector<ChinaOffsetRecord> MakeTable() {
    std::vector<ChinaOffsetRecord> table;
    table.reserve(95605);
    for (const CellRun& run : kCellRuns) {
        for (int lat = run.firstLatCell; lat <= run.lastLatCell; ++lat) {
            ChinaOffsetRecord rec{lat, run.lonCell, 0, 0};
            ChinaGrid_ComputeOffset(lat, run.lonCell, &rec.latOffset, &rec.lonOffset);
            for (const ChinaOffsetRecord& s : kSurveyed) {
                if (s.latCell == lat && s.lonCell == run.lonCell) rec = s;
            }
            table.push_back(rec);
        }
    }
    return table;
}

const ChinaOffsetRecord* g_grid[kChinaGridRows * kChinaGridColumns];
bool g_gridBuilt = false;

// x 10, whole part toward zero, plus 1 from a fraction of 0.5 up. Kept in double so that any
// input, NaN included, can be tested against the grid before it becomes an index.
double CellOf(double value) {
    const double scaled = value * 10;
    const double whole = std::trunc(scaled);
    return scaled - whole >= 0.5 ? whole + 1 : whole;
}

}  // namespace

const ChinaOffsetRecord* ChinaGrid_GetTable(size_t* count) {
    static const std::vector<ChinaOffsetRecord> table = MakeTable();
    if (count) *count = table.size();
    return table.data();
}

void ChinaGrid_ComputeOffset(int latCell, int lonCell, double* latOffset, double* lonOffset) {
    const double lat = latCell / 10.0;
    const double lon = lonCell / 10.0;
    const double x = lon - 105.0;
    const double y = lat - 35.0;
    const double radLat = lat / 180.0 * kPi;
    const double s = std::sin(radLat);
    const double w = 1 - kEccentricitySquared * s * s;
    const double sqrtW = std::sqrt(w);
    const double meridianRadius = kSemiMajorAxis * (1 - kEccentricitySquared) / (w * sqrtW);
    const double parallelRadius = kSemiMajorAxis / sqrtW * std::cos(radLat);
    if (latOffset) *latOffset = LatitudeShift(x, y) * 180.0 / (meridianRadius * kPi);
    if (lonOffset) *lonOffset = LongitudeShift(x, y) * 180.0 / (parallelRadius * kPi);
}

void ChinaGrid_Build() {
    for (auto& cell : g_grid) cell = nullptr;
    size_t count = 0;
    const ChinaOffsetRecord* table = ChinaGrid_GetTable(&count);
    for (size_t i = 0; i < count; ++i) {
        const int row = table[i].latCell - kChinaGridLatCellFirst;
        const int column = table[i].lonCell - kChinaGridLonCellFirst;
        if (row >= 0 && row < kChinaGridRows && column >= 0 && column < kChinaGridColumns) {
            g_grid[row * kChinaGridColumns + column] = &table[i];
        }
    }
    g_gridBuilt = true;
}

const ChinaOffsetRecord* ChinaGrid_Lookup(double lat, double lon) {
    if (!g_gridBuilt) ChinaGrid_Build();
    const double row = CellOf(lat) - kChinaGridLatCellFirst;
    const double column = CellOf(lon) - kChinaGridLonCellFirst;
    if (!(row >= 0 && row < kChinaGridRows && column >= 0 && column < kChinaGridColumns)) {
        return nullptr;
    }
    return g_grid[static_cast<int>(row) * kChinaGridColumns + static_cast<int>(column)];
}

bool ChinaGrid_Contains(const wivGeoPos& pos) {
    return ChinaGrid_Lookup(pos.lat, pos.lon) != nullptr;
}

wivGeoPos ChinaGrid_ApplyOffset(const wivGeoPos& pos) {
    const ChinaOffsetRecord* rec = ChinaGrid_Lookup(pos.lat, pos.lon);
    if (!rec) return pos;
    wivGeoPos moved;
    wivGeoPos_Set(moved, pos.lon + rec->lonOffset, pos.lat + rec->latOffset, pos.alt);
    return moved;
}

wivGeoPos ChinaGrid_RemoveOffset(const wivGeoPos& pos) {
    const ChinaOffsetRecord* rec = ChinaGrid_Lookup(pos.lat, pos.lon);
    if (!rec) return pos;
    wivGeoPos moved;
    wivGeoPos_Set(moved, pos.lon - rec->lonOffset, pos.lat - rec->latOffset, pos.alt);
    return moved;
}
