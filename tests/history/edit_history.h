// The random test of the undo history: sequences of the tracker's undoable edits (removals of
// tracks, routes, points and placemarks, moves, merges, splits, drift correction, the lists'
// editors) with undo and redo between them, and saves, closes and reopens, run on a project made
// as the logger makes one (named points linked to their track points, points that end pauses,
// routes through placemarks, a track hanging from a view point, activities in the sport log). After
// every step the project database and the sport store are compared row by row with what the history
// says they hold: an undo gives back the rows of before the edit, a redo those of after it, and
// opening a project changes nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace history {

// One step of a sequence; its numbers pick the objects and values when it runs, from what the
// project holds then, so that a sequence with steps left out still runs.
struct Step {
    char op = 'u';
    uint32_t a = 0, b = 0, c = 0;
};

// The text of a step as a table case writes it: {'P', 1, 7, 3}.
std::string Describe(const Step& step);
std::string Describe(const std::vector<Step>& steps);

// steps random steps from the seed.
std::vector<Step> RandomSequence(uint64_t seed, int steps);

// What running a sequence found: empty when every step gave what the history says.
struct Outcome {
    std::string failure;
    size_t failedStep = 0;  // index of the step that failed
};

// Runs the sequence on a fresh project (the seed also shapes the project) in a fresh workspace
// below folder, and checks every step.
Outcome RunSequence(const std::string& folder, uint64_t seed, const std::vector<Step>& steps);

// The shortest sequence found that still fails, by leaving steps out one at a time.
std::vector<Step> Minimise(const std::string& folder, uint64_t seed, std::vector<Step> steps);

}  // namespace history
