/*
 * Turns a map's overlay choice into text and back, and keeps the renderers that draw overlay
 * tiles. ReliefLayers and HeatLayer register a renderer under a layer word and give the caller a
 * layer carrying that word; Find later leads from the word to the renderer. One mutex guards the
 * renderers, the heat bookkeeping and the relief state. Renderers are handed out as shared
 * pointers, so one dropped from the map lives on until its last holder lets go.
 */
#include "webmap/map_overlays.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "webmap/tiles/tile_address.h"

namespace {

// In the order of OverlayKind, whose values index this table. The words are also item names in the
// choice's text, so a renamed one is no longer found in texts written before.
constexpr const char* kKindWords[kOverlayKindCount] = {"relief", "slope", "heat"};
// Heat layers of other filters kept at once (each map may count its own trips).
constexpr size_t kHeatLayersKept = 6;

// True only when the whole text is one number: "", "12a" and "+5" fail. A failed read may still
// have written *value (12 for "12a"), so use it only on true.
bool ReadInt(std::string_view text, int* value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return error == std::errc() && end == text.data() + text.size();
}

class ReliefRenderer : public OverlayRenderer_A {
  public:
    ReliefRenderer(std::shared_ptr<ReliefTiles> tiles, ReliefKind kind)
        : m_tiles(std::move(tiles)), m_kind(kind) {}
    bool Render(int z, int x, int y, OverlayPixels* pixels) override {
        return m_tiles->Render(m_kind, z, x, y, pixels);
    }

  private:
    std::shared_ptr<ReliefTiles> m_tiles;
    ReliefKind m_kind;
};

// The filter as the map's choice writes it.
std::string FilterText(const HeatFilter& filter) {
    // All but the filter stays at its defaults, so equal filters give equal texts and can serve as
    // keys of m_heatByFilter.
    MapOverlayChoice choice;
    choice.heat = filter;
    return MapOverlayChoice_Text(choice);
}

}  // namespace

const char* OverlayKind_Word(OverlayKind kind) {
    return kKindWords[static_cast<int>(kind)];
}

bool MapOverlayChoice_IsDay(std::string_view day) {
    // Tested first so that the substr calls below stay in range; "2024-5-31" has nine characters
    // and fails here.
    if (day.size() != 10 || day[4] != '-' || day[7] != '-') return false;
    int year = 0, month = 0, date = 0;
    return ReadInt(day.substr(0, 4), &year) && ReadInt(day.substr(5, 2), &month) &&
           ReadInt(day.substr(8, 2), &date) && year >= 1601 && month >= 1 && month <= 12 &&
           date >= 1 && date <= 31;
}

std::string MapOverlayChoice_Text(const MapOverlayChoice& choice) {
    std::string text;
    for (int i = 0; i < kOverlayKindCount; ++i) {
        text += std::string(kKindWords[i]) + "=" + (choice.shown[i] ? "1" : "0") + "," +
                std::to_string(choice.opacity[i]) + ";";
    }
    return text + "sport=" + std::to_string(choice.heat.sport) + ";from=" + choice.heat.from +
           ";to=" + choice.heat.to + ";colour=" + TrackColouring_Word(choice.colouring);
}

// Items may come in any order and a repeated one overrides the earlier; unknown names and items
// without '=' are passed over.
MapOverlayChoice MapOverlayChoice_Read(std::string_view text, MapOverlayChoice choice) {
    while (!text.empty()) {
        const size_t end = text.find(';');
        const std::string_view item = text.substr(0, end);
        // After the last item end is npos, and npos + 1 would wrap to 0 and read the same text
        // forever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const size_t equals = item.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view name = item.substr(0, equals), value = item.substr(equals + 1);
        int number = 0;
        if (name == "sport") {
            if (ReadInt(value, &number) && number >= -1) choice.heat.sport = number;
        } else if (name == "colour") {
            choice.colouring = TrackColouring_Read(std::string(value));
        } else if (name == "from" || name == "to") {
            // An empty value is taken and clears the bound, while a malformed day leaves the
            // base's bound.
            if (value.empty() || MapOverlayChoice_IsDay(value))
                (name == "from" ? choice.heat.from : choice.heat.to) = std::string(value);
        } else {
            for (int i = 0; i < kOverlayKindCount; ++i) {
                const size_t comma = value.find(',');
                if (name != kKindWords[i] || comma == std::string_view::npos) continue;
                choice.shown[i] = value.substr(0, comma) == "1";
                // Shown is already set here, so "relief=1,abc" shows the relief at the base's
                // opacity; "relief=1,5" gives 10.
                if (ReadInt(value.substr(comma + 1), &number))
                    choice.opacity[i] = std::clamp(number, 10, 100);
            }
        }
    }
    return choice;
}

