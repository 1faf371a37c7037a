// Importing the files of sport devices as Read Device Log does (LoggerSession::ImportFile, the
// reader of the file's kind, its points made into a track, the project committed), against the
// import of the same points as a GPX file. The same n points of a ride, a second apart along
// recorded positions, with height, heart rate, cadence and temperature, at two sizes (by default
// 100,000 and 1,000,000 points), written as:
// - GPX 1.1 with the published track point extension, as sport devices write it (no power: the
//   extension has none);
// - FIT: the file's header, a file_id message, one definition of the record message (timestamp,
//   position in semicircles, enhanced_altitude, heart_rate, cadence, temperature, power), a data
//   message a point and the file's CRC;
// - TCX: one Biking activity with one lap and one track, a Trackpoint a point with Time,
//   Position, AltitudeMeters, HeartRateBpm, Cadence and the activity extension's Watts, indented
//   as devices write them (TCX has no temperature).
// Each import runs in a fresh process of this program (--child), so no run inherits another's
// heap.
//
// Verdicts, on CPU time (other programs on a busy machine do not inflate it), each size of each
// kind judged by its best round, the least disturbed figure of CPU time, at the large size:
// - FIT at most 1.0 times the GPX import, TCX at most 1.2 times;
// - FIT and TCX at most 160 bytes a point of resident memory at peak above what the process
//   held before;
// - linear: a point of the large FIT or TCX file costs at most 1.2 times one of the small.
// Beside each timed verdict the spread of the rounds: the lowest and highest of the same ratio
// taken round by round; the table gives each file's spread of CPU time over its rounds.
// Everything is written under $TMPDIR.
//
// Usage: bench_device_files [small [large [rounds]]]   (default 100000 1000000 3)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "bench/fit_crc_file.h"
#include "bench/log_import_child.h"
#include "bench/long_track_project.h"
#include "bench/named_track_file.h"
#include "bench/process_memory.h"
#include "logger/files/fit_profile.h"
#include "logger/files/log_file_reader.h"
#include "logger/session/logger_session.h"
#include "store/objects/line.h"
#include "store/objects/store_lists.h"
#include "tests/logger/fit_builder.h"

