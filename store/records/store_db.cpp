/*
 * Keeps a SQLite file and the record pools in memory in step. An open goes from the kind table to
 * CreateTables or LoadSummary, which upgrades and checks the file, and then to LoadRows; a failure
 * on that path rolls back and closes. Row writes share one path: begin a transaction if none is
 * open, prepare a kept statement, bind the record's fields by the layout's columns, then StepOnce.
 * New rows may queue per kind under a hold, so updates, deletes, reads of stored rows and commits
 * first try to write what waits. The flags m_inTransaction and m_lost, kept by Checked, decide
 * whether later writes may run.
 */
#include "store/records/store_db.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "base/string_pool.h"
#include "platform/text_case.h"
#include "store/records/db_upgrade.h"
#include "store/records/object_records.h"
#include "store/records/row_reader.h"
#include "store/records/sql_text.h"
#include "store/records/store_journal.h"

namespace {

// Open fills in the names; RunSummaryUpdate binds the three values in this order: row count, free
// count, kind.
constexpr const char* kSummaryRowUpdate = "UPDATE %s SET %s=?, %s=? WHERE %s=? ;";

// Reads a field by its byte offset from the start of the record. Nothing checks F against the real
// member, so the fieldType and offset of a layout column must agree with the record's struct.
template <class F>
const F& Field(const wivObject_C* obj, uint32_t offset) {
    return *reinterpret_cast<const F*>(reinterpret_cast<const char*>(obj) + offset);
}

}  // namespace

// --- Open and close ------------------------------------------------------------------------

bool wivStoreDB::Open(wivStoreDBHost* store, const wivKindDef* kinds, const char16_t* path) {
    // Assumed until the kind table proves otherwise in the loop below.
    m_direct = true;
    m_inTransaction = false;
    m_lost = false;
    m_summaryHolds = 0;
    m_rowHolds = 0;
    m_rowsFailed = false;
    m_kindCount = 0;
    m_entries.clear();
    m_keptQueries.clear();
    m_store = store;
    m_strings = store ? store->GetStringPool() : nullptr;
    if (!store || !kinds) return false;
    bool ok = true;
    // With a null path no connection is made: the pools work in memory alone, and the row writers
    // return false because Writable() does.
    if (path) {
        m_db = std::make_unique<quvoSqlite_C>();
        ok = m_db->Open(path, &m_isNew);
    }
    if (ok) {
        // Begun before anything is created, upgraded or read, so that one rollback undoes all of a
        // failed open. Without a connection it does nothing.
        EnsureTransaction();
        int count = 0;
        // The kind table ends at the row whose kind is 0, so 0 cannot be used for a real kind.
        for (const wivKindDef* row = kinds; row->kind != 0; ++row) {
            ++count;
            // Kinds numbered 1, 2, 3 keep the direct lookup, where the kind is the index. With 1,
            // 2, 5 the third row breaks the match and EntryIndex searches instead.
            if (row->kind != count) m_direct = false;
            if (!wivLayout_Get(row->layout) || !row->tableName) ok = false;
        }
        m_kindCount = count;
    }
    if (ok) {
        if (m_db) {
            m_summaryUpdate = m_db->Keep(wivSqlFormat(
                kSummaryRowUpdate, {kSummaryTable, u"fObjNo", u"fObjFreeNo", u"fUserType"}));
        }
        // One entry more than there are kinds: entry 0 has kind 0, no pool and no table name, and
        // carries the schema version where the others carry their layout.
        m_entries.resize(m_kindCount + 1);
        m_entries[0].layout = kSchemaVersion;
        for (int i = 1; i <= m_kindCount; ++i) {
            const wivKindDef& row = kinds[i - 1];
            wivKindEntry& e = m_entries[i];
            e.kind = row.kind;
            e.layout = row.layout;
            e.recordSize = row.recordSize;
            // Interned so that LoadSummary can compare the name stored in the file by pointer.
            e.tableName = Intern(row.tableName);
            e.pool = std::make_unique<wivKindPool_C>();
            e.pool->Init(store->GetIndex(), row.kind, row.recordSize);
            e.columns = wivLayout_Get(row.layout);
            if (m_db) {
                e.insertStmt = m_db->Keep(wivLayout_InsertSql(*e.columns, e.tableName));
                e.updateStmt = m_db->Keep(wivLayout_UpdateSql(*e.columns, e.tableName));
                e.selectStmt =
                    m_db->Keep(wivSqlFormat("SELECT * FROM %s WHERE fID=? ;", {e.tableName}));
                e.deleteStmt =
                    m_db->Keep(wivSqlFormat("DELETE FROM %s WHERE fID=? ;", {e.tableName}));
            }
        }
        if (m_db) ok = m_isNew ? CreateTables() : LoadSummary();
    }
    // Runs without a file too, since it also gives each pool its empty start.
    if (ok) ok = LoadRows();
    if (ok && m_db) m_db->ReleaseCache();
    if (!ok) {
        // This has to come before Close, which would otherwise commit the open transaction and
        // with it the partial work.
        if (m_db && m_inTransaction) {
            // Nothing of a failed open stays in the file, a half-run upgrade included.
            m_db->Rollback();
            m_inTransaction = false;
        }
        // A half-built layer must not answer for kinds it has no entries for.
        Close();
    }
    return ok;
}

