// The browser every page window of the program is built on: one Qt WebEngine view that shows
// the program's own page files and other addresses, calls the functions of the page on display,
// and hands on, in the order sent, the command texts that its own pages send with
// jsCmd.Call(text).
//
// Only the page files this view was asked to show with NavigateFile are its own, however their
// paths are spelled (".." steps, links): pages reached any other way (another origin, a frame
// inside our page) are shown but cannot command the program. Navigations to schemes a browser has
// no business with ("cmd:" and other unknown ones) are refused and never handed to the desktop.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <deque>

#include "webmap/ui/web_page.h"

class PageCommandBridge;
class QWebEngineFullScreenRequest;
class QWebEngineLoadingInfo;
class QWebEngineNavigationRequest;
class QWebEnginePage;
class QWebEngineView;

class CWebBrowser2 : public QWidget {
    Q_OBJECT

  public:
    explicit CWebBrowser2(QWidget* parent = nullptr);
    ~CWebBrowser2() override;

    // Loads an address the program chose; the page there cannot command the program.
    void Navigate(const QUrl& url);
    // Shows a page file that the owner wrote; its commands reach the owner.
    void NavigateFile(const QString& path);
    // Calls the named function of the page on display with the texts as its arguments, in
    // order. False when there is no page; a failure in the page lands in GetLastError later.
    // While a page this browser was asked to show is loading, calls wait for it and go to it in
    // the order made once it has loaded (or failed), not to the page it replaces.
    bool CallScript(const QString& function, const QStringList& args = {});
    // The same with values of the program's own writing in place of texts
    // (CWebPage::CallWithValues).
    bool CallWithValues(const QString& function, const QString& values);
    QString GetLastError() const { return m_script.GetLastError(); }
    // The engine's page, for owners that save or inspect what is shown.
    QWebEnginePage* GetDocument() const { return m_page; }

    // Lets our own pages show an element on the whole screen (the element's full-screen
    // request): the view then fills the screen in a window of its own until the page leaves
    // full screen or the user presses Escape.
    void EnableFullScreen();
    bool IsFullScreen() const { return m_fullScreenWindow != nullptr; }

  signals:
    // A text sent by our own page, other than the reload request. Emitted once the engine's
    // call has returned, so handlers may open modal dialogs; texts sent meanwhile wait and
    // follow in order.
    void pageCommand(const QString& text);
    // Our own page sent "CMD:ReloadPage": the owner should write and show its page again.
    void reloadRequested();
    // A page finished loading in the main frame.
    void navigateComplete(const QUrl& url);
    // A load in the main frame failed (not one that gave way to a newer load, nor an HTTP error,
    // whose server page stays): the error page is shown in its place. Emitted after that page
    // was asked for, so the owner may load another one instead.
    void loadFailed(const QUrl& url);

  protected:
    CWebPage& GetScript() { return m_script; }
    // Hands the page a press and release of the key, as if the user typed it: a page may do on
    // the user's input what no script of the program can make it do (go to full screen).
    void SendPageKey(Qt::Key key);

  private:
    struct PendingCall {
        QString function;
        QStringList args;
        // Set for a call with values: they stand in place of the texts.
        bool withValues = false;
        QString values;
    };

    void StartLoad(const QUrl& url);
    bool ShowsOwnPage() const;
    void QueueCommand(const QString& text);
    void DrainCommands();
    void OnNavigationRequested(QWebEngineNavigationRequest& request);
    void OnLoadingChanged(const QWebEngineLoadingInfo& info);
    void OnFullScreenRequested(QWebEngineFullScreenRequest request);

    QWebEngineView* m_view;
    QWebEnginePage* m_page;
    PageCommandBridge* m_bridge;
    CWebPage m_script;
    // Each own page file by its cleaned path and by the path with links followed.
    QSet<QString> m_ownPages;
    std::deque<QString> m_commands;
    bool m_loading = false;
    std::deque<PendingCall> m_pendingCalls;
    bool m_drainPosted = false;
    bool m_draining = false;
    // Holds the view while it is on the whole screen; owned here.
    QWidget* m_fullScreenWindow = nullptr;
};
