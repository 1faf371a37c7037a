/*
 * Draws the profile chart and turns mouse, button and scroll bar input into changes of one shared
 * GraphModel, which holds the track, the x window, the axes, the markers and the cursor. Input
 * handlers change the model, bring the scroll bar and zoom buttons in line where the window
 * changed, and ask for a repaint. The paint handler sets the plot rectangle, lets the derived
 * chart rebuild its samples, has the model lay them out, and then draws from back to front. The
 * order in that handler matters, since later steps use the layout and cover what earlier ones drew
 * outside the plot. Free functions list the project's lines, announce the cursor, load the
 * captions and keep the two x-axis buttons exclusive.
 */
#include "areamap/ui/graph_wnd.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/project_objects.h"
#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "photo/photo.h"
#include "platform/image/qt_image_kit.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/projects/program_events.h"
#include "store/projects/project_db.h"
#include "store/records/object_kinds.h"

namespace {

// Must hold the four rows of DrawHeader: 4 * kHeaderRow = 80.
constexpr int kHeaderHeight = 80;
constexpr int kHeaderRow = 20;
// The plot inside the area below the header.
constexpr int kPlotLeft = 45, kPlotTop = 35, kPlotRight = 45, kPlotBottom = 20;
// Bounds the tick loop in DrawVerticalGrid when the step is tiny against the span.
constexpr int kMaxXTicks = 200;
// Points of a curve drawn as one polyline (see DrawCurvesAndPhotos).
constexpr size_t kCurvePiece = 64;
constexpr int kThumbHeight = 100;
// Half the width of a marker's handle, a triangle under the base line as tall as it is wide.
constexpr int kMarkerHandleHalf = 8;

const QColor kHeaderBand(230, 230, 236);
const QColor kHorizontalGrid(220, 220, 220);
const QColor kVerticalGrid(180, 180, 180);
const QColor kXLabel(120, 120, 120);
const QColor kZoomBand(200, 200, 255);
const QColor kTitle(30, 30, 30);
const QColor kTipBackground(240, 240, 245);
const QColor kCursor(128, 0, 128);
const QColor kBoundary(0, 110, 190);
// Indexed by marker, 0 and 1, which the handles show as "1" and "2".
const QColor kMarkerColours[2] = {QColor(255, 128, 0), QColor(128, 0, 0)};

QString Q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

// Takes 0xRRGGBB and ignores the top byte: 0xFF8000 gives (255, 128, 0). SetAxisColour stores its
// colours in the same form.
QColor Rgb(uint32_t rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// A rectangle from its edges, right and bottom outside it.
QRect Edges(int left, int top, int right, int bottom) {
    // QRect takes a width and height, and its own right() and bottom() lie on the last pixel, so
    // callers work with outer edges instead: Edges(0, 0, 100, 80) covers columns 0 to 99.
    return QRect(left, top, right - left, bottom - top);
}

GraphPoint At(const QPoint& p) {
    return {p.x(), p.y()};
}

// TextDontClip lets text run past its rectangle, which DrawHeader counts on when it passes
// rectangles of width 0.
constexpr int kSingleLine = Qt::TextSingleLine | Qt::TextDontClip;

// Centres an 8 by 8 square on the point. It leaves the painter with a white pen, so a caller that
// goes on drawing sets its own pen afterwards; the brush is reset so that later shapes are not
// filled by accident.
void DrawMark(QPainter& painter, int x, int y, const QColor& fill) {
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRect(x - 4, y - 4, 8, 8), 1, 1);
    painter.setBrush(Qt::NoBrush);
}

}  // namespace

void ListProjectLines(wivObjList& lines) {
    wivProjectDB* db = ActiveProjectDB();
    // Without an open project the list stays as the caller passed it in.
    if (!db) return;
    ObjKindFilter kinds;
    kinds.Init(0);
    kinds.Set(kKindLine);
    wivProjectDB_QueryObjects(db, lines, nullptr, wivGeoBox(), kinds, nullptr, -1);
}

void AnnounceGraphCursor(int32_t sender, wivWayPoint_C* waypoint) {
    CEventTrigger& bus = CEventTrigger::Instance();
    bus.Fire(sender, EvtTrackPointSelect{waypoint});
    // A null waypoint still fires both events, the second with the coordinates of a default
    // wivGeoPos, so listeners have to check the waypoint before they use the place.
    const wivGeoPos pos = waypoint ? wivWayPoint_GetGeoPos(waypoint) : wivGeoPos();
    bus.Fire(sender, EvtPositionChange{waypoint, pos.lon, pos.lat});
}

