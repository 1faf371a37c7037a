// The layers of map tiles a map page offers: the online tiles of the option MapTileUrl (when it
// can be used) and every local tile set of the options that can serve, each named by its word on
// the program's tile scheme (tile_address.h); and which of them each map shows. A page reports
// the layer the user chose as its map type: "NormalMap" for the online tiles, else the set's id.
// Over the chosen layer a map may show overlays (map_overlays.h): the relief and the slope of the
// SRTM folder of the heights and the heatmap of the trips, each as the map's choice has it.
#pragma once

#include <string>
#include <vector>

#include "app/options_store.h"
#include "webmap/map_overlays.h"
#include "webmap/tiles/local_tile_set.h"

class quvoJsonValue_C;

constexpr char16_t kOnlineMapType[] = u"NormalMap";
// The deepest zoom level the online tiles are drawn at; closer, they are scaled.
constexpr int kOnlineMaxZoom = 19;

struct MapTileLayer {
    std::string id;
    std::u16string name;
    std::u16string attribution;
    bool local = false;
    // The zoom levels the layer has pictures for, and where (for a local set or an overlay).
    TileSetInfo info;
    // An overlay over the chosen layer, with whether the map shows it, how opaque (percent) and,
    // for the heatmap, which trips it counts.
    bool isOverlay = false;
    OverlayKind overlay = OverlayKind::kRelief;
    bool shown = false;
    int opacity = 100;
    HeatFilter heatFilter;
    std::vector<std::pair<int, std::u16string>> sports;
    // Not a layer but the measures the map may draw its tracks in the colours of (none first),
    // with the one the map's choice has, where the map offers them.
    std::vector<TrackColouring> colourings;
    TrackColouring colouring = TrackColouring::kNone;
};

// The layers in their order: the online tiles first, then the local sets as the options list
// them. Opens the sets not yet open (tracing what is wrong with them).
std::vector<MapTileLayer> MapTileLayers_Offered();
// The layers offered with the overlays the map may show, each with the map's choice of it.
std::vector<MapTileLayer> MapTileLayers_ForMap(MapTileView map);
// The measures the map may colour its tracks by, none first; empty where it colours none.
std::vector<TrackColouring> MapTileLayers_Colourings(MapTileView map);
// The id of the layer the map shows: its stored choice when that is offered, else the first.
std::string MapTileLayers_Chosen(MapTileView map, const std::vector<MapTileLayer>& layers);
// What a page takes of the layers: {"layers": [{"id", "name", "url", "attribution", "local",
// "minZoom", "maxZoom", "bounds": [south, west, north, east]}...], "chosen": id, "overlays":
// [{"id", "kind", "url", "minZoom", "maxZoom", "bounds", "shown", "opacity"} (the heatmap's
// with "sport", "from" and "to")...], and where the map colours its tracks "colourings": [word...]
// and "colouring": word}, a new value.
quvoJsonValue_C* MapTileLayers_PageValue(const std::vector<MapTileLayer>& layers,
                                         const std::string& chosen);
// The offered layers and overlays with the map's choices as the text of a record for a page
// call.
std::u16string MapTileLayers_PageText(MapTileView map);
// Keeps what a page reported of its overlays (MapOverlayChoice_Text) as the map's choice; true
// when that changed the heatmap's trips, so that the page is to take its layers anew.
bool MapTileLayers_ChooseOverlays(MapTileView map, const std::string& choice);
// Keeps the layer a page reported as its map type as the map's choice; false (nothing kept) for
// a type that names no offered layer.
bool MapTileLayers_Choose(MapTileView map, const std::u16string& mapType);

// The tile address the online layer fetches from (MapPane_UsableTileUrl of the option), as the
// last list of layers read it; empty for none. Safe from any thread.
std::string MapTileLayers_OnlinePattern();
// The online layer's word on the tile scheme for that tile address.
std::string MapTileLayers_OnlineId(const std::string& pattern);
// The credit shown with the online tiles: the option MapTileAttribution, or the one their
// server asks for.
std::u16string MapTileLayers_OnlineAttribution(const std::u16string& tileUrl);
