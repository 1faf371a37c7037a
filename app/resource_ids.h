// The ids of the tracker's resources by name: its menus and tool bars, the commands their items
// and buttons run, the frame's bars, and the texts of its string tables. The resource files hold
// the numbers (menus/<language>/<menu>.txt, toolbars/<tool bar>.txt, strings/<language>.txt);
// every file that names an id uses its name here.
//
// The quoted text after an id is the start of its English text in the main menu, or else in the
// string table, so a search for what the screen shows finds the id's name, and a search for the
// name finds the code that uses it. The commands of the main window get their handlers in
// program/frame_commands.cpp.
#pragma once

#include <cstdint>

// --- Menus and tool bars ------------------------------------------------------------------------

constexpr uint32_t kMenuMain = 259;     // the main window's menu bar
constexpr uint32_t kToolBarMain = 259;  // the main window's tool bar

// --- Commands of the main menu, menu by menu -----------------------------------------------------

// File
constexpr int kCmdReadDeviceLog = 32995;          // "Read Device Log..."
constexpr int kCmdClearDeviceLog = 32996;         // "Clear Device Log"
constexpr int kCmdConfigGps = 32997;              // "Config GPS..."
constexpr int kCmdDownloadAgps = 33034;           // "Download AGPS..."
constexpr int kCmdNewProject = 57600;             // "New Project"
constexpr int kCmdOpenProject = 57601;            // "Open Project..."
constexpr int kCmdSaveProject = 57603;            // "Save Project"
constexpr int kCmdSaveProjectAs = 57604;          // "Save Project As"
constexpr int kCmdExportAsHtml = 33031;           // "Export as Html..."
constexpr int kCmdExportTracks = 33014;           // "Export Track(s)..."
constexpr int kCmdImportDestinationFile = 33025;  // "Import Destination File..."
constexpr int kCmdExportDestinationFile = 33026;  // "Export Destination File..."
constexpr int kCmdImportPoi = 33051;              // "Import POI..."
constexpr int kCmdImportPoiLine = 33054;          // "Import POI Line..."
constexpr int kCmdViewInGoogleEarth = 32969;      // "View in Google Earth"
constexpr int kCmdExportAsKmz = 32971;            // "Export as KMZ..."
constexpr int kCmdExit = 57665;                   // "Exit"
// View
constexpr int kCmdTour = 33039;          // "Tour"
constexpr int kCmdAnalysis = 33040;      // "Analysis"
constexpr int kCmdStatistics = 33041;    // "Statistics"
constexpr int kCmdShowViewTabs = 33042;  // "Show View Tabs"
// Photo/Media
constexpr int kCmdAddMediaFromFolder = 32991;      // "From Folder..." (Add Media Files)
constexpr int kCmdAddMediaFromFiles = 32992;       // "From Files..." (Add Media Files)
constexpr int kCmdRemovePhoto = 32975;             // "Remove Photo"
constexpr int kCmdWriteGpsInfoIntoPhotos = 32977;  // "Write GPS Info into Photos"
constexpr int kCmdShiftPhotoTime = 32979;          // "Shift Photo Time..."
// Track
constexpr int kCmdSplitTrack = 33019;            // "Split Track"
constexpr int kCmdSplitTrackAtPoint = 33021;     // the same, as the area map's menu names it
constexpr int kCmdMergeTracks = 33018;           // "Merge Tracks..."
constexpr int kCmdRemoveSelectedObject = 32981;  // "Remove Selected Object"
constexpr int kCmdProperties = 32982;            // "Properties"
// Upload
constexpr int kCmdUploadPhotosToFlickr = 33008;    // "Upload Photos to Flickr..."
constexpr int kCmdUploadPhotosToLocr = 33033;      // "Upload Photos to Locr..."
constexpr int kCmdUploadToFacebook = 33049;        // "Upload to Facebook..."
constexpr int kCmdUploadToJogNote = 33056;         // "Upload to JogNote..."
constexpr int kCmdManageUploadedProjects = 33052;  // "Manage uploaded projects..."
// Tools
constexpr int kCmdOptions = 32804;           // "Options..."
constexpr int kCmdPlanner = 33043;           // "Planner..."
constexpr int kCmdBrescovanPlanner = 33046;  // "Brescovan Planner..."
// Help
constexpr int kCmdUsersManual = 32951;     // "Users Manual"
constexpr int kCmdOnlineSupport = 33005;   // "Online Support"
constexpr int kCmdSoftwareUpdate = 33012;  // "Software Update"
constexpr int kCmdAbout = 57664;           // "About GPS Sorvel..." (shown with the program's name)

