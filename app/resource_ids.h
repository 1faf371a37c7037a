// The ids of the tracker's resources by name: its menus and tool bars, the commands their items
// and buttons run, the frame's bars, the texts of its string tables, its icons and bitmaps, and the
// controls of its dialogs. The resource files hold the numbers (menus/<language>/<menu>.txt,
// toolbars/<tool bar>.txt, strings/<language>.txt, icons/<id>.png, bitmaps/<id>.png); every file
// that names an id uses its name here, and scripts/check_ids.py fails on an id named or numbered
// anywhere else. An id has one name, which says what the text, command or control is.
//
// The quoted text after an id is the start of its English text in the main menu, or else in the
// string table, so a search for what the screen shows finds the id's name, and a search for the
// name finds the code that uses it. The commands of the main window get their handlers in
// program/frame_commands.cpp.
#pragma once

#include <cstdint>

// --- Menus and tool bars ------------------------------------------------------------------------

constexpr uint32_t kMenuMain = 259;            // the main window's menu bar
constexpr uint32_t kToolBarMain = 259;         // the main window's tool bar
constexpr uint32_t kMenuAreaMapContext = 167;  // the area map's right-click menu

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
constexpr int kCmdExportActivityFit = 33060;      // "As FIT..." (Export Activity)
constexpr int kCmdExportActivityTcx = 33061;      // "As TCX..." (Export Activity)
constexpr int kCmdExportCourseFit = 33062;        // "As FIT..." (Export Course)
constexpr int kCmdExportCourseTcx = 33063;        // "As TCX..." (Export Course)
constexpr int kCmdSendCourseToDevice = 33064;     // "Send Course to Device..."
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
constexpr int kCmdUploadPhotosToFlickr = 33008;     // "Upload Photos to Flickr..."
constexpr int kCmdUploadPhotosToFlickrToo = 33010;  // the same command under a second id
constexpr int kCmdUploadPhotosToLocr = 33033;       // "Upload Photos to Locr..."
constexpr int kCmdUploadToFacebook = 33049;         // "Upload to Facebook..."
constexpr int kCmdUploadToJogNote = 33056;          // "Upload to JogNote..."
constexpr int kCmdManageUploadedProjects = 33052;   // "Manage uploaded projects..."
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
// The area map's right-click menu and its sketch commands
constexpr int kCmdObjectProperties = 32849;  // the properties of the object under the cursor
constexpr int kCmdAddRoute = 32955;          // the route sketch on or off
constexpr int kCmdDeleteSelected = 32956;    // deletes the selected objects
constexpr int kCmdStartRouteHere = 32958;    // a route sketch starting at the cursor
constexpr int kCmdContinueLine = 32960;      // the selected line goes on
constexpr int kCmdDeletePoint = 32961;       // deletes the point under the cursor
// The object info page's tool bar
constexpr int kCmdBackward = 32912;  // "Backward"
constexpr int kCmdForward = 32913;   // "Forward"
constexpr int kCmdHome = 32914;      // "Home"

// --- The main window's bars ----------------------------------------------------------------------

// Bars carry their id as their name; the command of the same id shows or hides the bar.
constexpr int kBarMenu = 32771;   // the menu bar
constexpr int kBarTheme = 32775;  // the theme bar (made hidden)
// The bar toggles: the two bars above and eight the tracker does not make, whose commands stay
// disabled.
constexpr int kBarToggleIds[] = {kBarMenu, kBarTheme, 32779, 32780, 32782,
                                 32808,    32928,     32929, 32933, 32945};
constexpr int kBarStatus = 59393;          // the status bar
constexpr int kBarStatusAnimation = 5005;  // the animation on the status bar
constexpr int kBarMainTool = 59392;        // the main tool bar's window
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
constexpr uint32_t kStrOptionsGeneral = 24740;         // "General"
// Its Maps page
constexpr uint32_t kStrMapsPage = 24741;          // "Maps"
constexpr uint32_t kStrOnlineTiles = 24742;       // "Online map"
constexpr uint32_t kStrTileAddress = 24743;       // "Tile address:"
constexpr uint32_t kStrTileAttribution = 24744;   // "Credit shown on the map:"
constexpr uint32_t kStrLocalTileSets = 24745;     // "Local tile sets"
constexpr uint32_t kStrTileSetName = 24746;       // "Name"
constexpr uint32_t kStrTileSetZooms = 24747;      // "Zoom levels"
constexpr uint32_t kStrTileSetBounds = 24748;     // "Bounds"
constexpr uint32_t kStrTileSetPath = 24749;       // "File or folder"
constexpr uint32_t kStrAddTileFile = 24750;       // "Add File..."
constexpr uint32_t kStrAddTileFolder = 24751;     // "Add Folder..."
constexpr uint32_t kStrRemoveTileSet = 24752;     // "Remove"
constexpr uint32_t kStrTileCache = 24753;         // "Tile cache"
constexpr uint32_t kStrTileCacheLimit = 24754;    // "Room on disk for fetched tiles:"
constexpr uint32_t kStrMegabytes = 24755;         // "MB"
constexpr uint32_t kStrEmptyTileCache = 24756;    // "Empty the tile cache"
constexpr uint32_t kStrTileCacheEmptied = 24757;  // "The tile cache was emptied: %s freed."
constexpr uint32_t kStrBadTileAddress = 24758;    // "The tile address must be an http or"
constexpr uint32_t kStrNoTileSet = 24759;         // "The maps cannot show this as a tile"
constexpr uint32_t kStrTileSetFilter = 24760;     // "MBTiles files (*.mbtiles)|"
constexpr uint32_t kStrChooseTileFolder = 24761;  // "Choose a folder of tiles"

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
// What Read Device Log says of the files it read
constexpr uint32_t kStrReadFilesHeading = 940;         // "What each file is, and what of it wa"
constexpr uint32_t kStrFileKept = 941;                 // "%1: %2. Kept: %3."
constexpr uint32_t kStrKindActivity = 942;             // "an activity"
constexpr uint32_t kStrKindTrackLog = 943;             // "a track log"
constexpr uint32_t kStrKindLocations = 944;            // "saved locations"
constexpr uint32_t kStrFileCourse = 945;               // "%1: a course, a plan to follow. Kept"
constexpr uint32_t kStrCourseRoute = 946;              // "the route "%1""
constexpr uint32_t kStrFileNoActivity = 947;           // "%1: holds no activity: %2."
constexpr uint32_t kStrKindActivityNoPositions = 948;  // "an activity without positions"
constexpr uint32_t kStrKeptWithoutPosition = 949;      // "Without a position, which no map sho"
constexpr uint32_t kStrFileNothingKept = 950;          // "%1: holds nothing to keep."
constexpr uint32_t kStrFileNotRead = 951;              // "%1: could not be read."
constexpr uint32_t kStrFileCancelled = 952;            // "%1: not read: the reading was cancel"
constexpr uint32_t kStrFileSameActivity = 24882;       // "%1: the same activity as %2 (the sam"
constexpr uint32_t kStrLeftOutNoPosition = 953;        // "Left out: %1 without a position."
constexpr uint32_t kStrFileCrcKept = 954;              // "Its CRC does not match, so the file "
constexpr uint32_t kStrFileEndsAtLine = 955;           // "It ends early, at line %1; what it h"
constexpr uint32_t kStrFileEndsAtByte = 956;           // "It ends early, at byte %1; what it h"
constexpr uint32_t kStrFileDamagedAtLine = 990;        // "It is damaged at line %1; what it he"
constexpr uint32_t kStrTracksOfPoints = 957;           // "%1 of %2"
constexpr uint32_t kStrOneTrack = 958;                 // "%1 track"
constexpr uint32_t kStrTracks = 959;                   // "%1 tracks"
constexpr uint32_t kStrOnePoint = 960;                 // "%1 point"
constexpr uint32_t kStrPoints = 961;                   // "%1 points"
constexpr uint32_t kStrOnePoi = 962;                   // "%1 point of interest"
constexpr uint32_t kStrPois = 963;                     // "%1 points of interest"
constexpr uint32_t kStrOneRecord = 964;                // "%1 record"
constexpr uint32_t kStrRecords = 965;                  // "%1 records"
constexpr uint32_t kStrOnePlace = 966;                 // "%1 place"
constexpr uint32_t kStrPlaces = 967;                   // "%1 places"
constexpr uint32_t kStrFitSettingsFile = 968;          // "a settings file"
constexpr uint32_t kStrFitSportFile = 969;             // "a sport profile"
constexpr uint32_t kStrFitWorkoutFile = 970;           // "a workout"
constexpr uint32_t kStrFitScheduleFile = 971;          // "a schedule"
constexpr uint32_t kStrFitWeightFile = 972;            // "a weight scale file"
constexpr uint32_t kStrFitTotalsFile = 973;            // "a totals file"
constexpr uint32_t kStrFitGoalsFile = 974;             // "a goals file"
constexpr uint32_t kStrFitBloodPressureFile = 975;     // "a blood pressure file"
constexpr uint32_t kStrFitMonitoringFile = 976;        // "a monitoring file"
constexpr uint32_t kStrFitActivitySummaryFile = 977;   // "an activity summary"
constexpr uint32_t kStrFitSegmentFile = 978;           // "a segment"
constexpr uint32_t kStrFitSegmentListFile = 979;       // "a segment list"
constexpr uint32_t kStrFitDeviceFile = 980;            // "a device description"
constexpr uint32_t kStrFitOtherFile = 981;             // "a FIT file of type %1"
constexpr uint32_t kStrFileNotStored = 987;            // "%1: not kept: the project could no"
constexpr uint32_t kStrFileNoProject = 988;            // "%1: not read: no project is open."
// The exports of activities and courses, and courses sent to a sport device
constexpr uint32_t kStrSelectActivitiesToExport = 1150;  // "Please select the tracks to export"
constexpr uint32_t kStrSelectCoursesToExport = 1151;     // "Please select the tracks or routes t"
constexpr uint32_t kStrSelectCoursesToSend = 1152;       // "Please select the tracks or routes t"
constexpr uint32_t kStrChooseExportFolder = 1153;        // "Choose the folder for the %1 files"
constexpr uint32_t kStrAskReplaceFiles = 1154;           // "These files are in %1 already:"
constexpr uint32_t kStrExportingActivities = 1155;       // "Exporting activities..."
constexpr uint32_t kStrExportingCourses = 1156;          // "Exporting courses..."
constexpr uint32_t kStrSendingCourses = 1157;            // "Sending courses to the device..."
constexpr uint32_t kStrNoSportDevice = 1158;             // "No sport device is connected: no dr"
constexpr uint32_t kStrDeviceFolderNotMade = 1159;       // "The folder %1 could not be made on "
constexpr uint32_t kStrCoursesSentToDevice = 1160;       // "Written to the device, in %1:"
constexpr uint32_t kStrCoursesNotSent = 24720;           // "Not written to the device:"
constexpr uint32_t kStrExportAsFit = 1161;               // "Export as FIT..."
constexpr uint32_t kStrExportAsTcx = 1162;               // "Export as TCX..."
// The terrain heights and the climb
constexpr uint32_t kStrHeightsPage = 1222;          // "Heights"
constexpr uint32_t kStrSrtmFolder = 1223;           // "Folder of SRTM height tiles (.hgt, .hg"
constexpr uint32_t kStrElevationServer = 1224;      // "Elevation tile server:"
constexpr uint32_t kStrClimbGroup = 1225;           // "Climb"
constexpr uint32_t kStrClimbHysteresisGps = 1226;   // "Rises and falls of GPS heights count "
constexpr uint32_t kStrClimbHysteresisBaro = 1227;  // "Rises and falls of barometric heights"
constexpr uint32_t kStrHeightsFromTerrain = 1228;   // "Heights from Terrain"
constexpr uint32_t kStrTerrainAlsoNoHeight = 1229;  // "Some points have no height. Give th"
constexpr uint32_t kStrTerrainNoHeights = 1230;     // "The terrain has no heights under th"
constexpr uint32_t kStrTerrainFilesRefused = 1231;  // "These height files were not read:"
constexpr uint32_t kStrTerrainHeightsSet = 1232;    // "%s points took the terrain's height."
constexpr uint32_t kStrChooseSrtmFolder = 1233;     // "Choose..."
constexpr uint32_t kStrHeightsGroup = 1234;         // "Terrain heights"
constexpr uint32_t kStrGraphTerrain = 1251;         // "Terrain"
// The file list of Read Device Log
constexpr uint32_t kStrNoteColumn = 982;      // "Note"
constexpr uint32_t kStrCourseNote = 983;      // "Course"
constexpr uint32_t kStrReadBeforeNote = 984;  // "Already read"
constexpr uint32_t kStrFilesTicked = 985;     // "%1 of %2 files ticked"
constexpr uint32_t kStrFilesDating = 986;     // "Dating the files: %1 of %2"
constexpr uint32_t kStrFileTicked = 989;      // "%1 of %2 file ticked"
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

