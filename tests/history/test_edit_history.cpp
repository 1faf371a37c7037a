// Undo gives back exactly what the edit took: random sequences of the tracker's undoable edits,
// with undo, redo, saves and reopens between them, compared row by row after every step with
// what the history says the project and the sport log hold; and the sequences that once failed,
// minimised, as cases of their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/history/edit_history.h"
#include "tests/support/env_number.h"
#include "tests/support/test_files.h"

namespace {

using history::Step;
using testsupport::EnvNumber;

}  // namespace

// A few hundred sequences in the normal run; scripts/undo_soak.sh runs thousands. A failing
// sequence is minimised and printed as a case for the table below.
TEST(EditHistory, RandomSequencesGiveBackEveryRow) {
    const uint64_t count = EnvNumber("GTS_HISTORY_SEQUENCES", 200);
    const uint64_t first = EnvNumber("GTS_HISTORY_SEED", 1);
    const testsupport::MemoryFolder folder;
    int failures = 0;
    for (uint64_t seed = first; seed < first + count && failures < 3; ++seed) {
        const std::vector<Step> steps = history::RandomSequence(seed, 36);
        const history::Outcome outcome = history::RunSequence(folder.File("run"), seed, steps);
        if (outcome.failure.empty()) continue;
        ++failures;
        const std::vector<Step> least = history::Minimise(folder.File("run"), seed, steps);
        ADD_FAILURE() << "seed " << seed << ": " << outcome.failure << "\n  minimised: {" << seed
                      << ", " << history::Describe(least) << "},\n  fails with: "
                      << history::RunSequence(folder.File("run"), seed, least).failure;
    }
}

// Sequences that once failed, minimised: each names the seed that shaped its project.
TEST(EditHistory, SequencesThatOnceFailed) {
    struct Case {
        uint64_t seed;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        // The seeds of the project alone, with undo and redo of nothing.
        {1, {{'u', 0, 0, 0}, {'r', 0, 0, 0}}},
        // Opening the project made the field definitions of the activities' values anew.
        {1, {{'o', 882, 63, 823}}},
        // Undo of a rename found the activity's old name still taken by itself: "Ride 0(1)".
        {12, {{'N', 404, 305, 1}, {'u', 216, 230, 737}}},
        // The drift correction took every point of a short track and left the line empty.
        {213,
         {{'T', 583, 914, 121}, {'m', 334, 750, 480}, {'D', 189, 718, 399}, {'S', 148, 874, 657}}},
        // Undo of a removal left the definitions the removal made in the sport store.
        {2, {{'X', 985, 932, 964}, {'u', 698, 267, 69}}},
        // A track renamed back to a name its activity once had took "Name 2(1)": the activity
        // still held its old name against itself, and the redo, after a reload, did not.
        {101103,
         {{'N', 21, 114, 862},
          {'T', 106, 91, 940},
          {'T', 401, 304, 319},
          {'N', 309, 431, 202},
          {'N', 623, 490, 809},
          {'u', 674, 577, 162},
          {'r', 653, 87, 952}}},
        // A track cut down to two points was not bound to its activity at the reopen, so its
        // removal left the activity behind, and its link later took a split that had the id.
        {101123,
         {{'P', 286, 191, 38},
          {'S', 992, 174, 992},
          {'S', 370, 221, 939},
          {'u', 9, 18, 559},
          {'J', 450, 533, 896},
          {'o', 902, 576, 146},
          {'P', 338, 959, 814},
          {'S', 204, 842, 213},
          {'o', 129, 389, 473}}},
    };
    const testsupport::MemoryFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(history::Describe(c.steps));
        EXPECT_EQ("", history::RunSequence(folder.File("run"), c.seed, c.steps).failure);
    }
}
