/*
 * Draws two series as stacked bands over one x axis and lets the mouse place a cursor on them. The
 * setters store their values and ask for a repaint; paintEvent derives the bands, the axis end and
 * the value scales from them each time, so no layout is cached. PlotRect and LastX fix the mapping
 * that XAtColumn and ColumnOf apply in opposite directions, for the mouse and for painting. The
 * series are borrowed pointers read again at each paint, so they must stay alive until SetSeries
 * replaces them.
 */
#include "sportviews/ui/compare_chart.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "sportviews/chart_axis.h"

const QColor CCompareChart::kFirstColour(30, 90, 200);
const QColor CCompareChart::kSecondColour(230, 120, 20);

namespace {

// Stands for no cursor and no x value. It compares unequal even to itself, so it has to be tested
// with isnan or isfinite.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
// The most lines of a band's value grid and of the x axis.
constexpr int kMostBandLines = 4;
constexpr int kMostXLines = 8;

// The room between two bands: a label standing centred on the lowest line of one and one on the
// highest line of the next keep apart.
double BandGap(const QFontMetrics& metrics) {
    // Each of the two labels reaches half a text height into the gap: at a height of 16 the gap is
    // 20, of which the labels take 16 and 4 stay free.
    return metrics.height() + 4;
}

// A channel whose values are all NaN or infinite counts as missing, as does a null series.
bool HasChannel(const CompareSeries* series, CompareChannel channel) {
    if (!series) return false;
    const std::vector<double>& values = series->values[static_cast<int>(channel)];
    return std::any_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

CCompareChart::CCompareChart(QWidget* parent) : QWidget(parent), m_cursor(kNone) {
    setMinimumSize(300, 200);
}

// The cursor keeps its place, even when the new series end before it.
void CCompareChart::SetSeries(const CompareSeries* first, const CompareSeries* second,
                              std::vector<Band> bands) {
    m_first = first;
    m_second = second;
    m_bands = std::move(bands);
    update();
}

void CCompareChart::SetByDistance(bool byDistance, double metresPerUnit,
                                  const QString& distanceTitle, const QString& timeTitle) {
    m_byDistance = byDistance;
    // paintEvent divides by this, so zero or a negative number is replaced by a kilometre. The
    // cursor is not converted: 600 set as seconds is read as 600 m after a change to distance,
    // until it is set again.
    m_metresPerUnit = metresPerUnit > 0 ? metresPerUnit : 1000;
    m_distanceTitle = distanceTitle;
    m_timeTitle = timeTitle;
    update();
}

void CCompareChart::SetCursor(double x) {
    m_cursor = x;
    update();
}

std::vector<CompareChannel> CCompareChart::DrawnBands() const {
    std::vector<CompareChannel> drawn;
    for (const Band& band : m_bands)
        if (HasChannel(m_first, band.channel) || HasChannel(m_second, band.channel))
            drawn.push_back(band.channel);
    return drawn;
}

// The left margin fits a value label as wide as "-00000". At a text height of 16 the bottom margin
// is 2.5 * 16 + 12 = 52. Width and height stay at least 1 in a tiny window, because XAtColumn
// divides by the width.
QRectF CCompareChart::PlotRect() const {
    const QFontMetrics metrics(font());
    const double left = metrics.horizontalAdvance(QStringLiteral("-00000")) + 10;
    // The x axis' labels under the lowest band's lowest label, its title under them.
    const double bottom = 2.5 * metrics.height() + 12;
    return QRectF(left, 4, std::max(1.0, width() - left - 12),
                  std::max(1.0, height() - bottom - 4));
}

double CCompareChart::XOf(const CompareSeries& series, size_t k) const {
    return m_byDistance ? series.metres[k] : series.seconds[k];
}

// The end of the longer series, so both fit: ends at 3600 s and 4000 s give 4000. It reads the
// last sample alone, which relies on x not falling along a series. The fallback of 1 keeps
// ColumnOf from dividing by zero.
double CCompareChart::LastX() const {
    double last = 0;
    for (const CompareSeries* series : {m_first, m_second})
        if (series && !series->empty()) last = std::max(last, XOf(*series, series->size() - 1));
    return last > 0 ? last : 1;
}

double CCompareChart::XAtColumn(double column) const {
    if ((!m_first || m_first->empty()) && (!m_second || m_second->empty())) return kNone;
    const QRectF plot = PlotRect();
    // With a plot from 50 that is 400 wide, column 250 gives 0.5, half of LastX. A drag past
    // either edge stays at that edge.
    const double at = std::clamp((column - plot.left()) / plot.width(), 0.0, 1.0);
    return at * LastX();
}

// Not clamped: an x beyond LastX gives a column right of the plot.
double CCompareChart::ColumnOf(double x) const {
    const QRectF plot = PlotRect();
    return plot.left() + plot.width() * x / LastX();
}

void CCompareChart::PutCursor(double column) {
    const double x = XAtColumn(column);
    if (std::isnan(x)) return;
    // Set before the signal goes out, so a slot that asks for Cursor() gets the new place.
    // SetCursor itself emits nothing, so such a slot may call it without starting a loop.
    SetCursor(x);
    emit cursorMoved(x);
}

void CCompareChart::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) PutCursor(event->position().x());
}

