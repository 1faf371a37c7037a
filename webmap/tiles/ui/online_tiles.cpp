/*
 * Answers tile requests from the disk cache or the tile server, with one fetch for each tile
 * address however many jobs ask for it. A fetch goes from Serve to a lookup on a worker and on to
 * Looked; when the kept tile is missing or stale, StartRequest downloads it and Finished judges
 * the reply. Answer ends the fetch, or JobGone once its last job is gone. The pool tasks never
 * touch m_fetches: they post their results to the object's thread.
 */
#include "webmap/tiles/ui/online_tiles.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <algorithm>

#include "app/options_store.h"
#include "platform/folders.h"
#include "webmap/tiles/http_cache_rules.h"
#include "webmap/tiles/local_tile_set.h"

namespace {

// Tiles downloaded at once: a page's view comes in a few rounds, and a tile server's usage
// policy asks for no more connections than a browser makes.
constexpr int kDownloads = 6;
constexpr int64_t kBytesPerMegabyte = 1 << 20;

}  // namespace

std::string OnlineTiles::DefaultCacheFolder() {
    return platform::CacheFolder() + "gps-trip-suite/tiles";
}

OnlineTiles::OnlineTiles(QThreadPool* workers, const std::string& cacheFolder, QObject* parent)
    : QObject(parent), m_workers(workers), m_cache(std::make_shared<TileCache>(cacheFolder)) {
    // A pool of their own, so that a slow server takes no thread from the workers that look tiles
    // up.
    m_downloads.setMaxThreadCount(kDownloads);
}

OnlineTiles::~OnlineTiles() {
    for (auto& entry : m_fetches) {
        // A fetch still in its lookup has no flag yet. All flags are set before the wait, which
        // would otherwise last as long as the transfers.
        if (entry.second.cancel) *entry.second.cancel = true;
    }
    m_downloads.waitForDone();
}

bool OnlineTiles::Waiting(const Fetch& fetch) const {
    return std::any_of(fetch.jobs.begin(), fetch.jobs.end(),
                       [](const QPointer<QWebEngineUrlRequestJob>& job) { return !job.isNull(); });
}

void OnlineTiles::Serve(QWebEngineUrlRequestJob* job, const TileAddress& tile,
                        const std::string& pattern) {
    const std::string url = TileAddress_OnlineUrl(pattern, tile);
    connect(job, &QObject::destroyed, this, [this, url] { JobGone(url); });
    Fetch& fetch = m_fetches[url];
    fetch.jobs.emplace_back(job);
    // Later jobs join the fetch under way: three jobs for one tile make one lookup, and Answer
    // serves all three.
    if (fetch.jobs.size() > 1) return;
    std::shared_ptr<TileCache> cache = m_cache;
    QPointer<OnlineTiles> self(this);
    // A lookup can wait for the cache's lock or the database, so it runs on a worker. The task
    // shares ownership of the cache.
    m_workers->start([cache, url, self] {
        TileCache::Entry entry;
        const bool found = cache->Lookup(url, entry);
        QMetaObject::invokeMethod(
            self.data(),
            [self, url, found, entry] {
                if (self) self->Looked(url, found, entry);
            },
            Qt::QueuedConnection);
    });
}

void OnlineTiles::Looked(const std::string& url, bool found, const TileCache::Entry& entry) {
    auto it = m_fetches.find(url);
    // A tile dropped and asked for again during its lookup has two under way: the first to return
    // serves the new fetch, the second stops here.
    if (it == m_fetches.end() || it->second.looked) return;
    it->second.looked = true;
    if (!Waiting(it->second)) {
        m_fetches.erase(it);
        return;
    }
    // Seconds against milliseconds: a freshUntil of 1000 is still fresh at 999999 and stale at
    // 1000000.
    if (found && entry.freshUntil * 1000 > m_cache->Now()) {
        Answer(url, &entry);
        return;
    }
    it->second.haveKept = found;
    it->second.kept = entry;
    StartRequest(url, it->second);
}

