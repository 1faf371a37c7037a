/*
 * Lays irregular samples out as rows of one second of timer time. StepTo splits a step into time
 * stood and time run, and TimerInstantsOf and TimerSeconds both add up the run part, so they agree
 * on the timer's length. BuildActivityGrid sizes its columns from the last instant, then walks the
 * samples in groups that share a second, averaging a group and copying its row forward while its
 * values hold. That walk relies on instants that never fall, which the clamps in StepTo give.
 */
#include "sport/figures/activity_grid.h"

#include <algorithm>
#include <cmath>

namespace {

// The bit alone is not enough: a flagged value that is NaN or infinite would spoil the mean of its
// second, so it counts as unread.
bool Read(const EffortSample& sample, ActivityReading reading, double value) {
    return (sample.readings & reading) != 0 && std::isfinite(value);
}

// The mean of a value over the samples of one second that read it.
struct Mean {
    double sum = 0;
    int count = 0;

    void Add(double value) {
        sum += value;
        ++count;
    }
    double Get() const { return count ? sum / count : 0; }
};

// The step to the sample i (from 1) from the one before: what of it the timer stood and ran; a
// step back in time is none.
struct Step {
    int64_t stood;
    int64_t ran;
};
Step StepTo(const EffortSample* samples, size_t i) {
    const int64_t dt = std::max<int64_t>(0, samples[i].time - samples[i - 1].time);
    // A pause that is negative or longer than its step is cut to fit: 8 s paused in a step of 5 s
    // give stood 5 and ran 0.
    const int64_t stood = std::clamp<int64_t>(samples[i].paused, 0, dt);
    return {stood, dt - stood};
}

}  // namespace

bool HasPowerReading(const EffortSample& sample) {
    return Read(sample, kReadPower, sample.power) && sample.power >= 0 &&
           sample.power <= kPowerSpikeWatts;
}

bool HasHeartRateReading(const EffortSample& sample) {
    return Read(sample, kReadHeartRate, sample.heartRate) && sample.heartRate > 0;
}

TimerInstants TimerInstantsOf(const EffortSample* samples, size_t count) {
    TimerInstants timer;
    timer.at.assign(count, 0);
    for (size_t i = 1; i < count; ++i) {
        const Step step = StepTo(samples, i);
        timer.at[i] = timer.at[i - 1] + step.ran;
        // The pause lies where the timer had got to when it stopped: from 100 s, a step that ran 6
        // s, 4 of them before the pause, puts it at 104 s and the sample at 106 s.
        if (step.stood > 0)
            timer.pauses.push_back(timer.at[i - 1] +
                                   std::clamp<int64_t>(samples[i].runBeforePause, 0, step.ran));
    }
    return timer;
}

double TimerSeconds(const EffortSample* samples, size_t count) {
    int64_t ran = 0;
    for (size_t i = 1; i < count; ++i) ran += StepTo(samples, i).ran;
    return static_cast<double>(ran) / kTicksPerSecond;
}

ActivityGrid BuildActivityGrid(const EffortSample* samples, size_t count) {
    ActivityGrid grid;
    if (count < 2) return grid;
    const TimerInstants instants = TimerInstantsOf(samples, count);
    const std::vector<int64_t>& timer = instants.at;
    // Rounded up, so a second begun gets a row: 10.2 s give 11. Exactly 10 s give 10, and a last
    // sample at that instant opens no row, as the walk below breaks there.
    const int64_t length =
        std::min((timer.back() + kTicksPerSecond - 1) / kTicksPerSecond, kMaxGridSeconds);
    const size_t n = static_cast<size_t>(length);
    grid.elapsed.assign(n, 0);
    grid.power.assign(n, 0);
    grid.heartRate.assign(n, 0);
    grid.cadence.assign(n, 0);
    grid.speed.assign(n, 0);
    grid.distance.assign(n, 0);
    grid.readings.assign(n, 0);
    // A pause lies between the seconds nearest to it.
    grid.stretchStarts.push_back(0);
    for (int64_t pause : instants.pauses) {
        // A pause at 12.6 s starts a stretch at 13. The test that follows keeps the starts
        // strictly ascending and inside the grid, so pauses that round to one second make one
        // start.
        const size_t k = static_cast<size_t>((pause + kTicksPerSecond / 2) / kTicksPerSecond);
        if (k > grid.stretchStarts.back() && k < n) grid.stretchStarts.push_back(k);
    }
    const auto copySecond = [&grid](size_t from, size_t to, double elapsed) {
        grid.elapsed[to] = elapsed;
        grid.power[to] = grid.power[from];
        grid.heartRate[to] = grid.heartRate[from];
        grid.cadence[to] = grid.cadence[from];
        grid.speed[to] = grid.speed[from];
        grid.distance[to] = grid.distance[from];
        grid.readings[to] = grid.readings[from];
    };
    size_t i = 0;
    while (i < count) {
        const int64_t second = timer[i] / kTicksPerSecond;
        if (second >= length) break;
        const size_t k = static_cast<size_t>(second);
        Mean power, heartRate, cadence, speed;
        uint8_t readings = 0;
        size_t last = i;
        for (;; ++last) {
            const EffortSample& s = samples[last];
            // A sample the timer stood still after, all its step long, held its values for no
            // time: the second is the next one's.
            const bool holdsNothing = last + 1 < count && timer[last + 1] == timer[last] &&
                                      samples[last + 1].time > s.time;
            if (holdsNothing) continue;
            if (HasPowerReading(s)) {
                power.Add(s.power);
                readings |= kReadPower;
            } else if (s.readings & kReadPower) {
                ++grid.spikes;
            }
            if (HasHeartRateReading(s)) heartRate.Add(s.heartRate);
            if (Read(s, kReadCadence, s.cadence)) cadence.Add(s.cadence);
            if (Read(s, kReadSpeed, s.speed)) speed.Add(s.speed);
            // Distance is a running total, so the second keeps its last reading, not a mean.
            if (Read(s, kReadDistance, s.distance)) {
                grid.distance[k] = s.distance;
                readings |= kReadDistance;
            }
            if (last + 1 == count || timer[last + 1] / kTicksPerSecond != second) break;
        }
        readings |= (heartRate.count ? kReadHeartRate : 0) | (cadence.count ? kReadCadence : 0) |
                    (speed.count ? kReadSpeed : 0);
        // The time paused before this second, which the timer leaves out.
        const double paused =
            static_cast<double>(samples[i].time - samples[0].time - timer[i]) / kTicksPerSecond;
        grid.elapsed[k] = paused + static_cast<double>(second);
        grid.power[k] = static_cast<int32_t>(std::lround(power.Get()));
        grid.heartRate[k] = static_cast<float>(heartRate.Get());
        grid.cadence[k] = static_cast<float>(cadence.Get());
        grid.speed[k] = static_cast<float>(speed.Get());
        grid.readings[k] = readings;
        const size_t next = last + 1;
        // The step is measured on the timer, so a long pause alone does not end the hold. From 5.2
        // s to a next sample at 9.7 s, second 5 is copied to 6, 7 and 8, and 9 is left to the next
        // group. After a longer step the seconds between keep their empty readings.
        if (next < count &&
            timer[next] - timer[last] <= kLongestHeldStepSeconds * kTicksPerSecond) {
            const int64_t until = std::min(timer[next] / kTicksPerSecond, length);
            for (int64_t held = second + 1; held < until; ++held)
                copySecond(k, static_cast<size_t>(held), paused + static_cast<double>(held));
        }
        i = next;
    }
    return grid;
}