// Also runs from the destructor and after a failed open, so it must cope with a layer that has no
// connection or is closed already; then only the state in memory is cleared.
void wivStoreDB::Close() {
    // The rows that wait are written while their records still exist.
    WriteAllWaiting();
    m_rowHolds = 0;
    for (wivKindEntry& e : m_entries) e.pool.reset();
    if (m_db) {
        EndTransaction();
        m_db->Close();
        m_db.reset();
    }
    m_keptQueries.clear();
    m_inTransaction = false;
    m_direct = false;
    m_kindCount = 0;
    m_entries.clear();
    m_strings = nullptr;
}

// The row changes are committed first, for two reasons: SQLite does not let the synchronous level
// change inside a transaction, and the summary updates that follow then each commit on their own
// with that level on. The next row write begins a new transaction.
bool wivStoreDB::Commit() {
    if (!Writable() || !EndTransaction()) return false;
    m_db->SetSynchronous(true);
    bool ok = true;
    // Starts at 0 so that the version row is rewritten as well; its counts are 0 because it has no
    // pool.
    for (int i = 0; i <= m_kindCount && ok; ++i) ok = RunSummaryUpdate(i);
    if (!ok) SetMessage(u"update data to summary table failed.");
    m_db->SetSynchronous(false);
    return ok;
}

// Row writers call this before each statement, because a commit leaves no transaction open. With
// one open already it does nothing.
void wivStoreDB::EnsureTransaction() {
    if (!Writable() || m_inTransaction) return;
    m_db->Transaction(true);
    m_inTransaction = true;
}

bool wivStoreDB::EndTransaction() {
    // Comes before the test of m_inTransaction, because writing the waiting rows may itself begin
    // a transaction, which must then be ended here.
    if (!WriteAllWaiting()) return false;
    if (!m_inTransaction || !m_db) return true;
    const bool ok = Checked(m_db->Transaction(false));
    if (ok) m_inTransaction = false;
    return ok;
}

// Some errors, such as a full disk, can make SQLite roll back the whole transaction by itself. The
// sign is that our flag is still on while the connection reports no transaction. A statement that
// fails alone leaves the transaction open and m_lost off. Only Open turns m_lost off again.
bool wivStoreDB::Checked(bool ok) {
    if (!ok && m_inTransaction && m_db && !m_db->InTransaction()) {
        m_lost = true;
        m_inTransaction = false;
    }
    return ok;
}

void wivStoreDB::SetMessage(const std::u16string& text) {
    if (m_store) m_store->SetMessage(text.c_str());
}

const char16_t* wivStoreDB::Intern(const char16_t* text) const {
    return m_strings ? m_strings->Intern(text) : nullptr;
}

// --- Kind lookups --------------------------------------------------------------------------

int wivStoreDB::EntryIndex(int kind) const {
    // Index 0 means not found, which works because entry 0 is no real kind.
    if (m_direct) return kind >= 1 && kind <= m_kindCount ? kind : 0;
    // For kinds 1, 2, 5, kind 5 gives index 3 and kind 4 gives 0. The size is tested as well
    // because Open sets m_kindCount before it fills m_entries.
    for (int i = 0; i <= m_kindCount && i < static_cast<int>(m_entries.size()); ++i) {
        if (m_entries[i].kind == kind) return i;
    }
    return 0;
}

// The pointer leads into m_entries and holds until Close or the next Open clears that vector.
const wivKindEntry* wivStoreDB::GetEntry(int kind) const {
    int i = EntryIndex(kind);
    return i > 0 ? &m_entries[i] : nullptr;
}

int wivStoreDB::GetLayout(int kind) const {
    const wivKindEntry* e = GetEntry(kind);
    return e ? e->layout : 0;
}

const char16_t* wivStoreDB::GetTableName(int kind) const {
    const wivKindEntry* e = GetEntry(kind);
    return e ? e->tableName : nullptr;
}

wivKindPool_C* wivStoreDB::GetPool(int kind) const {
    const wivKindEntry* e = GetEntry(kind);
    return e ? e->pool.get() : nullptr;
}

