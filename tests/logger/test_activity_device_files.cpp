// Every activity of the real files of devices (../shared/devices and its sessions folder, or the
// folders DEVICE_FILES_DIR and SPORT_FILES_DIR name) goes out as the program's exports write it
// (WriteActivityFiles) and comes back whole. Twice over: the file as its reader gives it (with
// its device, its readings of 0 and its pauses, the file's sessions and laps as the description
// takes them), and each activity as the program's own import makes it a track of a project (its
// readings of 0 and pauses too) and the export takes it (ActivityFromTrackLine: with the
// sessions and laps the track keeps of its device), read back through that import with those
// sessions and laps and the device's figures. The maker's FIT decoder reads every FIT file we
// wrote without an error, with valid CRCs, one activity message and the records, laps and
// sessions we wrote with their figures; gpsbabel reads as many points; xmllint finds the TCX
// files valid.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "logger/files/activity_description.h"
#include "logger/files/any/activity_export.h"
#include "logger/files/any/activity_from_points.h"
#include "logger/files/fit/fit_laps.h"
#include "logger/files/fit/fit_profile.h"
#include "store/objects/line.h"
#include "store/objects/line_laps.h"
#include "tests/logger/activity_test_util.h"
#include "tests/logger/project_import.h"
#include "tests/support/test_files.h"

