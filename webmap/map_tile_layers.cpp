/*
 * Gathers the tile layers that a map can show and turns them into the JSON value its page takes.
 * Base layers come from the options' online address and tile sets; a map's list then gains relief
 * and heat overlays and, last, an entry holding the track colourings. The stored options are the
 * state between calls: the two choosing functions write them, and the next list built reads them
 * again. The online address is also kept in a global under a mutex, renewed whenever the base
 * layers are listed, so that it can be asked for without building a list.
 */
#include "webmap/map_tile_layers.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>

#include "app/terrain_options.h"
#include "base/json_value.h"
#include "platform/utf16.h"
#include "webmap/map_page_text.h"
#include "webmap/map_pane_page.h"
#include "webmap/tiles/map_tile_sets.h"
#include "webmap/tiles/tile_address.h"

namespace {

// Guards both globals below, which are always set together.
std::mutex g_patternMutex;
std::string g_onlinePattern;
// Tells "not read yet" from "read, and there is no usable address", as both leave the pattern
// empty.
bool g_patternRead = false;

// Locks the mutex itself, so a caller must not hold it: std::mutex cannot be locked twice by one
// thread.
void KeepOnlinePattern(const std::u16string& url) {
    std::lock_guard<std::mutex> lock(g_patternMutex);
    g_onlinePattern = platform::ToUtf8(url);
    g_patternRead = true;
}

// The host of an address, as the online layer is named.
std::u16string HostOf(const std::u16string& url) {
    // A text without "://" is returned whole. The port stays in the name, unlike in
    // MapPane_TileAttribution, so a server on port 8080 is listed with ":8080" at the end.
    const size_t start = url.find(u"://");
    if (start == std::u16string::npos) return url;
    std::u16string host = url.substr(start + 3);
    return host.substr(0, host.find_first_of(u"/?#"));
}

// The page gets the four numbers by position alone: south, west, north, east. The order must not
// change without the page's scripts.
quvoJsonValue_C* BoundsValue(const TileSetInfo& info) {
    auto* bounds = new quvoJsonValue_C(kJsonArray);
    for (double degrees : {info.south, info.west, info.north, info.east})
        bounds->ArrayAppend(MapPage_Double(degrees));
    return bounds;
}

// Writes the keys common to all overlays, then those of the kind: the filter and the list of
// sports for heat, the legend for slope. The caller takes over the returned value.
quvoJsonValue_C* OverlayPageValue(const MapTileLayer& layer) {
    auto* item = new quvoJsonValue_C(kJsonObject);
    item->ObjectAdd(u"id", MapPage_Text(platform::FromUtf8(layer.id).c_str()));
    item->ObjectAdd(u"kind",
                    MapPage_Text(platform::FromUtf8(OverlayKind_Word(layer.overlay)).c_str()));
    item->ObjectAdd(u"url",
                    MapPage_Text(platform::FromUtf8(TileAddress_Pattern(layer.id)).c_str()));
    item->ObjectAdd(u"minZoom", MapPage_Int(layer.info.minZoom));
    item->ObjectAdd(u"maxZoom", MapPage_Int(layer.info.maxZoom));
    // Left out when the layer has no bounds, so that the unset numbers are not taken for a real
    // box.
    if (layer.info.hasBounds) item->ObjectAdd(u"bounds", BoundsValue(layer.info));
    item->ObjectAdd(u"shown", MapPage_Bool(layer.shown));
    item->ObjectAdd(u"opacity", MapPage_Int(layer.opacity));
    if (layer.overlay == OverlayKind::kHeat) {
        item->ObjectAdd(u"sport", MapPage_Int(layer.heatFilter.sport));
        item->ObjectAdd(u"from", MapPage_Text(platform::FromUtf8(layer.heatFilter.from).c_str()));
        item->ObjectAdd(u"to", MapPage_Text(platform::FromUtf8(layer.heatFilter.to).c_str()));
        auto* sports = new quvoJsonValue_C(kJsonArray);
        // Each sport is a pair of type and name inside an array, which keeps the order of
        // layer.sports.
        for (const auto& [type, name] : layer.sports) {
            auto* sport = new quvoJsonValue_C(kJsonArray);
            sport->ArrayAppend(MapPage_Int(type));
            sport->ArrayAppend(MapPage_Text(name.c_str()));
            sports->ArrayAppend(sport);
        }
        item->ObjectAdd(u"sports", sports);
    } else if (layer.overlay == OverlayKind::kSlope) {
        auto* legend = new quvoJsonValue_C(kJsonArray);
        for (int i = 0; i < kSlopeClassCount; ++i) {
            // Holds exactly '#', six hex digits and the terminator. The padding to six digits
            // matters for colours with little red: 0x00ff00 gives "#00ff00", not "#ff00".
            char colour[8];
            std::snprintf(colour, sizeof colour, "#%06x",
                          static_cast<unsigned>(SlopeClassColour(i)));
            auto* entry = new quvoJsonValue_C(kJsonArray);
            entry->ArrayAppend(MapPage_Text(platform::FromUtf8(colour).c_str()));
            entry->ArrayAppend(MapPage_Int(static_cast<int>(kSlopeClassFloor[i])));
            legend->ArrayAppend(entry);
        }
        item->ObjectAdd(u"legend", legend);
    }
    return item;
}

}  // namespace

