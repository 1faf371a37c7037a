#include "webmap/ui/web_browser.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNavigationRequest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "webmap/load_error_page.h"
#include "webmap/page_command.h"
#include "webmap/ui/page_command_bridge.h"
#include "webmap/ui/web_profile.h"

namespace {

// The engine's code for a load that gave way to another one: no failure to show.
constexpr int kLoadAborted = -3;

QUrl PageAddress(const QUrl& url) {
    return url.adjusted(QUrl::RemoveFragment);
}

bool IsBrowsableScheme(const QString& scheme) {
    static const QSet<QString> kSchemes = {QStringLiteral("http"), QStringLiteral("https"),
                                           QStringLiteral("file"), QStringLiteral("about"),
                                           QStringLiteral("data")};
    return kSchemes.contains(scheme.toLower());
}

}  // namespace

CWebBrowser2::CWebBrowser2(QWidget* parent)
    : QWidget(parent),
      m_view(new QWebEngineView(this)),
      m_page(new QWebEnginePage(ProgramWebProfile(), m_view)),
      m_bridge(new PageCommandBridge([this] { return ShowsOwnPage(); },
                                     [this](const QString& text) { QueueCommand(text); }, this)),
      m_script(m_page) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFocusProxy(m_view);

    QWebEngineSettings* settings = m_page->settings();
    settings->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    // Failed loads show our own error page instead of the engine's.
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    // Our pages are local files that show remote content (map tiles, service pages); without
    // this the engine loads nothing remote into them.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);

    auto* channel = new QWebChannel(m_page);
    channel->registerObject(QStringLiteral("jsCmd"), m_bridge);
    m_page->setWebChannel(channel, QWebEngineScript::MainWorld);
    QWebEngineScript script;
    script.setName(QStringLiteral("jsCmd"));
    script.setSourceCode(m_bridge->PageScript());
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    m_page->scripts().insert(script);

    connect(m_page, &QWebEnginePage::navigationRequested, this,
            &CWebBrowser2::OnNavigationRequested);
    connect(m_page, &QWebEnginePage::loadingChanged, this, &CWebBrowser2::OnLoadingChanged);
    connect(m_page, &QWebEnginePage::titleChanged, this, &QWidget::setWindowTitle);
    m_view->setPage(m_page);
}

CWebBrowser2::~CWebBrowser2() {
    // The page goes before the view and the bridge it talks to.
    delete m_page;
}

void CWebBrowser2::Navigate(const QUrl& url) {
    StartLoad(url);
}

void CWebBrowser2::NavigateFile(const QString& path) {
    const QUrl url = QUrl::fromLocalFile(path);
    m_ownPages.insert(PageAddress(url));
    StartLoad(url);
}

void CWebBrowser2::StartLoad(const QUrl& url) {
    m_loading = true;
    m_page->load(url);
}

bool CWebBrowser2::CallScript(const QString& function, const QStringList& args) {
    if (m_loading) {
        m_pendingCalls.push_back({function, args});
        return true;
    }
    return m_script.CallScript(function, args);
}

bool CWebBrowser2::ShowsOwnPage() const {
    return m_ownPages.contains(PageAddress(m_page->url()));
}

void CWebBrowser2::QueueCommand(const QString& text) {
    m_commands.push_back(text);
    if (m_drainPosted || m_draining) return;
    m_drainPosted = true;
    QMetaObject::invokeMethod(this, &CWebBrowser2::DrainCommands, Qt::QueuedConnection);
}

void CWebBrowser2::DrainCommands() {
    m_drainPosted = false;
    if (m_draining) return;
    m_draining = true;
    // A handler may close the window that holds this browser.
    const QPointer<CWebBrowser2> alive(this);
    while (!m_commands.empty()) {
        const QString text = std::move(m_commands.front());
        m_commands.pop_front();
        if (text == QStringView(PageCommand::kReloadPageText)) {
            emit reloadRequested();
        } else {
            emit pageCommand(text);
        }
        if (!alive) return;
    }
    m_draining = false;
}

void CWebBrowser2::OnNavigationRequested(QWebEngineNavigationRequest& request) {
    if (!IsBrowsableScheme(request.url().scheme())) request.reject();
}

void CWebBrowser2::OnLoadingChanged(const QWebEngineLoadingInfo& info) {
    const auto status = info.status();
    // A load that gave way to a newer one: the calls wait for that one.
    const bool aborted =
        status == QWebEngineLoadingInfo::LoadFailedStatus && info.errorCode() == kLoadAborted;
    if (status != QWebEngineLoadingInfo::LoadStartedStatus && !aborted) {
        m_loading = false;
        while (!m_pendingCalls.empty()) {
            const PendingCall call = std::move(m_pendingCalls.front());
            m_pendingCalls.pop_front();
            m_script.CallScript(call.function, call.args);
        }
    }
    if (status == QWebEngineLoadingInfo::LoadSucceededStatus) {
        emit navigateComplete(info.url());
        return;
    }
    // An HTTP error comes with the server's own page, which stays.
    if (status != QWebEngineLoadingInfo::LoadFailedStatus ||
        info.errorDomain() == QWebEngineLoadingInfo::HttpErrorDomain || aborted)
        return;
    const std::u16string page =
        LoadErrorPage(info.errorCode(), info.url().toString().toStdU16String().c_str());
    m_page->setHtml(QString::fromStdU16String(page));
}
