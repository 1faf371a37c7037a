// The athlete's dated thresholds: which value holds on a day, the estimated maximum heart rate,
// and their keeping with the sport log's user through a save and a reload.
#include <gtest/gtest.h>

#include <limits>

#include "sport/figures/athlete_thresholds.h"
#include "tests/sport/sport_store_fixture.h"

namespace sporttest {
namespace {

// The values go in out of date order (September 2024, March 2024, February 2025), so the lookups
// below pass only if the days order them and not the calls. Before the first value, SetOn answers
// with nothing set.
TEST(AthleteThresholds, AValueHoldsFromItsDateOn) {
    CAthleteThresholds thresholds;
    EXPECT_FALSE(thresholds.SetOn(ThresholdKind::Power, {2024, 1, 1}).set);
    EXPECT_TRUE(thresholds.Set(ThresholdKind::Power, {2024, 9, 15}, 262));
    EXPECT_TRUE(thresholds.Set(ThresholdKind::Power, {2024, 3, 1}, 250));
    EXPECT_TRUE(thresholds.Set(ThresholdKind::Power, {2025, 2, 1}, 240));
    // The days lie on both sides of each change: 14 September 2024 still reads 250 and 15
    // September reads 262, so a value's own day belongs to it. The last value has no end, so 2031
    // reads 240.
    const struct {
        CSportDate day;
        double watts;
    } cases[] = {
        {{2020, 5, 5}, 250},  // before the first: the first
        {{2024, 3, 1}, 250},  {{2024, 9, 14}, 250}, {{2024, 9, 15}, 262},
        {{2025, 1, 31}, 262}, {{2025, 2, 1}, 240},  {{2031, 1, 1}, 240},
    };
    for (const auto& c : cases) {
        const ThresholdValue value = thresholds.SetOn(ThresholdKind::Power, c.day);
        EXPECT_TRUE(value.set);
        EXPECT_FALSE(value.estimated);
        EXPECT_EQ(value.value, c.watts) << c.day.year << "-" << c.day.month << "-" << c.day.day;
    }
    // A value of the same date replaces it, 0 removes it, a date that is none changes nothing.
    thresholds.Set(ThresholdKind::Power, {2024, 9, 15}, 265);
    EXPECT_EQ(thresholds.SetOn(ThresholdKind::Power, {2024, 10, 1}).value, 265);
    thresholds.Set(ThresholdKind::Power, {2024, 9, 15}, 0);
    // With the value of 15 September gone, the latest one on or before 1 October is that of 1
    // March again, 250.
    EXPECT_EQ(thresholds.SetOn(ThresholdKind::Power, {2024, 10, 1}).value, 250);
    // Set tells by its result that it refused the date: here a month of 13, then the empty date.
    EXPECT_FALSE(thresholds.Set(ThresholdKind::Power, {2024, 13, 1}, 300));
    EXPECT_FALSE(thresholds.Set(ThresholdKind::Power, {}, 300));
    thresholds.Set(ThresholdKind::Power, {2024, 5, 5}, std::numeric_limits<double>::quiet_NaN());
    // Two of the three dates are left, 1 March 2024 and 1 February 2025: the replacement added no
    // entry, and the one that is no number on 5 May neither added one nor removed one.
    EXPECT_EQ(thresholds.Values(ThresholdKind::Power).size(), 2u);
    // The kinds are apart.
    EXPECT_FALSE(thresholds.SetOn(ThresholdKind::HeartRate, {2024, 10, 1}).set);
}

// An estimate is marked estimated and not set, so a reader can tell it from a value the athlete
// gave; the other three kinds have no estimate and stay unset.
TEST(AthleteThresholds, TheMaximumHeartRateIsEstimatedFromTheAgeUnlessSet) {
    CAthleteThresholds thresholds;
    const CSportDate birth{1980, 6, 15};
    // The age steps up on the birthday itself: 43 on 14 June 2024, 44 on the 15th. The day of
    // birth is 0, and a day before it gives -1, the same answer as a missing birth date.
    const struct {
        CSportDate day;
        int32_t age;
    } ages[] = {{{2024, 6, 14}, 43},
                {{2024, 6, 15}, 44},
                {{2024, 12, 31}, 44},
                {{1980, 6, 15}, 0},
                {{1980, 6, 14}, -1}};
    for (const auto& c : ages) EXPECT_EQ(AgeOn(birth, c.day), c.age) << c.day.year;
    EXPECT_EQ(AgeOn({}, {2024, 1, 1}), -1);

    ThresholdsOn on = thresholds.On({2024, 6, 14}, birth);
    EXPECT_TRUE(on.maxHeartRate.estimated);
    EXPECT_FALSE(on.maxHeartRate.set);
    // 177 is 220 less 43, the age still held on the day before the birthday.
    EXPECT_EQ(on.maxHeartRate.value, 177);
    EXPECT_FALSE(on.heartRate.set);
    EXPECT_FALSE(on.restingHeartRate.set);
    EXPECT_FALSE(on.power.set);
    // Without a birth date there is no estimate.
    EXPECT_EQ(thresholds.On({2024, 6, 14}, {}).maxHeartRate.value, 0);

    thresholds.Set(ThresholdKind::MaxHeartRate, {2024, 1, 1}, 188);
    thresholds.Set(ThresholdKind::HeartRate, {2024, 1, 1}, 168);
    thresholds.Set(ThresholdKind::RestingHeartRate, {2024, 1, 1}, 48);
    thresholds.Set(ThresholdKind::Power, {2024, 1, 1}, 280);
    // The birth date is passed again, so an estimate could still be made; the set 188 must win
    // over it.
    on = thresholds.On({2024, 6, 14}, birth);
    EXPECT_TRUE(on.maxHeartRate.set);
    EXPECT_FALSE(on.maxHeartRate.estimated);
    EXPECT_EQ(on.maxHeartRate.value, 188);
    EXPECT_EQ(on.heartRate.value, 168);
    EXPECT_EQ(on.restingHeartRate.value, 48);
    EXPECT_EQ(on.power.value, 280);
}

// Three stores are opened in turn on the same saved data, each block closing its own before the
// next opens, so that what is read comes from the saved file and not from memory.
TEST_F(SportStoreTest, TheThresholdsAreSavedAndLoadedWithTheUser) {
    CAthleteThresholds thresholds;
    thresholds.Set(ThresholdKind::Power, {2024, 3, 1}, 250);
    thresholds.Set(ThresholdKind::Power, {2024, 9, 15}, 262.5);
    thresholds.Set(ThresholdKind::RestingHeartRate, {2023, 12, 24}, 52);
    {
        auto store = OpenStore();
        CSportUser* ann = store->CreateUser(u"Ann", true);
        store->CreateUser(u"Bob", false);
        ann->SetThresholds(thresholds);
        EXPECT_TRUE(ann->GetThresholds() == thresholds);
        ASSERT_TRUE(store->Save()) << N(store->GetLastMessage());
    }
    // The stored text is read past the user's own methods, to pin its form: entries of year,
    // month, day and value with six decimals, parted by semicolons and in date order. The kinds
    // nobody set give no row, and neither does Bob.
    EXPECT_EQ(Sql("SELECT d.fName, v.fValue FROM Val v JOIN ValD d ON v.fEndID = d.fID "
                  "JOIN TypeD t ON d.fParentID = t.fID WHERE t.fName = 'TypeUser' AND d.fName "
                  "IN ('FieldThresholdPower', 'FieldThresholdHeartRate', 'FieldMaxHeartRate', "
                  "'FieldRestingHeartRate') ORDER BY d.fName"),
              "FieldRestingHeartRate|2023 12 24 52.000000\n"
              "FieldThresholdPower|2024 3 1 250.000000;2024 9 15 262.500000\n");
    {
        auto store = OpenStore();
        CSportUser* ann = store->GetActiveUser();
        ASSERT_NE(ann, nullptr);
        EXPECT_TRUE(ann->GetThresholds() == thresholds);
        EXPECT_EQ(ann->GetThresholds().SetOn(ThresholdKind::Power, {2024, 10, 1}).value, 262.5);
        // Bob, made second and without thresholds, must read as a default set: Ann's values may
        // not reach another user.
        CSportUser* bob = store->FindUsers()[1];
        EXPECT_TRUE(bob->GetThresholds() == CAthleteThresholds());
        // All of a kind removed: its field is emptied.
        CAthleteThresholds fewer = thresholds;
        // Removing the only resting heart rate leaves nothing to write for that kind. The save
        // must still clear the old text, or 52 would come back with the next load.
        fewer.Set(ThresholdKind::RestingHeartRate, {2023, 12, 24}, 0);
        ann->SetThresholds(fewer);
        ASSERT_TRUE(store->Save());
    }
    auto store = OpenStore();
    EXPECT_TRUE(
        store->GetActiveUser()->GetThresholds().Values(ThresholdKind::RestingHeartRate).empty());
    EXPECT_EQ(store->GetActiveUser()->GetThresholds().Values(ThresholdKind::Power).size(), 2u);
}

// The text is written straight into the field, since Set would refuse such entries before they
// were stored; only the reading is tried here.
TEST_F(SportStoreTest, ThresholdEntriesThatDoNotReadArePassedOver) {
    {
        auto store = OpenStore();
        // In turn: no numbers, a month of 13, an empty entry, the one good entry, a negative
        // value, a date without a value and an entry with one number too many. The negative one
        // has the good one's date, so it must neither replace nor remove 165.5.
        store->CreateUser(u"Ann", true)
            ->Fields()
            .SetText(u"FieldThresholdHeartRate",
                     u"abc;2024 13 1 170;;2024 2 3 165.5;2024 2 3 -4;2024 1 1;2025 1 1 171 9");
        ASSERT_TRUE(store->Save());
    }
    auto store = OpenStore();
    const std::vector<DatedThreshold>& values =
        store->GetActiveUser()->GetThresholds().Values(ThresholdKind::HeartRate);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_TRUE(values[0].from == (CSportDate{2024, 2, 3}));
    EXPECT_EQ(values[0].value, 165.5);
}

}  // namespace
}  // namespace sporttest
