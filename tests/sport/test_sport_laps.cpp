// What a sport device gave beyond its points reaches the activity: its distance measures the
// activity and its samples, its sessions say how the averages count, our own figures of a lap
// are taken over the lap's points, and the laps and session totals stay with the activity in the
// sport store when its project is closed, following its track when it is split.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sport/activity/activity_lap_rows.h"
#include "sport/figures/activity_laps.h"
#include "sport/log/sport_values.h"
#include "store/objects/line_laps.h"
#include "store/projects/track_line.h"
#include "store/values/geo_pos.h"
#include "tests/sport/sport_store_fixture.h"

namespace sporttest {
namespace {

uint64_t Noon(const CSportDate& date) {
    uint64_t time = 0;
    SportDateToFileTime(date, time);
    return time;
}

uint64_t At(uint64_t start, double seconds) {
    return start + static_cast<uint64_t>(seconds * kTicksPerSecond);
}

// The point of the activity's track at the index, counted from its first; null past its last.
wivWayPoint_C* PointOf(CSportTrack* activity, size_t index) {
    wivObjList list;
    wivLine_ListWayPointsAll(activity->GetLine(), list, kLevelNone);
    size_t i = 0;
    for (auto* pos = list.GetHeadPosition(); pos; ++i) {
        auto* wp = static_cast<wivWayPoint_C*>(list.GetNext(pos));
        if (i == index) return wp;
    }
    return nullptr;
}

// The session of four minutes from the start and its two laps of two minutes, with the figures
// a device gives of them, added to the line: the session first.
std::vector<wivLapValues> AddSessionAndLaps(wivLine_C* line, uint64_t start) {
    wivLapValues session;
    session.type = kLapSession;
    session.start = start;
    session.end = At(start, 240);
    session.fileStart = start;
    session.elapsed = 240;
    session.timer = 238.5;
    session.distance = 600;
    session.calories = 30;
    session.avgHeartRate = 141;
    std::vector<wivLapValues> stretches{session};
    for (int i = 0; i < 2; ++i) {
        wivLapValues lap;
        lap.order = i + 1;
        lap.start = At(start, 120 * i);
        lap.end = At(start, 120 * (i + 1));
        lap.elapsed = 120;
        lap.distance = 300;
        lap.calories = 15;
        stretches.push_back(lap);
    }
    for (const wivLapValues& stretch : stretches) EXPECT_NE(wivLine_AddLap(line, stretch), nullptr);
    return stretches;
}

// Five points a minute apart, about 100 m apart going north, with the distances their device
// measured (below 0: none).
std::vector<TrackPoint> Measured(const std::vector<double>& metres) {
    std::vector<TrackPoint> points;
    for (size_t i = 0; i < metres.size(); ++i) {
        TrackPoint p;
        p.second = 60 * static_cast<int64_t>(i);
        p.step = static_cast<double>(i);
        p.distance = metres[i];
        points.push_back(p);
    }
    return points;
}

TEST_F(SportStoreTest, AnActivityMeasuresItsDistanceAsItsDeviceDid) {
    auto store = OpenStore();
    CSportUser* user = store->CreateUser(u"Ann", true);
    wivGeoPos a, b;
    wivGeoPos_Set(a, 8, 47, 400);
    wivGeoPos_Set(b, 8, 47.0009, 400);
    const double step = wivGeoPos_DistanceKm(a, b);
    const struct {
        const char* what;
        std::vector<double> metres;
        std::vector<double> km;  // the samples' distances
    } cases[] = {
        {"the device's", {0, 150, 300, 450, 600}, {0, 0.15, 0.3, 0.45, 0.6}},
        {"none: the positions'", {-1, -1, -1, -1, -1}, {0, step, 2 * step, 3 * step, 4 * step}},
        // A point without the device's distance steps along the positions; the next one with it
        // is as far on as the device measured from the last.
        {"one missing", {0, 150, -1, 450, 600}, {0, 0.15, 0.15 + step, 0.45, 0.6}},
        // A distance that goes back (tracks merged) steps along the positions.
        {"one counted anew", {0, 150, 300, 0, 150}, {0, 0.15, 0.3, 0.3 + step, 0.45 + step}},
    };
    int day = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wivLine_C* line = Track(U(c.what), Noon({2010, 6, day++}), Measured(c.metres));
        CSportTrack* activity = user->AddActivity(line, u"Trips", 0, false);
        activity->ComputeStatistics();
        ASSERT_EQ(activity->GetSampleCount(), 5);
        for (int i = 0; i < 5; ++i) {
            CSportSample sample;
            activity->GetSample(sample, i);
            EXPECT_NEAR(sample.distance, c.km[static_cast<size_t>(i)], 1e-6) << i;
        }
        // The fields keep six decimals.
        EXPECT_NEAR(activity->GetTotalDistance(), c.km.back(), 1e-5);
        EXPECT_NEAR(activity->GetAverageSpeed(), c.km.back() * 15, 1e-4);  // over 4 minutes
    }
}

// The averages count the zeros as the device's session counts them, and weigh the readings by
// time where its sessions or laps average so; without its averages, as before.
TEST_F(SportStoreTest, AveragesCountAsTheDevicesSessionCounts) {
    auto store = OpenStore();
    CSportUser* user = store->CreateUser(u"Ann", true);
    // Power 200 and 0 by turns, a cadence of 90 or 0 with it; the heart rate 150 for the 30 s
    // of the last step and 100 for the 5 s of each other: 130 by time, 110 by reading.
    std::vector<TrackPoint> ride;
    for (int i = 0; i < 6; ++i) {
        TrackPoint p;
        p.second = i < 5 ? 5 * i : 50;
        p.step = i;
        p.watts = i % 2 ? 200 : 0;
        p.rpm = i % 2 ? 90 : 0;
        p.bpm = i < 5 ? 100 : 150;
        p.flags = kPointPowerRead | kPointCadenceRead;
        ride.push_back(p);
    }
    const struct {
        const char* what;
        double avgPower, avgCadence, avgHeartRate;  // the session's; -1 none
        double power, cadence, heartRate;           // ours
    } cases[] = {
        {"no session", -1, -1, -1, 120, 90, 110},
        {"a session without zeros", 200, 90, -1, 200, 90, 110},
        {"a session with zeros", 121, 55, -1, 120, 54, 110},
        // By time every reading weighs its step, the power's too: 200 for 5, 5 and 30 s.
        {"a session averaging by time", -1, -1, 130, 160, 90, 130},
    };
    int day = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t start = Noon({2010, 7, day++});
        wivLine_C* line = Track(U(c.what), start, ride);
        wivLapValues session;
        session.type = kLapSession;
        session.start = start;
        session.end = At(start, 51);
        session.avgPower = c.avgPower;
        session.avgCadence = c.avgCadence;
        session.avgHeartRate = c.avgHeartRate;
        if (c.avgPower >= 0 || c.avgHeartRate >= 0) {
            ASSERT_NE(wivLine_AddLap(line, session), nullptr);
        }
        CSportTrack* activity = user->AddActivity(line, u"Trips", 0, false);
        activity->ComputeStatistics();
        EXPECT_NEAR(activity->GetAveragePower(), c.power, 1e-6);
        EXPECT_NEAR(activity->GetAverageCadence(), c.cadence, 1e-6);
        EXPECT_NEAR(activity->GetAverageHeartRate(), c.heartRate, 1e-6);
    }
}

