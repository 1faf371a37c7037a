// CPlannerGraphWnd: the planner's route profile, the terrain elevation along the route the user
// selected over the distance from its start, with the route's name and length as caption. It
// plots a road-following route's along-road line, else the route line itself, and follows the
// program bus: a line selected shows its route (a line of no route shows nothing), an object
// selected, another active plan or a removed line show nothing, any store change rebuilds the
// samples, a unit change switches the distance unit. A sample chosen as the cursor is
// announced as the waypoint and its place.
#pragma once

#include <QString>

#include "areamap/ui/graph_wnd.h"
#include "planner/planner_events.h"
#include "store/projects/program_events.h"

class CPlanRoute;

class CPlannerGraphWnd : public CGraphWnd {
    Q_OBJECT

  public:
    // distanceUnit: the DistanceUnit option (0 km, 1 miles, 2 nautical miles).
    explicit CPlannerGraphWnd(int64_t distanceUnit, QWidget* parent = nullptr);

    // The route shown, or null.
    CPlanRoute* GetRoute() const { return m_route; }
    // The caption: "<route name> (<length> <unit>)", empty without a route or a line.
    QString TitleText() const;
    // Where the caption goes at the top of the chart's area: between the axis titles in the top
    // corners, with as much room on either side so that it stays centred; a caption wider than
    // the box is cut short with an ellipsis. Empty when there is no room.
    QRect TitleBox(const QRect& area) const;
    int32_t ListenerKey() const { return m_events.Get(); }

  protected:
    void DrawTitle(QPainter& painter, const QRect& area) override;
    // Rebuilds the samples when they are out of date: one a waypoint of the line, at its
    // distance from the first in the display unit, with the terrain elevation under it.
    void DrawContent() override;
    void OnCursorSet(wivWayPoint_C* waypoint, int sampleIndex) override;

  private:
    void ShowLine(wivLine_C* line);
    void OnObjectSelect(const EvtObjectSelect&);
    void OnActivePlanChange(const EvtActivePlanChange&);
    void OnTrackSelect(const EvtTrackSelect& select);
    void OnDBModified(const EvtDBModified& change);
    void OnUnitChange(const EvtUnitChange& change);

    CPlanRoute* m_route = nullptr;
    CEventListener<&CPlannerGraphWnd::OnObjectSelect, &CPlannerGraphWnd::OnActivePlanChange,
                   &CPlannerGraphWnd::OnTrackSelect, &CPlannerGraphWnd::OnDBModified,
                   &CPlannerGraphWnd::OnUnitChange>
        m_events{this};
};
