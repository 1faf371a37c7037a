#include "store/objects/line_area.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/PolygonArea.hpp>

#include <cmath>

#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/values/geo_pos.h"

double ComputeLineArea(const wivLine_C* line) {
    if (!line) return 0;
    GeographicLib::PolygonArea polygon(GeographicLib::Geodesic::WGS84(), false);
    unsigned points = 0;
    wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line);
    const uint32_t limit = wp ? wivWayPoint_ChainLimit(wp) : 0;
    for (uint32_t step = 0; wp && step < limit; ++step, wp = wivWayPoint_GetNext(wp, -1)) {
        const wivGeoPos pos = wivWayPoint_GetGeoPos(wp);
        if (!std::isfinite(pos.lat) || !std::isfinite(pos.lon) || std::fabs(pos.lat) > 90 ||
            std::fabs(pos.lon) > 180)
            continue;
        polygon.AddPoint(pos.lat, pos.lon);
        ++points;
    }
    if (points < 3) return 0;
    double perimeter = 0, area = 0;
    polygon.Compute(false, true, perimeter, area);
    return std::round(std::fabs(area));
}
