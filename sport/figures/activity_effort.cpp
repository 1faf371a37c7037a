/*
 * Turns a track's points into effort samples and computes an activity's power, heart-rate, pace
 * and interval figures from them. EffortSamplesOf and EffortHeightsOf prepare the input, and
 * EffortThresholdsOf flattens the athlete's thresholds into plain numbers, 0 where one is unknown.
 * ComputeActivityEffort puts the samples on a grid, derives the figures that their readings and
 * the thresholds allow, and ends with RescaleActivityEffort. That last step works from stored
 * figures alone, so the power load can be brought to new thresholds without the samples.
 */
#include "sport/figures/activity_effort.h"

#include <algorithm>
#include <cmath>

#include "sport/figures/effort_figures.h"
#include "sport/figures/power_analysis.h"
#include "store/records/object_records.h"
#include "store/values/track_figures.h"

namespace {

// Ascending order without repeats matters to the users of this list: the curve is built by
// stopping at the first duration that is too long, and CurveAt takes the first one long enough.
// The minutes added for the model may repeat durations of the table, hence the sort and the
// removal of duplicates.
std::vector<int32_t> MakeKeptSeconds() {
    std::vector<int32_t> seconds = {
        1,    2,    3,     4,     5,     6,     8,     10,    12,    15,    20,   25,
        30,   40,   50,    60,    75,    90,    120,   150,   180,   240,   300,  360,
        480,  600,  720,   900,   1200,  1500,  1800,  2400,  3000,  3600,  4500, 5400,
        7200, 9000, 10800, 14400, 18000, 21600, 28800, 36000, 43200, 57600, 72000};
    for (int32_t day = 1; day <= 14; ++day) seconds.push_back(day * 86400);
    // Every minute the critical-power model is fitted on.
    for (int32_t t = kModelFirstSeconds; t <= kModelLastSeconds; t += kModelStepSeconds)
        seconds.push_back(t);
    std::sort(seconds.begin(), seconds.end());
    seconds.erase(std::unique(seconds.begin(), seconds.end()), seconds.end());
    return seconds;
}

// The readings of a point as a sample holds them, its time and pause not yet set.
EffortSample ReadingsOf(const TrackSample& point, const TrackProfilePoint* profile, size_t i) {
    // A bit in readings says that its value is valid; without the bit the value must not be used,
    // since 0 may be a real reading. The profile may be null, and otherwise is indexed like the
    // points. Its distance is multiplied by 1000 to give metres.
    EffortSample s;
    s.time = point.time;
    if (wivWayPoint_GetReading(point.waypoint, kSensorBPM, &s.heartRate))
        s.readings |= kReadHeartRate;
    if (wivWayPoint_GetReading(point.waypoint, kSensorRPM, &s.cadence)) s.readings |= kReadCadence;
    if (wivWayPoint_GetReading(point.waypoint, kSensorPower, &s.power)) s.readings |= kReadPower;
    if (std::isfinite(point.speed)) {
        s.speed = point.speed;
        s.readings |= kReadSpeed;
    }
    if (profile && std::isfinite(profile[i].distance)) {
        s.distance = profile[i].distance * 1000;
        s.readings |= kReadDistance;
    }
    return s;
}

// Builds the samples when the timer's own record is known: pauses come from the timer and not from
// the flags on the points. Room is reserved for two more samples, one at each end of the timer's
// run.
std::vector<EffortSample> OnTimer(const std::vector<TrackSample>& points,
                                  const TrackProfilePoint* profile, const TrackTimer& timer) {
    std::vector<EffortSample> samples;
    samples.reserve(points.size() + 2);
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i].hasLog) samples.push_back(ReadingsOf(points[i], profile, i));
    }
    // Pauses are asked for between neighbours, so times must not run backwards. The stable sort
    // keeps points of equal time in their recorded order.
    std::stable_sort(samples.begin(), samples.end(),
                     [](const EffortSample& a, const EffortSample& b) { return a.time < b.time; });
    if (samples.empty()) return samples;
    // The timer's time before the first point and after the last, which no reading fills.
    if (timer.start < samples.front().time) {
        EffortSample start;
        start.time = timer.start;
        samples.insert(samples.begin(), start);
    }
    if (timer.end > samples.back().time) {
        EffortSample end;
        end.time = timer.end;
        // The last distance is carried on, if there was one, so that the closing sample stands
        // where the athlete stopped. Its other readings stay absent, as nothing was measured
        // there.
        end.distance = samples.back().distance;
        end.readings = samples.back().readings & kReadDistance;
        samples.push_back(end);
    }
    // Runs after both ends are added, so that pauses before the first point and after the last are
    // counted too. The first sample has no predecessor and keeps its default pause.
    for (size_t i = 1; i < samples.size(); ++i) {
        int64_t ranBefore = 0;
        samples[i].paused = timer.PausedIn(samples[i - 1].time, samples[i].time, &ranBefore);
        samples[i].runBeforePause = ranBefore;
    }
    return samples;
}

}  // namespace

