// The application object of widget tests.
#pragma once

#include <QApplication>
#include <QString>
#include <functional>
#include <ostream>

// Lets test failures show texts instead of bytes.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace testsupport {

// The process's QApplication, made on first use (tests run with QT_QPA_PLATFORM=offscreen) and
// kept until the program exits; numbers stay in the C locale as in the programs.
QApplication* QtApp();

// Serves events for the given time, so timers and deferred deletions run.
void ServeEvents(int ms);

// Answers the next message box the code under test shows (at once or later): once it is up, its
// message text goes to *message and the button with that id (kXmbIdOk is 1) is pressed.
void AnswerNextBox(int buttonId, QString* message);

// Serves events until done() holds or ms have passed; returns whether done() was seen to hold
// (it is not asked again after it held, so a state that passes on still counts). Timed waits
// of UI tests use it with generous limits, so a busy machine does not fail them.
bool WaitFor(const std::function<bool()>& done, int ms);

// Asks tryAct every 10 ms, while events are served, until it returns true. The asking ends with
// the test that started it, done or not: it never acts in a later test nor reaches the ended
// test's variables.
void PollDuringTest(std::function<bool()> tryAct);

// Runs act once on the modal dialog of the type once the code under test shows it (at once or
// later, from a page or a timer); the act answers it.
template <class Dialog>
void WhenModal(std::function<void(Dialog&)> act) {
    PollDuringTest([act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) return false;
        act(*dialog);
        return true;
    });
}

// Whether a dialog opened now would wait for its answer: false once the application was told
// to quit with no event loop running to end, after which Qt ends every later dialog at once.
bool DialogsWait();

}  // namespace testsupport
