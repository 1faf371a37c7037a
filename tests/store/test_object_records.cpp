#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "store/records/kind_pool.h"
#include "store/records/object_store.h"
#include "store/records/store_db.h"
#include "store/values/colour_word.h"
#include "tests/store/store_test_util.h"
#include "tests/support/busy_timeout_scope.h"
#include "tests/support/held_child.h"
#include "tests/support/test_files.h"

using namespace storetest;

namespace {

class StoreFile : public testing::Test {
  protected:
    std::string Path() const { return dir.File("ulvouser.poi"); }
    bool Open(wivStore& store) {
        wpath = U16(Path());
        return store.Open(wivKindTable(), wpath.c_str(), nullptr);
    }
    std::string Tool(const std::string& sql) const { return Sqlite3Tool(Path(), sql); }
    int Changes(wivStore& store) {
        return sqlite3_total_changes(store.GetDB()->GetConnection()->GetHandle());
    }
    // fObjNo|fObjFreeNo of a kind as the store's own connection sees them, before any commit.
    std::string SummaryRow(wivStore& store, int kind) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(store.GetDB()->GetConnection()->GetHandle(),
                           "SELECT fObjNo, fObjFreeNo FROM ULVO_WIVLib WHERE fUserType=?;", -1,
                           &stmt, nullptr);
        sqlite3_bind_int(stmt, 1, kind);
        std::string out;
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            out = std::to_string(sqlite3_column_int(stmt, 0)) + "|" +
                  std::to_string(sqlite3_column_int(stmt, 1));
        }
        sqlite3_finalize(stmt);
        return out;
    }

    testsupport::TempFolder dir;
    std::u16string wpath;
};

TEST_F(StoreFile, IdsAcrossCloseAndReopen) {
    {
        wivStore store;
        ASSERT_TRUE(Open(store));
        for (const char16_t* name : {u"a", u"b", u"c", u"d"})
            ASSERT_NE(NewPOI(store, name), nullptr);
        wivStore_DeleteObject(&store, wivStore_FindObject(&store, kKindPOI, 3), false);
        wivStore_DeleteObject(&store, wivStore_FindObject(&store, kKindPOI, 2), false);
        ASSERT_TRUE(store.Commit());
    }
    EXPECT_EQ(Tool("SELECT fObjNo, fObjFreeNo FROM ULVO_WIVLib WHERE fUserType=9;"), "4|2\n");
    EXPECT_EQ(Tool("SELECT fID, fZero, quote(fName) FROM POI;"),
              "1|0|'a'\n2|1|NULL\n3|1|NULL\n4|0|'d'\n");
    wivStore store;
    ASSERT_TRUE(Open(store));
    // Deleted rows join the free list in load order, the last one loaded first.
    wivObject_C* r3 = wivStore_FindObject(&store, kKindPOI, 3);
    ASSERT_NE(r3, nullptr);
    EXPECT_EQ(r3->m_deleted, 1);
    EXPECT_EQ(wivObj_GetId(r3), 2u);  // a deleted record's id is the next free id
    EXPECT_EQ(wivStore_FirstObject(&store, kKindPOI), wivStore_FindObject(&store, kKindPOI, 1));
    EXPECT_EQ(wivStore_NextObject(&store, wivStore_FindObject(&store, kKindPOI, 1)),
              wivStore_FindObject(&store, kKindPOI, 4));
    EXPECT_EQ(wivObj_GetId(NewPOI(store, u"e")), 3u);
    EXPECT_EQ(wivObj_GetId(NewPOI(store, u"f")), 2u);
    EXPECT_EQ(wivObj_GetId(NewPOI(store, u"g")), 5u);
    EXPECT_EQ(wivStore_FindObject(&store, kKindPOI, 0), nullptr);
    EXPECT_EQ(wivStore_FindObject(&store, kKindPOI, 6), nullptr);
    EXPECT_EQ(wivStore_FirstObject(&store, kKindLine), nullptr);
    store.Close();
    EXPECT_EQ(Tool("SELECT fID, fZero, fName FROM POI;"), "1|0|a\n2|0|f\n3|0|e\n4|0|d\n5|0|g\n");
    EXPECT_EQ(Tool("SELECT fObjNo FROM ULVO_WIVLib WHERE fUserType=9;"), "5\n");
}

