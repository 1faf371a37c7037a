#include "areamap/graph_model.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "areamap/graph_marker_range.h"
#include "areamap/graph_series_value.h"
#include "store/objects/line.h"
#include "store/values/c_locale_number.h"
#include "store/values/track_figures.h"
#include "store/values/unit_formatter.h"

namespace {

constexpr int kHitBox = 5;  // pixels either side of the mouse
constexpr int64_t kSampleHitBest = 10000;
constexpr int64_t kPhotoHitBest = 20;
constexpr int kMenuReach = 20;  // a right click opens the menu closer than this

int64_t FileTime(uint32_t high, uint32_t low) {
    return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}

// The track's duration from its start to its last logged point; 0 when either is unknown or
// the last point was logged before the start.
int64_t LineDuration(const wivLine_C* line) {
    uint32_t startHigh = 0, startLow = 0, endHigh = 0, endLow = 0;
    if (!wivLine_GetStartTime(line, &startHigh, &startLow) ||
        !wivLine_GetLastLogData(line, &endHigh, &endLow))
        return 0;
    return std::max<int64_t>(0, FileTime(endHigh, endLow) - FileTime(startHigh, startLow));
}

bool InBox(GraphPoint mouse, int64_t x, int64_t y) {
    return x >= mouse.x - kHitBox && x < mouse.x + kHitBox && y >= mouse.y - kHitBox &&
           y < mouse.y + kHitBox;
}

int64_t SquaredDistance(GraphPoint mouse, int64_t x, int64_t y) {
    return (x - mouse.x) * (x - mouse.x) + (y - mouse.y) * (y - mouse.y);
}

std::u16string Widen(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// A point far beyond the plot's edge moved along its segment to just outside the edge, so that
// the painter gets no coordinates out of its range.
struct ScreenPoint {
    int64_t x;
    int64_t y;
};

ScreenPoint PullToEdge(ScreenPoint far, ScreenPoint near, int64_t edge) {
    if (far.x == near.x) return {edge, far.y};
    const double t = static_cast<double>(edge - near.x) / static_cast<double>(far.x - near.x);
    return {edge, near.y + static_cast<int64_t>(t * static_cast<double>(far.y - near.y))};
}

}  // namespace

GraphModel::GraphModel(int64_t distanceUnit) : m_distanceUnit(distanceUnit) {
    const GraphSeriesTexts& shared = GetGraphSeriesTexts();
    m_captions.speed = shared.speed;
    m_captions.gpsAltitude = shared.altitude;
    m_captions.time = shared.time;
    m_captions.distance = shared.distance;
    m_captions.grade = shared.grade;
    m_captions.movingTime = u"Moving Time";
    m_captions.stoppedTime = u"Stopped Time";
    m_captions.maxSpeed = u"Max Speed";
    m_captions.averageSpeed = u"Average Speed";
    m_captions.totalAscent = u"Total Ascent";
    m_captions.totalDescent = u"Total Descent";
    m_captions.km = u"km";
    m_captions.mi = u"mi";
    m_captions.cadence = u"Cadence";
    m_captions.heartRate = u"Heart Rate";
    m_captions.groundElevation = u"Earth Elevation";
    m_captions.barometric = u"Altimeter";
    m_captions.setCursor = u"Set Cursor";
    m_captions.setMarker1 = u"Set Marker1";
    m_captions.setMarker2 = u"Set Marker2";
}

// --- The line and the axes ---------------------------------------------------------------------

void GraphModel::ResetXRange() {
    m_dirty = true;
    if (!m_line) return;
    int64_t total;
    if (m_timeMode) {
        total = GraphTrunc(static_cast<double>(LineDuration(m_line) / kTicksPerSecond) * 1.01);
    } else {
        const double metres =
            GetUnitFormatter().ConvertDistance(wivLine_GetLength(m_line, true) * 1000);
        total = GraphTrunc(static_cast<double>(GraphTrunc(metres)) * 1.01);
    }
    m_x.Reset(total);
}

void GraphModel::SetTimeMode(bool timeMode) {
    m_timeMode = timeMode;
    ResetXRange();
}

void GraphModel::SetAxisSeries(int axis, int series) {
    m_series[axis] = series;
    m_dirty = true;
}

void GraphModel::SetDistanceUnit(int64_t unit) {
    m_distanceUnit = unit;
    ResetXRange();
}

void GraphModel::SetCaptionTexts(const GraphCaptionTexts& texts) {
    m_captions = texts;
    GraphSeriesTexts& t = GetGraphSeriesTexts();
    t.speed = t.names[kSeriesSpeed] = texts.speed;
    t.names[kSeriesSensorSpeed] = texts.sensorSpeed;
    t.altitude = t.names[kSeriesAltitude] = texts.gpsAltitude;
    t.time = t.names[kSeriesTime] = texts.time;
    t.distance = t.names[kSeriesDistance] = texts.distance;
    t.names[kSeriesAscent] = texts.totalAscent;
    t.units[kSeriesDistance][0] = texts.km;
    t.units[kSeriesDistance][1] = texts.mi;
    t.units[kSeriesDistance][2] = u"NM";
    for (int s : {kSeriesSpeed, kSeriesSensorSpeed}) {
        t.units[s][0] = texts.metricSpeedUnit;
        t.units[s][1] = texts.imperialSpeedUnit;
        t.units[s][2] = u"knot";
    }
    for (int s : {kSeriesAltitude, kSeriesGroundElevation, kSeriesBaroAltitude}) {
        t.units[s][0] = texts.metricAltitudeUnit;
        t.units[s][1] = texts.imperialAltitudeUnit;
        t.units[s][2] = u"ft";
    }
    for (std::u16string& unit : t.units[kSeriesTime]) unit = u"hr:min:sec";
    t.names[kSeriesGroundElevation] = texts.groundElevation;
    t.names[kSeriesBaroAltitude] = texts.barometric;
    t.grade = t.names[kSeriesGrade] = texts.grade;
    t.names[kSeriesHeartRate] = texts.heartRate;
    t.names[kSeriesCadence] = texts.cadence;
    t.names[kSeriesTemperature] = texts.temperature;
}

void GraphModel::SetElevationCaptions(const std::u16string& name, const std::u16string& metricUnit,
                                      const std::u16string& imperialUnit) {
    GraphSeriesTexts& t = GetGraphSeriesTexts();
    m_captions.groundElevation = t.names[kSeriesGroundElevation] = name;
    t.units[kSeriesGroundElevation][0] = metricUnit;
    t.units[kSeriesGroundElevation][1] = imperialUnit;
    t.units[kSeriesGroundElevation][2] = imperialUnit;
    m_captions.metricAltitudeUnit = metricUnit;
    m_captions.imperialAltitudeUnit = imperialUnit;
}

std::u16string GraphModel::GetDistanceUnitText() const {
    switch (m_distanceUnit) {
        case 0:
            return u"km";
        case 1:
            return u"mi";
        case 2:
            return u"NM";
        default:
            return {};
    }
}

std::u16string GraphModel::UnitText(int series) const {
    if (series < 0 || series >= kGraphSeriesCount || m_distanceUnit < 0 ||
        m_distanceUnit >= kGraphUnitSystems)
        return {};
    return GetGraphSeriesTexts().units[series][m_distanceUnit];
}

std::u16string GraphModel::AxisTitle(int axis) const {
    const int series = m_series[axis];
    if (series < 0 || series >= kGraphSeriesCount) return {};
    const std::u16string unit = series == kSeriesTime ? u"hr:min" : UnitText(series);
    return GetGraphSeriesTexts().names[series] + u"(" + unit + u")";
}

std::u16string GraphModel::XAxisCaption() const {
    const GraphSeriesTexts& t = GetGraphSeriesTexts();
    if (m_timeMode) return t.time;
    switch (m_distanceUnit) {
        case 0:
            return t.distance + u" (" + m_captions.km + u")";
        case 1:
            return t.distance + u" (" + m_captions.mi + u")";
        case 2:
            return t.distance + u" (NM)";
        default:
            return {};
    }
}

// --- Samples -----------------------------------------------------------------------------------

std::vector<GraphSample_S>& GraphModel::BeginRebuild() {
    m_dirty = false;
    m_coloursStale = true;
    m_relayout = true;
    m_indexStale = true;
    for (GraphAxisIndex& index : m_index) index.Clear();
    for (auto& points : m_visible) points.clear();
    for (auto& points : m_screen) points.clear();
    m_samples.clear();
    m_photoMarks.clear();
    m_boundaries.clear();
    return m_samples;
}

int64_t GraphModel::GetSeriesValue(int series, int sampleIndex, double ascent, double grade,
                                   bool& missing) const {
    return GraphSeriesValue(m_samples, series, sampleIndex, ascent, grade, missing);
}

void GraphModel::FillAxisValues() {
    for (int axis = 0; axis < kGraphAxes; ++axis) FillAxisValues(axis);
}

void GraphModel::FillAxisValues(int axis) {
    for (size_t i = 0; i < m_samples.size(); ++i) {
        bool missing = false;
        m_samples[i].value[axis] =
            GetSeriesValue(m_series[axis], static_cast<int>(i), 0, 0, missing);
        m_samples[i].missing[axis] = missing;
    }
}

void GraphModel::SetAxisRange(int axis, int64_t minimum, int64_t maximum) {
    m_minimum[axis] = minimum;
    m_maximum[axis] = maximum;
}

void GraphModel::SetAxisRangesFromSamples() {
    // Both axes in one walk: a long track's samples are read from memory once.
    int64_t lo[kGraphAxes] = {0, 0}, hi[kGraphAxes] = {0, 0};
    for (size_t i = 0; i < m_samples.size(); ++i) {
        for (int axis = 0; axis < kGraphAxes; ++axis) {
            const int64_t v = m_samples[i].value[axis];
            lo[axis] = i == 0 ? v : std::min(lo[axis], v);
            hi[axis] = i == 0 ? v : std::max(hi[axis], v);
        }
    }
    for (int axis = 0; axis < kGraphAxes; ++axis) SetAxisRange(axis, lo[axis], hi[axis]);
}

void GraphModel::ChooseAxisTicks() {
    for (int axis = 0; axis < kGraphAxes; ++axis) {
        const int series = m_series[axis];
        ChooseTickStep(m_tickStep[axis], m_firstTick[axis], series, GraphSeriesTicks(series),
                       m_minimum[axis], m_maximum[axis], GraphSeriesFactor(series));
    }
}

void GraphModel::FormatTickLabels() {
    for (int axis = 0; axis < kGraphAxes; ++axis) {
        for (int k = 0; k < 6; ++k) {
            m_tickLabels[axis][k] = FormatTickLabel(
                m_series[axis], m_firstTick[axis] + k * m_tickStep[axis], m_tickStep[axis]);
        }
    }
}

// --- Layout ------------------------------------------------------------------------------------

void GraphModel::SetPlotRect(const GraphRect& plot) {
    if (plot == m_plot) return;
    m_plot = plot;
    m_relayout = true;
}

void GraphModel::LayoutSamples() {
    if (!m_relayout) return;
    m_relayout = false;
    m_rewindow = true;
    const int64_t width = m_plot.Width(), height = m_plot.Height(), span = m_x.Span();
    if (width <= 0 || span == 0) return;
    if (m_indexStale) {
        for (int axis = 0; axis < kGraphAxes; ++axis) {
            if (m_series[axis] == kSeriesNone)
                m_index[axis].Clear();
            else
                m_index[axis].Build(m_samples, axis, m_timeMode);
        }
        m_pauses.clear();
        for (size_t i = 0; i < m_samples.size(); ++i) {
            if (m_samples[i].endsPause) m_pauses.push_back(static_cast<int>(i));
        }
        m_indexStale = false;
    }
    for (GraphPhotoMark_S& mark : m_photoMarks) {
        mark.rangeX = GraphMulDiv(XOf(mark.time, mark.distance), width, span);
        for (int axis = 0; axis < kGraphAxes; ++axis) {
            mark.screenY[axis] =
                m_plot.bottom - GraphMulDiv(height, mark.value[axis] - m_firstTick[axis],
                                            5 * std::max<int64_t>(m_tickStep[axis], 1));
        }
    }
    // Vertical grid lines stand at least 100 pixels apart.
    const int64_t least = GraphMulDiv(span, 100, width);
    for (int64_t candidate : GraphXTicks(m_timeMode)) {
        if (candidate > least) {
            m_xTickStep = candidate;
            break;
        }
    }
    UpdateVisiblePoints();
}

void GraphModel::SetColouring(TrackColouring colouring) {
    if (colouring == m_colouring) return;
    m_colouring = colouring;
    m_coloursStale = true;
}

std::vector<uint32_t> GraphModel::ScreenColours(int axis) {
    if (m_colouring == TrackColouring::kNone || !m_line) return {};
    if (m_coloursStale) {
        m_coloursStale = false;
        // The scale of the whole line, as the maps take it, whatever part of it the chart shows.
        const TrackColourValues walk = TrackColour_LineValues(m_line, m_colouring);
        const TrackColourScale scale = TrackColour_ScaleOf(m_colouring, walk.values);
        std::unordered_map<const wivWayPoint_C*, double> valueOf(walk.points.size());
        for (size_t i = 0; i < walk.points.size(); ++i) valueOf[walk.points[i]] = walk.values[i];
        m_sampleColours.resize(m_samples.size());
        for (size_t i = 0; i < m_samples.size(); ++i) {
            const auto found = valueOf.find(m_samples[i].waypoint);
            m_sampleColours[i] = found == valueOf.end() || m_samples[i].endsPause
                                     ? kTrackColourGrey
                                     : scale.ColourOf(found->second);
        }
    }
    std::vector<uint32_t> colours(m_visible[axis].size(), kTrackColourGrey);
    for (size_t i = 0; i < colours.size(); ++i) {
        const int sample = m_visible[axis][i].sampleIndex;
        if (sample >= 0 && static_cast<size_t>(sample) < m_sampleColours.size())
            colours[i] = m_sampleColours[static_cast<size_t>(sample)];
    }
    return colours;
}

void GraphModel::UpdateVisiblePoints() {
    if (!m_rewindow) return;
    m_rewindow = false;
    for (auto& points : m_visible) points.clear();
    for (auto& points : m_screen) points.clear();
    const int64_t width = m_plot.Width(), span = m_x.Span();
    if (span <= 0 || width <= 0 || m_indexStale) return;
    const int64_t p0 = GraphMulDiv(width, m_x.Start(), span);
    for (int axis = 0; axis < kGraphAxes; ++axis) {
        if (m_series[axis] == kSeriesNone) continue;
        const GraphAxisWindow window{width, m_plot.Height(),   m_x.Start(),
                                     span,  m_firstTick[axis], m_tickStep[axis]};
        m_index[axis].LayoutWindow(window, &m_visible[axis]);
        const std::vector<GraphLayoutPoint_S>& layout = m_visible[axis];
        std::vector<ScreenPoint> raw(layout.size());
        for (size_t i = 0; i < layout.size(); ++i)
            raw[i] = {m_plot.left + layout[i].x - p0, m_plot.bottom - layout[i].height};
        const int64_t leftEdge = m_plot.left - 1, rightEdge = m_plot.right + 1;
        std::vector<GraphScreenPoint>& screen = m_screen[axis];
        screen.resize(raw.size());
        for (size_t i = 0; i < raw.size(); ++i) {
            ScreenPoint p = raw[i];
            bool edge = false;
            if (p.x < leftEdge) {
                p = i + 1 < raw.size() ? PullToEdge(p, raw[i + 1], leftEdge)
                                       : ScreenPoint{leftEdge, p.y};
                edge = true;
            } else if (p.x > rightEdge) {
                p = i > 0 ? PullToEdge(p, raw[i - 1], rightEdge) : ScreenPoint{rightEdge, p.y};
                edge = true;
            }
            const int64_t y = std::clamp<int64_t>(p.y, m_plot.top, m_plot.bottom);
            const bool gap =
                i > 0 &&
                (m_index[axis].MissingBetween(layout[i - 1].sampleIndex, layout[i].sampleIndex) ||
                 PauseBetween(layout[i - 1].sampleIndex, layout[i].sampleIndex));
            screen[i] = {static_cast<int>(p.x), static_cast<int>(y), edge, gap};
        }
    }
    for (GraphPhotoMark_S& mark : m_photoMarks) mark.screenX = mark.rangeX - p0 + m_plot.left;
}

// --- The x range -------------------------------------------------------------------------------

void GraphModel::SetXRange(int64_t total, int64_t start, int64_t span) {
    m_x.Reset(total);
    m_x.SetWindow(start, span);
    m_relayout = true;
}

void GraphModel::SetXWindow(int64_t from, int64_t to) {
    const int64_t total = m_x.Total();
    if (total <= 0) return;
    const int64_t span = std::min(total, std::max<int64_t>(to - from, 5));
    m_x.SetWindow(std::clamp<int64_t>(from, 0, std::max<int64_t>(0, total - span)), span);
    m_relayout = true;
}

bool GraphModel::PauseBetween(int sampleA, int sampleB) const {
    const int low = std::min(sampleA, sampleB), high = std::max(sampleA, sampleB);
    const auto next = std::upper_bound(m_pauses.begin(), m_pauses.end(), low);
    return next != m_pauses.end() && *next <= high;
}

void GraphModel::ZoomIn() {
    m_x.ZoomIn();
    m_relayout = true;
}

void GraphModel::ZoomOut() {
    m_x.ZoomOut();
    m_relayout = true;
}

int64_t GraphModel::ScrollByBar(GraphScroll code, int64_t position, int64_t given) {
    const int64_t p = m_x.Scroll(code, position, given);
    if (p >= 0) m_rewindow = true;
    return p;
}

// --- Cursor and markers ------------------------------------------------------------------------

void GraphModel::SetCursorValue(int64_t time, double distance) {
    m_cursorTime = time;
    m_cursorDistance = distance;
    m_cursorSet = true;
}

int64_t GraphModel::CursorX() const {
    return m_timeMode ? m_cursorTime : GraphTrunc(m_cursorDistance * 1000);
}

void GraphModel::SetCursorAtSample(int sampleIndex) {
    const GraphSample_S& s = m_samples[sampleIndex];
    SetCursorValue(s.time, static_cast<double>(s.distance) / 1000);
}

int64_t GraphModel::ValueAtColumn(int x) const {
    return m_x.ValueAt(x - m_plot.left, m_plot.Width());
}

bool GraphModel::GetMarkerRangeInfo(MarkerRangeInfo_S& info) const {
    if (!m_markersEnabled || !m_line) return false;
    return ComputeMarkerRange(m_samples, m_timeMode, m_markers, !m_stats.noBaroAltitude, info);
}

// --- Mouse -------------------------------------------------------------------------------------

void GraphModel::LeftButtonDown(GraphPoint point) {
    if (m_plot.Contains(point)) {
        m_mouseState = kPressed;
        m_press = point;
    }
    if (!m_markersEnabled) return;
    m_draggedMarker = -1;
    for (int m = 0; m < 2; ++m) {
        if (m_handles[m].Contains(point)) {
            m_mouseState = kMarkerDrag;
            m_draggedMarker = m;
        }
    }
}

void GraphModel::MouseMove(GraphPoint point) {
    m_current = point;
    if (m_mouseState == kPressed) {
        m_mouseState = kZoomDrag;
    } else {
        HitTestSamples(point);
        HitTestPhotos(point);
    }
    if (m_mouseState == kMarkerDrag && m_draggedMarker >= 0 && m_plot.Width() > 0)
        m_markers[m_draggedMarker] = ValueAtColumn(point.x);
}

GraphModel::Release GraphModel::LeftButtonUp(GraphPoint point) {
    Release release;
    if (m_mouseState == kMarkerDrag) {
        release.kind = Release::kMarkersChanged;
    } else if (m_mouseState == kZoomDrag && std::abs(m_press.x - point.x) > 2) {
        m_x.ZoomToPixels(m_press.x - m_plot.left, point.x - m_plot.left, m_plot.Width());
        m_relayout = true;
        release.kind = Release::kZoomed;
    } else {
        int x;
        const int sample = HoveredSample(&x);
        if (sample >= 0) {
            SetCursorAtSample(sample);
            release = {Release::kCursorSet, sample};
        }
    }
    m_mouseState = kIdle;
    return release;
}

int GraphModel::RightClickSample(GraphPoint point) const {
    if (!m_markersEnabled) return -1;
    int x;
    const int sample = HoveredSample(&x);
    return sample >= 0 && std::abs(x - point.x) < kMenuReach ? sample : -1;
}

int GraphModel::HoveredSample(int* screenX) const {
    for (int axis = 0; axis < kGraphAxes; ++axis) {
        const int h = m_hover[axis];
        if (h < 0 || static_cast<size_t>(h) >= m_screen[axis].size()) continue;
        const int sample = m_visible[axis][h].sampleIndex;
        if (sample < 0 || static_cast<size_t>(sample) >= m_samples.size() ||
            !m_samples[sample].waypoint)
            continue;
        *screenX = m_screen[axis][h].x;
        return sample;
    }
    return -1;
}

void GraphModel::HitTestSamples(GraphPoint point) {
    int64_t best = kSampleHitBest;
    for (int axis = 0; axis < kGraphAxes; ++axis) {
        m_hover[axis] = -1;
        if (m_series[axis] == kSeriesNone) continue;
        const std::vector<GraphScreenPoint>& screen = m_screen[axis];
        for (size_t i = 0; i < screen.size(); ++i) {
            if (screen[i].edge || !InBox(point, screen[i].x, screen[i].y)) continue;
            const int64_t d = SquaredDistance(point, screen[i].x, screen[i].y);
            if (d >= best) continue;
            best = d;
            for (int earlier = 0; earlier < axis; ++earlier) m_hover[earlier] = -1;
            m_hover[axis] = static_cast<int>(i);
        }
    }
}

void GraphModel::HitTestPhotos(GraphPoint point) {
    int64_t best = kPhotoHitBest;
    m_hoveredPhoto = -1;
    for (size_t i = 0; i < m_photoMarks.size(); ++i) {
        for (int axis = 0; axis < kGraphAxes; ++axis) {
            if (m_series[axis] == kSeriesNone) continue;
            const GraphPhotoMark_S& mark = m_photoMarks[i];
            if (!InBox(point, mark.screenX, mark.screenY[axis])) continue;
            const int64_t d = SquaredDistance(point, mark.screenX, mark.screenY[axis]);
            if (d >= best) continue;
            best = d;
            m_hoveredPhoto = static_cast<int>(i);
        }
    }
}

bool GraphModel::HoverTip(GraphHoverTip* tip) const {
    for (int axis = 0; axis < kGraphAxes; ++axis) {
        const int h = m_hover[axis];
        if (h < 0 || static_cast<size_t>(h) >= m_screen[axis].size()) continue;
        *tip = GraphHoverTip();
        tip->axis = axis;
        tip->at = {m_screen[axis][h].x, m_screen[axis][h].y};
        const int sample = m_visible[axis][h].sampleIndex;
        if (sample >= 0 && static_cast<size_t>(sample) < m_samples.size()) {
            const GraphSample_S& s = m_samples[sample];
            const int series = m_series[axis];
            tip->lines[0] = FormatHoverValue(series, s.value[axis], UnitText(series));
            tip->lines[1] = FormatSeconds(s.time, true);
            tip->lines[2] = Widen(FormatFixedC(static_cast<double>(s.distance) / 1000, 3)) + u"(" +
                            GetUnitFormatter().GetDistanceUnitName() + u")";
        }
        return true;
    }
    return false;
}

// --- Texts -------------------------------------------------------------------------------------

GraphHeaderTexts GraphModel::HeaderTexts() const {
    GraphHeaderTexts header;
    if (!m_line) return header;
    const GraphSeriesTexts& t = GetGraphSeriesTexts();
    const CUnitFormatter& units = GetUnitFormatter();
    const int64_t elapsed = LineDuration(m_line);
    const double length = wivLine_GetLength(m_line, true);
    std::u16string value, unit;
    units.FormatDistance(length, value, unit, false);
    header.rows[0][0] = t.time + u": " + FormatSpanHrMin(elapsed);
    header.rows[0][1] = t.distance + u": " + value + unit;

    // The moving time never holds a pause: it and the stopped time share the timer's time.
    const int64_t timer = TrackTimerTime(elapsed, m_stats.pausedTime);
    const int64_t stopped = TrackStoppedWithin(m_stats.stoppedTime, timer);
    const int64_t moving = timer - stopped;
    header.rows[1][0] = m_captions.movingTime + u": " + FormatSpanHrMin(moving);
    header.rows[1][1] = m_captions.stoppedTime + u": " + FormatSpanHrMin(stopped);

    value.clear();
    unit.clear();
    units.FormatSpeed(m_stats.maxSpeed, value, unit, 2);
    header.rows[2][0] = m_captions.maxSpeed + u": " + value + unit;
    const int64_t movingSeconds = moving / kTicksPerSecond;
    const double average =
        movingSeconds > 0 ? length * 3600 / static_cast<double>(movingSeconds) : 0;
    value.clear();
    unit.clear();
    units.FormatSpeed(average, value, unit, 2);
    header.rows[2][1] = m_captions.averageSpeed + u": " + value + unit;

    const bool feet = m_distanceUnit != 0;
    auto climb = [&](const std::u16string& caption, double metres) {
        const double shown = feet ? units.ConvertAltitude(metres) : metres;
        return caption + u": " + Widen(FormatWholeC(shown)) + (feet ? u"(ft)" : u"(m)");
    };
    header.rows[3][0] = climb(m_captions.totalAscent, m_stats.ascent);
    header.rows[3][1] = climb(m_captions.totalDescent, m_stats.descent);
    return header;
}
