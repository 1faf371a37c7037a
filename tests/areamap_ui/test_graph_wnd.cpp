// The profile chart window painted offscreen and driven by the mouse: curves, header, cursor
// and markers in its pixels, clicks, zoom and marker drags, the right-click menu and the hover
// tip, over a recorded track or synthetic samples.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <vector>

#include "areamap/ui/graph_wnd.h"
#include "store/projects/event_trigger.h"
#include "tests/areamap/graph_track.h"
#include "tests/support/qt_app.h"
#include "webmap/track_colours.h"

namespace {

using graphtest::Point;
using graphtest::Track;

constexpr int kWidth = 600, kHeight = 400;
const QColor kAxis0(0x00, 0x96, 0x00), kAxis1(0x00, 0x00, 0xA0);
const QColor kCursorColour(128, 0, 128);
const QColor kMarker1(255, 128, 0);
const QColor kGrid(180, 180, 180);
const QColor kTip(240, 240, 245);
const QColor kHeaderBand(230, 230, 236);

// A chart that rebuilds its samples with fill when dirty, and records the cursor it hears and
// announces its markers on the sport bus as the activity chart does.
class TestChart : public CGraphWnd {
  public:
    std::function<void(GraphModel&)> fill;
    std::vector<std::pair<wivWayPoint_C*, int>> cursors;
    CEventKey key{GetSportEventTrigger()};

    TestChart() : CGraphWnd(0) {
        resize(kWidth, kHeight);
        SetCaptionTexts(GraphCaptionTexts{
            u"Speed",   u"Sensor",     u"Altitude",    u"Time",        u"Distance", u"Moving",
            u"Stopped", u"Max",        u"Average",     u"Ascent",      u"Descent",  u"km",
            u"mi",      u"km/h",       u"mi/h",        u"m",           u"ft",       u"Ground",
            u"Baro",    u"Set Cursor", u"Set Marker1", u"Set Marker2", u"Grade",    u"Heart",
            u"Cadence", u"Temperature"});
    }
    QImage Shot() { return grab().toImage(); }

  protected:
    void DrawContent() override {
        if (Model().IsDirty() && fill) fill(Model());
    }
    void OnCursorSet(wivWayPoint_C* waypoint, int sampleIndex) override {
        cursors.emplace_back(waypoint, sampleIndex);
    }
    void OnMarkersChanged() override {
        GetSportEventTrigger().Fire(key.Get(), SportEvtMarkersChanged{this});
    }
};

// What a sport-bus listener reads of the chart when its markers move.
struct MarkersHeard {
    int count = 0;
    bool ok = false;
    MarkerRangeInfo_S info;
    void OnMarkers(const SportEvtMarkersChanged& e) {
        ++count;
        ok = e.chart && e.chart->GetMarkerRangeInfo(info);
    }
    CEventListener<&MarkersHeard::OnMarkers> events{this, GetSportEventTrigger()};
};

// Eleven points 1 km and 60 s apart, speeds and heights rising.
std::vector<Point> Ride() {
    std::vector<Point> points = graphtest::Straight(11, 0);
    for (size_t i = 0; i < points.size(); ++i) {
        points[i].speed = 20 + 3.0 * i;
        points[i].alt = 100 + 10.0 * i;
    }
    return points;
}

// A chart of the track, shown.
struct TrackChart {
    QApplication* app = testsupport::QtApp();
    Track track{Ride()};
    TestChart chart;
    explicit TrackChart(bool markers = true) {
        chart.fill = [](GraphModel& m) { graphtest::Rebuild(m); };
        chart.EnableMarkers(markers);
        chart.SetTrack(track.line, false);
        chart.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&chart));
        chart.Shot();  // lays the chart out
    }
    const GraphRect& Plot() const { return chart.Model().PlotRect(); }
    GraphScreenPoint ScreenOf(int sample) const {
        for (const GraphScreenPoint& p : chart.Model().ScreenPoints(0)) {
            const int64_t x = chart.Model().Samples()[sample].distance;
            int64_t px = 0;
            chart.Model().XRange().PixelOf(x, Plot().Width(), &px);
            if (p.x == Plot().left + px) return p;
        }
        ADD_FAILURE() << "sample " << sample << " not on screen";
        return {};
    }
    void Hover(int sample) {
        const GraphScreenPoint p = ScreenOf(sample);
        // Sent straight to the chart: a second chart at the cursor's last place gets no move from
        // the window system.
        const QPoint at(p.x, p.y);
        QMouseEvent move(QEvent::MouseMove, at, chart.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         {});
        QApplication::sendEvent(&chart, &move);
        ASSERT_EQ(chart.Model().HoverIndex(0) >= 0 || chart.Model().HoverIndex(1) >= 0, true);
    }
};

