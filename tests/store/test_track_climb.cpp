#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "store/values/track_figures.h"
#include "store/values/track_profile.h"
#include "tests/store/track_test_util.h"

namespace {

using tracktest::Track;

constexpr double kNone = NAN;

// Sets the setting for the test's time and puts the default back after it.
struct HysteresisScope {
    explicit HysteresisScope(const ClimbHysteresis& h) { SetClimbHysteresis(h); }
    ~HysteresisScope() { SetClimbHysteresis({}); }
};

TEST(ClimbCounter, ProfilesClimbByTheirTurnsBeyondTheHysteresis) {
    const struct {
        const char* name;
        std::vector<double> heights;
        double ascent, descent;
    } cases[] = {
        {"nothing", {}, 0, 0},
        {"one height", {120}, 0, 0},
        {"noise under the hysteresis", {100, 102, 99, 103, 100, 101, 98, 102}, 0, 0},
        {"a step of the hysteresis is noise", {100, 105, 100, 105}, 0, 0},
        {"a 10 m step", {100, 100, 110, 110, 110}, 10, 0},
        {"a 10 m step down", {100, 90}, 0, 10},
        {"a ramp of 1 m steps adds its height", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 12, 0},
        {"a ramp with noise on it", {0, 3, 1, 4, 2, 6, 4, 8, 6, 10, 8, 12}, 12, 0},
        {"up and down", {0, 10, 20, 30, 20, 10, 0}, 30, 30},
        {"a dip before the climb counts from its bottom", {100, 97, 110}, 13, 0},
        {"the last turn under the hysteresis is noise", {0, 50, 47}, 50, 0},
        {"a missing height is no step", {100, kNone, kNone, 100}, 0, 0},
        {"a missing height between a climb", {100, kNone, 120, kNone, 140}, 40, 0},
        {"missing heights first", {kNone, kNone, 50, 60}, 10, 0},
        {"hills", {0, 20, 10, 30, 5, 40}, 75, 35},
    };
    for (const auto& tc : cases) {
        ClimbCounter counter(5);
        double lastAscent = 0, lastDescent = 0;
        for (double h : tc.heights) {
            counter.Add(h);
            // The climb so far never goes back: a chart's cumulative curve only rises.
            EXPECT_GE(counter.Ascent(), lastAscent) << tc.name;
            EXPECT_GE(counter.Descent(), lastDescent) << tc.name;
            lastAscent = counter.Ascent();
            lastDescent = counter.Descent();
        }
        EXPECT_DOUBLE_EQ(counter.Ascent(), tc.ascent) << tc.name;
        EXPECT_DOUBLE_EQ(counter.Descent(), tc.descent) << tc.name;
    }
}

// A track climbs by its barometric heights with the barometer's hysteresis, else by its GPS
// heights with the GPS's; the profile's climb at its last point is the track's, and both follow
// the setting.
TEST(TrackClimb, TheHeightSourceChoosesTheHysteresisAndTheSettingIsFollowed) {
    // Steps of 3 m up and down: over the barometer's 2 m, under the GPS's 5 m.
    const double steps[] = {400, 403, 400, 403, 400, 403, 400};
    Track gps, baro;
    for (int i = 0; i < 7; ++i) {
        gps.At(0.1 * i, 0, 10 * i, 36, steps[i]);
        baro.At(0.1 * i, 0, 10 * i, 36, 0);
        baro.samples.back().baroAltitude = steps[i];
    }
    const auto climb = [](const Track& t) { return ComputeTrackClimb(t.samples.data(), t.Size()); };
    const auto profileAscent = [](const Track& t) {
        return BuildTrackProfile(t.samples.data(), t.Size())[t.Size() - 1].ascent;
    };
    EXPECT_EQ(climb(gps).ascent, 0);
    EXPECT_EQ(climb(baro).ascent, 9);
    EXPECT_EQ(climb(baro).descent, 9);
    EXPECT_EQ(profileAscent(baro), 9);
    {
        HysteresisScope setting({2, 3});
        EXPECT_EQ(climb(gps).ascent, 9);
        EXPECT_EQ(profileAscent(gps), 9);
        EXPECT_EQ(climb(baro).ascent, 0);
    }
    EXPECT_EQ(climb(gps).ascent, 0);
}

// The climb first averages the heights of the points logged within 8 s before and after each
// point (fewer at the ends, which keep their heights): a barometer's wander over a few seconds
// is no climb, a ramp and a step still climb their height, an average takes the points of its
// window whatever their steps, and points without a log, or with a time that goes back, are
// taken as they are.
TEST(TrackClimb, TheClimbAveragesTheHeightsOfEightSecondsAroundEachPoint) {
    const auto barometric = [](const std::vector<double>& heights, double step, bool logged) {
        Track t;
        for (size_t i = 0; i < heights.size(); ++i) {
            t.At(0.01 * static_cast<double>(i), 0, step * static_cast<double>(i), 20, 0);
            t.samples.back().baroAltitude = heights[i];
            t.samples.back().hasLog = logged;
        }
        return t;
    };
    std::vector<double> wander, ramp, step;
    for (int i = 0; i < 60; ++i) {
        wander.push_back(400 + (i % 4 < 2 ? 3.0 : -3.0));
        ramp.push_back(400 + i);
        step.push_back(i < 30 ? 400 : 410);
    }
    const struct {
        const char* name;
        std::vector<double> heights;
        double step;  // seconds between the points
        bool logged;
        double ascent;
    } cases[] = {
        {"a wander of 6 m every 4 s is none", wander, 1, true, 0},
        {"the same every 40 s is no wander but turns", wander, 10, true, 84},
        {"the same without times is taken as it is", wander, 1, false, 84},
        {"a ramp climbs its height, its ends kept", ramp, 1, true, 59},
        {"a step climbs its height", step, 1, true, 10},
    };
    for (const auto& tc : cases) {
        const Track t = barometric(tc.heights, tc.step, tc.logged);
        const TrackClimb climb = ComputeTrackClimb(t.samples.data(), t.Size());
        EXPECT_NEAR(climb.ascent, tc.ascent, 1e-9) << tc.name;
        EXPECT_NEAR(t.Profile()[t.Size() - 1].ascent, tc.ascent, 1e-9) << tc.name;
    }

    // The averages themselves: 1 s apart, the ends narrowed, a point without a height none and
    // no part of its neighbours' averages; a time that goes back starts the averages anew.
    Track t = barometric({10,  20,  30,  40,  50,  60,  70,  80,  90,  100, 110,
                          120, 130, 140, 150, 160, 170, 180, 190, 200, 210},
                         1, true);
    t.samples[12].baroAltitude = 0;
    std::vector<double> heights;
    ComputeClimbHeights(t.samples.data(), t.Size(), true, heights);
    ASSERT_EQ(heights.size(), t.Size());
    EXPECT_EQ(heights[0], 10);
    EXPECT_EQ(heights[1], 20);  // 10, 20, 30
    EXPECT_EQ(heights[2], 30);  // 10 to 50
    EXPECT_DOUBLE_EQ(heights[10], (30 + 40 + 50 + 60 + 70 + 80 + 90 + 100 + 110 + 120 + 140 + 150 +
                                   160 + 170 + 180 + 190) /
                                      16.0);
    EXPECT_TRUE(std::isnan(heights[12]));
    EXPECT_EQ(heights[20], 210);
    t.samples[15].time = t.samples[14].time - kTicksPerSecond;
    ComputeClimbHeights(t.samples.data(), t.Size(), true, heights);
    EXPECT_EQ(heights[14], 150);  // the last of its run
    EXPECT_EQ(heights[15], 160);  // the first of the next
}

}  // namespace
