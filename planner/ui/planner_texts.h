// The planner's dialog texts and the check of names against what the GPS device keeps.
#pragma once

#include <QString>

namespace plannertext {
// The pointers are const as well as the characters, and inline gives the whole program one of
// each, however many sources include the header.
inline const char* const kName = "Name:";
inline const char* const kInfo = "Info";
inline const char* const kLatitude = "Latitude:";
inline const char* const kLongitude = "Longitude:";
inline const char* const kAltitude = "Altitude:";
// The project tree's HeightsFromTerrain hands this question and the three other terrain texts over
// together, by position, in the order question, heights set, no heights, files refused.
inline const char* const kTerrainAskWithoutHeight =
    "Some points have no height. Give them the terrain's height too?";
inline const char* const kTerrainHeightsSet = "%s points took the terrain's height.";
// The two literals join into one string, so the space that ends the first one is what keeps "the"
// and "Heights" apart.
inline const char* const kTerrainNoHeights =
    "The terrain has no heights under these points: name a folder of SRTM height tiles on the "
    "Heights page of the tracker's options.";
inline const char* const kTerrainFilesRefused = "These height files were not read:";
inline const char* const kDescription = "Description:";
inline const char* const kOk = "OK";
inline const char* const kCancel = "Cancel";
inline const char* const kPlacemarkProperty = "Placemark Property";
inline const char* const kFinderPoint = "Set As Finder Point:";
inline const char* const kAssociatedWith = "Associated with:";
inline const char* const kLineProperties = "Line Properties";
inline const char* const kColor = "Color:";
inline const char* const kWidth = "Width:";
inline const char* const kDistance = "Distance:";
inline const char* const kOptions = "Options";
inline const char* const kUnitAndCoordination = "Unit and Coordination";
inline const char* const kDistanceUnit = "Distance unit:";
inline const char* const kMetric = "Metric";
inline const char* const kImperial = "Imperial";
inline const char* const kLatLong = "Lat/Long:";
inline const char* const kDegreesMinutesSeconds = "Degrees, Minutes, Seconds";
inline const char* const kDegrees = "Degrees";
inline const char* const kDisplayLanguage = "Display Language";
inline const char* const kPreferredLanguage = "Preferred Language:";
inline const char* const kRoutesAlongRoads = "Routes along roads";
inline const char* const kRoutingDataFolder = "Routing data folder:";
inline const char* const kBrowse = "Browse...";
inline const char* const kMakeFromExtract = "Make from Extract...";
inline const char* const kRoutingProfile = "Profile:";
inline const char* const kRoutingMode = "Route:";
inline const char* const kShortest = "Shortest";
inline const char* const kQuickest = "Quickest";
inline const char* const kElevation = "Elevation";
inline const char* const kZoomIn = "Zoom In ";
inline const char* const kZoomOut = "Zoom Out";
inline const char* const kEarthElevation = "Earth Elevation";
inline const char* const kMetre = "m";
inline const char* const kFoot = "ft";
inline const char* const kBuildDate = "Build Date:";
inline const char* const kReadLogFromFiles = "Read log from files";
inline const char* const kDir = "Dir";
inline const char* const kFileName = "File Name";
// Kept apart from kDistance, which has the same word but ends in a colon.
inline const char* const kDistanceColumn = "Distance";
inline const char* const kSelectFolder = "Select Folder:";
inline const char* const kDateColumn = "Date";
inline const char* const kNoteColumn = "Note";
inline const char* const kCourseNote = "Course";
inline const char* const kReadBeforeNote = "Already read";
// %1 and %2 are numbered places of the kind QString::arg fills, so a rewording may swap their
// order; kFileTicked has the same two places, so either text fits the same call.
inline const char* const kFilesTicked = "%1 of %2 files ticked";
inline const char* const kFileTicked = "%1 of %2 file ticked";
inline const char* const kFilesDating = "Dating the files: %1 of %2";
inline const char* const kConnectingGps = "Connecting to GPS module...";
inline const char* const kConnectingDevice = "Connecting Device...";
// WarnDeviceNameLength fills %d before %s by plain text replacement, not printf. A name of 16
// ASCII letters gives 14 as the number; "Zürichsee" has 9 units, one of them (ü, 252) at 128 or
// more, so it exceeds the limit of 7 and gives 7.
inline const char* const kNameTruncated =
    "(%s) will be trancated to %d characters when it is synchronized to device.";
}  // namespace plannertext

// Only pointers to it appear here, so the declaration is enough and the header doesn't pull in the
// widget headers.
class QWidget;

// The device keeps 14 characters of a name, 7 when any UTF-16 unit is 128 or more: the limit a
// longer name exceeds, 0 when the name fits.
int DeviceNameLimitExceeded(const QString& name);
// Warns through the prompts (OK only) when the name will be cut on the device.
void WarnDeviceNameLength(QWidget* owner, const QString& name);
