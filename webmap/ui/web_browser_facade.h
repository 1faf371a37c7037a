// ulvoWebBrowser: what an owner derives from to show its own HTML page in a browser of its
// window and talk to it. The owner creates the browser, writes and shows its page, calls page
// functions, and receives the page's commands, reload requests and completed navigations
// through its overrides. Both engine kinds (0 and 1) open the same browser.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

class CWebBrowser2;
class QWidget;

class ulvoWebBrowser {
  public:
    ulvoWebBrowser() = default;
    virtual ~ulvoWebBrowser();
    ulvoWebBrowser(const ulvoWebBrowser&) = delete;
    ulvoWebBrowser& operator=(const ulvoWebBrowser&) = delete;

    // The browser window, a child of parent; null for an engine kind other than 0 and 1.
    // Called once; owners that override it reset their page state first.
    virtual QWidget* Create(int engineKind, QWidget* parent);
    // Nothing happens before Create.
    void Navigate(const QString& url);
    // Writes the page as UTF-8 to the file and shows it as this owner's page. When the file
    // cannot be written (or the text is empty) the user is told and the page on display stays.
    bool ShowHtml(const char16_t* text, const char16_t* path);
    // Calls a function of the page; dropped before Create.
    virtual void CallScript(const QString& function, const QStringList& args);

    // A command text of the owner's page, with a cancel flag nothing reads. True when taken.
    virtual bool OnPageCommand(const QString& text, bool* cancel) = 0;
    // The page asked to be written and shown again.
    virtual bool ReloadPage() = 0;
    // A page finished loading; the owner may watch the addresses the browser reaches.
    virtual void OnNavigateComplete(const QString& url);

    int GetEngineKind() const { return m_engineKind; }
    CWebBrowser2* GetControl() const { return m_control; }

  private:
    int m_engineKind = 0;
    // Owned; guarded because the parent window deletes it when it goes first.
    QPointer<CWebBrowser2> m_control;
};
