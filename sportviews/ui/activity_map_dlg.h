// CActivityMapDlg: the upper pane of the activity page's "Graph" tab: the selected activity on a
// web map that shows the graph's markers and the ends of the activity's laps (of its splits
// where its device gave no laps) and offers no globe view, with the figures between the graph's
// markers beside it. The map follows the graph's cursor by itself; this pane hands it the
// selected activity only while its tab is shown, otherwise once it is shown, and the laps' ends
// with each page the map shows and when the units or the language change.
#pragma once

#include <QWidget>

#include "app/sport_events.h"
#include "store/projects/event_trigger.h"

class CGoogleMapHtmlCtrl;
class CMarkersInfoWeb;
class CSportTrack;
class CTabPageWnds;

class CActivityMapDlg : public QWidget {
    Q_OBJECT

  public:
    explicit CActivityMapDlg(QWidget* parent = nullptr);
    ~CActivityMapDlg() override;

    void SetPageContainer(CTabPageWnds* container, int tabIndex);
    // Makes the activity (null: none) current and shows it when the tab is shown or force is
    // set.
    void SetTrack(CSportTrack* activity, bool force);
    bool IsTabActive() const;

    CGoogleMapHtmlCtrl* MapCtrl() const { return m_map; }
    CMarkersInfoWeb* MarkersPage() const { return m_markers; }
    CSportTrack* CurrentActivity() const { return m_activity; }
    bool RefreshPending() const { return m_refreshPending; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void OnSelectActivity(const SportEvtSelectActivity& select);
    void OnUnitChange(const SportEvtUnitChange&) { ShowLapEnds(); }
    void OnLanguageChange(const SportEvtLanguageChange&) { ShowLapEnds(); }
    // The current activity's laps' ends to the page on display (or the one loading).
    void ShowLapEnds();

    CTabPageWnds* m_mapContainer;
    CGoogleMapHtmlCtrl* m_map;
    CTabPageWnds* m_markersContainer;
    CMarkersInfoWeb* m_markers;
    CTabPageWnds* m_pageContainer = nullptr;
    int m_ownTab = -1;
    bool m_refreshPending = true;
    CSportTrack* m_activity = nullptr;
    CEventListener<&CActivityMapDlg::OnSelectActivity, &CActivityMapDlg::OnUnitChange,
                   &CActivityMapDlg::OnLanguageChange>
        m_events{this, GetSportEventTrigger()};
};
