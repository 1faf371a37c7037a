// What a route along roads carries in a GPX file beside its road path, so that the planner takes
// it back as a route along roads: the waypoints the user set, the profile and speed it was routed
// with, and its legs that follow no road. They go with the planner's other values of a route, as
// elements of its own namespace among the extensions of the track's first point.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "store/values/geo_pos.h"

class CPlanProject;
class CPlanRoute;

class RoadRouteValues {
  public:
    std::vector<wivGeoPos> waypoints;
    std::string profile;
    int speedKmh = 0;
    std::u16string failedLegs;  // as the route's field holds them

    // Takes the value of an element of the planner's namespace (its local name); false for one
    // of another name.
    bool Read(const std::u16string& name, const std::u16string& text);
    // Whether the file gave a route along roads: two waypoints or more, each a position.
    bool AlongRoads() const { return !damaged && waypoints.size() >= 2; }

  private:
    bool damaged = false;
};

// The route's values as elements (local name, text), in order; none for a route that does not
// follow roads.
void AddRoadRouteValues(const CPlanRoute& route,
                        std::vector<std::pair<std::u16string, std::u16string>>& values);

// A route read from a file made a route along roads again: the points of its line become the
// road path of a new route of the plan through the waypoints, with its name, style and
// description, the routing and the legs without a road; the placemarks on it move to the new
// route at their vertices, and the read route leaves the plan. The new route, or the read one
// (unchanged) when none could be made.
CPlanRoute* RouteAlongRoadsAgain(CPlanProject& plan, CPlanRoute& read,
                                 const RoadRouteValues& values);
