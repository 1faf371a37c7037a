// CPlanProject: one trip plan over its store point of interest, with its routes and
// placemarks (which it owns). The plan's own fields "WebDirty", "WebLastUpdateTime1"/"2" (the
// low and high words of a file time) and "WebID" are read when it is built.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "planner/place_mark.h"
#include "planner/plan_route.h"

struct wivLine_C;
struct wivPOI_C;

class CPlanProject {
  public:
    // An empty plan, to be made with CreateNew.
    CPlanProject() = default;
    // Wraps a stored plan and reads its web fields.
    explicit CPlanProject(wivPOI_C* poi);
    ~CPlanProject();
    CPlanProject(const CPlanProject&) = delete;
    CPlanProject& operator=(const CPlanProject&) = delete;

    // Makes the plan's point of interest "Plan Project" without position; false without an open
    // project.
    bool CreateNew();

    wivPOI_C* GetPOI() const { return m_poi; }
    // "" without a point of interest.
    std::u16string GetName() const;
    std::u16string GetAttr(const char16_t* name) const;
    const std::u16string& GetWebId() const { return m_webId; }
    int64_t GetWebLastUpdateTime() const { return m_webLastUpdate; }  // seconds since 1970
    bool IsWebDirty() const { return m_webDirty; }

    const std::vector<std::unique_ptr<CPlanRoute>>& GetRoutes() const { return m_routes; }
    const std::vector<std::unique_ptr<CPlaceMark>>& GetPlacemarks() const { return m_placemarks; }

    // A new route line "Route" with its own style, then AddRoute; null without an open project.
    CPlanRoute* AddNewRoute(bool alongRoad);
    // A route for a stored line, with a new companion line.
    CPlanRoute* AddRoute(bool alongRoad, wivLine_C* line);
    // Deletes the route's lines from the store and takes it out of the plan; its placemarks
    // lose their route. The object stays valid, empty, as long as the plan.
    void RemoveRoute(CPlanRoute* route);
    // A new placemark of the plan at the position, on the route (or none); null without an open
    // project.
    CPlaceMark* AddPlacemark(const std::u16string& name, CPlanRoute* route, double latitude,
                             double longitude, double altitude);
    // Deletes the placemark from the store and frees it.
    void RemovePlacemark(CPlaceMark* placeMark);
    // Removes every route and placemark, then deletes the plan's point of interest.
    void DeleteContents();
    // Takes every placemark off its route and puts it back: each snaps again and gets a fresh
    // view point.
    void ResnapPlacemarks();
    // The finder slots 1 to 20 that no placemark of the plan holds, ascending; their count.
    int GetFreeFinderSlots(std::vector<int>& slots) const;
    void SortRoutes();
    void SortPlacemarks();

    // Loading: a built route or placemark joins the plan.
    void AttachRoute(std::unique_ptr<CPlanRoute> route);
    void AttachPlacemark(std::unique_ptr<CPlaceMark> placeMark);

    // Placemarks with a finder number above 0, as last counted; stale after every change of
    // the plan's routes or placemarks, for a reader to count again.
    int finderCount = 0;
    bool finderCountStale = false;

  private:
    wivPOI_C* m_poi = nullptr;
    std::vector<std::unique_ptr<CPlanRoute>> m_routes;
    std::vector<std::unique_ptr<CPlaceMark>> m_placemarks;
    // Removed routes, kept for callers that still hold them.
    std::vector<std::unique_ptr<CPlanRoute>> m_removedRoutes;
    std::u16string m_webId;
    int64_t m_webLastUpdate = 0;
    bool m_webDirty = false;
};
