// The figures of one activity's effort: the power curve (the best average power over durations),
// the weighted power and what follows from it against the athlete's threshold, the
// time in power and heart-rate zones, and the heart-rate load of an activity without power.
// activity_grid.h says how gaps and spikes are taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sport/figures/activity_grid.h"

// The best average power in watts over each of the durations (seconds) within one stretch of
// the grid between pauses (a second without a reading counts as 0 W); 0 for a duration no
// stretch lasts. Each duration costs one walk over the grid.
std::vector<double> MeanMaxPower(const ActivityGrid& grid, const std::vector<int32_t>& seconds);
// The same over plain watts, one a second, as one stretch (a negative one counts as 0).
std::vector<double> MeanMaxPower(const int32_t* watts, size_t count,
                                 const std::vector<int32_t>& seconds);
// The seconds of the grid's longest stretch between pauses.
size_t LongestStretch(const ActivityGrid& grid);

// The fourth root of the mean of the fourth powers of the 30 s rolling average of the seconds
// with a power reading, from the first full 30 s on; 0 with fewer than 30 such seconds.
double WeightedPower(const ActivityGrid& grid);
// The mean over the seconds with a power reading; 0 without any.
double AveragePower(const ActivityGrid& grid);
// kJ over the grid.
double WorkKilojoules(const ActivityGrid& grid);
// The seconds of the grid with a power reading.
size_t PowerSeconds(const ActivityGrid& grid);

struct PowerLoad {
    double intensity = 0;    // weighted power / threshold power
    double load = 0;         // 100 for an hour at threshold power
    double variability = 0;  // weighted / average power
};
// Of the weighted power over the seconds with a power reading, the load of those seconds: a
// stretch without a reading adds none. All 0 where a figure they need is 0.
PowerLoad ComputePowerLoad(double powerSeconds, double weightedPower, double averagePower,
                           double thresholdPower);

// Zones by lower bounds in percent of a threshold: zone z holds values from its bound up to the
// next one's, the last has no upper bound.
struct ZoneScheme {
    const double* lowerPercent;
    int count;
};
// 0, 55, 75, 90, 105, 120, 150 % of threshold power.
extern const ZoneScheme kPowerZones;
// 0, 81, 90, 94, 100 % of threshold heart rate.
extern const ZoneScheme kHeartRateZones;
// 0, 80, 88, 95, 102 % of the threshold speed (that of the threshold pace).
extern const ZoneScheme kPaceZones;

// A zone's bounds in the value's own unit, for display; the last zone's upper bound is infinity.
struct ZoneBounds {
    double lower = 0;
    double upper = 0;
};
std::vector<ZoneBounds> ZoneBoundsOf(const ZoneScheme& scheme, double threshold);
// The zone of a value; 0 for a threshold of 0 or less.
int ZoneOf(const ZoneScheme& scheme, double threshold, double value);

struct ZoneTimes {
    std::vector<double> seconds;  // a zone each
    double unread = 0;            // timer time without a reading of the value
};
// Seconds of the grid in each zone: the zones and unread add up to the grid's seconds. Empty
// zones for a threshold of 0 or less: all time is unread then.
ZoneTimes TimeInPowerZones(const ActivityGrid& grid, double thresholdPower);
ZoneTimes TimeInHeartRateZones(const ActivityGrid& grid, double thresholdHeartRate);
// By the speed the device logged (km/h), against the threshold speed in km/h.
ZoneTimes TimeInPaceZones(const ActivityGrid& grid, double thresholdSpeed);

// The heart rates a heart-rate load is measured against.
struct HeartRateBasis {
    double resting = 0;
    double maximum = 0;
    double threshold = 0;
    bool female = false;
};
// The exponential heart-rate-reserve load (each minute weighted by its share of the reserve r
// times 0.64 e^(1.92 r) for men, 0.86 e^(1.67 r) for women, r held to 0..1), scaled so that an
// hour at the threshold heart rate gives 100 as an hour at threshold power does, so that both
// add up in the daily load; over the seconds of the grid with a heart rate. 0 unless resting <
// threshold < maximum.
double HeartRateLoad(const ActivityGrid& grid, const HeartRateBasis& basis);
