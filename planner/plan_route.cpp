/*
 * Ties a plan's route to its store line and companion line, and keeps the route's settings as text
 * fields on the route line, with the typed setters and getters converting to and from that text.
 * Every constructor registers the route under its line, and DeleteStoreObjects or the destructor
 * takes it out again. A route does not own its placemarks: it gathers them from the plan on
 * request, so it needs SetPlan before it can find any. The list of legs that follow no road has
 * its own text format, read and written by a pair of free functions.
 */
#include "planner/plan_route.h"

#include <algorithm>
#include <sstream>

#include "planner/along_road_lines.h"
#include "planner/place_mark.h"
#include "planner/plan_fields.h"
#include "planner/plan_model.h"
#include "planner/plan_project.h"
#include "planner/routing/route_leg.h"
#include "planner/routing/routing_protocol.h"
#include "platform/utf16.h"
#include "store/objects/delete_cascade.h"
#include "store/objects/line.h"
#include "store/objects/visual_style.h"
#include "store/records/object_records.h"

// The companion lookup built here serves this one route and is then dropped. To load many routes,
// build one lookup and pass it to the other constructor.
CPlanRoute::CPlanRoute(wivLine_C* line) : m_line(line) {
    const AlongRoadLines companions;
    RegisterLoaded(companions.Find(PlanField_ToInt(GetAttr(u"AlongRoadLineID"))));
}

CPlanRoute::CPlanRoute(wivLine_C* line, const AlongRoadLines& companions) : m_line(line) {
    RegisterLoaded(companions.Find(PlanField_ToInt(GetAttr(u"AlongRoadLineID"))));
}

void CPlanRoute::RegisterLoaded(wivLine_C* companion) {
    PlanModel_RegisterRoute(m_line, this);
    m_alongRoad = PlanField_ToInt(GetAttr(u"RouteIsAlongRoadField")) != 0;
    m_alongRoadLine = companion;
    // Without its companion the route is held as a plain one; the stored flag stays.
    if (!companion) m_alongRoad = false;
    // Brings the companion back to the route's name at each load, in case the two differ in the
    // store.
    if (companion) wivLine_SetName(companion, GetName().c_str());
}

CPlanRoute::CPlanRoute(bool alongRoad, wivLine_C* line, wivLine_C* alongRoadLine)
    : m_line(line), m_alongRoad(alongRoad), m_alongRoadLine(alongRoadLine) {
    SetAttrBool(u"RouteIsAlongRoadField", alongRoad);
    if (m_line && m_alongRoadLine) {
        wivLine_SetName(m_alongRoadLine, GetName().c_str());
        SetAttrInt(u"AlongRoadLineID", static_cast<int>(wivObj_GetId(m_alongRoadLine)));
    }
    PlanModel_RegisterRoute(m_line, this);
}

// Only the registry entry goes; the lines stay in the store unless DeleteStoreObjects was called
// before.
CPlanRoute::~CPlanRoute() {
    PlanModel_UnregisterRoute(m_line, this);
}

void CPlanRoute::SetPlan(CPlanProject* plan) {
    m_plan = plan;
    const wivPOI_C* poi = plan ? plan->GetPOI() : nullptr;
    SetAttrInt(u"PlanProjectID", poi ? static_cast<int>(wivObj_GetId(poi)) : 0);
}

wivLine_C* CPlanRoute::GetActiveLine() const {
    return m_alongRoad ? m_alongRoadLine : m_line;
}

bool CPlanRoute::GetAlongRoadLine(wivLine_C** line) const {
    if (line) *line = m_alongRoad ? m_alongRoadLine : nullptr;
    return m_alongRoad;
}

std::u16string CPlanRoute::GetName() const {
    const char16_t* name = m_line ? wivLine_GetName(m_line) : nullptr;
    return name ? name : u"";
}

void CPlanRoute::SetName(const std::u16string& name) {
    if (m_line) wivLine_SetName(m_line, name.c_str());
    if (m_alongRoadLine) wivLine_SetName(m_alongRoadLine, name.c_str());
}

std::u16string CPlanRoute::GetDescription() const {
    return GetAttr(u"Description");
}

void CPlanRoute::SetDescription(const std::u16string& text) {
    SetAttr(u"Description", text);
}

void CPlanRoute::SetWidth(int value) {
    wivVStyle_C* style = m_line ? wivLine_GetVStyle(m_line) : nullptr;
    if (style) wivVStyle_SetWidth(style, value);
}

// Membership is decided by each placemark's own route pointer, so nothing has to be updated here
// when a placemark changes route. The result refers to m_placemarks, which the next call clears
// and refills; copy it if it has to last longer.
const std::vector<CPlaceMark*>& CPlanRoute::CollectPlacemarks() {
    m_placemarks.clear();
    if (m_plan) {
        for (auto& placeMark : m_plan->GetPlacemarks()) {
            if (placeMark->GetRoute() == this) m_placemarks.push_back(placeMark.get());
        }
    }
    // Equal distances keep the plan's order.
    std::stable_sort(m_placemarks.begin(), m_placemarks.end(),
                     [](const CPlaceMark* a, const CPlaceMark* b) {
                         return a->GetDistanceAlong() < b->GetDistanceAlong();
                     });
    return m_placemarks;
}

// The order matters: placemarks leave the route while its lines still exist, and the registry
// entry is removed while m_line still holds the key it was registered under. Clearing both
// pointers at the end leaves an empty route whose name is "" and whose active line is null, which
// callers can still hold.
void CPlanRoute::DeleteStoreObjects() {
    for (CPlaceMark* placeMark : CollectPlacemarks()) placeMark->SetRoute(nullptr);
    m_placemarks.clear();
    m_sections.clear();
    PlanModel_UnregisterRoute(m_line, this);
    if (m_line) wivLine_Delete(m_line, false);
    if (m_alongRoadLine) wivLine_Delete(m_alongRoadLine, false);
    m_line = nullptr;
    m_alongRoadLine = nullptr;
}

