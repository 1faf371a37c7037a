/*
 * Builds the plans, routes and placemarks of the open project from its store records, keeps them
 * sorted by name, and finds the model object that belongs to a store line or point of interest.
 * PlanModel_LoadAll makes plans first, then routes, then placemarks, because routes look up their
 * plan and placemarks both their plan and their route. The links between them are ids held as
 * field texts. Objects taken out of a list are moved to a holding list rather than destroyed, so
 * pointers to them stay valid.
 */
#include "planner/plan_model.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "planner/along_road_lines.h"
#include "planner/plan_fields.h"
#include "store/objects/field_definition.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "store/projects/project_manager.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "store/values/geo_box.h"

// The registries come first: the owners below are destroyed before them at exit, and their
// objects unregister themselves.
namespace {

// Neither map owns anything: both the store records used as keys and the model objects are
// borrowed, so an entry has to go before its object does.
std::unordered_map<const wivLine_C*, CPlanRoute*> g_routeByLine;
std::unordered_map<const wivPOI_C*, CPlaceMark*> g_placeMarkByPoi;

}  // namespace

PlanList g_planList;
CPlanProject* g_curPlan = nullptr;

namespace {

// What left the lists but may still be held by a caller (removed plans, plans of an earlier
// load), and routes and placemarks whose plan is gone: the model keeps them until the end.
PlanList g_retiredPlans;
std::vector<std::unique_ptr<CPlanRoute>> g_unplannedRoutes;
std::vector<std::unique_ptr<CPlaceMark>> g_unplannedPlaceMarks;

// A placemark definition kept for one open project, by id, so that a project opened later
// (perhaps at the same address) never gets another's record.
struct CachedDef {
    wivProjectDB* db = nullptr;
    uint32_t id = 0;
};

// The kept id is used only while it still finds a live definition of the same name in the same
// project; a deleted or renamed one is looked up anew by name. The lookup does not make a missing
// definition, and a miss is not kept, so the next call searches again.
wivFieldDef_C* PlaceMarkDef(CachedDef& cache, const char16_t* name) {
    wivProjectDB* db = CProjectMgr::g_PrjMgr().GetActiveDB();
    if (!db) return nullptr;
    if (cache.db == db && cache.id) {
        auto* def = static_cast<wivFieldDef_C*>(wivProjectDB_FindObject(db, kKindValD, cache.id));
        if (def && !def->m_deleted && def->fName && std::u16string(def->fName) == name) return def;
    }
    cache = {};
    wivFieldDef_C* def =
        FindValDefByKindAndName(PlanModel_GetPlaceMarkType(), name, kPlanFieldCode, false);
    if (def) cache = {db, wivObj_GetId(def)};
    return def;
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The end of the run of digits that starts at i.
size_t DigitsEnd(const std::u16string& text, size_t i) {
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i;
}

// Each name is read once: reading it makes a copy of the store's text.
template <class T>
void SortByName(std::vector<std::unique_ptr<T>>& items) {
    std::vector<std::pair<std::u16string, std::unique_ptr<T>>> named;
    named.reserve(items.size());
    // This leaves null pointers in items until the last loop puts the owners back in sorted order.
    for (auto& item : items) named.emplace_back(item->GetName(), std::move(item));
    // The stable sort keeps items of identical names in the order they had.
    std::stable_sort(named.begin(), named.end(),
                     [](const auto& a, const auto& b) { return PlanName_Less(a.first, b.first); });
    for (size_t i = 0; i < named.size(); ++i) items[i] = std::move(named[i].second);
}

template <class Registry, class Key, class Value>
void Unregister(Registry& registry, const Key* key, const Value* value) {
    auto found = registry.find(key);
    // The entry goes only if it still names this object. Another object may have been registered
    // for the same key since, and the late end of the old one must not remove it.
    if (found != registry.end() && found->second == value) registry.erase(found);
}

}  // namespace

wivType_C* PlanModel_GetPlanProjectType() {
    return FindTypeByKindAndName(kKindPOI, kPlanProjectTypeName);
}

wivType_C* PlanModel_GetRouteType() {
    return FindTypeByKindAndName(kKindLine, kPlanRouteTypeName);
}

wivType_C* PlanModel_GetAlongRoadType() {
    return FindTypeByKindAndName(kKindLine, kPlanRouteAlongRoadTypeName);
}

wivType_C* PlanModel_GetPlaceMarkType() {
    return FindTypeByKindAndName(kKindPOI, kPlaceMarkTypeName);
}

wivFieldDef_C* PlanModel_GetDescriptionDef() {
    // Each definition has a cache of its own; a shared one would be overwritten at every change
    // between the two names.
    static CachedDef cache;
    return PlaceMarkDef(cache, u"Description");
}

wivFieldDef_C* PlanModel_GetPlacemarkTypeDef() {
    static CachedDef cache;
    return PlaceMarkDef(cache, u"PlacemarkTypeField");
}

void PlanModel_LoadAll(PlanList& list) {
    // The registries are emptied before any new object is made, so that lookups no longer reach
    // objects of the earlier load, which live on in the retired list.
    g_placeMarkByPoi.clear();
    g_routeByLine.clear();
    wivProjectDB* db = CProjectMgr::g_PrjMgr().GetActiveDB();
    if (!db) return;
    for (auto& plan : list) g_retiredPlans.push_back(std::move(plan));
    list.clear();

    wivObjList pois;
    // This one listing serves twice, for the plans here and for the placemarks further down.
    wivProjectDB_ListPOIs(db, pois, nullptr, wivGeoBox{});
    const wivType_C* planType = PlanModel_GetPlanProjectType();
    for (auto* pos = pois.GetHeadPosition(); pos;) {
        auto* poi = static_cast<wivPOI_C*>(pois.GetNext(pos));
        if (planType && wivObj_GetType(poi) == planType)
            list.push_back(std::make_unique<CPlanProject>(poi));
    }
    PlanList_Sort(list);
    // The first plan of an id, in list order.
    std::unordered_map<uint32_t, CPlanProject*> planById;
    for (auto& plan : list) {
        if (plan->GetPOI()) planById.emplace(wivObj_GetId(plan->GetPOI()), plan.get());
    }
    auto planOf = [&](int id) -> CPlanProject* {
        // PlanField_ToInt gives 0 for an empty or unreadable text, so 0 and below mean that no
        // plan is linked.
        if (id <= 0) return nullptr;
        auto found = planById.find(static_cast<uint32_t>(id));
        return found == planById.end() ? nullptr : found->second;
    };

    wivObjList lines;
    wivProjectDB_ListLines(db, lines, nullptr, true);
    const wivType_C* routeType = PlanModel_GetRouteType();
    std::optional<AlongRoadLines> companions;  // made with the first route
    std::unordered_map<uint32_t, CPlanRoute*> routeById;
    for (auto* pos = lines.GetHeadPosition(); pos;) {
        auto* line = static_cast<wivLine_C*>(lines.GetNext(pos));
        if (!routeType || wivLine_GetType(line) != routeType) continue;
        if (!companions) companions.emplace(lines);
        auto route = std::make_unique<CPlanRoute>(line, *companions);
        // Routes without a plan are entered too; the comparison of plans further down keeps
        // placemarks from being linked to them.
        routeById[wivObj_GetId(line)] = route.get();
        if (CPlanProject* plan = planOf(PlanField_ToInt(route->GetAttr(u"PlanProjectID")))) {
            plan->AttachRoute(std::move(route));
        } else {
            g_unplannedRoutes.push_back(std::move(route));
        }
    }

    const wivType_C* placeMarkType = PlanModel_GetPlaceMarkType();
    for (auto* pos = pois.GetHeadPosition(); pos;) {
        auto* poi = static_cast<wivPOI_C*>(pois.GetNext(pos));
        if (!placeMarkType || wivObj_GetType(poi) != placeMarkType) continue;
        auto placeMark = std::make_unique<CPlaceMark>(poi);
        CPlanProject* plan = planOf(PlanField_ToInt(placeMark->GetAttr(u"PMPlanProjectID")));
        if (!plan) {
            g_unplannedPlaceMarks.push_back(std::move(placeMark));
            continue;
        }
        // Ownership passes to the plan in the next line, so the plain pointer is taken first for
        // the route link.
        CPlaceMark* added = placeMark.get();
        plan->AttachPlacemark(std::move(placeMark));
        // The field name is the key under which the link is stored; spelled in another way it
        // would not find the links of existing projects.
        const int routeId = PlanField_ToInt(added->GetAttr(u"PLACEMARK_ASSOCATED_ROUTE_ID"));
        auto found = routeId > 0 ? routeById.find(static_cast<uint32_t>(routeId)) : routeById.end();
        // A placemark is linked only to a route of its own plan. With a stored id of another
        // plan's route it stays in its plan without a route.
        if (found != routeById.end() && found->second->GetPlan() == plan)
            added->SetRoute(found->second);
    }

    // Sorted once at the end, since routes and placemarks were attached in the order the store
    // listed them.
    for (auto& plan : list) {
        plan->SortRoutes();
        plan->SortPlacemarks();
    }
}

CPlanProject* PlanList_CreatePlan(PlanList& list, const std::u16string& name) {
    auto plan = std::make_unique<CPlanProject>();
    if (!plan->CreateNew()) return nullptr;
    wivObj_SetName(plan->GetPOI(), name.c_str());
    // The pointer stays valid through the sort, which moves the owners in the list and not the
    // plans themselves.
    CPlanProject* added = plan.get();
    list.push_back(std::move(plan));
    PlanList_Sort(list);
    return added;
}

void PlanList_RemovePlan(PlanList& list, CPlanProject* plan) {
    auto found =
        std::find_if(list.begin(), list.end(),
                     [&](const std::unique_ptr<CPlanProject>& p) { return p.get() == plan; });
    if (found == list.end()) return;
    // The plan goes to the retired list before its contents are deleted, so the object is still
    // alive for that call and for callers that hold it.
    g_retiredPlans.push_back(std::move(*found));
    list.erase(found);
    plan->DeleteContents();
}

// Orders names as a reader would, with runs of digits compared by value: "Trip 9" comes before
// "Trip 10", since 9 has fewer digits. Other characters compare by code unit, so "B" comes before
// "a". It must stay a strict order, false for two identical names, because the sort relies on
// that.
bool PlanName_Less(const std::u16string& a, const std::u16string& b) {
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (!IsDigit(a[i]) || !IsDigit(b[j])) {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
            continue;
        }
        // Two numbers: the one of fewer digits (leading zeros aside) is the smaller, and of
        // equal lengths the digits decide, however long the numbers are.
        const size_t aEnd = DigitsEnd(a, i);
        const size_t bEnd = DigitsEnd(b, j);
        while (i + 1 < aEnd && a[i] == u'0') ++i;
        while (j + 1 < bEnd && b[j] == u'0') ++j;
        // Leading zeros were skipped above except for a last digit, so "007" counts as one digit
        // and "000" as a single 0.
        if (aEnd - i != bEnd - j) return aEnd - i < bEnd - j;
        const int order = a.compare(i, aEnd - i, b, j, bEnd - j);
        if (order != 0) return order < 0;
        // The numbers are equal in value, so both positions move past their whole runs, which may
        // differ in length.
        i = aEnd;
        j = bEnd;
    }
    // At least one name is used up. If only one is, it goes first: "Trip" comes before "Trip 2".
    if (i < a.size() || j < b.size()) return j < b.size() && i == a.size();
    // Names that read alike ("Trip 07", "Trip 7") keep an order all the same.
    return a < b;
}

