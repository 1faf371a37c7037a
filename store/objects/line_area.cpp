/*
 * Feeds the positioned waypoints of a line, met in one walk along its chain, to a geodesic polygon
 * and returns the size of what they enclose.
 */
#include "store/objects/line_area.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/PolygonArea.hpp>

#include <cmath>

#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/records/object_records.h"

double ComputeLineArea(const wivLine_C* line) {
    if (!line) return 0;
    GeographicLib::PolygonArea polygon(GeographicLib::Geodesic::WGS84(), false);
    unsigned points = 0;
    wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line);
    const uint32_t limit = wp ? wivWayPoint_ChainLimit(wp) : 0;
    for (uint32_t step = 0; wp && step < limit; ++step, wp = wivWayPoint_GetNext(wp, -1)) {
        if (!wivWayPoint_HasPosition(wp)) continue;
        polygon.AddPoint(wp->fLatitude, wp->fLongitude);
        ++points;
    }
    if (points < 3) return 0;
    double perimeter = 0, area = 0;
    // The signed result is negative for a clockwise ring instead of the rest of the globe's area,
    // so -1500.4 comes back as 1500.
    polygon.Compute(false, true, perimeter, area);
    return std::round(std::fabs(area));
}
