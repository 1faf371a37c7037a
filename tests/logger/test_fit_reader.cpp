// The FIT reader: values of records as the protocol encodes them, the forms of the protocol
// (byte orders, compressed times, developer fields, chained files), sessions as tracks and the
// timer's pauses, broken files and absurd values, and the real files of devices against
// gpsbabel's reading of them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "logger/files/fit/fit_reader.h"
#include "logger/files/gpx/gpx_log_reader.h"
#include "logger/points/log_point.h"
#include "store/values/geo_pos.h"
#include "tests/logger/device_files_dir.h"
#include "tests/logger/fit_builder.h"
#include "tests/logger/gpx_test_util.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"

namespace {

using fittest::Field;
using fittest::FitBuilder;
using fittest::FitTime;
using fittest::Semicircles;
using gpxtest::Narrow;
using gpxtest::U16;

constexpr int64_t kStart = 1278231330;  // 2010-07-04T08:15:30Z
constexpr uint16_t kFileId = 0, kRecord = 20, kEvent = 21, kSession = 18, kLap = 19, kCourse = 31,
                   kCoursePoint = 32, kTimestampCorrelation = 162;

const std::vector<Field> kFileIdFields = {{0, 1, fittest::kEnum},
                                          {1, 2, fittest::kUint16},
                                          {2, 2, fittest::kUint16},
                                          {3, 4, fittest::kUint32z},
                                          {4, 4, fittest::kUint32}};

// A record of every value the reader takes: time, position, altitude, heart rate, cadence,
// distance, speed, power, temperature, fractional cadence.
const std::vector<Field> kRecordFields = {
    {253, 4, fittest::kUint32}, {0, 4, fittest::kSint32}, {1, 4, fittest::kSint32},
    {2, 2, fittest::kUint16},   {3, 1, fittest::kUint8},  {4, 1, fittest::kUint8},
    {5, 4, fittest::kUint32},   {6, 2, fittest::kUint16}, {7, 2, fittest::kUint16},
    {13, 1, fittest::kSint8},   {53, 1, fittest::kUint8}};

// The record i of a ride: a step of 0.001 degrees a second, 420 m high.
std::vector<fittest::Value> Ride(int i) {
    return {FitTime(kStart + i),
            Semicircles(47.0 + i * 0.001),
            Semicircles(8.0 + i * 0.001),
            (420 + 500) * 5,
            140 + i,
            85,
            1000 * i,
            5500,
            250,
            -3,
            64};
}

// An activity file of count records, the definitions as given.
FitBuilder Activity(int count, bool bigEndian = false) {
    FitBuilder b;
    b.Define(0, kFileId, kFileIdFields, bigEndian).Data(0, {4, 1, 1561, 3456789, FitTime(kStart)});
    b.Define(1, kRecord, kRecordFields, bigEndian);
    for (int i = 0; i < count; ++i) b.Data(1, Ride(i));
    return b;
}

// The two roads of a file's points: into a buffer (FitReader_Read), and handed on as they are
// read (FitReader_ReadInto), as the import into a project takes them.
enum class Road { kBuffer, kAsRead };

struct Read {
    LoggerResult result;
    std::vector<LogPoint_S> points;
    std::vector<LogPoint_S> waypoints;
    int tracks = 0;
    // The calories the reader gave each track; 0 for none.
    std::vector<double> calories;
    FitReadNotes notes;
};

// Keeps copies of the points as they come; a track's first point carries its activity.
class KeepingSink : public GpxPointSink {
  public:
    explicit KeepingSink(Read& read) : m_read(read) {}
    void BeginTrack() override {
        ++begun;
        m_read.calories.push_back(0);
    }
    void TrackCalories(double kilocalories) override { m_read.calories.back() = kilocalories; }
    bool Add(LogPoint_S&& point) override {
        (point.kind == LogPoint_S::kWayPoint ? m_read.waypoints : m_read.points)
            .push_back(std::move(point));
        return true;
    }
    int begun = 0;

  private:
    Read& m_read;
};

Read ReadBytes(const std::string& bytes, Road road = Road::kBuffer) {
    testsupport::TempFolder dir;
    const std::string path = dir.File("in.fit");
    testsupport::WriteBytes(path, bytes);
    Read r;
    if (road == Road::kAsRead) {
        KeepingSink sink(r);
        r.result = FitReader_ReadInto(U16(path).c_str(), sink, &r.notes);
        for (const LogPoint_S& p : r.points) r.tracks += p.activity != 0;
        EXPECT_EQ(sink.begun, r.tracks);
        return r;
    }
    LogPointBuf_C buffer(false);
    r.result = FitReader_Read(U16(path).c_str(), buffer, &r.notes);
    for (int32_t i = 0; i < buffer.GetCount(); ++i) {
        LogPoint_S p;
        p.CopyFrom(buffer.GetAt(i));
        if (p.kind == LogPoint_S::kWayPoint) {
            r.waypoints.push_back(std::move(p));
        } else {
            if (p.activity != 0) {
                ++r.tracks;
                r.calories.push_back(p.calories);
            }
            r.points.push_back(std::move(p));
        }
    }
    return r;
}

// The tracks of a read, each as its activity, its points and the indexes of those that end a
// pause: "a2 6 [3] | a3 4 []".
std::string Tracks(const Read& r) {
    std::string out;
    int count = 0;
    std::string pauses;
    const auto close = [&] {
        if (count > 0) out += " " + std::to_string(count) + " [" + pauses + "]";
    };
    for (const LogPoint_S& p : r.points) {
        if (p.activity != 0) {
            close();
            out += (out.empty() ? "a" : " | a") + std::to_string(p.activity);
            count = 0;
            pauses.clear();
        }
        if (p.pause) pauses += (pauses.empty() ? "" : " ") + std::to_string(count);
        ++count;
    }
    close();
    return out;
}

// The times of the points, from kStart.
std::vector<int64_t> Times(const Read& r) {
    std::vector<int64_t> out;
    for (const LogPoint_S& p : r.points) out.push_back(p.time - kStart);
    return out;
}

TEST(FitReader, RecordValuesInBothByteOrders) {
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        const Read r = ReadBytes(Activity(3, big).File());
        ASSERT_EQ(r.result, kLoggerDone);
        ASSERT_EQ(r.points.size(), 3u);
        const LogPoint_S& p = r.points[1];
        EXPECT_EQ(p.time, kStart + 1);
        EXPECT_NEAR(p.lat, 47.001, 1e-7);
        EXPECT_NEAR(p.lon, 8.001, 1e-7);
        EXPECT_FLOAT_EQ(p.elevation, 420);
        EXPECT_FLOAT_EQ(p.baroAltitude, 420);
        EXPECT_FLOAT_EQ(p.heartRate, 141);
        EXPECT_FLOAT_EQ(p.cadence, 85.5);
        EXPECT_FLOAT_EQ(p.speed, 5.5f * 3.6f);
        EXPECT_FLOAT_EQ(p.power, 250);
        EXPECT_FLOAT_EQ(p.temperature, -3);
        EXPECT_EQ(r.notes.device.fileType, 4);
        EXPECT_EQ(r.notes.device.manufacturer, 1);
        EXPECT_EQ(r.notes.device.product, 1561);
        EXPECT_EQ(r.notes.device.serialNumber, 3456789);
        EXPECT_EQ(r.notes.device.timeCreated, kStart);
        EXPECT_DOUBLE_EQ(r.notes.distance, 20);
        EXPECT_EQ(r.notes.firstTime, kStart);
        EXPECT_TRUE(r.notes.messages.empty());
    }
}

// A file several times the reader's buffer: messages that straddle its refills read whole.
TEST(FitReader, FileLongerThanItsBuffer) {
    const int count = 20000;  // 27 bytes a record: twice the buffer
    const Read r = ReadBytes(Activity(count).File());
    ASSERT_EQ(r.result, kLoggerDone);
    ASSERT_EQ(r.points.size(), size_t(count));
    for (const int i : {0, 9709, 9710, 19418, count - 1}) {
        EXPECT_EQ(r.points[size_t(i)].time, kStart + i);
        EXPECT_FLOAT_EQ(r.points[size_t(i)].heartRate, float(uint8_t(140 + i)));
    }
    EXPECT_FALSE(r.notes.crcMismatch);
}

// Every value marked invalid: the point has its position and nothing else; never 0 m high,
// never 255 beats or 65535 watts. The speed comes from the steps to its neighbours.
TEST(FitReader, InvalidMarkersAreNoValues) {
    FitBuilder b = Activity(1);
    b.Data(1, {FitTime(kStart + 1), Semicircles(47.001), Semicircles(8.0), 0xFFFF, 0xFF, 0xFF,
               0xFFFFFFFF, 0xFFFF, 0xFFFF, 0x7F, 0xFF});
    const Read r = ReadBytes(b.File());
    ASSERT_EQ(r.points.size(), 2u);
    const LogPoint_S& p = r.points[1];
    EXPECT_FLOAT_EQ(p.elevation, static_cast<float>(kGeoNoValue));
    EXPECT_EQ(p.heartRate, 0);
    EXPECT_EQ(p.cadence, 0);
    EXPECT_EQ(p.power, 0);
    EXPECT_EQ(p.temperature, 0);
    // 0.001 degrees of latitude in a second: 111 m/s.
    EXPECT_NEAR(p.speed, 111.2 * 3.6, 2);
    EXPECT_DOUBLE_EQ(r.notes.distance, 0);
}

