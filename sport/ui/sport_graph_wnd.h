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

  protected:
    // Rebuilds the chart's data when it was marked for rebuilding.
    void DrawContent() override;
    void OnCursorSet(wivWayPoint_C* waypoint, int sampleIndex) override;
    void OnMarkersChanged() override;

  private:
    // The samples, axis ranges and photo marks of the activity of the line shown, into the
    // model's samples; false when the line has no activity: the chart stays empty.
    bool FillSamples(std::vector<GraphSample_S>& samples);
    void OnSelectActivity(const SportEvtSelectActivity& select);
    void OnUnitChange(const SportEvtUnitChange& change);

    CEventListener<&CSportGraphWnd::OnSelectActivity, &CSportGraphWnd::OnUnitChange> m_events{
        this, GetSportEventTrigger()};
};

class QAbstractButton;

// Follows a click on one of a pair of x-axis buttons (distance, time): the pair shows one choice,
// the clicked button's when it is checked and the other's when not, and the graph takes it.
void FollowXAxisButtons(CSportGraphWnd& graph, QAbstractButton& distance, QAbstractButton& time,
                        bool distanceClicked);