// --- Creating and loading ------------------------------------------------------------------

bool wivStoreDB::CreateTables() {
    // LoadSummary reads these columns by number and HasTheLayouts lists them again, so a change of
    // their order, names or types must be made in all three places.
    if (!m_db->Execute(wivSqlFormat("CREATE TABLE %s (%s INT, %s INT, %s INT, %s INT, %s "
                                    "VARCHAR(128));",
                                    {kSummaryTable, u"fUserType", u"fDBType", u"fObjNo",
                                     u"fObjFreeNo", u"fTypeName"})
                           .c_str())) {
        SetMessage(wivSqlFormat("create table %s failed.", {m_db->GetPath()}));
        return false;
    }
    wivDBUpgrade_C rows(m_db.get());
    // The order of insertion matters: LoadSummary expects the version row first and then the kinds
    // in the order of the kind table.
    for (const wivKindEntry& e : m_entries) {
        // The version row has no table name: its fTypeName stays NULL.
        if (!rows.InsertSummaryRow(e.kind, e.layout, e.tableName)) {
            SetMessage(u"insert data to summary table failed.");
            return false;
        }
    }
    for (int i = 1; i <= m_kindCount; ++i) {
        const wivKindEntry& e = m_entries[i];
        if (!m_db->Execute(wivLayout_CreateSql(*e.columns, e.tableName).c_str())) return false;
    }
    return true;
}

bool wivStoreDB::LoadSummary() {
    // Comes before the first query on the file's own tables and before an upgrade changes any of
    // them.
    if (!quvoSqlite_HasPlainSchema(m_db->GetHandle())) {
        SetMessage(wivSqlFormat("%s holds more than tables.", {m_db->GetPath()}));
        return false;
    }
    EnsureTransaction();
    const std::u16string select = wivSqlFormat("SELECT * FROM %s", {kSummaryTable});
    if (!m_db->Prepare(select)) return false;
    bool row = false;
    if (!m_db->Step(&row) || !row) {
        m_db->Finalize();
        return false;
    }
    // The first row is the version row, whose fDBType holds the schema version.
    uint32_t version = static_cast<uint32_t>(m_db->ColumnInt(2));
    // A stored 0 counts as schema 9, so an upgrade of such a file starts from there.
    if (version == 0) version = 9;
    // A file of a newer schema is refused. So is a negative number: -1 becomes 4294967295 as
    // unsigned and is above any schema version here.
    if (version > static_cast<uint32_t>(kSchemaVersion)) {
        m_db->Finalize();
        return false;
    }
    if (version < static_cast<uint32_t>(kSchemaVersion)) {
        // The open SELECT is ended before the upgrade changes tables. Afterwards it is run anew
        // and stepped once past the version row, so that the loop below starts at the first kind
        // either way.
        m_db->Finalize();
        wivDBUpgrade_C upgrade(m_db.get());
        if (!upgrade.Run(static_cast<int>(version))) return false;
        if (!m_db->Prepare(select) || !m_db->Step(&row) || !row) {
            m_db->Finalize();
            return false;
        }
    }
    bool ok = true;
    for (int i = 1; i <= m_kindCount && ok; ++i) {
        wivKindEntry& e = m_entries[i];
        // Too few rows fail the open, as does a row out of order, since row i must match entry i
        // in kind, layout and name.
        ok = m_db->Step(&row) && row;
        if (!ok) break;
        const uint8_t kind = static_cast<uint8_t>(m_db->ColumnInt(1));
        const uint8_t layout = static_cast<uint8_t>(m_db->ColumnInt(2));
        const uint32_t rows = static_cast<uint32_t>(m_db->ColumnInt(3));
        const uint32_t freeRows = static_cast<uint32_t>(m_db->ColumnInt(4));
        const char16_t* name = m_db->ColumnText(5);
        ok = kind == e.kind && layout == e.layout && name && Intern(name) == e.tableName;
        // Kept after the load as well: InsertRow refuses ids up to this number.
        e.storedRows = rows;
        e.storedFree = freeRows;
    }
    m_db->Finalize();
    if (!ok) return false;
    // The layouts are checked before the rows are counted, so that each table the count names is
    // known to exist. The load depends on it too, as it takes columns by position.
    if (!HasTheLayouts()) {
        SetMessage(wivSqlFormat("%s holds tables of another layout.", {m_db->GetPath()}));
        return false;
    }
    return RowsAreInTheFile();
}

