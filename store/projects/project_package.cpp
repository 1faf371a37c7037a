#include "store/projects/project_package.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "base/file_info_array.h"
#include "base/file_wrappers.h"
#include "base/shell_file_ops.h"
#include "base/wide_string.h"
#include "platform/regular_file.h"
#include "platform/temp_folder.h"
#include "platform/text_case.h"
#include "platform/utf16.h"
#include "platform/zip_archive.h"
#include "store/projects/image_grid_list.h"
#include "store/projects/prj_message.h"
#include "store/projects/project_doc.h"
#include "store/projects/project_folders.h"
#include "store/projects/project_manager.h"
#include "store/projects/project_paths.h"
#include "store/projects/project_resources.h"
#include "store/projects/project_result.h"
#include "store/projects/project_save_journal.h"
#include "store/projects/staged_file_ops.h"
#include "store/projects/tar_archive.h"
#include "store/records/sqlite_connection.h"

namespace {

constexpr int kLastImportNumber = 1001;

std::u16string Formatted(const char16_t* format, const std::u16string& text, int n = 0) {
    quvoWStr_C out;
    out.Format(format, text.c_str(), n);
    return out.GetBuffer();
}

void ExtractOwnArchive(const std::u16string& package, const TarHeader& header,
                       const std::u16string& folder) {
    const uint32_t count = TarEntryCount(header);
    for (uint32_t n = 1; n <= count; ++n) {
        TarEntry entry;
        std::u16string destination;
        if (TarReadEntry(package.c_str(), &entry, n) != 0) continue;
        if (TarEntryDestination(folder.c_str(), TarEntryName(entry), &destination))
            TarExtractEntry(package.c_str(), n, destination.c_str());
    }
}

void ExtractZip(platform::ZipReader& zip, const std::u16string& folder) {
    zip.SetBaseFolder(folder);
    for (int i = 0; i < zip.GetItemCount(); ++i) zip.UnzipItem(i, zip.GetItem(i)->name);
}

uint64_t FileSize(const std::u16string& path) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(platform::ToUtf8(path), ec);
    return ec ? 0 : size;
}

// What an own archive's entries write: each as much of its data as the file holds. Entries may
// share their data, so the sum can be far above the archive's size.
uint64_t OwnArchiveUnpackedSize(const std::u16string& package, const TarHeader& header) {
    const uint64_t size = FileSize(package);
    uint64_t total = 0;
    for (uint32_t n = 1; n <= TarEntryCount(header); ++n) {
        TarEntry entry;
        if (TarReadEntry(package.c_str(), &entry, n) != 0 || entry.isFolder) continue;
        if (entry.dataOffset < size)
            total += std::min<uint64_t>(entry.dataSize, size - entry.dataOffset);
    }
    return total;
}

// What a ZIP's items write: each as much as the directory says, since the unpacker stops there.
uint64_t ZipUnpackedSize(const platform::ZipReader& zip) {
    uint64_t total = 0;
    for (int i = 0; i < zip.GetItemCount(); ++i) {
        const uint64_t size = zip.GetItem(i)->size;
        total = size > UINT64_MAX - total ? UINT64_MAX : total + size;
    }
    return total;
}

// What lies below a folder, by path relative to it; false when it could not all be listed.
bool ListTree(const std::filesystem::path& root,
              std::map<std::string, std::filesystem::file_type>& tree) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::recursive_directory_iterator it(root, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        const fs::file_type type = it->symlink_status(ec).type();
        if (ec) return false;
        tree[it->path().lexically_relative(root).generic_string()] = type;
    }
    return !ec;
}

bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::ifstream one(a, std::ios::binary);
    std::ifstream two(b, std::ios::binary);
    if (!one || !two) return false;
    std::vector<char> left(1 << 16);
    std::vector<char> right(left.size());
    for (;;) {
        one.read(left.data(), static_cast<std::streamsize>(left.size()));
        two.read(right.data(), static_cast<std::streamsize>(right.size()));
        if (one.gcount() != two.gcount() ||
            !std::equal(left.begin(), left.begin() + one.gcount(), right.begin()))
            return false;
        if (!one || !two) return one.eof() && two.eof();
    }
}

// Whether two folders hold the same folders and files with the same bytes, and nothing else.
bool SameTree(const std::u16string& a, const std::u16string& b) {
    namespace fs = std::filesystem;
    const fs::path rootA = platform::ToUtf8(a);
    const fs::path rootB = platform::ToUtf8(b);
    std::map<std::string, fs::file_type> treeA;
    std::map<std::string, fs::file_type> treeB;
    if (!ListTree(rootA, treeA) || !ListTree(rootB, treeB) || treeA != treeB) return false;
    for (const auto& [relative, type] : treeA) {
        if (type == fs::file_type::directory) continue;
        if (type != fs::file_type::regular || !SameBytes(rootA / relative, rootB / relative))
            return false;
    }
    return true;
}