// A chart of synthetic samples without a line: x 0..total, values on both axes.
void FillSynthetic(GraphModel& m, int64_t total, int count) {
    m.SetAxisSeries(0, kSeriesHeartRate);
    m.SetAxisSeries(1, kSeriesCadence);
    std::vector<GraphSample_S>& samples = m.BeginRebuild();
    for (int i = 0; i < count; ++i) {
        GraphSample_S s;
        s.distance = count > 1 ? total * i / (count - 1) : 0;
        s.time = s.distance;
        s.value[0] = 125;
        s.value[1] = 10 * i;
        samples.push_back(s);
    }
    m.SetAxisRangesFromSamples();
    m.SetAxisRange(0, 0, 250);
    m.ChooseAxisTicks();
    m.SetXRange(total, 0, total);
    m.LayoutSamples();
}

int CountColour(const QImage& image, const QRect& box, const QColor& colour) {
    int n = 0;
    for (int y = std::max(0, box.top()); y <= std::min(image.height() - 1, box.bottom()); ++y) {
        for (int x = std::max(0, box.left()); x <= std::min(image.width() - 1, box.right()); ++x)
            n += image.pixelColor(x, y) == colour;
    }
    return n;
}

TEST(GraphWnd, PaintsCurvesHeaderCursorAndMarkers) {
    testsupport::QtApp();
    TestChart chart;
    chart.fill = [](GraphModel& m) { FillSynthetic(m, 1000, 11); };
    chart.EnableMarkers(true);
    chart.Model().SetMarker(0, 250);
    chart.SetCursorValue(0, 0.5);
    const QImage shot = chart.Shot();
    const GraphRect plot = chart.Model().PlotRect();
    ASSERT_GT(plot.Width(), 0);

    // The heart rate of 125 on an axis to 250 runs level halfway up; cadence rises to the right.
    const int level = chart.Model().ScreenPoints(0).front().y;
    EXPECT_NEAR(level, (plot.top + plot.bottom) / 2, 2);
    EXPECT_EQ(shot.pixelColor(plot.left + plot.Width() * 7 / 10, level), kAxis0);
    const std::vector<GraphScreenPoint>& rising = chart.Model().ScreenPoints(1);
    ASSERT_GE(rising.size(), 2u);
    EXPECT_LT(rising.back().y, rising.front().y);
    const GraphScreenPoint a = rising[3], b = rising[4];
    EXPECT_GT(
        CountColour(shot,
                    QRect(QPoint(a.x + 1, std::min(a.y, b.y)), QPoint(b.x - 1, std::max(a.y, b.y))),
                    kAxis1),
        0);

    // The header band, and the cursor at distance 0.5 halfway along the window of 1.000.
    EXPECT_EQ(shot.pixelColor(kWidth - 3, 40), kHeaderBand);
    const int cursorX = plot.left + plot.Width() * 500 / 1000;
    EXPECT_EQ(shot.pixelColor(cursorX, plot.top + 10), kCursorColour);
    EXPECT_NE(shot.pixelColor(cursorX - 3, plot.top + 10), kCursorColour);

    // Marker 1 at a quarter: its line and its triangle below the plot; marker 2 at 0 is on the
    // left edge.
    const int markerX = plot.left + plot.Width() * 250 / 1000;
    EXPECT_EQ(shot.pixelColor(markerX, plot.top + 10), kMarker1);
    EXPECT_EQ(shot.pixelColor(markerX - 5, plot.bottom + 15), kMarker1);
    EXPECT_EQ(shot.pixelColor(markerX + 5, plot.bottom + 15), kMarker1);
    EXPECT_NE(shot.pixelColor(markerX - 12, plot.bottom + 15), kMarker1);
}

