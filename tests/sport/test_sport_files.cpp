// The real sport files of ../shared/devices/sessions (or of the folder SPORT_FILES_DIR names),
// FIT and TCX, imported as Read Device Log imports them and judged by the files' own messages as
// the format maker's decoder reads a FIT file (a plain read of a TCX file): the same sessions
// with their sports, each lap kept as the file gives it, ending at its start plus its elapsed
// time, and agreeing with our own figures over its points, the lengths of a pool kept with their
// laps, every timed record a sample. A lap whose figure a device counts otherwise than we do is
// named in a table, by file, figure and lap, with the reason; nothing else is let pass, and the
// test fails where the files or the judge are missing.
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

// Where a device counts a lap's figure otherwise than we do, by file, figure and lap (numbered
// from 1 in the file), and why.
struct Exemption {
    const char* file;
    const char* figure;
    std::vector<int> laps;
    const char* why;
};
const Exemption kExemptions[] = {
    {"road-ride-laps-power.fit",
     "lap timer",
     {1, 2, 3, 4, 5},
     "its computer writes a timer time of 0 for every lap, whatever the lap's time"},
    {"road-ride-laps-power.fit",
     "lap distance",
     {4},
     "its computer measures a lap's distance to the record after the lap's end: the fourth lap, "
     "3 s long, measures 30.3 m where its 3 s cover 22.8 m"},
    {"ride-smart-recording.fit",
     "lap distance",
     {2},
     "its computer counts the step into a lap's first record, which lies at the lap's start, as "
     "the lap's: the last lap, 2.8 s long, measures 10.54 m where its records cover 5.82 m"},
    {"multisport-triathlon.fit",
     "lap power",
     {48, 52, 63, 69, 71, 73, 74, 75},
     "its laps' average power is their work over their timer time, summed by the device at a "
     "rate its records do not keep (lap 73: 103,093 J over 705.5 s, 146 W, where its 704 "
     "records average 141.6 W, zeros counted as its session counts them)"},
    {"walk-lap-before-session.fit",
     "lap distance",
     {1},
     "its only lap begins 122 s before its session and its first record: the watch counts "
     "1,096 m in it where its records, all of the session, cover 733 m"},
    {"walk-lap-before-session.fit",
     "lap heart rate",
     {1},
     "its only lap begins 122 s before its session and its first record: the watch averages "
     "heart rates no record holds (82 bpm, its records 83.6)"},
    {"walk-lap-before-session.fit",
     "lap timer",
     {1},
     "its only lap begins 122 s before its session and ends 188 s after it: the session's timer "
     "time (588.2 s), which every page counts, wins over the lap's 897.2 s"},
    {"pool-swim-hr-strap.fit",
     "lap heart rate",
     {1, 2, 6, 7, 8, 9, 10},
     "its laps' heart rates are the watch's own of the strap's readings, its records the "
     "readings as the maker's decoder merges them onto the records (our per-record values equal "
     "the decoder's): a rest of 39 s averages 96 bpm on the watch, 112.7 on its records"},
    {"run-10k-laps.tcx",
     "lap distance",
     {11},
     "its laps are 1,000 m of its distance each, begun a little after the 1,000 m was reached: "
     "the last lap, 1.6 s long, gives the 10.82 m beyond 10,000 m, where its 1.6 s cover 4.3 m"},
};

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
    TrackTimer timer;
    SportPoolLengths pool;
};

// What one file gave and what differed: each difference a line, those the table above exempts
// apart.
class Judgement {
  public:
    explicit Judgement(std::string file) : m_file(std::move(file)) {}

    // lap: the lap's number in the file; 0 for a figure of no lap.
    void Differs(const std::string& figure, int lap, const std::string& what) {
        for (const Exemption& e : kExemptions) {
            if (m_file == e.file && figure == e.figure &&
                std::count(e.laps.begin(), e.laps.end(), lap) != 0) {
                m_exempted.insert({figure, lap});
                return;
            }
        }
        m_text << "  " << figure << ": " << what << "\n";
    }
    void Check(bool agrees, const std::string& figure, int lap, const std::string& what) {
        if (!agrees) Differs(figure, lap, what);
    }
    std::string Unexpected() const { return m_text.str(); }
    bool Exempted(const std::string& figure, int lap) const {
        return m_exempted.count({figure, lap}) != 0;
    }

