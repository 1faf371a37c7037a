// The lines the planner and its routing helper exchange, one line each way per leg, numbers in
// the C locale.
//
// The helper is started with the data folder and the profiles file as its arguments; its first
// line is "ready", or "fail <reason>" when it cannot route (and it then ends). Each request is
//     route <profile> <shortest|quickest> <lat> <lon> <lat> <lon>
// and each answer
//     ok <km> <minutes> <count> <lat> <lon> ...   (count points of the path)
//     fail <reason> [<waypoint>]
// where reason is one of no-data, bad-data, bad-profiles, no-road (with the waypoint, 0 or 1),
// no-way.
#pragma once

#include <string>

#include "planner/routing/route_leg.h"

struct RouteRequest {
    std::string profile;
    bool quickest = false;
    RoutePoint from;
    RoutePoint to;
};

std::string RoutingRequestLine(const RouteRequest& request);
// False for a line that is no request (an unknown profile, a number that does not read).
bool ReadRoutingRequest(const std::string& line, RouteRequest* request);

std::string RoutingAnswerLine(const RouteLeg& leg);
// False for a line that is no answer; a leg that says less than it claims is no answer either.
bool ReadRoutingAnswer(const std::string& line, RouteLeg* leg);

// The word of a failure in the lines, and back (kNone for "ok").
const char* RoutingFailureWord(RouteFailure failure);
bool RoutingFailureOfWord(const std::string& word, RouteFailure* failure);
