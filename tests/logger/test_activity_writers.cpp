// The FIT and TCX writers of activities and courses: what they write comes back through our own
// readers sample by sample, with its laps and sessions; gpsbabel reads as many points; xmllint
// finds the TCX valid; a point costs few bytes; a failure or a cancel leaves the target as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "logger/files/activity_description.h"
#include "logger/files/any/activity_from_points.h"
#include "logger/files/fit/fit_writer.h"
#include "logger/files/tcx/tcx_writer.h"
#include "logger/points/log_point.h"
#include "tests/logger/activity_test_util.h"
#include "tests/support/test_files.h"

namespace {

using activitytest::Babel;
using activitytest::ExpectSamplesBack;
using activitytest::Precision;
using activitytest::ReadBack;
using activitytest::ReadFile;
using activitytest::TcxSchemaProblems;
using activitytest::U16;

constexpr int64_t kStart = 1622876400;  // 2021-06-05T07:00:00Z
constexpr int kCycling = 2, kRunning = 1, kRoadSubSport = 7;

// A ride of n samples a second apart, but for a gap of 40 s in the middle and a pause three
// quarters in. Heart rate, cadence and power hold readings of 0
// and have none at times; the height has none at times.
ActivityDescription Ride(int n, bool positions = true) {
    ActivityDescription a;
    a.created = kStart + n + 60;
    a.device.manufacturer = 1;
    a.device.product = 1561;
    a.device.serialNumber = 3456789;
    a.device.productName = u"Edge 800";
    double distance = 0;
    int64_t t = kStart;
    for (int i = 0; i < n; ++i) {
        ActivitySample s;
        s.has = ActivitySample::kTime | ActivitySample::kSpeed | ActivitySample::kDistance |
                ActivitySample::kTemperature;
        if (i == n / 2) t += 40;
        if (i == 3 * n / 4) {
            t += 300;
            s.has |= ActivitySample::kEndsPause;
        }
        s.time = t++;
        if (positions) {
            s.has |= ActivitySample::kPosition;
            s.lat = 47.1234567 + i * 1.01e-4;
            s.lon = -8.7654321 + i * 1.37e-4;
        }
        if (i % 9 != 4) {
            s.has |= ActivitySample::kAltitude;
            s.altitude = 420.37f + static_cast<float>(i % 50) * 0.31f;
        }
        distance += 6.25;
        s.distance = distance;
        s.speed = 6.25f;
        s.temperature = 21;
        if (i % 13 != 5) {
            s.has |= ActivitySample::kHeartRate;
            s.heartRate = i % 17 == 3 ? 0.0f : static_cast<float>(110 + i % 70);
        }
        if (i % 11 != 6) {
            s.has |= ActivitySample::kCadence;
            s.cadence = i % 7 == 2 ? 0.0f : 80 + (i % 5) * 0.5f;
        }
        if (i % 10 != 8) {
            s.has |= ActivitySample::kPower;
            s.power = i % 6 == 1 ? 0.0f : static_cast<float>(150 + i % 200);
        }
        a.samples.push_back(s);
    }
    return a;
}

struct Files {
    testsupport::TempFolder dir;
    std::string fit = dir.File("ride.fit");
    std::string tcx = dir.File("ride.tcx");
};

// The activity written as a FIT file and read back whole.
void WriteAndRead(const ActivityDescription& a, const std::string& path, ReadBack& r) {
    const ActivityWriteOutcome out = FitWriter_WriteActivity(U16(path).c_str(), a);
    ASSERT_EQ(out.result, kLoggerDone) << activitytest::U8(out.message);
    ReadFile(path, true, r);
    ASSERT_EQ(r.result, kLoggerDone);
    EXPECT_FALSE(r.fitNotes.crcMismatch);
    EXPECT_EQ(r.fitNotes.endedEarlyAtByte, 0);
    EXPECT_EQ(r.fitNotes.unreadMessages, 0);
}

TEST(ActivityWriters, FitActivityComesBackSampleBySample) {
    struct Case {
        const char* name;
        ActivityDescription activity;
    };
    ActivityDescription high = Ride(40);
    // Beyond the usual fields: a glider's height, a car's speed; beyond any: below -500 m.
    high.samples[3].altitude = 13000.4f;
    high.samples[4].speed = 70.125f;
    high.samples[5].altitude = -600;
    high.samples[5].has &= static_cast<uint16_t>(~ActivitySample::kAltitude);
    Case cases[] = {{"outdoor ride", Ride(600)},
                    {"indoor ride without positions", Ride(300, false)},
                    {"high and fast", std::move(high)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Files f;
        ReadBack r;
        ASSERT_NO_FATAL_FAILURE(WriteAndRead(c.activity, f.fit, r));
        ExpectSamplesBack(c.activity.samples, r, Precision());
        EXPECT_EQ(r.fitNotes.device.fileType, 4);
        EXPECT_EQ(r.fitNotes.device.manufacturer, 1);
        EXPECT_EQ(r.fitNotes.device.product, 1561);
        EXPECT_EQ(r.fitNotes.device.serialNumber, 3456789);
        EXPECT_EQ(r.fitNotes.device.timeCreated, c.activity.created);
        EXPECT_EQ(r.fitNotes.device.productName, u"Edge 800");
    }
}

// Two sessions of two laps each: each lap and session back with its times, sport, distance and
// the end of the lap.
TEST(ActivityWriters, FitLapsAndSessionsComeBack) {
    ActivityDescription a = Ride(1200);
    a.samples[600].has &= static_cast<uint16_t>(~ActivitySample::kEndsPause);
    const int64_t half = a.samples[600].time;
    a.sessions = {{kCycling, kRoadSubSport, kStart, 0, {}}, {kRunning, -1, half, 0, {}}};
    for (const size_t at : {size_t(0), size_t(300), size_t(600), size_t(900)}) {
        ActivityLap lap;
        lap.start = a.samples[at].time;
        lap.trigger = ActivityLapTrigger::kDistance;
        lap.totals.avgHeartRate = 140;
        lap.totals.calories = 123;
        a.laps.push_back(lap);
    }
    Files f;
    ReadBack r;
    ASSERT_NO_FATAL_FAILURE(WriteAndRead(a, f.fit, r));
    ExpectSamplesBack(a.samples, r, Precision());
    const std::vector<FitSession>& sessions = r.fitNotes.sessions;
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0].sport, kCycling);
    EXPECT_EQ(sessions[0].subSport, kRoadSubSport);
    EXPECT_EQ(sessions[0].start, kStart);
    EXPECT_EQ(sessions[0].end, a.samples[599].time);
    // Up to its last sample: the step to the next session's first is neither's.
    EXPECT_NEAR(sessions[0].totals.distance, 599 * 6.25, 0.01);
    EXPECT_EQ(sessions[1].sport, kRunning);
    EXPECT_EQ(sessions[1].subSport, -1);
    EXPECT_EQ(sessions[1].start, half);
    EXPECT_EQ(sessions[1].end, a.samples.back().time);
    EXPECT_NEAR(sessions[1].totals.distance, 599 * 6.25, 0.01);
    EXPECT_NEAR(r.fitNotes.distance, 1198 * 6.25, 0.02);
    const std::vector<FitLap>& laps = r.fitNotes.laps;
    ASSERT_EQ(laps.size(), 4u);
    const size_t ends[] = {300, 600, 900, 1200};
    for (size_t k = 0; k < laps.size(); ++k) {
        SCOPED_TRACE("lap " + std::to_string(k));
        EXPECT_EQ(laps[k].start, a.laps[k].start);
        // A lap ends where the next starts; the last of a session at its last sample.
        const bool lastOfSession = k == 1 || k == 3;
        const size_t end = lastOfSession ? ends[k] - 1 : ends[k];
        EXPECT_EQ(laps[k].end, a.samples[end].time);
        EXPECT_EQ(laps[k].sport, k < 2 ? kCycling : kRunning);
        ASSERT_TRUE(laps[k].hasEndPosition);
        EXPECT_NEAR(laps[k].endLat, a.samples[ends[k] - 1].lat, 1e-7);
        EXPECT_NEAR(laps[k].endLon, a.samples[ends[k] - 1].lon, 1e-7);
    }
    EXPECT_EQ(r.fitNotes.activity, 2);
}

