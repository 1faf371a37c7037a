#include "bench/named_track_file.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "bench/long_track_project.h"

namespace namedtrack {
namespace {

constexpr int64_t kStart = 1714550400;  // 2024-05-01T08:00:00Z

}  // namespace

bool WriteTrackFile(const std::string& path, uint32_t n, bool named) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" "
                 "creator=\"logger\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n<trk>\n"
                 "<name>Logged</name>\n<trkseg>\n");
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
                     "<time>2024-05-%02dT%02d:%02d:%02dZ</time>\n<speed>%.2f</speed>\n",
                     lat, lon, 420.0 + 80.0 * std::sin(i / 900.0) + (i % 7) * 0.3,
                     static_cast<int>(1 + date), static_cast<int>(s / 3600),
                     static_cast<int>(s / 60 % 60), static_cast<int>(s % 60), metres);
        if (named) std::fprintf(f, "<name>TP%07u</name>\n", i + 1);
        std::fputs("</trkpt>\n", f);
    }
    std::fputs("</trkseg>\n</trk>\n</gpx>\n", f);
    return std::fclose(f) == 0;
}

}  // namespace namedtrack
