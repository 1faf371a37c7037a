/*
 * Works out the folder that holds a workspace's projects and, when needed, fills it.
 * SportResolveWorkspace checks the two paths, then takes one of three ways: accept a folder that
 * already has the sport project, make an empty one, or hand the workspace's entries to
 * MoveFirstLayout. That function copies the entries into the staging folder first and then moves
 * them over one by one. The sport project goes last because its presence is what the next call
 * tests.
 */
#include "sport/log/sport_workspace.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/folders.h"
#include "platform/utf16.h"
#include "sport/log/sport_db.h"
#include "store/projects/staged_file_ops.h"

namespace fs = std::filesystem;

const char16_t kSportProjectName[] = u"_SportProjIndex_";

namespace {

constexpr char16_t kDBFolderName[] = u"db.v2";
// Where the copy is put together; it belongs to the move and goes when the move ends.
constexpr char16_t kStagingName[] = u"db.v2.moving";

// Paths reach the file system as UTF-8; ListEntries turns names back to UTF-16, so they can be
// joined and compared with the names above.
fs::path PathOf(const std::u16string& text) {
    return fs::path(platform::ToUtf8(text));
}

// "/" and "db.v2" give "/db.v2", "/data" and "db.v2" give "/data/db.v2"; an empty folder gives the
// bare name, not a path from the root.
std::u16string Join(const std::u16string& folder, const std::u16string& name) {
    return folder.empty() || folder.back() == u'/' ? folder + name : folder + u"/" + name;
}

// The names of the folder's entries; false when it cannot be read.
bool ListEntries(const std::u16string& folder, std::vector<std::u16string>& names) {
    // With an error code the iterator reports failure instead of throwing. A failed step ends the
    // loop, so names may then hold a part of the list.
    std::error_code error;
    for (fs::directory_iterator it(PathOf(folder), error), end; !error && it != end;
         it.increment(error))
        names.push_back(platform::FromUtf8(it->path().filename().string()));
    return !error;
}

int32_t MoveFailed(const std::u16string& staging, const std::u16string& workspace,
                   std::u16string& message) {
    StagedDelete(staging);
    message = u"The projects of the workspace \"" + workspace +
              u"\" could not be copied into its folder \"db.v2\". Nothing was changed; the "
              u"sport log is not open. Free some disk space or fix the folder's permissions "
              u"and start again.";
    return kSportOpenCopyFailed;
}

// Copies every entry of the workspace but "db.v2" into "db.v2" through the staging folder;
// entries "db.v2" already has are kept as they are, the sport project is moved last.
int32_t MoveFirstLayout(const std::u16string& workspace, const std::u16string& dbFolder,
                        const std::vector<std::u16string>& entries, std::u16string& message) {
    const std::u16string staging = Join(workspace, kStagingName);
    // A staging folder left by an interrupted start may hold half an entry, so it is removed, not
    // continued.
    if (StagedExists(staging) && !StagedDelete(staging))
        return MoveFailed(staging, workspace, message);
    if (!platform::MakeFolders(platform::ToUtf8(staging)))
        return MoveFailed(staging, workspace, message);
    // All copying comes before the first move, so a full disk shows while "db.v2" is still
    // untouched.
    for (const std::u16string& name : entries) {
        if (!StagedCopy(Join(workspace, name), Join(staging, name)))
            return MoveFailed(staging, workspace, message);
    }
    if (!platform::MakeFolders(platform::ToUtf8(dbFolder)))
        return MoveFailed(staging, workspace, message);
    // Entries A, _SportProjIndex_, B are moved as A, B, _SportProjIndex_. If the run stops after
    // A, the project is still absent and the next start comes here again, where A is skipped as
    // present.
    std::vector<std::u16string> order;
    for (const std::u16string& name : entries)
        if (name != kSportProjectName) order.push_back(name);
    for (const std::u16string& name : entries)
        if (name == kSportProjectName) order.push_back(name);
    for (const std::u16string& name : order) {
        const std::u16string target = Join(dbFolder, name);
        if (StagedExists(target)) continue;
        if (!StagedMove(Join(staging, name), target))
            return MoveFailed(staging, workspace, message);
    }
    StagedDelete(staging);
    return kSportOpenOk;
}

}  // namespace

int32_t SportResolveWorkspace(const std::u16string& workspace, std::u16string& dbFolder,
                              std::u16string& message) {
    message.clear();
    if (workspace.empty()) {
        message = u"The sport log has no workspace folder.";
        return kSportOpenNoFolder;
    }
    // "/data/ws//" becomes "/data/ws"; the size test keeps the root "/" from becoming empty.
    std::u16string folder = workspace;
    while (folder.size() > 1 && folder.back() == u'/') folder.pop_back();
    std::error_code error;
    const fs::file_status status = fs::status(PathOf(folder), error);
    if (fs::exists(status) && !fs::is_directory(status)) {
        message = u"The workspace \"" + folder + u"\" is a file, not a folder.";
        return kSportOpenNoFolder;
    }
    dbFolder = Join(folder, kDBFolderName);
    const fs::file_status dbStatus = fs::status(PathOf(dbFolder), error);
    if (fs::exists(dbStatus) && !fs::is_directory(dbStatus)) {
        message = u"\"" + dbFolder +
                  u"\" is a file, where the workspace keeps its projects. "
                  u"Move it away and start again.";
        return kSportOpenNoFolder;
    }
    if (!fs::exists(status)) {
        if (!platform::MakeFolders(platform::ToUtf8(dbFolder))) {
            message = u"The folder \"" + dbFolder + u"\" could not be made.";
            return kSportOpenNotAFolder;
        }
        return kSportOpenOk;
    }
    // Once the project is there, entries beside "db.v2" are no longer looked at.
    if (StagedExists(Join(dbFolder, kSportProjectName))) return kSportOpenOk;
    std::vector<std::u16string> names;
    if (!ListEntries(folder, names)) {
        message = u"The workspace \"" + folder + u"\" cannot be read.";
        return kSportOpenNotAFolder;
    }
    std::vector<std::u16string> entries;
    // Without this test "db.v2" would be copied into itself, and a workspace holding nothing else
    // would not count as empty.
    for (const std::u16string& name : names)
        if (name != kDBFolderName && name != kStagingName) entries.push_back(name);
    if (entries.empty()) {
        if (!platform::MakeFolders(platform::ToUtf8(dbFolder))) {
            message = u"The folder \"" + dbFolder + u"\" could not be made.";
            return kSportOpenNotAFolder;
        }
        return kSportOpenOk;
    }
    return MoveFirstLayout(folder, dbFolder, entries, message);
}