CGraphWnd::CGraphWnd(int64_t distanceUnit, QWidget* parent)
    : QWidget(parent), m_model(distanceUnit) {
    // Without tracking, Qt sends move events only while a button is held, and the hover tip would
    // not follow the pointer.
    setMouseTracking(true);
}

CGraphWnd::~CGraphWnd() = default;

// --- Operations --------------------------------------------------------------------------------

void CGraphWnd::SetTrack(wivLine_C* line, bool fillCombo) {
    // The model needs the new line before the range is reset, and the scroll state is read from
    // that range, so these steps keep their order.
    m_model.SetLine(line);
    if (fillCombo) FillTrackCombo(line);
    ResetXRange();
    UpdateScrollState();
    update();
}

void CGraphWnd::FillTrackCombo(wivLine_C* line) {
    if (!m_combo) return;
    // Clearing and refilling changes the combo's current index, so an owner connected to its index
    // signals hears them during the refill.
    m_combo->clear();
    wivObjList lines;
    ListProjectLines(lines);
    for (auto* pos = lines.GetHeadPosition(); pos;) {
        auto* each = static_cast<wivLine_C*>(lines.GetNext(pos));
        const char16_t* name = wivLine_GetName(each);
        // The item data is the bare line pointer as void*, so a reader has to take it out as void*
        // and cast it back. The combo does not own the line, and the list has to be refilled when
        // lines go away. A line without a name gets an empty entry.
        m_combo->addItem(name ? QString::fromUtf16(name) : QString(),
                         QVariant::fromValue(static_cast<void*>(each)));
        if (each == line) m_combo->setCurrentIndex(m_combo->count() - 1);
    }
}

void CGraphWnd::ResetXRange() {
    // Changes the model only; a caller from outside has to see to the scroll bar and the repaint,
    // as SetTrack does.
    m_model.ResetXRange();
}

void CGraphWnd::SetXAxisTime() {
    m_model.SetTimeMode(true);
    UpdateScrollState();
    update();
}

void CGraphWnd::SetXAxisDistance() {
    m_model.SetTimeMode(false);
    UpdateScrollState();
    update();
}

void CGraphWnd::SetAxisSeries(int axis, int series) {
    m_model.SetAxisSeries(axis, series);
}

void CGraphWnd::SetAxisColour(int axis, const QColor& colour) {
    // QColor::rgb() carries alpha in the top byte; the mask drops it, leaving the 0xRRGGBB that
    // Rgb reads.
    m_model.SetAxisColour(axis, static_cast<uint32_t>(colour.rgb() & 0xFFFFFF));
}

void CGraphWnd::SetDistanceUnit(int64_t unit) {
    // The scroll bar and zoom buttons follow at once, but no repaint is asked for.
    m_model.SetDistanceUnit(unit);
    UpdateScrollState();
}

void CGraphWnd::EnableMarkers(bool enabled) {
    m_model.EnableMarkers(enabled);
}

void CGraphWnd::MarkDirty() {
    // Asks for no repaint: the derived chart rebuilds in DrawContent the next time the window is
    // painted.
    m_model.MarkDirty();
}

void CGraphWnd::SetCaptionTexts(const GraphCaptionTexts& texts) {
    m_model.SetCaptionTexts(texts);
}

void CGraphWnd::SetElevationCaptions(const std::u16string& name, const std::u16string& metricUnit,
                                     const std::u16string& imperialUnit) {
    m_model.SetElevationCaptions(name, metricUnit, imperialUnit);
}

void CGraphWnd::ZoomIn() {
    m_model.ZoomIn();
    UpdateScrollState();
    update();
}

void CGraphWnd::ZoomOut() {
    m_model.ZoomOut();
    UpdateScrollState();
    update();
}

void CGraphWnd::ShowXWindow(int64_t from, int64_t to) {
    m_model.SetXWindow(from, to);
    UpdateScrollState();
    update();
}

void CGraphWnd::ScrollByBar(GraphScroll code, int position) {
    // While the bar emits actionTriggered its value() is still the one from before the action, and
    // that is the position the model steps from. Without a bar the model gets 0.
    const int current = m_scrollBar ? m_scrollBar->value() : 0;
    const int64_t p = m_model.ScrollByBar(code, current, position);
    // A negative result means there is no new position, so the chart and the bar stay as they are.
    if (p < 0) return;
    update();
    // Puts the model's position in place of the one Qt worked out for the slider. setValue does
    // not emit actionTriggered, so this does not come back here.
    if (m_scrollBar) m_scrollBar->setValue(static_cast<int>(p));
}

void CGraphWnd::SetCursorValue(int64_t time, double distance) {
    // Sets the cursor without calling OnCursorSet, so nothing is announced from here, and leaves
    // the repaint to the caller.
    m_model.SetCursorValue(time, distance);
}

