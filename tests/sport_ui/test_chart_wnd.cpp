// The statistics chart painted into an image under the offscreen platform, its animation frames
// driven by the test: the grid, the growing bars, the values above them, the period under the
// mouse, and plain bars where the bar picture cannot be read.
#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <filesystem>

#include "app/program_resources.h"
#include "sport/ui/chart_wnd.h"
#include "tests/sport/stat_fixture.h"
#include "tests/support/qt_app.h"

namespace sporttest {
namespace {

bool IsBar(QRgb c) {
    return qGreen(c) > qRed(c) + 40 && qGreen(c) > qBlue(c) + 40;
}
// The antialiased pixels of the values' texts, light blue.
bool IsValueText(QRgb c) {
    return qBlue(c) > qRed(c) + 40 && qBlue(c) > qGreen(c) + 40 && qRed(c) > 60;
}

class ChartWndTest : public StatStoreTest {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources/");
        store = OpenStore();
        CSportUser* ann = store->CreateUser(u"Ann", true);
        // Rides on 2, 3 and 5 March 2009, of 10, 20 and 30 km.
        StatValues v;
        for (int day : {2, 3, 5}) {
            v.km = 10 * (day == 5 ? 3 : day - 1);
            Add(ann, U("Ride " + std::to_string(day)), At({2009, 3, day}, 9), v);
        }
        store = Reload(std::move(store));
        chart = std::make_unique<CChartWnd>(nullptr, store.get(), [] { return true; });
        chart->resize(700, 400);
        chart->show();
    }
    void TearDown() override {
        chart.reset();
        SetProgramResourceFolder("");
    }

    QImage Paint() {
        QImage image(chart->size(), QImage::Format_RGB32);
        chart->render(&image);
        return image;
    }
    // The top of the bar of period i, or -1 without one.
    int BarTop(const QImage& image, int i) const {
        const QRect plot = chart->GetPlotRect();
        const int slot = plot.width() / static_cast<int>(chart->Data().GetCount());
        const int x = plot.left() + slot * i + slot / 2;
        for (int y = 0; y < plot.bottom(); ++y) {
            if (IsBar(image.pixel(x, y))) return y;
        }
        return -1;
    }
    int Count(const QImage& image, bool (*kind)(QRgb)) const {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) n += kind(image.pixel(x, y));
        }
        return n;
    }

    std::unique_ptr<CSportDB> store;
    std::unique_ptr<CChartWnd> chart;
};

TEST_F(ChartWndTest, BarsGrowInTenFramesOverTenGridLines) {
    // 1 to 7 March by day: 10, 20 and 30 km on days 1, 2 and 4; the step is 5 km.
    chart->SetData(2009, 3, 1, 2009, 3, 7, kSportGroupDay, kSportChartDistance, 8);
    EXPECT_EQ(chart->GetFramesLeft(), 10);
    QImage image = Paint();
    EXPECT_TRUE(chart->IsAnimating());
    const QRect plot = chart->GetPlotRect();
    EXPECT_EQ(plot, QRect(50, 50, 600, 330));
    const int bottom = plot.top() + plot.height();
    const int stepHeight = plot.height() / 10;
    // A tenth of 30 km is 3 km: three fifths of a step.
    EXPECT_NEAR(BarTop(image, 4), bottom - 3 * stepHeight / 5, 1);
    EXPECT_EQ(BarTop(image, 0), -1);
    EXPECT_EQ(Count(image, IsValueText), 0);
    // The grid: ten lines of light grey in the slot of the last day, which has no bar (the
    // average line, drawn once the bars have grown, may cover one).
    const int x = plot.left() + plot.width() - 20;
    std::vector<int> lines;
    for (int y = plot.top() - 5; y < bottom; ++y) {
        if (image.pixel(x, y) == qRgb(220, 220, 220)) lines.push_back(y);
    }
    std::vector<int> expected;
    for (int k = 10; k >= 1; --k) expected.push_back(bottom - k * stepHeight);
    EXPECT_EQ(lines, expected);
    for (int frame = 2; frame <= 10; ++frame) image = Paint();
    EXPECT_FALSE(chart->IsAnimating());
    EXPECT_EQ(chart->GetFramesLeft(), 0);
    EXPECT_NEAR(BarTop(image, 4), bottom - 6 * stepHeight, 1);
    EXPECT_NEAR(BarTop(image, 1), bottom - 2 * stepHeight, 1);
    // Grown bars carry their values (the slots are wide enough).
    EXPECT_GT(Count(image, IsValueText), 0);
    // New data starts the frames again.
    chart->SetData(2009, 3, 1, 2009, 3, 7, kSportGroupDay, kSportChartMaxSpeed, 8);
    EXPECT_EQ(chart->GetFramesLeft(), 10);
    Paint();
    EXPECT_TRUE(chart->IsAnimating());
    // Hidden part-way, the chart stops its timer and grows on when shown again.
    chart->hide();
    EXPECT_FALSE(chart->IsAnimating());
    chart->show();
    Paint();
    EXPECT_TRUE(chart->IsAnimating());
    EXPECT_EQ(chart->GetFramesLeft(), 8);
    // New data while the bars grow lets them grow on.
    chart->SetData(2009, 3, 1, 2009, 3, 7, kSportGroupDay, kSportChartCount, 8);
    EXPECT_EQ(chart->GetFramesLeft(), 8);
}

