/*
 * Carries out the edits of placemarks and routes made on the map, through the plan model and the
 * store. A property record is filled from an object by the Data functions and written back by the
 * Apply functions; the Add functions make the object first and then fill it from such a record.
 * Line geometry is replaced through ReplaceLinePoints, which works on the active project. A route
 * named in a record passes RouteOfPlan before it reaches a placemark.
 */
#include "planner/plan_map_edits.h"

#include <cmath>

#include "planner/place_mark.h"
#include "planner/plan_project.h"
#include "planner/plan_route.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "store/terrain/terrain_heights.h"
#include "store/values/geo_pos.h"

namespace {

// A placemark belongs with the live routes of its own plan only: a route of another plan, or one
// removed, would leave its stored association pointing at a line that no load gives back to it.
CPlanRoute* RouteOfPlan(CPlanRoute* route, const CPlanProject* plan) {
    return route && route->GetPlan() == plan && route->GetLine() ? route : nullptr;
}

}  // namespace

// --- Placemarks ---------------------------------------------------------------------------------

PlacemarkPropData PlanEdit_PlacemarkData(const CPlaceMark& placeMark) {
    PlacemarkPropData data;
    data.name = placeMark.GetName();
    if (placeMark.GetPOI()) {
        const wivGeoPos pos = wivPOI_GetGeoPos(placeMark.GetPOI());
        data.latitude = pos.lat;
        data.longitude = pos.lon;
    }
    data.description = placeMark.GetDescription();
    data.finderNum = placeMark.GetFinderNum() < 1 ? 0 : placeMark.GetFinderNum();
    data.route = placeMark.GetRoute();
    return data;
}

CPlaceMark* PlanEdit_AddPlacemark(CPlanProject& plan, const PlacemarkPropData& data) {
    CPlaceMark* mark = plan.AddPlacemark(data.name, RouteOfPlan(data.route, &plan), data.latitude,
                                         data.longitude, data.altitude);
    if (!mark) return nullptr;
    mark->SetDescription(data.description);
    // The flag and the number both come from the record: 0 or less passes false, which leaves the
    // placemark without a finder slot.
    mark->SetFinderNum(data.finderNum > 0, data.finderNum);
    return mark;
}

void PlanEdit_ApplyPlacemarkData(CPlaceMark& placeMark, const PlacemarkPropData& data) {
    placeMark.SetName(data.name);
    placeMark.SetDescription(data.description);
    placeMark.SetRoute(RouteOfPlan(data.route, placeMark.GetPlan()));
    placeMark.SetFinderNum(data.finderNum > 0, data.finderNum);
}

bool PlanEdit_MovePlacemark(CPlaceMark& placeMark, double latitude, double longitude) {
    // The comparisons are negated so that NaN is refused too: each comparison with NaN is false,
    // and a plain "> 90" test would let it through.
    if (!placeMark.GetPOI() || !(std::fabs(latitude) <= 90) || !(std::fabs(longitude) <= 180))
        return false;
    wivGeoPos pos;
    const double terrain = TerrainHeightAt(latitude, longitude);
    // Where the terrain has no height the lookup gives NaN, which is turned into the store's own
    // mark for a missing altitude.
    wivGeoPos_Set(pos, longitude, latitude, std::isnan(terrain) ? kGeoNoValue : terrain);
    wivWayPoint_SetGeoPos(reinterpret_cast<wivObject_C*>(placeMark.GetPOI()), pos);
    // Taken off its route and put back, it snaps again and the route's sections follow.
    if (CPlanRoute* route = placeMark.GetRoute()) {
        placeMark.SetRoute(nullptr);
        placeMark.SetRoute(route);
    }
    return true;
}

// --- Routes -------------------------------------------------------------------------------------