// Ours over a lap's points: its timer time leaves out the pause within it, its moving time the
// pause and the steps into a point that stands, each counted for its part within the lap; its
// distance is taken between the points around its start and end, its averages over the points in
// it.
TEST_F(SportStoreTest, OurFiguresOfALapAreOverItsPoints) {
    const uint64_t start = Noon({2010, 8, 1});
    // The ride with a pause, standing at 30 s.
    std::vector<TrackPoint> points = RideWithAPause();
    points[3].speed = 0.5;
    const std::vector<TrackSample> samples = ListTrackSamples(Track(u"Lap", start, points));
    const std::unique_ptr<TrackProfilePoint[]> profile =
        BuildTrackProfile(samples.data(), samples.size());
    const SportLapFigures lap =
        ComputeLapFigures(samples, profile.get(), At(start, 15), At(start, 105), {});
    EXPECT_EQ(lap.points, 4);  // at 20, 30, 40 and 100 s
    EXPECT_EQ(lap.elapsed, 90 * kTicksPerSecond);
    EXPECT_EQ(lap.timer, 30 * kTicksPerSecond);  // 60 s of pause from 40 s to 100 s
    // 15 to 20 s, 30 to 40 s and 100 to 105 s; the step into the point at 30 s stands.
    EXPECT_EQ(lap.moving, 20 * kTicksPerSecond);
    EXPECT_NEAR(lap.distance, 0.2, 1e-9);     // from 75 m to 275 m
    EXPECT_NEAR(lap.averageSpeed, 24, 1e-9);  // 200 m in 30 s
    EXPECT_NEAR(lap.sensors.averageHeartRate, (120 + 130 + 140 + 200) / 4.0, 1e-9);
    EXPECT_EQ(lap.sensors.highHeartRate, 200);
    // Searched from its first point, as a walk over the laps in turn searches: the same.
    const SportLapFigures from =
        ComputeLapFigures(samples, profile.get(), At(start, 15), At(start, 105), {}, 2);
    EXPECT_EQ(from.points, lap.points);
    EXPECT_EQ(from.timer, lap.timer);
    EXPECT_EQ(from.moving, lap.moving);
    EXPECT_EQ(from.distance, lap.distance);
    EXPECT_EQ(from.sensors.averageHeartRate, lap.sensors.averageHeartRate);
}