void CCompareChart::mouseMoveEvent(QMouseEvent* event) {
    // A move event carries no single button of its own; the held ones are in buttons().
    if (event->buttons() & Qt::LeftButton) PutCursor(event->position().x());
}

void CCompareChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QFontMetrics metrics(font());
    const QRectF plot = PlotRect();
    const std::vector<CompareChannel> drawn = DrawnBands();
    const double last = LastX();
    const QColor grid(220, 220, 220);

    // The x axis: minutes or the distance unit, at round steps.
    const double unit = m_byDistance ? m_metresPerUnit : 60;
    for (const ChartTick& tick : ChartValueTicks(0, last / unit, kMostXLines)) {
        const double x = ColumnOf(tick.value * unit);
        // A tick may lie past the end of the data. The half pixel lets one exactly at the end
        // survive rounding.
        if (x > plot.right() + 0.5) continue;
        painter.setPen(grid);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(Qt::black);
        painter.drawText(
            QRectF(x - 40, plot.bottom() + metrics.height() / 2.0 + 2, 80, metrics.height()),
            Qt::AlignHCenter | Qt::AlignTop, QString::fromStdU16String(tick.label));
    }
    painter.drawText(QRectF(plot.left(), plot.bottom() + 1.5 * metrics.height() + 6, plot.width(),
                            metrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop, m_byDistance ? m_distanceTitle : m_timeTitle);
    // The x axis and its title stay on an empty chart; the band height below would be divided by
    // zero bands.
    if (drawn.empty()) return;

    const double bands = static_cast<double>(drawn.size());
    const double gap = BandGap(metrics);
    // Three bands in a plot 340 high with gaps of 20 get (340 - 40) / 3 = 100 each.
    const double bandHeight = (plot.height() - gap * (bands - 1)) / bands;
    // As many value lines as a band has room for labels apart.
    const int lines =
        std::clamp(static_cast<int>(bandHeight / (metrics.height() + 4)) + 1, 2, kMostBandLines);
    const size_t columns = static_cast<size_t>(std::max(1.0, plot.width()));
    for (size_t b = 0; b < drawn.size(); ++b) {
        // The search cannot fail, since DrawnBands took its channels from m_bands. If a channel is
        // offered twice, the first entry serves.
        const auto band = std::find_if(m_bands.begin(), m_bands.end(),
                                       [&](const Band& o) { return o.channel == drawn[b]; });
        const int channel = static_cast<int>(band->channel);
        const QRectF area(plot.left(), plot.top() + b * (bandHeight + gap), plot.width(),
                          bandHeight);
        // Starting from opposite infinities, the first finite value sets both ends, and a drawn
        // band has at least one. Both series share the scale, so their lines can be compared.
        double low = std::numeric_limits<double>::infinity(), high = -low;
        for (const CompareSeries* series : {m_first, m_second}) {
            if (!series) continue;
            for (double v : series->values[channel]) {
                if (!std::isfinite(v)) continue;
                low = std::min(low, v * band->scale);
                high = std::max(high, v * band->scale);
            }
        }
        // A flat line gets a range to stand in: 150 to 150 becomes 150 to 151.
        if (high - low < 1) high = low + 1;
        const std::vector<ChartTick> ticks = ChartValueTicks(low, high, lines);
        const double bottom = ticks.front().value, top = ticks.back().value;
        // Widget y grows downwards, so the lowest tick lies on the band's bottom edge and the
        // highest on its top. With ticks from 100 to 200, a value of 150 lies halfway.
        const auto yOf = [&](double v) {
            return area.bottom() - area.height() * (v - bottom) / (top - bottom);
        };
        for (const ChartTick& tick : ticks) {
            const double y = yOf(tick.value);
            painter.setPen(grid);
            painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
            painter.setPen(Qt::black);
            painter.drawText(
                QRectF(0, y - metrics.height() / 2.0, area.left() - 4, metrics.height()),
                Qt::AlignRight | Qt::AlignVCenter, QString::fromStdU16String(tick.label));
        }
        painter.setPen(Qt::black);
        painter.drawRect(area);
        painter.drawText(area.adjusted(4, 1, -4, 0), Qt::AlignLeft | Qt::AlignTop, band->title);

        painter.save();
        // One pixel of slack above and below keeps a line along the band's edge from being cut.
        // The restore further down ends the clip before the next band.
        painter.setClipRect(area.adjusted(0, -1, 0, 1));
        painter.setRenderHint(QPainter::Antialiasing);
        for (const auto& [series, colour] :
             {std::pair{m_first, kFirstColour}, std::pair{m_second, kSecondColour}}) {
            if (!series || series->empty()) continue;
            const std::vector<double>& values = series->values[channel];
            // No more than two points a column: a long ride draws as fast as a short one.
            const size_t step = std::max<size_t>(1, series->size() / (2 * columns));
            QPainterPath path;
            bool open = false;
            // 10000 samples over 500 columns give a step of 10000 / 1000 = 10; the samples between
            // are not drawn. Fewer than 2000 samples give a step of 1.
            for (size_t k = 0; k < series->size(); k += step) {
                const double v = values[k];
                if (!std::isfinite(v)) {
                    // The next finite value then begins a new stretch of the path, so a gap in the
                    // data is not bridged by a line.
                    open = false;
                    continue;
                }
                const QPointF at(ColumnOf(XOf(*series, k)), yOf(v * band->scale));
                if (open)
                    path.lineTo(at);
                else
                    path.moveTo(at);
                open = true;
            }
            painter.setPen(QPen(colour, 1.5));
            painter.drawPath(path);
            if (std::isfinite(m_cursor)) {
                // Asked of the series itself rather than of the thinned path. A series without a
                // value there gets no dot.
                const double v = CompareValueAt(*series, band->channel, m_cursor, m_byDistance);
                if (std::isfinite(v)) {
                    painter.setBrush(colour);
                    painter.drawEllipse(QPointF(ColumnOf(m_cursor), yOf(v * band->scale)), 3, 3);
                    // drawPath also fills with the current brush, so a brush left set would fill
                    // the area of the next series' line.
                    painter.setBrush(Qt::NoBrush);
                }
            }
        }
        painter.restore();
    }
    // Drawn last and outside the bands' clips, so the line also crosses the gaps between them.
    if (std::isfinite(m_cursor)) {
        const double x = ColumnOf(m_cursor);
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
}
