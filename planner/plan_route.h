// CPlanRoute: a route of a plan over its store line, and the companion line that a
// road-following route is drawn along. The active line (the companion when the route follows
// roads, else the route line) is the one placemarks snap to and sections are cut from.
//
// Route fields: "RouteIsAlongRoadField" ("1" or "0"), "AlongRoadLineID" (the companion's id),
// "PlanProjectID" (the plan's point of interest), "Description", and the schedule's
// "StartDateTime" ("%d %d %d %d %d %d": year, month, day, hour, minute, second),
// "ArriveTimeField" (minutes after the start time of day at the end of the last section) and
// "Session_<n>". A route the planner laid along roads with its routing also keeps the routing
// profile ("RoutingProfileField") and the routed average speed in km/h ("RoutingSpeedField"),
// from which its schedule estimates the sections where the user set no arrival
// ("UserArriveTimeField", and per placemark and pass "UserArriveTimeField_<pass>"), and the legs
// between its waypoints that follow no road ("RoutingFailedLegsField", see PlanFailedLeg).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "planner/plan_section.h"
#include "planner/routing/route_leg.h"

class AlongRoadLines;
class CPlaceMark;
class CPlanProject;
struct wivGeoTrig;
struct wivLine_C;
struct wivType_C;

// A leg of a route along roads, from waypoint leg to leg + 1, that the routing could not lay
// along roads: it runs straight, and why is kept (end: for kNoRoad, the leg's end that lies off
// the roads, 0 its start and 1 its end; else -1). Stored as "<leg> <failure word>[ <end>]", the
// legs parted by ";" ("1 no-road 1;3 no-way").
struct PlanFailedLeg {
    int leg = 0;
    RouteFailure failure = RouteFailure::kNoWay;
    int end = -1;
    bool operator==(const PlanFailedLeg& o) const {
        return leg == o.leg && failure == o.failure && end == o.end;
    }
};

// The legs of the field's text, ascending, damaged entries left out; and the text of legs.
std::vector<PlanFailedLeg> ReadPlanFailedLegs(const std::u16string& field);
std::u16string FormatPlanFailedLegs(const std::vector<PlanFailedLeg>& legs);

// The six numbers of "StartDateTime".
struct PlanDateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class CPlanRoute {
  public:
    // Loading: wraps a stored route line and finds its companion among the project's lines.
    explicit CPlanRoute(wivLine_C* line);
    // The same with the companions found by one pass over the lines.
    CPlanRoute(wivLine_C* line, const AlongRoadLines& companions);
    // A new route: writes the along-road flag and, with both lines, gives the companion the
    // route's name and writes its id.
    CPlanRoute(bool alongRoad, wivLine_C* line, wivLine_C* alongRoadLine);
    ~CPlanRoute();
    CPlanRoute(const CPlanRoute&) = delete;
    CPlanRoute& operator=(const CPlanRoute&) = delete;

    // Sets the owner and writes "PlanProjectID" (0 for a plan without point of interest).
    void SetPlan(CPlanProject* plan);
    CPlanProject* GetPlan() const { return m_plan; }

    wivLine_C* GetLine() const { return m_line; }
    wivLine_C* GetActiveLine() const;
    // The along-road flag, with the companion in line (null when the flag is clear).
    bool GetAlongRoadLine(wivLine_C** line) const;
    bool IsAlongRoad() const { return m_alongRoad; }

    // "" without a line.
    std::u16string GetName() const;
    // Renames the route line and the companion.
    void SetName(const std::u16string& name);
    std::u16string GetDescription() const;
    void SetDescription(const std::u16string& text);
    // The width of the route line's own style (saved when it changed).
    void SetWidth(int value);

    // The plan's placemarks on this route, ascending by distance along it (equal distances in
    // plan order). Rebuilt at every call.
    const std::vector<CPlaceMark*>& CollectPlacemarks();
    // Takes the placemarks off the route, deletes the route line and the companion from the
    // store (not the points of interest of their view points) and unregisters the route.
    void DeleteStoreObjects();

    // Fields of the route line; getters give "" (or 0) without a line.
    void SetAttr(const char16_t* name, const std::u16string& text);
    std::u16string GetAttr(const char16_t* name) const;
    void SetAttrInt(const char16_t* name, int value);
    void SetAttrBool(const char16_t* name, bool value);
    void SetAttr2Int(const char16_t* name, int first, int second);
    void SetAttr6Int(const char16_t* name, const int (&values)[6]);
    // All 0 for an empty text; numbers missing at the end are 0.
    void GetAttr6Int(const char16_t* name, int (&values)[6]) const;

    // --- Sections and schedule (route_schedule.cpp) ----------------------------------------

    // Cuts the active line into sections at the vertices its placemarks lie on, then computes
    // the schedule. No sections without an active line with vertices.
    const std::vector<std::unique_ptr<CPlanSection>>& BuildSections();
    const std::vector<std::unique_ptr<CPlanSection>>& GetSections() const { return m_sections; }
    // Departure, arrival, travel and rest of every section, from "StartDateTime" (a year below
    // 2000 becomes today at 09:00:00, written back) and the stored arrivals, 15 km/h where none
    // is known; every computed arrival is stored.
    void ComputeSchedule();
    // The speed (km/h) of the section that holds the distance (km), and in seconds the time it
    // takes to get there; 20 km/h and 0 seconds without sections.
    double SpeedAtDistance(double distance, int* seconds) const;
    // Writes the elevation grid's height into every vertex of the active line that has one.
    void FillElevations();

    PlanDateTime GetStartDateTime() const;
    void SetStartDateTime(const PlanDateTime& start);
    // "ArriveTimeField", minutes.
    int GetArriveTime() const;
    void SetArriveTime(int minutes);
    // "Session_<number>" = "%d %d".
    void SetSession(int number, int first, int second);

    // --- Routing along roads -----------------------------------------------------------------

    // The routing profile the route was laid with, "" for none (drawn elsewhere or by hand).
    std::string GetRoutingProfile() const;
    // The routed average speed, km/h; 0 when none is known.
    int GetRoutingSpeed() const;
    void SetRouting(const std::string& profile, int speedKmh);
    // The legs that follow no road, ascending; a damaged entry of the field is left out.
    std::vector<PlanFailedLeg> GetFailedLegs() const;
    void SetFailedLegs(const std::vector<PlanFailedLeg>& legs);
    // Whether the schedule estimates the sections from the profile: the route follows roads
    // and has a profile of the planner's routing. Then only the user's own arrivals hold, and
    // the estimates take the place of 15 km/h.
    bool HasEstimates() const;
    // "UserArriveTimeField": whether the arrival at the end is the user's own.
    bool IsUserArriveTime() const;
    void SetUserArriveTime(bool user);

  private:
    void RegisterLoaded(wivLine_C* companion);
    // The estimates of the sections, which end at the vertices of ends, from the vertices'
    // positions and heights.
    void EstimateSections(const std::vector<wivGeoTrig>& vertices, const std::vector<size_t>& ends);
    wivType_C* GetLineType() const;

    wivLine_C* m_line = nullptr;
    bool m_alongRoad = false;
    wivLine_C* m_alongRoadLine = nullptr;
    std::vector<CPlaceMark*> m_placemarks;
    CPlanProject* m_plan = nullptr;
    std::vector<std::unique_ptr<CPlanSection>> m_sections;
};
