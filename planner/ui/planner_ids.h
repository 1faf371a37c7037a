// The planner's resource ids: its menu commands, its menu and its texts. They are the planner's
// own (resources/planner/), apart from the tracker's ids of the same numbers.
#pragma once

#include <cstdint>

namespace plannerid {

// Menu 128 and its commands.
constexpr uint32_t kMenuMain = 128;
constexpr int kCmdSaveWorkspace = 32776;
constexpr int kCmdImportGpx = 32784;
constexpr int kCmdImportKml = 32785;
constexpr int kCmdExportGpx = 32786;
constexpr int kCmdExportKml = 32787;
constexpr int kCmdSyncToDevice = 32788;
constexpr int kCmdReadFromDevice = 32817;
constexpr int kCmdOptions = 32818;
constexpr int kCmdAbout = 57664;
constexpr int kCmdExit = 57665;

// Texts.
constexpr uint32_t kStrLocationInfo = 101;        // "    Location Info     "
constexpr uint32_t kStrNoDataInDevice = 107;      // "No data in device."
constexpr uint32_t kStrFailedCreateFile = 123;    // "Failed to create file - %s!"
constexpr uint32_t kStrAppName = 128;             // "Fyndel Planner"
constexpr uint32_t kStrSaveChanges = 144;         // "Save changes?"
constexpr uint32_t kStrFailedLoadGpx = 150;       // "Failed to load GPX file!"
constexpr uint32_t kStrFailedLoadKml = 153;       // "Failed to load KML file!"
constexpr uint32_t kStrElevation = 154;           // "Elevation"
constexpr uint32_t kStrItinerary = 155;           // "Itinerary"
constexpr uint32_t kStrConnectingModule = 159;    // "Connecting to GPS module..."
constexpr uint32_t kStrFailedWriteModule = 160;   // "Failed to write data into GPS module!"
constexpr uint32_t kStrFailedConnect = 169;       // "Failed to connect GPS module!"
constexpr uint32_t kStrFailedReadModule = 170;    // "Failed to read data from GPS module!"
constexpr uint32_t kStrFailedWriteProject = 171;  // "Failed to write data into current project!"
constexpr uint32_t kStrNotSwitchedOn =
    173;                                    // "Switch is not turned on or incompatible GPS device!"
constexpr uint32_t kStrSynchronized = 181;  // "Successfully synchronize project to device"
constexpr uint32_t kStrNoDevice = 183;          // "Can not find device!"
constexpr uint32_t kStrTooBig = 187;            // "Project is too big to synchronize."
constexpr uint32_t kStrReady = 57345;           // "Ready"

// "The plan has no routes or placemarks: no file was written."
constexpr uint32_t kStrNothingToExport = 195;

}  // namespace plannerid

// "Pellamoor Planner": the main window's title.
inline constexpr const char* kPlannerTitle = "Pellamoor Planner";
