/*
 * Draws a bar chart of sport values per period, with grid, axes, average line and mouse hover, as
 * a Qt widget. SetData stores the query and has m_data compute the periods, and the two event
 * handlers run the stored query again. Painting then reads m_data alone: paintEvent first calls
 * Layout, whose plot edges and slot width the paint helpers and the mouse handler share. After new
 * data the bars grow over several frames; the timer merely asks for repaints, while paintEvent
 * counts the frames down and stops it.
 */
#include "sport/ui/chart_wnd.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "app/main_wnd_link.h"
#include "app/program_resources.h"
#include "sport/log/sport_db.h"
#include "store/projects/project_manager.h"

namespace {

// Ten frames at 100 ms apart let the bars reach full height in about a second.
constexpr int kFrames = 10;
constexpr int kFrameMs = 100;
const QColor kGridColor(220, 220, 220);
const QColor kAverageColor(128, 64, 0);
const QColor kValueColor(120, 120, 255);
const QColor kHoverColor(0, 0, 120);
// Bars drawn when the bar picture cannot be read.
const QColor kPlainBarColor(40, 160, 40);

QString Q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

}  // namespace

// A null db falls back to the shared CSportDB instance, and an empty hasProject to asking the
// project manager whether a database is active, so callers can replace either source.
CChartWnd::CChartWnd(QWidget* parent, CSportDB* db, std::function<bool()> hasProject)
    : QWidget(parent),
      m_db(db ? db : &CSportDB::Instance()),
      m_hasProject(hasProject ? std::move(hasProject)
                              : [] { return CProjectMgr::g_PrjMgr().GetActiveDB() != nullptr; }),
      m_events(this, GetSportEventTrigger()) {
    // Without tracking, Qt reports mouse moves only while a button is held, and hovering would
    // show nothing.
    setMouseTracking(true);
    // Qt no longer clears the background with this attribute, so paintEvent has to fill the whole
    // widget on each path, including the one for an empty chart.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer.setInterval(kFrameMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { update(); });
    // The captions live outside the widget and are set through the returned references;
    // PaintCaptions reads the average one back when it paints.
    SportChartAverageCaption() = u"Average";
    SportChartCountCaption() = u"#";
}

CChartWnd::~CChartWnd() = default;

// Takes a new query and restarts the growth of the bars. A range that ends before it starts is
// ignored and leaves the chart untouched; equal dates pass as a range of one day.
void CChartWnd::SetData(int32_t fromYear, int32_t fromMonth, int32_t fromDay, int32_t toYear,
                        int32_t toMonth, int32_t toDay, int32_t grouping, int32_t quantity,
                        int32_t sportType) {
    const CSportDate from{fromYear, fromMonth, fromDay};
    const CSportDate to{toYear, toMonth, toDay};
    if (to < from) return;
    const CSportDate oldFrom = m_from;
    const CSportDate oldTo = m_to;
    const int32_t oldGrouping = m_grouping;
    m_from = from;
    m_to = to;
    m_grouping = grouping;
    m_quantity = quantity;
    m_sportType = sportType;
    CWaitCursor wait;
    if (!m_data.Rebuild(m_db->GetActiveUser(), m_hasProject(), from, to, grouping, quantity,
                        sportType, m_db->GetLabelText())) {
        // Beyond the periods a chart shows: it keeps what it showed, and its span.
        m_from = oldFrom;
        m_to = oldTo;
        m_grouping = oldGrouping;
        return;
    }
    m_dataSet = true;
    // A growth already under way goes on from its present height instead of dropping back to the
    // start, so quick successive calls do not make the bars flicker.
    if (!m_timer.isActive()) m_framesLeft = kFrames;
    update();
}

// Runs the last query against the present database contents, user and label setting. Does nothing
// until a SetData call has succeeded. The frame count stays as it is, so a chart that has finished
// growing is redrawn at full height at once.
void CChartWnd::Rebuild() {
    if (!m_dataSet) return;
    CWaitCursor wait;
    m_data.Rebuild(m_db->GetActiveUser(), m_hasProject(), m_from, m_to, m_grouping, m_quantity,
                   m_sportType, m_db->GetLabelText());
}

void CChartWnd::OnActivityChange(const SportEvtActivityChange&) {
    Rebuild();
    update();
}

void CChartWnd::OnUnitChange(const SportEvtUnitChange&) {
    Rebuild();
    update();
}