// --- Buttons of the main tool bar with ids of their own (they run their menu item's command) ---

constexpr int kCmdReadDeviceLogButton = 32998;           // "Read Device Log"
constexpr int kCmdAddMediaFromFolderButton = 32999;      // "Add media files from a folder"
constexpr int kCmdAddMediaFromFilesButton = 33000;       // "Add media files"
constexpr int kCmdWriteGpsInfoIntoPhotosButton = 33001;  // "Write GPS info into photos"
constexpr int kCmdViewInGoogleEarthButton = 33003;       // "View in Google Earth"
constexpr int kCmdExportAsKmzButton = 33004;             // "Export as KMZ"
constexpr int kCmdShiftPhotoTimeButton = 33006;          // "Shift photo time"

// --- Commands in no menu (run by other windows, by keys, or by nothing yet) ---------------------

constexpr int kCmdImportProjectArchive = 32788;  // the project manager in import mode
constexpr int kCmdExportProjectArchive = 32790;  // the active project saved as an archive
constexpr int kCmdImportIcons = 32861;           // the icon manager in import mode
constexpr int kCmdProjectManager = 32862;        // does nothing
constexpr int kCmdIconManager = 32863;           // the icon manager
constexpr int kCmdSaveAsTemplate = 32865;        // does nothing, enabled with a project
constexpr int kCmdNothingKey = 32881;            // Ctrl+Shift+Alt+R: does nothing
// The area map's printing (Ctrl+P prints); they act on the map window the track editor shows.
constexpr int kCmdPrintSetup = 57606;    // the printer's page set-up
constexpr int kCmdPrint = 57607;         // the print dialog, then the printout
constexpr int kCmdPrintDirect = 57608;   // the printout on the printer set up, no dialog
constexpr int kCmdPrintPreview = 57609;  // the printout's preview
// F6 and Shift+F6: the keyboard focus to the next or the previous pane beside the area map.
constexpr int kCmdNextPane = 57680;
constexpr int kCmdPrevPane = 57681;
constexpr int kCmdNothing = 32965;               // does nothing, enabled
constexpr int kCmdDownloadHotStartData = 33022;  // does nothing

// The area map's on-map buttons; they act on the map window the track editor shows.
constexpr int kCmdInsertMap = 32793;    // a picture chosen becomes a map of the project
constexpr int kCmdAddPoi = 32800;       // the add-POI mode on or off
constexpr int kCmdZoomIn = 32811;       // one step closer
constexpr int kCmdZoom100 = 32839;      // does nothing
constexpr int kCmdFitToWindow = 32840;  // the whole picture in the window
constexpr int kCmdAreaZoom = 32841;     // the area-zoom mode on or off

// --- The main window's bars ----------------------------------------------------------------------

// Bars carry their id as their name; the command of the same id shows or hides the bar.
constexpr int kBarMenu = 32771;   // the menu bar
constexpr int kBarTheme = 32775;  // the theme bar (made hidden)
// The bar toggles: the two bars above and eight the tracker does not make, whose commands stay
// disabled.
constexpr int kBarToggleIds[] = {kBarMenu, kBarTheme, 32779, 32780, 32782,
                                 32808,    32928,     32929, 32933, 32945};
constexpr int kBarMainTool = 59392;  // the main tool bar's window
// The controls at the end of the main tool bar.
constexpr int kBarTimeZoneLabel = 1127;
constexpr int kBarTimeZoneCombo = 1128;
constexpr int kBarDaylightSaving = 1129;

// The status bar's pane of the cursor's position; its id is also the id of its text.
constexpr uint32_t kPaneLocationInfo = 32810;

// --- Texts -------------------------------------------------------------------------------------

