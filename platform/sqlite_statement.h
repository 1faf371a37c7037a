// One prepared SQLite statement for the time of a scope: every SQLite file of the programs (the
// settings, the projects' stores, the tile sets, the tile cache, the heatmap's library) is read
// and written through it. Parameters are bound from texts (UTF-8 or UTF-16, copied), numbers and
// bytes; columns are read as bytes, or straight from Get() where a row has many of them.
//
// Two kinds of file come from outside, and each is defended where it is opened:
// - A project's store is a file this program wrote: it holds plain tables and their indexes and
//   nothing else. A view, a trigger or a virtual table in it is code of the file's author that
//   reading or writing a table would run, so a store that has one is refused before anything
//   of it is read (quvoSqlite_HasPlainSchema), and the connection has views and virtual-table
//   modules disabled. Refusing costs nothing, since no store of ours ever has one.
// - A tile set (MBTiles) is written by other programs, and many honest ones are views over
//   tables that keep each picture once: refusing views would refuse them. So the set runs
//   untrusted instead (MBTilesSet::Open): defensive mode, no trusted schema, an authorizer that
//   lets views call only functions whose work their values' length bounds, a cap on every
//   value's length, and a budget of steps and time on every query, past which it is stopped.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

class SqliteStatement {
  public:
    // The statement in UTF-8 or UTF-16; not prepared (Prepared() false) when db is null or
    // SQLite refuses it, and then every bind does nothing and every step fails.
    SqliteStatement(sqlite3* db, const char* sql) {
        if (db && sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr) != SQLITE_OK) Drop();
    }
    SqliteStatement(sqlite3* db, std::u16string_view sql) {
        if (db && sqlite3_prepare16_v2(db, sql.data(), static_cast<int>(sql.size() * 2), &m_st,
                                       nullptr) != SQLITE_OK)
            Drop();
    }
    ~SqliteStatement() { sqlite3_finalize(m_st); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement(SqliteStatement&& other) noexcept : m_st(std::exchange(other.m_st, nullptr)) {}
    SqliteStatement& operator=(SqliteStatement&& other) noexcept {
        std::swap(m_st, other.m_st);
        return *this;
    }

    bool Prepared() const { return m_st != nullptr; }
    sqlite3_stmt* Get() const { return m_st; }

    SqliteStatement& Text(int index, const std::string& text) {
        if (m_st) {
            sqlite3_bind_text(m_st, index, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
        }
        return *this;
    }
    SqliteStatement& Text(int index, std::u16string_view text) {
        if (m_st) {
            sqlite3_bind_text16(m_st, index, text.empty() ? u"" : text.data(),
                                static_cast<int>(text.size() * 2), SQLITE_TRANSIENT);
        }
        return *this;
    }
    SqliteStatement& Number(int index, int64_t value) {
        if (m_st) sqlite3_bind_int64(m_st, index, value);
        return *this;
    }
    SqliteStatement& Blob(int index, const std::string& bytes) {
        if (m_st) {
            sqlite3_bind_blob(m_st, index, bytes.empty() ? "" : bytes.data(),
                              static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        }
        return *this;
    }

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return m_st ? sqlite3_step(m_st) : SQLITE_ERROR; }
    bool Row() { return Step() == SQLITE_ROW; }
    // Ran to its end.
    bool Run() { return Step() == SQLITE_DONE; }
    // Ready to run again; its parameters stay bound.
    void Reset() {
        if (m_st) sqlite3_reset(m_st);
    }

    // A column's bytes (a text or a blob) as they are stored, a text in the file's encoding
    // (UTF-16 in a project's store); empty for NULL.
    std::string Column(int index) const {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_st, index));
        return std::string(bytes ? bytes : "",
                           static_cast<size_t>(sqlite3_column_bytes(m_st, index)));
    }

  private:
    void Drop() {
        sqlite3_finalize(m_st);
        m_st = nullptr;
    }

    sqlite3_stmt* m_st = nullptr;
};

}  // namespace platform