namespace {

using activitytest::Babel;
using activitytest::ExpectSamplesBack;
using activitytest::Precision;
using activitytest::ReadBack;
using activitytest::ReadFile;
using activitytest::U16;
using activitytest::U8;

// The sessions and laps of the FIT file that overlap [from, to] (all of them for the whole time),
// as the description takes them: a stretch that only begins when the samples end, or ends when
// they begin, is another's.
void TakeStretches(const FitReadNotes& n, int64_t from, int64_t to, ActivityDescription& a) {
    const auto overlaps = [from, to](const FitStretch& s) {
        const int64_t end = s.end != 0 ? s.end : INT64_MAX;
        if (from == to) return s.start <= from && from <= end;
        return s.start < to && end > from;
    };
    std::vector<ActivitySession> sessions;
    for (const FitSession& s : n.sessions) {
        if (!overlaps(s)) continue;
        ActivitySession session;
        session.sport = std::max(0, s.sport);
        session.subSport = s.subSport;
        session.start = s.start;
        session.end = s.end;
        session.totals.distance = s.totals.distance;
        sessions.push_back(session);
    }
    if (!sessions.empty()) a.sessions = sessions;
    for (const FitLap& l : n.laps) {
        if (!overlaps(l)) continue;
        ActivityLap lap;
        lap.start = l.start;
        lap.end = l.end;
        a.laps.push_back(lap);
    }
}

// Whether the file is a course, a plan to follow: a FIT file of the course type, a TCX file whose
// first item is a Course.
bool IsCourse(const ReadBack& read, bool fit) {
    return fit ? read.fitNotes.device.fileType == fitprofile::file_id::kCourseFile
               : read.tcxNotes.course;
}

// The activity of a file as its reader gives it: its samples, and of a FIT file its device,
// sessions and laps; of a course, its course points.
ActivityDescription ActivityOf(const ReadBack& read, bool fit) {
    ActivityDescription a = ActivityFromLogPoints(read.buffer);
    if (!IsCourse(read, fit)) a.coursePoints.clear();
    if (!fit) return a;
    const FitReadNotes& n = read.fitNotes;
    a.created = n.device.timeCreated;
    a.device.manufacturer = n.device.manufacturer;
    a.device.product = n.device.product;
    a.device.serialNumber = n.device.serialNumber;
    a.device.productName = n.device.productName;
    TakeStretches(n, INT64_MIN, INT64_MAX, a);
    return a;
}

size_t Positioned(const std::vector<ActivitySample>& samples) {
    size_t n = 0;
    for (const ActivitySample& s : samples) n += s.Holds(ActivitySample::kPosition);
    return n;
}

// The activity written as the exports write it, one file of a batch: as a course where it is one.
ActivityWriteOutcome Export(const ActivityDescription& a, const std::string& path,
                            ActivityFileFormat format, bool course = false) {
    return WriteActivityFiles({{U16(path), [&a] { return a; }}}, format, course).last;
}

// What a file's value must be: the sample's where it holds one, none where it does not.
void ExpectValue(const char* what, bool has, double expected, const std::optional<double>& got,
                 double within, size_t index) {
    if (!has) {
        EXPECT_FALSE(got.has_value()) << what << " of record " << index;
    } else if (!got) {
        ADD_FAILURE() << "no " << what << " in record " << index;
    } else {
        EXPECT_NEAR(*got, expected, within) << what << " of record " << index;
    }
}

// A course's points come back with their names and places: the maker's decoder reads them from
// the FIT course we wrote (a course file of one record a sample with a position: a course runs
// through places), our readers from both files.
void ExpectTheCourseBack(const ActivityDescription& a, const std::string& fit,
                         const ReadBack& fitBack, const ReadBack& tcxBack) {
    const testsupport::DecodedFile d = activitytest::DecodeWhole(fit, 6, Positioned(a.samples));
    ASSERT_EQ(d.coursePoints.size(), a.coursePoints.size());
    for (const ReadBack* back : {&fitBack, &tcxBack})
        ASSERT_EQ(back->waypoints.size(), a.coursePoints.size());
    for (size_t i = 0; i < a.coursePoints.size(); ++i) {
        SCOPED_TRACE("course point " + std::to_string(i));
        const ActivityCoursePoint& c = a.coursePoints[i];
        EXPECT_EQ(d.coursePoints[i].name, c.name);
        ExpectValue("latitude", true, c.lat, d.coursePoints[i].lat, 1e-7, i);
        ExpectValue("longitude", true, c.lon, d.coursePoints[i].lon, 1e-7, i);
        for (const ReadBack* back : {&fitBack, &tcxBack}) {
            const LogPoint_S& p = *back->waypoints[i];
            EXPECT_EQ(std::u16string(p.name ? p.name.get() : u""), c.name);
            EXPECT_NEAR(p.lat, c.lat, 1e-7);
            EXPECT_NEAR(p.lon, c.lon, 1e-7);
        }
    }
}

// The timer time of [start, end] as the decoder reads the file: the part within it of each step
// from a record to the next, less what of that the timer stood still, from a stop to the start
// after it.
double TimerOfRecords(const testsupport::DecodedFile& d, double start, double end) {
    std::vector<std::pair<double, double>> stops;
    std::optional<double> stopped;
    for (const auto& [time, type] : d.timerEvents) {
        if (type != 0 && !stopped) stopped = time;
        if (type == 0 && stopped) {
            stops.emplace_back(*stopped, time);
            stopped.reset();
        }
    }
    double timer = 0;
    std::optional<double> before;
    for (const testsupport::DecodedRecord& r : d.records) {
        if (!r.time) continue;
        const double a = before ? std::max(*before, start) : 0, b = std::min(*r.time, end);
        if (before && b > a) {
            double step = b - a;
            for (const auto& [from, to] : stops)
                step -= std::max(0.0, std::min(to, b) - std::max(from, a));
            timer += step;
        }
        before = r.time;
    }
    return timer;
}

// The maker's decoder reads the FIT file whole: no error, valid CRCs, one activity message, one
// record a sample with the values the sample holds (a reading of 0 as 0, none where it has
// none), and the laps and sessions of the activity as the writer lays them out.
void ExpectTheDecoderReadsWhatWeWrote(const std::string& path, const ActivityDescription& a) {
    const testsupport::DecodedFile d = activitytest::DecodeWhole(path, 4, a.samples.size());
    ASSERT_EQ(d.records.size(), a.samples.size());
    for (size_t i = 0; i < a.samples.size(); ++i) {
        const ActivitySample& s = a.samples[i];
        const testsupport::DecodedRecord& r = d.records[i];
        const bool positioned = s.Holds(ActivitySample::kPosition);
        ExpectValue("time", s.Holds(ActivitySample::kTime), double(s.time), r.time, 0, i);
        ExpectValue("latitude", positioned, s.lat, r.lat, 1e-7, i);
        ExpectValue("longitude", positioned, s.lon, r.lon, 1e-7, i);
        ExpectValue("height", s.Holds(ActivitySample::kAltitude), s.altitude, r.altitude, 0.1001,
                    i);
        ExpectValue("heart rate", s.Holds(ActivitySample::kHeartRate), s.heartRate, r.heartRate, 0,
                    i);
        // Whole turns and 128ths of a turn.
        ExpectValue("cadence", s.Holds(ActivitySample::kCadence), s.cadence, r.cadence,
                    1.0 / 256 + 1e-6, i);
        ExpectValue("power", s.Holds(ActivitySample::kPower), s.power, r.power, 0, i);
    }
    const ActivityLayout layout(a);
    // The figures of a lap or session as we wrote them, to the steps of their fields.
    const auto expectTotals = [](const testsupport::DecodedSpan& got, const ActivityTotals& t) {
        ExpectValue("elapsed time", t.elapsedTime >= 0, t.elapsedTime, got.elapsedTime, 5e-4, 0);
        ExpectValue("timer time", t.timerTime >= 0, t.timerTime, got.timerTime, 5e-4, 0);
        ExpectValue("distance", t.distance >= 0, t.distance, got.distance, 5e-3, 0);
        ExpectValue("heart rate", t.avgHeartRate >= 0, t.avgHeartRate, got.avgHeartRate, 0.5, 0);
        ExpectValue("power", t.avgPower >= 0, t.avgPower, got.avgPower, 0.5, 0);
        ExpectValue("normalized power", t.normalizedPower >= 0, t.normalizedPower,
                    got.normalizedPower, 0.5, 0);
    };
    // A timer time we worked out (the activity gave none) is that of the records the decoder
    // reads in the stretch, the timer's stops the file writes left out.
    const auto expectOwnTimer = [&d](const testsupport::DecodedSpan& got, double givenTimer) {
        if (givenTimer >= 0 || !got.start || !got.end || !got.timerTime) return;
        EXPECT_NEAR(*got.timerTime, TimerOfRecords(d, *got.start, *got.end), 1e-3)
            << "the timer time written counts the timer's stops";
    };
    ASSERT_EQ(d.laps.size(), layout.Laps().size());
    for (const ActivityLayout::Session& s : layout.Sessions()) {
        for (size_t k = s.firstLap; k < s.firstLap + s.lapCount; ++k) {
            SCOPED_TRACE("lap " + std::to_string(k));
            const ActivityLayout::Lap& lap = layout.Laps()[k];
            EXPECT_EQ(d.laps[k].start, double(lap.start));
            EXPECT_EQ(d.laps[k].end, double(lap.end));
            expectTotals(d.laps[k], lap.totals);
            // A session without laps goes out as a lap of its own figures.
            expectOwnTimer(d.laps[k],
                           lap.given ? lap.given->totals.timerTime : s.given.totals.timerTime);
        }
    }
    ASSERT_EQ(d.sessions.size(), layout.Sessions().size());
    for (size_t k = 0; k < d.sessions.size(); ++k) {
        SCOPED_TRACE("session " + std::to_string(k));
        expectTotals(d.sessions[k], layout.Sessions()[k].totals);
        expectOwnTimer(d.sessions[k], layout.Sessions()[k].given.totals.timerTime);
        const ActivitySession& s = layout.Sessions()[k].given;
        EXPECT_EQ(d.sessions[k].start, double(s.start));
        EXPECT_EQ(d.sessions[k].end, double(s.end));
        EXPECT_EQ(d.sessions[k].sport, double(s.sport));
        if (s.subSport >= 0) {
            EXPECT_EQ(d.sessions[k].subSport, double(s.subSport));
        } else {
            EXPECT_FALSE(d.sessions[k].subSport.has_value());
        }
    }
}

// Our reader gives back the sessions and laps of the activity as the writer laid them out.
// (The sessions and laps as the reader of the file gives them to the import, LogFileNotes::laps.)
void ExpectStretchesBack(const ActivityDescription& a, const std::vector<wivLapValues>& read) {
    const ActivityLayout layout(a);
    std::vector<wivLapValues> sessions, laps;
    for (const wivLapValues& v : read) {
        if (v.type == kLapSession) sessions.push_back(v);
        if (v.type == kLapLap) laps.push_back(v);
    }
    const auto seconds = [](uint64_t fileTime) {
        return static_cast<int64_t>((fileTime - wivTime::kUnixEpoch) / kTicksPerSecond);
    };
    ASSERT_EQ(sessions.size(), layout.Sessions().size());
    for (size_t k = 0; k < sessions.size(); ++k) {
        SCOPED_TRACE("session " + std::to_string(k));
        const ActivityLayout::Session& s = layout.Sessions()[k];
        EXPECT_EQ(sessions[k].sport, s.given.sport);
        EXPECT_EQ(sessions[k].subSport, s.given.subSport);
        EXPECT_EQ(seconds(sessions[k].start), s.given.start);
        EXPECT_EQ(seconds(sessions[k].end), s.given.end);
        if (s.totals.distance >= 0) {
            EXPECT_NEAR(sessions[k].distance, s.totals.distance, 0.01);
        }
    }
    ASSERT_EQ(laps.size(), layout.Laps().size());
    for (size_t k = 0; k < laps.size(); ++k) {
        SCOPED_TRACE("lap " + std::to_string(k));
        EXPECT_EQ(seconds(laps[k].start), layout.Laps()[k].start);
        EXPECT_EQ(seconds(laps[k].end), layout.Laps()[k].end);
    }
}

// Others' readers: gpsbabel reads a point a sample with a position (TCX: and a time); xmllint
// finds the TCX valid.
void ExpectOthersRead(const std::string& fit, const std::string& tcx,
                      const ActivityDescription& a) {
    EXPECT_EQ(Babel("garmin_fit", fit).points, static_cast<int>(Positioned(a.samples)));
    size_t timed = 0;
    for (const ActivitySample& s : a.samples)
        timed += s.Holds(ActivitySample::kPosition) && s.Holds(ActivitySample::kTime);
    EXPECT_EQ(Babel("gtrnctr", tcx).points, static_cast<int>(timed));
    EXPECT_EQ(activitytest::TcxSchemaProblems(tcx), "");
}

// The one track the program's import made of a file we wrote; null (a failure) for another
// count.
const wivLine_C* OnlyTrack(const ProjectImport& made) {
    EXPECT_EQ(made.result, kLoggerDone);
    EXPECT_EQ(made.lines.GetCount(), 1);
    if (made.lines.GetCount() != 1) return nullptr;
    auto* head = made.lines.GetHeadPosition();
    return static_cast<const wivLine_C*>(made.lines.GetNext(head));
}

// The figures of a stretch the formats carry, each with how far it may come back from what was
// sent: FIT's steps of its fields, TCX's decimals and whole numbers. A format that has no
// element for one has no step.
struct KeptFigure {
    const char* name;
    double wivLapValues::*value;
    double fitStep;
    double tcxStep;  // 0: TCX does not carry it
};
constexpr double kKmhStep = 0.0005 * 3.6 + 1e-9;
const KeptFigure kKeptFigures[] = {
    {"elapsed", &wivLapValues::elapsed, 5e-4, 0},
    {"timer", &wivLapValues::timer, 5e-4, 5e-4},
    {"distance", &wivLapValues::distance, 5e-3, 5e-3},
    {"avg heart rate", &wivLapValues::avgHeartRate, 0.5, 0.5},
    {"max heart rate", &wivLapValues::maxHeartRate, 0.5, 0.5},
    {"avg power", &wivLapValues::avgPower, 0.5, 0.5},
    {"max power", &wivLapValues::maxPower, 0.5, 0.5},
    {"normalized power", &wivLapValues::normPower, 0.5, 0},
    {"avg cadence", &wivLapValues::avgCadence, 0.5, 0.5},
    {"max cadence", &wivLapValues::maxCadence, 0.5, 0},
    {"avg speed", &wivLapValues::avgSpeed, kKmhStep, kKmhStep},
    {"max speed", &wivLapValues::maxSpeed, kKmhStep, kKmhStep},
    {"ascent", &wivLapValues::ascent, 0.5, 0},
    {"calories", &wivLapValues::calories, 0.5, 0.5},
};

// The trigger TCX gives back of one sent: its names tell a manual lap, time, distance, a
// position and the heart rate apart.
int32_t TcxTriggerOf(int32_t trigger) {
    switch (trigger) {
        case kLapTriggerTime:
        case kLapTriggerDistance:
        case kLapTriggerHeartRate:
            return trigger;
        case kLapTriggerPositionStart:
        case kLapTriggerPositionLap:
        case kLapTriggerPositionWaypoint:
        case kLapTriggerPositionMarked:
            return kLapTriggerPositionLap;
        default:
            return kLapTriggerManual;
    }
}

// The sessions, laps and pool lengths the track kept of its device come back with the track
// imported from the file we wrote of it (the lengths only from FIT): each at its start (a second:
// both formats keep whole seconds) with the figures the device gave, as the format carries them. A
// TCX session is its laps' sum, not the device's figures.
void ExpectKeptStretchesBack(const wivLine_C* sent, const wivLine_C* back, bool fit) {
    ASSERT_NE(back, nullptr);
    const char* const kinds[] = {"", "kept session ", "kept lap ", "kept length ", "kept rest "};
    for (const uint8_t type : {kLapSession, kLapLap, kLapLength, kLapRest}) {
        const std::vector<wivLapValues> want = wivLine_GetLaps(sent, type);
        const std::vector<wivLapValues> got = wivLine_GetLaps(back, type);
        // TCX has no place for a pool's lengths.
        if (!fit && (type == kLapLength || type == kLapRest)) {
            EXPECT_TRUE(got.empty());
            continue;
        }
        // A track whose device gave no laps goes out with a lap a session of its own (both
        // formats hold a session's records in laps), which comes back as the device's.
        if (type == kLapLap && want.empty()) {
            const size_t sessions = wivLine_GetLaps(sent, kLapSession).size();
            EXPECT_LE(got.size(), std::max<size_t>(sessions, 1)) << kinds[type];
            continue;
        }
        // So does a track whose device gave no session (a file cut before its summaries): the
        // formats hold an activity's records in a session, its one comes back as the device's.
        if (type == kLapSession && want.empty()) {
            EXPECT_LE(got.size(), 1u) << kinds[type];
            continue;
        }
        ASSERT_EQ(got.size(), want.size()) << kinds[type];
        const std::vector<wivLapValues> laps = wivLine_GetLaps(sent, kLapLap);
        for (size_t k = 0; k < want.size(); ++k) {
            SCOPED_TRACE(kinds[type] + std::to_string(k));
            const wivLapValues& w = want[k];
            const wivLapValues& g = got[k];
            // A TCX activity spans its laps: it begins with a lap that began before it.
            uint64_t start = w.start;
            if (!fit && type == kLapSession) {
                for (const wivLapValues& lap : laps) {
                    if (lap.start < start && lap.end > w.start) start = lap.start;
                }
            }
            EXPECT_NEAR(double(g.start), double(start), double(kTicksPerSecond));
            if (fit) {
                EXPECT_NEAR(double(g.end), double(w.end), double(kTicksPerSecond));
                EXPECT_EQ(g.lengths, w.lengths);
                EXPECT_EQ(g.stroke, w.stroke);
                EXPECT_EQ(g.strokes, w.strokes);
                if (type == kLapSession) {
                    EXPECT_EQ(g.sport, w.sport);
                    EXPECT_EQ(g.subSport, w.subSport);
                }
                EXPECT_EQ(g.trigger, w.trigger == kLapTriggerHeartRate ? -1 : w.trigger);
            } else if (type == kLapLap) {
                EXPECT_EQ(g.trigger, TcxTriggerOf(w.trigger));
            }
            if (!fit && type == kLapSession) continue;
            for (const KeptFigure& f : kKeptFigures) {
                const double step = fit ? f.fitStep : f.tcxStep;
                if (step == 0 || w.*f.value < 0) continue;
                EXPECT_NEAR(g.*f.value, w.*f.value, step) << f.name;
            }
        }
    }
}

// The samples of a track read back through the program's import: each as the track held it,
// to the file's precision.
void ExpectSameSamples(const std::vector<ActivitySample>& want,
                       const std::vector<ActivitySample>& got, const Precision& precision) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("sample " + std::to_string(i));
        const ActivitySample& w = want[i];
        const ActivitySample& g = got[i];
        EXPECT_EQ(g.time, w.time);
        EXPECT_NEAR(g.lat, w.lat, 1e-7);
        EXPECT_NEAR(g.lon, w.lon, 1e-7);
        EXPECT_EQ(g.Holds(ActivitySample::kAltitude), w.Holds(ActivitySample::kAltitude));
        EXPECT_NEAR(g.altitude, w.altitude, precision.height);
        const bool heartRate =
            w.Holds(ActivitySample::kHeartRate) && (precision.heartRateOfZero || w.heartRate != 0);
        EXPECT_EQ(g.Holds(ActivitySample::kHeartRate), heartRate);
        if (heartRate) {
            EXPECT_EQ(g.heartRate, w.heartRate);
        }
        EXPECT_EQ(g.Holds(ActivitySample::kCadence), w.Holds(ActivitySample::kCadence));
        EXPECT_EQ(g.cadence, precision.wholeCadence ? std::round(w.cadence) : w.cadence);
        EXPECT_EQ(g.Holds(ActivitySample::kPower), w.Holds(ActivitySample::kPower));
        EXPECT_EQ(g.power, w.power);
        if (i > 0 && precision.TellsPauseAt(w.time)) {
            EXPECT_EQ(g.Holds(ActivitySample::kEndsPause), w.Holds(ActivitySample::kEndsPause));
        }
    }
}