// Shared by many windows
constexpr uint32_t kStrOk = 61195;          // "OK"
constexpr uint32_t kStrCancel = 61196;      // "Cancel"
constexpr uint32_t kStrSelectFolder = 418;  // "Select Folder:"
constexpr uint32_t kStrSelectTrack = 173;   // "Select Track"
constexpr uint32_t kStrName = 723;          // "Name"
constexpr uint32_t kStrDate = 13;           // "Date"
constexpr uint32_t kStrDateTime = 105;      // "Date/Time"
constexpr uint32_t kStrPlaceMark = 104;     // "Place Mark"
constexpr uint32_t kStrLatitude = 64;       // "Latitude"
constexpr uint32_t kStrLongitude = 65;      // "Longitude"
constexpr uint32_t kStrDistance = 381;      // "Distance"
constexpr uint32_t kStrTimeColon = 351;     // "Time:"
constexpr uint32_t kStrDays = 169;          // "days"
constexpr uint32_t kStrHours = 170;         // "hours"
constexpr uint32_t kStrMinutes = 61188;     // "minutes"
constexpr uint32_t kStrSeconds = 158;       // "seconds"
constexpr uint32_t kStrMeters = 160;        // "meters"
constexpr uint32_t kStrMetreUnit = 305;     // "m"
constexpr uint32_t kStrFootUnit = 306;      // "ft"
constexpr uint32_t kStrKmPerHour = 266;     // "km/h"
constexpr uint32_t kStrMilesPerHour = 304;  // "mi/h"
constexpr uint32_t kStrAddPhotos = 138;     // "Add Photos..."
constexpr uint32_t kStrPhotoName = 102;     // "Photo Name"

// The main window
constexpr uint32_t kStrReady = 57345;               // "Ready"
constexpr uint32_t kStrDisplayTimeZone = 115;       // "Display Time Zone:"
constexpr uint32_t kStrDaylightSavingTime = 378;    // "Daylight Saving Time"
constexpr uint32_t kStrTour = 427;                  // "Tour"
constexpr uint32_t kStrAnalysis = 428;              // "Analysis"
constexpr uint32_t kStrStatistics = 429;            // "Statistics"
constexpr uint32_t kStrGoogleMap = 133;             // "Google Map"
constexpr uint32_t kStrTrackEditor = 114;           // "Track Editor"
constexpr uint32_t kStrGlobalMap = 76;              // "Global Map"
constexpr uint32_t kStrTrackList = 245;             // "Track List"
constexpr uint32_t kStrSpeedAltitudeView = 333;     // "Speed/Altitude View"
constexpr uint32_t kStrPhotoView = 97;              // "Photo View"
constexpr uint32_t kStrPhotoList = 99;              // "Photo List"
constexpr uint32_t kStrMediaList = 271;             // "Media List"
constexpr uint32_t kStrAbout = 149;                 // "About"
constexpr uint32_t kStrBuildDate = 58;              // "Build Date:"
constexpr uint32_t kStrWaitingForSportLog = 573;    // "Waiting for DB synchronization"
constexpr uint32_t kStrKeyringNotRunning = 870;     // "The desktop's keyring (secret service)"
constexpr uint32_t kStrSelectTracksToExport = 255;  // "Please select tracks to export:"
constexpr uint32_t kStrSelectTracksToMerge = 343;   // "Please select two or more tracks"
constexpr uint32_t kStrFailedMergeTracks = 347;     // "Failed to merge tracks!"
constexpr uint32_t kStrPreparingPhotoList = 182;    // "Preparing photo list..."
constexpr uint32_t kStrAskClearDeviceLog = 557;     // "Are you sure you want to clear data?"
constexpr uint32_t kStrPlannerNotStarted = 880;     // "The planner program %s is missing or"

// Icons
constexpr uint32_t kStrIconManager = 162;    // "Icon Manager"
constexpr uint32_t kStrIconPool = 163;       // "Icon Pool:"
constexpr uint32_t kStrImport = 164;         // "Import..."
constexpr uint32_t kStrClose = 165;          // "Close"
constexpr uint32_t kStrAskReplaceIcon = 31;  // "Icon %s is existing in icon pool."

