#include "webmap/map_tile_layers.h"

#include <memory>
#include <mutex>

#include "base/json_value.h"
#include "platform/utf16.h"
#include "webmap/map_page_text.h"
#include "webmap/map_pane_page.h"
#include "webmap/map_tile_sets.h"
#include "webmap/tile_address.h"

namespace {

std::mutex g_patternMutex;
std::string g_onlinePattern;
bool g_patternRead = false;

void KeepOnlinePattern(const std::u16string& url) {
    std::lock_guard<std::mutex> lock(g_patternMutex);
    g_onlinePattern = platform::ToUtf8(url);
    g_patternRead = true;
}

// The host of an address, as the online layer is named.
std::u16string HostOf(const std::u16string& url) {
    const size_t start = url.find(u"://");
    if (start == std::u16string::npos) return url;
    std::u16string host = url.substr(start + 3);
    return host.substr(0, host.find_first_of(u"/?#"));
}

}  // namespace

std::u16string MapTileLayers_OnlineAttribution(const std::u16string& tileUrl) {
    const std::u16string credit = Opt_GetMapTileAttribution();
    return credit.empty() ? MapPane_TileAttribution(tileUrl) : credit;
}

std::vector<MapTileLayer> MapTileLayers_Offered() {
    std::vector<MapTileLayer> layers;
    const std::u16string url = MapPane_UsableTileUrl(Opt_GetMapTileUrl());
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
        layer.name = set.info.name;
        layer.local = true;
        layer.info = std::move(set.info);
        layers.push_back(std::move(layer));
    }
    return layers;
}

std::string MapTileLayers_Chosen(MapTileView map, const std::vector<MapTileLayer>& layers) {
    if (layers.empty()) return {};
    const std::u16string chosen = Opt_GetMapTileLayer(map);
    for (const MapTileLayer& layer : layers) {
        if (layer.local ? layer.info.path == chosen : chosen.empty()) return layer.id;
    }
    return layers.front().id;
}

quvoJsonValue_C* MapTileLayers_PageValue(const std::vector<MapTileLayer>& layers,
                                         const std::string& chosen) {
    auto* list = new quvoJsonValue_C(kJsonArray);
    for (const MapTileLayer& layer : layers) {
        auto* item = new quvoJsonValue_C(kJsonObject);
        item->ObjectAdd(u"id", MapPage_Text(platform::FromUtf8(layer.id).c_str()));
        item->ObjectAdd(u"name", MapPage_Text(layer.name.c_str()));
        item->ObjectAdd(u"url",
                        MapPage_Text(platform::FromUtf8(TileAddress_Pattern(layer.id)).c_str()));
        item->ObjectAdd(u"attribution", MapPage_Text(layer.attribution.c_str()));
        item->ObjectAdd(u"local", MapPage_Bool(layer.local));
        item->ObjectAdd(u"minZoom", MapPage_Int(layer.info.minZoom));
        item->ObjectAdd(u"maxZoom", MapPage_Int(layer.info.maxZoom));
        if (layer.info.hasBounds) {
            auto* bounds = new quvoJsonValue_C(kJsonArray);
            for (double degrees :
                 {layer.info.south, layer.info.west, layer.info.north, layer.info.east}) {
                bounds->ArrayAppend(MapPage_Double(degrees));
            }
            item->ObjectAdd(u"bounds", bounds);
        }
        list->ArrayAppend(item);
    }
    auto* value = new quvoJsonValue_C(kJsonObject);
    value->ObjectAdd(u"layers", list);
    value->ObjectAdd(u"chosen", MapPage_Text(platform::FromUtf8(chosen).c_str()));
    return value;
}

std::u16string MapTileLayers_PageText(MapTileView map) {
    const std::vector<MapTileLayer> layers = MapTileLayers_Offered();
    const std::unique_ptr<quvoJsonValue_C> value(
        MapTileLayers_PageValue(layers, MapTileLayers_Chosen(map, layers)));
    return MapPage_ScriptJson(*value);
}

bool MapTileLayers_Choose(MapTileView map, const std::u16string& mapType) {
    if (mapType == kOnlineMapType) {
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

std::string MapTileLayers_OnlineId(const std::string& pattern) {
    return TileLayerWord('o', pattern);
}

std::string MapTileLayers_OnlinePattern() {
    {
        std::lock_guard<std::mutex> lock(g_patternMutex);
        if (g_patternRead) return g_onlinePattern;
    }
    KeepOnlinePattern(MapPane_UsableTileUrl(Opt_GetMapTileUrl()));
    std::lock_guard<std::mutex> lock(g_patternMutex);
    return g_onlinePattern;
}
