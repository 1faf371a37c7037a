// The stretches an activity's views show: its laps as its device gave them, else splits of a
// distance unit cut where the track passed each multiple of it, and where a time lies along the
// track's profile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sport/activity/activity_stretches.h"
#include "store/projects/track_line.h"
#include "tests/sport/sport_store_fixture.h"

namespace sporttest {
namespace {

constexpr uint64_t kStart = 129000000000000000ull;

uint64_t At(double seconds) {
    return kStart + static_cast<uint64_t>(seconds * kTicksPerSecond);
}

class StretchTest : public SportStoreTest {
  protected:
    // A track of points a minute apart with the distances its device measured (metres).
    void Load(const std::vector<double>& metres, bool logged = true) {
        std::vector<TrackPoint> points;
        for (size_t i = 0; i < metres.size(); ++i) {
            TrackPoint p;
            p.second = 60 * static_cast<int64_t>(i);
            p.distance = metres[i];
            p.logged = logged;
            points.push_back(p);
        }
        samples = ListTrackSamples(Track(u"Run", kStart, points));
        profile = BuildTrackProfile(samples.data(), samples.size());
    }
    std::vector<SportStretch> Splits(double km) {
        return SportSplits(profile.get(), samples.size(), km);
    }

    std::vector<TrackSample> samples;
    std::unique_ptr<TrackProfilePoint[]> profile;
};

std::vector<std::pair<uint64_t, uint64_t>> Spans(const std::vector<SportStretch>& stretches) {
    std::vector<std::pair<uint64_t, uint64_t>> spans;
    for (const SportStretch& s : stretches) {
        EXPECT_EQ(s.lap, -1);
        spans.push_back({s.start, s.end});
    }
    return spans;
}

TEST_F(StretchTest, SplitsAreCutWhereTheTrackPassedEachMultiple) {
    const uint64_t last = 1;  // the last split holds the last point
    const struct {
        const char* what;
        std::vector<double> metres;
        double km;
        std::vector<std::pair<uint64_t, uint64_t>> spans;
    } cases[] = {
        // 1 km a sixth of the way from 900 m to 1,500 m, 2 km five sixths from 1,500 to 2,100.
        {"between points",
         {0, 400, 900, 1500, 2100},
         1,
         {{At(0), At(130)}, {At(130), At(230)}, {At(230), At(240) + last}}},
        // Nothing beyond the last whole kilometre: no split of it.
        {"ending on a multiple",
         {0, 500, 1000, 1500, 2000},
         1,
         {{At(0), At(120)}, {At(120), At(240) + last}}},
        {"two multiples in one step",
         {0, 2500, 2600},
         1,
         {{At(0), At(24)}, {At(24), At(48)}, {At(48), At(120) + last}}},
        {"a mile",
         {0, 1000, 2000, 3000},
         1.609344,
         {{At(0), At(96.5606)}, {At(96.5606), At(180) + last}}},
        {"shorter than one", {0, 100, 200}, 1, {{At(0), At(120) + last}}},
        {"standing", {0, 0, 0}, 1, {{At(0), At(120) + last}}},
        {"no split length", {0, 1000, 2000}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.metres);
        const std::vector<std::pair<uint64_t, uint64_t>> spans = Spans(Splits(c.km));
        ASSERT_EQ(spans.size(), c.spans.size());
        for (size_t i = 0; i < spans.size(); ++i) {
            // Interpolated times to the millisecond.
            EXPECT_NEAR(static_cast<double>(spans[i].first), static_cast<double>(c.spans[i].first),
                        1e4)
                << i;
            EXPECT_NEAR(static_cast<double>(spans[i].second),
                        static_cast<double>(c.spans[i].second), 1e4)
                << i;
        }
        // The splits follow each other without a gap.
        for (size_t i = 1; i < spans.size(); ++i) EXPECT_EQ(spans[i].first, spans[i - 1].second);
    }
    // A track without times has no splits.
    Load({0, 1000, 2000}, false);
    EXPECT_TRUE(Splits(1).empty());
    EXPECT_TRUE(SportSplits(nullptr, 0, 1).empty());
}

TEST_F(StretchTest, TheLapsStandWhereTheDeviceGaveThem) {
    Load({0, 1000, 2000, 3000});
    std::vector<wivLapValues> laps(2);
    laps[0].start = At(0);
    laps[0].end = At(70);
    laps[1].start = At(70);
    laps[1].end = At(180);
    const std::vector<SportStretch> stretches =
        SportStretchesOf(laps, profile.get(), samples.size(), 1);
    ASSERT_EQ(stretches.size(), 2u);
    EXPECT_EQ(stretches[1].start, At(70));
    EXPECT_EQ(stretches[1].end, At(180));
    EXPECT_EQ(stretches[1].lap, 1);
    EXPECT_EQ(SportStretchesOf({}, profile.get(), samples.size(), 1).size(), 3u);
}

TEST_F(StretchTest, APlaceAlongTheProfileIsTakenBetweenItsPoints) {
    Load({0, 400, 900, 1500});
    EXPECT_EQ(SportProfileStart(profile.get(), samples.size()), kStart);
    const std::vector<SportProfilePlace> places =
        SportPlacesAt(profile.get(), samples.size(), {At(-10), At(0), At(90), At(120), At(500)});
    ASSERT_EQ(places.size(), 5u);
    const struct {
        int64_t seconds;
        double km;
        size_t point;
    } expected[] = {{-10, 0, 0}, {0, 0, 0}, {90, 0.65, 1}, {120, 0.9, 2}, {500, 1.5, 3}};
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(places[i].elapsed, expected[i].seconds * kTicksPerSecond) << i;
        EXPECT_NEAR(places[i].km, expected[i].km, 1e-9) << i;
        EXPECT_EQ(places[i].point, expected[i].point) << i;
    }
}

}  // namespace
}  // namespace sporttest
