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
// Beside them the same ride as a bike computer records it, judged against gpsbabel's reading of
// it (`gpsbabel -i garmin_fit -f FILE -o gpx -F /dev/null`): a FIT file whose records also carry
// the distance and the speed, a timer start before the first and a lap every 5 km, then the
// last lap, the session and the activity.
// Each import runs in a fresh process of this program (--child), so no run inherits another's
// heap.
//
// Verdicts, on CPU time (other programs on a busy machine do not inflate it), each size of each
// kind judged by its best round, the least disturbed figure of CPU time, at the large size:
// - FIT at most 1.0 times the GPX import, TCX at most 1.2 times;
// - FIT and TCX at most 160 bytes a point of resident memory at peak above what the process
//   held before;
// - linear: a point of the large FIT or TCX file costs at most 1.2 times one of the small.
// And for the ride at each size, on the CPU time of whole processes (the program's start-up, the
// project's making and its commit count as gpsbabel's start-up does), the import and gpsbabel
// run one after the other in each round: the best round's import at most 0.5 times its
// gpsbabel, and a point of the large ride at most 1.2 times one of the small.
// Beside each timed verdict the spread of the rounds: the lowest and highest of the same ratio
// taken round by round; the table gives each file's spread of CPU time over its rounds.
// Everything is written under $TMPDIR.
//
// Usage: bench_device_files [small [large [rounds]]]   (default 100000 1000000 3)
//        bench_device_files --write KIND FILE N   writes the file of n points of a kind (gpx,
//        fit, tcx or ride) and nothing else, for a profiler to run one import of it with
//        bench_device_files --child FILE PROJECT N
#include <algorithm>
#include <cstdint>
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
#include "logger/files/any/log_file_reader.h"
#include "logger/files/fit/fit_profile.h"
#include "logger/session/logger_session.h"
#include "store/objects/line.h"
#include "store/objects/store_lists.h"
#include "store/values/geo_pos.h"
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

enum Kind { kGpx, kFit, kTcx, kRide, kKinds };

struct KindInfo {
    const char* name;
    const char* file;
    const char* word;  // of --write
    double cpu;        // times the GPX import's CPU time; 0 for none
    double bytes;      // a point, at peak; 0 for none
};

const KindInfo kKindInfo[kKinds] = {
    {"GPX with the track point extension", "ride.gpx", "gpx", 0, 0},
    {"FIT", "ride.fit", "fit", 1.0, 160},
    {"TCX", "ride.tcx", "tcx", 1.2, 160},
    {"FIT ride with distance, speed, laps", "laps.fit", "ride", 0, 0},
};

// The ride's import against gpsbabel's reading of it, whole processes.
constexpr double kRideAgainstGpsbabel = 0.5;
constexpr double kLapMetres = 5000;

// --- The files ---------------------------------------------------------------------------------

// The fields of a record: time, position, height, heart rate, cadence, temperature and power,
// with the distance after the position and the speed after the height when asked.
std::vector<fittest::Field> RecordFields(bool distanceAndSpeed) {
    std::vector<fittest::Field> fields = {{253, 4, fittest::kUint32},
                                          {fp::record::kPositionLat, 4, fittest::kSint32},
                                          {fp::record::kPositionLong, 4, fittest::kSint32}};
    if (distanceAndSpeed) fields.push_back({fp::record::kDistance, 4, fittest::kUint32});
    fields.push_back({fp::record::kEnhancedAltitude, 4, fittest::kUint32});
    if (distanceAndSpeed) fields.push_back({fp::record::kSpeed, 2, fittest::kUint16});
    fields.insert(fields.end(), {{fp::record::kHeartRate, 1, fittest::kUint8},
                                 {fp::record::kCadence, 1, fittest::kUint8},
                                 {fp::record::kTemperature, 1, fittest::kSint8},
                                 {fp::record::kPower, 2, fittest::kUint16}});
    return fields;
}

// Appends the definition of a local message type, little-endian.
void Define(std::string& b, int local, uint16_t global, const std::vector<fittest::Field>& fields) {
    b += static_cast<char>(0x40 | local);
    b += '\0';
    b += '\0';  // little-endian
    fittest::PutLittle(b, global, 2);
    b += static_cast<char>(fields.size());
    for (const fittest::Field& f : fields)
        b += std::string{char(f.num), char(f.size), char(f.base)};
}

// The 14 bytes of a FIT header before that many bytes of messages.
std::string FitHeader(uint64_t size) {
    std::string header;
    header += static_cast<char>(14);
    header += static_cast<char>(0x20);
    fittest::PutLittle(header, 2132, 2);
    fittest::PutLittle(header, size, 4);
    header += ".FIT";
    fittest::PutLittle(header, fittest::Crc16(header), 2);
    return header;
}

