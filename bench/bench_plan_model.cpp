// The planner's plan model at two sizes in one project and process:
//   loading all plans (what the planner does at every start): the cost a route with 2,000
//   routes of five placemarks each against the cost a route with 200; companions are found by
//   one id map and placemarks by their plan's id, so the cost a route should not grow;
//   cutting a 100,000-vertex route into sections and scheduling it: the cost a placemark with
//   1,000 placemarks against the cost a placemark with 10; every placemark walks the vertices
//   once, so the cost a placemark should not grow either.
// Each cost may grow at most one and a half times, for the larger sizes' memory. The verdicts
// take the CPU times, which other programs on a busy machine do not inflate.
//
// Usage: bench_plan_model [rounds]   (default 3 rounds)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "planner/plan_model.h"
#include "platform/utf16.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"

namespace {

using benchtiming::BestOf;
using benchtiming::Timing;

constexpr double kDegPerKm = 1.0 / (60.0 * 1.1515 * 1.609344);

// Vertices every stepKm going north-east from the place.
void AddVertices(wivLine_C* line, int count, double north, double east, double stepKm) {
    wivProjectDB* db = CProjectMgr::g_PrjMgr().GetActiveDB();
    wivWayPoint_C* last = nullptr;
    for (int i = 0; i < count; ++i) {
        wivGeoPos pos;
        wivGeoPos_Set(pos, (east + i * stepKm) * kDegPerKm, (north + i * stepKm) * kDegPerKm, 0);
        last = wivWayPoint_Create(db, wivNewWayPoint(line, wivPoint{}, pos), last);
    }
}

// Routes of ten vertices, each with five placemarks on it, in plans of ten routes.
void GrowRoutesTo(PlanList& plans, int routes) {
    int have = 0;
    for (auto& plan : plans) have += static_cast<int>(plan->GetRoutes().size());
    for (int i = have; i < routes; ++i) {
        if (i % 10 == 0)
            PlanList_CreatePlan(plans, u"Plan " + platform::FromUtf8(std::to_string(i)));
        CPlanProject* plan = plans.back().get();
        CPlanRoute* route = plan->AddNewRoute(i % 2 == 0);
        const double north = (i / 50) * 5.0, east = (i % 50) * 5.0;
        AddVertices(route->GetActiveLine(), 10, north, east, 0.3);
        for (int p = 0; p < 5; ++p) {
            plan->AddPlacemark(u"Stop " + platform::FromUtf8(std::to_string(p)), route,
                               (north + p * 0.6) * kDegPerKm, (east + p * 0.6) * kDegPerKm, 0);
        }
    }
}

bool Report(const char* what, const char* unit, int small, int large, Timing few, Timing many) {
    const double fewEach = few.cpu * 1e6 / small;
    const double manyEach = many.cpu * 1e6 / large;
    std::printf("%s\n", what);
    std::printf("  %12s   wall        cpu        us a %s (cpu)\n", unit, unit);
    std::printf("  %12d   %7.4f s   %7.4f s   %9.2f\n", small, few.wall, few.cpu, fewEach);
    std::printf("  %12d   %7.4f s   %7.4f s   %9.2f\n", large, many.wall, many.cpu, manyEach);
    const double growth = manyEach / fewEach;
    const bool met = growth <= 1.5;
    std::printf("cost a %s, %d over %d: %.2f (target <= 1.5): %s\n", unit, large, small, growth,
                met ? "met" : "MISSED");
    return met;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string folder = benchfolder::Make("bench-plan-model");
    if (folder.empty()) return 1;
    CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    manager.InitWorkspace(platform::FromUtf8(std::string(folder) + "/program"));
    std::u16string name = u"plannerPrj";
    int32_t code = 0;
    if (manager.SetWorkspacePath(platform::FromUtf8(std::string(folder) + "/ws")) != 0 ||
        !manager.CreateNewProject(name, code)) {
        std::fprintf(stderr, "no project\n");
        std::filesystem::remove_all(folder);
        return 1;
    }

    // Loading.
    PlanList plans;
    constexpr int kFewRoutes = 200, kManyRoutes = 2000;
    auto load = [](int expected) {
        return [expected] {
            PlanList loaded;
            PlanModel_LoadAll(loaded);
            int routes = 0;
            for (auto& plan : loaded) routes += static_cast<int>(plan->GetRoutes().size());
            return routes == expected;
        };
    };
    GrowRoutesTo(plans, kFewRoutes);
    const Timing fewRoutes = BestOf(rounds, load(kFewRoutes));
    GrowRoutesTo(plans, kManyRoutes);
    const Timing manyRoutes = BestOf(rounds, load(kManyRoutes));

    // Sections of one long route.
    PlanList_CreatePlan(plans, u"Long");
    CPlanProject* longPlan = nullptr;
    for (auto& plan : plans) {
        if (plan->GetName() == u"Long") longPlan = plan.get();
    }
    constexpr int kVertices = 100000, kFewMarks = 10, kManyMarks = 1000;
    constexpr double kStepKm = 0.01;
    CPlanRoute* route = longPlan->AddNewRoute(false);
    AddVertices(route->GetLine(), kVertices, 1000, 1000, kStepKm);
    route->SetStartDateTime({2024, 5, 1, 8, 0, 0});
    auto addMarksTo = [&](int count) {
        for (int i = static_cast<int>(longPlan->GetPlacemarks().size()); i < count; ++i) {
            // Spread along the route, a little beside it.
            const double along = (i * 7919 % kManyMarks + 0.5) * (kVertices * kStepKm / kManyMarks);
            longPlan->AddPlacemark(u"Mark", route, (1000 + along + 0.05) * kDegPerKm,
                                   (1000 + along) * kDegPerKm, 0);
        }
    };
    auto build = [&](size_t expected) {
        return [&, expected] { return route->BuildSections().size() == expected; };
    };
    addMarksTo(kFewMarks);
    route->BuildSections();  // the first run stores the arrivals
    const Timing fewMarks = BestOf(rounds, build(kFewMarks + 1));
    addMarksTo(kManyMarks);
    route->BuildSections();
    const Timing manyMarks = BestOf(rounds, build(kManyMarks + 1));

    plans.clear();
    manager.CloseActiveProject();
    std::filesystem::remove_all(folder);
    if (fewRoutes.cpu < 0 || manyRoutes.cpu < 0 || fewMarks.cpu < 0 || manyMarks.cpu < 0) {
        std::fprintf(stderr, "a load or a schedule went wrong\n");
        return 1;
    }
    const bool loadMet = Report("all plans loaded, the best of the rounds", "route", kFewRoutes,
                                kManyRoutes, fewRoutes, manyRoutes);
    const bool sectionsMet =
        Report("100,000-vertex route cut into sections and scheduled, the best of the rounds",
               "placemark", kFewMarks, kManyMarks, fewMarks, manyMarks);
    return loadMet && sectionsMet ? 0 : 2;
}
