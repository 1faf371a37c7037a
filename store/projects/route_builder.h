// Routes of the project as the route list keeps them: a route is a line of the POI-kind type
// "TypeGpxRoute" without a map, keeping its properties as user fields of that type; the places
// it passes are POIs of "TypeGpxRoutePOI", tied to its waypoints by view points of that type.
// The route list makes them, and so does the import of a device's course.
#pragma once

#include <ctime>

#include "store/records/object_records.h"
#include "store/records/store_db.h"
#include "store/values/geo_pos.h"

class wivProjectDB;

constexpr const char16_t kTypeGpxRoute[] = u"TypeGpxRoute";
constexpr const char16_t kTypeGpxRoutePOI[] = u"TypeGpxRoutePOI";

// Route fields.
constexpr const char16_t kRouteBName[] = u"Route_bname";
constexpr const char16_t kRouteEName[] = u"Route_ename";
constexpr const char16_t kRoutePtrum[] = u"Route_ptrum";
constexpr const char16_t kRouteDist[] = u"Route_dist";
constexpr const char16_t kRouteCircum[] = u"Route_circum";
constexpr const char16_t kRouteArea[] = u"Route_area";
constexpr const char16_t kRouteCreate[] = u"Route_create";
constexpr const char16_t kRouteModified[] = u"Route_modified";
constexpr const char16_t kRouteComment[] = u"Route_comment";

// A route being made in the project, to which waypoints are appended, places among them.
class GpxRouteBuilder {
  public:
    // Line() is null when the route could not be made (no project, no name).
    GpxRouteBuilder(wivProjectDB* db, const char16_t* name);
    GpxRouteBuilder(const GpxRouteBuilder&) = delete;
    GpxRouteBuilder& operator=(const GpxRouteBuilder&) = delete;

    wivLine_C* Line() const { return m_line; }
    wivType_C* RouteType() const { return m_routeType; }
    wivType_C* PlaceType() const { return m_placeType; }
    // Appends a waypoint at the position (no time, no speed); null when it could not be made.
    wivWayPoint_C* AddPoint(const wivGeoPos& pos);
    // Ties the POI to a waypoint of the route by a view point named vpName (null: none), after
    // the view points tied before; false when it could not be made.
    bool TiePlace(wivWayPoint_C* wp, const wivPOI_C* poi, const char16_t* vpName);
    // AddPoint and TiePlace at once.
    bool AddPlace(const wivGeoPos& pos, const wivPOI_C* poi, const char16_t* vpName);
    // After the last waypoint: a route of n waypoints gets a style of its own in the colour of
    // line palette entry (n - 1) mod 10, width 5 and pattern 0 (a route without waypoints
    // keeps the one it was made with), and its zoom levels.
    void Finish();
    // Stores the route's figures in its fields: its start and end names (its first and last
    // view points'), length and perimeter (km, the perimeter closing the route from its last
    // waypoint back to its first when it has more than two), area (square metres), and as its
    // creation and change time now ("%d/%d/%d %d:%d:%d").
    void WriteFigures(const std::tm& now);

  private:
    wivProjectDB* m_db;
    wivType_C* m_routeType = nullptr;
    wivType_C* m_placeType = nullptr;
    wivLine_C* m_line = nullptr;
    wivWayPoint_C* m_lastPoint = nullptr;
    wivViewPoint_C* m_lastVP = nullptr;
    int m_points = 0;
};
