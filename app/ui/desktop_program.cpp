/*
 * Prepares the process in the order Qt needs: the environment before the application object
 * exists, the locale and quitting after it.
 */
#include "app/ui/desktop_program.h"

#include <unistd.h>
#include <clocale>

#include "platform/helper_guard.h"

CDesktopProgram::BeforeQt::BeforeQt() {
    platform::GuardHelperProcesses("QtWebEngineProcess");
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

CDesktopProgram::CDesktopProgram(int& argc, char** argv) : m_qt(argc, argv) {
    // On Unix QApplication sets the locale from the environment, so this has to come after it is
    // made.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setQuitOnLastWindowClosed(false);
}
