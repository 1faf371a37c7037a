/*
 * Builds a route line step by step in a project database. The constructor finds or creates the two
 * types and makes the line; AddPoint and TiePlace then append to it, each handing the last
 * waypoint or view point to the next creation call so that the order is kept. Finish styles the
 * line by its number of waypoints, and WriteFigures measures it, so both belong after the last
 * waypoint. Without a line, the building methods do nothing or report failure.
 */
#include "store/projects/route_builder.h"

#include <cstdio>
#include <string>

#include "store/objects/field_value.h"
#include "store/objects/line.h"
#include "store/objects/line_area.h"
#include "store/objects/poi.h"
#include "store/objects/view_point.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "store/records/object_kinds.h"
#include "store/values/colour_word.h"

namespace {

constexpr int kRouteWidth = 5;

// Text beyond 63 characters is cut. The bytes are widened one by one, which suits the ASCII that
// number formats give: 12.5 with "%f" becomes "12.500000".
std::u16string Printed(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

}  // namespace

GpxRouteBuilder::GpxRouteBuilder(wivProjectDB* db, const char16_t* name) : m_db(db) {
    if (!db) return;
    m_placeType = FindOrCreateTypeIn(db, kKindPOI, kTypeGpxRoutePOI);
    // The line needs its type, so without one m_line stays null, which the other methods test for.
    m_routeType = FindOrCreateTypeIn(db, kKindPOI, kTypeGpxRoute);
    if (m_routeType) m_line = wivLine_Create(db, name, m_routeType, nullptr, nullptr);
}

wivWayPoint_C* GpxRouteBuilder::AddPoint(const wivGeoPos& pos) {
    if (!m_line) return nullptr;
    wivNewWayPoint made(m_line, wivPoint{}, pos);
    // Orders run from 0: the third waypoint gets 2. A failed creation changes neither the count
    // nor m_lastPoint, so the next attempt takes the same order after the same predecessor.
    made.order = m_points;
    wivWayPoint_C* wp = wivWayPoint_Create(m_db, made, m_lastPoint);
    if (!wp) return nullptr;
    m_lastPoint = wp;
    ++m_points;
    return wp;
}

bool GpxRouteBuilder::TiePlace(wivWayPoint_C* wp, const wivPOI_C* poi, const char16_t* vpName) {
    if (!m_line || !wp) return false;
    wivViewPoint_C* vp =
        wivVP_Create(m_db->GetStore(), vpName, m_placeType, m_line, poi, wp, m_lastVP);
    if (!vp) return false;
    // Moved on only after success, so a failed tie leaves no gap in the chain of view points.
    m_lastVP = vp;
    return true;
}

bool GpxRouteBuilder::AddPlace(const wivGeoPos& pos, const wivPOI_C* poi, const char16_t* vpName) {
    // When only the tie fails, the result is false but the waypoint stays in the route and is
    // counted.
    wivWayPoint_C* wp = AddPoint(pos);
    return wp && TiePlace(wp, poi, vpName);
}

void GpxRouteBuilder::Finish() {
    if (!m_line || m_points == 0) return;
    wivVStyle_C* style = wivObj_EnsureOwnVStyle(m_db->GetStore(), m_line);
    uint8_t red = 0, green = 0, blue = 0, alpha = 0;
    // The count is at least 1 here, so the index never goes negative; 3 waypoints ask for entry 2.
    GetLinePaletteColor(m_points - 1, &red, &green, &blue, &alpha);
    wivVStyle_SetColor(style, red, green, blue, alpha);
    wivVStyle_SetWidth(style, kRouteWidth);
    wivObj_SetField(style, &wivVStyle_C::fVSPattern, 0, true);
    wivLine_ComputeLevels(m_line);
}

void GpxRouteBuilder::WriteFigures(const std::tm& now) {
    wivLine_C* line = m_line;
    if (!line) return;
    wivType_C* type = m_routeType;
    // Without a start or end view point the matching field is left unwritten.
    if (wivViewPoint_C* start = wivLine_GetStartVP(line))
        wivLine_SetFieldText(type, line, kRouteBName, wivObj_GetName(start));
    if (wivViewPoint_C* end = wivLine_GetEndVP(line))
        wivLine_SetFieldText(type, line, kRouteEName, wivObj_GetName(end));
    const double length = wivLine_GetLength(line, true);
    wivLine_SetFieldText(type, line, kRouteDist, Printed("%f", length).c_str());
    double perimeter = length;
    // With two waypoints the closing leg would only retrace the single leg, so the perimeter stays
    // the length. With legs of 3 and 4 km and 5 km back to the start, the length is 7 and the
    // perimeter 12.
    if (wivLine_CountWayPoints(line) > 2) {
        perimeter +=
            wivWayPoint_DistanceKm(wivLine_GetLastWayPoint(line), wivLine_GetFirstWayPoint(line));
    }
    wivLine_SetFieldText(type, line, kRouteCircum, Printed("%f", perimeter).c_str());
    wivLine_SetFieldText(type, line, kRouteArea, Printed("%f", ComputeLineArea(line)).c_str());
    char stamp[96];
    // tm counts years from 1900 and months from 0, so tm_year 124 and tm_mon 2 print as 2024/3.
    // Nothing is padded: seven minutes print as 7.
    std::snprintf(stamp, sizeof stamp, "%d/%d/%d %d:%d:%d", now.tm_year + 1900, now.tm_mon + 1,
                  now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
    const std::u16string time(stamp, stamp + std::char_traits<char>::length(stamp));
    wivLine_SetFieldText(type, line, kRouteCreate, time.c_str());
    wivLine_SetFieldText(type, line, kRouteModified, time.c_str());
}
