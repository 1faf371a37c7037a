// The project the destination benchmarks work on: made in a folder of their own, with the
// destination categories users have, and destinations added as users fill them in.
#pragma once

#include <functional>
#include <string>

#include "bench/cpu_timing.h"

namespace destbench {

using benchtiming::Timing;

// Makes the workspace under the folder and the project "Trip" in it, its destination list
// empty; false with a message when that fails.
bool OpenProject(const std::string& folder);
// The categories of the bench projects' destination lists.
const std::vector<std::u16string>& Categories();
// Adds destinations until the list holds count, each with a category, two of a few tags, a
// rating, a brief and a description.
void GrowTo(int count);
// The best of the rounds; each round runs the work (which times its repeats itself) so often
// that it handles about perRound destinations at every size, long enough for the clock. The
// time of one run, or -1 as soon as a run fails (-1).
Timing BestOfRounds(int rounds, int size, const std::function<Timing(int repeats)>& work,
                    int perRound = 200000);
// Prints the times of a run and a destination at both sizes; true when a destination costs at
// most limit times as much at the large size as at the small one (CPU time, which other
// programs on a busy machine do not inflate).
bool ReportGrowth(const char* title, int small, const Timing& few, int large, const Timing& many,
                  double limit);

}  // namespace destbench
