// The planner's file exchange against the writer and parser beneath it, in one process:
//   a plan holding one 1,000,000-vertex route exported as one GPX file (elevations filled,
//   placemarks snapped again) against the GPX export of that route's line alone; the plan's
//   own work must stay within twice the writer's;
//   the KML reader on a LineString of 1,000,000 tuples against the XML parser alone on the same
//   file; reading the coordinates must stay within twice the parse.
// The verdicts take the CPU times, which other programs on a busy machine do not inflate.
//
// Usage: bench_plan_exchange [rounds]   (default 3 rounds)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/xml_tree_reader.h"
#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "logger/points/log_point.h"
#include "planner/kml_reader.h"
#include "planner/plan_exchange.h"
#include "planner/plan_model.h"
#include "platform/utf16.h"
#include "store/exchange/gpx_export.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"

namespace {

using benchtiming::BestOf;
using benchtiming::Timing;

constexpr int kVertices = 1000000;

bool Report(const char* what, const char* baseline, Timing ours, Timing base) {
    const double ratio = ours.cpu / base.cpu;
    const bool met = ours.cpu >= 0 && base.cpu > 0 && ratio <= 2.0;
    std::printf(
        "%s\n  ours     %7.3f s wall  %7.3f s cpu\n  %-8s %7.3f s wall  %7.3f s cpu\n"
        "  ratio %.2f (target <= 2): %s\n",
        what, ours.wall, ours.cpu, baseline, base.wall, base.cpu, ratio, met ? "met" : "MISSED");
    return met;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string folder = benchfolder::Make("bench-plan-exchange");
    if (folder.empty()) return 1;
    const std::string root = folder;
    CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    manager.InitWorkspace(platform::FromUtf8(root + "/program"));
    std::u16string name = u"plannerPrj";
    int32_t code = 0;
    if (manager.SetWorkspacePath(platform::FromUtf8(root + "/ws")) != 0 ||
        !manager.CreateNewProject(name, code)) {
        std::fprintf(stderr, "no project\n");
        std::filesystem::remove_all(folder);
        return 1;
    }

    PlanList plans;
    CPlanProject* plan = PlanList_CreatePlan(plans, u"Long");
    CPlanRoute* route = plan->AddNewRoute(false);
    wivProjectDB* db = manager.GetActiveDB();
    wivWayPoint_C* last = nullptr;
    for (int i = 0; i < kVertices; ++i) {
        wivGeoPos pos;
        wivGeoPos_Set(pos, 8 + i * 1e-6, 47 + i * 1e-6, 0);
        last = wivWayPoint_Create(db, wivNewWayPoint(route->GetLine(), wivPoint{}, pos), last);
    }
    const std::u16string planFile = platform::FromUtf8(root + "/plan.gpx");
    const std::u16string lineFile = platform::FromUtf8(root + "/line.gpx");
    const Timing exportPlan =
        BestOf(rounds, [&] { return PlanModel_ExportPlan(plan, planFile, kPlanFormatGpx, true); });
    const Timing exportLine = BestOf(rounds, [&] {
        wivObjList lines;
        lines.AddTail(route->GetActiveLine());
        const wivObjList none;
        GpxExportOptions options;
        return ExportTracksGpx(lineFile.c_str(), lines, none, options);
    });
    plans.clear();
    manager.CloseActiveProject();

    const std::string kml = root + "/line.kml";
    {
        std::ofstream out(kml, std::ios::binary);
        out << "<?xml version=\"1.0\"?><kml><Document><Placemark><name>Long</name><LineString>"
               "<coordinates>";
        for (int i = 0; i < kVertices; ++i)
            out << 8 + i * 1e-6 << ',' << 47 + i * 1e-6 << ',' << (i % 1000) << ' ';
        out << "</coordinates></LineString></Placemark></Document></kml>";
    }
    const std::u16string kmlPath = platform::FromUtf8(kml);
    const Timing reader = BestOf(rounds, [&] {
        LogPointBuf_C points(false);
        KmlReader kmlReader;
        return kmlReader.Read(kmlPath.c_str(), points) == 0 && points.GetCount() == kVertices;
    });
    const Timing parser = BestOf(rounds, [&] {
        quvoXmlParser xml;
        return xml.ParseFile(kmlPath.c_str(), nullptr);
    });
    std::filesystem::remove_all(folder);

    const bool exportMet = Report("plan of one 1,000,000-vertex route exported as GPX", "writer",
                                  exportPlan, exportLine);
    const bool readMet =
        Report("KML LineString of 1,000,000 tuples read", "parser", reader, parser);
    return exportMet && readMet ? 0 : 2;
}
