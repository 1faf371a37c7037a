#include "store/values/track_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/utf16.h"
#include "store/values/track_figures.h"
#include "tests/store/track_test_util.h"

namespace {

using tracktest::Track;

TEST(FormatDuration, HoursMinutesAndSecondsWithTwoDigits) {
    const struct {
        int64_t duration;
        const char* text;
    } cases[] = {
        {54050000000, "1hr 30min 05sec"},  // 90 minutes 5 seconds
        {0, "0hr 00min 00sec"},
        {9999999, "0hr 00min 00sec"},  // just under a second
        {25 * kTicksPerHour + 59 * kTicksPerSecond, "25hr 00min 59sec"},
    };
    for (const auto& c : cases) {
        std::u16string text;
        FormatDuration(c.duration, &text);
        EXPECT_EQ(platform::ToUtf8(text), c.text);
    }
}

TEST(TrackProfile, DistancesTimesAndAltitudes) {
    Track t;
    t.At(0, 0, 0, 5, 100).At(0.2, 0, 30, 6, -3500).At(0.5, 0, 90, 7, 120);
    t.samples[1].hasLog = false;  // repeats the time and speed before it
    const auto p = t.Profile();
    EXPECT_DOUBLE_EQ(p[0].distance, 0);
    EXPECT_NEAR(p[1].distance, 0.2, 1e-6);
    EXPECT_NEAR(p[2].distance, 0.5, 1e-6);
    EXPECT_EQ(p[1].elapsed, 0);
    EXPECT_EQ(p[1].speed, 5);
    EXPECT_EQ(p[2].elapsed, 90 * kTicksPerSecond);
    EXPECT_EQ(p[1].altitude, 100);  // no height (-3000 or below): the one before holds
    EXPECT_EQ(p[2].altitude, 120);
    EXPECT_EQ(BuildTrackProfile(nullptr, 0), nullptr);
}

// A point without a height (GPS -3000 m or below; a barometric 0 in a barometric track, which a
// GPX point without "ele" leaves) climbs as if it had the height before it, the track's first
// height for the points before that: never from or to sea level. Its climb equals that of the
// track with those heights filled in, wherever the points lie.
TEST(TrackProfile, PointsWithoutAHeightHoldTheHeightBeforeThem) {
    const double kNone = -1;
    const struct {
        const char* what;
        std::vector<double> heights;  // kNone: missing; a point every 40 m north
        bool barometric;
    } cases[] = {
        {"first missing", {kNone, 60, 66, 71, 64, 58, 63, 78, 70}, false},
        {"first two missing, barometric", {kNone, kNone, 60, 66, 71, 64, 58, 78, 70}, true},
        {"gaps within", {48, 55, kNone, 61, kNone, kNone, 52, 56, 49}, false},
        {"gaps within, barometric", {48, 55, kNone, 61, kNone, 52, 56, kNone, 49}, true},
        {"last missing", {48, 55, 61, 52, 56, 49, kNone}, true},
    };
    for (const auto& c : cases) {
        tracktest::Track holes, filled;
        double held = 0;
        for (double h : c.heights) {
            if (h != kNone) {
                held = h;
                break;
            }
        }
        for (size_t i = 0; i < c.heights.size(); ++i) {
            const double h = c.heights[i];
            if (h != kNone) held = h;
            for (tracktest::Track* t : {&holes, &filled}) {
                const bool hole = t == &holes && h == kNone;
                t->At(0.04 * i, 0, 10.0 * i, 5, c.barometric ? 400 : hole ? -5000 : held);
                t->samples.back().baroAltitude = !c.barometric ? 0 : hole ? 0 : held;
            }
        }
        const auto p = holes.Profile();
        const auto q = filled.Profile();
        for (size_t i = 0; i < holes.Size(); ++i) {
            EXPECT_EQ(p[i].altitude, q[i].altitude) << c.what << " #" << i;
            EXPECT_EQ(p[i].key, q[i].key) << c.what << " #" << i;
            EXPECT_EQ(p[i].grade, q[i].grade) << c.what << " #" << i;
        }
        const size_t last = holes.Size() - 1;
        EXPECT_EQ(p[last].ascent, q[last].ascent) << c.what;
        EXPECT_EQ(p[last].descent, q[last].descent) << c.what;
        const TrackClimb climb = ComputeTrackClimb(holes.samples.data(), holes.Size());
        EXPECT_EQ(climb.ascent, q[last].ascent) << c.what;
        EXPECT_EQ(climb.descent, q[last].descent) << c.what;
        // Taken for sea level, the first missing height alone would have climbed 60 m.
        EXPECT_LT(climb.ascent, 40) << c.what;
    }
}

TEST(TrackProfile, BarometricAltitudesWinWhenAnyIsAwayFromZero) {
    const struct {
        double baro;
        double expected;
    } cases[] = {{0.1, 100}, {-0.1, 100}, {0.11, 0.11}, {-0.2, -0.2}};
    for (const auto& c : cases) {
        Track t;
        t.At(0, 0, 0, 5, 100).At(1, 0, 60, 5, 100);
        t.samples[1].baroAltitude = c.baro;
        EXPECT_DOUBLE_EQ(t.Profile()[1].altitude, c.expected) << c.baro;
    }
}

TEST(TrackProfile, KeyPointsHoldAltitudesAndGiveAscentAndDescent) {
    // 45 m apart: a key point every third point. The 2 m bump is under the climb's hysteresis,
    // and climbs nothing; a 12 m hill climbs its height at its top and descends it down to its
    // foot.
    Track t;
    const double alts[] = {0, 1, 2, 2, 2, 2, 2, 1, 0, 6, 12, 6, 0};
    for (int i = 0; i < 13; ++i) t.At(0.045 * i, 0, 10 * i, 5, alts[i]);
    const auto p = t.Profile();
    const int keys[] = {0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 1, 1};
    const double held[] = {0, 0, 0, 2, 2, 2, 2, 2, 2, 6, 12, 6, 0};
    const double ascent[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 12, 12, 12};
    const double descent[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 12};
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(p[i].key, keys[i]) << i;
        EXPECT_DOUBLE_EQ(p[i].heldAltitude, held[i]) << i;
        EXPECT_NEAR(p[i].ascent, ascent[i], 1e-12) << i;
        EXPECT_NEAR(p[i].descent, descent[i], 1e-12) << i;
    }