// Created on first use and never destroyed, so threads still drawing at program exit find it
// intact.
MapOverlays& MapOverlays::Instance() {
    static MapOverlays* overlays = new MapOverlays;
    return *overlays;
}

std::vector<OverlayLayer> MapOverlays::ReliefLayers(const std::string& folder) {
    // Read before the lock is taken, so that Find does not wait for the folder.
    const ReliefFolderState state = ReliefFolder_Read(folder);
    std::lock_guard<std::mutex> hold(m_mutex);
    if (state.signature == m_reliefSignature) return m_reliefLayers;
    // The layer words are made from the signature, so a new signature leaves the old words'
    // renderers without use.
    for (const OverlayLayer& old : m_reliefLayers) m_renderers.erase(old.id);
    m_reliefLayers.clear();
    m_reliefSignature = state.signature;
    // The signature is already stored, so the next call for the same state returns early with the
    // emptied list.
    if (!state.any) return {};
    auto tiles = std::make_shared<ReliefTiles>(folder);
    for (OverlayKind kind : {OverlayKind::kRelief, OverlayKind::kSlope}) {
        OverlayLayer layer;
        layer.kind = kind;
        layer.id = TileLayerWord(kind == OverlayKind::kRelief ? 'h' : 's', state.signature);
        layer.minZoom = kReliefMinZoom;
        layer.maxZoom = kReliefMaxZoom;
        layer.hasBounds = true;
        layer.south = state.south;
        layer.west = state.west;
        layer.north = state.north;
        layer.east = state.east;
        m_renderers[layer.id] = std::make_shared<ReliefRenderer>(
            tiles, kind == OverlayKind::kRelief ? ReliefKind::kHillshade : ReliefKind::kSlope);
        m_reliefLayers.push_back(layer);
    }
    return m_reliefLayers;
}

void MapOverlays::SetHeatSource(HeatSource source) {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_heatSource = std::move(source);
}

bool MapOverlays::HeatLayer(const HeatFilter& filter, OverlayLayer* layer) {
    // The source is copied and called without the lock, so it may take its time or call back into
    // this class.
    HeatSource source;
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        source = m_heatSource;
    }
    std::shared_ptr<OverlayRenderer_A> renderer;
    if (!source || !source(filter, layer, &renderer) || !renderer) return false;
    layer->kind = OverlayKind::kHeat;
    // Keep locks the mutex itself, and std::mutex is not recursive, so the lock below must come
    // after it.
    Keep(layer->id, std::move(renderer), true);
    std::lock_guard<std::mutex> hold(m_mutex);
    m_heatByFilter[FilterText(filter)] = layer->id;
    return true;
}

bool MapOverlays::HeatCountAt(const HeatFilter& filter, double latitude, double longitude, int zoom,
                              int64_t* count) {
    *count = 0;
    std::shared_ptr<OverlayRenderer_A> renderer;
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        const auto id = m_heatByFilter.find(FilterText(filter));
        if (id == m_heatByFilter.end()) return false;
        // A filter's word stays in m_heatByFilter after Keep has dropped its renderer; the
        // renderer is then null and the answer false.
        const auto found = m_renderers.find(id->second);
        if (found != m_renderers.end()) renderer = found->second;
    }
    return renderer && renderer->CountAt(latitude, longitude, zoom, count);
}

void MapOverlays::Keep(const std::string& id, std::shared_ptr<OverlayRenderer_A> renderer,
                       bool heat) {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_renderers[id] = std::move(renderer);
    if (!heat) return;
    // A word kept again moves to the end as the newest instead of being listed twice. With a to f
    // kept, keeping a again makes b the next to go when a seventh arrives.
    m_heatIds.erase(std::remove(m_heatIds.begin(), m_heatIds.end(), id), m_heatIds.end());
    m_heatIds.push_back(id);
    while (m_heatIds.size() > kHeatLayersKept) {
        m_renderers.erase(m_heatIds.front());
        m_heatIds.erase(m_heatIds.begin());
    }
}

std::shared_ptr<OverlayRenderer_A> MapOverlays::Find(const std::string& id) {
    std::lock_guard<std::mutex> hold(m_mutex);
    const auto found = m_renderers.find(id);
    return found == m_renderers.end() ? nullptr : found->second;
}
