// An activity's power figures on a 10-hour ride recorded once a second (36,000 samples of efforts,
// coasting and sprints). The power curve, the best average power at each duration the sport log
// keeps (KeptCurveSeconds) up to the whole ride, must take at most 50 ms of CPU time. The whole
// analysis (the grid, the curve, the weighted power, the zones) is printed for information. The
// curve grows with the ride's length, never faster: a second of a two weeks' ride at one steady
// power (where no window can be passed over) may cost at most 1.5 times a second of a day's, whose
// curve keeps fewer durations (57 against 70).

//
// Then the views over ten years of daily activities (3,650 rides of an hour, their figures kept
// in a sport store saved and opened again): the user's best curves of all time and of the last
// 90 days and the fitness chart of the ten years must show within 1 s the first time (each
// activity's kept figures read from the store) and within 0.1 s after (read once, kept).
//
// Usage: bench_power_analysis [rounds]   (default 5)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "platform/utf16.h"
#include "sport/figures/activity_effort.h"
#include "sport/figures/activity_grid.h"
#include "sport/figures/power_analysis.h"
#include "sport/log/activity_effort_fields.h"
#include "sport/log/sport_db.h"
#include "sport/log/training_summary.h"
#include "store/objects/line.h"
#include "store/objects/type_record.h"
#include "store/projects/project_db.h"
#include "store/projects/project_doc.h"

