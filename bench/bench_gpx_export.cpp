// GPX export of a project's track of a million points (ExportTracksGpx, the tracker's variant 2),
// against a minimal writer in the same run that formats the same numbers, taken from a plain
// array, with std::to_chars into a 64 KiB buffer that it writes to the file whenever it fills.
// The two files are compared, so the baseline does exactly the work of the export but for
// walking the project; that walk may add at most 30 % (a ratio of 1.3).
//
// Both sides are timed by the wall clock and by the process's CPU time (user and system, which
// includes writing the file into the page cache); the verdict takes the CPU times, which other
// programs on a busy machine do not inflate. The peak memory of the export (the resident set's
// high-water mark above what the open project holds) shows that the export does not grow with
// the track.
//
// Usage: bench_gpx_export [points [rounds]]   (default 1000000 points, 3 rounds; best round;
//                                              10000000 for the long run)
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "bench/process_memory.h"
#include "store/exchange/export_text.h"
#include "store/exchange/gpx_export.h"
#include "store/objects/line.h"
#include "store/objects/type_record.h"
#include "store/objects/waypoint.h"
#include "store/objects/waypoint_batch.h"
#include "store/projects/project_db.h"
#include "store/values/time_value.h"

namespace {

using benchmemory::ResetPeak;
using benchmemory::StatusKb;
using benchtiming::Clock;
using benchtiming::Seconds;
using benchtiming::Stopwatch;
using benchtiming::Timing;

std::u16string U16(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

struct Point {
    double lon, lat, alt, speed, temp, bpm, rpm;
    uint32_t timeHigh, timeLow;
};

Point PointAt(uint32_t i) {
    wivTime t;
    t.TimeToFileTime(1236233228 + i, 0);  // from 2009-03-05 06:07:08 UTC, one a second
    return {8.0 + i * 1e-6, 47.0 + i * 5e-7, 400.0 + (i % 300) * 0.25, 10.0 + (i % 50) * 0.5,
            18.5,           120.0 + i % 40,  80 + (i % 7) * 0.5,       t.high,
            t.low};
}

const wivTime kHeaderTime = [] {
    wivTime t;
    t.TimeToFileTime(1577934245, 0);
    return t;
}();

// The project with one line of n logged points (made once, outside the timing).
wivLine_C* MakeProject(wivProjectDB& db, const std::string& path, uint32_t n) {
    const std::u16string wpath = U16(path);
    if (!wivProjectDB_Open(&db, wpath.c_str())) return nullptr;
    wivType_C* type = wivStore_CreateType(db.GetStore(), u"Track", u"track.png", nullptr, nullptr,
                                          kKindLine, false);
    wivLine_C* line = wivLine_Create(&db, u"Long track", type, nullptr, nullptr);
    // Made as the track import makes it.
    wivWayPointBatch_C batch(&db);
    for (uint32_t i = 0; i < n && line; ++i) {
        const Point p = PointAt(i);
        wivNewWayPoint wp;  // no map position
        wp.line = line;
        wivGeoPos_Set(wp.pos, p.lon, p.lat, p.alt);
        wp.values.temperature = p.temp;
        wp.values.bpm = p.bpm;
        wp.values.rpm = p.rpm;
        wp.order = static_cast<int32_t>(i);
        wivLogValues log;
        log.timeHigh = p.timeHigh;
        log.timeLow = p.timeLow;
        log.speed = p.speed;
        if (!batch.Append(wp, &log)) return nullptr;
    }
    if (!batch.Finish()) return nullptr;
    wivLine_ComputeLevels(line);
    return line;
}

Timing ExportProject(wivLine_C* line, const std::string& path) {
    const std::u16string wpath = U16(path);
    const Stopwatch watch;
    wivObjList lines, pois;
    lines.AddTail(line);
    GpxExportOptions options;
    options.variant = 2;
    options.headerTime = &kHeaderTime;
    if (!ExportTracksGpx(wpath.c_str(), lines, pois, options)) return {};
    return watch.Stop();
}

// The baseline: the same text straight into bytes, written out chunk by chunk.
class Bytes {
  public:
    explicit Bytes(const std::string& path) : m_file(std::fopen(path.c_str(), "wb")) {
        m_buf.resize(kChunk + 512);
    }
    ~Bytes() {
        if (m_file) std::fclose(m_file);
    }
    void Lit(const char* s) {
        const size_t n = std::strlen(s);
        std::memcpy(m_buf.data() + m_len, s, n);
        m_len += n;
    }
    void Fixed(double v, int decimals) {
        auto r = std::to_chars(m_buf.data() + m_len, m_buf.data() + m_buf.size(), v,
                               std::chars_format::fixed, decimals);
        m_len = static_cast<size_t>(r.ptr - m_buf.data());
    }
    void Int(int v, int width) {
        char tmp[16];
        auto r = std::to_chars(tmp, tmp + sizeof tmp, v);
        for (int k = static_cast<int>(r.ptr - tmp); k < width; ++k) Lit("0");
        std::memcpy(m_buf.data() + m_len, tmp, static_cast<size_t>(r.ptr - tmp));
        m_len += static_cast<size_t>(r.ptr - tmp);
    }
    // At the end of each point: the buffer goes out when it holds a chunk.
    void Spill() {
        if (m_len >= kChunk) Flush();
    }
    bool Save() {
        Flush();
        const bool ok = m_ok && m_file && std::fclose(m_file) == 0;
        m_file = nullptr;
        return ok;
    }

  private:
    static constexpr size_t kChunk = 64 * 1024;
    void Flush() {
        m_ok = m_ok && m_file && std::fwrite(m_buf.data(), 1, m_len, m_file) == m_len;
        m_len = 0;
    }
    std::FILE* m_file;
    std::string m_buf;
    size_t m_len = 0;
    bool m_ok = true;
};

void Time(Bytes& b, const wivDateTime& t) {
    b.Int(t.year, 4), b.Lit("-"), b.Int(t.month, 2), b.Lit("-"), b.Int(t.day, 2), b.Lit("T");
    b.Int(t.hour, 2), b.Lit(":"), b.Int(t.minute, 2), b.Lit(":"), b.Int(t.second, 2);
}

Timing ExportBaseline(const std::string& path, const std::vector<Point>& points) {
    const Stopwatch watch;
    Bytes b(path);
    b.Lit("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    b.Lit(
        "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" "
        "xmlns:gts=\"http://www.tavik.com/xmlschemas/GpxPointValues/v1\" "
        "xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v1\" "
        "creator=\"TAVIK Fyndel Daze\" version=\"1.1\">\r\n<metadata>\r\n"
        "<link href=\"http://www.tavik.com\"><text>TAVIK Technology, Inc.</text></link>\r\n"
        "<time>");
    Time(b, wivDateTime_FromFileTime(kHeaderTime.high, kHeaderTime.low, 0));
    b.Lit("Z</time></metadata>\r\n<trk>\r\n<name><![CDATA[Long track]]></name>\r\n<trkseg>\r\n");
    for (const Point& p : points) {
        b.Lit("<trkpt lat=\""), b.Fixed(p.lat, 9), b.Lit("\" lon=\""), b.Fixed(p.lon, 9);
        b.Lit("\">\r\n<ele>"), b.Fixed(p.alt, 6), b.Lit("</ele>\r\n<time>");
        Time(b, wivDateTime_FromFileTime(p.timeHigh, p.timeLow, 0));
        const double ms = p.speed * 1000.0 / 3600.0;
        b.Lit("Z</time>\r\n<extensions>\r\n<gts:speed>"), b.Fixed(ms, 6);
        b.Lit("</gts:speed>\r\n<gts:temp>"), b.Fixed(p.temp, 2);
        b.Lit("</gts:temp>\r\n<gts:bpm>"), b.Fixed(p.bpm, 0);
        b.Lit("</gts:bpm>\r\n<gts:rpm>"), b.Fixed(p.rpm, 2);
        b.Lit("</gts:rpm>\r\n<gpxtpx:TrackPointExtension><gpxtpx:atemp>"), b.Fixed(p.temp, 2);
        b.Lit("</gpxtpx:atemp><gpxtpx:hr>"), b.Fixed(std::round(p.bpm), 0);
        b.Lit("</gpxtpx:hr><gpxtpx:cad>"), b.Fixed(std::round(p.rpm), 0);
        b.Lit("</gpxtpx:cad></gpxtpx:TrackPointExtension>\r\n</extensions>\r\n</trkpt>\r\n");
        b.Spill();
    }
    b.Lit("</trkseg>\r\n</trk>\r\n</gpx>");
    if (!b.Save()) return {};
    return watch.Stop();
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    const uint32_t n = argc > 1 ? static_cast<uint32_t>(std::atol(argv[1])) : 1000000u;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::string folder = benchfolder::Make("bench-gpx");
    if (folder.empty()) return 1;
    const std::string ours = std::string(folder) + "/ours.gpx";
    const std::string base = std::string(folder) + "/baseline.gpx";
    wivProjectDB db;
    const Clock::time_point made = Clock::now();
    wivLine_C* line = MakeProject(db, std::string(folder) + "/ulvouser.poi", n);
    if (!line) {
        std::fprintf(stderr, "making the project failed\n");
        return 1;
    }
    std::printf("project of %u points made in %.1f s\n", n, Seconds(made));
    std::vector<Point> points;
    points.reserve(n);
    for (uint32_t i = 0; i < n; ++i) points.push_back(PointAt(i));
    Timing best, bestBase;
    long peakAbove = -1;
    const auto exportRound = [&] {
        const long before = StatusKb("VmRSS");
        const bool peakKnown = ResetPeak();
        const Timing t = ExportProject(line, ours);
        if (peakKnown && before >= 0) peakAbove = std::max(peakAbove, StatusKb("VmHWM") - before);
        return t;
    };
    if (!benchtiming::BestOfRounds(
            rounds, exportRound, [&] { return ExportBaseline(base, points); }, best, bestBase)) {
        return 1;
    }
    const bool same = ReadAll(ours) == ReadAll(base);
    const auto size = std::filesystem::file_size(ours);
    std::filesystem::remove_all(folder);
    std::printf("points %u, file %.1f MB, identical %s\n", n, size / 1048576.0,
                same ? "yes" : "NO");
    const bool fast = benchtiming::ReportRatio("export", best, bestBase, 1.3);
    const bool peakMet = peakAbove >= 0 && peakAbove <= 50 * 1024;
    std::printf("peak memory of the export above the open project: %.1f MB (limit 50)\n",
                peakAbove / 1024.0);
    return same && fast && peakMet ? 0 : 1;
}
