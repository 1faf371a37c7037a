// The online layer's tiles for the map pages: each from the disk cache while it is fresh, else
// from the tile server of MapTileUrl with the program's own user agent, asking with the kept
// validators whether a stale tile changed (a 304 answer costs no picture), and the stale tile
// when the server cannot be reached. A tile asked for by several pages at once is fetched once;
// a fetch that no page waits for any more is dropped. Tiles are fetched only as pages ask for
// them: nothing is fetched ahead. Cache reads and writes run on the worker threads; the
// downloads (the programs' one downloader, with the user's web options) on threads of their own,
// so that a slow server holds up no cache read.
#pragma once

#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/http_fetch.h"
#include "webmap/tiles/tile_address.h"
#include "webmap/tiles/tile_cache.h"

class QWebEngineUrlRequestJob;

class OnlineTiles : public QObject {
    Q_OBJECT

  public:
    // The cache in the folder (by default the programs' shared one under $XDG_CACHE_HOME).
    OnlineTiles(QThreadPool* workers, const std::string& cacheFolder, QObject* parent);
    ~OnlineTiles() override;

    // Answers the job with the tile of the tile address (MapTileUrl), or fails it when there is
    // none to show.
    void Serve(QWebEngineUrlRequestJob* job, const TileAddress& tile, const std::string& pattern);

    // The programs' shared cache folder of the online tiles.
    static std::string DefaultCacheFolder();

  private:
    struct Fetch {
        std::vector<QPointer<QWebEngineUrlRequestJob>> jobs;
        // The download under way (0: none) and the flag that stops it.
        uint64_t download = 0;
        std::shared_ptr<std::atomic<bool>> cancel;
        // The cache was asked (once a fetch).
        bool looked = false;
        bool haveKept = false;
        TileCache::Entry kept;
    };

    void Looked(const std::string& url, bool found, const TileCache::Entry& entry);
    void StartRequest(const std::string& url, Fetch& fetch);
    void Finished(const std::string& url, uint64_t download, const platform::HttpReply& reply);
    // Answers every job still waiting for the url with the picture (or fails them without
    // one) and forgets the fetch.
    void Answer(const std::string& url, const TileCache::Entry* picture);
    void JobGone(const std::string& url);
    bool Waiting(const Fetch& fetch) const;

    QThreadPool* m_workers;
    std::shared_ptr<TileCache> m_cache;
    std::map<std::string, Fetch> m_fetches;
    uint64_t m_lastDownload = 0;
    // Last: it waits for the downloads that run when it goes.
    QThreadPool m_downloads;
};