bool wivStoreDB::HasTheLayouts() {
    // Tables whose names SQLite keeps for itself (a sequence, statistics of an analysis) hold
    // nothing a load reads.
    if (!m_db->Prepare(u"SELECT name FROM pragma_table_list WHERE schema = 'main' AND "
                       u"type = 'table' AND wr = 0 AND strict = 0 AND "
                       u"name NOT LIKE 'sqlite\\_%' ESCAPE '\\';"))
        return false;
    // The query leaves out tables made WITHOUT ROWID or STRICT, so an expected table of that sort
    // makes the total fall short. With three kinds four names are expected, and three found fail
    // the test below.
    std::vector<const char16_t*> expected{kSummaryTable};
    for (int i = 1; i <= m_kindCount; ++i) expected.push_back(m_entries[i].tableName);
    std::vector<bool> seen(expected.size(), false);
    size_t tables = 0;
    bool row = false;
    bool ok = true;
    // Stops at a wrong table, at a failed step or at the end of the rows; ok stays true only in
    // the last case.
    while (ok && (ok = m_db->Step(&row)) && row) {
        const char16_t* name = m_db->ColumnText(1);
        size_t i = 0;
        while (i < expected.size() && !(name && platform::EqualNoCase(name, expected[i]))) ++i;
        // Each table must match a name not matched before. Together with the equal totals below,
        // this pairs the tables and the expected names one to one.
        ok = i < expected.size() && !seen[i];
        if (ok) seen[i] = true;
        ++tables;
    }
    m_db->Finalize();
    if (!ok || tables != expected.size()) return false;
    // The only index of a table of ours is that of its fID key.
    if (!m_db->Prepare(u"SELECT count(*) FROM pragma_table_list AS t, "
                       u"pragma_index_list(t.name, 'main') AS i "
                       u"WHERE t.schema = 'main' AND i.origin <> 'pk';"))
        return false;
    // Indexes made by CREATE INDEX or by a UNIQUE constraint have another origin than pk, so one
    // of either refuses the file.
    ok = m_db->Step(&row) && row && m_db->ColumnInt(1) == 0;
    m_db->Finalize();
    if (!ok) return false;
    const std::vector<Column> summary = {
        {u"fUserType", wivSqlType::kInt},        {u"fDBType", wivSqlType::kInt},
        {u"fObjNo", wivSqlType::kInt},           {u"fObjFreeNo", wivSqlType::kInt},
        {u"fTypeName", wivSqlType::kVarchar128},
    };
    if (!HasColumns(kSummaryTable, summary, false)) return false;
    for (int i = 1; i <= m_kindCount; ++i) {
        const wivLayout& layout = *m_entries[i].columns;
        // The key fID first, then fZero and the layout's own.
        std::vector<Column> columns = {{u"fID", wivSqlType::kInt}, {u"fZero", wivSqlType::kInt}};
        for (int c = 0; c < layout.count; ++c)
            columns.push_back({layout.columns[c].name, layout.columns[c].sqlType});
        if (!HasColumns(m_entries[i].tableName, columns, true)) return false;
    }
    return true;
}

// Walks the table's columns beside the expected list. Here pk gives a column's place in the
// primary key, so asking for 1 on the first column and 0 on the others also refuses a key of two
// columns.
bool wivStoreDB::HasColumns(const char16_t* table, const std::vector<Column>& columns, bool keyed) {
    if (!m_db->Prepare(u"SELECT name, type, \"notnull\", pk, hidden "
                       u"FROM pragma_table_xinfo(?1, 'main');"))
        return false;
    m_db->BindText(1, table);
    size_t n = 0;
    bool row = false;
    bool ok = true;
    while (ok && (ok = m_db->Step(&row)) && row) {
        const char16_t* name = m_db->ColumnText(1);
        const char16_t* type = m_db->ColumnText(2);
        // The test of n comes first because it guards columns[n]: with four columns expected, a
        // fifth fails here at n = 4. A missing column is caught by the comparison of n at the end.
        ok = n < columns.size() && name && type && platform::EqualNoCase(name, columns[n].name) &&
             platform::EqualNoCase(type, wivSqlType_Name(columns[n].type)) &&
             m_db->ColumnInt(3) == 0 && m_db->ColumnInt(4) == (keyed && n == 0 ? 1 : 0) &&
             m_db->ColumnInt(5) == 0;
        ++n;
    }
    m_db->Finalize();
    return ok && n == columns.size();
}