void OnlineTiles::StartRequest(const std::string& url, Fetch& fetch) {
    platform::HttpRequest request = platform::WebRequest(url);
    // Bounded by the web options' connection and stall times, not by its length.
    request.timeoutMs = 0;
    request.maxBytes = kMaxTileBytes;
    request.followRedirects = true;
    request.headers.push_back("Accept: image/webp,image/png,image/jpeg,image/*;q=0.8");
    // Validators go out only with a kept tile, since a 304 brings no picture of its own.
    if (fetch.haveKept && !fetch.kept.etag.empty())
        request.headers.push_back("If-None-Match: " + fetch.kept.etag);
    if (fetch.haveKept && !fetch.kept.lastModified.empty())
        request.headers.push_back("If-Modified-Since: " + fetch.kept.lastModified);
    // Tells this download from an earlier one of the same address: if 7 was dropped and 8 started,
    // a reply of 7 already queued is ignored in Finished.
    fetch.download = ++m_lastDownload;
    fetch.cancel = std::make_shared<std::atomic<bool>>(false);
    const uint64_t download = fetch.download;
    std::shared_ptr<std::atomic<bool>> cancel = fetch.cancel;
    QPointer<OnlineTiles> self(this);
    m_downloads.start([request, cancel, self, url, download]() mutable {
        // The request holds a bare pointer; the task's share of the flag keeps it alive after the
        // fetch is erased.
        request.cancel = cancel.get();
        const platform::HttpReply reply = platform::HttpFetch(request);
        if (reply.cancelled) return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, url, download, reply] {
                if (self) self->Finished(url, download, reply);
            },
            Qt::QueuedConnection);
    });
}

void OnlineTiles::Finished(const std::string& url, uint64_t download,
                           const platform::HttpReply& reply) {
    auto it = m_fetches.find(url);
    if (it == m_fetches.end() || it->second.download != download) return;
    Fetch& fetch = it->second;
    // A reply cut short counts as no answer, so that half a picture is neither shown nor stored.
    const long status = reply.complete ? reply.status : 0;
    const int64_t now = m_cache->Now() / 1000;
    const HttpCacheFields fields{reply.Header("Date"), reply.Header("Expires"),
                                 reply.Header("Cache-Control"), reply.Header("Age"),
                                 reply.Header("Last-Modified")};
    const HttpCachePolicy policy = HttpCache_Policy(fields, now);
    std::shared_ptr<TileCache> cache = m_cache;
    if (status == 200) {
        TileCache::Entry entry;
        entry.body = reply.body;
        // The type is told from the bytes, not the server's header. A 200 with anything else, such
        // as an HTML page, falls through to the kept tile below.
        if (const char* type = TileImageType(entry.body)) {
            entry.contentType = type;
            entry.etag = reply.Header("ETag");
            entry.lastModified = reply.Header("Last-Modified");
            entry.freshUntil = policy.freshUntil;
            Answer(url, &entry);
            const int64_t limit = Opt_GetMapTileCacheSize() * kBytesPerMegabyte;
            if (policy.storable && limit > 0)
                m_workers->start([cache, url, entry, limit] { cache->Store(url, entry, limit); });
            return;
        }
    } else if (status == 304 && fetch.haveKept) {
        // A copy, because Answer erases the fetch that holds it.
        const TileCache::Entry kept = fetch.kept;
        Answer(url, &kept);
        const std::string etag = reply.Header("ETag");
        const std::string modified = reply.Header("Last-Modified");
        m_workers->start([cache, url, policy, etag, modified] {
            cache->Confirm(url, policy.freshUntil, etag, modified);
        });
        return;
    }
    // No picture from the server (no network, an error, something else): the kept one, stale
    // as it may be, is better than none.
    if (fetch.haveKept) {
        const TileCache::Entry kept = fetch.kept;
        Answer(url, &kept);
    } else {
        Answer(url, nullptr);
    }
}

void OnlineTiles::Answer(const std::string& url, const TileCache::Entry* picture) {
    auto it = m_fetches.find(url);
    if (it == m_fetches.end()) return;
    const std::vector<QPointer<QWebEngineUrlRequestJob>> jobs = std::move(it->second.jobs);
    m_fetches.erase(it);
    for (const QPointer<QWebEngineUrlRequestJob>& job : jobs) {
        if (!job) continue;
        job->disconnect(this);
        if (!picture) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            continue;
        }
        // The job owns the buffer, as the engine reads it after this method has returned.
        auto* body = new QBuffer(job);
        body->setData(QByteArray::fromStdString(picture->body));
        body->open(QIODevice::ReadOnly);
        job->reply(QByteArray::fromStdString(picture->contentType), body);
    }
}

void OnlineTiles::JobGone(const std::string& url) {
    auto it = m_fetches.find(url);
    // Qt clears the QPointers to an object before it emits destroyed, so the job now going no
    // longer counts as waiting.
    if (it == m_fetches.end() || Waiting(it->second)) return;
    // No page waits for the tile any more: its fetch is dropped, and its download stopped
    // (which tells the server too).
    if (it->second.cancel) *it->second.cancel = true;
    m_fetches.erase(it);
}
