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
    // Calls the named function of the page with values of the program's own writing: script
    // literals (numbers, arrays, objects) whose texts it escaped as for the page's own data
    // script, comma-separated. A page takes large data this way as fast as from its file.
    bool CallWithValues(const QString& function, const QString& values);
    // Runs a script of the program's own in its own script world, apart from the page's
    // scripts (it runs even where the page may run none). The script ends in true when it did
    // its work, or in a text that says why not, which becomes the last error; `what` names
    // the work for a script that ends in neither. False (recorded) when there is no page.
    bool RunProgramScript(const QString& script, const QString& what);
    // Sets the last error to "JSCall Error:\n" followed by the text.
    void ReportError(const QString& text);
    QString GetLastError() const { return *m_lastError; }

  private:
    bool Run(const QString& script, quint32 world, const QString& what);

    QPointer<QWebEnginePage> m_document;
    // Shared with the calls still running, which may end after this object.
    std::shared_ptr<QString> m_lastError;
};
