/*
 * Turns page commands, language changes and unit changes into freshly written summary pages.
 * ShowTab remembers the activity and tab before it builds, and ShowAgain repeats that pair when a
 * bus event makes the text stale. Tab clicks take a detour through the host, which decides and
 * calls back, while the edit commands act here.
 */
#include "sportviews/ui/act_summary_prop_wnd.h"

#include "app/options_store.h"
#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "sport/log/sport_track.h"
#include "sportviews/ui/activity_track_prop_dlg.h"
#include "sportviews/ui/edit_user_birth_dlg.h"
#include "sportviews/ui/edit_user_weight_dlg.h"

CActSummaryPropWnd::CActSummaryPropWnd(ActSummaryHost_A* host, QWidget* parent)
    : CWebBrowser2(parent), m_host(host) {
    setObjectName(IdName(kCtlSummaryPropWnd));
    // The commands come once the engine's call has returned, so dialogs open outside it.
    connect(this, &CWebBrowser2::pageCommand, this, &CActSummaryPropWnd::OnPageCommand);
}

void CActSummaryPropWnd::ShowTab(CSportTrack* activity, int32_t tab) {
    m_tab = tab;
    m_activity = activity;
    ActSummaryPage page;
    // The distance unit is read at each build, so repeating the call is enough to follow a unit
    // change.
    if (m_pages.BuildPage(activity, tab, Opt_GetDistanceUnit(), page)) PublishPage(page);
}

void CActSummaryPropWnd::PublishPage(const ActSummaryPage& page) {
    const std::u16string path = m_publisher.Publish(*this, page.kindName, page.text);
    // An empty path means nothing was written, so the path of the page still on display is kept.
    if (!path.empty()) m_pagePath = path;
}

void CActSummaryPropWnd::OnPageCommand(const QString& text) {
    const std::u16string command = text.toStdU16String();
    const int32_t tab = ActSummaryTabOfCommand(command);
    if (tab >= 0) {
        if (m_host) m_host->SelectSummaryTab(tab);
    } else if (command == kActCmdEditInfo) {
        if (!m_activity) return;
        CActivityTrackPropDlg dialog(m_activity, this);
        dialog.exec();
    } else if (command == kActCmdEditBirth) {
        CSportUser* user = m_activity ? m_activity->GetUser() : nullptr;
        if (!user) return;
        CEditUserBirthDlg dialog(user, this);
        // Only an accepted dialog writes the page again, and it does so directly, without asking
        // the host.
        if (dialog.exec() == QDialog::Accepted) ShowTab(m_activity, kActHeartRateTab);
    } else if (command == kActCmdEditWeight) {
        CSportUser* user = m_activity ? m_activity->GetUser() : nullptr;
        if (!user) return;
        CEditUserWeightDlg dialog(user, this);
        if (dialog.exec() == QDialog::Accepted) ShowTab(m_activity, kActSummaryTab);
    }
}

void CActSummaryPropWnd::ShowAgain() {
    // The tab is -1 until the first ShowTab, when there is no page to renew.
    if (m_tab >= 0) ShowTab(m_activity, m_tab);
}

void CActSummaryPropWnd::OnLanguageChange(const SportEvtLanguageChange&) {
    ShowAgain();
}

void CActSummaryPropWnd::OnUnitChange(const SportEvtUnitChange&) {
    ShowAgain();
}