// The options dialog
constexpr uint32_t kStrOptions = 61194;                // "Options"
constexpr uint32_t kStrMetric = 93;                    // "Metric"
constexpr uint32_t kStrImperial = 94;                  // "Imperial"
constexpr uint32_t kStrNautical = 95;                  // "Nautical"
constexpr uint32_t kStrUnitAndCoordination = 143;      // "Unit and Coordination"
constexpr uint32_t kStrDistanceUnit = 61185;           // "Distance unit:"
constexpr uint32_t kStrLatLong = 145;                  // "Lat/Long:"
constexpr uint32_t kStrDegreesMinutesSeconds = 146;    // "Degrees, Minutes, Seconds"
constexpr uint32_t kStrDegrees = 147;                  // "Degrees"
constexpr uint32_t kStrTrack = 344;                    // "Track"
constexpr uint32_t kStrSeparateTracks = 345;           // "Separate tracks when waypoint time"
constexpr uint32_t kStrPhoto = 148;                    // "Photo"
constexpr uint32_t kStrPhotoTimeZone = 61186;          // "Photo Time Zone:"
constexpr uint32_t kStrMaxPhotoTrackDiffTime = 61187;  // "Max photo/track diff time:"
constexpr uint32_t kStrGroupPhotos = 346;              // "Group photos when distance is less"
constexpr uint32_t kStrGroupPhotosNote = 681;          // "(This feature can be grouped photos"
constexpr uint32_t kStrGoogleEarthGoogleMap = 187;     // "Google Earth / Google Map"
constexpr uint32_t kStrPhotoSizeInKmz = 61190;         // "Photo size in KMZ:"
constexpr uint32_t kStrPixels = 61191;                 // "pixels"
constexpr uint32_t kStrDisplayLanguage = 61192;        // "Display Language"
constexpr uint32_t kStrPreferredLanguage = 61193;      // "Preferred Language:"
constexpr uint32_t kStrDisplayChinaGoogleMap = 188;    // "Display China Google Map"
constexpr uint32_t kStrMapServer = 562;                // "Map Server"

// Projects
constexpr uint32_t kStrUntitled = 341;                   // "Untitled"
constexpr uint32_t kStrDescription = 135;                // "Description"
constexpr uint32_t kStrAskSaveChanges = 327;             // "Save changes to %s?"
constexpr uint32_t kStrAskDeleteActiveProject = 33;      // "Delete current active project - %s?"
constexpr uint32_t kStrAskReplaceProject = 871;          // "Project %s exists."
constexpr uint32_t kStrAskDelete = 51;                   // "Are you sure you want to delete %s?"
constexpr uint32_t kStrAskReplaceTemplate = 32;          // "Template project %s exists."
constexpr uint32_t kStrNameExistsOrInvalid = 24;         // "Name exists or is invalid."
constexpr uint32_t kStrFailedCreateFolder = 34;          // "Fail to create directory - %s !"
constexpr uint32_t kStrNotAFolder = 35;                  // "'%s' is not a directory!"
constexpr uint32_t kStrProjectMissing = 36;              // "Project - '%s' is not exist."
constexpr uint32_t kStrFailedDeleteProject = 37;         // "Failed to delete project - %s!"
constexpr uint32_t kStrFailedRenameProject = 38;         // "Failed to rename project - %s!"
constexpr uint32_t kStrFailedRenameFolder = 39;          // "Failed to rename directory - %s!"
constexpr uint32_t kStrTemplateMissing = 40;             // "Template project '%s' is not exist."
constexpr uint32_t kStrFailedDeleteTemplate = 41;        // "Failed to delete template project"
constexpr uint32_t kStrFailedCreateMap = 42;             // "Failed to create map - %s!"
constexpr uint32_t kStrFailedDeleteMap = 43;             // "Failed to delete map - %s!"
constexpr uint32_t kStrFailedDeleteFile = 44;            // "Failed to delete file - %s!"
constexpr uint32_t kStrFailedCreateFile = 45;            // "Failed to create file - %s!"
constexpr uint32_t kStrNoActiveProject = 46;             // "There is no active project!"
constexpr uint32_t kStrFailedCopyFile = 47;              // "Failed to copy file - %s!"
constexpr uint32_t kStrFailedMoveFile = 48;              // "Failed to move file - %s!"
constexpr uint32_t kStrIconExists = 49;                  // "Icon '%s' exists."
constexpr uint32_t kStrNoDataInDevice = 136;             // "No data in device."
constexpr uint32_t kStrFailedLoadRapi = 140;             // "Failed to load rapi.dll!"
constexpr uint32_t kStrFailedConnectMobileDevice = 142;  // "Failed to connect to Windows Mobile"
constexpr uint32_t kStrProjectExists = 262;              // "Project exists!"
constexpr uint32_t kStrFailedOpenProject = 23377;        // "Failed to open project - %s."
constexpr uint32_t kStrFailedSaveProject = 23380;        // "Failed to save project - %s."
constexpr uint32_t kStrGeneratingKmz = 116;              // "Generating KMZ file..."
constexpr uint32_t kStrFailedExportTracks = 256;         // "Failed to export track(s)!"
constexpr uint32_t kStrAskSimplifyKml = 414;             // "Do you want to simplify the kml file"
constexpr uint32_t kStrAskSimplifyGpx = 553;             // "Do you want to simplify the gpx file?"