std::vector<EffortSample> EffortSamplesOf(const std::vector<TrackSample>& points,
                                          const TrackProfilePoint* profile,
                                          const TrackTimer* timer) {
    if (timer) return OnTimer(points, profile, *timer);
    std::vector<EffortSample> samples;
    samples.reserve(points.size());
    // A pause that ends at a point without a time ends at the next timed one.
    bool pauseEnded = false;
    for (size_t i = 0; i < points.size(); ++i) {
        const TrackSample& point = points[i];
        if (!point.hasLog) {
            pauseEnded = pauseEnded || point.endsPause;
            continue;
        }
        EffortSample s = ReadingsOf(point, profile, i);
        const int64_t dt = samples.empty() ? 0 : point.time - samples.back().time;
        // When the pause ended at a skipped point, the whole step since the last kept sample
        // counts as paused, with no running time before it. A step back in time counts as 0.
        s.paused = pauseEnded ? std::max<int64_t>(dt, 0) : TrackPausedIn(point, dt);
        s.runBeforePause = pauseEnded ? 0 : point.runBeforePause;
        pauseEnded = false;
        samples.push_back(s);
    }
    return samples;
}

EffortHeights EffortHeightsOf(const std::vector<TrackSample>& points) {
    // One barometric height anywhere makes the whole track use that source and its hysteresis, so
    // two kinds of height are not mixed within one climb.
    const bool barometric = std::any_of(points.begin(), points.end(), [](const TrackSample& p) {
        return IsTrackBaroHeight(p.baroAltitude);
    });
    EffortHeights heights;
    heights.hysteresis = ClimbHysteresisOf(barometric);
    heights.metres.reserve(points.size());
    for (const TrackSample& point : points) {
        if (!point.hasLog) continue;
        // A point whose height is not filled in keeps its place as NaN; leaving it out would shift
        // the heights after it.
        double metres = std::nan("");
        TrackHeightOf(point, barometric, &metres);
        heights.metres.push_back(metres);
    }
    return heights;
}

const std::vector<int32_t>& KeptCurveSeconds() {
    static const std::vector<int32_t> seconds = MakeKeptSeconds();
    return seconds;
}

bool EffortThresholds::operator==(const EffortThresholds& other) const {
    return power == other.power && heartRate == other.heartRate &&
           maxHeartRate == other.maxHeartRate && restingHeartRate == other.restingHeartRate &&
           female == other.female && criticalPower == other.criticalPower &&
           wPrime == other.wPrime && paceSpeed == other.paceSpeed;
}

// A value counts if it was set, estimated or modelled; with none of these flags it becomes 0,
// which later tests take as unknown.
EffortThresholds EffortThresholdsOf(const ThresholdsOn& on, bool female, bool run, bool swim) {
    const auto value = [](const ThresholdValue& v) {
        return v.set || v.estimated || v.model ? v.value : 0;
    };
    EffortThresholds t;
    t.power = value(on.power);
    t.heartRate = value(on.heartRate);
    t.maxHeartRate = value(on.maxHeartRate);
    t.restingHeartRate = value(on.restingHeartRate);
    t.female = female;
    t.criticalPower = value(on.criticalPower);
    // Kept in J as the balance counts it.
    t.wPrime = value(on.wPrime) * 1000;
    // Running is tested first, so it wins if both flags are given. For other sports the pace is 0,
    // the speed keeps its default, and no speed is derived.
    const double pace = run ? value(on.runPace) : swim ? value(on.swimPace) : 0;
    if (pace > 0) t.paceSpeed = SpeedOfPace(run ? PaceFigure::Run : PaceFigure::Swim, pace);
    return t;
}

double ActivityEffort::LoadSeconds() const {
    return powerSeconds > 0 ? powerSeconds : timerSeconds;
}

// Power must cover at least half of the timer: of 3600 seconds, 1800 with power are enough and
// 1799 are not.
bool ActivityEffort::PowerCoversTheLoad() const {
    return hasPower && LoadSeconds() * 2 >= timerSeconds;
}

// Prefers the power load when power covers enough of the activity, then the heart-rate load.
// Without a heart-rate load, even a power load from a small part of the time is used rather than
// none.
double ActivityEffort::DailyLoad() const {
    if (PowerCoversTheLoad() && load > 0) return load;
    return heartRateLoad > 0 ? heartRateLoad : load;
}

