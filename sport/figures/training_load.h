// Training load over days: the daily load of a user's activities and the fitness, fatigue and
// form that follow from it.
#pragma once

#include <cstdint>
#include <vector>

// An activity's load on its day (SportDayIndex of its local start date).
struct DayLoad {
    int32_t day = 0;
    double load = 0;
};

// The days from..to, both included; entry i is day from + i.
struct TrainingLoadSeries {
    int32_t from = 0;
    std::vector<double> load;     // the day's activities' loads summed
    std::vector<double> fitness;  // the 42-day exponential average of the daily load
    std::vector<double> fatigue;  // the 7-day one
    std::vector<double> form;     // fitness - fatigue
};

// Each average starts from 0 at the earliest day of the loads (or at from, if earlier) and takes
// a day's load as A(t) = A(t - 1) e^(-1/N) + load(t) (1 - e^(-1/N)): loads before from count in
// the averages the series starts with (those over 25 x 42 days before, faded to nothing, are left
// out), loads after to do not count. Empty when to < from.
TrainingLoadSeries ComputeTrainingLoad(const std::vector<DayLoad>& loads, int32_t from, int32_t to);

constexpr int kFitnessDays = 42;
constexpr int kFatigueDays = 7;
