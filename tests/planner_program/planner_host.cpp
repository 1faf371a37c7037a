// The planner's start-up, run and exit as the program runs them, with the prompts answered by
// printing them (each as "message: " and its text, answered OK) instead of showing boxes. With
// GTS_HOST_CLOSE set the main window closes as soon as the program waits for the user, printing
// its title and the names of the plans first, as a user would close it.
#include <QApplication>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/program_resources.h"
#include "planner/plan_model.h"
#include "planner/ui/planner_main_frame.h"
#include "planner/ui/planner_program.h"
#include "tests/app_ui/printed_prompts.h"

int main(int argc, char** argv) {
    PrintedPrompts prompts;
    SetPrompts(&prompts);
    if (const char* resources = std::getenv("GTS_HOST_RESOURCES"))
        SetProgramResourceFolder(resources);
    PlannerParts parts = PlannerProgramParts();
    if (std::getenv("GTS_HOST_CLOSE")) {
        parts.frameSetups.push_back([](CKalvermontApp& app) {
            CPlannerMainFrame& frame = *app.MainFrame();
            auto* waiting = new QTimer(&frame);
            QObject::connect(waiting, &QTimer::timeout, &frame, [&frame, waiting] {
                if (QThread::currentThread()->loopLevel() == 0) return;
                waiting->stop();
                QStringList plans;
                for (const auto& plan : g_planList)
                    plans << QString::fromStdU16String(plan->GetName());
                std::printf("title: %s\nplans: %s\n", frame.windowTitle().toUtf8().constData(),
                            plans.join(", ").toUtf8().constData());
                std::fflush(stdout);
                frame.close();
            });
            waiting->start(10);
        });
    }
    const int code = RunPlanner(argc, argv, std::move(parts));
    SetPrompts(nullptr);
    return code;
}
