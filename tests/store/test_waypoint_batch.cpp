// Waypoints appended as one change: the file holds exactly what creating them one by one
// writes, the chain and the segment tree are current after every point, and the statements
// per point are the two row inserts alone.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "store/objects/poi.h"
#include "store/objects/waypoint_batch.h"
#include "store/records/store_db.h"
#include "tests/store/line_test_util.h"
#include "tests/store/store_test_util.h"

namespace {

using linetest::Pos;
using linetest::Project;
using linetest::Px;

// One planned point: the line it goes to (0 the older line, 1 the new one) and its values.
struct Planned {
    int line;
    double lon;
    bool logged;
    int markFlag;
};

std::vector<Planned> Plan() {
    std::vector<Planned> plan;
    for (int i = 0; i < 300; ++i) {
        // The older line first, then a new one, then the older one again; a few points without
        // a logger record and a few marked.
        const int line = i < 120 ? 0 : i < 250 ? 1 : 0;
        plan.push_back({line, 8.0 + i * 1e-4, i % 17 != 5, i % 29 == 3 ? 1 : 0});
    }
    return plan;
}

// A project with a line of three points and two deleted points (ids to be reused), then the
// plan appended point by point or through a batch. Returns how many rows the appending
// inserted, updated or deleted.
int Build(Project& p, bool batched) {
    wivLine_C* older = p.NewLine(u"Older");
    p.Append(older, {{7.0, 46.0}, {7.1, 46.1}, {7.2, 46.2}});
    wivLine_C* scratch = p.NewLine(u"Scratch");
    wivLogValues log;
    log.timeHigh = 30000000;
    for (double lon : {1.0, 2.0}) {
        wivWayPoint_Delete(
            wivWayPoint_CreateWithLog(&p.db, {scratch, Px(1, 1), Pos(lon, 1)}, nullptr, log));
    }
    wivLine_C* newer = p.NewLine(u"Newer");
    wivLine_C* lines[] = {older, newer};
    sqlite3* handle = p.store()->GetDB()->GetConnection()->GetHandle();
    const int before = sqlite3_total_changes(handle);
    wivWayPointBatch_C batch(&p.db);
    int order = 0;
    for (const Planned& point : Plan()) {
        log.timeLow = static_cast<uint32_t>(order) * 10000000u;
        log.speed = order * 0.5;
        wivNewWayPoint spec{lines[point.line], Px(order, -order), Pos(point.lon, 46.5)};
        spec.values.temperature = order;
        spec.order = order;
        spec.markFlag = point.markFlag;
        wivWayPoint_C* wp = nullptr;
        if (batched) {
            wp = batch.Append(spec, point.logged ? &log : nullptr);
        } else if (point.logged) {
            wp = wivWayPoint_CreateWithLog(&p.db, spec, nullptr, log);
        } else {
            wp = wivWayPoint_Create(&p.db, spec, nullptr);
        }
        EXPECT_NE(wp, nullptr) << order;
        // In memory the point is at the end of its line at once.
        EXPECT_EQ(lines[point.line]->fLstWPID, wp ? wp->m_id : 0);
        ++order;
    }
    EXPECT_TRUE(batch.Finish());
    const int changes = sqlite3_total_changes(handle) - before;
    for (wivLine_C* line : lines) linetest::ExpectTreeMatchesChain(line);
    EXPECT_TRUE(wivProjectDB_Commit(&p.db));
    return changes;
}

}  // namespace

TEST(WayPointBatch, WritesWhatPointByPointCreationWrites) {
    Project single, batched;
    const int singleChanges = Build(single, false);
    const int batchChanges = Build(batched, true);
    // Every table and the summary, row for row, read by the sqlite3 program.
    const std::string dump = storetest::Sqlite3Tool(single.dir.File("ulvouser.poi"), ".dump");
    EXPECT_NE(dump.find("INSERT INTO"), std::string::npos);
    EXPECT_TRUE(storetest::Sqlite3Tool(batched.dir.File("ulvouser.poi"), ".dump") == dump);
    // Per point only its rows: 300 waypoints and 283 logger records, and the few rows written
    // once at the end; point by point also summary rows and links, over and over.
    const int points = 300;
    EXPECT_LE(batchChanges, 2 * points + 10);
    EXPECT_GT(singleChanges, 4 * points);
    // Read back, the chain is the same.
    batched.Reopen();
    wivLine_C* older = static_cast<wivLine_C*>(wivStore_FirstObject(batched.store(), kKindLine));
    EXPECT_EQ(linetest::ChainOf(older).size(), 3u + 120 + 50);
}