// What goes out of the track is what the file gave: each sample is a point of the file at its
// time and position (one without a position of a record without one), with its height, its
// readings (one of 0 too, where the file read it) and the pause it ends.
void ExpectTheFilesValues(const std::vector<ActivitySample>& samples, const ReadBack& original) {
    std::unordered_multimap<int64_t, const LogPoint_S*> byTime;
    for (const LogPoint_S* p : original.points) byTime.emplace(p->time, p);
    const bool tells = activitytest::TellsReadings(original);
    for (size_t i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE("sample " + std::to_string(i));
        const ActivitySample& s = samples[i];
        const LogPoint_S* point = nullptr;
        const auto [from, to] = byTime.equal_range(s.time);
        for (auto it = from; it != to && !point; ++it) {
            const LogPoint_S* p = it->second;
            const bool placed = s.Holds(ActivitySample::kPosition);
            if (placed ? std::fabs(p->lat - s.lat) <= 1e-7 && std::fabs(p->lon - s.lon) <= 1e-7
                       : !p->HasPosition())
                point = p;
        }
        ASSERT_NE(point, nullptr) << "no point of the file at " << s.time << ", " << s.lat << ", "
                                  << s.lon;
        if (s.Holds(ActivitySample::kAltitude)) {
            EXPECT_NEAR(s.altitude, point->elevation, 1e-3);
        }
        const struct {
            ActivitySample::Has has;
            float ours;
            float theirs;
            LogPoint_S::Reading read;
        } readings[] = {
            {ActivitySample::kHeartRate, s.heartRate, point->heartRate, LogPoint_S::kHeartRateRead},
            {ActivitySample::kCadence, s.cadence, point->cadence, LogPoint_S::kCadenceRead},
            {ActivitySample::kPower, s.power, point->power, LogPoint_S::kPowerRead},
        };
        for (const auto& r : readings) {
            const bool read = r.theirs != 0 || (tells && (point->readings & r.read) != 0);
            EXPECT_EQ(s.Holds(r.has), read);
            if (read) {
                EXPECT_EQ(r.ours, r.theirs);
            }
        }
        if (i > 0) {
            EXPECT_EQ(s.Holds(ActivitySample::kEndsPause), point->pause != 0);
        }
    }
}

