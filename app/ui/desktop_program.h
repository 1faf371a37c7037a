// The Qt application of a desktop program of the suite, made the same way for each: the web
// engine's helper processes end with the program, the web engine runs without its sandbox for
// root (which it refuses otherwise), numbers are read and written in the C locale, and closing
// the last window does not end the program: its own exit does.
#pragma once

#include <QApplication>

class CDesktopProgram {
  public:
    CDesktopProgram(int& argc, char** argv);
    int Exec() { return m_qt.exec(); }

  private:
    // What has to happen before the application is made.
    struct BeforeQt {
        BeforeQt();
    } m_before;
    QApplication m_qt;
};