    // Under 0.3 km in all the key distance is 5 m: every point 10 m on is a key point.
    Track shortTrack;
    for (int i = 0; i < 5; ++i) shortTrack.At(0.01 * i, 0, 10 * i, 5, 0);
    const auto q = shortTrack.Profile();
    for (int i = 1; i < 5; ++i) EXPECT_EQ(q[i].key, 1) << i;
}

// The climb alone, without the profile's records, gives exactly the profile's last totals:
// short and long tracks, barometric heights, a single point and noisy heights.
TEST(TrackProfile, ClimbAloneEqualsTheProfilesLastTotals) {
    std::vector<Track> tracks(5);
    const double alts[] = {0, 1, 2, 2, 2, 2, 2, 1, 0};
    for (int i = 0; i < 9; ++i) tracks[0].At(0.045 * i, 0, 10 * i, 5, alts[i]);
    for (int i = 0; i < 5; ++i) tracks[1].At(0.01 * i, 0, 10 * i, 5, 7.0 * (i % 2));
    tracks[2].At(0, 0, 0, 5, 100);
    for (int i = 0; i < 400; ++i) {
        tracks[3].At(0.013 * i, 0.004 * (i % 3), 5 * i, 8, 500 + 40 * std::sin(i * 0.37) + i % 5);
        tracks[4].At(0.021 * i, 0, 5 * i, 8, 300);
        tracks[4].samples.back().baroAltitude = 280 + 25 * std::cos(i * 0.11) - (i % 7) * 0.9;
    }
    for (size_t k = 0; k < tracks.size(); ++k) {
        const Track& t = tracks[k];
        const auto p = t.Profile();
        const TrackClimb climb = ComputeTrackClimb(t.samples.data(), t.Size());
        EXPECT_EQ(climb.ascent, p[t.Size() - 1].ascent) << k;
        EXPECT_EQ(climb.descent, p[t.Size() - 1].descent) << k;
    }
    EXPECT_GT(ComputeTrackClimb(tracks[3].samples.data(), tracks[3].Size()).ascent, 100);
    EXPECT_EQ(ComputeTrackClimb(nullptr, 0).ascent, 0);
}

