/*
 * Shows one activity as a summary beside a map and a graph, all driven by ShowActivity.
 * Selections, changes, clicks on the axis radios and a new summary tab all lead there. While
 * another tab is in front, it only remembers the activity and sets m_refreshPending, and the next
 * paintEvent does the work. The graph's model holds the state of the x axis; the two radio buttons
 * merely mirror it through SyncAxisRadios.
 */
#include "sportviews/ui/activity_summary_dlg.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/options_store.h"
#include "app/resource_ids.h"
#include "app/sport_log_link.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/tab_page_wnds.h"
#include "areamap/graph_series.h"
#include "sport/ui/sport_graph_wnd.h"
#include "sportviews/ui/xw_radio_button.h"
#include "store/objects/line.h"
#include "store/projects/track_line.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "webmap/ui/google_map_html_ctrl.h"

namespace {

// The right-hand column's width: the map above the graph.
constexpr int kSideWidth = 325;

}  // namespace

CActivitySummaryDlg::CActivitySummaryDlg(QWidget* parent)
    : QWidget(parent),
      m_summaryContainer(CTabPageWnds::WithoutStrip(this)),
      m_summaryWnd(new CActSummaryPropWnd(this, this)),
      m_mapContainer(CTabPageWnds::WithoutStrip(this)),
      m_map(new CGoogleMapHtmlCtrl),
      m_graph(new CSportGraphWnd(Opt_GetDistanceUnit(), this)),
      m_distanceRadio(new CXWRadioButton(this)),
      m_timeRadio(new CXWRadioButton(this)) {
    setObjectName(QStringLiteral("dlg%1").arg(kDlgActivitySummary));
    Named(m_summaryContainer, kCtlSummaryPages);
    Named(m_summaryWnd, kCtlSummaryPropWnd);
    m_summaryContainer->addTab(m_summaryWnd, QStringLiteral("Prop Wnd"));
    Named(m_mapContainer, kCtlSummaryMapPages);
    m_map->Create(m_mapContainer);
    m_mapContainer->addTab(m_map, QStringLiteral("Google Map"));
    Named(m_graph, kCtlActivityChart);
    Named(m_distanceRadio, kCtlActivityDistance);
    Named(m_timeRadio, kCtlActivityTime);
    // Each radio is its own group: the clicks set the pair.
    m_distanceRadio->setAutoExclusive(false);
    m_timeRadio->setAutoExclusive(false);

    auto* radios = new QHBoxLayout;
    radios->addWidget(m_distanceRadio);
    radios->addWidget(m_timeRadio);
    auto* side = new QVBoxLayout;
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(m_mapContainer, 1);
    side->addLayout(radios);
    side->addWidget(m_graph, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_summaryContainer, 1);
    auto* sideWidget = new QWidget(this);
    // Setting the layout makes sideWidget the parent of the widgets in it, which were created as
    // children of the dialog; the fixed width then holds for the whole column.
    sideWidget->setLayout(side);
    sideWidget->setFixedWidth(kSideWidth);
    m_mapContainer->setParent(sideWidget);
    layout->addWidget(sideWidget);

    // The signal is clicked and not toggled: SyncAxisRadios calls setChecked, which emits toggled
    // but not clicked, so mirroring the state does not start another round.
    connect(m_distanceRadio, &QAbstractButton::clicked, this,
            &CActivitySummaryDlg::OnXAxisDistance);
    connect(m_timeRadio, &QAbstractButton::clicked, this, &CActivitySummaryDlg::OnXAxisTime);
    ReloadTexts();
    SyncAxisRadios();
}

CActivitySummaryDlg::~CActivitySummaryDlg() = default;

void CActivitySummaryDlg::SetPageContainer(CTabPageWnds* container, int tabIndex) {
    m_pageContainer = container;
    m_ownTab = tabIndex;
}

// False without a container. ShowActivity tests the container itself first, so a page that stands
// alone is still drawn at once.
bool CActivitySummaryDlg::IsTabActive() const {
    return m_pageContainer && m_pageContainer->currentIndex() == m_ownTab;
}

void CActivitySummaryDlg::ReloadTexts() {
    m_distanceRadio->setText(LocalizedText(kStrDistance));
    m_timeRadio->setText(LocalizedText(kStrTimeColon));
}

