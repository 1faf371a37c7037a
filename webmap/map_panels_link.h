// What the map pane uses of the track, placemark and destination panels, which live above the
// web map and hand themselves in: the placemark and destination dialogs, the destination
// records, and the track list's playback controls, hidden while the map shows the globe.
#pragma once

#include <string>

struct wivPOI_C;

class MapPanelsLink_A {
  public:
    // Modes of the destination dialog.
    enum { kEditDestination = 0, kNewDestination = 1 };

    virtual ~MapPanelsLink_A() = default;

    // The modal placemark property dialog; it applies a confirmed change itself. True for OK.
    virtual bool EditPlacemark(wivPOI_C* poi) = 0;
    // The properties of a placemark chosen on a map: a destination's finder item form, any
    // other placemark's property dialog. True for OK.
    virtual bool EditProperties(wivPOI_C* poi) { return EditPlacemark(poi); }
    // The modal destination property dialog in the mode given. True for OK.
    virtual bool EditDestination(wivPOI_C* poi, int mode) = 0;

    // The name of a destination category; empty when there is none.
    virtual std::u16string GetCategoryName(int category) = 0;
    // A new destination with its placemark at the position (fields not given left empty); its
    // placemark, null when none was made.
    virtual wivPOI_C* AddDestination(const std::u16string& name, const std::u16string& category,
                                     const std::u16string& text, double latitude,
                                     double longitude) = 0;
    // Removes the destination of the placemark with the placemark.
    virtual void DeleteDestination(wivPOI_C* poi) = 0;

    // Tells the track list whether the map shows the globe; it shows its playback controls
    // only while the map does not and the list holds a track.
    virtual void SetGlobeView(bool globe) = 0;
};