// The training analysis: the activity's Power page, the thresholds dialog, the Statistics view's
// fitness chart and best efforts
constexpr uint32_t kStrPowerTab = 24000;               // "Power"
constexpr uint32_t kStrPowerCurve = 24001;             // "Power Curve (best average power for ever"
constexpr uint32_t kStrCurveThisActivity = 24002;      // "This activity"
constexpr uint32_t kStrCurveBestAllTime = 24003;       // "Best of all time"
constexpr uint32_t kStrCurveBest90Days = 24004;        // "Best of the last 90 days"
constexpr uint32_t kStrWeightedPower = 24005;          // "Weighted Power"
constexpr uint32_t kStrPowerIntensity = 24006;         // "Intensity (weighted / threshold power)"
constexpr uint32_t kStrTrainingLoad = 24007;           // "Training Load"
constexpr uint32_t kStrPowerVariability = 24008;       // "Variability (weighted / average power)"
constexpr uint32_t kStrPowerWork = 24009;              // "Work"
constexpr uint32_t kStrAveragePower = 24010;           // "Average Power"
constexpr uint32_t kStrHeartRateLoad = 24011;          // "Heart-Rate Load"
constexpr uint32_t kStrThresholdPower = 24012;         // "Threshold Power"
constexpr uint32_t kStrThresholdHeartRate = 24013;     // "Threshold Heart Rate"
constexpr uint32_t kStrMaxHeartRateThreshold = 24014;  // "Maximum Heart Rate"
constexpr uint32_t kStrRestingHeartRate = 24015;       // "Resting Heart Rate"
constexpr uint32_t kStrPowerZones = 24016;             // "Time in Power Zones (% of threshold powe"
constexpr uint32_t kStrHeartRateZonesOfThreshold =
    24017;                                            // "Time in Heart-Rate Zones (% of threshold"
constexpr uint32_t kStrZone = 24018;                  // "Zone"
constexpr uint32_t kStrZoneRange = 24019;             // "Range"
constexpr uint32_t kStrZoneShare = 24020;             // "Share"
constexpr uint32_t kStrBestEfforts = 24021;           // "Best Efforts"
constexpr uint32_t kStrBestEffortFigure = 24022;      // "Best"
constexpr uint32_t kStrBestEffortValue = 24023;       // "Value"
constexpr uint32_t kStrBestEffortActivity = 24024;    // "Activity"
constexpr uint32_t kStrBestPowerOf = 24025;           // "Best %s power"
constexpr uint32_t kStrBestTimeOf = 24026;            // "Fastest %s"
constexpr uint32_t kStrHalfMarathon = 24027;          // "half marathon"
constexpr uint32_t kStrMarathon = 24028;              // "marathon"
constexpr uint32_t kStrGapsAndSpikesNote = 24029;     // "How gaps and spikes are taken: a pause o"
constexpr uint32_t kStrEditThresholds = 24030;        // "Thresholds..."
constexpr uint32_t kStrThresholdsTitle = 24031;       // "Thresholds"
constexpr uint32_t kStrThresholdFrom = 24032;         // "From"
constexpr uint32_t kStrThresholdEstimated = 24033;    // "%s (estimated: 220 - age)"
constexpr uint32_t kStrNoThresholdPower = 24034;      // "Set a threshold power (Thresholds...) fo"
constexpr uint32_t kStrFitness = 24035;               // "Fitness (42-day average)"
constexpr uint32_t kStrFatigue = 24036;               // "Fatigue (7-day average)"
constexpr uint32_t kStrForm = 24037;                  // "Form (fitness - fatigue)"
constexpr uint32_t kStrDailyLoad = 24038;             // "Daily Load"
constexpr uint32_t kStrFitnessView = 24039;           // "Fitness"
constexpr uint32_t kStrBestEffortsView = 24040;       // "Best Efforts"
constexpr uint32_t kStrStatAveragePower = 24041;      // "Average Power"
constexpr uint32_t kStrStatMaximumPower = 24042;      // "Maximum Power"
constexpr uint32_t kStrAddThreshold = 24043;          // "Add"
constexpr uint32_t kStrRemoveThreshold = 24044;       // "Remove"
constexpr uint32_t kStrThresholdKind = 24045;         // "Threshold"
constexpr uint32_t kStrZoneName = 24046;              // "Zone %s"
constexpr uint32_t kStrNoPowerRecorded = 24047;       // "The activity recorded no power."
constexpr uint32_t kStrNoThresholdHeartRate = 24048;  // "Set a threshold heart rate (Thresholds.."
constexpr uint32_t kStrThresholdValue = 24049;        // "Value"
constexpr uint32_t kStrCountedAgainst = 24050;        // "Counted against the thresholds of the ac"
constexpr uint32_t kStrStatTrainingLoad = 24051;      // "Training Load"
constexpr uint32_t kStrStatWeightedPower = 24052;     // "Weighted Power"
constexpr uint32_t kStrStatWork = 24053;              // "Work"
constexpr uint32_t kStrNoBestEffort = 24054;          // "no activity reaches it"
constexpr uint32_t kStrNoBestEfforts = 24722;         // "None: no power over 5 seconds, and no r"
constexpr uint32_t kStrNoHeartRateRecorded = 24881;   // "The activity recorded no heart rate."
constexpr uint32_t kStrStatPowerIntensity = 24055;    // "Power Intensity"
constexpr uint32_t kStrStatHeartRateLoad = 24056;     // "Heart-Rate Load"
constexpr uint32_t kStrHeartRateLoadStandsIn = 24057;  // "Power was read over %s of the timer time"
constexpr uint32_t kStrZonesWaitForTrack = 24058;      // "The zones and the heart-rate load count "
constexpr uint32_t kStrThresholdFromDevice = 24059;    // "from the device, %s"
// The critical-power model, the W' balance and the intervals found in a ride
constexpr uint32_t kStrCriticalPowerModel = 24900;      // "Critical Power Model"
constexpr uint32_t kStrCriticalPower = 24901;           // "Critical Power (CP)"
constexpr uint32_t kStrWPrime = 24902;                  // "W'"
constexpr uint32_t kStrPeakPower = 24903;               // "Pmax (best 1 s)"
constexpr uint32_t kStrModelTooFewEfforts = 24904;      // "No model: it needs best efforts at 4 or"
constexpr uint32_t kStrModelCurve = 24905;              // "Model, %s"
constexpr uint32_t kStrModelSpan = 24906;               // "Span of the model:"
constexpr uint32_t kStrWPrimeBalance = 24907;           // "W' Balance"
constexpr uint32_t kStrLowestWPrimeBalance = 24908;     // "Lowest W' balance"
constexpr uint32_t kStrWPrimeSpent = 24909;             // "W' spent above CP"
constexpr uint32_t kStrWPrimeMatches = 24910;           // "Matches (falls of 2 kJ or more)"
constexpr uint32_t kStrWPrimeAtEnd = 24911;             // "W' balance at the end"
constexpr uint32_t kStrFromTheModel = 24912;            // "%s (from the model)"
constexpr uint32_t kStrNoWPrimeBalance = 24913;         // "No W' balance: it needs CP and W', set "
constexpr uint32_t kStrModelNoFit = 24914;              // "No model: the best efforts give no CP a"
constexpr uint32_t kStrBestOfSpan = 24915;              // "Best, %s"
constexpr uint32_t kStrWPrimeLowestAt = 24916;          // "at %s"
constexpr uint32_t kStrModelCountedAgainst = 24917;     // "CP and W' of the balance"
constexpr uint32_t kStrFoundBest = 24920;               // "Best %s"
constexpr uint32_t kStrFoundEffort = 24921;             // "Effort"
constexpr uint32_t kStrFoundClimb = 24922;              // "Climb"
constexpr uint32_t kStrFoundRow = 24923;                // "found"
constexpr uint32_t kStrKeepAsLap = 24924;               // "Keep as Lap"
constexpr uint32_t kStrVam = 24925;                     // "VAM"
constexpr uint32_t kStrCriticalPowerThreshold = 24930;  // "Critical Power (W)"
constexpr uint32_t kStrWPrimeThreshold = 24931;         // "W' (kJ)"
constexpr uint32_t kStrGraphWPrimeBalance = 24932;      // "W' balance (kJ)"
constexpr uint32_t kStrRunPaceThreshold = 24933;        // "Threshold Pace of Runs (min/km)"
constexpr uint32_t kStrSwimPaceThreshold = 24934;       // "Critical Swim Speed (min/100 m)"
constexpr uint32_t kStrPaceZones = 24935;               // "Pace Zones"
constexpr uint32_t kStrNoThresholdPace = 24936;         // "Set a threshold pace (Thresholds...) fo"

// Two activities side by side
constexpr uint32_t kStrCompareWith = 24940;          // "Compare With..."
constexpr uint32_t kStrCompareTitle = 24941;         // "Compare Activities"
constexpr uint32_t kStrCompareFirst = 24942;         // "First:"
constexpr uint32_t kStrCompareSecond = 24943;        // "Second:"
constexpr uint32_t kStrCompareWhole = 24944;         // "Whole activity"
constexpr uint32_t kStrComparePower = 24945;         // "Power (W)"
constexpr uint32_t kStrCompareHeartRate = 24946;     // "Heart Rate (bpm)"
constexpr uint32_t kStrCompareSpeed = 24947;         // "Speed (%s)"
constexpr uint32_t kStrCompareHeight = 24948;        // "Height (%s)"
constexpr uint32_t kStrCompareDifference = 24949;    // "Difference"
constexpr uint32_t kStrCompareGap = 24950;           // "Time at the same distance"
constexpr uint32_t kStrCompareBehind = 24951;        // "second %s behind"
constexpr uint32_t kStrCompareAhead = 24952;         // "second %s ahead"
constexpr uint32_t kStrCompareLevel = 24953;         // "level"
constexpr uint32_t kStrCompareAt = 24954;            // "At %s"
constexpr uint32_t kStrComparePickPlace = 24955;     // "Click the chart for the values at a place."
constexpr uint32_t kStrCompareMinutes = 24957;       // "Time (min)"
constexpr uint32_t kStrCompareDistanceAxis = 24958;  // "Distance (%s)"
constexpr uint32_t kStrCompareFirstColumn = 24959;   // "First"
constexpr uint32_t kStrCompareSecondColumn = 24960;  // "Second"

