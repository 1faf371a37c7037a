// The planner program as a whole: the panes and dialogs its main window is made of, and the run
// of the application over them. The program's main and the tests that run the planner in their
// own process share this.
#pragma once

#include "planner/ui/kalvermont_app.h"

// The project tree, route profile and itinerary panes, the Options dialog and the About box.
PlannerParts PlannerProgramParts();

// Makes the window system's application, then runs the planner's start-up, event loop and
// exit; the exit code.
int RunPlanner(int argc, char** argv, PlannerParts parts);

// What the planner sets up around its windows once the window system's application exists:
// its own string tables and menus, the picture kit. Tests that run the planner's windows in
// their own process call it too.
void SetUpPlannerPlatform();
