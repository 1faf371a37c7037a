// The words the planner uses of its routing along roads: the profiles, why a leg has no road
// path, how the making of routing data goes and how it ended.
#pragma once

#include <QString>
#include <string>

#include "planner/routing/route_leg.h"
#include "planner/routing/routing_data_build.h"

// "Walking", "Hiking", "Cycling", "Driving".
QString RoutingProfileName(const std::string& profile);
// Why the leg follows no road, for the profile, with the routing data in the folder.
QString RouteLegMessage(const RouteLeg& leg, const std::string& profile, const QString& folder);
// The phase the making of routing data is in.
QString RoutingPhaseText(CRoutingDataBuild::Phase phase);
// How a making of routing data from the extract into the folder ended.
QString RoutingBuildMessage(const CRoutingDataBuild::Outcome& outcome, const QString& extract,
                            const QString& folder);