bool wivStoreDB::RowsAreInTheFile() {
    // A summary that counts more rows than a table holds would have the load make a record for
    // every row it claims before it finds them missing. A table's count walks its smallest
    // b-tree (the index of its keys) without reading a row.
    for (int i = 1; i <= m_kindCount; ++i) {
        const wivKindEntry& e = m_entries[i];
        // A kind with no counted rows cannot claim too many, so its table is not counted.
        if (e.storedRows == 0) continue;
        // Stays -1 when the statement fails, which is below any claimed count, so the file is
        // refused then too.
        int64_t rows = -1;
        bool row = false;
        if (m_db->Prepare(wivSqlFormat("SELECT count(*) FROM %s ;", {e.tableName})) &&
            m_db->Step(&row) && row) {
            // The plain SQLite call counts columns from 0, where ColumnInt counts from 1. It is
            // used here for the 64-bit value.
            rows = sqlite3_column_int64(m_db->RowStatement(), 0);
        }
        m_db->Finalize();
        // Only a shortage is refused. A table may hold more rows than the summary counts, and
        // LoadKind stops at the count.
        if (rows < static_cast<int64_t>(e.storedRows)) {
            SetMessage(wivSqlFormat("%s counts more rows than it holds.", {m_db->GetPath()}));
            return false;
        }
    }
    return true;
}

bool wivStoreDB::LoadRows() {
    // The kinds whose rows hold no texts (the points of tracks and their logger records, the
    // bulk of a large project) may be read by several connections at once.
    std::vector<wivParallelKind> parallel;
    uint64_t parallelRows = 0;
    for (int i = 1; i <= m_kindCount; ++i) {
        wivKindEntry& e = m_entries[i];
        if (!e.pool) return false;
        // A new file or none has no rows to read, so the pools just start empty.
        if (!m_db || m_isNew) {
            if (!e.pool->Reset(0)) return false;
            continue;
        }
        // Put off until the total is known, because the number of threads depends on the rows of
        // all these kinds together.
        if (wivRow_IsParallelLayout(*e.columns)) {
            parallel.push_back({e.tableName, e.columns, e.pool.get(), e.storedRows});
            parallelRows += e.storedRows;
            continue;
        }
        if (!LoadKind(e)) return false;
    }
    const int threads = wivParallelRows_Threads(parallelRows);
    m_loadThreads = 1;
    if (threads > 1 && ReadsOneSnapshot() && LoadInParallel(parallel, threads)) {
        m_loadThreads = threads;
        return true;
    }
    // Reached when one thread is enough, when the snapshot test fails or when the parallel read
    // fails. LoadKind resets each pool, so records left by a failed parallel read are dropped
    // first.
    for (const wivParallelKind& k : parallel) {
        if (!LoadKind(m_entries[EntryIndex(k.pool->GetKind())])) return false;
    }
    return true;
}

bool wivStoreDB::LoadKind(wivKindEntry& e) {
    if (!e.pool->Reset(e.storedRows)) return false;
    if (!m_db->Prepare(wivSqlFormat("SELECT * FROM %s ;", {e.tableName}))) return false;
    bool ok = true;
    // A table with the ids 1, 2, 4 and a count of 3 fails at k = 3.
    for (uint32_t k = 1; k <= e.storedRows && ok; ++k) {
        bool row = false;
        // A missing row, or a row whose id breaks the sequence 1, 2, 3 ..., fails the open:
        // ids must name their rows.
        ok = m_db->Step(&row) && row && static_cast<uint32_t>(m_db->ColumnInt(1)) == k;
        if (!ok) break;
        // A row with fZero set still gets its record, marked as deleted, so that the ids after it
        // keep their places.
        wivObject_C* obj = e.pool->AddLoaded(k, m_db->ColumnInt(2) != 0);
        ok = obj != nullptr;
        if (ok) wivRow_ReadColumns(m_db->RowStatement(), *e.columns, obj, m_strings, e.pool.get());
    }
    m_db->Finalize();
    return ok;
}

bool wivStoreDB::ReadsOneSnapshot() {
    // Our transaction holds the file's shared lock and has written nothing (an upgrade would
    // have): no one can commit while it lasts, so other connections read what it reads. A file
    // kept in write-ahead mode gives each reader the snapshot of its own start instead.
    if (sqlite3_txn_state(m_db->GetHandle(), "main") != SQLITE_TXN_READ) return false;
    if (!m_db->Prepare(u"PRAGMA journal_mode;")) return false;
    bool row = false;
    // The text is tested for null before a string_view is built from it, since that would read
    // through the pointer.
    const bool ok = m_db->Step(&row) && row && m_db->ColumnText(1) &&
                    std::u16string_view(m_db->ColumnText(1)) != u"wal";
    m_db->Finalize();
    return ok;
}

