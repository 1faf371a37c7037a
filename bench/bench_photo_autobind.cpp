// Binding photos on a million-point track: AutoBind over 500 to 5000 photos spread along it,
// each on a placemark of its own. The time line is built once a run whatever the number of
// photos; what comes on top must cost the same for each photo however many there are, so the
// verdict compares that cost per photo at the largest and the smallest number (the time line
// measured alone in the same process as the baseline): at most one and a half times. Times are the
// process's CPU time, which other programs on a busy machine do not inflate.
//
// Usage: bench_photo_autobind [points [rounds]]   (default 1000000 points, 2 rounds)
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "bench/long_track_project.h"
#include "bench/photo_bench.h"
#include "photo/exif_tool.h"
#include "photo/photo.h"
#include "photo/photo_manager.h"
#include "photo/photo_time_line.h"
#include "platform/image/qt_image_kit.h"
#include "platform/utf16.h"
#include "store/projects/project_manager.h"

namespace {

struct Run {
    double first = 1e30;   // the run that makes the placemarks
    double second = 1e30;  // a run that rebuilds them
};

// Binds n photos spread evenly along the track, twice.
bool Bind(const std::string& photoTemplate, const std::string& folder, int n, uint32_t points,
          Run* run) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const uint32_t step = points / static_cast<uint32_t>(n);
    for (int i = 0; i < n; ++i) {
        const uint64_t shot = longtrack::PointTime(1 + step / 2 + i * step);
        if (!photobench::WritePhoto(photoTemplate, folder + "/P" + std::to_string(i) + ".jpg",
                                    shot)) {
            return false;
        }
    }
    CPhotoManager library;
    // Every photo a placemark of its own: on a million points 5000 photos lie 20 m apart.
    library.SetMergeDistance(1);
    library.AddFolder(platform::FromUtf8(folder), false, nullptr, nullptr);
    if (library.GetPhotoCount() != n) return false;
    const benchtiming::Stopwatch first;
    library.AutoBind();
    run->first = std::min(run->first, first.Stop().cpu);
    const benchtiming::Stopwatch second;
    library.AutoBind();
    run->second = std::min(run->second, second.Stop().cpu);
    std::vector<wivObject_C*> placemarks;
    for (CPhoto* p : library.GetPhotos()) {
        if (!p->GetBoundPoint()) return false;
        placemarks.push_back(p->GetBoundObject());
    }
    std::sort(placemarks.begin(), placemarks.end());
    const bool own = std::unique(placemarks.begin(), placemarks.end()) == placemarks.end();
    // The project is left without the photos and their placemarks for the next size.
    for (CPhoto* p : library.GetPhotos()) library.RemovePhoto(p);
    return own;
}

}  // namespace

int main(int argc, char** argv) {
    const uint32_t points = argc > 1 ? static_cast<uint32_t>(std::atoi(argv[1])) : 1000000u;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 2;
    platform::InstallQtImageKit();
    ExifToolProcess tool;
    SetExifTool(&tool);
    const std::string folderName = benchfolder::Make("bench-photo-autobind");
    if (folderName.empty()) return 1;
    const std::string folder = folderName;
    const std::string photoTemplate = photobench::MakePhotoTemplate(folder, 16, 12);
    bool ok = !photoTemplate.empty() && photobench::OpenWorkspaceProject(folder, "Bench") &&
              photobench::OpenLongTrackProject(folder, "Bench", points);
    const int sizes[] = {500, 1000, 2000, 5000};
    Run runs[4];
    double line = 1e30;
    // The time line is measured after each size, when the track's points are loaded as they
    // are for the binding runs: the first build after opening also reads them from the store.
    auto measureLine = [&]() {
        const benchtiming::Stopwatch watch;
        PhotoTimeLine timeLine;
        const bool built = timeLine.Build(CProjectMgr::g_PrjMgr().GetActiveDB()) &&
                           timeLine.Entries().size() == points;
        line = std::min(line, watch.Stop().cpu);
        return built;
    };
    for (int r = 0; r < rounds && ok; ++r) {
        for (int s = 0; s < 4 && ok; ++s) {
            ok = Bind(photoTemplate, folder + "/photos", sizes[s], points, &runs[s]) &&
                 measureLine();
        }
    }
    CProjectMgr::g_PrjMgr().CloseActiveProject();
    SetExifTool(nullptr);
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    std::printf("track of %u points; the time line alone: %.3f s CPU; best of %d rounds\n", points,
                line, rounds);
    std::printf("%8s %12s %12s %18s %18s\n", "photos", "first run", "second run", "first per photo",
                "second per photo");
    double perPhoto[4][2];
    for (int s = 0; s < 4; ++s) {
        perPhoto[s][0] = std::max(0.0, runs[s].first - line) / sizes[s];
        perPhoto[s][1] = std::max(0.0, runs[s].second - line) / sizes[s];
        std::printf("%8d %10.3f s %10.3f s %15.1f us %15.1f us\n", sizes[s], runs[s].first,
                    runs[s].second, perPhoto[s][0] * 1e6, perPhoto[s][1] * 1e6);
    }
    const double ratio = std::max(perPhoto[3][0] / perPhoto[0][0], perPhoto[3][1] / perPhoto[0][1]);
    std::printf(
        "time per photo beyond the time line, 5000 against 500 photos: ratio %.2f "
        "(target <= 1.5)\n",
        ratio);
    return ratio <= 1.5 ? 0 : 2;
}
