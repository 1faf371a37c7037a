// What a sport map control asks of the parts above the web map when its page switches to the
// globe view and back: the globe viewer shows the open project, and the activity page's graph
// tab keeps its play button and slider off while a map shows the globe. The program hands them
// in once its main window exists; until then the control does neither.
#pragma once

class SportMapGlobeView_A {
  public:
    virtual ~SportMapGlobeView_A() = default;
    // Opens the open project in the globe viewer.
    virtual void ViewInGoogleEarth() = 0;
    // Sets the graph tab's globe-view flag and enables its play controls again when the flag
    // is clear and an activity is loaded.
    virtual void SetGraphGlobeView(bool globe) = 0;
};

// Null withdraws them.
void SetSportMapGlobeView(SportMapGlobeView_A* globeView);
SportMapGlobeView_A* GetSportMapGlobeView();
