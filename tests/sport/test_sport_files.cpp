// The real sport files of ../shared/devices/sessions (or of the folder SPORT_FILES_DIR names),
// FIT and TCX, imported as Read Device Log imports them and judged by the files' own messages as
// the format maker's decoder reads a FIT file (a plain read of a TCX file): the same sessions
// with their sports, each lap kept as the file gives it and agreeing with our own figures over
// its points, the lengths of a pool kept with their laps, every timed record a sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sport/activity_laps.h"
#include "store/objects/line_laps.h"
#include "store/projects/track_line.h"
#include "tests/logger/device_files_dir.h"
#include "tests/logger/project_import.h"
#include "tests/support/format_decoders.h"
#include "tests/support/test_files.h"

namespace {

using testsupport::DecodedFile;
using testsupport::DecodedSpan;

// Where a device counts otherwise than we do, by file and figure, and why.
struct Deliberate {
    const char* file;
    const char* figure;
    const char* why;
};
const Deliberate kDeliberate[] = {
    {"road-ride-laps-power.fit", "lap timer",
     "its computer writes a timer time of 0 for every lap, whatever the lap's time"},
    {"road-ride-laps-power.fit", "lap distance",
     "its computer measures a lap's distance to the record after the lap's end: the fourth lap, "
     "3 s long, measures 30.3 m where its 3 s cover 22.8 m"},
    {"multisport-triathlon.fit", "lap power",
     "its laps' average power is their work over their timer time, summed by the device at a "
     "rate its records do not keep (lap 73: 103,093 J over 705.5 s, 146 W, where its 704 "
     "records average 141.6 W, zeros counted as its session counts them)"},
    {"pool-swim-lengths.fit", "lap distance",
     "its records are written at each length's end only, with the distance swum so far: ours "
     "over a lap's records misses the length that ends at its first record (lap 1: 225 m of 250 "
     "m), and a rest between lengths, measured between the records around it, takes a share of "
     "the next length's 25 m where the device counts none"},
    {"pool-swim-lengths.fit", "lap timer",
     "its records are written at each length's end only: ours over a lap's records misses the "
     "time of the length that ends at its first record (lap 58: 96 s of 134.8 s)"},
    {"run-10k-laps.tcx", "lap distance",
     "its laps are 1,000 m of its distance each, begun a little after the 1,000 m was reached: "
     "the last lap, 1.6 s long, gives the 10.82 m beyond 10,000 m, where its 1.6 s cover 4.3 m"},
};

std::string SportFilesDir() {
    if (const char* dir = std::getenv("SPORT_FILES_DIR")) return dir;
    return devicefiles::DeviceFilesDir() + "/sessions";
}

// File times of the store as seconds since 1970, with their fraction.
double Seconds(uint64_t fileTime) {
    return fileTime == 0 ? 0
                         : static_cast<double>(fileTime - wivTime::kUnixEpoch) / kTicksPerSecond;
}

// A figure of the store (-1 for none) as the decoder gives it (none: nullopt).
std::optional<double> Given(double value) {
    return value < 0 ? std::nullopt : std::optional<double>(value);
}

struct Track {
    wivLine_C* line = nullptr;
    std::vector<TrackSample> points;
    std::unique_ptr<TrackProfilePoint[]> profile;
    SportAverageRules rules;
};

// What one file gave and what differed: each difference a line, those the table above expects
// apart.
class Judgement {
  public:
    explicit Judgement(std::string file) : m_file(std::move(file)) {}

    void Differs(const std::string& figure, const std::string& what) {
        for (const Deliberate& d : kDeliberate) {
            if (m_file == d.file && figure == d.figure) {
                m_expected.insert(figure);
                return;
            }
        }
        m_text << "  " << figure << ": " << what << "\n";
    }
    void Check(bool agrees, const std::string& figure, const std::string& what) {
        if (!agrees) Differs(figure, what);
    }
    std::string Unexpected() const { return m_text.str(); }
    bool Expected(const std::string& figure) const { return m_expected.count(figure) != 0; }

