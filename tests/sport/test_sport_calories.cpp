// The calories of an activity its device gave none for: estimated from its power, else from its
// heart rate with its user's weight, age and gender; what the device gave wins. The statistics
// count the estimates, and a merge of activities keeps what was given.
#include <gtest/gtest.h>

#include "sport/log/sport_totals.h"
#include "tests/sport/stat_fixture.h"

namespace sporttest {
namespace {

class CalorieEstimate : public StatStoreTest {
  protected:
    // Ann, a woman of 60 kg born on 8 March 1979; Bob, a man of 80 kg born on 8 March 1969;
    // Cy, whose weight is not known.
    void SetUp() override {
        store = OpenStore();
        CSportUser* ann = store->CreateUser(u"Ann", true);
        ann->SetWeight(60);
        ann->SetBirth({1979, 3, 8});
        ann->Fields().SetText(u"FieldGender", u"ValueFemale");
        CSportUser* bob = store->CreateUser(u"Bob", false);
        bob->SetWeight(80);
        bob->SetBirth({1969, 3, 8});
        store->CreateUser(u"Cy", false);
        store = Reload(std::move(store));
    }
    CSportUser* User(const std::u16string& name) const {
        for (CSportUser* user : store->FindUsers())
            if (user->GetName() == name) return user;
        return nullptr;
    }

    std::unique_ptr<CSportDB> store;
};

// Outings on 8 March 2009 of an hour's moving time unless told.
TEST_F(CalorieEstimate, PowerElseHeartRateWithTheWeightElseNothingAndGivenCaloriesWin) {
    const struct {
        const char* what;
        const char16_t* user;
        double given, watts, bpm;
        int64_t movingSeconds;
        double kcal;
        SportCalorieSource source;
    } cases[] = {
        // 200 W for an hour are 720 kJ of work, at 24 % of what the body burns.
        {"power", u"Bob", 0, 200, 150, 3600, 717.02, SportCalorieSource::kPower},
        {"power needs no weight", u"Cy", 0, 200, 0, 3600, 717.02, SportCalorieSource::kPower},
        // A man of 80 kg and 40 years at 150 bpm: 15.18 kcal a minute.
        {"heart rate of a man", u"Bob", 0, 0, 150, 3600, 910.76, SportCalorieSource::kHeartRate},
        // A woman of 60 kg and 30 years at 150 bpm: 9.88 kcal a minute.
        {"heart rate of a woman", u"Ann", 0, 0, 150, 3600, 592.54, SportCalorieSource::kHeartRate},
        {"half the time", u"Ann", 0, 0, 150, 1800, 296.27, SportCalorieSource::kHeartRate},
        {"heart rate without a weight", u"Cy", 0, 0, 150, 3600, 0, SportCalorieSource::kNone},
        {"a heart rate at rest", u"Bob", 0, 0, 40, 3600, 0, SportCalorieSource::kNone},
        // A trainer's ride tells no movement: its hour of timer time is the time under way.
        {"no movement", u"Bob", 0, 200, 150, 0, 717.02, SportCalorieSource::kPower},
        {"nothing to go by", u"Bob", 0, 0, 0, 3600, 0, SportCalorieSource::kNone},
        {"given by the device", u"Bob", 512, 200, 150, 3600, 512, SportCalorieSource::kNone},
    };
    for (const auto& c : cases) {
        StatValues v;
        v.kcal = c.given;
        v.averageHeartRate = c.bpm;
        v.seconds = 3600;
        v.movingSeconds = c.movingSeconds;
        CSportTrack* a = Add(User(c.user), U(c.what), At({2009, 3, 8}, 9), v);
        if (c.watts > 0) {
            a->SetDouble(u"FieldAveragePower", c.watts);
            a->SetDouble(u"FieldMaxPower", c.watts * 2);
        }
    }
    store = Reload(std::move(store));
    std::vector<CSportTrack*> all;
    double sum = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CSportTrack* a = nullptr;
        for (CSportTrack* each : User(c.user)->GetActivities())
            if (each->GetName() == U(c.what)) a = each;
        ASSERT_NE(a, nullptr);
        EXPECT_NEAR(a->GetCalories(), c.kcal, 0.01);
        EXPECT_EQ(a->GetCalorieEstimate().source, c.source);
        all.push_back(a);
        sum += c.kcal;
    }
    // The statistics count an estimate as they count given calories.
    EXPECT_NEAR(SportTotals(all).Value(kSportTotalCalories), sum, 0.1);
}

// A merge keeps the calories given to its activities, with the estimates of the others; of
// activities given none, the whole is estimated from its own figures.
TEST_F(CalorieEstimate, AMergeKeepsWhatWasGivenAndEstimatesTheRest) {
    CSportUser* bob = User(u"Bob");
    const auto ride = [&](const char16_t* name, int hour) {
        std::vector<TrackPoint> points;
        for (int i = 0; i <= 60; ++i) {
            TrackPoint p;
            p.second = 60 * i;
            p.step = i;
            p.bpm = 150;
            points.push_back(p);
        }
        CSportTrack* a =
            bob->AddActivity(Track(name, At({2009, 3, 8}, hour), points), u"T", 0, false);
        a->ComputeStatistics();
        return a;
    };
    CSportTrack* morning = ride(u"Morning", 8);
    CSportTrack* noon = ride(u"Noon", 12);
    const double each = morning->GetCalories();
    EXPECT_NEAR(each, 910.76, 0.01);
    CSportTrack* estimated = store->MergeActivities({morning, noon}, u"", nullptr, nullptr);
    ASSERT_NE(estimated, nullptr);
    EXPECT_LE(estimated->GetGivenCalories(), 0);
    EXPECT_EQ(estimated->GetCalorieEstimate().source, SportCalorieSource::kHeartRate);

    CSportTrack* evening = ride(u"Evening", 18);
    evening->SetCalories(300);
    CSportTrack* given = store->MergeActivities({estimated, evening}, u"", nullptr, nullptr);
    ASSERT_NE(given, nullptr);
    EXPECT_NEAR(given->GetGivenCalories(), 2 * each + 300, 0.1);
    EXPECT_EQ(given->GetCalorieEstimate().source, SportCalorieSource::kNone);
}

}  // namespace
}  // namespace sporttest