// A pool swim: its lengths, swum and rested, go out as the device summed them up, and so do its
// laps' counts of lengths, stroke and normalized power; our reader and the maker's decoder read
// them back.
TEST(ActivityWriters, FitPoolLengthsComeBack) {
    ActivityDescription a = Ride(120, false);
    a.sessions = {{5, 17, kStart, 0, {}}};  // swimming in a pool
    ActivityLap lap;
    lap.start = kStart;
    lap.totals.activeLengths = 2;
    lap.totals.swimStroke = 0;
    lap.totals.normalizedPower = 80;
    a.laps.push_back(lap);
    const struct {
        int64_t start;
        double elapsed;
        int32_t strokes;
        bool active;
    } lengths[] = {
        {kStart, 31.5, 18, true}, {kStart + 32, 30.25, 17, true}, {kStart + 63, 20, -1, false}};
    for (const auto& l : lengths) {
        ActivityLength length;
        length.start = l.start;
        length.elapsedTime = length.timerTime = l.elapsed;
        length.avgSpeed = l.active ? 25 / l.elapsed : 0;
        length.strokes = l.strokes;
        length.swimStroke = l.active ? 0 : -1;
        length.active = l.active;
        a.lengths.push_back(length);
    }
    Files f;
    ReadBack r;
    ASSERT_NO_FATAL_FAILURE(WriteAndRead(a, f.fit, r));
    const std::vector<FitLength>& back = r.fitNotes.lengths;
    ASSERT_EQ(back.size(), 3u);
    for (size_t k = 0; k < back.size(); ++k) {
        SCOPED_TRACE("length " + std::to_string(k));
        const ActivityLength& l = a.lengths[k];
        EXPECT_EQ(back[k].start, l.start);
        EXPECT_DOUBLE_EQ(back[k].elapsedTime, l.elapsedTime);
        EXPECT_DOUBLE_EQ(back[k].timerTime, l.timerTime);
        EXPECT_NEAR(back[k].avgSpeed, l.avgSpeed, 5e-4);
        EXPECT_EQ(back[k].strokes, l.strokes);
        EXPECT_EQ(back[k].swimStroke, l.swimStroke);
        EXPECT_EQ(back[k].active, l.active);
    }
    ASSERT_EQ(r.fitNotes.laps.size(), 1u);
    EXPECT_EQ(r.fitNotes.laps[0].activeLengths, 2);
    EXPECT_EQ(r.fitNotes.laps[0].swimStroke, 0);
    EXPECT_EQ(r.fitNotes.laps[0].normalizedPower, 80);
    ASSERT_EQ(r.fitNotes.sessions.size(), 1u);
    EXPECT_EQ(r.fitNotes.sessions[0].sport, 5);

    const testsupport::DecodedFile d = activitytest::DecodeWhole(f.fit, 4, a.samples.size());
    ASSERT_EQ(d.lengths.size(), 3u);
    for (size_t k = 0; k < d.lengths.size(); ++k) {
        SCOPED_TRACE("decoded length " + std::to_string(k));
        EXPECT_EQ(d.lengths[k].start, double(lengths[k].start));
        EXPECT_EQ(d.lengths[k].end, double(lengths[k].start + std::llround(lengths[k].elapsed)));
        EXPECT_EQ(d.lengths[k].type, lengths[k].active ? 1 : 0);
        if (lengths[k].strokes >= 0) {
            EXPECT_EQ(d.lengths[k].strokes, double(lengths[k].strokes));
        } else {
            EXPECT_FALSE(d.lengths[k].strokes.has_value());
        }
    }
    ASSERT_EQ(d.laps.size(), 1u);
    EXPECT_EQ(d.laps[0].stroke, 0);
    EXPECT_EQ(d.laps[0].normalizedPower, 80);
}