  private:
    std::string m_file;
    std::ostringstream m_text;
    std::set<std::string> m_expected;
};

std::string Text(const std::optional<double>& v) {
    return v ? std::to_string(*v) : "none";
}

// Whether a file's record lies in [start, end] and comes in as a sample.
bool IsSample(const testsupport::DecodedRecord& r) {
    // Positioned or not (an indoor ride, a pool swim): every record with a time.
    return static_cast<bool>(r.time);
}

// How many of the file's timed records lie in the span [start, end], and how many of them come
// in as samples: a session or lap without one makes no track to keep it with, and ours over
// the points of a lap that holds records that are no samples is not over all of its records.
struct Held {
    size_t records = 0;
    size_t samples = 0;
};
Held HeldIn(const DecodedFile& file, const DecodedSpan& span) {
    Held held;
    if (!span.start) return held;
    const double end = span.end.value_or(*span.start);
    for (const testsupport::DecodedRecord& r : file.records) {
        if (!r.time || *r.time < *span.start || *r.time > end) continue;
        ++held.records;
        held.samples += IsSample(r);
    }
    return held;
}
bool HoldsSamples(const DecodedFile& file, const DecodedSpan& span) {
    return HeldIn(file, span).samples > 0;
}

// The stored stretch of the type on the tracks whose start is the span's (within a second).
const wivLapValues* Find(const std::vector<wivLapValues>& ours, const DecodedSpan& span) {
    for (const wivLapValues& v : ours) {
        if (span.start && std::fabs(Seconds(v.start) - *span.start) <= 1) return &v;
    }
    return nullptr;
}

// The longest time in [start, end) that none of the track's logged points covers (s): between
// two points (across a pause none), before the first and after the last.
double LongestGap(const Track& track, uint64_t start, uint64_t end) {
    double longest = 0;
    uint64_t covered = start;
    for (const TrackSample& p : track.points) {
        if (!p.hasLog) continue;
        const uint64_t time = static_cast<uint64_t>(p.time);
        if (time < start) continue;
        if (time >= end) break;
        if (!p.endsPause)
            longest = std::max(longest, static_cast<double>(time - covered) / kTicksPerSecond);
        covered = time;
    }
    return std::max(longest, static_cast<double>(end - std::min(end, covered)) / kTicksPerSecond);
}

// How a lap's own figures were judged against ours over its points.
enum class Judged { kWhole, kPart, kSparse };

// The lap as the file gives it; where all of its records are samples and they cover it, ours
// over them. A file's times of whole seconds and its elapsed time may disagree (the device
// counts the fractions its times leave out): ours may differ by that much more, and by the
// distance covered in it.
Judged JudgeLap(const DecodedSpan& lap, const wivLapValues& kept, const Track& track,
                const std::string& name, bool whole, Judgement& j) {
    // Kept as the file gives it.
    j.Check(lap.end && std::fabs(Seconds(kept.end) - *lap.end) <= 1, "lap end",
            name + " ends at " + std::to_string(Seconds(kept.end)) + ", the file's at " +
                Text(lap.end));
    j.Check(Given(kept.timer) == lap.timerTime, "lap timer kept",
            name + ": " + std::to_string(kept.timer) + " for " + Text(lap.timerTime));
    j.Check(Given(kept.distance) == lap.distance, "lap distance kept",
            name + ": " + std::to_string(kept.distance) + " for " + Text(lap.distance));
    j.Check(Given(kept.avgHeartRate) == lap.avgHeartRate, "lap heart rate kept",
            name + ": " + std::to_string(kept.avgHeartRate) + " for " + Text(lap.avgHeartRate));
    j.Check(Given(kept.avgPower) == lap.avgPower, "lap power kept",
            name + ": " + std::to_string(kept.avgPower) + " for " + Text(lap.avgPower));
    if (!whole) return Judged::kPart;
    // Points that leave a minute and a half of the lap uncovered (the device stopped recording,
    // or a file cut down to a few points) say too little of it.
    if (LongestGap(track, kept.start, kept.end) >= 90) return Judged::kSparse;
    // Ours over its points [start, end).
    const SportLapFigures ours =
        ComputeLapFigures(track.points, track.profile.get(), kept.start, kept.end, track.rules);
    // What the file's whole-second times and its elapsed time disagree by; of a lap without an
    // elapsed time (TCX), what its Trackpoints outlast its timer time by.
    const double slack = lap.start && lap.end && lap.elapsedTime
                             ? std::fabs(*lap.end - *lap.start - *lap.elapsedTime)
                         : lap.start && lap.end && lap.timerTime
                             ? std::max(0.0, *lap.end - *lap.start - *lap.timerTime)
                             : 0;
    const double timer = static_cast<double>(ours.timer) / kTicksPerSecond;
    if (lap.timerTime)
        j.Check(std::fabs(timer - *lap.timerTime) <= 1 + slack, "lap timer",
                name + ": ours " + std::to_string(timer) + " s, the file's " + Text(lap.timerTime));
    if (lap.distance)
        j.Check(std::fabs(ours.distance * 1000 - *lap.distance) <=
                    0.01 * *lap.distance + ours.averageSpeed / 3.6 * slack,
                "lap distance",
                name + ": ours " + std::to_string(ours.distance * 1000) + " m, the file's " +
                    Text(lap.distance));
    if (lap.avgHeartRate)
        j.Check(std::fabs(ours.sensors.averageHeartRate - *lap.avgHeartRate) <= 1, "lap heart rate",
                name + ": ours " + std::to_string(ours.sensors.averageHeartRate) + ", the file's " +
                    Text(lap.avgHeartRate));
    if (lap.avgPower)
        j.Check(std::fabs(ours.sensors.averagePower - *lap.avgPower) <= 2, "lap power",
                name + ": ours " + std::to_string(ours.sensors.averagePower) + " W, the file's " +
                    Text(lap.avgPower));
    return Judged::kWhole;
}

// Each length of a pool that lies in a session with samples: kept, swum or rested, with its
// strokes and its stroke.
void JudgeLengths(const DecodedFile& file, const std::vector<wivLapValues>& ours, Judgement& j) {
    for (size_t i = 0; i < file.lengths.size(); ++i) {
        const DecodedSpan& length = file.lengths[i];
        const std::string name = "length " + std::to_string(i + 1);
        const bool inKept =
            std::any_of(file.sessions.begin(), file.sessions.end(), [&](const DecodedSpan& s) {
                return length.start && s.start && s.end && *length.start >= *s.start &&
                       *length.start <= *s.end && HoldsSamples(file, s);
            });
        if (!inKept) continue;
        const wivLapValues* kept = Find(ours, length);
        if (!kept) {
            j.Differs("lengths", name + " is not kept");
            continue;
        }
        const bool swum = length.type.value_or(1) == 1;
        j.Check((kept->type == kLapLength) == swum, "length type", name);
        j.Check(Given(kept->strokes) == length.strokes, "length strokes", name);
        j.Check(Given(kept->stroke) == length.stroke, "length stroke", name);
    }
}

// The tracks made of the file with their points and their laps of the type, all together.
std::vector<wivLapValues> LapsOf(const std::vector<Track>& tracks, uint8_t type,
                                 std::vector<const Track*>* on = nullptr) {
    std::vector<wivLapValues> laps;
    for (const Track& t : tracks) {
        for (const wivLapValues& v : wivLine_GetLaps(t.line, type)) {
            laps.push_back(v);
            if (on) on->push_back(&t);
        }
    }
    return laps;
}

std::string JudgeFile(const std::filesystem::path& path, const std::string& project,
                      std::string* said) {
    const std::string name = path.filename().string();
    const bool fit = path.extension() == ".fit";
    const DecodedFile file =
        fit ? testsupport::DecodeFitFile(path.string()) : testsupport::DecodeTcxFile(path.string());
    if (!file.problem.empty()) return "  no judge: " + file.problem + "\n";
    ProjectImport imported(path.string(), project);
    // A file none of whose records comes in as a sample gives no track.
    const bool anySample = std::any_of(file.records.begin(), file.records.end(), IsSample);
    if (!imported.opened || (imported.result != kLoggerDone && anySample) ||
        (imported.result != kLoggerDone && imported.result != kLoggerNoData))
        return "  not imported: " + std::to_string(imported.result) + "\n";
    Judgement j(name);
    std::vector<Track> tracks;
    for (auto* pos = imported.lines.GetHeadPosition(); pos;) {
        Track t;
        t.line = static_cast<wivLine_C*>(imported.lines.GetNext(pos));
        t.points = ListTrackSamples(t.line);
        t.profile = BuildTrackProfile(t.points.data(), t.points.size());
        t.rules = SportAverageRulesOf(t.points, wivLine_GetLaps(t.line));
        tracks.push_back(std::move(t));
    }
    // Every timed record a sample.
    size_t records = 0, positionless = 0, samples = 0;
    for (const testsupport::DecodedRecord& r : file.records) {
        if (!r.time) continue;
        ++records;
        if (!IsSample(r)) ++positionless;
    }
    for (const Track& t : tracks) {
        for (const TrackSample& s : t.points) samples += s.hasLog;
    }
    j.Check(samples + positionless == records, "samples",
            std::to_string(samples) + " samples of " + std::to_string(records) +
                " timed records, " + std::to_string(positionless) + " of them without a position");
    // The same sessions with their sports, those that hold samples.
    const std::vector<wivLapValues> sessions = LapsOf(tracks, kLapSession);
    size_t expectedSessions = 0, missingSessions = 0;
    for (size_t i = 0; i < file.sessions.size(); ++i) {
        const DecodedSpan& s = file.sessions[i];
        const std::string what = "session " + std::to_string(i + 1);
        if (!HoldsSamples(file, s)) {
            ++missingSessions;
            continue;
        }
        ++expectedSessions;
        const wivLapValues* kept = Find(sessions, s);
        if (!kept) {
            j.Differs("sessions", what + " is not kept");
            continue;
        }
        j.Check(Given(kept->sport) == s.sport.value_or(fit ? -1 : 0), "session sport",
                what + ": " + std::to_string(kept->sport) + " for " + Text(s.sport));
        if (fit) j.Check(Given(kept->subSport) == s.subSport, "session sub-sport", what);
        j.Check(s.end && std::fabs(Seconds(kept->end) - *s.end) <= 1, "session end", what);
        j.Check(kept->fileStart != 0 && kept->fileStart == sessions.front().fileStart,
                "session file", what + " is not told to be of the file");
    }
    j.Check(sessions.size() == expectedSessions, "sessions",
            std::to_string(sessions.size()) + " kept of " + std::to_string(expectedSessions));
    // Each lap as the file gives it, and ours over its points.
    std::vector<const Track*> lapTracks;
    const std::vector<wivLapValues> laps = LapsOf(tracks, kLapLap, &lapTracks);
    size_t judgedLaps = 0, missingLaps = 0, partLaps = 0, sparseLaps = 0;
    for (size_t i = 0; i < file.laps.size(); ++i) {
        const DecodedSpan& lap = file.laps[i];
        const std::string what = "lap " + std::to_string(i + 1);
        const Held held = HeldIn(file, lap);
        const wivLapValues* kept = Find(laps, lap);
        if (!kept) {
            if (held.samples > 0) {
                j.Differs("laps", what + " is not kept");
            } else {
                ++missingLaps;
            }
            continue;
        }
        const bool whole = held.samples > 0 && held.samples == held.records;
        switch (JudgeLap(lap, *kept, *lapTracks[static_cast<size_t>(kept - laps.data())], what,
                         whole, j)) {
            case Judged::kWhole:
                ++judgedLaps;
                break;
            case Judged::kPart:
                ++partLaps;
                break;
            case Judged::kSparse:
                ++sparseLaps;
                break;
        }
    }
    std::vector<wivLapValues> lengths = LapsOf(tracks, kLapLength);
    const std::vector<wivLapValues> rests = LapsOf(tracks, kLapRest);
    lengths.insert(lengths.end(), rests.begin(), rests.end());
    JudgeLengths(file, lengths, j);
    std::ostringstream summary;
    summary << name << ": " << samples << " samples (" << positionless
            << " records without a position missing), " << sessions.size() << " sessions ("
            << missingSessions << " without samples missing), " << judgedLaps << " laps judged, "
            << partLaps << " kept but holding records that are no samples or none, " << sparseLaps
            << " kept but too sparsely covered by their points, " << missingLaps
            << " without samples missing, " << lengths.size() << " lengths";
    for (const Deliberate& d : kDeliberate) {
        if (name != d.file) continue;
        if (j.Expected(d.figure)) {
            summary << "; " << d.figure << " differs as expected: " << d.why;
        } else {
            j.Differs(d.figure, "agrees, though the table says it differs");
        }
    }
    *said = summary.str();
    return j.Unexpected();
}

TEST(SportFiles, EveryLapAndSessionAgreesWithTheFile) {
    const std::string folder = SportFilesDir();
    if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no folder " << folder;
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".fit" || ext == ".tcx") paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    ASSERT_FALSE(paths.empty()) << "no FIT or TCX file in " << folder;
    testsupport::TempFolder out;
    std::string differences;
    for (size_t i = 0; i < paths.size(); ++i) {
        std::string said;
        const std::string differ =
            JudgeFile(paths[i], out.File("p" + std::to_string(i) + ".poi"), &said);
        std::printf("%s\n", said.c_str());
        if (!differ.empty()) differences += paths[i].filename().string() + ":\n" + differ;
    }
    EXPECT_EQ(differences, "");
}

}  // namespace
