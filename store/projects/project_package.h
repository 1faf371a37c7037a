// Project packages: a whole project folder in one file. Packages are written as ZIP files and
// read as ZIP files or in the program's own archive format (tar_archive.h), told apart by the
// format tag of the archive header.
//
// Entries are unpacked under their stored names only inside the new project folder: a name that
// would lead outside it is skipped.
#pragma once

#include <cstdint>
#include <string>

class CProjectMgr;

namespace platform {
class ZipWriter;
}

// The code of a package that could not be written ("Failed to create file - %s!").
constexpr int32_t kPrjErrPackageWrite = 3;

// Unpacked, a package may hold at most this many times its own size: a project compresses far
// less (an empty one about 50 to 1), while a package made to fill a disk compresses about a
// thousand to one.
constexpr uint64_t kPackageUnpackRatio = 200;
// What an import leaves free on the workspace's file system at the least.
constexpr uint64_t kPackageFreeMargin = uint64_t{64} << 20;

// Whether entries that unpack to `unpacked` bytes may come from a package of packageSize bytes
// onto a file system with freeBytes free.
bool PackageFits(uint64_t unpacked, uint64_t packageSize, uint64_t freeBytes);

// Unpacks the package into a new project of the workspace and returns its name, "" on failure:
// result 2 when no free name was left, when the name could not name a folder of the workspace
// (as when there is no workspace), or when the package does not fit (PackageFits); result 15
// (kPrjErrOpen) when the file is no regular file, no package, or holds no project that opens
// (its database a sound one). A failure leaves the workspace as it was.
// The name is the given one, else the package's file name without its extension. The package
// is unpacked under a free name (the name, else the name with 2, 3, ... 1001 after it) and
// checked before a project of the name is touched. When such a project exists and holds the
// same files, it is the one returned; otherwise it is replaced (with ask, only when the user
// says Yes) by the new one, which else keeps its free name. Entries that fail do not make the
// import fail.
std::u16string ImportProjectPackage(CProjectMgr& manager, const std::u16string& package,
                                    int32_t& result, bool ask, const std::u16string* name);

// Writes the project (the active one as its working copy, committed first) to a ZIP file: 0; 5
// when the temporary copy of the active project could not be deleted; 3 when the ZIP file
// could not be written.
int32_t ExportProjectPackage(CProjectMgr& manager, const std::u16string& name,
                             const std::u16string& zipPath);

// Adds the folder's tree to the ZIP under the prefix (items "prefix/name"); at level 1 a
// folder named "image" (any case) is left out. False when an item could not be added.
bool AddProjectFilesToZip(platform::ZipWriter& zip, const std::u16string& folder,
                          const std::u16string& prefix, int level);
