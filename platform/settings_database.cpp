#include "platform/settings_database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/folders.h"
#include "platform/settings_files.h"
#include "platform/sqlite_statement.h"
#include "platform/text_case.h"

namespace platform {
namespace {

// How long an operation waits for the other program's transaction before it gives up.
constexpr int kBusyTimeoutMs = 5000;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings_key("
    "  id INTEGER PRIMARY KEY,"
    "  path TEXT NOT NULL,"            // as first written
    "  folded TEXT NOT NULL UNIQUE);"  // upper-cased: the lookup without case
    "CREATE TABLE IF NOT EXISTS settings_value("
    "  key_id INTEGER NOT NULL,"
    "  name TEXT NOT NULL,"
    "  folded TEXT NOT NULL,"
    "  type INTEGER NOT NULL,"
    "  data,"
    "  UNIQUE(key_id, folded));"
    "INSERT OR IGNORE INTO settings_key(path, folded) VALUES('', '');"
    "PRAGMA user_version = 1;";

// A write transaction that is rolled back unless committed. IMMEDIATE takes the write lock at
// the start (waiting through the busy time-out), so a transaction never has to upgrade a read
// lock while the other program writes.
class WriteTransaction {
  public:
    explicit WriteTransaction(sqlite3* db) : db_(db) {
        begun_ = db && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteTransaction() {
        if (begun_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    bool begun() const { return begun_; }
    bool Commit() {
        if (!begun_) return false;
        begun_ = false;
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }

  private:
    sqlite3* db_;
    bool begun_ = false;
};

// Setting up a new file needs locks the busy handler does not always wait for (changing the
// journal mode), so the first statements are retried while the other program holds the file.
bool ExecWithRetry(sqlite3* db, const char* sql) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (;;) {
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return true;
        if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) ||
            std::chrono::steady_clock::now() > deadline)
            return false;
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool SetUp(sqlite3* db) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Text is held as UTF-16 in memory; storing it so spares the conversions. This only takes
    // effect on a new, empty file.
    if (!ExecWithRetry(db, "PRAGMA encoding = 'UTF-16le'")) return false;
    // With a write-ahead log, one program reads while the other writes.
    if (!ExecWithRetry(db, "PRAGMA journal_mode = WAL")) return false;
    std::string schema = std::string("BEGIN IMMEDIATE;") + kSchema + "COMMIT;";
    return ExecWithRetry(db, schema.c_str());
}

// Makes the file, when missing, readable by the user alone before the database library opens
// it, so it never exists with wider rights; a file that has them (restored or copied by hand)
// loses them. The library gives its -wal and -shm files the rights of the database file.
bool MakePrivateFile(const std::string& path) {
    std::string folder = path.substr(0, path.rfind('/') + 1);
    if (!folder.empty() && !MakeFolders(folder)) return false;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) == 0 && (st.st_mode & 0077) != 0) fchmod(fd, st.st_mode & 0700);
    close(fd);
    return true;
}

std::u16string Folded(std::u16string_view text) {
    return UpperCased(text);
}

// The text of a text value's data: its units up to the terminator.
std::u16string TextOfData(const std::string& data) {
    std::u16string text = DataUnits(data);
    return text.substr(0, text.find(u'\0'));
}

}  // namespace

SettingsDatabase& SettingsDatabase::Instance() {
    static SettingsDatabase instance;
    return instance;
}

SettingsDatabase::~SettingsDatabase() {
    sqlite3_close(db_);
}

sqlite3* SettingsDatabase::Connection() {
    std::string path = UserSettingsFile();
    if (db_ && path == openPath_) return db_;
    sqlite3_close(db_);
    db_ = nullptr;
    openPath_.clear();
    if (!MakePrivateFile(path)) return nullptr;
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK || !SetUp(db)) {
        sqlite3_close(db);
        return nullptr;
    }
    db_ = db;
    openPath_ = path;
    return db_;
}

bool SettingsDatabase::KeyExists(std::u16string_view path) {
    std::lock_guard<std::mutex> lock(mutex_);
    SqliteStatement st(Connection(), "SELECT 1 FROM settings_key WHERE folded = ?1");
    return st.Text(1, Folded(path)).Step() == SQLITE_ROW;
}

bool SettingsDatabase::CreateKey(std::u16string_view path) {
    std::lock_guard<std::mutex> lock(mutex_);
    sqlite3* db = Connection();
    WriteTransaction tx(db);
    if (!tx.begun()) return false;
    // Every parent is a key of its own, as it would be had it been created step by step.
    for (size_t end = 0; end != std::u16string_view::npos;) {
        end = path.find(u'\\', end + 1);
        std::u16string_view part = path.substr(0, end);
        SqliteStatement st(db, "INSERT OR IGNORE INTO settings_key(path, folded) VALUES(?1, ?2)");
        if (!st.Text(1, part).Text(2, Folded(part)).Run()) return false;
    }
    return tx.Commit();
}

