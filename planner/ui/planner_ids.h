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
constexpr int kCmdExportFitCourse = 32820;     // "FIT Course..." (Export)
constexpr int kCmdExportTcxCourse = 32821;     // "TCX Course..." (Export)
constexpr int kCmdSendCourseToDevice = 32822;  // "Send Course to Device..."
constexpr int kCmdOptions = 32818;
constexpr int kCmdUndo = 57643;  // "&Undo" (Edit)
constexpr int kCmdRedo = 57644;  // "&Redo" (Edit)
constexpr int kCmdAbout = 57664;
constexpr int kCmdExit = 57665;

// The project tree's right-click menu.
constexpr int kCmdPlacemarkProperties = 32802;  // "Properties..." of a placemark
constexpr int kCmdRemovePlacemark = 32803;      // "Remove" of a placemark
constexpr int kCmdEditLine = 32807;             // "Edit" of a line
constexpr int kCmdRemoveLine = 32808;           // "Remove" of a line
constexpr int kCmdLineProperties = 32809;       // "Properties..." of a line
constexpr int kCmdAddNewProject = 32811;        // "Add New Project"
constexpr int kCmdAddPlacemark = 32812;         // "Add Placemark"
constexpr int kCmdAddLine = 32813;              // "Add Line"
constexpr int kCmdRemoveProject = 32815;        // "Remove Current Project"
constexpr int kCmdHeightsFromTerrain = 32823;   // "Heights from Terrain" of a line

// Texts.
constexpr uint32_t kStrLocationInfo = 101;        // "    Location Info     "
constexpr uint32_t kStrNoDataInDevice = 107;      // "No data in device."
constexpr uint32_t kStrFailedCreateFile = 123;    // "Failed to create file - %s!"
constexpr uint32_t kStrAppName = 128;             // "Fyndel Planner"
constexpr uint32_t kStrCancel = 139;              // "Cancel"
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
constexpr uint32_t kStrNoDevice = 183;      // "Can not find device!"
constexpr uint32_t kStrTooBig = 187;        // "Project is too big to synchronize."
constexpr uint32_t kStrReady = 57345;       // "Ready"

// The project manager's failures, by their codes.
constexpr uint32_t kStrFailedConnectMobile = 106;  // "Failed to connect to Windows Mobile device!"
constexpr uint32_t kStrFailedCreateDirectory = 108;  // "Fail to create directory - %s !"
constexpr uint32_t kStrNotADirectory = 109;          // "'%s' is not a directory!"
constexpr uint32_t kStrFailedOpenProject = 110;      // "Failed to open project - %s."
constexpr uint32_t kStrProjectNotExist = 111;        // "Project - '%s' is not exist."
constexpr uint32_t kStrFailedDeleteProject = 112;    // "Failed to delete project - %s!"
constexpr uint32_t kStrFailedRenameProject = 113;    // "Failed to rename project - %s!"
constexpr uint32_t kStrFailedRenameDirectory = 114;  // "Failed to rename directory - %s!"
constexpr uint32_t kStrTemplateNotExist = 115;       // "Template project '%s' is not exist."
constexpr uint32_t kStrTemplateExists = 116;  // "Template project %s exists. Replace it wit..."
constexpr uint32_t kStrFailedDeleteTemplate = 117;  // "Failed to delete template project - %s!"
constexpr uint32_t kStrFailedCreateMap = 118;       // "Failed to create map - %s!"
constexpr uint32_t kStrFailedDeleteMap = 119;       // "Failed to delete map - %s!"
constexpr uint32_t kStrFailedDeleteFile = 120;      // "Failed to delete file - %s!"
constexpr uint32_t kStrProjectExists = 121;         // "Project exists!"
constexpr uint32_t kStrNameExistsOrInvalid =
    122;                                         // "Name exists or is invalid. Please give ano..."
constexpr uint32_t kStrNoActiveProject = 124;    // "There is no active project!"
constexpr uint32_t kStrFailedSaveProject = 125;  // "Failed to save project - %s."
constexpr uint32_t kStrFailedCopyFile = 126;     // "Failed to copy file - %s!"
constexpr uint32_t kStrFailedMoveFile = 127;     // "Failed to move file - %s!"
constexpr uint32_t kStrIconExists = 129;         // "Icon '%s' exists."
constexpr uint32_t kStrFailedLoadRapi = 130;     // "Failed to load rapi.dll!"

// "The plan has no routes or placemarks: no file was written."
constexpr uint32_t kStrNothingToExport = 195;
// "Another planner is already working in the workspace %s. ..."
constexpr uint32_t kStrWorkspaceInUse = 196;
// "The file ends early, at line %s: ..."
constexpr uint32_t kStrFileEndsEarly = 197;
// "%s coordinates of the file could not be read ..."
constexpr uint32_t kStrCoordinatesSkipped = 198;
// "One coordinate of the file could not be read ..."
constexpr uint32_t kStrCoordinateSkipped = 199;
// "The file is damaged at line %s: ..."
constexpr uint32_t kStrFileDamagedAt = 200;

