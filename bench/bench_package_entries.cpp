// Opening a project package that holds many empty entries beside its database: the package is
// unpacked into the workspace, checked, opened (its folder listed and copied into the working
// copy) and closed again. The cost at 50,000 entries against the cost at 5,000, in the same
// process: within ten times, as work that grows in proportion to the entries (or a little
// more, where they are sorted) stays.
//
// Much of the cost is the kernel's: creating, finding and removing files in one folder of tens
// of thousands grows faster than the entries on some file systems. The baseline does that bare
// file work for the same entries (made, listed with their sizes, copied to a second folder,
// removed) and is measured the same way; where it grows more than tenfold, its growth is the
// floor the verdict allows instead of ten. The sizes take turns round by round, so that a
// change of the machine's load meets both, and the medians of the rounds are compared. The
// verdict takes the CPU times (user and kernel), which other programs on a busy machine inflate
// less than the wall clock.
//
// Usage: bench_package_entries [rounds]   (default 7 rounds)
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_info_array.h"
#include "bench/bench_folder.h"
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

// The user part of the process's CPU time, seconds.
double UserSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec) + usage.ru_utime.tv_usec * 1e-6;
}

// The bare file work of count entries in one folder: made empty, listed with their sizes,
// copied into a second folder and both removed.
Timing BareFiles(const std::string& folder, int count) {
    const std::string made = folder + "/bare", copies = folder + "/bare-copy";
    const Stopwatch watch;
    mkdir(made.c_str(), 0700);
    mkdir(copies.c_str(), 0700);
    char name[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "/entry%06d", i);
        const int fd = open((made + name).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        if (fd < 0) return {};
        close(fd);
    }
    std::vector<std::string> names;
    if (DIR* dir = opendir(made.c_str())) {
        while (dirent* entry = readdir(dir)) {
            struct stat st {};
            if (entry->d_name[0] != '.' && fstatat(dirfd(dir), entry->d_name, &st, 0) == 0)
                names.emplace_back(entry->d_name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
        const int in = open((made + "/" + n).c_str(), O_RDONLY);
        const int out = open((copies + "/" + n).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        if (in >= 0) close(in);
        if (out >= 0) close(out);
    }
    std::filesystem::remove_all(made);
    std::filesystem::remove_all(copies);
    const Timing t = watch.Stop();
    return static_cast<int>(names.size()) == count ? t : Timing{};
}

// The medians of the rounds of one size.
struct Side {
    std::vector<Timing> open, listing, bare;
    std::vector<double> user;
};

double MedianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool RunRound(CProjectMgr& manager, const std::string& folder, const std::string& package,
              int entries, Side& side) {
    const double user = UserSeconds();
    const Costs c = OpenOnce(manager, package);
    side.user.push_back(UserSeconds() - user);
    const Timing bare = BareFiles(folder, entries);
    if (c.open.cpu < 0 || bare.cpu < 0) return false;
    side.open.push_back(c.open);
    side.listing.push_back(c.listing);
    side.bare.push_back(bare);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const std::string made = benchfolder::Make("bench-package-entries");
    if (made.empty()) return 1;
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
    Side fewSide, manySide;
    bool ok = true;
    for (int r = 0; r < rounds && ok; ++r) {
        ok = RunRound(manager, folder, many, large, manySide) &&
             RunRound(manager, folder, few, small, fewSide);
    }
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::fprintf(stderr, "a package did not open\n");
        return 1;
    }
    using benchtiming::Median;
    const Timing fewOpen = Median(fewSide.open), manyOpen = Median(manySide.open);
    const Timing fewBare = Median(fewSide.bare), manyBare = Median(manySide.bare);
    const double fewList = Median(fewSide.listing).cpu, manyList = Median(manySide.listing).cpu;

    std::printf("package opened, the median of %d rounds\n", rounds);
    benchtiming::PrintLoad();
    std::printf("  entries   open wall   open cpu   (user)     listing cpu   bare files cpu\n");
    std::printf("  %7d   %7.3f s   %7.3f s  %7.3f s   %7.4f s     %7.3f s\n", small, fewOpen.wall,
                fewOpen.cpu, MedianOf(fewSide.user), fewList, fewBare.cpu);
    std::printf("  %7d   %7.3f s   %7.3f s  %7.3f s   %7.4f s     %7.3f s\n", large, manyOpen.wall,
                manyOpen.cpu, MedianOf(manySide.user), manyList, manyBare.cpu);
    // The listing alone sorts its entries (n log n, about 12.7 times at ten times the entries);
    // shown for reference, the verdict is the opening's.
    const double growth = manyOpen.cpu / fewOpen.cpu;
    const double bareGrowth = manyBare.cpu / fewBare.cpu;
    const double limit = 10 * std::max(1.0, bareGrowth / 10);
    const bool met = growth <= limit;
    std::printf("cost, %d entries over %d: open %.2f, user time alone %.2f; bare file work %.2f\n",
                large, small, growth, MedianOf(manySide.user) / MedianOf(fewSide.user), bareGrowth);
    std::printf(
        "open %.2f (target <= 10, or the bare file work's growth where larger: %.2f): %s;"
        " listing alone %.2f\n",
        growth, limit, met ? "met" : "MISSED", manyList / fewList);
    return met ? 0 : 2;
}
