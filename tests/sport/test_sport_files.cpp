// The real sport files of ../shared/devices/sessions (or of the folder SPORT_FILES_DIR names),
// FIT and TCX, imported as Read Device Log imports them and judged by the files' own messages as
// the format maker's decoder reads a FIT file (a plain read of a TCX file): the same sessions
// with their sports, each lap kept as the file gives it, ending at its start plus its elapsed
// time, and agreeing with our own figures over its points, the lengths of a pool kept with their
// laps, every timed record a sample. Where a lap's figure as its device wrote it is no figure of
// the file's records, a rule of the devices' data found by the file's content (never its name)
// says so, and ours is judged against what the records give, or not against the device's figure
// at all; each rule applied is told in the file's summary with its reason. Nothing else is let
// pass; every file is told and judged, and the test fails where the files or the judge are
// missing, or a file cannot be read by its judge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "sport/figures/activity_laps.h"
#include "store/objects/line_laps.h"
#include "store/projects/track_line.h"
#include "tests/logger/device_files_dir.h"
#include "tests/logger/project_import.h"
#include "tests/support/format_decoders.h"
#include "tests/support/test_files.h"

namespace {

using testsupport::DecodedFile;
using testsupport::DecodedSpan;

// The rules of the devices' data a lap's judgement applied, each its reason.
const char* const kZeroLapTimer =
    "a lap that lasted with a timer time of 0: the device wrote none, and ours is not judged "
    "against it";
const char* const kLapOutsideSession =
    "a lap that begins before its session: its device counts time and readings no record holds, "
    "and ours is judged against no figure of the device's";
const char* const kDistanceAtTheEdges =
    "a lap's distance the device measures by its records' distances, to the records either side "
    "of its bounds or as its odometer at the lap's end less the laps before it, where ours "
    "measures its own points: ours lies within the records' distance from before to after it";
const char* const kPowerOfWork =
    "a lap's average power that is its work over its timer time, summed at a rate its records "
    "do not keep: ours is judged against its records' mean power";
const char* const kStrapHeartRates =
    "a chest strap's readings stored apart: a lap's heart rate is the device's own of them, its "
    "records the readings as the maker's decoder merges them, and ours is judged against its "
    "records' mean";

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

// What one file gave and what differed, each difference a line, and the rules of the devices'
// data applied with the laps they were applied to.
class Judgement {
  public:
    // lap: the lap's number in the file; 0 for a figure of no lap.
    void Differs(const std::string& figure, int, const std::string& what) {
        m_text << "  " << figure << ": " << what << "\n";
    }
    void Check(bool agrees, const std::string& figure, int lap, const std::string& what) {
        if (!agrees) Differs(figure, lap, what);
    }
    void Applied(const char* rule, int lap) { m_rules[rule].push_back(lap); }
    std::string Unexpected() const { return m_text.str(); }
    std::string Rules() const {
        std::string text;
        for (const auto& [rule, laps] : m_rules) {
            text += "; laps";
            for (const int lap : laps) text += " " + std::to_string(lap);
            text += ": " + std::string(rule);
        }
        return text;
    }