// The logger
constexpr uint32_t kStrConnectingGps = 125;       // "Connecting to GPS module..."
constexpr uint32_t kStrClearingGpsLog = 141;      // "Clearing GPS log..."
constexpr uint32_t kStrClearLog = 230;            // "Clear log ..."
constexpr uint32_t kStrLogEmpty = 269;            // "Data log storage is empty now!"
constexpr uint32_t kStrResettingDevice = 279;     // "Resetting device..."
constexpr uint32_t kStrMemoryNearlyFull = 366;    // "Device memory is nearly full..."
constexpr uint32_t kStrAskClearFullMemory = 367;  // "The data logger is almost full"
constexpr uint32_t kStrBadDeviceName = 372;       // "Device name is invalid string"
constexpr uint32_t kStrReadLogDone = 570;         // "Successfully read logged data."
constexpr uint32_t kStrLogCleared = 751;          // "Successfully clear log"
constexpr uint32_t kStrSelectTracksToAdd = 236;   // "Please select tracks to add to current"
constexpr uint32_t kStrTrackName = 232;           // "Track Name"
constexpr uint32_t kStrStartTime = 233;           // "Start Time"
constexpr uint32_t kStrEndTime = 234;             // "End Time"
constexpr uint32_t kStrTotalDistance = 235;       // "Total Distance"
// The track report.
constexpr uint32_t kStrReportDuration = 247;      // "Duration"
constexpr uint32_t kStrTotalWayPoint = 599;       // "Total Way Point"
constexpr uint32_t kStrExportDots = 600;          // "Export..."
constexpr uint32_t kStrReportExported = 601;      // "Successfully export track report."
constexpr uint32_t kStrExportTrackReport = 652;   // "Export track report"
constexpr uint32_t kStrExportTrackWithMap = 653;  // "Export track with map"
constexpr uint32_t kStrReadLogFromFiles = 550;    // "Read log from files"
constexpr uint32_t kStrDir = 551;                 // "Dir"
constexpr uint32_t kStrFileName = 552;            // "File Name"
constexpr uint32_t kStrAskReadManyFiles = 556;    // "Reading too many files in program"
constexpr uint32_t kStrChooseFolder = 676;        // "Please select a folder"
constexpr uint32_t kStrReadLogOnly = 685;         // "Read log only"
constexpr uint32_t kStrReadLogAndPhotos = 686;    // "Read log and import photo"
constexpr uint32_t kStrPhotoFolder = 687;         // "Photo folder:"
constexpr uint32_t kStrReadLog = 721;             // "Read log"
constexpr uint32_t kStrBrowse = 722;              // "Browser"
// The logger's settings dialog
constexpr uint32_t kStrConfigureGps = 151;         // "Configure GPS module"
constexpr uint32_t kStrConnectionSetting = 152;    // "Connection Setting"
constexpr uint32_t kStrAutoScanGps = 153;          // "Auto Scan GPS Module"
constexpr uint32_t kStrManualSetting = 154;        // "Manual Setting"
constexpr uint32_t kStrComPort = 155;              // "COM port:"
constexpr uint32_t kStrGpsLogSetting = 156;        // "GPS Log Setting"
constexpr uint32_t kStrLogEveryTime = 157;         // "Log every" (seconds)
constexpr uint32_t kStrConnect = 161;              // "Connect..."
constexpr uint32_t kStrMemoryUsed = 261;           // "%d %s Memory Used"
constexpr uint32_t kStrLogCriteria = 265;          // "Log Criteria:"
constexpr uint32_t kStrDataLogMemory = 267;        // "Data Log Memory"
constexpr uint32_t kStrResetDevice = 280;          // "Reset Device"
constexpr uint32_t kStrWhenMemoryFull = 281;       // "When data logger memory is full:"
constexpr uint32_t kStrOverwrite = 282;            // "Overwrite"
constexpr uint32_t kStrStopLog = 283;              // "Stop log"
constexpr uint32_t kStrApply = 285;                // "Apply"
constexpr uint32_t kStrDeviceStatus = 289;         // "Device status:"
constexpr uint32_t kStrLogEveryDistance = 348;     // "Log every" (metres)
constexpr uint32_t kStrUserName = 389;             // "User Name:"
constexpr uint32_t kStrTimeRange = 411;            // "Valid setting is between 1 and 120"
constexpr uint32_t kStrDistanceRange = 412;        // "Valid setting is between 1 and 1000"
constexpr uint32_t kStrSettingNotSupported = 563;  // "Does not support %s setting."
constexpr uint32_t kStrAuto = 571;                 // "Auto"
constexpr uint32_t kStrDeviceNotSupported = 703;   // "Do not support this device"