// With a measure chosen the curve takes the colours the maps draw the line in: the step into
// each point in the scale's colour of that point's value (the same scale over the same line),
// and a point without the value grey; without one the curve is the axis' colour again.
TEST(GraphWnd, TheCurveTakesTheColoursOfTheMapsScale) {
    std::vector<Point> points = Ride();
    points[7].logged = false;  // no speed: its step is grey
    testsupport::QtApp();
    Track track(points);
    TestChart chart;
    chart.fill = [](GraphModel& m) { graphtest::Rebuild(m); };
    chart.SetTrack(track.line, false);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    chart.Model().SetColouring(TrackColouring::kSpeed);
    const QImage shot = chart.Shot();
    std::vector<double> speeds;
    for (const Point& p : points) speeds.push_back(p.logged ? p.speed : std::nan(""));
    const TrackColourScale scale = TrackColour_ScaleOf(TrackColouring::kSpeed, speeds);
    const std::vector<GraphScreenPoint>& screen = chart.Model().ScreenPoints(0);
    const std::vector<GraphLayoutPoint_S>& visible = chart.Model().VisiblePoints(0);
    ASSERT_EQ(screen.size(), visible.size());
    int judged = 0;
    for (size_t i = 1; i < screen.size(); ++i) {
        if (screen[i].gap) continue;
        const wivWayPoint_C* wp = chart.Model().Samples()[visible[i].sampleIndex].waypoint;
        size_t k = 0;
        while (k < track.waypoints.size() && track.waypoints[k] != wp) ++k;
        ASSERT_LT(k, points.size());
        const QColor want(QRgb(0xff000000u | scale.ColourOf(speeds[k])));
        const QPoint mid((screen[i - 1].x + screen[i].x) / 2, (screen[i - 1].y + screen[i].y) / 2);
        EXPECT_GT(CountColour(shot, QRect(mid - QPoint(1, 1), mid + QPoint(1, 1)), want), 0)
            << "the step into point " << k << " at " << mid.x() << "," << mid.y();
        EXPECT_EQ(CountColour(shot, QRect(mid - QPoint(1, 1), mid + QPoint(1, 1)), kAxis0), 0);
        ++judged;
    }
    EXPECT_GE(judged, 9);
    EXPECT_EQ(scale.ColourOf(speeds[7]), kTrackColourGrey);
    EXPECT_NE(scale.ColourOf(speeds[1]), scale.ColourOf(speeds[10]));

    chart.Model().SetColouring(TrackColouring::kNone);
    const QImage plain = chart.Shot();
    const QPoint mid((screen[2].x + screen[3].x) / 2, (screen[2].y + screen[3].y) / 2);
    EXPECT_GT(CountColour(plain, QRect(mid - QPoint(1, 1), mid + QPoint(1, 1)), kAxis0), 0);
}

// A point without a heart rate is a gap in the heart-rate curve: nothing is drawn between its
// neighbours, nor down at 0 bpm, while the curve runs on either side of it.
TEST(GraphWnd, APointWithoutAValueIsAGapInTheCurve) {
    testsupport::QtApp();
    std::vector<Point> points = Ride();
    for (size_t i = 0; i < points.size(); ++i) points[i].bpm = i == 5 ? 0 : 150 + i;
    Track track(points);
    TestChart chart;
    chart.fill = [](GraphModel& m) { graphtest::Rebuild(m); };
    chart.SetAxisSeries(0, kSeriesHeartRate);
    chart.SetAxisSeries(1, kSeriesNone);
    chart.SetTrack(track.line, false);
    const QImage shot = chart.Shot();
    const GraphRect plot = chart.Model().PlotRect();
    const std::vector<GraphScreenPoint>& curve = chart.Model().ScreenPoints(0);
    ASSERT_EQ(curve.size(), 10u);
    for (size_t i = 0; i < curve.size(); ++i) EXPECT_EQ(curve[i].gap, i == 5) << i;
    const auto drawn = [&](const GraphScreenPoint& from, const GraphScreenPoint& to) {
        return CountColour(shot, QRect(QPoint(from.x + 2, plot.top), QPoint(to.x - 2, plot.bottom)),
                           kAxis0);
    };
    EXPECT_EQ(drawn(curve[4], curve[5]), 0);
    EXPECT_GT(drawn(curve[3], curve[4]), 0);
    EXPECT_GT(drawn(curve[5], curve[6]), 0);
}

TEST(GraphWnd, FewSamplesOrNoRoomPaintOnlyTheBackground) {
    testsupport::QtApp();
    struct Row {
        int count;
        QSize size;
    };
    const Row rows[] = {
        {1, {kWidth, kHeight}}, {0, {kWidth, kHeight}}, {11, {10, 10}}, {11, {1, 1}}};
    for (const Row& r : rows) {
        TestChart chart;
        chart.fill = [&](GraphModel& m) { FillSynthetic(m, 1000, r.count); };
        chart.resize(r.size);
        const QImage shot = chart.Shot();
        const QColor background = chart.palette().color(QPalette::Window);
        if (r.count < 2) {
            EXPECT_EQ(CountColour(shot, shot.rect(), background), shot.width() * shot.height())
                << r.count;
        }
    }
    // A window of 0 x 0 paints nothing and survives.
    TestChart empty;
    empty.fill = [](GraphModel& m) { FillSynthetic(m, 1000, 11); };
    empty.resize(0, 0);
    QPixmap none(1, 1);
    empty.render(&none);
}

