// The overlays the maps draw over their tiles, each a layer of its own on the program's tile
// scheme with its own opacity: the relief and the slope classes of the SRTM folder of the
// heights (relief_tiles.h), and the heatmap of the user's trips, whose source the program hands
// in. Their tiles are drawn by the program on demand (the renderers kept here under their layer
// words) and kept in the tile cache like the online ones.
//
// Which overlays a map shows, how opaque, and which trips its heatmap counts are the map's own
// choice, kept as a text: "relief=1,50;slope=0,60;heat=1,80;sport=-1;from=;to=".
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "webmap/tiles/relief_tiles.h"
#include "webmap/track_colours.h"

enum class OverlayKind : uint8_t { kRelief, kSlope, kHeat };
constexpr int kOverlayKindCount = 3;
// "relief", "slope" or "heat": the overlay's word in the pages and in the map's choice.
const char* OverlayKind_Word(OverlayKind kind);

// The trips a heatmap counts: of one sport (-1: every sport, and the tracks that are no
// activity) begun within the days from and to ("YYYY-MM-DD", empty: no bound).
struct HeatFilter {
    int sport = -1;
    std::string from;
    std::string to;
    bool operator==(const HeatFilter& o) const {
        return sport == o.sport && from == o.from && to == o.to;
    }
};

struct MapOverlayChoice {
    bool shown[kOverlayKindCount] = {false, false, false};
    // Percent, 10 to 100.
    int opacity[kOverlayKindCount] = {50, 50, 80};
    HeatFilter heat;
    // The measure the map's tracks are drawn in the colours of ("colour=<word>").
    TrackColouring colouring = TrackColouring::kNone;
};
std::string MapOverlayChoice_Text(const MapOverlayChoice& choice);
// What of the text reads is taken over the base; the rest stays as the base has it.
MapOverlayChoice MapOverlayChoice_Read(std::string_view text, MapOverlayChoice base = {});
// A day as the choice keeps it ("2024-05-31"); false for anything else.
bool MapOverlayChoice_IsDay(std::string_view day);

class OverlayRenderer_A {
  public:
    virtual ~OverlayRenderer_A() = default;
    // The tile's pixels (kOverlayTileSide a side); false where it has nothing to draw. Runs on
    // the tile scheme's worker threads, several at once.
    virtual bool Render(int z, int x, int y, OverlayPixels* pixels) = 0;
    // What the overlay counts in the pixel at the place and zoom level (the heatmap's passes);
    // false for an overlay that counts nothing.
    virtual bool CountAt(double latitude, double longitude, int zoom, int64_t* count) {
        (void)latitude, (void)longitude, (void)zoom, (void)count;
        return false;
    }
};

// An overlay as a map offers it: its layer word, the zoom levels its tiles are drawn for (closer
// in they are scaled) and where it has anything.
struct OverlayLayer {
    OverlayKind kind = OverlayKind::kRelief;
    std::string id;
    int minZoom = 0;
    int maxZoom = 0;
    bool hasBounds = false;
    double south = 0, west = 0, north = 0, east = 0;
    // The heatmap's: the sports its trips may be chosen by, each its type and name.
    std::vector<std::pair<int, std::u16string>> sports;
};

class MapOverlays {
  public:
    // Gives the heatmap layer of the trips the filter counts, its renderer to be kept under its
    // word; false: no heatmap (no trips).
    using HeatSource = std::function<bool(const HeatFilter& filter, OverlayLayer* layer,
                                          std::shared_ptr<OverlayRenderer_A>* renderer)>;

    static MapOverlays& Instance();

    // The relief and the slope of the SRTM tiles in the folder, their renderers kept; none for
    // no folder or a folder without tiles. Drawn from zoom level kReliefMinZoom in.
    static constexpr int kReliefMinZoom = 9;
    static constexpr int kReliefMaxZoom = 16;
    std::vector<OverlayLayer> ReliefLayers(const std::string& folder);
    // The heatmap of the filter's trips, its renderer kept; false without a source or trips.
    bool HeatLayer(const HeatFilter& filter, OverlayLayer* layer);
    void SetHeatSource(HeatSource source);
    // The count of the filter's heatmap in the pixel at the place and zoom level; false (0)
    // without a heatmap.
    bool HeatCountAt(const HeatFilter& filter, double latitude, double longitude, int zoom,
                     int64_t* count);

    // The renderer kept under the layer word, null for none; safe from any thread.
    std::shared_ptr<OverlayRenderer_A> Find(const std::string& id);

  private:
    void Keep(const std::string& id, std::shared_ptr<OverlayRenderer_A> renderer, bool heat);

    std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<OverlayRenderer_A>> m_renderers;
    // The heat layers' words, oldest first: a few are kept for maps that count other trips.
    std::vector<std::string> m_heatIds;
    // The word of the latest heat layer of each filter (as its text).
    std::map<std::string, std::string> m_heatByFilter;
    std::string m_reliefSignature;
    std::vector<OverlayLayer> m_reliefLayers;
    HeatSource m_heatSource;
};
