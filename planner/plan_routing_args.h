// What the planner map page and the program exchange to lay routes along roads, without the
// browser. The page asks with the command "routeAlongRoads" and the argument
//     {"Key": text, "Seq": number, "Profile": text, "Quickest": true|false,
//      "Legs": [[{"Lat":..,"Lng":..}, {"Lat":..,"Lng":..}], ...]}
// and the program answers by calling the page function "appRouteLegs" with
//     {"Key": .., "Seq": .., "Legs": [{"Ok": true, "Path": [[lat, lon], ...], "Km": .., "Minutes":
//     ..}
//                                      | {"Ok": false, "Reason": "no-road", "Waypoint": 0|1,
//                                         "Message": ..}, ...]}
// ("Waypoint" only for "no-road": the leg's end that lies off the roads). The routes the page
// then hands over ("userAddRoute", "userUpdateRoute") may carry the profile, the routed length
// and time of their legs ("Profile", "Km", "Minutes") and the legs that follow no road
// ("FailedLegs": [{"Leg": index, "Reason": .., "Waypoint": ..}, ...]); the page draws those of a
// route it is given (the fifth argument of "appAddRouteLine") dashed, with their messages.
#pragma once

#include <string>
#include <vector>

#include "planner/plan_route.h"
#include "planner/routing/routing_service.h"

class quvoJsonValue_C;

// The job of the page's question; false, with nothing read, when it is no question of the page
// (a key over 64 units, no legs or more than 1000, a leg of other than two points, a profile
// that is none of kRoutingProfiles).
bool ReadRoutingQuestion(const quvoJsonValue_C& arg, RoutingJob* job);

// The argument of "appRouteLegs" for the legs of the job, each failed leg with its message.
std::u16string RoutingAnswerText(const RoutingJob& job, const std::vector<RouteLeg>& legs,
                                 const std::vector<std::u16string>& messages);

// The profile and the routed speed (km/h, rounded, at least 1) that a handed-over route
// carries; false when it carries no profile of the planner's routing. The speed is 0 when its
// legs tell no length and time.
bool ReadRoutedRoute(const quvoJsonValue_C& arg, std::string* profile, int* speedKmh);

// The legs that a handed-over route of legCount legs says follow no road, ascending; an entry
// that names no such leg, or no failure, is left out.
std::vector<PlanFailedLeg> ReadFailedLegs(const quvoJsonValue_C& arg, size_t legCount);

// The legs of a route that follow no road for the page, each with its message:
// [{"Leg": .., "Reason": .., "Waypoint": .., "Message": ..}, ...] as text.
std::u16string FailedLegsPageText(const std::vector<PlanFailedLeg>& legs,
                                  const std::vector<std::u16string>& messages);
