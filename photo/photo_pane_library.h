// The photo library as the map pane and the media pane see it.
#pragma once

#include "photo/media_library.h"
#include "photo/photo_page_media.h"
#include "webmap/map_photo_library.h"

class CPhotoManager;

// One object serves both interfaces, so a media file chosen through SetCurMedia goes to the same
// library that GetCurMedia asks.
class PhotoPaneLibrary : public MapPhotoLibrary_A, public MediaLibrary_A {
  public:
    // The library outlives the adapter.
    explicit PhotoPaneLibrary(CPhotoManager& library) : m_library(library) {}

    int GetPhotoCount() const override;
    CPhoto* GetCurPhoto() const override;
    CMediaFile* GetCurMedia() const override;
    wivObject_C* GetBoundObject(const CPhoto* photo) const override;
    wivObject_C* GetBoundObject(const CMediaFile* media) const override;
    std::u16string GetFilePath(const CPhoto* photo) const override;
    std::u16string GetFileName(const CPhoto* photo) const override;
    std::u16string GetTempFolder() const override;
    // The pointer leads into this adapter: callers must not delete it or use it after the adapter
    // is gone.
    const wivPageMedia_A* GetPageMedia() const override { return &m_pageMedia; }
    int32_t GetDisplayBias() const override;

    int32_t GetMediaCount() const override;
    CMediaFile* GetFirstMedia() override;
    void SetCurMedia(CMediaFile* media) override;
    void RemoveMedia(CMediaFile* media) override;

  private:
    // Held by reference and not owned; with this member the adapter can't be assigned to.
    CPhotoManager& m_library;
    const PhotoPageMedia m_pageMedia;
};
