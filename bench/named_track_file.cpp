#include "bench/named_track_file.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "bench/long_track_project.h"
#include "store/exchange/gpx_writer.h"

namespace namedtrack {
namespace {

constexpr int64_t kStart = 1714550400;  // 2024-05-01T08:00:00Z

}  // namespace

bool WriteTrackFile(const std::string& path, uint32_t n, Shape shape) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool sport = shape == Shape::kSport;
    std::fprintf(f,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" "
                 "creator=\"logger\" xmlns=\"http://www.topografix.com/GPX/1/1\"%s%s%s>\n<trk>\n"
                 "<name>Logged</name>\n<trkseg>\n",
                 sport ? " xmlns:gpxtpx=\"" : "", sport ? kGpxTrackPointExtensionV1 : "",
                 sport ? "\"" : "");
    const std::vector<std::pair<double, double>> positions = longtrack::RecordedPositions(n);
    for (uint32_t i = 0; i < n; ++i) {
        const auto [lon, lat] = positions[i];
        const double metres = i == 0 ? 0
                                     : std::hypot((lon - positions[i - 1].first) * 74000.0,
                                                  (lat - positions[i - 1].second) * 111195.0);
        const int64_t t = kStart + i;
        const int64_t day = t / 86400, s = t % 86400;
        // 2024-05-01 plus the days: at most a few weeks of seconds.
        const int64_t date = day - 19844;
        std::fprintf(f,
                     "<trkpt lat=\"%.7f\" lon=\"%.7f\">\n<ele>%.1f</ele>\n"
                     "<time>2024-05-%02dT%02d:%02d:%02dZ</time>\n",
                     lat, lon, 420.0 + 80.0 * std::sin(i / 900.0) + (i % 7) * 0.3,
                     static_cast<int>(1 + date), static_cast<int>(s / 3600),
                     static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
        if (sport) {
            std::fprintf(f,
                         "<extensions><gpxtpx:TrackPointExtension><gpxtpx:atemp>%.1f"
                         "</gpxtpx:atemp><gpxtpx:hr>%u</gpxtpx:hr><gpxtpx:cad>%u</gpxtpx:cad>"
                         "</gpxtpx:TrackPointExtension></extensions>\n",
                         18.0 + (i % 40) * 0.1, 95 + (i * 7) % 80, 60 + (i * 3) % 40);
        } else {
            std::fprintf(f, "<speed>%.2f</speed>\n", metres);
        }
        if (shape == Shape::kNamed) std::fprintf(f, "<name>TP%07u</name>\n", i + 1);
        std::fputs("</trkpt>\n", f);
    }
    std::fputs("</trkseg>\n</trk>\n</gpx>\n", f);
    return std::fclose(f) == 0;
}

}  // namespace namedtrack
