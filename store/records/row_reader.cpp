/*
 * Fills records from table rows, either one row at a time for a caller that steps its own
 * statement, or a whole load over several read-only connections. For the latter,
 * wivParallelRows_Read cuts the ids of each kind into ranges and starts readers that draw ranges
 * from a shared counter and put every row through the same column decoder. A shared failure flag
 * stops the readers early and helps decide the result once all are joined. The thread count is the
 * caller's to pass; wivParallelRows_Threads works one out from process-wide settings.
 */
#include "store/records/row_reader.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "base/string_pool.h"
#include "base/utf_convert.h"
#include "platform/sqlite_statement.h"
#include "store/records/kind_pool.h"
#include "store/records/object_records.h"
#include "store/records/sql_text.h"
#include "store/values/geo_pixel.h"

namespace {

// Below this many rows in the kinds that qualify, more connections save nothing: opening them
// and sharing out the ranges costs what the decoding saves (bench_project_open --threshold: a
// track of 30,000 points opens in the same time either way, one of 50,000 in four fifths).
constexpr uint32_t kDefaultThreshold = 100000;
// A thread gets at least this many rows, so that its connection pays for itself.
constexpr uint32_t kRowsPerThread = 20000;
// Ranges a thread: threads that finish early take over the ranges of slower ones.
constexpr uint32_t kRangesPerThread = 4;

std::atomic<uint32_t> g_threshold{kDefaultThreshold};
std::atomic<int> g_threads{0};

template <class F>
F& Field(wivObject_C* obj, uint32_t offset) {
    return *reinterpret_cast<F*>(reinterpret_cast<char*>(obj) + offset);
}

// Consecutive ids of one kind, read as the rows of consecutive rowids.
struct Range {
    size_t kind;
    uint32_t first, last;
};

// One reader per thread, with a connection and statements of its own. The kinds, ranges, counter
// and flag are references to data that wivParallelRows_Read keeps alive until its threads are
// joined.
class RangeReader {
  public:
    RangeReader(const std::vector<wivParallelKind>& kinds, const std::vector<Range>& ranges,
                std::atomic<size_t>& next, std::atomic<bool>& failed)
        : m_kinds(kinds), m_ranges(ranges), m_next(next), m_failed(failed), m_stmts(kinds.size()) {}

    void Run(const std::string& path) {
        sqlite3* db = nullptr;
        bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                  nullptr) == SQLITE_OK &&
                  sqlite3_exec(db, "BEGIN TRANSACTION;", nullptr, nullptr, nullptr) == SQLITE_OK;
        while (ok && !m_failed.load(std::memory_order_relaxed)) {
            // Each index goes to one reader only, so no two readers decode the same range; the
            // counter runs past the end as readers find nothing left.
            const size_t r = m_next.fetch_add(1);
            if (r >= m_ranges.size()) break;
            ok = Read(db, m_ranges[r]);
        }
        // Statements go before their connection: sqlite3_close refuses to close while one is still
        // unfinalized.
        m_stmts.clear();
        if (db) sqlite3_exec(db, "COMMIT TRANSACTION;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        if (!ok) m_failed = true;
    }

  private:
    bool Read(sqlite3* db, const Range& range) {
        const wivParallelKind& kind = m_kinds[range.kind];
        std::optional<platform::SqliteStatement>& statement = m_stmts[range.kind];
        if (!statement) {
            statement.emplace(
                db, wivSqlFormat("SELECT * FROM %s WHERE rowid BETWEEN ? AND ? ;", {kind.table}));
        }
        if (!statement->Prepared()) return false;
        sqlite3_stmt* stmt = statement->Get();
        // The first range takes every rowid below its last: rows before rowid 1 come first in
        // stored order, and must shift the ids here as they would in the one-connection load.
        const sqlite3_int64 low = range.first == 1 ? std::numeric_limits<sqlite3_int64>::min()
                                                   : static_cast<sqlite3_int64>(range.first);
        statement->Reset();
        statement->Number(1, low).Number(2, range.last);
        uint32_t id = range.first;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            // Position and id must agree. For ids 1 to 100, a row with fID 0 stored ahead of the
            // first fails at once, and a 101st row within the rowid bounds fails the first test.
            if (id > range.last || static_cast<uint32_t>(sqlite3_column_int(stmt, 0)) != id) {
                return false;
            }
            wivObject_C* obj = kind.pool->Find(id);
            if (!obj) return false;
            obj->m_deleted = sqlite3_column_int(stmt, 1) != 0 ? 1 : 0;
            // No string pool is passed, as it belongs to the store's thread; a text column would
            // come out null here.
            wivRow_ReadColumns(stmt, *kind.columns, obj, nullptr, kind.pool);
            ++id;
        }
        // Catches rows missing at the end: for ids 101 to 200, a last row of 199 leaves id at 200,
        // not 201.
        return rc == SQLITE_DONE && id == range.last + 1;
    }

    const std::vector<wivParallelKind>& m_kinds;
    const std::vector<Range>& m_ranges;
    std::atomic<size_t>& m_next;
    std::atomic<bool>& m_failed;
    std::vector<std::optional<platform::SqliteStatement>> m_stmts;
};

}  // namespace