TEST_F(StoreFile, AboveTheDirectSlotsAcrossReopen) {
    {
        wivStore store;
        ASSERT_TRUE(Open(store));
        for (int i = 0; i < 10300; ++i) {
            ASSERT_NE(Create<wivGPSLog_C>(store, kKindGPSLog,
                                          [&](wivGPSLog_C* g) { g->fGPSSpeed = i + 1; }),
                      nullptr);
        }
        wivStore_DeleteObject(&store, wivStore_FindObject(&store, kKindGPSLog, 1), false);
        wivStore_DeleteObject(&store, wivStore_FindObject(&store, kKindGPSLog, 10241), false);
    }
    wivStore store;
    ASSERT_TRUE(Open(store));
    auto* r10241 = wivStore_FindObject(&store, kKindGPSLog, 10241);
    auto* r1 = wivStore_FindObject(&store, kKindGPSLog, 1);
    ASSERT_NE(r10241, r1);
    EXPECT_EQ(static_cast<wivGPSLog_C*>(wivStore_FindObject(&store, kKindGPSLog, 10242))->fGPSSpeed,
              10242.0);
    auto* g = Create<wivGPSLog_C>(store, kKindGPSLog, [](wivGPSLog_C* g) { g->fGPSSpeed = 7; });
    EXPECT_EQ(g, r10241);
    EXPECT_EQ(wivObj_GetId(g), 10241u);
    EXPECT_EQ(Create<wivGPSLog_C>(store, kKindGPSLog, [](wivGPSLog_C*) {}), r1);
    store.Close();
    EXPECT_EQ(Tool("SELECT fZero, fGPSSpeed FROM GPSLog WHERE fID IN (1, 10241, 10242);"),
              "0|0.0\n0|7.0\n0|10242.0\n");
}

// Deleting an object that is already deleted writes nothing and leaves the free list as it was.
TEST_F(StoreFile, DeletingTwiceKeepsIdsApart) {
    wivStore store;
    ASSERT_TRUE(Open(store));
    wivPOI_C* a = NewPOI(store, u"a");
    wivPOI_C* b = NewPOI(store, u"b");
    ASSERT_TRUE(a && b);
    wivStore_DeleteObject(&store, a, false);
    wivStore_DeleteObject(&store, b, false);
    EXPECT_EQ(SummaryRow(store, kKindPOI), "2|2");  // the deletion is counted as it is written
    const int before = Changes(store);
    wivStore_DeleteObject(&store, b, false);
    wivStore_DeleteObject(&store, a, false);
    EXPECT_EQ(Changes(store), before);
    EXPECT_EQ(store.GetDB()->GetPool(kKindPOI)->GetFreeCount(), 2u);
    wivPOI_C* c = NewPOI(store, u"c");
    wivPOI_C* d = NewPOI(store, u"d");
    wivPOI_C* e = NewPOI(store, u"e");
    ASSERT_TRUE(c && d && e);
    EXPECT_EQ(wivObj_GetId(c), 2u);
    EXPECT_EQ(wivObj_GetId(d), 1u);
    EXPECT_EQ(wivObj_GetId(e), 3u);
    store.Close();
    EXPECT_EQ(Tool("SELECT fID, fZero, fName FROM POI;"), "1|0|d\n2|0|c\n3|0|e\n");
    EXPECT_EQ(Tool("SELECT fObjNo, fObjFreeNo FROM ULVO_WIVLib WHERE fUserType=9;"), "3|0\n");
}