// Takes the first kept duration that is at least as long, so with points at 60 and 75 seconds,
// asking for 70 gives the watts of 75. The curve must be ascending; beyond its end the answer is
// 0.
double ActivityEffort::CurveAt(int32_t seconds) const {
    for (const CurvePoint& point : curve)
        if (point.seconds >= seconds) return point.watts;
    return 0;
}

ActivityEffort ComputeActivityEffort(const EffortSample* samples, size_t count,
                                     const EffortThresholds& thresholds,
                                     const EffortHeights& heights) {
    ActivityEffort effort;
    // The two copies part later: a rescale replaces thresholds, while zoneThresholds still tells
    // which thresholds the zone times were counted with.
    effort.thresholds = effort.zoneThresholds = thresholds;
    effort.timerSeconds = TimerSeconds(samples, count);
    const ActivityGrid grid = BuildActivityGrid(samples, count);
    bool anyPower = false;
    bool anyHeartRate = false;
    for (size_t k = 0; k < grid.size(); ++k) {
        anyPower = anyPower || grid.Has(k, kReadPower);
        anyHeartRate = anyHeartRate || grid.Has(k, kReadHeartRate);
    }
    effort.hasPower = anyPower;
    if (anyPower) {
        // The kept durations that a stretch between pauses lasts, and the longest stretch.
        const int32_t longest = static_cast<int32_t>(LongestStretch(grid));
        std::vector<int32_t> durations;
        for (int32_t seconds : KeptCurveSeconds()) {
            // Stopping at equality keeps the longest stretch from being listed twice, as it is
            // added after the loop. For a longest stretch of 100 seconds the 90-second entry is
            // kept, and then 100 itself.
            if (seconds >= longest) break;
            durations.push_back(seconds);
        }
        durations.push_back(longest);
        const std::vector<double> watts = MeanMaxPower(grid, durations);
        for (size_t i = 0; i < durations.size(); ++i)
            effort.curve.push_back({durations[i], watts[i]});
        effort.weightedPower = WeightedPower(grid);
        effort.averagePower = AveragePower(grid);
        effort.workKj = WorkKilojoules(grid);
        effort.powerSeconds = static_cast<double>(PowerSeconds(grid));
        effort.bests.power = PowerBests(durations, watts);
        effort.powerZones = TimeInPowerZones(grid, thresholds.power).seconds;
        // The balance needs both model values; with either one unknown, hasBalance is not set
        // here.
        if (thresholds.criticalPower > 0 && thresholds.wPrime > 0) {
            const std::vector<double> balance =
                WPrimeBalance(grid, PauseSecondsOf(grid, samples, count), thresholds.criticalPower,
                              thresholds.wPrime);
            effort.balance =
                WPrimeBalanceFiguresOf(grid, balance, thresholds.criticalPower, thresholds.wPrime);
            effort.hasBalance = true;
        }
    }
    if (thresholds.paceSpeed > 0 && std::any_of(grid.readings.begin(), grid.readings.end(),
                                                [](uint8_t r) { return (r & kReadSpeed) != 0; }))
        effort.paceZones = TimeInPaceZones(grid, thresholds.paceSpeed).seconds;
    // Runs without power as well. Critical power is preferred as the reference, with the threshold
    // power in its place when it is unknown.
    effort.found =
        FindIntervals(grid, samples, count, heights.metres, heights.hysteresis,
                      thresholds.criticalPower > 0 ? thresholds.criticalPower : thresholds.power);
    if (anyHeartRate) {
        effort.heartRateZones = TimeInHeartRateZones(grid, thresholds.heartRate).seconds;
        HeartRateBasis basis;
        basis.resting = thresholds.restingHeartRate;
        basis.maximum = thresholds.maxHeartRate;
        basis.threshold = thresholds.heartRate;
        basis.female = thresholds.female;
        effort.heartRateLoad = HeartRateLoad(grid, basis);
    }
    effort.bests.run = RunBests(samples, count);
    // Must come after the power block, as it reads the timer seconds, power seconds, weighted
    // power and average power filled in above.
    RescaleActivityEffort(effort, thresholds);
    return effort;
}

// Recomputes intensity, load and variability alone. Zone times, the balance, the intervals found
// and the heart-rate load stay as they were computed, so a change that affects those needs
// ComputeActivityEffort again.
void RescaleActivityEffort(ActivityEffort& effort, const EffortThresholds& thresholds) {
    // The weighted power is that of the timer's seconds with power: the load takes their time.
    const PowerLoad load = ComputePowerLoad(effort.LoadSeconds(), effort.weightedPower,
                                            effort.averagePower, thresholds.power);
    effort.intensity = load.intensity;
    effort.load = load.load;
    effort.variability = load.variability;
    effort.thresholds = thresholds;
}
