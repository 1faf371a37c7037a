// The options that the application itself loads at start-up and writes back at exit: the three
// view options of the maps, and the two units. Each group is written back only when it was
// loaded, so a start-up that ends before loading them leaves the stored ones as they are.
#pragma once

#include <cstdint>

class CTimeZoneList;

// The maps' view options, read by the area map when it draws and toggled by its commands.
struct AppViewOptions {
    bool showCalibPoint = false;
    bool showExternalPOI = true;
    bool showPOIInfoTip = false;
};

class CAppOptions {
  public:
    // Each stored value of the three replaces the initial setting; a missing one keeps it.
    void LoadViewOptionFromReg();
    // Writes the three as "%d" (1 or 0).
    void SaveViewOptionToReg();
    // Fills the unit caches (g_DistanceUnit, g_LatLongUnit) from the options.
    void LoadUnitOptionFromReg();
    // Writes the unit caches back.
    void SaveUnitOptionToReg();

    AppViewOptions& View() { return m_view; }

  private:
    AppViewOptions m_view;
    bool m_viewLoaded = false;
    bool m_unitLoaded = false;
};

// What the photo library takes from the options at start-up; every offset in minutes with the
// sign rule UTC = local time + offset.
struct PhotoStartOptions {
    int32_t clockOffset = 0;    // the camera clocks' zone (PresetPhotoTimeZone)
    int32_t displayOffset = 0;  // the display zone (PresetDispTimeZone, DaylightSaving)
    int32_t bindTolerance = 0;  // minutes (MaxDiffPhotoTime)
    int32_t groupDistance = 0;  // metres (GroupPhotoDistance)
};

// Loads the system's time zones into zones and turns the photo options into offsets; a zone
// that is not in the list gives 0.
PhotoStartOptions LoadPhotoOptionFromReg(CTimeZoneList& zones);
