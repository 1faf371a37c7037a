// What the sport log keeps of an activity's effort: its samples taken from its track and the
// figures of power_analysis.h and best_efforts.h worked out from them once, which the log keeps
// in the activity's fields (sport/log/activity_effort_fields.h), so that the views over years of
// activities read them without a track.
//
// What is kept of the power curve: the best average power at a fixed set of durations, about
// eight a tenfold from 1 s to 24 h and then whole days to the grid's two weeks (each the exact
// figure at that duration), and the exact figure over the whole activity. The figures that take
// a threshold are kept with the thresholds that held on the activity's day, which they were
// counted against.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sport/figures/activity_grid.h"
#include "sport/figures/athlete_thresholds.h"
#include "sport/figures/best_efforts.h"
#include "sport/figures/critical_power.h"
#include "sport/figures/found_intervals.h"
#include "store/values/track_figures.h"
#include "store/values/track_profile.h"

// The samples of a track's points (ListTrackSamples) in their order, with the distances of their
// profile (BuildTrackProfile of those points, null for none): the point's readings of heart rate,
// cadence and power, its logged speed, the pause of its step (TrackPausedIn). A point without a
// logged time is left out: it has no place on the timer.
// With the track's timer (TrackTimerOf), the samples lie on it: in the order of their times (a
// stretch recorded twice, after the device's clock was set back, counts once), each step's pause
// the timer's, and where the timer ran before the first point or after the last, a sample
// without readings at its start and at its end, so that the samples' timer time is the timer's.
std::vector<EffortSample> EffortSamplesOf(const std::vector<TrackSample>& points,
                                          const TrackProfilePoint* profile,
                                          const TrackTimer* timer = nullptr);
// The heights of the same points as the climb counts them (TrackHeightOf: the barometric ones in a
// barometric track), NaN for a point without one, with the climb's hysteresis for them.
struct EffortHeights {
    std::vector<double> metres;
    double hysteresis = 0;
};
EffortHeights EffortHeightsOf(const std::vector<TrackSample>& points);

// One point of a kept power curve.
struct CurvePoint {
    int32_t seconds = 0;
    double watts = 0;
};

// The durations the curve is kept at, ascending; among them those of the best efforts.
const std::vector<int32_t>& KeptCurveSeconds();

// The thresholds the figures of an activity were counted against: 0 for one not set.
struct EffortThresholds {
    double power = 0;
    double heartRate = 0;
    double maxHeartRate = 0;
    double restingHeartRate = 0;
    bool female = false;
    // The W' balance and the efforts count against these: the user's, else the model's of the
    // day; 0 for none.
    double criticalPower = 0;  // W
    double wPrime = 0;         // J
    // The speed (km/h) of the threshold pace of the activity's sport, a run's or a swim's; 0 for
    // none.
    double paceSpeed = 0;
    bool operator==(const EffortThresholds& other) const;
    bool operator!=(const EffortThresholds& other) const { return !(*this == other); }
};
// The pace zones count against the run's threshold pace where run, the swim's where swim.
EffortThresholds EffortThresholdsOf(const ThresholdsOn& on, bool female, bool run = false,
                                    bool swim = false);

struct ActivityEffort {
    bool hasPower = false;  // a second with a power reading
    // Up to the longest stretch between pauses, the last point that stretch's whole length.
    std::vector<CurvePoint> curve;
    double weightedPower = 0;  // watts; 0 under 30 s of power
    double averagePower = 0;   // over the seconds with a power reading
    double workKj = 0;
    double variability = 0;  // weighted / average
    double timerSeconds = 0;
    // The timer's seconds with a power reading; 0 for an activity whose figures were worked
    // out before they were kept, whose load took the whole timer time.
    double powerSeconds = 0;
    // Against thresholds.power, over the seconds with power: 0 without one.
    double intensity = 0;
    double load = 0;
    // Seconds a zone, empty without a threshold (or without any reading of the value).
    std::vector<double> powerZones;
    std::vector<double> heartRateZones;
    std::vector<double> paceZones;  // of a run or a swim against zoneThresholds.paceSpeed
    // Against the heart rates of zoneThresholds; 0 where they do not allow one.
    double heartRateLoad = 0;
    ActivityBests bests;
    // Against zoneThresholds' CP and W' (hasBalance false without them or without power).
    bool hasBalance = false;
    WPrimeBalanceFigures balance;
    // The bests, the efforts (against zoneThresholds' CP, else its threshold power) and the
    // climbs found in the activity.
    std::vector<FoundInterval> found;
    // What the intensity and the load were counted against.
    EffortThresholds thresholds;
    // What the zones and the heart-rate load were counted against: those of their day when the
    // track was last open, as they take its samples.
    EffortThresholds zoneThresholds;

    // The seconds the load counts: those with power; of an activity counted before they were
    // kept, its timer time.
    double LoadSeconds() const;
    // Whether power was read over half the timer time or more: the power load is the day's
    // load then; else the heart-rate load stands in for it where there is one.
    bool PowerCoversTheLoad() const;
    // The day's load the activity gives.
    double DailyLoad() const;
    // The kept curve at the duration: the point of that duration, else the best of a longer one
    // kept (a longer best is a lower bound); 0 where the activity is shorter.
    double CurveAt(int32_t seconds) const;
};

// Every figure of the samples against the thresholds; the climbs of the heights where they are
// given (one a sample).
ActivityEffort ComputeActivityEffort(const EffortSample* samples, size_t count,
                                     const EffortThresholds& thresholds,
                                     const EffortHeights& heights = {});
// The figures that take a threshold power counted again from the weighted power kept, for other
// thresholds; the zones, the heart-rate load, the W' balance and the found intervals need the
// samples and stay as they were counted (zoneThresholds).
void RescaleActivityEffort(ActivityEffort& effort, const EffortThresholds& thresholds);