void PlanList_Sort(PlanList& list) {
    SortByName(list);
}

void CPlanProject::SortRoutes() {
    SortByName(m_routes);
}

void CPlanProject::SortPlacemarks() {
    SortByName(m_placemarks);
}

CPlanRoute* FindPlanRoute(const wivLine_C* line) {
    auto found = g_routeByLine.find(line);
    return found == g_routeByLine.end() ? nullptr : found->second;
}

CPlaceMark* FindPlaceMark(const wivPOI_C* poi) {
    auto found = g_placeMarkByPoi.find(poi);
    return found == g_placeMarkByPoi.end() ? nullptr : found->second;
}

void PlanModel_RegisterRoute(const wivLine_C* line, CPlanRoute* route) {
    // A second registration for the same line replaces the first, and a null line is not entered.
    if (line) g_routeByLine[line] = route;
}

void PlanModel_UnregisterRoute(const wivLine_C* line, const CPlanRoute* route) {
    Unregister(g_routeByLine, line, route);
}

void PlanModel_RegisterPlaceMark(const wivPOI_C* poi, CPlaceMark* placeMark) {
    if (poi) g_placeMarkByPoi[poi] = placeMark;
}

void PlanModel_UnregisterPlaceMark(const wivPOI_C* poi, const CPlaceMark* placeMark) {
    Unregister(g_placeMarkByPoi, poi, placeMark);
}
