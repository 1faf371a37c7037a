// The application object of widget tests.
#pragma once

#include <QString>
#include <functional>
#include <ostream>

class QApplication;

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

// Answers the message box that the code under test is about to show: once it is up, its
// message text goes to *message and the button with that id (kXmbIdOk is 1) is pressed.
void AnswerNextBox(int buttonId, QString* message);

// Serves events until done() holds or ms have passed; returns whether done() was seen to hold
// (it is not asked again after it held, so a state that passes on still counts). Timed waits
// of UI tests use it with generous limits, so a busy machine does not fail them.
bool WaitFor(const std::function<bool()>& done, int ms);

}  // namespace testsupport
