// Drawing a raster map: frames of 1000 x 700 pixels over an 8000 x 8000 map magnified twice
// against the same frames over a 1000 x 1000 map magnified twice (the baseline), in the same
// process. A frame covers the window either way, so it costs at most one and a half times as
// much on the large map; a layer that stretched the whole image rather than the part that shows
// would pay 64 times the pixels on the large map.
//
// Usage: bench_raster_map_draw [rounds]   (default 3; each round draws 40 frames a side)
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "areamap/ui/raster_map_view.h"
#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "platform/image/qt_image_kit.h"
#include "platform/utf16.h"

namespace {

constexpr int kFrames = 40;
constexpr int kLevel = 14;
constexpr double kPi = 3.14159265358979323846;

// A map of size x size pixels of 2 window pixels each (magnified twice) from 8 E 47 N,
// with its image of coloured squares, in its own folder.
bool WriteMap(const std::string& folder, int size) {
    std::filesystem::create_directories(folder);
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size; ++x) line[x] = qRgb(x / 50 * 7 % 256, y / 50 * 11 % 256, 90);
    }
    // Little compression: the benchmark times drawing, not writing.
    if (!image.save(QString::fromStdString(folder + "/map.png"), "PNG", 90)) return false;
    const double lonPerPixel = 1.41312 / std::ldexp(1.0, kLevel) * 2;
    const double latPerPixel = lonPerPixel * std::cos(47.0 * kPi / 180);
    char text[512];
    std::snprintf(text, sizeof text,
                  "Calibration data file\nmap.png\n%d\n%d\n0;0;8;47\n%d;0;%.12f;47\n"
                  "0;%d;8;%.12f\n",
                  size, size, size, 8 + size * lonPerPixel, size, 47 - size * latPerPixel);
    std::FILE* f = std::fopen((folder + "/map.gmi").c_str(), "w");
    if (!f) return false;
    std::fputs(text, f);
    return std::fclose(f) == 0;
}

// Frames centred a little apart on the map's middle part, after one frame that decodes the
// image.
benchtiming::Timing Frames(CRMapView& layer, QImage& window, int frames) {
    RasterMapEntry& entry = layer.Catalog().GetEntry(0);
    auto frame = [&](int i) {
        double lon = 0, lat = 0;
        entry.calib.PixelToGeo(entry.width / 2 + (i % 5) * 20 - 40,
                               entry.height / 2 + (i % 3) * 20 - 20, &lon, &lat);
        wivGeoPos centre;
        wivGeoPos_Set(centre, lon, lat, 0);
        layer.SetView(&window, centre, kLevel);
        QPainter painter(&window);
        layer.Draw(painter);
    };
    frame(0);
    const benchtiming::Stopwatch watch;
    for (int i = 0; i < frames; ++i) frame(i);
    return watch.Stop();
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    platform::InstallQtImageKit();
    const std::string folder = benchfolder::Make("bench-raster-draw");
    if (folder.empty()) return 1;
    const std::string root = folder;
    if (!WriteMap(root + "/large", 8000) || !WriteMap(root + "/small", 1000)) {
        std::fprintf(stderr, "the maps could not be written\n");
        std::filesystem::remove_all(root);
        return 1;
    }
    CRMapView large, small;
    large.ScanFolder(platform::FromUtf8(root + "/large"));
    small.ScanFolder(platform::FromUtf8(root + "/small"));
    QImage window(1000, 700, QImage::Format_RGB32);
    benchtiming::Timing best, baseline;
    // The images are decoded on the first frames, from the files.
    const bool found = large.Catalog().GetCount() == 1 && small.Catalog().GetCount() == 1;
    const bool ok = found && benchtiming::BestOfRounds(
                                 rounds, [&] { return Frames(large, window, kFrames); },
                                 [&] { return Frames(small, window, kFrames); }, best, baseline);
    std::filesystem::remove_all(root);
    if (!found) std::fprintf(stderr, "the maps were not found\n");
    if (!ok || large.DecodedBytes() == 0) return 1;
    std::printf("%d frames of 1000 x 700 a side, best of %d rounds\n", kFrames, rounds);
    return benchtiming::ReportRatio("8000 px", best, baseline, 1.5) ? 0 : 1;
}
