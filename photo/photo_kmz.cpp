// CPhotoManager: the KMZ package, the globe viewer's copy of it, and photo copies for pages.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <unordered_set>

#include "photo/file_records.h"
#include "photo/kmz_photo_worker.h"
#include "photo/photo.h"
#include "photo/photo_manager.h"
#include "photo/photo_page_media.h"
#include "platform/desktop_open.h"
#include "platform/temp_folder.h"
#include "platform/utf16.h"
#include "platform/zip_archive.h"
#include "store/exchange/kml_export.h"
#include "store/projects/icon_pool.h"
#include "store/projects/project_db.h"
#include "store/projects/project_package.h"
#include "store/values/geo_box.h"

namespace {

using ProgressFn = CPhotoManager::ProgressFn;

// A null callback counts as "go on", so false comes back only when a callback asked to stop.
bool Report(ProgressFn progress, void* data, int32_t percent, const std::u16string& text) {
    return !progress || progress(percent, text, data);
}

std::string Native(const std::u16string& path) {
    return platform::ToUtf8(path);
}

// Errors land in ec and are dropped: a folder that cannot be removed does not turn a finished
// export into a failed one.
void RemoveTree(const std::u16string& folder) {
    std::error_code ec;
    std::filesystem::remove_all(Native(folder), ec);
}

// An existing folder counts as a failure too, because mkdir refuses it; the callers therefore work
// inside a folder just made.
bool MakeFolder(const std::u16string& folder) {
    return mkdir(Native(folder).c_str(), 0700) == 0;
}

// A file of the same name is replaced, which lets a later icon win over an earlier one. An icon
// that cannot be copied is passed over without stopping the package.
void CopyInto(const std::u16string& folder, const std::u16string& file) {
    std::error_code ec;
    const std::filesystem::path source(Native(file));
    std::filesystem::copy_file(source, std::filesystem::path(Native(folder)) / source.filename(),
                               std::filesystem::copy_options::overwrite_existing, ec);
}

// The program's icons, and those of the open project over them: every icon a placemark of the
// project may name.
void CopyIcons(const std::u16string& folder, bool withProject) {
    SystemPoolIconMgr& system = SystemPoolIconMgr::Instance();
    ProjectList icons;
    system.ListIcons(icons);
    for (int32_t i = 0; i < icons.count; ++i) {
        const std::u16string path = system.GetIconPath(icons.entries[i].name);
        if (!path.empty()) CopyInto(folder, path);
    }
    if (withProject) ProjectIconMgr::Instance().CopyTo(folder);
}

// A new empty file beside the path, under a name of its own; empty when none can be made (the
// folder is not writable).
std::u16string NewFileBeside(const std::u16string& path) {
    // For trip.kmz a try looks like trip.kmz.482913057.part. O_EXCL makes open fail on a name
    // already taken, so another program's file is not touched. Mode 0666 leaves the rights to the
    // umask, since this file becomes the finished package.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string digits = std::to_string(platform::RandomDigits(9));
        const std::u16string part = path + u'.' + platform::FromUtf8(digits) + u".part";
        const int fd = open(Native(part).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            return part;
        }
        // Only a taken name is worth another try; a read-only or missing folder would fail the
        // same way each time.
        if (errno != EEXIST) break;
    }
    return {};
}

// Packs the work folder into a new file beside the package path and renames it onto that path,
// so that a failure leaves the old package, if any, as it was.
bool ZipPackage(const std::u16string& work, const std::u16string& path) {
    // The part file lies in the target's own folder because rename replaces a file in one step
    // only within a single file system.
    const std::u16string part = NewFileBeside(path);
    if (part.empty()) return false;
    platform::ZipWriter zip;
    bool ok = zip.Create(part) && zip.AddFile(u"track.kml", work + u"/track.kml");
    // Once ok is false the && chain skips the remaining folders, and the failure is carried down
    // to the clean-up.
    for (const char16_t* folder : {u"photo", u"icon"}) {
        ok = ok && zip.AddFolder(folder) &&
             AddProjectFilesToZip(zip, work + u'/' + folder + u'/', folder, 2);
    }
    // Close stands left of the && so that it runs after an earlier failure as well, and its own
    // failure still spoils the result.
    ok = zip.Close() && ok;
    ok = ok && std::rename(Native(part).c_str(), Native(path).c_str()) == 0;
    if (!ok) unlink(Native(part).c_str());
    return ok;
}

}  // namespace

