// The planner's project: the name of the project its plans live in, and the page ids of the
// map pages it writes.
#pragma once

inline constexpr const char16_t* kPlannerProjectName = u"plannerPrj";

// A random number of 8 decimal digits.
int MakeRandomPageId();
