// The web engine's pages in benchmarks: the event loop served until something holds, and the
// value of a page's script, waited for.
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <functional>

namespace benchpage {

// Runs the event loop until done answers true, or the limit passes; false then. The loop looks
// every stepMs.
inline bool WaitFor(const std::function<bool()>& done, int limitMs, int stepMs = 20) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs) return false;
        QEventLoop loop;
        QTimer::singleShot(stepMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// The value of the script in the page, invalid when the page gives none within a minute.
inline QVariant Run(QWebEnginePage* page, const QString& script) {
    QVariant value;
    bool answered = false;
    page->runJavaScript(script, [&](const QVariant& result) {
        value = result;
        answered = true;
    });
    WaitFor([&] { return answered; }, 60000);
    return value;
}

}  // namespace benchpage
