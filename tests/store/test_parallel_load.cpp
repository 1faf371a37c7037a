// A project whose points and logger records are read by several connections at once must come
// out as the one-connection load makes it: the same records in the same places, the same free
// lists, lines and bounds, and a damaged file opened, or refused, exactly as that load does.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/objects/waypoint_batch.h"
#include "store/projects/project_db.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"
#include "store/records/row_reader.h"
#include "store/records/store_db.h"
#include "tests/store/line_test_util.h"
#include "tests/store/store_test_util.h"
#include "tests/support/test_files.h"

namespace {

using linetest::Pos;
using linetest::Px;

// What an open leaves of a project, with the records of the kinds read in parallel as bytes
// (but for the store's slot and the points' leaf pointers, which are the process's own).
struct Opened {
    bool ok = false;
    int threads = 0;
    std::vector<std::string> records;
    std::vector<uint32_t> pools;  // count, free count and free head of each kind
    std::vector<int> lines;       // points of each live line, then its first and last id
    std::vector<double> bounds;
};

Opened OpenWith(const std::string& path, uint32_t threshold, int threads) {
    wivParallelRows_Configure(threshold, threads);
    Opened out;
    const std::u16string wpath = linetest::U16(path);
    wivProjectDB db;
    out.ok = wivProjectDB_Open(&db, wpath.c_str());
    wivParallelRows_Configure(0, 0);
    if (!out.ok) return out;
    wivStore* store = db.GetStore();
    out.threads = store->GetDB()->GetLoadThreads();
    for (int kind : {kKindWP, kKindGPSLog}) {
        const wivKindEntry* e = store->GetDB()->GetEntry(kind);
        // The leaf pointer is the last field of a point.
        const size_t size = kind == kKindWP ? e->recordSize - sizeof(wivSegment*) : e->recordSize;
        for (uint32_t id = 1; id <= e->pool->Count(false); ++id) {
            const wivObject_C* obj = e->pool->Find(id);
            const char* bytes = reinterpret_cast<const char*>(obj);
            out.records.emplace_back(bytes + 1, size - 1);
            // and the values kept beside the records, every bit of them
            for (int slot = 0; slot < wivKindPool_C::kSideColumns; ++slot) {
                char value[40];
                std::snprintf(value, sizeof value, "%a;", wivObj_GetSideValue(obj, slot));
                out.records.back() += value;
            }
        }
        out.pools.insert(out.pools.end(),
                         {e->pool->Count(false), e->pool->GetFreeCount(), e->pool->GetFreeHead()});
    }
    for (auto* obj = wivStore_FirstObject(store, kKindLine); obj;
         obj = wivStore_NextObject(store, obj)) {
        auto* line = static_cast<wivLine_C*>(obj);
        wivWayPoint_C* first = wivLine_GetFirstWayPoint(line);
        out.lines.insert(out.lines.end(),
                         {wivLine_CountWayPoints(line), first ? static_cast<int>(first->m_id) : 0,
                          static_cast<int>(line->fLstWPID)});
    }
    wivGeoBox box;
    wivProjectDB_GetBounds(&db, box);
    out.bounds = {box.min.lon, box.min.lat, box.max.lon, box.max.lat};
    return out;
}

// Two lines, of 1,200 and 600 logged points (ids 1 to 1,200 and 1,201 to 1,800), with three
// points deleted.
void WriteProject(const std::string& path) {
    const std::u16string wpath = linetest::U16(path);
    wivProjectDB db;
    ASSERT_TRUE(wivProjectDB_Open(&db, wpath.c_str()));
    wivType_C* type = wivStore_CreateType(db.GetStore(), u"Track", u"track.png", nullptr, nullptr,
                                          kKindLine, false);
    std::vector<wivWayPoint_C*> points;
    {
        wivWayPointBatch_C batch(&db);
        const auto at = linetest::Wander(1800, 3);
        for (int l = 0; l < 2; ++l) {
            wivLine_C* line = wivLine_Create(&db, l ? u"B" : u"A", type, nullptr, nullptr);
            ASSERT_NE(line, nullptr);
            for (int i = 0; i < (l ? 600 : 1200); ++i) {
                const auto& [lon, lat] = at[points.size()];
                wivNewWayPoint wp{line, Px(static_cast<int32_t>(points.size()), -1),
                                  Pos(lon, lat, 300 + i % 40)};
                wp.order = i + 1;
                wp.values.temperature = i * 0.25;
                wp.values.mbarAlti = l ? 0 : 250 + i;
                // single precision does not hold most of these: they are kept as doubles
                wp.values.rpmSpeed = i % 5 ? i * 0.1 : 0;
                wivLogValues log;
                log.timeHigh = 30000000;
                log.timeLow = static_cast<uint32_t>(points.size()) * 10000000u;
                log.speed = i % 30;
                if (i % 7 == 0) log.gz = 9.5 + i;
                points.push_back(batch.Append(wp, &log));
                ASSERT_NE(points.back(), nullptr);
            }
        }
        ASSERT_TRUE(batch.Finish());
    }
    for (uint32_t id : {500u, 501u, 1500u}) wivWayPoint_Delete(points[id - 1]);
    ASSERT_TRUE(wivProjectDB_Commit(&db));
}

struct DamageCase {
    const char* what;
    const char* sql;
    bool opens;
    bool parallel;  // whether the rows are still read in parallel
};

TEST(ParallelLoad, SameProjectAsTheOneConnectionLoad) {
    testsupport::TempFolder dir;
    const std::string base = dir.File("base.poi");
    ASSERT_NO_FATAL_FAILURE(WriteProject(base));
    const DamageCase cases[] = {
        {"intact", "", true, true},
        // Loading takes rows in stored order: one stored before rowid 1 is still the first.
        {"a row before rowid 1", "UPDATE WP SET rowid=0 WHERE fID=1;", true, true},
        {"rows beyond the count", "INSERT INTO GPSLog (fID, fZero) VALUES (9000, 0);", true, true},
        {"a loop in a chain", "UPDATE WP SET fNextID=10 WHERE fID=20;", true, true},
        {"dangling ids",
         "UPDATE WP SET fNextID=99999 WHERE fID=1300; UPDATE WP SET fGPSLogID=88888 WHERE fID=30;"
         " UPDATE Line SET fLstWPID=77777 WHERE fID=1;",
         true, true},
        {"ids 1, 2, 4", "UPDATE WP SET fID=2001 WHERE fID=700;", false, false},
        {"a missing row", "DELETE FROM GPSLog WHERE fID=900;", false, false},
        {"a row moved to the end", "UPDATE WP SET rowid=100000 WHERE fID=1000;", false, false},
        {"two rows swapped",
         "UPDATE WP SET rowid=-5 WHERE fID=8; UPDATE WP SET rowid=8 WHERE fID=9;"
         " UPDATE WP SET rowid=9 WHERE fID=8;",
         false, false},
        {"a row moved into a gap at the front",
         "DELETE FROM GPSLog WHERE fID=1; UPDATE GPSLog SET rowid=0 WHERE fID=2;"
         " INSERT INTO GPSLog (rowid, fID, fZero) VALUES (-1, 1, 0);",
         true, true},
        // Each reader would see the snapshot of its own start: one connection reads it.
        {"a file in write-ahead mode", "PRAGMA journal_mode=WAL;", true, false},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.File("damaged.poi");
        std::filesystem::remove(path);
        std::filesystem::remove(path + "-wal");
        std::filesystem::remove(path + "-shm");
        std::filesystem::copy_file(base, path);
        ASSERT_TRUE(storetest::RawExec(path, c.sql));
        const std::string before = testsupport::ReadBytes(path);
        const Opened one = OpenWith(path, UINT32_MAX, 0);
        EXPECT_EQ(one.threads, one.ok ? 1 : 0);
        // The file as the damage left it, for the second open: a refused open changes nothing.
        if (!one.ok) {
            EXPECT_EQ(testsupport::ReadBytes(path), before);
        }
        const Opened many = OpenWith(path, 1, 4);
        EXPECT_EQ(one.ok, c.opens);
        EXPECT_EQ(many.ok, one.ok);
        EXPECT_EQ(many.threads, c.opens ? (c.parallel ? 4 : 1) : 0);
        EXPECT_EQ(many.pools, one.pools);
        EXPECT_EQ(many.lines, one.lines);
        EXPECT_EQ(many.bounds, one.bounds);
        ASSERT_EQ(many.records.size(), one.records.size());
        for (size_t i = 0; i < one.records.size(); ++i) {
            ASSERT_EQ(many.records[i], one.records[i]) << "record " << i;
        }
    }
}

}  // namespace
