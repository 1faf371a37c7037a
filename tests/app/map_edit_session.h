// A project of a workspace for the script host, and a session of map edits made in it as the
// windows make them: through the command methods, with typed arguments.
#pragma once

#include <string>

// Opens the project of the name in the workspace "<folder>/ws" (program folder
// "<folder>/program") and shows a map at the zoom level; false when it cannot be opened.
bool OpenSessionProject(const std::u16string& folder, const std::u16string& name, int zoom);
// Saves the project into its workspace folder and closes it; false when saving failed.
bool SaveSessionProject();

// Moves, single and grouped removals, undo, redo, a property change, a split and a merge, on
// the tracks "A", "B" and "C" and the placemarks "P1", "P2" and "P3". False when an object it
// needs is missing.
bool RunMapEditSession();
