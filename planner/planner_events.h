// The planner's events on the program bus.
#pragma once

#include <cstdint>

#include "store/projects/program_events.h"

// The planner's current plan changed, or a plan was added or removed.
struct EvtActivePlanChange {
    static constexpr int32_t kCode = kEvtActivePlanChange;
};

// The settings of the routing along roads changed: the data folder (or its data was made anew),
// the profile or shortest against quickest.
struct EvtRoutingChange {
    static constexpr int32_t kCode = kEvtRoutingChange;
};
