// The commands of the overlays that every map page sends (tileLayers.js), and what the program
// does for them: "mapOverlays:<choice>" keeps what the user set of the overlays as the map's
// choice (map_overlays.h), giving the page its layers anew when the heatmap's trips changed;
// "heatAt:<latitude>:<longitude>:<zoom>" answers with the heatmap's count of the pixel at that
// place and zoom (the page's appHeatCount).
#pragma once

#include <functional>
#include <string>

#include "app/options_store.h"
#include "webmap/page_command_table.h"

class MapOverlayCommands {
  public:
    // Calls a function of the map's page with one argument.
    using PageCall = std::function<void(const char* function, const std::u16string& argument)>;

    MapOverlayCommands(MapTileView map, PageCall call);

    // Adds the commands to a page's table (the planner's pages read theirs themselves).
    void AddTo(PageCommandTable& table);
    void TakeChoice(const std::string& choice);
    void HeatAt(double latitude, double longitude, int zoom);

  private:
    MapTileView m_map;
    PageCall m_call;
};
