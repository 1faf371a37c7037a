/*
 * Builds a tool bar over a web view and drives the view through three actions. Browser() makes the
 * view when the page is first shown or Home is used; until then a stretch holds its place in the
 * layout. Navigation signals from the view and its page lead to UpdateCommands, which enables the
 * actions from the page's history and the stored Home address. Backward and Forward do nothing
 * while there is no view, whereas Home makes one.
 */
#include "panels/ui/obj_info_web_dlg.h"

#include <QAction>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>

#include "app/main_wnd_link.h"
#include "app/options_store.h"
#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "app/ui/main_frame.h"
#include "app/ui/status_bar.h"
#include "webmap/ui/html_edit_ctrl.h"

CObjInfoWebDlg::CObjInfoWebDlg(QWidget* parent)
    : QWidget(parent),
      m_toolBar(new QToolBar(this)),
      m_backward(new QAction(this)),
      m_forward(new QAction(this)),
      m_home(new QAction(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar->setIconSize(QSize(16, 16));
    m_backward->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_forward->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    // Home has no button: Alt+Home on the page.
    m_home->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    m_home->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The action needs a widget for its shortcut to work; with this context it fires while the
    // page or a child, such as the browser, has the focus.
    addAction(m_home);
    m_toolBar->addAction(m_backward);
    m_toolBar->addAction(m_forward);
    layout->addWidget(m_toolBar);
    // The stretch is layout item 1, after the tool bar at 0. Browser() takes it out by that index,
    // so an item put between them would be removed in its place.
    layout->addStretch(1);
    connect(m_backward, &QAction::triggered, this, &CObjInfoWebDlg::OnBackward);
    connect(m_forward, &QAction::triggered, this, &CObjInfoWebDlg::OnForward);
    connect(m_home, &QAction::triggered, this, &CObjInfoWebDlg::OnHome);
    ReloadTexts();
    UpdateCommands();
}

CObjInfoWebDlg::~CObjInfoWebDlg() = default;

void CObjInfoWebDlg::ReloadTexts() {
    m_backward->setText(LocalizedText(kCmdBackward));
    m_forward->setText(LocalizedText(kCmdForward));
    m_home->setText(LocalizedText(kCmdHome));
    // A tab page's direct parent is the tab widget's inner stack, so the search walks up. Only the
    // nearest tab widget counts; if this widget is nested deeper in a page, indexOf gives -1 and
    // the title stays.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(up)) {
            const int page = tabs->indexOf(this);
            if (page >= 0) tabs->setTabText(page, LocalizedText(kStrInfo));
            break;
        }
    }
}

CHtmlEditCtrl2* CObjInfoWebDlg::Browser() {
    if (m_browser) return m_browser;
    m_browser = new CHtmlEditCtrl2(this);
    auto* column = static_cast<QVBoxLayout*>(layout());
    delete column->takeAt(1);  // the stretch that stood for it
    column->addWidget(m_browser, 1);
    QWebEnginePage* page = m_browser->GetDocument();
    connect(m_browser, &CWebBrowser2::navigateComplete, this, [this] {
        m_browser->SetDesignMode(false);
        UpdateCommands();
    });
    connect(page, &QWebEnginePage::urlChanged, this, [this] { UpdateCommands(); });
    connect(page, &QWebEnginePage::linkHovered, this, [](const QString& url) {
        // An empty url comes when the pointer leaves a link, which clears the pane again.
        auto* frame = dynamic_cast<CMainFrame*>(GetMainWndIfCreated());
        if (!frame || !frame->StatusBar()) return;
        frame->StatusBar()->SetPaneText(0, url);
        frame->StatusBar()->repaint();
    });
    // Navigates after the connections are made, so that this first page already reaches the
    // handlers above.
    m_browser->Navigate(QUrl(QStringLiteral("about:blank")));
    return m_browser;
}

void CObjInfoWebDlg::UpdateCommands() {
    QWebEngineHistory* history = m_browser ? m_browser->GetDocument()->history() : nullptr;
    m_backward->setEnabled(history && history->canGoBack());
    m_forward->setEnabled(history && history->canGoForward());
    m_home->setEnabled(!Opt_GetInfoHomeUrl().empty());
}

void CObjInfoWebDlg::OnBackward() {
    if (m_browser && m_browser->GetDocument()->history()->canGoBack())
        m_browser->GetDocument()->triggerAction(QWebEnginePage::Back);
}

void CObjInfoWebDlg::OnForward() {
    if (m_browser && m_browser->GetDocument()->history()->canGoForward())
        m_browser->GetDocument()->triggerAction(QWebEnginePage::Forward);
}

void CObjInfoWebDlg::OnHome() {
    // Strict parsing turns a malformed address into an invalid one, which is then not followed.
    const QUrl home(QString::fromStdU16String(Opt_GetInfoHomeUrl()), QUrl::StrictMode);
    if (!home.isValid() || home.isEmpty()) return;
    Browser()->Navigate(home);
}

void CObjInfoWebDlg::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Browser();
    UpdateCommands();
}
