// What the map pane runs through the program's commands, which live beside it in the command
// layer and hand themselves in: removing map objects as an undoable step, and showing the
// project in the globe viewer.
#pragma once

#include <vector>

struct wivObject_C;

class MapCommandsLink_A {
  public:
    virtual ~MapCommandsLink_A() = default;

    // Removes the objects as one step the user can undo, recorded and announced on the program
    // bus like the command. The list is emptied.
    virtual void RemoveObjects(std::vector<wivObject_C*>& objects) = 0;
    // Writes the project as a package and opens it in the globe viewer.
    virtual void ViewInGlobeViewer() = 0;
};
