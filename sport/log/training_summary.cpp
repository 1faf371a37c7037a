/*
 * Combines the effort figures kept by single activities into curves, loads and best efforts for a
 * user or a list. UserThresholdsOn takes the longest path: it falls back on CriticalPowerOn, which
 * picks recent rides and passes them through BestPowerCurve to the fit. Activities are passed as
 * plain pointers that nothing here owns, so a curve point can be used only while its activity
 * lives.
 */
#include "sport/log/training_summary.h"

#include <map>

#include "sport/figures/effort_figures.h"
#include "sport/log/sport_track.h"
#include "sport/log/sport_user.h"

std::vector<CSportTrack*> TrainingActivities(CSportUser* user, int32_t sportType,
                                             const CSportDate& from, const CSportDate& to) {
    std::vector<CSportTrack*> activities;
    if (!user) return activities;
    CSportFilter filter;
    filter.SetDateRange(from, to);
    filter.SetSportType(sportType);
    user->QueryActivities(filter, activities, true, false);
    return activities;
}

std::vector<BestCurvePoint> BestPowerCurve(const std::vector<CSportTrack*>& activities) {
    const std::vector<int32_t>& kept = KeptCurveSeconds();
    std::vector<BestCurvePoint> best(kept.size());
    for (size_t i = 0; i < kept.size(); ++i) best[i].seconds = kept[i];
    for (CSportTrack* activity : activities) {
        const std::vector<CurvePoint>& curve = activity->GetEffort().curve;
        // Both lists ascend: the kept durations of the activity are found in one walk.
        size_t k = 0;
        for (const CurvePoint& point : curve) {
            while (k < kept.size() && kept[k] < point.seconds) ++k;
            if (k == kept.size()) break;
            // A duration that is not kept is passed over without moving k: with 5 and 10 kept, a
            // point at 7 leaves k at 10, ready for the point at 10.
            if (kept[k] != point.seconds) continue;
            // The null activity marks an empty slot, so a first reading of 0 watts still counts.
            // On a tie the activity earlier in the list stays.
            if (!best[k].activity || point.watts > best[k].watts)
                best[k] = {point.seconds, point.watts, activity};
        }
    }
    std::vector<BestCurvePoint> reached;
    for (const BestCurvePoint& point : best)
        if (point.activity) reached.push_back(point);
    return reached;
}

TrainingLoadSeries UserTrainingLoad(CSportUser* user, int32_t sportType, const CSportDate& from,
                                    const CSportDate& to) {
    std::vector<DayLoad> loads;
    if (user) {
        // Every activity up to the end counts: those before the span build the averages it
        // starts with.
        for (CSportTrack* activity : TrainingActivities(user, sportType, CSportDate{1, 1, 1}, to)) {
            const double load =
                EffortFigureDescriptionOf(EffortFigure::DailyLoad).of(activity->GetEffort());
            // Two activities of one day stay two entries with the same day index. One without a
            // load adds none.
            if (load > 0) loads.push_back({SportDayIndex(activity->GetStartDate(true)), load});
        }
    }
    return ComputeTrainingLoad(loads, SportDayIndex(from), SportDayIndex(to));
}

namespace {

void OfferActivity(CBestEfforts& efforts, CSportTrack* activity, size_t index) {
    // Taken as a copy, so that clearing the run times below leaves the activity's own bests as
    // they are.
    ActivityBests bests = activity->GetEffort().bests;
    if (activity->GetSportType() != CSportObj::Running) bests.run = {};
    efforts.Offer(static_cast<int64_t>(index), bests);
}

}  // namespace

CBestEfforts BestEffortsOf(const std::vector<CSportTrack*>& activities) {
    CBestEfforts efforts;
    for (size_t i = 0; i < activities.size(); ++i) OfferActivity(efforts, activities[i], i);
    return efforts;
}

CriticalPowerModel CriticalPowerOf(const std::vector<CSportTrack*>& activities) {
    std::vector<CurvePoint> curve;
    for (const BestCurvePoint& point : BestPowerCurve(activities))
        curve.push_back({point.seconds, point.watts});
    return FitCriticalPower(curve);
}

CriticalPowerModel CriticalPowerOn(CSportUser* user, const CSportDate& day) {
    CSportDateSpan recent;
    GetStatisticsPeriodSpan(recent, day, kSportPeriodPast90Days);
    // Not by a query, which sorts the user's activities by their start: it runs while an
    // activity's figures are counted, before its start is known.
    std::vector<CSportTrack*> activities;
    if (user) {
        for (CSportTrack* activity : user->GetActivities()) {
            if (activity->GetSportType() != kCriticalPowerSport) continue;
            const CSportDate date = activity->GetStartDate(true);
            // Written with < alone; a date equal to either end passes. The order of the list does
            // not matter, as the fit gets just the best watts of each duration.
            if (!(date < recent.from) && !(recent.to < date)) activities.push_back(activity);
        }
    }
    return CriticalPowerOf(activities);
}

ThresholdsOn UserThresholdsOn(CSportUser* user, const CSportDate& day) {
    if (!user) return {};
    ThresholdsOn on = user->GetThresholds().On(day, user->GetBirth());
    // The model walks the user's activities, so it is left out when it could fill nothing.
    if (on.power.set && on.criticalPower.set && on.wPrime.set) return on;
    const CriticalPowerModel model = CriticalPowerOn(user, day);
    if (!model.fitted) return on;
    const auto fromModel = [&day](double value) {
        ThresholdValue v;
        v.value = value;
        v.model = true;
        v.from = day;
        return v;
    };
    // Each value is filled on its own, so one that is set is never replaced. Without a fitted
    // model the gaps stay unset.
    if (!on.power.set) on.power = fromModel(model.criticalPower);
    if (!on.criticalPower.set) on.criticalPower = fromModel(model.criticalPower);
    // The threshold is a thousandth of the model's number: 20000 becomes 20.
    if (!on.wPrime.set) on.wPrime = fromModel(model.wPrime / 1000);
    return on;
}

std::vector<SportBestEfforts> BestEffortsBySport(const std::vector<CSportTrack*>& activities) {
    std::map<int32_t, CBestEfforts> bySport;
    // The first activity of a type creates its entry. For a ride, a run and a ride, the ride entry
    // gets indexes 0 and 2, the run entry 1.
    for (size_t i = 0; i < activities.size(); ++i)
        OfferActivity(bySport[activities[i]->GetSportType()], activities[i], i);
    std::vector<SportBestEfforts> sports;
    for (const auto& [type, bests] : bySport) sports.push_back({type, bests});
    return sports;
}
