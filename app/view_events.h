// The events of the views on the program bus: the panels' lists of tracks, points of interest,
// routes and destinations, and the maps. The lists live above the shell, the web map and the area
// map, which fire and hear these too.
#pragma once

#include <cstdint>

#include "store/projects/program_events.h"

struct wivObject_C;

// One row of the track grid: its line and whether its check box is ticked.
struct EvtTrackDisplayCell {
    wivObject_C* line;
    uint8_t checked;
};

// Tracks were shown or hidden through the grid's check boxes: the rows in the grid's order.
struct EvtTrackDisplayToggle {
    static constexpr int32_t kCode = kEvtTrackDisplayToggle;
    const EvtTrackDisplayCell* cells;
    int32_t count;
};

// The measure a map draws its tracks in the colours of was chosen on the map's page: the map
// (MapTileView) and the measure (TrackColouring), so that the profile chart beside the map
// takes the same colours.
struct EvtTrackColouringChange {
    static constexpr int32_t kCode = kEvtTrackColouringChange;
    int32_t map;
    int32_t colouring;
};

// A placemark was chosen in a list (may be null).
struct EvtPOIChoose {
    static constexpr int32_t kCode = kEvtPOIChoose;
    wivObject_C* poi;
};

// A placemark's properties were edited (its editor fires it anonymously, so that the list that
// opened the editor hears it too).
struct EvtPOIChange {
    static constexpr int32_t kCode = kEvtPOIChange;
    wivObject_C* poi;
};

// A route's properties were edited, or the unit its area is shown in changed.
struct EvtRouteChange {
    static constexpr int32_t kCode = kEvtRouteChange;
    wivObject_C* line;
};

// Destinations were imported from a destination file; listeners redraw as for EvtProjectChange.
struct EvtDestinationFileImport {
    static constexpr int32_t kCode = kEvtDestinationFileImport;
};

// The destination list was rebuilt.
struct EvtDestinationReload {
    static constexpr int32_t kCode = kEvtDestinationReload;
};

// The area map centres on the position at that zoom level.
struct EvtZoomTo {
    static constexpr int32_t kCode = kEvtZoomTo;
    int32_t zoomLevel;
    double latitude;
    double longitude;
};
