// Read data from Device: the logger's tracks, or the GPX files it left on a removable drive
// when no logger answers, taken into the current plan as routes.
#pragma once

#include <vector>

#include "logger/ui/read_log_style.h"

class CPlanProject;
class CPlanRoute;
class QWidget;

// The read-log dialogs as the planner shows them: its own texts, and OK of the file list never
// asks, however many files are ticked.
ReadLogDialogStyle PlannerReadLogStyle();

// The answer of PlanReadFromDevice when the user cancelled: nothing changed, nothing to say.
constexpr int kPlanReadDeclined = -1;

// The planner's main window calls this for "Read data from Device...". It talks to the logger
// on port (1..254), or on the port a scan finds with autoScan, showing the progress dialog
// "Connecting to GPS module..." (the wait cursor is the caller's):
// 1. A logger with a track index lists its tracks in CDlgTrackList, every one ticked; the
//    ticked ones are downloaded and converted into new routes of the active project.
// 2. A logger that keeps no track index has its whole log downloaded into the active
//    project's folder and converted.
// 3. When no logger answered (1) or none that could be used (14), the GPX files of the
//    removable drives' "track" folders are offered in CDlgReadLogFromFile and the ticked ones
//    read; a file that cannot be read is skipped without a word. Any other failure of the
//    logger is the answer at once, without offering files.
// What was read joins the plan (null: the project only) as routes, their named points as
// placemarks on them, the waypoints of GPX files as free placemarks; routes receives the new
// routes in order.
//
// Returns 0 when the read went through (also when it brought nothing): the caller fires
// ProjectChange and marks the planner modified. kPlanReadDeclined when the user cancelled a
// dialog or the progress, or ticked no file. Any other value is the device's result code, for
// the caller's message (13 "No data in device.", 1, 2, 3, 10, 14 ...); nothing was added then.
int PlanReadFromDevice(QWidget* owner, CPlanProject* plan, bool autoScan, int port,
                       std::vector<CPlanRoute*>& routes);