// Derives the plot geometry from the current widget size and period count. It runs on each paint
// that has data, so a resize or new data needs no separate handling, and mouseMoveEvent works with
// the values of the last such paint.
void CChartWnd::Layout() {
    // Edges as the window's own: right and bottom one past the last pixel of the client area.
    m_plotLeft = 50;
    m_plotTop = 50;
    m_plotRight = width() - 50;
    m_plotBottom = height() - 20;
    const int64_t count = m_data.GetCount();
    // Rounded down to whole pixels, so the tenth grid line can lie up to nine pixels below
    // m_plotTop: a plot 255 pixels high gives steps of 25 and a top line at 250.
    m_stepHeight = (m_plotBottom - m_plotTop) / 10;
    // Also rounded down, and 0 when periods outnumber pixels. It serves to judge whether text
    // fits; positions come from PeriodX, where the rounding does not add up.
    m_slotWidth = count > 0 ? static_cast<int>((m_plotRight - m_plotLeft) / count) : 0;
}

// Left edge of period i, scaled from the whole plot width. With 700 pixels and 366 periods
// m_slotWidth is 1, and adding it up would end at pixel 366, whereas here i = 366 lands exactly on
// the right edge. PaintBars relies on i = count being accepted.
int CChartWnd::PeriodX(int64_t i, int offset) const {
    const double width = m_plotRight - m_plotLeft;
    const int64_t count = std::max<int64_t>(1, m_data.GetCount());
    return m_plotLeft + offset + static_cast<int>(width * static_cast<double>(i) / count);
}

// Pixel row of a value, on the same scale as the grid: one data step is m_stepHeight pixels. With
// the bottom at 300, steps of 25 pixels and a data step of 5, the value 20 gives 300 - 20 * 25 / 5
// = 200, the fourth grid line. The clamp matters because converting a double outside the range of
// int is undefined.
int CChartWnd::ValueY(double value) const {
    const double y = m_plotBottom - value * m_stepHeight / m_data.GetStep();
    // Values far beyond the grid rise above the window, not beyond what a coordinate holds.
    return static_cast<int>(std::clamp(y, -1e6, 1e6));
}

// Loads the picture on first use. The flag is set before the attempt, so a missing file is tried
// once and not on each frame; null then tells PaintBars to use the plain colour. The pointer
// refers to a member and stays owned by the widget.
const QImage* CChartWnd::BarPicture() {
    if (!m_pictureLoaded) {
        m_pictureLoaded = true;
        m_barPicture =
            QImage(QString::fromStdString(ProgramResourceFolder() + "bitmaps/GreenBar.bmp"));
    }
    return m_barPicture.isNull() ? nullptr : &m_barPicture;
}

void CChartWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect client = rect();
    painter.fillRect(client, palette().color(QPalette::Window));
    // Leaves before the countdown, so an empty chart uses up no frames and starts no timer.
    if (m_data.GetCount() <= 0) return;

    // Starting the timer here, not in SetData, means the growth begins when the chart is really
    // painted. Any repaint takes a frame, also one caused by the mouse.
    if (m_framesLeft > 0) {
        if (!m_timer.isActive()) m_timer.start();
        --m_framesLeft;
        if (m_framesLeft == 0) m_timer.stop();
    }
    // The countdown has already run, so the first paint shows a tenth of the height and the tenth
    // paint all of it. The cast keeps the division from being done in integers, which would give 0
    // until the last frame.
    const double grown = static_cast<double>(kFrames - m_framesLeft) / kFrames;
    Layout();

    const QColor background = palette().color(QPalette::Light);
    painter.fillRect(client, background);
    PaintGrid(painter);
    PaintValueAxes(painter, client);
    PaintCaptions(painter, client);
    const QFontMetrics metrics(font());
    // Bars of five pixels or more keep a pixel apart.
    const int pad = m_slotWidth >= 5 ? 1 : 0;
    // From here the order decides what lies on top: bars cover the grid, the average line crosses
    // the bars, and the hover text covers whatever is beneath it.
    PaintBars(painter, grown, pad);
    if (m_framesLeft == 0) PaintAverageAndValues(painter, metrics, pad);
    PaintPeriodLabels(painter, metrics);
    PaintHover(painter, metrics, background, pad);
}

