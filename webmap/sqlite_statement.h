// One prepared statement of a connection for the time of a scope, with its parameters bound
// from texts and numbers and its columns read as bytes: the tile sets' and the tile cache's.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

class SqliteStatement {
  public:
    SqliteStatement(sqlite3* db, const char* sql) {
        m_rc = sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr);
    }
    ~SqliteStatement() { sqlite3_finalize(m_st); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool Prepared() const { return m_rc == SQLITE_OK; }
    sqlite3_stmt* Get() const { return m_st; }
    void Text(int index, const std::string& text) {
        sqlite3_bind_text(m_st, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    void Number(int index, int64_t value) { sqlite3_bind_int64(m_st, index, value); }
    int Step() { return m_st ? sqlite3_step(m_st) : SQLITE_ERROR; }
    bool Row() { return Step() == SQLITE_ROW; }
    // A column's bytes (a text or a blob) as they are stored; empty for NULL.
    std::string Column(int index) const {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_st, index));
        return std::string(bytes ? bytes : "",
                           static_cast<size_t>(sqlite3_column_bytes(m_st, index)));
    }

  private:
    sqlite3_stmt* m_st = nullptr;
    int m_rc = SQLITE_ERROR;
};
