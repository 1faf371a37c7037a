// What the planner's map page and the program agree on, without the browser: the page file of
// the UI language, the page commands in their search order, the page's colour text, and the
// arguments of the page calls that draw a placemark or a route.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CPlaceMark;
class CPlanRoute;

// The page commands in the order the dispatch tries them.
inline constexpr const char16_t* kPlanMapCommands[] = {
    u"mapMouseMove",      u"userSelectObj",       u"userAddPlacemark",    u"userEditPlacemark",
    u"userMovePlacemark", u"userRemovePlacemark", u"userAddLine",         u"userUpdateLine",
    u"userEditLine",      u"userRemoveLine",      u"userAddRoute",        u"userUpdateRoute",
    u"onInitGMap",        u"mapTypeChanged",      u"ReloadGoogleMapPage", u"showDebugMessage",
};

// The page's question for the road path of legs (planner/plan_routing_args.h), tried after the
// commands above: the way the page lays routes along roads.
inline constexpr const char16_t* kPlanMapRoutingCommand = u"routeAlongRoads";

// The page file of a language index: the Simplified Chinese page for 1, else the common one.
const char16_t* PlanMapPageFile(int languageIndex);

// "#" followed by hexadecimal digits, read as 0xRRGGBB and turned into 0x00BBGGRR (red in the
// low byte); black for any other text.
uint32_t PlanMapColorToBgr(std::u16string_view text);

// The arguments of "appAddPlacemark" and "appUpdatePlacemark": the marker record of the
// placemark's POI (its photo entries in photoFolder, may be null), "true" when it is on a route
// else "false", and its finder number only when it has one above 0.
std::vector<std::u16string> PlacemarkPageArgs(const CPlaceMark* placeMark,
                                              const char16_t* photoFolder);

// The first argument of "appAddPlacemarks": the list of the entries of count placemarks from
// first on, each the arguments of "appAddPlacemark" as a list [record, onRoute, finder] (finder
// 0 for none), as text. The second is the number of placemarks of the plan.
std::u16string PlacemarkListPageArg(const std::vector<std::unique_ptr<CPlaceMark>>& placemarks,
                                    size_t first, size_t count);

// The arguments of "appAddRouteLine" and "appUpdateRouteLine": the record of the route's own
// line, its description and "false"; a road-following route "true" and the record of its
// along-road line.
std::vector<std::u16string> RoutePageArgs(const CPlanRoute* route);
