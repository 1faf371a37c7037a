// Routes and points of interest made for the POI and route lists: a route through chosen
// places with its length, perimeter and area, and the points of a GPX file read in as points of
// interest or as one route.
#pragma once

#include <ctime>
#include <vector>

#include "logger/logger_result.h"
#include "store/records/object_records.h"
#include "store/records/store_db.h"
#include "store/values/geo_pos.h"

class wivProjectDB;

// A route being made in the project: a line of the type "TypeGpxRoute" without a map,
// to which places are appended as waypoints, each tied to its POI by a view point of the type
// "TypeGpxRoutePOI".
class GpxRouteBuilder {
  public:
    // Line() is null when the route could not be made (no project, no name).
    GpxRouteBuilder(wivProjectDB* db, const char16_t* name);
    GpxRouteBuilder(const GpxRouteBuilder&) = delete;
    GpxRouteBuilder& operator=(const GpxRouteBuilder&) = delete;

    wivLine_C* Line() const { return m_line; }
    wivType_C* RouteType() const { return m_routeType; }
    wivType_C* PlaceType() const { return m_placeType; }
    // Appends a waypoint at the position (no time, no speed) and a view point named vpName
    // (null: none) tying the POI to it; false when either could not be made.
    bool AddPlace(const wivGeoPos& pos, const wivPOI_C* poi, const char16_t* vpName);
    // After the last place: a route of n places gets a style of its own in the colour of line
    // palette entry (n - 1) mod 10, width 5 and pattern 0 (a route without places keeps the one
    // it was made with), and its zoom levels.
    void Finish();

  private:
    wivProjectDB* m_db;
    wivType_C* m_routeType = nullptr;
    wivType_C* m_placeType = nullptr;
    wivLine_C* m_line = nullptr;
    wivWayPoint_C* m_lastPoint = nullptr;
    wivViewPoint_C* m_lastVP = nullptr;
    int m_places = 0;
};

// The route "New Route" through the POIs in their order, with its start and end names, length
// and perimeter (km, the perimeter closing the route from its last place back to its first when
// it has more than two), area (square metres) and creation time now ("%d/%d/%d %d:%d:%d",
// local time) stored in its fields. Null without an active project.
wivLine_C* CreateRouteThroughPOIs(const std::vector<wivPOI_C*>& pois, const std::tm& now);

// Every point of the GPX file as a POI of the type "TypeGpxPOI" with the fields its extension
// elements give and its description as "PoiComment". The POIs made are appended to made.
// kLoggerDone, or the reader's failure (nothing made); kLoggerNoData also without a project.
LoggerResult ImportGpxPOIs(const char16_t* path, wivObjList& made);

// The points of the GPX file as one route named after the first point's route, each point a
// waypoint with a POI of its own; the route's fields from the first point's route extensions
// and its description. kLoggerDone with the route, else the failure and no route.
LoggerResult ImportGpxRoute(const char16_t* path, wivLine_C** route);
