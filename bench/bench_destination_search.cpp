// A keystroke in the Destinations page's search box (the filter over name, tags, brief and
// description, and the grid refilled with what passes): the cost a destination with 10,000
// destinations against the cost a destination with 1,000, in the same page and process. Each
// destination is looked at once a keystroke, so the cost a destination should not grow with
// the list: at most one and a half times, for the larger list's memory. The verdict takes the CPU
// times, which other programs on a busy machine do not inflate.
//
// Usage: bench_destination_search [rounds]   (default 3 rounds; a round types 140 keystrokes
// on 1,000 destinations, 14 on 10,000)
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "bench/destination_bench.h"
#include "panels/ui/dest_grid_list_wnd.h"
#include "panels/ui/dest_list_dlg.h"
#include "store/projects/project_manager.h"

namespace {

using benchtiming::Stopwatch;
using destbench::Timing;

// What the user types, a keystroke each, and then deletes at once: a tag that two destinations
// in five carry.
const char* const kKeystrokes[] = {"m", "mu", "mus", "muse", "museu", "museum", ""};

Timing Type(QLineEdit* search, int repeats) {
    const Stopwatch watch;
    for (int i = 0; i < repeats; ++i) {
        for (const char* text : kKeystrokes) search->setText(QString::fromLatin1(text));
    }
    const Timing t = watch.Stop();
    const double keystrokes = static_cast<double>(std::size(kKeystrokes));
    return {t.wall / keystrokes, t.cpu / keystrokes};
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string folder = benchfolder::Make("bench-destination-search");
    if (folder.empty()) return 1;
    if (!destbench::OpenProject(folder)) {
        std::filesystem::remove_all(folder);
        return 1;
    }
    const int small = 1000;
    const int large = 10000;
    int rows[2] = {0, 0};
    Timing times[2];
    for (int side = 0; side < 2; ++side) {
        const int size = side == 0 ? small : large;
        destbench::GrowTo(size);
        CDestListDlg page;
        auto* search = page.findChild<QLineEdit*>(QString::number(CDestListDlg::kSearchId));
        times[side] = destbench::BestOfRounds(
            rounds, size, [search](int repeats) { return Type(search, repeats); }, 20000);
        search->setText(QStringLiteral("museum"));
        rows[side] = page.Grid()->RowCount();
    }
    CProjectMgr::g_PrjMgr().CloseActiveProject();
    std::filesystem::remove_all(folder);
    // Two destinations in five carry the tag.
    if (rows[0] != small * 2 / 5 || rows[1] != large * 2 / 5) {
        std::fprintf(stderr, "the search found %d and %d destinations\n", rows[0], rows[1]);
        return 1;
    }
    char title[80];
    std::snprintf(title, sizeof title, "search keystroke, the best of %d rounds", rounds);
    return destbench::ReportGrowth(title, small, times[0], large, times[1], 1.5) ? 0 : 2;
}
