// An activity's statistics from its track, as stored in the sport database and read back by
// sqlite3; its samples, heart-rate zones, cadence ranges and the maximum heart rate by age.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>

#include "sport/log/sport_values.h"
#include "store/objects/line.h"
#include "tests/sport/sport_store_fixture.h"

namespace sporttest {
namespace {

using P = TrackPoint;

uint64_t g_now = 0;

uint64_t TestClock() {
    return g_now;
}

uint64_t Noon(const CSportDate& date) {
    uint64_t time = 0;
    SportDateToFileTime(date, time);
    return time;
}

// Every name of a field of this table, for the query.
std::string Keys(const std::string& expected) {
    std::string keys;
    for (size_t from = 0; from < expected.size();) {
        const size_t eq = expected.find('=', from);
        const size_t end = expected.find('\n', from);
        keys += (keys.empty() ? "'" : ", '") + expected.substr(from, eq - from) + "'";
        from = end + 1;
    }
    return keys;
}

// A track's statistics: what each case stores, "$L" standing for the track's length.
TEST_F(SportStoreTest, StatisticsStoreWhatTheTrackGives) {
    const struct {
        const char* name;
        std::vector<P> points;
        std::string expected;
    } cases[] = {
        {"one point",
         {{0, 0, 350}},
         "FieldAverageHeartrRate=0.000000\nFieldAverageSpeed=0.000000\n"
         "FieldHighHeartRate=0.000000\nFieldTotalTime=0\nOverallGrade=0.000000\n"
         "StartElevation=350.000000\nEndElevation=350.000000\n"},
        {"heart 0 120 140",
         {{0, 0, 400, 0, 6, 0}, {60, 1, 400, 0, 6, 120}, {120, 2, 400, 0, 6, 140}},
         "FieldAverageHeartrRate=130.000000\nFieldHighHeartRate=140.000000\n"},
        {"heart 140 0 120",
         {{0, 0, 400, 0, 6, 140}, {60, 1, 400, 0, 6, 0}, {120, 2, 400, 0, 6, 120}},
         "FieldAverageHeartrRate=120.000000\nFieldHighHeartRate=120.000000\n"},
        // The end a second before the start: an hour; the step back is neither moving nor
        // stopped, so the moving time stays within the total.
        {"backwards",
         {{0, 0, 400, 0, 5}, {30, 1, 400, 0, 5}, {-1, 2, 400, 0, 5}},
         "FieldTotalTime=3600\nTotalMovingTime=3600\nTotalStoppedTime=0\n"},
        {"barometer 0.1",
         {{0, 0, 100, 0.1}, {60, 1, 102, 0.1}, {120, 2, 104, 0.1}},
         "AscentDist=0.000000\nFlatDist=$L\nStartElevation=100.000000\n"},
        {"barometer 0.2",
         {{0, 0, 100, 0.1}, {60, 1, 102, 0.1}, {120, 2, 104, 0.2}},
         "EndElevation=0.200000\nMaxElevation=0.200000\nStartElevation=0.100000\n"},
        {"speeds",
         {{0, 0, 400, 0, 20}, {60, 1, 400, 0, 3500}, {120, 2, 400, 0, -1}},
         "FieldMaxSpeed=20.000000\n"},
        {"gaps 120",
         {{0, 0, 400, 0, 5}, {120, 1, 400, 0, 5}, {240, 2, 400, 0, 5}},
         "TotalMovingTime=240\nTotalStoppedTime=0\n"},
        {"gaps 121",
         {{0, 0, 400, 0, 5}, {121, 1, 400, 0, 5}, {242, 2, 400, 0, 5}},
         "TotalMovingTime=0\nTotalStoppedTime=242\n"},
        {"slow 1.0",
         {{0, 0, 400, 0, 1}, {60, 1, 400, 0, 1}, {120, 2, 400, 0, 1}},
         "TotalMovingTime=0\nTotalStoppedTime=120\n"},
        {"gps 4 m",
         {{0, 0, 100}, {60, 1, 104}, {120, 2, 108}},
         "AscentDist=$L\nFlatDist=0.000000\nTotalAscent=8.000000\n"},
        {"gps 2 m",
         {{0, 0, 100}, {60, 1, 102}, {120, 2, 104}},
         "AscentDist=0.000000\nFlatDist=$L\n"},
        {"baro 4 m",
         {{0, 0, 400, 100}, {60, 1, 400, 104}, {120, 2, 400, 108}},
         "AscentDist=$L\nFlatDist=0.000000\n"},
        {"baro 2 m",
         {{0, 0, 400, 100}, {60, 1, 400, 102}, {120, 2, 400, 104}},
         "AscentDist=$L\nFlatDist=0.000000\nDBVersion=0.115000\n"},
        {"grade 25", {{0, 0, 100}, {60, 1, 125}, {120, 2, 125}}, "MaxAscentGrade=0.000000\n"},
        {"grade -25",
         {{0, 0, 125}, {60, 1, 100}, {120, 2, 100}},
         "MaxAscentGrade=0.000000\nMaxDescentGrade=0.000000\n"},
        {"start -250",
         {{0, 0, -250}, {60, 1, 100}, {120, 2, 120}},
         "MaxElevation=120.000000\nMinElevation=-250.000000\nStartElevation=-250.000000\n"},
        // Below the floor is no missing height for the maximum: a walk by the Dead Sea.
        {"dead sea",
         {{0, 0, -430}, {60, 1, -5000}, {120, 2, -420}, {180, 3, -425}},
         "MaxElevation=-420.000000\n"},
        // No altitudes at all: no elevation either.
        {"no altitude",
         {{0, 0, -5000}, {60, 1, -5000}, {120, 2, -5000}},
         "EndElevation=0.000000\nMaxElevation=0.000000\nMinElevation=0.000000\n"
         "StartElevation=0.000000\n"},
    };
    auto store = OpenStore();
    CSportUser* user = store->CreateUser(u"Ann", true);
    std::vector<std::pair<std::string, wivLine_C*>> lines;
    for (const auto& c : cases) {
        wivLine_C* line = Track(U(c.name), Noon({2010, 6, 1}), c.points);
        user->AddActivity(line, u"Trips", 0, false)->ComputeStatistics();
        lines.emplace_back(c.name, line);
    }
    ASSERT_TRUE(store->Save());
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string expected = cases[i].expected;
        const std::string length = N(SportFormatReal(wivLine_GetLength(lines[i].second, true)));
        for (size_t at; (at = expected.find("$L")) != std::string::npos;)
            expected.replace(at, 2, length);
        // sqlite3 gives them by key.
        std::vector<std::string> rows;
        for (size_t from = 0; from < expected.size();) {
            const size_t end = expected.find('\n', from);
            rows.push_back(expected.substr(from, end + 1 - from));
            from = end + 1;
        }
        std::sort(rows.begin(), rows.end());
        std::string sorted;
        for (const std::string& row : rows) sorted += row;
        EXPECT_EQ(Fields(cases[i].name, Keys(expected)), sorted) << cases[i].name;
    }
}

// Average and maximum power over the points that have it: a 0 never read (every 0 of a project
// from before readings of 0 were kept) is none, a 0 read is coasting and counts. An activity
// without power gets no power fields, so its record stays as it was.
TEST_F(SportStoreTest, PowerAverageAndMaximumOverThePointsWithPower) {
    auto store = OpenStore();
    CSportUser* user = store->CreateUser(u"Ann", true);
    const auto point = [](int64_t second, double watts) {
        P p{second, static_cast<double>(second / 60)};
        p.watts = watts;
        return p;
    };
    CSportTrack* ride = user->AddActivity(
        Track(u"ride", Noon({2010, 6, 1}),
              {point(0, 0), point(60, 180), point(120, 0), point(180, 320), point(240, 250)}),
        u"Trips", 0, false);
    CSportTrack* walk = user->AddActivity(
        Track(u"walk", Noon({2010, 6, 2}), {point(0, 0), point(60, 0), point(120, 0)}), u"Trips", 0,
        false);
    // The same ride with its zeros read: the first point's is left out as every first point's
    // values are, the third's counts.
    const auto coasting = [&](int64_t second, double watts) {
        P p = point(second, watts);
        if (watts == 0) p.flags = kPointPowerRead;
        return p;
    };
    CSportTrack* coast =
        user->AddActivity(Track(u"coast", Noon({2010, 6, 3}),
                                {coasting(0, 0), coasting(60, 180), coasting(120, 0),
                                 coasting(180, 320), coasting(240, 250)}),
                          u"Trips", 0, false);
    ride->ComputeStatistics();
    walk->ComputeStatistics();
    coast->ComputeStatistics();
    EXPECT_TRUE(ride->HasPower());
    EXPECT_FALSE(walk->HasPower());
    EXPECT_TRUE(coast->HasPower());
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(Fields("ride", "'FieldAveragePower', 'FieldMaxPower'"),
              "FieldAveragePower=250.000000\nFieldMaxPower=320.000000\n");
    EXPECT_EQ(Fields("walk", "'FieldAveragePower', 'FieldMaxPower'"), "");
    EXPECT_EQ(Fields("coast", "'FieldAveragePower', 'FieldMaxPower'"),
              "FieldAveragePower=187.500000\nFieldMaxPower=320.000000\n");
}

// A heart rate or cadence of 0 read is kept (the charts and exports show it) but no average
// counts it, as the devices' sessions do not; the cadence ranges count it as time below 60 rpm,
// the heart-rate zones not at all, and neither counts a point without a reading or a step across
// a pause.
TEST_F(SportStoreTest, HeartRateAndCadenceOfZeroReadCountOnlyInTheCadenceRanges) {
    auto store = OpenStore();
    store->SetClock(TestClock);
    g_now = Noon({2010, 6, 1});
    CSportUser* user = store->CreateUser(u"Ann", true);
    user->SetBirth({1990, 1, 1});
    const auto at = [](int64_t second, double bpm, double rpm, uint32_t flags) {
        P p{second, static_cast<double>(second / 60), 400, 0, 6, bpm, rpm};
        p.flags = flags;
        return p;
    };
    const uint32_t bothRead = kPointHeartRateRead | kPointCadenceRead;
    CSportTrack* activity = user->AddActivity(
        Track(u"Ride", g_now,
              {at(0, 150, 90, 0), at(60, 150, 90, 0), at(120, 0, 0, bothRead), at(180, 0, 0, 0),
               at(240, 180, 75, kPointEndsPause), at(300, 180, 75, 0)}),
        u"T", 0, false);
    activity->ComputeStatistics();
    EXPECT_DOUBLE_EQ(activity->GetAverageHeartRate(), (150 + 180 + 180) / 3.0);
    EXPECT_DOUBLE_EQ(activity->GetAverageCadence(), (90 + 75 + 75) / 3.0);
    int64_t times[kSportZoneCount];
    double distances[kSportZoneCount];
    const int64_t minute = 60 * kTicksPerSecond;
    activity->GetHeartRateZones(times, distances);
    // 150 of 200 is zone 3, 180 zone 5.
    EXPECT_EQ(std::vector<int64_t>(times, times + 6),
              (std::vector<int64_t>{0, 0, 0, minute, 0, minute}));
    // 90 rpm is range 4, 75 range 2, coasting range 0.
    activity->GetCadenceRanges(times);
    EXPECT_EQ(std::vector<int64_t>(times, times + 6),
              (std::vector<int64_t>{minute, 0, minute, 0, minute, 0}));
}

// The speeds of an activity agree with each other: the moving speed is the distance covered
// while moving over the time it took, a stretch of the ascent, the descent or the flat counts
// the distance of its moving time only, and the top speed is no less than any average. Points
// 100 m apart (a step north), logged at the speed given.
TEST_F(SportStoreTest, SpeedsAgreeAndNoDistanceIsCoveredInNoTime) {
    const auto walk = [](int seconds, double kmh, int points) {
        std::vector<P> track;
        for (int i = 0; i < points; ++i)
            track.push_back({int64_t{seconds} * i, static_cast<double>(i), 400, 0, kmh});
        return track;
    };
    std::vector<P> climbAtAStand = walk(90, 4, 4);
    // The receiver drifts 129 m up a slope while the device logs a stand.
    climbAtAStand.push_back({300, 4.29, 410, 0, 0.5});
    std::vector<P> tunnel = walk(90, 4, 4);
    // No fix for ten minutes, and 1.3 km further on.
    tunnel.push_back({870, 16, 400, 0, 4});
    tunnel.push_back({960, 17, 400, 0, 4});
    const struct {
        const char* name;
        std::vector<P> points;
        double movingKmh, maxKmh, ascentKm;
    } cases[] = {
        // 100 m in 90 s is 4.0 km/h: the logged speeds and the positions agree.
        {"walk", walk(90, 4, 5), 4.0, 4.0, 0},
        // The trip of 429 m in 300 s is 5.15 km/h on average: no less at some moment.
        {"climb at a stand", climbAtAStand, 4.0, 5.15, 0},
        // 1.7 km in 16 min.
        {"tunnel", tunnel, 4.0, 6.38, 0},
        // The device's speeds lag its positions: 100 m in 56 s is 6.4 km/h.
        {"speeds behind the positions", walk(56, 4.06, 6), 6.43, 6.43, 0},
    };
    auto store = OpenStore();
    CSportUser* user = store->CreateUser(u"Ann", true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSportTrack* a =
            user->AddActivity(Track(U(c.name), Noon({2010, 6, 1}), c.points), u"Trips", 0, false);
        a->ComputeStatistics();
        EXPECT_NEAR(a->GetAverageMovingSpeed(), c.movingKmh, 0.01);
        EXPECT_NEAR(a->GetMaxSpeed(), c.maxKmh, 0.01);
        EXPECT_NEAR(a->GetAscentDist(), c.ascentKm, 1e-9);
        const struct {
            double km;
            int64_t time;
            double kmh;
        } rows[] = {
            {a->GetAscentDist(), a->GetAscentTime(), a->GetAscentSpeed()},
            {a->GetDescentDist(), a->GetDescentTime(), a->GetDescentSpeed()},
            {a->GetFlatDist(), a->GetFlatTime(), a->GetFlatSpeed()},
        };
        for (const auto& row : rows) {
            EXPECT_EQ(row.km > 0, row.time > 0) << row.km << " km in " << row.time;
            EXPECT_LE(row.kmh, a->GetMaxSpeed());
        }
        EXPECT_LE(a->GetAverageSpeed(), a->GetMaxSpeed());
        EXPECT_LE(a->GetAverageMovingSpeed(), a->GetMaxSpeed());
    }
}

// Only the store's no-value marker is a missing height, for the start, the end, the highest and
// the lowest alike: a walk along the Dead Sea lies far below sea level all the way.
TEST_F(SportStoreTest, ElevationsMissOnlyHeightsTheStoreDoesNotHave) {
    const struct {
        const char* name;
        std::vector<double> heights;  // a point a minute
        double start, end, highest, lowest;
    } cases[] = {
        {"dead sea", {-430, -428, -420, -430}, -430, -430, -420, -430},
        {"some missing", {-5000, 100, -5000, 120, -5000}, 0, 0, 120, 100},
        {"none missing", {350, 340, 360}, 350, 360, 360, 340},
    };
    auto store = OpenStore();
    CSportUser* user = store->CreateUser(u"Ann", true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<P> points;
        for (size_t i = 0; i < c.heights.size(); ++i)
            points.push_back({static_cast<int64_t>(60 * i), static_cast<double>(i), c.heights[i]});
        CSportTrack* activity =
            user->AddActivity(Track(U(c.name), Noon({2010, 6, 1}), points), u"Trips", 0, false);
        activity->ComputeStatistics();
        EXPECT_EQ(activity->GetStartElevation(), c.start);
        EXPECT_EQ(activity->GetEndElevation(), c.end);
        EXPECT_EQ(activity->GetMaxElevation(), c.highest);
        EXPECT_EQ(activity->GetMinElevation(), c.lowest);
    }
}

// The ascent, descent and flat stretches of small tracks, figured by hand. The smoothed profile
// keys a point more than 0.1 km or 3 m from the last key point, and the last point; each stretch
// between key points is an ascent above 3.5 % (1.5 % with barometric heights), a descent below
// its negative, else flat, and counts its moving time. Every step here moves (faster than 1 km/h,
// at most 120 s), so the moving times are the steps' times. D is one step north, 0.0009 degrees
// of latitude: 0.0009 x 60 x 1.1515 x 1.609344 km.
TEST_F(SportStoreTest, SegmentFiguresFollowTheStretchesOfTheSmoothedProfile) {
    const double D = 0.0009 * 60 * 1.1515 * 1.609344;
    using Figures = std::map<std::string, double>;
    // Barometric heights, half steps: key points at 2, 4 and 5.
    const std::vector<P> climbs = {{0, 0, 400, 200, 8},   {30, 0.5, 400, 201, 8},
                                   {60, 1, 400, 202, 8},  {90, 1.5, 400, 205, 8},
                                   {150, 2, 400, 208, 8}, {210, 3, 400, 208, 8}};
    std::vector<P> climbsByGps = climbs;
    for (P& point : climbsByGps) {
        point.alt = point.baro;
        point.baro = 0;
    }
    const struct {
        const char* name;
        std::vector<P> points;
        Figures expected;
    } cases[] = {
        // Up 10 m in 60 s, flat in 30 s, down 6 m in 120 s: one stretch of each. The profile's
        // grade steps over the flat point, so its last two points have -6 m over 2D.
        {"climb flat drop",
         {{0, 0, 100, 0, 10}, {60, 1, 110, 0, 10}, {90, 2, 110, 0, 10}, {210, 3, 104, 0, 10}},
         {{"TotalAscent", 10},
          {"TotalDescent", 6},
          {"AscentDist", D},
          {"FlatDist", D},
          {"DescentDist", D},
          {"AscentTime", 60},
          {"FlatTime", 30},
          {"DescentTime", 120},
          {"AscentSpeed", D * 3600 / 60},
          {"FlatSpeed", D * 3600 / 30},
          {"DescentSpeed", D * 3600 / 120},
          {"AverageAscentVerticalSpeed", 10.0 * 60 / 60},
          {"MaxAscentVerticalSpeed", 10.0 * 60 / 60},
          {"AverageDescentVerticalSpeed", 6.0 * 60 / 120},
          {"MaxDescentVerticalSpeed", 6.0 * 60 / 120},
          {"AverageAscentGrade", 100 * 10 / (1000 * D)},
          {"AverageDescentGrade", -100 * 6 / (1000 * D)},
          {"OverallGrade", 100 * (10 + 6) / (1000 * 3 * D)},
          {"MaxAscentGrade", 100 * 10 / (1000 * D)},
          {"MaxDescentGrade", 100 * -6 / (1000 * 2 * D)}}},
        // 2 m over D (2 %) is an ascent with the barometer; 6 m over D in 90 s the faster
        // climb; then flat.
        {"barometer climbs",
         climbs,
         {{"TotalAscent", 8},
          {"TotalDescent", 0},
          {"AscentDist", 2 * D},
          {"FlatDist", D},
          {"DescentDist", 0},
          {"AscentTime", 150},
          {"FlatTime", 60},
          {"DescentTime", 0},
          {"AscentSpeed", 2 * D * 3600 / 150},
          {"FlatSpeed", D * 3600 / 60},
          {"DescentSpeed", 0},
          {"AverageAscentVerticalSpeed", 8.0 * 60 / 150},
          {"MaxAscentVerticalSpeed", 6.0 * 60 / 90},
          {"AverageDescentVerticalSpeed", 0},
          {"MaxDescentVerticalSpeed", 0},
          {"AverageAscentGrade", 100 * 8 / (1000 * 2 * D)},
          {"AverageDescentGrade", 0},
          {"OverallGrade", 100 * 8 / (1000 * 3 * D)},
          {"MaxAscentGrade", 100 * 6 / (1000 * D)},
          {"MaxDescentGrade", 0}}},
        // The same heights by GPS: the 2 % stretch is flat now; the climbs' vertical figures
        // do not depend on the grade classes.
        {"gps climbs",
         climbsByGps,
         {{"TotalAscent", 8},
          {"AscentDist", D},
          {"FlatDist", 2 * D},
          {"AscentTime", 90},
          {"FlatTime", 120},
          {"AscentSpeed", D * 3600 / 90},
          {"FlatSpeed", 2 * D * 3600 / 120},
          {"AverageAscentVerticalSpeed", 8.0 * 60 / 150},
          {"MaxAscentVerticalSpeed", 6.0 * 60 / 90},
          {"AverageAscentGrade", 100 * 8 / (1000 * 2 * D)},
          {"OverallGrade", 100 * 8 / (1000 * 3 * D)}}},
        // A climb of 6 m in place (no distance: an ascent, with no grade; more than the climb's
        // hysteresis), a drop of 30 m and one of 5 m, then flat. The profile grade of -25 % on
        // the first points is past the limit of the maxima; the one of -5 % is the steepest
        // descent counted.
        {"climb in place and drops",
         {{0, 0, 100, 0, 5},
          {60, 0, 106, 0, 5},
          {120, 1, 76, 0, 5},
          {180, 2, 71, 0, 5},
          {240, 3, 71, 0, 5}},
         {{"TotalAscent", 6},
          {"TotalDescent", 35},
          {"AscentDist", 0},
          {"DescentDist", 2 * D},
          {"FlatDist", D},
          {"AscentTime", 60},
          {"DescentTime", 120},
          {"FlatTime", 60},
          {"AscentSpeed", 0},
          {"DescentSpeed", 2 * D * 3600 / 120},
          {"FlatSpeed", D * 3600 / 60},
          {"AverageAscentVerticalSpeed", 6.0 * 60 / 60},
          {"MaxAscentVerticalSpeed", 6.0 * 60 / 60},
          {"AverageDescentVerticalSpeed", 35.0 * 60 / 120},
          {"MaxDescentVerticalSpeed", 30.0 * 60 / 60},
          {"AverageAscentGrade", 0},
          {"AverageDescentGrade", -100 * 35 / (1000 * 2 * D)},
          {"OverallGrade", 100 * (6 + 35) / (1000 * 3 * D)},
          {"MaxAscentGrade", 0},
          {"MaxDescentGrade", 100 * -5 / (1000 * D)}}},
    };
    auto store = OpenStore();
    CSportUser* user = store->CreateUser(u"Ann", true);
    for (const auto& c : cases) {
        user->AddActivity(Track(U(c.name), Noon({2010, 6, 1}), c.points), u"Trips", 0, false)
            ->ComputeStatistics();
    }
    ASSERT_TRUE(store->Save());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string keys;
        for (const auto& [key, value] : c.expected)
            keys += (keys.empty() ? "'" : ", '") + key + "'";
        // sqlite3 gives them as "key=value" lines.
        Figures stored;
        std::istringstream lines(Fields(c.name, keys));
        for (std::string line; std::getline(lines, line);) {
            const size_t eq = line.find('=');
            stored[line.substr(0, eq)] = std::stod(line.substr(eq + 1));
        }
        ASSERT_EQ(stored.size(), c.expected.size());
        for (const auto& [key, value] : c.expected) {
            // The distances come from the points' positions through trigonometry, good to a
            // few millionths.
            EXPECT_NEAR(stored[key], value, 1e-4 * std::max(1.0, std::fabs(value))) << key;
        }
    }
}

