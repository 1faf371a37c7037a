// Finding raster maps: scanning a folder of 200 maps of 4000 x 4000 pixels (".gmi" files and
// their PNG images) against reading the 200 images' headers with QImageReader (the baseline), in
// the same process. The scan reads headers only, at most three times the baseline (it also
// reads the ".gmi" files and lists the folder); one that decoded the images would take hundreds
// of times longer.
//
// Usage: bench_raster_map_scan [rounds]   (default 3)
#include <QImage>
#include <QImageReader>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "areamap/raster_map_catalog.h"
#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "platform/image/qt_image_kit.h"
#include "platform/utf16.h"

namespace {

constexpr int kMaps = 200;
constexpr int kSize = 4000;

std::string Name(int i) {
    return "map" + std::to_string(i);
}

bool WriteMaps(const std::string& folder) {
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(qRgb(200, 180, 120));
    const std::string first = folder + "/" + Name(0) + ".png";
    if (!image.save(QString::fromStdString(first), "PNG")) return false;
    for (int i = 0; i < kMaps; ++i) {
        const std::string base = folder + "/" + Name(i);
        if (i > 0) std::filesystem::copy_file(first, base + ".png");
        std::FILE* f = std::fopen((base + ".gmi").c_str(), "w");
        if (!f) return false;
        std::fprintf(f,
                     "Calibration data file\n%s.png\n%d\n%d\n0;0;%d;47\n%d;0;%d.5;47\n0;%d;%d;46\n",
                     Name(i).c_str(), kSize, kSize, i % 90, kSize, i % 90, kSize, i % 90);
        if (std::fclose(f) != 0) return false;
    }
    return true;
}

benchtiming::Timing Scan(const std::string& folder, int& found) {
    const benchtiming::Stopwatch watch;
    RasterMapCatalog catalog;
    catalog.ScanFolder(platform::FromUtf8(folder));
    found = catalog.GetCount();
    return watch.Stop();
}

benchtiming::Timing Headers(const std::string& folder, int& read) {
    const benchtiming::Stopwatch watch;
    read = 0;
    for (int i = 0; i < kMaps; ++i) {
        QImageReader reader(QString::fromStdString(folder + "/" + Name(i) + ".png"));
        if (reader.size().width() == kSize) ++read;
    }
    return watch.Stop();
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    platform::InstallQtImageKit();
    const std::string folder = benchfolder::Make("bench-raster-scan");
    if (folder.empty()) return 1;
    int found = 0, read = 0;
    benchtiming::Timing best, baseline;
    const bool ok = WriteMaps(folder) && benchtiming::BestOfRounds(
                                             rounds, [&] { return Scan(folder, found); },
                                             [&] { return Headers(folder, read); }, best, baseline);
    std::filesystem::remove_all(folder);
    if (!ok || found != kMaps || read != kMaps) {
        std::fprintf(stderr, "maps found %d, headers read %d of %d\n", found, read, kMaps);
        return 1;
    }
    std::printf("%d maps of %d x %d a side, best of %d rounds\n", kMaps, kSize, kSize, rounds);
    return benchtiming::ReportRatio("scan", best, baseline, 3.0) ? 0 : 1;
}
