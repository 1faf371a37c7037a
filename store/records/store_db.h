// wivStoreDB: the database side of an object store. Creates the tables of a new project file,
// loads every row of an existing one into the record pools, writes rows as records change and
// keeps the summary table current, all inside one transaction between two commits. The store
// owns its layer (object_store.h); the layer reaches back only through wivStoreDBHost.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/pooled_list.h"
#include "store/records/kind_pool.h"
#include "store/records/object_kinds.h"
#include "store/records/record_layout.h"
#include "store/records/row_reader.h"
#include "store/records/sqlite_connection.h"
#include "store/records/store_db_host.h"
#include "store/values/geo_box.h"

struct wivObject_C;
class wivStoreJournal;

// What a parameter of a kept statement holds since it was last bound: SQLite keeps every
// parameter from one run to the next, so one that would get the same number again is left as it
// is (a track's points share their line, map, zero sensors and more).
struct wivBoundParam {
    enum Type : uint8_t { kUnknown, kInt, kDouble };
    Type type = kUnknown;
    uint64_t bits = 0;
};

// What the layer knows of one kind (entry 0 stands for the version row of the summary).
struct wivKindEntry {
    uint8_t kind = 0;
    uint8_t layout = 0;  // in entry 0 the schema version
    uint32_t recordSize = 0;
    uint32_t storedRows = 0;              // fObjNo as loaded at open, 0 for a new file
    uint32_t storedFree = 0;              // fObjFreeNo as loaded
    const char16_t* tableName = nullptr;  // pooled
    std::unique_ptr<wivKindPool_C> pool;
    const wivLayout* columns = nullptr;
    // Kept row statements of the connection: they run for every object written.
    int insertStmt = -1;
    int updateStmt = -1;
    // Kept for taking an edit back (store_journal.h): the stored row of an id, and its removal.
    int selectStmt = -1;
    int deleteStmt = -1;
    // The summary row waits for the release of a hold (wivStoreDB::HoldSummaryRows).
    bool summaryDue = false;
    // New records whose rows wait to be written together (wivStoreDB::HoldNewRows), and the
    // kept statement that writes wivStoreDB::kRowsAtOnce of them.
    std::vector<wivObject_C*> waiting;
    int insertManyStmt = -1;
    // What each parameter of that statement holds, by place from 0.
    std::vector<wivBoundParam> manyBound;
};

using wivObjList = utList_C<wivObject_C*>;

// A rectangle of map positions for the filter queries; it counts only when both x values
// differ and both y values differ.
struct wivMapPosBox {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class wivStoreDB {
  public:
    static constexpr const char16_t* kSummaryTable = u"ULVO_WIVLib";

    wivStoreDB() = default;
    ~wivStoreDB() { Close(); }
    wivStoreDB(const wivStoreDB&) = delete;
    wivStoreDB& operator=(const wivStoreDB&) = delete;

    // Creates or loads the file; the transaction begun here stays open. A failed open is rolled
    // back, so an older file whose upgrade failed stays as it was, and leaves the layer closed.
    bool Open(wivStoreDBHost* store, const wivKindDef* kinds, const char16_t* path);
    // Frees the pools, commits what is open and closes the file.
    void Close();
    // Ends the transaction and rewrites the summary with synchronous writing.
    bool Commit();