// The laps and session totals of an activity's track stay with the activity when its project is
// closed; cut in two, each part keeps those that start on it and its piece of what the cut runs
// through, which keeps none of its device's figures; deleted, none stays behind.
TEST_F(SportStoreTest, AnActivityKeepsItsLapsWithoutItsProject) {
    auto store = OpenStore();
    ASSERT_NE(store->CreateUser(u"Ann", true), nullptr);
    const uint64_t start = Noon({2010, 9, 1});
    wivLine_C* line = Track(u"Ride", start, Measured({0, 150, 300, 450, 600}));
    AddSessionAndLaps(line, start);
    store->AddActivitiesFromTracks({line}, {}, {});
    CSportTrack* activity = store->GetSportTrackOfLine(line);
    ASSERT_NE(activity, nullptr);
    EXPECT_EQ(activity->GetFileStart(), start);
    const std::vector<SportLapFigures> ours = activity->ComputeLapFigures();
    ASSERT_EQ(ours.size(), 2u);
    EXPECT_NEAR(ours[0].distance, 0.3, 1e-9);
    EXPECT_NEAR(ours[1].distance, 0.3, 1e-9);

    // The record holds them: the project closed, the activity still gives them.
    activity->SetLine(nullptr);
    EXPECT_EQ(activity->GetLaps(kLapLap).size(), 2u);
    EXPECT_EQ(activity->GetFileStart(), start);
    EXPECT_TRUE(activity->ComputeLapFigures().empty());
    EXPECT_EQ(Sql("SELECT count(*) FROM Lap WHERE fZero = 0;"), "3\n");

    activity->SetLine(line);
    wivObjList points;
    wivLine_ListWayPointsAll(line, points, kLevelNone);
    std::vector<wivWayPoint_C*> wps;
    for (auto* pos = points.GetHeadPosition(); pos;)
        wps.push_back(static_cast<wivWayPoint_C*>(points.GetNext(pos)));
    CSportTrack* rest = store->SplitActivity(activity, wps[1]);
    ASSERT_NE(rest, nullptr);
    activity->SetLine(nullptr);
    rest->SetLine(nullptr);
    ASSERT_EQ(activity->GetLaps(kLapLap).size(), 1u);
    ASSERT_EQ(activity->GetLaps(kLapSession).size(), 1u);
    ASSERT_EQ(rest->GetLaps(kLapLap).size(), 1u);
    EXPECT_EQ(rest->GetLaps(kLapLap)[0].start, At(start, 120));
    EXPECT_EQ(rest->GetLaps(kLapLap)[0].distance, 300);
    // The session, cut through at two minutes, is cut there: each part holds its piece, with
    // none of the figures its device gave of the whole; the first lap, whole on the first part,
    // keeps its own. The second piece starts no file: the parts are no legs of one activity.
    const wivLapValues cutSession = activity->GetLaps(kLapSession)[0];
    EXPECT_EQ(cutSession.start, start);
    EXPECT_EQ(cutSession.end, At(start, 120));
    EXPECT_EQ(cutSession.distance, -1);
    EXPECT_EQ(cutSession.calories, -1);
    EXPECT_EQ(cutSession.fileStart, start);
    ASSERT_EQ(rest->GetLaps(kLapSession).size(), 1u);
    const wivLapValues restSession = rest->GetLaps(kLapSession)[0];
    EXPECT_EQ(restSession.start, At(start, 120));
    EXPECT_EQ(restSession.end, At(start, 240));
    EXPECT_EQ(restSession.distance, -1);
    EXPECT_EQ(restSession.fileStart, 0u);
    EXPECT_EQ(rest->GetFileStart(), 0u);
    EXPECT_EQ(activity->GetLaps(kLapLap)[0].distance, 300);

    store->DeleteActivity(activity);
    store->DeleteActivity(rest);
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(Sql("SELECT count(*) FROM Lap WHERE fZero = 0;"), "0\n");
}