bool wivStoreDB::LoadInParallel(const std::vector<wivParallelKind>& kinds, int threads) {
    // The records are made here, in id order, so that each has the place in its pool the
    // one-connection load gives it; the readers only fill them.
    bool ok = true;
    for (const wivParallelKind& k : kinds) {
        if (!k.pool->Reset(k.rows)) return false;
        // Whether a row is deleted is not known before it is read, so the records start as not
        // deleted and the last loop sorts out the deleted ones.
        for (uint32_t id = 1; id <= k.rows && ok; ++id)
            ok = k.pool->AddLoaded(id, false) != nullptr;
    }
    ok = ok && wivParallelRows_Read(m_db->GetPath(), kinds, threads);
    if (!ok) return false;
    // Deleted rows join the free list in id order, as the one-connection load links them.
    for (const wivParallelKind& k : kinds) {
        for (uint32_t id = 1; id <= k.rows; ++id) {
            wivObject_C* obj = k.pool->Find(id);
            if (obj->m_deleted) k.pool->FreeLoaded(obj);
        }
    }
    return true;
}

// --- Writing rows --------------------------------------------------------------------------

void wivStoreDB::BindInt(sqlite3_stmt* stmt, int index, int32_t value) {
    // m_bound is set only while WriteWaiting binds its statement of many rows. A parameter is
    // compared with the same place in the previous batch, not with the row before: row 1 of a
    // batch meets what row 65 back from its end left there.
    if (m_bound) {
        wivBoundParam& held = m_bound[index - 1];
        const uint64_t bits = static_cast<uint32_t>(value);
        if (held.type == wivBoundParam::kInt && held.bits == bits) return;
        const bool bound = sqlite3_bind_int(stmt, index, value) == SQLITE_OK;
        // After a failed bind the content is marked as unknown, so the next value is bound even if
        // it is the same number.
        held = {bound ? wivBoundParam::kInt : wivBoundParam::kUnknown, bits};
        return;
    }
    sqlite3_bind_int(stmt, index, value);
}

void wivStoreDB::BindDouble(sqlite3_stmt* stmt, int index, double value) {
    if (m_bound) {
        wivBoundParam& held = m_bound[index - 1];
        uint64_t bits;
        // Comparing the bits keeps 0.0 and -0.0 apart and lets an identical NaN count as
        // unchanged. The type is compared too, because the integer 0 and 0.0 have the same bits.
        std::memcpy(&bits, &value, sizeof bits);
        if (held.type == wivBoundParam::kDouble && held.bits == bits) return;
        const bool bound = sqlite3_bind_double(stmt, index, value) == SQLITE_OK;
        held = {bound ? wivBoundParam::kDouble : wivBoundParam::kUnknown, bits};
        return;
    }
    sqlite3_bind_double(stmt, index, value);
}

// Column i of the layout goes to parameter first + i, so the SQL built from the layout must list
// its columns in the same order.
void wivStoreDB::BindRow(const wivKindEntry& entry, const wivObject_C* obj, int first) {
    // Bound straight on the statement: a track's points bind a dozen columns each.
    sqlite3_stmt* stmt = m_db->BindingStatement();
    if (!stmt) return;
    const wivLayout& layout = *entry.columns;
    for (int i = 0; i < layout.count; ++i) {
        const wivColumn& c = layout.columns[i];
        const int p = first + i;
        switch (c.fieldType) {
            // Bound as the signed number with the same bits: 4000000000 is stored as -294967296.
            case wivFieldType::kU32:
                BindInt(stmt, p, static_cast<int32_t>(Field<uint32_t>(obj, c.offset)));
                break;
            case wivFieldType::kI32:
                BindInt(stmt, p, Field<int32_t>(obj, c.offset));
                break;
            case wivFieldType::kU8:
                BindInt(stmt, p, Field<uint8_t>(obj, c.offset));
                break;
            case wivFieldType::kU16:
                BindInt(stmt, p, Field<uint16_t>(obj, c.offset));
                break;
            case wivFieldType::kDouble:
                BindDouble(stmt, p, Field<double>(obj, c.offset));
                break;
            // An int32_t in the record but bound as a double, so 12 goes to SQLite as 12.0.
            case wivFieldType::kMapPos:
                BindDouble(stmt, p, Field<int32_t>(obj, c.offset));
                break;
            // The record's text must stay in place until StepOnce has run the statement, for a
            // whole batch as for a single row.
            case wivFieldType::kText:
                // A text is bound each time: the statement does not copy it.
                if (m_bound) m_bound[p - 1].type = wivBoundParam::kUnknown;
                m_db->BindText(p, Field<const char16_t*>(obj, c.offset));  // null as NULL
                break;
            case wivFieldType::kFlag:
                BindInt(stmt, p, obj->m_flag);
                break;
            // Not a field of the record: the offset is used here as the slot number of a value
            // that the pool keeps by the record's id.
            case wivFieldType::kSide:
                BindDouble(stmt, p,
                           entry.pool->SideValue(obj->m_ownId, static_cast<int>(c.offset)));
                break;
        }
    }
}