// Whether the unpacked project opens: its database a sound one, and the project opened from a
// private copy of its files (opening may write to the database, which stays as the package had
// it until the project is opened for good).
bool OpensAsProject(const std::u16string& folder) {
    const std::u16string database = JoinPath(folder, CProjectMgr::kDatabaseFile, false);
    if (!quvoSqlite_IsSoundDatabase(database.c_str())) return false;
    const std::u16string trial = platform::MakeUniqueTempFolder();
    if (trial.empty()) return false;
    namespace fs = std::filesystem;
    bool copied = true;
    for (const char16_t* file : CProjectMgr::kProjectFiles) {
        const fs::path source = platform::ToUtf8(JoinPath(folder, file, false));
        std::error_code ec;
        if (!fs::is_regular_file(source, ec)) continue;
        copied = fs::copy_file(source, fs::path(platform::ToUtf8(trial)) / source.filename(), ec) &&
                 copied;
    }
    bool opens = false;
    if (copied) {
        wivProjectDoc_C doc;
        opens = doc.Open(MakeFolderPath(trial, true).c_str()) != nullptr;
        doc.Close();
    }
    std::error_code ec;
    fs::remove_all(platform::ToUtf8(trial), ec);
    return opens;
}

// The workspace project's own spelling of the name, letters compared without case.
std::u16string StoredName(const ProjectList& projects, int32_t count, const std::u16string& name) {
    for (int32_t i = 0; i < count; ++i)
        if (platform::EqualNoCase(projects.entries[i].name, name)) return projects.entries[i].name;
    return u"";
}

uint64_t FreeBytes(const std::u16string& folder) {
    std::error_code ec;
    const std::filesystem::space_info space = std::filesystem::space(platform::ToUtf8(folder), ec);
    return ec ? 0 : space.available;
}

}  // namespace

bool PackageFits(uint64_t unpacked, uint64_t packageSize, uint64_t freeBytes) {
    const uint64_t room = freeBytes > kPackageFreeMargin ? freeBytes - kPackageFreeMargin : 0;
    const uint64_t multiple = packageSize > UINT64_MAX / kPackageUnpackRatio
                                  ? UINT64_MAX
                                  : packageSize * kPackageUnpackRatio;
    return unpacked <= room && unpacked <= multiple;
}

std::u16string ImportProjectPackage(CProjectMgr& manager, const std::u16string& package,
                                    int32_t& result, bool ask, const std::u16string* name) {
    result = 0;
    std::u16string base = name ? *name : u"";
    if (!name) {
        std::u16string ext;
        SplitFileName(package, &base, &ext);
    }
    // The name becomes a folder of the workspace, so without one it leads nowhere.
    if (!manager.IsProjectName(base)) {
        result = kPrjErrFolderCreate;
        return u"";
    }
    // Only a regular file is read: a FIFO would keep the open waiting for a writer, and a
    // device would feed it without end.
    TarHeader header{};
    header.tag = kTarFormatTag;
    const bool regular = platform::IsRegularFile(platform::ToUtf8(package));
    const bool opened = regular && TarReadHeader(package.c_str(), &header) == 0;
    const bool ownArchive = header.tag == kTarFormatTag;
    platform::ZipReader zip;
    const bool isZip = opened && !ownArchive && zip.Open(package);
    // A file that is no package at all (missing, or in neither form) gives no project.
    if (!(opened && (ownArchive || isZip))) {
        result = kPrjErrOpen;
        return u"";
    }
    // Measured before anything is unpacked: a package refused leaves the workspace as it was.
    const uint64_t unpacked =
        ownArchive ? OwnArchiveUnpackedSize(package, header) : ZipUnpackedSize(zip);
    if (!PackageFits(unpacked, FileSize(package), FreeBytes(manager.GetWorkspacePath()))) {
        result = kPrjErrFolderCreate;
        return u"";
    }
    // The projects as they are now, listed once: the names are tried against them without
    // case, as CProjectMgr::IsProjectExist compares them.
    std::set<std::u16string> taken;
    ProjectList projects;
    const int32_t listed = manager.ListProjects(projects);
    for (int32_t i = 0; i < listed; ++i)
        taken.insert(platform::LowerCased(projects.entries[i].name));
    // Unpacked under a free name first: a project of the name is replaced only by a package
    // that proved to hold a project, and never before it is whole.
    std::u16string projectName = base;
    for (int n = 2; taken.count(platform::LowerCased(projectName)); ++n) {
        if (n > kLastImportNumber) {
            result = kPrjErrFolderCreate;
            return u"";
        }
        projectName = Formatted(u"%s%d", base, n);
    }
    const std::u16string folder = JoinPath(manager.GetWorkspacePath(), projectName, false);
    if (!quvoCreateDirectory(folder.c_str())) {
        result = kPrjErrFolderCreate;
        return u"";
    }
    if (ownArchive) {
        ExtractOwnArchive(package, header, folder);
    } else {
        ExtractZip(zip, folder);
    }
    if (!OpensAsProject(folder)) {
        manager.DeleteProject(projectName);
        result = kPrjErrOpen;
        return u"";
    }
    const std::u16string existing = StoredName(projects, listed, base);
    if (existing.empty()) return projectName;
    // The package of the project itself, as saved last: replacing it would change nothing.
    if (SameTree(JoinPath(manager.GetWorkspacePath(), existing, false), folder)) {
        manager.DeleteProject(projectName);
        return existing;
    }
    if (ask && PrjMessageBox(Formatted(u"Do you want to replace project %s?", base),
                             kPrjMessageYesNo) != kPrjAnswerYes)
        return projectName;
    if (manager.DeleteProject(base) != 0) {
        if (ask) {
            PrjMessageBox(
                Formatted(u"Can not delete project %s. Files locked by other applications", base),
                kPrjMessageOk);
        }
        return projectName;
    }
    // Should the new one not move, it stays whole under its free name.
    return manager.RenameProject(projectName, base) == 0 ? base : projectName;
}