bool SettingsDatabase::ReadValues(std::u16string_view path, std::vector<SettingsValue>& values) {
    std::lock_guard<std::mutex> lock(mutex_);
    values.clear();
    // One statement reads the key and its values from one snapshot.
    SqliteStatement st(Connection(),
                       "SELECT v.name, v.type, v.data FROM settings_key k"
                       " LEFT JOIN settings_value v ON v.key_id = k.id"
                       " WHERE k.folded = ?1 ORDER BY v.rowid");
    st.Text(1, Folded(path));
    bool keyFound = false;
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) {
        keyFound = true;
        sqlite3_stmt* s = st.Get();
        if (sqlite3_column_type(s, 0) == SQLITE_NULL) continue;  // a key without values
        SettingsValue value;
        auto name = static_cast<const char16_t*>(sqlite3_column_text16(s, 0));
        value.name.assign(name, static_cast<size_t>(sqlite3_column_bytes16(s, 0)) / 2);
        value.type = static_cast<uint32_t>(sqlite3_column_int64(s, 1));
        if (value.type == kSettingsText) {
            auto text = static_cast<const char16_t*>(sqlite3_column_text16(s, 2));
            size_t units = static_cast<size_t>(sqlite3_column_bytes16(s, 2)) / 2;
            value.data = TextData(std::u16string_view(text, text ? units : 0));
        } else if (value.type == kSettingsNumber) {
            value.data = NumberData(static_cast<uint32_t>(sqlite3_column_int64(s, 2)));
        } else {
            auto bytes = static_cast<const char*>(sqlite3_column_blob(s, 2));
            int size = sqlite3_column_bytes(s, 2);
            if (bytes) value.data.assign(bytes, static_cast<size_t>(size));
        }
        values.push_back(std::move(value));
    }
    return rc == SQLITE_DONE && keyFound;
}

bool SettingsDatabase::WriteValue(std::u16string_view path, const SettingsValue& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    sqlite3* db = Connection();
    // One statement: the value lands in the key only while the key exists. A name that is
    // there already keeps the spelling it was first written with.
    SqliteStatement st(db,
                       "INSERT INTO settings_value(key_id, name, folded, type, data)"
                       " SELECT id, ?2, ?3, ?4, ?5 FROM settings_key WHERE folded = ?1"
                       " ON CONFLICT(key_id, folded) DO UPDATE SET type = excluded.type,"
                       " data = excluded.data");
    st.Text(1, Folded(path)).Text(2, value.name).Text(3, Folded(value.name)).Number(4, value.type);
    if (value.type == kSettingsText) {
        st.Text(5, TextOfData(value.data));
    } else if (value.type == kSettingsNumber) {
        st.Number(5, DataNumber(value.data));
    } else {
        st.Blob(5, value.data);
    }
    return st.Run() && sqlite3_changes(db) > 0;
}

bool SettingsDatabase::DeleteValue(std::u16string_view path, std::u16string_view name) {
    std::lock_guard<std::mutex> lock(mutex_);
    sqlite3* db = Connection();
    SqliteStatement st(db,
                       "DELETE FROM settings_value WHERE folded = ?2"
                       " AND key_id = (SELECT id FROM settings_key WHERE folded = ?1)");
    return st.Text(1, Folded(path)).Text(2, Folded(name)).Run() && sqlite3_changes(db) > 0;
}

bool SettingsDatabase::DeleteTree(std::u16string_view path) {
    if (path.empty()) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    sqlite3* db = Connection();
    WriteTransaction tx(db);
    if (!tx.begun()) return false;
    // The key and every key below it: paths that begin with the key's path and a backslash.
    // substr and length count characters alike, whatever the text encoding.
    std::u16string key = Folded(path);
    std::u16string below = key + u'\\';
    SqliteStatement values(db,
                           "DELETE FROM settings_value WHERE key_id IN (SELECT id FROM settings_key"
                           " WHERE folded = ?1 OR substr(folded, 1, length(?2)) = ?2)");
    if (!values.Text(1, key).Text(2, below).Run()) return false;
    SqliteStatement keys(db,
                         "DELETE FROM settings_key"
                         " WHERE folded = ?1 OR substr(folded, 1, length(?2)) = ?2");
    if (!keys.Text(1, key).Text(2, below).Run()) return false;
    bool existed = sqlite3_changes(db) > 0;
    return tx.Commit() && existed;
}

}  // namespace platform
