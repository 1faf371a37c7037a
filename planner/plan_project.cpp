/*
 * Keeps one plan's routes and placemarks in step with the store: adding makes the store object
 * first and then wraps it, and removing deletes the store object as well as the plan's entry.
 * Added and loaded objects join through the same Attach methods, which set the owner and mark the
 * finder count stale. A new plan needs CreateNew before anything is added, because routes and
 * placemarks record the id of the plan's point of interest and would record 0 without one.
 */
#include "planner/plan_project.h"

#include <algorithm>
#include <string>

#include "planner/plan_fields.h"
#include "planner/plan_model.h"
#include "store/objects/delete_cascade.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/visual_style.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "store/records/object_records.h"
#include "store/values/geo_pixel.h"
#include "store/values/time_value.h"

namespace {

constexpr int kFinderSlots = 20;

// The new line of the type with a visual style of its own; null without an open project.
wivLine_C* CreateStyledLine(const std::u16string& name, const wivType_C* type) {
    wivLine_C* line =
        wivLine_Create(CProjectMgr::g_PrjMgr().GetActiveDB(), name.c_str(), type, nullptr, nullptr);
    if (line) wivObj_EnsureOwnVStyle(wivObj_GetStore(line), line);
    return line;
}

// Moves the matching entry out before erasing its slot, so the object outlives its place in the
// list. An item the list does not hold gives null, which turns the Remove methods into no-ops.
template <class T>
std::unique_ptr<T> TakeOut(std::vector<std::unique_ptr<T>>& items, const T* item) {
    auto found = std::find_if(items.begin(), items.end(),
                              [&](const std::unique_ptr<T>& p) { return p.get() == item; });
    if (found == items.end()) return nullptr;
    std::unique_ptr<T> taken = std::move(*found);
    items.erase(found);
    return taken;
}

}  // namespace

CPlanProject::CPlanProject(wivPOI_C* poi) : m_poi(poi) {
    m_webDirty = PlanField_ToInt(GetAttr(u"WebDirty")) != 0;
    wivTime time;
    // Each word is read as a signed number and cast back bit for bit: a stored -1 becomes
    // 0xFFFFFFFF.
    time.low = static_cast<uint32_t>(PlanField_ToInt(GetAttr(u"WebLastUpdateTime1")));
    time.high = static_cast<uint32_t>(PlanField_ToInt(GetAttr(u"WebLastUpdateTime2")));
    time.Time64_Split(&m_webLastUpdate, nullptr);
    m_webId = GetAttr(u"WebID");
}

CPlanProject::~CPlanProject() = default;

bool CPlanProject::CreateNew() {
    wivGeoPos nowhere;  // -5000 for all three: no position
    m_poi = wivPOI_Create(CProjectMgr::g_PrjMgr().GetActiveDB(), u"Plan Project",
                          PlanModel_GetPlanProjectType(), wivPoint{-1, -1}, nowhere, nullptr, 0);
    finderCount = 0;
    finderCountStale = false;
    return m_poi != nullptr;
}

std::u16string CPlanProject::GetName() const {
    const char16_t* name = m_poi ? wivObj_GetName(m_poi) : nullptr;
    return name ? name : u"";
}

std::u16string CPlanProject::GetAttr(const char16_t* name) const {
    return PlanField_Get(m_poi, m_poi ? wivObj_GetType(m_poi) : nullptr, name);
}

CPlanRoute* CPlanProject::AddNewRoute(bool alongRoad) {
    wivLine_C* line = CreateStyledLine(u"Route", PlanModel_GetRouteType());
    return line ? AddRoute(alongRoad, line) : nullptr;
}

CPlanRoute* CPlanProject::AddRoute(bool alongRoad, wivLine_C* line) {
    if (!line) return nullptr;
    // The companion is made for plain routes too. Its first name is the route line's id as text,
    // for instance "57"; the CPlanRoute constructor then replaces that with the route's name.
    wivLine_C* companion = CreateStyledLine(
        PlanField_FormatInt(static_cast<int>(wivObj_GetId(line))), PlanModel_GetAlongRoadType());
    AttachRoute(std::make_unique<CPlanRoute>(alongRoad, line, companion));
    return m_routes.back().get();
}

