#include "webmap/ui/web_browser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNavigationRequest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <algorithm>

#include "webmap/load_error_page.h"
#include "webmap/page_command.h"
#include "webmap/ui/page_command_bridge.h"
#include "webmap/ui/web_profile.h"

namespace {

// The engine's code for a load that gave way to another one: no failure to show.
constexpr int kLoadAborted = -3;

// The ways a page file may be named once its address is cleaned of "." and ".." steps (as the
// engine reports the address it shows) and once links are followed too: the program names its
// files as it finds them (a build tree's "<program>/../resources"), the engine shows them
// cleaned. Empty for an address that is no local file.
QStringList PageFileNames(const QUrl& url) {
    if (!url.isLocalFile()) return {};
    const QString path = url.toLocalFile();
    if (path.isEmpty()) return {};
    QStringList names{QDir::cleanPath(QFileInfo(path).absoluteFilePath())};
    // A file that is gone has no links to follow.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty() && canonical != names.front()) names << canonical;
    return names;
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
    // With the view in it, when it is on the whole screen.
    delete m_fullScreenWindow;
}

void CWebBrowser2::Navigate(const QUrl& url) {
    StartLoad(url);
}

void CWebBrowser2::NavigateFile(const QString& path) {
    const QUrl url = QUrl::fromLocalFile(path);
    for (const QString& name : PageFileNames(url)) m_ownPages.insert(name);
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

bool CWebBrowser2::CallWithValues(const QString& function, const QString& values) {
    if (m_loading) {
        m_pendingCalls.push_back({function, {}, true, values});
        return true;
    }
    return m_script.CallWithValues(function, values);
}

void CWebBrowser2::EnableFullScreen() {
    m_page->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    connect(m_page, &QWebEnginePage::fullScreenRequested, this,
            &CWebBrowser2::OnFullScreenRequested, Qt::UniqueConnection);
}

void CWebBrowser2::SendPageKey(Qt::Key key) {
    // The engine takes input through the widget that stands in for the page.
    QWidget* target = m_view->focusProxy();
    if (!target) return;
    // Keys go to the page with the focus, as the user's would.
    target->setFocus();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

void CWebBrowser2::OnFullScreenRequested(QWebEngineFullScreenRequest request) {
    if (request.toggleOn() && !ShowsOwnPage()) {
        request.reject();
        return;
    }
    request.accept();
    if (request.toggleOn() && !m_fullScreenWindow) {
        m_fullScreenWindow = new QWidget(nullptr, Qt::Window);
        auto* layout = new QVBoxLayout(m_fullScreenWindow);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_fullScreenWindow);
        connect(escape, &QShortcut::activated, m_page,
                [this] { m_page->triggerAction(QWebEnginePage::ExitFullScreen); });
        m_fullScreenWindow->showFullScreen();
        m_view->setFocus();
    } else if (!request.toggleOn() && m_fullScreenWindow) {
        layout()->addWidget(m_view);
        delete m_fullScreenWindow;
        m_fullScreenWindow = nullptr;
        m_view->setFocus();
    }
}

bool CWebBrowser2::ShowsOwnPage() const {
    const QStringList names = PageFileNames(m_page->url());
    return std::any_of(names.begin(), names.end(),
                       [this](const QString& name) { return m_ownPages.contains(name); });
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
            if (call.withValues) {
                m_script.CallWithValues(call.function, call.values);
            } else {
                m_script.CallScript(call.function, call.args);
            }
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
    emit loadFailed(info.url());
}