bool CGraphWnd::GetMarkerRangeInfo(MarkerRangeInfo_S& info) {
    return m_model.GetMarkerRangeInfo(info);
}

// --- Owner controls ----------------------------------------------------------------------------

void CGraphWnd::SetScrollBar(QScrollBar* bar) {
    // The former bar must stop driving this chart once another takes its place.
    if (m_scrollBar) disconnect(m_scrollBar, nullptr, this, nullptr);
    m_scrollBar = bar;
    if (bar) {
        // Connected to actionTriggered, which reports the user's actions, and not to valueChanged,
        // which the setValue calls in UpdateScrollState and ScrollByBar would set off as well.
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this](int action) { OnScrollAction(action); });
    }
    UpdateScrollState();
}

void CGraphWnd::SetZoomButtons(QAbstractButton* zoomIn, QAbstractButton* zoomOut) {
    // Dropping the old connections first also covers handing in the same button again, which would
    // otherwise zoom twice per click.
    for (QAbstractButton* old : {m_zoomIn.data(), m_zoomOut.data()}) {
        if (old) disconnect(old, nullptr, this, nullptr);
    }
    m_zoomIn = zoomIn;
    m_zoomOut = zoomOut;
    if (zoomIn) connect(zoomIn, &QAbstractButton::clicked, this, [this] { ZoomIn(); });
    if (zoomOut) connect(zoomOut, &QAbstractButton::clicked, this, [this] { ZoomOut(); });
    UpdateScrollState();
}

void CGraphWnd::SetTrackCombo(QComboBox* combo) {
    m_combo = combo;
}

QComboBox* CGraphWnd::TrackCombo() const {
    return m_combo;
}

// Both buttons are required here, unlike the other controls. Connections of an earlier call are
// not dropped, so call this once for a pair. The lambdas keep both bare pointers, so each button
// has to live as long as the other can be clicked.
void CGraphWnd::SetAxisButtons(QAbstractButton* distance, QAbstractButton* time) {
    const bool byTime = m_model.TimeMode();
    // setChecked emits toggled but not clicked, so showing the present state does not switch the
    // axis.
    time->setChecked(byTime);
    distance->setChecked(!byTime);
    connect(distance, &QAbstractButton::clicked, this,
            [this, distance, time] { FollowXAxisButtons(*this, *distance, *time, true); });
    connect(time, &QAbstractButton::clicked, this,
            [this, distance, time] { FollowXAxisButtons(*this, *distance, *time, false); });
}

// Shown disabled rather than hidden when the window holds the whole range.
void CGraphWnd::UpdateScrollState() {
    // With an empty total range the scroll bar keeps its last settings, while the zoom buttons are
    // still updated.
    const GraphXRange& x = m_model.XRange();
    if (m_scrollBar && x.Total() > 0) {
        const GraphScrollState state = x.ScrollState();
        // Positions run on a scale of about a thousand steps. A page of 250 gives the range 0 to
        // 749, so at the right end 749 + 250 = 999. A page of 1000 would make the maximum -1,
        // hence the floor at 0.
        const int page = static_cast<int>(std::clamp<int64_t>(state.page, 0, 1000));
        m_scrollBar->setRange(0, std::max(0, 999 - page));
        m_scrollBar->setPageStep(page);
        m_scrollBar->setSingleStep(10);
        // Comes after setRange because setValue clamps to the range in force.
        m_scrollBar->setValue(static_cast<int>(state.position));
        m_scrollBar->setEnabled(state.canScroll);
    }
    if (m_zoomOut) m_zoomOut->setEnabled(x.CanZoomOut());
    if (m_zoomIn) m_zoomIn->setEnabled(x.CanZoomIn());
}

// The scroll bar has moved its slider already; the chart takes the position it had.
void CGraphWnd::OnScrollAction(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return ScrollByBar(GraphScroll::kLineLeft, 0);
        case QAbstractSlider::SliderSingleStepAdd:
            return ScrollByBar(GraphScroll::kLineRight, 0);
        case QAbstractSlider::SliderPageStepSub:
            return ScrollByBar(GraphScroll::kPageLeft, 0);
        case QAbstractSlider::SliderPageStepAdd:
            return ScrollByBar(GraphScroll::kPageRight, 0);
        case QAbstractSlider::SliderToMinimum:
            return ScrollByBar(GraphScroll::kLeftEnd, 0);
        case QAbstractSlider::SliderToMaximum:
            return ScrollByBar(GraphScroll::kRightEnd, 0);
        case QAbstractSlider::SliderMove:
            // The thumb's new place is in sliderPosition(); value() still holds the old one at
            // this moment. The signal comes from m_scrollBar itself, so the pointer is set here.
            return ScrollByBar(GraphScroll::kThumbTrack, m_scrollBar->sliderPosition());
        default:
            return;
    }
}

