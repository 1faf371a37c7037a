// The plan model: the user's trip plans (CPlanProject), each owning routes (CPlanRoute) and
// placemarks (CPlaceMark), kept as objects of the planner's project. The model wraps the store
// objects and writes every change straight into them; links and settings are text fields
// (plan_fields.h) under four types of the project, made the first time they are needed:
//
//   plan        point of interest of "PlanProjectType", made as "Plan Project" without position
//   route       line of "PlanRouteType"
//   companion   line of "PlanRouteAlongRoadType" that a road-following route is drawn along
//   placemark   point of interest of "PlaceMarkType"
//
// Plans, and each plan's routes and placemarks, are in name order (PlanName_Less) after loading;
// later additions are appended. Every route and placemark built is registered under its store
// object (FindPlanRoute, FindPlaceMark).
#pragma once

#include <memory>
#include <vector>

#include "planner/plan_project.h"

struct wivFieldDef_C;
struct wivLine_C;
struct wivPOI_C;
struct wivType_C;

inline constexpr const char16_t* kPlanProjectTypeName = u"PlanProjectType";
inline constexpr const char16_t* kPlanRouteTypeName = u"PlanRouteType";
inline constexpr const char16_t* kPlanRouteAlongRoadTypeName = u"PlanRouteAlongRoadType";
inline constexpr const char16_t* kPlaceMarkTypeName = u"PlaceMarkType";

// A list of plans owns them.
using PlanList = std::vector<std::unique_ptr<CPlanProject>>;

// All plans of the program, and the plan the panes work on (null at start).
extern PlanList g_planList;
extern CPlanProject* g_curPlan;

// The four types in the active project, made when missing; null without an open project.
wivType_C* PlanModel_GetPlanProjectType();
wivType_C* PlanModel_GetRouteType();
wivType_C* PlanModel_GetAlongRoadType();
wivType_C* PlanModel_GetPlaceMarkType();
// The placemark fields "Description" and "PlacemarkTypeField" (ordinary definitions), kept for
// the active project.
wivFieldDef_C* PlanModel_GetDescriptionDef();
wivFieldDef_C* PlanModel_GetPlacemarkTypeDef();

// Builds every plan of the active project into the list (in place of what it held), with their
// routes and placemarks; routes and placemarks whose plan is gone are built and registered but
// belong to no plan. Without an open project only the registries are emptied.
void PlanModel_LoadAll(PlanList& list);

// A new plan of the name, appended and the list sorted; null without an open project.
CPlanProject* PlanList_CreatePlan(PlanList& list, const std::u16string& name);
// Takes the plan out of the list and deletes what it holds from the store. The object stays
// valid (it belongs to the model until the program ends), empty.
void PlanList_RemovePlan(PlanList& list, CPlanProject* plan);
// Whether name a comes before name b in the order of the planner's lists: unit by unit, but a
// run of digits against a run of digits by the number it writes ("New Project2" before "New
// Project10"); names that differ only in leading zeros go in the plain order of their units.
bool PlanName_Less(const std::u16string& a, const std::u16string& b);
// By name (PlanName_Less).
void PlanList_Sort(PlanList& list);

CPlanRoute* FindPlanRoute(const wivLine_C* line);
CPlaceMark* FindPlaceMark(const wivPOI_C* poi);

// The registries, for the model's own classes.
void PlanModel_RegisterRoute(const wivLine_C* line, CPlanRoute* route);
void PlanModel_UnregisterRoute(const wivLine_C* line, const CPlanRoute* route);
void PlanModel_RegisterPlaceMark(const wivPOI_C* poi, CPlaceMark* placeMark);
void PlanModel_UnregisterPlaceMark(const wivPOI_C* poi, const CPlaceMark* placeMark);