// A credit set in the options goes before the one derived from the address.
std::u16string MapTileLayers_OnlineAttribution(const std::u16string& tileUrl) {
    const std::u16string credit = Opt_GetMapTileAttribution();
    return credit.empty() ? MapPane_TileAttribution(tileUrl) : credit;
}

// Lists the online layer first, if there is one, then the tile sets. The order counts, because
// MapTileLayers_Chosen falls back to the first base layer.
std::vector<MapTileLayer> MapTileLayers_Offered() {
    std::vector<MapTileLayer> layers;
    const std::u16string url = MapPane_UsableTileUrl(Opt_GetMapTileUrl());
    // Done for an empty address too, so that a pattern kept earlier does not outlive the option it
    // came from.
    KeepOnlinePattern(url);
    if (!url.empty()) {
        MapTileLayer online;
        online.id = MapTileLayers_OnlineId(platform::ToUtf8(url));
        online.name = HostOf(url);
        online.attribution = MapTileLayers_OnlineAttribution(url);
        online.info.maxZoom = kOnlineMaxZoom;
        layers.push_back(std::move(online));
    }
    for (OfferedTileSet& set : MapTileSets::Instance().Use(Opt_GetMapTileSets())) {
        MapTileLayer layer;
        layer.id = set.id;
        // The name has to be copied before set.info is moved from below.
        layer.name = set.info.name;
        layer.local = true;
        layer.info = std::move(set.info);
        layers.push_back(std::move(layer));
    }
    return layers;
}

// Appends to the base layers what the map's stored overlay choice governs: relief layers, the heat
// layer when there is one, and the colourings. Each overlay carries its shown state and opacity
// from that choice.
std::vector<MapTileLayer> MapTileLayers_ForMap(MapTileView map) {
    std::vector<MapTileLayer> layers = MapTileLayers_Offered();
    const MapOverlayChoice choice =
        MapOverlayChoice_Read(platform::ToUtf8(Opt_GetMapOverlays(map)));
    MapOverlays& overlays = MapOverlays::Instance();
    std::vector<OverlayLayer> offered =
        overlays.ReliefLayers(platform::ToUtf8(Opt_GetTerrainOptions().srtmFolder));
    OverlayLayer heat;
    if (overlays.HeatLayer(choice.heat, &heat)) offered.push_back(heat);
    for (const OverlayLayer& overlay : offered) {
        // The kind's number indexes the choice's shown and opacity arrays, so a new overlay kind
        // needs room in both.
        const int kind = static_cast<int>(overlay.kind);
        MapTileLayer layer;
        layer.id = overlay.id;
        layer.isOverlay = true;
        layer.overlay = overlay.kind;
        layer.info.minZoom = overlay.minZoom;
        layer.info.maxZoom = overlay.maxZoom;
        layer.info.hasBounds = overlay.hasBounds;
        layer.info.south = overlay.south;
        layer.info.west = overlay.west;
        layer.info.north = overlay.north;
        layer.info.east = overlay.east;
        layer.shown = choice.shown[kind];
        layer.opacity = choice.opacity[kind];
        // Copied to every overlay, but OverlayPageValue writes it for the heat layer alone.
        layer.heatFilter = choice.heat;
        layer.sports = overlay.sports;
        layers.push_back(std::move(layer));
    }
    // Not a layer of tiles but a carrier for the colourings: it is marked as an overlay and is
    // given no id. Code that walks the list must test for colourings before it treats an overlay
    // as tiles, as MapTileLayers_PageValue does.
    MapTileLayer colourings;
    colourings.isOverlay = true;
    colourings.colourings = MapTileLayers_Colourings(map);
    colourings.colouring = choice.colouring;
    // An entry without colourings could not be told from an ordinary overlay, so none is added.
    if (!colourings.colourings.empty()) layers.push_back(std::move(colourings));
    return layers;
}