// A new object whose first row cannot be written gives its id back: otherwise the summary
// counts a row that does not exist and the file never opens again.
TEST_F(StoreFile, FailedInsertKeepsTheFileLoadable) {
    {
        wivStore store;
        ASSERT_TRUE(Open(store));
        ASSERT_NE(NewPOI(store, u"kept"), nullptr);
    }
    {
        wivStore store;
        ASSERT_TRUE(Open(store));
        // The connection refuses the row, as a full disk would (a file that holds a trigger of
        // its own does not open).
        ASSERT_TRUE(store.GetDB()->GetConnection()->Execute(
            u"CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.POI "
            u"BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
        EXPECT_EQ(NewPOI(store, u"lost"), nullptr);
        EXPECT_EQ(store.GetDB()->GetPool(kKindPOI)->Count(false), 1u);
        EXPECT_EQ(wivStore_FindObject(&store, kKindPOI, 2), nullptr);
        ASSERT_TRUE(store.Commit());
    }
    EXPECT_EQ(Tool("SELECT fObjNo, fObjFreeNo FROM ULVO_WIVLib WHERE fUserType=9;"), "1|0\n");
    wivStore store;
    ASSERT_TRUE(Open(store));
    EXPECT_EQ(wivObj_GetId(NewPOI(store, u"next")), 2u);
}

namespace {

// Another connection in the middle of reading the file: it holds a shared lock until it stops.
struct Reading {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    bool Start(const std::string& path) {
        return sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
               sqlite3_prepare_v2(db, "SELECT * FROM ULVO_WIVLib;", -1, &statement, nullptr) ==
                   SQLITE_OK &&
               sqlite3_step(statement) == SQLITE_ROW;
    }
    void Stop() {
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }
};

}  // namespace

// While another connection reads the file, COMMIT cannot take its lock: the commit must say
// so (once the wait for the reader is over) and keep the transaction, so that a later commit
// still saves the work.
TEST_F(StoreFile, CommitKeptOutByAReaderFailsAndCanBeRepeated) {
    // The reader below holds its lock until the test lets go: the commit's wait ends in failure.
    testsupport::BusyTimeoutScope shortWait;
    wivStore store;
    ASSERT_TRUE(Open(store));
    ASSERT_TRUE(store.Commit());
    ASSERT_NE(NewPOI(store, u"kept"), nullptr);
    Reading reading;
    ASSERT_TRUE(reading.Start(Path()));
    EXPECT_FALSE(store.Commit());
    EXPECT_TRUE(store.GetDB()->InTransaction());
    reading.Stop();
    EXPECT_TRUE(store.Commit());
    store.Close();
    EXPECT_EQ(Tool("SELECT fName FROM POI;"), "kept\n");
}

// Another program that reads the file only for a moment (a backup, a viewer) holds the commit up
// until it is done, not into a failure.
TEST_F(StoreFile, CommitWaitsForAReaderInAnotherProgram) {
    wivStore store;
    ASSERT_TRUE(Open(store));
    ASSERT_TRUE(store.Commit());
    ASSERT_NE(NewPOI(store, u"kept"), nullptr);
    Reading reading;
    testsupport::HeldChild other([&] { return reading.Start(Path()); }, [&] { reading.Stop(); });
    ASSERT_TRUE(other.Succeeded());
    // The reader finishes a little after the commit began to wait for it.
    std::thread releasing([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.Release();
    });
    EXPECT_TRUE(store.Commit());
    releasing.join();
    // In the file before the store closes (closing would commit as well).
    EXPECT_EQ(Tool("SELECT fName FROM POI;"), "kept\n");
    store.Close();
}

// A statement whose failure makes SQLite roll back the whole transaction (a full disk, an I/O
// error, or here a trigger) takes every write since the last commit with it. Later writes must
// not go to the file one by one, and the commit must fail: the file stays as last committed and
// still opens.
TEST_F(StoreFile, TransactionLostToAnErrorIsNotCommittedPiecemeal) {
    {
        wivStore store;
        ASSERT_TRUE(Open(store));
        ASSERT_NE(NewPOI(store, u"saved"), nullptr);
    }
    {
        wivStore store;
        ASSERT_TRUE(Open(store));
        ASSERT_TRUE(store.GetDB()->GetConnection()->Execute(
            u"CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.POI WHEN NEW.fName = 'boom' "
            u"BEGIN SELECT RAISE(ROLLBACK, 'refused'); END;"));
        ASSERT_NE(NewPOI(store, u"unsaved"), nullptr);
        EXPECT_EQ(NewPOI(store, u"boom"), nullptr);
        EXPECT_EQ(NewPOI(store, u"later"), nullptr);
        EXPECT_FALSE(store.Commit());
    }
    EXPECT_EQ(Tool("SELECT fID, fName FROM POI;"), "1|saved\n");
    EXPECT_EQ(Tool("SELECT fObjNo, fObjFreeNo FROM ULVO_WIVLib WHERE fUserType=9;"), "1|0\n");
    wivStore store;
    EXPECT_TRUE(Open(store));
}

TEST_F(StoreFile, SettersWriteOnlyChanges) {
    wivStore store;
    ASSERT_TRUE(Open(store));
    wivPOI_C* poi = NewPOI(store, u"Blue Lake");
    ASSERT_NE(poi, nullptr);
    const int before = Changes(store);
    std::u16string same = u"Blue Lake";  // equal characters, another buffer
    EXPECT_FALSE(wivObj_SetText(poi, &wivPOI_C::fName, same.c_str(), true));
    EXPECT_FALSE(wivObj_SetField(poi, &wivPOI_C::fRealLong, 0.0, true));
    EXPECT_EQ(Changes(store), before);
    EXPECT_TRUE(wivObj_SetField(poi, &wivPOI_C::fRealLong, 8.5, true));
    EXPECT_EQ(Changes(store), before + 1);
    EXPECT_TRUE(wivObj_SetText(poi, &wivPOI_C::fName, u"Green Lake", false));
    EXPECT_EQ(Changes(store), before + 1);  // without save nothing is written
    EXPECT_EQ(wivObj_GetStore(poi), &store);
    EXPECT_EQ(Narrow(wivObj_GetTableName(poi)), "POI");
    EXPECT_EQ(wivObj_GetLayout(poi), 7);
    EXPECT_EQ(wivObj_GetKindSafe(nullptr), 0);
    EXPECT_TRUE(wivObj_Save(poi));
    store.Close();
    EXPECT_EQ(Tool("SELECT fName, fRealLong FROM POI;"), "Green Lake|8.5\n");
    // A record whose store is gone saves nothing.
    EXPECT_EQ(wivStore_FromIndex(1), nullptr);
}

TEST_F(StoreFile, ColumnConversionsRoundTrip) {
    {
        wivStore store;
        ASSERT_TRUE(Open(store));
        ASSERT_NE(Create<wivPOI_C>(store, kKindPOI,
                                   [](wivPOI_C* p) {
                                       p->fLongitude = 123;
                                       p->fLatitude = -7;
                                   }),
                  nullptr);
        ASSERT_NE(Create<wivPOI_C>(store, kKindPOI, [](wivPOI_C*) {}), nullptr);  // null name
        ASSERT_NE(NewPOI(store, u""), nullptr);
        ASSERT_NE(Create<wivGPSLog_C>(store, kKindGPSLog,
                                      [](wivGPSLog_C* g) {
                                          g->fGPSTime1 = 0x01D9A0B0u;
                                          g->fGPSTime2 = 0x80000005u;
                                      }),
                  nullptr);
        auto fill = [](uint8_t flag) {
            return [flag](wivType_C* t) {
                wivObj_SetText(t, &wivType_C::fName, u"Place Mark", false);
                t->m_flag = flag;
            };
        };
        ASSERT_NE(Create<wivType_C>(store, kKindTypeD, fill(9 + 0x80)), nullptr);
        ASSERT_NE(Create<wivType_C>(store, kKindTypeD, fill(11)), nullptr);
        ASSERT_NE(Create<wivVStyle_C>(store, kKindVStyle,
                                      [](wivVStyle_C* s) {
                                          s->fVSFColor = wivColor_ForTrack(1);
                                          s->fVSStyleType = 0xFFFF;
                                          s->fVSDefineType = 200;
                                      }),
                  nullptr);
    }
    EXPECT_EQ(Tool("SELECT fLongitude, fLatitude, typeof(fLongitude) FROM POI WHERE fID=1;"),
              "123.0|-7.0|real\n");
    EXPECT_EQ(Tool("SELECT fGPSTime2 FROM GPSLog;"), "-2147483643\n");
    EXPECT_EQ(Tool("SELECT fUserFlag FROM TypeD;"), "137\n11\n");
    EXPECT_EQ(Tool("SELECT fVSFColor, fVSStyleType, fVSDefineType FROM VStyle;"),
              "-8453889|65535|200\n");
    EXPECT_EQ(Tool("SELECT quote(fName) FROM POI WHERE fID > 1;"), "NULL\n''\n");
    ASSERT_TRUE(RawExec(Path(), "UPDATE POI SET fLongitude=12.9, fLatitude=-12.9 WHERE fID=2;"));

    wivStore store;
    ASSERT_TRUE(Open(store));
    auto* p1 = static_cast<wivPOI_C*>(wivStore_FindObject(&store, kKindPOI, 1));
    auto* p2 = static_cast<wivPOI_C*>(wivStore_FindObject(&store, kKindPOI, 2));
    auto* p3 = static_cast<wivPOI_C*>(wivStore_FindObject(&store, kKindPOI, 3));
    EXPECT_EQ(p1->fLongitude, 123);
    EXPECT_EQ(p1->fLatitude, -7);
    EXPECT_EQ(p2->fLongitude, 12);
    EXPECT_EQ(p2->fLatitude, -12);
    EXPECT_EQ(p2->fName, nullptr);
    EXPECT_EQ(p3->fName, wivStore_InternString(&store, u""));
    auto* g = static_cast<wivGPSLog_C*>(wivStore_FindObject(&store, kKindGPSLog, 1));
    EXPECT_EQ(g->fGPSTime1, 0x01D9A0B0u);
    EXPECT_EQ(g->fGPSTime2, 0x80000005u);
    EXPECT_EQ(wivStore_FindObject(&store, kKindTypeD, 1)->m_flag, 137);
    EXPECT_EQ(wivStore_FindObject(&store, kKindTypeD, 2)->m_flag, 11);
    auto* s = static_cast<wivVStyle_C*>(wivStore_FindObject(&store, kKindVStyle, 1));
    EXPECT_EQ(s->fVSFColor, wivColor_Pack(255, 0, 127, 255));
    EXPECT_EQ(s->fVSStyleType, 0xFFFF);
    // Texts are pooled: equal names share one pointer.
    EXPECT_EQ(static_cast<wivType_C*>(wivStore_FindObject(&store, kKindTypeD, 1))->fName,
              static_cast<wivType_C*>(wivStore_FindObject(&store, kKindTypeD, 2))->fName);
}

TEST_F(StoreFile, DeletionResetsColumnsButKeepsCpNameAndGroupFlag) {
    {
        wivStore store;
        ASSERT_TRUE(Open(store));
        auto* cp = Create<wivCalibPoint_C>(store, kKindCP, [](wivCalibPoint_C* c) {
            wivObj_SetText(c, &wivCalibPoint_C::fName, u"corner", false);
            c->fParentID = 4;
            c->fLongitude = 11.5;
        });
        auto* line = Create<wivLine_C>(store, kKindLine, [](wivLine_C* l) {
            wivObj_SetText(l, &wivLine_C::fName, u"group", false);
            l->fIsGroup = 1;
            l->fTypeID = 3;
            l->m_hasBPM = 1;
        });
        auto* type = Create<wivType_C>(store, kKindTypeD, [](wivType_C* t) { t->m_flag = 0x89; });
        ASSERT_TRUE(cp && line && type);
        wivStore_DeleteObject(&store, cp, false);
        wivStore_DeleteObject(&store, line, false);
        wivStore_DeleteObject(&store, type, false);
        EXPECT_EQ(line->fName, nullptr);
        EXPECT_EQ(line->fTypeID, 0u);
        EXPECT_EQ(line->fIsGroup, 1);
        EXPECT_EQ(line->m_hasBPM, 1);  // run-time fields stay
        EXPECT_EQ(cp->fParentID, 0u);
        EXPECT_EQ(type->m_flag, 0);
    }
    EXPECT_EQ(Tool("SELECT fZero, fParentID, fLongitude, fName FROM CP;"), "1|0|0.0|corner\n");
    EXPECT_EQ(Tool("SELECT fZero, quote(fName), fTypeID, fIsGroup FROM Line;"), "1|NULL|0|1\n");
    EXPECT_EQ(Tool("SELECT fZero, fUserFlag FROM TypeD;"), "1|0\n");
}

struct LoadCase {
    const char* what;
    const char* sql;
    bool opens;
    uint32_t loaded;
};

TEST_F(StoreFile, LoadingChecksRowsAgainstTheSummary) {
    const LoadCase cases[] = {
        {"ids 1, 2, 4", "UPDATE WP SET fID=4 WHERE fID=3;", false, 0},
        {"fewer rows than counted", "DELETE FROM WP WHERE fID=3;", false, 0},
        {"more rows than counted",
         "INSERT INTO WP (fID, fZero) VALUES (4, 0); INSERT INTO WP (fID, fZero) VALUES (5, 0);",
         true, 3},
        {"stored version 19", "UPDATE ULVO_WIVLib SET fDBType=19 WHERE fUserType=0;", false, 0},
        {"stored version 8", "UPDATE ULVO_WIVLib SET fDBType=8 WHERE fUserType=0;", false, 0},
        {"a kind row out of order", "UPDATE ULVO_WIVLib SET fTypeName='Road' WHERE fUserType=11;",
         false, 0},
        {"a layout that differs", "UPDATE ULVO_WIVLib SET fDBType=7 WHERE fUserType=10;", false, 0},
    };
    for (const LoadCase& c : cases) {
        std::remove(Path().c_str());
        {
            wivStore store;
            ASSERT_TRUE(Open(store));
            for (int i = 0; i < 3; ++i) {
                ASSERT_NE(Create<wivWayPoint_C>(store, kKindWP, [](wivWayPoint_C*) {}), nullptr);
            }
        }
        ASSERT_TRUE(RawExec(Path(), c.sql)) << c.what;
        const std::string before = testsupport::ReadBytes(Path());
        wivStore store;
        EXPECT_EQ(Open(store), c.opens) << c.what;
        if (c.opens) {
            EXPECT_EQ(store.GetDB()->GetPool(kKindWP)->Count(false), c.loaded) << c.what;
            // The rows the summary does not count are still in the way of new ids.
            EXPECT_FALSE(store.GetDB()->InsertRow(wivStore_FindObject(&store, kKindWP, 3)));
        } else {
            EXPECT_EQ(store.GetState(), wivStore::kOpenFailed);
            EXPECT_EQ(testsupport::ReadBytes(Path()), before) << c.what;
        }
    }
}

// A kind table whose kinds do not follow their row numbers is searched instead of indexed.
TEST_F(StoreFile, KindTableWithItsOwnNumbers) {
    const wivKindDef kinds[] = {
        {kKindPOI, kLayoutPOI, sizeof(wivPOI_C), u"POI"},
        {kKindLine, kLayoutLine, sizeof(wivLine_C), u"Line"},
        {kKindNone, 0, 0, nullptr},
    };
    wpath = U16(Path());
    {
        wivStore store;
        ASSERT_TRUE(store.Open(kinds, wpath.c_str(), nullptr));
        EXPECT_EQ(store.GetDB()->EntryIndex(kKindLine), 2);
        EXPECT_EQ(store.GetDB()->EntryIndex(kKindWP), 0);
        EXPECT_EQ(wivObj_GetId(NewPOI(store, u"x")), 1u);
        EXPECT_EQ(store.NewRecord(kKindWP, nullptr), nullptr);
    }
    EXPECT_EQ(Tool("SELECT * FROM ULVO_WIVLib;"), "0|18|0|0|\n9|7|1|0|POI\n11|9|0|0|Line\n");
    wivStore store;
    ASSERT_TRUE(store.Open(kinds, wpath.c_str(), nullptr));
    EXPECT_NE(wivStore_FindObject(&store, kKindPOI, 1), nullptr);
    // The full kind table does not match this file's summary.
    store.Close();
    EXPECT_FALSE(Open(store));

    const wivKindDef broken[] = {{5, 12, 64, u"Odd"}, {kKindNone, 0, 0, nullptr}};
    wivStore other;
    std::u16string otherPath = U16(dir.File("other.poi"));
    EXPECT_FALSE(other.Open(broken, otherPath.c_str(), nullptr));  // layout 12 does not exist

    // The layer itself is left closed by a failed open: it has no kinds to answer for.
    const wivKindDef badFirst[] = {{1, 12, 64, u"Odd"}, {kKindNone, 0, 0, nullptr}};
    wivStoreDB layer;
    EXPECT_FALSE(layer.Open(&other, badFirst, otherPath.c_str()));
    EXPECT_EQ(layer.GetKindCount(), 0);
    EXPECT_EQ(layer.GetPool(1), nullptr);
    EXPECT_EQ(layer.GetConnection(), nullptr);
    EXPECT_FALSE(layer.Commit());
}

TEST(ObjKindFilter, InitAndSet) {
    ObjKindFilter f;
    f.Init(0);
    f.Set(kKindLine);
    f.Set(20);  // not a kind: ignored
    EXPECT_TRUE(f.Has(kKindLine));
    EXPECT_FALSE(f.Has(kKindPOI));
    EXPECT_EQ(f.kinds[kKindLine - 1], 1);
    f.Init(1);
    EXPECT_TRUE(f.Has(kKindVSTag));
}

TEST(StoreLifecycle, ClosedStoreAnswersNothing) {
    wivStore store;
    EXPECT_EQ(wivStore_FindObject(&store, kKindPOI, 1), nullptr);
    EXPECT_EQ(store.NewRecord(kKindPOI, nullptr), nullptr);
    EXPECT_FALSE(store.Commit());
    EXPECT_EQ(wivStore_InternString(&store, u"x"), nullptr);
    EXPECT_EQ(wivStore_FromIndex(0), nullptr);
    EXPECT_EQ(wivStore_FromIndex(255), nullptr);

    // A store without a file keeps its objects in memory only.
    ASSERT_TRUE(store.Open(wivKindTable(), nullptr, nullptr));
    const uint8_t index = store.GetIndex();
    EXPECT_EQ(wivStore_FromIndex(index), &store);
    bool reused = false;
    EXPECT_NE(store.NewRecord(kKindMap, &reused), nullptr);
    EXPECT_EQ(store.NewRecord(42, &reused), nullptr);
    wivPOI_C* poi = NewPOI(store, u"in memory");
    ASSERT_NE(poi, nullptr);
    EXPECT_EQ(wivStore_FindObject(&store, kKindPOI, 1), poi);
    store.Close();
    EXPECT_EQ(wivStore_FromIndex(index), nullptr);
}

}  // namespace