LinePropData PlanEdit_LineData(const CPlanRoute& route) {
    LinePropData data;
    data.name = route.GetName();
    data.color = 0;
    data.width = 1;
    if (wivVStyle_C* style = route.GetLine() ? wivLine_GetVStyle(route.GetLine()) : nullptr) {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        wivVStyle_GetColor(style, &r, &g, &b, &a);
        // Red sits in the lowest byte: r 255, g 128, b 0 gives 255 + 128 * 256 = 33023. The alpha
        // read with it is dropped, and PlanEdit_ApplyLineData always writes 255 for it.
        data.color = r | (g << 8) | (b << 16);
        data.width = style->fVSWidth;
    }
    if (route.GetLine()) data.distance = wivLine_GetLength(route.GetLine(), true);
    data.description = route.GetDescription();
    return data;
}

void PlanEdit_ApplyLineData(CPlanRoute& route, const LinePropData& data) {
    route.SetName(data.name);
    wivLine_C* line = route.GetLine();
    // Only a style belonging to this line is changed. Without one, the record's colour and width
    // are dropped, while name and description are still written.
    if (wivVStyle_C* style =
            line ? wivObj_GetOwnVStyle(wivObj_GetStore(line), line, false) : nullptr) {
        // The reverse of the packing in PlanEdit_LineData: 33023 gives back red 255, green 128 and
        // blue 0.
        wivVStyle_SetColor(style, data.color & 0xFF, (data.color >> 8) & 0xFF,
                           (data.color >> 16) & 0xFF, 255);
        route.SetWidth(data.width);
    }
    route.SetDescription(data.description);
}

CPlanRoute* PlanEdit_AddLine(CPlanProject& plan, const LinePropData& data,
                             const std::vector<wivGeoPos>& points) {
    CPlanRoute* route = plan.AddNewRoute(false);
    if (!route) return nullptr;
    // The points follow separately, since the record carries only properties and no geometry.
    PlanEdit_ApplyLineData(*route, data);
    PlanEdit_ReshapeLine(*route, points);
    return route;
}

CPlanRoute* PlanEdit_AddRoadRoute(CPlanProject& plan, const LinePropData& data,
                                  const std::vector<wivGeoPos>& path,
                                  const std::vector<wivGeoPos>& wayPoints) {
    // True asks for a route with a companion line along the roads, which PlanEdit_ReshapeRoadRoute
    // then fills with the path.
    CPlanRoute* route = plan.AddNewRoute(true);
    if (!route) return nullptr;
    PlanEdit_ApplyLineData(*route, data);
    PlanEdit_ReshapeRoadRoute(*route, path, wayPoints);
    return route;
}

void PlanEdit_ReshapeLine(CPlanRoute& route, const std::vector<wivGeoPos>& points) {
    ReplaceLinePoints(route.GetLine(), points);
}

void PlanEdit_ReshapeRoadRoute(CPlanRoute& route, const std::vector<wivGeoPos>& path,
                               const std::vector<wivGeoPos>& wayPoints) {
    ReplaceLinePoints(route.GetLine(), wayPoints);
    wivLine_C* along = nullptr;
    // A plain route has no companion; its own line is still redrawn through the waypoints and the
    // path is ignored.
    if (route.GetAlongRoadLine(&along) && along) {
        ReplaceLinePoints(along, path);
        // The levels are computed from the line's points, so this has to come after they are
        // replaced.
        wivLine_ComputeLevels(along);
    }
}

void ReplaceLinePoints(wivLine_C* line, const std::vector<wivGeoPos>& points) {
    wivProjectDB* db = CProjectMgr::g_PrjMgr().GetActiveDB();
    // Checked before the deletion below, so that without an open project the line keeps its old
    // points.
    if (!db || !line) return;
    while (wivWayPoint_C* first = wivLine_GetFirstWayPoint(line)) wivWayPoint_Delete(first);
    // Each new waypoint is inserted behind the last one made, which keeps the order of the points.
    // One that cannot be made is left out, and the next is joined to the last that was.
    wivWayPoint_C* previous = nullptr;
    for (const wivGeoPos& pos : points) {
        wivWayPoint_C* made =
            wivWayPoint_Create(db, wivNewWayPoint(line, wivPoint{}, pos), previous);
        if (made) previous = made;
    }
}