TEST_F(ChartWndTest, AChangedActivityIsChartedAtOnce) {
    chart->SetData(2009, 3, 1, 2009, 3, 7, kSportGroupDay, kSportChartDistance, 8);
    ASSERT_EQ(chart->Data().GetValues()[4], 30);
    CSportTrack* ride = store->GetActiveUser()->GetActivities().back();
    ride->Delete(false);
    GetSportEventTrigger().Fire(kAnonymousSender,
                                SportEvtActivityChange{kSportActivityRemoved, nullptr, ride});
    EXPECT_EQ(chart->Data().GetValues()[4], 0);
    EXPECT_EQ(chart->Data().GetMaximum(), 20);
}

TEST_F(ChartWndTest, NarrowSlotsCarryNoValues) {
    // 40 days in 600 pixels: slots of 15 pixels.
    chart->SetData(2009, 2, 20, 2009, 3, 31, kSportGroupDay, kSportChartDistance, 8);
    QImage image;
    for (int frame = 1; frame <= 10; ++frame) image = Paint();
    EXPECT_GT(BarTop(image, 13), 0);
    EXPECT_EQ(Count(image, IsValueText), 0);
}

// Eighteen years by week or by day: more periods than the plot has pixels, each bar a pixel
// wide, and those that share a pixel show the tallest. The rides of 2, 3 and 5 March 2009 make
// 60 km in their week (six steps of 10 km), 30 km on the 5th (six steps of 5 km).
TEST_F(ChartWndTest, EighteenYearsOfPeriodsShowTheirBars) {
    const struct {
        int32_t grouping;
        int64_t periods;
    } cases[] = {{kSportGroupWeek, 940}, {kSportGroupDay, 6575}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grouping);
        chart->SetData(1992, 1, 1, 2009, 12, 31, c.grouping, kSportChartDistance, 8);
        ASSERT_EQ(chart->Data().GetCount(), c.periods);
        QImage image;
        for (int frame = 1; frame <= 10; ++frame) image = Paint();
        const QRect plot = chart->GetPlotRect();
        const int bottom = plot.top() + plot.height();
        int columns = 0, top = bottom;
        for (int x = plot.left(); x < plot.left() + plot.width(); ++x) {
            bool bar = false;
            for (int y = plot.top() - 5; y < bottom; ++y) {
                if (!IsBar(image.pixel(x, y))) continue;
                bar = true;
                top = std::min(top, y);
            }
            columns += bar;
        }
        EXPECT_GE(columns, 1);
        EXPECT_LE(columns, 3);
        EXPECT_NEAR(top, bottom - 6 * (plot.height() / 10), 1);
    }
}

TEST_F(ChartWndTest, ThePeriodUnderTheMouseShowsItsValueUnlessItIsEmpty) {
    chart->SetData(2009, 3, 1, 2009, 3, 7, kSportGroupDay, kSportChartDistance, 8);
    QImage grown;
    for (int frame = 1; frame <= 10; ++frame) grown = Paint();
    const QRect plot = chart->GetPlotRect();
    const int slot = plot.width() / 7;
    // Over the empty first day: the index moves, nothing more is drawn.
    QTest::mouseMove(chart.get(), QPoint(plot.left() + slot / 2, 200));
    EXPECT_EQ(chart->GetHoverIndex(), 0);
    EXPECT_EQ(Paint(), grown);
    // Over the 30 km of the fifth day, at any height.
    QTest::mouseMove(chart.get(), QPoint(plot.left() + 4 * slot + slot / 2, 390));
    EXPECT_EQ(chart->GetHoverIndex(), 4);
    EXPECT_NE(Paint(), grown);
    // Left of the plot: none.
    QTest::mouseMove(chart.get(), QPoint(10, 200));
    EXPECT_EQ(chart->GetHoverIndex(), -1);
}

TEST_F(ChartWndTest, WithoutTheBarPictureTheBarsArePlain) {
    testsupport::TempFolder resources;
    for (const char* content : {"", "not a picture"}) {
        std::filesystem::create_directories(resources.File("bitmaps"));
        if (*content) {
            ASSERT_TRUE(testsupport::WriteBytes(resources.File("bitmaps/GreenBar.bmp"), content));
        }
        SetProgramResourceFolder(resources.path() + "/");
        CChartWnd plain(nullptr, store.get(), [] { return true; });
        plain.resize(700, 400);
        plain.SetData(2009, 3, 1, 2009, 3, 7, kSportGroupDay, kSportChartDistance, 8);
        QImage image(plain.size(), QImage::Format_RGB32);
        for (int frame = 1; frame <= 10; ++frame) plain.render(&image);
        EXPECT_GT(Count(image, IsBar), 1000) << content;
    }
}

TEST_F(ChartWndTest, AHugeValueRisesAboveThePlotAndNothingBreaks) {
    chart.reset();
    StatValues v;
    v.km = 1e300;
    Add(store->GetActiveUser(), u"Far", At({2009, 3, 6}, 9), v);
    store = Reload(std::move(store));
    chart = std::make_unique<CChartWnd>(nullptr, store.get(), [] { return true; });
    chart->resize(700, 400);
    chart->SetData(2009, 3, 1, 2009, 3, 7, kSportGroupDay, kSportChartDistance, 8);
    EXPECT_EQ(chart->Data().GetStep(), 100000);
    QImage image;
    for (int frame = 1; frame <= 10; ++frame) image = Paint();
    EXPECT_EQ(BarTop(image, 5), 0);
}

}  // namespace
}  // namespace sporttest
