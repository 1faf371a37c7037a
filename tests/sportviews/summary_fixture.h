// A sport store in a temporary workspace with one user, the program's string tables, a few time
// zones of the test's own (the computer's among them), and activities whose stored statistics
// and track points the test chooses.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/program_resources.h"
#include "platform/time_zones.h"
#include "sport/log/sport_track.h"
#include "sport/log/sport_user.h"
#include "store/objects/waypoint.h"
#include "store/records/object_records.h"
#include "tests/sport/sport_store_fixture.h"

namespace summarytest {

using testsupport::N;
using testsupport::U;

// "(UTC-05:00) Zone/West", "(UTC+01:00) Zone/Home", "(UTC+02:00) Zone/East" and
// "(UTC+02:00) Zone/East2", in this order; the computer is in Zone/Home unless told.
class FakeZones : public platform::TimeZoneSource {
  public:
    std::vector<std::u16string> ZoneIds() override {
        return {u"Zone/West", u"Zone/Home", u"Zone/East", u"Zone/East2"};
    }
    bool Describe(const std::u16string& id, int, platform::TimeZoneInfo* info) override {
        *info = {};
        info->bias = id == u"Zone/West" ? 300 : id == u"Zone/Home" ? -60 : -120;
        return true;
    }
    std::u16string SystemZoneId() override { return system; }

    std::u16string system = u"Zone/Home";
};

// One point of a track: seconds from the start, heart rate and cadence.
struct TrackPoint {
    int seconds;
    double bpm;
    double rpm;
};

// 2009-03-08 07:00:00 UTC.
constexpr uint64_t kStart = 128809692000000000ull;

class SummaryTest : public sporttest::SportStoreTest {
  protected:
    void SetUp() override {
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources/");
        platform::SetTimeZoneSource(&zones);
        store = OpenStore();
        user = store->CreateUser(u"Ann", true);
        // Thirty years old: a maximum heart rate of 190.
        const std::time_t now = std::time(nullptr);
        std::tm today{};
        localtime_r(&now, &today);
        user->SetBirth(CSportDate{today.tm_year + 1900 - 30, today.tm_mon + 1, 1});
    }
    void TearDown() override {
        platform::SetTimeZoneSource(nullptr);
        SetProgramResourceFolder("");
    }

    // An activity over a new track of the points (a point a metre apart, 76 m east).
    CSportTrack* NewActivity(const std::u16string& name, const std::vector<TrackPoint>& points) {
        wivLine_C* line = Track(name, kStart, 0);
        wivWayPoint_C* after = nullptr;
        int order = 0;
        for (const TrackPoint& p : points) {
            wivGeoPos pos;
            wivGeoPos_Set(pos, 8.5 + order * 0.001, 47.0, 400);
            wivPoint mapPos;
            wivPoint_Set(mapPos, -1, -1);
            wivNewWayPoint wp{line, mapPos, pos};
            wp.order = order++;
            const uint64_t at = kStart + static_cast<uint64_t>(p.seconds) * kTicksPerSecond;
            wivLogValues log;
            log.timeHigh = static_cast<uint32_t>(at >> 32);
            log.timeLow = static_cast<uint32_t>(at);
            log.speed = 5;
            after = wivWayPoint_CreateWithLog(trackDB_, wp, after, log);
            EXPECT_NE(after, nullptr);
            wivWayPoint_SetSensor(after, kSensorBPM, p.bpm, false);
            wivWayPoint_SetSensor(after, kSensorRPM, p.rpm, false);
        }
        CSportTrack* activity = user->AddActivity(line, u"Trips", CSportObj::Running, false);
        EXPECT_NE(activity, nullptr);
        // The start and end of the track; the statistics below replace what it computed.
        activity->ComputeStatistics();
        return activity;
    }

    // Every stored value of the pages, chosen to show each format.
    CSportTrack* FixtureActivity() {
        CSportTrack* a = NewActivity(u"Ride <script>alert(1)</script>", {{0, 100, 0},
                                                                         {60, 95, 60},
                                                                         {120, 171, 100},
                                                                         {180, 200, 87},
                                                                         {240, 120, 59.9},
                                                                         {330, 130, 100}});
        a->SetWeather(u"<img src=x onerror=alert(1)>");
        a->SetAttendee(u"Ann &amp; \"Bo\" 'Cy'");
        a->SetStartPlace(u"Mill</td><td>x");
        a->SetEndPlace(u"H\u00fctte");
        a->SetNote(u"Line one\r\nLine <two>");
        a->SetTimeZone(-60, true, u"Zone/Home");
        a->SetCalories(512.5);
        const std::pair<const char16_t*, double> doubles[] = {
            {u"FieldTotalDistance", 12.3},
            {u"FieldAverageSpeed", 10},
            {u"FieldAverageMovingSpeed", 5},
            {u"FieldMaxSpeed", 23.47},
            {u"AscentSpeed", 0.8},
            {u"DescentSpeed", 30},
            {u"FlatSpeed", 0},
            {u"AscentDist", 4.1},
            {u"DescentDist", 0.9996},
            {u"FlatDist", 7.2},
            {u"TotalAscent", 100},
            {u"TotalDescent", 130},
            {u"StartElevation", 123.9},
            {u"EndElevation", -0.6},
            {u"MinElevation", -0.6},
            {u"MaxElevation", 456.7},
            {u"AverageAscentVerticalSpeed", 12.34},
            {u"MaxAscentVerticalSpeed", 25},
            {u"AverageDescentVerticalSpeed", 8.05},
            {u"MaxDescentVerticalSpeed", 30},
            {u"OverallGrade", 1.9},
            {u"AverageAscentGrade", 3.2},
            {u"AverageDescentGrade", -2.8},
            {u"MaxAscentGrade", 12.5},
            {u"MaxDescentGrade", -15},
            {u"FieldAverageHeartrRate", 141.5},
            {u"FieldHighHeartRate", 145},
            {u"FieldAverageCadence", 70.4},
            {u"FieldMaxCadence", 87.6},
        };
        for (const auto& [key, value] : doubles) a->SetDouble(key, value);
        const std::pair<const char16_t*, int64_t> seconds[] = {
            {u"FieldTotalTime", 25 * 3600 + 3 * 60 + 4},
            {u"TotalTimerTime", 25 * 3600 + 3 * 60 + 4 - 600},
            {u"TotalMovingTime", 60123},
            {u"TotalStoppedTime", 30061},
            {u"AscentTime", 30061},
            {u"DescentTime", 0},
            {u"FlatTime", 30062},
        };
        for (const auto& [key, value] : seconds)
            a->SetDuration(key, static_cast<uint64_t>(value) * kTicksPerSecond);
        return a;
    }

    FakeZones zones;
    std::unique_ptr<CSportDB> store;
    CSportUser* user = nullptr;
};

}  // namespace summarytest
