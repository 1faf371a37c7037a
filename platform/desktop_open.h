// Opening a file with the program the desktop associates with its kind (a KML file with the
// globe viewer), through xdg-open started with an argument list, never through a shell.
#pragma once

#include <string>

namespace platform {

// True when the opener took the file: it ended with success, or it has become the viewer itself
// (it and what it started sat waiting for a while; it is reaped by a later call). False when it
// could not be started or ended with a failure (no program for the kind, a missing file),
// however long the machine took it to get there.
bool OpenWithDesktop(const std::u16string& path);
// How long, in milliseconds, the opener and what it started must be seen waiting before the
// opener counts as the viewer (two seconds unless set); returns the time it replaces. Tests of
// an opener that waits for good shorten it.
int SetDesktopOpenWait(int milliseconds);

}  // namespace platform
