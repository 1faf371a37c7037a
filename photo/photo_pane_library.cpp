/*
 * Passes each question of the map pane and the media pane on to the one photo library it refers
 * to. It copies none of the library's state, so both panes work on the same current items and the
 * same media list.
 */
#include "photo/photo_pane_library.h"

#include "photo/media_file.h"
#include "photo/photo.h"
#include "photo/photo_manager.h"

int PhotoPaneLibrary::GetPhotoCount() const {
    return m_library.GetPhotoCount();
}

CPhoto* PhotoPaneLibrary::GetCurPhoto() const {
    return m_library.GetCurPhoto();
}

CMediaFile* PhotoPaneLibrary::GetCurMedia() const {
    return m_library.GetCurMedia();
}

wivObject_C* PhotoPaneLibrary::GetBoundObject(const CPhoto* photo) const {
    // No photo is a valid argument and gives no object, so the current photo can be passed
    // straight in.
    return photo ? photo->GetBoundObject() : nullptr;
}

wivObject_C* PhotoPaneLibrary::GetBoundObject(const CMediaFile* media) const {
    return media ? media->GetBoundObject() : nullptr;
}

std::u16string PhotoPaneLibrary::GetFilePath(const CPhoto* photo) const {
    // Gives the photo's own file, which can differ from the file it shows when a turned copy
    // exists. The photo must not be null, here and in GetFileName.
    return photo->GetOrgPath();
}

std::u16string PhotoPaneLibrary::GetFileName(const CPhoto* photo) const {
    return photo->GetFileName();
}

std::u16string PhotoPaneLibrary::GetTempFolder() const {
    return m_library.GetTempFolder();
}

int32_t PhotoPaneLibrary::GetDisplayBias() const {
    return m_library.GetDisplayTimeOffset();
}

int32_t PhotoPaneLibrary::GetMediaCount() const {
    return m_library.GetMediaCount();
}

CMediaFile* PhotoPaneLibrary::GetFirstMedia() {
    return m_library.GetFirstMedia();
}

void PhotoPaneLibrary::SetCurMedia(CMediaFile* media) {
    m_library.SetCurMedia(media);
}

void PhotoPaneLibrary::RemoveMedia(CMediaFile* media) {
    m_library.RemoveMedia(media);
}
