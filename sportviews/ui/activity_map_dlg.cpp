#include "sportviews/ui/activity_map_dlg.h"

#include <QHBoxLayout>
#include <QPainter>
#include <algorithm>

#include "app/options_store.h"
#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/tab_page_wnds.h"
#include "sportviews/activity_lap_ends.h"
#include "sportviews/ui/markers_info_web.h"
#include "store/values/unit_formatter.h"
#include "webmap/ui/google_map_html_ctrl.h"

namespace {

constexpr int kMarkersWidth = 270;

}  // namespace

CActivityMapDlg::CActivityMapDlg(QWidget* parent)
    : QWidget(parent),
      m_mapContainer(CTabPageWnds::WithoutStrip(this)),
      m_map(new CGoogleMapHtmlCtrl),
      m_markersContainer(CTabPageWnds::WithoutStrip(this)),
      m_markers(new CMarkersInfoWeb(m_markersContainer)) {
    setObjectName(QStringLiteral("dlg%1").arg(kDlgActivityMap));
    Named(m_mapContainer, kCtlActivityMapPages);
    m_map->Create(m_mapContainer);
    m_mapContainer->addTab(m_map, QStringLiteral("Google Map"));
    m_map->m_bEnableEarthView = false;
    m_map->m_bEnableGraphMarker = true;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_mapContainer, 1);
    Named(m_markersContainer, kCtlActivityMapMarkers);
    m_markersContainer->addTab(m_markers, QStringLiteral("Markers Info"));
    m_markersContainer->setFixedWidth(kMarkersWidth);
    layout->addWidget(m_markersContainer);
    // The pane grows to show the figures' tables whole, and keeps its width where they fit.
    connect(m_markers, &CMarkersInfoWeb::widthNeeded, this, [this](int pixels) {
        const int frame = m_markersContainer->width() - m_markers->width();
        m_markersContainer->setFixedWidth(std::max(kMarkersWidth, pixels + std::max(0, frame)));
    });
    // The empty map page is written when the tab is first shown, not while the main window is
    // being made: a page that cannot be written then asks no question before the window exists.
    m_refreshPending = true;
    // A page written anew (another language, the China map) starts without them.
    connect(m_map, &CWebBrowser2::navigateComplete, this, [this] { ShowLapEnds(); });
}

CActivityMapDlg::~CActivityMapDlg() = default;

void CActivityMapDlg::SetPageContainer(CTabPageWnds* container, int tabIndex) {
    m_pageContainer = container;
    m_ownTab = tabIndex;
}

bool CActivityMapDlg::IsTabActive() const {
    return m_pageContainer && m_pageContainer->currentIndex() == m_ownTab;
}

void CActivityMapDlg::SetTrack(CSportTrack* activity, bool force) {
    m_activity = activity;
    if (force || !m_pageContainer || IsTabActive()) {
        m_map->ShowSportObj(activity, nullptr);
        m_markers->Reset();
        m_refreshPending = false;
        ShowLapEnds();
    } else {
        m_refreshPending = true;
    }
}

void CActivityMapDlg::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Qt::white);
    if (m_refreshPending) SetTrack(m_activity, true);
}

// The map covers the whole pane, which then gets no painting of its own.
void CActivityMapDlg::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_refreshPending) SetTrack(m_activity, true);
}

void CActivityMapDlg::OnSelectActivity(const SportEvtSelectActivity& select) {
    if (select.activity != m_activity) SetTrack(select.activity, false);
}

void CActivityMapDlg::ShowLapEnds() {
    if (m_refreshPending) return;
    CUnitFormatter units = GetUnitFormatter();
    units.m_nDistanceUnit = static_cast<int>(Opt_GetDistanceUnit());
    const std::u16string ends =
        m_activity ? ActivityLapEndsJson(*m_activity, units.DistanceToKm(1), m_map->IsChinaMap())
                   : u"[]";
    m_map->CallScript(QStringLiteral("onShowLapEnds"), {QString::fromStdU16String(ends)});
}