// The Analysis view's Laps page, and the laps on its chart and map
constexpr uint32_t kStrLapsTab = 24300;             // "Laps"
constexpr uint32_t kStrLapColumn = 24301;           // "Lap"
constexpr uint32_t kStrSplitColumn = 24302;         // "Split"
constexpr uint32_t kStrLapStart = 24303;            // "Start"
constexpr uint32_t kStrLapElapsed = 24304;          // "Elapsed"
constexpr uint32_t kStrLapTimer = 24305;            // "Timer"
constexpr uint32_t kStrLapMoving = 24306;           // "Moving"
constexpr uint32_t kStrLapDistance = 24307;         // "Distance (%s)"
constexpr uint32_t kStrLapAvgSpeed = 24308;         // "Avg Speed (%s)"
constexpr uint32_t kStrLapMaxSpeed = 24309;         // "Max Speed (%s)"
constexpr uint32_t kStrLapAvgHeartRate = 24310;     // "Avg Heart Rate (bpm)"
constexpr uint32_t kStrLapMaxHeartRate = 24311;     // "Max Heart Rate (bpm)"
constexpr uint32_t kStrLapAvgCadence = 24312;       // "Avg Cadence (rpm)"
constexpr uint32_t kStrLapMaxCadence = 24313;       // "Max Cadence (rpm)"
constexpr uint32_t kStrLapAvgPower = 24314;         // "Avg Power (W)"
constexpr uint32_t kStrLapMaxPower = 24315;         // "Max Power (W)"
constexpr uint32_t kStrLapAscent = 24316;           // "Ascent (%s)"
constexpr uint32_t kStrLapCalories = 24317;         // "Calories (kcal)"
constexpr uint32_t kStrLapLengths = 24318;          // "Lengths"
constexpr uint32_t kStrLapStroke = 24319;           // "Stroke"
constexpr uint32_t kStrLapRest = 24320;             // "Rest"
constexpr uint32_t kStrStrokeFreestyle = 24321;     // "Freestyle"
constexpr uint32_t kStrStrokeBackstroke = 24322;    // "Backstroke"
constexpr uint32_t kStrStrokeBreaststroke = 24323;  // "Breaststroke"
constexpr uint32_t kStrStrokeButterfly = 24324;     // "Butterfly"
constexpr uint32_t kStrStrokeDrill = 24325;         // "Drill"
constexpr uint32_t kStrStrokeMixed = 24326;         // "Mixed"
constexpr uint32_t kStrStrokeMedley = 24327;        // "Individual Medley"
constexpr uint32_t kStrLapDeviceNote = 24328;       // "In parentheses: the device's own figure "
constexpr uint32_t kStrLapSplitsNote = 24329;       // "The activity has no laps: splits of 1 %s"
constexpr uint32_t kStrLapUnlinkedNote = 24330;     // "The activity's track is not open: the fi"
constexpr uint32_t kStrLapNone = 24331;             // "The activity has no laps, and no open tr"
constexpr uint32_t kStrLapEndTitle = 24332;         // "End of lap %s"
constexpr uint32_t kStrSplitEndTitle = 24333;       // "End of split %s"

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
constexpr uint32_t kStrPeriodAll = 24721;               // "All"
constexpr uint32_t kIconExportReport = 565;             // the export button's icon
constexpr uint32_t kBitmapPeriodGlyphs = 138;           // the eight glyphs of the period buttons
constexpr uint32_t kStrSelectFieldsToExport = 561;      // "Select fields to export"
constexpr uint32_t kStrStatisticsFileNotWritten = 895;  // "The statistics cannot be written to"
constexpr uint32_t kStrStatisticsFileNotOpened = 896;   // "No program opened the statistics file"
constexpr uint32_t kStrKmlFileNotOpened = 904;          // "No program opened the KML file"
constexpr uint32_t kStrKmlFileNotWritten = 905;         // "The KML file for the globe viewer"

// Uploads: the photo upload wizards and the accounts of Flickr and Locr
constexpr uint32_t kStrComplete = 174;                  // "Complete"
constexpr uint32_t kStrFlickrAuthorization = 175;       // "Flickr Authorization"
constexpr uint32_t kStrFlickrNeedsAuthorization = 176;  // "'%s' requires your authorization"
constexpr uint32_t kStrFlickrReturnHere = 179;          // "Return to this window after you have"
constexpr uint32_t kStrFlickrClickComplete = 180;       // "Once you're done. click the 'Complete'"
constexpr uint32_t kStrUploadPhotosToFlickr = 181;      // "Upload Photos to Flickr..."
constexpr uint32_t kStrSelectedCount = 183;             // "%d / %d selected"
constexpr uint32_t kStrAskRemoveFlickrAccount = 185;  // "Are you sure you want to remove %s Flickr"
constexpr uint32_t kStrUploadingToFlickr = 186;       // "Uploading photos to Flickr..."
constexpr uint32_t kStrDeleteAccount = 190;           // "Delete Account"
constexpr uint32_t kStrNewAccount = 191;              // "New Account..."
constexpr uint32_t kStrSelectPhotos = 192;            // "Select Photos"
constexpr uint32_t kStrSelectPhotosToUpload = 193;    // "Please select photos to upload them:"
constexpr uint32_t kStrSelectAll = 194;               // "Select All"
constexpr uint32_t kStrClearSelection = 195;          // "Clear Selection"
constexpr uint32_t kStrUploadPhotoSetting = 196;      // "Upload Photo Setting"
constexpr uint32_t kStrSelectPhotosToEdit = 197;      // "Please select photos to edit photo"
constexpr uint32_t kStrTitleLabel = 198;              // "Title:"
constexpr uint32_t kStrPhotoTagsLabel = 200;          // "Tags:"
constexpr uint32_t kStrUploadAccountSetting = 201;    // "Upload Account Setting"
constexpr uint32_t kStrAccountNameLabel = 202;        // "Account Name:"
constexpr uint32_t kStrPrivacySetting = 203;          // "Privacy Setting:"
constexpr uint32_t kStrPublic = 204;                  // "Public"
constexpr uint32_t kStrPrivate = 205;                 // "Private"
constexpr uint32_t kStrOpenForFriends = 206;          // "Open for friends"
constexpr uint32_t kStrOpenForFamily = 207;           // "Open for family"
constexpr uint32_t kStrUploadedPhotoSizes = 208;      // "Adjust Uploaded Photo Sizes: (Max Photo"
constexpr uint32_t kStrSize500Pixels = 209;           // "500 pixels"
constexpr uint32_t kStrSize800Pixels = 210;           // "800 pixels"
constexpr uint32_t kStrSize1280Pixels = 211;          // "1280 pixels"
constexpr uint32_t kStrSize1600Pixels = 212;          // "1600 pixels"
constexpr uint32_t kStrSize2048Pixels = 213;          // "2048 pixels"
constexpr uint32_t kStrFullSize = 216;                // "Full Size"
constexpr uint32_t kStrFlickrAuthorizationFailed = 217;  // "Failed to do Flickr authorization!"
constexpr uint32_t kStrServerNoResponse = 218;           // "Server no response! The connection"
constexpr uint32_t kStrFailedOpenImage = 219;            // "Failed to open image file!"
constexpr uint32_t kStrFailedUploadToFlickr = 220;       // "Failed to upload photos to Flickr!"
constexpr uint32_t kStrFailedFlickrPhotoSize = 221;      // "Failed to get photo size from Flickr!"
constexpr uint32_t kStrFailedFlickrLocation = 222;  // "Failed to set the map location of photos"
constexpr uint32_t kStrFlickrMapSettings = 252;     // "Please go to your Flick map view in your"
constexpr uint32_t kStrContinue = 253;              // "Continue"
constexpr uint32_t kStrUploadPhotosToLocr = 374;    // "Upload photos to Locr..."
constexpr uint32_t kStrAskRemoveLocrAccount = 375;  // "Are you sure you want to remove Locr"
constexpr uint32_t kStrEnterLocrAccount = 376;      // "Please input Locr account name and"
constexpr uint32_t kStrLocrAccountEmpty = 377;      // "Account name or password can not be"
constexpr uint32_t kStrPassword = 379;              // "Password"
constexpr uint32_t kStrInvalidAccount = 422;        // "Invalid Account"
constexpr uint32_t kStrLocrNotSetUp = 890;          // "Uploading to Locr is not set up"
constexpr uint32_t kStrFlickrNotSetUp = 897;        // "Uploading to Flickr is not set up"
// Facebook
constexpr uint32_t kStrUploadingToFacebook = 585;    // "Uploading photos to Facebook..."
constexpr uint32_t kStrFacebookAuthorization = 586;  // "Facebook Authorization"
constexpr uint32_t kStrPostMessageToFacebook = 587;  // "Post message to Facebook"
constexpr uint32_t kStrSelectTracksLabel = 589;      // "Select tracks:"
constexpr uint32_t kStrSelectPhotosLabel = 590;      // "Select photos:"
constexpr uint32_t kStrPostOnWall = 591;             // "Post message on my Facebook wall to share"
constexpr uint32_t kStrMessageLabel = 592;           // "Message:"
constexpr uint32_t kStrUploadingPhotoOf = 593;       // "Uploading %d of %d photos"
constexpr uint32_t kStrPhotoSizesLabel = 594;        // "Photo Sizes (Max Photo Edge):"
constexpr uint32_t kStrEditPhotoComments = 610;      // "Edit Comment of Photos"
constexpr uint32_t kStrPhotoColumn = 611;            // "Photo"
constexpr uint32_t kStrCommentColumn = 612;          // "Comment (Click on field to edit your"
constexpr uint32_t kStrShowPhotoOnMap = 613;         // "Show photo on map:"
constexpr uint32_t kStrDelete = 635;                 // "Delete"
constexpr uint32_t kStrAskDeleteTrip = 636;          // "Are you sure you want to delete this trip?"
constexpr uint32_t kStrFacebookNotSetUp = 891;       // "Sharing on Facebook is not set up"
// JogNote
constexpr uint32_t kStrSportType = 458;             // "Sport Type"
constexpr uint32_t kStrUploadToJogNote = 731;       // "Upload tracks to JogNote..."
constexpr uint32_t kStrJogNoteAccount = 732;        // "JogNote Account"
constexpr uint32_t kStrDiary = 733;                 // "Diary"
constexpr uint32_t kStrUploadSetting = 734;         // "Upload Setting"
constexpr uint32_t kStrJog = 735;                   // "Jog"
constexpr uint32_t kStrWalk = 736;                  // "Walk"
constexpr uint32_t kStrBike = 737;                  // "Bike"
constexpr uint32_t kStrJogNoteSelectTrack = 738;    // "Select Track"
constexpr uint32_t kStrEmail = 739;                 // "E-mail"
constexpr uint32_t kStrJogNotePassword = 740;       // "Password"
constexpr uint32_t kStrRememberMe = 741;            // "Remember me"
constexpr uint32_t kStrPreparingUpload = 742;       // "Preparing to upload, please wait..."
constexpr uint32_t kStrBadEmailOrPassword = 743;    // "Invalid email or password."
constexpr uint32_t kStrSomeUploadsFailed = 744;     // "%d track uploads failed, the others"
constexpr uint32_t kStrJogNoteAccountEmpty = 745;   // "Account email or password can not be"
constexpr uint32_t kStrPleaseSelectTrack = 746;     // "Please select track"
constexpr uint32_t kStrJogNoteConnectFailed = 749;  // "Connect to JogNote failed."

