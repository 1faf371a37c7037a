// Walking times: the hiking-time rule of DIN 33466, and the estimate of a stretch of a route
// along roads by the profile it was laid with.
#pragma once

#include <string>

// 4 km an hour on the flat, 300 m an hour up and 500 m an hour down: the longer of the
// horizontal and the vertical time plus half the shorter, in minutes.
double HikingMinutes(double km, double climbMetres, double descentMetres);

// The minutes a stretch of km takes by the routing profile ("foot", "hiking", "bicycle",
// "motorcar"): walking and hiking by the hiking-time rule with the climb and descent (0 where
// no heights are known), cycling and driving at the route's routed speed in km/h (the profile's
// usual speed where the route has none). Negative for a profile of no estimate.
double ProfileMinutes(const std::string& profile, double km, double climbMetres,
                      double descentMetres, double routedKmh);
