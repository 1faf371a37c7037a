// What an activity keeps of its effort: its samples taken from its track's points (readings of 0
// told from none, pauses kept), the figures kept in its fields through a save and a reload, and
// computed again when an activity of an older statistics version gets its track.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sport/figures/activity_effort.h"
#include "sport/log/activity_effort_fields.h"
#include "sport/log/sport_user.h"
#include "sport/log/sport_values.h"
#include "store/projects/track_line.h"
#include "store/records/object_records.h"
#include "tests/sport/sport_store_fixture.h"

namespace sporttest {
namespace {

constexpr uint64_t kStart = 128809692000000000ull;  // 2009-03-08 07:00 UTC

class ActivityEffortTest : public SportStoreTest {
  protected:
    // Twenty minutes a second apart: ten at 200 W, a pause of a minute, ten at 300 W.
    wivLine_C* Ride() {
        std::vector<TrackPoint> points;
        for (int i = 0; i < 1200; ++i) {
            TrackPoint p;
            p.second = i < 600 ? i : i + 60;
            p.step = i * 0.05;
            p.watts = i < 600 ? 200 : 300;
            p.bpm = 140;
            p.flags = kPointPowerRead | kPointHeartRateRead | (i == 600 ? kPointEndsPause : 0);
            points.push_back(p);
        }
        return Track(u"Ride", kStart, points);
    }
};

TEST_F(ActivityEffortTest, SamplesTellReadingsOfZeroFromNoneAndKeepPauses) {
    std::vector<TrackPoint> points(4);
    for (int i = 0; i < 4; ++i) {
        points[i].second = i;
        points[i].step = i;
    }
    points[0].watts = 0;
    points[0].flags = kPointPowerRead;  // coasting: a reading of 0
    points[1].watts = 0;                // no reading
    points[2].watts = 250;
    points[2].bpm = 150;
    points[3].flags = kPointEndsPause;
    points[3].logged = false;  // no time: its pause ends at no timed point
    wivLine_C* line = Track(u"Short", kStart, points);
    const std::vector<TrackSample> listed = ListTrackSamples(line);
    const auto profile = BuildTrackProfile(listed.data(), listed.size());
    const std::vector<EffortSample> samples = EffortSamplesOf(listed, profile.get());
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_TRUE(samples[0].readings & kReadPower);
    EXPECT_FALSE(samples[1].readings & kReadPower);
    EXPECT_TRUE(samples[2].readings & kReadPower);
    EXPECT_EQ(samples[2].power, 250);
    EXPECT_TRUE(samples[2].readings & kReadHeartRate);
    EXPECT_FALSE(samples[0].readings & kReadHeartRate);
    EXPECT_EQ(samples[1].time - samples[0].time, kTicksPerSecond);
    EXPECT_TRUE(samples[2].readings & kReadDistance);
    EXPECT_NEAR(samples[2].distance, 2 * 0.0009 * 111195, 50);
}

TEST_F(ActivityEffortTest, TheFiguresAreKeptAndComputedAgainForAnOlderVersion) {
    wivLine_C* line = Ride();
    ActivityEffort computed;
    {
        auto store = OpenStore();
        CSportUser* user = store->CreateUser(u"Ann", true);
        CAthleteThresholds thresholds;
        thresholds.Set(ThresholdKind::Power, {2009, 1, 1}, 250);
        thresholds.Set(ThresholdKind::HeartRate, {2009, 1, 1}, 160);
        user->SetThresholds(thresholds);
        CSportTrack* activity = user->AddActivity(line, u"Trips", CSportObj::Cycling, false);
        activity->ComputeStatistics();
        computed = activity->GetEffort();
        ASSERT_TRUE(store->Save());
    }
    // The step across the pause is left out of the 1,199 between the samples; the load is of
    // 200 and 300 W against 250 W. The curve ends with the longest stretch between pauses.
    EXPECT_EQ(computed.timerSeconds, 1198);
    EXPECT_TRUE(computed.hasPower);
    EXPECT_EQ(computed.curve.back().seconds, 599);
    EXPECT_EQ(computed.bests.power[2].value, 300);
    ASSERT_EQ(computed.powerZones.size(), 7u);
    // 80 % and 120 % of the threshold.
    EXPECT_EQ(computed.powerZones[2], 599);
    EXPECT_EQ(computed.powerZones[5], 599);
    ASSERT_EQ(computed.heartRateZones.size(), 5u);
    EXPECT_GT(computed.load, 20);
    EXPECT_NEAR(computed.intensity, computed.weightedPower / 250, 1e-12);

    const auto same = [&computed](const ActivityEffort& kept) {
        EXPECT_EQ(kept.weightedPower, computed.weightedPower);
        EXPECT_EQ(kept.load, computed.load);
        EXPECT_EQ(kept.powerZones, computed.powerZones);
        EXPECT_EQ(kept.heartRateZones, computed.heartRateZones);
        EXPECT_EQ(kept.thresholds, computed.thresholds);
        ASSERT_EQ(kept.curve.size(), computed.curve.size());
        for (size_t i = 0; i < kept.curve.size(); ++i) {
            EXPECT_EQ(kept.curve[i].seconds, computed.curve[i].seconds);
            EXPECT_NEAR(kept.curve[i].watts, computed.curve[i].watts, 0.05 + 1e-9);
        }
        for (size_t i = 0; i < kPowerBestCount; ++i)
            EXPECT_EQ(kept.bests.power[i].found, computed.bests.power[i].found);
    };
    {
        auto store = OpenStore();
        CSportTrack* activity = store->GetActiveUser()->GetActivities().front();
        same(activity->GetEffort());
        // As a build before the effort left it: none of its fields, an older version.
        SportFields fields(store.get(), kSportActivityKind, activity->GetRecord());
        WriteActivityEffort(fields, ActivityEffort{});
        activity->SetDouble(u"DBVersion", 0.109);
        ASSERT_TRUE(store->Save());
    }
    auto store = OpenStore();
    CSportTrack* activity = store->GetActiveUser()->GetActivities().front();
    EXPECT_FALSE(activity->GetEffort().hasPower);
    // Its project is opened: the statistics version computes it again.
    store->BindActivitiesToTracks({line});
    same(activity->GetEffort());
}

}  // namespace
}  // namespace sporttest