// A track cut in two through its session and a lap, merged again: the whole takes back every
// figure its device gave, as often as it is cut and merged; a merge of one part with another
// track gives none back, and the parts' copies of the whole stay until both parts meet.
TEST_F(SportStoreTest, TheTwoPartsOfACutMergedAgainGiveTheWholeItsDevicesFigures) {
    auto store = OpenStore();
    ASSERT_NE(store->CreateUser(u"Ann", true), nullptr);
    const uint64_t start = Noon({2010, 9, 2});
    wivLine_C* line = Track(u"Ride", start, Measured({0, 150, 300, 450, 600}));
    wivLine_C* other = Track(u"Later", At(start, 3600), 3);
    const std::vector<wivLapValues> given = AddSessionAndLaps(line, start);
    const wivLapValues& session = given[0];
    const std::vector<wivLapValues> laps(given.begin() + 1, given.end());
    store->AddActivitiesFromTracks({line, other}, {}, {});
    CSportTrack* activity = store->GetSportTrackOfLine(line);
    CSportTrack* later = store->GetSportTrackOfLine(other);
    ASSERT_NE(activity, nullptr);
    ASSERT_NE(later, nullptr);
    const auto expectWhole = [&](CSportTrack* whole) {
        ASSERT_EQ(whole->GetLaps(kLapSession).size(), 1u);
        EXPECT_TRUE(wivLapValues_Equal(whole->GetLaps(kLapSession)[0], session));
        const std::vector<wivLapValues> back = whole->GetLaps(kLapLap);
        ASSERT_EQ(back.size(), 2u);
        EXPECT_TRUE(wivLapValues_Equal(back[0], laps[0]));
        EXPECT_TRUE(wivLapValues_Equal(back[1], laps[1]));
        EXPECT_EQ(whole->GetLaps().size(), 3u);
    };

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Cut after 2 minutes, at the point of 3: through the session and the second lap, each
        // part holding its piece of them.
        CSportTrack* rest = store->SplitActivity(activity, PointOf(activity, 2));
        ASSERT_NE(rest, nullptr);
        EXPECT_EQ(activity->GetLaps(kLapSession)[0].distance, -1);
        EXPECT_EQ(activity->GetLaps(kLapLap)[1].calories, -1);
        EXPECT_EQ(activity->GetLaps(kLapLap)[1].end, At(start, 180));
        EXPECT_EQ(activity->GetLaps(kLapLap)[0].calories, 15);
        ASSERT_EQ(rest->GetLaps(kLapLap).size(), 1u);
        EXPECT_EQ(rest->GetLaps(kLapLap)[0].start, At(start, 180));
        EXPECT_EQ(rest->GetLaps(kLapLap)[0].end, At(start, 240));
        EXPECT_EQ(rest->GetLaps(kLapLap)[0].order, 2);
        EXPECT_EQ(rest->GetLaps(kLapLap)[0].calories, -1);

        if (round == 1) {
            // The first part with another track: not the whole again.
            activity = store->MergeActivities({activity, later}, u"", nullptr, nullptr);
            ASSERT_NE(activity, nullptr);
            EXPECT_EQ(activity->GetLaps(kLapSession)[0].distance, -1);
            EXPECT_EQ(activity->GetLaps(kLapLap)[1].elapsed, -1);
        }
        activity = store->MergeActivities({rest, activity}, u"", nullptr, nullptr);
        ASSERT_NE(activity, nullptr);
        expectWhole(activity);
    }
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(Sql("SELECT count(*) FROM Lap WHERE fZero = 0;"), "3\n");
}

