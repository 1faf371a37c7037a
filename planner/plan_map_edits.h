// The changes the user makes to a plan on the planner map, one operation a change. The map view
// reads the page's command, asks the user where the change needs it (a property dialog, a
// confirmation), calls one of these and draws what it returns; the project tree's property
// commands share them. Like the plan model they build on, they write straight into the store;
// none touches the page or announces the change. Removing is the plan's own
// (CPlanProject::RemovePlacemark, CPlanProject::RemoveRoute).
#pragma once

#include <vector>

#include "planner/plan_prop_data.h"

class CPlaceMark;
class CPlanProject;
class CPlanRoute;
struct wivGeoPos;
struct wivLine_C;

// --- Placemarks ---------------------------------------------------------------------------------

// The record the property dialog opens with: name, the position of the placemark's point of
// interest (altitude left without value), description, finder number (below 1 as 0) and route.
PlacemarkPropData PlanEdit_PlacemarkData(const CPlaceMark& placeMark);
// A new placemark of the plan from the record: name, route, position and altitude, description,
// finder number (above 0: that finder slot, else none). A route of another plan, or a removed
// one, counts as none.
// Null, and nothing made, without an open project.
CPlaceMark* PlanEdit_AddPlacemark(CPlanProject& plan, const PlacemarkPropData& data);
// Writes back what the property dialog edits: name, description, route (as PlanEdit_AddPlacemark
// takes it) and finder number. The position in the record is not written back.
void PlanEdit_ApplyPlacemarkData(CPlaceMark& placeMark, const PlacemarkPropData& data);
// Moves the placemark to the position, at the terrain's height there; on a route it is put on
// the route anew, so it snaps to the vertex nearest the new place. False, and nothing changed,
// for a position out of range or a placemark without point of interest.
bool PlanEdit_MovePlacemark(CPlaceMark& placeMark, double latitude, double longitude);

// --- Routes -------------------------------------------------------------------------------------

// The record the property dialog opens with: name, the colour (black without a style) and width
// (1 without a style) of the route line's style, its length in km (-1 without a line) and the
// description.
LinePropData PlanEdit_LineData(const CPlanRoute& route);
// Writes back what the property dialog edits: the name (of both lines), the colour (opaque) and
// width of the route line's own style when it has one, and the description.
void PlanEdit_ApplyLineData(CPlanRoute& route, const LinePropData& data);
// A new plain route of the plan, drawn through the points, with the record's name, style and
// description. Null, and nothing made, without an open project.
CPlanRoute* PlanEdit_AddLine(CPlanProject& plan, const LinePropData& data,
                             const std::vector<wivGeoPos>& points);
// A new road-following route of the plan: the user's waypoints on its own line, the path laid
// along the roads on its companion; name, style and description as PlanEdit_AddLine. Null, and
// nothing made, without an open project.
CPlanRoute* PlanEdit_AddRoadRoute(CPlanProject& plan, const LinePropData& data,
                                  const std::vector<wivGeoPos>& path,
                                  const std::vector<wivGeoPos>& wayPoints);
// The route line redrawn through the points (none: an empty line).
void PlanEdit_ReshapeLine(CPlanRoute& route, const std::vector<wivGeoPos>& points);
// The route line redrawn through the waypoints and, on a road-following route, its companion
// through the path, with the companion's zoom levels computed anew.
void PlanEdit_ReshapeRoadRoute(CPlanRoute& route, const std::vector<wivGeoPos>& path,
                               const std::vector<wivGeoPos>& wayPoints);

// Replaces the line's waypoints with the points, in order, times and speeds 0; nothing without
// an open project.
void ReplaceLinePoints(wivLine_C* line, const std::vector<wivGeoPos>& points);
