// CSportGraphWnd: the profile chart of one activity. Its samples come from the activity's cached
// sample array (CSportTrack::GetProfile), its marks from the placemarks on the activity's track
// line. It follows the sport bus (the selected activity, the distance unit) and tells it where
// the user put the cursor (the sample, then the point) and that the markers moved; a rebuild
// puts the markers at both ends of the track and tells that too.
#pragma once

#include "app/sport_events.h"
#include "areamap/ui/graph_wnd.h"
#include "store/projects/event_trigger.h"

class CSportGraphWnd : public CGraphWnd {
    Q_OBJECT

  public:
    // distanceUnit: 0 km, 1 miles, 2 nautical miles.
    explicit CSportGraphWnd(int64_t distanceUnit, QWidget* parent = nullptr);

    // The key this chart fires under on the sport bus.
    int32_t ListenerKey() const { return m_events.Get(); }

    // Selects the stretch [start, end) (file times) of the activity shown: the markers go to its
    // ends and the window shows it with a margin, now or at the next rebuild. The markers stay
    // there through rebuilds (another x axis, other series) until the user moves them or
    // another line is shown.
    void SelectTimeRange(uint64_t start, uint64_t end);

  protected:
    // Rebuilds the chart's data when it was marked for rebuilding.
    void DrawContent() override;
    void OnCursorSet(wivWayPoint_C* waypoint, int sampleIndex) override;
    // The user moved the markers.
    void OnMarkersChanged() override;

  private:
    // The samples, axis ranges, photo marks and the boundaries of the laps (or splits) of the
    // activity of the line shown, into the model's samples; false when the line has no
    // activity: the chart stays empty.
    bool FillSamples(std::vector<GraphSample_S>& samples);
    // The markers (and the window when asked) on the selected stretch; false when none is
    // selected on the line shown.
    bool PlaceSelection();
    void AnnounceMarkers();
    void OnSelectActivity(const SportEvtSelectActivity& select);
    void OnUnitChange(const SportEvtUnitChange& change);

    // The stretch selected on a line, and whether the window is still to be put on it.
    struct Selection {
        const wivLine_C* line = nullptr;
        uint64_t start = 0;
        uint64_t end = 0;
        bool showWindow = false;
    };
    Selection m_selection;
    CEventListener<&CSportGraphWnd::OnSelectActivity, &CSportGraphWnd::OnUnitChange> m_events{
        this, GetSportEventTrigger()};
};
