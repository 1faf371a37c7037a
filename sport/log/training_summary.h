// The training figures over a user's activities, from what each activity keeps of its effort
// (activity_effort.h), so that years of activities need no track: the best power curve of a span,
// the daily load with fitness, fatigue and form, and the best efforts naming their activities.
#pragma once

#include <cstdint>
#include <vector>

#include "sport/calendar/sport_calendar.h"
#include "sport/calendar/sport_obj.h"
#include "sport/figures/activity_effort.h"
#include "sport/figures/best_efforts.h"
#include "sport/figures/critical_power.h"
#include "sport/figures/training_load.h"

class CSportTrack;
class CSportUser;

// The span of days and the sport type (CSportObj::AllTypes for all) the training figures are
// shown for, none until one is chosen.
struct TrainingSpan {
    CSportDate from, to;
    int32_t sportType = 8;
    bool chosen = false;
    // Takes the span, unless it ends before it starts; whether it did.
    bool Choose(const CSportDate& first, const CSportDate& last, int32_t type) {
        if (last < first) return false;
        from = first;
        to = last;
        sportType = type;
        chosen = true;
        return true;
    }
};

// The user's activities of the sport type (CSportObj::AllTypes for all) that start from..to,
// local dates, both included; in start order.
std::vector<CSportTrack*> TrainingActivities(CSportUser* user, int32_t sportType,
                                             const CSportDate& from, const CSportDate& to);

// At every kept duration the best of the activities' kept curves, with the activity it came
// from; durations no activity reaches are left out.
struct BestCurvePoint {
    int32_t seconds = 0;
    double watts = 0;
    CSportTrack* activity = nullptr;
};
std::vector<BestCurvePoint> BestPowerCurve(const std::vector<CSportTrack*>& activities);

// The daily load (each activity's DailyLoad on its local start day) of the user's activities of
// the sport type, with fitness, fatigue and form over from..to; the activities before from count
// in the averages the span starts with.
TrainingLoadSeries UserTrainingLoad(CSportUser* user, int32_t sportType, const CSportDate& from,
                                    const CSportDate& to);

// The best efforts of the activities, each naming the activity (its index in the list): the
// power of every activity, the run times of runs only.
CBestEfforts BestEffortsOf(const std::vector<CSportTrack*>& activities);

// The sport the critical-power model is a model of: a runner's foot-pod power is measured
// otherwise and would lift a rider's CP.
constexpr int32_t kCriticalPowerSport = CSportObj::Cycling;
// The critical-power model of the activities' best curve (BestPowerCurve).
CriticalPowerModel CriticalPowerOf(const std::vector<CSportTrack*>& activities);
// The model of the user's rides (kCriticalPowerSport) of the 90 days up to the day, both
// included.
CriticalPowerModel CriticalPowerOn(CSportUser* user, const CSportDate& day);
// The thresholds of the user on the day, where the user set none and no device gave one the
// model's of the day (marked model): CP and W', and CP for the threshold power.
ThresholdsOn UserThresholdsOn(CSportUser* user, const CSportDate& day);

// The best efforts of each sport type among the activities apart, in the order of the types'
// numbers, each naming its activity by its index in the whole list: a runner's power (of a foot
// pod) is no best of a rider's.
struct SportBestEfforts {
    int32_t sportType = 0;
    CBestEfforts bests;
};
std::vector<SportBestEfforts> BestEffortsBySport(const std::vector<CSportTrack*>& activities);