// The forms of the protocol and the faults of files: what is read, what is said.
TEST(FitReader, FormsAndFaultsOfFiles) {
    struct Case {
        const char* name;
        std::function<std::string()> bytes;
        LoggerResult result;
        size_t points;
        int tracks;
        // What the notes say.
        bool crcMismatch = false;
        bool cutShort = false;
        int unread = 0;
        int withoutPosition = 0;
        int skippedPositions = 0;
        int skippedTimes = 0;
        int fitFiles = 1;
        size_t messages = 0;
        int withoutTime = 0;
        // Whether its points have no times.
        bool untimed = false;
    };
    const std::string whole = Activity(4).File();
    const Case cases[] = {
        {"twelve-byte header", [] { return Activity(4).File(12); }, kLoggerDone, 4, 1},
        {"developer fields skipped by their sizes",
         [] {
             FitBuilder b;
             b.Define(2, kRecord, kRecordFields, false, {{0, 3, 0}, {1, 7, 0}});
             for (int i = 0; i < 3; ++i) b.Data(2, Ride(i));
             return b.File();
         },
         kLoggerDone, 3, 1},
        {"two files chained", [] { return Activity(2).File() + Activity(3).File(12); }, kLoggerDone,
         5, 2, false, false, 0, 0, 0, 0, 2},
        // One track: the pause is a mark on the point after it (TracksAndPauses).
        {"the timer stopped and started again",
         [] {
             FitBuilder b = Activity(2);
             b.Define(3, kEvent,
                      {{253, 4, fittest::kUint32}, {0, 1, fittest::kEnum}, {1, 1, fittest::kEnum}});
             b.Data(3, {FitTime(kStart + 2), 0, 4}).Data(3, {FitTime(kStart + 9), 0, 0});
             b.Data(1, Ride(10)).Data(1, Ride(11));
             return b.File();
         },
         kLoggerDone, 4, 1},
        {"file CRC does not match, every message read",
         [whole] {
             std::string s = whole;
             s.back() ^= 0x55;
             return s;
         },
         kLoggerDone, 4, 1, true, false, 0, 0, 0, 0, 1, 1},
        {"header CRC does not match",
         [whole] {
             std::string s = whole;
             s[12] ^= 0x55;
             return s;
         },
         kLoggerDone, 4, 1, true, false, 0, 0, 0, 0, 1, 2},
        // Every damage keeps what came before it (DamageKeepsWhatCameBefore says how).
        {"CRC does not match and a message is of an undefined type",
         [] {
             std::string s = Activity(2).Raw("\x05").File();
             s[s.size() - 3] = 0x07;
             return s;
         },
         kLoggerDone, 2, 1, true, false, 1, 0, 0, 0, 1, 1},
        {"cut short inside a record", [whole] { return whole.substr(0, whole.size() - 20); },
         kLoggerDone, 3, 1, false, true, 0, 0, 0, 0, 1, 1},
        {"cut short before the CRC", [whole] { return whole.substr(0, whole.size() - 1); },
         kLoggerDone, 4, 1, false, true, 0, 0, 0, 0, 1, 1},
        {"message of an undefined local type: the rest of its file skipped, the next read",
         [] {
             return Activity(2)
                        .Raw(
                            "\x07"
                            "abcdefgh")
                        .File() +
                    Activity(1).File();
         },
         kLoggerDone, 3, 2, false, false, 1, 0, 0, 0, 2, 1},
        {"definition of more fields than the file holds",
         [] {
             FitBuilder b = Activity(2);
             b.Raw(std::string("\x42\x00\x00\x14\x00\xF0", 6)).Raw(std::string(30, '\x01'));
             return b.File();
         },
         kLoggerDone, 2, 1, false, false, 1, 0, 0, 0, 1, 1},
        {"definition of more bytes than the file holds",
         [] {
             FitBuilder b = Activity(2);
             b.Define(2, kRecord, {{0, 255, 0x0D}, {1, 255, 0x0D}}).Raw("\x02xyz");
             return b.File();
         },
         kLoggerDone, 2, 1, false, false, 1, 0, 0, 0, 1, 1},
        // A record without a position is a point of the time series; without a time as well,
        // it is nowhere.
        {"records without a position",
         [] {
             FitBuilder b = Activity(2);
             b.Data(1, {FitTime(kStart + 3), 0x7FFFFFFF, 0x7FFFFFFF, 2600, 120});
             b.Data(1, {0xFFFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 2600, 120});
             return b.File();
         },
         kLoggerDone, 3, 1, false, false, 0, 1, 0, 0, 1, 1, 1},
        // So is one whose position is none: at 0,0 or beyond the globe, which is said.
        {"positions beyond the globe and at 0,0",
         [] {
             FitBuilder b = Activity(2);
             b.Data(1, {FitTime(kStart + 3), 0x50000000, Semicircles(8.0)});
             b.Data(1, {FitTime(kStart + 4), 0xB0000000, Semicircles(8.0)});
             b.Data(1, {FitTime(kStart + 5), 0, 0});
             return b.File();
         },
         kLoggerDone, 5, 1, false, false, 0, 3, 0, 0, 1, 1},
        {"times going back decades, and a device's time since power-up",
         [] {
             FitBuilder b = Activity(2);
             std::vector<fittest::Value> old = Ride(2), early = Ride(3);
             old[0] = FitTime(kStart - 10LL * 365 * 86400);
             early[0] = 1000;
             b.Data(1, old).Data(1, early).Data(1, Ride(4));
             return b.File();
         },
         kLoggerDone, 3, 1, false, false, 0, 0, 0, 2, 1, 1},
        {"a time years after the file was made is none, and costs no record after it",
         [] {
             FitBuilder b = Activity(2);
             std::vector<fittest::Value> ahead = Ride(2);
             ahead[0] = FitTime(kStart + 30LL * 365 * 86400);
             b.Data(1, ahead).Data(1, Ride(3)).Data(1, Ride(4));
             return b.File();
         },
         kLoggerDone, 4, 1, false, false, 0, 0, 0, 1, 1, 1},
        {"a chained file of years before",
         [] {
             FitBuilder b;
             b.Define(1, kRecord, kRecordFields);
             std::vector<fittest::Value> early = Ride(0);
             early[0] = FitTime(kStart - 5LL * 365 * 86400);
             b.Data(1, early);
             return Activity(2).File() + b.File();
         },
         kLoggerDone, 3, 2, false, false, 0, 0, 0, 0, 2},
        // An untimed point amid timed ones would sit nowhere in time.
        {"a record without a time amid records with times",
         [] {
             FitBuilder b = Activity(2);
             b.Define(2, kRecord, {{0, 4, fittest::kSint32}, {1, 4, fittest::kSint32}});
             b.Data(2, {Semicircles(47.002), Semicircles(8.0)});
             b.Data(1, Ride(3));
             return b.File();
         },
         kLoggerDone, 3, 1, false, false, 0, 0, 0, 0, 1, 1, 1},
        {"records without times at all",
         [] {
             FitBuilder b;
             b.Define(2, kRecord, {{0, 4, fittest::kSint32}, {1, 4, fittest::kSint32}});
             for (int i = 0; i < 3; ++i) b.Data(2, {Semicircles(47 + i * 0.001), Semicircles(8.0)});
             return b.File();
         },
         kLoggerDone, 3, 1, false, false, 0, 0, 0, 0, 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = c.bytes();
        const Read r = ReadBytes(bytes);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.points.size(), c.points);
        EXPECT_EQ(r.tracks, c.tracks);
        EXPECT_EQ(r.notes.crcMismatch, c.crcMismatch);
        EXPECT_EQ(r.notes.endedEarlyAtByte, c.cutShort ? int64_t(bytes.size()) : 0);
        EXPECT_EQ(r.notes.unreadMessages, c.unread);
        EXPECT_EQ(r.notes.recordsWithoutPosition, c.withoutPosition);
        EXPECT_EQ(r.notes.skippedPositions, c.skippedPositions);
        EXPECT_EQ(r.notes.skippedTimes, c.skippedTimes);
        EXPECT_EQ(r.notes.recordsWithoutTime, c.withoutTime);
        EXPECT_EQ(r.notes.fitFiles, c.fitFiles);
        EXPECT_EQ(r.notes.messages.size(), c.messages);
        for (const std::u16string& m : r.notes.messages)
            EXPECT_NE(m.find(u"in.fit"), std::u16string::npos) << Narrow(m.c_str());
        for (const LogPoint_S& p : r.points) {
            EXPECT_TRUE(p.HasValidPosition() || !p.HasPosition());
            EXPECT_FALSE(p.lat == 0 && p.lon == 0);
            if (c.untimed) {
                EXPECT_EQ(p.time, 0);
                continue;
            }
            EXPECT_GE(p.time, kStart - 6LL * 365 * 86400);
            EXPECT_LE(p.time, kStart + 366 * 86400);
        }
    }
}

// Records after compressed-timestamp headers take the time of the last full time and their own
// low 5 bits, rolling over past 32 seconds; a message of another kind gives its time too.
TEST(FitReader, CompressedTimestamps) {
    const uint32_t t0 = FitTime(kStart) | 0x1C;
    FitBuilder b;
    b.Define(0, kRecord,
             {{253, 4, fittest::kUint32}, {0, 4, fittest::kSint32}, {1, 4, fittest::kSint32}});
    b.Define(1, kRecord, {{0, 4, fittest::kSint32}, {1, 4, fittest::kSint32}});
    b.Data(0, {t0, Semicircles(47), Semicircles(8)});
    b.Compressed(1, t0 + 2, {Semicircles(47.001), Semicircles(8)});
    b.Compressed(1, t0 + 5, {Semicircles(47.002), Semicircles(8)});  // past 0x1F: rolls over
    b.Define(2, 104, {{253, 4, fittest::kUint32}, {0, 2, fittest::kUint16}});
    b.Data(2, {t0 + 100, 3900});
    b.Compressed(1, t0 + 101, {Semicircles(47.003), Semicircles(8)});
    const Read r = ReadBytes(b.File());
    ASSERT_EQ(r.result, kLoggerDone);
    ASSERT_EQ(r.points.size(), 4u);
    const int64_t start = int64_t(t0) + 631065600;
    EXPECT_EQ(r.points[0].time, start);
    EXPECT_EQ(r.points[1].time, start + 2);
    EXPECT_EQ(r.points[2].time, start + 5);
    EXPECT_EQ(r.points[3].time, start + 101);
}

