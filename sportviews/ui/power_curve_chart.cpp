/*
 * Draws power curves over a logarithmic time axis, with a legend above the plot that wraps to
 * further lines as the window narrows. SetCurves stores the curves and their longest duration,
 * then asks for a repaint. LegendPlaces lays out the names, PlotRect takes what room the legend
 * and axis labels leave, and XOf maps seconds into that rectangle. No geometry is stored: it
 * follows from the current size, font and curves at each call, so XOf also answers outside a
 * paint.
 */
#include "sportviews/ui/power_curve_chart.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "sport/figures/training_texts.h"

namespace {

// The durations the time axis is marked at.
constexpr int32_t kTicks[] = {1, 5, 15, 60, 300, 1200, 3600, 4 * 3600, 86400, 7 * 86400};

// A step of the watt axis that gives four to eight lines.
double WattStep(double top) {
    // The first step that needs at most eight intervals wins, so the steps must ascend. For a top
    // of 420 W, 25 gives 16.8 and 50 gives 8.4, both too many; 100 gives 4.2 and is taken.
    for (double step : {25.0, 50.0, 100.0, 200.0, 250.0, 500.0})
        if (top / step <= 8) return step;
    // Reached above 4000 W, where even steps of 500 make more than eight intervals.
    return 1000;
}

}  // namespace

CPowerCurveChart::CPowerCurveChart(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(180);
}

void CPowerCurveChart::SetCurves(std::vector<Curve> curves) {
    m_curves = std::move(curves);
    // Starts again from 1 so that a longer curve shown before does not stretch the axis. The last
    // point of a curve counts as its longest, which rests on the ascending order of the points.
    m_longest = 1;
    for (const Curve& curve : m_curves)
        if (!curve.points.empty())
            m_longest = std::max<double>(m_longest, curve.points.back().seconds);
    update();
}

std::vector<QPointF> CPowerCurveChart::LegendPlaces() const {
    // A legend wider than the chart goes on in a line below, no name past the chart's edge.
    const QFontMetrics metrics(font());
    const double line = metrics.height() + 6;
    const double left = metrics.horizontalAdvance(QStringLiteral("0000 W")) + 10;
    std::vector<QPointF> places;
    double x = left, y = line / 2;
    for (const Curve& curve : m_curves) {
        if (curve.points.empty()) continue;
        // 18 pixels of sample line and a gap of 4 before the name: the same 18 and 22 that
        // paintEvent draws with.
        const double wide = 22 + metrics.horizontalAdvance(curve.name);
        // The first entry of a line stays there even if it is wider than the chart; moving it down
        // would gain nothing.
        if (x > left && x + wide > width()) {
            x = left;
            y += line;
        }
        places.push_back({x, y});
        x += wide + 18;
    }
    return places;
}

QRectF CPowerCurveChart::PlotRect() const {
    const QFontMetrics metrics(font());
    const std::vector<QPointF> places = LegendPlaces();
    // The last entry's y is the middle of its line, so half a line more reaches the legend's lower
    // edge. Without entries the middle of a single line is used, and the plot keeps the place it
    // has under a legend of one line.
    const int legend =
        static_cast<int>(places.empty() ? metrics.height() / 2.0 + 3 : places.back().y()) +
        (metrics.height() + 6) / 2;
    const int watts = metrics.horizontalAdvance(QStringLiteral("0000 W"));
    return QRectF(watts + 10, legend + 6, width() - watts - 30,
                  height() - legend - metrics.height() - 20);
}

double CPowerCurveChart::XOf(double seconds) const {
    const QRectF plot = PlotRect();
    // A curve of a second alone still spans the axis.
    const double span = std::log(std::max(m_longest, 2.0));
    // Equal ratios of time get equal widths. With a longest duration of 3600 s, 60 s lies exactly
    // halfway, as 60 * 60 = 3600. Durations below 1 s are put on the left edge, where the
    // logarithm is 0.
    return plot.left() + plot.width() * std::log(std::max(seconds, 1.0)) / span;
}

void CPowerCurveChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(font());
    const std::vector<QPointF> places = LegendPlaces();
    const QRectF plot = PlotRect();
    if (plot.width() < 20 || plot.height() < 20) return;
    // The axis reaches at least past 100 W, so flat or missing curves still get a scale and yOf
    // never divides by 0.
    double top = 100;
    for (const Curve& curve : m_curves)
        for (const CurvePoint& point : curve.points) top = std::max(top, point.watts);
    const double step = WattStep(top * 1.05);
    // Five percent of headroom, rounded up to a whole step: a peak of 400 W gives 420, a step of
    // 100 and an axis up to 500 W.
    top = std::ceil(top * 1.05 / step) * step;
    const auto yOf = [&](double watts) { return plot.bottom() - plot.height() * watts / top; };

    painter.setPen(QColor(220, 220, 220));
    // The small allowance keeps the top line if the sum of steps ends a hair above top.
    for (double w = 0; w <= top + 1e-9; w += step) {
        painter.drawLine(QPointF(plot.left(), yOf(w)), QPointF(plot.right(), yOf(w)));
        painter.save();
        painter.setPen(Qt::black);
        painter.drawText(
            QRectF(0, yOf(w) - metrics.height() / 2.0, plot.left() - 4, metrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1 W").arg(w));
        painter.restore();
    }
    for (int32_t tick : kTicks) {
        // The ticks ascend, so all later ones lie past the axis too.
        if (tick > m_longest) break;
        const double x = XOf(tick);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.save();
        painter.setPen(Qt::black);
        const QString label = QString::fromStdU16String(training_texts::CurveDuration(tick));
        // Below the lowest watts' label, which stands centred on the base line.
        painter.drawText(
            QRectF(x - 40, plot.bottom() + metrics.height() / 2.0 + 2, 80, metrics.height()),
            Qt::AlignHCenter | Qt::AlignTop, label);
        painter.restore();
    }
    painter.setPen(Qt::black);
    painter.drawRect(plot);

    // Counts only the curves with points, as LegendPlaces does; both loops must skip the same
    // curves or names would land at the wrong entries.
    size_t place = 0;
    for (const Curve& curve : m_curves) {
        // The legend names only what the chart draws.
        if (curve.points.empty()) continue;
        QPen pen(curve.colour, 2);
        painter.setPen(pen);
        if (curve.points.size() > 1) {
            QPainterPath path;
            path.moveTo(XOf(curve.points.front().seconds), yOf(curve.points.front().watts));
            for (const CurvePoint& point : curve.points)
                path.lineTo(XOf(point.seconds), yOf(point.watts));
            painter.drawPath(path);
        } else if (curve.points.size() == 1) {
            // A single point has no line to draw, so it shows as a small ring.
            painter.drawEllipse(QPointF(XOf(curve.points[0].seconds), yOf(curve.points[0].watts)),
                                2, 2);
        }
        const QPointF at = places[place++];
        painter.drawLine(at, at + QPointF(18, 0));
        painter.setPen(Qt::black);
        painter.drawText(at + QPointF(22, metrics.ascent() / 2.0 - 1), curve.name);
    }
}