void wivRow_ReadColumns(sqlite3_stmt* row, const wivLayout& layout, wivObject_C* obj,
                        quvoStringPool_C* strings, wivKindPool_C* pool, double* sides) {
    for (int i = 0; i < layout.count; ++i) {
        const wivColumn& c = layout.columns[i];
        // The layout's columns follow fID and fZero.
        const int col = i + 2;
        switch (c.fieldType) {
            case wivFieldType::kU32:
                Field<uint32_t>(obj, c.offset) =
                    static_cast<uint32_t>(sqlite3_column_int(row, col));
                break;
            case wivFieldType::kI32:
                Field<int32_t>(obj, c.offset) = sqlite3_column_int(row, col);
                break;
            case wivFieldType::kU8:
                Field<uint8_t>(obj, c.offset) = static_cast<uint8_t>(sqlite3_column_int(row, col));
                break;
            case wivFieldType::kU16:
                Field<uint16_t>(obj, c.offset) =
                    static_cast<uint16_t>(sqlite3_column_int(row, col));
                break;
            case wivFieldType::kDouble:
                Field<double>(obj, c.offset) = sqlite3_column_double(row, col);
                break;
            case wivFieldType::kMapPos:
                Field<int32_t>(obj, c.offset) = wivPixel_Truncate(sqlite3_column_double(row, col));
                break;
            case wivFieldType::kText: {
                const char16_t* text =
                    static_cast<const char16_t*>(sqlite3_column_text16(row, col));
                // SQLite's text buffer does not outlast the next step, so the record gets the
                // interned pointer instead; NULL, or no string pool, gives null.
                Field<const char16_t*>(obj, c.offset) =
                    text && strings ? strings->Intern(text) : nullptr;
                break;
            }
            case wivFieldType::kFlag:
                obj->m_flag = static_cast<uint8_t>(sqlite3_column_int(row, col));
                break;
            case wivFieldType::kSide:
                // The caller's array takes precedence over the pool; with neither, the value is
                // dropped.
                if (sides) {
                    sides[c.offset] = sqlite3_column_double(row, col);
                    break;
                }
                // Without memory the value reads as 0, as a missing column would.
                if (pool)
                    pool->SetSideValue(obj->m_ownId, static_cast<int>(c.offset),
                                       sqlite3_column_double(row, col));
                break;
        }
    }
}

bool wivRow_IsParallelLayout(const wivLayout& layout) {
    for (int i = 0; i < layout.count; ++i) {
        if (layout.columns[i].fieldType == wivFieldType::kText) return false;
    }
    return true;
}

// With the default settings and 8 cores, 100,000 rows give min(8, 100,000 / 20,000) = 5 threads. A
// configured count is returned as it is, without regard to cores or rows per thread. The outer max
// covers a lowered threshold, where 10,000 rows would divide to 0.
int wivParallelRows_Threads(uint64_t rows) {
    const uint32_t threshold = g_threshold.load();
    if (rows == 0 || rows < threshold) return 1;
    if (const int configured = g_threads.load(); configured > 0) return configured;
    const uint64_t cores = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<int>(std::max<uint64_t>(1, std::min(cores, rows / kRowsPerThread)));
}

void wivParallelRows_Configure(uint32_t threshold, int threads) {
    g_threshold = threshold == 0 ? kDefaultThreshold : threshold;
    g_threads = threads;
}

bool wivParallelRows_Read(const char16_t* path, const std::vector<wivParallelKind>& kinds,
                          int threads) {
    if (!path || threads < 1) return false;
    uint64_t total = 0;
    for (const wivParallelKind& k : kinds) {
        if (!k.table || !k.columns || !k.pool) return false;
        total += k.rows;
    }
    const uint64_t rangeCount = static_cast<uint64_t>(threads) * kRangesPerThread;
    // Rounded up so that the ranges cover every row: 100,000 rows on 4 threads make 16 ranges of
    // 6,250. A range never spans two kinds, so several kinds can give a few more.
    const uint64_t rangeRows = std::max<uint64_t>(1, (total + rangeCount - 1) / rangeCount);
    std::vector<Range> ranges;
    for (size_t k = 0; k < kinds.size(); ++k) {
        for (uint64_t first = 1; first <= kinds[k].rows; first += rangeRows) {
            const uint64_t last = std::min<uint64_t>(kinds[k].rows, first + rangeRows - 1);
            ranges.push_back({k, static_cast<uint32_t>(first), static_cast<uint32_t>(last)});
        }
    }
    const std::string utf8 = quvoUtf16ToUtf8String(path);
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::vector<RangeReader> readers;
    readers.reserve(static_cast<size_t>(threads));
    for (int t = 0; t < threads; ++t) readers.emplace_back(kinds, ranges, next, failed);
    std::vector<std::thread> workers;
    workers.reserve(readers.size() - 1);
    // Every reader exists before the first thread starts, as the threads index this vector. Reader
    // 0 runs on the calling thread, so the ranges are still worked through if no other thread can
    // be started.
    for (size_t t = 1; t < readers.size(); ++t) {
        try {
            workers.emplace_back([&readers, &utf8, t] { readers[t].Run(utf8); });
        } catch (const std::system_error&) {
            break;  // fewer threads then: the ranges are shared out all the same
        }
    }
    readers[0].Run(utf8);
    for (std::thread& w : workers) w.join();
    // A reader finishes the range it took before it returns, so with no failure and all ranges
    // handed out, every range was read. One reader that cannot open its connection fails the whole
    // read, even if the others covered everything.
    return !failed.load() && next.load() >= ranges.size();
}