// How the samples and laps fall to the sessions and laps, and the totals worked out where the
// description gives none: each stretch from its start to the next one's, one lap made for a
// session without laps, missing times taken from the samples.
TEST(ActivityWriters, StretchesTakeTheirSamplesAndTotals) {
    // 10 samples a second apart, 10 m apart; the timer paused 30 s before the 7th.
    ActivityDescription a = Ride(10);
    for (size_t i = 0; i < a.samples.size(); ++i) {
        ActivitySample& s = a.samples[i];
        s.has &= static_cast<uint16_t>(~ActivitySample::kEndsPause);
        s.time = kStart + static_cast<int64_t>(i) + (i >= 6 ? 30 : 0);
        s.distance = 10.0 * static_cast<double>(i);
    }
    a.samples[6].has |= ActivitySample::kEndsPause;
    struct Range {
        size_t first, end;
        double elapsed, timer, distance;
    };
    struct Case {
        const char* name;
        std::vector<ActivitySession> sessions;
        std::vector<ActivityLap> laps;
        std::vector<Range> sessionRanges, lapRanges;
    };
    const Case cases[] = {
        {"none given", {}, {}, {{0, 10, 39, 8, 90}}, {{0, 10, 39, 8, 90}}},
        {"two sessions, laps in the first",
         {{kCycling, -1, kStart, 0, {}}, {kRunning, -1, kStart + 35, 0, {}}},
         {{kStart, 0, ActivityLapTrigger::kManual, {}},
          {kStart + 3, 0, ActivityLapTrigger::kManual, {}}},
         {{0, 6, 5, 5, 50}, {6, 10, 4, 3, 30}},
         {{0, 3, 3, 3, 30}, {3, 6, 2, 2, 20}, {6, 10, 4, 3, 30}}},
        {"the second session's start missing: the first ends where it says",
         {{kCycling, -1, 0, kStart + 2, {}}, {kRunning, -1, 0, 0, {}}},
         {},
         {{0, 3, 2, 2, 20}, {3, 10, 36, 5, 60}},
         {{0, 3, 2, 2, 20}, {3, 10, 36, 5, 60}}},
        {"a lap's own figures kept",
         {},
         {{kStart, kStart + 4, ActivityLapTrigger::kTime, {100, 90, 1234, -1}},
          {kStart + 4, 0, ActivityLapTrigger::kTime, {}}},
         {{0, 10, 39, 8, 90}},
         {{0, 4, 100, 90, 1234}, {4, 10, 35, 4, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a.sessions = c.sessions;
        a.laps = c.laps;
        const ActivityLayout layout(a);
        const auto expect = [](const auto& stretches, const std::vector<Range>& ranges) {
            ASSERT_EQ(stretches.size(), ranges.size());
            for (size_t k = 0; k < ranges.size(); ++k) {
                SCOPED_TRACE("stretch " + std::to_string(k));
                EXPECT_EQ(stretches[k].firstSample, ranges[k].first);
                EXPECT_EQ(stretches[k].endSample, ranges[k].end);
                EXPECT_DOUBLE_EQ(stretches[k].totals.elapsedTime, ranges[k].elapsed);
                EXPECT_DOUBLE_EQ(stretches[k].totals.timerTime, ranges[k].timer);
                EXPECT_DOUBLE_EQ(stretches[k].totals.distance, ranges[k].distance);
            }
        };
        expect(layout.Sessions(), c.sessionRanges);
        expect(layout.Laps(), c.lapRanges);
    }
}

// The points of the buffer as a reader gives them, through the activity made of them.
TEST(ActivityWriters, PointsOfABufferComeBackThroughFitAndTcx) {
    LogPointBuf_C points(false);
    for (int i = 0; i < 120; ++i) {
        LogPoint_S p;
        p.time = kStart + i + (i >= 80 ? 600 : 0);
        p.lat = 47.5 + i * 2e-4;
        p.lon = 8.25 + i * 1e-4;
        p.elevation = 500.2f + i;
        p.speed = 21.6f;
        p.heartRate = i % 5 == 0 ? 0.0f : 130.0f + i % 20;
        p.cadence = i % 6 == 0 ? 0.0f : 88;
        p.power = i % 4 == 0 ? 0.0f : 210.0f + i;
        p.readings = i % 3 == 0 ? 0
                                : LogPoint_S::kHeartRateRead | LogPoint_S::kCadenceRead |
                                      LogPoint_S::kPowerRead;
        // Two tracks of the ride, the second after a pause, then a run.
        if (i == 0 || i == 40) p.activity = 2;
        if (i == 80) p.activity = 3;
        if (i == 60) p.pause = 1;
        ASSERT_TRUE(points.Add(std::move(p)));
    }
    const ActivityDescription a = ActivityFromLogPoints(points);
    ASSERT_EQ(a.samples.size(), 120u);
    ASSERT_EQ(a.sessions.size(), 2u);
    EXPECT_EQ(a.sessions[0].sport, kCycling);
    EXPECT_EQ(a.sessions[1].sport, kRunning);
    EXPECT_EQ(a.sessions[1].start, kStart + 680);
    for (const int i : {40, 60})
        EXPECT_TRUE(a.samples[size_t(i)].Holds(ActivitySample::kEndsPause));
    EXPECT_FALSE(a.samples[80].Holds(ActivitySample::kEndsPause));
    // Readings of 0 where the point says it read them, none where it says nothing of 0.
    EXPECT_TRUE(a.samples[5].Holds(ActivitySample::kHeartRate));
    EXPECT_FALSE(a.samples[15].Holds(ActivitySample::kHeartRate));
    EXPECT_GT(a.samples.back().distance, 119 * 20.0);
    Files f;
    ReadBack fit;
    ASSERT_NO_FATAL_FAILURE(WriteAndRead(a, f.fit, fit));
    ExpectSamplesBack(a.samples, fit, Precision());
    ASSERT_EQ(TcxWriter_WriteActivity(U16(f.tcx).c_str(), a).result, kLoggerDone);
    ReadBack tcx;
    ReadFile(f.tcx, false, tcx);
    ASSERT_EQ(tcx.result, kLoggerDone);
    ExpectSamplesBack(a.samples, tcx, activitytest::TcxPrecision(a));
    // One Activity a session, of its sport.
    ASSERT_EQ(tcx.trackStarts.size(), 2u);
    EXPECT_EQ(tcx.points[0]->activity, 2);
    EXPECT_EQ(tcx.points[80]->activity, 3);
    EXPECT_EQ(TcxSchemaProblems(f.tcx), "");
}

TEST(ActivityWriters, OthersReadAsManyPointsAndTheTcxIsValid) {
    const ActivityDescription a = Ride(900);
    Files f;
    ASSERT_EQ(FitWriter_WriteActivity(U16(f.fit).c_str(), a).result, kLoggerDone);
    ASSERT_EQ(TcxWriter_WriteActivity(U16(f.tcx).c_str(), a).result, kLoggerDone);
    EXPECT_EQ(Babel("garmin_fit", f.fit).points, 900);
    EXPECT_EQ(Babel("gtrnctr", f.tcx).points, 900);
    EXPECT_EQ(TcxSchemaProblems(f.tcx), "");
    // An indoor ride's TCX too: Trackpoints without a Position.
    const ActivityDescription indoor = Ride(50, false);
    ASSERT_EQ(TcxWriter_WriteActivity(U16(f.tcx).c_str(), indoor).result, kLoggerDone);
    EXPECT_EQ(TcxSchemaProblems(f.tcx), "");
}

// The schema that judges the TCX files is the shared copy beside the source tree the tests run
// from, wherever that tree lies, and none where that tree has none beside it.
TEST(ActivityWriters, TheTcxSchemaIsFoundBesideTheSourceTree) {
    testsupport::TempFolder dir;
    const std::string tree = dir.File("tree/project");
    std::filesystem::create_directories(tree);
    const char* source = std::getenv("GTS_SOURCE_DIR");
    const std::string kept = source ? source : "";
    setenv("GTS_SOURCE_DIR", tree.c_str(), 1);
    const std::string without = activitytest::TcxSchemaPath();
    std::filesystem::create_directories(dir.File("tree/shared/schemas"));
    const std::string schema = dir.File("tree/shared/schemas/TrainingCenterDatabasev2.xsd");
    testsupport::WriteBytes(schema, "<xs:schema/>");
    const std::string with = activitytest::TcxSchemaPath();
    source ? setenv("GTS_SOURCE_DIR", kept.c_str(), 1) : unsetenv("GTS_SOURCE_DIR");
    EXPECT_EQ(without, "");
    EXPECT_EQ(with, tree + "/../shared/schemas/TrainingCenterDatabasev2.xsd");
}

// Each layout of a record is defined once, whatever values a sample lacks: a point costs its
// values and a byte.
TEST(ActivityWriters, FitPointsCostFewBytes) {
    const ActivityDescription a = Ride(20000);
    Files f;
    ASSERT_EQ(FitWriter_WriteActivity(U16(f.fit).c_str(), a).result, kLoggerDone);
    const double perPoint = double(std::filesystem::file_size(f.fit)) / double(a.samples.size());
    // Header 1, time 4, position 8, distance 4, height 2, speed 2, heart rate, cadence and its
    // fraction, temperature 1 each, power 2: 27.
    EXPECT_LE(perPoint, 27.5);
}

// A course of a track and its placemarks: back through our reader and gpsbabel with its points
// and named course points, and valid as TCX.
TEST(ActivityWriters, CourseComesBackWithItsCoursePoints) {
    LogPointBuf_C points(false);
    for (int i = 0; i < 200; ++i) {
        LogPoint_S p;
        p.lat = 46.9 + i * 3e-4;
        p.lon = 7.4 + i * 2e-4;
        p.elevation = 600.0f + i * 0.5f;
        if (i == 0) p.SetActivity(u"Gurten loop and back", 2);
        ASSERT_TRUE(points.Add(std::move(p)));
    }
    const struct {
        int at;
        const char16_t* name;
        const char16_t* type;
    } marks[] = {
        {150, u"Summit hut", u"Summit"}, {20, u"Fountain", u"Water"}, {90, u"Kiosk", nullptr}};
    for (const auto& m : marks) {
        LogPoint_S w;
        w.InitPoi(m.name, 46.9 + m.at * 3e-4 + 1e-5, 7.4 + m.at * 2e-4, 0, 0, 0, nullptr);
        if (m.type) w.SetExtType(m.type);
        ASSERT_TRUE(points.Add(std::move(w)));
    }
    ActivityDescription course = ActivityFromLogPoints(points);
    course.created = kStart;
    ASSERT_EQ(course.coursePoints.size(), 3u);
    // In their order along the course.
    EXPECT_EQ(course.coursePoints[0].name, u"Fountain");
    EXPECT_EQ(course.coursePoints[0].type, 3);
    EXPECT_EQ(course.coursePoints[2].name, u"Summit hut");
    EXPECT_EQ(course.coursePoints[2].type, 1);
    EXPECT_DOUBLE_EQ(course.coursePoints[2].distance, course.samples[150].distance);
    Files f;
    ASSERT_EQ(FitWriter_WriteCourse(U16(f.fit).c_str(), course).result, kLoggerDone);
    ReadBack r;
    ReadFile(f.fit, true, r);
    ASSERT_EQ(r.result, kLoggerDone);
    EXPECT_EQ(r.fitNotes.device.fileType, 6);
    ASSERT_EQ(r.points.size(), 200u);
    EXPECT_EQ(std::u16string(r.points[0]->trackName.get()), u"Gurten loop and back");
    // Timed along its distance from the time it was made, at a rider's pace.
    EXPECT_EQ(r.points[0]->time, kStart);
    EXPECT_GT(r.points[199]->time, kStart + 600);
    for (size_t i = 0; i < r.points.size(); ++i) {
        EXPECT_NEAR(r.points[i]->lat, course.samples[i].lat, 1e-7);
        EXPECT_NEAR(r.points[i]->elevation, course.samples[i].altitude, 0.1 + 1e-4);
    }
    ASSERT_EQ(r.waypoints.size(), 3u);
    EXPECT_EQ(std::u16string(r.waypoints[1]->name.get()), u"Kiosk");
    // gpsbabel (1.8) reads the records of a FIT course but no course points (it leaves their
    // messages out as unknown): the TCX course below shows them to it.
    EXPECT_EQ(Babel("garmin_fit", f.fit).points, 200);
    ASSERT_EQ(TcxWriter_WriteCourse(U16(f.tcx).c_str(), course).result, kLoggerDone);
    EXPECT_EQ(TcxSchemaProblems(f.tcx), "");
    ReadBack t;
    ReadFile(f.tcx, false, t);
    ASSERT_EQ(t.result, kLoggerDone);
    ASSERT_EQ(t.points.size(), 200u);
    // TCX's names: 15 characters of a course's, 10 of a course point's.
    EXPECT_EQ(std::u16string(t.points[0]->trackName.get()), u"Gurten loop and");
    ASSERT_EQ(t.waypoints.size(), 3u);
    EXPECT_EQ(std::u16string(t.waypoints[2]->name.get()), u"Summit hut");
    EXPECT_EQ(std::u16string(t.waypoints[2]->extType.get()), u"Summit");
    const activitytest::BabelCount babel = Babel("gtrnctr", f.tcx);
    EXPECT_EQ(babel.points, 200);
    // The course points, and the lap's beginning as "LAP001".
    EXPECT_EQ(babel.waypoints, 4);
    for (const char* name : {"Fountain", "Kiosk", "Summit hut"})
        EXPECT_NE(babel.gpx.find(std::string("<name>") + name + "</name>"), std::string::npos)
            << name;
}

// A file that cannot be made, a writing cancelled halfway, an activity of nothing: an error
// that names the file, and the target as it was.
TEST(ActivityWriters, FailureAndCancelLeaveTheTargetAsItWas) {
    const ActivityDescription a = Ride(5000);
    testsupport::TempFolder dir;
    const std::string missing = dir.File("no such folder/ride.fit");
    const ActivityWriteOutcome failed = FitWriter_WriteActivity(U16(missing).c_str(), a);
    EXPECT_EQ(failed.result, kLoggerFileFailed);
    EXPECT_NE(failed.message.find(U16(missing)), std::u16string::npos);
    const ActivityWriteOutcome tcxFailed = TcxWriter_WriteActivity(U16(missing).c_str(), a);
    EXPECT_EQ(tcxFailed.result, kLoggerFileFailed);
    EXPECT_NE(tcxFailed.message.find(U16(missing)), std::u16string::npos);
    for (const bool fit : {true, false}) {
        SCOPED_TRACE(fit ? "FIT" : "TCX");
        const std::string target = dir.File(fit ? "old.fit" : "old.tcx");
        ASSERT_TRUE(testsupport::WriteBytes(target, "what was there"));
        int calls = 0;
        const ActivityWriteProgress cancel = [&calls](int percent) {
            ++calls;
            return percent < 50;
        };
        const ActivityWriteOutcome out =
            fit ? FitWriter_WriteActivity(U16(target).c_str(), a, cancel)
                : TcxWriter_WriteActivity(U16(target).c_str(), a, cancel);
        EXPECT_EQ(out.result, kLoggerCancelled);
        EXPECT_NE(out.message.find(U16(target)), std::u16string::npos);
        EXPECT_GT(calls, 2);
        EXPECT_EQ(testsupport::ReadBytes(target), "what was there");
    }
    ActivityDescription empty;
    EXPECT_EQ(FitWriter_WriteActivity(U16(dir.File("e.fit")).c_str(), empty).result, kLoggerNoData);
    EXPECT_EQ(TcxWriter_WriteCourse(U16(dir.File("e.tcx")).c_str(), empty).result, kLoggerNoData);
    // Nothing but the two old files is left in the folder: no half-written file beside them.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 2);
}

}  // namespace