int32_t ExportProjectPackage(CProjectMgr& manager, const std::u16string& name,
                             const std::u16string& zipPath) {
    const bool active =
        manager.GetProjectDoc() && platform::EqualNoCase(name, manager.GetActiveProjectName());
    std::u16string source;
    std::u16string temporary;
    if (!active) {
        // A name that leads outside the workspace (or anywhere, when there is none) names no
        // project of ours: its folder must be neither converted nor packed.
        if (!manager.IsProjectName(name)) return kPrjErrPackageWrite;
        const std::u16string projectFolder = JoinPath(manager.GetWorkspacePath(), name, false);
        // A save that was stopped is finished, or thrown away, before the project is packed.
        if (!ProjectSaveJournal(projectFolder).Recover()) return kPrjErrPackageWrite;
        ProjectImageGridFolder::Instance().UpgradeProjectFolder(projectFolder);
        source = MakeFolderPath(projectFolder, true);
    } else {
        manager.GetProjectDoc()->Commit();
        // The copy goes beside the working copies: its name must be free there as well, or it
        // would land in (and later delete) another program's working copy.
        const std::u16string activeFolder = manager.GetActiveProjectFolder();
        temporary = name + u"__1";
        for (int n = 2;
             manager.IsProjectExist(temporary) || SubfolderExists(activeFolder, temporary); ++n)
            temporary = Formatted(u"%s_%d", name, n);
        source = JoinPath(activeFolder, temporary, true);
        // A copy that did not arrive whole is gone again and must not be packed.
        if (!manager.CopyWorkingCopyTo(source)) return kPrjErrPackageWrite;
    }

    platform::ZipWriter zip;
    bool written = zip.Create(zipPath);
    if (written) written = AddProjectFilesToZip(zip, source, u"", 1);
    if (!zip.Close()) written = false;

    if (!temporary.empty() && !StagedDelete(MakeFolderPath(source, false))) return 5;
    return written ? 0 : kPrjErrPackageWrite;
}

bool AddProjectFilesToZip(platform::ZipWriter& zip, const std::u16string& folder,
                          const std::u16string& prefix, int level) {
    CFileInfoArray items;
    const std::u16string listed = MakeFolderPath(folder, true);
    items.AddDir(listed.c_str(), u"*", false, CFileInfoArray::kPathAscending, true);
    bool ok = true;
    for (int i = 0; i < items.GetSize(); ++i) {
        const CFileInfo& item = items[i];
        const std::u16string fileName = item.GetFileName();
        const std::u16string itemName = prefix.empty() ? fileName : prefix + u'/' + fileName;
        if (item.IsDirectory()) {
            if (level == 1 && platform::EqualNoCase(fileName, u"image")) continue;
            ok = zip.AddFolder(itemName) && ok;
            ok = AddProjectFilesToZip(zip, item.GetFilePath(), itemName, level + 1) && ok;
        } else {
            ok = zip.AddFile(itemName, item.GetFilePath()) && ok;
        }
    }
    return ok;
}