// A lap cut through by a split is each part's up to the cut and from it: our figures of the
// first part's piece are those of its own minutes, and the second part's Laps page starts at its
// own start; a part cut again and all three merged give every stretch back whole, the innermost
// cut first; two of the three merged give nothing back.
TEST_F(SportStoreTest, ALapCutThroughIsEachPartsOwnUntilThePartsMeetAgain) {
    auto store = OpenStore();
    ASSERT_NE(store->CreateUser(u"Ann", true), nullptr);
    const uint64_t start = Noon({2010, 9, 3});
    // Seven points a minute apart; a session of six minutes, laps of two and four.
    wivLine_C* line = Track(u"Ride", start, Measured({0, 150, 300, 450, 600, 750, 900}));
    std::vector<wivLapValues> given(3);
    given[0].type = kLapSession;
    given[0].end = At(start, 360);
    given[0].fileStart = start;
    given[0].calories = 60;
    given[1].order = 1;
    given[1].end = At(start, 120);
    given[2].order = 2;
    given[2].start = At(start, 120);
    given[2].end = At(start, 360);
    for (wivLapValues& stretch : given) {
        if (stretch.type == kLapLap) stretch.distance = stretch.order == 1 ? 300 : 600;
        if (stretch.start == 0) stretch.start = start;
        stretch.elapsed = static_cast<double>(stretch.end - stretch.start) / kTicksPerSecond;
        ASSERT_NE(wivLine_AddLap(line, stretch), nullptr);
    }
    store->AddActivitiesFromTracks({line}, {}, {});
    CSportTrack* activity = store->GetSportTrackOfLine(line);
    ASSERT_NE(activity, nullptr);

    // Cut at three minutes, through the second lap: the first part's piece holds its one point
    // and the minute to the cut, not the four minutes of the whole lap.
    CSportTrack* rest = store->SplitActivity(activity, PointOf(activity, 2));
    ASSERT_NE(rest, nullptr);
    const SportLapList first = SportLapListOf(*activity);
    ASSERT_EQ(first.entries.size(), 2u);
    EXPECT_EQ(first.entries[1].end, At(start, 180));
    EXPECT_EQ(first.entries[1].ours.figure[kLapFigureElapsed], 60);
    EXPECT_EQ(first.entries[1].device.figure[kLapFigureDistance], -1);
    const SportLapList second = SportLapListOf(*rest);
    ASSERT_EQ(second.entries.size(), 1u);
    EXPECT_EQ(second.entries[0].start, At(start, 180));
    EXPECT_EQ(second.entries[0].end, At(start, 360));
    EXPECT_EQ(second.entries[0].ours.figure[kLapFigureElapsed], 180);
    EXPECT_NEAR(second.entries[0].ours.figure[kLapFigureDistance], 0.45, 1e-9);

    // The second part cut again at five minutes: the piece of the lap is cut too.
    CSportTrack* last = store->SplitActivity(rest, PointOf(rest, 1));
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->GetLaps(kLapLap).size(), 1u);
    EXPECT_EQ(last->GetLaps(kLapLap)[0].start, At(start, 300));
    ASSERT_EQ(rest->GetLaps(kLapLap).size(), 1u);
    EXPECT_EQ(rest->GetLaps(kLapLap)[0].end, At(start, 300));
    // The first two alone: the lap's pieces do not reach its end, and nothing comes back.
    CSportTrack* two = store->MergeActivities({activity, rest}, u"", nullptr, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->GetLaps(kLapLap)[1].distance, -1);
    EXPECT_EQ(two->GetLaps(kLapSession)[0].calories, -1);
    CSportTrack* whole = store->MergeActivities({last, two}, u"", nullptr, nullptr);
    ASSERT_NE(whole, nullptr);
    const std::vector<wivLapValues> back = whole->GetLaps();
    ASSERT_EQ(back.size(), given.size());
    for (size_t i = 0; i < back.size(); ++i)
        EXPECT_TRUE(wivLapValues_Equal(back[i], given[i])) << i;
}