TEST(TrackProfile, GradesOverRisesOfMoreThanAHundredMetres) {
    Track t;
    t.At(0, 0, 0, 5, 100).At(0.2, 0, 60, 5, 110).At(0.4, 0, 120, 5, 105).At(0.6, 0, 180, 5, 105);
    t.At(0.8, 0, 240, 5, 120);
    const auto p = t.Profile();
    const double grades[] = {0, 5, -2.5, 3.75, 3.75};  // the flat step waits for the next rise
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(p[i].grade, grades[i], 1e-5) << i;
}

TEST(TrackProfile, GradesStayWithinThirtyPercentAndAreNeverNaN) {
    const struct {
        double lastNorthKm;
        double lastAlt;
        double grade;
    } cases[] = {
        {0.2, 300, 30},    // 100 % up
        {0.2, -100, -30},  // 100 % down
        {0.0, 100, 0},     // no rise over no distance: level, not 0/0
        {0.0, 150, 30},    // a rise over no distance
    };
    for (const auto& c : cases) {
        Track t;
        t.At(0, 0, 0, 5, 100).At(c.lastNorthKm, 0, 60, 5, c.lastAlt);
        const double g = t.Profile()[1].grade;
        EXPECT_FALSE(std::isnan(g)) << c.lastNorthKm << " " << c.lastAlt;
        EXPECT_DOUBLE_EQ(g, c.grade) << c.lastNorthKm << " " << c.lastAlt;
    }
}

// (seconds, logged speed) of four points 1 km apart; the line starts at the first point's time.
struct StatsCase {
    const char* what;
    double times[4];
    double speeds[4];
    int64_t stoppedSeconds;
    int64_t movingSeconds;
};

TEST(TrackStatistics, StoppedAndMovingTime) {
    const StatsCase cases[] = {
        // A step of 121 s is a stop whatever the speed; one of 60 s at 1.0 km/h too.
        {"121 s and 1.0 km/h", {0, 60, 181, 241}, {10, 1.0, 50, 20}, 181, 60},
        {"60 s at 1.01 km/h moves", {0, 60, 181, 241}, {10, 1.01, 50, 20}, 121, 120},
        {"120 s exactly moves", {0, 120, 180, 240}, {10, 20, 20, 20}, 0, 240},
        // The step into the last point counts as every other step does.
        {"last step", {0, 60, 120, 1000}, {10, 20, 20, 0}, 880, 120},
        // A speed no one travels at is a fault of the log: the point stands.
        {"implausible speed", {0, 60, 120, 180}, {10, 3500, 20, 20}, 60, 120},
    };
    for (const auto& c : cases) {
        Track t;
        for (int i = 0; i < 4; ++i) t.At(i, 0, c.times[i], c.speeds[i]);
        const auto& s = t.samples;
        const LineStatistics st =
            ComputeTrackStatistics(s.data(), s.size(), 3.0, s[0].time, s[3].time);
        EXPECT_EQ(st.stoppedTime, c.stoppedSeconds * kTicksPerSecond) << c.what;
        EXPECT_EQ(st.movingTime, c.movingSeconds * kTicksPerSecond) << c.what;
        EXPECT_DOUBLE_EQ(st.avgMovingSpeed, 3.0 * 3600 / c.movingSeconds) << c.what;
        EXPECT_EQ(st.totalTime, (c.stoppedSeconds + c.movingSeconds) * kTicksPerSecond);
    }
}

