#include "sport/ui/sport_graph_wnd.h"

#include <QAbstractButton>

#include "app/main_wnd_link.h"
#include "app/sport_log_link.h"
#include "areamap/graph_model.h"
#include "areamap/graph_track_samples.h"
#include "sport/sport_track.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"

namespace {

CSportTrack* ActivityOfLine(const wivLine_C* line) {
    SportLogLink_A* log = GetSportLogLink();
    return line && log ? log->GetSportTrackOfLine(line) : nullptr;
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
    std::vector<GraphSample_S>& samples = model.BeginRebuild();
    model.Stats() = GraphTrackStats();
    if (model.Line() && !FillSamples(samples)) return;
    model.ChooseAxisTicks();
    model.FormatTickLabels();
    model.LayoutSamples();
    // The markers at the track's ends: the last sample's x, as the whole range runs a little
    // beyond the track and a marker there would stand on no sample.
    model.SetMarker(0, 0);
    model.SetMarker(1, samples.empty()    ? model.XRange().Total()
                       : model.TimeMode() ? samples.back().time
                                          : samples.back().distance);
    OnMarkersChanged();
}

bool CSportGraphWnd::FillSamples(std::vector<GraphSample_S>& samples) {
    GraphModel& model = Model();
    wivLine_C* line = model.Line();
    CSportTrack* activity = ActivityOfLine(line);
    if (!activity) return false;
    int32_t count = 0;
    const TrackProfilePoint* profile = activity->GetProfile(count);
    // The samples' distances in the chart's own unit, the terrain under the track only when an
    // axis shows it.
    GraphSampleRules rules;
    rules.distanceUnit = static_cast<int>(model.DistanceUnit());
    for (int axis = 0; axis < kGraphAxes; ++axis)
        rules.ground = rules.ground || model.AxisSeries(axis) == kSeriesGroundElevation;
    wivObjList vps;
    wivLine_ListVPs(line, vps);
    GraphTrackWalk walk;
    walk.places = GraphPhotoPlaces(vps);
    GraphSamplesOfProfile(model, samples, profile, count > 0 ? static_cast<size_t>(count) : 0,
                          rules, &walk);
    model.Stats().noBaroAltitude = !walk.figures.barometric;
    model.SetAxisRangesFromSamples();
    ShareGraphAxisRange(model, GraphAxisKind::kHeight);
    ShareGraphAxisRange(model, GraphAxisKind::kSpeed);
    // Marks only on samples, their times from the line's start.
    uint32_t high = 0, low = 0;
    const int64_t start = wivLine_GetStartTime(line, &high, &low)
                              ? static_cast<int64_t>((uint64_t{high} << 32) | low)
                              : 0;
    AddGraphPhotoMarks(model, vps, start, walk.places, nullptr);
    return true;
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