// The activity TCX gives back of the sport: Running, Biking, else Other (LogPoint_S::activity).
int32_t TcxActivityOf(int32_t sport) {
    const int32_t activity = FitReader_ActivityOfSport(sport);
    return activity == 2 || activity == 3 ? activity : 1;
}

// The file as its reader gives it, written as FIT and TCX and read back by the same readers.
void ExpectTheFileBackWhole(bool fit, const ReadBack& original, testsupport::TempFolder& dir) {
    SCOPED_TRACE("the file as read");
    const bool course = IsCourse(original, fit);
    const ActivityDescription a = ActivityOf(original, fit);
    const std::string fitOut = dir.File("again.fit");
    const std::string tcxOut = dir.File("again.tcx");
    const ActivityWriteOutcome wroteFit = Export(a, fitOut, ActivityFileFormat::kFit, course);
    if (a.samples.empty()) {
        // Nothing the reader gives as samples (saved locations): nothing to write.
        EXPECT_EQ(wroteFit.result, kLoggerNoData);
        return;
    }
    ASSERT_EQ(wroteFit.result, kLoggerDone) << U8(wroteFit.message);
    ReadBack fitBack;
    ReadFile(fitOut, true, fitBack);
    ASSERT_EQ(fitBack.result, kLoggerDone);
    EXPECT_FALSE(fitBack.fitNotes.crcMismatch);
    ExpectSamplesBack(a.samples, fitBack, Precision());
    if (!course) {
        ExpectStretchesBack(a, LogLaps_OfFit(fitBack.fitNotes));
        ExpectTheDecoderReadsWhatWeWrote(fitOut, a);
    }

    const ActivityWriteOutcome wroteTcx = Export(a, tcxOut, ActivityFileFormat::kTcx, course);
    ASSERT_EQ(wroteTcx.result, kLoggerDone) << U8(wroteTcx.message);
    ReadBack tcxBack;
    ReadFile(tcxOut, false, tcxBack);
    ASSERT_EQ(tcxBack.result, kLoggerDone);
    ExpectSamplesBack(a.samples, tcxBack, activitytest::TcxPrecision(a));
    if (course) ExpectTheCourseBack(a, fitOut, fitBack, tcxBack);
    ExpectOthersRead(fitOut, tcxOut, a);
}

