/*
 * Sends each tile request of the map pages to the source that knows its layer: first the online
 * layer, then the overlays, then the local tile sets. The online and overlay sources answer their
 * jobs themselves. A local tile is read on a worker, and the answer is posted back to the
 * handler's thread. One small thread pool and one cache folder serve the sources together.
 */
#include "webmap/tiles/ui/tile_scheme_handler.h"

#include <QBuffer>
#include <QPointer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <memory>

#include "webmap/map_overlays.h"
#include "webmap/map_tile_layers.h"
#include "webmap/tiles/local_tile_set.h"
#include "webmap/tiles/map_tile_sets.h"
#include "webmap/tiles/tile_address.h"
#include "webmap/tiles/tile_trace.h"
#include "webmap/tiles/ui/online_tiles.h"
#include "webmap/tiles/ui/overlay_tiles.h"

namespace {

// Reads of a set and of the cache: a few at once keep a page's tiles coming while one waits
// for the disk.
constexpr int kWorkerThreads = 3;
constexpr size_t kSkipsTracedASet = 20;

}  // namespace

void TileSchemeHandler::RegisterScheme() {
    QWebEngineUrlScheme scheme(kTileScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Pictures for the program's own pages, which are local files: local to them, and secure
    // so that no page sees them as mixed content.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme |
                    QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

// Both sources are given the address of m_workers, which is declared before them and so already
// built. They are children of the handler and are deleted by its QObject base, after m_workers is
// gone, so their destructors must not use the pool.
TileSchemeHandler::TileSchemeHandler(QObject* parent)
    : QWebEngineUrlSchemeHandler(parent),
      m_online(new OnlineTiles(&m_workers, OnlineTiles::DefaultCacheFolder(), this)),
      m_overlays(new OverlayTiles(&m_workers, OnlineTiles::DefaultCacheFolder(), this)) {
    m_workers.setMaxThreadCount(kWorkerThreads);
}

TileSchemeHandler::~TileSchemeHandler() {
    // Tasks still queued or running end here, while the handler's members are whole.
    m_workers.waitForDone();
}

void TileSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    TileAddress tile;
    // A malformed address fails as invalid, a well-formed one of an unknown layer further down as
    // not found.
    if (job->requestMethod() != "GET" ||
        !TileAddress_Parse(job->requestUrl().toString(QUrl::FullyEncoded).toStdString(), tile)) {
        job->fail(QWebEngineUrlRequestJob::UrlInvalid);
        return;
    }
    const std::string pattern = MapTileLayers_OnlinePattern();
    if (!pattern.empty() && tile.layer == MapTileLayers_OnlineId(pattern)) {
        m_online->Serve(job, tile, pattern);
        return;
    }
    if (std::shared_ptr<OverlayRenderer_A> overlay = MapOverlays::Instance().Find(tile.layer)) {
        m_overlays->Serve(job, tile, std::move(overlay));
        return;
    }
    std::shared_ptr<LocalTileSet> set = MapTileSets::Instance().Find(tile.layer);
    if (!set) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    QPointer<QWebEngineUrlRequestJob> waiting(job);
    QPointer<TileSchemeHandler> self(this);
    // The task holds the set itself, so a set dropped from the list meanwhile lives until its read
    // is done.
    m_workers.start([set, tile, waiting, self] {
        auto read = std::make_shared<TileRead>(set->Read(tile.z, tile.x, tile.y));
        const std::u16string path = set->Info().path;
        QMetaObject::invokeMethod(
            self.data(),
            [self, waiting, read, path] {
                // Back on the handler's thread, where the job may have gone in the meantime.
                // m_skipsTraced is touched only from here, so it needs no lock.
                if (self && waiting) self->Answer(waiting.data(), *read, path);
            },
            Qt::QueuedConnection);
    });
}

void TileSchemeHandler::Answer(QWebEngineUrlRequestJob* job, const TileRead& tile,
                               const std::u16string& path) {
    if (tile.status == TileRead::kFound) {
        auto* body = new QBuffer(job);
        body->setData(tile.bytes.data(), static_cast<qsizetype>(tile.bytes.size()));
        body->open(QIODevice::ReadOnly);
        job->reply(tile.contentType, body);
        return;
    }
    if (tile.status == TileRead::kSkipped) TraceSkip(tile, path);
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
}

void TileSchemeHandler::TraceSkip(const TileRead& tile, const std::u16string& path) {
    std::set<std::u16string>& traced = m_skipsTraced[path];
    // The size is tested first, so a full set takes in no more reasons. Ten tiles skipped for the
    // same reason give one line, as insert reports the later nine as already there.
    if (traced.size() >= kSkipsTracedASet || !traced.insert(tile.why).second) return;
    TileTrace(u">>Tile skipped: " + path + u": " + tile.why + u"\n");
}
