/*
 * Answers the web engine's tile requests from a disk cache or the network. Serve gathers the jobs
 * for one URL into a single fetch and looks the URL up on a worker; Looked answers with a fresh
 * tile or starts a request, and Finished turns the reply into a picture, a kept tile or a failure.
 * Each of these paths ends in Answer, which closes the fetch, unless JobGone drops it first. The
 * fetch table is used only on this object's side; workers get the shared cache and copies of what
 * they need.
 */
#include "webmap/ui/online_tiles.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QWebEngineUrlRequestJob>
#include <algorithm>

#include "app/options_store.h"
#include "platform/folders.h"
#include "webmap/http_cache_rules.h"
#include "webmap/local_tile_set.h"
#include "webmap/ui/web_profile.h"

namespace {

// A server that neither answers nor fails within this time is given up on (the stale tile, if
// any, is shown).
constexpr int kTransferTimeoutMs = 30000;
// 64 bits wide, so that the product with the option is too: 1000000 megabytes are 1048576000000
// bytes.
constexpr int64_t kBytesPerMegabyte = 1 << 20;

// A header the server did not send comes back as an empty string.
std::string Field(QNetworkReply* reply, const char* name) {
    return reply->rawHeader(name).toStdString();
}

}  // namespace

std::string OnlineTiles::DefaultCacheFolder() {
    // No separator is added, so the platform's folder has to end with one. The options page
    // empties this same folder.
    return platform::CacheFolder() + "gps-trip-suite/tiles";
}

// The cache is held by shared pointer because a worker's task may outlast this object.
OnlineTiles::OnlineTiles(QThreadPool* workers, const std::string& cacheFolder, QObject* parent)
    : QObject(parent),
      m_workers(workers),
      m_cache(std::make_shared<TileCache>(cacheFolder)),
      m_network(new QNetworkAccessManager(this)) {
    // Follows redirects except those from https to http.
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    m_network->setTransferTimeout(kTransferTimeoutMs);
}

OnlineTiles::~OnlineTiles() {
    // Replies that finish while the manager goes tell nobody.
    m_network->disconnect(this);
    for (auto& entry : m_fetches) {
        // A reply sends its own signals, so disconnecting the manager does not cover it.
        if (entry.second.reply) entry.second.reply->disconnect(this);
    }
}

// The pointers turn null as jobs are destroyed, so entries in the list may be dead.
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
    // An earlier job already has a lookup or request under way, and its answer will serve this one
    // too.
    if (fetch.jobs.size() > 1) return;
    std::shared_ptr<TileCache> cache = m_cache;
    QPointer<OnlineTiles> self(this);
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
    // Two lookups can be out for one URL: if the first job goes and another asks for the tile
    // before the result is in, JobGone has dropped the first fetch and Serve has begun a second.
    // Whichever result comes first is used, and the later one stops here.
    if (it == m_fetches.end() || it->second.looked) return;
    it->second.looked = true;
    if (!Waiting(it->second)) {
        m_fetches.erase(it);
        return;
    }
    // freshUntil is in seconds and Now() in milliseconds. A tile whose time is just reached counts
    // as stale.
    if (found && entry.freshUntil * 1000 > m_cache->Now()) {
        Answer(url, &entry);
        return;
    }
    it->second.haveKept = found;
    it->second.kept = entry;
    StartRequest(url, it->second);
}

void OnlineTiles::StartRequest(const std::string& url, Fetch& fetch) {
    QNetworkRequest request(QUrl(QString::fromStdString(url)));
    request.setHeader(QNetworkRequest::UserAgentHeader, ProgramUserAgent());
    request.setRawHeader("Accept", "image/webp,image/png,image/jpeg,image/*;q=0.8");
    // The stale tile's validators let the server answer 304 without sending the picture again.
    if (fetch.haveKept && !fetch.kept.etag.empty())
        request.setRawHeader("If-None-Match", QByteArray::fromStdString(fetch.kept.etag));
    if (fetch.haveKept && !fetch.kept.lastModified.empty())
        request.setRawHeader("If-Modified-Since",
                             QByteArray::fromStdString(fetch.kept.lastModified));
    QNetworkReply* reply = m_network->get(request);
    fetch.reply = reply;
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        // Aborting ends in Finished with an error, so an oversized tile is handled like any failed
        // request.
        if (received > static_cast<qint64>(kMaxTileBytes)) reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, url, reply] { Finished(url, reply); });
}

