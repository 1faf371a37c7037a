// The tracker program as a whole: the parts that make it up, and the run of the application
// over them. The program's main and the test host that runs the same start-up share this.
#pragma once

#include <memory>

#include "app/ui/morrowvane_app.h"

// The command objects, panes, menu and tool-bar commands, sport log and photo library of this
// program.
TrackerParts ProgramParts();

// The platform layers (time zones, secrets, images, the metadata tool) and the message boxes of the
// core, for the life of the object: what the tracker's windows need around them, in the program and
// in tests that run its windows in their own process. Made after the window system's application.
class TrackerPlatform {
  public:
    TrackerPlatform();
    ~TrackerPlatform();
    TrackerPlatform(const TrackerPlatform&) = delete;
    TrackerPlatform& operator=(const TrackerPlatform&) = delete;

  private:
    struct Layers;
    std::unique_ptr<Layers> m_layers;
};

// Makes the window system's application and the platform layers, then runs the tracker's
// start-up, event loop and exit; the exit code.
int RunTracker(int argc, char** argv, TrackerParts parts);
