// Helper processes that end with the program: a program whose libraries start helper programs
// of their own (the web engine's render processes) has those helpers ended when it ends, however
// it ends (killed included), instead of leaving them to notice on their own.
#pragma once

#include <string>

namespace platform {

// Starts the guard: a small process that waits for this one to end, then ends every process of
// this user that runs the helper program (a file named helperName, "QtWebEngineProcess") and
// carries this process's mark in its environment. The mark (a variable set here, inherited by
// every process started from now on) names this process and its start, so the helpers of other
// instances and processes that took a reused number are left alone. Call it first in main,
// before any thread starts. False when the guard could not be started.
bool GuardHelperProcesses(const std::string& helperName);

// The variable that marks the helpers, and its value for this process once the guard runs.
inline constexpr char kHelperMarkVariable[] = "GTS_HELPER_OWNER";

}  // namespace platform
