// The photo library as the application shell reaches it: the shell names photos by their file
// paths, the library keeps them as records, and this turns the one into the other.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "app/photo_library_link.h"

class CMediaFile;
class CPhoto;
class CPhotoManager;

class PhotoLibraryLinkAdapter : public PhotoLibraryLink_A {
  public:
    // The library outlives the adapter.
    explicit PhotoLibraryLinkAdapter(CPhotoManager& library) : m_library(library) {}

    // The photos of the rows selected in the photo list, in row order; none until the photo
    // list hands in where its selection is read, and after it took that back (empty function).
    using SelectionSource = std::function<std::vector<CPhoto*>()>;
    void SetSelectionSource(SelectionSource source) { m_selection = std::move(source); }

    void SetClockOffset(int32_t minutes) override;
    void SetSecondOffset(int32_t minutes) override;
    void SetBindTolerance(int32_t minutes) override;
    void SetGroupDistance(int32_t metres) override;
    int32_t GetSecondOffset() override;
    void LoadFromProject() override;
    bool ViewInGoogleEarth(int32_t largestSide, std::u16string* notOpened) override;
    bool ExportKmz(const std::u16string& path, int32_t largestSide, ProgressFn progress,
                   void* user) override;

    int32_t GetPhotoCount() override;
    int32_t GetMediaCount() override;
    void AddFolder(const std::u16string& folder, bool recurse, ProgressFn progress,
                   void* user) override;
    bool AddPhoto(const std::u16string& path) override;
    bool FindPhoto(const std::u16string& path) override;
    void SortPhotos() override;
    void AutoBind() override;
    void RemovePhoto(const std::u16string& path) override;
    wivObject_C* GetBoundObject(const std::u16string& path) override;
    void SetBoundObject(const std::u16string& path, wivObject_C* object, bool listed) override;
    void SetPosition(const std::u16string& path, double latitude, double longitude,
                     double elevation) override;
    std::vector<std::u16string> ListPhotosOfObject(const wivObject_C* object) override;
    void WriteAllGps(ProgressFn progress, void* user) override;
    void ShiftAllPhotoTimes(const PhotoTimeShift_S& shift, ProgressFn progress,
                            void* user) override;
    void ShiftPhotoTimes(const std::vector<std::u16string>& paths, const PhotoTimeShift_S& shift,
                         ProgressFn progress, void* user) override;
    std::vector<std::u16string> FindPhotosOfCamera(const std::u16string& camera) override;
    std::u16string GetCurPhoto() override;
    std::vector<std::u16string> GetSelectedPhotos() override;

  private:
    CMediaFile* FindMedia(const std::u16string& path);

    CPhotoManager& m_library;
    SelectionSource m_selection;
};