    bool UpdateRow(wivObject_C* obj);
    // Refused (false, nothing written) for an id the file already had when it was opened.
    bool InsertRow(wivObject_C* obj);
    // Removes the row of a record that an edit taken back had made, as if it never was.
    bool DeleteRow(int kind, uint32_t id);
    // Reads the row of the record as the file holds it now into the column fields of into (a
    // record of the same kind) and its side columns into sides (by slot); deleted tells its
    // fZero. False when there is no file or no such row.
    bool ReadStoredRow(const wivObject_C* obj, wivObject_C* into, double* sides, bool* deleted);
    // The journal that hears of every record before its row is first written; null for none.
    void SetJournal(wivStoreJournal* journal) { m_journal = journal; }
    wivStoreJournal* GetJournal() const { return m_journal; }
    bool WriteSummaryRow(int kind);
    // While held (holds nest), WriteSummaryRow only notes the kind, and the release of the last
    // hold writes each noted row once: a change of many records writes the summary once, not
    // once a record. False when a row could not be written.
    void HoldSummaryRows() { ++m_summaryHolds; }
    bool ReleaseSummaryRows();
    // While held (holds nest), InsertRow only notes the new record, and its row is written with
    // kRowsAtOnce of its kind in one statement, which costs a fraction of as many single ones;
    // any other use of the database, and the release of the last hold, writes first what
    // waits. Rows that could not be written wait on, their records live in memory, and every
    // later use of the database tries them again; nothing is committed until they are written,
    // so a failed write loses no change made before it, and every counted id gets its row once
    // there is room. Release is false when a row could not be written, and RowsFailed tells
    // the writer of many rows to stop early.
    bool RowsFailed() const { return m_rowsFailed; }
    static constexpr int kRowsAtOnce = 64;
    void HoldNewRows() { ++m_rowHolds; }
    bool ReleaseNewRows();
    void EnsureTransaction();
    // COMMIT; false when it failed. A COMMIT kept out by another connection's lock leaves the
    // transaction open for the next try.
    bool EndTransaction();

    // Kind lookups: 0, null for a kind the kind table lacks.
    int EntryIndex(int kind) const;
    int GetLayout(int kind) const;
    const char16_t* GetTableName(int kind) const;
    wivKindPool_C* GetPool(int kind) const;
    const wivKindEntry* GetEntry(int kind) const;
    int GetKindCount() const { return m_kindCount; }
    quvoSqlite_C* GetConnection() const { return m_db.get(); }
    // How many connections read the rows at the last open (1: the store's own alone).
    int GetLoadThreads() const { return m_loadThreads; }
    bool InTransaction() const { return m_inTransaction; }

    // --- Object queries: each appends the live records found to the list and returns how
    // many it appended (0 also when the statement fails or the kind has another layout).
    // Name filters match a part of the name, ignoring the case of ASCII letters.

    int SelectAll(wivObjList& list, int kind);
    int SelectPOI(wivObjList& list, int kind, uint32_t mapId, const char16_t* name,
                  const wivMapPosBox& mapBox, const wivGeoBox& geoBox);
    int SelectCP(wivObjList& list, int kind, uint32_t mapId, const char16_t* name,
                 const wivMapPosBox& mapBox, const wivGeoBox& geoBox);
    int SelectVP(wivObjList& list, int kind, uint32_t parentId, uint32_t poiId, uint32_t wpId,
                 const char16_t* name);
    // The order range counts only when from is not 0 and to is not negative.
    int SelectWP(wivObjList& list, int kind, uint32_t parentId, uint32_t mapId,
                 const wivMapPosBox& mapBox, const wivGeoBox& geoBox, int32_t orderFrom,
                 int32_t orderTo);
    int SelectLine(wivObjList& list, int kind, uint32_t parentId, uint32_t vpId, bool groupsOnly,
                   uint32_t mapId, const char16_t* name);
    // Selectors: 1 only objects with the flag 0, 2 only with the flag 1, else either.
    int SelectMap(wivObjList& list, int kind, int globalSel, int calibratedSel, uint32_t parentId,
                  const char16_t* name);
    // Objects whose relation column to related kind 1 holds id1 (and to related kind 2, id2,
    // when kind2 is not 0).
    int SelectByRelation(wivObjList& list, int kind, int kind1, uint32_t id1, int kind2,
                         uint32_t id2);
    // Properties (kinds of layouts 17 to 19) of the object (objKind, objId).
    int SelectProperties(wivObjList& list, int kind, int objKind, uint32_t objId);
    // The column of a table of the queried layout that names an object of the related kind.
    const char16_t* RelationColumn(int layout, int relatedKind) const;

