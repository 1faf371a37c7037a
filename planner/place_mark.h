// CPlaceMark: a placemark of a plan over its store point of interest. Associated with a route,
// it is snapped onto the nearest vertex of the route's active line (its position moved there)
// and shown on the line by one view point at that vertex.
//
// Placemark fields: "PMPlanProjectID" (the plan's point of interest), "PLACEMARK_ASSOCATED_
// ROUTE_ID" (the route line, 0 for none), "FinderNum" (the device's finder slot 1 to 20, 0 for
// none), "Description", and per pass of the route "ArriveTimeField_<pass>" and
// "RestTimeField_<pass>" (minutes).
#pragma once

#include <memory>
#include <string>

class CPlanProject;
class CPlanRoute;
struct wivFieldDef_C;
struct wivLine_C;
struct wivPOI_C;
struct wivType_C;
struct wivWayPoint_C;

class CPlaceMark {
  public:
    // Wraps a stored placemark and reads its fields.
    explicit CPlaceMark(wivPOI_C* poi);
    ~CPlaceMark();
    CPlaceMark(const CPlaceMark&) = delete;
    CPlaceMark& operator=(const CPlaceMark&) = delete;

    // A new point of interest of "PlaceMarkType" at the position; null without an open project.
    static std::unique_ptr<CPlaceMark> Create(const std::u16string& name, double latitude,
                                              double longitude, double altitude);

    // Finds (making the missing ones) the definitions "Description", "IsRest" and "RestTime",
    // reads "FinderNum", clears route and snap, and registers the placemark.
    void ReadFields();

    // Associates the placemark with the route (or none): snaps it, keeps its view point on the
    // active line at the nearest vertex (deleting others there) or, with no route, deletes its
    // view points; writes the route's line id in every case. onVertex as for SnapToRoute.
    void SetRoute(CPlanRoute* route, const wivWayPoint_C* onVertex = nullptr);
    // The same for a placemark that a vertex of the route's active line shows (an import links
    // each named point of a file to its vertex so): when that vertex alone shows it and it lies
    // exactly there, the vertex is the one SetRoute would find, and the search of the route's
    // vertices is spared; else as SetRoute without onVertex.
    void SetRouteAtVertex(CPlanRoute* route, wivWayPoint_C* vertex);
    // Moves the point of interest onto the nearest vertex of the route's active line and returns
    // it; null (distance 0) without a route or vertices. Of equal distances, a vertex the
    // placemark lies on (onVertex, or one its view points show it at) wins, else the first.
    wivWayPoint_C* SnapToRoute(const wivWayPoint_C* onVertex = nullptr);

    CPlanProject* GetPlan() const { return m_plan; }
    void SetPlan(CPlanProject* plan) { m_plan = plan; }
    wivPOI_C* GetPOI() const { return m_poi; }
    CPlanRoute* GetRoute() const { return m_route; }
    double GetDistanceAlong() const { return m_distanceAlong; }
    wivWayPoint_C* GetNearestVertex() const { return m_nearest; }
    int GetFinderNum() const { return m_finderNum; }

    std::u16string GetName() const;
    void SetName(const std::u16string& name);
    std::u16string GetDescription() const;
    void SetDescription(const std::u16string& text);
    // The number when enabled, else 0; written to "FinderNum".
    void SetFinderNum(bool enabled, int number);

    void SetAttr(const char16_t* name, const std::u16string& text);
    std::u16string GetAttr(const char16_t* name) const;
    void SetAttrInt(const char16_t* name, int value);

    // The schedule at a pass of the route, minutes; 0 when not set.
    int GetArriveTime(int pass) const;
    void SetArriveTime(int pass, int minutes);
    int GetRestTime(int pass) const;
    void SetRestTime(int pass, int minutes);
    // "UserArriveTimeField_<pass>": whether the arrival at the pass is the user's own, which a
    // route that estimates its times keeps (CPlanRoute::HasEstimates).
    bool IsUserArriveTime(int pass) const;
    void SetUserArriveTime(int pass, bool user);

  private:
    // SetRoute's work: with shownAt, SnapToVertexShown first, else SnapToRoute (onVertex).
    void JoinRoute(CPlanRoute* route, const wivWayPoint_C* onVertex, wivWayPoint_C* shownAt);
    // The vertex, snapped to, when it alone shows the placemark on the active line and the
    // placemark lies exactly there; else null, with nothing changed.
    wivWayPoint_C* SnapToVertexShown(wivWayPoint_C* vertex);
    // Moves the point of interest onto the vertex of the line and keeps it as the nearest.
    void SnapTo(wivLine_C* line, wivWayPoint_C* nearest);

    CPlanProject* m_plan = nullptr;
    wivPOI_C* m_poi = nullptr;
    wivType_C* m_type = nullptr;
    wivFieldDef_C* m_descriptionDef = nullptr;
    wivFieldDef_C* m_isRestDef = nullptr;
    wivFieldDef_C* m_restTimeDef = nullptr;
    CPlanRoute* m_route = nullptr;
    double m_distanceAlong = 0;
    wivWayPoint_C* m_nearest = nullptr;
    int m_finderNum = 0;
};