// Tracks: the track list, its grids, the rename and select-track dialogs, the user's coordinates
constexpr uint32_t kStrMustGiveName = 21;         // "You must give a name."
constexpr uint32_t kStrEnterName = 27;            // "<Enter Name>"
constexpr uint32_t kStrColor = 246;               // "Color"
constexpr uint32_t kStrRename = 248;              // "Rename"
constexpr uint32_t kStrOldName = 249;             // "Old Name:"
constexpr uint32_t kStrNewName = 250;             // "New Name:"
constexpr uint32_t kStrLineWidth = 251;           // "Line Width"
constexpr uint32_t kStrSelectTracksToRead = 254;  // "Please select the tracks read from the"
constexpr uint32_t kStrTrackProperties = 270;     // "Track properties:"
constexpr uint32_t kStrPlay = 349;                // "Play"
constexpr uint32_t kStrStop = 350;                // "Stop"
constexpr uint32_t kStrPhotoSlideShow = 352;      // "Photo Slide Show"
// The five play speeds run from "Very fast" (353) to "Very slow" (357).
constexpr uint32_t kStrSpeedVeryFast = 353;      // "Very fast"
constexpr uint32_t kStrUserDefinedFormat = 605;  // "User define coordinate format"
constexpr uint32_t kStrUserDefinedDatum = 606;   // "User define coordinate datum"
constexpr uint32_t kStrUserDefined = 646;        // "User Defined..."
// The five fields of a grid run from "Central Meridian" (647) to "Scaling factor" (651).
constexpr uint32_t kStrCentralMeridian = 647;  // "Central Meridian"
constexpr uint32_t kStrTripDist = 669;         // "Trip Dist."
constexpr uint32_t kStrTripTime = 670;         // "Trip Time"
// Points of interest and their list, report and dialogs
constexpr uint32_t kStrPointLatitude = 512;        // "Latitude"
constexpr uint32_t kStrPointLongitude = 513;       // "Longitude"
constexpr uint32_t kStrListExportReport = 598;     // "Export Report..."
constexpr uint32_t kStrIndex = 602;                // "Index"
constexpr uint32_t kStrPoiName = 603;              // "POI Name"
constexpr uint32_t kStrCreateTime = 604;           // "Create Time"
constexpr uint32_t kStrComment = 614;              // "Comment"
constexpr uint32_t kStrCoordination = 615;         // "Coordination"
constexpr uint32_t kStrModifiedTime = 616;         // "Modified Time"
constexpr uint32_t kStrSamplingTime = 617;         // "Sampling Time"
constexpr uint32_t kStrSamplingNumber = 618;       // "Sampling Number"
constexpr uint32_t kStrEstimationDeviation = 619;  // "Estimation Deviation"
constexpr uint32_t kStrSatelliteCount = 620;       // "Satellite Count"
constexpr uint32_t kStrPoiProperty = 621;          // "POI Property"
constexpr uint32_t kStrSaveAsGpx = 638;            // "Save as GPX..."
constexpr uint32_t kStrPoiType = 23368;            // "POI Type"
constexpr uint32_t kStrImportGpx = 23460;          // "Import GPX..."
constexpr uint32_t kStrNoPoisToReport = 23461;     // "The project has no points of interest to"
constexpr uint32_t kStrFailedReadGpx = 23462;      // "Failed to read the GPX file - %s!"
// The POI categories, in the order of their table
constexpr uint32_t kStrPoiWaypoint = 622;           // "Waypoint"
constexpr uint32_t kStrPoiFoodAndDrink = 623;       // "Food & Drink"
constexpr uint32_t kStrPoiShopping = 624;           // "Shopping"
constexpr uint32_t kStrPoiTransportation = 625;     // "Transportation"
constexpr uint32_t kStrPoiEntertainment = 626;      // "Entertainment"
constexpr uint32_t kStrPoiMedicalCare = 627;        // "Medical Care"
constexpr uint32_t kStrPoiGovernment = 628;         // "Government"
constexpr uint32_t kStrPoiPublicService = 629;      // "Public Service"
constexpr uint32_t kStrPoiFinancialServices = 630;  // "Financial Services"
constexpr uint32_t kStrPoiCultureAndArt = 631;      // "Culture & Art"
constexpr uint32_t kStrPoiHouseAndLiving = 632;     // "House & Living"
constexpr uint32_t kStrPoiCompanyAndStore = 633;    // "Company & Store"
constexpr uint32_t kStrPoiSocialService = 634;      // "Social Service"
// Routes of points of interest: their list, edit dialog and the route made of points
constexpr uint32_t kStrRemove = 339;            // "Remove"
constexpr uint32_t kStrStartPlaceLabel = 463;   // "Start Place:"
constexpr uint32_t kStrEndPlaceLabel = 464;     // "End Place:"
constexpr uint32_t kStrArea = 579;              // "Area"
constexpr uint32_t kStrSquareMetre = 581;       // "Square Metre (m*m)"
constexpr uint32_t kStrSquareKilometre = 582;   // "Square Kilometre (km*km)"
constexpr uint32_t kStrAre = 583;               // "Are (a)"
constexpr uint32_t kStrHectare = 584;           // "Hectare (ha)"
constexpr uint32_t kStrLineProperty = 639;      // "POI Line Property"
constexpr uint32_t kStrLineName = 640;          // "Line Name"
constexpr uint32_t kStrTotalLength = 641;       // "Total length"
constexpr uint32_t kStrPerimeter = 642;         // "Perimeter"
constexpr uint32_t kStrCreateRouteByPoi = 656;  // "Create Route by POI"
constexpr uint32_t kStrAllPoi = 657;            // "All POI"
constexpr uint32_t kStrSelectedPoi = 658;       // "Selected POI"
constexpr uint32_t kStrAdd = 661;               // "Add"
constexpr uint32_t kStrUp = 662;                // "Up"
constexpr uint32_t kStrDown = 663;              // "Down"
constexpr uint32_t kStrRouteEdit = 688;         // "Route Edit..."
// Placemarks and the object info page
constexpr uint32_t kStrPlaceMarkProperty = 237;     // "Place Mark Property"
constexpr uint32_t kStrDateTimeLabel = 240;         // "Date/Time:"
constexpr uint32_t kStrAltitudeLabel = 243;         // "Altitude:"
constexpr uint32_t kStrPhotosLabel = 244;           // "Photos:"
constexpr uint32_t kStrAttachPhotos = 329;          // "Attach Photo(s)"
constexpr uint32_t kStrDetachPhotos = 330;          // "Detach Photo(s)"
constexpr uint32_t kStrInfo = 509;                  // "Info"
constexpr uint32_t kStrNoTypeForDescription = 882;  // "The placemark's type is missing, so it"
// The chart of a track's speed and heights, in the order of its captions
constexpr uint32_t kStrGraphSpeed = 358;               // "Speed"
constexpr uint32_t kStrSensorSpeed = 609;              // "Sensor speed"
constexpr uint32_t kStrTime = 12;                      // "Time"
constexpr uint32_t kStrGraphMovingTime = 59394;        // "Moving Time"
constexpr uint32_t kStrStoppedTime = 382;              // "Stopped Time"
constexpr uint32_t kStrMaxSpeed = 383;                 // "Max Speed"
constexpr uint32_t kStrMovingSpeed = 468;              // "Moving Speed"
constexpr uint32_t kStrGraphTotalAscent = 689;         // "Total Ascent"
constexpr uint32_t kStrTotalDescent = 690;             // "Total Descent"
constexpr uint32_t kStrKm = 387;                       // "km"
constexpr uint32_t kStrMi = 388;                       // "mi"
constexpr uint32_t kStrGraphEarthSurfaceHeight = 567;  // "Earth Surface Height"
constexpr uint32_t kStrSetCursor = 564;                // "Set Cursor"
constexpr uint32_t kStrSetMarker1 = 565;               // "Set Marker1"
constexpr uint32_t kStrSetMarker2 = 566;               // "Set Marker2"
constexpr uint32_t kStrGrade = 499;                    // "Grade"
constexpr uint32_t kStrHeartRateBpm = 694;             // "Heart Rate"
constexpr uint32_t kStrCadence = 608;                  // "Cadence"
constexpr uint32_t kStrTemperature = 700;              // "Temperature"
constexpr uint32_t kStrScreenCaptureButton = 578;      // "Screen Capture..."

// The sport log: an activity's properties, its summary pages, its chart and playback
constexpr uint32_t kStrTimeZoneLabel = 98;             // "Time Zone:"
constexpr uint32_t kStrTotalAscent = 385;              // "Total Ascent"
constexpr uint32_t kStrTrackInformation = 436;         // "Track Information"
constexpr uint32_t kStrTrackNameLabel = 437;           // "Track Name:"
constexpr uint32_t kStrActivityDaylightSaving = 440;   // "Daylight Saving Time"
constexpr uint32_t kStrActivityWeatherLabel = 441;     // "Weather:"
constexpr uint32_t kStrActivityAttendeesLabel = 442;   // "Attendees:"
constexpr uint32_t kStrActivityStartPlaceLabel = 443;  // "Start Place:"
constexpr uint32_t kStrActivityEndPlaceLabel = 444;    // "End Place:"
constexpr uint32_t kStrNoteLabel = 445;                // "Note:"
constexpr uint32_t kStrSummaryInformation = 457;       // "Summary Information"
constexpr uint32_t kStrTimeZone = 459;                 // "Time Zone"
constexpr uint32_t kStrTotalTimeLabel = 460;           // "Total Time:"
constexpr uint32_t kStrWeatherLabel = 461;             // "Weather:"
constexpr uint32_t kStrAttendeesLabel = 462;           // "Attendees:"
constexpr uint32_t kStrNote = 465;                     // "Note"
constexpr uint32_t kStrSummaryData = 466;              // "Summary Data"
constexpr uint32_t kStrMovingTime = 467;               // "Moving Time"
constexpr uint32_t kStrHeartRateAverage = 470;         // "Average"
constexpr uint32_t kStrHeartRateMax = 471;             // "max."
constexpr uint32_t kStrTimeData = 474;                 // "Time Data"
constexpr uint32_t kStrTotal = 475;                    // "Total"
constexpr uint32_t kStrPercentOfTotal = 476;           // "% of Total"
constexpr uint32_t kStrAscent = 479;                   // "Ascent"
constexpr uint32_t kStrDescent = 480;                  // "Descent"
constexpr uint32_t kStrFlat = 481;                     // "Flat"
constexpr uint32_t kStrStoppedTimeRow = 482;           // "Stopped Time"
constexpr uint32_t kStrTimerTimeRow = 494;             // "Timer Time"
constexpr uint32_t kStrDeviceFigure = 24600;           // "(device: %s)"
constexpr uint32_t kStrLapsSheet = 24601;              // "Laps"
constexpr uint32_t kStrLapNumber = 24602;              // "Lap"
constexpr uint32_t kStrLapElapsedTime = 24603;         // "Elapsed Time"
constexpr uint32_t kStrLapRowMaxCadence = 24604;          // "Maximum Cadence"
constexpr uint32_t kStrLapRowLengths = 24605;             // "Lengths"
constexpr uint32_t kStrDeviceColumn = 24606;           // "%s (device)"
constexpr uint32_t kStrSportSwimming = 24607;          // "Swimming"
constexpr uint32_t kStrSportTransition = 24608;        // "Transition"
constexpr uint32_t kStrStartTimeLabel = 483;           // "Start Time:"
constexpr uint32_t kStrFinishTimeLabel = 484;          // "Finish Time:"
constexpr uint32_t kStrDistanceData = 485;             // "Distance Data"
constexpr uint32_t kStrSpeedData = 486;                // "Speed Data"
constexpr uint32_t kStrAverage = 487;                  // "Average"
constexpr uint32_t kStrMaximumSpeed = 488;             // "Maximum Speed"
constexpr uint32_t kStrPaceData = 490;                 // "Pace Data"
constexpr uint32_t kStrOverallPace = 491;              // "Overall Pace"
constexpr uint32_t kStrMovingPace = 492;               // "Moving Pace"
constexpr uint32_t kStrNetElevationChange = 496;       // "Net Elevation Change"
constexpr uint32_t kStrVerticalSpeed = 497;            // "Vertical Speed"
constexpr uint32_t kStrMaximum = 498;                  // "Maximum"
constexpr uint32_t kStrAveragePercent = 500;           // "Average (%)"
constexpr uint32_t kStrMaximumPercent = 501;           // "Maximum (%)"
constexpr uint32_t kStrOverallGrade = 502;             // "Overall Grade"
constexpr uint32_t kStrAscentGrade = 503;              // "Ascent Grade"
constexpr uint32_t kStrDescentGrade = 504;             // "Descent Grade"
constexpr uint32_t kStrStartElevation = 505;           // "Start Elevation"
constexpr uint32_t kStrFinishElevation = 506;          // "Finish Elevation"
constexpr uint32_t kStrMinElevation = 507;             // "Min. Elevation"
constexpr uint32_t kStrMaxElevation = 508;             // "Max. Elevation"
constexpr uint32_t kStrPace = 510;                     // "Pace"
constexpr uint32_t kStrTimeOfDay = 511;                // "Time Of Day (h:m:s)"
constexpr uint32_t kStrPlayControl = 514;              // "Play Control"
constexpr uint32_t kStrAcceleration = 516;             // "Acceleration"
constexpr uint32_t kStrEarthSurfaceHeight = 518;       // "Earth Surface Height"
constexpr uint32_t kStrInfoAverageSpeed = 522;         // "Average Speed"
constexpr uint32_t kStrTimeHeading = 555;              // "Time"
constexpr uint32_t kStrEdit = 558;                     // "Edit"
constexpr uint32_t kStrTrackPropertiesTitle = 572;     // "Track Properties"
constexpr uint32_t kStrInfoDistance = 574;             // "Distance"
constexpr uint32_t kStrMarker1ToMarker2 = 576;         // "Marker1~Marker2"
constexpr uint32_t kStrHeartRate = 607;                // "Heart Rate"
constexpr uint32_t kStrHeartRateData = 659;            // "Heart Rate Data"
constexpr uint32_t kStrMaxHeartRateAge = 660;          // "Max Heart Rate(220 - age):"
constexpr uint32_t kStrHeartRateZone = 664;            // "Heart Rate Zone"
constexpr uint32_t kStrCadenceData = 665;              // "Cadence Data"
constexpr uint32_t kStrMaxCadence = 666;               // "Max Candence"
constexpr uint32_t kStrAverageCadence = 667;           // "Average Cadence"
constexpr uint32_t kStrCadenceRange = 668;             // "Cadence Range"
constexpr uint32_t kStrCalorie = 671;                  // "Calorie"
constexpr uint32_t kStrRisingHeight = 672;             // "Rising Height"
constexpr uint32_t kStrDropHeight = 673;               // "Drop Height"
constexpr uint32_t kStrMovingAvg = 674;                // "Moving AVG"
constexpr uint32_t kStrMaxSpeedSuffix = 675;           // "MAX Speed"
constexpr uint32_t kStrCaloriesFromPower = 677;        // "estimated from power"
constexpr uint32_t kStrCaloriesFromHeartRate = 678;    // "estimated from heart rate"
constexpr uint32_t kStrCaloriesShare = 24880;          // "ours: its share of the whole activity"
constexpr uint32_t kStrTripDistRow = 691;              // "Trip Dist."
constexpr uint32_t kStrHeartRatePercent = 693;         // "Heart Rate"
constexpr uint32_t kStrElevationChangeRow = 695;       // "Elevation Change"
constexpr uint32_t kStrVerticalAscent = 696;           // "Ascent"
constexpr uint32_t kStrVerticalDescent = 697;          // "Descent"
constexpr uint32_t kStrInfoSpeed = 704;                // "Speed"
constexpr uint32_t kStrInfoElevation = 705;            // "Elevation"
constexpr uint32_t kStrInfoElevationChange = 706;      // "Elevation Change"
constexpr uint32_t kStrInfoGrade = 708;                // "Grade"
constexpr uint32_t kStrSpeedRow = 715;                 // "Speed"
constexpr uint32_t kStrElevationChange = 717;          // "Elevation Change"
constexpr uint32_t kStrEditBirth = 719;                // "Edit Birth"
constexpr uint32_t kStrBirthLabel = 720;               // "Birth:"
constexpr uint32_t kStrEditWeight = 747;               // "Edit Weight"
constexpr uint32_t kStrWeight = 748;                   // "Weight"
constexpr uint32_t kStrZoomIn = 335;                   // "Zoom In"
constexpr uint32_t kStrZoomOut = 336;                  // "Zoom Out"
// The sport chart's captions of the moving speed and the total descent; no table has their texts.
constexpr uint32_t kStrSportGraphMovingSpeed = 384;   // (no text)
constexpr uint32_t kStrSportGraphTotalDescent = 386;  // (no text)
// The area map
constexpr uint32_t kStrEndLineHint = 79;       // "Double-click to end this line"
constexpr uint32_t kStrCantOpenImage = 2000;   // "Can't open image - %s!"
constexpr uint32_t kStrOpenImageError = 2001;  // "Open Image Error"