void CPlanProject::AttachRoute(std::unique_ptr<CPlanRoute> route) {
    m_routes.push_back(std::move(route));
    m_routes.back()->SetPlan(this);
    finderCountStale = true;
}

void CPlanProject::RemoveRoute(CPlanRoute* route) {
    std::unique_ptr<CPlanRoute> taken = TakeOut(m_routes, route);
    if (!taken) return;
    // The route is already out of m_routes here, which does no harm: its placemarks are found
    // through the plan's placemark list.
    taken->DeleteStoreObjects();
    m_removedRoutes.push_back(std::move(taken));
    finderCountStale = true;
}

CPlaceMark* CPlanProject::AddPlacemark(const std::u16string& name, CPlanRoute* route,
                                       double latitude, double longitude, double altitude) {
    std::unique_ptr<CPlaceMark> placeMark = CPlaceMark::Create(name, latitude, longitude, altitude);
    if (!placeMark) return nullptr;
    // Taken before the move, which leaves placeMark null.
    CPlaceMark* added = placeMark.get();
    AttachPlacemark(std::move(placeMark));
    added->SetAttrInt(u"PMPlanProjectID", m_poi ? static_cast<int>(wivObj_GetId(m_poi)) : 0);
    added->SetRoute(route);
    return added;
}

void CPlanProject::AttachPlacemark(std::unique_ptr<CPlaceMark> placeMark) {
    placeMark->SetPlan(this);
    m_placemarks.push_back(std::move(placeMark));
    finderCountStale = true;
}

// Unlike a removed route, the placemark is freed, so a pointer the caller still holds to it is
// dangling afterwards.
void CPlanProject::RemovePlacemark(CPlaceMark* placeMark) {
    std::unique_ptr<CPlaceMark> taken = TakeOut(m_placemarks, placeMark);
    if (!taken) return;
    // Deleting the point of interest takes its view points with it; the placemark leaves the
    // registry as it is freed.
    if (taken->GetPOI()) wivPOI_Delete(taken->GetPOI());
    taken.reset();
    finderCountStale = true;
}

void CPlanProject::DeleteContents() {
    // Everything goes, however many: what stayed would load into no plan and never be seen.
    while (!m_routes.empty()) RemoveRoute(m_routes.front().get());
    while (!m_placemarks.empty()) RemovePlacemark(m_placemarks.front().get());
    if (m_poi) wivPOI_Delete(m_poi);
    // From here on GetName gives "" instead of reading a deleted object.
    m_poi = nullptr;
}

void CPlanProject::ResnapPlacemarks() {
    std::vector<CPlanRoute*> routes;
    // Each placemark stays on its vertex unless another is nearer: of two vertices at one place
    // (a point recorded twice) each keeps its own placemark.
    std::vector<const wivWayPoint_C*> vertices;
    // Route and vertex are read while the placemark is still on its route, and every placemark is
    // off before the first one goes back.
    for (auto& placeMark : m_placemarks) {
        routes.push_back(placeMark->GetRoute());
        vertices.push_back(placeMark->GetNearestVertex());
        if (placeMark->GetRoute()) placeMark->SetRoute(nullptr);
    }
    // Both lists were filled in placemark order, so index i pairs each placemark with its own
    // route and vertex. One that had no route gets null again.
    for (size_t i = 0; i < m_placemarks.size(); ++i)
        m_placemarks[i]->SetRoute(routes[i], vertices[i]);
}

int CPlanProject::GetFreeFinderSlots(std::vector<int>& slots) const {
    slots.clear();
    for (int slot = 1; slot <= kFinderSlots; ++slot) slots.push_back(slot);
    // Numbers held twice or above 20 take nothing further away: with placemarks holding 3, 3 and
    // 25, only slot 3 goes and the result is 19.
    for (auto& placeMark : m_placemarks) {
        const int held = placeMark->GetFinderNum();
        if (held <= 0) continue;
        slots.erase(std::remove(slots.begin(), slots.end(), held), slots.end());
    }
    return static_cast<int>(slots.size());
}
