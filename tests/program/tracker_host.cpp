// The tracker's start-up, run and exit as the program runs them, with the prompts answered by
// printing them (each as "message: " and its text, answered OK) instead of showing boxes.
// GTS_HOST_RESOURCES names the resource folder; with GTS_HOST_CLOSE set the main window closes
// as soon as the program waits for the user, printing its title first, as a user would close
// it. With GTS_HOST_ACCEPT_DIALOGS set every dialog that waits for the user is answered with
// its OK button ("1"), as it was filled in. With GTS_HOST_SHORT_WAITS set to a number the
// logger protocol's time-outs and pauses and the pause before a created project is opened once
// more last that many times less, as in the tests that run the tracker in their own process:
// a test seam; the program itself always waits their own lengths. The maps' online tiles
// come from a closed port of this machine.
#include <QApplication>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/options_store.h"
#include "app/program_resources.h"
#include "app/ui/main_frame.h"
#include "logger/link/logger_clock.h"
#include "program/tracker_program.h"
#include "store/projects/project_manager.h"
#include "tests/app_ui/printed_prompts.h"

int main(int argc, char** argv) {
    PrintedPrompts prompts;
    SetPrompts(&prompts);
    if (const char* resources = std::getenv("GTS_HOST_RESOURCES"))
        SetProgramResourceFolder(resources);
    if (const char* divisor = std::getenv("GTS_HOST_SHORT_WAITS")) {
        LoggerClock::ShortenSpans(std::atoi(divisor));
        CProjectMgr::ShortenReopenDelay(std::atoi(divisor));
    }
    TrackerParts parts = ProgramParts();
    // The maps' online tiles come from a closed port of this machine: a test never asks a public
    // server, and no fetch waiting on a name that cannot be looked up outlives the program.
    parts.frameSetups.push_back([](CMorrowvaneApp&) {
        Opt_SetMapTileUrl(u"http://127.0.0.1:9/{z}/{x}/{y}.png");
    });
    if (std::getenv("GTS_HOST_CLOSE")) {
        parts.frameSetups.push_back([](CMorrowvaneApp& app) {
            // Start-up serves events too (under the splash): the window closes once the
            // program waits in its event loop.
            CMainFrame& frame = *app.MainFrame();
            auto* waiting = new QTimer(&frame);
            QObject::connect(waiting, &QTimer::timeout, &frame, [&frame, waiting] {
                if (QThread::currentThread()->loopLevel() == 0) return;
                waiting->stop();
                std::printf("title: %s\n", frame.windowTitle().toUtf8().constData());
                std::fflush(stdout);
                frame.close();
            });
            waiting->start(10);
        });
    }
    if (std::getenv("GTS_HOST_ACCEPT_DIALOGS")) {
        parts.frameSetups.push_back([](CMorrowvaneApp& app) {
            auto* answer = new QTimer(app.MainFrame());
            QObject::connect(answer, &QTimer::timeout, [] {
                QWidget* modal = QApplication::activeModalWidget();
                if (auto* ok = modal ? modal->findChild<QPushButton*>("1") : nullptr) ok->click();
            });
            answer->start(20);
        });
    }
    const int code = RunTracker(argc, argv, std::move(parts));
    SetPrompts(nullptr);
    return code;
}