// The list serves both as what the page offers and as what MapTileLayers_ChooseOverlays accepts,
// so the two cannot drift apart.
std::vector<TrackColouring> MapTileLayers_Colourings(MapTileView map) {
    using C = TrackColouring;
    switch (map) {
        case MapTileView::kWebMap:
            // A project's tracks have no athlete to measure zones against.
            return {C::kNone,      C::kSpeed, C::kHeight, C::kSlope,
                    C::kHeartRate, C::kPower, C::kCadence};
        case MapTileView::kSportMap:
            return {C::kNone,          C::kSpeed, C::kHeight,    C::kSlope,  C::kHeartRate,
                    C::kHeartRateZone, C::kPower, C::kPowerZone, C::kCadence};
        case MapTileView::kPlanner:
            // A plan's routes have only their heights.
            return {C::kNone, C::kHeight, C::kSlope};
    }
    // Reached only by a value outside the enumerators above. The empty list then means no
    // colourings entry, and any colouring chosen is stored as none.
    return {};
}

// Reads the new choice with the stored one as its base and stores the result. True means that the
// heat filter changed; a change of shown state, opacity or colouring is stored as well but returns
// false.
bool MapTileLayers_ChooseOverlays(MapTileView map, const std::string& choice) {
    const MapOverlayChoice before =
        MapOverlayChoice_Read(platform::ToUtf8(Opt_GetMapOverlays(map)));
    MapOverlayChoice after = MapOverlayChoice_Read(choice, before);
    const std::vector<TrackColouring> offered = MapTileLayers_Colourings(map);
    // A colouring that this map does not offer is stored as none: kPowerZone sent for the planner
    // becomes kNone, while the sport map keeps it.
    if (std::find(offered.begin(), offered.end(), after.colouring) == offered.end())
        after.colouring = TrackColouring::kNone;
    Opt_SetMapOverlays(map, platform::FromUtf8(MapOverlayChoice_Text(after)));
    return !(before.heat == after.heat);
}

// The option holds a tile set's path, or nothing for the online layer, and the result is the id of
// the matching base layer. If the stored path is no longer offered, or the online layer is chosen
// but has no usable address, the first base layer stands in; without base layers the id is empty.
std::string MapTileLayers_Chosen(MapTileView map, const std::vector<MapTileLayer>& layers) {
    const std::u16string chosen = Opt_GetMapTileLayer(map);
    const MapTileLayer* first = nullptr;
    for (const MapTileLayer& layer : layers) {
        if (layer.isOverlay) continue;
        if (layer.local ? layer.info.path == chosen : chosen.empty()) return layer.id;
        if (!first) first = &layer;
    }
    return first ? first->id : std::string();
}

