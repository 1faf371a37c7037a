// Opening a file with the program the desktop associates with its kind (a KML file with the
// globe viewer), through xdg-open started with an argument list, never through a shell.
#pragma once

#include <string>

namespace platform {

// True when the opener took the file: it ended with success, or it still ran after a short
// wait (it then has become the viewer itself, and is reaped by a later call). False when it
// could not be started or ended with a failure (no program for the kind, a missing file).
bool OpenWithDesktop(const std::u16string& path);

}  // namespace platform
