// Calls named functions of the page on display with string arguments. Calls run after the
// caller has gone on (the engine runs scripts asynchronously), so a call that fails in the page
// (a missing function, an exception) is found later and only recorded: the last error then
// reads "JSCall Error:\n" and the reason. Nothing is shown to the user.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

class QWebEnginePage;

class CWebPage {
  public:
    explicit CWebPage(QWebEnginePage* document);

    // False (recorded) when there is no page to call; true once the call is on its way.
    bool CallScript(const QString& function, const QStringList& args);
    // Sets the last error to "JSCall Error:\n" followed by the text.
    void ReportError(const QString& text);
    QString GetLastError() const { return *m_lastError; }

  private:
    QPointer<QWebEnginePage> m_document;
    // Shared with the calls still running, which may end after this object.
    std::shared_ptr<QString> m_lastError;
};
