/*
 * Draws a user's training load per day as bars with three curves over them, and reads out the day
 * under the mouse. SetData keeps the chosen span, Rebuild fetches the series for it, and
 * paintEvent lays out and draws everything from that series. Activity changes also lead to
 * Rebuild, so the chart follows the log without a new SetData. The mouse handler depends on the
 * plot rectangle the last paint stored, and both use the same index into the series, counted from
 * its first day.
 */
#include "sportviews/ui/fitness_chart_wnd.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "sport/figures/training_texts.h"
#include "sport/log/sport_db.h"
#include "sport/log/training_summary.h"
#include "sportviews/chart_axis.h"

namespace {

const QColor kLoadColour(190, 190, 190);
const QColor kFitnessColour(30, 90, 200);
const QColor kFatigueColour(210, 50, 120);
const QColor kFormColour(230, 150, 20);
// The most lines of the value grid.
constexpr int kMostValueLines = 7;

// Turns a day index back into a calendar date through the span of that single day, padded with
// zeros: 7 March 2024 gives "2024-03-07".
QString DateText(int32_t day) {
    CSportDateSpan span;
    SportDaySpanOfIndex(span, day);
    return QStringLiteral("%1-%2-%3")
        .arg(span.from.year, 4, 10, QLatin1Char('0'))
        .arg(span.from.month, 2, 10, QLatin1Char('0'))
        .arg(span.from.day, 2, 10, QLatin1Char('0'));
}

}  // namespace

CFitnessChartWnd::CFitnessChartWnd(QWidget* parent, CSportDB* db)
    : QWidget(parent), m_db(db ? db : &CSportDB::Instance()) {
    // Without tracking, Qt sends move events only while a button is held, and the readout would
    // not follow the pointer.
    setMouseTracking(true);
    setMinimumHeight(160);
}

void CFitnessChartWnd::SetData(const CSportDate& from, const CSportDate& to, int32_t sportType) {
    if (m_span.Choose(from, to, sportType)) Rebuild();
}

// An activity event can arrive before SetData has chosen a span; there is nothing to fetch then.
// The hovered day is dropped because its index belonged to the old series.
void CFitnessChartWnd::Rebuild() {
    if (!m_span.chosen) return;
    m_series = UserTrainingLoad(m_db->GetActiveUser(), m_span.sportType, m_span.from, m_span.to);
    m_hover = -1;
    update();
}

void CFitnessChartWnd::mouseMoveEvent(QMouseEvent* event) {
    const int days = static_cast<int>(m_series.load.size());
    int hover = -1;
    if (days > 0 && m_plot.contains(event->position())) {
        // Equal slots share the width: in a plot 700 wide with 70 days, 105 pixels from the left
        // gives 10.5, so index 10. QRectF counts its right edge as inside, which would give index
        // 70; the clamp makes that 69.
        hover = static_cast<int>((event->position().x() - m_plot.left()) / m_plot.width() * days);
        hover = std::clamp(hover, 0, days - 1);
    }
    // Repaints only when the pointer enters another day's slot or crosses the plot's border, not
    // on each movement.
    if (hover != m_hover) {
        m_hover = hover;
        update();
    }
}

void CFitnessChartWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QFontMetrics metrics(font());
    // All vertical distances follow the font height. With a line of 16 the plot starts at 40 and
    // ends 52 above the window's bottom; the day labels take 10 to 26 below it and the readout 28
    // to 44.
    const int line = metrics.height();
    // Above the plot the legend; below it the days' labels (clear of the lowest value's,
    // which stands centred on the base line) and the day under the mouse.
    m_plot = QRectF(50, 2 * line + 8, width() - 70, height() - 4.5 * line - 20);
    const size_t days = m_series.load.size();
    if (days == 0 || m_plot.width() < 20 || m_plot.height() < 20) return;
    // The scale includes zero and reaches at least 10, so an empty or very light span still has a
    // height. Form is the one series looked at for the low end, as it goes negative when fatigue
    // exceeds fitness.
    double high = 10, low = 0;
    for (size_t i = 0; i < days; ++i) {
        high = std::max({high, m_series.load[i], m_series.fitness[i], m_series.fatigue[i]});
        low = std::min(low, m_series.form[i]);
    }
    // The grid at round values, each labelled with its own.
    const std::vector<ChartTick> values = ChartValueTicks(low, high, kMostValueLines);
    // The scale is widened to the outer grid lines, so these lie on the plot's edges. yOf divides
    // by the difference, so the first and last tick must differ.
    low = values.front().value;
    high = values.back().value;
    const auto yOf = [&](double value) {
        return m_plot.bottom() - m_plot.height() * (value - low) / (high - low);
    };
    const double slot = m_plot.width() / static_cast<double>(days);
    // A day is drawn at the middle of its slot: with slots of 10 pixels, day 0 lies 5 from the
    // left edge and day 1 lies 15.
    const auto xOf = [&](size_t i) {
        return m_plot.left() + slot * (static_cast<double>(i) + 0.5);
    };

    painter.setPen(QColor(225, 225, 225));
    for (const ChartTick& tick : values) {
        const double y = yOf(tick.value);
        painter.drawLine(QPointF(m_plot.left(), y), QPointF(m_plot.right(), y));
        painter.save();
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, y - line / 2.0, m_plot.left() - 4, line),
                         Qt::AlignRight | Qt::AlignVCenter, QString::fromStdU16String(tick.label));
        painter.restore();
    }
    for (size_t i = 0; i < days; ++i) {
        // Bars stand on the zero line, which is above the plot's bottom when form is negative.
        // They take 80% of the slot but at least one pixel, so long spans with slots under 1.25
        // pixels still show them.
        if (m_series.load[i] <= 0) continue;
        painter.fillRect(QRectF(xOf(i) - std::max(slot * 0.4, 0.5), yOf(m_series.load[i]),
                                std::max(slot * 0.8, 1.0), yOf(0) - yOf(m_series.load[i])),
                         kLoadColour);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    // This order is both that of the legend and that of drawing, so form ends up on top where
    // curves cross.
    const struct {
        const std::vector<double>* values;
        QColor colour;
        uint32_t name;
    } lines[] = {{&m_series.fitness, kFitnessColour, kStrFitness},
                 {&m_series.fatigue, kFatigueColour, kStrFatigue},
                 {&m_series.form, kFormColour, kStrForm}};
    double legendX = m_plot.left();
    painter.setPen(Qt::black);
    painter.fillRect(QRectF(legendX, line / 2.0, 14, line / 2.0), kLoadColour);
    const QString loadName = LocalizedText(kStrDailyLoad);
    painter.drawText(QPointF(legendX + 18, line), loadName);
    // The step is the 14 pixel swatch, a gap of 4, the name and 18 more before the next entry.
    legendX += 36 + metrics.horizontalAdvance(loadName);
    for (const auto& series : lines) {
        QPainterPath path;
        for (size_t i = 0; i < days; ++i) {
            const QPointF point(xOf(i), yOf((*series.values)[i]));
            if (i == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
        painter.setPen(QPen(series.colour, 2));
        painter.drawPath(path);
        painter.drawLine(QPointF(legendX, line * 0.75), QPointF(legendX + 14, line * 0.75));
        painter.setPen(Qt::black);
        const QString name = LocalizedText(series.name);
        painter.drawText(QPointF(legendX + 18, line), name);
        legendX += 36 + metrics.horizontalAdvance(name);
    }
    painter.setPen(Qt::black);
    painter.drawRect(m_plot);
    // The days marked as finely as their labels leave room for, each label under its day and
    // kept inside the window.
    const auto measure = [&metrics](const std::u16string& label) {
        return static_cast<double>(metrics.horizontalAdvance(QString::fromStdU16String(label)));
    };
    for (const ChartTick& tick :
         ChartDayTicks(m_series.from, static_cast<int32_t>(days), m_plot.width(), measure)) {
        // A tick's value is a day index like the series' start, so the difference is the position
        // in the series; a tick must not lie before the first day.
        const double x = xOf(static_cast<size_t>(tick.value - m_series.from));
        const QString label = QString::fromStdU16String(tick.label);
        const double wide = metrics.horizontalAdvance(label);
        painter.drawLine(QPointF(x, m_plot.bottom()), QPointF(x, m_plot.bottom() + 3));
        // A label 60 wide around x = 20 would start at -10 and is moved to 0. The inner max keeps
        // the upper bound from falling below the lower one, which std::clamp does not allow, when
        // the label is wider than the window.
        const double left = std::clamp(x - wide / 2, 0.0, std::max(0.0, width() - wide - 1));
        painter.drawText(QRectF(left, m_plot.bottom() + line / 2.0 + 2, wide + 1, line),
                         Qt::AlignLeft | Qt::AlignTop, label);
    }
    if (m_hover >= 0 && static_cast<size_t>(m_hover) < days) {
        const size_t i = static_cast<size_t>(m_hover);
        painter.setPen(QColor(120, 120, 120));
        painter.drawLine(QPointF(xOf(i), m_plot.top()), QPointF(xOf(i), m_plot.bottom()));
        painter.setPen(Qt::black);
        // The eight texts given together are filled in one pass, so a percent sign in a translated
        // name is not taken for a place marker; the ninth follows in a call of its own.
        const QString text =
            QStringLiteral("%1   %2 %3   %4 %5   %6 %7   %8 %9")
                .arg(DateText(m_series.from + m_hover), LocalizedText(kStrDailyLoad),
                     QString::fromStdU16String(training_texts::Points(m_series.load[i])),
                     LocalizedText(kStrFitness),
                     QString::fromStdU16String(training_texts::Points(m_series.fitness[i])),
                     LocalizedText(kStrFatigue),
                     QString::fromStdU16String(training_texts::Points(m_series.fatigue[i])),
                     LocalizedText(kStrForm))
                .arg(QString::fromStdU16String(training_texts::Points(m_series.form[i])));
        painter.drawText(
            QRectF(m_plot.left(), m_plot.bottom() + 1.5 * line + 4, m_plot.width(), line),
            Qt::AlignLeft, text);
    }
}
