// The disk cache of the online tiles: one SQLite file in the cache folder that the tracker and
// the planner share (write-ahead log, each change one short transaction, a busy wait for the
// other's). Each tile is kept by its address with its picture, its server's validators (ETag,
// Last-Modified) and the time until which it is fresh (http_cache_rules.h). The files take no
// more than the limit, the log beside the database included: the tiles used longest ago go first
// and the room they took is given back to the file system. A file that is no cache (damaged, not
// SQLite) is made anew: it holds nothing that cannot be fetched again.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

struct sqlite3;

class TileCache {
  public:
    struct Entry {
        std::string body;
        std::string contentType;
        std::string etag;
        std::string lastModified;
        // Seconds since 1970.
        int64_t freshUntil = 0;
    };
    // Milliseconds since 1970; the system's clock unless a test sets its own.
    using Clock = std::function<int64_t()>;

    // Opens (or makes) the cache file "tiles.db" in the folder, which is made when missing.
    explicit TileCache(const std::string& folder, Clock clock = {});
    ~TileCache();
    TileCache(const TileCache&) = delete;
    TileCache& operator=(const TileCache&) = delete;

    bool IsOpen() const { return m_db != nullptr; }
    const std::string& FilePath() const { return m_path; }
    int64_t Now() const;

    // The kept tile of the address; marks it used. The marks are written a batch at a time
    // (with the next tile stored, or when many have gathered), so that a lookup only reads.
    bool Lookup(const std::string& url, Entry& entry);
    // Keeps the tile (replacing one of the same address), then drops the tiles used longest ago
    // until the files take at most limitBytes (an eighth of it, at most 1 MB, is the log's); a
    // tile larger than the database's share is not kept.
    void Store(const std::string& url, const Entry& entry, int64_t limitBytes);
    // The server confirmed the kept tile (304): it is fresh until then, with the validators the
    // confirmation gave (empty ones keep the old).
    void Confirm(const std::string& url, int64_t freshUntil, const std::string& etag,
                 const std::string& lastModified);
    // Drops every tile and gives the room back; returns by how many bytes the files shrank.
    uint64_t Empty();
    // The bytes the cache's files take on disk (the database and its log).
    uint64_t SizeOnDisk() const;

  private:
    bool OpenFile();
    void Close();
    bool Exec(const char* sql);
    // Drops the oldest tiles until the database's pages in use fit the limit, then hands the
    // free pages back.
    void FitLimit(int64_t limitBytes);
    // The log is checkpointed and cut back by the room it has beside the database.
    void FitLog(int64_t logRoom);
    // Writes the log back into the database and cuts it to nothing.
    void EmptyLog();
    // Writes the use marks gathered, in the transaction open (or one of their own).
    void WriteUseMarks();
    int64_t Pragma(const char* name);

    std::string m_path;
    Clock m_clock;
    sqlite3* m_db = nullptr;
    int64_t m_pageSize = 0;
    // The log's room its checkpoints are set for; 0 before the first tile stored.
    int64_t m_logRoom = 0;
    // The tiles looked up since the last marks were written, with when.
    std::map<std::string, int64_t> m_useMarks;
    mutable std::mutex m_mutex;
};