// --- Icons (icons/<id>.png) and bitmaps (bitmaps/<id>.png) -----------------------------------

constexpr uint32_t kBitmapJogNoteAccount = 719;  // the picture atop the JogNote account page

constexpr uint32_t kIconDelete =
    138;  // the delete button of the track, POI and route lists and the photo dialogs
constexpr uint32_t kIconClear = 314;          // clears a search or a filter
constexpr uint32_t kIconProperties = 315;     // the properties of the selection
constexpr uint32_t kIconImport = 316;         // imports a file
constexpr uint32_t kIconExport = 317;         // exports a file
constexpr uint32_t kIconEditCategory = 318;   // edits the destination categories
constexpr uint32_t kIconWriteToDevice = 319;  // writes the list into the device
constexpr uint32_t kIconRemove = 334;         // removes the selection
constexpr uint32_t kIconPreviousPhoto = 126;  // the photo dialog's previous photo
constexpr uint32_t kIconNextPhoto = 127;      // the photo dialog's next photo
constexpr uint32_t kIconRotateLeft = 262;     // turns the photo to the left
constexpr uint32_t kIconRotateRight = 263;    // turns the photo to the right
constexpr uint32_t kIconFullScreen = 303;     // the medium on the whole screen
constexpr uint32_t kIconAreaSelectOn = 337;   // the area map's area selection, while armed
constexpr uint32_t kIconReadWaypoints = 338;  // reads the waypoints from the device
// The route's places: moved across and up or down
constexpr uint32_t kIconMoveRight = 136;  // adds the place to the route
constexpr uint32_t kIconMoveLeft = 135;   // removes the place from the route
constexpr uint32_t kIconMoveUp = 140;     // moves the place up
constexpr uint32_t kIconMoveDown = 134;   // moves the place down
// The POI categories, in the order of their table
constexpr uint32_t kIconPoiWaypoint = 383;           // the category "Waypoint"
constexpr uint32_t kIconPoiFoodAndDrink = 384;       // the category "Food & Drink"
constexpr uint32_t kIconPoiShopping = 385;           // the category "Shopping"
constexpr uint32_t kIconPoiTransportation = 387;     // the category "Transportation"
constexpr uint32_t kIconPoiEntertainment = 388;      // the category "Entertainment"
constexpr uint32_t kIconPoiMedicalCare = 389;        // the category "Medical Care"
constexpr uint32_t kIconPoiGovernment = 390;         // the category "Government"
constexpr uint32_t kIconPoiPublicService = 391;      // the category "Public Service"
constexpr uint32_t kIconPoiFinancialServices = 392;  // the category "Financial Services"
constexpr uint32_t kIconPoiCultureAndArt = 393;      // the category "Culture & Art"
constexpr uint32_t kIconPoiHouseAndLiving = 394;     // the category "House & Living"
constexpr uint32_t kIconPoiCompanyAndStore = 395;    // the category "Company & Store"
constexpr uint32_t kIconPoiSocialService = 396;      // the category "Social Service"

constexpr uint32_t kBitmapProfileCar = 297;          // the logger's Car profile
constexpr uint32_t kBitmapProfileCycling = 298;      // the logger's Cycling profile
constexpr uint32_t kBitmapProfileHiking = 299;       // the logger's Hiking profile
constexpr uint32_t kBitmapProfileGeneral = 349;      // the logger's General profile
constexpr uint32_t kBitmapSplash = 309;              // the splash screen
constexpr uint32_t kIconDefaultUserIcon = 186;       // the built-in icon of an object without one
constexpr uint32_t kIconRouteUserIcon = 240;         // the built-in icon of routes
constexpr uint32_t kIconDeleteUserIcon = 251;        // the icon list's delete button
constexpr uint32_t kBitmapActivityTreeImages = 350;  // the images of the activity tree's items

// --- Dialogs -----------------------------------------------------------------------------------

// A dialog that the tracker shows as a pane carries its id as its object name ("dlg<id>" for the
// pages of the activity view).

constexpr int kDlgAbout = 100;              // the about dialog
constexpr int kDlgActivityPage = 138;       // the activity page of the Analysis view
constexpr int kDlgActivitySummary = 144;    // its summary tab
constexpr int kDlgActivityGraph = 145;      // its graph tab
constexpr int kDlgStatisticsPage = 298;     // the Statistics view
constexpr int kDlgActivityMap = 358;        // the activity's map
constexpr int kDlgActivityLaps = 359;       // its laps tab
constexpr int kDlgExportTrackReport = 381;  // the track report dialog
constexpr int kDlgActivityCompare = 382;    // two activities side by side

// --- Controls of the dialogs ---------------------------------------------------------------------
// A control carries its id as its object name (app/ui/control_id.h). Each dialog numbers its own
// controls, so one number may name controls of several dialogs; the ones every dialog shares
// come first. Only a control's own id names it: a text's id may hold the number of a control of
// the same window, so a control never takes the id of the text it shows.

constexpr int kCtlOk = 1;      // the OK button
constexpr int kCtlCancel = 2;  // the Cancel button
constexpr int kCtlClose = 8;   // the Close button

// The Facebook upload wizard and the manager of the shared trips
constexpr int kCtlFbTracksLabel = 1260;       // shows "Select tracks:"
constexpr int kCtlFbPhotosLabel = 1463;       // shows "Select photos:"
constexpr int kCtlFbPhotoList = 1203;         // the photos to tick
constexpr int kCtlFbPhotoCount = 1250;        // how many photos are ticked
constexpr int kCtlFbSelectAll = 1253;         // shows "Select All"
constexpr int kCtlFbClearSelection = 1254;    // shows "Clear Selection"
constexpr int kCtlFbPhotoSizesLabel = 1348;   // shows "Photo Sizes (Max Photo Edge):"
constexpr int kCtlFbPhotoSizes = 1232;        // the largest edge of an uploaded photo
constexpr int kCtlFbPixelsLabel = 1171;       // shows "pixels"
constexpr int kCtlFbCommentGrid = 1472;       // the photos and their comments
constexpr int kCtlFbPostOnWallLabel = 1466;   // shows "Post message on my Facebook wall"
constexpr int kCtlFbMessageLabel = 1467;      // shows "Message:"
constexpr int kCtlFbMessage = 1226;           // the message
constexpr int kCtlFbNameLabel = 1193;         // shows "Name:"
constexpr int kCtlFbName = 1194;              // the trip's name
constexpr int kCtlFbDescriptionLabel = 1204;  // shows "Description:"
constexpr int kCtlFbDescription = 1205;       // the trip's description
constexpr int kCtlFbWebTabs = 1462;           // the tabs that hold the web page
constexpr int kCtlFbTripsNote = 1079;         // the note under the shared trips
// The JogNote upload wizard
constexpr int kCtlJogNoteTracksLabel = 1260;  // shows "Select Track:"
constexpr int kCtlJogNoteTrack = 1232;        // the track whose settings are shown
constexpr int kCtlJogNoteDiary = 1226;        // the track's diary
constexpr int kCtlJogNoteJog = 1337;          // shows "Jog"
constexpr int kCtlJogNoteWalk = 1267;         // shows "Walk"
constexpr int kCtlJogNoteBike = 1268;         // shows "Bike"
constexpr int kCtlJogNotePicture = 1011;      // the account page's picture
constexpr int kCtlJogNoteMail = 1226;         // the account's e-mail
constexpr int kCtlJogNotePassword = 1227;     // the account's password
constexpr int kCtlJogNoteRemember = 1274;     // shows "Remember me"
constexpr int kCtlJogNoteSite = 1452;         // the link to the JogNote site