// A track without start-time properties starts at its first logged point.
TEST_F(SportStoreTest, ATrackWithoutItsStartStartsAtItsFirstPoint) {
    auto store = OpenStore();
    CSportUser* user = store->CreateUser(u"Ann", true);
    std::vector<P> points = {{0, 0}, {60, 1}, {90, 2}};
    for (P& point : points) point.second += 1262347200;  // seconds from 1970 to 2010
    // File times count from 1601.
    for (P& point : points) point.second += 11644473600;
    CSportTrack* activity = user->AddActivity(Track(u"Loose", 0, points), u"T", 0, false);
    activity->ComputeStatistics();
    uint64_t start = 0, end = 0;
    activity->GetStartEndTime(false, start, end);
    EXPECT_EQ(start, uint64_t{(1262347200 + 11644473600) * kTicksPerSecond});
    EXPECT_EQ(activity->GetTotalTime(), 90 * kTicksPerSecond);
}

TEST_F(SportStoreTest, SamplesFollowTheTrack) {
    auto store = OpenStore();
    CSportUser* user = store->CreateUser(u"Ann", true);
    const uint64_t start = Noon({2010, 6, 1});
    CSportTrack* activity = user->AddActivity(
        Track(u"Walk", start, {{0, 0}, {60, 1, 400, 0, 7.3}, {90, 2, 400, 0, 0}}), u"T", 0, false);
    CSportSample sample;
    // Nothing was asked for yet: every index is out of range.
    activity->GetSample(sample, 0);
    EXPECT_EQ(sample.point, nullptr);
    ASSERT_EQ(activity->GetSampleCount(), 3);
    activity->GetSample(sample, 3);
    EXPECT_EQ(sample.point, nullptr);
    activity->GetSample(sample, 0);
    ASSERT_NE(sample.point, nullptr);
    EXPECT_EQ(sample.elapsed, 0);
    EXPECT_EQ(sample.time, start);
    activity->GetSample(sample, 1);
    EXPECT_EQ(sample.elapsed, 60 * kTicksPerSecond);
    EXPECT_DOUBLE_EQ(sample.latitude, 47.0009);
    EXPECT_NEAR(sample.distance, 0.1, 0.001);
    EXPECT_EQ(sample.pace, int64_t{4931506849});
    activity->GetSample(sample, 2);
    EXPECT_EQ(sample.pace, 0);
    int32_t count = 0;
    const TrackProfilePoint* profile = activity->GetProfile(count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(profile[2].waypoint, sample.point);
    // A loaded activity has no track and no samples.
    activity->SetLine(nullptr);
    EXPECT_EQ(activity->GetSampleCount(), 0);
    EXPECT_EQ(activity->GetProfile(count), nullptr);
}

TEST_F(SportStoreTest, MaximumHeartRateFollowsTheUsersAge) {
    auto store = OpenStore();
    store->SetClock(TestClock);
    CSportUser* user = store->CreateUser(u"Ann", true);
    CSportTrack* activity = user->AddActivity(Track(u"Run", Noon({2010, 1, 1})), u"T", 0, false);
    const struct {
        CSportDate birth;
        CSportDate today;
        bool user;
        double rate;
    } cases[] = {
        {{1970, 6, 15}, {2010, 6, 1}, true, 181},
        {{1970, 6, 15}, {2010, 6, 14}, true, 180},
        {{0, 0, 0}, {2010, 6, 14}, true, 190},
        // A birth still to come is no age.
        {{65535, 1, 1}, {2010, 6, 14}, true, 190},
        {{1970, 6, 15}, {2010, 6, 14}, false, 220},
    };
    for (const auto& c : cases) {
        g_now = Noon(c.today);
        user->SetBirth(c.birth);
        activity->SetUser(c.user ? user : nullptr);
        EXPECT_DOUBLE_EQ(activity->GetMaxHeartRate(), c.rate) << c.birth.year << c.today.day;
    }
}

TEST_F(SportStoreTest, ZonesCountStepsByHeartRateAndCadence) {
    auto store = OpenStore();
    store->SetClock(TestClock);
    g_now = Noon({2010, 6, 1});
    CSportUser* user = store->CreateUser(u"Ann", true);
    user->SetBirth({1990, 1, 1});
    // 150 of 200 is zone 3, exactly 90 % zone 5; a step of 90 s counts nowhere.
    CSportTrack* activity = user->AddActivity(Track(u"Run", g_now,
                                                    {{0, 0, 400, 0, 6, 0, 0},
                                                     {60, 1, 400, 0, 6, 150, 100},
                                                     {120, 2, 400, 0, 6, 180, 59.9},
                                                     {210, 3, 400, 0, 6, 150, 80}}),
                                              u"T", 0, false);
    activity->ComputeStatistics();
    EXPECT_DOUBLE_EQ(activity->GetMaxHeartRate(), 200);
    EXPECT_DOUBLE_EQ(activity->GetMaxHeartRatePercent(), 90);
    EXPECT_DOUBLE_EQ(activity->GetAverageHeartRatePercent(), 80);
    int64_t times[kSportZoneCount];
    double distances[kSportZoneCount];
    activity->GetHeartRateZones(times, distances);
    const int64_t minute = 60 * kTicksPerSecond;
    EXPECT_EQ(std::vector<int64_t>(times, times + 6),
              (std::vector<int64_t>{0, 0, 0, minute, 0, minute}));
    EXPECT_NEAR(distances[3], 0.1, 0.001);
    EXPECT_EQ(distances[0] + distances[1] + distances[2] + distances[4], 0);
    activity->GetCadenceRanges(times);
    EXPECT_EQ(std::vector<int64_t>(times, times + 6),
              (std::vector<int64_t>{minute, 0, 0, 0, 0, minute}));
}

// Values no device gives: everything stored is a finite number, and the moving time stays
// within the total.
TEST_F(SportStoreTest, StatisticsOfBrokenValuesStayFinite) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto store = OpenStore();
    CSportUser* user = store->CreateUser(u"Ann", true);
    user->SetBirth({65535, 1, 1});
    std::vector<P> points = {
        {0, 0, 400, 0, 6, 300, nan},   {10, 1, -5000, 0, 1e9, 65535, inf},
        {5, 2, 1e300, 0, nan, -1, 90}, {20, 3, nan, 0, inf, nan, -1},
        {30, 4, 400, 0, 6, inf, 0},
    };
    P untimed;
    untimed.second = 40;
    untimed.step = 5;
    untimed.logged = false;
    points.push_back(untimed);
    CSportTrack* activity =
        user->AddActivity(Track(u"Broken", Noon({2010, 6, 1}), points), u"T", 0, false);
    activity->ComputeStatistics();
    EXPECT_TRUE(std::isfinite(activity->GetMaxHeartRate()));
    int64_t times[kSportZoneCount];
    double distances[kSportZoneCount];
    activity->GetHeartRateZones(times, distances);
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(Sql("SELECT count(*) FROM Val v JOIN Line l ON v.fStartID = l.fID AND "
                  "v.fStartType = 11 WHERE l.fName = 'Broken' AND (v.fValue LIKE '%nan%' OR "
                  "v.fValue LIKE '%inf%')"),
              "0\n");
    EXPECT_LE(activity->GetTotalMovingTime(), activity->GetTotalTime());
    EXPECT_DOUBLE_EQ(activity->GetHighHeartRate(), 65535);
    // Not the garbage of 1e9 km/h: the one step of 10 s logged at a plausible speed covers
    // 100 m; the elapsed time is the 30 s of the timed points, over which the whole way (the
    // untimed point's step too) averages 60 km/h, and the top speed is no less than that.
    EXPECT_NEAR(activity->GetAverageMovingSpeed(), 36, 0.1);
    EXPECT_EQ(activity->GetTotalTime(), 30 * kTicksPerSecond);
    EXPECT_DOUBLE_EQ(activity->GetMaxSpeed(), activity->GetAverageSpeed());
    EXPECT_NEAR(activity->GetMaxSpeed(), 60, 0.1);
}

}  // namespace
}  // namespace sporttest