// --- Mouse -------------------------------------------------------------------------------------

void CGraphWnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_model.LeftButtonDown(At(event->pos()));
    QWidget::mousePressEvent(event);
}

void CGraphWnd::mouseMoveEvent(QMouseEvent* event) {
    m_model.MouseMove(At(event->pos()));
    // Repaints on each move because the hover tip, the zoom band and the thumbnail are drawn from
    // the model's mouse state.
    update();
    QWidget::mouseMoveEvent(event);
}

void CGraphWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The model decides what the press and release amounted to; this switch only carries the
        // result to the window and the derived chart.
        const GraphModel::Release release = m_model.LeftButtonUp(At(event->pos()));
        switch (release.kind) {
            case GraphModel::Release::kMarkersChanged:
                // update() only queues a paint, so whatever the hook below changes in the model is
                // still part of that same paint.
                update();
                OnMarkersChanged();
                break;
            case GraphModel::Release::kZoomed:
                // Zooming changes the x window, which the scroll bar and zoom buttons show.
                UpdateScrollState();
                update();
                break;
            case GraphModel::Release::kCursorSet:
                update();
                OnCursorSet(m_model.Samples()[release.sampleIndex].waypoint, release.sampleIndex);
                break;
            case GraphModel::Release::kNothing:
                break;
        }
    } else if (event->button() == Qt::RightButton && m_model.MarkersEnabled()) {
        ShowMarkerMenu(event->pos());
        // Runs after the menu has closed, whether or not something was chosen or a menu was shown
        // at all.
        m_model.EndMouse();
    }
    QWidget::mouseReleaseEvent(event);
}

void CGraphWnd::ShowMarkerMenu(const QPoint& at) {
    const int sample = m_model.RightClickSample(At(at));
    // No sample belongs to the click, so there is nothing to set and no menu appears.
    if (sample < 0) return;
    const GraphCaptionTexts& captions = m_model.Captions();
    QMenu menu(this);
    QAction* setCursor = menu.addAction(Q(captions.setCursor));
    QAction* setMarkers[2] = {menu.addAction(Q(captions.setMarker1)),
                              menu.addAction(Q(captions.setMarker2))};
    // exec runs its own event loop until the menu closes and returns null when it is dismissed.
    // The actions belong to the menu on the stack, so they are compared before this method
    // returns.
    QAction* chosen = menu.exec(mapToGlobal(at));
    if (!chosen) return;
    if (chosen == setCursor) {
        m_model.SetCursorAtSample(sample);
        update();
        OnCursorSet(m_model.Samples()[sample].waypoint, sample);
        return;
    }
    // The cursor snaps to a sample, but a marker takes the exact x value of the clicked column. A
    // plot without width has no columns to convert, so the click is then ignored.
    for (int m = 0; m < 2; ++m) {
        if (chosen != setMarkers[m] || m_model.PlotRect().Width() <= 0) continue;
        m_model.SetMarker(m, m_model.ValueAtColumn(at.x()));
        update();
        OnMarkersChanged();
    }
}

// --- Painting ----------------------------------------------------------------------------------

void CGraphWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect client = rect();
    painter.fillRect(client, palette().color(QPalette::Window));
    if (client.isEmpty()) return;
    QRect area = client;
    // setTop moves the top edge and keeps the bottom one, so the area shrinks by the header's
    // height.
    if (m_model.ShowInfoHeader()) area.setTop(area.top() + kHeaderHeight);
    // Outer edges, one past QRect::right() and bottom(). A 600 by 400 window without the header
    // gets a plot from (45, 35) to (555, 380).
    const int right = area.left() + area.width(), bottom = area.top() + area.height();
    m_model.SetPlotRect(
        {area.left() + kPlotLeft, area.top() + kPlotTop, right - kPlotRight, bottom - kPlotBottom});
    // The plot rectangle has to be set by now, and the samples have to exist before they are laid
    // out and the visible points picked.
    DrawContent();
    m_model.LayoutSamples();
    m_model.UpdateVisiblePoints();
    // A curve needs two samples; with fewer, only the window colour filled above remains.
    if (m_model.Samples().size() < 2) return;

    const GraphRect& plot = m_model.PlotRect();
    const QColor background = palette().color(QPalette::Light);
    if (m_model.ShowInfoHeader()) DrawHeader(painter, Edges(0, 0, client.width(), kHeaderHeight));
    painter.fillRect(area, background);
    painter.setPen(QPen(kHorizontalGrid, 1));
    // A fifth in whole pixels, the same as in DrawValueAxes, so labels and lines match. A plot 263
    // high gives 52, and the top line then lies 3 pixels below the plot's top.
    const int h = plot.Height() / 5;
    for (int k = 1; k <= 5; ++k)
        painter.drawLine(plot.left, plot.bottom - k * h, plot.right, plot.bottom - k * h);
    // Painted over the horizontal lines but before the vertical grid and curves, which stay
    // visible on the band during the drag.
    if (m_model.State() == GraphModel::kZoomDrag) {
        const int x1 = m_model.PressPoint().x, x2 = m_model.CurrentPoint().x;
        painter.fillRect(Edges(std::min(x1, x2), plot.top, std::max(x1, x2), plot.bottom),
                         kZoomBand);
    }
    DrawVerticalGrid(painter);
    DrawBoundaries(painter);
    DrawCurvesAndPhotos(painter, area);
    // Curves and photo marks may run past the plot's sides. These two strips wipe that off, so
    // they come after the curves and before the labels that stand in the same margins.
    painter.fillRect(Edges(area.left(), area.top(), plot.left - 1, bottom), background);
    painter.fillRect(Edges(plot.right + 1, area.top(), right, bottom), background);
    DrawMarkers(painter);
    DrawValueAxes(painter, area);
    DrawTitle(painter, area);
    DrawAxisTitles(painter, area);
    DrawHoverTip(painter);
    DrawThumbnail(painter);
    DrawCursor(painter);
}

