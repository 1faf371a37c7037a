// CPhotoManager: the lists, their upkeep, the settings, the project's life and the time shifts.
#include "photo/photo_manager.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <unordered_set>

#include "photo/file_records.h"
#include "photo/kmz_photo_worker.h"
#include "photo/media_file.h"
#include "photo/photo.h"
#include "photo/photo_placemark_fields.h"
#include "photo/placemark_grid.h"
#include "platform/file_find.h"
#include "platform/temp_folder.h"
#include "platform/utf16.h"
#include "store/objects/delete_cascade.h"
#include "store/objects/object_list.h"
#include "store/objects/poi.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"

namespace {

// Spans of time are counted in steps of 100 ns, ten million to the second.
constexpr int64_t kTicksPerSecond = 10000000;
// How often the report of a failed time shift is repeated while it is held, so that the
// progress window paints and its Cancel button answers.
constexpr auto kShiftFailureStep = std::chrono::milliseconds(100);

// The digits and the minus sign are ASCII, so each char widens to one UTF-16 unit without
// conversion.
std::u16string Decimal(int64_t n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

// Whether the entry is a symbolic link: a folder reached through one is not listed, so that a
// link back up the tree cannot make the listing endless.
bool IsSymbolicLink(const std::u16string& path) {
    // lstat describes the link itself, where stat would describe the folder behind it. An entry
    // that cannot be examined counts as no link.
    struct stat st;
    return lstat(platform::ToUtf8(path).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// When a file is tagged to several placemarks the first one counts. The callers test the result
// for null, the case of a file without a placemark.
wivPOI_C* FirstTaggedPlacemark(const wivTagDef_C* record) {
    wivObjList placemarks;
    FileObj_CollectTaggedObjects(record, placemarks);
    return static_cast<wivPOI_C*>(wivObjList_GetHead(placemarks));
}

// Rewrites both links of each item from its place in the vector, so the vector must hold the whole
// list. The current item and the count stay valid, because the items are the same and only their
// order changes.
template <class Item>
void Relink(std::vector<Item*>& items, Item** first, Item** last) {
    for (size_t i = 0; i < items.size(); ++i) {
        items[i]->SetPrev(i > 0 ? items[i - 1] : nullptr);
        items[i]->SetNext(i + 1 < items.size() ? items[i + 1] : nullptr);
    }
    *first = items.empty() ? nullptr : items.front();
    *last = items.empty() ? nullptr : items.back();
}

// Puts the item at the head of its list; it becomes the current one when there was none.
template <class Item>
void PushFront(Item* item, Item** first, Item** last, Item** current, int32_t* count) {
    // Linking at the head takes the same time however long the list is, and leaves the newest item
    // first until SortPhotos runs. The old head must be read before it is replaced.
    item->SetPrev(nullptr);
    item->SetNext(*first);
    if (*first) (*first)->SetPrev(item);
    *first = item;
    if (!*last) *last = item;
    if (!*current) *current = item;
    ++*count;
}

// Takes the item out of its list; the current one passes to the next item, else the one before.
template <class Item>
void Unlink(Item* item, Item** first, Item** last, Item** current, int32_t* count) {
    // The current item moves on first, while the item's own links still lead to its neighbours. In
    // the list A, B, C with C current, taking out C makes B current; taking out a sole item leaves
    // null. The item keeps its old links and is not deleted: that is up to the caller.
    if (*current == item) *current = item->GetNext() ? item->GetNext() : item->GetPrev();
    if (item->GetPrev()) item->GetPrev()->SetNext(item->GetNext());
    if (item->GetNext()) item->GetNext()->SetPrev(item->GetPrev());
    if (*first == item) *first = item->GetNext();
    if (*last == item) *last = item->GetPrev();
    --*count;
}

// Deletes every item of the list and leaves it empty.
template <class Item>
void DeleteAll(Item** first, Item** last, Item** current, int32_t* count) {
    for (Item* item = *first; item;) {
        // The link is read before the delete, since the item is gone afterwards.
        Item* next = item->GetNext();
        delete item;
        item = next;
    }
    *first = *last = *current = nullptr;
    *count = 0;
}

// The list's items from first on.
template <class Item>
std::vector<Item*> Collect(Item* first) {
    // The vector holds plain pointers in list order and owns nothing; an item deleted later leaves
    // its pointer dangling.
    std::vector<Item*> items;
    for (Item* item = first; item; item = item->GetNext()) items.push_back(item);
    return items;
}

// The signed span of a shift in 100 ns units; false when it does not fit.
bool ShiftSpan(bool forward, int32_t days, int32_t hours, int32_t minutes, int32_t seconds,
               int64_t* span) {
    // One day and two hours forward are 93,600 seconds, so the span becomes 936,000,000,000;
    // backward it gets a minus sign.
    const int64_t units[] = {86400 * kTicksPerSecond, 3600 * kTicksPerSecond, 60 * kTicksPerSecond,
                             kTicksPerSecond};
    const int32_t counts[] = {days, hours, minutes, seconds};
    int64_t total = 0;
    for (int i = 0; i < 4; ++i) {
        int64_t part = 0;
        // Both builtins return true when the exact result does not fit in 64 bits. For days alone
        // the limit is 10,675,199, well inside the range of an int32_t, so the check is needed.
        if (__builtin_mul_overflow(static_cast<int64_t>(counts[i]), units[i], &part) ||
            __builtin_add_overflow(total, part, &total)) {
            return false;
        }
    }
    *span = forward ? total : -total;
    return true;
}

}  // namespace

// Built at the first call and destroyed at program exit, when the destructor removes the temporary
// folders.
CPhotoManager& CPhotoManager::Instance() {
    static CPhotoManager manager;
    return manager;
}

CPhotoManager::CPhotoManager() {
    m_tempFolder = platform::MakeUniqueTempFolder();
}

CPhotoManager::~CPhotoManager() {
    // The copiers write into the viewer folder: they end before it goes.
    m_workers.clear();
    // The photos and media are deleted while the temporary folders still exist; only then are the
    // folders removed.
    Reset();
    std::error_code ec;
    for (const std::u16string& folder : {m_viewerFolder, m_tempFolder}) {
        // An empty name means that the folder was never made: the viewer folder comes into being
        // only with the first view.
        if (!folder.empty()) std::filesystem::remove_all(platform::ToUtf8(folder), ec);
    }
}

// One counter for the whole program, handed out by reference so that a caller can set it back.
// AddPhoto raises it and AddFolder shows it in its progress text; photos loaded from a project do
// not count.
int32_t& CPhotoManager::AddedImageCount() {
    static int32_t count = 0;
    return count;
}

// A project that is present but not open is treated like none, so callers need only one null test.
wivProjectDB* CPhotoManager::ActiveDB() const {
    wivProjectDB* db = CProjectMgr::g_PrjMgr().GetActiveDB();
    return db && db->IsOpen() ? db : nullptr;
}

// --- Lists --------------------------------------------------------------------------------------

CPhoto* CPhotoManager::GetFirstPhoto() {
    // Sorting is put off until someone asks for the head. A walk that starts here runs in order of
    // shot time; one that starts at m_firstPhoto may not.
    SortPhotos();
    return m_firstPhoto;
}

CMediaFile* CPhotoManager::GetFirstMedia() {
    SortPhotos();
    return m_firstMedia;
}

std::vector<CPhoto*> CPhotoManager::GetPhotos() {
    return Collect(GetFirstPhoto());
}

// The map is keyed by the original path, which stays the same when the photo is rotated. A second
// photo of the same path would take over the entry, which is why AddPhoto looks the path up first.
void CPhotoManager::LinkPhoto(CPhoto* photo) {
    PushFront(photo, &m_firstPhoto, &m_lastPhoto, &m_curPhoto, &m_photoCount);
    m_pathMap[photo->GetOrgPath()] = photo;
    m_listsChanged = true;
}

void CPhotoManager::LinkMedia(CMediaFile* media) {
    PushFront(media, &m_firstMedia, &m_lastMedia, &m_curMedia, &m_mediaCount);
    m_listsChanged = true;
}

// Leaves the path map alone; RemovePhoto takes out that entry itself. The order of the remaining
// photos is unchanged, so no new sort is asked for.
void CPhotoManager::UnlinkPhoto(CPhoto* photo) {
    Unlink(photo, &m_firstPhoto, &m_lastPhoto, &m_curPhoto, &m_photoCount);
}

void CPhotoManager::UnlinkMedia(CMediaFile* media) {
    Unlink(media, &m_firstMedia, &m_lastMedia, &m_curMedia, &m_mediaCount);
}

// One flag serves both lists, so both are sorted together. When nothing was added or shifted the
// call returns at once, which makes it cheap to call from each getter.
void CPhotoManager::SortPhotos() {
    if (!m_listsChanged) return;
    m_listsChanged = false;
    std::vector<CMediaFile*> media = Collect(m_firstMedia);
    // Items of equal time keep their present order. As new ones are linked at the head, of two
    // files taken at the same moment the one added later comes first.
    std::stable_sort(media.begin(), media.end(), [](const CMediaFile* a, const CMediaFile* b) {
        return a->GetTime() < b->GetTime();
    });
    Relink(media, &m_firstMedia, &m_lastMedia);
    std::vector<CPhoto*> photos = Collect(m_firstPhoto);
    std::stable_sort(photos.begin(), photos.end(), [](const CPhoto* a, const CPhoto* b) {
        return a->GetShotTime() < b->GetShotTime();
    });
    Relink(photos, &m_firstPhoto, &m_lastPhoto);
}

// --- Adding
// ---------------------------------------------------------------------------------------

bool CPhotoManager::AddFolder(const std::u16string& folder, bool recurse, ProgressFn progress,
                              void* data) {
    // Taken before anything is added: only a library that was empty gets a new current photo at
    // the end, so adding more photos does not move the user's place.
    const bool wasEmpty = m_photoCount == 0;
    std::u16string base = folder;
    while (base.size() > 1 && (base.back() == u'/' || base.back() == u'\\')) base.pop_back();
    const std::vector<platform::FoundFile> entries = platform::FindFiles(base, u"*");
    bool completed = true;
    for (size_t i = 0; i < entries.size(); ++i) {
        // The root folder already ends in a slash and gets no second one, so names read /a.jpg and
        // not //a.jpg. FindPhoto compares paths as plain text and would see two different files.
        const std::u16string path = (base == u"/" ? base : base + u'/') + entries[i].name;
        if (progress) {
            // The percentage covers the entries of this folder only and starts again in each
            // subfolder. As i stays below the size, it reaches at most 99.
            const int32_t percent = static_cast<int32_t>(i * 100 / entries.size());
            if (!progress(percent, Decimal(AddedImageCount()) + u' ' + path, data)) {
                completed = false;
                break;
            }
        }
        if (!(entries[i].attributes & platform::kFileAttrDirectory)) {
            // Files of all kinds are offered; AddPhoto itself passes on those that are no images.
            AddPhoto(path);
        } else if (recurse && !IsSymbolicLink(path) && !AddFolder(path, true, progress, data)) {
            // A stop inside a subfolder ends the listing at each level above it too. What was
            // added until then stays in the library.
            completed = false;
            break;
        }
    }
    m_listsChanged = true;
    // Linking made the first file found the current one; this replaces it with the earliest by
    // shot time.
    if (wasEmpty && m_photoCount > 0) m_curPhoto = GetFirstPhoto();
    return completed;
}

// A known path returns the photo already there, so adding a file twice makes no second record.
// Null means that the file is no image; it may have gone to the media list instead.
CPhoto* CPhotoManager::AddPhoto(const std::u16string& path) {
    if (CPhoto* known = FindPhoto(path)) return known;
    wivProjectDB* db = ActiveDB();
    auto photo = std::make_unique<CPhoto>(path, m_clockOffset, m_displayOffset, nullptr,
                                          db ? db->GetStore() : nullptr);
    if (!photo->IsImage()) {
        photo.reset();
        AddMedia(path);
        return nullptr;
    }
    ++AddedImageCount();
    // Ownership passes from the unique_ptr to the list; from here on the photo is deleted by
    // RemovePhoto or ClearPhotos.
    CPhoto* added = photo.release();
    LinkPhoto(added);
    WriteTempCopies(added);
    return added;
}

void CPhotoManager::AddMedia(const std::u16string& path) {
    wivProjectDB* db = ActiveDB();
    auto media = std::make_unique<CMediaFile>(path, m_clockOffset, m_displayOffset, nullptr,
                                              db ? db->GetStore() : nullptr);
    // A file of another kind is destroyed with the unique_ptr at the end of the call and leaves no
    // trace in the list.
    if (media->IsMediaKind()) LinkMedia(media.release());
}

// Finds a photo by its original path, compared exactly: another spelling of the same file is not
// recognised.
CPhoto* CPhotoManager::FindPhoto(const std::u16string& path) const {
    auto found = m_pathMap.find(path);
    return found == m_pathMap.end() ? nullptr : found->second;
}

// In the temporary folder "p" names the small thumbnail and "org" the reduced copy, whereas the
// exports use "p" for the reduced photo. An empty name means that no copy can be written, and it
// is skipped.
void CPhotoManager::WriteTempCopies(CPhoto* photo) {
    const std::u16string folder = m_tempFolder + u'/';
    const std::u16string thumb = photo->GetCopyName(u"p");
    if (!thumb.empty()) photo->SaveThumbnail(folder + thumb);
    const std::u16string copy = photo->GetCopyName(u"org");
    if (!copy.empty()) photo->SaveReducedCopy(folder + copy, kReducedCopySide);
}

// --- Removing
// -------------------------------------------------------------------------------------

uint32_t CPhotoManager::DeleteEmptyAutoPlacemark(wivObject_C* obj) {
    // A placemark deleted meanwhile may already serve as another record.
    if (!obj || wivObj_IsDeleted(obj) || wivObj_GetKind(obj) != kKindPOI) return 0;
    // The cast relies on the kind test just above it.
    auto* poi = static_cast<wivPOI_C*>(obj);
    wivObjList files;
    // The placemark stays while another file still hangs on it, or when it did not come from
    // automatic binding.
    if (wivPOI_CollectFiles(poi, files, 0) > 0 || !IsAutoBound(poi)) return 0;
    // The id is read first because the record may be reused once deleted. The callers take 0 to
    // mean that nothing was deleted.
    const uint32_t id = wivObj_GetId(poi);
    wivPOI_Delete(poi);
    return id;
}

// The order matters: the bound object is fetched while the photo still exists, and the file record
// is deleted before the placemark is examined, since otherwise this very photo would count as a
// file that keeps the placemark alive.
void CPhotoManager::RemovePhoto(CPhoto* photo) {
    if (!photo) return;
    auto mapped = m_pathMap.find(photo->GetOrgPath());
    // The entry is erased only when it points at this photo, so another photo under the same path
    // keeps its own.
    if (mapped != m_pathMap.end() && mapped->second == photo) m_pathMap.erase(mapped);
    UnlinkPhoto(photo);
    wivObject_C* bound = photo->GetBoundObject();
    if (wivTagDef_C* record = photo->GetFileObject()) FileObj_Delete(record);
    delete photo;
    if (const uint32_t id = DeleteEmptyAutoPlacemark(bound)) {
        // Listeners hear of the removal after the photo and its records are gone; the event
        // carries only the id, as the object no longer exists.
        CEventTrigger::Instance().Fire(m_events.Get(),
                                       EvtDBModified{kDBModPOIRemoved, nullptr, id});
    }
}

// Follows the order of RemovePhoto, but there is no map entry to erase and no event is fired for a
// placemark that goes with the file.
void CPhotoManager::RemoveMedia(CMediaFile* media) {
    if (!media) return;
    UnlinkMedia(media);
    wivObject_C* bound = media->GetBoundObject();
    if (wivTagDef_C* record = media->GetFileRecord()) FileObj_Delete(record);
    delete media;
    DeleteEmptyAutoPlacemark(bound);
}

bool CPhotoManager::RotatePhoto(CPhoto* photo, int code) {
    if (!photo || !photo->Rotate(code)) return false;
    std::error_code ec;
    // The old copies are removed before new ones are written: if a write then fails, no picture
    // from before the turn is left behind.
    for (const char16_t* prefix : {u"p", u"org"}) {
        const std::u16string name = photo->GetCopyName(prefix);
        if (!name.empty()) {
            std::filesystem::remove(platform::ToUtf8(m_tempFolder + u'/' + name), ec);
        }
    }
    WriteTempCopies(photo);
    return true;
}

// --- Settings -----------------------------------------------------------------------------------

void CPhotoManager::SetClockOffset(int32_t minutes) {
    m_clockOffset = minutes;
    // The new offset goes to the files already listed; the member keeps it for those added or
    // loaded later.
    for (CPhoto* p = m_firstPhoto; p; p = p->GetNext()) p->SetClockOffset(minutes);
    for (CMediaFile* m = m_firstMedia; m; m = m->GetNext()) m->SetClockOffset(minutes);
}

void CPhotoManager::SetDisplayTimeOffset(int32_t minutes) {
    m_displayOffset = minutes;
    for (CPhoto* p = m_firstPhoto; p; p = p->GetNext()) p->SetDisplayTimeOffset(minutes);
    for (CMediaFile* m = m_firstMedia; m; m = m->GetNext()) m->SetDisplayOffset(minutes);
}

// --- Shot times ---------------------------------------------------------------------------------

bool CPhotoManager::ShiftAllPhotoTimes(bool forward, int32_t days, int32_t hours, int32_t minutes,
                                       int32_t seconds, ProgressFn progress, void* data) {
    // False is returned for a shift of zero or one too large to count, and no photo has been
    // touched then.
    int64_t span = 0;
    if (!ShiftSpan(forward, days, hours, minutes, seconds, &span) || span == 0) return false;
    // A stop by the user still returns true, because the shift itself was valid. Photos already
    // done keep their new times, and the media files are left as they were.
    if (!ShiftTimes(GetPhotos(), span, progress, data)) return true;
    for (CMediaFile* m = m_firstMedia; m; m = m->GetNext()) m->ShiftTime(span);
    return true;
}

bool CPhotoManager::ShiftPhotoTimes(const std::vector<CPhoto*>& photos, bool forward, int32_t days,
                                    int32_t hours, int32_t minutes, int32_t seconds,
                                    ProgressFn progress, void* data) {
    int64_t span = 0;
    if (!ShiftSpan(forward, days, hours, minutes, seconds, &span) || span == 0) return false;
    ShiftTimes(photos, span, progress, data);
    return true;
}

// False when the report asked to stop.
bool CPhotoManager::ShiftTimes(const std::vector<CPhoto*>& photos, int64_t span,
                               ProgressFn progress, void* data) {
    // New times may change the order that binding walks in.
    m_listsChanged = true;
    // At least 1, so that the percentages below do not divide by zero.
    const int64_t count = std::max(1, m_photoCount);
    int64_t done = 0;
    for (CPhoto* photo : photos) {
        // A photo whose time cannot be changed does not end the run. With a callback the failure
        // is shown for a while; without one it passes silently.
        if (!photo->ShiftShotTime(span) && progress) {
            const std::u16string text = u"Can not change time of " + photo->GetFileName();
            const int32_t percent = static_cast<int32_t>(done * 100 / count);
            const auto until = std::chrono::steady_clock::now() +
                               std::chrono::milliseconds(m_shiftFailurePause);
            // The body runs at least once, so the failure is reported even with a pause of zero.
            // With a pause of 250 ms it is reported about three times, and each report can stop
            // the run.
            do {
                if (!progress(percent, text, data)) return false;
                std::this_thread::sleep_for(kShiftFailureStep);
            } while (std::chrono::steady_clock::now() < until);
        }
        if (progress) {
            ++done;
            if (!progress(static_cast<int32_t>(done * 100 / count), photo->GetFileName(), data)) {
                return false;
            }
        }
    }
    return true;
}

// --- Finding ------------------------------------------------------------------------------------

size_t CPhotoManager::FindPhotosOfObject(const wivObject_C* obj, std::vector<CPhoto*>& photos) {
    // The test of obj ends the loop at once for null; without it, each photo bound to nothing
    // would match. Finds are appended, so the returned number includes what the vector held
    // before.
    for (CPhoto* p = GetFirstPhoto(); p && obj; p = p->GetNext()) {
        if (p->GetBoundObject() == obj) photos.push_back(p);
    }
    return photos.size();
}

// Adds each model once, in the order of its earliest photo. Names already in the vector are
// respected, and photos that state no model are skipped.
size_t CPhotoManager::GetCameraNames(std::vector<std::u16string>& names) {
    for (CPhoto* p = GetFirstPhoto(); p; p = p->GetNext()) {
        const std::u16string model = p->GetModel();
        if (!model.empty() && std::find(names.begin(), names.end(), model) == names.end()) {
            names.push_back(model);
        }
    }
    return names.size();
}

void CPhotoManager::FindPhotosOfCamera(std::vector<CPhoto*>& photos, const std::u16string& model) {
    // Finds are appended in order of shot time. An empty model is compared like any other and so
    // finds the photos that state none.
    for (CPhoto* p = GetFirstPhoto(); p; p = p->GetNext()) {
        if (p->GetModel() == model) photos.push_back(p);
    }
}

// --- The project
// ----------------------------------------------------------------------------------

void CPhotoManager::ClearPhotos() {
    DeleteAll(&m_firstPhoto, &m_lastPhoto, &m_curPhoto, &m_photoCount);
    // The map holds pointers to the photos just deleted, so it must be emptied along with the
    // list.
    m_pathMap.clear();
    m_listsChanged = false;
}

void CPhotoManager::ClearMedia() {
    DeleteAll(&m_firstMedia, &m_lastMedia, &m_curMedia, &m_mediaCount);
    m_listsChanged = false;
}

// Clears what belongs to one project. The time offsets and the temporary folders stay, since they
// serve the next project as well.
void CPhotoManager::Reset() {
    ClearPhotos();
    ClearMedia();
    // The next project keeps its icons in a pool of its own.
    for (std::u16string& name : m_iconNames) name.clear();
}

void CPhotoManager::LoadFromProject() {
    // Comes before the test for an open project, so that with none open the library ends up empty
    // and does not keep the last project's photos.
    Reset();
    wivProjectDB* db = ActiveDB();
    if (!db) return;
    wivStore* store = db->GetStore();
    wivObjList photoRecords;
    wivProjectDB_ListFileDefs(db, photoRecords, kFileKindPhoto);
    // GetNext hands back the record and moves node on, which is why the loop has no step of its
    // own.
    for (auto* node = photoRecords.GetHeadPosition(); node;) {
        auto* record = static_cast<wivTagDef_C*>(photoRecords.GetNext(node));
        const char16_t* path = FileObj_GetPath(record);
        // The photo is tied to its existing record here, where AddPhoto passes null for a file
        // that is new to the library.
        auto photo = std::make_unique<CPhoto>(path ? path : u"", m_clockOffset, m_displayOffset,
                                              record, store);
        // A file that cannot be read now may be back next time (a card that is not mounted):
        // its record keeps the comment, the upload references and the placemark.
        if (!photo->IsImage()) continue;
        const char16_t* comment = FileObj_GetUserText(record);
        photo->SetComment(comment ? comment : u"");
        if (wivPOI_C* poi = FirstTaggedPlacemark(record)) {
            photo->SetBoundObject(poi, false);
            // The photo takes over the placemark's position, so after loading both agree even when
            // the file itself holds other coordinates or none.
            photo->SetPosition(poi->fRealLati, poi->fRealLong, poi->fAltitude);
        }
        // Released only after the image test: a photo skipped above is destroyed on its own and
        // was never in the list or the map.
        CPhoto* loaded = photo.release();
        LinkPhoto(loaded);
        WriteTempCopies(loaded);
    }
    wivObjList mediaRecords;
    wivProjectDB_ListFileDefs(db, mediaRecords, kFileKindMedia);
    for (auto* node = mediaRecords.GetHeadPosition(); node;) {
        auto* record = static_cast<wivTagDef_C*>(mediaRecords.GetNext(node));
        const char16_t* path = FileObj_GetPath(record);
        auto media = std::make_unique<CMediaFile>(path ? path : u"", m_clockOffset, m_displayOffset,
                                                  record, store);
        if (!media->IsMediaKind()) {
            // Unlike a photo's record, this one is removed from the project. node already stands
            // on the next record, so the loop can go on.
            FileObj_Delete(record);
            continue;
        }
        if (wivPOI_C* poi = FirstTaggedPlacemark(record)) {
            media->SetBoundObject(poi);
            media->SetPosition(poi->fRealLati, poi->fRealLong, poi->fAltitude);
        }
        LinkMedia(media.release());
    }
    // Sorted before the current items are set, so that both start at the earliest file; linking
    // had made the first record read the current one.
    SortPhotos();
    m_curPhoto = m_firstPhoto;
    m_curMedia = m_firstMedia;
}

void CPhotoManager::OnDBModified(const EvtDBModified& change) {
    // A new line gives photos further positions to be matched with, so binding runs again. Other
    // changes, such as the kDBModPOIRemoved that RemovePhoto fires, start no run.
    if (change.operation == kDBModLineAdded) AutoBind();
}