// Courses out to files and to a sport device.
constexpr uint32_t kStrChooseCourseFolder = 210;   // "Choose the folder for the %1 course fil"
constexpr uint32_t kStrAskReplaceCourses = 211;    // "These files are in %1 already: ..."
constexpr uint32_t kStrNoRoutesForCourses = 212;   // "The plan has no routes: no course was"
constexpr uint32_t kStrNoSportDevice = 213;        // "No sport device is connected: ..."
constexpr uint32_t kStrDeviceFolderNotMade = 214;  // "The folder %1 could not be made on the"
constexpr uint32_t kStrCoursesSentToDevice = 215;  // "Written to the device, in %1: ..."

// Bitmaps (bitmaps/<id>.png).
constexpr uint32_t kBitmapAbout = 136;              // the about dialog's picture
constexpr uint32_t kBitmapProjectTreeImages = 360;  // the images of the project tree's items

// Bars: each carries its id as its name.
constexpr int kBarProjectTree = 32783;  // the project tree's bar

// Dialogs and windows, named by their ids.
constexpr int kDlgAbout = 100;      // the about dialog
constexpr int kDlgItinerary = 138;  // the itinerary's pane
constexpr int kDlgOptions = 170;    // the options dialog

// Controls: each carries its id as its object name; each dialog numbers its own.
constexpr int kCtlOk = 1;                           // the OK button
constexpr int kCtlCancel = 2;                       // the Cancel button
constexpr int kCtlAboutPicture = 1006;              // the about dialog's picture
constexpr int kCtlAboutProduct = 1007;              // the program and its version
constexpr int kCtlAboutBuildDate = 1010;            // the build date
constexpr int kCtlGraphChart = 1000;                // the chart of the route's heights
constexpr int kCtlGraphScrollBar = 1350;            // scrolls the chart
constexpr int kCtlGraphZoomIn = 1273;               // "Zoom In"
constexpr int kCtlGraphZoomOut = 1351;              // "Zoom Out"
constexpr int kCtlOptionsLine = 1002;               // the line above the buttons
constexpr int kCtlOptionsUnitCombo = 1138;          // the distance unit
constexpr int kCtlOptionsDmsRadio = 1139;           // coordinates in degrees, minutes and seconds
constexpr int kCtlOptionsDegreesRadio = 1140;       // coordinates in degrees
constexpr int kCtlOptionsUnitGroup = 1141;          // "Unit and Coordination"
constexpr int kCtlOptionsDistanceUnitLabel = 1142;  // "Distance Unit"
constexpr int kCtlOptionsLatLongLabel = 1143;       // "Lat/Long"
constexpr int kCtlOptionsLanguageGroup = 1230;      // "Display Language"
constexpr int kCtlOptionsLanguageLabel = 1231;      // "Preferred Language"
constexpr int kCtlOptionsLanguageCombo = 1232;      // the language
constexpr int kCtlOptionsRoutingGroup = 1240;       // "Routes along roads"
constexpr int kCtlOptionsRoutingFolderLabel = 1241;   // "Routing data folder:"
constexpr int kCtlOptionsRoutingFolder = 1242;        // the routing data folder
constexpr int kCtlOptionsRoutingBrowse = 1243;        // "Browse..."
constexpr int kCtlOptionsRoutingMake = 1244;          // "Make from Extract..."
constexpr int kCtlOptionsRoutingStatus = 1245;        // what the folder holds
constexpr int kCtlOptionsRoutingProfileLabel = 1246;  // "Profile:"
constexpr int kCtlOptionsRoutingProfile = 1247;       // the routing profile
constexpr int kCtlOptionsRoutingModeLabel = 1248;     // "Route:"
constexpr int kCtlOptionsRoutingMode = 1249;          // shortest or quickest
constexpr int kCtlMapBrowser = 1069;                // the map's browser
constexpr int kCtlProjectTree = 1429;               // the project tree
constexpr int kCtlProjectTreeNewProject = 1273;     // the new project's link
constexpr int kCtlProjectTreeRemoveProject = 1276;  // the link that removes the project
constexpr int kCtlProjectTreeMappingList = 1277;    // the mapping list's link
constexpr int kCtlItineraryPage = 10001;            // the itinerary's web page
constexpr int kCtlClientTabs = 59648;               // the tabs of the client area

}  // namespace plannerid

// "Pellamoor Planner": the main window's title.
inline constexpr const char* kPlannerTitle = "Pellamoor Planner";