void OnlineTiles::Finished(const std::string& url, QNetworkReply* reply) {
    // Placed before the first return so that every path frees the reply; it stays readable until
    // control is back in the event loop.
    reply->deleteLater();
    auto it = m_fetches.find(url);
    // The URL may by now belong to a newer fetch with another reply.
    if (it == m_fetches.end() || it->second.reply != reply) return;
    Fetch& fetch = it->second;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const int64_t now = m_cache->Now() / 1000;
    const HttpCacheFields fields{Field(reply, "Date"), Field(reply, "Expires"),
                                 Field(reply, "Cache-Control"), Field(reply, "Age"),
                                 Field(reply, "Last-Modified")};
    const HttpCachePolicy policy = HttpCache_Policy(fields, now);
    std::shared_ptr<TileCache> cache = m_cache;
    if (reply->error() == QNetworkReply::NoError && status == 200) {
        TileCache::Entry entry;
        entry.body = reply->readAll().toStdString();
        // A body that is no known picture, such as an error text sent with status 200, falls
        // through to the kept tile.
        if (const char* type = TileImageType(entry.body)) {
            entry.contentType = type;
            entry.etag = Field(reply, "ETag");
            entry.lastModified = Field(reply, "Last-Modified");
            entry.freshUntil = policy.freshUntil;
            Answer(url, &entry);
            const int64_t limit = Opt_GetMapTileCacheSize() * kBytesPerMegabyte;
            if (policy.storable && limit > 0)
                m_workers->start([cache, url, entry, limit] { cache->Store(url, entry, limit); });
            return;
        }
    } else if (status == 304 && fetch.haveKept) {
        // Copied because Answer erases the fetch that holds it; the same goes for the copy further
        // down.
        const TileCache::Entry kept = fetch.kept;
        Answer(url, &kept);
        const std::string etag = Field(reply, "ETag");
        const std::string modified = Field(reply, "Last-Modified");
        m_workers->start([cache, url, policy, etag, modified] {
            // The stored picture is still right, so only its freshness and validators are passed
            // on.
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
    // The jobs are taken out and the fetch erased before any job is answered, so whatever an
    // answer sets off finds the fetch closed.
    const std::vector<QPointer<QWebEngineUrlRequestJob>> jobs = std::move(it->second.jobs);
    m_fetches.erase(it);
    for (const QPointer<QWebEngineUrlRequestJob>& job : jobs) {
        if (!job) continue;
        job->disconnect(this);
        if (!picture) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            continue;
        }
        // The job owns the buffer, which must last while the engine reads from it.
        auto* body = new QBuffer(job);
        body->setData(QByteArray::fromStdString(picture->body));
        body->open(QIODevice::ReadOnly);
        job->reply(QByteArray::fromStdString(picture->contentType), body);
    }
}

void OnlineTiles::JobGone(const std::string& url) {
    auto it = m_fetches.find(url);
    // Qt clears the pointers to an object before it sends destroyed, so the job just gone no
    // longer counts as waiting.
    if (it == m_fetches.end() || Waiting(it->second)) return;
    // No page waits for the tile any more: its fetch is dropped, which tells the server too.
    QPointer<QNetworkReply> reply = it->second.reply;
    m_fetches.erase(it);
    if (reply) {
        // abort() emits finished, which must not reach Finished for a dropped fetch.
        reply->disconnect(this);
        reply->abort();
    }
}
