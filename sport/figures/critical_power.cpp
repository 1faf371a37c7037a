/*
 * Fits CP and W' to a best-power curve, then replays a ride against them second by second. The
 * grid's power and the pauses from PauseSecondsOf go into WPrimeBalance, whose balance
 * WPrimeBalanceFiguresOf reduces to a few figures and WPrimeBalanceAtSamples hands back to the
 * samples. Grid, pauses and balance are matched by index, so they must come from the same samples,
 * and the figures need the CP and W' the balance was counted with.
 */
#include "sport/figures/critical_power.h"

#include <algorithm>
#include <cmath>

#include "sport/figures/activity_effort.h"

// An unfitted model gives 0 for every duration, as its CP and W' are both 0.
double CriticalPowerModel::PowerAt(double seconds) const {
    return seconds > 0 ? criticalPower + wPrime / seconds : 0;
}

CriticalPowerModel FitCriticalPower(const std::vector<CurvePoint>& best) {
    CriticalPowerModel model;
    // Least squares of work = CP t + W' over the durations with an effort.
    double n = 0, st = 0, sw = 0, stt = 0, stw = 0;
    for (const CurvePoint& point : best) {
        // Read before the filter below, so the peak is kept even where no model can be fitted.
        if (point.seconds == 1) model.peakPower = point.watts;
        if (point.seconds < kModelFirstSeconds || point.seconds > kModelLastSeconds ||
            point.seconds % kModelStepSeconds != 0 || !(point.watts > 0))
            continue;
        const double t = point.seconds;
        const double work = point.watts * t;
        n += 1;
        st += t;
        sw += work;
        stt += t * t;
        stw += t * work;
    }
    model.durations = static_cast<int>(n);
    if (model.durations < kModelLeastDurations) return model;
    // Works of 36, 51, 66 and 81 kJ at 120, 180, 240 and 300 s give a spread of 72000, CP 250 W
    // and W' 6000 J. The spread is 0 if all durations are equal, and no slope could be divided
    // out.
    const double spread = n * stt - st * st;
    if (!(spread > 0)) return model;
    model.criticalPower = (n * stw - st * sw) / spread;
    model.wPrime = (sw - model.criticalPower * st) / n;
    model.fitted = model.criticalPower > 0 && model.wPrime > 0;
    // Both go back to 0 together, so that a caller never works with half a model; durations and
    // peakPower stay.
    if (!model.fitted) model.criticalPower = model.wPrime = 0;
    return model;
}

std::vector<double> PauseSecondsOf(const ActivityGrid& grid, const EffortSample* samples,
                                   size_t count) {
    std::vector<double> seconds(grid.stretchStarts.size(), 0);
    if (count < 2 || grid.size() == 0) return seconds;
    const TimerInstants timer = TimerInstantsOf(samples, count);
    size_t pause = 0;
    for (size_t i = 1; i < count && pause < timer.pauses.size(); ++i) {
        const int64_t dt = std::max<int64_t>(0, samples[i].time - samples[i - 1].time);
        const int64_t stood = dt - (timer.at[i] - timer.at[i - 1]);
        if (stood <= 0) continue;
        // As the grid places it: between the seconds nearest to it.
        const int64_t at = timer.pauses[pause++];
        // Halves round up: a pause at 10.4 s goes to second 10, one at 10.5 s to second 11.
        const size_t k = static_cast<size_t>((at + kTicksPerSecond / 2) / kTicksPerSecond);
        const auto start =
            std::upper_bound(grid.stretchStarts.begin(), grid.stretchStarts.end(), k) - 1;
        // One before the first second, or after the last, lies outside the ride.
        if (k == 0 || k >= grid.size() || *start != k) continue;
        // Added rather than set, since two pauses close together can round to the same stretch
        // start.
        seconds[static_cast<size_t>(start - grid.stretchStarts.begin())] +=
            static_cast<double>(stood) / kTicksPerSecond;
    }
    return seconds;
}

