// CSorvelGraphWnd: the tracker's profile chart of one line of the open project, in the speed and
// altitude pane. It builds its samples, header figures and photo marks at the first paint after
// a change (photo_graph_rebuild.h), follows the program bus (project, log, photo and unit
// changes, a line chosen elsewhere, removed lines) and announces the point a click chose.
#pragma once

#include "app/photo_events.h"
#include "app/view_events.h"
#include "areamap/ui/graph_wnd.h"
#include "store/projects/program_events.h"

class CSorvelGraphWnd : public CGraphWnd {
    Q_OBJECT

  public:
    explicit CSorvelGraphWnd(int64_t distanceUnit, QWidget* parent = nullptr);

    // The track combo's entry was chosen: tells the other panes (not this chart) and shows it.
    void SelectTrackFromCombo();
    // The key this chart fires under.
    int32_t ListenerKey() const { return m_events.Get(); }

  protected:
    void DrawContent() override;
    void OnCursorSet(wivWayPoint_C* waypoint, int sampleIndex) override;

  private:
    void OnProjectChange(const EvtProjectChange&);
    void OnProjectClose(const EvtProjectClose&);
    void OnLogChange(const EvtLogChange&);
    void OnPhotoChange(const EvtPhotoChange&);
    void OnTrackSelect(const EvtTrackSelect& select);
    void OnDBModified(const EvtDBModified& change);
    void OnUnitChange(const EvtUnitChange& change);
    void OnTrackColouringChange(const EvtTrackColouringChange& change);
    void ShowFirstLine();

    CEventListener<&CSorvelGraphWnd::OnProjectChange, &CSorvelGraphWnd::OnProjectClose,
                   &CSorvelGraphWnd::OnLogChange, &CSorvelGraphWnd::OnPhotoChange,
                   &CSorvelGraphWnd::OnTrackSelect, &CSorvelGraphWnd::OnDBModified,
                   &CSorvelGraphWnd::OnUnitChange, &CSorvelGraphWnd::OnTrackColouringChange>
        m_events{this};
};

// The open project's first line (all levels, any place); null without a project or a line.
wivLine_C* FirstProjectLine();
