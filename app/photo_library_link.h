// The photo library as the application shell sets it up at start-up, reached through this
// interface so that the shell does not depend on it. The program installs its photo library at
// start-up.
#pragma once

#include <cstdint>
#include <string>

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
    // longer side) as a KMZ file and opens that with the desktop's viewer of KML files.
    virtual bool ViewInGoogleEarth(int32_t largestSide) = 0;
    // Packs the active project as the KMZ file of the path, reporting as it goes; false when the
    // package was not written, or the report answered false.
    virtual bool ExportKmz(const std::u16string& path, int32_t largestSide, ProgressFn progress,
                           void* user) = 0;
};

// The photo library in use; null until the program installs one (the caller keeps it alive).
void SetPhotoLibraryLink(PhotoLibraryLink_A* library);
PhotoLibraryLink_A* GetPhotoLibraryLink();

// A photo library that keeps the settings it is given and nothing else: the program runs with
// it until it has a photo library of its own, and tests read what the shell handed over. It
// has no photos and writes no packages.
class PhotoLibraryStandIn : public PhotoLibraryLink_A {
  public:
    void SetClockOffset(int32_t minutes) override { clockOffset = minutes; }
    void SetSecondOffset(int32_t minutes) override { secondOffset = minutes; }
    void SetBindTolerance(int32_t minutes) override { bindTolerance = minutes; }
    void SetGroupDistance(int32_t metres) override { groupDistance = metres; }
    int32_t GetSecondOffset() override { return secondOffset; }
    void LoadFromProject() override { ++loads; }
    bool ViewInGoogleEarth(int32_t) override { return false; }
    bool ExportKmz(const std::u16string&, int32_t, ProgressFn, void*) override { return false; }

    int32_t clockOffset = 0;
    int32_t secondOffset = 0;
    int32_t bindTolerance = 0;
    int32_t groupDistance = 0;
    // How often the lists were rebuilt from the project.
    int loads = 0;
};
