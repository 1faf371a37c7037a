// The planner's clock: the current time that a schedule without a start date starts from
// (today at 09:00 local time). Tests put a fixed time in its place.
#pragma once

#include <ctime>

// The current time (seconds since 1970 UTC).
std::time_t PlanClock_Now();
// Today's local date; false when the C library cannot convert the time.
bool PlanClock_Today(int* year, int* month, int* day);
// Replaces the system clock by the function; null restores it.
void PlanClock_Set(std::time_t (*now)());
