// Best efforts: an activity's best power over set durations and, for runs, its shortest times
// over set distances; and the best of them over many activities, each naming the activity it
// came from.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sport/figures/activity_grid.h"

constexpr size_t kPowerBestCount = 5;
// 5 s, 1 min, 5 min, 20 min, 60 min.
constexpr std::array<int32_t, kPowerBestCount> kPowerBestSeconds = {5, 60, 300, 1200, 3600};
constexpr size_t kRunBestCount = 6;
// 400 m, 1 km, 5 km, 10 km, the half marathon and the marathon.
constexpr std::array<double, kRunBestCount> kRunBestMetres = {400,   1000,    5000,
                                                              10000, 21097.5, 42195};

// A figure an activity may lack: found is false where it is too short for it.
struct BestFigure {
    double value = 0;
    bool found = false;
};

struct ActivityBests {
    std::array<BestFigure, kPowerBestCount> power;  // watts
    std::array<BestFigure, kRunBestCount> run;      // seconds
};

// The figures at the durations of a power curve given as its durations (seconds) and their
// best powers (MeanMaxPower): not found where it has no such duration.
std::array<BestFigure, kPowerBestCount> PowerBests(const std::vector<int32_t>& seconds,
                                                   const std::vector<double>& watts);

// The shortest timer time in seconds to cover the distance in metres, from the samples'
// distances (those read, never taken as falling) and their instants on the timer, the distance
// taken as covered at an even pace between samples. A window of it is timer time, as the power
// curve's: a pause ends it, and none bridges one. Not found where no stretch between pauses
// covers the distance.
BestFigure ShortestTime(const EffortSample* samples, size_t count, double metres);
std::array<BestFigure, kRunBestCount> RunBests(const EffortSample* samples, size_t count);

// The best of each figure over the activities offered: the highest power, the shortest time.
// Of equal figures the one offered first stays.
class CBestEfforts {
  public:
    struct Effort {
        double value = 0;
        int64_t activity = 0;  // as the caller named it
        bool found = false;
    };

    void Offer(int64_t activity, const ActivityBests& bests);
    const std::array<Effort, kPowerBestCount>& Power() const { return m_power; }
    const std::array<Effort, kRunBestCount>& Run() const { return m_run; }

  private:
    std::array<Effort, kPowerBestCount> m_power;
    std::array<Effort, kRunBestCount> m_run;
};
