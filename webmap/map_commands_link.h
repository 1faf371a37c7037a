// What the map pane runs through the program's commands that live above the web map and hand
// themselves in: showing the project in the globe viewer.
#pragma once

class MapCommandsLink_A {
  public:
    virtual ~MapCommandsLink_A() = default;

    // Writes the project as a package and opens it in the globe viewer.
    virtual void ViewInGlobeViewer() = 0;
};
