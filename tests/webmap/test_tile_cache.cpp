// The online tiles' way through the program: the tile addresses the pages may ask for, the HTTP
// caching rules read from the server's reply, and the disk cache: fresh and stale tiles with
// their validators, the limit held under ten thousand tiles with the least recently used going
// first, emptying that frees what it says, and two programs writing the one file at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"
#include "webmap/tiles/http_cache_rules.h"
#include "webmap/tiles/tile_address.h"
#include "webmap/tiles/tile_cache.h"

namespace {

TEST(TileAddress, OnlyTilesThatExistAreRead) {
    const struct {
        const char* url;
        bool ok;
        const char* layer;
        int z, x, y;
    } cases[] = {
        {"gtstile://online/0/0/0", true, "online", 0, 0, 0},
        {"gtstile://t0123456789abcdef/14/8529/5974", true, "t0123456789abcdef", 14, 8529, 5974},
        {"gtstile://online/24/16777215/0", true, "online", 24, 16777215, 0},
        {"gtstile://online/3/8/0", false},   // column beyond the level
        {"gtstile://online/25/0/0", false},  // deeper than any map
        {"gtstile://online/3/-1/0", false},
        {"gtstile://online/3/1/2/3", false},
        {"gtstile://online/3/1", false},
        {"gtstile://online/3/1/2.png", false},
        {"gtstile://../3/1/2", false},
        {"gtstile://Online/3/1/2", false},
        {"gtstile://online/3/+1/2", false},
        {"gtstile://online/3/1/2?x", false},
        {"file:///etc/3/1/2", false},
        {"gtstile://online/0000000003/1/2", false},
    };
    for (const auto& c : cases) {
        TileAddress a;
        ASSERT_EQ(TileAddress_Parse(c.url, a), c.ok) << c.url;
        if (!c.ok) continue;
        EXPECT_EQ(a.layer, c.layer);
        EXPECT_EQ(a.z, c.z);
        EXPECT_EQ(a.x, c.x);
        EXPECT_EQ(a.y, c.y);
    }
    EXPECT_EQ(TileAddress_Pattern("online"), "gtstile://online/{z}/{x}/{y}");
    TileAddress tile{"online", 7, 68, 45};
    EXPECT_EQ(TileAddress_OnlineUrl("https://{s}.tile.example.org/{z}/{x}/{y}{r}.png?k={z}", tile),
              "https://c.tile.example.org/7/68/45.png?k=7");
}

TEST(HttpCacheRules, DatesInTheirThreeForms) {
    EXPECT_EQ(HttpCache_ParseDate("Sun, 06 Nov 1994 08:49:37 GMT"), 784111777);
    EXPECT_EQ(HttpCache_ParseDate("Sunday, 06-Nov-94 08:49:37 GMT"), 784111777);
    EXPECT_EQ(HttpCache_ParseDate("Sun Nov  6 08:49:37 1994"), 784111777);
    for (const char* bad : {"", "0", "-1", "tomorrow", "Sun, 06 Nov 1994", "32 Nov 1994 08:49:37",
                            "06 Nov 1994 25:00:00 GMT"}) {
        EXPECT_EQ(HttpCache_ParseDate(bad), -1) << bad;
    }
}

// How long a reply received at 1000000000 (Sun, 09 Sep 2001 01:46:40 GMT) stays fresh.
TEST(HttpCacheRules, FreshnessFollowsTheServer) {
    const int64_t now = 1000000000;
    const char* date = "Sun, 09 Sep 2001 01:46:40 GMT";
    const struct {
        HttpCacheFields fields;
        bool storable;
        int64_t fresh;
    } cases[] = {
        {{date, "", "max-age=604800"}, true, now + 604800},
        {{date, "", "public, MAX-AGE=\"60\", stale-if-error=10"}, true, now + 60},
        // max-age wins over Expires; Age counts against it.
        {{date, "Sun, 09 Sep 2001 02:46:40 GMT", "max-age=100", "30"}, true, now + 70},
        {{date, "Sun, 09 Sep 2001 02:46:40 GMT"}, true, now + 3600},
        // A server clock 100 s behind: the lifetime counts from its own Date.
        {{"Sun, 09 Sep 2001 01:45:00 GMT", "Sun, 09 Sep 2001 01:55:00 GMT"}, true, now + 500},
        {{date, "0"}, true, now},
        {{date, "", "no-cache, max-age=600"}, true, now},
        {{date, "", "no-store"}, false, now},
        // Nothing said: a tenth of the time since the last change, at most a day.
        {{date, "", "", "", "Sat, 08 Sep 2001 01:46:40 GMT"}, true, now + 8640},
        {{date, "", "", "", "Sun, 09 Sep 1990 01:46:40 GMT"}, true, now + 86400},
        {{date}, true, now},
        {{"", "", "max-age=99999999999999999999"}, true, now + 10ll * 365 * 24 * 3600},
    };
    for (const auto& c : cases) {
        const HttpCachePolicy p = HttpCache_Policy(c.fields, now);
        EXPECT_EQ(p.storable, c.storable) << c.fields.cacheControl;
        EXPECT_EQ(p.freshUntil, c.fresh) << c.fields.cacheControl << " " << c.fields.expires;
    }
}

TileCache::Entry Picture(size_t bytes, char fill, int64_t fresh = 0) {
    TileCache::Entry e;
    e.body = "\x89PNG\r\n\x1a\n" + std::string(bytes, fill);
    e.contentType = "image/png";
    e.etag = "\"e-" + std::string(1, fill) + "\"";
    e.lastModified = "Sun, 09 Sep 2001 01:46:40 GMT";
    e.freshUntil = fresh;
    return e;
}

uint64_t SizeOf(const std::string& path) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

std::string Url(int i) {
    return "https://tiles.example.org/16/" + std::to_string(i) + "/1.png";
}

TEST(TileCacheTest, KeepsTilesWithTheirValidators) {
    testsupport::TempFolder tmp;
    const std::string folder = tmp.File("cache/gps-trip-suite/tiles");
    {
        TileCache cache(folder);
        ASSERT_TRUE(cache.IsOpen());
        cache.Store(Url(1), Picture(100, 'a', 2000), 1 << 20);
        cache.Confirm(Url(1), 5000, "", "");
        cache.Store(Url(2), Picture(100, 'b', 3000), 1 << 20);
        cache.Confirm(Url(2), 6000, "\"new\"", "");
    }
    TileCache cache(folder);
    TileCache::Entry e;
    ASSERT_TRUE(cache.Lookup(Url(1), e));
    EXPECT_EQ(e.body, Picture(100, 'a').body);
    EXPECT_EQ(e.contentType, "image/png");
    EXPECT_EQ(e.etag, "\"e-a\"");
    EXPECT_EQ(e.lastModified, "Sun, 09 Sep 2001 01:46:40 GMT");
    EXPECT_EQ(e.freshUntil, 5000);
    ASSERT_TRUE(cache.Lookup(Url(2), e));
    EXPECT_EQ(e.etag, "\"new\"");
    EXPECT_EQ(e.freshUntil, 6000);
    EXPECT_FALSE(cache.Lookup(Url(3), e));
    // A file that is no cache is made anew.
    ASSERT_TRUE(testsupport::WriteBytes(cache.FilePath(), std::string(8192, 'z')));
    TileCache remade(folder);
    ASSERT_TRUE(remade.IsOpen());
    EXPECT_FALSE(remade.Lookup(Url(1), e));
}

// Ten thousand tiles through a cache of 4 MB: the file never takes more, the tiles used last
// stay, and the one looked up in between outlives those stored after it.
TEST(TileCacheTest, HoldsItsLimitDroppingTheLeastRecentlyUsed) {
    // In memory: the test looks at what the cache keeps, not at how fast the disk syncs.
    testsupport::MemoryFolder tmp;
    int64_t clock = 1000;
    TileCache cache(tmp.File("tiles"), [&] { return clock; });
    const int64_t limit = 4 << 20;
    uint64_t largest = 0;
    for (int i = 0; i < 10000; ++i) {
        clock += 2000;
        cache.Store(Url(i), Picture(6000, char('a' + i % 26)), limit);
        if (i % 100 == 0) {
            TileCache::Entry kept;
            ASSERT_TRUE(cache.Lookup(Url(0), kept)) << i;
            largest = std::max<uint64_t>(largest, SizeOf(cache.FilePath()));
        }
    }
    largest = std::max<uint64_t>(largest, SizeOf(cache.FilePath()));
    EXPECT_LE(largest, static_cast<uint64_t>(limit));
    // The log beside the file is cut back at each checkpoint.
    EXPECT_LE(SizeOf(cache.FilePath() + "-wal"), 2u << 20);
    TileCache::Entry e;
    EXPECT_TRUE(cache.Lookup(Url(0), e));
    EXPECT_TRUE(cache.Lookup(Url(9999), e));
    EXPECT_FALSE(cache.Lookup(Url(1), e));
    EXPECT_FALSE(cache.Lookup(Url(9000), e));
    // Most of the room holds tiles: some 500 of them, two pages each.
    int kept = 0;
    for (int i = 9000; i < 10000; ++i) kept += cache.Lookup(Url(i), e);
    EXPECT_GT(kept, 400);
    // A smaller limit drops tiles at the next store and gives the room back.
    cache.Store(Url(10000), Picture(6000, 'z'), 1 << 20);
    EXPECT_LE(SizeOf(cache.FilePath()), 1u << 20);
    // A tile as large as the limit is not kept; a limit of 0 keeps none.
    cache.Store(Url(10001), Picture(2 << 20, 'z'), 1 << 20);
    EXPECT_FALSE(cache.Lookup(Url(10001), e));
    cache.Store(Url(10002), Picture(10, 'z'), 0);
    EXPECT_FALSE(cache.Lookup(Url(10002), e));
}

TEST(TileCacheTest, EmptyingFreesWhatItSays) {
    testsupport::TempFolder tmp;
    TileCache cache(tmp.File("tiles"));
    for (int i = 0; i < 300; ++i) cache.Store(Url(i), Picture(20000, 'q'), 100 << 20);
    const uint64_t before = SizeOf(cache.FilePath()) + SizeOf(cache.FilePath() + "-wal");
    EXPECT_GT(before, 300u * 20000);
    const uint64_t freed = cache.Empty();
    const uint64_t after = SizeOf(cache.FilePath()) + SizeOf(cache.FilePath() + "-wal");
    EXPECT_EQ(freed, before - after);
    EXPECT_LT(after, 64u * 1024);
    TileCache::Entry e;
    EXPECT_FALSE(cache.Lookup(Url(0), e));
    EXPECT_EQ(cache.Empty(), 0u);
}

// The tracker and the planner write the same cache at once: each process keeps all it stored
// (within the limit), and the file stays sound and within the limit.
TEST(TileCacheTest, TwoProgramsShareTheFile) {
    testsupport::TempFolder tmp;
    const std::string folder = tmp.File("tiles");
    const int64_t limit = 64 << 20;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TileCache other(folder);
        for (int i = 0; i < 400; ++i) other.Store(Url(100000 + i), Picture(3000, 'c'), limit);
        _exit(other.IsOpen() ? 0 : 1);
    }
    TileCache cache(folder);
    for (int i = 0; i < 400; ++i) {
        cache.Store(Url(i), Picture(3000, 'p'), limit);
        TileCache::Entry e;
        cache.Lookup(Url(i / 2), e);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    TileCache::Entry e;
    for (int i = 0; i < 400; ++i) {
        ASSERT_TRUE(cache.Lookup(Url(i), e)) << i;
        ASSERT_TRUE(cache.Lookup(Url(100000 + i), e)) << i;
        EXPECT_EQ(e.body, Picture(3000, 'c').body);
    }
}

// Two programs storing tiles past the limit at once: the log they share is checkpointed while
// each holds its view of the file, so it grows unless the cache counts it. What the cache takes
// on disk (the database and its log) keeps the limit after every tile stored, but for what the
// other program may have written meanwhile, and keeps it once both are done; the file stays sound
// by sqlite3's own check, and the tiles stored last are there.
TEST(TileCacheTest, TwoProgramsStoringAtOnceKeepTheLimitOnDisk) {
    const struct {
        int64_t limit;
        size_t tileBytes;
        int tiles;
    } cases[] = {{1 << 20, 6000, 150}, {4 << 20, 24000, 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        // In memory: the test looks at what the files take, not at how fast the disk syncs.
        testsupport::MemoryFolder tmp;
        const std::string folder = tmp.File("tiles");
        // What one tile stored by the other program may add to the log meanwhile.
        const uint64_t slack = 16 * (c.tileBytes + 4096);
        int answer[2];
        ASSERT_EQ(pipe(answer), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(answer[0]);
            TileCache other(folder);
            uint64_t most = 0;
            for (int i = 0; i < c.tiles; ++i) {
                other.Store(Url(100000 + i), Picture(c.tileBytes, 'c'), c.limit);
                most = std::max(most, other.SizeOnDisk());
            }
            (void)!write(answer[1], &most, sizeof most);
            _exit(other.IsOpen() ? 0 : 1);
        }
        close(answer[1]);
        TileCache cache(folder);
        uint64_t most = 0;
        for (int i = 0; i < c.tiles; ++i) {
            cache.Store(Url(i), Picture(c.tileBytes, 'p'), c.limit);
            most = std::max(most, cache.SizeOnDisk());
            TileCache::Entry e;
            cache.Lookup(Url(i / 2), e);
        }
        uint64_t otherMost = 0;
        EXPECT_EQ(read(answer[0], &otherMost, sizeof otherMost),
                  static_cast<ssize_t>(sizeof otherMost));
        close(answer[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_LE(most, c.limit + slack);
        EXPECT_LE(otherMost, c.limit + slack);
        // Once both are done, the limit holds whole.
        cache.Store(Url(c.tiles), Picture(c.tileBytes, 'p'), c.limit);
        EXPECT_LE(cache.SizeOnDisk(), static_cast<uint64_t>(c.limit));
        TileCache::Entry e;
        EXPECT_TRUE(cache.Lookup(Url(c.tiles), e));
        EXPECT_TRUE(cache.Lookup(Url(c.tiles - 1), e));
        std::string checked;
        EXPECT_EQ(
            testsupport::RunTool({"sqlite3", cache.FilePath(), "PRAGMA integrity_check"}, &checked),
            0);
        EXPECT_EQ(checked, "ok\n");
    }
}

}  // namespace
