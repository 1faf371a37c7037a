// CActivitySummaryDlg: the page of the activity page's "Summary" tab. The selected activity in
// three views: the summary pages (CActSummaryPropWnd) on the left; on the right a small map of
// the activity above a small graph whose curves follow the summary page shown, with a choice of
// distance or time along its x axis. It follows the activity announced on the sport bus and
// refreshes only while its tab is shown; otherwise it refreshes at its next painting.
#pragma once

#include <QWidget>
#include <cstdint>

#include "app/sport_events.h"
#include "sportviews/ui/act_summary_prop_wnd.h"
#include "store/projects/event_trigger.h"

class CGoogleMapHtmlCtrl;
class CSportGraphWnd;
class CTabPageWnds;
class CXWRadioButton;
struct wivLine_C;

class CActivitySummaryDlg : public QWidget, public ActSummaryHost_A {
    Q_OBJECT

  public:
    explicit CActivitySummaryDlg(QWidget* parent = nullptr);
    ~CActivitySummaryDlg() override;

    // The page's tab container and this page's index in it; until set the page is always shown.
    void SetPageContainer(CTabPageWnds* container, int tabIndex);

    // Makes the activity (null: none) current and, when the tab is shown or force is set, shows
    // it: on the map too when mapReload is set.
    void ShowActivity(CSportTrack* activity, bool force, bool mapReload);
    void SelectSummaryTab(int32_t tab) override;
    bool IsTabActive() const;
    void ReloadTexts();
    // The radio buttons from the graph's axis.
    void SyncAxisRadios();
    // Whether a waypoint of the line has a barometric altitude above 0.
    static bool HasBarometricAltitude(wivLine_C* line);

    CActSummaryPropWnd* SummaryWnd() const { return m_summaryWnd; }
    CGoogleMapHtmlCtrl* MapCtrl() const { return m_map; }
    CSportGraphWnd* GraphWnd() const { return m_graph; }
    CXWRadioButton* DistanceRadio() const { return m_distanceRadio; }
    CXWRadioButton* TimeRadio() const { return m_timeRadio; }
    CSportTrack* CurrentActivity() const { return m_activity; }
    bool RefreshPending() const { return m_refreshPending; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void OnXAxisDistance();
    void OnXAxisTime();
    void OnActivityChange(const SportEvtActivityChange& change);
    void OnSelectActivity(const SportEvtSelectActivity& select);
    void OnLanguageChange(const SportEvtLanguageChange&) { ReloadTexts(); }

    CTabPageWnds* m_summaryContainer;
    CActSummaryPropWnd* m_summaryWnd;
    CTabPageWnds* m_mapContainer;
    CGoogleMapHtmlCtrl* m_map;
    CSportGraphWnd* m_graph;
    CXWRadioButton* m_distanceRadio;
    CXWRadioButton* m_timeRadio;
    CTabPageWnds* m_pageContainer = nullptr;
    int m_ownTab = -1;
    bool m_refreshPending = true;
    CSportTrack* m_activity = nullptr;
    int32_t m_summaryTab = 0;
    CEventListener<&CActivitySummaryDlg::OnActivityChange, &CActivitySummaryDlg::OnSelectActivity,
                   &CActivitySummaryDlg::OnLanguageChange>
        m_events{this, GetSportEventTrigger()};
};