// The web map and its info pages
constexpr uint32_t kStrLatitudeLabel = 241;        // "Latitude:"
constexpr uint32_t kStrLongitudeLabel = 242;       // "Longitude:"
constexpr uint32_t kStrElapsedTimeLabel = 290;     // "Elapsed Time:"
constexpr uint32_t kStrSpeedLabel = 291;           // "Speed:"
constexpr uint32_t kStrGpsAltitude = 515;          // "GPS Altitude"
constexpr uint32_t kStrBarAltitude = 568;          // "BAR Altitude"
constexpr uint32_t kStrMarkerInfo = 430;           // "Marker Info"
constexpr uint32_t kStrMarker1 = 431;              // "Marker1"
constexpr uint32_t kStrMarker2 = 432;              // "Marker2"
constexpr uint32_t kStrTimeHms = 433;              // "Time (h:m:s)"
constexpr uint32_t kStrSpeed = 434;                // "Speed"
constexpr uint32_t kStrElevation = 435;            // "Elevation"
constexpr uint32_t kStrScreenCapture = 718;        // "ScreenCapture"
constexpr uint32_t kStrRatingExcellent = 5000;     // "Excellent"
constexpr uint32_t kStrRatingVeryGood = 5001;      // "Very Good"
constexpr uint32_t kStrRatingGood = 5002;          // "Good"
constexpr uint32_t kStrRatingFair = 5003;          // "Fair"
constexpr uint32_t kStrRatingPoor = 5004;          // "Poor"
constexpr uint32_t kStrRatingNone = 5005;          // "None"
constexpr uint32_t kStrYes = 5006;                 // "Yes"
constexpr uint32_t kStrNo = 5007;                  // "No"
constexpr uint32_t kStrPriceVeryExpensive = 5008;  // "Very Expensive"
constexpr uint32_t kStrPriceExpensive = 5009;      // "Expensive"
constexpr uint32_t kStrPriceModerate = 5010;       // "Moderate"
constexpr uint32_t kStrPriceCheap = 5011;          // "Cheap"
constexpr uint32_t kStrPriceVeryCheap = 5012;      // "Very Cheap"

// Photos and media
constexpr uint32_t kStrGeoTagged = 103;            // "Geo Tagged"
constexpr uint32_t kStrMake = 106;                 // "Make"
constexpr uint32_t kStrModel = 107;                // "Model"
constexpr uint32_t kStrFlashUsed = 108;            // "Flash Used"
constexpr uint32_t kStrFocalLength = 109;          // "Focal Length"
constexpr uint32_t kStrExposureTime = 110;         // "Exposure Time"
constexpr uint32_t kStrAperture = 111;             // "Aperture"
constexpr uint32_t kStrIsoEquivalent = 112;        // "ISO Equivalent"
constexpr uint32_t kStrExposureBias = 113;         // "Exposure Bias"
constexpr uint32_t kStrShiftingPhotoTime = 117;    // "Shifting photo time..."
constexpr uint32_t kStrWritingGpsInfo = 118;       // "Writing GPS info into photos..."
constexpr uint32_t kStrNextPhoto = 128;            // "Next photo"
constexpr uint32_t kStrPreviousPhoto = 129;        // "Previous photo"
constexpr uint32_t kStrRotateLeft = 130;           // "Rotate left"
constexpr uint32_t kStrRotateRight = 131;          // "Rotate Right"
constexpr uint32_t kStrRemovePhoto = 132;          // "Remove photo"
constexpr uint32_t kStrComments = 144;             // "Comments:"
constexpr uint32_t kStrFlashYes = 259;             // "Yes"
constexpr uint32_t kStrFlashNo = 260;              // "No"
constexpr uint32_t kStrVideoSize = 272;            // "Video Size"
constexpr uint32_t kStrDuration = 273;             // "Duration"
constexpr uint32_t kStrFullScreen = 274;           // "Full Screen"
constexpr uint32_t kStrCannotPlayMedia = 276;      // "This media file cannot be played here."
constexpr uint32_t kStrAskDeleteMedia = 308;       // "Are you sure you want to delete selection"
constexpr uint32_t kStrRemoveSelectedItems = 334;  // "Remove selected item(s)"
constexpr uint32_t kStrHtmlFiles = 361;            // "Html, Full files"
constexpr uint32_t kStrExportHtml = 363;           // "Export Html..."
constexpr uint32_t kStrPreview = 364;              // "Preview:"
constexpr uint32_t kStrSave = 365;                 // "Save..."
constexpr uint32_t kStrApplyPhotos = 368;          // "Apply Photos"
constexpr uint32_t kStrAllPhotos = 369;            // "All Photos"
constexpr uint32_t kStrSelectedPhotos = 370;       // "Selected photos"
constexpr uint32_t kStrByCamera = 371;             // "By camera:"
constexpr uint32_t kStrAskDeletePhotos = 712;      // "Are you sure you want to delete selection"