// A course: its name on the track, its course points as waypoints; the session's sport is the
// track's activity.
TEST(FitReader, CourseNameCoursePointsAndSport) {
    FitBuilder b;
    b.Define(0, kFileId, kFileIdFields).Data(0, {6, 0xFFFF, 1, 7, FitTime(kStart)});
    b.Define(1, kCourse, {{5, 16, fittest::kString}, {4, 1, fittest::kEnum}})
        .Data(1, {"Ridge loop", 2});
    b.Define(2, kRecord, kRecordFields);
    for (int i = 0; i < 3; ++i) b.Data(2, Ride(i));
    b.Define(3, kCoursePoint,
             {{1, 4, fittest::kUint32},
              {2, 4, fittest::kSint32},
              {3, 4, fittest::kSint32},
              {5, 1, fittest::kEnum},
              {6, 16, fittest::kString}});
    b.Data(3, {FitTime(kStart + 1), Semicircles(47.001), Semicircles(8.001), 1, "Summit"});
    b.Data(3, {FitTime(kStart + 2), 0x7FFFFFFF, 0x7FFFFFFF, 1, "Nowhere"});
    b.Define(4, kSession,
             {{253, 4, fittest::kUint32},
              {2, 4, fittest::kUint32},
              {5, 1, fittest::kEnum},
              {9, 4, fittest::kUint32}});
    b.Data(4, {FitTime(kStart + 2), FitTime(kStart), 1, 123456});
    const Read r = ReadBytes(b.File());
    ASSERT_EQ(r.result, kLoggerDone);
    ASSERT_EQ(r.points.size(), 3u);
    ASSERT_EQ(r.waypoints.size(), 1u);
    EXPECT_EQ(Narrow(r.waypoints[0].name.get()), "Summit");
    EXPECT_EQ(r.waypoints[0].time, kStart + 1);
    EXPECT_NEAR(r.waypoints[0].lat, 47.001, 1e-7);
    EXPECT_EQ(Narrow(r.points[0].trackName.get()), "Ridge loop");
    EXPECT_EQ(r.points[0].activity, 3);  // running
    EXPECT_EQ(r.notes.activity, 3);
    ASSERT_EQ(r.notes.sessions.size(), 1u);
    EXPECT_DOUBLE_EQ(r.notes.distance, 1234.56);
    EXPECT_EQ(r.notes.skippedPositions, 1);
    EXPECT_EQ(r.notes.device.fileType, 6);
    EXPECT_EQ(r.notes.device.manufacturer, -1);
}

TEST(FitReader, WhatIsNoFitFile) {
    for (const std::string& bytes :
         {std::string(), std::string("<?xml version=\"1.0\"?><gpx/>"),
          std::string("\x0E\x10\x00\x00\x00\x00\x00\x00.FTI\x00\x00", 14),
          std::string("\x0B\x10\x00\x00\x00\x00\x00\x00.FIT\x00\x00", 14)}) {
        const Read r = ReadBytes(bytes);
        EXPECT_EQ(r.result, kLoggerNoData);
        EXPECT_TRUE(r.points.empty());
        ASSERT_EQ(r.notes.messages.size(), 1u);
    }
    LogPointBuf_C buffer(false);
    EXPECT_EQ(FitReader_Read(u"/nonexistent/in.fit", buffer), kLoggerFileFailed);
}

// A sink that stops the reading: the file is not read, and the buffer's reader leaves nothing.
TEST(FitReader, SinkThatStops) {
    struct Stopper : GpxPointSink {
        int taken = 0;
        bool Add(LogPoint_S&&) override { return ++taken < 2; }
    } stopper;
    testsupport::TempFolder dir;
    const std::string path = dir.File("in.fit");
    testsupport::WriteBytes(path, Activity(5).File());
    EXPECT_EQ(FitReader_ReadInto(U16(path).c_str(), stopper), kLoggerFileFailed);
    EXPECT_EQ(stopper.taken, 2);
}

// --- Sessions, pauses, damage, absurd values, time order --------------------------------------

const std::vector<Field> kEventFields = {
    {253, 4, fittest::kUint32}, {0, 1, fittest::kEnum}, {1, 1, fittest::kEnum}};
// A session: its time (its end), start, sport, sub-sport, total elapsed time, total timer time
// (both scale 1000) and total distance (scale 100).
const std::vector<Field> kSessionFields = {{253, 4, fittest::kUint32}, {2, 4, fittest::kUint32},
                                           {5, 1, fittest::kEnum},     {6, 1, fittest::kEnum},
                                           {7, 4, fittest::kUint32},   {8, 4, fittest::kUint32},
                                           {9, 4, fittest::kUint32}};

// Records of the ride from first to last, each a second after the one before.
FitBuilder& Rides(FitBuilder& b, int first, int last) {
    for (int i = first; i <= last; ++i) b.Data(1, Ride(i));
    return b;
}

// The timer stops at the record `stop` and starts again at the record `start`.
FitBuilder& Pause(FitBuilder& b, int stop, int start) {
    return b.Data(3, {FitTime(kStart + stop), 0, 4}).Data(3, {FitTime(kStart + start), 0, 0});
}

// A session of the sport from the record `first` to the record `last`, its timer time 90 % of
// its elapsed time unless given (seconds).
FitBuilder& Session(FitBuilder& b, int first, int last, int sport, int timer = -1) {
    const int seconds = last - first;
    return b.Data(4, {FitTime(kStart + last), FitTime(kStart + first), sport, 0, seconds * 1000,
                      timer >= 0 ? timer * 1000 : seconds * 900, seconds * 1000});
}

// An activity with the definitions of events (local type 3) and sessions (4).
FitBuilder Multi() {
    FitBuilder b = Activity(0);
    b.Define(3, kEvent, kEventFields).Define(4, kSession, kSessionFields);
    return b;
}

