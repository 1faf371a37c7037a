// CRMapView: the raster map layer of the area map. It draws every map of its catalog that lies
// in the view, coarse maps first, each stretched to its ground extent on a viewport of its own
// (set from the view it is handed, apart from the shared one).
//
// A map's image is decoded when the map first comes into view and kept while the decoded
// images of the layer take at most kDecodedBudget bytes; beyond that the images drawn longest
// ago are dropped and decoded again when they are needed. An image that cannot be decoded whole
// (damaged, cut short, or no longer of the size its header gave) leaves its map out from then
// on, with a line in the program's trace. A paint stretches only the part of an image that
// shows.
#pragma once

#include <QImage>
#include <cstdint>
#include <unordered_set>

#include "areamap/raster_map_catalog.h"
#include "areamap/ui/map_draw.h"
#include "base/lru_cache.h"
#include "webmap/map_viewport.h"

class CRMapView : public CMapDraw {
  public:
    // Room for two of the largest maps.
    static constexpr int64_t kDecodedBudget = 2 * RasterMapCatalog::kMaxImagePixels * 4;

    // The program's layer: made on first use, when it scans the raster map folders
    // (RasterMapFolders) once; maps added later are not noticed while the program runs.
    static CRMapView& Instance();

    // A layer with no maps (ScanFolder adds them) that keeps decoded images within the budget.
    explicit CRMapView(int64_t decodedBudget = kDecodedBudget);

    void ScanFolder(const std::u16string& folder) { m_catalog.ScanFolder(folder); }
    RasterMapCatalog& Catalog() { return m_catalog; }
    const MapViewport& Viewport() const { return m_viewport; }
    // Bytes of the images decoded now.
    int64_t DecodedBytes() const { return static_cast<int64_t>(m_images.Weight()); }

    // Nothing without a window.
    void SetView(QPaintDevice* window, const wivGeoPos& centre, int level) override;
    // Nothing before a window was set.
    void Draw(QPainter& painter) override;

  private:
    // The entry's decoded image; null when it cannot be decoded.
    const QImage* ImageOf(RasterMapEntry& entry);
    bool Decode(const RasterMapEntry& entry, QImage* image);

    RasterMapCatalog m_catalog;
    MapViewport m_viewport;
    QPaintDevice* m_window = nullptr;
    // The decoded images, each weighing its bytes, within the budget.
    LruCache<const RasterMapEntry*, QImage> m_images;
    // Maps whose image could not be decoded: not tried again.
    std::unordered_set<const RasterMapEntry*> m_failed;
};