namespace {

constexpr int kSeconds = 10 * 3600;
constexpr double kLimitSeconds = 0.050;
constexpr double kLinearLimit = 1.5;
constexpr int kDays = 3650;
const CSportDate kFrom{2010, 1, 1};
constexpr double kFirstShowingLimit = 1.0;
constexpr double kAfterLimit = 0.1;

// Steady stretches, climbs and hard efforts, coasting and sprints, each at a power that varies
// from second to second.
std::vector<EffortSample> Ride(uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::normal_distribution<double> noise(0, 0.12);
    const auto between = [&](double low, double high) { return low + (high - low) * unit(random); };
    std::vector<EffortSample> samples(kSeconds + 1);
    double target = 0;
    int left = 0;
    for (int t = 0; t <= kSeconds; ++t) {
        if (left-- <= 0) {
            const double kind = unit(random);
            if (kind < 0.55) {
                target = between(120, 260);
                left = static_cast<int>(between(60, 1200));
            } else if (kind < 0.7) {
                target = 0;
                left = static_cast<int>(between(5, 90));
            } else if (kind < 0.8) {
                target = between(300, 420);
                left = static_cast<int>(between(30, 600));
            } else if (kind < 0.85) {
                target = between(600, 1100);
                left = static_cast<int>(between(5, 20));
            } else {
                target = between(230, 320);
                left = static_cast<int>(between(300, 1800));
            }
        }
        EffortSample& s = samples[static_cast<size_t>(t)];
        s.time = int64_t{t} * kTicksPerSecond;
        s.power = std::max(0.0, std::round(target * (1 + noise(random))));
        s.heartRate = 90 + target / 5;
        s.readings = kReadPower | kReadHeartRate;
    }
    return samples;
}

// An hour's ride: the first hour of a ride, a sample a second.
std::vector<EffortSample> HourRide(uint32_t seed) {
    std::vector<EffortSample> ride = Ride(seed);
    ride.resize(3601);
    return ride;
}

// A ride a day from kFrom, its figures those of one of a few hour-long rides, in a store saved
// to disk.
bool MakeActivities(const std::string& folder) {
    CSportDB store;
    if (store.OpenWorkspace(platform::FromUtf8(folder + "/ws")) != kSportOpenOk) return false;
    CSportUser* user = store.CreateUser(u"Ann", true);
    wivProjectDoc_C tracks;
    std::filesystem::create_directories(folder + "/tracks");
    wivProjectDB* db = tracks.Create(platform::FromUtf8(folder + "/tracks/").c_str(), 0);
    if (!user || !db) return false;
    CAthleteThresholds thresholds;
    thresholds.Set(ThresholdKind::Power, kFrom, 250);
    user->SetThresholds(thresholds);
    std::vector<ActivityEffort> efforts;
    EffortThresholds basis;
    basis.power = 250;
    for (uint32_t seed = 1; seed <= 7; ++seed) {
        const std::vector<EffortSample> ride = HourRide(seed);
        efforts.push_back(ComputeActivityEffort(ride.data(), ride.size(), basis));
    }
    wivType_C* type =
        wivStore_CreateType(db->GetStore(), u"Track", u"Track", nullptr, nullptr, 11, true);
    uint64_t start = 0;
    SportDateToFileTime(kFrom, start);
    for (int i = 0; i < kDays; ++i, start += kTicksPerDay) {
        const std::u16string name = platform::FromUtf8("Ride " + std::to_string(i));
        wivLine_C* line = wivLine_Create(db, name.c_str(), type, nullptr, nullptr);
        wivLine_SetStartTime(line, static_cast<uint32_t>(start >> 32),
                             static_cast<uint32_t>(start));
        CSportTrack* a = user->AddActivity(line, u"Trips", CSportObj::Cycling, false);
        if (!a) return false;
        a->SetFileTime(u"FieldStartTime", start);
        a->SetFileTime(u"FieldEndTime", start + 3600 * uint64_t{kTicksPerSecond});
        a->SetDouble(u"DBVersion", kSportStatisticsVersion);
        SportFields fields(&store, kSportActivityKind, a->GetRecord());
        WriteActivityEffort(fields, efforts[static_cast<size_t>(i) % efforts.size()]);
    }
    return store.Save();
}

struct Shown {
    size_t allTime = 0;
    size_t recent = 0;
    double fitness = 0;
};

// What the Power page and the fitness chart show over the ten years.
Shown ShowViews(CSportUser* user) {
    const CSportDate to{2019, 12, 31};
    CSportDateSpan recent;
    GetStatisticsPeriodSpan(recent, to, kSportPeriodPast90Days);
    Shown shown;
    shown.allTime =
        BestPowerCurve(TrainingActivities(user, CSportObj::AllTypes, CSportDate{1, 1, 1}, to))
            .size();
    shown.recent =
        BestPowerCurve(TrainingActivities(user, CSportObj::AllTypes, recent.from, recent.to))
            .size();
    const TrainingLoadSeries series = UserTrainingLoad(user, CSportObj::AllTypes, kFrom, to);
    shown.fitness = series.fitness.empty() ? 0 : series.fitness.back();
    return shown;
}

// The kept durations up to the length, and the length itself: the curve an activity keeps.
std::vector<int32_t> KeptDurations(int32_t length) {
    std::vector<int32_t> durations;
    for (int32_t seconds : KeptCurveSeconds()) {
        if (seconds >= length) break;
        durations.push_back(seconds);
    }
    durations.push_back(length);
    return durations;
}

// The CPU time of the curve of a ride at one steady power, a second a second.
benchtiming::Timing SteadyCurve(int32_t seconds, int rounds) {
    const std::vector<int32_t> steady(static_cast<size_t>(seconds), 250);
    const std::vector<int32_t> durations = KeptDurations(seconds);
    return benchtiming::BestOf(rounds, [&] {
        return MeanMaxPower(steady.data(), steady.size(), durations).back() == 250;
    });
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::vector<EffortSample> ride = Ride(7);
    const ActivityGrid grid = BuildActivityGrid(ride.data(), ride.size());
    const std::vector<int32_t> durations = KeptDurations(kSeconds);
    std::vector<double> curve;
    const benchtiming::Timing curveTime = benchtiming::BestOf(rounds, [&] {
        curve = MeanMaxPower(grid, durations);
        return curve.size() == durations.size() && curve.back() > 0;
    });
    double weighted = 0;
    const benchtiming::Timing wholeTime = benchtiming::BestOf(rounds, [&] {
        const ActivityGrid g = BuildActivityGrid(ride.data(), ride.size());
        const std::vector<double> c = MeanMaxPower(g, durations);
        weighted = WeightedPower(g);
        const ZoneTimes power = TimeInPowerZones(g, 250);
        const ZoneTimes heart = TimeInHeartRateZones(g, 160);
        return c.size() == durations.size() && !power.seconds.empty() && !heart.seconds.empty();
    });
    constexpr int32_t kDay = 86400;
    const benchtiming::Timing dayTime = SteadyCurve(kDay, rounds);
    const benchtiming::Timing weeksTime = SteadyCurve(14 * kDay, rounds);
    if (curveTime.wall < 0 || wholeTime.wall < 0 || dayTime.wall < 0 || weeksTime.wall < 0) {
        std::fprintf(stderr, "the figures came out wrong\n");
        return 1;
    }
    const auto at = [&](int32_t seconds) {
        const auto found = std::find(durations.begin(), durations.end(), seconds);
        return found == durations.end() ? 0.0 : curve[size_t(found - durations.begin())];
    };
    const double perSecond = (weeksTime.cpu / 14) / dayTime.cpu;
    benchtiming::PrintLoad();
    std::printf(
        "a %d-hour ride at 1 Hz: best 5 s %.0f W, 20 min %.0f W, whole %.0f W, weighted "
        "%.0f W\n",
        kSeconds / 3600, at(5), at(1200), curve.back(), weighted);
    std::printf("                          wall      cpu   (best of %d)\n", rounds);
    std::printf("power curve          %7.1f ms %7.1f ms   (limit %.0f ms on cpu time)\n",
                curveTime.wall * 1e3, curveTime.cpu * 1e3, kLimitSeconds * 1e3);
    std::printf("whole analysis       %7.1f ms %7.1f ms   (for information)\n",
                wholeTime.wall * 1e3, wholeTime.cpu * 1e3);
    std::printf("a day at one power   %7.1f ms %7.1f ms\n", dayTime.wall * 1e3, dayTime.cpu * 1e3);
    std::printf("two weeks of it      %7.1f ms %7.1f ms\n", weeksTime.wall * 1e3,
                weeksTime.cpu * 1e3);
    std::printf("a second of two weeks against one of a day: %.2f (limit %.1f on cpu time)\n",
                perSecond, kLinearLimit);
    bool ok = curveTime.cpu <= kLimitSeconds && perSecond <= kLinearLimit;

    const std::string folder = benchfolder::Make("bench-power-analysis");
    if (folder.empty() || !MakeActivities(folder)) {
        std::fprintf(stderr, "the activities could not be made\n");
        if (!folder.empty()) std::filesystem::remove_all(folder);
        return 1;
    }
    {
        CSportDB store;
        CSportUser* user = nullptr;
        if (store.OpenWorkspace(platform::FromUtf8(folder + "/ws")) == kSportOpenOk)
            user = store.GetActiveUser();
        if (!user || user->GetActivities().size() != size_t{kDays}) {
            std::fprintf(stderr, "the activities did not load\n");
            std::filesystem::remove_all(folder);
            return 1;
        }
        Shown first;
        const benchtiming::Stopwatch watch;
        first = ShowViews(user);
        const benchtiming::Timing firstTime = watch.Stop();
        Shown after;
        const benchtiming::Timing afterTime = benchtiming::BestOf(rounds, [&] {
            after = ShowViews(user);
            return after.allTime == first.allTime;
        });
        std::printf(
            "ten years of daily hour-long rides (%d activities): best curve of %zu "
            "durations, last 90 days %zu, fitness at the end %.1f\n",
            kDays, first.allTime, first.recent, first.fitness);
        std::printf("first showing        %7.1f ms %7.1f ms   (limit %.0f ms on cpu time)\n",
                    firstTime.wall * 1e3, firstTime.cpu * 1e3, kFirstShowingLimit * 1e3);
        std::printf("showing again        %7.1f ms %7.1f ms   (limit %.0f ms on cpu time)\n",
                    afterTime.wall * 1e3, afterTime.cpu * 1e3, kAfterLimit * 1e3);
        ok = ok && first.allTime > 0 && first.recent > 0 && first.fitness > 0 &&
             afterTime.cpu >= 0 && firstTime.cpu <= kFirstShowingLimit &&
             afterTime.cpu <= kAfterLimit;
    }
    std::filesystem::remove_all(folder);
    std::printf("verdict: %s\n", ok ? "pass" : "FAIL");
    return ok ? 0 : 1;
}
