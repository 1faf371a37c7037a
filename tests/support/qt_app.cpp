#include "tests/support/qt_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <clocale>

#include <gtest/gtest.h>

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

namespace {

// The objects of the running test, deleted when it ends.
class TestScope : public testing::EmptyTestEventListener {
  public:
    static QObject* Current() {
        static TestScope* scope = [] {
            auto* made = new TestScope;
            testing::UnitTest::GetInstance()->listeners().Append(made);
            return made;
        }();
        if (!scope->m_objects) scope->m_objects = new QObject;
        return scope->m_objects;
    }
    void OnTestEnd(const testing::TestInfo&) override { delete m_objects.data(); }

  private:
    QPointer<QObject> m_objects;
};

}  // namespace

void PollDuringTest(std::function<bool()> tryAct) {
    auto* poll = new QTimer(TestScope::Current());
    QObject::connect(poll, &QTimer::timeout, poll, [poll, tryAct = std::move(tryAct)] {
        if (!tryAct()) return;
        poll->stop();
        poll->deleteLater();
    });
    poll->start(10);
}

bool DialogsWait() {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&loop] { loop.exit(1); });
    return loop.exec() == 1;
}

void ServeEvents(int ms) {
    QElapsedTimer timer;
    timer.start();
    // Sleeps until an event comes (at most 10 ms, the wake-up's) instead of asking over and
    // over: a test waiting for a page or a timer leaves the processor to what it waits for.
    QTimer wake;
    wake.setSingleShot(true);
    do {
        wake.start(static_cast<int>(std::clamp<qint64>(ms - timer.elapsed(), 0, 10)));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (timer.elapsed() < ms);
}

void AnswerNextBox(int buttonId, QString* message) {
    PollDuringTest([buttonId, message] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* text = box ? box->findChild<QLabel*>(QStringLiteral("ctrl1001")) : nullptr;
        if (!text) return false;
        *message = text->text();
        box->findChild<QAbstractButton*>(QStringLiteral("ctrl%1").arg(buttonId))->click();
        return true;
    });
}

bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    // The answer is the one seen: asking done() once more after it held could find the page or
    // window already moved on and turn a success into a failure. It is asked after every round
    // of events, so the wait ends with the event that was waited for, as ServeEvents sleeps.
    QTimer wake;
    wake.setSingleShot(true);
    for (;;) {
        if (done()) return true;
        if (timer.elapsed() >= ms) return false;
        wake.start(static_cast<int>(std::clamp<qint64>(ms - timer.elapsed(), 0, 10)));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace testsupport
