#include "webmap/map_overlay_commands.h"

#include <utility>

#include "platform/utf16.h"
#include "webmap/map_overlays.h"
#include "webmap/map_pane_commands.h"
#include "webmap/map_tile_layers.h"

MapOverlayCommands::MapOverlayCommands(MapTileView map, PageCall call)
    : m_map(map), m_call(std::move(call)) {}

void MapOverlayCommands::AddTo(PageCommandTable& table) {
    table.Add(u"mapOverlays", 3, [this](const PageCommand& cmd) {
        TakeChoice(platform::ToUtf8(cmd.GetToken(2)));
        return true;
    });
    table.Add(u"heatAt", 5, [this](const PageCommand& cmd) {
        double latitude = 0, longitude = 0;
        if (MapPane_ReadPosition(cmd, 2, latitude, longitude))
            HeatAt(latitude, longitude, MapPane_ReadNumber(cmd.GetToken(4)));
        return true;
    });
}

void MapOverlayCommands::TakeChoice(const std::string& choice) {
    if (MapTileLayers_ChooseOverlays(m_map, choice))
        m_call("appSetTileLayers", MapTileLayers_PageText(m_map));
}

void MapOverlayCommands::HeatAt(double latitude, double longitude, int zoom) {
    const MapOverlayChoice choice =
        MapOverlayChoice_Read(platform::ToUtf8(Opt_GetMapOverlays(m_map)));
    int64_t count = 0;
    MapOverlays::Instance().HeatCountAt(choice.heat, latitude, longitude, zoom, &count);
    m_call("appHeatCount", platform::FromUtf8(std::to_string(count)));
}
