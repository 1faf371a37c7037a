// Which of the project's objects an area map page shows and draws. A page shows the calibration
// points of its own map only when they are asked for; the placemarks of its map, or of every
// map when asked for; no placemark and only its one line while it shows a single track (a report
// window); never a view point. Of the objects shown, the drawing passes leave out those drawn
// elsewhere: the current object (drawn last), the object under the mouse while its feedback is
// drawn, and placemarks that view points refer to (their lines draw them).
#pragma once

#include <cstdint>

struct wivMap_C;
struct wivObject_C;

struct AreaMapVisibility {
    wivMap_C* map = nullptr;
    bool showCalibPoint = false;
    bool showExternalPOI = false;
    bool hasSingleLine = false;
    uint32_t singleLineId = 0;

    bool IsShown(const wivObject_C* object) const;
    // Shown and drawn by the passes over all objects: neither the head nor the left-out hover
    // object (null when none is left out), and no placemark of a view point.
    bool DrawsShape(const wivObject_C* object, const wivObject_C* head,
                    const wivObject_C* leftOut) const;
    // As DrawsShape, and a placemark (calibration points and lines carry no label there).
    bool DrawsLabel(const wivObject_C* object, const wivObject_C* head,
                    const wivObject_C* leftOut) const;
};
