#include "sport/ui/sport_graph_wnd.h"

#include <QAbstractButton>
#include <algorithm>
#include <memory>
#include <unordered_map>

#include "app/main_wnd_link.h"
#include "app/sport_log_link.h"
#include "areamap/graph_model.h"
#include "areamap/graph_series_value.h"
#include "photo/photo.h"
#include "sport/sport_track.h"
#include "store/objects/line.h"
#include "store/objects/view_point.h"
#include "store/objects/waypoint.h"
#include "store/projects/elevation_tiles.h"
#include "store/records/object_records.h"
#include "store/values/unit_formatter.h"

namespace {

constexpr double kBaroNoise = 0.1;  // barometric heights within are none

CSportTrack* ActivityOfLine(const wivLine_C* line) {
    SportLogLink_A* log = GetSportLogLink();
    return line && log ? log->GetSportTrackOfLine(line) : nullptr;
}

int64_t FileTime(uint32_t high, uint32_t low) {
    return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}

// Axes of one kind (heights, speeds) share the lowest and highest of their ranges, starting from
// the given ones.
template <typename IsKind>
void ShareRange(GraphModel& model, int64_t lo, int64_t hi, IsKind isKind) {
    bool any = false;
    for (int axis = 0; axis < kGraphAxes; ++axis) {
        if (!isKind(model.AxisSeries(axis))) continue;
        any = true;
        lo = std::min(lo, model.AxisMinimum(axis));
        hi = std::max(hi, model.AxisMaximum(axis));
    }
    if (!any) return;
    for (int axis = 0; axis < kGraphAxes; ++axis) {
        if (isKind(model.AxisSeries(axis))) model.SetAxisRange(axis, lo, hi);
    }
}

}  // namespace

CSportGraphWnd::CSportGraphWnd(int64_t distanceUnit, QWidget* parent)
    : CGraphWnd(distanceUnit, parent) {
    Model().SetShowInfoHeader(false);
}

void CSportGraphWnd::DrawContent() {
    GraphModel& model = Model();
    if (!model.IsDirty()) return;
    CWaitCursor wait;
    for (int axis = 0; axis < kGraphAxes; ++axis) {
        if (model.AxisSeries(axis) < 0) model.SetAxisSeries(axis, kSeriesNone);
    }
    model.BeginRebuild();
    model.Stats() = GraphTrackStats();
    if (model.Line()) {
        if (!FillSamples()) return;
        FillMarks();
    }
    model.ChooseAxisTicks();
    model.FormatTickLabels();
    model.LayoutSamples();
    // The markers at the track's ends: the last sample's x, as the whole range runs a little
    // beyond the track and a marker there would stand on no sample.
    const std::vector<GraphSample_S>& samples = model.Samples();
    model.SetMarker(0, 0);
    model.SetMarker(1, samples.empty()    ? model.XRange().Total()
                       : model.TimeMode() ? samples.back().time
                                          : samples.back().distance);
    OnMarkersChanged();
}

bool CSportGraphWnd::FillSamples() {
    GraphModel& model = Model();
    CSportTrack* activity = ActivityOfLine(model.Line());
    if (!activity) return false;
    int32_t count = 0;
    const TrackProfilePoint* profile = activity->GetProfile(count);
    // The samples' distances in the chart's own unit.
    std::vector<GraphSample_S>& samples = model.BeginRebuild();
    std::vector<int32_t> elements;
    CUnitFormatter units = GetUnitFormatter();
    units.m_nDistanceUnit = model.DistanceUnit();
    samples.reserve(count > 0 ? static_cast<size_t>(count) : 0);
    elements.reserve(samples.capacity());
    // The terrain under the track, fetched only when an axis shows it; the line's waypoints are
    // the profile's elements in the same order.
    size_t groundCount = 0;
    std::unique_ptr<double[]> ground;
    for (int axis = 0; axis < kGraphAxes; ++axis) {
        if (model.AxisSeries(axis) == kSeriesGroundElevation && !ground)
            ground = DtedGetLineElevations(model.Line(), &groundCount);
    }
    for (int32_t i = 0; profile && i < count; ++i) {
        const TrackProfilePoint& element = profile[i];
        if (!element.waypoint) continue;
        GraphSample_S sample;
        sample.time = element.elapsed / kTicksPerSecond;
        sample.distance = GraphTrunc(units.ConvertDistance(element.distance * 1000));
        sample.label = element.key;
        sample.waypoint = element.waypoint;
        if (ground && static_cast<size_t>(i) < groundCount) sample.groundElevation = ground[i];
        const double baro = wivWayPoint_GetSensor(element.waypoint, kSensorMBarAlti);
        if (baro > kBaroNoise || baro < -kBaroNoise) model.Stats().noBaroAltitude = false;
        samples.push_back(sample);
        elements.push_back(i);
    }
    for (size_t i = 0; i < samples.size(); ++i) {
        const TrackProfilePoint& element = profile[elements[i]];
        for (int axis = 0; axis < kGraphAxes; ++axis) {
            bool missing = false;
            samples[i].value[axis] =
                model.GetSeriesValue(model.AxisSeries(axis), static_cast<int>(i), element.ascent,
                                     element.grade, missing);
            samples[i].missing[axis] = missing ? 1 : 0;
        }
    }
    model.SetAxisRangesFromSamples();
    ShareRange(model, 30000, -30000, [](int series) {
        return series == kSeriesAltitude || series == kSeriesGroundElevation ||
               series == kSeriesBaroAltitude;
    });
    ShareRange(model, 100, -100,
               [](int series) { return series == kSeriesSpeed || series == kSeriesSensorSpeed; });
    return true;
}

