#include "sport/figures/training_load.h"

#include <algorithm>
#include <cmath>
#include <limits>

TrainingLoadSeries ComputeTrainingLoad(const std::vector<DayLoad>& loads, int32_t from,
                                       int32_t to) {
    TrainingLoadSeries series;
    series.from = from;
    if (to < from) return series;
    // A load fades to e^-25 of itself in 25 x 42 days: older ones count for nothing (and a broken
    // date does not make the series reach back to year 0).
    const int32_t earliest = static_cast<int32_t>(std::max<int64_t>(
        int64_t{from} - int64_t{25} * kFitnessDays, std::numeric_limits<int32_t>::min()));
    int32_t first = from;
    for (const DayLoad& day : loads) {
        if (day.day >= earliest) first = std::min(first, day.day);
    }
    // Every day from the first to the last shown, each day's loads summed.
    std::vector<double> daily(static_cast<size_t>(int64_t{to} - first + 1), 0);
    for (const DayLoad& day : loads) {
        if (day.day >= first && day.day <= to && std::isfinite(day.load))
            daily[static_cast<size_t>(day.day - first)] += day.load;
    }
    const double keepFitness = std::exp(-1.0 / kFitnessDays);
    const double keepFatigue = std::exp(-1.0 / kFatigueDays);
    const size_t shown = static_cast<size_t>(int64_t{to} - from + 1);
    series.load.reserve(shown);
    series.fitness.reserve(shown);
    series.fatigue.reserve(shown);
    series.form.reserve(shown);
    double fitness = 0;
    double fatigue = 0;
    for (size_t i = 0; i < daily.size(); ++i) {
        fitness = fitness * keepFitness + daily[i] * (1 - keepFitness);
        fatigue = fatigue * keepFatigue + daily[i] * (1 - keepFatigue);
        if (first + static_cast<int64_t>(i) < from) continue;
        series.load.push_back(daily[i]);
        series.fitness.push_back(fitness);
        series.fatigue.push_back(fatigue);
        series.form.push_back(fitness - fatigue);
    }
    return series;
}
