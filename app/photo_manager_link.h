// The project's photo library as the photo commands and the map edits use it. A photo or media
// file is named by its file path, as the library keeps it; the library itself lives above the
// command layer and installs itself here at start-up. Until one is installed the commands find
// no photos and add none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct wivObject_C;

// A shift of shot times: later when forward, else earlier.
struct PhotoTimeShift_S {
    bool forward = true;
    int32_t days = 0;
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
};

class PhotoManagerLink_A {
  public:
    // The percent done and a line of text about the file at hand; false stops the work.
    using ProgressFn = bool (*)(int32_t percent, const std::u16string& text, void* user);

    virtual ~PhotoManagerLink_A();

    // How many photos, and how many other media files, the project has.
    virtual int32_t GetPhotoCount() = 0;
    virtual int32_t GetMediaCount() = 0;
    // Adds every file of the folder (and of its sub-folders with recurse): images as photos,
    // other files it knows as media; reports before each file.
    virtual void AddFolder(const std::u16string& folder, bool recurse, ProgressFn progress,
                           void* user) = 0;
    // The file as a photo or media file of the library, the one it has or a new one; false for
    // a file it cannot use.
    virtual bool AddPhoto(const std::u16string& path) = 0;
    virtual bool FindPhoto(const std::u16string& path) = 0;
    virtual void SortPhotos() = 0;
    // Binds every photo and media file with a valid time to the track point nearest in time.
    virtual void AutoBind() = 0;
    // Takes the photo out of the library and deletes its store objects.
    virtual void RemovePhoto(const std::u16string& path) = 0;
    // The project object the photo is bound to; null when none (or no such photo).
    virtual wivObject_C* GetBoundObject(const std::u16string& path) = 0;
    // Binds the photo to the object (null unbinds it); listed adds it to the map's display list.
    virtual void SetBoundObject(const std::u16string& path, wivObject_C* object, bool listed) = 0;
    virtual void SetPosition(const std::u16string& path, double latitude, double longitude,
                             double elevation) = 0;
    // The photos bound to the object, in the library's order.
    virtual std::vector<std::u16string> ListPhotosOfObject(const wivObject_C* object) = 0;
    // Writes the bound position into every photo file.
    virtual void WriteAllGps(ProgressFn progress, void* user) = 0;
    virtual void ShiftAllPhotoTimes(const PhotoTimeShift_S& shift, ProgressFn progress,
                                    void* user) = 0;
    virtual void ShiftPhotoTimes(const std::vector<std::u16string>& paths,
                                 const PhotoTimeShift_S& shift, ProgressFn progress,
                                 void* user) = 0;
    // The photos whose camera model is the name.
    virtual std::vector<std::u16string> FindPhotosOfCamera(const std::u16string& camera) = 0;
    // The photo shown in the photo view; empty when none.
    virtual std::u16string GetCurPhoto() = 0;
    // The photos of the rows selected in the photo list pane, in row order.
    virtual std::vector<std::u16string> GetSelectedPhotos() = 0;
};

// The library in use; null until one is installed (the caller keeps it alive).
void SetPhotoManagerLink(PhotoManagerLink_A* library);
PhotoManagerLink_A* GetPhotoManagerLink();
