// CGraphDlg: the planner's graph pane, the route profile (CPlannerGraphWnd) with its two zoom
// buttons above it and its scroll bar below. It sets its texts again when another pane or the
// Options dialog announces a new language.
//
// A main window makes one for its life and puts it, untitled, into the lower tab container (the
// tracker's CTabPageWnds, app/ui/tab_page_wnds.h) as the page "Elevation":
//
//     m_graphDlg = new CGraphDlg(lowerTabs);
//     lowerTabs->addTab(m_graphDlg, CGraphDlg::PageTitle());
//
// The chart starts with the DistanceUnit option and shows nothing until a line is selected.
#pragma once

#include <QWidget>

#include "planner/ui/planner_ids.h"
#include "store/projects/program_events.h"

class CPlannerGraphWnd;
class QPushButton;
class QScrollBar;

class CGraphDlg : public QWidget {
    Q_OBJECT

  public:
    // Control ids (the children's object names).
    static constexpr int kChartId = plannerid::kCtlGraphChart;
    static constexpr int kScrollBarId = plannerid::kCtlGraphScrollBar;
    static constexpr int kZoomInId = plannerid::kCtlGraphZoomIn;
    static constexpr int kZoomOutId = plannerid::kCtlGraphZoomOut;

    explicit CGraphDlg(QWidget* parent = nullptr);

    // The title of the pane's tab.
    static QString PageTitle();
    CPlannerGraphWnd* Chart() const { return m_chart; }

  private:
    // The buttons' texts and the chart's elevation captions in the UI language.
    void SetTexts();
    void OnLanguageChange(const EvtLanguageChange&);

    CPlannerGraphWnd* m_chart;
    QScrollBar* m_scrollBar;
    QPushButton* m_zoomIn;
    QPushButton* m_zoomOut;
    CEventListener<&CGraphDlg::OnLanguageChange> m_events{this};
};
