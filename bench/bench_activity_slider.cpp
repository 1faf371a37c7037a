// The graph tab's slider over an activity: 1,000 slider steps, each announcing the sample at its
// place on the sport bus, on an activity of 1,000,000 points against the same steps on one of
// 1,000 points (the baseline), both in one sport store in the same process. The activity's
// samples are built once, before the steps; a step reads one of them, so it costs about the same
// on both activities: at most one and a half times (the long activity's samples lie in more
// memory). Rebuilding or walking the samples per step would cost a thousand times more on the
// long one.
//
// Usage: bench_activity_slider [rounds]   (default 3; 200 walks a side each round)
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/sport_log_link.h"
#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "bench/long_track_project.h"
#include "sport/log/sport_db.h"
#include "sport/log/sport_track.h"
#include "sportviews/ui/sport_track_slider.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/records/object_records.h"

namespace {

constexpr int kSteps = 1000;
// Each side walks the slider this often, so the baseline is long enough to time.
constexpr int kWalks = 200;

// The announced samples, so that the steps' work is not optimised away.
struct SampleCount {
    void OnSample(const SportEvtCursorSample&, int32_t) { ++samples; }
    int64_t samples = 0;
    CEventListener<&SampleCount::OnSample> events{this, GetSportEventTrigger()};
};

struct Activity {
    wivProjectDB db;
    wivLine_C* line = nullptr;
};

bool Open(Activity& a, const std::string& path, uint32_t n, CSportUser* user) {
    if (longtrack::WriteProject(path, n).wall < 0) return false;
    const std::u16string wpath = longtrack::U16(path);
    if (!wivProjectDB_Open(&a.db, wpath.c_str())) return false;
    wivObjList lines;
    if (wivProjectDB_ListLines(&a.db, lines, nullptr, true) < 1) return false;
    auto* head = lines.GetHeadPosition();
    a.line = static_cast<wivLine_C*>(lines.GetNext(head));
    uint32_t high = 0, low = 0;
    if (!wivWayPoint_GetLogData(wivLine_GetFirstWayPoint(a.line), &high, &low, nullptr))
        return false;
    wivLine_SetStartTime(a.line, high, low);
    CSportTrack* activity = user->AddActivity(a.line, u"Trips", CSportObj::Running, false);
    if (!activity) return false;
    activity->ComputeStatistics();
    // The samples are built here, once.
    return activity->GetSampleCount() == static_cast<int32_t>(n);
}

benchtiming::Timing Walk(CSportTrackSlider& slider) {
    const benchtiming::Stopwatch watch;
    for (int w = 0; w < kWalks; ++w) {
        slider.setValue(0);
        for (int s = 0; s < kSteps; ++s) {
            slider.Step(1);
            slider.SetPosition();
        }
    }
    return watch.Stop();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    const std::string folder = benchfolder::Make("bench-activity-slider");
    if (folder.empty()) return 1;
    bool ok = false;
    benchtiming::Timing best, baseline;
    int64_t announced = 0;
    {
        CSportDB store;
        CSportUser* user =
            store.OpenWorkspace(longtrack::U16(std::string(folder) + "/ws")) == kSportOpenOk
                ? store.CreateUser(u"Ann", true)
                : nullptr;
        auto longActivity = std::make_unique<Activity>();
        auto shortActivity = std::make_unique<Activity>();
        const bool opened =
            user && Open(*longActivity, std::string(folder) + "/long.poi", 1000000u, user) &&
            Open(*shortActivity, std::string(folder) + "/short.poi", 1000u, user);
        if (!opened) {
            std::fprintf(stderr, "the activities could not be made\n");
            std::filesystem::remove_all(folder);
            return 1;
        }
        SetSportLogLink(&store);
        CSportTrackSlider longSlider, shortSlider;
        longSlider.SetLine(longActivity->line);
        shortSlider.SetLine(shortActivity->line);
        SampleCount count;
        ok = longSlider.Activity() && shortSlider.Activity() &&
             benchtiming::BestOfRounds(
                 rounds, [&] { return Walk(longSlider); }, [&] { return Walk(shortSlider); }, best,
                 baseline);
        announced = count.samples;
        SetSportLogLink(nullptr);
    }
    std::filesystem::remove_all(folder);
    if (!ok) return 1;
    std::printf("%d steps a walk, %d walks a side, best of %d rounds; samples announced: %lld\n",
                kSteps, kWalks, rounds, static_cast<long long>(announced));
    benchtiming::PrintLoad();
    return benchtiming::ReportRatio("1M pts", best, baseline, 1.5) ? 0 : 1;
}
