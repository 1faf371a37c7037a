// The intervals found in a ride without its laps, on the timer's seconds (activity_grid.h):
//   - the best 1, 5, 20 and 60 minutes: the first window of that length within a stretch between
//     pauses with the best average power (a second without a reading counts 0 W, as the power
//     curve counts it);
//   - efforts: the seconds whose 30 s average (the 30 seconds from 15 before to 14 after, within
//     its stretch) is at or above the threshold, in runs; each run's ends moved to the seconds of
//     its own power at or above the threshold (its ends trimmed of seconds below, then widened
//     over the neighbouring seconds at or above it within the stretch); runs less than 10 s
//     apart merged; those of at least 60 s kept;
//   - climbs: the legs up of the heights as the climb counts them with its hysteresis
//     (ClimbCounter), from the bottom to the top, of at least 500 m at 3 % or steeper.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sport/figures/activity_grid.h"

enum class FoundKind : int32_t {
    Best = 0,    // seconds: its duration
    Effort = 1,  // at or above the threshold
    Climb = 2,
};

struct FoundInterval {
    FoundKind kind = FoundKind::Best;
    int32_t seconds = 0;    // a best's duration
    double timerStart = 0;  // seconds of timer time from the first sample
    double timerEnd = 0;
    int64_t start = 0;  // file times of its ends
    int64_t end = 0;
    bool operator==(const FoundInterval& other) const;
};

constexpr std::array<int32_t, 4> kFoundBestSeconds = {60, 300, 1200, 3600};
constexpr int32_t kEffortAverageSeconds = 30;
constexpr int32_t kEffortLeastSeconds = 60;
constexpr int32_t kEffortMergeSeconds = 10;
constexpr double kClimbLeastMetres = 500;
constexpr double kClimbLeastGrade = 0.03;

// The first window of each duration with the best sum of watts, within a stretch: its first
// second; -1 where no stretch lasts that long.
std::vector<int64_t> BestWindowStarts(const ActivityGrid& grid,
                                      const std::vector<int32_t>& seconds);

// The efforts of the grid at or above the threshold (W) as [first, last + 1) seconds.
std::vector<std::pair<size_t, size_t>> FindEfforts(const ActivityGrid& grid, double threshold);

// The climbs of heights (metres; NaN for none) at distances (metres), one a sample, with the
// hysteresis, as [bottom, top] sample indices.
std::vector<std::pair<size_t, size_t>> FindClimbs(const std::vector<double>& heights,
                                                  const std::vector<double>& metres,
                                                  double hysteresis);

// Every interval of the samples and their grid: the bests, the efforts against the threshold
// (none for 0), the climbs of the heights (one a sample, NaN for none, as FindClimbs takes them;
// none where they are not one a sample), each kind in time order.
std::vector<FoundInterval> FindIntervals(const ActivityGrid& grid, const EffortSample* samples,
                                         size_t count, const std::vector<double>& heights,
                                         double hysteresis, double threshold);