// The Track List page, its grids and slider
constexpr int kCtlTrackListViewer = 1155;       // the picture of the slide show
constexpr int kCtlTrackListDelete = 1333;       // deletes the selected tracks
constexpr int kCtlTrackListDrift = 1365;        // shows "Drift Correction"
constexpr int kCtlTrackListPlay = 1273;         // shows "Play" or "Stop"
constexpr int kCtlTrackListSpeed = 1232;        // the play speed
constexpr int kCtlTrackListSlideShow = 1274;    // shows "Photo Slide Show"
constexpr int kCtlTrackListTime = 1294;         // the time at the slider
constexpr int kCtlTrackListPropCaption = 1286;  // shows "Track properties:"
constexpr int kCtlTrackGrid = 1233;             // the project's tracks
constexpr int kCtlTrackPropGrid = 1287;         // the focused track's properties
constexpr int kCtlTrackSlider = 6042;           // the play position
// The rename dialog
constexpr int kCtlRenameOldLabel = 1263;  // shows "Old Name:"
constexpr int kCtlRenameNewLabel = 1264;  // shows "New Name:"
constexpr int kCtlRenameEdit = 1226;      // the new name
constexpr int kCtlRenameOldName = 1265;   // the old name
// The select-track dialog
constexpr int kCtlSelectTrackPrompt = 1260;  // what to select the tracks for
constexpr int kCtlSelectTrackGrid = 1233;    // the tracks to tick
// The user-defined datum and grid dialogs
constexpr int kCtlCoorDatumName = 1401;               // the datum's name
constexpr int kCtlCoorDatumA = 1226;                  // shows "a"
constexpr int kCtlCoorDatumInverseFlattening = 1227;  // shows "1/f"
constexpr int kCtlCoorDatumDx = 1385;                 // shows "dx"
constexpr int kCtlCoorDatumDy = 1229;                 // shows "dy"
constexpr int kCtlCoorDatumDz = 1230;                 // shows "dz"
constexpr int kCtlCoorFormatHeading = 1402;           // shows "User define coordinate format"
constexpr int kCtlCoorFormatMeridianSide = 1232;      // shows "E" or "W"
constexpr int kCtlCoorFormatLatitudeSide = 1233;      // shows "N" or "S"
// The captions of the five fields run from 1386 to 1390, their edits from 1391 to 1395.
constexpr int kCtlCoorFormatFirstLabel = 1386;     // shows "Central Meridian"
constexpr int kCtlCoorFormatMeridian = 1391;       // the central meridian
constexpr int kCtlCoorFormatStartLatitude = 1392;  // the start latitude
constexpr int kCtlCoorFormatEast = 1393;           // the false easting
constexpr int kCtlCoorFormatNorth = 1394;          // the false northing
constexpr int kCtlCoorFormatScale = 1395;          // the scaling factor
// The Speed/Altitude View
constexpr int kCtlSpeedAltChart = 157;       // the chart
constexpr int kCtlSpeedAltTrack = 1318;      // the track shown
constexpr int kCtlSpeedAltSeries = 1232;     // the series shown
constexpr int kCtlSpeedAltZoomIn = 1273;     // shows "+"
constexpr int kCtlSpeedAltZoomOut = 1340;    // shows "-"
constexpr int kCtlSpeedAltSave = 1365;       // shows "Screen Capture..."
constexpr int kCtlSpeedAltTime = 1267;       // time along the axis
constexpr int kCtlSpeedAltDistance = 1337;   // distance along the axis
constexpr int kCtlSpeedAltScrollBar = 1341;  // scrolls the zoomed chart
// The placemark's properties
constexpr int kCtlPlacemarkName = 1194;         // the name
constexpr int kCtlPlacemarkDateTime = 1197;     // the date and time
constexpr int kCtlPlacemarkLatitude = 1198;     // the latitude
constexpr int kCtlPlacemarkLongitude = 1199;    // the longitude
constexpr int kCtlPlacemarkAltitude = 1201;     // the altitude
constexpr int kCtlPlacemarkAttach = 1326;       // shows "Attach Photo(s)"
constexpr int kCtlPlacemarkDetach = 1329;       // shows "Detach Photo(s)"
constexpr int kCtlPlacemarkPhotoList = 1203;    // the attached photos
constexpr int kCtlPlacemarkDescription = 1205;  // the description
// The POI's edit dialog
constexpr int kCtlPoiEditGroup = 1420;           // shows "POI Property"
constexpr int kCtlPoiEditName = 1226;            // shows "POI Name"
constexpr int kCtlPoiEditCategory = 1318;        // shows "POI Type"
constexpr int kCtlPoiEditCoordination = 1228;    // shows "Coordination"
constexpr int kCtlPoiEditElevation = 1229;       // shows "Elevation"
constexpr int kCtlPoiEditComment = 1227;         // shows "Comment"
constexpr int kCtlPoiEditCreateTime = 1230;      // shows "Create Time"
constexpr int kCtlPoiEditModifiedTime = 1231;    // shows "Modified Time"
constexpr int kCtlPoiEditSamplingTime = 1232;    // shows "Sampling Time"
constexpr int kCtlPoiEditSamplingNumber = 1233;  // shows "Sampling Number"
constexpr int kCtlPoiEditDeviation = 1234;       // shows "Estimation Deviation"
constexpr int kCtlPoiEditSatellites = 1235;      // shows "Satellite Count"
// The POI List and Route List pages
constexpr int kCtlGpxListPropCaption = 1407;  // shows "POI Property" or "POI Line Property"
constexpr int kCtlGpxListSaveGpx = 1274;      // shows "Save as GPX..."
constexpr int kCtlGpxListImportGpx = 1275;    // shows "Import GPX..."
constexpr int kCtlPoiListGrid = 1405;         // the project's points of interest
constexpr int kCtlPoiListPropGrid = 1408;     // the focused point's properties
constexpr int kCtlPoiListDelete = 1406;       // deletes the selected points
constexpr int kCtlPoiListExport = 1273;       // shows "Export Report..."
constexpr int kCtlRouteListGrid = 1422;       // the project's routes
constexpr int kCtlRouteListPropGrid = 1423;   // the focused route's properties
constexpr int kCtlRouteListDelete = 1424;     // deletes the selected routes
constexpr int kCtlRouteListCreate = 1273;     // shows "Create Route by POI"
constexpr int kCtlRouteListAreaUnit = 1382;   // the unit of the areas
// The route's edit dialog
constexpr int kCtlRouteEditGroup = 1429;         // shows "POI Line Property"
constexpr int kCtlRouteEditName = 1425;          // shows "Line Name"
constexpr int kCtlRouteEditComment = 1227;       // shows "Comment"
constexpr int kCtlRouteEditStart = 1078;         // shows "Start Place:"
constexpr int kCtlRouteEditEnd = 1080;           // shows "End Place:"
constexpr int kCtlRouteEditCreateTime = 1230;    // shows "Create Time"
constexpr int kCtlRouteEditModifiedTime = 1231;  // shows "Modified Time"
constexpr int kCtlRouteEditLength = 1426;        // shows "Total length"
constexpr int kCtlRouteEditPerimeter = 1427;     // shows "Perimeter"
constexpr int kCtlRouteEditArea = 1428;          // shows "Area"
// The dialog that makes a route of points of interest
constexpr int kCtlRouteByPoiAll = 1435;            // every point of interest
constexpr int kCtlRouteByPoiSelected = 1436;       // the points of the route
constexpr int kCtlRouteByPoiAdd = 1273;            // shows "Add >>"
constexpr int kCtlRouteByPoiRemove = 1365;         // shows "<< Remove"
constexpr int kCtlRouteByPoiUp = 1437;             // shows "Up"
constexpr int kCtlRouteByPoiDown = 1438;           // shows "Down"
constexpr int kCtlRouteByPoiAllLabel = 1439;       // shows "All POI"
constexpr int kCtlRouteByPoiSelectedLabel = 1440;  // shows "Selected POI"
// The Destinations and Finder List pages
constexpr int kCtlDestGrid = 1305;           // the destinations
constexpr int kCtlDestWrite = 1273;          // writes the list into the device
constexpr int kCtlDestProperties = 1307;     // the selected destination's properties
constexpr int kCtlDestRemove = 1306;         // removes the selected destinations
constexpr int kCtlDestSearch = 1226;         // shows "Search/Filter:"
constexpr int kCtlDestClearSearch = 1323;    // clears the search
constexpr int kCtlDestTagGroup = 1311;       // shows "Filter by Tag"
constexpr int kCtlDestTagList = 1312;        // the tags to filter by
constexpr int kCtlDestClearTag = 1324;       // clears the tag filter
constexpr int kCtlDestImport = 1325;         // imports a finder list file
constexpr int kCtlDestExport = 1327;         // exports the finder list
constexpr int kCtlDestReadWaypoints = 1274;  // reads the waypoints from the device
constexpr int kCtlDestEditCategory = 1308;   // edits the categories
constexpr int kCtlDestRoutes = 1340;         // shows "Routes"
constexpr int kCtlDestInfoGroup = 1313;      // shows "Finder Item Info"
constexpr int kCtlDestBrief = 1227;          // the brief
constexpr int kCtlDestDescription = 1205;    // the description
constexpr int kCtlDestTags = 1228;           // the tags
constexpr int kCtlDestTagSelector = 1310;    // shows "..."
// The destination's properties, in all its forms
constexpr int kCtlDestPropNameLabel = 1193;         // shows "Name:"
constexpr int kCtlDestPropName = 1194;              // the name
constexpr int kCtlDestPropGpsInfo = 1220;           // shows "GPS Info"
constexpr int kCtlDestPropLatitudeLabel = 1098;     // shows "Latitude:"
constexpr int kCtlDestPropLatitude = 1198;          // the latitude
constexpr int kCtlDestPropLongitudeLabel = 1097;    // shows "Longitude:"
constexpr int kCtlDestPropLongitude = 1199;         // the longitude
constexpr int kCtlDestPropLine = 1079;              // the line under the fields
constexpr int kCtlDestPropCategoryLabel = 1307;     // shows "Category:"
constexpr int kCtlDestPropCategory = 1232;          // the category
constexpr int kCtlDestPropRatingLabel = 1319;       // shows "Rating:"
constexpr int kCtlDestPropRating = 1233;            // the rating
constexpr int kCtlDestPropBriefLabel = 1314;        // shows "Brief: (will be saved to device)"
constexpr int kCtlDestPropBrief = 1227;             // the brief
constexpr int kCtlDestPropDescriptionLabel = 1204;  // shows "Description:"
constexpr int kCtlDestPropDescription = 1205;       // the description
constexpr int kCtlDestPropTagsLabel = 1241;         // shows "Tag(s):"
constexpr int kCtlDestPropTags = 1228;              // the tags
constexpr int kCtlDestPropScheduleCheck = 1274;     // shows "Schedule:"
constexpr int kCtlDestPropSchedule = 1364;          // the scheduled time
// The category names, the routes of destinations, the finder items and the tags
constexpr int kCtlCategoryFirstEdit = 1226;       // the first of the five names, the others follow
constexpr int kCtlCategorySetAsDefault = 1273;    // shows "Set As Default"
constexpr int kCtlQuabRouteAvailable = 1344;      // the destinations not in the route
constexpr int kCtlQuabRouteList = 1345;           // the route's destinations
constexpr int kCtlQuabRouteAdd = 1346;            // adds to the route
constexpr int kCtlQuabRouteRemove = 1306;         // removes from the route
constexpr int kCtlQuabRouteUp = 1327;             // moves up
constexpr int kCtlQuabRouteDown = 1328;           // moves down
constexpr int kCtlQuabRouteName = 1226;           // the route's name
constexpr int kCtlSelectFinderItemsLabel = 1321;  // shows "Please select finder items:"
constexpr int kCtlTagSelectorList = 1327;         // the tags
constexpr int kCtlTagSelectorClose = 1273;        // shows "Close"