// Destinations
constexpr uint32_t kStrFinderProperties = 299;   // "Finder Properties"
constexpr uint32_t kStrNameLabel = 238;          // "Name:"
constexpr uint32_t kStrCategoryLabel = 324;      // "Category:"
constexpr uint32_t kStrRatingLabel = 325;        // "Rating:"
constexpr uint32_t kStrBriefLabel = 322;         // "Brief: (will be saved to device)"
constexpr uint32_t kStrDescriptionLabel = 199;   // "Description:"
constexpr uint32_t kStrTagsLabel = 323;          // "Tag(s):"
constexpr uint32_t kStrScheduleLabel = 413;      // "Schedule:"
constexpr uint32_t kStrGpsInfo = 239;            // "GPS Info"
constexpr uint32_t kStrTagSelector = 326;        // "Tag Selector"
constexpr uint32_t kStrInvalidDeviceName = 301;  // "Empty name or invalid string"
// The destination and finder pages
constexpr uint32_t kStrRatingColumn = 11;               // "Rating"
constexpr uint32_t kStrNameColumn = 57;                 // "Name"
constexpr uint32_t kStrCategoryColumn = 296;            // "Category"
constexpr uint32_t kStrSelectFinderItemsLabel = 302;    // "Please select finder items:"
constexpr uint32_t kStrSelectFinderItems = 303;         // "Select Finder Items"
constexpr uint32_t kStrExportDestinationsFailed = 307;  // "Failed to export destination list!"
constexpr uint32_t kStrAskDeleteSelection = 308;  // "Are you sure you want to delete selection(s)?"
constexpr uint32_t kStrSearchFilter = 311;        // "Search/Filter:"
constexpr uint32_t kStrClearSearch = 312;         // "Clear Search/Filter text"
constexpr uint32_t kStrFilterByTag = 313;         // "Filter by Tag"
constexpr uint32_t kStrClearTagFilter = 314;      // "Clear Tag filter"
constexpr uint32_t kStrImportFinderList = 315;    // "Import finder list file"
constexpr uint32_t kStrExportFinderList = 316;    // "Export finder list as file"
constexpr uint32_t kStrWriteFinderList = 317;     // "Write finder list into device"
constexpr uint32_t kStrEditCategory = 318;        // "Edit category"
constexpr uint32_t kStrFinderPropertiesTip = 319;  // "Finder properties..."
constexpr uint32_t kStrRemoveDestinations = 320;   // "Remove selected destination(s)"
constexpr uint32_t kStrFinderItemInfo = 321;       // "Finder Item Info"
constexpr uint32_t kStrReadWaypoints = 390;        // "Read waypoints from device"
constexpr uint32_t kStrFinderNotSupported = 724;   // "Do not support this device"
constexpr uint32_t kStrDestinationsPage = 5100;    // "Destinations"
constexpr uint32_t kStrFinderListPage = 5101;      // "Finder List"
constexpr uint32_t kStrRoutes = 5102;              // "Routes"
constexpr uint32_t kStrPOIListPage = 5110;         // "POI List"
constexpr uint32_t kStrRouteListPage = 5111;       // "Route List"

