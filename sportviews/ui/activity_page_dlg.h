// CActivityPageDlg: the left column of the Analysis view, a month calendar above the tree of the
// active user's activities, and the right-hand tabs "Summary", "Graph" and "Power" that it builds
// into the pane the main window gives it (the Graph tab splits a map above a graph). The parts keep
// in step over the sport bus: the tree announces the selected activity and the others follow it; a
// day picked in the calendar selects that day's first activity in the tree.
#pragma once

#include <QDate>
#include <QWidget>

#include "app/sport_events.h"
#include "app/ui/frame_panes.h"

class CActivityCalendar;
class CActivityGraphDlg;
class CActivityMapDlg;
class CActivityPowerDlg;
class CActivitySummaryDlg;
class CActivityTreeCtrl;
class CTabPageWnds;
class QSplitter;

class CActivityPageDlg : public QWidget, public FramePane_A {
    Q_OBJECT

  public:
    // The main window's factory of the page.
    static FramePaneFactory Factory();

    explicit CActivityPageDlg(QWidget* parent = nullptr);
    ~CActivityPageDlg() override;

    QWidget* Widget() override { return this; }
    // The tabs "Summary", "Graph" and "Power" in the pane (its layout holds them).
    void CreateTabPages(QWidget* pane) override;
    // The tab texts in the UI language.
    void ReloadTexts() override;

    // A day picked in the calendar: its first activity is selected in the tree.
    void OnDatePicked(const QDate& date);

    CActivityCalendar* Calendar() const { return m_calendar; }
    CActivityTreeCtrl* Tree() const { return m_tree; }
    // Null until CreateTabPages.
    CTabPageWnds* TabContainer() const { return m_tabs; }
    // The pages of the tabs: the summary's (tab 0), and the map and the graph of tab 1.
    CActivitySummaryDlg* SummaryPage() const { return m_summaryPage; }
    CActivityMapDlg* MapPage() const { return m_mapPage; }
    CActivityGraphDlg* GraphPage() const { return m_graphPage; }
    CActivityPowerDlg* PowerPage() const { return m_powerPage; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void OnLanguageChange(const SportEvtLanguageChange&) { ReloadTexts(); }

    CActivityCalendar* m_calendar;
    CActivityTreeCtrl* m_tree;
    CTabPageWnds* m_tabs = nullptr;
    CActivitySummaryDlg* m_summaryPage = nullptr;
    QSplitter* m_graphSplitter = nullptr;
    CTabPageWnds* m_mapContainer = nullptr;
    CActivityMapDlg* m_mapPage = nullptr;
    CTabPageWnds* m_graphContainer = nullptr;
    CActivityGraphDlg* m_graphPage = nullptr;
    CActivityPowerDlg* m_powerPage = nullptr;
    CEventListener<&CActivityPageDlg::OnLanguageChange> m_events{this, GetSportEventTrigger()};
};
