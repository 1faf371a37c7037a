// One leg of a route along roads, from one waypoint to the next, as the routing engine found it
// or why it found none.
#pragma once

#include <string>
#include <vector>

struct RoutePoint {
    double lat = 0;  // degrees
    double lon = 0;
};

enum class RouteFailure {
    kNone,
    // No routing data is there to route with: no folder named, or it holds none yet.
    kNoData,
    // The routing data cannot be used: damaged, cut short, or made by another version.
    kBadData,
    // The profiles file cannot be read, or lacks a profile the planner offers.
    kBadProfiles,
    // A waypoint lies farther than the engine looks (1 km) from any road of the profile: off the
    // roads, or outside the area the data covers.
    kNoRoad,
    // The waypoints lie near roads, but no way of the profile joins them (one-way streets,
    // roads closed to it, road networks that do not meet).
    kNoWay,
    // The engine did not answer within its time.
    kTimeout,
    // The routing helper program cannot be started.
    kNoEngine,
};

struct RouteLeg {
    RouteFailure failure = RouteFailure::kNone;
    // For kNoRoad: 0 for the leg's start, 1 for its end.
    int waypoint = -1;
    // The path from the start to the end over the roads' nodes, both ends included.
    std::vector<RoutePoint> path;
    double distanceKm = 0;
    double minutes = 0;
};

// The profiles the planner offers, in the order it lists them: walking, hiking (walking that
// prefers paths and tracks), cycling and driving.
inline constexpr const char* kRoutingProfiles[] = {"foot", "hiking", "bicycle", "motorcar"};
bool IsRoutingProfile(const std::string& name);
