// The overlays' tiles for the map pages (map_overlays.h): each drawn on a worker thread by the
// overlay's renderer, written as a PNG picture and kept in the disk cache of the tiles under its
// own address, so that a tile drawn once is read again rather than drawn. A tile with nothing
// to draw fails, and the page draws nothing there.
#pragma once

#include <QObject>
#include <QThreadPool>
#include <memory>
#include <string>

#include "webmap/map_overlays.h"
#include "webmap/tiles/tile_address.h"

class QWebEngineUrlRequestJob;
class TileCache;

class OverlayTiles : public QObject {
    Q_OBJECT

  public:
    // The tiles are kept in the cache of the folder (that of the online tiles).
    OverlayTiles(QThreadPool* workers, const std::string& cacheFolder, QObject* parent);
    ~OverlayTiles() override;

    void Serve(QWebEngineUrlRequestJob* job, const TileAddress& tile,
               std::shared_ptr<OverlayRenderer_A> renderer);

    // The PNG picture of an overlay tile's pixels.
    static std::string EncodePng(const OverlayPixels& pixels);

  private:
    QThreadPool* m_workers;
    std::shared_ptr<TileCache> m_cache;
};