void CChartWnd::PaintGrid(QPainter& painter) const {
    painter.setPen(QPen(kGridColor, 1));
    for (int k = 1; k <= 10; ++k) {
        const int y = m_plotBottom - k * m_stepHeight;
        painter.drawLine(m_plotLeft, y, m_plotRight, y);
    }
    if (m_data.GetValues().empty()) return;
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(m_plotLeft, m_plotBottom, m_plotLeft, m_plotTop);
    painter.drawLine(m_plotRight, m_plotBottom, m_plotRight, m_plotTop);
    painter.drawLine(m_plotLeft, m_plotBottom, m_plotRight, m_plotBottom);
}

// The value axis on both sides.
void CChartWnd::PaintValueAxes(QPainter& painter, const QRect& client) const {
    painter.setPen(Qt::black);
    for (int k = 0; k <= 10; ++k) {
        const int y = m_plotBottom - k * m_stepHeight;
        const QString label = Q(m_data.GetAxisLabel(k));
        // The box starts ten pixels above the grid line, so top-aligned text sits beside its line
        // rather than under it.
        painter.drawText(QRect(QPoint(client.left(), y - 10), QPoint(m_plotLeft - 3, y + 40)),
                         Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                         label);
        painter.drawText(QRect(QPoint(m_plotRight + 3, y - 10), QPoint(client.right(), y + 40)),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                         label);
    }
}

// The unit on both sides, the average in the middle.
void CChartWnd::PaintCaptions(QPainter& painter, const QRect& client) const {
    const QRect captions(QPoint(client.left() + 20, client.top() + 5),
                         QPoint(client.right() - 20, client.bottom()));
    const QString unit = Q(m_data.GetUnit());
    painter.drawText(captions, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, unit);
    painter.drawText(captions, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, unit);
    if (m_data.GetAverage() > 0) {
        painter.setPen(kAverageColor);
        painter.drawText(
            captions, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
            Q(SportChartAverageCaption()) + ": " + Q(m_data.GetValueText(m_data.GetAverage())));
        painter.setPen(Qt::black);
    }
}

// The bars, grown to their share of their full height. Each fills its period's share of the
// plot and is a pixel wide at least: where the periods outnumber the pixels, those that share a
// pixel show the tallest of them.
void CChartWnd::PaintBars(QPainter& painter, double grown, int pad) {
    const std::vector<double>& values = m_data.GetValues();
    const QImage* picture = BarPicture();
    for (size_t i = 0; i < values.size(); ++i) {
        // Written as a negation so that NaN is skipped along with zero and negative values.
        if (!(values[i] > 0)) continue;
        const int x = PeriodX(static_cast<int64_t>(i), pad);
        // QRect built from two points includes both, hence the - 1. With the plot at 50, slots of
        // 20 and pad 1, the first bar covers 51 to 68 and the second starts at 71. The max keeps
        // one pixel where neighbouring periods fall on the same x.
        const int right = std::max(x, PeriodX(static_cast<int64_t>(i) + 1, -pad) - 1);
        const QRect bar(QPoint(x, ValueY(values[i] * grown)), QPoint(right, m_plotBottom - 1));
        // A plot too low for a positive step height puts the top at or below the base line, which
        // leaves no bar to draw.
        if (!bar.isValid()) continue;
        if (picture) {
            painter.drawImage(bar, *picture);
        } else {
            painter.fillRect(bar, kPlainBarColor);
        }
    }
}

// Once the bars are grown: the average line and the values above the bars they fit over.
void CChartWnd::PaintAverageAndValues(QPainter& painter, const QFontMetrics& metrics,
                                      int pad) const {
    if (m_data.GetAverage() > 0) {
        painter.setPen(QPen(kAverageColor, 2));
        const int y = ValueY(m_data.GetAverage());
        painter.drawLine(m_plotLeft, y, m_plotRight, y);
    }
    const std::vector<double>& values = m_data.GetValues();
    painter.setPen(kValueColor);
    // The slot width is the same for all bars, so in slots of 16 pixels or less the loop ends at
    // once without measuring any text.
    for (size_t i = 0; i < values.size() && m_slotWidth > 16; ++i) {
        if (!(values[i] > 0)) continue;
        const QString text = Q(m_data.GetValueText(values[i]));
        if (metrics.horizontalAdvance(text) >= m_slotWidth) continue;
        const int x = PeriodX(static_cast<int64_t>(i), pad);
        const int top = ValueY(values[i]);
        painter.drawText(QRect(x, top - 25, m_slotWidth, 25),
                         Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine | Qt::TextDontClip,
                         text);
    }
    painter.setPen(Qt::black);
}