void CActivitySummaryDlg::SyncAxisRadios() {
    const bool time = m_graph->Model().TimeMode();
    m_timeRadio->setChecked(time);
    m_distanceRadio->setChecked(!time);
}

bool CActivitySummaryDlg::HasBarometricAltitude(wivLine_C* line) {
    return HasTrackBaroHeight(line);
}

void CActivitySummaryDlg::OnXAxisDistance() {
    FollowXAxisButtons(*m_graph, *m_distanceRadio, *m_timeRadio, true);
    // The axis has changed but not the activity, so the map is left alone. The graph still goes
    // through ShowActivity, because the series of the time and distance tabs depends on the axis
    // mode.
    ShowActivity(m_activity, false, false);
}

void CActivitySummaryDlg::OnXAxisTime() {
    FollowXAxisButtons(*m_graph, *m_distanceRadio, *m_timeRadio, false);
    ShowActivity(m_activity, false, false);
}

// force skips the test for the tab in front; mapReload also hands the activity to the map. A
// postponed call does not keep its mapReload, which is why paintEvent asks for the map each time
// it catches up.
void CActivitySummaryDlg::ShowActivity(CSportTrack* activity, bool force, bool mapReload) {
    m_activity = activity;
    if (!force && m_pageContainer && !IsTabActive()) {
        m_refreshPending = true;
        return;
    }
    if (mapReload) m_map->ShowSportObj(activity, nullptr);
    SportLogLink_A* log = GetSportLogLink();
    // The line is null without an activity or a log, and the graph is then given that null.
    wivLine_C* line = activity && log ? log->GetLine(activity) : nullptr;
    m_graph->SetTrack(line, false);
    const int altitude =
        !line || HasBarometricAltitude(line) ? kSeriesBaroAltitude : kSeriesAltitude;
    // A left value of -1 marks a tab without series of its own; the graph then keeps the series it
    // had.
    int left = -1, right = -1;
    switch (m_summaryTab) {
        case kActSummaryTab:
            left = kSeriesSpeed, right = altitude;
            break;
        case kActTimeTab:
        case kActDistanceTab:
            // Plots the quantity the x axis does not show: over time the left axis takes the
            // distance, over distance it takes the time.
            left = m_graph->Model().TimeMode() ? kSeriesDistance : kSeriesTime;
            right = kSeriesNone;
            break;
        case kActSpeedTab:
            left = kSeriesSpeed, right = kSeriesNone;
            break;
        case kActElevationTab:
            left = altitude, right = kSeriesGrade;
            break;
        case kActHeartRateTab:
            left = kSeriesHeartRate, right = kSeriesNone;
            break;
        case kActCadenceTab:
            left = kSeriesCadence, right = kSeriesNone;
            break;
        default:
            break;
    }
    if (left >= 0) {
        m_graph->SetAxisSeries(0, left);
        m_graph->SetAxisSeries(1, right);
    }
    m_summaryWnd->ShowTab(activity, m_summaryTab);
    // Cleared only once everything is drawn; left set, it would make each repaint load the map and
    // the graph again.
    m_refreshPending = false;
    SyncAxisRadios();
}

void CActivitySummaryDlg::SelectSummaryTab(int32_t tab) {
    // Choosing the tab already shown does nothing. Another tab changes the graph's series and the
    // summary, not the map.
    if (tab == m_summaryTab) return;
    m_summaryTab = tab;
    ShowActivity(m_activity, false, false);
}

void CActivitySummaryDlg::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Qt::white);
    // A paint event means the page is in view, so the postponed work is forced through here.
    if (m_refreshPending) ShowActivity(m_activity, true, true);
}

void CActivitySummaryDlg::OnActivityChange(const SportEvtActivityChange& change) {
    if (change.operation == kSportActivityRemoved) return;
    CSportTrack* activity = m_activity;
    SportLogLink_A* log = GetSportLogLink();
    // A changed line brings up its own activity, even if another one was current. The kind is
    // tested before the cast, which relies on it. Other changes draw the current activity again.
    if (change.object && change.object->m_kind == kKindLine && log)
        activity = log->GetSportTrackOfLine(static_cast<const wivLine_C*>(change.object));
    ShowActivity(activity, false, true);
}

void CActivitySummaryDlg::OnSelectActivity(const SportEvtSelectActivity& select) {
    // Selecting the current activity again does not reload the map.
    if (select.activity == m_activity) return;
    ShowActivity(select.activity, false, true);
}
