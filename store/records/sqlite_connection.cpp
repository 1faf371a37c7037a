#include "store/records/sqlite_connection.h"

#include <sqlite3.h>

#include <atomic>
#include <string>

#include "base/path_query.h"
#include "base/utf_convert.h"
#include "platform/regular_file.h"

namespace {

// How long a statement waits for another connection's lock (another program reading the file,
// as a backup or a viewer does) before it fails: long enough for a reader to finish, short
// enough that a save held up for good still reports its failure.
constexpr int kBusyTimeoutMs = 5000;
std::atomic<int> g_busyTimeoutMs{kBusyTimeoutMs};

int Units(const char16_t* text) {
    return static_cast<int>(std::char_traits<char16_t>::length(text));
}

}  // namespace

int quvoSqlite_SetBusyTimeout(int milliseconds) {
    return g_busyTimeoutMs.exchange(milliseconds);
}

bool quvoSqlite_IsSoundDatabase(const char16_t* path) {
    if (!path) return false;
    const std::string utf8 = quvoUtf16ToUtf8String(path);
    // Opening a FIFO would wait for a writer.
    if (!platform::IsRegularFile(utf8)) return false;
    sqlite3* db = nullptr;
    bool sound = sqlite3_open_v2(utf8.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                 nullptr) == SQLITE_OK;
    // The schema first: the checks after it then run on a connection where none of the file's
    // own code can run. Its first read is where "file is not a database" shows.
    sound = sound && quvoSqlite_HasPlainSchema(db);
    // An empty file reads as a database without tables: that holds nothing either.
    for (const char* query : {"PRAGMA quick_check(1);",
                              "SELECT count(*) > 0 FROM sqlite_master WHERE type = 'table';"}) {
        sqlite3_stmt* check = nullptr;
        sound = sound && sqlite3_prepare_v2(db, query, -1, &check, nullptr) == SQLITE_OK &&
                sqlite3_step(check) == SQLITE_ROW;
        if (sound) {
            const auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            sound = answer && (std::string(answer) == "ok" || std::string(answer) == "1");
        }
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return sound;
}

bool quvoSqlite_HasPlainSchema(sqlite3* db) {
    if (!db) return false;
    // Looking at a virtual table connects its module (a full-text module then reads tables the
    // file's author wrote), and looking at a view compiles its query, which may name views
    // within views as deep as the author likes. A project's connection uses neither.
    sqlite3_drop_modules(db, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    // What SQLite built from the schema rows, never what their text or type column says: every
    // object of the file must be a plain table or an index of one, and every schema row must be
    // the row of exactly one of them (a trigger is an object of no table list, and its row is
    // then left over). Names are compared as SQLite keeps them.
    static const char kOthers[] =
        "WITH tables AS (SELECT name FROM pragma_table_list "
        "  WHERE schema = 'main' AND type = 'table' AND name <> 'sqlite_schema'), "
        "objects AS (SELECT name FROM tables UNION ALL "
        "  SELECT i.name FROM tables AS t, pragma_index_list(t.name, 'main') AS i) "
        "SELECT (SELECT count(*) FROM pragma_table_list WHERE schema = 'main' AND type <> 'table')"
        " + (SELECT count(*) FROM sqlite_schema WHERE name NOT IN (SELECT name FROM objects))"
        " + (SELECT count(*) FROM objects WHERE name NOT IN (SELECT name FROM sqlite_schema))"
        " + ((SELECT count(*) FROM sqlite_schema) <> (SELECT count(*) FROM objects));";
    sqlite3_stmt* query = nullptr;
    const bool plain = sqlite3_prepare_v2(db, kOthers, -1, &query, nullptr) == SQLITE_OK &&
                       sqlite3_step(query) == SQLITE_ROW && sqlite3_column_int(query, 0) == 0;
    sqlite3_finalize(query);
    return plain;
}

bool quvoSqlite_C::Open(const char16_t* path, bool* isNew) {
    if (m_path && !Close()) return false;
    if (!path) return false;
    m_path = path;
    bool fresh = !quvoPath_C(path, u'/').IsFile();
    if (isNew) *isNew = fresh;
    // The connection is used by the thread that opened the project only, so SQLite need not
    // lock it around every call (a column read each time on a million-row load).
    const std::string utf8 = quvoUtf16ToUtf8String(path);
    if (sqlite3_open_v2(utf8.c_str(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A handle is made even when the open fails; it must still be closed.
        sqlite3_close(m_db);
        m_db = nullptr;
        m_state = kOpenFailed;
        return false;
    }
    m_state = kOpen;
    sqlite3_busy_timeout(m_db, g_busyTimeoutMs.load());
    // Project files keep their texts in UTF-16, as they always have; on a file that already holds
    // a database this changes nothing.
    Execute(u"PRAGMA encoding = 'UTF-16le';");
    Execute(u"PRAGMA synchronous = OFF;");
    Execute(u"PRAGMA count_changes = 0;");
    return true;
}

bool quvoSqlite_C::Close() {
    if (IsOpen()) {
        DropCurrent();
        for (Kept& kept : m_kept) sqlite3_finalize(kept.stmt);
        m_kept.clear();
        m_stmtState = kNone;
        if (sqlite3_close(m_db) == SQLITE_BUSY) return false;
        m_db = nullptr;
    }
    m_path = nullptr;
    m_state = kClosed;
    return true;
}

void quvoSqlite_C::DropCurrent() {
    if (!m_stmt) return;
    if (m_stmtReused) {
        // Its parameters stay: every use of a kept statement binds anew each one whose value
        // it does not already hold (a null text as NULL), so clearing them would only cost
        // time on every row.
        sqlite3_reset(m_stmt);
    } else {
        sqlite3_finalize(m_stmt);
    }
    m_stmt = nullptr;
    m_stmtReused = false;
}

bool quvoSqlite_C::Prepare(const char16_t* sql) {
    if (!IsOpen() || !sql || m_stmtState == kPrepared) return false;
    DropCurrent();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare16_v2(m_db, sql, 2 * Units(sql), &stmt, nullptr) != SQLITE_OK || !stmt) {
        sqlite3_finalize(stmt);
        m_stmtState = kNone;
        return false;
    }
    m_stmt = stmt;
    m_stmtState = kPrepared;
    return true;
}

int quvoSqlite_C::Keep(const std::u16string& sql) {
    m_kept.push_back({sql, nullptr});
    return static_cast<int>(m_kept.size()) - 1;
}

bool quvoSqlite_C::PrepareKept(int handle) {
    if (handle < 0 || handle >= static_cast<int>(m_kept.size())) return false;
    Kept& kept = m_kept[handle];
    if (!kept.stmt) {
        if (!Prepare(kept.sql)) return false;
        kept.stmt = m_stmt;
    } else {
        if (!IsOpen() || m_stmtState == kPrepared) return false;
        DropCurrent();
        m_stmt = kept.stmt;
        m_stmtState = kPrepared;
    }
    m_stmtReused = true;
    return true;
}

bool quvoSqlite_C::Step(bool* row) {
    if (row) *row = false;
    if (!IsOpen() || !m_stmt) return false;
    int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        if (row) *row = true;
        m_stmtState = kStepped;
        return true;
    }
    if (rc == SQLITE_DONE) {
        m_stmtState = kStepped;
        return true;
    }
    DropCurrent();
    m_stmtState = kNone;
    return false;
}

bool quvoSqlite_C::Finalize() {
    if (!IsOpen()) return false;
    m_stmtState = kFinalized;
    if (!m_stmt) return false;
    DropCurrent();
    return true;
}

bool quvoSqlite_C::BindInt(int index, int32_t value) {
    return m_stmtState == kPrepared && sqlite3_bind_int(m_stmt, index, value) == SQLITE_OK;
}

bool quvoSqlite_C::BindDouble(int index, double value) {
    return m_stmtState == kPrepared && sqlite3_bind_double(m_stmt, index, value) == SQLITE_OK;
}

bool quvoSqlite_C::BindText(int index, const char16_t* text) {
    if (m_stmtState != kPrepared) return false;
    if (!text) return sqlite3_bind_null(m_stmt, index) == SQLITE_OK;
    return sqlite3_bind_text16(m_stmt, index, text, 2 * Units(text), SQLITE_STATIC) == SQLITE_OK;
}

int32_t quvoSqlite_C::ColumnInt(int index) {
    return m_stmtState == kStepped && m_stmt ? sqlite3_column_int(m_stmt, index - 1) : 0;
}

double quvoSqlite_C::ColumnDouble(int index) {
    return m_stmtState == kStepped && m_stmt ? sqlite3_column_double(m_stmt, index - 1) : 0.0;
}

const char16_t* quvoSqlite_C::ColumnText(int index) {
    if (m_stmtState != kStepped || !m_stmt) return nullptr;
    return static_cast<const char16_t*>(sqlite3_column_text16(m_stmt, index - 1));
}

bool quvoSqlite_C::Execute(const char16_t* sql) {
    if (!Prepare(sql)) return false;
    bool row = false;
    bool ok = Step(&row);
    Finalize();
    return ok;
}

bool quvoSqlite_C::SetSynchronous(bool full) {
    return Execute(full ? u"PRAGMA synchronous = FULL;" : u"PRAGMA synchronous = OFF;");
}

bool quvoSqlite_C::Transaction(bool begin) {
    return Execute(begin ? u"BEGIN TRANSACTION;" : u"COMMIT TRANSACTION;");
}

bool quvoSqlite_C::Rollback() {
    return Execute(u"ROLLBACK TRANSACTION;");
}

void quvoSqlite_C::ReleaseCache() {
    if (IsOpen()) sqlite3_db_release_memory(m_db);
}

bool quvoSqlite_C::InTransaction() const {
    return IsOpen() && sqlite3_get_autocommit(m_db) == 0;
}
