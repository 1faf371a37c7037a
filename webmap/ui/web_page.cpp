/*
 * Turns calls into script text and hands them to the page without waiting for the outcome. The
 * public calls differ in how the text is built and in which script world it runs; they meet in
 * Run, whose result callback records a failure inside the page. A success leaves an earlier error
 * standing.
 */
#include "webmap/ui/web_page.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <string>
#include <vector>

#include "webmap/page_call_text.h"

namespace {

void Record(QString& lastError, const QString& text) {
    lastError = QStringLiteral("JSCall Error:\n") + text;
}

}  // namespace

CWebPage::CWebPage(QWebEnginePage* document)
    : m_document(document), m_lastError(std::make_shared<QString>()) {}

void CWebPage::ReportError(const QString& text) {
    Record(*m_lastError, text);
}

bool CWebPage::CallScript(const QString& function, const QStringList& args) {
    std::vector<std::u16string> texts;
    texts.reserve(args.size());
    for (const QString& arg : args) texts.push_back(arg.toStdU16String());
    const std::u16string script = CheckedPageCallText(function.toStdU16String().c_str(), texts);
    return Run(QString::fromStdU16String(script), QWebEngineScript::MainWorld, function);
}

// Nothing is escaped here, so both texts must already be valid script: "f" with "1,[2]" puts
// f(1,[2]); between the head and the tail.
bool CWebPage::CallWithValues(const QString& function, const QString& values) {
    const QString script = QString::fromUtf16(kCheckedCallHead) + function + QLatin1Char('(') +
                           values + QStringLiteral(");") + QString::fromUtf16(kCheckedCallTail);
    return Run(script, QWebEngineScript::MainWorld, function);
}

bool CWebPage::RunProgramScript(const QString& script, const QString& what) {
    return Run(script, QWebEngineScript::ApplicationWorld, what);
}

bool CWebPage::Run(const QString& script, quint32 world, const QString& what) {
    if (!m_document) {
        ReportError(QStringLiteral("NULL pointer"));
        return false;
    }
    // The callback captures a weak pointer and not this, since the result may come after the
    // object is gone; lock then yields null and the result is dropped.
    std::weak_ptr<QString> lastError = m_lastError;
    m_document->runJavaScript(script, world, [lastError, what](const QVariant& result) {
        const std::shared_ptr<QString> record = lastError.lock();
        // Only a boolean true counts as success; a string is taken as the reason, and other
        // results, false included, get the generic text.
        if (!record || (result.typeId() == QMetaType::Bool && result.toBool())) return;
        Record(*record, result.typeId() == QMetaType::QString
                            ? result.toString()
                            : QStringLiteral("The page did not run %1").arg(what));
    });
    return true;
}
