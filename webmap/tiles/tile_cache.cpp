#include "webmap/tiles/tile_cache.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "platform/folders.h"
#include "platform/sqlite_statement.h"

namespace {

// How long a statement waits for the other program's transaction.
constexpr int kBusyWaitMs = 5000;
// A tile used again within this time keeps its mark: a page's tiles are looked up many times a
// second while the map moves, and a write for each would cost more than the order it keeps.
constexpr int64_t kUseMarkMs = 1000;
// Use marks gathered before they are written on their own.
constexpr size_t kUseMarkBatch = 256;
// Tiles dropped at a time while the file is over its limit.
constexpr int kDropBatch = 16;
// The share of the limit kept for the log beside the database, and the most it needs.
constexpr int64_t kLogShare = 8;
constexpr int64_t kMostLogRoom = 1 << 20;
// How long a checkpoint waits for the other program's between its tries.
constexpr int kCheckpointRetryMs = 5;

uint64_t FileSize(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

}  // namespace

TileCache::TileCache(const std::string& folder, Clock clock)
    : m_path(folder + (folder.empty() || folder.back() == '/' ? "" : "/") + "tiles.db"),
      m_clock(std::move(clock)) {
    if (!platform::MakeFolders(folder)) return;
    // A file that is no cache of ours is made anew, once.
    if (!OpenFile()) {
        unlink(m_path.c_str());
        unlink((m_path + "-wal").c_str());
        unlink((m_path + "-shm").c_str());
        OpenFile();
    }
}

TileCache::~TileCache() {
    if (m_db) WriteUseMarks();
    Close();
}

void TileCache::Close() {
    sqlite3_close(m_db);
    m_db = nullptr;
}

int64_t TileCache::Now() const {
    if (m_clock) return m_clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool TileCache::Exec(const char* sql) {
    return m_db && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool TileCache::OpenFile() {
    if (sqlite3_open_v2(m_path.c_str(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        Close();
        return false;
    }
    chmod(m_path.c_str(), 0600);
    sqlite3_busy_timeout(m_db, kBusyWaitMs);
    // Free pages go back to the file system on request (set on a new file only: setting it on
    // one in use writes to it); the log is cut back after each checkpoint, so that it stays
    // small beside the limit.
    const bool fresh = Pragma("page_count") == 0;
    m_logRoom = 0;
    const bool ready =
        (!fresh || Exec("PRAGMA auto_vacuum = INCREMENTAL")) && Exec("PRAGMA journal_mode = WAL") &&
        Exec("PRAGMA synchronous = NORMAL") && Exec("PRAGMA journal_size_limit = 1048576") &&
        Exec("PRAGMA wal_autocheckpoint = 256") &&
        Exec(
            "CREATE TABLE IF NOT EXISTS tile (url TEXT PRIMARY KEY, body BLOB NOT NULL, "
            "type TEXT NOT NULL, etag TEXT NOT NULL, modified TEXT NOT NULL, "
            "fresh INTEGER NOT NULL, used INTEGER NOT NULL)") &&
        Exec("CREATE INDEX IF NOT EXISTS tile_used ON tile (used)") &&
        Exec("SELECT count(*) FROM tile WHERE rowid = 1");
    if (!ready) Close();
    m_pageSize = ready ? Pragma("page_size") : 0;
    return ready;
}

int64_t TileCache::Pragma(const char* name) {
    platform::SqliteStatement st(m_db, (std::string("PRAGMA ") + name).c_str());
    return st.Step() == SQLITE_ROW ? sqlite3_column_int64(st.Get(), 0) : 0;
}

bool TileCache::Lookup(const std::string& url, Entry& entry) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_db) return false;
    int64_t used = 0;
    {
        platform::SqliteStatement st(
            m_db, "SELECT body, type, etag, modified, fresh, used FROM tile WHERE url = ?1");
        st.Text(1, url);
        if (st.Step() != SQLITE_ROW) return false;
        entry.body = st.Column(0);
        entry.contentType = st.Column(1);
        entry.etag = st.Column(2);
        entry.lastModified = st.Column(3);
        entry.freshUntil = sqlite3_column_int64(st.Get(), 4);
        used = sqlite3_column_int64(st.Get(), 5);
    }
    const int64_t now = Now();
    if (now - used >= kUseMarkMs) m_useMarks[url] = now;
    if (m_useMarks.size() >= kUseMarkBatch) WriteUseMarks();
    return true;
}

void TileCache::WriteUseMarks() {
    if (m_useMarks.empty()) return;
    const bool own = sqlite3_get_autocommit(m_db) != 0;
    if (own && !Exec("BEGIN IMMEDIATE")) return;
    platform::SqliteStatement mark(m_db, "UPDATE tile SET used = max(used, ?2) WHERE url = ?1");
    for (const auto& [url, when] : m_useMarks) {
        sqlite3_reset(mark.Get());
        mark.Text(1, url);
        mark.Number(2, when);
        mark.Step();
    }
    m_useMarks.clear();
    if (own) Exec("COMMIT");
}

void TileCache::FitLog(int64_t logRoom) {
    if (logRoom == m_logRoom) return;
    m_logRoom = logRoom;
    // Checkpointed when half its room is used, cut back to its room when it starts over.
    const int64_t pages = std::max<int64_t>(1, logRoom / 2 / std::max<int64_t>(1, m_pageSize));
    Exec(("PRAGMA wal_autocheckpoint = " + std::to_string(pages)).c_str());
    Exec(("PRAGMA journal_size_limit = " + std::to_string(logRoom)).c_str());
}

void TileCache::EmptyLog() {
    // A checkpoint of the other program's own holds the log: tried again until it is done,
    // as long as a statement waits for the other's transaction.
    for (int waited = 0; waited < kBusyWaitMs; waited += kCheckpointRetryMs) {
        if (sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                      nullptr) != SQLITE_BUSY) {
            return;
        }
        sqlite3_sleep(kCheckpointRetryMs);
    }
}

void TileCache::Store(const std::string& url, const Entry& entry, int64_t limitBytes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The database takes the limit but for the room of its log.
    const int64_t logRoom = std::min(limitBytes / kLogShare, kMostLogRoom);
    const int64_t databaseBytes = limitBytes - logRoom;
    if (!m_db || static_cast<int64_t>(entry.body.size()) >= databaseBytes) return;
    FitLog(logRoom);
    if (!Exec("BEGIN IMMEDIATE")) return;
    platform::SqliteStatement st(
        m_db,
        "INSERT OR REPLACE INTO tile (url, body, type, etag, modified, fresh, used) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    st.Text(1, url);
    sqlite3_bind_blob(st.Get(), 2, entry.body.data(), static_cast<int>(entry.body.size()),
                      SQLITE_TRANSIENT);
    st.Text(3, entry.contentType);
    st.Text(4, entry.etag);
    st.Text(5, entry.lastModified);
    st.Number(6, entry.freshUntil);
    st.Number(7, Now());
    const bool stored = st.Step() == SQLITE_DONE;
    sqlite3_reset(st.Get());
    // The order of use as it is now decides what goes.
    WriteUseMarks();
    if (stored) FitLimit(databaseBytes);
    Exec(stored ? "COMMIT" : "ROLLBACK");
    // While the other program reads, the log cannot start over and it grows past its room: it
    // is then written back whole and cut to nothing, so that the files keep the limit.
    if (stored && SizeOnDisk() > static_cast<uint64_t>(limitBytes)) EmptyLog();
}

void TileCache::FitLimit(int64_t limitBytes) {
    const int64_t pageSize = Pragma("page_size");
    platform::SqliteStatement drop(m_db,
                                   "DELETE FROM tile WHERE rowid IN "
                                   "(SELECT rowid FROM tile ORDER BY used, rowid LIMIT ?1)");
    while ((Pragma("page_count") - Pragma("freelist_count")) * pageSize > limitBytes) {
        sqlite3_reset(drop.Get());
        drop.Number(1, kDropBatch);
        if (drop.Step() != SQLITE_DONE || sqlite3_changes(m_db) == 0) break;
    }
    // What the file takes beyond the limit goes back to the file system in the same transaction,
    // so that the file itself keeps the limit; the rest of the room of the tiles dropped stays
    // in it for the next tiles.
    const int64_t excess = Pragma("page_count") * pageSize - limitBytes;
    if (excess > 0 && Pragma("freelist_count") > 0) {
        const int64_t pages = (excess + pageSize - 1) / pageSize;
        Exec(("PRAGMA incremental_vacuum(" + std::to_string(pages) + ")").c_str());
    }
}

void TileCache::Confirm(const std::string& url, int64_t freshUntil, const std::string& etag,
                        const std::string& lastModified) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_db) return;
    platform::SqliteStatement st(
        m_db,
        "UPDATE tile SET fresh = ?2, used = ?3, "
        "etag = CASE WHEN ?4 = '' THEN etag ELSE ?4 END, "
        "modified = CASE WHEN ?5 = '' THEN modified ELSE ?5 END WHERE url = ?1");
    st.Text(1, url);
    st.Number(2, freshUntil);
    st.Number(3, Now());
    st.Text(4, etag);
    st.Text(5, lastModified);
    st.Step();
}

uint64_t TileCache::SizeOnDisk() const {
    return FileSize(m_path) + FileSize(m_path + "-wal");
}

uint64_t TileCache::Empty() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_db) return 0;
    const uint64_t before = SizeOnDisk();
    m_useMarks.clear();
    Exec("DELETE FROM tile");
    Exec("PRAGMA incremental_vacuum");
    EmptyLog();
    const uint64_t after = SizeOnDisk();
    return before > after ? before - after : 0;
}