// The statement is finished before Checked asks the connection whether its transaction is still
// open.
bool wivStoreDB::StepOnce() {
    bool row = false;
    const bool ok = m_db->Step(&row);
    m_db->Finalize();
    return Checked(ok);
}

bool wivStoreDB::UpdateRow(wivObject_C* obj) {
    const wivKindEntry* e = obj ? GetEntry(obj->m_kind) : nullptr;
    if (!e) return false;
    // Before the row changes: it still holds what the record was before the edit.
    if (m_journal) m_journal->NoteWrite(obj);
    // The rows that wait go first; the update does not depend on them (a record whose row
    // still waits gets it with the fields it has then).
    WriteAllWaiting();
    if (!Writable()) return false;
    EnsureTransaction();
    if (!m_db->PrepareKept(e->updateStmt)) return false;
    m_db->BindInt(1, obj->m_deleted);
    BindRow(*e, obj, 2);
    // With 10 layout columns, parameter 1 is the deleted flag, 2 to 11 are the columns and 12 is
    // the id. An UPDATE that matches no row also succeeds, so true does not prove that a row was
    // there.
    m_db->BindInt(e->columns->count + 2, static_cast<int32_t>(obj->m_ownId));
    return StepOnce();
}

bool wivStoreDB::InsertRow(wivObject_C* obj) {
    const int i = obj ? EntryIndex(obj->m_kind) : 0;
    // A file opened with 40 counted rows takes new rows from id 41 on; in a new file storedRows is
    // 0 and ids start at 1.
    if (i == 0 || !Writable() || obj->m_ownId <= m_entries[i].storedRows) return false;
    wivKindEntry& e = m_entries[i];
    if (m_rowHolds > 0) {
        // Only the pointer is queued. The fields are read when the row is written, so the record
        // must live until then, and edits made meanwhile go into the row.
        e.waiting.push_back(obj);
        // A failed write leaves the row waiting with the others (m_rowsFailed).
        if (e.waiting.size() >= static_cast<size_t>(kRowsAtOnce)) WriteWaiting(e);
        return true;
    }
    EnsureTransaction();
    if (!m_db->PrepareKept(e.insertStmt)) return false;
    BindNewRow(e, obj, 1);
    return StepOnce();
}

// Takes up count + 2 parameters from first on: the id, the deleted flag, then the layout's
// columns. WriteWaiting spaces the rows of a batch by the same number.
void wivStoreDB::BindNewRow(const wivKindEntry& entry, const wivObject_C* obj, int first) {
    sqlite3_stmt* stmt = m_db->BindingStatement();
    if (!stmt) return;
    BindInt(stmt, first, static_cast<int32_t>(obj->m_ownId));
    BindInt(stmt, first + 1, obj->m_deleted);
    BindRow(entry, obj, first + 2);
}

bool wivStoreDB::WriteWaiting(wivKindEntry& e) {
    if (e.waiting.empty()) return true;
    if (!Writable()) {
        m_rowsFailed = true;
        return false;
    }
    EnsureTransaction();
    const size_t count = e.waiting.size();
    const size_t perStatement = static_cast<size_t>(kRowsAtOnce);
    size_t written = 0;
    bool ok = true;
    const int perRow = e.columns->count + 2;
    // Full batches go first and the rest one by one: of 150 waiting rows, two statements write 128
    // and single inserts take the other 22.
    while (ok && count - written >= perStatement) {
        // Built the first time a kind fills a batch. The list of held values starts as unknown, so
        // the first run binds every parameter.
        if (e.insertManyStmt < 0) {
            e.insertManyStmt =
                m_db->Keep(wivLayout_InsertSql(*e.columns, e.tableName, kRowsAtOnce));
            e.manyBound.assign(static_cast<size_t>(perRow) * perStatement, wivBoundParam{});
        }
        ok = m_db->PrepareKept(e.insertManyStmt);
        // Must be null again before any other statement is bound, because the remembered values
        // belong to the parameters of this one alone.
        m_bound = e.manyBound.data();
        // With 12 parameters a row, row 0 starts at parameter 1, row 1 at 13 and row 2 at 25.
        for (size_t r = 0; ok && r < perStatement; ++r)
            BindNewRow(e, e.waiting[written + r], static_cast<int>(r) * perRow + 1);
        m_bound = nullptr;
        ok = ok && StepOnce();
        if (ok) written += perStatement;
    }
    for (; ok && written < count; ++written) {
        ok = m_db->PrepareKept(e.insertStmt);
        if (ok) BindNewRow(e, e.waiting[written], 1);
        ok = ok && StepOnce();
    }
    // A statement that failed wrote none of its rows: those wait on, their records live in
    // memory, and the next use of the database tries again. A commit cannot happen before they
    // are written (EndTransaction), so the file never holds the store without them.
    e.waiting.erase(e.waiting.begin(), e.waiting.begin() + static_cast<long>(written));
    if (!ok) m_rowsFailed = true;
    return ok;
}

