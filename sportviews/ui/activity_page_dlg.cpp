/*
 * Builds the activity page in two steps: a calendar over a tree in its own column, and later three
 * tabs in a pane handed in from outside. The constructor makes the column alone, so the tab and
 * page pointers stay null until CreateTabPages has run. The indexes 0, 1 and 2 tie the tabs
 * together: the order of the addTab calls, the index given to AddTabWnd and SetPageContainer, and
 * the titles set in ReloadTexts have to agree.
 */
#include "sportviews/ui/activity_page_dlg.h"

#include <QLayout>
#include <QPainter>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "app/ui/tab_page_wnds.h"
#include "sportviews/ui/activity_calendar.h"
#include "sportviews/ui/activity_graph_dlg.h"
#include "sportviews/ui/activity_map_dlg.h"
#include "sportviews/ui/activity_power_dlg.h"
#include "sportviews/ui/activity_summary_dlg.h"
#include "sportviews/ui/activity_tree_ctrl.h"
#include "webmap/ui/google_map_html_ctrl.h"

namespace {

// A container of one page whose tab strip is hidden.
CTabPageWnds* SinglePageContainer(QWidget* parent, QWidget* page, const QString& text) {
    CTabPageWnds* container = CTabPageWnds::WithoutStrip(parent);
    container->addTab(page, text);
    return container;
}

}  // namespace

FramePaneFactory CActivityPageDlg::Factory() {
    return
        [](CTabPageWnds*, QWidget* parent) -> FramePane_A* { return new CActivityPageDlg(parent); };
}

CActivityPageDlg::CActivityPageDlg(QWidget* parent)
    : QWidget(parent),
      m_calendar(new CActivityCalendar(this)),
      m_tree(new CActivityTreeCtrl(this)) {
    setObjectName(QStringLiteral("dlg%1").arg(kDlgActivityPage));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(4);
    // The calendar keeps its height and follows the page's width; the tree takes the rest.
    m_calendar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(m_calendar);
    layout->addWidget(m_tree, 1);
    // Qt emits activated for Enter as well as for a double click, so the keyboard can pick a day
    // too.
    connect(m_calendar, &QCalendarWidget::clicked, this, &CActivityPageDlg::OnDatePicked);
    connect(m_calendar, &QCalendarWidget::activated, this, &CActivityPageDlg::OnDatePicked);
}

CActivityPageDlg::~CActivityPageDlg() = default;

void CActivityPageDlg::OnDatePicked(const QDate& date) {
    m_tree->SelectDate(date);
}

void CActivityPageDlg::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Qt::white);
}

void CActivityPageDlg::CreateTabPages(QWidget* pane) {
    // A second call finds m_tabs set and changes nothing; a null pane leaves the tabs unbuilt for
    // a later call.
    if (m_tabs || !pane) return;
    m_tabs = new CTabPageWnds(pane);
    m_tabs->setObjectName(QStringLiteral("activityTabs"));
    m_tabs->setTabPosition(QTabWidget::North);
    if (pane->layout()) pane->layout()->addWidget(m_tabs);

    m_summaryPage = new CActivitySummaryDlg(m_tabs);
    m_tabs->addTab(m_summaryPage, QString());
    m_tabs->AddTabWnd(0, m_summaryPage);
    m_summaryPage->SetPageContainer(m_tabs, 0);

    // The splitter is the widget of tab 1, so both panes inside it are given m_tabs and index 1.
    // Their own containers hold one page each and could not tell whether the Graph tab is in
    // front.
    m_graphSplitter = new QSplitter(Qt::Vertical, m_tabs);
    m_graphSplitter->setChildrenCollapsible(false);
    m_tabs->addTab(m_graphSplitter, QString());
    // Never shown: both containers hide their tab strips.
    m_mapPage = new CActivityMapDlg;
    m_mapPage->MapCtrl()->m_nMapType = 3;
    m_mapPage->SetPageContainer(m_tabs, 1);
    m_mapContainer = SinglePageContainer(m_graphSplitter, m_mapPage, QStringLiteral("Google Map"));
    m_graphSplitter->addWidget(m_mapContainer);
    m_tabs->AddTabWnd(1, m_mapPage);
    m_graphPage = new CActivityGraphDlg;
    m_graphPage->SetPageContainer(m_tabs, 1);
    m_graphContainer =
        SinglePageContainer(m_graphSplitter, m_graphPage, QStringLiteral("Graph View"));
    m_graphSplitter->addWidget(m_graphContainer);
    m_tabs->AddTabWnd(1, m_graphPage);
    m_mapContainer->setMinimumHeight(10);
    m_graphContainer->setMinimumHeight(10);
    // QSplitter takes these as weights: at 1300 pixels the map gets about 700 and the graph about
    // 600.
    m_graphSplitter->setSizes({350, 300});
    m_powerPage = new CActivityPowerDlg(m_tabs);
    m_tabs->addTab(m_powerPage, QString());
    m_tabs->AddTabWnd(2, m_powerPage);
    ReloadTexts();
}

void CActivityPageDlg::ReloadTexts() {
    m_tree->ReloadTexts();
    // The language can change before the tabs exist; then the tree alone is updated.
    if (!m_tabs) return;
    m_tabs->setTabText(0, LocalizedText(kStrSummaryTab));
    m_tabs->setTabText(1, LocalizedText(kStrGraphTab));
    m_tabs->setTabText(2, LocalizedText(kStrPowerTab));
}
