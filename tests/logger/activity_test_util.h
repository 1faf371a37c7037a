// What the tests of the activity writers share: files written and read back through our own
// readers, the samples compared with what came back, and the points others' readers find.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/utf_convert.h"
#include "logger/files/activity_description.h"
#include "logger/files/fit/fit_reader.h"
#include "logger/files/tcx/tcx_reader.h"
#include "logger/points/log_point.h"
#include "store/values/geo_pos.h"
#include "tests/logger/device_files_dir.h"
#include "tests/support/format_decoders.h"
#include "tests/support/run_tool.h"
#include "tests/support/shared_schemas.h"

namespace activitytest {

inline std::u16string U16(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

inline std::string U8(const std::u16string& s) {
    return quvoUtf16ToUtf8String(s.c_str(), s.size());
}

// A file read back: its track points in order, its waypoints, the tracks begun.
struct ReadBack {
    LoggerResult result = kLoggerFileFailed;
    std::vector<const LogPoint_S*> points;
    std::vector<const LogPoint_S*> waypoints;
    std::vector<size_t> trackStarts;  // indexes into points
    FitReadNotes fitNotes;
    TcxReadNotes tcxNotes;
    LogPointBuf_C buffer{false};
};

inline void ReadFile(const std::string& path, bool fit, ReadBack& r) {
    r.result = fit ? FitReader_Read(U16(path).c_str(), r.buffer, &r.fitNotes)
                   : TcxReader_Read(U16(path).c_str(), r.buffer, &r.tcxNotes);
    for (int32_t i = 0; i < r.buffer.GetCount(); ++i) {
        const LogPoint_S& p = r.buffer.GetAt(i);
        if (p.kind == LogPoint_S::kWayPoint) {
            r.waypoints.push_back(&p);
            continue;
        }
        if (p.activity != 0) r.trackStarts.push_back(r.points.size());
        r.points.push_back(&p);
    }
}

// How close a value read back must be to the sample's: FIT keeps them to its fields' steps,
// TCX to the decimals and whole numbers of its elements.
struct Precision {
    double height = 0.1 + 1e-4;          // FIT: a fifth of a metre, rounded
    double speed = 0.0005 * 3.6 + 1e-4;  // km/h
    bool wholeCadence = false;           // TCX: whole turns
    bool heartRateOfZero = true;         // TCX holds none
    // The times of the samples that begin a lap where a pause that ends there goes untold: TCX
    // tells a pause by a new Track within a lap, and a lap's first Track ends none.
    std::vector<int64_t> lapStarts;

    // Whether the file tells whether a pause ends at the sample of the time.
    bool TellsPauseAt(int64_t time) const {
        return std::find(lapStarts.begin(), lapStarts.end(), time) == lapStarts.end();
    }
};

// TCX's of the activity: heights to the millimetre, whole turns, no heart rate of 0, and no
// pause that ends where a lap begins.
inline Precision TcxPrecision(const ActivityDescription& activity) {
    Precision text;
    text.height = 0.0005 + 1e-4;
    text.wholeCadence = true;
    text.heartRateOfZero = false;
    const ActivityLayout layout(activity);
    for (const ActivityLayout::Lap& lap : layout.Laps()) {
        if (lap.firstSample < activity.samples.size())
            text.lapStarts.push_back(activity.samples[lap.firstSample].time);
    }
    return text;
}

// Whether the reader tells a reading of 0 from none (LogPoint_S::readings) on any point.
inline bool TellsReadings(const ReadBack& r) {
    for (const LogPoint_S* p : r.points) {
        if (p->readings != 0) return true;
    }
    return false;
}

// A sensor value read back: the sample's where it has one (0 too), none where it has none.
inline void ExpectReading(const char* what, bool has, float expected, float actual, bool tells,
                          bool bit, size_t index) {
    if (has) {
        EXPECT_EQ(actual, expected) << what << " of sample " << index;
    } else {
        EXPECT_EQ(actual, 0) << what << " of sample " << index;
    }
    if (tells) {
        EXPECT_EQ(bit, has) << what << " read or not, sample " << index;
    }
}

// Every sample back in order: the time exact, the position within 1e-7 degrees, the height
// within the file's step, heart rate, cadence and power exact (a reading of 0 kept as one),
// and each sample that ends a pause where the timer started again: a new track or a point
// marked so.
inline void ExpectSamplesBack(const std::vector<ActivitySample>& samples, const ReadBack& r,
                              const Precision& precision) {
    // The readers leave out records without a position today and say how many: those are
    // compared where they come back.
    std::vector<const ActivitySample*> expected;
    size_t positioned = 0;
    for (const ActivitySample& s : samples) positioned += s.Holds(ActivitySample::kPosition);
    const bool all = r.points.size() != positioned;
    for (const ActivitySample& s : samples) {
        if (all || s.Holds(ActivitySample::kPosition)) expected.push_back(&s);
    }
    ASSERT_EQ(r.points.size(), expected.size());
    const bool tells = TellsReadings(r);
    size_t track = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        const ActivitySample& s = *expected[i];
        const LogPoint_S& p = *r.points[i];
        while (track < r.trackStarts.size() && r.trackStarts[track] < i) ++track;
        const bool beginsTrack = track < r.trackStarts.size() && r.trackStarts[track] == i;
        SCOPED_TRACE("sample " + std::to_string(i));
        EXPECT_EQ(p.time, s.time);
        if (s.Holds(ActivitySample::kPosition)) {
            EXPECT_NEAR(p.lat, s.lat, 1e-7);
            EXPECT_NEAR(p.lon, s.lon, 1e-7);
        }
        if (s.Holds(ActivitySample::kAltitude)) {
            EXPECT_NEAR(p.elevation, s.altitude, precision.height);
        } else {
            EXPECT_EQ(p.elevation, static_cast<float>(kGeoNoValue));
        }
        if (s.Holds(ActivitySample::kSpeed)) {
            EXPECT_NEAR(p.speed, s.speed * 3.6, precision.speed);
        }
        const bool heartRate =
            s.Holds(ActivitySample::kHeartRate) && (precision.heartRateOfZero || s.heartRate != 0);
        ExpectReading("heart rate", heartRate, s.heartRate, p.heartRate, tells,
                      p.readings & LogPoint_S::kHeartRateRead, i);
        const float cadence = precision.wholeCadence ? std::round(s.cadence) : s.cadence;
        ExpectReading("cadence", s.Holds(ActivitySample::kCadence), cadence, p.cadence, tells,
                      p.readings & LogPoint_S::kCadenceRead, i);
        ExpectReading("power", s.Holds(ActivitySample::kPower), s.power, p.power, tells,
                      p.readings & LogPoint_S::kPowerRead, i);
        if (i > 0 && s.Holds(ActivitySample::kEndsPause) && precision.TellsPauseAt(s.time)) {
            EXPECT_TRUE(beginsTrack || p.pause) << "a pause ends at sample " << i;
        }
    }
}

// The track points and waypoints gpsbabel reads from the file in the format; -1 when it
// refuses the file.
struct BabelCount {
    int points = -1;
    int waypoints = -1;
    std::string gpx;
};

inline int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

inline BabelCount Babel(const std::string& format, const std::string& path) {
    BabelCount c;
    if (testsupport::RunTool({"gpsbabel", "-i", format, "-f", path, "-o", "gpx", "-F", "-"},
                             &c.gpx) != 0)
        return c;
    c.points = Occurrences(c.gpx, "<trkpt ");
    c.waypoints = Occurrences(c.gpx, "<wpt ");
    return c;
}

// The TCX schema the files are judged by: GTS_TCX_SCHEMA when set, else the team's shared copy
// beside the source tree; empty when none is there.
inline std::string TcxSchemaPath() {
    return testsupport::SharedSchemaPath("GTS_TCX_SCHEMA", "TrainingCenterDatabasev2.xsd");
}

// xmllint's verdict on the file against the TCX schema: empty when it validates.
inline std::string TcxSchemaProblems(const std::string& path) {
    const std::string schema = TcxSchemaPath();
    if (schema.empty()) return "no TCX schema (set GTS_TCX_SCHEMA)";
    std::string out;
    const int status = testsupport::RunTool({"xmllint", "--noout", "--schema", schema, path}, &out);
    if (status == 0) return "";
    return status < 0 ? "xmllint did not start"
                      : "xmllint --schema " + schema + " rejects " + path +
                            " (run it by hand for the reasons)";
}

// The maker's decoder's reading of a FIT file we wrote, which it must read whole: without damage,
// its CRCs valid, a file of the type (4 an activity, 6 a course) with that many records, and an
// activity file with one activity message.
inline testsupport::DecodedFile DecodeWhole(const std::string& path, int type, size_t records) {
    SCOPED_TRACE(path);
    testsupport::DecodedFile d = testsupport::DecodeFitFile(path);
    EXPECT_EQ(d.problem, "");
    EXPECT_TRUE(d.isFit);
    EXPECT_TRUE(d.integrity);
    EXPECT_TRUE(d.errors.empty()) << (d.errors.empty() ? "" : d.errors.front());
    EXPECT_TRUE(d.limits.empty());
    EXPECT_TRUE(d.fileId && d.fileId->type == type);
    EXPECT_EQ(d.records.size(), records);
    if (type == 4) {
        EXPECT_EQ(d.activities, 1);
    }
    return d;
}

}  // namespace activitytest