// A write of waiting rows that fails (the disk full) loses nothing: the changes made since the
// last save stay, the rows that could not be written wait in memory, no save happens without
// them, and once there is room again the save writes them and the file holds every record.
TEST(WayPointBatch, AFailedWriteLosesNoUnsavedChange) {
    Project p;
    wivLine_C* saved = p.NewLine(u"Saved");
    p.Append(saved, {{7.0, 46.0}, {7.1, 46.1}});
    ASSERT_TRUE(wivProjectDB_Commit(&p.db));
    // Not saved yet.
    wivLine_C* unsaved = p.NewLine(u"Unsaved");
    p.Append(unsaved, {{8.0, 47.0}, {8.1, 47.1}, {8.2, 47.2}});
    wivLine_C* batched = p.NewLine(u"Batched");
    sqlite3* handle = p.store()->GetDB()->GetConnection()->GetHandle();
    // The file may grow no further.
    sqlite3_stmt* pages = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(handle, "PRAGMA page_count", -1, &pages, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(pages), SQLITE_ROW);
    const std::string limit = std::to_string(sqlite3_column_int(pages, 0));
    sqlite3_finalize(pages);
    ASSERT_EQ(
        sqlite3_exec(handle, ("PRAGMA max_page_count=" + limit).c_str(), nullptr, nullptr, nullptr),
        SQLITE_OK);
    wivWayPointBatch_C batch(&p.db);
    wivLogValues log;
    log.timeHigh = 30000000;
    constexpr int kMost = 20000;
    int made = 0;
    for (; made < kMost; ++made) {
        wivNewWayPoint newPoint{batched, Px(made, 0), Pos(9.0 + made * 1e-5, 48.0)};
        newPoint.order = made;
        if (!batch.Append(newPoint, &log)) break;
    }
    ASSERT_LT(made, kMost);
    EXPECT_FALSE(batch.Finish());
    // The open transaction kept what came before the failure.
    EXPECT_TRUE(sqlite3_get_autocommit(handle) == 0);
    EXPECT_FALSE(wivProjectDB_Commit(&p.db));
    ASSERT_EQ(sqlite3_exec(handle, "PRAGMA max_page_count=1073741823", nullptr, nullptr, nullptr),
              SQLITE_OK);
    const int points = storetest::LiveObjects(p.store(), kKindWP);
    const int logs = storetest::LiveObjects(p.store(), kKindGPSLog);
    EXPECT_EQ(points, 2 + 3 + static_cast<int>(linetest::ChainOf(batched).size()));
    ASSERT_TRUE(wivProjectDB_Commit(&p.db));
    p.Reopen();
    EXPECT_EQ(storetest::LiveObjects(p.store(), kKindWP), points);
    EXPECT_EQ(storetest::LiveObjects(p.store(), kKindGPSLog), logs);
    std::vector<std::string> names;
    for (wivObject_C* obj = wivStore_FirstObject(p.store(), kKindLine); obj;
         obj = wivStore_NextObject(p.store(), obj)) {
        auto* line = static_cast<wivLine_C*>(obj);
        names.push_back(storetest::Narrow(wivObj_GetName(line)));
        linetest::ExpectTreeMatchesChain(line);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Saved", "Unsaved", "Batched"}));
    EXPECT_EQ(storetest::Sqlite3Tool(p.dir.File("ulvouser.poi"),
                                     "SELECT count(*) FROM WP WHERE fZero = 0;"),
              std::to_string(points) + "\n");
}