std::vector<double> WPrimeBalance(const ActivityGrid& grid, const std::vector<double>& pauseSeconds,
                                  double criticalPower, double wPrime) {
    std::vector<double> balance(grid.size(), wPrime);
    if (!(criticalPower > 0) || !(wPrime > 0)) return balance;
    double b = wPrime;
    size_t stretch = 0;
    for (size_t k = 0; k < grid.size(); ++k) {
        if (stretch + 1 < grid.stretchStarts.size() && grid.stretchStarts[stretch + 1] == k) {
            ++stretch;
            // The closed form of that many seconds at 0 W: with CP 250 W, W' 20000 J and 10000 J
            // spent, a pause of 60 s leaves 10000 x 0.9875^60, about 4701 J, spent.
            const double paused = stretch < pauseSeconds.size() ? pauseSeconds[stretch] : 0;
            // Each second at 0 W gives back CP / W' of what is spent; a W' under CP (J against
            // W) gives back all of it in a second rather than more than there is.
            if (paused > 0)
                b = wPrime -
                    (wPrime - b) * std::pow(std::max(0.0, 1 - criticalPower / wPrime), paused);
        }
        if (grid.Has(k, kReadPower)) {
            const double p = grid.power[k];
            // Spending has no floor, so the balance can go below 0; giving back is capped at W',
            // which a W' smaller than CP could otherwise overshoot.
            if (p > criticalPower)
                b -= p - criticalPower;
            else
                b = std::min(wPrime, b + (criticalPower - p) * (wPrime - b) / wPrime);
        }
        balance[k] = b;
    }
    return balance;
}

WPrimeBalanceFigures WPrimeBalanceFiguresOf(const ActivityGrid& grid,
                                            const std::vector<double>& balance,
                                            double criticalPower, double wPrime) {
    WPrimeBalanceFigures f;
    f.lowest = f.end = wPrime;
    double fallFrom = wPrime;  // where the fall under way began
    bool counted = false;      // whether the fall under way counted as a match
    double before = wPrime;
    for (size_t k = 0; k < balance.size(); ++k) {
        const double b = balance[k];
        // Strictly lower, so the first of equal lows is kept; lowestAt stays 0 where the balance
        // never leaves W'.
        if (b < f.lowest) {
            f.lowest = b;
            f.lowestAt = static_cast<double>(k + 1);
        }
        if (grid.Has(k, kReadPower) && grid.power[k] > criticalPower)
            f.spent += grid.power[k] - criticalPower;
        // Any rise starts a new fall, while a level second continues the old one. From 20000 J
        // down to 18500, up to 18600 and down to 16600 is one match: the first fall is only 1500
        // J, the second 2000.
        if (b > before) {
            fallFrom = b;
            counted = false;
        } else if (!counted && fallFrom - b >= kMatchJoules) {
            ++f.matches;
            counted = true;
        }
        before = b;
    }
    if (!balance.empty()) f.end = balance.back();
    return f;
}

std::vector<double> WPrimeBalanceAtSamples(const EffortSample* samples, size_t count,
                                           double criticalPower, double wPrime) {
    const ActivityGrid grid = BuildActivityGrid(samples, count);
    std::vector<double> atSamples(count, wPrime);
    if (grid.size() == 0) return atSamples;
    const std::vector<double> balance =
        WPrimeBalance(grid, PauseSecondsOf(grid, samples, count), criticalPower, wPrime);
    const TimerInstants timer = TimerInstantsOf(samples, count);
    for (size_t i = 0; i < count; ++i) {
        // A sample at 12.7 s takes entry 12. The last sample can lie at the very end of the timer,
        // past the last entry, hence the cap.
        const size_t k = static_cast<size_t>(timer.at[i] / kTicksPerSecond);
        atSamples[i] = balance[std::min(k, grid.size() - 1)];
    }
    return atSamples;
}
