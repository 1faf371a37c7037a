// Helpers of the store tests: the sqlite3 command-line tool as an outside judge of the files
// we write, raw SQL for making fixtures, and a log of the statements a connection runs.
#pragma once

#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "store/objects/record_links.h"
#include "store/objects/store_lists.h"
#include "store/projects/project_doc_listener.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"

extern char** environ;

namespace storetest {

// Runs `sqlite3 <path> <sql>` (no shell) and returns what it printed on standard output.
inline std::string Sqlite3Tool(const std::string& path, const std::string& sql) {
    int fds[2];
    if (pipe(fds) != 0) return "<pipe failed>";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> args = {"sqlite3", path, sql};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "sqlite3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    while (rc == 0 && (n = read(fds[0], buf, sizeof(buf))) > 0)
        out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    if (rc != 0) return "<sqlite3 not started>";
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
}

// Runs statements on a file through the C library, for fixtures; true when all succeeded.
inline bool RawExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

inline std::u16string U16(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

inline std::string Narrow(const char16_t* s) {
    std::string out;
    for (; s && *s; ++s) out += static_cast<char>(*s);
    return out;
}

// A document that always has changes to save and shows no messages, for tests that run the
// project manager without the application.
struct ModifiedDocument : prjDocListener_A {
    bool IsModified() const override { return true; }
    void SetModifiedFlag(bool) override {}
    void ShowMessage(const char16_t*) override {}
};

// Collects the text of every statement the connection starts.
class StatementLog {
  public:
    explicit StatementLog(sqlite3* db) : m_db(db) {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &StatementLog::Trace, this);
    }
    ~StatementLog() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(m_lines);
        return out;
    }

  private:
    static int Trace(unsigned, void* self, void*, void* sql) {
        static_cast<StatementLog*>(self)->m_lines.emplace_back(static_cast<const char*>(sql));
        return 0;
    }
    sqlite3* m_db;
    std::vector<std::string> m_lines;
};

// A new object through the store's creation road: a record, its fields, one write.
template <class R, class Fill>
R* Create(wivStore& store, int kind, Fill fill) {
    bool reused = false;
    auto* obj = static_cast<R*>(store.NewRecord(kind, &reused));
    if (!obj) return nullptr;
    fill(obj);
    return static_cast<R*>(store.WriteNewObject(obj, reused));
}

inline wivPOI_C* NewPOI(wivStore& store, const char16_t* name, uint32_t mapId = 0, double lon = 0,
                        double lat = 0) {
    return Create<wivPOI_C>(store, kKindPOI, [&](wivPOI_C* p) {
        wivObj_SetText(p, &wivPOI_C::fName, name, false);
        p->fMapID = mapId;
        p->fRealLong = lon;
        p->fRealLati = lat;
        p->fAltitude = -5000.0;
    });
}

// How many objects of a kind the store holds that are not marked deleted.
inline int LiveObjects(wivStore* store, int kind) {
    wivObjList list;
    wivStore_ListAll(store, list, kind);
    int live = 0;
    for (wivObject_C* obj : wivObjList_Records(list)) live += obj->m_deleted ? 0 : 1;
    return live;
}

}  // namespace storetest
