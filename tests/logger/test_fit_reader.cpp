// The FIT reader: values of records as the protocol encodes them, the forms of the protocol
// (byte orders, compressed times, developer fields, chained files), broken files, and the real
// files of devices against gpsbabel's reading of them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "logger/fit_reader.h"
#include "logger/gpx_log_reader.h"
#include "logger/log_point.h"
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
constexpr uint16_t kFileId = 0, kRecord = 20, kEvent = 21, kSession = 18, kCourse = 31,
                   kCoursePoint = 32;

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

struct Read {
    LoggerResult result;
    std::vector<LogPoint_S> points;
    std::vector<LogPoint_S> waypoints;
    int tracks = 0;
    FitReadNotes notes;
};

Read ReadBytes(const std::string& bytes) {
    testsupport::TempFolder dir;
    const std::string path = dir.File("in.fit");
    testsupport::WriteBytes(path, bytes);
    LogPointBuf_C buffer(false);
    Read r;
    r.result = FitReader_Read(U16(path).c_str(), buffer, &r.notes);
    for (int32_t i = 0; i < buffer.GetCount(); ++i) {
        LogPoint_S p;
        p.CopyFrom(buffer.GetAt(i));
        if (p.kind == LogPoint_S::kWayPoint) {
            r.waypoints.push_back(std::move(p));
        } else {
            if (p.activity != 0) ++r.tracks;
            r.points.push_back(std::move(p));
        }
    }
    return r;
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
        {"the timer stopped and started again",
         [] {
             FitBuilder b = Activity(2);
             b.Define(3, kEvent,
                      {{253, 4, fittest::kUint32}, {0, 1, fittest::kEnum}, {1, 1, fittest::kEnum}});
             b.Data(3, {FitTime(kStart + 2), 0, 4}).Data(3, {FitTime(kStart + 9), 0, 0});
             b.Data(1, Ride(10)).Data(1, Ride(11));
             return b.File();
         },
         kLoggerDone, 4, 2},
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
        {"CRC does not match and a message is of an undefined type",
         [] {
             std::string s = Activity(2).Raw("\x05").File();
             s[s.size() - 3] = 0x07;
             return s;
         },
         kLoggerFileFailed, 0, 0, true, false, 1, 0, 0, 0, 1, 3},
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
        {"records without a position",
         [] {
             FitBuilder b = Activity(2);
             b.Data(1, {FitTime(kStart + 3), 0x7FFFFFFF, 0x7FFFFFFF, 2600, 120});
             return b.File();
         },
         kLoggerDone, 2, 1, false, false, 0, 1, 0, 0, 1, 1},
        {"positions beyond the globe and at 0,0",
         [] {
             FitBuilder b = Activity(2);
             b.Data(1, {FitTime(kStart + 3), 0x50000000, Semicircles(8.0)});
             b.Data(1, {FitTime(kStart + 4), 0xB0000000, Semicircles(8.0)});
             b.Data(1, {FitTime(kStart + 5), 0, 0});
             return b.File();
         },
         kLoggerDone, 2, 1, false, false, 0, 0, 3, 0, 1, 1},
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
        {"a time far ahead does not cost the records after it",
         [] {
             FitBuilder b = Activity(2);
             std::vector<fittest::Value> ahead = Ride(2);
             ahead[0] = FitTime(kStart + 30LL * 365 * 86400);
             b.Data(1, ahead).Data(1, Ride(3)).Data(1, Ride(4));
             return b.File();
         },
         kLoggerDone, 5, 1},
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
        EXPECT_EQ(r.notes.fitFiles, c.fitFiles);
        EXPECT_EQ(r.notes.messages.size(), c.messages);
        for (const std::u16string& m : r.notes.messages)
            EXPECT_NE(m.find(u"in.fit"), std::u16string::npos) << Narrow(m.c_str());
        for (const LogPoint_S& p : r.points) {
            EXPECT_TRUE(p.HasValidPosition());
            EXPECT_FALSE(p.lat == 0 && p.lon == 0);
            EXPECT_GE(p.time, kStart - 6LL * 365 * 86400);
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

// --- Real files of devices against gpsbabel ----------------------------------------------------

// Where our reading differs from gpsbabel's on purpose, by file. On every file: gpsbabel writes
// the end of each lap as a waypoint "LAPnnn"; laps are no placemarks here but notes
// (FitReadNotes::laps), and are compared with those waypoints.
std::string DeliberateDifference(const std::string& name) {
    static const struct {
        const char* file;
        const char* note;
    } kNotes[] = {
        {"fit-sample.fit", "7 laps; its 7 records without a position are said, no points"},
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
        ASSERT_EQ(ours.points.size(), points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            const LogPoint_S& a = ours.points[i];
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
        // gpsbabel splits its track into segments where the timer stopped, as we split tracks.
        const std::string text = testsupport::ReadBytes(gpx);
        int segments = 0;
        for (size_t at = text.find("<trkseg>"); at != std::string::npos;
             at = text.find("<trkseg>", at + 1))
            ++segments;
        EXPECT_EQ(ours.tracks, segments);
    }
    EXPECT_GT(files, 0);
}

}  // namespace
