// The Analysis view over ten years of daily activities (3,650, three sport types). The calendar's
// refresh costs at most three times one pass that collects every activity's local start date, and
// the tree's fill at most three times a bare tree of as many named items, expanded: both take the
// activities' days from one pass over the user's activities, where a walk over every activity for
// each week and each day would cost thousands of passes. The fill against the pass is printed for
// information only: one item of the tree costs far more than computing one date.
//
// Usage: bench_activity_views [rounds]   (default 5)
#include <QApplication>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/sport_log_link.h"
#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "bench/daily_activities.h"
#include "sport/log/sport_db.h"
#include "sportviews/ui/activity_calendar.h"
#include "sportviews/ui/activity_tree_ctrl.h"

namespace {

constexpr int kDays = 3650;
// Each side repeats its work, so the baseline's pass is long enough to time.
constexpr int kRepeats = 20;

using dailyactivities::DailyActivities;

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    const std::string folder = benchfolder::Make("bench-activity-views");
    if (folder.empty()) return 1;
    int listed = 0;
    bool ok = false;
    benchtiming::Timing calendarTime, calendarBaseline, fillTime, fillBaseline, fillTime2, passTime;
    {
        auto activities = std::make_unique<DailyActivities>();
        if (!activities->Make(folder, kDays)) {
            std::fprintf(stderr, "the activities could not be made\n");
            std::filesystem::remove_all(folder);
            return 1;
        }
        SetSportLogLink(&activities->store);
        CActivityCalendar calendar;
        CActivityTreeCtrl tree;
        CSportUser& user = *activities->user;
        std::vector<CSportDate> dates;
        // One pass that collects every activity's local start date.
        const auto collectDates = [&] {
            const benchtiming::Stopwatch watch;
            for (int i = 0; i < kRepeats; ++i) {
                dates.clear();
                for (CSportTrack* activity : user.GetActivities())
                    dates.push_back(activity->GetStartDate(true));
            }
            return watch.Stop();
        };
        ok = benchtiming::BestOfRounds(
            rounds,
            [&] {
                const benchtiming::Stopwatch watch;
                for (int i = 0; i < kRepeats; ++i) calendar.Refresh();
                return watch.Stop();
            },
            collectDates, calendarTime, calendarBaseline);
        // A bare tree of as many named items as the fill lists, expanded, made anew each time.
        QTreeWidget bare;
        ok = ok && benchtiming::BestOfRounds(
                       rounds,
                       [&] {
                           const benchtiming::Stopwatch watch;
                           for (int i = 0; i < kRepeats; ++i) tree.Fill(nullptr);
                           return watch.Stop();
                       },
                       [&] {
                           const benchtiming::Stopwatch watch;
                           for (int i = 0; i < kRepeats; ++i) {
                               bare.clear();
                               auto* root = new QTreeWidgetItem(QStringList(QStringLiteral("Ann")));
                               for (CSportTrack* activity : user.GetActivities()) {
                                   root->addChild(new QTreeWidgetItem(QStringList(
                                       QString::fromStdU16String(activity->GetName()))));
                               }
                               bare.addTopLevelItem(root);
                               bare.expandAll();
                               bare.setCurrentItem(root->child(0));
                           }
                           return watch.Stop();
                       },
                       fillTime, fillBaseline);
        ok = ok && benchtiming::BestOfRounds(
                       rounds,
                       [&] {
                           const benchtiming::Stopwatch watch;
                           for (int i = 0; i < kRepeats; ++i) tree.Fill(nullptr);
                           return watch.Stop();
                       },
                       collectDates, fillTime2, passTime);
        listed = static_cast<int>(tree.topLevelItemCount() > 0 ? dates.size() : 0);
        SetSportLogLink(nullptr);
    }
    std::filesystem::remove_all(folder);
    if (!ok) return 1;
    std::printf("%d daily activities, %d runs a side, best of %d rounds\n", listed, kRepeats,
                rounds);
    std::printf("\nThe calendar's refresh against one pass that collects the local start dates:\n");
    const bool calendarOk =
        benchtiming::ReportRatio("calendar", calendarTime, calendarBaseline, 3.0);
    std::printf("\nThe tree's fill against a bare tree of as many items:\n");
    const bool fillOk = benchtiming::ReportRatio("fill", fillTime, fillBaseline, 3.0);
    std::printf(
        "\nThe tree's fill against the pass (for information: a tree item costs more than\n"
        "a date):\n");
    benchtiming::ReportRatio("fill", fillTime2, passTime, 1e9);
    return calendarOk && fillOk ? 0 : 1;
}