bool wivStoreDB::WriteAllWaiting() {
    bool ok = true;
    for (wivKindEntry& e : m_entries) {
        // WriteWaiting stands before ok so that it runs even after another kind has failed.
        if (!e.waiting.empty()) ok = WriteWaiting(e) && ok;
    }
    // Set from the whole round, so a later round that writes everything clears an earlier failure.
    m_rowsFailed = !ok;
    return ok;
}

bool wivStoreDB::ReleaseNewRows() {
    // With two holds, the first release goes from 2 to 1 and writes nothing, and the second
    // reaches 0 and writes. A release without a hold changes nothing and returns true.
    if (m_rowHolds == 0 || --m_rowHolds > 0) return true;
    return WriteAllWaiting();
}

bool wivStoreDB::DeleteRow(int kind, uint32_t id) {
    const int i = EntryIndex(kind);
    if (i == 0) return false;
    wivKindEntry* e = &m_entries[i];
    // A row that still waits is not written at all.
    std::vector<wivObject_C*>& waiting = e->waiting;
    // Must happen before WriteAllWaiting, which would otherwise insert the row. The DELETE below
    // then finds nothing for such an id, which SQLite does not treat as an error.
    waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                                 [id](const wivObject_C* obj) { return obj->m_ownId == id; }),
                  waiting.end());
    WriteAllWaiting();
    if (!Writable()) return false;
    EnsureTransaction();
    if (!m_db->PrepareKept(e->deleteStmt)) return false;
    m_db->BindInt(1, static_cast<int32_t>(id));
    return StepOnce();
}

// Reads on the store's own connection, so it sees changes of the open transaction that are not
// committed yet.
bool wivStoreDB::ReadStoredRow(const wivObject_C* obj, wivObject_C* into, double* sides,
                               bool* deleted) {
    const wivKindEntry* e = obj ? GetEntry(obj->m_kind) : nullptr;
    // A row that waits and cannot be written yet is not found.
    if (e) WriteAllWaiting();
    if (!e || !Writable() || !m_db->PrepareKept(e->selectStmt)) return false;
    m_db->BindInt(1, static_cast<int32_t>(obj->m_ownId));
    bool row = false;
    const bool ok = m_db->Step(&row) && row;
    if (ok) {
        if (deleted) *deleted = m_db->ColumnInt(2) != 0;
        // No pool is passed, unlike in LoadKind: the side values go to the caller's array and
        // those of the live record stay as they are.
        wivRow_ReadColumns(m_db->RowStatement(), *e->columns, into, m_strings, nullptr, sides);
    }
    m_db->Finalize();
    return ok;
}

// Begins no transaction itself, because its callers differ: WriteSummaryRow wants one open, while
// Commit runs it after the transaction has ended.
bool wivStoreDB::RunSummaryUpdate(int entry) {
    const wivKindEntry& e = m_entries[entry];
    if (!m_db->PrepareKept(m_summaryUpdate)) return false;
    m_db->BindInt(1, e.pool ? static_cast<int32_t>(e.pool->Count(false)) : 0);
    m_db->BindInt(2, e.pool ? static_cast<int32_t>(e.pool->GetFreeCount()) : 0);
    m_db->BindInt(3, e.kind);
    return StepOnce();
}

bool wivStoreDB::WriteSummaryRow(int kind) {
    const int i = EntryIndex(kind);
    if (i == 0 || !Writable()) return false;
    if (m_summaryHolds > 0) {
        // True then means only that the row is noted; a failure to write it shows up in
        // ReleaseSummaryRows.
        m_entries[i].summaryDue = true;
        return true;
    }
    EnsureTransaction();
    if (RunSummaryUpdate(i)) return true;
    SetMessage(
        wivSqlFormat("update row data(%s) to summary table failed.", {m_entries[i].tableName}));
    return false;
}

bool wivStoreDB::ReleaseSummaryRows() {
    // Must reach 0 before the loop, since WriteSummaryRow would otherwise only note the kinds
    // again.
    if (m_summaryHolds == 0 || --m_summaryHolds > 0) return true;
    bool ok = true;
    for (wivKindEntry& e : m_entries) {
        if (!e.summaryDue) continue;
        // Cleared whether or not the write succeeds; Commit writes the summary rows again without
        // looking at this flag.
        e.summaryDue = false;
        ok = WriteSummaryRow(e.kind) && ok;
    }
    return ok;
}
