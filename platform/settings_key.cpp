/*
 * Sends each key operation to the store of its root: the shared SettingsDatabase for the user
 * root, a freshly loaded installation file for the other. A key holds just its root, normalised
 * path and rights, with no handle into either store. Every operation therefore looks the path up
 * again, and a key deleted after opening shows up as a failed call.
 */
#include "platform/settings_key.h"

#include "platform/installation_settings.h"
#include "platform/settings_database.h"
#include "platform/settings_files.h"

namespace platform {
namespace {

// The installation file is small and read only while a key is opened or read, so it is read
// afresh each time rather than kept.
InstallationSettings LoadInstallation() {
    InstallationSettings settings;
    settings.Load(InstallationSettingsFile());
    return settings;
}

// An empty side adds no backslash: under the root the result is the name alone, and a name made
// only of backslashes gives the key's own path.
std::u16string Join(const std::u16string& path, std::u16string_view name) {
    std::u16string sub = SettingsKey::NormalizePath(name);
    if (path.empty() || sub.empty()) return path + sub;
    return path + u'\\' + sub;
}

}  // namespace

std::u16string SettingsKey::NormalizePath(std::u16string_view path) {
    std::u16string out;
    size_t start = 0;
    // The last part ends at path.size(), which moves start one past it and ends the loop. For
    // "\A\\B\" the empty parts fail end > start, leaving "A\B".
    while (start <= path.size()) {
        size_t end = path.find(u'\\', start);
        if (end == std::u16string_view::npos) end = path.size();
        if (end > start) {
            if (!out.empty()) out.push_back(u'\\');
            out.append(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return out;
}

std::unique_ptr<SettingsKey> SettingsKey::Open(SettingsRoot root, std::u16string_view path,
                                               uint32_t access, bool create) {
    std::u16string normal = NormalizePath(path);
    bool found = false;
    if (root == SettingsRoot::Installation) {
        found = LoadInstallation().KeyExists(normal);
    } else {
        // If the other program makes the key between the two calls, CreateKey still succeeds,
        // since it ignores rows that exist.
        auto& db = SettingsDatabase::Instance();
        // Most opens find the key; only a missing one costs a write transaction.
        found = db.KeyExists(normal) || (create && db.CreateKey(normal));
    }
    if (!found) return nullptr;
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<SettingsKey>(new SettingsKey(root, std::move(normal), access));
}

bool SettingsKey::Exists(SettingsRoot root, std::u16string_view path) {
    std::u16string normal = NormalizePath(path);
    if (root == SettingsRoot::Installation) return LoadInstallation().KeyExists(normal);
    return SettingsDatabase::Instance().KeyExists(normal);
}

bool SettingsKey::DeleteTree(SettingsRoot root, std::u16string_view path) {
    if (root == SettingsRoot::Installation) return false;
    return SettingsDatabase::Instance().DeleteTree(NormalizePath(path));
}

bool SettingsKey::ReadValues(std::vector<SettingsValue>& values) const {
    // Cleared before the rights check, so a refused read leaves no stale values with the caller.
    values.clear();
    if (!(access_ & kKeyQueryValue)) return false;
    if (root_ == SettingsRoot::Installation) return LoadInstallation().ReadValues(path_, values);
    return SettingsDatabase::Instance().ReadValues(path_, values);
}

bool SettingsKey::WriteValue(const SettingsValue& value) const {
    // Rights are tested here rather than in Open, so a key opened without set access fails only
    // when written.
    if (!(access_ & kKeySetValue) || root_ == SettingsRoot::Installation) return false;
    return SettingsDatabase::Instance().WriteValue(path_, value);
}

bool SettingsKey::DeleteValue(std::u16string_view name) const {
    if (!(access_ & kKeySetValue) || root_ == SettingsRoot::Installation) return false;
    return SettingsDatabase::Instance().DeleteValue(path_, name);
}

bool SettingsKey::SubKeyExists(std::u16string_view name) const {
    return Exists(root_, Join(path_, name));
}

}  // namespace platform