// Each session of a file one track with its sport, the timer's pauses marks on the points that
// end them, never a track a pause: the same on both roads.
TEST(FitReader, TracksAreSessionsAndPausesAreMarks) {
    const struct {
        const char* name;
        std::function<std::string()> bytes;
        std::string tracks;
        std::vector<int32_t> sessionPoints;
    } cases[] = {
        {"a ride with three pauses",
         [] {
             FitBuilder b = Multi();
             b.Data(3, {FitTime(kStart), 0, 0});
             Rides(b, 0, 4);
             Pause(b, 4, 10);
             Rides(b, 10, 14);
             Pause(b, 14, 20);
             Rides(b, 20, 24);
             Pause(b, 24, 30);
             Rides(b, 30, 34);
             b.Data(3, {FitTime(kStart + 34), 0, 4});
             // The timer ran 16 of its 34 s, as its events tell.
             return Session(b, 0, 34, 2, 16).File();
         },
         "a2 20 [5 10 15]",
         {20}},
        {"the record a device writes as the timer stops stays before the pause",
         [] {
             FitBuilder b = Multi();
             Rides(b, 0, 4);
             b.Data(3, {FitTime(kStart + 5), 0, 4});
             Rides(b, 5, 5);
             b.Data(3, {FitTime(kStart + 10), 0, 0});
             Rides(b, 10, 12);
             return b.File();
         },
         "a1 9 [6]",
         {}},
        {"two sessions written after the records, a pause between them",
         [] {
             FitBuilder b = Multi();
             Rides(b, 0, 4);
             Pause(b, 4, 5);
             Rides(b, 5, 9);
             Session(b, 0, 4, 1);
             return Session(b, 5, 9, 2).File();
         },
         "a3 5 [] | a2 5 []",
         {5, 5}},
        // Each session's message follows its records: they are its own, whatever its times.
        {"two sessions among the records",
         [] {
             FitBuilder b = Multi();
             Rides(b, 0, 4);
             Session(b, 0, 4, 1);
             Rides(b, 5, 9);
             return Session(b, 7, 9, 2).File();
         },
         "a3 5 [] | a2 5 []",
         {5, 5}},
        {"a session without positions is a track of its own",
         [] {
             FitBuilder b = Multi();
             Rides(b, 0, 2);
             for (int i = 3; i <= 5; ++i)
                 b.Data(1, {FitTime(kStart + i), 0x7FFFFFFF, 0x7FFFFFFF, 2600, 120});
             Rides(b, 6, 8);
             Session(b, 0, 2, 1);
             Session(b, 3, 5, 5);
             return Session(b, 6, 8, 2).File();
         },
         "a3 3 [] | a7 3 [] | a2 3 []",
         {3, 3, 3}},
        {"chained files, each with its own sessions",
         [] {
             FitBuilder first = Multi(), second = Multi();
             Rides(first, 0, 3);
             Session(first, 0, 3, 11);
             Rides(second, 10, 13);
             Session(second, 10, 11, 2);
             Session(second, 12, 13, 1);
             return first.File() + second.File();
         },
         "a4 4 [] | a2 2 [] | a3 2 []",
         {4, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = c.bytes();
        for (const Road road : {Road::kBuffer, Road::kAsRead}) {
            SCOPED_TRACE(road == Road::kBuffer ? "into a buffer" : "as read");
            const Read r = ReadBytes(bytes, road);
            ASSERT_EQ(r.result, kLoggerDone);
            EXPECT_EQ(Tracks(r), c.tracks);
            std::vector<int32_t> sessionPoints;
            for (const FitSession& s : r.notes.sessions) sessionPoints.push_back(s.trackPoints);
            EXPECT_EQ(sessionPoints, c.sessionPoints);
            EXPECT_TRUE(r.notes.messages.size() == 0 || r.notes.recordsWithoutPosition > 0);
        }
    }
}

// The timer's pauses from its stop to its start again, as its events give them, and the marks
// of the records whose step from the record before falls in one: one within the stop, the first
// after the start where the step to it holds the pause.
TEST(FitReader, TheTimersPausesAreItsStopsToItsStarts) {
    const struct {
        const char* name;
        std::function<std::string()> bytes;
        std::string tracks;
        std::vector<std::pair<int, int>> pauses;  // seconds after kStart
    } cases[] = {
        {"a record within the stop, just before the start",
         [] {
             FitBuilder b = Multi();
             Rides(b, 0, 4);
             b.Data(3, {FitTime(kStart + 5), 0, 4});
             Rides(b, 33, 33);
             b.Data(3, {FitTime(kStart + 34), 0, 0});
             return Rides(b, 34, 36).File();
         },
         "a1 9 [5 6]",
         {{5, 34}}},
        {"a record at the start written before the start's event",
         [] {
             FitBuilder b = Multi();
             Rides(b, 0, 4);
             b.Data(3, {FitTime(kStart + 5), 0, 1});
             Rides(b, 9, 10);
             b.Data(3, {FitTime(kStart + 10), 0, 0});
             return Rides(b, 11, 12).File();
         },
         "a1 9 [5 6]",
         {{5, 10}}},
        // Records after a stop mean the timer runs again, where no session says how long it stood.
        {"a stop never followed by a start stands until the next record",
         [] {
             FitBuilder b = Multi();
             Rides(b, 0, 4);
             b.Data(3, {FitTime(kStart + 4), 0, 4});
             return Rides(b, 5, 7).File();
         },
         "a1 8 [5]",
         {{4, 5}}},
        {"two stops before one start make one pause",
         [] {
             FitBuilder b = Multi();
             Rides(b, 0, 4);
             b.Data(3, {FitTime(kStart + 4), 0, 1});
             b.Data(3, {FitTime(kStart + 6), 0, 4});
             b.Data(3, {FitTime(kStart + 9), 0, 0});
             return Rides(b, 9, 10).File();
         },
         "a1 7 [5]",
         {{4, 9}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Read r = ReadBytes(c.bytes());
        ASSERT_EQ(r.result, kLoggerDone);
        EXPECT_EQ(Tracks(r), c.tracks);
        std::vector<std::pair<int, int>> pauses;
        for (const FitTimerPause& p : r.notes.timerPauses)
            pauses.emplace_back(static_cast<int>(p.stop - kStart),
                                static_cast<int>(p.start - kStart));
        EXPECT_EQ(pauses, c.pauses);
    }
}

// The thresholds the device counted its zones against: the zones' maximum heart rate before the
// profile's default, each the first the file gives, none for a field marked invalid.
TEST(FitReader, TheDevicesThresholdsAreInTheNotes) {
    constexpr uint16_t kUserProfile = 3, kZonesTarget = 7;
    const std::vector<Field> zones = {
        {1, 1, fittest::kUint8}, {2, 1, fittest::kUint8}, {3, 2, fittest::kUint16}};
    const std::vector<Field> profile = {{8, 1, fittest::kUint8}, {11, 1, fittest::kUint8}};
    const struct {
        const char* name;
        std::function<void(FitBuilder&)> write;
        double power, heartRate, maxHeartRate, restingHeartRate;
    } cases[] = {
        {"none", [](FitBuilder&) {}, -1, -1, -1, -1},
        {"the zones",
         [&](FitBuilder& b) {
             b.Define(5, kZonesTarget, zones).Data(5, {180, 0xFF, 233});
         },
         233, -1, 180, -1},
        {"the profile first, then the zones and the zones again",
         [&](FitBuilder& b) {
             b.Define(5, kUserProfile, profile).Data(5, {47, 195});
             b.Define(6, kZonesTarget, zones).Data(6, {189, 162, 402});
             b.Data(6, {170, 150, 300});
         },
         402, 162, 189, 47},
        {"the profile alone",
         [&](FitBuilder& b) {
             b.Define(5, kUserProfile, profile).Data(5, {60, 205});
         },
         -1, -1, 205, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FitBuilder b = Activity(3);
        c.write(b);
        const Read r = ReadBytes(b.File());
        ASSERT_EQ(r.result, kLoggerDone);
        EXPECT_EQ(r.notes.thresholds.power, c.power);
        EXPECT_EQ(r.notes.thresholds.heartRate, c.heartRate);
        EXPECT_EQ(r.notes.thresholds.maxHeartRate, c.maxHeartRate);
        EXPECT_EQ(r.notes.thresholds.restingHeartRate, c.restingHeartRate);
    }
}

// What the notes keep of sessions and laps, their times taken from the file's clock.
TEST(FitReader, SessionsAndLapsInTheNotes) {
    FitBuilder b = Multi();
    Rides(b, 0, 9);
    b.Define(5, kLap,
             {{253, 4, fittest::kUint32},
              {2, 4, fittest::kUint32},
              {5, 4, fittest::kSint32},
              {6, 4, fittest::kSint32},
              {7, 4, fittest::kUint32},
              {8, 4, fittest::kUint32},
              {9, 4, fittest::kUint32},
              {25, 1, fittest::kEnum},
              {39, 1, fittest::kEnum}});
    b.Data(5, {FitTime(kStart + 9), FitTime(kStart), Semicircles(47.009), Semicircles(8.009), 9500,
               9000, 123456, 2, 7});
    b.Data(4, {FitTime(kStart + 9), FitTime(kStart), 2, 7, 9500, 9000, 123456});
    const Read r = ReadBytes(b.File());
    ASSERT_EQ(r.notes.sessions.size(), 1u);
    ASSERT_EQ(r.notes.laps.size(), 1u);
    for (const FitStretch* s : {static_cast<const FitStretch*>(&r.notes.sessions[0]),
                                static_cast<const FitStretch*>(&r.notes.laps[0])}) {
        EXPECT_EQ(s->start, kStart);
        EXPECT_EQ(s->end, kStart + 9);
        EXPECT_EQ(s->sport, 2);
        EXPECT_EQ(s->subSport, 7);
        EXPECT_DOUBLE_EQ(s->totals.elapsedTime, 9.5);
        EXPECT_DOUBLE_EQ(s->totals.timerTime, 9);
        EXPECT_DOUBLE_EQ(s->totals.distance, 1234.56);
        EXPECT_EQ(s->fitFile, 0);
    }
    EXPECT_TRUE(r.notes.laps[0].hasEndPosition);
    EXPECT_NEAR(r.notes.laps[0].endLat, 47.009, 1e-7);
    EXPECT_EQ(r.notes.sessions[0].trackPoints, 10);
}

// The words after "in.fit " of each message.
std::vector<std::string> Said(const FitReadNotes& notes) {
    std::vector<std::string> out;
    for (const std::u16string& m : notes.messages) {
        const std::string line = Narrow(m.c_str());
        const size_t at = line.find("in.fit ");
        out.push_back(at == std::string::npos ? line : line.substr(at + 7));
    }
    return out;
}

// Each lap and session ends at its start plus the elapsed time its device counted, whatever its
// message's own time says (devices write a lap's end at its start, or a session's long after the
// timer stopped); a lap without a start begins where the one before it ended, one without an
// elapsed time ends at its message's time, else where the next begins; none runs past the next
// one's start, or the activity's end: its last record, or the timer's stop where that came later.
TEST(FitReader, EachLapEndsAtItsStartPlusItsElapsedTime) {
    constexpr uint32_t kNone = 0xFFFFFFFF;
    struct Lap {
        int64_t written, start;  // seconds after the first record
        uint32_t elapsed;        // thousandths
    };
    const struct {
        const char* name;
        std::vector<Lap> laps;
        int stopAt;  // the timer's last stop, at the record; -1 for none
        std::vector<std::pair<int64_t, int64_t>> placed;
    } cases[] = {
        {"ends written at their starts", {{0, 0, 4000}, {5, 5, 4600}}, -1, {{0, 4}, {5, 10}}},
        {"a lap without a start", {{4, 0, 4000}, {9, kNone, 5000}}, -1, {{0, 4}, {4, 9}}},
        {"an elapsed time counted from before the start",
         {{0, 0, 4000}, {9, 3, 6000}},
         -1,
         {{0, 3}, {3, 9}}},
        {"laps without an elapsed time", {{0, 0, kNone}, {9, 6, kNone}}, -1, {{0, 6}, {6, 9}}},
        {"a lap written long after the timer stopped", {{1200, 0, 1200000}}, 14, {{0, 14}}},
        {"a lap beyond the last record", {{30, 0, 30000}}, -1, {{0, 12}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FitBuilder b = Multi();
        Rides(b, 0, 12);
        if (c.stopAt >= 0) b.Data(3, {FitTime(kStart + c.stopAt), 0, 4});
        b.Define(5, kLap,
                 {{253, 4, fittest::kUint32}, {2, 4, fittest::kUint32}, {7, 4, fittest::kUint32}});
        for (const Lap& lap : c.laps)
            b.Data(5, {FitTime(kStart + lap.written),
                       lap.start == kNone ? kNone : FitTime(kStart + lap.start), lap.elapsed});
        // The session as long as its laps, its message written twenty minutes after it.
        const int64_t end = c.placed.back().second;
        b.Data(4, {FitTime(kStart + end + 1200), FitTime(kStart), 2, 0, end * 1000, 0, 0});
        const Read r = ReadBytes(b.File());
        std::vector<std::pair<int64_t, int64_t>> placed;
        for (const FitLap& lap : r.notes.laps)
            placed.emplace_back(std::llround(lap.start) - kStart, std::llround(lap.end) - kStart);
        EXPECT_EQ(placed, c.placed);
        ASSERT_EQ(r.notes.sessions.size(), 1u);
        EXPECT_EQ(std::llround(r.notes.sessions[0].end) - kStart, c.placed.back().second);
    }
}

// A pool swim whose records hold no time (one a length, its distance and speed only): each
// record lies at the end of its length, rests included, and is kept; one that no length places
// has neither a time nor a position and is left out, and the notes say so and why.
TEST(FitReader, APoolSwimsRecordsWithoutTimesLieAtTheEndsOfTheirLengths) {
    FitBuilder b = Activity(0);
    b.Define(2, kRecord, {{5, 4, fittest::kUint32}, {6, 2, fittest::kUint16}});
    b.Data(2, {2500, 907}).Data(2, {2500, 0xFFFF}).Data(2, {5000, 955});
    b.Define(3, 101, {{2, 4, fittest::kUint32}, {3, 4, fittest::kUint32}, {12, 1, fittest::kEnum}});
    b.Data(3, {FitTime(kStart), 27562, 1}).Data(3, {FitTime(kStart + 30), 0, 0});
    const Read r = ReadBytes(b.File());
    ASSERT_EQ(r.result, kLoggerDone);
    ASSERT_EQ(r.points.size(), 2u);
    EXPECT_EQ(r.points[0].time, kStart + 27);
    EXPECT_EQ(r.points[0].milliseconds, 562);
    EXPECT_DOUBLE_EQ(r.points[0].distance, 25);
    EXPECT_EQ(r.points[1].time, kStart + 30);
    EXPECT_FALSE(r.points[1].HasPosition());
    EXPECT_EQ(r.notes.recordsPlacedByLengths, 2);
    EXPECT_EQ(r.notes.recordsUnplaced, 1);
    EXPECT_EQ(Said(r.notes),
              (std::vector<std::string>{
                  "has 2 records without a time, as pool swims write them; each was placed at "
                  "the end of its pool length.",
                  "has 1 record with neither a time nor a position, which no pool length of the "
                  "file places; it was left out."}));
}

// A chest strap's heart rates stored apart (`hr` messages, as swims keep them) fill the records,
// each the rounded mean of the strap's readings after the record before and up to it, as the
// format maker's decoder merges them (which gives none to the records after the last reading that
// follows a record); the strap's wins over a record's own heart rate, as the device counts its
// figures by the strap's.
TEST(FitReader, AStrapsHeartRatesFillTheRecords) {
    FitBuilder b = Activity(0);
    b.Define(2, kRecord,
             {{253, 4, fittest::kUint32},
              {0, 4, fittest::kSint32},
              {1, 4, fittest::kSint32},
              {3, 1, fittest::kUint8}});
    for (int i = 0; i < 5; ++i)
        b.Data(2, {FitTime(kStart + i), Semicircles(47 + i * 0.001), Semicircles(8),
                   i == 2 ? 150 : 0xFF});
    // The anchor: the strap counted 5000 s a second before the first record; 100 bpm then.
    b.Define(3, 132,
             {{253, 4, fittest::kUint32}, {9, 4, fittest::kUint32}, {6, 1, fittest::kUint8}});
    b.Data(3, {FitTime(kStart - 1), 5000 * 1024, 100});
    // Eight readings half a second apart, 110 to 117 bpm, their counts in 12-bit steps.
    b.Define(4, 132, {{10, 12, fittest::kByte}, {6, 8, fittest::kUint8}});
    std::string steps(12, '\0');
    for (int k = 0; k < 8; ++k) {
        const int step = (512 * (k + 1)) & 0xFFF;
        for (int bit = 0; bit < 12; ++bit)
            if (step >> bit & 1)
                steps[static_cast<size_t>((12 * k + bit) / 8)] |=
                    static_cast<char>(1 << ((12 * k + bit) % 8));
    }
    std::string bpm;
    for (int k = 0; k < 8; ++k) bpm += static_cast<char>(110 + k);
    b.Raw("\x04" + steps + bpm);
    const Read r = ReadBytes(b.File());
    ASSERT_EQ(r.points.size(), 5u);
    std::vector<float> rates;
    for (const LogPoint_S& p : r.points)
        rates.push_back(p.readings & LogPoint_S::kHeartRateRead ? p.heartRate : -1);
    EXPECT_EQ(rates, (std::vector<float>{108, 112, 114, -1, -1}));
    EXPECT_EQ(r.notes.strapHeartRates, 3);
}

// Every kind of damage keeps each record completed before it, each chained file on its own,
// and says where it is and what was kept; on both roads alike.
TEST(FitReader, DamageKeepsWhatCameBefore) {
    // The file of Activity(n): a header of 14 bytes, the file_id's definition and message (35
    // bytes), the record's definition (39 bytes), records of 27 bytes, the CRC.
    const auto recordAt = [](int i) { return 14 + 35 + 39 + 27 * i; };
    const std::string whole = Activity(300).File();
    const auto breakCrc = [](std::string s) {
        s.back() = static_cast<char>(s.back() ^ 0x55);
        return s;
    };
    std::string noSize = Activity(3).File();
    for (int i = 4; i < 8; ++i) noSize[size_t(i)] = 0;
    const uint16_t headerCrc = fittest::Crc16(noSize.substr(0, 12));
    noSize[12] = static_cast<char>(headerCrc);
    noSize[13] = static_cast<char>(headerCrc >> 8);
    const struct {
        const char* name;
        std::string bytes;
        size_t points;
        int tracks;
        int64_t damagedAt;
        std::vector<std::string> said;
    } cases[] = {
        {"a file cut in its last record",
         whole.substr(0, whole.size() - 12),
         299,
         1,
         recordAt(299),
         {"ends in a damaged message at byte " + std::to_string(recordAt(299)) +
          ", the file ending at byte " + std::to_string(whole.size() - 12) +
          ": the 299 records before it were kept."}},
        {"three bad bytes after 300 records, the CRC made over them",
         Activity(300).Raw("\x05\xA0\x5A").File(),
         300,
         1,
         recordAt(300),
         {"has a damaged message at byte " + std::to_string(recordAt(300)) +
          " (of local type 5, which no definition gave): the 300 records before it were kept; "
          "the 3 bytes from it to the end of its FIT file were left out."}},
        {"three bad bytes after 300 records, the CRC failing",
         breakCrc(Activity(300).Raw("\x05\xA0\x5A").File()),
         300,
         1,
         recordAt(300),
         {"has a damaged message at byte " + std::to_string(recordAt(300)) +
          " (of local type 5, which no definition gave): the 300 records before it were kept; "
          "the 3 bytes from it to the end of its FIT file were left out."}},
        {"a CRC that does not match",
         breakCrc(whole),
         300,
         1,
         0,
         {"has a CRC that does not match its content (its FIT file from byte 0): it was "
          "damaged; the 300 records it holds were kept."}},
        {"two chained files, the second damaged",
         whole + Activity(5).Raw("\x05").File(),
         305,
         2,
         int64_t(whole.size()) + recordAt(5),
         {"has a damaged message at byte " + std::to_string(whole.size() + recordAt(5)) +
          " of its FIT file from byte " + std::to_string(whole.size()) +
          " (of local type 5, which no definition gave): the 5 records before it were kept; the "
          "1 byte from it to the end of its FIT file was left out."}},
        {"a damaged message whose FIT file is cut short",
         Activity(300).Raw("\x05" + std::string(40, 'x')).File().substr(0, recordAt(300) + 10),
         300,
         1,
         recordAt(300),
         {"has a damaged message at byte " + std::to_string(recordAt(300)) +
          " (of local type 5, which no definition gave): the 300 records before it were kept; "
          "the 10 bytes from it to the end of the file were left out."}},
        // As a device leaves a file it did not finish: the size of the messages still 0.
        {"a header that gives no size", noSize, 3, 1, int64_t(noSize.size()) - 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Read buffered = ReadBytes(c.bytes, Road::kBuffer);
        const Read asRead = ReadBytes(c.bytes, Road::kAsRead);
        for (const Read* r : {&buffered, &asRead}) {
            EXPECT_EQ(r->result, kLoggerDone);
            EXPECT_EQ(r->points.size(), c.points);
            EXPECT_EQ(r->tracks, c.tracks);
            EXPECT_TRUE(r->notes.damaged);
            EXPECT_EQ(r->notes.damagedAtByte, c.damagedAt);
            if (!c.said.empty()) {
                EXPECT_EQ(Said(r->notes), c.said);
            }
        }
        EXPECT_EQ(Said(buffered.notes), Said(asRead.notes));
    }
    const Read noSizeRead = ReadBytes(noSize);
    ASSERT_FALSE(noSizeRead.notes.messages.empty());
    EXPECT_EQ(Said(noSizeRead.notes)[0],
              "has a header that gives no size of its messages, as while its device still wrote "
              "it: its messages were read to the end of the file.");
}

// Records of the device's own clock (seconds since it was switched on) take the offset of the
// file's timestamp correlation, wherever it lies; without one they have no time.
TEST(FitReader, DeviceClockTakesTheTimestampCorrelation) {
    constexpr int64_t kCorrelated = 1498617253;  // 2017-06-28T02:34:13Z, system time 69
    const auto file = [](int where) {
        FitBuilder b;
        b.Define(0, kFileId, kFileIdFields).Data(0, {4, 1, 1, 7, 60});
        b.Define(2, kTimestampCorrelation, {{253, 4, fittest::kUint32}, {1, 4, fittest::kUint32}});
        if (where == 0) b.Data(2, {FitTime(kCorrelated), 69});
        b.Define(1, kRecord, kRecordFields);
        for (int i = 0; i < 4; ++i) {
            std::vector<fittest::Value> v = Ride(i);
            v[0] = 67 + i;
            b.Data(1, v);
        }
        if (where == 1) b.Data(2, {FitTime(kCorrelated), 69});
        return b.File();
    };
    for (const int where : {0, 1}) {
        SCOPED_TRACE(where == 0 ? "correlation first" : "correlation last");
        const Read r = ReadBytes(file(where), Road::kAsRead);
        std::vector<int64_t> times;
        for (const LogPoint_S& p : r.points) times.push_back(p.time - kCorrelated);
        EXPECT_EQ(times, (std::vector<int64_t>{-2, -1, 0, 1}));
        EXPECT_EQ(r.notes.correlatedTimes, 4);
        EXPECT_EQ(r.notes.skippedTimes, 0);
    }
    const Read none = ReadBytes(file(2));
    EXPECT_TRUE(none.points.empty());
    EXPECT_EQ(none.notes.skippedTimes, 4);
}

uint32_t Swapped(uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}

// Values no device records are no values, counted and said; a file of mostly such values is
// said to be damaged.
TEST(FitReader, AbsurdValues) {
    const struct {
        const char* name;
        std::function<std::string()> bytes;
        std::vector<int64_t> times;
        // Heights of the points, kGeoNoValue as -5000; empty where not looked at.
        std::vector<float> heights;
        std::vector<int32_t> counts;  // skippedTimes, absurdHeights, absurdSpeeds,
                                      // jumpsLeftOut, jumpsKept
        bool mostlyAbsurd;
        std::vector<std::string> said;
    } cases[] = {
        {"a record of 2085 before a damaged message",
         [] {
             FitBuilder b = Activity(3);
             std::vector<fittest::Value> late = Ride(3);
             late[0] = FitTime(3634243200);  // 2085-03-01
             return b.Data(1, late).Raw("\x0B").File();
         },
         {0, 1, 2},
         {},
         {1, 0, 0, 0, 0},
         false,
         {"has a damaged message at byte 196 (of local type 11, which no definition gave): 3 of "
          "the 4 records before it were kept; the 1 byte from it to the end of its FIT file was "
          "left out.",
          "has 1 record whose time is none: no calendar time, or more than a year off the "
          "records around it or the time the file was made; it was left out."}},
        {"a file made years before its records",
         [] {
             FitBuilder b;
             b.Define(0, kFileId, kFileIdFields)
                 .Data(0, {4, 1, 1, 7, FitTime(kStart - 5LL * 365 * 86400)});
             b.Define(1, kRecord, kRecordFields);
             return Rides(b, 0, 3).File();
         },
         {0, 1, 2, 3},
         {},
         {0, 0, 0, 0, 0},
         false,
         {}},
        {"heights at and beyond what devices record",
         [] {
             FitBuilder b = Activity(0);
             b.Define(2, kRecord,
                      {{253, 4, fittest::kUint32},
                       {0, 4, fittest::kSint32},
                       {1, 4, fittest::kSint32},
                       {78, 4, fittest::kUint32}});
             const uint32_t raws[] = {0, 102500, 102505, 4600};
             for (int i = 0; i < 4; ++i)
                 b.Data(2, {FitTime(kStart + i), Semicircles(47), Semicircles(8), raws[i]});
             return b.File();
         },
         {0, 1, 2, 3},
         {-500, 20000, -5000, 420},
         {0, 1, 0, 0, 0},
         false,
         {"has 1 height below -500 m or above 20,000 m, which is no height; it was left out."}},
        // A definition flagged big-endian over heights written little-endian.
        {"heights of the wrong byte order",
         [] {
             FitBuilder b;
             b.Define(0, kFileId, kFileIdFields).Data(0, {4, 1, 1, 7, FitTime(kStart)});
             b.Define(1, kRecord,
                      {{253, 4, fittest::kUint32},
                       {0, 4, fittest::kSint32},
                       {1, 4, fittest::kSint32},
                       {78, 4, fittest::kUint32}},
                      true);
             for (int i = 0; i < 4; ++i)
                 b.Data(1, {FitTime(kStart + i), Semicircles(47 + i * 0.001), Semicircles(8),
                            Swapped((420 + 500) * 5 + i)});
             return b.File();
         },
         {0, 1, 2, 3},
         {-5000, -5000, -5000, -5000},
         {0, 4, 0, 0, 0},
         true,
         {"is damaged: 4 of the 4 records (from byte 67 to byte 118) hold times, positions, "
          "heights or speeds that no device records.",
          "has 4 heights below -500 m or above 20,000 m, which are no heights; they were left "
          "out."}},
        {"records each holding several values no device records, counted once each",
         [] {
             FitBuilder b = Activity(0);
             b.Define(2, kRecord,
                      {{253, 4, fittest::kUint32},
                       {0, 4, fittest::kSint32},
                       {1, 4, fittest::kSint32},
                       {78, 4, fittest::kUint32},
                       {73, 4, fittest::kUint32}});
             for (int i = 0; i < 3; ++i)
                 b.Data(2, {FitTime(kStart + i), Semicircles(47 + i * 0.001), Semicircles(8),
                            102505, 500000});
             return b.File();
         },
         {0, 1, 2},
         {-5000, -5000, -5000},
         {0, 3, 3, 0, 0},
         true,
         {"is damaged: 3 of the 3 records (from byte 109 to byte 151) hold times, positions, "
          "heights or speeds that no device records.",
          "has 3 heights below -500 m or above 20,000 m, which are no heights; they were left "
          "out.",
          "has 3 speeds above 1,500 km/h, which no vehicle makes; they were left out."}},
        {"a track of years, each step of it under one",
         [] {
             FitBuilder b = Activity(0);
             for (int i = 0; i < 4; ++i) {
                 std::vector<fittest::Value> v = Ride(i);
                 v[0] = FitTime(kStart + i * 300LL * 86400);
                 b.Data(1, v);
             }
             return b.File();
         },
         {0, 300LL * 86400, 600LL * 86400, 900LL * 86400},
         {},
         {0, 0, 0, 0, 0},
         true,
         {"is damaged: its 4 records kept span 900 days, from 2010-07-04 to 2012-12-20, longer "
          "than any activity lasts."}},
        // What its session does not explain is left out, and the file is damaged all the same.
        {"a track of days whose session lasted seconds",
         [] {
             FitBuilder b = Multi();
             for (int i = 0; i < 4; ++i) {
                 std::vector<fittest::Value> v = Ride(i);
                 v[0] = FitTime(kStart + i * 86400LL);
                 b.Data(1, v);
             }
             return Session(b, 0, 3, 2).File();
         },
         {0},
         {},
         {0, 0, 0, 0, 0},
         false,
         {"has 3 records far off its sessions and its other records, more than an hour outside "
          "them, which nothing of the file explains; they were left out."}},
        {"a speed no vehicle makes",
         [] {
             FitBuilder b = Activity(2);
             b.Define(2, kRecord,
                      {{253, 4, fittest::kUint32},
                       {0, 4, fittest::kSint32},
                       {1, 4, fittest::kSint32},
                       {73, 4, fittest::kUint32}});
             b.Data(2, {FitTime(kStart + 2), Semicircles(47.002), Semicircles(8.002),
                        500000});  // enhanced speed, 500 m/s
             return Rides(b, 3, 4).File();
         },
         {0, 1, 2, 3, 4},
         {},
         {0, 0, 1, 0, 0},
         false,
         {"has 1 speed above 1,500 km/h, which no vehicle makes; it was left out."}},
        {"a wrong fix far off the records around it",
         [] {
             FitBuilder b = Activity(3);
             std::vector<fittest::Value> off = Ride(3);
             off[1] = Semicircles(48.003);
             return Rides(b.Data(1, off), 4, 5).File();
         },
         {0, 1, 2, 4, 5},
         {},
         {0, 0, 0, 1, 0},
         false,
         {"has 1 record far off the records around it, a jump no vehicle makes; it was left "
          "out."}},
        {"a jump the records after it follow",
         [] {
             FitBuilder b = Activity(3);
             for (int i = 3; i < 6; ++i) {
                 std::vector<fittest::Value> off = Ride(i);
                 off[1] = Semicircles(48 + i * 0.001);
                 b.Data(1, off);
             }
             return b.File();
         },
         {0, 1, 2, 3, 4, 5},
         {},
         {0, 0, 0, 0, 1},
         true,
         {"is damaged: its 6 records kept cover 112 km in 0 min 5 s, faster than any vehicle.",
          "has 1 jump of position no vehicle makes that the records after it follow; it was "
          "kept as recorded."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Read r = ReadBytes(c.bytes());
        EXPECT_EQ(r.result, kLoggerDone);
        EXPECT_EQ(Times(r), c.times);
        if (!c.heights.empty()) {
            std::vector<float> heights;
            for (const LogPoint_S& p : r.points) heights.push_back(p.elevation);
            EXPECT_EQ(heights, c.heights);
        }
        const FitReadNotes& n = r.notes;
        EXPECT_EQ(std::vector<int32_t>({n.skippedTimes, n.absurdHeights, n.absurdSpeeds,
                                        n.jumpsLeftOut, n.jumpsKept}),
                  c.counts);
        EXPECT_EQ(n.mostlyAbsurd, c.mostlyAbsurd);
        EXPECT_EQ(Said(n), c.said);
    }
}

// No track runs backwards: a record whose time goes back is left out, unless the device's clock
// was set back and the records after it follow: then they are a new segment of the same track.
TEST(FitReader, TimeNeverGoesBack) {
    const auto ride = [](const std::vector<int>& seconds) {
        FitBuilder b = Activity(0);
        for (const int s : seconds) {
            std::vector<fittest::Value> v = Ride(0);
            v[0] = FitTime(kStart + s);
            b.Data(1, v);
        }
        return b.File();
    };
    std::vector<int> setBack = {0, 1, 2, 3, 4};
    std::vector<int64_t> setBackTimes(setBack.begin(), setBack.end());
    for (int i = 0; i < 12; ++i) {
        setBack.push_back(i - 3600);
        setBackTimes.push_back(i - 3600);
    }
    const struct {
        const char* name;
        std::vector<int> seconds;
        std::vector<int64_t> times;
        std::string tracks;
        std::vector<int32_t> counts;  // skippedTimes, backInTime, clockSetBack
        size_t said;
    } cases[] = {
        {"a record a second back", {0, 1, 2, 1, 3, 4}, {0, 1, 2, 3, 4}, "a1 5 []", {0, 1, 0}, 1},
        {"a second back twice", {0, 1, 2, 1, 2, 1, 3}, {0, 1, 2, 2, 3}, "a1 5 []", {0, 2, 0}, 1},
        {"records back that return",
         {0, 1, 2, -100, -99, -98, 3, 4},
         {0, 1, 2, 3, 4},
         "a1 5 []",
         {0, 3, 0},
         1},
        {"the clock set back an hour", setBack, setBackTimes, "a1 17 [5]", {0, 0, 1}, 1},
        {"more than a year back is no time",
         {0, 1, -400 * 86400, 2},
         {0, 1, 2},
         "a1 3 []",
         {1, 0, 0},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Road road : {Road::kBuffer, Road::kAsRead}) {
            const Read r = ReadBytes(ride(c.seconds), road);
            EXPECT_EQ(Times(r), c.times);
            EXPECT_EQ(Tracks(r), c.tracks);
            EXPECT_EQ(std::vector<int32_t>(
                          {r.notes.skippedTimes, r.notes.backInTime, r.notes.clockSetBack}),
                      c.counts);
            EXPECT_EQ(r.notes.messages.size(), c.said);
        }
    }
}

// The first record decides nothing alone: one of another year before a run of records is the
// one left out, never the run; the time the file was made, where its records agree, leaves out
// a record years before it as one years after it.
TEST(FitReader, ALoneFirstRecordOfAnotherYearIsLeftOut) {
    constexpr int64_t k2017 = 1498867200;  // 2017-07-01T00:00:00Z
    constexpr int64_t k2085 = 3634243200;  // 2085-03-01
    constexpr int64_t k2005 = 1120176000;  // 2005-07-01
    constexpr int64_t kFiveYears = 5LL * 365 * 86400;
    // count records a second apart from first.
    const auto run = [](int64_t first, int count) {
        std::vector<int64_t> times;
        for (int i = 0; i < count; ++i) times.push_back(first + i);
        return times;
    };
    const auto join = [](std::vector<int64_t> a, const std::vector<int64_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // A file made at created (none for 0) of records at the times.
    const auto file = [](int64_t created, const std::vector<int64_t>& times) {
        FitBuilder b;
        if (created != 0) {
            b.Define(0, kFileId, kFileIdFields).Data(0, {4, 1, 1, 7, FitTime(created)});
        } else {
            b.Define(0, kFileId, {{0, 1, fittest::kEnum}}).Data(0, {4});
        }
        b.Define(1, kRecord, kRecordFields);
        // All at one place: what is left out is left out for its time alone.
        for (const int64_t time : times) {
            std::vector<fittest::Value> v = Ride(0);
            v[0] = FitTime(time);
            b.Data(1, v);
        }
        return b.File();
    };
    const struct {
        const char* name;
        int64_t created;
        std::vector<int64_t> times;
        std::vector<int64_t> kept;
    } cases[] = {
        {"no creation time: a record of 2085, then 50 of 2017", 0,
         join({k2085}, run(k2017 + 1, 50)), run(k2017 + 1, 50)},
        {"no creation time: a record of 2085, then 4 of 2017 to the end", 0,
         join({k2085}, run(k2017 + 1, 4)), run(k2017 + 1, 4)},
        {"no creation time: 3 records of 2085 amid 2017", 0,
         join(join(run(k2017, 3), run(k2085, 3)), run(k2017 + 3, 3)),
         join(run(k2017, 3), run(k2017 + 3, 3))},
        {"made in 2017: a record of 2005 first", k2017, join({k2005}, run(k2017 + 1, 50)),
         run(k2017 + 1, 50)},
        {"made five years after its records: they are its records all the same", k2017 + kFiveYears,
         run(k2017, 10), run(k2017, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Road road : {Road::kBuffer, Road::kAsRead}) {
            const Read r = ReadBytes(file(c.created, c.times), road);
            ASSERT_EQ(r.result, kLoggerDone);
            std::vector<int64_t> kept;
            for (const LogPoint_S& p : r.points) kept.push_back(p.time);
            EXPECT_EQ(kept, c.kept);
            const int32_t left = static_cast<int32_t>(c.times.size() - c.kept.size());
            EXPECT_EQ(r.notes.skippedTimes, left);
            EXPECT_EQ(r.tracks, 1);
            EXPECT_EQ(Said(r.notes).size(), left > 0 ? 1u : 0u);
        }
    }
    // Sessions written after the records go by the records' times: a lone first record of 2085
    // takes none of the records after it into the last session.
    FitBuilder b;
    b.Define(0, kFileId, {{0, 1, fittest::kEnum}}).Data(0, {4});
    b.Define(1, kRecord, kRecordFields).Define(4, kSession, kSessionFields);
    std::vector<fittest::Value> late = Ride(0);
    late[0] = FitTime(k2085);
    b.Data(1, late);
    for (int i = 0; i < 10; ++i) {
        std::vector<fittest::Value> v = Ride(i);
        v[0] = FitTime(k2017 + i);
        b.Data(1, v);
    }
    b.Data(4, {FitTime(k2017 + 4), FitTime(k2017), 1, 0, 4000, 4000, 400});
    b.Data(4, {FitTime(k2017 + 9), FitTime(k2017 + 5), 2, 0, 4000, 4000, 400});
    for (const Road road : {Road::kBuffer, Road::kAsRead}) {
        const Read r = ReadBytes(b.File(), road);
        EXPECT_EQ(Tracks(r), "a3 5 [] | a2 5 []");
        EXPECT_EQ(r.notes.skippedTimes, 1);
    }
}

// A wrong fix right after a pause is judged against the records after it as any other: left out
// where they lie near those before the pause (its pause mark going on to the next record), kept
// as a jump where they follow it.
TEST(FitReader, AWrongFixAfterAPauseIsJudgedByTheRecordsAfterIt) {
    const auto ride = [](bool followed) {
        FitBuilder b = Multi();
        Rides(b, 0, 4);
        Pause(b, 4, 10);
        for (int i = 10; i <= 13; ++i) {
            std::vector<fittest::Value> v = Ride(i);
            if (i == 10 || followed) v[1] = Semicircles(48 + i * 0.001);
            b.Data(1, v);
        }
        return b.File();
    };
    for (const Road road : {Road::kBuffer, Road::kAsRead}) {
        SCOPED_TRACE(road == Road::kBuffer ? "into a buffer" : "as read");
        const Read off = ReadBytes(ride(false), road);
        EXPECT_EQ(Times(off), (std::vector<int64_t>{0, 1, 2, 3, 4, 11, 12, 13}));
        EXPECT_EQ(Tracks(off), "a1 8 [5]");
        EXPECT_EQ(off.notes.jumpsLeftOut, 1);
        EXPECT_EQ(off.notes.jumpsKept, 0);
        const Read followed = ReadBytes(ride(true), road);
        EXPECT_EQ(Times(followed), (std::vector<int64_t>{0, 1, 2, 3, 4, 10, 11, 12, 13}));
        EXPECT_EQ(Tracks(followed), "a1 9 [5]");
        EXPECT_EQ(followed.notes.jumpsLeftOut, 0);
        EXPECT_EQ(followed.notes.jumpsKept, 1);
    }
}

// A heart rate, cadence, power, distance or temperature of 0 is a reading; the mark of no value
// is none, and so is a heart rate of 255, whatever its field's type.
TEST(FitReader, ReadingsOfZeroAreReadings) {
    FitBuilder b = Activity(0);
    std::vector<fittest::Value> zeros = Ride(0), none = Ride(1), heart = Ride(2);
    zeros[4] = 0;
    zeros[5] = 0;
    zeros[8] = 0;
    zeros[9] = 0;
    none[4] = 0xFF;
    none[5] = 0xFF;
    none[6] = 0xFFFFFFFFu;
    none[8] = 0xFFFF;
    none[9] = 0x7F;
    heart[5] = 0xFF;
    heart[8] = 0xFFFF;
    const Read r = ReadBytes(b.Data(1, zeros).Data(1, none).Data(1, heart).File());
    ASSERT_EQ(r.points.size(), 3u);
    constexpr uint8_t kAll = LogPoint_S::kHeartRateRead | LogPoint_S::kCadenceRead |
                             LogPoint_S::kPowerRead | LogPoint_S::kDistanceRead |
                             LogPoint_S::kTemperatureRead;
    EXPECT_EQ(r.points[0].readings, kAll);
    EXPECT_EQ(r.points[0].heartRate, 0);
    EXPECT_EQ(r.points[0].power, 0);
    EXPECT_EQ(r.points[0].distance, 0);
    EXPECT_EQ(r.points[0].temperature, 0);
    EXPECT_EQ(r.points[1].readings, 0);
    EXPECT_EQ(r.points[2].readings, LogPoint_S::kHeartRateRead | LogPoint_S::kDistanceRead |
                                        LogPoint_S::kTemperatureRead);
    EXPECT_EQ(r.points[2].heartRate, 142);
    EXPECT_EQ(r.points[2].distance, 20);  // metres, of 2000 in hundredths
    EXPECT_EQ(r.points[2].temperature, -3);

    // 255 beats a minute in a field of 16 bits.
    FitBuilder wide = Activity(0);
    wide.Define(2, kRecord, {{253, 4, fittest::kUint32}, {3, 2, fittest::kUint16}});
    wide.Data(2, {FitTime(kStart), 255}).Data(2, {FitTime(kStart + 1), 254});
    const Read w = ReadBytes(wide.File());
    ASSERT_EQ(w.points.size(), 2u);
    EXPECT_EQ(w.points[0].readings & LogPoint_S::kHeartRateRead, 0);
    EXPECT_EQ(w.points[1].heartRate, 254);
}

// --- Real files of devices against gpsbabel ----------------------------------------------------

// Where our reading differs from gpsbabel's on purpose, by file. On every file: gpsbabel writes
// the end of each lap as a waypoint "LAPnnn"; laps are no placemarks here but notes
// (FitReadNotes::laps), and are compared with those waypoints. gpsbabel leaves out the records
// without a position, which are points here: the points with a position are compared.
std::string DeliberateDifference(const std::string& name) {
    static const struct {
        const char* file;
        const char* note;
    } kNotes[] = {
        {"fit-sample.fit", "7 laps; its 7 records without a position are points without one"},
        {"garmin-forerunner-10.fit", "11 laps"},
        {"wahoo-element-bolt.fit", "its one lap has no end position: no waypoint in gpsbabel"},
        {"fitlocations-sample.fit", "saved locations: waypoints in both"},
    };
    for (const auto& n : kNotes)
        if (name == n.file) return n.note;
    return "laps are notes, not waypoints";
}

bool Near(float a, float b, float tolerance) {
    return std::fabs(a - b) <= tolerance;
}

TEST(FitDeviceFiles, EveryFileAgreesWithGpsbabel) {
    const std::string dir = devicefiles::DeviceFilesDir();
    ASSERT_TRUE(std::filesystem::is_directory(dir))
        << "no folder of device files at " << dir << " (set DEVICE_FILES_DIR)";
    testsupport::TempFolder out;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".fit") continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name + ": " + DeliberateDifference(name));
        ++files;
        const std::string gpx = out.File(name + ".gpx");
        ASSERT_EQ(testsupport::RunTool({"gpsbabel", "-i", "garmin_fit", "-f", entry.path().string(),
                                        "-o", "gpx,garminextensions", "-F", gpx}),
                  0);
        LogPointBuf_C theirs(false);
        ASSERT_EQ(GpxReader_Read(U16(gpx).c_str(), theirs), kLoggerDone);
        const Read ours = ReadBytes(testsupport::ReadBytes(entry.path().string()));
        ASSERT_EQ(ours.result, kLoggerDone);
        EXPECT_FALSE(ours.notes.crcMismatch);

        std::vector<const LogPoint_S*> points, laps, waypoints;
        for (int32_t i = 0; i < theirs.GetCount(); ++i) {
            const LogPoint_S& p = theirs.GetAt(i);
            if (p.kind != LogPoint_S::kWayPoint) {
                points.push_back(&p);
            } else if (p.name && Narrow(p.name.get()).rfind("LAP", 0) == 0) {
                laps.push_back(&p);
            } else {
                waypoints.push_back(&p);
            }
        }
        std::vector<const LogPoint_S*> placed;
        for (const LogPoint_S& p : ours.points)
            if (p.HasPosition()) placed.push_back(&p);
        ASSERT_EQ(placed.size(), points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            const LogPoint_S& a = *placed[i];
            const LogPoint_S& b = *points[i];
            SCOPED_TRACE("point " + std::to_string(i));
            EXPECT_EQ(a.time, b.time);
            EXPECT_NEAR(a.lat, b.lat, 1e-7);
            EXPECT_NEAR(a.lon, b.lon, 1e-7);
            EXPECT_TRUE(Near(a.elevation, b.elevation, 0.1f)) << a.elevation << " " << b.elevation;
            if (b.heartRate > 0) {
                EXPECT_EQ(a.heartRate, b.heartRate);
            }
            if (b.cadence > 0) {
                EXPECT_EQ(a.cadence, b.cadence);
            }
            if (b.temperature != 0) {
                EXPECT_EQ(a.temperature, b.temperature);
            }
        }
        ASSERT_EQ(ours.waypoints.size(), waypoints.size());
        for (size_t i = 0; i < waypoints.size(); ++i) {
            EXPECT_NEAR(ours.waypoints[i].lat, waypoints[i]->lat, 1e-7);
            EXPECT_NEAR(ours.waypoints[i].lon, waypoints[i]->lon, 1e-7);
            EXPECT_EQ(Narrow(ours.waypoints[i].name.get()), Narrow(waypoints[i]->name.get()));
        }
        std::vector<const FitLap*> lapEnds;
        for (const FitLap& lap : ours.notes.laps)
            if (lap.hasEndPosition) lapEnds.push_back(&lap);
        ASSERT_EQ(lapEnds.size(), laps.size());
        for (size_t i = 0; i < laps.size(); ++i) {
            EXPECT_NEAR(lapEnds[i]->endLat, laps[i]->lat, 1e-7);
            EXPECT_NEAR(lapEnds[i]->endLon, laps[i]->lon, 1e-7);
        }
        // gpsbabel splits its track into segments where the timer stopped: our one track of
        // the file's session marks a pause on the first point of each of the segments after
        // the first.
        const std::string text = testsupport::ReadBytes(gpx);
        int segments = 0;
        for (size_t at = text.find("<trkseg>"); at != std::string::npos;
             at = text.find("<trkseg>", at + 1))
            ++segments;
        int pauses = 0;
        for (const LogPoint_S& p : ours.points) pauses += p.pause;
        EXPECT_EQ(ours.tracks, ours.points.empty() ? 0 : 1);
        EXPECT_EQ(ours.tracks + pauses, segments);
        EXPECT_EQ(ours.notes.pauses, pauses);
    }
    EXPECT_GT(files, 0);
}

// The files of sport devices with sessions, laps and values beyond positions: each session one
// track of its sport on both roads, with what the device's sessions say of themselves.
TEST(FitDeviceFiles, SessionsAreTracks) {
    const std::string dir = devicefiles::DeviceFilesDir() + "/sessions";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << "no folder of device files at " << dir;
    const struct {
        const char* file;
        std::string tracks;
        // Each session's sport, timer time, track points and total calories (-1 for none);
        // the calories each track has of its session (0 for none).
        std::vector<int32_t> sports;
        std::vector<double> timerTimes;
        std::vector<int32_t> sessionPoints;
        std::vector<double> sessionCalories;
        std::vector<double> trackCalories;
    } cases[] = {
        // Every record a point, with a position or without (the swim's most, the whole indoor
        // ride and pool swim). The road ride's computer wrote records for 33 s after its timer's
        // last stop, which its session's timer time leaves out: each of them within the pause;
        // the triathlon's bike took up its timer 192 s after a record, with a start but no stop
        // before it, 140.5 s of them stopped by its session's timer time.
        {"road-ride-laps-power.fit",
         "a2 7259 [7224 7225 7226 7227 7228 7229 7230 7231 7232 7233 7234 7235 7236 7237 7238 7239 "
         "7240 7241 7242 7243 7244 7245 7246 7247 7248 7249 7250 7251 7252 7253 7254 7255 7256]",
         {2},
         {7252.3},
         {7259},
         {1156},
         {1156}},
        {"multisport-triathlon.fit",
         "a7 943 [] | a1 814 [] | a2 24062 [11528] | a1 330 [] | a3 19656 [17749]",
         {5, 3, 2, 3, 1},
         {5434.832, 814.842, 24139.747, 330.171, 19839.616},
         {943, 814, 24062, 330, 19656},
         {913, 49, 3309, 7, 2508},
         {913, 49, 3309, 7, 2508}},
        {"indoor-ride-power.fit", "a2 1798 []", {2}, {1799}, {1798}, {-1}, {0}},
        {"pool-swim-lengths.fit", "a7 133 [127]", {5}, {3889.846}, {133}, {495}, {495}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = testsupport::ReadBytes(dir + "/" + c.file);
        for (const Road road : {Road::kBuffer, Road::kAsRead}) {
            const Read r = ReadBytes(bytes, road);
            ASSERT_EQ(r.result, kLoggerDone);
            EXPECT_EQ(Tracks(r), c.tracks);
            std::vector<int32_t> sports, points;
            std::vector<double> timerTimes, calories;
            for (const FitSession& s : r.notes.sessions) {
                sports.push_back(s.sport);
                timerTimes.push_back(s.totals.timerTime);
                points.push_back(s.trackPoints);
                calories.push_back(s.totals.calories);
            }
            EXPECT_EQ(sports, c.sports);
            EXPECT_EQ(timerTimes, c.timerTimes);
            EXPECT_EQ(points, c.sessionPoints);
            EXPECT_EQ(calories, c.sessionCalories);
            EXPECT_EQ(r.calories, c.trackCalories);
            EXPECT_FALSE(r.notes.damaged);
        }
    }
}

}  // namespace
