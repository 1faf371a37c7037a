// The project manager's workspace of a benchmark, in a folder of its own.
#pragma once

#include <string>

namespace benchworkspace {

// The workspace under the folder (the folder "program" beside it as the program's), with the
// folder as the home of the user's settings, so that a benchmark leaves the real home alone.
bool Open(const std::string& folder);
// A new project of the name in it, the active one; false with a message when it fails.
bool NewProject(const std::u16string& name);

}  // namespace benchworkspace
