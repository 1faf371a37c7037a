/*
 * Draws the ground elevation along the line of the selected plan route, with the route's name and
 * length as caption. Selection events set m_route and hand the line to the base class, which holds
 * it in the graph model. Changes only mark the chart dirty or ask for a repaint; the samples are
 * rebuilt in DrawContent when it finds the model dirty.
 */
#include "planner/ui/planner_graph_wnd.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "app/main_wnd_link.h"
#include "areamap/graph_track_samples.h"
#include "planner/plan_model.h"
#include "planner/plan_route.h"
#include "planner/terrain_along.h"
#include "store/objects/line.h"
#include "store/projects/track_line.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "store/values/unit_formatter.h"

CPlannerGraphWnd::CPlannerGraphWnd(int64_t distanceUnit, QWidget* parent)
    : CGraphWnd(distanceUnit, parent) {
    Model().SetShowInfoHeader(false);
    SetAxisSeries(0, kSeriesGroundElevation);
    // The second axis stays empty, and TitleBox then reserves no room for its title.
    SetAxisSeries(1, kSeriesNone);
}

QString CPlannerGraphWnd::TitleText() const {
    wivLine_C* line = Model().Line();
    // Both are needed, the name from the route and the length from the line; if either is missing
    // the caption is empty and DrawTitle draws nothing.
    if (!m_route || !line) return {};
    CUnitFormatter units;
    units.m_nDistanceUnit = static_cast<int>(Model().DistanceUnit());
    std::u16string value, unit;
    units.FormatDistance(wivLine_GetLength(line, true), value, unit, true);
    return QStringLiteral("%1 (%2 %3)")
        .arg(QString::fromStdU16String(m_route->GetName()), QString::fromStdU16String(value),
             QString::fromStdU16String(unit));
}

QRect CPlannerGraphWnd::TitleBox(const QRect& area) const {
    // The axis titles stand 5 pixels in from the corners; the caption keeps a gap to them.
    constexpr int kCornerInset = 5;
    constexpr int kGap = 10;
    const QFontMetrics metrics(font());
    int corner = 0;
    for (int axis = 0; axis < kGraphAxes; ++axis) {
        if (Model().AxisSeries(axis) == kSeriesNone) continue;
        const QString title = QString::fromStdU16String(Model().AxisTitle(axis));
        corner = std::max(corner, metrics.horizontalAdvance(title));
    }
    // The wider axis title sets the margin on both sides, which keeps the caption centred. With a
    // title of 80 pixels the margin is 5 + 80 + 10 = 95, so an area 600 wide leaves 410; an area
    // of 180 leaves nothing, and an empty rectangle is returned.
    const int side = corner > 0 ? kCornerInset + corner + kGap : kCornerInset;
    const QRect box = area.adjusted(side, kCornerInset, -side, 0);
    return box.width() > 0 ? QRect(box.left(), box.top(), box.width(), metrics.height()) : QRect();
}

void CPlannerGraphWnd::DrawTitle(QPainter& painter, const QRect& area) {
    const QString title = TitleText();
    const QRect box = TitleBox(area);
    if (title.isEmpty() || box.isEmpty()) return;
    painter.setPen(QColor(30, 30, 30));
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     QFontMetrics(font()).elidedText(title, Qt::ElideRight, box.width()));
}

namespace {

// The line's points and, between two farther apart than the terrain's step, places on the
// straight line between them, each with the waypoint of the nearer of the two: the chart's
// ground follows the terrain between the corners of a road, where a ridge or a valley may lie.
std::vector<TrackSample> TerrainSamplesAlong(const std::vector<TrackSample>& points) {
    std::vector<wivGeoPos> positions(points.size());
    for (size_t i = 0; i < points.size(); ++i) positions[i] = points[i].pos;
    // Tells for each point of the line at which index it stands among the places.
    std::vector<size_t> vertexAt;
    const std::vector<wivGeoPos> places = TerrainPlacesAlong(positions, kTerrainStepKm, &vertexAt);
    std::vector<TrackSample> samples(places.size());
    for (size_t i = 0; i < points.size(); ++i) {
        // A point of the line keeps its whole sample; the places put between get only a position
        // and a waypoint.
        samples[vertexAt[i]] = points[i];
        if (i == 0) continue;
        const size_t from = vertexAt[i - 1], to = vertexAt[i];
        for (size_t k = from + 1; k < to; ++k) {
            samples[k].pos = places[k];
            // A tie goes to the earlier point. Between indexes 4 and 8, places 5 and 6 take the
            // waypoint of the first point and 7 that of the second.
            samples[k].waypoint = k - from <= to - k ? points[i - 1].waypoint : points[i].waypoint;
        }
    }
    return samples;
}

}  // namespace

void CPlannerGraphWnd::DrawContent() {
    GraphModel& model = Model();
    if (!model.IsDirty()) return;
    CWaitCursor wait;
    std::vector<GraphSample_S>& samples = model.BeginRebuild();
    // Every point of the line in the chart's unit, with the terrain under it and between its
    // points; a plan has no times.
    GraphSampleRules rules;
    rules.distanceUnit = static_cast<int>(model.DistanceUnit());
    rules.loggedOnly = false;
    rules.ground = true;
    GraphSamplesOf(TerrainSamplesAlong(ListTrackSamples(model.Line())), rules, samples);
    // The order is fixed: the ranges are taken from the samples, so the values must be filled in
    // first, and the ticks must be chosen before their labels can be written.
    model.FillAxisValues();
    model.SetAxisRangesFromSamples();
    model.ChooseAxisTicks();
    model.FormatTickLabels();
    model.LayoutSamples();
}

void CPlannerGraphWnd::OnCursorSet(wivWayPoint_C* waypoint, int) {
    AnnounceGraphCursor(m_events.Get(), waypoint);
}

void CPlannerGraphWnd::ShowLine(wivLine_C* line) {
    // Only the empty case clears the route; a caller that shows a line has to set m_route itself
    // beforehand.
    if (!line) m_route = nullptr;
    SetTrack(line, false);
    update();
}

void CPlannerGraphWnd::OnObjectSelect(const EvtObjectSelect&) {
    ShowLine(nullptr);
}

void CPlannerGraphWnd::OnActivePlanChange(const EvtActivePlanChange&) {
    ShowLine(nullptr);
}

void CPlannerGraphWnd::OnTrackSelect(const EvtTrackSelect& select) {
    wivObject_C* object = select.object;
    CPlanRoute* route = object && object->m_kind == kKindLine
                            ? FindPlanRoute(static_cast<wivLine_C*>(object))
                            : nullptr;
    // Set before ShowLine, because the caption needs the route together with its line. A route
    // without an active line is cleared again there.
    m_route = route;
    ShowLine(route ? route->GetActiveLine() : nullptr);
}

void CPlannerGraphWnd::OnDBModified(const EvtDBModified& change) {
    // The removal of any line empties the chart, not just that of the line shown, so no pointer to
    // a removed line is kept.
    if (change.operation == kDBModLineRemoved) ShowLine(nullptr);
    MarkDirty();
    update();
}

void CPlannerGraphWnd::OnUnitChange(const EvtUnitChange& change) {
    // The formatter and the chart each hold the unit, so both must change together.
    GetUnitFormatter().m_nDistanceUnit = change.distanceUnit;
    SetDistanceUnit(change.distanceUnit);
    update();
}
