// quvoSqlite_C: one SQLite connection with UTF-16 text and one current statement at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// Whether the path names a regular file that SQLite reads as a sound database with tables (its
// quick check passed, its schema plain). The file is opened read-only and left as it was.
bool quvoSqlite_IsSoundDatabase(const char16_t* path);
// Whether the schema of the open database holds nothing but ordinary tables and their indexes,
// as SQLite built it from the schema rows (whatever their text or type column says), with no
// schema row left over. A view, a trigger or a virtual table is code of the file's own that
// reading or writing a table would run (a view over an endless recursive query never ends): a
// file that has one was not written by us, and is read no further. The connection is left
// without virtual-table modules and with views disabled, so that nothing of the file runs
// while it is looked at, nor afterwards.
bool quvoSqlite_HasPlainSchema(sqlite3* db);
// How long a statement of a connection opened from now on waits for another connection's lock
// before it fails (5 s unless set); returns the time it replaces. A test that holds a lock on
// purpose waits out a short one.
int quvoSqlite_SetBusyTimeout(int milliseconds);

class quvoSqlite_C {
  public:
    enum State : uint8_t { kClosed = 0, kOpen = 1, kOpenFailed = 2 };
    enum StmtState : uint8_t { kNone = 0, kPrepared = 1, kStepped = 2, kFinalized = 3 };

    quvoSqlite_C() = default;
    ~quvoSqlite_C() { Close(); }
    quvoSqlite_C(const quvoSqlite_C&) = delete;
    quvoSqlite_C& operator=(const quvoSqlite_C&) = delete;

    // isNew is set when the path names no existing file. The path is the caller's and must
    // outlive the connection. Writes are not synchronous until SetSynchronous(true).
    bool Open(const char16_t* path, bool* isNew);
    // Fails, and the connection stays open, when SQLite refuses to close.
    bool Close();

    // Refused while a statement is prepared but not stepped.
    bool Prepare(const char16_t* sql);
    bool Prepare(const std::u16string& sql) { return Prepare(sql.c_str()); }
    // A statement kept compiled for the life of the connection: the per-row statements of a
    // store run millions of times in a log import. Returns its handle for PrepareKept.
    int Keep(const std::u16string& sql);
    // Like Prepare, with the kept statement of the handle (compiled on first use); Finalize
    // puts it back for the next use.
    bool PrepareKept(int handle);
    // row tells whether a row came; false on an error (the statement is then done).
    bool Step(bool* row);
    bool Finalize();

    // Only while prepared. Texts are not copied: they must stay valid until Finalize. A null
    // text binds NULL. A kept statement keeps its parameters from one use to the next: its user
    // binds every one whose value it does not already hold, and every text each time.
    bool BindInt(int index, int32_t value);
    bool BindDouble(int index, double value);
    bool BindText(int index, const char16_t* text);

    // Only after a step; indexes count from 1. A text is valid until the next step.
    // The statement whose row was just stepped, else null: for reading a row's many columns
    // without checking the state each time.
    sqlite3_stmt* RowStatement() const { return m_stmtState == kStepped ? m_stmt : nullptr; }
    // The statement prepared and not yet stepped, for a caller that binds many parameters at
    // once; null otherwise.
    sqlite3_stmt* BindingStatement() const {
        return m_stmtState == kPrepared ? m_stmt : nullptr;
    }
    int32_t ColumnInt(int index);
    double ColumnDouble(int index);
    const char16_t* ColumnText(int index);

    // Prepare, step once, finalize.
    bool Execute(const char16_t* sql);
    bool SetSynchronous(bool full);
    // BEGIN (true) or COMMIT (false).
    bool Transaction(bool begin);
    // Undoes everything since the BEGIN.
    bool Rollback();
    // Whether SQLite holds a transaction open. After a failed statement this tells whether the
    // transaction survived it: a full disk, an I/O error or a trigger's ROLLBACK end it.
    bool InTransaction() const;

    // Gives back the memory of the pages SQLite keeps cached: after a load that read every row
    // they would only be read again on the next load.
    void ReleaseCache();

    State GetState() const { return m_state; }
    StmtState GetStmtState() const { return m_stmtState; }
    sqlite3* GetHandle() const { return m_db; }
    const char16_t* GetPath() const { return m_path; }

  private:
    // Finalizes the current statement, or puts a reused one back for its next use.
    void DropCurrent();
    bool IsOpen() const { return m_state == kOpen; }

    State m_state = kClosed;
    StmtState m_stmtState = kNone;
    const char16_t* m_path = nullptr;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_stmtReused = false;
    struct Kept {
        std::u16string sql;
        sqlite3_stmt* stmt;
    };
    std::vector<Kept> m_kept;
};
