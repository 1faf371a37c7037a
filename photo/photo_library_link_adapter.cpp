/*
 * Passes the shell's calls on to the photo library, translating between file paths and photo
 * records on the way. A path coming in is looked up with FindPhoto, and an unknown one leads to no
 * action or an empty result instead of an error. Photos going out are turned into their original
 * paths by PathsOf. Media files have no path index, so FindMedia walks their list. The selection
 * comes from a function that the photo list hands in, not from the library.
 */
#include "photo/photo_library_link_adapter.h"

#include "photo/media_file.h"
#include "photo/photo.h"
#include "photo/photo_manager.h"

namespace {

// Uses the original path because that is the key of the library's path map. Rotating a photo moves
// its working path to a turned copy, which FindPhoto would not recognise.
std::vector<std::u16string> PathsOf(const std::vector<CPhoto*>& photos) {
    std::vector<std::u16string> paths;
    paths.reserve(photos.size());
    for (const CPhoto* photo : photos) paths.push_back(photo->GetOrgPath());
    return paths;
}

}  // namespace

void PhotoLibraryLinkAdapter::SetClockOffset(int32_t minutes) {
    m_library.SetClockOffset(minutes);
}

// The shell's second offset is the library's display offset, which is kept apart from the clock
// offset.
void PhotoLibraryLinkAdapter::SetSecondOffset(int32_t minutes) {
    m_library.SetDisplayTimeOffset(minutes);
}

void PhotoLibraryLinkAdapter::SetBindTolerance(int32_t minutes) {
    m_library.SetBindTolerance(minutes);
}

void PhotoLibraryLinkAdapter::SetGroupDistance(int32_t metres) {
    m_library.SetMergeDistance(metres);
}

int32_t PhotoLibraryLinkAdapter::GetSecondOffset() {
    return m_library.GetDisplayTimeOffset();
}

void PhotoLibraryLinkAdapter::LoadFromProject() {
    m_library.LoadFromProject();
}

bool PhotoLibraryLinkAdapter::ViewInGoogleEarth(int32_t largestSide, std::u16string* notOpened) {
    return m_library.ViewInGoogleEarth(largestSide, notOpened);
}

// The last argument false selects the packed file rather than the view in the globe viewer.
bool PhotoLibraryLinkAdapter::ExportKmz(const std::u16string& path, int32_t largestSide,
                                        ProgressFn progress, void* user) {
    return m_library.ExportKmz(path, largestSide, progress, user, false);
}

int32_t PhotoLibraryLinkAdapter::GetPhotoCount() {
    return m_library.GetPhotoCount();
}

int32_t PhotoLibraryLinkAdapter::GetMediaCount() {
    return m_library.GetMediaCount();
}

void PhotoLibraryLinkAdapter::AddFolder(const std::u16string& folder, bool recurse,
                                        ProgressFn progress, void* user) {
    m_library.AddFolder(folder, recurse, progress, user);
}

// True means that the path is in the library afterwards, whether it was added now or known before.
bool PhotoLibraryLinkAdapter::AddPhoto(const std::u16string& path) {
    if (m_library.FindPhoto(path) || FindMedia(path)) return true;
    // A file that is no image is offered to the media list, which takes only the kinds it plays.
    if (m_library.AddPhoto(path)) return true;
    // The library returns null both for a media file it took and for a file it refused; only the
    // lookup tells the two apart.
    return FindMedia(path) != nullptr;
}

bool PhotoLibraryLinkAdapter::FindPhoto(const std::u16string& path) {
    return m_library.FindPhoto(path) != nullptr;
}

void PhotoLibraryLinkAdapter::SortPhotos() {
    m_library.SortPhotos();
}

void PhotoLibraryLinkAdapter::AutoBind() {
    m_library.AutoBind();
}

void PhotoLibraryLinkAdapter::RemovePhoto(const std::u16string& path) {
    if (CPhoto* photo = m_library.FindPhoto(path)) m_library.RemovePhoto(photo);
}

// Null stands for an unknown path as well as for a photo bound to nothing.
wivObject_C* PhotoLibraryLinkAdapter::GetBoundObject(const std::u16string& path) {
    const CPhoto* photo = m_library.FindPhoto(path);
    return photo ? photo->GetBoundObject() : nullptr;
}

// The last parameter is ignored. A null object removes the binding, and the by-hand mark is then
// false too.
void PhotoLibraryLinkAdapter::SetBoundObject(const std::u16string& path, wivObject_C* object,
                                             bool) {
    // Whoever attaches a photo here does so by hand, so a binding run must keep the placemark.
    if (CPhoto* photo = m_library.FindPhoto(path)) photo->SetBoundObject(object, object != nullptr);
}

void PhotoLibraryLinkAdapter::SetPosition(const std::u16string& path, double latitude,
                                          double longitude, double elevation) {
    if (CPhoto* photo = m_library.FindPhoto(path))
        photo->SetPosition(latitude, longitude, elevation);
}

// A null object yields an empty list, not the photos without a binding.
std::vector<std::u16string> PhotoLibraryLinkAdapter::ListPhotosOfObject(const wivObject_C* object) {
    std::vector<CPhoto*> photos;
    m_library.FindPhotosOfObject(object, photos);
    return PathsOf(photos);
}

void PhotoLibraryLinkAdapter::WriteAllGps(ProgressFn progress, void* user) {
    m_library.WriteAllGps(progress, user);
}

void PhotoLibraryLinkAdapter::ShiftAllPhotoTimes(const PhotoTimeShift_S& shift, ProgressFn progress,
                                                 void* user) {
    m_library.ShiftAllPhotoTimes(shift.forward, shift.days, shift.hours, shift.minutes,
                                 shift.seconds, progress, user);
}

// Paths the library does not know are dropped and the others keep their order. Media files are not
// found by FindPhoto, so they are not shifted here.
void PhotoLibraryLinkAdapter::ShiftPhotoTimes(const std::vector<std::u16string>& paths,
                                              const PhotoTimeShift_S& shift, ProgressFn progress,
                                              void* user) {
    std::vector<CPhoto*> photos;
    for (const std::u16string& path : paths) {
        if (CPhoto* photo = m_library.FindPhoto(path)) photos.push_back(photo);
    }
    m_library.ShiftPhotoTimes(photos, shift.forward, shift.days, shift.hours, shift.minutes,
                              shift.seconds, progress, user);
}

std::vector<std::u16string> PhotoLibraryLinkAdapter::FindPhotosOfCamera(
    const std::u16string& camera) {
    std::vector<CPhoto*> photos;
    m_library.FindPhotosOfCamera(photos, camera);
    return PathsOf(photos);
}

std::u16string PhotoLibraryLinkAdapter::GetCurPhoto() {
    const CPhoto* photo = m_library.GetCurPhoto();
    return photo ? photo->GetOrgPath() : std::u16string();
}

std::vector<std::u16string> PhotoLibraryLinkAdapter::GetSelectedPhotos() {
    // Calling an empty std::function throws, so a source not yet set, or taken back, is answered
    // with an empty list.
    return m_selection ? PathsOf(m_selection()) : std::vector<std::u16string>();
}

CMediaFile* PhotoLibraryLinkAdapter::FindMedia(const std::u16string& path) {
    // GetFirstMedia may sort the list before the walk begins. The path must match exactly,
    // character by character.
    for (CMediaFile* media = m_library.GetFirstMedia(); media; media = media->GetNext()) {
        if (media->GetPath() == path) return media;
    }
    return nullptr;
}