// Each track the program's import makes of the file (of those dealt out to `of` shares by their
// points, the largest first to the share with the fewest, the share `share`), exported as FIT and
// TCX with the file's sessions and laps over its time, and imported again: one track of the same
// samples, the sessions and laps back.
void ExpectEachActivityBackWhole(const std::filesystem::path& path, const ReadBack& original,
                                 testsupport::TempFolder& dir, int share, int of) {
    const ProjectImport made(path.string(), dir.File("first.ulvom"));
    ASSERT_TRUE(made.opened);
    if (made.result != kLoggerDone || made.notes.course) return;
    std::vector<std::pair<uintmax_t, int>> byPoints;  // points, track
    int index = 0;
    for (auto* pos = made.lines.GetHeadPosition(); pos; ++index)
        byPoints.emplace_back(static_cast<uintmax_t>(wivLine_CountWayPoints(
                                  static_cast<const wivLine_C*>(made.lines.GetNext(pos)))),
                              index);
    const std::vector<int> mine = devicefiles::ItemsOfPart(
        std::move(byPoints), static_cast<size_t>(of), static_cast<size_t>(share));
    int track = 0;
    for (auto* pos = made.lines.GetHeadPosition(); pos; ++track) {
        SCOPED_TRACE("track " + std::to_string(track) + " as the program imported it");
        const auto* line = static_cast<const wivLine_C*>(made.lines.GetNext(pos));
        if (std::find(mine.begin(), mine.end(), track) == mine.end()) continue;
        ASSERT_LT(static_cast<size_t>(track), made.activities.size());
        // The sessions and laps its device gave come with it, as the exports take them.
        const ActivityDescription a =
            ActivityFromTrackLine(line, ActivitySportOfTrackActivity(made.activities[track]));
        ExpectTheFilesValues(a.samples, original);
        EXPECT_EQ(a.laps.size(), wivLine_GetLaps(line, kLapLap).size());
        EXPECT_EQ(a.sessions.size(),
                  std::max<size_t>(1, wivLine_GetLaps(line, kLapSession).size()));
        const std::string n = std::to_string(track);
        const std::string fitOut = dir.File("track" + n + ".fit");
        const std::string tcxOut = dir.File("track" + n + ".tcx");
        ASSERT_EQ(Export(a, fitOut, ActivityFileFormat::kFit).result, kLoggerDone);
        ASSERT_EQ(Export(a, tcxOut, ActivityFileFormat::kTcx).result, kLoggerDone);

        const ProjectImport fitAgain(fitOut, dir.File("fit" + n + ".ulvom"));
        const wivLine_C* fitLine = OnlyTrack(fitAgain);
        ASSERT_NE(fitLine, nullptr);
        ExpectSameSamples(a.samples, ActivityFromTrackLine(fitLine, 0).samples, Precision());
        ExpectKeptStretchesBack(line, fitLine, true);
        ExpectStretchesBack(a, fitAgain.notes.laps);
        ExpectTheDecoderReadsWhatWeWrote(fitOut, a);

        const ProjectImport tcxAgain(tcxOut, dir.File("tcx" + n + ".ulvom"));
        const wivLine_C* tcxLine = OnlyTrack(tcxAgain);
        ASSERT_NE(tcxLine, nullptr);
        ExpectSameSamples(a.samples, ActivityFromTrackLine(tcxLine, 0).samples,
                          activitytest::TcxPrecision(a));
        ExpectKeptStretchesBack(line, tcxLine, false);
        ASSERT_EQ(tcxAgain.activities.size(), a.sessions.size());
        for (size_t k = 0; k < a.sessions.size(); ++k)
            EXPECT_EQ(tcxAgain.activities[k], TcxActivityOf(a.sessions[k].sport));
        ExpectOthersRead(fitOut, tcxOut, a);
    }
}