TEST(TrackStatistics, TotalsSpeedsAndOddTimes) {
    Track t;
    t.At(0, 0, 0, 4000, 100)
        .At(1, 0, 60, -3, 150)
        .At(2, 0, 120, 72.5, 120)
        .At(3, 0, 180, 3000, 130);
    auto& s = t.samples;
    LineStatistics st = ComputeTrackStatistics(s.data(), s.size(), 3.0, s[0].time, s[3].time);
    EXPECT_EQ(st.maxSpeed, 3000);  // 4000 and -3 count as 0
    EXPECT_DOUBLE_EQ(st.totalAscent, 60);
    EXPECT_DOUBLE_EQ(st.totalDescent, 30);
    EXPECT_EQ(st.startTime, s[0].time);
    EXPECT_EQ(st.endTime, s[3].time);

    // An end before the start makes one hour.
    st = ComputeTrackStatistics(s.data(), s.size(), 3.0, s[3].time, s[0].time);
    EXPECT_EQ(st.totalTime, kTicksPerHour);

    // More stopped time than there is time at all counts as none; no moving time, no speed.
    st = ComputeTrackStatistics(s.data(), s.size(), 3.0, s[0].time, s[0].time + 10);
    EXPECT_EQ(st.stoppedTime, 0);
    for (auto& sample : s) sample.speed = 0.5;
    st = ComputeTrackStatistics(s.data(), s.size(), 3.0, s[0].time,
                                s[0].time + 180 * kTicksPerSecond);
    EXPECT_EQ(st.movingTime, 0);
    EXPECT_EQ(st.avgMovingSpeed, 0);
}

// The timer's pauses give each step what of it lies in them, where the first begins and the mark
// of a pause; the timer time is the steps less that, moving and stopped share the rest. A mark
// where no pause falls in the step (a track that keeps none) stands for the whole step.
TEST(TrackStatistics, TheTimersPausesTakeTheirPartOfTheSteps) {
    const auto at = [](double seconds) {
        return tracktest::kBaseTime + static_cast<int64_t>(seconds * kTicksPerSecond);
    };
    const struct {
        const char* what;
        std::vector<double> times;
        std::vector<std::pair<double, double>> pauses;  // stop, start
        int markedPoint;                                // -1: none
        std::vector<double> paused;                     // a point each
        std::vector<double> ranBefore;
        double timer;
    } cases[] = {
        {"a record within the stop",
         {0, 302, 335, 336, 340},
         {{303, 336}},
         -1,
         {0, 0, 32, 1, 0},
         {0, 0, 1, 0, 0},
         340 - 33},
        {"sparse records around a pause",
         {0, 30, 120},
         {{40, 100}},
         -1,
         {0, 0, 60},
         {0, 0, 10},
         60},
        {"two pauses in one step, and one beyond the track",
         {0, 100},
         {{60, 70}, {10, 20}, {200, 300}, {15, 25}},
         -1,
         {0, 25},
         {0, 10},
         75},
        {"a mark without a pause: the whole step",
         {0, 10, 70, 80},
         {},
         2,
         {0, 0, 0, 0},
         {0, 0, 0, 0},
         20},
        {"a mark where a pause falls keeps its part",
         {0, 10, 70, 80},
         {{20, 40}},
         2,
         {0, 0, 20, 0},
         {0, 0, 10, 0},
         60},
    };
    for (const auto& c : cases) {
        Track t;
        for (double seconds : c.times) t.At(0, 0, seconds, 10);
        if (c.markedPoint >= 0) t.samples[c.markedPoint].endsPause = true;
        std::vector<TrackPause> pauses;
        for (const auto& [stop, start] : c.pauses) pauses.push_back({at(stop), at(start)});
        SetTrackPauses(t.samples.data(), t.samples.size(), pauses);
        for (size_t i = 0; i < t.samples.size(); ++i) {
            EXPECT_EQ(t.samples[i].paused, at(c.paused[i]) - tracktest::kBaseTime) << c.what << " " << i;
            EXPECT_EQ(t.samples[i].runBeforePause, at(c.ranBefore[i]) - tracktest::kBaseTime)
                << c.what << " " << i;
            EXPECT_EQ(t.samples[i].endsPause,
                      c.paused[i] > 0 || static_cast<int>(i) == c.markedPoint)
                << c.what << " " << i;
        }
        const auto& s = t.samples;
        const LineStatistics st =
            ComputeTrackStatistics(s.data(), s.size(), 1.0, s.front().time, s.back().time);
        EXPECT_EQ(st.timerTime, at(c.timer) - tracktest::kBaseTime) << c.what;
        EXPECT_EQ(st.movingTime + st.stoppedTime, st.timerTime) << c.what;
    }
}