  private:
    bool CreateTables();
    bool LoadSummary();
    // Whether the file's tables are exactly the summary and the kinds' tables, as SQLite built
    // them: no other table, no index but those of the fID keys, and in each the columns of its
    // layout with their declared types, in order.
    bool HasTheLayouts();
    // Whether the table's columns are those given, in order: names compared without case, the
    // declared types exactly, the primary key on the first column when keyed and nowhere else,
    // none NOT NULL and none hidden (a generated column computes an expression of the file's
    // own).
    struct Column {
        const char16_t* name;
        wivSqlType type;
    };
    bool HasColumns(const char16_t* table, const std::vector<Column>& columns, bool keyed);
    // Whether every table holds at least the rows the summary counts for it.
    bool RowsAreInTheFile();
    bool LoadRows();
    // The rows of one kind on this connection, in stored order.
    bool LoadKind(wivKindEntry& e);
    // Whether other connections opened now read the database this one reads.
    bool ReadsOneSnapshot();
    // The rows of the kinds on threads connections of their own; false when the kinds must be
    // loaded the one way (their pools are then reset by that load).
    bool LoadInParallel(const std::vector<wivParallelKind>& kinds, int threads);
    void BindRow(const wivKindEntry& entry, const wivObject_C* obj, int first);
    // The same with the record's id and deleted flag before its columns.
    void BindNewRow(const wivKindEntry& entry, const wivObject_C* obj, int first);
    // Bind a number to the statement being bound; while m_bound is set (the statement of many
    // rows of a kind), a parameter that already holds the same number is left as it is.
    void BindInt(sqlite3_stmt* stmt, int index, int32_t value);
    void BindDouble(sqlite3_stmt* stmt, int index, double value);
    bool RunSummaryUpdate(int entry);
    void SetMessage(const std::u16string& text);
    // The pooled copy of a text of the store; null without a string pool.
    const char16_t* Intern(const char16_t* text) const;
    // Passes a statement's result on, and notes when its failure took the open transaction
    // with it (see m_lost).
    bool Checked(bool ok);
    bool Writable() const { return m_db && !m_lost; }
    // Runs the prepared row statement and finalizes it.
    bool StepOnce();
    // Writes the rows of the new records that wait, of the kind or of every kind; false when
    // some could not be written (they wait on).
    bool WriteWaiting(wivKindEntry& entry);
    bool WriteAllWaiting();
    class Query;
    // Runs the statement with the query's parameters and appends the records of the ids. A
    // statement whose text holds no values (they are all bound) is kept compiled for the life
    // of the connection: the same few run at every edit and every undo.
    int Collect(wivObjList& list, int kind, const std::u16string& sql, const Query& query,
                bool keep = false);
    // "SELECT fID FROM <table> <clause>;" with the clause format filled with the conditions
    // and fOrder.
    int SelectWhere(wivObjList& list, int kind, const char* clauseFormat, const Query& query);

    bool m_direct = false;
    bool m_inTransaction = false;
    bool m_isNew = false;
    // SQLite rolled the open transaction back after an error: what was written since the last
    // commit is gone from the file while the records still hold it. From then on nothing is
    // written and no commit succeeds, so the file stays as last committed and still opens.
    bool m_lost = false;
    int m_kindCount = 0;
    wivStoreDBHost* m_store = nullptr;
    quvoStringPool_C* m_strings = nullptr;  // the host's, for the time it is open
    std::vector<wivKindEntry> m_entries;
    int m_summaryUpdate = -1;  // kept: runs at every create and delete
    std::map<std::u16string, int> m_keptQueries;  // the kept statements of Collect, by text
    wivStoreJournal* m_journal = nullptr;
    int m_summaryHolds = 0;
    int m_rowHolds = 0;
    // The last write of waiting rows failed: they still wait.
    bool m_rowsFailed = false;
    int m_loadThreads = 1;
    // The parameters of the statement being bound, by place from 0, when it is the statement of
    // many rows of a kind; null for any other.
    wivBoundParam* m_bound = nullptr;
    std::unique_ptr<quvoSqlite_C> m_db;
};
