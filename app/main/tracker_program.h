// The tracker program as a whole: the parts that make it up, and the run of the application
// over them. The program's main and the test host that runs the same start-up share this.
#pragma once

#include "app/ui/morrowvane_app.h"

// The command objects, panes, sport log and photo library of this program.
TrackerParts ProgramParts();

// Makes the window system's application and the platform layers, then runs the tracker's
// start-up, event loop and exit; the exit code.
int RunTracker(int argc, char** argv, TrackerParts parts);
