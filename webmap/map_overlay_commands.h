// The commands of the overlays that every map page sends (tileLayers.js), and what the program
// does for them: "mapOverlays:<choice>" keeps what the user set of the overlays as the map's
// choice (map_overlays.h), giving the page its layers anew when the heatmap's trips changed;
// "heatAt:<latitude>:<longitude>:<zoom>" answers with the heatmap's count of the pixel at that
// place and zoom (the page's appHeatCount); "lineColours:<measure>:<id>,<id>..." answers with
// the lines of those ids in the colours of the measure (the page's appLineColours:
// {"colouring", "lines": [TrackColour_PageRecord...]}), where the map offers the measure and
// was given its lines.
#pragma once

#include <functional>
#include <string>

#include "app/options_store.h"
#include "webmap/page_command_table.h"
#include "webmap/track_colours.h"

struct wivLine_C;

class MapOverlayCommands {
  public:
    // Calls a function of the map's page with one argument.
    using PageCall = std::function<void(const char* function, const std::u16string& argument)>;

    // The map's line of an id, null for none; for a measure of zones, the lower bounds of the
    // zones of the line's activity in *zones.
    using LineOf = std::function<const wivLine_C*(uint32_t id, TrackColouring colouring,
                                                  TrackZoneBounds* zones)>;

    MapOverlayCommands(MapTileView map, PageCall call, LineOf lineOf = {});

    // Adds the commands to a page's table (the planner's pages read theirs themselves).
    void AddTo(PageCommandTable& table);
    void TakeChoice(const std::string& choice);
    void HeatAt(double latitude, double longitude, int zoom);
    void LineColours(const std::string& measure, const std::string& ids);

  private:
    MapTileView m_map;
    PageCall m_call;
    LineOf m_lineOf;
};
