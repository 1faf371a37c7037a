// An activity's samples on a grid of one second of timer time, the ground of the power curve,
// the weighted power, the work, the time in zones and the heart-rate load.
//
// How gaps and spikes are taken (the text the program's help and tooltips say):
//   - A pause (the device's timer stood: what of a step lies in its pauses) is left out: the
//     seconds before and after it meet, as the device's own timer time has them. A pause ends a
//     window of the power curve and of the best efforts: none bridges it.
//   - A sample's values hold until the next sample when the timer runs no more than 30 seconds
//     to it (devices that record when something changes); a longer step is a recording gap:
//     after its first second it holds no reading.
//   - A value the sample has no reading of holds no reading; a reading of 0 (coasting, standing
//     still) is a value and counts. A heart rate of 0 is no heart rate.
//   - A power sample above 2,500 W, below 0 or not a number is a spike and left out.
//   - The power curve counts a second without a power reading as no work done (a best average
//     never gains from a gap); the weighted power leaves such seconds out (the 30 s average runs
//     over the seconds with a reading, across the gap).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "store/values/track_profile.h"

// What a sample holds a reading of. Heart rate, cadence and power have the bits of the log
// point's readings, so a point's bits pass as they are.
enum ActivityReading : uint8_t {
    kReadHeartRate = 1,
    kReadCadence = 2,
    kReadPower = 4,
    kReadSpeed = 8,
    kReadDistance = 16,
};

// One recorded point of an activity, in time order. Its name is its own: the logger's writers
// have a sample of an activity of another form, and a program links both.
struct EffortSample {
    int64_t time = 0;      // file time (100 ns units)
    double power = 0;      // watts
    double heartRate = 0;  // beats a minute
    double cadence = 0;    // a minute
    double speed = 0;      // km/h
    double distance = 0;   // metres from the start
    uint8_t readings = 0;  // ActivityReading bits
    // Of the step from the sample before: the time the device's timer stood in it (100 ns units),
    // after it ran for runBeforePause (TrackSample).
    int64_t paused = 0;
    int64_t runBeforePause = 0;
};

// Power readings above this are spikes of the sensor, not efforts.
constexpr double kPowerSpikeWatts = 2500;
// The longest timer time of a step between samples over which a sample's values hold.
constexpr int64_t kLongestHeldStepSeconds = 30;
// The grid stops after this much timer time (two weeks).
constexpr int64_t kMaxGridSeconds = 14 * 24 * 3600;

struct ActivityGrid {
    // Entry k is the timer's second [k, k + 1) from the first sample on; all have one length.
    std::vector<double> elapsed;   // seconds since the first sample at the second's start
    std::vector<int32_t> power;    // whole watts; 0 where there is no reading
    std::vector<float> heartRate;  // the values where there are readings, else 0
    std::vector<float> cadence;
    std::vector<float> speed;       // km/h
    std::vector<double> distance;   // metres
    std::vector<uint8_t> readings;  // ActivityReading bits of the second
    // The seconds at which a stretch of the timer between pauses begins, ascending from 0.
    std::vector<size_t> stretchStarts;
    // The power samples left out as spikes.
    size_t spikes = 0;

    size_t size() const { return power.size(); }
    bool Has(size_t second, ActivityReading reading) const {
        return (readings[second] & reading) != 0;
    }
};

// A second holds the mean of the readings of the samples in it, or those of the second before it
// while that one's values hold. Samples should be in time order; a step back in time counts as
// no time.
ActivityGrid BuildActivityGrid(const EffortSample* samples, size_t count);

// Whether the sample holds a power reading that is no spike.
bool HasPowerReading(const EffortSample& sample);
// Whether the sample holds a heart rate: a reading above 0.
bool HasHeartRateReading(const EffortSample& sample);

// The instant of each sample on the timer from the first (100 ns units): the steps before it,
// what the timer stood in them left out; and the instants at which a pause lies, in order.
struct TimerInstants {
    std::vector<int64_t> at;
    std::vector<int64_t> pauses;
};
TimerInstants TimerInstantsOf(const EffortSample* samples, size_t count);

// The timer time of the samples in seconds: their steps, pauses left out.
double TimerSeconds(const EffortSample* samples, size_t count);