// A project's time words may hold anything: the steps and sums between the least and the most
// 64-bit file times stay at the ends of the range instead of overflowing.
TEST(TrackStatistics, TimesAtTheEndsOfTheRangeNeverOverflow) {
    Track t;
    for (int i = 0; i < 6; ++i) t.At(i, 0, 0, 10);
    const int64_t times[] = {INT64_MIN, INT64_MAX, 0, INT64_MAX, INT64_MIN, INT64_MAX};
    for (int i = 0; i < 6; ++i) t.samples[i].time = times[i];
    const auto& s = t.samples;

    const TrackFigures figures = ComputeTrackFigures(s.data(), s.size());
    EXPECT_EQ(figures.motion.stopped, INT64_MAX);
    EXPECT_EQ(figures.motion.moving, 0);

    const auto p = t.Profile();
    EXPECT_EQ(p[1].elapsed, INT64_MAX);
    EXPECT_EQ(p[2].elapsed, INT64_MAX);
    EXPECT_EQ(p[4].elapsed, 0);

    const LineStatistics st = ComputeTrackStatistics(s.data(), s.size(), 5.0, INT64_MIN, INT64_MAX);
    EXPECT_EQ(st.totalTime, INT64_MAX);
    EXPECT_EQ(st.stoppedTime, INT64_MAX);
    EXPECT_EQ(st.movingTime, 0);
    EXPECT_EQ(st.avgMovingSpeed, 0);

    EXPECT_EQ(TrackTimeSpan(INT64_MAX, INT64_MIN), INT64_MIN);
    EXPECT_EQ(TrackTimeSpan(-5, 7), 12);
}

std::vector<GradeProfilePoint> Profile(std::vector<std::pair<double, double>> points) {
    std::vector<GradeProfilePoint> out;
    for (auto [distance, altitude] : points) {
        GradeProfilePoint g{};
        g.distanceM = distance;
        g.altitude = altitude;
        out.push_back(g);
    }
    return out;
}

std::vector<int> Kept(std::vector<GradeProfilePoint> pts, double tolerance) {
    ThinAltitudeProfile(tolerance, pts.data(), pts.size());
    std::vector<int> kept;
    for (size_t i = 0; i < pts.size(); ++i) {
        if (pts[i].kept) kept.push_back(static_cast<int>(i));
    }
    return kept;
}

TEST(ThinAltitudeProfile, KeepsWhatLiesFartherThanTheTolerance) {
    const struct {
        const char* what;
        std::vector<std::pair<double, double>> points;
        std::vector<int> kept;
    } cases[] = {
        {"straight slope", {{0, 0}, {100, 10}, {200, 20}}, {0, 2}},
        {"17 m off", {{0, 0}, {100, 17}, {200, 0}}, {0, 1, 2}},
        {"15 m off", {{0, 0}, {100, 15}, {200, 0}}, {0, 2}},
        {"two records", {{0, 0}, {100, 50}}, {0, 1}},
        {"one record", {{0, 0}}, {0}},
        {"nested peaks", {{0, 0}, {100, 100}, {150, 60}, {200, 100}, {300, 0}}, {0, 1, 2, 3, 4}},
        {"all alike", {{0, 0}, {0, 0}, {0, 0}}, {0, 2}},
    };
    for (const auto& c : cases) EXPECT_EQ(Kept(Profile(c.points), 16), c.kept) << c.what;
}

}  // namespace