void CPhotoManager::StoreCommentsInRecords() {
    // The captions of the pages come from the records.
    for (CPhoto* p = GetFirstPhoto(); p; p = p->GetNext()) {
        if (wivTagDef_C* record = p->GetFileObject()) {
            FileObj_SetUserText(record, p->GetComment().c_str());
        }
    }
}

// The outer folder is made at the first view and kept for the library's life. Each view gets a
// subfolder of its own, so a page still open in the viewer keeps its files. mkdtemp writes the
// final name over the six X in pattern, which is why pattern is returned afterwards.
std::u16string CPhotoManager::NewViewFolder() {
    if (m_viewerFolder.empty()) m_viewerFolder = platform::MakeUniqueTempFolder();
    if (m_viewerFolder.empty()) return {};
    std::string pattern = Native(m_viewerFolder) + "/viewXXXXXX";
    return mkdtemp(pattern.data()) ? platform::FromUtf8(pattern) : std::u16string();
}

// Lays out all but the photos: photo stays empty here and is filled by WritePackagePhotos or by
// the background worker. The comments must reach the records before the KML is written, since the
// captions are read from there. The answers of progress are not looked at in this part, so a stop
// takes effect at the first photo.
bool CPhotoManager::WritePackageContent(const std::u16string& work, ProgressFn progress,
                                        void* data) {
    if (!MakeFolder(work + u"/photo")) return false;
    Report(progress, data, 5, u"Preparing kml file");
    StoreCommentsInRecords();
    Report(progress, data, 10, u"Packing icons");
    wivProjectDB* db = ActiveDB();
    if (!MakeFolder(work + u"/icon")) return false;
    CopyIcons(work + u"/icon", db != nullptr);
    const PhotoPageMedia media;
    return wivProjectDB_ExportKml(db, (work + u"/track.kml").c_str(), u"photo", u"icon", &media);
}

// Progress runs from 10 to 95: with four photos the reports are 31, 52, 73 and 95. A photo without
// a copy name, or one whose copy fails, is left out and the rest go on. False means that the
// callback asked to stop.
bool CPhotoManager::WritePackagePhotos(const std::u16string& photoFolder, int32_t largestSide,
                                       ProgressFn progress, void* data) {
    const std::vector<CPhoto*> photos = GetPhotos();
    int64_t done = 0;
    for (CPhoto* photo : photos) {
        const std::u16string name = photo->GetCopyName(u"p");
        if (!name.empty()) photo->SaveReducedCopy(photoFolder + u'/' + name, largestSide);
        ++done;
        const auto percent = static_cast<int32_t>(10 + done * 85 / int64_t(photos.size()));
        if (!Report(progress, data, percent, u"Packing " + photo->GetFileName())) return false;
    }
    return true;
}

// Finished workers are dropped before a new one is added, so repeated views do not pile them up.
// The worker receives paths instead of CPhoto pointers, and so does not depend on the photos
// staying in the list while it copies.
void CPhotoManager::StartPhotoWorker(const std::u16string& photoFolder, int32_t largestSide) {
    m_workers.erase(std::remove_if(m_workers.begin(), m_workers.end(),
                                   [](const auto& worker) { return worker->IsDone(); }),
                    m_workers.end());
    std::vector<KmzPhotoWorker::Copy> copies;
    for (CPhoto* p = GetFirstPhoto(); p; p = p->GetNext()) {
        const std::u16string name = p->GetCopyName(u"p");
        if (!name.empty()) copies.push_back({p->GetPath(), photoFolder + u'/' + name});
    }
    m_workers.push_back(std::make_unique<KmzPhotoWorker>(std::move(copies), largestSide));
}