// The work of the files goes in parts of about one length, each a test of its own: each file as
// read is one piece, its tracks as the program imports them another, and a large file's tracks
// are shared out between pieces of up to two megabytes of the file each (every piece imports the
// file once).
constexpr int kParts = 8;
constexpr uintmax_t kBytesOfAPiece = 2 << 20;

struct Piece {
    std::filesystem::path path;
    // -1: the file as read; else the share of its tracks (ExpectEachActivityBackWhole).
    int tracks = -1;
    int of = 1;
};

std::vector<Piece> PiecesOfPart(size_t part) {
    std::vector<std::pair<uintmax_t, Piece>> pieces;
    for (const std::filesystem::path& path : devicefiles::AllDeviceFiles()) {
        const uintmax_t size = std::filesystem::file_size(path);
        pieces.push_back({size, {path, -1, 1}});
        const int of = static_cast<int>((size + kBytesOfAPiece - 1) / kBytesOfAPiece);
        // The import of the file itself costs each piece about a third of the file's work.
        for (int k = 0; k < of; ++k) pieces.push_back({size / 3 + size / of, {path, k, of}});
    }
    return devicefiles::ItemsOfPart(std::move(pieces), kParts, part);
}

class ActivityExportOfFiles : public testing::TestWithParam<int> {};