// The calories a device gave of a ride split in two are shared by the parts, by the time each
// part's timer ran, and marked as ours; merged, the ride has the device's calories again, once,
// however often it is cut and merged; a part merged with another ride keeps the sum, as ours.
TEST_F(SportStoreTest, ASplitRidesCaloriesAreSharedAndAMergeGivesTheDevicesBackOnce) {
    auto store = OpenStore();
    CSportUser* user = store->CreateUser(u"Ann", true);
    ASSERT_NE(user, nullptr);
    user->SetWeight(70);
    const uint64_t start = Noon({2010, 9, 4});
    std::vector<TrackPoint> points = Measured({0, 150, 300, 450, 600});
    for (TrackPoint& p : points) p.bpm = 150;
    wivLine_C* line = Track(u"Ride", start, points);
    AddSessionAndLaps(line, start);
    // What of the session's 240 s its timer time of 238.5 s leaves, as the reader lays it: a
    // pause of 1.5 s up to the point of two minutes.
    wivLapValues pause;
    pause.type = kLapPause;
    pause.start = At(start, 118.5);
    pause.end = At(start, 120);
    ASSERT_NE(wivLine_AddLap(line, pause), nullptr);
    wivLine_C* other = Track(u"Later", At(start, 3600), points);
    store->AddActivitiesFromTracks({line, other}, {}, {{line, 30}, {other, 40}});
    CSportTrack* activity = store->GetSportTrackOfLine(line);
    CSportTrack* later = store->GetSportTrackOfLine(other);
    ASSERT_NE(activity, nullptr);
    ASSERT_NE(later, nullptr);
    ASSERT_EQ(activity->GetCalories(), 30);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Cut at the point of two minutes, the second part begins with the next one, at three
        // minutes: the first part's piece of the session runs from 0 to 180 s (its points to
        // 120 s and the step to the cut) and holds the pause, the second part's from 180 to
        // 240 s. So the first part's timer ran 180 - 1.5 = 178.5 s, the second's 60 s, the
        // whole's 238.5 s as its device counted. The device's 30 kcal go
        // 30 * 178.5 / 238.5 = 22.4528... to the first part and 30 * 60 / 238.5 = 7.5471... to
        // the second: by the timers to the tick, not by their whole seconds (178 s and 60 s
        // would give 22.437). The sport log keeps a share to the millionth.
        CSportTrack* rest = store->SplitActivity(activity, PointOf(activity, 2));
        ASSERT_NE(rest, nullptr);
        EXPECT_NEAR(activity->GetCalories(), 30 * 178.5 / 238.5, 1e-6);
        EXPECT_NEAR(rest->GetCalories(), 30 * 60 / 238.5, 1e-6);
        EXPECT_TRUE(activity->IsCaloriesShare());
        EXPECT_TRUE(rest->IsCaloriesShare());
        EXPECT_EQ(rest->GetCalorieEstimate().source, SportCalorieSource::kNone);
        activity = store->MergeActivities({rest, activity}, u"", nullptr, nullptr);
        ASSERT_NE(activity, nullptr);
        EXPECT_EQ(activity->GetCalories(), 30);
        EXPECT_FALSE(activity->IsCaloriesShare());
        EXPECT_EQ(activity->GetLaps(kLapSession)[0].calories, 30);
    }
    CSportTrack* rest = store->SplitActivity(activity, PointOf(activity, 2));
    ASSERT_NE(rest, nullptr);
    CSportTrack* mixed = store->MergeActivities({activity, later}, u"", nullptr, nullptr);
    ASSERT_NE(mixed, nullptr);
    EXPECT_NEAR(mixed->GetCalories(), 30 * 178.5 / 238.5 + 40, 1e-6);
    EXPECT_TRUE(mixed->IsCaloriesShare());
    // The third part comes back: the ride is whole again beside the later one.
    CSportTrack* all = store->MergeActivities({mixed, rest}, u"", nullptr, nullptr);
    ASSERT_NE(all, nullptr);
    EXPECT_NEAR(all->GetCalories(), 30 + 40, 1e-9);
}

}  // namespace
}  // namespace sporttest
