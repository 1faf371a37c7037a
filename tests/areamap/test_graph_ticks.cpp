// Tick steps, tick labels and the texts of the profile chart.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "areamap/graph_model.h"
#include "areamap/graph_series.h"
#include "store/values/track_profile.h"

namespace {

std::string N(const std::u16string& s) {
    return std::string(s.begin(), s.end());
}

TEST(GraphTicks, ChooseTickStepTakesTheFirstCandidateThatHoldsTheRange) {
    struct Row {
        int series;
        int64_t minimum, maximum;
        int64_t step, first;
    } rows[] = {
        // Below zero the first tick goes down to the minimum: -40 + 5 * 10 reaches 5.
        {kSeriesAltitude, -37, 5, 10, -40},
        {kSeriesAltitude, 1234, 1290, 20, 1220},
        {kSeriesAltitude, 50, 50, 10, 50},
        {kSeriesSpeed, 0, 2537, 1000, 0},
        {kSeriesSpeed, 3000, 4000, 200, 3000},
        // Beyond every candidate the step grows by multiples of the last one until the axis
        // holds the values (not -2 to 3 times the last candidate, which would cut them).
        {kSeriesGrade, 0, 2000, 500, 0},
        {kSeriesGrade, -1000, 50, 500, -1000},
        {kSeriesDistance, 0, 6000000, 2000000, 0},
        {kSeriesSpeed, 0, 100000000000, 20000000000, 0},
        // An axis without a series keeps the initial step.
        {kSeriesNone, -500, 500, 10, 0},
    };
    for (const Row& r : rows) {
        int64_t step = -1, first = -1;
        ChooseTickStep(step, first, r.series, GraphSeriesTicks(r.series), r.minimum, r.maximum,
                       GraphSeriesFactor(r.series));
        EXPECT_EQ(step, r.step) << r.series << " " << r.minimum << ".." << r.maximum;
        EXPECT_EQ(first, r.first) << r.series << " " << r.minimum << ".." << r.maximum;
    }
}

TEST(GraphTicks, EveryAxisHoldsItsValues) {
    std::mt19937_64 rng(5);
    for (int series = 1; series < kGraphSeriesCount; ++series) {
        const GraphTicks ticks = GraphSeriesTicks(series);
        for (int i = 0; i < 2000; ++i) {
            // Values up to twice the scale stay within the chart's value limit.
            const int64_t scale = int64_t{1} << (rng() % 49);
            const int64_t a = static_cast<int64_t>(rng() % (2 * scale + 1)) - scale;
            const int64_t b = a + static_cast<int64_t>(rng() % (scale + 1));
            int64_t step, first;
            ChooseTickStep(step, first, series, ticks, a, b, GraphSeriesFactor(series));
            ASSERT_GT(step, 0);
            ASSERT_LE(first, a) << series << " " << a << ".." << b;
            ASSERT_GT(first, a - step) << series << " " << a << ".." << b;
            ASSERT_GE(first + 5 * step, b) << series << " " << a << ".." << b;
            ASSERT_EQ(first % step, 0);
        }
    }
}

TEST(GraphTicks, LabelsOfTheValueAxes) {
    GraphModel model(0);
    model.SetAxisSeries(0, kSeriesDistance);
    model.SetAxisSeries(1, kSeriesTime);
    // A distance axis of 0.5 km steps shows two decimals, one of 1 km steps whole numbers.
    model.SetAxisRange(0, 0, 2400);
    model.SetAxisRange(1, 0, 5 * 3600 - 5 * 60);
    model.ChooseAxisTicks();
    model.FormatTickLabels();
    EXPECT_EQ(model.TickStep(0), 500);
    const char* halves[] = {"0.00", "0.50", "1.00", "1.50", "2.00", "2.50"};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(N(model.TickLabel(0, k)), halves[k]);
    EXPECT_EQ(model.TickStep(1), 3600);
    EXPECT_EQ(N(model.TickLabel(1, 1)), "01:00");
    EXPECT_EQ(N(model.TickLabel(1, 5)), "05:00");

    model.SetAxisRange(0, 0, 4000);
    model.SetAxisSeries(1, kSeriesSpeed);
    model.SetAxisRange(1, 2000, 3000);
    model.ChooseAxisTicks();
    model.FormatTickLabels();
    EXPECT_EQ(model.TickStep(0), 1000);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(N(model.TickLabel(0, k)), std::to_string(k));
    // Speeds in hundredths show whole km/h.
    EXPECT_EQ(N(model.TickLabel(1, 0)), "20");
    EXPECT_EQ(N(model.TickLabel(1, 5)), "30");
}

TEST(GraphTicks, TextsOfTicksTipsAndSpans) {
    EXPECT_EQ(N(FormatXTickLabel(false, 1500)), "1.5");
    EXPECT_EQ(N(FormatXTickLabel(true, 3725)), "01:02:05");
    EXPECT_EQ(N(FormatHoverValue(kSeriesSpeed, 2537, u"km/h")), "25.37 km/h");
    EXPECT_EQ(N(FormatHoverValue(kSeriesDistance, 1234, u"km")), "1.234 km");
    EXPECT_EQ(N(FormatHoverValue(kSeriesGrade, -35, u"%")), "-3.5 %");
    EXPECT_EQ(N(FormatHoverValue(kSeriesAltitude, 412, u"m")), "412 m");
    EXPECT_EQ(N(FormatHoverValue(kSeriesTime, 3725, u"")), "01:02:05");
    EXPECT_EQ(N(FormatSpanHrMin(59 * kTicksPerMinute + 59 * kTicksPerSecond)), "59min");
    EXPECT_EQ(N(FormatSpanHrMin(2 * kTicksPerHour + 5 * kTicksPerMinute)), "2hr 5min");
    EXPECT_EQ(N(FormatSeconds(3725, false)), "01:02");
}

TEST(GraphTicks, CaptionsChangeTheTablesEveryChartShares) {
    GraphModel metric(0), imperial(1);
    EXPECT_EQ(N(metric.AxisTitle(0)), "Speed(km/h)");
    EXPECT_EQ(N(imperial.AxisTitle(1)), "GPX Altitude(ft)");
    EXPECT_EQ(N(metric.XAxisCaption()), "Distance (km)");
    GraphCaptionTexts texts = metric.Captions();
    texts.speed = u"Tempo";
    texts.gpsAltitude = u"Hoehe";
    texts.distance = u"Strecke";
    texts.time = u"Zeit";
    texts.metricSpeedUnit = u"km/h";
    texts.imperialSpeedUnit = u"mph";
    texts.metricAltitudeUnit = u"m";
    texts.imperialAltitudeUnit = u"Fuss";
    texts.km = u"km";
    texts.mi = u"Meilen";
    metric.SetCaptionTexts(texts);
    EXPECT_EQ(N(imperial.AxisTitle(0)), "Tempo(mph)");
    EXPECT_EQ(N(imperial.AxisTitle(1)), "Hoehe(Fuss)");
    EXPECT_EQ(N(imperial.XAxisCaption()), "Strecke (mi)");
    // A chart made later keeps the texts the owner gave.
    GraphModel later(2);
    EXPECT_EQ(N(later.AxisTitle(0)), "Tempo(knot)");
    EXPECT_EQ(N(later.XAxisCaption()), "Strecke (NM)");
    later.SetTimeMode(true);
    later.SetAxisSeries(1, kSeriesTime);
    EXPECT_EQ(N(later.AxisTitle(1)), "Zeit(hr:min)");
    EXPECT_EQ(N(later.XAxisCaption()), "Zeit");
    later.SetElevationCaptions(u"Ground", u"m", u"ft");
    EXPECT_EQ(N(later.UnitText(kSeriesGroundElevation)), "ft");
    // Back to the English texts for the other tests of this program.
    GraphCaptionTexts english = texts;
    english.speed = u"Speed";
    english.gpsAltitude = u"GPX Altitude";
    english.distance = u"Distance";
    english.imperialSpeedUnit = u"mi/h";
    english.imperialAltitudeUnit = u"ft";
    english.mi = u"mi";
    english.time = u"Time";
    metric.SetCaptionTexts(english);
    EXPECT_EQ(N(later.AxisTitle(0)), "Speed(knot)");
}

}  // namespace