// The track and route report dialogs
constexpr int kCtlReportMapPages = 1403;  // the web map and the area map
constexpr int kCtlReportWithMap = 1274;   // shows "Export track with map"
constexpr int kCtlReportTitle = 1404;     // the track's name
constexpr int kCtlReportExport = 1273;    // shows "Export..."
constexpr int kCtlReportAreaMap = 5006;   // the area map
constexpr int kCtlReportRule = 1079;      // the line above the buttons
constexpr int kCtlReportPropGrid = 1287;  // the track's figures
// The activity's properties
constexpr int kCtlActivityPropGroup = 1097;           // shows "Track Information"
constexpr int kCtlActivityPropNameLabel = 1062;       // shows "Track Name:"
constexpr int kCtlActivityPropName = 1063;            // the name
constexpr int kCtlActivityPropZoneLabel = 1074;       // shows "Time Zone:"
constexpr int kCtlActivityPropZone = 1068;            // the time zone
constexpr int kCtlActivityPropDaylight = 1079;        // shows "Daylight Saving Time"
constexpr int kCtlActivityPropTypeLabel = 1076;       // shows "Sport Type:"
constexpr int kCtlActivityPropType = 1075;            // the sport type
constexpr int kCtlActivityPropWeatherLabel = 1099;    // shows "Weather:"
constexpr int kCtlActivityPropWeather = 1066;         // the weather
constexpr int kCtlActivityPropAttendeesLabel = 1100;  // shows "Attendees:"
constexpr int kCtlActivityPropAttendees = 1077;       // the attendees
constexpr int kCtlActivityPropStartLabel = 1101;      // shows "Start Place:"
constexpr int kCtlActivityPropStart = 1078;           // the start place
constexpr int kCtlActivityPropEndLabel = 1102;        // shows "End Place:"
constexpr int kCtlActivityPropEnd = 1080;             // the end place
constexpr int kCtlActivityPropNoteLabel = 1072;       // shows "Note:"
constexpr int kCtlActivityPropNote = 1069;            // the note
// The activity view: its tree and calendar, summary, graph and map
constexpr int kCtlActivityTree = 1000;              // the users and their activities ("ctrl<id>")
constexpr int kCtlActivityCalendar = 1375;          // the calendar ("ctrl<id>")
constexpr int kCtlSummaryPages = 1085;              // the tabs of the summary pages
constexpr int kCtlSummaryPropWnd = 1377;            // the summary pages
constexpr int kCtlSummaryMapPages = 1086;           // the tabs of the summary's map
constexpr int kCtlActivityChart = 1003;             // the chart of the summary and graph tabs
constexpr int kCtlActivityDistance = 1337;          // distance along the chart's axis
constexpr int kCtlActivityTime = 1267;              // time along the chart's axis
constexpr int kCtlActivityGraphScrollBar = 1341;    // scrolls the zoomed chart
constexpr int kCtlActivityGraphZoomIn = 1273;       // shows "+"
constexpr int kCtlActivityGraphZoomOut = 1340;      // shows "-"
constexpr int kCtlActivityGraphLeftSeries = 1048;   // the series on the left axis
constexpr int kCtlActivityGraphRightSeries = 1049;  // the series on the right axis
constexpr int kCtlActivityGraphPlayGroup = 1074;    // shows "Play Control"
constexpr int kCtlActivityGraphPlay = 1274;         // shows "Play" or "Stop"
constexpr int kCtlActivityGraphSlider = 6042;       // the play position
constexpr int kCtlActivityGraphPlayPages = 1082;    // the tab of the play properties
constexpr int kCtlInfoWebPage = 1378;  // the page of the play properties or the markers' figures
constexpr int kCtlActivityMapPages = 1084;    // the tabs of the map
constexpr int kCtlActivityMapMarkers = 1210;  // the tab of the markers' figures
constexpr int kCtlActivityLapsTable = 1530;   // the Laps page's table
constexpr int kCtlActivityLapsNote = 1531;    // says what its figures are
constexpr int kCtlActivityLapsFound = 1646;   // the intervals found in the activity
constexpr int kCtlActivityLapsFoundTitle = 1647;  // shows "found"
constexpr int kCtlActivityLapsKeep = 1649;        // keeps the found interval chosen as a lap
constexpr int kCtlActivityTreeCompare = 1650;     // the tree's "Compare With..."
// The comparison of two activities
constexpr int kCtlCompareFirst = 1651;          // the first activity
constexpr int kCtlCompareFirstStretch = 1652;   // its stretch: whole, a lap, a found interval
constexpr int kCtlCompareSecond = 1653;         // the second activity
constexpr int kCtlCompareSecondStretch = 1654;  // its stretch
constexpr int kCtlCompareChart = 1655;          // the chart of both
constexpr int kCtlCompareTime = 1656;           // the x axis by time
constexpr int kCtlCompareDistance = 1657;       // the x axis by distance
constexpr int kCtlCompareValues = 1658;         // the values at the cursor
constexpr int kCtlCompareMap = 1659;            // the map of both tracks
constexpr int kCtlComparePlace = 1660;          // where the cursor is
// The user's birth and weight
// The thresholds dialog and the activity's Power page
constexpr int kCtlThresholdsTable = 1500;     // the dated thresholds
constexpr int kCtlThresholdsAdd = 1501;       // adds a dated threshold
constexpr int kCtlThresholdsRemove = 1502;    // removes the selected ones
constexpr int kCtlThresholdsEstimate = 1503;  // says the estimated maximum heart rate
constexpr int kCtlPowerCurve = 1510;          // the power curves
constexpr int kCtlPowerFigures = 1511;        // the effort's figures
constexpr int kCtlPowerZoneTable = 1512;      // the time in power zones
constexpr int kCtlHeartZoneTable = 1513;      // the time in heart-rate zones
constexpr int kCtlPowerBests = 1514;          // the activity's best efforts
constexpr int kCtlPowerNote = 1515;           // how gaps and spikes are taken
constexpr int kCtlPowerThresholds = 1516;     // opens the thresholds dialog
constexpr int kCtlPowerMissing = 1517;        // says what is missing for a figure
constexpr int kCtlPowerNoBests = 1518;        // says that the activity has no best efforts
constexpr int kCtlPowerModelTable = 1640;     // the critical-power model's CP, W' and Pmax
constexpr int kCtlPowerModelSpan = 1641;      // the span the model is fitted over
constexpr int kCtlPowerModelNote = 1642;      // says why there is no model
constexpr int kCtlPowerBalanceTable = 1643;   // the W' balance's figures
constexpr int kCtlPowerNoBalance = 1644;      // says why there is no W' balance
constexpr int kCtlPowerModelSpanLabel = 1645;  // shows "Span of the model:"
constexpr int kCtlPaceZoneTable = 1648;        // the time in pace zones of a run or a swim
constexpr int kCtlPowerNoHeartRate = 1519;    // says that the activity recorded no heart rate
constexpr int kCtlFitnessChart = 1520;        // the statistics' fitness chart
constexpr int kCtlBestEffortsTable = 1521;    // the statistics' best efforts
constexpr int kCtlEditBirthDate = 1379;       // the date of birth
constexpr int kCtlEditBirthLabel = 1448;      // shows "Birth:"
constexpr int kCtlEditWeightLabel = 1453;     // shows "Weight:"
constexpr int kCtlEditWeightValue = 1454;     // the weight
constexpr int kCtlEditWeightUnit = 1455;      // the weight's unit
// The Statistics view: its period buttons, its work area and the export fields
constexpr int kCtlPeriodThisWeek = 1006;                 // shows "This Week"
constexpr int kCtlPeriodLastWeek = 1007;                 // shows "Last Week"
constexpr int kCtlPeriodThisMonth = 1008;                // shows "This Month"
constexpr int kCtlPeriodLastMonth = 1009;                // shows "Last Month"
constexpr int kCtlPeriodThisYear = 1010;                 // shows "This Year"
constexpr int kCtlPeriodLastYear = 1011;                 // shows "Last Year"
constexpr int kCtlPeriodPastMonth = 1012;                // shows "Past Month"
constexpr int kCtlPeriodPast3Months = 1013;              // shows "Past 3 Months"
constexpr int kCtlPeriodPast6Months = 1014;              // shows "Past 6 Months"
constexpr int kCtlPeriodPastYear = 1015;                 // shows "Past Year"
constexpr int kCtlPeriodPast60Days = 1016;               // shows "Past 60 Days"
constexpr int kCtlPeriodPast30Days = 1017;               // shows "Past 30 Days"
constexpr int kCtlPeriodPast90Days = 1018;               // shows "Past 90 Days"
constexpr int kCtlPeriodAll = 1019;                      // shows "All"
constexpr int kCtlStatViewTabs = 1011;                   // the chart and the table
constexpr int kCtlStatOptionsGroup = 1012;               // shows "Select Options for Graph"
constexpr int kCtlStatFrom = 1014;                       // the first day
constexpr int kCtlStatFromLabel = 1016;                  // shows "From:"
constexpr int kCtlStatToLabel = 1017;                    // shows "To:"
constexpr int kCtlStatTo = 1018;                         // the last day
constexpr int kCtlStatShow = 1020;                       // the quantity shown
constexpr int kCtlStatShowLabel = 1022;                  // shows "Show:"
constexpr int kCtlStatMonth = 1055;                      // shows "Month"
constexpr int kCtlStatWeek = 1056;                       // shows "Week"
constexpr int kCtlStatDay = 1057;                        // shows "Day"
constexpr int kCtlStatTimeUnitGroup = 1058;              // shows "Time Unit"
constexpr int kCtlStatSportType = 1075;                  // the sport type
constexpr int kCtlStatSportTypeLabel = 1076;             // shows "Sport Type:"
constexpr int kCtlStatActivity = 1091;                   // shows "Activity"
constexpr int kCtlStatExport = 1265;                     // shows "Export Report..."
constexpr int kCtlStatRemove = 1266;                     // removes the selected activities
constexpr int kCtlExportFieldsGroup = 1343;              // shows "Select fields to export"
constexpr int kCtlExportFieldDistance = 1320;            // shows "Distance"
constexpr int kCtlExportFieldTotalTime = 1321;           // shows "Total Time"
constexpr int kCtlExportFieldMovingTime = 1322;          // shows "Moving Time"
constexpr int kCtlExportFieldAverageSpeed = 1323;        // shows "Average Speed"
constexpr int kCtlExportFieldAverageMovingSpeed = 1324;  // shows "Average Moving Speed"
constexpr int kCtlExportFieldMaxSpeed = 1325;            // shows "Max Speed"
constexpr int kCtlExportFieldTotalCalories = 1326;       // shows "Total Calories"
constexpr int kCtlExportFieldTotalAscent = 1327;         // shows "Total Ascent"
constexpr int kCtlExportFieldMaximumHeartRate = 1328;    // shows "Maximum Heart Rate"
constexpr int kCtlExportFieldAverageHeartRate = 1329;    // shows "Average Heart Rate"
constexpr int kCtlExportFieldAverageIntensity = 1330;    // shows "Average Intensity"
constexpr int kCtlExportFieldMaximumIntensity = 1331;    // shows "Maximum Intensity"
constexpr int kCtlExportFieldAverageCadence = 1332;      // shows "Average Cadence"
constexpr int kCtlExportFieldMaximumCadence = 1333;      // shows "Maximun Cadence"
constexpr int kCtlExportFieldAveragePower = 1530;        // shows "Average Power"
constexpr int kCtlExportFieldMaximumPower = 1531;        // shows "Maximum Power"
constexpr int kCtlExportFieldWeightedPower = 1532;       // shows "Weighted Power"
constexpr int kCtlExportFieldPowerIntensity = 1533;      // shows "Power Intensity"
constexpr int kCtlExportFieldTrainingLoad = 1534;        // shows "Training Load"
constexpr int kCtlExportFieldWork = 1535;                // shows "Work"
constexpr int kCtlExportFieldHeartRateLoad = 1536;       // shows "Heart-Rate Load"

