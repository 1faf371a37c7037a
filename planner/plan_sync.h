// Sync To Device: a plan sent to the GPS logger as finder points, points of interest and a
// course file timed by each route's schedule; the device's "track" folder for when no logger
// answers; the finder mapping list.
#pragma once

#include <string>

#include "logger/link/device_name.h"
#include "logger/points/log_point.h"
#include "logger/points/logger_progress.h"

class CPlanProject;
class LoggerSession;

// The three lists a sync sends.
struct PlanSyncLists {
    // Slots 1 to n (n the highest finder number in use); a slot no placemark fills is "None"
    // at 0, 0.
    LogPointBuf_C finders{false};
    // The placemarks with neither finder number nor route.
    LogPointBuf_C pois{false};
    // Every route's course: a track point a vertex (seconds since the route's start, planned
    // speed, the elevation grid's height), the route's name and activity 1 on its first point,
    // check points for its placemarks without finder number after their vertex.
    LogPointBuf_C course{false};
    int routeCount = 0;
};

// Snaps the plan's placemarks again, rebuilds every route's sections and fills the lists.
void PlanModel_BuildSyncLists(CPlanProject* plan, PlanSyncLists& lists);
// Finder points, then points of interest ("(0,0)" when there are none), then the course file,
// through an initialised session; the first result other than 0 ends it.
int PlanModel_SendToDevice(LoggerSession& session, PlanSyncLists& lists);
// Both, through a session of its own on the port (1..254) or found by a scan. The result
// codes of the logger session: 0 done, 1 connecting failed, 2 writing failed, 3 reading failed,
// 10, 13, 14 no port answered, 19 a course file over 1 MiB.
// Names that are not plain ASCII go out drawn by glyphs.
int PlanModel_SyncToDevice(CPlanProject* plan, bool autoScan, int port,
                           LoggerProgressCallback callback, void* userData,
                           const GlyphRenderer& glyphs);

// What a sync's result means to the user.
enum class PlanSyncOutcome {
    kSynchronized,   // "Successfully synchronize project to device"
    kWriteFailed,    // 2: "Failed to write data into GPS module!"
    kReadFailed,     // 3: "Failed to read data from GPS module!"
    kProjectFailed,  // 10: "Failed to write data into current project!"
    kNoData,         // 13: "No data in device."
    kTooBig,         // 19: "Project is too big to synchronize."
    kNotSwitchedOn,  // 14 without a track folder: "Switch is not turned on or incompatible GPS
                     // device!"
    kNoDevice,       // 1 without a track folder: "Can not find device!"
    kExportFailed,   // 1 or 14, and a file of the track folder could not be written: "Failed
                     // to create file - %s!" with that file
    kNothing,        // any other result
};
// The outcome of a sync's result; when no logger was reached (1, 14), the plan's routes go as
// GPX files, one a route, into the device's track folder instead. failedFile, when given,
// receives the file (or the track folder) that could not be written.
PlanSyncOutcome PlanModel_SyncOutcome(CPlanProject* plan, int result,
                                      std::u16string* failedFile = nullptr);

// "<drive>/track" of the last removable drive that has such a folder; "" when none has.
std::u16string FindDeviceTrackFolder();

// The text of the mapping list: "Mapping List", "", a "n : name" line a placemark with a
// finder number, and one more empty line after them when there are any; CR LF line ends.
std::u16string PlanModel_MappingListText(CPlanProject* plan);
// Writes the mapping list as "mapping.txt" (UTF-16LE with its mark) into a fresh private
// folder and recounts the plan's finder numbers when stale; the file's path, "" when it could
// not be written.
std::u16string PlanModel_WriteMappingList(CPlanProject* plan);
// Writes the mapping list and, when it was written, opens it with the desktop's viewer; false
// when either failed.
bool PlanModel_OpenMappingList(CPlanProject* plan);
