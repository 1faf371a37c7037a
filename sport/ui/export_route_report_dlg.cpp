/*
 * Shows one route on a web map inside a dialog with a single Close button. The constructor lays
 * out the widgets, creates the map within the page container, hands it the route and then sets the
 * texts, which ReloadTexts can set again at any time.
 */
#include "sport/ui/export_route_report_dlg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/tab_page_wnds.h"
#include "store/objects/line.h"
#include "webmap/ui/google_map_html_ctrl.h"

CExportRouteReportDlg::CExportRouteReportDlg(wivLine_C* route, QWidget* parent)
    : QDialog(parent),
      m_mapPages(new CTabPageWnds(this)),
      m_webMap(new CGoogleMapHtmlCtrl()),
      m_close(new QPushButton(this)),
      m_route(route) {
    setSizeGripEnabled(true);
    Named(m_mapPages, kCtlReportMapPages);
    Named(m_close, kCtlCancel);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_mapPages, 1);
    layout->addLayout(buttons);
    resize(600, 500);

    m_webMap->Create(m_mapPages);
    m_webMap->m_bZoomSync = true;
    m_mapPages->addTab(m_webMap, QStringLiteral("Google Map"));
    // With one page there is nothing to switch between, so the tab strip stays out of sight.
    m_mapPages->tabBar()->hide();
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    // A null route is allowed: the map gets no object and ReloadTexts leaves the title empty.
    if (m_route) m_webMap->ShowSportObjEx(m_route, nullptr);
    ReloadTexts();
}

void CExportRouteReportDlg::ReloadTexts() {
    const char16_t* name = m_route ? wivLine_GetName(m_route) : nullptr;
    setWindowTitle(name ? QString::fromUtf16(name) : QString());
    m_close->setText(LocalizedText(kStrClose));
}