void CSportGraphWnd::FillMarks() {
    GraphModel& model = Model();
    wivLine_C* line = model.Line();
    const std::vector<GraphSample_S>& samples = model.Samples();
    std::unordered_map<const wivWayPoint_C*, int> firstSample;
    for (size_t i = 0; i < samples.size(); ++i)
        firstSample.emplace(samples[i].waypoint, static_cast<int>(i));
    uint32_t high = 0, low = 0;
    const int64_t start = wivLine_GetStartTime(line, &high, &low) ? FileTime(high, low) : 0;
    wivObjList vps;
    wivLine_ListVPs(line, vps);
    for (auto* pos = vps.GetHeadPosition(); pos;) {
        auto* vp = static_cast<wivViewPoint_C*>(vps.GetNext(pos));
        wivPOI_C* poi = wivVP_GetPOI(vp);
        wivWayPoint_C* wp = wivVP_GetWayPoint(vp);
        double speed = 0;
        if (!poi || !wp || !wivWayPoint_GetLogData(wp, &high, &low, &speed)) continue;
        const auto found = firstSample.find(wp);
        // A placemark off the samples is no mark.
        if (found == firstSample.end()) continue;
        GraphPhotoMark_S mark;
        mark.poi = poi;
        mark.waypoint = wp;
        mark.photo = FindPhotoOfObject(poi);
        mark.time = (FileTime(high, low) - start) / kTicksPerSecond;
        mark.sampleIndex = found->second;
        mark.distance = samples[mark.sampleIndex].distance;
        for (int axis = 0; axis < kGraphAxes; ++axis) {
            bool missing = false;
            mark.value[axis] =
                model.GetSeriesValue(model.AxisSeries(axis), mark.sampleIndex, 0, 0, missing);
        }
        model.PhotoMarks().push_back(mark);
    }
}

void CSportGraphWnd::OnCursorSet(wivWayPoint_C* waypoint, int sampleIndex) {
    CSportTrack* activity = ActivityOfLine(Model().Line());
    CSportSample sample;
    if (activity) activity->GetSample(sample, sampleIndex);
    sample.pace = 0;
    sample.time = 0;
    CEventTrigger& bus = GetSportEventTrigger();
    bus.Fire(m_events.Get(), SportEvtCursorSample{&sample});
    const wivGeoPos pos = waypoint ? wivWayPoint_GetGeoPos(waypoint) : wivGeoPos();
    bus.Fire(m_events.Get(), SportEvtCursorPosition{pos.lat, pos.lon});
}

void CSportGraphWnd::OnMarkersChanged() {
    GetSportEventTrigger().Fire(m_events.Get(), SportEvtMarkersChanged{this});
}

void CSportGraphWnd::OnSelectActivity(const SportEvtSelectActivity& select) {
    SportLogLink_A* log = GetSportLogLink();
    wivLine_C* line = select.activity && log ? log->GetLine(select.activity) : nullptr;
    SetTrack(line, true);
    update();
}

void CSportGraphWnd::OnUnitChange(const SportEvtUnitChange& change) {
    SetDistanceUnit(change.distanceUnit);
    ResetXRange();
    update();
}

void FollowXAxisButtons(CSportGraphWnd& graph, QAbstractButton& distance, QAbstractButton& time,
                        bool distanceClicked) {
    const bool byDistance = distanceClicked ? distance.isChecked() : !time.isChecked();
    distance.setChecked(byDistance);
    time.setChecked(!byDistance);
    if (byDistance)
        graph.SetXAxisDistance();
    else
        graph.SetXAxisTime();
}
