/*
 * Draws the graph of a track line from the profile of its activity in the sport log, and exchanges
 * selection, markers and cursor with other views through the sport event trigger. DrawContent
 * rebuilds a dirty model: FillSamples supplies samples, ranges, marks and lap boundaries, then
 * ticks and layout follow, and the markers come last. A time range asked for by SelectTimeRange is
 * kept in m_selection, so PlaceSelection can apply it at once or after a rebuild, until
 * OnMarkersChanged drops it.
 */
#include "sport/ui/sport_graph_wnd.h"

#include <algorithm>
#include <cmath>

#include "app/main_wnd_link.h"
#include "app/sport_log_link.h"
#include "areamap/graph_model.h"
#include "areamap/graph_track_samples.h"
#include "sport/activity/activity_stretches.h"
#include "sport/log/sport_track.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/values/unit_formatter.h"

namespace {

// Callers must expect null, since there may be no line or no sport log to ask.
CSportTrack* ActivityOfLine(const wivLine_C* line) {
    SportLogLink_A* log = GetSportLogLink();
    return line && log ? log->GetSportTrackOfLine(line) : nullptr;
}

// The chart's distance unit.
CUnitFormatter UnitsOf(const GraphModel& model) {
    // The unit is set on a local copy, which leaves the program's own formatter as it was.
    CUnitFormatter units = GetUnitFormatter();
    units.m_nDistanceUnit = static_cast<int>(model.DistanceUnit());
    return units;
}

// A place along the profile at a sample's time and distance.
GraphBoundary BoundaryAt(const SportProfilePlace& place, const CUnitFormatter& units, int label) {
    // The place is in kilometres and is converted from metres, so 1.5 km goes in as 1500.
    return {place.elapsed / kTicksPerSecond, GraphTrunc(units.ConvertDistance(place.km * 1000)),
            label};
}

// The activity's W' balance on the axes that show it, tenths of kJ: a sample a profile element
// with a waypoint, the profile's elements those of the track's points.
void FillWPrimeBalance(const GraphModel& model, std::vector<GraphSample_S>& samples,
                       CSportTrack& activity, const TrackProfilePoint* profile, size_t count) {
    // The balance is computed only if at least one axis shows it.
    bool shown = false;
    for (int axis = 0; axis < kGraphAxes; ++axis)
        shown = shown || model.AxisSeries(axis) == kSeriesWPrimeBalance;
    if (!shown) return;
    const std::vector<double> balance = activity.GetWPrimeBalanceOfPoints();
    size_t sample = 0;
    for (size_t i = 0; i < count && sample < samples.size(); ++i) {
        // Samples advance only on elements with a waypoint, while the balance is indexed by
        // element. With waypoints on elements 0 and 2 but not 1, samples 0 and 1 take balance[0]
        // and balance[2].
        if (!profile[i].waypoint) continue;
        GraphSample_S& s = samples[sample++];
        // A balance shorter than the profile yields NaN, which marks the sample as missing instead
        // of as a real zero.
        const double joules = i < balance.size() ? balance[i] : std::nan("");
        for (int axis = 0; axis < kGraphAxes; ++axis) {
            if (model.AxisSeries(axis) != kSeriesWPrimeBalance) continue;
            s.missing[axis] = std::isnan(joules);
            // Dividing joules by 100 gives tenths of a kJ: 12,340 J becomes 123.4, stored as 123.
            s.value[axis] = s.missing[axis] ? 0 : GraphTrunc(std::round(joules / 100));
        }
    }
}

// A boundary at the start of each lap (or split) of the activity, numbered, and one at the end
// of the last.
void AddStretchBoundaries(GraphModel& model, CSportTrack& activity,
                          const TrackProfilePoint* profile, size_t count) {
    const CUnitFormatter units = UnitsOf(model);
    const std::vector<SportStretch> stretches = SportStretchesOf(activity, units.DistanceToKm(1));
    std::vector<std::pair<uint64_t, int>> times;
    for (size_t i = 0; i < stretches.size(); ++i) {
        // A stretch without a start time gets no boundary but still uses up its number: if the
        // second of three lacks one, the labels are 1 and 3.
        if (stretches[i].start != 0) times.push_back({stretches[i].start, static_cast<int>(i + 1)});
    }
    // The closing boundary carries label 0, as it starts no stretch.
    if (!stretches.empty() && stretches.back().end > stretches.back().start)
        times.push_back({stretches.back().end, 0});
    // The stable sort keeps boundaries of equal time in the order they were added, so a numbered
    // start stays ahead of the closing 0.
    std::stable_sort(times.begin(), times.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<uint64_t> at;
    for (const auto& time : times) at.push_back(time.first);
    const std::vector<SportProfilePlace> places = SportPlacesAt(profile, count, at);
    // Places are matched to labels by index, so the times must keep their order after the sort.
    for (size_t i = 0; i < places.size(); ++i)
        model.Boundaries().push_back(BoundaryAt(places[i], units, times[i].second));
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
    // A line without an activity ends the rebuild here, before ticks, layout and markers; with no
    // line at all the steps below still run, on empty samples.
    if (model.Line() && !FillSamples(samples)) return;
    model.ChooseAxisTicks();
    model.FormatTickLabels();
    model.LayoutSamples();
    if (!PlaceSelection()) {
        // The markers at the track's ends: the last sample's x, as the whole range runs a little
        // beyond the track and a marker there would stand on no sample.
        model.SetMarker(0, 0);
        model.SetMarker(1, samples.empty()    ? model.XRange().Total()
                           : model.TimeMode() ? samples.back().time
                                              : samples.back().distance);
    }
    AnnounceMarkers();
}

void CSportGraphWnd::SelectTimeRange(uint64_t start, uint64_t end) {
    // The line is stored with the times so that the range is never applied to a different track.
    // The last flag asks for the view to move to the range once.
    m_selection = {Model().Line(), start, end, true};
    // A chart still to be rebuilt places it then.
    if (Model().IsDirty() || Model().Samples().empty()) return;
    if (PlaceSelection()) AnnounceMarkers();
    update();
}

// Returns false, leaving the markers alone, when the selection belongs to another line, the
// activity has no profile, or the range is empty or reversed. Callers then choose their own
// fallback.
bool CSportGraphWnd::PlaceSelection() {
    GraphModel& model = Model();
    CSportTrack* activity =
        m_selection.line == model.Line() ? ActivityOfLine(model.Line()) : nullptr;
    int32_t count = 0;
    const TrackProfilePoint* profile = activity ? activity->GetProfile(count) : nullptr;
    if (!profile || count <= 0 || m_selection.end <= m_selection.start) return false;
    const CUnitFormatter units = UnitsOf(model);
    const std::vector<SportProfilePlace> places =
        SportPlacesAt(profile, static_cast<size_t>(count), {m_selection.start, m_selection.end});
    const int64_t from = model.BoundaryX(BoundaryAt(places[0], units, 0));
    const int64_t to = model.BoundaryX(BoundaryAt(places[1], units, 0));
    model.SetMarker(0, from);
    model.SetMarker(1, to);
    // Clearing the flag makes the zoom happen once; later rebuilds put the markers back without
    // moving the view again.
    if (m_selection.showWindow) {
        m_selection.showWindow = false;
        // The margin is a twentieth of the range on either side: 100 to 500 gives 20, so 80 to 520
        // is shown. The minimum of 1 keeps the window from collapsing when both ends fall on the
        // same x.
        const int64_t margin = std::max<int64_t>(1, (to - from) / 20);
        ShowXWindow(from - margin, to + margin);
    }
    return true;
}

void CSportGraphWnd::AnnounceMarkers() {
    GetSportEventTrigger().Fire(m_events.Get(), SportEvtMarkersChanged{this});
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
    // The photo places go into the walk before sampling, and the walk's figures are read after it.
    walk.places = GraphPhotoPlaces(vps);
    // A negative count is clamped first, because cast to size_t it would become a huge length.
    GraphSamplesOfProfile(model, samples, profile, count > 0 ? static_cast<size_t>(count) : 0,
                          rules, &walk);
    model.Stats().noBaroAltitude = !walk.figures.barometric;
    // This must come before the ranges are taken from the samples, or the balance values would not
    // count towards them.
    FillWPrimeBalance(model, samples, *activity, profile,
                      count > 0 ? static_cast<size_t>(count) : 0);
    model.SetAxisRangesFromSamples();
    ShareGraphAxisRange(model, GraphAxisKind::kHeight);
    ShareGraphAxisRange(model, GraphAxisKind::kSpeed);
    // Marks only on samples, their times from the line's start.
    uint32_t high = 0, low = 0;
    // The two halves form one 64-bit time, high part first: high 1 and low 5 give 4,294,967,301. A
    // line without a start time uses 0.
    const int64_t start = wivLine_GetStartTime(line, &high, &low)
                              ? static_cast<int64_t>((uint64_t{high} << 32) | low)
                              : 0;
    AddGraphPhotoMarks(model, vps, start, walk.places, nullptr);
    AddStretchBoundaries(model, *activity, profile, count > 0 ? static_cast<size_t>(count) : 0);
    return true;
}

void CSportGraphWnd::OnCursorSet(wivWayPoint_C* waypoint, int sampleIndex) {
    CSportTrack* activity = ActivityOfLine(Model().Line());
    CSportSample sample;
    // Without an activity the event still goes out, with a sample no profile has filled.
    if (activity) activity->GetSample(sample, sampleIndex);
    sample.pace = 0;
    sample.time = 0;
    CEventTrigger& bus = GetSportEventTrigger();
    // The event points to a local sample, which is gone once this method returns, so a receiver
    // must copy what it wants to keep.
    bus.Fire(m_events.Get(), SportEvtCursorSample{&sample});
    const wivGeoPos pos = waypoint ? wivWayPoint_GetGeoPos(waypoint) : wivGeoPos();
    bus.Fire(m_events.Get(), SportEvtCursorPosition{pos.lat, pos.lon});
}

void CSportGraphWnd::OnMarkersChanged() {
    // Forgetting the range keeps a later rebuild from bringing it back; that rebuild sets the
    // markers to the track's ends instead.
    m_selection = Selection();
    AnnounceMarkers();
}

void CSportGraphWnd::OnSelectActivity(const SportEvtSelectActivity& select) {
    SportLogLink_A* log = GetSportLogLink();
    // No activity, or no sport log, gives a null line, which clears the track from the chart.
    wivLine_C* line = select.activity && log ? log->GetLine(select.activity) : nullptr;
    SetTrack(line, true);
    update();
}

void CSportGraphWnd::OnUnitChange(const SportEvtUnitChange& change) {
    SetDistanceUnit(change.distanceUnit);
    // A distance window left from the old unit would cover a different part of the track, as 5 to
    // 10 means other places in miles than in kilometres.
    ResetXRange();
    update();
}