TEST(GraphWnd, DrawsAtMostTwoHundredXTicks) {
    testsupport::QtApp();
    TestChart chart;
    chart.resize(1000, kHeight);
    // Three million seconds: more than any time step's 100 pixels hold, so the grid keeps its
    // step and would need about 300 lines.
    chart.SetXAxisTime();
    chart.fill = [](GraphModel& m) { FillSynthetic(m, 3000000, 2); };
    const QImage shot = chart.Shot();
    const GraphRect plot = chart.Model().PlotRect();
    const int64_t step = chart.Model().XTickStep();
    ASSERT_GT(3000000 / step, 200);
    int columns = 0, last = 0;
    for (int x = plot.left + 1; x < plot.right; ++x) {
        if (CountColour(shot, QRect(x, plot.top, 1, plot.Height()), kGrid) > 0) {
            ++columns;
            last = x;
        }
    }
    EXPECT_EQ(columns, 200);
    EXPECT_LE(last, plot.left + 1 + 200 * step * plot.Width() / 3000000);
}

TEST(GraphWnd, ASmallDragIsAClickThatSetsTheCursor) {
    TrackChart t;
    t.Hover(4);
    const GraphScreenPoint p = t.ScreenOf(4);
    QTest::mousePress(&t.chart, Qt::LeftButton, {}, QPoint(p.x, p.y));
    QTest::mouseMove(&t.chart, QPoint(p.x + 2, p.y));
    QTest::mouseRelease(&t.chart, Qt::LeftButton, {}, QPoint(p.x + 2, p.y));
    ASSERT_EQ(t.chart.cursors.size(), 1u);
    EXPECT_EQ(t.chart.cursors[0].first, t.track.waypoints[4]);
    EXPECT_EQ(t.chart.cursors[0].second, 4);
    EXPECT_TRUE(t.chart.Model().CursorSet());
    EXPECT_EQ(t.chart.Model().CursorX(), t.chart.Model().Samples()[4].distance);
    EXPECT_EQ(t.chart.Model().XRange().Start(), 0);
    EXPECT_EQ(t.chart.Shot().pixelColor(p.x, t.Plot().top + 3), kCursorColour);
}

TEST(GraphWnd, AZoomDragPastTheRightEdgeIsCutThere) {
    TrackChart t;
    const GraphRect plot = t.Plot();
    const int64_t total = t.chart.Model().XRange().Span();
    const int from = plot.left + plot.Width() / 2;
    const int y = (plot.top + plot.bottom) / 2;
    QTest::mousePress(&t.chart, Qt::LeftButton, {}, QPoint(from, y));
    QTest::mouseMove(&t.chart, QPoint(from + 40, y));
    QTest::mouseMove(&t.chart, QPoint(plot.right + 40, y));
    QTest::mouseRelease(&t.chart, Qt::LeftButton, {}, QPoint(plot.right + 40, y));
    const GraphXRange& x = t.chart.Model().XRange();
    EXPECT_EQ(x.Start(), (plot.Width() / 2) * total / plot.Width());
    EXPECT_EQ(x.Span(), (plot.Width() - plot.Width() / 2) * total / plot.Width());
    EXPECT_TRUE(t.chart.cursors.empty());
    EXPECT_EQ(t.chart.Model().State(), GraphModel::kIdle);
}

TEST(GraphWnd, DraggedMarkersStopAtTheEdgeAndAnnounceTheirFigures) {
    TrackChart t;
    MarkersHeard heard;
    GraphModel& model = t.chart.Model();
    const GraphRect plot = t.Plot();
    const int64_t span = model.XRange().Span();
    model.SetMarker(0, model.Samples()[2].distance);
    model.SetMarker(1, model.Samples()[5].distance);
    t.chart.Shot();  // places the handles

    // Marker 2 dragged far right stops at the window's end, past the last sample: no figures.
    auto drag = [&](int64_t value, int toX) {
        int64_t px = 0;
        ASSERT_TRUE(model.XRange().PixelOf(value, plot.Width(), &px));
        const QPoint handle(plot.left + static_cast<int>(px), plot.bottom + 8);
        QTest::mousePress(&t.chart, Qt::LeftButton, {}, handle);
        QTest::mouseMove(&t.chart, QPoint(toX, handle.y()));
        QTest::mouseRelease(&t.chart, Qt::LeftButton, {}, QPoint(toX, handle.y()));
        t.chart.Shot();
    };
    drag(model.Marker(1), plot.right + 100);
    EXPECT_EQ(model.Marker(1), span);
    EXPECT_EQ(heard.count, 1);
    EXPECT_FALSE(heard.ok);
    drag(model.Marker(1), plot.left - 100);
    EXPECT_EQ(model.Marker(1), 0);
    EXPECT_EQ(heard.count, 2);
    ASSERT_TRUE(heard.ok);
    // Marker 1 on point 2, marker 2 on point 0, 120 s and 2 km apart, 6 km/h slower.
    EXPECT_EQ(heard.info.elapsed, 120 * kTicksPerSecond);
    EXPECT_NEAR(heard.info.distanceDiff, model.Samples()[2].distance / 1000.0, 1e-9);
    EXPECT_DOUBLE_EQ(heard.info.speedDiff, -6);
    EXPECT_DOUBLE_EQ(heard.info.altitudeDiff, -20);
}

