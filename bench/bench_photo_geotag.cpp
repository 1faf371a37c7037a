// Geotagging photos that are already in the library (binding by time, then writing each photo's
// position through the metadata tool) against the tool geotagging the same photos from a GPX
// file of the same track in one run: `exiftool -geotag TRACK.gpx -overwrite_original DIR` on
// fresh copies. Wall-clock times: both sides spend most of theirs in the tool's processes, which
// the process's own CPU time leaves out. Ours may take one and a half times the tool's run: it
// binds by time first and then writes each photo through the tool as well.
//
// Usage: bench_photo_geotag [photos [points [rounds]]]   (default 200 photos of 1600 x 1200,
// a 10000-point track, 2 rounds)
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "bench/long_track_project.h"
#include "bench/photo_bench.h"
#include "photo/exif_tool.h"
#include "photo/photo.h"
#include "photo/photo_manager.h"
#include "platform/image/qt_image_kit.h"
#include "platform/utf16.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "store/projects/project_manager.h"
#include "tests/support/run_tool.h"

namespace {

// Point i of the track: one a second, going north-east.
double Latitude(uint32_t i) {
    return 46.0 + i * 2e-5;
}
double Longitude(uint32_t i) {
    return 7.0 + i * 3e-5;
}

bool MakeTrack(uint32_t points, const std::string& gpxPath) {
    wivProjectDB* db = CProjectMgr::g_PrjMgr().GetActiveDB();
    wivLine_C* line = wivLine_Create(db, u"Track", FindOrCreateRouteType(db), nullptr, nullptr);
    if (!line) return false;
    std::ofstream gpx(gpxPath);
    gpx << "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"bench\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>\n";
    for (uint32_t i = 1; i <= points; ++i) {
        const uint64_t time = longtrack::PointTime(i);
        wivLogValues log;
        log.timeHigh = static_cast<uint32_t>(time >> 32);
        log.timeLow = static_cast<uint32_t>(time);
        wivNewWayPoint wp;
        wp.line = line;
        wivGeoPos_Set(wp.pos, Longitude(i), Latitude(i), 500);
        wp.order = static_cast<int32_t>(i);
        if (!wivWayPoint_CreateWithLog(db, wp, nullptr, log)) return false;
        const int64_t unix = static_cast<int64_t>(time / 10000000ULL) - 11644473600LL;
        char when[32];
        const time_t t = static_cast<time_t>(unix);
        strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", gmtime(&t));
        char row[160];
        std::snprintf(row, sizeof row,
                      "<trkpt lat=\"%.7f\" lon=\"%.7f\"><ele>500</ele>"
                      "<time>%s</time></trkpt>\n",
                      Latitude(i), Longitude(i), when);
        gpx << row;
    }
    gpx << "</trkseg></trk></gpx>\n";
    const uint64_t start = longtrack::PointTime(1);
    return wivLine_SetStartTime(line, static_cast<uint32_t>(start >> 32),
                                static_cast<uint32_t>(start)) &&
           static_cast<bool>(gpx);
}

// Photo i was taken a little after point 1 + i * step.
bool WritePhotos(const std::string& photoTemplate, const std::string& folder, int photos,
                 uint32_t step) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (int i = 0; i < photos; ++i) {
        const uint64_t shot = longtrack::PointTime(1 + i * step) + 4000000;
        if (!photobench::WritePhoto(photoTemplate, folder + "/IMG" + std::to_string(i) + ".jpg",
                                    shot)) {
            return false;
        }
    }
    return true;
}

// Binding and writing of photos just added; -1 when a photo did not get its position. The
// binding's share goes to bindTime.
double Ours(const std::string& folder, int photos, double* bindTime) {
    ExifToolProcess tool;  // started by the first write, as the program's would be
    SetExifTool(&tool);
    CPhotoManager library;
    library.AddFolder(platform::FromUtf8(folder), false, nullptr, nullptr);
    const benchtiming::Stopwatch watch;
    library.AutoBind();
    *bindTime = std::min(*bindTime, watch.Stop().wall);
    const bool written = library.WriteAllGps(nullptr, nullptr);
    const double t = watch.Stop().wall;
    int placed = 0;
    for (CPhoto* p = library.GetFirstPhoto(); p; p = p->GetNext()) {
        placed += p->IsPosInFile() ? 1 : 0;
    }
    library.Reset();
    SetExifTool(nullptr);
    return written && placed == photos ? t : -1;
}

double Baseline(const std::string& folder, const std::string& gpx) {
    const benchtiming::Stopwatch watch;
    const int rc = testsupport::RunTool(
        {"exiftool", "-q", "-q", "-geotag", gpx, "-overwrite_original", folder});
    return rc == 0 ? watch.Stop().wall : -1;
}

}  // namespace

int main(int argc, char** argv) {
    const int photos = argc > 1 ? std::atoi(argv[1]) : 200;
    const uint32_t points = argc > 2 ? static_cast<uint32_t>(std::atoi(argv[2])) : 10000u;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 2;
    // Both sides read the shot times as UTC.
    setenv("TZ", "UTC", 1);
    platform::InstallQtImageKit();
    const std::string folderName = benchfolder::Make("bench-photo-geotag");
    if (folderName.empty()) return 1;
    const std::string folder = folderName;
    const std::string gpx = folder + "/track.gpx";
    const std::string photoTemplate = photobench::MakePhotoTemplate(folder, 1600, 1200);
    bool ok = !photoTemplate.empty() && photobench::OpenWorkspaceProject(folder, "Bench") &&
              MakeTrack(points, gpx);
    const uint32_t step = std::max<uint32_t>(1, (points - 1) / std::max(1, photos));
    double ours = 1e30, baseline = 1e30, bind = 1e30;
    // Alternating rounds, best of each: a busy machine slows single runs unevenly.
    for (int r = 0; r < rounds && ok; ++r) {
        ok = WritePhotos(photoTemplate, folder + "/ours", photos, step) &&
             WritePhotos(photoTemplate, folder + "/theirs", photos, step);
        const double times[] = {Ours(folder + "/ours", photos, &bind),
                                Baseline(folder + "/theirs", gpx)};
        ok = ok && times[0] >= 0 && times[1] >= 0;
        ours = std::min(ours, times[0]);
        baseline = std::min(baseline, times[1]);
    }
    // The same photo placed by both: ours on its point, the tool's between two points.
    std::string mine, theirs;
    if (ok) {
        testsupport::RunTool({"exiftool", "-n", "-s3", "-GPSLatitude", folder + "/ours/IMG1.jpg"},
                             &mine);
        testsupport::RunTool({"exiftool", "-n", "-s3", "-GPSLatitude", folder + "/theirs/IMG1.jpg"},
                             &theirs);
    }
    CProjectMgr::g_PrjMgr().CloseActiveProject();
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    std::printf("photos: %d of 1600 x 1200 (%zu bytes each), track of %u points, best of %d\n",
                photos, photoTemplate.size(), points, rounds);
    std::printf("latitude of the second photo: ours %s, exiftool -geotag %s",
                mine.substr(0, mine.find('\n')).c_str(), theirs.c_str());
    std::printf(
        "AutoBind + WriteAllGps: %.3f s (AutoBind %.3f s), exiftool -geotag: %.3f s, "
        "ratio %.2f (target <= 1.5)\n",
        ours, bind, baseline, ours / baseline);
    return ours / baseline <= 1.5 ? 0 : 2;
}