// The short period labels under the base line, each right of the one before and none past the
// plot's right end, where the value axis has its labels.
void CChartWnd::PaintPeriodLabels(QPainter& painter, const QFontMetrics& metrics) const {
    // The lowest int lets the first label pass the overlap test.
    int labelEnd = INT32_MIN;
    for (int64_t i = 0; i < m_data.GetCount(); ++i) {
        const int x = PeriodX(i, m_slotWidth / 4);
        if (x <= labelEnd) continue;
        const QString label = Q(m_data.GetPeriodLabel(i, true));
        const int width = metrics.horizontalAdvance(label);
        // Ends the row at the first label that would cross the right edge; later, shorter ones are
        // not tried.
        if (x + width > m_plotRight) break;
        const int flags = Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
        // Text narrower than half a slot is centred in the slot's middle half: in a slot of 40 it
        // gets 20 pixels starting at 10. Wider text starts at the quarter mark and runs over the
        // following slots, whose labels labelEnd then holds back.
        if (width < m_slotWidth / 2) {
            painter.drawText(QRect(x, m_plotBottom, m_slotWidth / 2, 30), flags | Qt::AlignHCenter,
                             label);
        } else {
            painter.drawText(QRect(x, m_plotBottom, 500, 30), flags | Qt::AlignLeft, label);
        }
        labelEnd = x + width + 2;
    }
}

// The period under the mouse: its value above its full-grown bar, its long label above.
void CChartWnd::PaintHover(QPainter& painter, const QFontMetrics& metrics, const QColor& background,
                           int pad) const {
    const std::vector<double>& values = m_data.GetValues();
    // The index may date from an earlier chart with more periods, as new data does not reset it,
    // so it is checked before use.
    if (m_hoverIndex < 0 || static_cast<size_t>(m_hoverIndex) >= values.size() ||
        !(values[static_cast<size_t>(m_hoverIndex)] > 0))
        return;
    const double value = values[static_cast<size_t>(m_hoverIndex)];
    const int x = PeriodX(m_hoverIndex, pad);
    const int top = ValueY(value);
    // The opaque background blanks out grid lines, bars and value texts behind the hover text; it
    // is switched back at the end.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(background);
    painter.setPen(kHoverColor);
    const int flags = Qt::AlignBottom | Qt::TextSingleLine | Qt::TextDontClip;
    const QString text = Q(m_data.GetValueText(value));
    const bool textFits = m_slotWidth > metrics.horizontalAdvance(text);
    painter.drawText(QRect(x, top - 25, textFits ? m_slotWidth : 500, 25),
                     flags | (textFits ? Qt::AlignHCenter : Qt::AlignLeft), text);
    const QString label = Q(m_data.GetPeriodLabel(m_hoverIndex, false));
    const QRect labelRect(x, top - 50, m_slotWidth, 25);
    if (m_slotWidth > metrics.horizontalAdvance(label)) {
        painter.drawText(labelRect, flags | Qt::AlignHCenter, label);
    } else if (x > (m_plotLeft + m_plotRight) / 2) {
        painter.drawText(QRect(x + m_slotWidth - 500, top - 50, 500, 25), flags | Qt::AlignRight,
                         label);
    } else {
        painter.drawText(QRect(x, top - 50, 500, 25), flags | Qt::AlignLeft, label);
    }
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(Qt::black);
}

// Finds the period under the mouse and repaints when it changes, so moves within one bar cost
// nothing.
void CChartWnd::mouseMoveEvent(QMouseEvent* event) {
    const int64_t count = m_data.GetCount();
    // An index beyond the present periods is dropped first; the next move picks a new one.
    if (m_hoverIndex < -1 || m_hoverIndex >= count) {
        m_hoverIndex = -1;
        return;
    }
    const int x = static_cast<int>(event->position().x());
    int index = -1;
    const int width = m_plotRight - m_plotLeft;
    if (x > m_plotLeft && x < m_plotRight && count > 0 && width > 10) {
        // Reverses PeriodX. With the plot at 50, 700 pixels and 7 periods, x = 260 gives 210 * 7 /
        // 700 = 2, the period from 250 to 350. As x lies strictly inside the plot, the result
        // stays between 0 and count - 1.
        index = static_cast<int>((x - m_plotLeft) * count / width);
    }
    if (index != m_hoverIndex) {
        m_hoverIndex = index;
        update();
    }
}

// Stops the repaints but keeps m_framesLeft, so the next paint restarts the timer: hidden with 6
// frames left, the growth resumes at half height.
void CChartWnd::hideEvent(QHideEvent* event) {
    m_timer.stop();
    QWidget::hideEvent(event);
}