TEST_P(ActivityExportOfFiles, EveryActivityComesBackWhole) {
    for (const std::string& folder : {devicefiles::DeviceFilesDir(), devicefiles::SportFilesDir()})
        ASSERT_TRUE(std::filesystem::is_directory(folder))
            << "no folder of device files at " << folder
            << " (set DEVICE_FILES_DIR and SPORT_FILES_DIR)";
    ASSERT_FALSE(devicefiles::AllDeviceFiles().empty()) << "no FIT or TCX file in the folders";
    const std::vector<Piece> pieces = PiecesOfPart(static_cast<size_t>(GetParam()));
    if (pieces.empty()) std::printf("no file of the folders falls to part %d\n", GetParam());
    // Each file is told, and a file that fails goes on to the next.
    for (const Piece& piece : pieces) {
        SCOPED_TRACE(piece.path.string());
        const bool fit = piece.path.extension() == ".fit";
        ReadBack original;
        ReadFile(piece.path.string(), fit, original);
        const int failed = devicefiles::FailuresSoFar();
        const std::string what = piece.tracks < 0
                                     ? "the file as read"
                                     : "its tracks, share " + std::to_string(piece.tracks + 1) +
                                           " of " + std::to_string(piece.of);
        if (original.result != kLoggerDone) {
            ADD_FAILURE() << piece.path.string() << ": not read: result " << original.result;
            continue;
        }
        testsupport::TempFolder dir;
        if (piece.tracks < 0) {
            ExpectTheFileBackWhole(fit, original, dir);
        } else {
            ExpectEachActivityBackWhole(piece.path, original, dir, piece.tracks, piece.of);
        }
        std::printf("%s, %s: %s\n", piece.path.string().c_str(), what.c_str(),
                    devicefiles::FailuresSoFar() == failed ? "back whole"
                                                           : "differs, as the failures above say");
    }
}

INSTANTIATE_TEST_SUITE_P(Part, ActivityExportOfFiles, testing::Range(0, kParts));

}  // namespace
