#include "tests/support/qt_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <clocale>

// The font library keeps caches for the life of the process on purpose, and so does the web
// engine (see tests/webmap_ui/web_engine.lsan): tests that ctest finds one by one run without
// the environment that would name that file.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libQt6WebEngineCore.so\n";
}

namespace testsupport {

QApplication* QtApp() {
    static int argc = 1;
    static char name[] = "gts-ui-tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own globals are gone before a static QApplication would be.
    static QApplication* app = [] {
        // The offscreen platform reports every window feature it lacks (masks, raising); those
        // reports say nothing about the code under test.
        static QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
                if (!message.startsWith(QLatin1String("This plugin does not support")))
                    previous(type, context, message);
            });
        auto* a = new QApplication(argc, argv);
        std::setlocale(LC_NUMERIC, "C");
        return a;
    }();
    return app;
}

void ServeEvents(int ms) {
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (timer.elapsed() < ms);
}

void AnswerNextBox(int buttonId, QString* message) {
    QTimer::singleShot(100, [buttonId, message] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box) return;
        *message = box->findChild<QLabel*>(QStringLiteral("ctrl1001"))->text();
        box->findChild<QAbstractButton*>(QStringLiteral("ctrl%1").arg(buttonId))->click();
    });
}

bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    // The answer is the one seen: asking done() once more after it held could find the page or
    // window already moved on and turn a success into a failure.
    for (;;) {
        if (done()) return true;
        if (timer.elapsed() >= ms) return false;
        ServeEvents(10);
    }
}

}  // namespace testsupport