  private:
    std::ostringstream m_text;
    std::map<const char*, std::vector<int>> m_rules;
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
// The mean of a value of the file's records in [start, end]: those the lap holds.
std::optional<double> RecordsMean(const DecodedFile& file, double start, double end,
                                  std::optional<double> testsupport::DecodedRecord::*value) {
    double sum = 0;
    size_t n = 0;
    for (const testsupport::DecodedRecord& r : file.records) {
        if (!r.time || *r.time < start || *r.time > end || !(r.*value)) continue;
        sum += *(r.*value);
        ++n;
    }
    return n ? std::optional<double>(sum / static_cast<double>(n)) : std::nullopt;
}

// What the distances of the file's records give a lap [start, end]: from its first record to its
// last inside, and from the record before it (else its first) to the record after it (else its
// last) outside. None where its records give no distance.
struct DistanceBand {
    double inside = 0, outside = 0;
};
std::optional<DistanceBand> RecordsDistances(const DecodedFile& file, double start, double end) {
    std::optional<double> before, first, last, after;
    for (const testsupport::DecodedRecord& r : file.records) {
        if (!r.time || !r.distance) continue;
        if (*r.time < start) {
            before = r.distance;
        } else if (*r.time <= end) {
            if (!first) first = r.distance;
            last = r.distance;
        } else if (!after) {
            after = r.distance;
        }
    }
    if (!first) return std::nullopt;
    return DistanceBand{*last - *first, after.value_or(*last) - before.value_or(*first)};
}

// Whether the lap's distance is what the records' distances give it as the device's odometer
// at its end less the distances of the laps of its session before it (laps of a set distance).
bool DistanceOfTheOdometer(const DecodedFile& file, size_t index) {
    const DecodedSpan& lap = file.laps[index];
    const auto session =
        std::find_if(file.sessions.begin(), file.sessions.end(), [&](const DecodedSpan& s) {
            return s.start && s.end && *lap.start >= *s.start && *lap.start <= *s.end;
        });
    if (!lap.distance || session == file.sessions.end()) return false;
    std::optional<double> first, atEnd;
    for (const testsupport::DecodedRecord& r : file.records) {
        if (!r.time || !r.distance || *r.time < *session->start) continue;
        if (*r.time > lap.end.value_or(*lap.start)) break;
        if (!first) first = r.distance;
        atEnd = r.distance;
    }
    if (!first) return false;
    double before = 0;
    for (size_t i = 0; i < index; ++i) {
        const DecodedSpan& l = file.laps[i];
        if (l.start && *l.start >= *session->start && l.distance) before += *l.distance;
    }
    // The odometer counts from 0 at the session's start, or from its first record's.
    const double counted = *atEnd - before - *lap.distance;
    return std::min(std::fabs(counted), std::fabs(counted - *first)) <= 0.01;
}

// Whether the lap begins before a session of the file that it reaches into.
bool BeginsBeforeItsSession(const DecodedFile& file, const DecodedSpan& lap) {
    if (!lap.start) return false;
    const double end = lap.end.value_or(*lap.start);
    return std::any_of(file.sessions.begin(), file.sessions.end(), [&](const DecodedSpan& s) {
        return s.start && *lap.start < *s.start - 1 && end > *s.start;
    });
}

bool JudgeLap(const DecodedFile& file, size_t index, const wivLapValues& kept, const Track& track,
              bool whole, Judgement& j) {
    const DecodedSpan& lap = file.laps[index];
    const int number = static_cast<int>(index + 1);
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
    if (BeginsBeforeItsSession(file, lap)) {
        j.Applied(kLapOutsideSession, number);
        return true;
    }
    const double start = *lap.start, end = lap.end.value_or(start);
    const double timer = static_cast<double>(ours.timer) / kTicksPerSecond;
    if (lap.timerTime && *lap.timerTime == 0 && fileSpan > 1) {
        j.Applied(kZeroLapTimer, number);
    } else if (lap.timerTime) {
        j.Check(std::fabs(timer - *lap.timerTime) <= 1 + slack, "lap timer", number,
                name + ": ours " + std::to_string(timer) + " s, the file's " + Text(lap.timerTime));
    }
    if (lap.distance) {
        const double metres = ours.distance * 1000;
        const double within = 0.01 * *lap.distance + ours.averageSpeed / 3.6 * slack;
        const std::optional<DistanceBand> band = RecordsDistances(file, start, end);
        const bool atTheEdges = band && *lap.distance >= band->inside * 0.99 - 0.01 &&
                                *lap.distance <= band->outside * 1.01 + 0.01;
        if (std::fabs(metres - *lap.distance) > within && band &&
            (atTheEdges || DistanceOfTheOdometer(file, index))) {
            j.Applied(kDistanceAtTheEdges, number);
            j.Check(metres <= band->outside + within, "lap distance", number,
                    name + ": ours " + std::to_string(metres) + " m, its records' " +
                        std::to_string(band->inside) + " to " + std::to_string(band->outside));
        } else {
            j.Check(
                std::fabs(metres - *lap.distance) <= within, "lap distance", number,
                name + ": ours " + std::to_string(metres) + " m, the file's " + Text(lap.distance));
        }
    }
    if (lap.avgHeartRate) {
        std::optional<double> judge = lap.avgHeartRate;
        const double bpm = ours.sensors.averageHeartRate;
        if (file.strapMessages > 0 && std::fabs(bpm - *judge) > 1) {
            j.Applied(kStrapHeartRates, number);
            judge = RecordsMean(file, start, end, &testsupport::DecodedRecord::heartRate);
        }
        j.Check(judge && std::fabs(bpm - *judge) <= 1, "lap heart rate", number,
                name + ": ours " + std::to_string(bpm) + ", the file's " + Text(lap.avgHeartRate) +
                    ", its records' " + Text(judge));
    }
    if (lap.avgPower) {
        std::optional<double> judge = lap.avgPower;
        const double watts = ours.sensors.averagePower;
        if (lap.work && lap.timerTime && *lap.timerTime > 0 &&
            std::fabs(*lap.work / *lap.timerTime - *lap.avgPower) <= 1 &&
            std::fabs(watts - *judge) > 2) {
            j.Applied(kPowerOfWork, number);
            judge = RecordsMean(file, start, end, &testsupport::DecodedRecord::power);
        }
        j.Check(judge && std::fabs(watts - *judge) <= 2, "lap power", number,
                name + ": ours " + std::to_string(watts) + " W, the file's " + Text(lap.avgPower) +
                    ", its records' " + Text(judge));
    }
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
    // A file its judge reads nothing of before it stops is not judged: told, not passed.
    if (!file.errors.empty() && file.records.empty() && file.sessions.empty() && file.laps.empty())
        return "  the judge of the format cannot read it: " + file.errors.front() + "\n";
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
    Judgement j;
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
        if (JudgeLap(file, i, *kept, *lapTracks[static_cast<size_t>(kept - laps.data())], whole,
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
    summary << j.Rules();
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