// Sorts the mixed list into base layers, overlays and colourings, each under its own key. The
// chosen id is written as given, without checking that it is in the list. The caller owns the
// result; the callers here that keep it put it in a unique_ptr.
quvoJsonValue_C* MapTileLayers_PageValue(const std::vector<MapTileLayer>& layers,
                                         const std::string& chosen) {
    auto* list = new quvoJsonValue_C(kJsonArray);
    auto* overlays = new quvoJsonValue_C(kJsonArray);
    quvoJsonValue_C* colourings = nullptr;
    TrackColouring colouring = TrackColouring::kNone;
    for (const MapTileLayer& layer : layers) {
        // Must come before the plain overlay test, or the colourings entry would go out as an
        // overlay with an empty id.
        if (layer.isOverlay && !layer.colourings.empty()) {
            colourings = new quvoJsonValue_C(kJsonArray);
            for (TrackColouring offered : layer.colourings)
                colourings->ArrayAppend(
                    MapPage_Text(platform::FromUtf8(TrackColouring_Word(offered)).c_str()));
            colouring = layer.colouring;
            continue;
        }
        if (layer.isOverlay) {
            overlays->ArrayAppend(OverlayPageValue(layer));
            continue;
        }
        auto* item = new quvoJsonValue_C(kJsonObject);
        item->ObjectAdd(u"id", MapPage_Text(platform::FromUtf8(layer.id).c_str()));
        item->ObjectAdd(u"name", MapPage_Text(layer.name.c_str()));
        item->ObjectAdd(u"url",
                        MapPage_Text(platform::FromUtf8(TileAddress_Pattern(layer.id)).c_str()));
        item->ObjectAdd(u"attribution", MapPage_Text(layer.attribution.c_str()));
        item->ObjectAdd(u"local", MapPage_Bool(layer.local));
        item->ObjectAdd(u"minZoom", MapPage_Int(layer.info.minZoom));
        item->ObjectAdd(u"maxZoom", MapPage_Int(layer.info.maxZoom));
        if (layer.info.hasBounds) item->ObjectAdd(u"bounds", BoundsValue(layer.info));
        list->ArrayAppend(item);
    }
    auto* value = new quvoJsonValue_C(kJsonObject);
    value->ObjectAdd(u"layers", list);
    value->ObjectAdd(u"chosen", MapPage_Text(platform::FromUtf8(chosen).c_str()));
    value->ObjectAdd(u"overlays", overlays);
    // Both keys are missing for a list without colourings, such as one from MapTileLayers_Offered.
    if (colourings) {
        value->ObjectAdd(u"colourings", colourings);
        value->ObjectAdd(u"colouring",
                         MapPage_Text(platform::FromUtf8(TrackColouring_Word(colouring)).c_str()));
    }
    return value;
}

// One list serves for both the layers and the chosen id, so the id belongs to a layer in the same
// text. Building it also renews the kept online pattern.
std::u16string MapTileLayers_PageText(MapTileView map) {
    const std::vector<MapTileLayer> layers = MapTileLayers_ForMap(map);
    const std::unique_ptr<quvoJsonValue_C> value(
        MapTileLayers_PageValue(layers, MapTileLayers_Chosen(map, layers)));
    return MapPage_ScriptJson(*value);
}

// Turns the page's word into the option's form. An id is compared with the id of each tile set in
// the options, and the path behind it is what gets stored. An unknown word returns false and
// leaves the option as it was.
bool MapTileLayers_Choose(MapTileView map, const std::u16string& mapType) {
    if (mapType == kOnlineMapType) {
        // The empty path is what MapTileLayers_Chosen reads as the online layer.
        Opt_SetMapTileLayer(map, {});
        return true;
    }
    for (const std::u16string& path : Opt_GetMapTileSets()) {
        if (platform::FromUtf8(MapTileSets::IdOf(path)) == mapType) {
            Opt_SetMapTileLayer(map, path);
            return true;
        }
    }
    return false;
}

// Made from the UTF-8 pattern, the same text that KeepOnlinePattern stores, so an id can be
// compared with that of the kept pattern.
std::string MapTileLayers_OnlineId(const std::string& pattern) {
    return TileLayerWord('o', pattern);
}

// Returns the kept pattern and reads the option only if nothing has been kept yet. An empty result
// means that there is no usable online address.
std::string MapTileLayers_OnlinePattern() {
    {
        // The inner block releases the lock before KeepOnlinePattern takes it; holding on to it
        // would deadlock.
        std::lock_guard<std::mutex> lock(g_patternMutex);
        if (g_patternRead) return g_onlinePattern;
    }
    KeepOnlinePattern(MapPane_UsableTileUrl(Opt_GetMapTileUrl()));
    // Locked again for the copy, since another thread may be storing a pattern at the same moment;
    // the one returned is then whichever was kept last.
    std::lock_guard<std::mutex> lock(g_patternMutex);
    return g_onlinePattern;
}