// The activity page
constexpr uint32_t kStrSummaryTab = 456;  // "Summary"
constexpr uint32_t kStrGraphTab = 519;    // "Graph"

// The statistics page, its work area, its table and chart, and the export fields dialog
constexpr uint32_t kStrStatDistance = 698;            // "Distance"
constexpr uint32_t kStrStatTotalTime = 477;           // "Total Time"
constexpr uint32_t kStrStatMovingTime = 478;          // "Moving Time"
constexpr uint32_t kStrStatCalories = 472;            // "Calories"
constexpr uint32_t kStrStatAverageSpeed = 709;        // "Average Speed"
constexpr uint32_t kStrStatAverageMovingSpeed = 711;  // "Average Moving Speed"
constexpr uint32_t kStrStatMaxSpeed = 710;            // "Max Speed"
constexpr uint32_t kStrStatTotalCalories = 560;       // "Total Calories"
constexpr uint32_t kStrStatTotalAscent = 699;         // "Total Ascent"
constexpr uint32_t kStrStatNumberOfActivities = 533;  // "Number of Activities"
constexpr uint32_t kStrStatAverageHeartRate = 725;    // "Average Heart Rate"
constexpr uint32_t kStrStatMaximumHeartRate = 726;    // "Maximum Heart Rate"
constexpr uint32_t kStrStatAverageIntensity = 727;    // "Average Intensity"
constexpr uint32_t kStrStatMaximumIntensity = 728;    // "Maximum Intensity"
constexpr uint32_t kStrStatAverageCadence = 729;      // "Average Cadence"
constexpr uint32_t kStrStatMaximumCadence = 730;      // "Maximun Cadence"
constexpr uint32_t kStrStatAverage = 575;             // "Average"
constexpr uint32_t kStrStatCountCaption = 577;        // "#"
constexpr uint32_t kStrExportReport = 554;            // "Export Report..."
constexpr uint32_t kStrSelectOptionsForGraph = 523;   // "Select Options for Graph"
constexpr uint32_t kStrShowLabel = 524;               // "Show:"
constexpr uint32_t kStrFromLabel = 525;               // "From:"
constexpr uint32_t kStrToLabel = 526;                 // "To:"
constexpr uint32_t kStrTimeUnit = 527;                // "Time Unit"
constexpr uint32_t kStrGroupMonth = 528;              // "Month"
constexpr uint32_t kStrGroupWeek = 529;               // "Week"
constexpr uint32_t kStrGroupDay = 530;                // "Day"
constexpr uint32_t kStrGroupActivity = 531;           // "Activity"
constexpr uint32_t kStrSportTypeLabel = 439;          // "Sport Type:"
constexpr uint32_t kStrSportBiking = 447;             // "Biking"
constexpr uint32_t kStrSportRunning = 448;            // "Running"
constexpr uint32_t kStrSportWalking = 449;            // "Walking"
constexpr uint32_t kStrSportMotorCycling = 450;       // "Motor Cycling"
constexpr uint32_t kStrSportRowing = 451;             // "Rowing"
constexpr uint32_t kStrSportSkiing = 452;             // "Skiing"
constexpr uint32_t kStrSportMultiSport = 453;         // "MultiSport"
constexpr uint32_t kStrSportOther = 454;              // "Other"
constexpr uint32_t kStrAllTypes = 534;                // "All Types"
constexpr uint32_t kStrChartView = 535;               // "Chart View"
constexpr uint32_t kStrTableView = 536;               // "Table View"
// The period buttons run from "This Week" (537) to "Past 90 Days" (549).
constexpr uint32_t kStrThisWeek = 537;                  // "This Week"
constexpr uint32_t kStrPast90Days = 549;                // "Past 90 Days"
constexpr uint32_t kIconExportReport = 565;             // the export button's icon
constexpr uint32_t kBitmapPeriodGlyphs = 138;           // the eight glyphs of the period buttons
constexpr uint32_t kStrSelectFieldsToExport = 561;      // "Select fields to export"
constexpr uint32_t kStrStatisticsFileNotWritten = 895;  // "The statistics cannot be written to"
constexpr uint32_t kStrStatisticsFileNotOpened = 896;   // "No program opened the statistics file"
constexpr uint32_t kStrKmlFileNotOpened = 904;          // "No program opened the KML file"
constexpr uint32_t kStrKmlFileNotWritten = 905;         // "The KML file for the globe viewer"
