// The project's photo library as the application shell sets it up at start-up and as the photo
// commands and the map edits use it, reached through this interface so that the shell does not
// depend on it. A photo or media file is named by its file path, as the library keeps it. The
// program installs its photo library at start-up.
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

class PhotoLibraryLink_A {
  public:
    // The percent done and a line of text about the file at hand; false stops the work.
    using ProgressFn = bool (*)(int32_t percent, const std::u16string& text, void* user);

    virtual ~PhotoLibraryLink_A();

    // The camera clocks' offset from UTC, minutes (UTC = local time + offset).
    virtual void SetClockOffset(int32_t minutes) = 0;
    // The offset of the time zone in which times are shown, minutes.
    virtual void SetSecondOffset(int32_t minutes) = 0;
    // The largest time between a photo and the track point it is bound to, minutes.
    virtual void SetBindTolerance(int32_t minutes) = 0;
    // The distance below which photos are grouped, metres.
    virtual void SetGroupDistance(int32_t metres) = 0;
    // The display offset as last set, minutes.
    virtual int32_t GetSecondOffset() = 0;

    // Rebuilds the photo and media lists from the active project.
    virtual void LoadFromProject() = 0;
    // Packs the active project with its photos (none larger than largestSide pixels on its
    // longer side) as a KMZ file and opens that with the desktop's viewer of KML files; false
    // when it was not shown. notOpened (when given) receives the path of a KML file that was
    // written but that no program opened.
    virtual bool ViewInGoogleEarth(int32_t largestSide, std::u16string* notOpened) = 0;
    // Packs the active project as the KMZ file of the path, reporting as it goes; false when the
    // package was not written, or the report answered false.
    virtual bool ExportKmz(const std::u16string& path, int32_t largestSide, ProgressFn progress,
                           void* user) = 0;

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

// The photo library in use; null until the program installs one (the caller keeps it alive).
void SetPhotoLibraryLink(PhotoLibraryLink_A* library);
PhotoLibraryLink_A* GetPhotoLibraryLink();

// A photo library that keeps the settings it is given, takes no file and writes no packages: the
// program runs with it until it has a photo library of its own, and tests read what the shell
// handed over.
class PhotoLibraryStandIn : public PhotoLibraryLink_A {
  public:
    void SetClockOffset(int32_t minutes) override { clockOffset = minutes; }
    void SetSecondOffset(int32_t minutes) override { secondOffset = minutes; }
    void SetBindTolerance(int32_t minutes) override { bindTolerance = minutes; }
    void SetGroupDistance(int32_t metres) override { groupDistance = metres; }
    int32_t GetSecondOffset() override { return secondOffset; }
    void LoadFromProject() override { ++loads; }
    bool ViewInGoogleEarth(int32_t, std::u16string*) override { return false; }
    bool ExportKmz(const std::u16string&, int32_t, ProgressFn, void*) override { return false; }

    int32_t GetPhotoCount() override { return 0; }
    int32_t GetMediaCount() override { return 0; }
    void AddFolder(const std::u16string&, bool, ProgressFn, void*) override {}
    bool AddPhoto(const std::u16string&) override { return false; }
    bool FindPhoto(const std::u16string&) override { return false; }
    void SortPhotos() override {}
    void AutoBind() override {}
    void RemovePhoto(const std::u16string&) override {}
    wivObject_C* GetBoundObject(const std::u16string&) override { return nullptr; }
    void SetBoundObject(const std::u16string&, wivObject_C*, bool) override {}
    void SetPosition(const std::u16string&, double, double, double) override {}
    std::vector<std::u16string> ListPhotosOfObject(const wivObject_C*) override { return {}; }
    void WriteAllGps(ProgressFn, void*) override {}
    void ShiftAllPhotoTimes(const PhotoTimeShift_S&, ProgressFn, void*) override {}
    void ShiftPhotoTimes(const std::vector<std::u16string>&, const PhotoTimeShift_S&, ProgressFn,
                         void*) override {}
    std::vector<std::u16string> FindPhotosOfCamera(const std::u16string&) override { return {}; }
    std::u16string GetCurPhoto() override { return {}; }
    std::vector<std::u16string> GetSelectedPhotos() override { return {}; }

    int32_t clockOffset = 0;
    int32_t secondOffset = 0;
    int32_t bindTolerance = 0;
    int32_t groupDistance = 0;
    // How often the lists were rebuilt from the project.
    int loads = 0;
};
