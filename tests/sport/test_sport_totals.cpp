// Totals over activities: their values over stored statistics, their texts in the unit options,
// their units and labels.
#include <gtest/gtest.h>

#include "sport/log/sport_totals.h"
#include "store/values/unit_formatter.h"
#include "tests/sport/stat_fixture.h"

namespace sporttest {
namespace {

std::string Text(int32_t code, double value, const std::u16string& countLabel = u"#") {
    std::u16string text;
    FormatSportTotal(text, code, value, countLabel);
    return N(text);
}

// The distance unit for the life of the object.
class DistanceUnit {
  public:
    explicit DistanceUnit(int unit) { GetUnitFormatter().m_nDistanceUnit = unit; }
    ~DistanceUnit() { GetUnitFormatter().m_nDistanceUnit = CUnitFormatter::kKilometres; }
};

TEST(SportTotalTexts, EachTotalIsWrittenInItsForm) {
    DistanceUnit metric(CUnitFormatter::kKilometres);
    const struct {
        int32_t code;
        double value;
        const char* text;
    } cases[] = {
        {kSportTotalTime, 8100, "02hr:15min"},
        {kSportTotalMovingTime, 59, "00hr:00min"},
        {kSportTotalTime, 360000, "100hr:00min"},
        {kSportTotalTime, 1e300, "2562047788015215hr:30min"},  // held at the 64-bit range
        {kSportTotalCalories, 512.9, "512 kcal"},
        {kSportTotalAverageHeartRatePercent, 75.126, "75.13 %"},
        {kSportTotalMaxHeartRatePercent, 0, "0.00 %"},
        {kSportTotalDescent, 200, "200 m"},
        {kSportTotalDistance, 12.345, "12.3 km"},
        {kSportTotalDistance, 0.5, "500 m"},
        {kSportTotalAverageSpeed, 23.456, "23.46 km/h"},
        {kSportTotalAverageHeartRate, 141.5, "141.50 bpm"},
        {kSportTotalAverageCadence, 87.6, "88 rpm"},
        {kSportTotalCount, 3, "# 3"},
        {kSportTotalAveragePace, 301.25, "301.2"},
        {kSportTotalCodeCount + 1, 7.25, "7.2"},
        // The effort's figures as the Power page and the report give them: rounded, and none
        // where there is none.
        {kSportTotalAveragePower, 171.6, "172 W"},
        {kSportTotalWeightedPower, 143, "143 W"},
        {kSportTotalMaxPower, 0, "--"},
        {kSportTotalIntensity, 0.846, "0.85"},
        {kSportTotalIntensity, 0, "--"},
        {kSportTotalTrainingLoad, 99.6, "100"},
        {kSportTotalTrainingLoad, 0, "--"},
        {kSportTotalHeartRateLoad, 45.4, "45"},
        {kSportTotalWork, 1234.4, "1234 kJ"},
        {kSportTotalWork, 0, "--"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(c.code, c.value), c.text) << c.code;
}

TEST(SportTotalTexts, UnitsFollowTheDistanceUnitButNeverShrink) {
    DistanceUnit miles(CUnitFormatter::kStatuteMiles);
    std::u16string unit;
    const struct {
        int32_t code;
        const char* unit;
    } cases[] = {
        {kSportTotalDistance, "mi"},   {kSportTotalMaxSpeed, "mph"},
        {kSportTotalAscent, "ft"},     {kSportTotalTime, "hr:min"},
        {kSportTotalCount, "times"},   {kSportTotalMaxCadence, "rpm"},
        {kSportTotalCalories, "kcal"}, {0, " "},
    };
    for (const auto& c : cases) {
        GetSportTotalUnit(unit, c.code, u"times");
        EXPECT_EQ(N(unit), c.unit) << c.code;
    }
    // A short distance is still written in feet, while its column says miles.
    EXPECT_EQ(Text(kSportTotalDistance, 0.1), "328 ft");
}

TEST(SportTotalLabels, ColumnLabelsReplaceTheirCodesOnly) {
    CSportTotalsLabels labels;
    EXPECT_EQ(N(labels.GetTotalLabel(0)), "Type");
    EXPECT_EQ(N(labels.GetTotalLabel(kSportTotalCodeCount + 1)), "Type");
    EXPECT_EQ(N(labels.GetTotalLabel(kSportTotalWeightedPower)), "Weighted Power");
    EXPECT_EQ(N(labels.GetTotalLabel(kSportTotalCount)), "Number of Activity");
    std::vector<std::u16string> texts;
    for (int i = 0; i < kSportTotalColumnCount; ++i) texts.push_back(U("L" + std::to_string(i)));
    labels.SetTotalsLabels(texts);
    // The ninth label names the count; the table's order of columns differs.
    EXPECT_EQ(N(labels.GetTotalLabel(kSportTotalCount)), "L8");
    EXPECT_EQ(N(labels.GetTotalLabel(kSportTotalAverageHeartRate)), "L9");
    EXPECT_EQ(N(labels.GetTotalLabel(kSportTotalMaxCadence)), "L14");
    EXPECT_EQ(N(labels.GetTotalLabel(kSportTotalAveragePower)), "L15");
    EXPECT_EQ(N(labels.GetTotalLabel(kSportTotalIntensity)), "L18");
    EXPECT_EQ(N(labels.GetTotalLabel(kSportTotalTrainingLoad)), "L19");
    EXPECT_EQ(N(labels.GetTotalLabel(kSportTotalHeartRateLoad)), "L21");
    EXPECT_EQ(N(labels.GetTotalLabel(kSportTotalAveragePace)), "Average Pace");
    EXPECT_EQ(N(labels.GetTotalLabel(kSportTotalDescent)), "Total Descent");
}

TEST_F(StatStoreTest, TotalsSumAverageAndTakeMaximaOfTheStoredValues) {
    auto store = OpenStore();
    CSportUser* ann = store->CreateUser(u"Ann", true);
    StatValues a;
    a.km = 10;
    a.seconds = 5400;
    a.movingSeconds = 5000;
    a.speed = 20;
    a.maxSpeed = 40;
    a.kcal = 300.5;
    a.averageHeartRate = 110;
    a.highHeartRate = 150;
    a.averageCadence = 80;
    a.maxCadence = 95;
    a.ascent = 300;
    a.descent = 120;
    StatValues b = a;
    b.km = 5.5;
    b.seconds = 2700;
    b.movingSeconds = -600;  // a broken record: counts as none
    b.speed = 10;
    b.maxSpeed = 45;
    b.averageHeartRate = 130;
    b.highHeartRate = 176;
    b.maxCadence = 90;
    b.descent = 80;
    // One ride with power counted against a threshold power, one outing with a heart-rate
    // load, one with power but no threshold.
    SetEffort(store.get(), Add(ann, u"One", At({2009, 3, 9}, 8), a),
              {180, 600, 200, 0.8, 64, 972, 0});
    SetEffort(store.get(), Add(ann, u"Two", At({2009, 3, 10}, 8), b), {0, 0, 0, 0, 0, 0, 45});
    SetEffort(store.get(), Add(ann, u"Three", At({2009, 3, 11}, 8), StatValues{}),
              {100, 300, 110, 0, 0, 360, 0});
    store = Reload(std::move(store));
    const std::vector<CSportTrack*> all = store->GetActiveUser()->GetActivities();
    ASSERT_EQ(all.size(), 3u);
    ASSERT_EQ(N(all[2]->GetName()), "Three");
    const std::vector<CSportTrack*> both(all.begin(), all.begin() + 2);
    // No birth date: the maximum heart rate is 220 less the years since 1980.
    const double maximum = both[0]->GetMaxHeartRate();
    const struct {
        int32_t code;
        double value;
    } cases[] = {
        {kSportTotalDistance, 15.5},
        {kSportTotalTime, 8100},
        {kSportTotalMovingTime, 5000},
        {kSportTotalAverageSpeed, 15},
        {kSportTotalMaxSpeed, 45},
        {kSportTotalAveragePace, 180 + 360},
        {kSportTotalCalories, 601},
        {kSportTotalAverageHeartRate, 120},
        {kSportTotalMaxHeartRate, 176},
        {kSportTotalAverageCadence, 80},
        {kSportTotalMaxCadence, 95},
        {kSportTotalAscent, 600},
        {kSportTotalDescent, 200},
        {kSportTotalCount, 2},
        {kSportTotalAverageHeartRatePercent, 120 * 100 / maximum},
        {kSportTotalMaxHeartRatePercent, 176 * 100 / maximum},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(SportTotals(both).Value(c.code), c.value) << c.code;
    }
    EXPECT_EQ(Text(kSportTotalTime, SportTotals(both).Value(kSportTotalTime)), "02hr:15min");
    EXPECT_EQ(Text(kSportTotalDescent, SportTotals(both).Value(kSportTotalDescent)), "200 m");
    // Power is averaged over the activities with power, the intensity over those counted
    // against a threshold; the loads of power and of heart rate add up.
    const struct {
        int32_t code;
        double value;
    } power[] = {
        {kSportTotalAveragePower, 140},  {kSportTotalMaxPower, 600},
        {kSportTotalWeightedPower, 155}, {kSportTotalIntensity, 0.8},
        {kSportTotalTrainingLoad, 109},  {kSportTotalWork, 1332},
        {kSportTotalHeartRateLoad, 45},
    };
    for (const auto& c : power) {
        EXPECT_DOUBLE_EQ(SportTotals(all).Value(c.code), c.value) << c.code;
    }
    // Over no activities every total is 0, means included.
    for (int code = 1; code <= kSportTotalCodeCount; ++code) {
        EXPECT_EQ(SportTotals(std::vector<CSportTrack*>{}).Value(code), 0.0) << code;
    }
}

TEST_F(StatStoreTest, HugeAndNegativeValuesGiveTextsNotGarbage) {
    auto store = OpenStore();
    CSportUser* ann = store->CreateUser(u"Ann", true);
    StatValues huge;
    huge.km = 1e308;
    huge.kcal = 1e308;
    huge.seconds = -3600;
    huge.maxSpeed = -5;
    Add(ann, u"Far", At({2009, 3, 9}, 8), huge);
    Add(ann, u"Farther", At({2009, 3, 9}, 9), huge);
    store = Reload(std::move(store));
    const std::vector<CSportTrack*> both = store->GetActiveUser()->GetActivities();
    // The sum of two such distances is beyond every number: it says so.
    EXPECT_EQ(Text(kSportTotalDistance, SportTotals(both).Value(kSportTotalDistance)), "inf km");
    EXPECT_EQ(SportTotals(both).Value(kSportTotalTime), 0.0);
    EXPECT_EQ(SportTotals(both).Value(kSportTotalMaxSpeed), 0.0);
    EXPECT_EQ(Text(kSportTotalCalories, 1e308).size(), 309u + 5u);
}

}  // namespace
}  // namespace sporttest