namespace {

using benchtiming::Spread;
using benchtiming::Stopwatch;
using benchtiming::Timing;
using benchtiming::Verdict;
using logimportchild::Child;
using logimportchild::Imported;
using longtrack::U16;

namespace fp = fitprofile;

enum Kind { kGpx, kFit, kTcx, kKinds };

struct KindInfo {
    const char* name;
    const char* file;
    double cpu;    // times the GPX import's CPU time; 0 for GPX itself
    double bytes;  // a point, at peak; 0 for none
};

const KindInfo kKindInfo[kKinds] = {
    {"GPX with the track point extension", "ride.gpx", 0, 0},
    {"FIT", "ride.fit", 1.0, 160},
    {"TCX", "ride.tcx", 1.2, 160},
};

// --- The files ---------------------------------------------------------------------------------

// The FIT file of the ride, streamed: its data size is known before the first record.
bool WriteFit(const std::string& path, uint32_t n) {
    using fittest::Field;
    const std::vector<Field> fileId = {{0, 1, fittest::kEnum}, {4, 4, fittest::kUint32}};
    const std::vector<Field> record = {{253, 4, fittest::kUint32},
                                       {fp::record::kPositionLat, 4, fittest::kSint32},
                                       {fp::record::kPositionLong, 4, fittest::kSint32},
                                       {fp::record::kEnhancedAltitude, 4, fittest::kUint32},
                                       {fp::record::kHeartRate, 1, fittest::kUint8},
                                       {fp::record::kCadence, 1, fittest::kUint8},
                                       {fp::record::kTemperature, 1, fittest::kSint8},
                                       {fp::record::kPower, 2, fittest::kUint16}};
    const auto definitionSize = [](const std::vector<Field>& fields) {
        return 6 + 3 * fields.size();
    };
    const auto dataSize = [](const std::vector<Field>& fields) {
        size_t size = 1;
        for (const Field& f : fields) size += f.size;
        return size;
    };
    const uint64_t size = definitionSize(fileId) + dataSize(fileId) + definitionSize(record) +
                          uint64_t{n} * dataSize(record);
    if (size > 0xFFFFFFFFu) return false;
    benchfit::CrcFile out(path);
    std::string& b = out.Block();
    std::string header;
    header += static_cast<char>(14);
    header += static_cast<char>(0x20);
    fittest::PutLittle(header, 2132, 2);
    fittest::PutLittle(header, size, 4);
    header += ".FIT";
    fittest::PutLittle(header, fittest::Crc16(header), 2);
    b += header;
    const auto define = [&b](int local, uint16_t global, const std::vector<Field>& fields) {
        b += static_cast<char>(0x40 | local);
        b += '\0';
        b += '\0';  // little-endian
        fittest::PutLittle(b, global, 2);
        b += static_cast<char>(fields.size());
        for (const Field& f : fields) b += std::string{char(f.num), char(f.size), char(f.base)};
    };
    define(0, fp::kFileIdMessage, fileId);
    b += '\0';
    b += static_cast<char>(4);  // an activity
    fittest::PutLittle(b, fittest::FitTime(namedtrack::SportPointAt(0).time), 4);
    define(1, fp::kRecord, record);
    const std::vector<std::pair<double, double>> positions = longtrack::RecordedPositions(n);
    for (uint32_t i = 0; i < n; ++i) {
        const namedtrack::SportPoint p = namedtrack::SportPointAt(i);
        const auto [lon, lat] = positions[i];
        b += '\1';
        fittest::PutLittle(b, fittest::FitTime(p.time), 4);
        fittest::PutLittle(b, fittest::Semicircles(lat), 4);
        fittest::PutLittle(b, fittest::Semicircles(lon), 4);
        fittest::PutLittle(b, static_cast<uint32_t>((p.height + 500) * 5 + 0.5), 4);
        b += static_cast<char>(p.heartRate);
        b += static_cast<char>(p.cadence);
        b += static_cast<char>(static_cast<int8_t>(p.temperature + 0.5));
        fittest::PutLittle(b, p.power, 2);
        if (b.size() >= 1 << 16) out.Flush();
    }
    return out.Close();
}

// The TCX file of the ride, as devices write it.
bool WriteTcx(const std::string& path, uint32_t n) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const std::string start = namedtrack::TimeText(0);
    std::fprintf(f,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<TrainingCenterDatabase "
                 "xmlns=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\" "
                 "xmlns:ns3=\"http://www.garmin.com/xmlschemas/ActivityExtension/v2\">\n"
                 "  <Activities>\n"
                 "    <Activity Sport=\"Biking\">\n"
                 "      <Id>%s</Id>\n"
                 "      <Lap StartTime=\"%s\">\n"
                 "        <TotalTimeSeconds>%u.0</TotalTimeSeconds>\n"
                 "        <Intensity>Active</Intensity>\n"
                 "        <TriggerMethod>Manual</TriggerMethod>\n"
                 "        <Track>\n",
                 start.c_str(), start.c_str(), n);
    const std::vector<std::pair<double, double>> positions = longtrack::RecordedPositions(n);
    for (uint32_t i = 0; i < n; ++i) {
        const namedtrack::SportPoint p = namedtrack::SportPointAt(i);
        const auto [lon, lat] = positions[i];
        std::fprintf(f,
                     "          <Trackpoint>\n"
                     "            <Time>%s</Time>\n"
                     "            <Position>\n"
                     "              <LatitudeDegrees>%.9f</LatitudeDegrees>\n"
                     "              <LongitudeDegrees>%.9f</LongitudeDegrees>\n"
                     "            </Position>\n"
                     "            <AltitudeMeters>%.6f</AltitudeMeters>\n"
                     "            <HeartRateBpm>\n"
                     "              <Value>%u</Value>\n"
                     "            </HeartRateBpm>\n"
                     "            <Cadence>%u</Cadence>\n"
                     "            <Extensions>\n"
                     "              <ns3:TPX>\n"
                     "                <ns3:Watts>%u</ns3:Watts>\n"
                     "              </ns3:TPX>\n"
                     "            </Extensions>\n"
                     "          </Trackpoint>\n",
                     namedtrack::TimeText(i).c_str(), lat, lon, p.height, p.heartRate, p.cadence,
                     p.power);
    }
    std::fputs(
        "        </Track>\n      </Lap>\n    </Activity>\n  </Activities>\n"
        "</TrainingCenterDatabase>\n",
        f);
    return std::fclose(f) == 0;
}

bool WriteFile(Kind kind, const std::string& path, uint32_t n) {
    switch (kind) {
        case kGpx:
            return namedtrack::WriteTrackFile(path, n, namedtrack::Shape::kSport,
                                              namedtrack::Style::kDevice);
        case kFit:
            return WriteFit(path, n);
        case kTcx:
            return WriteTcx(path, n);
        case kKinds:
            break;
    }
    return false;
}

// --- Rounds and verdicts -----------------------------------------------------------------------

Timing Best(const std::vector<Timing>& times) {
    Timing best{1e30, 1e30};
    for (const Timing& t : times) best = {std::min(best.wall, t.wall), std::min(best.cpu, t.cpu)};
    return best;
}

