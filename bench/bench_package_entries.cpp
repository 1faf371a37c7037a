// Opening a project package that holds many empty entries beside its database: the package is
// unpacked into the workspace, checked, opened (its folder listed and copied into the working
// copy) and closed again. The cost at 50,000 entries against the cost at 5,000, in the same
// process: within ten times, as work that grows in proportion to the entries (or a little
// more, where they are sorted) stays.
// The verdict takes the CPU times, which other programs on a busy machine do not inflate.
//
// Usage: bench_package_entries [rounds]   (default 3 rounds)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/file_info_array.h"
#include "bench/cpu_timing.h"
#include "platform/utf16.h"
#include "platform/zip_archive.h"
#include "store/projects/project_manager.h"
#include "store/projects/project_package.h"
#include "store/projects/project_resources.h"

namespace {

using benchtiming::Stopwatch;
using benchtiming::Timing;
using platform::FromUtf8;

// A package of the seed project's files and count empty entries.
bool MakePackage(const std::string& folder, const std::string& seed, int count,
                 const std::string& package) {
    const std::string empty = folder + "/empty";
    if (!std::filesystem::exists(empty)) std::fclose(std::fopen(empty.c_str(), "wb"));
    platform::ZipWriter zip;
    if (!zip.Create(FromUtf8(package))) return false;
    bool ok = true;
    for (const char16_t* file : CProjectMgr::kProjectFiles) {
        const std::string path = seed + "/" + platform::ToUtf8(file);
        if (std::filesystem::exists(path)) ok = zip.AddFile(file, FromUtf8(path)) && ok;
    }
    char name[32];
    for (int i = 0; i < count && ok; ++i) {
        std::snprintf(name, sizeof name, "entry%06d", i);
        ok = zip.AddFile(FromUtf8(name), FromUtf8(empty));
    }
    return zip.Close() && ok;
}

struct Costs {
    Timing open;     // import, open and close
    Timing listing;  // the unpacked folder listed in path order
};

Costs OpenOnce(CProjectMgr& manager, const std::string& package) {
    const std::u16string name = u"Big";
    int32_t code = 0;
    Costs costs;
    {
        const Stopwatch watch;
        const std::u16string imported =
            ImportProjectPackage(manager, FromUtf8(package), code, false, &name);
        if (imported != name) {
            std::fprintf(stderr, "%s: not imported, code %d\n", package.c_str(),
                         static_cast<int>(code));
            return {};
        }
        if (!manager.OpenProject(imported, code)) {
            std::fprintf(stderr, "%s: code %d\n", package.c_str(), static_cast<int>(code));
            return {};
        }
        manager.CloseActiveProject();
        costs.open = watch.Stop();
    }
    {
        const Stopwatch watch;
        CFileInfoArray files;
        files.AddDir((manager.GetWorkspacePath() + u"/Big").c_str(), u"*", false,
                     CFileInfoArray::kPathAscending, true);
        costs.listing = watch.Stop();
    }
    manager.DeleteProject(name);
    return costs;
}

Costs BestOf(int rounds, CProjectMgr& manager, const std::string& package) {
    Costs best{{1e30, 1e30}, {1e30, 1e30}};
    for (int r = 0; r < rounds; ++r) {
        const Costs c = OpenOnce(manager, package);
        if (c.open.cpu < 0) return c;
        best.open = {std::min(best.open.wall, c.open.wall), std::min(best.open.cpu, c.open.cpu)};
        best.listing = {std::min(best.listing.wall, c.listing.wall),
                        std::min(best.listing.cpu, c.listing.cpu)};
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    char made[] = "/tmp/bench-package-entries-XXXXXX";
    if (!mkdtemp(made)) return 1;
    const std::string folder = made;
    CProjectMgr manager;
    InstallProjectResources(manager);
    manager.InitWorkspace(FromUtf8(folder + "/program"));
    std::u16string seed = u"Seed";
    int32_t code = 0;
    if (manager.SetWorkspacePath(FromUtf8(folder + "/ws")) != 0 ||
        !manager.CreateNewProject(seed, code, false)) {
        std::fprintf(stderr, "no project\n");
        std::filesystem::remove_all(folder);
        return 1;
    }
    manager.CloseActiveProject();
    const std::string seedFolder = folder + "/ws/Seed";
    const int small = 5000;
    const int large = 50000;
    const std::string few = folder + "/few.ulvom";
    const std::string many = folder + "/many.ulvom";
    if (!MakePackage(folder, seedFolder, small, few) ||
        !MakePackage(folder, seedFolder, large, many)) {
        std::fprintf(stderr, "no package\n");
        std::filesystem::remove_all(folder);
        return 1;
    }
    const Costs fewCosts = BestOf(rounds, manager, few);
    const Costs manyCosts = BestOf(rounds, manager, many);
    std::filesystem::remove_all(folder);
    if (fewCosts.open.cpu < 0 || manyCosts.open.cpu < 0) {
        std::fprintf(stderr, "a package did not open\n");
        return 1;
    }

    std::printf("package opened, the best of %d rounds\n", rounds);
    std::printf("  entries   open wall   open cpu    listing cpu\n");
    std::printf("  %7d   %7.3f s   %7.3f s   %7.4f s\n", small, fewCosts.open.wall,
                fewCosts.open.cpu, fewCosts.listing.cpu);
    std::printf("  %7d   %7.3f s   %7.3f s   %7.4f s\n", large, manyCosts.open.wall,
                manyCosts.open.cpu, manyCosts.listing.cpu);
    // The listing alone sorts its entries (n log n, about 12.7 times at ten times the entries);
    // shown for reference, the verdict is the opening's.
    const double growth = manyCosts.open.cpu / fewCosts.open.cpu;
    const double listingGrowth = manyCosts.listing.cpu / fewCosts.listing.cpu;
    const bool met = growth <= 10;
    std::printf("cost, %d entries over %d: open %.2f (target <= 10): %s; listing alone %.2f\n",
                large, small, growth, met ? "met" : "MISSED", listingGrowth);
    return met ? 0 : 2;
}
