/*
 * Answers the map page's commands about overlays: a new overlay choice, the heat count at a place,
 * and the colours of a list of lines. AddTo registers the handlers, each of which reads its tokens
 * and passes them to a method, and replies go back to the page through m_call. The stored overlay
 * option of the map is the shared state, read anew for each command that needs it.
 */
#include "webmap/map_overlay_commands.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

#include "app/view_events.h"
#include "platform/utf16.h"
#include "store/projects/event_trigger.h"
#include "webmap/map_overlays.h"
#include "webmap/map_pane_commands.h"
#include "webmap/map_tile_layers.h"
#include "webmap/track_colours.h"

MapOverlayCommands::MapOverlayCommands(MapTileView map, PageCall call, LineOf lineOf)
    : m_map(map), m_call(std::move(call)), m_lineOf(std::move(lineOf)) {}

void MapOverlayCommands::AddTo(PageCommandTable& table) {
    table.Add(u"mapOverlays", 3, [this](const PageCommand& cmd) {
        TakeChoice(platform::ToUtf8(cmd.GetToken(2)));
        return true;
    });
    table.Add(u"heatAt", 5, [this](const PageCommand& cmd) {
        double latitude = 0, longitude = 0;
        // A position that cannot be read gets no reply, yet the command still counts as handled.
        if (MapPane_ReadPosition(cmd, 2, latitude, longitude))
            HeatAt(latitude, longitude, MapPane_ReadNumber(cmd.GetToken(4)));
        return true;
    });
    table.Add(u"lineColours", 4, [this](const PageCommand& cmd) {
        LineColours(platform::ToUtf8(cmd.GetToken(2)), platform::ToUtf8(cmd.GetToken(3)));
        return true;
    });
}

void MapOverlayCommands::TakeChoice(const std::string& choice) {
    // The colouring is read from the stored option before and after, not from the text sent, so
    // the event fires only when the stored value really changed.
    const TrackColouring before =
        MapOverlayChoice_Read(platform::ToUtf8(Opt_GetMapOverlays(m_map))).colouring;
    if (MapTileLayers_ChooseOverlays(m_map, choice))
        m_call("appSetTileLayers", MapTileLayers_PageText(m_map));
    const TrackColouring after =
        MapOverlayChoice_Read(platform::ToUtf8(Opt_GetMapOverlays(m_map))).colouring;
    if (after != before) {
        CEventTrigger::Instance().Fire(
            0, EvtTrackColouringChange{static_cast<int32_t>(m_map), static_cast<int32_t>(after)});
    }
}

void MapOverlayCommands::HeatAt(double latitude, double longitude, int zoom) {
    const MapOverlayChoice choice =
        MapOverlayChoice_Read(platform::ToUtf8(Opt_GetMapOverlays(m_map)));
    // Starts at 0 so that the page gets an answer even when no count is set.
    int64_t count = 0;
    MapOverlays::Instance().HeatCountAt(choice.heat, latitude, longitude, zoom, &count);
    m_call("appHeatCount", platform::FromUtf8(std::to_string(count)));
}

void MapOverlayCommands::LineColours(const std::string& measure, const std::string& ids) {
    const TrackColouring colouring = TrackColouring_Read(measure);
    const std::vector<TrackColouring> offered = MapTileLayers_Colourings(m_map);
    if (!m_lineOf || colouring == TrackColouring::kNone ||
        std::find(offered.begin(), offered.end(), colouring) == offered.end())
        return;
    std::string text =
        std::string("{\"colouring\":\"") + TrackColouring_Word(colouring) + "\",\"lines\":[";
    bool first = true;
    // Goes through the ids between commas, where "12,,7x,9" yields 12 and 9: the empty piece is no
    // number, and "7x" is not read to its end.
    for (size_t at = 0; at < ids.size();) {
        const size_t end = std::min(ids.find(',', at), ids.size());
        uint32_t id = 0;
        const auto read = std::from_chars(ids.data() + at, ids.data() + end, id);
        // Moved on before the checks, so that a skipped id cannot hold the loop in place.
        at = end + 1;
        if (read.ec != std::errc() || read.ptr != ids.data() + end) continue;
        TrackZoneBounds zones;
        const wivLine_C* line = m_lineOf(id, colouring, &zones);
        // An id without a line is left out, and if none is left the page still receives an empty
        // list.
        if (!line) continue;
        if (!first) text += ',';
        first = false;
        text += TrackColour_PageRecord(id, line, colouring, zones);
    }
    text += "]}";
    m_call("appLineColours", platform::FromUtf8(text));
}