void CGraphWnd::DrawHeader(QPainter& painter, const QRect& band) {
    painter.fillRect(band, kHeaderBand);
    // Without a line the band stays empty.
    if (!m_model.Line()) return;
    const GraphHeaderTexts header = m_model.HeaderTexts();
    const QFontMetrics metrics(font());
    painter.setPen(Qt::black);
    for (int row = 0; row < 4; ++row) {
        const int top = band.top() + row * kHeaderRow;
        const QString first = Q(header.rows[row][0]);
        painter.drawText(QRect(band.left(), top, 0, kHeaderRow), kSingleLine, first);
        // The second text starts 10 pixels after the first ends: a first text 90 wide puts it at
        // 100 from the band's left.
        const int second = band.left() + metrics.horizontalAdvance(first) + 10;
        painter.drawText(QRect(second, top, 0, kHeaderRow), kSingleLine, Q(header.rows[row][1]));
    }
}

void CGraphWnd::DrawVerticalGrid(QPainter& painter) {
    const GraphRect& plot = m_model.PlotRect();
    const GraphXRange& x = m_model.XRange();
    const int64_t step = m_model.XTickStep(), start = x.Start(), span = x.Span();
    // The step and the span are both divisors below.
    if (step <= 0 || span <= 0) return;
    QPen dashed(kVerticalGrid, 1, Qt::DashLine);
    // The markers' handles stand under the base line where the labels are: a label stays out
    // of their way rather than under one.
    std::vector<int> handles;
    for (int m = 0; m < 2 && m_model.MarkersEnabled(); ++m) {
        int64_t at;
        if (x.PixelOf(m_model.Marker(m), plot.Width(), &at))
            handles.push_back(plot.left + static_cast<int>(at));
    }
    const QFontMetrics metrics(font());
    // The first tick after the start, without walking there from 0.
    int64_t v = (start / step) * step;
    // With step 50 a start of 130 rounds down to 100 and moves on to 150. A start of exactly 100
    // also gives 150, since a line there would lie on the value axis. A start of -130 truncates to
    // -100, which is already past it.
    if (v <= start) v += step;
    for (int ticks = 0; v < start + span && ticks < kMaxXTicks; v += step, ++ticks) {
        const int px = plot.left + static_cast<int>(GraphMulDiv(v - start, plot.Width(), span));
        painter.setPen(dashed);
        painter.drawLine(px, plot.top, px, plot.bottom);
        const QString label = Q(FormatXTickLabel(m_model.TimeMode(), v));
        // Half the label plus half a handle: a label 40 wide gives 28, so a handle up to 28 pixels
        // away drops the label. The grid line is already drawn and stays.
        const int half = metrics.horizontalAdvance(label) / 2 + kMarkerHandleHalf;
        if (std::any_of(handles.begin(), handles.end(),
                        [px, half](int handle) { return std::abs(handle - px) <= half; }))
            continue;
        painter.setPen(kXLabel);
        // A box 600 wide around the line serves only to centre the text on it.
        painter.drawText(Edges(px - 300, plot.bottom + 3, px + 300, plot.bottom + 50),
                         Qt::AlignHCenter | Qt::AlignTop | kSingleLine, label);
    }
}

