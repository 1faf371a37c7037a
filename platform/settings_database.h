// The per-user settings database: one SQLite file that the tracker and the planner open at the
// same time. Every operation is one short transaction, so a writer holds the file's lock only
// for a moment and the other program waits for it (busy time-out) instead of failing; a value
// is written on its own, never by rewriting the whole key, so neither program loses what the
// other wrote. Key paths and value names are compared without case.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings_value.h"

struct sqlite3;

namespace platform {

class SettingsDatabase {
  public:
    // The process-wide database, opened on first use at UserSettingsFile().
    static SettingsDatabase& Instance();

    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    // Paths are normalised key paths (see SettingsKey::NormalizePath); "" is the root, which
    // always exists.
    bool KeyExists(std::u16string_view path);
    // Creates the key and its missing parents.
    bool CreateKey(std::u16string_view path);
    // False when the key does not exist.
    bool ReadValues(std::u16string_view path, std::vector<SettingsValue>& values);
    // Adds or replaces the value; false when the key does not exist (any more).
    bool WriteValue(std::u16string_view path, const SettingsValue& value);
    // False when the value was not there.
    bool DeleteValue(std::u16string_view path, std::u16string_view name);
    // Deletes the key, its sub-keys and all their values at once; false when the key did not
    // exist or is the root.
    bool DeleteTree(std::u16string_view path);

  private:
    SettingsDatabase() = default;
    // The open connection for the current settings file, opened (and the file made, readable
    // by the user alone) when needed; null when the file cannot be used. Needs mutex_.
    sqlite3* Connection();

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::string openPath_;
};

}  // namespace platform