// Watches for the popup menu while a right click runs and picks the action with the text, or
// closes the menu when text is empty.
struct MenuAnswer {
    QString pick;
    QStringList seen;
    QTimer timer;
    explicit MenuAnswer(const QString& text) : pick(text) {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            for (QAction* a : menu->actions()) seen << a->text();
            for (QAction* a : menu->actions()) {
                if (a->text() == pick) {
                    menu->setActiveAction(a);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
            menu->close();
        });
        timer.start(10);
    }
};

void RightClick(QWidget* w, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, {});
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::RightButton,
                        Qt::NoButton, {});
    QApplication::sendEvent(w, &release);
}

TEST(GraphWnd, TheRightClickMenuOnlyNearTheHoveredPoint) {
    TrackChart t;
    GraphModel& model = t.chart.Model();
    t.Hover(3);
    const GraphScreenPoint p = t.ScreenOf(3);
    {
        MenuAnswer answer{QString()};
        RightClick(&t.chart, QPoint(p.x + 20, p.y));
        RightClick(&t.chart, QPoint(p.x - 20, p.y));
        EXPECT_TRUE(answer.seen.isEmpty());
    }
    {
        MenuAnswer answer("Set Marker1");
        RightClick(&t.chart, QPoint(p.x + 19, p.y));
        EXPECT_EQ(answer.seen, QStringList({"Set Cursor", "Set Marker1", "Set Marker2"}));
        EXPECT_EQ(model.Marker(0), model.ValueAtColumn(p.x + 19));
    }
    {
        MenuAnswer answer("Set Cursor");
        RightClick(&t.chart, QPoint(p.x - 19, p.y));
        ASSERT_EQ(t.chart.cursors.size(), 1u);
        EXPECT_EQ(t.chart.cursors[0].second, 3);
    }
    // Without markers there is no menu.
    TrackChart plain(false);
    plain.Hover(3);
    MenuAnswer answer{QString()};
    RightClick(&plain.chart, QPoint(p.x, p.y));
    EXPECT_TRUE(answer.seen.isEmpty());
}

TEST(GraphWnd, TheHoverTipFlipsLeftAtTheRightEdge) {
    TrackChart t;
    struct Row {
        int sample;
        bool left;
    };
    for (const Row& r : {Row{5, false}, Row{10, true}}) {
        t.Hover(r.sample);
        const GraphScreenPoint p = t.ScreenOf(r.sample);
        const QImage shot = t.chart.Shot();
        const int leftSide = CountColour(shot, QRect(p.x - 200, p.y - 30, 180, 60), kTip);
        const int rightSide = CountColour(shot, QRect(p.x + 20, p.y - 30, 200, 60), kTip);
        EXPECT_EQ(leftSide > 0, r.left) << r.sample;
        EXPECT_EQ(rightSide > 0, !r.left) << r.sample;
    }
}

TEST(GraphWnd, BadTracksPaintWithoutHarm) {
    // Speeds of 1e9, heights of -5000, times repeated and running backwards.
    std::vector<Point> points = Ride();
    points[2].speed = 1e9;
    points[3].alt = -5000;
    points[5].seconds = points[4].seconds;
    points[7].seconds = 10;
    Track track(points);
    testsupport::QtApp();
    for (bool time : {false, true}) {
        TestChart chart;
        chart.fill = [](GraphModel& m) { graphtest::Rebuild(m); };
        if (time) chart.SetXAxisTime();
        chart.SetTrack(track.line, false);
        chart.EnableMarkers(true);
        for (int i = 0; i < 3; ++i) {
            chart.Shot();
            chart.ZoomIn();
        }
        chart.ZoomOut();
        chart.Shot();
        MarkerRangeInfo_S info;
        chart.GetMarkerRangeInfo(info);
        EXPECT_GE(chart.Model().XRange().Span(), 0);
    }
}

}  // namespace