// Each a dotted line across the plot with the number of the stretch that starts there at its
// top, where the number before leaves room; those outside the window are not drawn.
void CGraphWnd::DrawBoundaries(QPainter& painter) {
    const GraphRect& plot = m_model.PlotRect();
    const GraphXRange& x = m_model.XRange();
    const QFontMetrics metrics(font());
    // Relies on the boundaries coming from left to right, since it only looks at the last number
    // drawn.
    int free = plot.left;  // where the next number may start
    for (const GraphBoundary& boundary : m_model.Boundaries()) {
        int64_t px;
        if (!x.PixelOf(m_model.BoundaryX(boundary), plot.Width(), &px)) continue;
        const int at = plot.left + static_cast<int>(px);
        painter.setPen(QPen(kBoundary, 1, Qt::DotLine));
        painter.drawLine(at, plot.top, at, plot.bottom);
        // A boundary whose label is 0 or less gets its line but no number.
        if (boundary.label <= 0 || at + 2 < free) continue;
        const QString number = QString::number(boundary.label);
        // A number that would run past the plot meets the value axis' labels there.
        if (at + 2 + metrics.horizontalAdvance(number) > plot.right) continue;
        painter.setPen(kBoundary);
        painter.drawText(Edges(at + 2, plot.top + 1, at + 60, plot.top + 30),
                         Qt::AlignLeft | Qt::AlignTop | kSingleLine, number);
        // Leaves 4 pixels after the number: one 7 wide at 100 ends at 109 and sets 113, so a
        // boundary at 110 would start its number at 112 and goes without.
        free = at + 2 + metrics.horizontalAdvance(number) + 4;
    }
}

void CGraphWnd::DrawCurvesAndPhotos(QPainter& painter, const QRect& area) {
    for (int axis = 0; axis < kGraphAxes; ++axis) {
        if (m_model.AxisSeries(axis) == kSeriesNone) continue;
        const std::vector<GraphScreenPoint>& points = m_model.ScreenPoints(axis);
        // The first axis' curve in the colours the maps draw the line in, where a measure is
        // chosen: the step into a point in that point's colour.
        const std::vector<uint32_t> colours =
            axis == 0 ? m_model.ScreenColours(axis) : std::vector<uint32_t>();
        // When colours are given they run parallel to the points, one for each.
        const auto penOf = [&](size_t i) {
            return QPen(Rgb(colours.empty() ? m_model.AxisColour(axis) : colours[i]), 2);
        };
        // Run by run between the gaps, a point alone between two as a dot; each run in pieces
        // that share their end points, a piece a colour: a wide pen outlines a polyline as one
        // shape, and the thousands of strokes a long track's curve runs up and down its columns
        // make that shape cost seconds to fill; pieces of a few dozen points fill at once.
        for (size_t start = 0, end = 0; start < points.size(); start = end) {
            // A run covers start up to but not including end, and the next begins at the point
            // with the gap flag. With 8 points and a gap at 5, the runs are 0 to 4 and 5 to 7. The
            // flag of start itself is not tested, so each round moves on by at least one point.
            for (end = start + 1; end < points.size() && !points[end].gap;) ++end;
            // The piece loop below needs two points and does nothing for a run of one.
            if (end - start == 1) {
                painter.setPen(penOf(start));
                painter.drawPoint(points[start].x, points[start].y);
            }
            for (size_t first = start; first + 1 < end;) {
                size_t last = first + 1;
                // Grows the piece while the next step has the same colour and it holds fewer than
                // 64 points. A run of 100 points in one colour becomes 0 to 63 and 63 to 99. With
                // the colours A, A, B, B, the pieces are 0 to 1 in A and 1 to 3 in B.
                while (last + 1 < end && last + 1 - first < kCurvePiece &&
                       (colours.empty() || colours[last + 1] == colours[first + 1]))
                    ++last;
                // The piece's colour is that of its second point, because a step takes the colour
                // of the point it leads to.
                painter.setPen(penOf(first + 1));
                QPolygon piece(static_cast<int>(last - first + 1));
                for (size_t i = first; i <= last; ++i)
                    piece.setPoint(static_cast<int>(i - first), points[i].x, points[i].y);
                painter.drawPolyline(piece);
                // Starting again at the shared point keeps the curve unbroken between pieces.
                first = last;
            }
        }
    }
    // Marks far outside the area are not drawn (their pixels would be cleared or off the window
    // anyway), which keeps the painter's coordinates in range.
    const QRect reach = area.adjusted(-10, -10, 10, 10);
    for (int axis = 0; axis < kGraphAxes; ++axis) {
        if (m_model.AxisSeries(axis) == kSeriesNone) continue;
        // A photo gets one mark for each axis that shows a series, at that curve's height and in
        // its colour.
        for (const GraphPhotoMark_S& mark : m_model.PhotoMarks()) {
            if (mark.screenX < reach.left() || mark.screenX > reach.right() ||
                mark.screenY[axis] < reach.top() || mark.screenY[axis] > reach.bottom())
                continue;
            DrawMark(painter, static_cast<int>(mark.screenX), static_cast<int>(mark.screenY[axis]),
                     Rgb(m_model.AxisColour(axis)));
        }
    }
}