// Two routes share the content step. For a view, path is unused and the photos are copied in the
// background after the page is handed to the desktop; otherwise the photos are copied here and
// everything is packed into path.
bool CPhotoManager::ExportKmz(const std::u16string& path, int32_t largestSide, ProgressFn progress,
                              void* data, bool view, std::u16string* notOpened) {
    const std::u16string work = view ? NewViewFolder() : platform::MakeUniqueTempFolder();
    if (work.empty()) return false;
    const std::u16string photoFolder = work + u"/photo";
    bool ok = WritePackageContent(work, progress, data);
    if (view) {
        // The work folder stays in the viewer folder, which goes when the library goes.
        if (!ok) return false;
        // The copying starts even when the desktop could not open the page: notOpened then gives
        // the caller its path, and the page needs its photos however it gets opened.
        const std::u16string kml = work + u"/track.kml";
        const bool opened = platform::OpenWithDesktop(kml);
        StartPhotoWorker(photoFolder, largestSide);
        if (!opened && notOpened) *notOpened = kml;
        return opened;
    }
    // A stop during the photos skips the packing, so a package already at path stays as it was.
    ok = ok && WritePackagePhotos(photoFolder, largestSide, progress, data) &&
         ZipPackage(work, path);
    if (ok) Report(progress, data, 98, u"Cleaning temp files");
    // The work folder goes after success, failure and a stop alike; nothing refers to it once the
    // zip is written.
    RemoveTree(work);
    if (ok) Report(progress, data, 100, u"Done");
    return ok;
}

bool CPhotoManager::ViewInGoogleEarth(int32_t largestSide, std::u16string* notOpened) {
    return ExportKmz(u"", largestSide, nullptr, nullptr, true, notOpened);
}

// The "p" copies are the photos and the "t" copies the optional thumbnails. Each report comes
// before its photo is written, so 100 percent is shown while the last one is still to do. After a
// stop the copies made so far stay in the folder.
bool CPhotoManager::ExportPhotos(const std::u16string& folder, int32_t largestSide,
                                 const std::vector<CPhoto*>& photos, ProgressFn progress,
                                 void* data, bool thumbnails, int32_t thumbnailSide) {
    StoreCommentsInRecords();
    int64_t done = 0;
    for (CPhoto* photo : photos) {
        ++done;
        const auto percent = static_cast<int32_t>(done * 100 / int64_t(photos.size()));
        if (!Report(progress, data, percent, u"Preparing " + photo->GetFileName())) return false;
        const std::u16string copy = photo->GetCopyName(u"p");
        if (!copy.empty()) photo->SaveReducedCopy(folder + u'/' + copy, largestSide);
        const std::u16string thumb = photo->GetCopyName(u"t");
        if (thumbnails && !thumb.empty()) {
            photo->SaveReducedCopy(folder + u'/' + thumb, thumbnailSide);
        }
    }
    return true;
}

// Appends to objects: first what the photos are bound to, in photo order, then the project's other
// placemarks. Without an open project only the first group is added.
void CPhotoManager::CollectLinkedObjects(const std::vector<CPhoto*>& photos,
                                         std::vector<wivObject_C*>& objects) {
    // Seeded with what the caller already listed, so those objects are not added again; two photos
    // at one placemark add it once.
    std::unordered_set<const wivObject_C*> listed(objects.begin(), objects.end());
    auto add = [&](wivObject_C* obj) {
        if (listed.insert(obj).second) objects.push_back(obj);
    };
    for (const CPhoto* photo : photos) {
        if (wivObject_C* bound = photo->GetBoundObject()) add(bound);
    }
    wivProjectDB* db = ActiveDB();
    if (!db) return;
    wivObjList placemarks;
    wivProjectDB_ListPOIs(db, placemarks, nullptr, wivGeoBox());
    for (auto* node = placemarks.GetHeadPosition(); node;) {
        wivObject_C* poi = placemarks.GetNext(node);
        // A placemark made by automatic binding belongs to its photos, so it gets in only through
        // a photo of the given list.
        if (!IsAutoBound(poi)) add(poi);
    }
}
