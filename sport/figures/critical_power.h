// The critical-power model of an athlete's best efforts and the W' balance of a ride against it.
//
// The model: the work of a best effort of t seconds is CP x t + W', fitted by least squares on
// the best power at each whole minute from 2 to 20 (each taken as the work power x t). A ride's
// W' balance runs over the seconds of its timer (activity_grid.h): it starts full; a second above
// CP spends P - CP joules of it; a second below CP gives back (CP - P) x (W' - balance) / W'
// joules; the seconds of a pause give back as seconds at 0 W; a second without a power reading
// leaves it as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sport/figures/activity_grid.h"

struct CurvePoint;

// The durations the model is fitted on: each whole minute from the first to the last.
constexpr int32_t kModelFirstSeconds = 120;
constexpr int32_t kModelLastSeconds = 1200;
constexpr int32_t kModelStepSeconds = 60;
// Fewer durations with an effort than this give no model.
constexpr int kModelLeastDurations = 4;

struct CriticalPowerModel {
    double criticalPower = 0;  // W
    double wPrime = 0;         // J
    double peakPower = 0;      // the best 1 s, W; 0 where no curve has it
    int durations = 0;         // of the model's durations, those with an effort
    // False with too few durations, or where the efforts give no CP and W' above 0.
    bool fitted = false;
    // The model's power over a duration: CP + W' / t.
    double PowerAt(double seconds) const;
};

// The model of a best curve (ascending durations; a duration it holds no point of has no
// effort).
CriticalPowerModel FitCriticalPower(const std::vector<CurvePoint>& best);

// The balance of W' over a ride, and what the Power page shows of it.
struct WPrimeBalanceFigures {
    double lowest = 0;    // J
    double lowestAt = 0;  // seconds of timer time to the end of the lowest second
    double spent = 0;     // J spent above CP over the ride
    double end = 0;       // J at the end
    // The times the balance fell by kMatchJoules or more without rising in between.
    int32_t matches = 0;
};
constexpr double kMatchJoules = 2000;

// The balance at the end of each second of the grid (J); pauses give, at each stretch's start,
// what their seconds at 0 W give back. pauseSeconds holds for each stretch start of the grid
// (grid.stretchStarts, from the second) the length of the pause before it in seconds.
std::vector<double> WPrimeBalance(const ActivityGrid& grid, const std::vector<double>& pauseSeconds,
                                  double criticalPower, double wPrime);
// The figures of a balance WPrimeBalance gave, for the W' and CP it was counted with.
WPrimeBalanceFigures WPrimeBalanceFiguresOf(const ActivityGrid& grid,
                                            const std::vector<double>& balance,
                                            double criticalPower, double wPrime);

// The length in seconds of the pause before each of the grid's stretches after the first: the
// time the timer stood in the samples' steps (TimerInstantsOf), each pause at the stretch start
// nearest to it.
std::vector<double> PauseSecondsOf(const ActivityGrid& grid, const EffortSample* samples,
                                   size_t count);

// The balance (J) at each sample: at the end of the grid's second it falls in.
std::vector<double> WPrimeBalanceAtSamples(const EffortSample* samples, size_t count,
                                           double criticalPower, double wPrime);