wivType_C* CPlanRoute::GetLineType() const {
    return m_line ? wivLine_GetType(m_line) : nullptr;
}

// The other setters, from SetAttrInt to SetFailedLegs, end up here, so each value is stored as
// text on the route line and none on the companion.
void CPlanRoute::SetAttr(const char16_t* name, const std::u16string& text) {
    PlanField_Set(m_line, GetLineType(), name, text);
}

std::u16string CPlanRoute::GetAttr(const char16_t* name) const {
    return PlanField_Get(m_line, GetLineType(), name);
}

void CPlanRoute::SetAttrInt(const char16_t* name, int value) {
    SetAttr(name, PlanField_FormatInt(value));
}

void CPlanRoute::SetAttrBool(const char16_t* name, bool value) {
    SetAttr(name, value ? u"1" : u"0");
}

void CPlanRoute::SetAttr2Int(const char16_t* name, int first, int second) {
    const int values[2] = {first, second};
    SetAttr(name, PlanField_FormatInts(values, 2));
}

void CPlanRoute::SetAttr6Int(const char16_t* name, const int (&values)[6]) {
    SetAttr(name, PlanField_FormatInts(values, 6));
}

void CPlanRoute::GetAttr6Int(const char16_t* name, int (&values)[6]) const {
    PlanField_ReadInts(GetAttr(name), values, 6);
}

// A stored profile that the planner's routing does not know is reported as "", though the field
// keeps its text. HasEstimates is then false.
std::string CPlanRoute::GetRoutingProfile() const {
    const std::string profile = platform::ToUtf8(GetAttr(u"RoutingProfileField"));
    return IsRoutingProfile(profile) ? profile : std::string();
}

// A negative number counts as unknown, like a missing one.
int CPlanRoute::GetRoutingSpeed() const {
    return std::max(PlanField_ToInt(GetAttr(u"RoutingSpeedField")), 0);
}

void CPlanRoute::SetRouting(const std::string& profile, int speedKmh) {
    SetAttr(u"RoutingProfileField", platform::FromUtf8(profile));
    SetAttrInt(u"RoutingSpeedField", speedKmh);
}

// Reads entry by entry and drops a damaged one without giving up on the rest. "1 no-road 1;3
// no-way" gives leg 1 with end 1, and leg 3 with end left at -1.
std::vector<PlanFailedLeg> ReadPlanFailedLegs(const std::u16string& field) {
    std::vector<PlanFailedLeg> legs;
    const std::string text = platform::ToUtf8(field);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(';', at);
        if (end == std::string::npos) end = text.size();
        std::istringstream entry(text.substr(at, end - at));
        // Moved on before the checks, so that each continue below goes to the next entry instead
        // of repeating this one. After the last entry it lies past the end of the text, which ends
        // the loop.
        at = end + 1;
        PlanFailedLeg leg;
        std::string word;
        if (!(entry >> leg.leg >> word) || leg.leg < 0) continue;
        if (!RoutingFailureOfWord(word, &leg.failure) || leg.failure == RouteFailure::kNone)
            continue;
        const bool withEnd = leg.failure == RouteFailure::kNoRoad;
        // Only kNoRoad carries an end, and an entry of that kind without a 0 or 1 is dropped
        // whole.
        if (withEnd && !(entry >> leg.end && (leg.end == 0 || leg.end == 1))) continue;
        // Keeps the result strictly ascending: of two entries for one leg the first stays, and in
        // "3 no-way;1 no-way" leg 1 is dropped.
        if (!legs.empty() && legs.back().leg >= leg.leg) continue;
        legs.push_back(leg);
    }
    return legs;
}

std::u16string FormatPlanFailedLegs(const std::vector<PlanFailedLeg>& legs) {
    std::string text;
    for (const PlanFailedLeg& leg : legs) {
        if (!text.empty()) text += ';';
        text += std::to_string(leg.leg) + ' ' + RoutingFailureWord(leg.failure);
        // An end is written for every kNoRoad leg, 0 unless it is 1, because the reader would drop
        // the entry without it.
        if (leg.failure == RouteFailure::kNoRoad) text += leg.end == 1 ? " 1" : " 0";
    }
    return platform::FromUtf8(text);
}

std::vector<PlanFailedLeg> CPlanRoute::GetFailedLegs() const {
    return ReadPlanFailedLegs(GetAttr(u"RoutingFailedLegsField"));
}

void CPlanRoute::SetFailedLegs(const std::vector<PlanFailedLeg>& legs) {
    const std::u16string text = FormatPlanFailedLegs(legs);
    // A route without such legs writes no field: most routes have none.
    if (text == GetAttr(u"RoutingFailedLegsField")) return;
    // Clearing legs that were stored writes an empty text, which reads back as no legs.
    SetAttr(u"RoutingFailedLegsField", text);
}

// Tests the flag held in memory, not the stored one, so a route whose companion was not found at
// loading has no estimates even with a valid profile.
bool CPlanRoute::HasEstimates() const {
    return m_alongRoad && !GetRoutingProfile().empty();
}

bool CPlanRoute::IsUserArriveTime() const {
    return PlanField_ToInt(GetAttr(u"UserArriveTimeField")) != 0;
}

void CPlanRoute::SetUserArriveTime(bool user) {
    SetAttrInt(u"UserArriveTimeField", user ? 1 : 0);
}
