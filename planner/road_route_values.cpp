/*
 * Turns a route along roads into name and text pairs and builds it again from them.
 * AddRoadRouteValues writes the waypoints, the routing and the failed legs; RoadRouteValues::Read
 * gathers them one element at a time, keeping the waypoints in the order they arrive;
 * RouteAlongRoadsAgain joins them with the line that was read. Both directions share the element
 * names and the order of latitude before longitude, so a change on one side needs its match on the
 * other.
 */
#include "planner/road_route_values.h"

#include <charconv>
#include <cmath>
#include <unordered_map>

#include "planner/place_mark.h"
#include "planner/plan_map_edits.h"
#include "planner/plan_project.h"
#include "planner/plan_route.h"
#include "platform/utf16.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"

namespace {

constexpr char16_t kWaypoint[] = u"waypoint";
constexpr char16_t kRouting[] = u"routing";
constexpr char16_t kFailedLegs[] = u"failedLegs";

// A route of more waypoints than this is no route a user laid by clicks.
constexpr size_t kMostWaypoints = 100000;

// to_chars ignores the locale, so the decimal mark is a point, as from_chars expects when reading.
// The buffer is sized for degrees: -179.123456789 takes 14 of the 32 bytes.
void AppendNumber(std::string& text, double value) {
    char buffer[32];
    const auto done =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 9);
    text.append(buffer, done.ptr);
}

// "<lat> <lon>" of a position on the globe; false for any other text.
bool ReadPosition(const std::string& text, wivGeoPos* pos) {
    double values[2];
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (double& value : values) {
        while (at < end && *at == ' ') ++at;
        const auto read = std::from_chars(at, end, value);
        // from_chars also accepts "inf" and "nan", so a successful read can still be no usable
        // number.
        if (read.ec != std::errc() || !std::isfinite(value)) return false;
        at = read.ptr;
    }
    while (at < end && *at == ' ') ++at;
    // The text has latitude first, the geo functions take longitude first: "47.5 8.25" is passed
    // on as 8.25, 47.5. Anything after the second number rejects the whole text.
    if (at != end || !IsValidLonLat(values[1], values[0])) return false;
    wivGeoPos_Set(*pos, values[1], values[0], kGeoNoValue);
    return true;
}

}  // namespace

bool RoadRouteValues::Read(const std::u16string& name, const std::u16string& text) {
    if (name == kWaypoint) {
        wivGeoPos pos;
        // A waypoint that is no position makes the file's route a plain one: the legs between
        // the others are not what was routed.
        if (!damaged && ReadPosition(platform::ToUtf8(text), &pos) &&
            waypoints.size() < kMostWaypoints) {
            waypoints.push_back(pos);
        } else {
            // The flag is not reset by later good waypoints, so a list with a gap can't fill up
            // again and pass for a complete one.
            damaged = true;
            waypoints.clear();
        }
        return true;
    }
    if (name == kRouting) {
        const std::string value = platform::ToUtf8(text);
        // "foot 5" gives the profile "foot" and the speed 5. Without a blank, substr takes the
        // whole text as the profile and the speed stays 0.
        const size_t blank = value.find(' ');
        profile = value.substr(0, blank);
        speedKmh = 0;
        if (blank != std::string::npos) {
            const char* from = value.data() + blank + 1;
            const auto read = std::from_chars(from, value.data() + value.size(), speedKmh);
            if (read.ec != std::errc() || speedKmh < 0 || speedKmh > 1000) speedKmh = 0;
        }
        return true;
    }
    if (name == kFailedLegs) {
        failedLegs = text;
        return true;
    }
    return false;
}

void AddRoadRouteValues(const CPlanRoute& route,
                        std::vector<std::pair<std::u16string, std::u16string>>& values) {
    wivLine_C* along = nullptr;
    if (!route.GetAlongRoadLine(&along) || !along || !route.GetLine()) return;
    for (const wivWayPoint_C* wp = wivLine_GetFirstWayPoint(route.GetLine()); wp;
         wp = wivWayPoint_GetNext(wp, -1)) {
        // A single invalid position would make Read discard all the waypoints, so it is left out
        // here.
        if (!IsValidLonLat(wp->fLongitude, wp->fLatitude)) continue;
        std::string text;
        AppendNumber(text, wp->fLatitude);
        text += ' ';
        AppendNumber(text, wp->fLongitude);
        values.emplace_back(kWaypoint, platform::FromUtf8(text));
    }
    const std::string profile = route.GetRoutingProfile();
    if (!profile.empty()) {
        values.emplace_back(
            kRouting, platform::FromUtf8(profile + ' ' + std::to_string(route.GetRoutingSpeed())));
    }
    const std::u16string failed = FormatPlanFailedLegs(route.GetFailedLegs());
    if (!failed.empty()) values.emplace_back(kFailedLegs, failed);
}

CPlanRoute* RouteAlongRoadsAgain(CPlanProject& plan, CPlanRoute& read,
                                 const RoadRouteValues& values) {
    wivLine_C* line = read.GetLine();
    if (!values.AlongRoads() || !line || read.IsAlongRoad()) return &read;
    std::vector<wivGeoPos> path;
    std::unordered_map<const wivWayPoint_C*, size_t> vertexIndex;
    for (const wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp;
         wp = wivWayPoint_GetNext(wp, -1)) {
        // Vertices are remembered by index because the new route has a line of its own, where
        // pointers into this one mean nothing.
        vertexIndex.emplace(wp, path.size());
        path.push_back(wivWayPoint_GetGeoPos(wp));
    }
    if (path.size() < 2) return &read;
    // The placemarks on the read route, each with the index of its vertex.
    std::vector<std::pair<CPlaceMark*, size_t>> stops;
    for (const auto& placeMark : plan.GetPlacemarks()) {
        if (placeMark->GetRoute() != &read) continue;
        const auto found = vertexIndex.find(placeMark->GetNearestVertex());
        stops.emplace_back(placeMark.get(),
                           found == vertexIndex.end() ? path.size() : found->second);
    }
    CPlanRoute* road = PlanEdit_AddRoadRoute(plan, PlanEdit_LineData(read), path, values.waypoints);
    if (!road) return &read;
    if (IsRoutingProfile(values.profile)) road->SetRouting(values.profile, values.speedKmh);
    std::vector<PlanFailedLeg> failed;
    for (const PlanFailedLeg& leg : ReadPlanFailedLegs(values.failedLegs)) {
        // Three waypoints make two legs, so legs 0 and 1 are kept and leg 2 is dropped.
        if (static_cast<size_t>(leg.leg) + 1 < values.waypoints.size()) failed.push_back(leg);
    }
    road->SetFailedLegs(failed);
    wivLine_C* along = road->GetActiveLine();
    for (const auto& [placeMark, index] : stops) {
        const wivWayPoint_C* vertex = wivLine_GetFirstWayPoint(along);
        // A stop stored with path.size() has no vertex on the read line; the walk then runs off
        // the end and hands on a null vertex.
        for (size_t i = 0; vertex && i < index; ++i) vertex = wivWayPoint_GetNext(vertex, -1);
        placeMark->SetRoute(nullptr);
        placeMark->SetRoute(road, vertex);
    }
    // Comes last, once the placemarks have moved over; the caller goes on with the returned route.
    plan.RemoveRoute(&read);
    return road;
}