// The rounds of one file.
struct Figures {
    std::vector<Timing> times;
    double peak = 0;  // bytes, the highest of the rounds
    uintmax_t size = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "--child") {
        const Imported done = logimportchild::Import(
            args[1], args[2], static_cast<uint32_t>(std::atol(args[3].c_str())), false);
        if (done.time.cpu < 0) return 1;
        logimportchild::Print(done);
        return 0;
    }
    const uint32_t small =
        args.size() > 0 ? static_cast<uint32_t>(std::atol(args[0].c_str())) : 100000u;
    const uint32_t large =
        args.size() > 1 ? static_cast<uint32_t>(std::atol(args[1].c_str())) : 1000000u;
    const int rounds = args.size() > 2 ? std::max(1, std::atoi(args[2].c_str())) : 3;
    if (small == 0 || large == 0) return 1;
    const std::string folder = benchfolder::Make("bench-device-files");
    if (folder.empty()) return 1;
    benchtiming::PrintLoad();
    const uint32_t sizes[2] = {small, large};
    Figures figures[2][kKinds];
    bool ok = true;
    for (int s = 0; s < 2 && ok; ++s) {
        const std::string project = folder + "/import.ulvom";
        for (int k = 0; k < kKinds && ok; ++k) {
            const std::string path = folder + "/" + kKindInfo[k].file;
            ok = WriteFile(static_cast<Kind>(k), path, sizes[s]);
            if (!ok) std::fprintf(stderr, "%s could not be written\n", path.c_str());
            figures[s][k].size = ok ? std::filesystem::file_size(path) : 0;
        }
        // Each round imports every kind once, so a change in what else the machine runs falls
        // on the kinds alike rather than on the rounds of one of them.
        for (int r = 0; r < rounds && ok; ++r) {
            for (int k = 0; k < kKinds && ok; ++k) {
                std::filesystem::remove(project);
                const std::string path = folder + "/" + kKindInfo[k].file;
                const Imported done = Child({"--child", path, project, std::to_string(sizes[s])});
                ok = done.time.cpu >= 0;
                if (!ok) {
                    std::fprintf(stderr, "the import of the %s file of %u points failed\n",
                                 kKindInfo[k].name, sizes[s]);
                    break;
                }
                Figures& f = figures[s][k];
                f.times.push_back(done.time);
                f.peak = std::max(f.peak, done.peak);
            }
        }
        std::filesystem::remove(project);
        for (int k = 0; k < kKinds; ++k) std::filesystem::remove(folder + "/" + kKindInfo[k].file);
        if (!ok) break;
        std::printf("%u points, %d rounds\n", sizes[s], rounds);
        std::printf("  %-36s %8s %8s %8s %8s %8s %8s %9s %9s\n", "", "file MB", "cpu min", "median",
                    "spread", "wall min", "median", "us/point", "peak B/pt");
        for (int k = 0; k < kKinds; ++k) {
            const Figures& f = figures[s][k];
            const Timing best = Best(f.times);
            const Timing median = benchtiming::Median(f.times);
            double worst = 0;
            for (const Timing& t : f.times) worst = std::max(worst, t.cpu);
            std::printf("  %-36s %8.1f %8.3f %8.3f %7.0f%% %8.3f %8.3f %9.2f %9.0f\n",
                        kKindInfo[k].name, f.size / 1048576.0, best.cpu, median.cpu,
                        100 * (worst - best.cpu) / best.cpu, best.wall, median.wall,
                        best.cpu / sizes[s] * 1e6, f.peak / sizes[s]);
        }
    }
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    bool verdict = true;
    std::printf("verdicts at %u points\n", large);
    const Figures& gpx = figures[1][kGpx];
    for (int k = kFit; k < kKinds; ++k) {
        const Figures& f = figures[1][k];
        const Figures& smallFile = figures[0][k];
        const std::string name = kKindInfo[k].name;
        Spread againstGpx, linear;
        for (int r = 0; r < rounds; ++r) {
            againstGpx.Add(f.times[r].cpu / gpx.times[r].cpu);
            linear.Add((f.times[r].cpu / large) / (smallFile.times[r].cpu / small));
        }
        verdict = Verdict(name + " / GPX, cpu", Best(f.times).cpu / Best(gpx.times).cpu,
                          kKindInfo[k].cpu, &againstGpx) &&
                  verdict;
        verdict =
            Verdict(name + " bytes a point at peak", f.peak / large, kKindInfo[k].bytes) && verdict;
        // A point at the large size against one at the small size.
        verdict = Verdict(name + " cpu a point, large / small",
                          (Best(f.times).cpu / large) / (Best(smallFile.times).cpu / small), 1.2,
                          &linear) &&
                  verdict;
    }
    return verdict ? 0 : 2;
}
