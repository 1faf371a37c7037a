// The photo library as the application shell sets it up at start-up, reached through this
// interface so that the shell does not depend on it. The program installs its photo library at
// start-up.
#pragma once

#include <cstdint>

class PhotoLibraryLink_A {
  public:
    virtual ~PhotoLibraryLink_A();

    // The camera clocks' offset from UTC, minutes (UTC = local time + offset).
    virtual void SetClockOffset(int32_t minutes) = 0;
    // The offset of the time zone in which times are shown, minutes.
    virtual void SetSecondOffset(int32_t minutes) = 0;
    // The largest time between a photo and the track point it is bound to, minutes.
    virtual void SetBindTolerance(int32_t minutes) = 0;
    // The distance below which photos are grouped, metres.
    virtual void SetGroupDistance(int32_t metres) = 0;
};

// The photo library in use; null until the program installs one (the caller keeps it alive).
void SetPhotoLibraryLink(PhotoLibraryLink_A* library);
PhotoLibraryLink_A* GetPhotoLibraryLink();

// A photo library that keeps the settings it is given and nothing else: the program runs with
// it until it has a photo library of its own, and tests read what the shell handed over.
class PhotoLibraryStandIn : public PhotoLibraryLink_A {
  public:
    void SetClockOffset(int32_t minutes) override { clockOffset = minutes; }
    void SetSecondOffset(int32_t minutes) override { secondOffset = minutes; }
    void SetBindTolerance(int32_t minutes) override { bindTolerance = minutes; }
    void SetGroupDistance(int32_t metres) override { groupDistance = metres; }

    int32_t clockOffset = 0;
    int32_t secondOffset = 0;
    int32_t bindTolerance = 0;
    int32_t groupDistance = 0;
};