// The FIT file of the ride, streamed: its data size is known before the first record.
bool WriteFit(const std::string& path, uint32_t n) {
    using fittest::Field;
    const std::vector<Field> fileId = {{0, 1, fittest::kEnum}, {4, 4, fittest::kUint32}};
    const std::vector<Field> record = RecordFields(false);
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
    b += FitHeader(size);
    Define(b, 0, fp::kFileIdMessage, fileId);
    b += '\0';
    b += static_cast<char>(4);  // an activity
    fittest::PutLittle(b, fittest::FitTime(namedtrack::SportPointAt(0).time), 4);
    Define(b, 1, fp::kRecord, record);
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

// The ride as a bike computer records it: the records of WriteFit with the distance and the speed
// besides, a timer start before the first, a lap message every kLapMetres and after the last
// record, then the session and the activity. Held whole before it is written: the header gives
// the size of what follows.
bool WriteRide(const std::string& path, uint32_t n) {
    using fittest::Field;
    using fittest::PutLittle;
    namespace lap = fp::lap;
    namespace session = fp::session;
    std::string b;
    const auto define = [&b](int local, uint16_t global, const std::vector<Field>& fields) {
        Define(b, local, global, fields);
    };
    // A data message of the local type, each value in the size its field was defined with.
    const auto data = [&b](int local, const std::vector<Field>& fields,
                           const std::vector<uint64_t>& values) {
        b += static_cast<char>(local);
        for (size_t i = 0; i < fields.size(); ++i) PutLittle(b, values[i], fields[i].size);
    };
    const std::vector<Field> fileId = {{0, 1, fittest::kEnum}, {4, 4, fittest::kUint32}};
    const std::vector<Field> event = {{253, 4, fittest::kUint32},
                                      {fp::event::kEvent, 1, fittest::kEnum},
                                      {fp::event::kEventType, 1, fittest::kEnum}};
    const std::vector<Field> record = RecordFields(true);
    // The fields a lap and the session share, in this order, then the session's sport.
    const auto totals = [](uint8_t event, uint8_t eventType, uint8_t start, uint8_t elapsed,
                           uint8_t timer, uint8_t distance) {
        return std::vector<Field>{{253, 4, fittest::kUint32},     {event, 1, fittest::kEnum},
                                  {eventType, 1, fittest::kEnum}, {start, 4, fittest::kUint32},
                                  {elapsed, 4, fittest::kUint32}, {timer, 4, fittest::kUint32},
                                  {distance, 4, fittest::kUint32}};
    };
    const std::vector<Field> lapFields =
        totals(lap::kEvent, lap::kEventType, lap::kStartTime, lap::kTotalElapsedTime,
               lap::kTotalTimerTime, lap::kTotalDistance);
    std::vector<Field> sessionFields =
        totals(session::kEvent, session::kEventType, session::kStartTime,
               session::kTotalElapsedTime, session::kTotalTimerTime, session::kTotalDistance);
    sessionFields.push_back({session::kSport, 1, fittest::kEnum});
    const std::vector<Field> activity = {{253, 4, fittest::kUint32},
                                         {fp::activity::kTotalTimerTime, 4, fittest::kUint32},
                                         {fp::activity::kNumSessions, 2, fittest::kUint16},
                                         {fp::activity::kType, 1, fittest::kEnum},
                                         {fp::activity::kEvent, 1, fittest::kEnum},
                                         {fp::activity::kEventType, 1, fittest::kEnum}};
    const uint32_t start = fittest::FitTime(namedtrack::SportPointAt(0).time);
    define(0, fp::kFileIdMessage, fileId);
    data(0, fileId, {fp::file_id::kActivityFile, start});
    define(1, fp::kEvent, event);
    data(1, event, {start, fp::event::kTimer, fp::event::kStart});
    define(2, fp::kRecord, record);
    define(3, fp::kLap, lapFields);
    const std::vector<std::pair<double, double>> positions = longtrack::RecordedPositions(n);
    double metres = 0, lapStartMetres = 0;
    uint32_t lapStart = start;
    const auto endLap = [&](uint32_t at) {
        const uint64_t seconds = uint64_t{at - lapStart} * 1000;
        data(3, lapFields,
             {at, fp::event::kLapEvent, fp::event::kStop, lapStart, seconds, seconds,
              static_cast<uint64_t>((metres - lapStartMetres) * 100 + 0.5)});
        lapStart = at;
        lapStartMetres = metres;
    };
    for (uint32_t i = 0; i < n; ++i) {
        const namedtrack::SportPoint p = namedtrack::SportPointAt(i);
        const auto [lon, lat] = positions[i];
        const double step = i == 0 ? 0
                                   : 1000 * GeoDistanceKm(positions[i - 1].first,
                                                          positions[i - 1].second, lon, lat);
        metres += step;
        const uint32_t time = fittest::FitTime(p.time);
        data(2, record,
             {time, fittest::Semicircles(lat), fittest::Semicircles(lon),
              static_cast<uint64_t>(metres * 100 + 0.5),
              static_cast<uint64_t>((p.height + 500) * 5 + 0.5),
              static_cast<uint64_t>(std::min(step * 1000 + 0.5, 65534.0)), p.heartRate, p.cadence,
              static_cast<uint8_t>(static_cast<int8_t>(p.temperature + 0.5)), p.power});
        if (metres - lapStartMetres >= kLapMetres || i + 1 == n) endLap(time);
    }
    const uint32_t end = fittest::FitTime(namedtrack::SportPointAt(n - 1).time);
    data(1, event, {end, fp::event::kTimer, fp::event::kStopAll});
    const uint64_t seconds = uint64_t{end - start} * 1000;
    define(4, fp::kSession, sessionFields);
    data(4, sessionFields,
         {end, fp::event::kSessionEvent, fp::event::kStop, start, seconds, seconds,
          static_cast<uint64_t>(metres * 100 + 0.5), fp::sport::kCycling});
    define(5, fp::kActivity, activity);
    data(5, activity, {end, seconds, 1, 0, fp::event::kActivityEvent, fp::event::kStop});
    if (b.size() > 0xFFFFFFFFu) return false;
    benchfit::CrcFile out(path);
    out.Block() = FitHeader(b.size()) + b;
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
        case kRide:
            return WriteRide(path, n);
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
    // Of the whole processes, round by round: the import's and gpsbabel's reading of the file.
    std::vector<double> processCpu, gpsbabelCpu;
};

// gpsbabel's reading of a FIT file, its output thrown away; {-1, -1} when it failed.
Timing Gpsbabel(const std::string& fit) {
    return logimportchild::Spawned(
        {"gpsbabel", "-i", "garmin_fit", "-f", fit, "-o", "gpx", "-F", "/dev/null"});
}

// CPU seconds as timings, for their median.
std::vector<Timing> ToTimings(const std::vector<double>& cpu) {
    std::vector<Timing> times;
    for (double c : cpu) times.push_back({c, c});
    return times;
}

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
    if (args.size() == 4 && args[0] == "--write") {
        for (int k = 0; k < kKinds; ++k) {
            if (args[1] == kKindInfo[k].word)
                return WriteFile(static_cast<Kind>(k), args[2],
                                 static_cast<uint32_t>(std::atol(args[3].c_str())))
                           ? 0
                           : 1;
        }
        return 1;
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
                if (k != kRide) continue;
                const Timing babel = Gpsbabel(path);
                ok = babel.cpu >= 0;
                if (!ok) std::fprintf(stderr, "gpsbabel could not read %s\n", path.c_str());
                f.processCpu.push_back(done.processCpu);
                f.gpsbabelCpu.push_back(babel.cpu);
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
        const Figures& ride = figures[s][kRide];
        std::printf(
            "  the ride's whole processes, cpu min / median: import %.3f / %.3f, "
            "gpsbabel %.3f / %.3f\n",
            *std::min_element(ride.processCpu.begin(), ride.processCpu.end()),
            benchtiming::Median(ToTimings(ride.processCpu)).cpu,
            *std::min_element(ride.gpsbabelCpu.begin(), ride.gpsbabelCpu.end()),
            benchtiming::Median(ToTimings(ride.gpsbabelCpu)).cpu);
    }
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    bool verdict = true;
    std::printf("verdicts at %u points\n", large);
    const Figures& gpx = figures[1][kGpx];
    for (int k = kFit; k <= kTcx; ++k) {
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
    // The ride against gpsbabel, round by round: the two ran one after the other.
    for (int s = 0; s < 2; ++s) {
        const Figures& ride = figures[s][kRide];
        Spread paired;
        for (int r = 0; r < rounds; ++r) paired.Add(ride.processCpu[r] / ride.gpsbabelCpu[r]);
        verdict = Verdict("ride of " + std::to_string(sizes[s]) + " / gpsbabel, process cpu",
                          paired.lowest, kRideAgainstGpsbabel, &paired) &&
                  verdict;
    }
    const Figures& ride = figures[1][kRide];
    const Figures& smallRide = figures[0][kRide];
    Spread linear;
    for (int r = 0; r < rounds; ++r)
        linear.Add((ride.processCpu[r] / large) / (smallRide.processCpu[r] / small));
    const auto least = [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
    };
    verdict = Verdict("ride process cpu a point, large / small",
                      (least(ride.processCpu) / large) / (least(smallRide.processCpu) / small), 1.2,
                      &linear) &&
              verdict;
    return verdict ? 0 : 2;
}