void CGraphWnd::DrawMarkers(QPainter& painter) {
    if (!m_model.MarkersEnabled() || m_model.XRange().Span() <= 0) return;
    const GraphRect& plot = m_model.PlotRect();
    for (int m = 0; m < 2; ++m) {
        int64_t px;
        // A marker outside the x window is neither drawn nor given a new handle.
        if (!m_model.XRange().PixelOf(m_model.Marker(m), plot.Width(), &px)) continue;
        const int x = plot.left + static_cast<int>(px);
        if (x < plot.left || x > plot.right) continue;
        painter.setPen(QPen(kMarkerColours[m], 1));
        painter.drawLine(x, plot.top, x, plot.bottom);
        const int half = kMarkerHandleHalf;
        // Painting writes back to the model here, as the handle's place depends on the window just
        // drawn. For x = 200 and a base line at 380 it is 192 to 208 by 380 to 396.
        m_model.SetMarkerHandle(m, {x - half, plot.bottom, x + half, plot.bottom + 2 * half});
        QPolygon triangle;
        triangle << QPoint(x, plot.bottom) << QPoint(x - half, plot.bottom + 2 * half)
                 << QPoint(x + half, plot.bottom + 2 * half);
        painter.setBrush(kMarkerColours[m]);
        painter.drawPolygon(triangle);
        // Otherwise the next shapes would be filled in the marker's colour.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Qt::white);
        painter.drawText(Edges(x - 20, plot.bottom + 3, x + 20, plot.bottom + 40),
                         Qt::AlignHCenter | Qt::AlignTop | kSingleLine, m == 0 ? "1" : "2");
    }
}

void CGraphWnd::DrawValueAxes(QPainter& painter, const QRect& area) {
    const GraphRect& plot = m_model.PlotRect();
    const int right = area.left() + area.width();
    if (m_model.Line()) {
        const int h = plot.Height() / 5;
        for (int axis = 0; axis < kGraphAxes; ++axis) {
            if (m_model.AxisSeries(axis) == kSeriesNone) continue;
            painter.setPen(Rgb(m_model.AxisColour(axis)));
            // Six labels for five grid lines: label 0 belongs to the base line. Each box starts 10
            // pixels above its line, so the text stands about level with it: with the base at 380
            // and h = 69, label 2 starts at 232 for the line at 242.
            for (int k = 0; k < 6; ++k) {
                const QRect box = axis == 0 ? Edges(area.left(), plot.bottom - 10 - k * h,
                                                    plot.left - 3, plot.bottom + 40 - k * h)
                                            : Edges(plot.right + 3, plot.bottom - 10 - k * h, right,
                                                    plot.bottom + 40 - k * h);
                const int align = axis == 0 ? Qt::AlignRight : Qt::AlignLeft;
                painter.drawText(box, align | Qt::AlignTop | kSingleLine,
                                 Q(m_model.TickLabel(axis, k)));
            }
        }
    }
    // The axis lines are drawn even without a track or a series, and the black base line comes
    // last so that it covers their lower ends.
    painter.setPen(QPen(Rgb(m_model.AxisColour(0)), 2));
    painter.drawLine(plot.left, plot.bottom, plot.left, plot.top);
    painter.setPen(QPen(Rgb(m_model.AxisColour(1)), 2));
    painter.drawLine(plot.right, plot.top, plot.right, plot.bottom);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(plot.left, plot.bottom, plot.right, plot.bottom);
}

void CGraphWnd::DrawTitle(QPainter& painter, const QRect& area) {
    const std::u16string caption = m_model.XAxisCaption();
    // Tests the caption first, so a chart without one keeps the top of its area free.
    if (caption.empty()) return;
    painter.setPen(kTitle);
    painter.drawText(area.adjusted(0, 5, 0, 0), Qt::AlignHCenter | Qt::AlignTop | kSingleLine,
                     Q(caption));
}

void CGraphWnd::DrawAxisTitles(QPainter& painter, const QRect& area) {
    const QRect box = area.adjusted(5, 5, -5, 0);
    for (int axis = 0; axis < kGraphAxes; ++axis) {
        if (m_model.AxisSeries(axis) == kSeriesNone) continue;
        painter.setPen(Rgb(m_model.AxisColour(axis)));
        const int align = axis == 0 ? Qt::AlignLeft : Qt::AlignRight;
        painter.drawText(box, align | Qt::AlignTop | kSingleLine, Q(m_model.AxisTitle(axis)));
    }
}

