/*
 * A browser view whose read-only mode works as a gate: NavigateReadOnly opens it for one load,
 * navigateComplete shuts it, and the navigationRequested handler refuses what comes while it is
 * shut.
 */
#include "webmap/ui/html_edit_ctrl.h"

#include <QWebEngineNavigationRequest>
#include <QWebEnginePage>
#include <QWebEngineSettings>

CHtmlEditCtrl2::CHtmlEditCtrl2(QWidget* parent) : CWebBrowser2(parent) {
    GetDocument()->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    connect(this, &CWebBrowser2::navigateComplete, this, [this] {
        m_pageLoaded = true;
        m_navigationPermitted = false;
    });
    connect(GetDocument(), &QWebEnginePage::navigationRequested, this,
            [this](QWebEngineNavigationRequest& request) {
                if (m_readOnly && !m_navigationPermitted) request.reject();
            });
}

void CHtmlEditCtrl2::NavigateReadOnly(const QString& path) {
    m_readOnly = true;
    // Set before NavigateFile, whose own request would otherwise be refused once an earlier page
    // had shut the gate.
    m_navigationPermitted = true;
    NavigateFile(path);
}

CHtmlEditCtrl2::~CHtmlEditCtrl2() = default;

bool CHtmlEditCtrl2::EnsureDocument() {
    // Taken once, after the first completed load, and kept for later calls.
    if (!m_document && m_pageLoaded) m_document = GetDocument();
    return m_document != nullptr;
}

bool CHtmlEditCtrl2::SetDesignMode(bool on) {
    if (!EnsureDocument()) return false;
    const QString mode = on ? QStringLiteral("On") : QStringLiteral("Off");
    // The property reads back in lower case, so after setting 'On' the script compares with 'on';
    // a mismatch returns a text instead of true.
    return GetScript().RunProgramScript(
        QStringLiteral("(function () { document.designMode = '%1';"
                       " return document.designMode === '%2' ||"
                       " 'The document kept designMode ' + document.designMode; })()")
            .arg(mode, mode.toLower()),
        QStringLiteral("designMode"));
}
