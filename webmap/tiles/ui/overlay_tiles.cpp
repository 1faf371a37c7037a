/*
 * Answers a page's request for an overlay tile with a PNG picture, read from the disk cache when
 * it is kept there and drawn by the overlay's renderer otherwise. Serve makes the cache key and
 * reads the size limit on the calling thread, then gives a worker its own copies of both. The
 * worker looks up, draws, encodes and stores, and posts the result back to the object's thread,
 * where the job is answered.
 */
#include "webmap/tiles/ui/overlay_tiles.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QWebEngineUrlRequestJob>
#include <limits>

#include "app/options_store.h"
#include "webmap/tiles/tile_cache.h"

namespace {

constexpr int64_t kBytesPerMegabyte = 1 << 20;
constexpr char kPngType[] = "image/png";

void Reply(QWebEngineUrlRequestJob* job, const std::string* picture) {
    if (!picture) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The buffer is the job's child: it has to stay alive while the engine reads from it, and it
    // goes with the job.
    auto* body = new QBuffer(job);
    body->setData(QByteArray::fromStdString(*picture));
    body->open(QIODevice::ReadOnly);
    job->reply(kPngType, body);
}

}  // namespace

OverlayTiles::OverlayTiles(QThreadPool* workers, const std::string& cacheFolder, QObject* parent)
    : QObject(parent), m_workers(workers), m_cache(std::make_shared<TileCache>(cacheFolder)) {}

OverlayTiles::~OverlayTiles() = default;

std::string OverlayTiles::EncodePng(const OverlayPixels& pixels) {
    // The image borrows the pixels without copying them, so they must outlive the save below.
    const QImage image(reinterpret_cast<const uchar*>(pixels.data()), kOverlayTileSide,
                       kOverlayTileSide, kOverlayTileSide * 4, QImage::Format_ARGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

void OverlayTiles::Serve(QWebEngineUrlRequestJob* job, const TileAddress& tile,
                         std::shared_ptr<OverlayRenderer_A> renderer) {
    const std::string address = std::string(kTileScheme) + "://" + tile.layer + "/" +
                                std::to_string(tile.z) + "/" + std::to_string(tile.x) + "/" +
                                std::to_string(tile.y);
    // Read on the GUI thread: the settings are not the workers'.
    const int64_t limit = int64_t{Opt_GetMapTileCacheSize()} * kBytesPerMegabyte;
    QPointer<QWebEngineUrlRequestJob> waiting(job);
    QPointer<OverlayTiles> self(this);
    // The worker shares the cache, which so outlives this object if it goes during the task.
    std::shared_ptr<TileCache> cache = m_cache;
    m_workers->start([cache, renderer, tile, address, limit, waiting, self] {
        auto picture = std::make_shared<std::string>();
        TileCache::Entry kept;
        bool found = false;
        // A kept tile is taken without a look at its freshness.
        if (cache->IsOpen() && cache->Lookup(address, kept)) {
            *picture = std::move(kept.body);
            found = true;
        } else {
            OverlayPixels pixels;
            if (renderer->Render(tile.z, tile.x, tile.y, &pixels)) {
                *picture = EncodePng(pixels);
                found = true;
                // A limit of 0 stops only the storing; tiles already kept are still read.
                if (limit > 0 && cache->IsOpen()) {
                    TileCache::Entry entry;
                    entry.body = *picture;
                    entry.contentType = kPngType;
                    // Drawn from files that the layer's word stands for: never stale.
                    entry.freshUntil = std::numeric_limits<int32_t>::max();
                    cache->Store(address, entry, limit);
                }
            }
        }
        QMetaObject::invokeMethod(
            self.data(),
            [waiting, picture, found] {
                if (waiting) Reply(waiting.data(), found ? picture.get() : nullptr);
            },
            Qt::QueuedConnection);
    });
}
