/*
 * Binds a CWebBrowser2 to its owner's virtual methods: the widget's signals arrive at the
 * overrides, while Navigate and CallScript do nothing when the guarded pointer is null, as it is
 * before Create and after the parent window has deleted the widget.
 */
#include "webmap/ui/web_browser_facade.h"

#include <QUrl>

#include "base/wide_text_buffer.h"
#include "webmap/ui/page_file.h"
#include "webmap/ui/web_browser.h"

ulvoWebBrowser::~ulvoWebBrowser() {
    delete m_control;
}

QWidget* ulvoWebBrowser::Create(int engineKind, QWidget* parent) {
    m_engineKind = engineKind;
    if (engineKind != 0 && engineKind != 1) return nullptr;
    m_control = new CWebBrowser2(parent);
    CWebBrowser2* control = m_control;
    // The control is also the context object, so the connection and its captured this end with the
    // widget.
    QObject::connect(control, &CWebBrowser2::pageCommand, control, [this](const QString& text) {
        bool cancel = false;
        OnPageCommand(text, &cancel);
    });
    QObject::connect(control, &CWebBrowser2::reloadRequested, control, [this] { ReloadPage(); });
    QObject::connect(control, &CWebBrowser2::navigateComplete, control,
                     [this](const QUrl& url) { OnNavigateComplete(url.toString()); });
    // A child created under a parent that is already visible stays hidden until shown; a control
    // without a parent is left for the caller to show.
    if (parent) control->show();
    return control;
}

void ulvoWebBrowser::Navigate(const QString& url) {
    if (m_control) m_control->Navigate(QUrl(url));
}

bool ulvoWebBrowser::ShowHtml(const char16_t* text, const char16_t* path) {
    quvoWTextBuf_C page;
    if (text) page.Append(text, 0);
    if (!SavePageFile(m_control, page, path)) return false;
    if (m_control) m_control->NavigateFile(QString::fromStdU16String(path));
    return true;
}

void ulvoWebBrowser::CallScript(const QString& function, const QStringList& args) {
    if (m_control) m_control->CallScript(function, args);
}

void ulvoWebBrowser::OnNavigateComplete(const QString&) {}
