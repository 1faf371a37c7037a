// The statistics table and chart over ten years of daily activities: filling the table's rows
// by day (the periods with their activities and totals), building its spreadsheet cells with
// every field, and rebuilding the chart by day, week and month, each against one pass that puts
// every activity into its period and adds its stored statistics there, in the same process (a
// per-period query of every activity, 3650 periods of 3650 activities, would take some thousand
// times that); each may cost at most three times that pass. The activities are those of a sport
// store saved and opened again, as the program reads them.
//
// Usage: bench_stat_table [rounds]   (default 5 rounds)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "platform/utf16.h"
#include "sport/figures/activity_effort.h"
#include "sport/log/activity_effort_fields.h"
#include "sport/log/sport_db.h"
#include "sport/log/sport_fields.h"
#include "sport/reports/sport_chart_data.h"
#include "sport/reports/sport_stat_table.h"
#include "store/objects/line.h"
#include "store/objects/type_record.h"
#include "store/projects/project_db.h"
#include "store/projects/project_doc.h"

namespace {

using benchtiming::Stopwatch;
using benchtiming::Timing;

constexpr int kDays = 3650;
const CSportDate kFrom{2010, 1, 1};
const CSportDate kTo{2019, 12, 31};

// An hour's ride as the analysis keeps it: its curve to the hour, its figures against a
// threshold power of 250 W, its zones and best efforts.
ActivityEffort Effort(int i) {
    ActivityEffort effort;
    effort.hasPower = true;
    for (int32_t seconds : KeptCurveSeconds()) {
        if (seconds > 3600) break;
        effort.curve.push_back({seconds, 200 + 500.0 / seconds + i % 40});
    }
    effort.weightedPower = 200 + i % 40;
    effort.averagePower = 180 + i % 40;
    effort.workKj = 3.6 * effort.averagePower;
    effort.variability = effort.weightedPower / effort.averagePower;
    effort.timerSeconds = 3600;
    effort.thresholds.power = 250;
    effort.intensity = effort.weightedPower / 250;
    effort.load = 100 * effort.intensity * effort.intensity;
    effort.powerZones = {600, 600, 600, 600, 600, 400, 200};
    for (size_t k = 0; k < kPowerBestCount; ++k)
        effort.bests.power[k] = {effort.CurveAt(kPowerBestSeconds[k]), true};
    return effort;
}

// A ride a day from kFrom, with the statistics and the power figures a track gives, in a store
// saved to disk.
bool MakeActivities(const std::string& folder) {
    CSportDB store;
    if (store.OpenWorkspace(platform::FromUtf8(folder + "/ws")) != kSportOpenOk) return false;
    CSportUser* user = store.CreateUser(u"Ann", true);
    wivProjectDoc_C tracks;
    std::filesystem::create_directories(folder + "/tracks");
    wivProjectDB* db = tracks.Create(platform::FromUtf8(folder + "/tracks/").c_str(), 0);
    if (!user || !db) return false;
    wivType_C* type =
        wivStore_CreateType(db->GetStore(), u"Track", u"Track", nullptr, nullptr, 11, true);
    uint64_t start = 0;
    SportDateToFileTime(kFrom, start);
    for (int i = 0; i < kDays; ++i, start += kTicksPerDay) {
        const std::u16string name = platform::FromUtf8("Ride " + std::to_string(i));
        wivLine_C* line = wivLine_Create(db, name.c_str(), type, nullptr, nullptr);
        wivLine_SetStartTime(line, static_cast<uint32_t>(start >> 32),
                             static_cast<uint32_t>(start));
        CSportTrack* a = user->AddActivity(line, u"Trips", i % 8, false);
        if (!a) return false;
        a->SetFileTime(u"FieldStartTime", start);
        a->SetFileTime(u"FieldEndTime", start + 3600 * uint64_t{kTicksPerSecond});
        a->SetTimeZone(-60, false, u"Berlin");
        a->SetDouble(u"FieldTotalDistance", 20 + i % 17);
        a->SetField(u"FieldTotalTime", u"3600");
        a->SetField(u"TotalMovingTime", u"3300");
        a->SetDouble(u"FieldAverageSpeed", 20.5);
        a->SetDouble(u"FieldAverageMovingSpeed", 22.25);
        a->SetDouble(u"FieldMaxSpeed", 40 + i % 11);
        a->SetCalories(500 + i % 50);
        a->SetDouble(u"FieldAverageHeartrRate", 120 + i % 20);
        a->SetDouble(u"FieldHighHeartRate", 170 + i % 10);
        a->SetDouble(u"FieldAverageCadence", 85);
        a->SetDouble(u"FieldMaxCadence", 110);
        a->SetDouble(u"TotalAscent", 300 + i % 100);
        a->SetDouble(u"TotalDescent", 290 + i % 100);
        a->SetDouble(u"DBVersion", kSportStatisticsVersion);
        a->SetDouble(u"FieldAveragePower", 180 + i % 40);
        a->SetDouble(u"FieldMaxPower", 700 + i % 100);
        SportFields fields(&store, kSportActivityKind, a->GetRecord());
        WriteActivityEffort(fields, Effort(i));
    }
    return store.Save();
}

// Every activity of the span put into its day, one pass: no table can do less. Shown for
// information.
Timing PlaceEach(CSportUser* user, std::vector<std::vector<CSportTrack*>>& days) {
    const Stopwatch watch;
    const int32_t first = SportDayIndex(kFrom);
    for (auto& day : days) day.clear();
    for (CSportTrack* a : user->GetActivities()) {
        const int32_t day = SportDayIndex(a->GetStartDate(true)) - first;
        if (day >= 0 && day < static_cast<int32_t>(days.size())) days[day].push_back(a);
    }
    return watch.Stop();
}

// The baseline of the verdict: every activity put into its day and its stored statistics (its
// power figures among them) added to that day's totals, one pass. A table of totals must read each
// activity's values once, and a read from the sport store costs far more than finding the day.
Timing PlaceAndAddEach(CSportUser* user, std::vector<std::vector<double>>& days) {
    const Stopwatch watch;
    const int32_t first = SportDayIndex(kFrom);
    for (auto& day : days) std::fill(day.begin(), day.end(), 0.0);
    for (CSportTrack* a : user->GetActivities()) {
        const int32_t index = SportDayIndex(a->GetStartDate(true)) - first;
        if (index < 0 || index >= static_cast<int32_t>(days.size())) continue;
        std::vector<double>& day = days[static_cast<size_t>(index)];
        const ActivityEffort& effort = a->GetEffort();
        const double values[] = {a->GetTotalDistance(),
                                 static_cast<double>(a->GetTotalTime()),
                                 static_cast<double>(a->GetTotalMovingTime()),
                                 a->GetAverageSpeed(),
                                 a->GetAverageMovingSpeed(),
                                 static_cast<double>(a->GetAveragePace()),
                                 static_cast<double>(a->GetAverageMovingPace()),
                                 a->GetMaxSpeed(),
                                 a->GetCalories(),
                                 a->GetAverageHeartRate(),
                                 a->GetHighHeartRate(),
                                 a->GetAverageCadence(),
                                 a->GetTotalAscent(),
                                 a->GetTotalDescent(),
                                 1,
                                 a->GetAverageHeartRatePercent(),
                                 a->GetMaxHeartRatePercent(),
                                 a->GetMaxCadence(),
                                 a->GetAveragePower(),
                                 a->GetMaxPower(),
                                 effort.weightedPower,
                                 effort.DailyLoad(),
                                 effort.workKj,
                                 effort.intensity,
                                 effort.heartRateLoad};
        for (size_t k = 0; k < std::size(values) && k < day.size(); ++k) day[k] += values[k];
    }
    return watch.Stop();
}

Timing Fill(CSportUser* user, size_t& rowCount) {
    const Stopwatch watch;
    SportStatPeriods periods;
    periods.Set(user, kFrom, kTo, kSportGroupDay, 8);
    std::vector<SportStatTableRow> rows;
    BuildSportStatTableRows(periods, rows);
    const Timing t = watch.Stop();
    rowCount = rows.size();
    return t;
}

Timing Cells(CSportUser* user, size_t& cellCount) {
    const Stopwatch watch;
    SportStatPeriods periods;
    periods.Set(user, kFrom, kTo, kSportGroupDay, 8);
    bool flags[kSportExportFieldCount];
    std::fill(std::begin(flags), std::end(flags), true);
    SportStatExportCaptions captions;
    std::vector<CExportExcelCell> cells;
    BuildSportStatExportCells(periods, flags, captions, u"#", cells);
    const Timing t = watch.Stop();
    cellCount = cells.size();
    return t;
}

// A chart rebuild of the distances over the ten years by the grouping.
Timing Chart(CSportUser* user, int32_t grouping, size_t& periods) {
    const Stopwatch watch;
    SportChartData chart;
    chart.Rebuild(user, true, kFrom, kTo, grouping, kSportChartDistance, 8, u"#");
    const Timing t = watch.Stop();
    periods = chart.GetValues().size();
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string folder = benchfolder::Make("bench-stat-table");
    if (folder.empty()) return 1;
    if (!MakeActivities(folder)) {
        std::fprintf(stderr, "the activities could not be made\n");
        std::filesystem::remove_all(folder);
        return 1;
    }
    bool met = false;
    {
        CSportDB store;
        CSportUser* user = nullptr;
        if (store.OpenWorkspace(platform::FromUtf8(std::string(folder) + "/ws")) == kSportOpenOk) {
            user = store.GetActiveUser();
        }
        if (!user || user->GetActivities().size() != size_t{kDays}) {
            std::fprintf(stderr, "the activities did not load\n");
            std::filesystem::remove_all(folder);
            return 1;
        }
        std::vector<std::vector<CSportTrack*>> days(kDays);
        std::vector<std::vector<double>> totals(kDays, std::vector<double>(kSportTotalCodeCount));
        size_t rowCount = 0;
        size_t cellCount = 0;
        Timing fill;
        Timing cells;
        Timing placed;
        Timing added;
        Timing added2;
        const bool ran = benchtiming::BestOfRounds(
                             rounds, [&] { return Fill(user, rowCount); },
                             [&] { return PlaceAndAddEach(user, totals); }, fill, added) &&
                         benchtiming::BestOfRounds(
                             rounds, [&] { return Cells(user, cellCount); },
                             [&] { return PlaceAndAddEach(user, totals); }, cells, added2) &&
                         benchtiming::BestOfRounds(
                             rounds, [&] { return PlaceEach(user, days); },
                             [&] { return PlaceAndAddEach(user, totals); }, placed, added2);
        if (ran && rowCount == size_t{kDays} &&
            cellCount == size_t{kDays + 1} * (1 + kSportExportFieldCount)) {
            std::printf(
                "statistics table by day over %d daily activities, best of %d rounds;\n"
                "baseline: one pass that puts each activity into its day and adds its\n"
                "stored statistics to the day's totals\n",
                kDays, rounds);
            std::printf("filling the rows:\n");
            const bool fillMet = benchtiming::ReportRatio("fill", fill, added, 3.0);
            std::printf("building the spreadsheet cells of every field:\n");
            const bool cellsMet = benchtiming::ReportRatio("cells", cells, added2, 3.0);
            std::printf("for information, the pass that only finds each activity's day:\n");
            std::printf("placing  %7.3f s %7.3f s\n", placed.wall, placed.cpu);
            met = fillMet && cellsMet;
            // The chart by day, week and month.
            const struct {
                int32_t grouping;
                const char* name;
            } charts[] = {{kSportGroupDay, "by day"},
                          {kSportGroupWeek, "by week"},
                          {kSportGroupMonth, "by month"}};
            for (const auto& c : charts) {
                SportStatPeriods span;
                span.Set(nullptr, kFrom, kTo, c.grouping, 8);
                size_t periods = 0;
                Timing chart;
                Timing base;
                if (!benchtiming::BestOfRounds(
                        rounds, [&] { return Chart(user, c.grouping, periods); },
                        [&] { return PlaceAndAddEach(user, totals); }, chart, base) ||
                    periods != static_cast<size_t>(span.GetCount())) {
                    std::fprintf(stderr, "%s: %zu periods\n", c.name, periods);
                    met = false;
                    continue;
                }
                std::printf("rebuilding the chart %s:\n", c.name);
                met = benchtiming::ReportRatio("chart", chart, base, 3.0) && met;
            }
            std::printf("verdict: %s\n", met ? "met" : "MISSED");
        } else {
            std::fprintf(stderr, "a fill failed: %zu rows, %zu cells\n", rowCount, cellCount);
        }
    }
    std::filesystem::remove_all(folder);
    return met ? 0 : 2;
}
