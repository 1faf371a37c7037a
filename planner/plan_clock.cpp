/*
 * Both the time and the local date come from one replaceable source, which is the system clock
 * until another is set.
 */
#include "planner/plan_clock.h"

#include "store/values/time_value.h"

namespace {

std::time_t (*g_now)() = nullptr;

}  // namespace

std::time_t PlanClock_Now() {
    return g_now ? g_now() : std::time(nullptr);
}

bool PlanClock_Today(int* year, int* month, int* day) {
    wivTime time;
    time.TimeToFileTime(static_cast<int64_t>(PlanClock_Now()), 0);
    // GetLocalFields also takes the time of day, which is dropped here.
    int hour = 0, minute = 0, second = 0;
    return time.GetLocalFields(year, month, day, &hour, &minute, &second);
}

void PlanClock_Set(std::time_t (*now)()) {
    g_now = now;
}