// The tracker's own dialogs
// The about dialog
constexpr int kCtlAboutProduct = 1008;      // the program and its version
constexpr int kCtlAboutBuild = 1073;        // the build date
constexpr int kCtlAboutLogo = 1222;         // the logo
constexpr int kCtlAboutCompanyName = 1225;  // the maker's name
constexpr int kCtlAboutCompanyUrl = 1224;   // the maker's web address
// The options dialog
constexpr int kCtlOptionsUnitCombo = 1138;            // the units
constexpr int kCtlOptionsDmsRadio = 1139;             // coordinates in degrees, minutes and seconds
constexpr int kCtlOptionsDegreesRadio = 1140;         // coordinates in degrees
constexpr int kCtlOptionsCoorFormatLabel = 1383;      // the coordinate format's caption
constexpr int kCtlOptionsCoorFormatCombo = 1233;      // the coordinate format
constexpr int kCtlOptionsCoorDatumLabel = 1384;       // the datum's caption
constexpr int kCtlOptionsCoorDatumCombo = 1234;       // the datum
constexpr int kCtlOptionsSeparateTrackEdit = 1175;    // the gap that separates tracks
constexpr int kCtlOptionsPhotoTimeZoneCombo = 1145;   // the photos' time zone
constexpr int kCtlOptionsPhotoDaylightSaving = 1373;  // the photos' daylight saving
constexpr int kCtlOptionsMaxDiffTimeEdit = 1172;      // the largest time difference
constexpr int kCtlOptionsGroupDistanceEdit = 1179;    // the distance that groups photos
constexpr int kCtlOptionsGroupNote = 1447;            // the note on grouping
constexpr int kCtlOptionsKmzPhotoSizeEdit = 1169;     // the size of photos in KMZ files
constexpr int kCtlOptionsLanguageCombo = 1232;        // the language
constexpr int kCtlOptionsChinaMapCheck = 1259;        // the China map's check box
constexpr int kCtlOptionsMapServerCombo = 1318;       // the map server
constexpr int kCtlOptionsPreloadCheck = 1274;         // preloads the destination file
constexpr int kCtlOptionsUnitGroup = 1141;            // the units' group
constexpr int kCtlOptionsTrackGroup = 1147;           // the tracks' group
constexpr int kCtlOptionsPhotoGroup = 1144;           // the photos' group
constexpr int kCtlOptionsKmzGroup = 1146;             // the KMZ group
constexpr int kCtlOptionsLanguageGroup = 1230;        // the language's group
constexpr int kCtlOptionsLine = 1002;                 // the line above the buttons
constexpr int kCtlOptionsDistanceUnitLabel = 1142;    // shows "Distance Unit"
constexpr int kCtlOptionsLatLongLabel = 1143;         // shows "Lat/Long"
constexpr int kCtlOptionsSeparateTracksLabel = 1176;  // shows "Separate tracks"
constexpr int kCtlOptionsSeparateMinutesLabel = 1177;  // its "Minutes"
constexpr int kCtlOptionsPhotoTimeZoneLabel = 1168;    // shows "Photo Time Zone"
constexpr int kCtlOptionsMaxDiffTimeLabel = 1174;      // the largest time difference's caption
constexpr int kCtlOptionsMaxDiffMinutesLabel = 1173;   // its "Minutes"
constexpr int kCtlOptionsGroupPhotosLabel = 1178;      // shows "Group photos"
constexpr int kCtlOptionsGroupMetersLabel = 1180;      // its "Meters"
constexpr int kCtlOptionsKmzPhotoSizeLabel = 1170;     // shows "Photo size in KMZ"
constexpr int kCtlOptionsKmzPixelsLabel = 1171;        // its "Pixels"
constexpr int kCtlOptionsMapServerLabel = 1374;        // the map server's caption
constexpr int kCtlOptionsLanguageLabel = 1231;         // shows "Preferred Language"
constexpr int kCtlOptionsSrtmFolderEdit = 1901;        // the folder of SRTM tiles
constexpr int kCtlOptionsSrtmFolderButton = 1902;      // chooses it
constexpr int kCtlOptionsElevationServerEdit = 1903;   // the elevation tile server
constexpr int kCtlOptionsHysteresisGpsEdit = 1904;     // the climb's hysteresis of GPS heights
constexpr int kCtlOptionsHysteresisBaroEdit = 1905;    // the same of barometric heights
constexpr int kCtlOptionsHeightsGroup = 1910;          // shows "Terrain heights"
constexpr int kCtlOptionsSrtmFolderLabel = 1911;       // shows "Folder of SRTM height tiles"
constexpr int kCtlOptionsElevationServerLabel = 1912;  // shows "Elevation tile server:"
constexpr int kCtlOptionsClimbGroup = 1913;            // shows "Climb"
constexpr int kCtlOptionsHysteresisGpsLabel = 1914;    // the GPS hysteresis's caption
constexpr int kCtlOptionsHysteresisBaroLabel = 1915;   // the barometric hysteresis's caption
constexpr int kCtlTrackListTerrain = 1906;             // shows "Heights from Terrain"
constexpr int kCtlRouteListTerrain = 1907;             // shows "Heights from Terrain"
constexpr int kCtlOptionsPages = 1480;                 // the pages
// Its Maps page
constexpr int kCtlMapsOnlineGroup = 1481;      // shows "Online map"
constexpr int kCtlMapsTileUrlLabel = 1482;     // shows "Tile address:"
constexpr int kCtlMapsTileUrlEdit = 1483;      // the tile address
constexpr int kCtlMapsCreditLabel = 1484;      // shows "Credit shown on the map:"
constexpr int kCtlMapsCreditEdit = 1485;       // the credit
constexpr int kCtlMapsSetsGroup = 1486;        // shows "Local tile sets"
constexpr int kCtlMapsSetList = 1487;          // the sets
constexpr int kCtlMapsAddFile = 1488;          // shows "Add File..."
constexpr int kCtlMapsAddFolder = 1489;        // shows "Add Folder..."
constexpr int kCtlMapsRemove = 1490;           // shows "Remove"
constexpr int kCtlMapsCacheGroup = 1491;       // shows "Tile cache"
constexpr int kCtlMapsCacheLimitLabel = 1492;  // shows "Room on disk for fetched tiles:"
constexpr int kCtlMapsCacheLimit = 1493;       // the room in megabytes
constexpr int kCtlMapsCacheUnit = 1494;        // shows "MB"
constexpr int kCtlMapsEmptyCache = 1495;       // shows "Empty the tile cache"
// The project manager
constexpr int kCtlPrjMgrList = 1033;    // the projects
constexpr int kCtlPrjMgrOpen = 1035;    // shows "&Open"
constexpr int kCtlPrjMgrRename = 1036;  // shows "&Rename"
constexpr int kCtlPrjMgrDelete = 1037;  // shows "&Delete"
constexpr int kCtlPrjMgrImport = 1038;  // shows "&Import..."
constexpr int kCtlPrjMgrExport = 1039;  // shows "&Export..."
// The icon list
constexpr int kCtlIconList = 1046;        // the icons
constexpr int kCtlIconListLabel = 1047;   // shows "Icon Pool"
constexpr int kCtlIconListImport = 1053;  // shows "Import"
constexpr int kCtlIconListDelete = 1054;  // deletes the selected icons
constexpr int kCtlIconListNote = 1002;    // the note below the list
// The report's datum choice
constexpr int kCtlReportDatumWgs84 = 1337;  // shows "WGS1984"
constexpr int kCtlReportDatumUser = 1267;   // shows "User defined datum"
constexpr int kCtlReportDatumBoth = 1268;   // shows "Both of all"
// The main window
constexpr int kCtlViewTabs = 59648;          // the view tabs
constexpr int kCtlFirstAreaMapView = 59649;  // the first area-map window; each next one counts on
// The shift photo time dialog
constexpr int kCtlShiftPhotoPlus = 1157;          // shows "+"
constexpr int kCtlShiftPhotoMinus = 1158;         // shows "-"
constexpr int kCtlShiftPhotoDays = 1159;          // the days
constexpr int kCtlShiftPhotoHours = 1160;         // the hours
constexpr int kCtlShiftPhotoMinutes = 1161;       // the minutes
constexpr int kCtlShiftPhotoSeconds = 1162;       // the seconds
constexpr int kCtlShiftPhotoDaysLabel = 1164;     // shows "Days"
constexpr int kCtlShiftPhotoHoursLabel = 1165;    // shows "Hours"
constexpr int kCtlShiftPhotoMinutesLabel = 1166;  // shows "Minutes"
constexpr int kCtlShiftPhotoSecondsLabel = 1167;  // shows "Seconds"
constexpr int kCtlShiftPhotoRule = 1336;          // the photos to shift
constexpr int kCtlShiftPhotoAll = 1337;           // all photos
constexpr int kCtlShiftPhotoSelected = 1267;      // the selected photos
constexpr int kCtlShiftPhotoByCamera = 1268;      // the photos of a camera
constexpr int kCtlShiftPhotoCamera = 1232;        // the camera
// The web maps
constexpr int kCtlMapBrowser = 1069;  // the map's browser, in its pane or in the sport view
// The logger's settings dialog
constexpr int kCtlGpsConfigConnectionGroup = 1175;     // shows "Connection Setting"
constexpr int kCtlGpsConfigAutoScan = 1176;            // scans for the device
constexpr int kCtlGpsConfigManualPort = 1177;          // the port chosen by hand
constexpr int kCtlGpsConfigPortLabel = 1182;           // shows "COM Port"
constexpr int kCtlGpsConfigPorts = 1178;               // the ports
constexpr int kCtlGpsConfigConnect = 1221;             // shows "Connect"
constexpr int kCtlGpsConfigReset = 1223;               // shows "Reset Device"
constexpr int kCtlGpsConfigUserNameLabel = 1207;       // shows "User Name"
constexpr int kCtlGpsConfigUserName = 1206;            // the device's user name
constexpr int kCtlGpsConfigLogGroup = 1184;            // shows "GPS Log Setting"
constexpr int kCtlGpsConfigTime = 1180;                // the logging period
constexpr int kCtlGpsConfigDistance = 1181;            // the logging distance
constexpr int kCtlGpsConfigTimePresets = 1232;         // the preset periods
constexpr int kCtlGpsConfigDistancePresets = 1233;     // the preset distances
constexpr int kCtlGpsConfigDistanceUnit = 1188;        // the distance unit
constexpr int kCtlGpsConfigDeviceTime = 1302;          // the device's period
constexpr int kCtlGpsConfigDeviceDistance = 1303;      // the device's distance
constexpr int kCtlGpsConfigDeviceDistanceUnit = 1189;  // its unit
constexpr int kCtlGpsConfigDeviceAuto = 1304;          // the device logs by itself
constexpr int kCtlGpsConfigCriteriaLabel = 1285;       // shows "Log Criteria"
constexpr int kCtlGpsConfigDeviceStatusLabel = 1301;   // shows "Device Status"
constexpr int kCtlGpsConfigSecondsLabel = 1186;        // the period's "Seconds"
constexpr int kCtlGpsConfigDeviceSecondsLabel = 1187;  // the device period's "Seconds"
constexpr int kCtlGpsConfigMemoryGroup = 1281;         // shows "Data Log Memory"
constexpr int kCtlGpsConfigWhenFullLabel = 1296;       // shows "When memory full"
constexpr int kCtlGpsConfigOverwrite = 1295;           // shows "Overwrite"
constexpr int kCtlGpsConfigStopLog = 1298;             // shows "Stop Log"
constexpr int kCtlGpsConfigMemory = 1283;              // the memory used
constexpr int kCtlGpsConfigMemoryBar = 1282;           // the memory used, as a bar
constexpr int kCtlGpsConfigApply = 1299;               // applies the settings
constexpr int kCtlGpsConfigProfileGeneral = 1269;      // the General profile
constexpr int kCtlGpsConfigProfileCar = 1266;          // the Car profile
constexpr int kCtlGpsConfigProfileCycling = 1267;      // the Cycling profile
constexpr int kCtlGpsConfigProfileHiking = 1268;       // the Hiking profile
constexpr int kCtlGpsConfigPictureGeneral = 1352;      // the General profile's picture
constexpr int kCtlGpsConfigPictureCar = 1270;          // the Car profile's picture
constexpr int kCtlGpsConfigPictureCycling = 1271;      // the Cycling profile's picture
constexpr int kCtlGpsConfigPictureHiking = 1272;       // the Hiking profile's picture
constexpr int kCtlGpsConfigCriterionAuto = 1338;       // logs automatically
constexpr int kCtlGpsConfigCriterionTime = 1337;       // logs by time
constexpr int kCtlGpsConfigCriterionDistance = 1342;   // logs by distance
// The logger's read dialogs
constexpr int kCtlReadLogOnly = 1383;              // shows "Read log only"
constexpr int kCtlReadLogWithPhotos = 1384;        // shows "Read log and photos"
constexpr int kCtlReadLogPhotoFolderLabel = 1385;  // shows "Photo folder"
constexpr int kCtlReadLogPhotoFolder = 1226;       // the photo folder
constexpr int kCtlReadLogBrowse = 1273;            // shows "Browse"
constexpr int kCtlReadLogFileFolder = 1371;        // the folder of the log files
constexpr int kCtlReadLogFileBrowse = 1273;        // chooses the folder
constexpr int kCtlReadLogFileList = 1372;          // the log files to tick
constexpr int kCtlNpzTrackGrid = 1233;             // the tracks of the file
constexpr int kCtlNpzTrackPrompt = 1260;           // shows "Select tracks to add"