void CGraphWnd::DrawHoverTip(QPainter& painter) {
    GraphHoverTip tip;
    if (!m_model.HoverTip(&tip)) return;
    const QColor colour = Rgb(m_model.AxisColour(tip.axis));
    DrawMark(painter, tip.at.x, tip.at.y, colour);
    // With an empty first line only the mark on the curve is shown.
    if (tip.lines[0].empty()) return;
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const std::u16string& line : tip.lines)
        widest = std::max(widest, metrics.horizontalAdvance(Q(line)));
    // Near the plot's right edge the tip goes to the left of the point.
    const bool left = m_model.PlotRect().right < tip.at.x + 20 + widest;
    int top = tip.at.y - 30;
    // Has to follow DrawMark, which leaves a white pen behind.
    painter.setPen(colour);
    for (const std::u16string& line : tip.lines) {
        const QString text = Q(line);
        const int width = metrics.horizontalAdvance(text), height = metrics.height();
        const QRect box = left ? QRect(tip.at.x - 20 - width, top, width, height)
                               : QRect(tip.at.x + 20, top, width, height);
        painter.fillRect(box, kTipBackground);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | kSingleLine, text);
        top += height;
    }
}

void CGraphWnd::DrawThumbnail(QPainter& painter) {
    const int hovered = m_model.HoveredPhoto();
    const auto& marks = m_model.PhotoMarks();
    // The negative case is tested before the cast, which would turn -1 into a huge index.
    if (hovered < 0 || static_cast<size_t>(hovered) >= marks.size() || !marks[hovered].photo)
        return;
    const platform::RasterImage& thumb = m_thumbs.Get(*marks[hovered].photo, kThumbHeight);
    if (thumb.IsEmpty()) return;
    // Placed from the window's right edge, not the plot's, so it may lie over the header: in a
    // window 600 wide a thumbnail 150 wide starts at 440.
    painter.drawImage(QPoint(width() - thumb.width - 10, 10), platform::RasterView(thumb));
}

void CGraphWnd::DrawCursor(QPainter& painter) {
    if (!m_model.CursorSet()) return;
    const GraphRect& plot = m_model.PlotRect();
    int64_t px;
    // A cursor scrolled out of the x window stays set in the model and shows again when the window
    // returns to it.
    if (!m_model.XRange().PixelOf(m_model.CursorX(), plot.Width(), &px)) return;
    const int x = plot.left + static_cast<int>(px);
    painter.setPen(QPen(kCursor, 1));
    painter.drawLine(x, plot.top, x, plot.bottom);
}

GraphCaptionTexts LoadGraphCaptionTexts(const GraphCaptionIds& own) {
    const auto text = [](uint32_t id) { return LocalizedText(id).toStdU16String(); };
    // Filled by position, so the order has to match the fields of GraphCaptionTexts; two texts
    // swapped here would still compile. The strings are copies, so a change of the UI language
    // needs a new load and SetCaptionTexts.
    return GraphCaptionTexts{
        text(kStrGraphSpeed),  text(kStrSensorSpeed),  text(kStrGpsAltitude),
        text(kStrTime),        text(kStrDistance),     text(kStrGraphMovingTime),
        text(kStrStoppedTime), text(kStrMaxSpeed),     text(own.averageSpeed),
        text(own.totalAscent), text(own.totalDescent), text(kStrKm),
        text(kStrMi),          text(kStrKmPerHour),    text(kStrMilesPerHour),
        text(kStrMetreUnit),   text(kStrFootUnit),     text(kStrGraphEarthSurfaceHeight),
        text(kStrBarAltitude), text(kStrSetCursor),    text(kStrSetMarker1),
        text(kStrSetMarker2),  text(kStrGrade),        text(kStrHeartRateBpm),
        text(kStrCadence),     text(kStrTemperature),
    };
}

void FollowXAxisButtons(CGraphWnd& chart, QAbstractButton& distance, QAbstractButton& time,
                        bool distanceClicked) {
    // A checkable button has already toggled when clicked arrives. Clicking distance off gives
    // false and so time; clicking time off gives true and so distance. One of the two is thus left
    // checked even if the buttons share no exclusive group.
    const bool byDistance = distanceClicked ? distance.isChecked() : !time.isChecked();
    distance.setChecked(byDistance);
    time.setChecked(!byDistance);
    if (byDistance)
        chart.SetXAxisDistance();
    else
        chart.SetXAxisTime();
}