  private:
    std::string m_file;
    std::ostringstream m_text;
    std::set<std::pair<std::string, int>> m_exempted;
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

// The lap as the file gives it (its end where the file says it ends), and where all of its
// records are samples, ours over them. Ours may differ by the fraction of a second our span of
// it rounds, and by the distance covered in it. Returns whether ours was judged.
bool JudgeLap(const DecodedSpan& lap, int number, const wivLapValues& kept, const Track& track,
              bool whole, Judgement& j) {
    const std::string name = "lap " + std::to_string(number);
    // Kept as the file gives it.
    j.Check(lap.end && std::fabs(Seconds(kept.end) - *lap.end) <= 1, "lap end", number,
            name + " ends at " + std::to_string(Seconds(kept.end)) + ", the file's at " +
                Text(lap.end));
    j.Check(Given(kept.timer) == lap.timerTime, "lap timer kept", number,
            name + ": " + std::to_string(kept.timer) + " for " + Text(lap.timerTime));
    j.Check(Given(kept.distance) == lap.distance, "lap distance kept", number,
            name + ": " + std::to_string(kept.distance) + " for " + Text(lap.distance));
    j.Check(Given(kept.avgHeartRate) == lap.avgHeartRate, "lap heart rate kept", number,
            name + ": " + std::to_string(kept.avgHeartRate) + " for " + Text(lap.avgHeartRate));
    j.Check(Given(kept.avgPower) == lap.avgPower, "lap power kept", number,
            name + ": " + std::to_string(kept.avgPower) + " for " + Text(lap.avgPower));
    if (!whole) return false;
    // Ours over its points [start, end).
    const SportLapFigures ours =
        ComputeLapFigures(track.points, track.profile.get(), kept.start, kept.end, track.rules, 0,
                          &track.timer, &track.pool);
    // What the file's whole-second times and its elapsed time disagree by; of a lap without an
    // elapsed time (TCX), what its Trackpoints outlast its timer time by.
    // How far our span of the lap lies from the file's (a whole second rounded), how far the
    // file's lies from its elapsed time (a lap cut at the activity's end by its events of whole
    // seconds), and of a lap without an elapsed time (TCX), what it outlasts its timer time by.
    const double fileSpan = lap.start && lap.end ? *lap.end - *lap.start : 0;
    const double slack = std::fabs(Seconds(kept.end) - Seconds(kept.start) - fileSpan) +
                         (lap.elapsedTime ? std::fabs(fileSpan - *lap.elapsedTime)
                          : lap.timerTime ? std::max(0.0, fileSpan - *lap.timerTime)
                                          : 0);
    const double timer = static_cast<double>(ours.timer) / kTicksPerSecond;
    if (lap.timerTime)
        j.Check(std::fabs(timer - *lap.timerTime) <= 1 + slack, "lap timer", number,
                name + ": ours " + std::to_string(timer) + " s, the file's " + Text(lap.timerTime));
    if (lap.distance)
        j.Check(std::fabs(ours.distance * 1000 - *lap.distance) <=
                    0.01 * *lap.distance + ours.averageSpeed / 3.6 * slack,
                "lap distance", number,
                name + ": ours " + std::to_string(ours.distance * 1000) + " m, the file's " +
                    Text(lap.distance));
    if (lap.avgHeartRate)
        j.Check(std::fabs(ours.sensors.averageHeartRate - *lap.avgHeartRate) <= 1, "lap heart rate",
                number,
                name + ": ours " + std::to_string(ours.sensors.averageHeartRate) + ", the file's " +
                    Text(lap.avgHeartRate));
    if (lap.avgPower)
        j.Check(std::fabs(ours.sensors.averagePower - *lap.avgPower) <= 2, "lap power", number,
                name + ": ours " + std::to_string(ours.sensors.averagePower) + " W, the file's " +
                    Text(lap.avgPower));
    return true;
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
            j.Differs("lengths", 0, name + " is not kept");
            continue;
        }
        const bool swum = length.type.value_or(1) == 1;
        j.Check((kept->type == kLapLength) == swum, "length type", 0, name);
        j.Check(Given(kept->strokes) == length.strokes, "length strokes", 0, name);
        j.Check(Given(kept->stroke) == length.stroke, "length stroke", 0, name);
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
    const testsupport::Keep keep = testsupport::Keep::kShared;
    DecodedFile file = fit ? testsupport::DecodeFitFile(path.string(), keep)
                           : testsupport::DecodeTcxFile(path.string(), keep);
    if (!file.problem.empty()) return "  no judge: " + file.problem + "\n";
    // Where the file says its sessions and laps end.
    file.sessions = testsupport::StretchesAsTheFileSays(file, file.sessions);
    file.laps = testsupport::StretchesAsTheFileSays(file, file.laps, &file.sessions);
    // A record more than a year off the time the file was made is no sample.
    const std::vector<bool> offTheirYear = testsupport::RecordsOffTheirYear(file);
    for (size_t i = 0; i < file.records.size(); ++i) {
        if (offTheirYear[i]) file.records[i].time.reset();
    }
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
        t.timer = TrackTimerOf(t.line, t.points);
        t.pool = SportPoolLengthsOf(wivLine_GetLaps(t.line));
        tracks.push_back(std::move(t));
    }
    // Every timed record a sample.
    size_t records = 0, samples = 0;
    for (const testsupport::DecodedRecord& r : file.records) records += r.time.has_value();
    for (const Track& t : tracks) {
        for (const TrackSample& s : t.points) samples += s.hasLog;
    }
    j.Check(samples == records, "samples", 0,
            std::to_string(samples) + " samples of " + std::to_string(records) + " timed records");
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
            j.Differs("sessions", 0, what + " is not kept");
            continue;
        }
        j.Check(Given(kept->sport) == s.sport.value_or(fit ? -1 : 0), "session sport", 0,
                what + ": " + std::to_string(kept->sport) + " for " + Text(s.sport));
        if (fit) j.Check(Given(kept->subSport) == s.subSport, "session sub-sport", 0, what);
        j.Check(s.end && std::fabs(Seconds(kept->end) - *s.end) <= 1, "session end", 0,
                what + " ends at " + std::to_string(Seconds(kept->end)) + ", the file's at " +
                    Text(s.end));
        j.Check(kept->fileStart != 0 && kept->fileStart == sessions.front().fileStart,
                "session file", 0, what + " is not told to be of the file");
    }
    j.Check(sessions.size() == expectedSessions, "sessions", 0,
            std::to_string(sessions.size()) + " kept of " + std::to_string(expectedSessions));
    // Each lap as the file gives it, and ours over its points.
    std::vector<const Track*> lapTracks;
    const std::vector<wivLapValues> laps = LapsOf(tracks, kLapLap, &lapTracks);
    size_t judgedLaps = 0, missingLaps = 0, partLaps = 0;
    for (size_t i = 0; i < file.laps.size(); ++i) {
        const DecodedSpan& lap = file.laps[i];
        const int number = static_cast<int>(i + 1);
        const Held held = HeldIn(file, lap);
        const wivLapValues* kept = Find(laps, lap);
        if (!kept) {
            if (held.samples > 0) {
                j.Differs("laps", number, "lap " + std::to_string(number) + " is not kept");
            } else {
                ++missingLaps;
            }
            continue;
        }
        const bool whole = held.samples > 0 && held.samples == held.records;
        if (JudgeLap(lap, number, *kept, *lapTracks[static_cast<size_t>(kept - laps.data())], whole,
                     j)) {
            ++judgedLaps;
        } else {
            ++partLaps;
        }
    }
    std::vector<wivLapValues> lengths = LapsOf(tracks, kLapLength);
    const std::vector<wivLapValues> rests = LapsOf(tracks, kLapRest);
    lengths.insert(lengths.end(), rests.begin(), rests.end());
    JudgeLengths(file, lengths, j);
    std::ostringstream summary;
    summary << name << ": " << samples << " samples, " << sessions.size() << " sessions ("
            << missingSessions << " without samples missing), " << judgedLaps << " laps judged, "
            << partLaps << " kept but holding records that are no samples or none, " << missingLaps
            << " without samples missing, " << lengths.size() << " lengths";
    for (const Exemption& e : kExemptions) {
        if (name != e.file) continue;
        for (const int lap : e.laps) {
            if (j.Exempted(e.figure, lap)) continue;
            j.Differs(std::string(e.figure) + " (the table)", lap,
                      "lap " + std::to_string(lap) + " agrees, though the table says it differs");
        }
        summary << "; " << e.figure << " differs as the table says: " << e.why;
    }
    *said = summary.str();
    return j.Unexpected();
}

TEST(SportFiles, EveryLapAndSessionAgreesWithTheFile) {
    const std::string folder = devicefiles::SportFilesDir();
    ASSERT_TRUE(std::filesystem::is_directory(folder))
        << "no folder of sport files at " << folder << " (set SPORT_FILES_DIR)";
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
