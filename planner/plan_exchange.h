// Plans in and out of files: a plan's routes and free placemarks written as GPX or KML (one
// file, or one file per route), GPX and KML files read into a plan, and what the logger's
// download made taken into a plan.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "store/records/store_db.h"

class CPlanProject;
class CPlanRoute;
class PlanJobState;

enum PlanFileFormat { kPlanFormatGpx = 0, kPlanFormatKml = 1 };

// Hears the caption ("File <name>", "Save to file") and the position 0 to 100 of an export.
using PlanExportProgress = std::function<void(const std::u16string& caption, int position)>;

// With singleFile, target is the one file that receives every route's active line (elevations
// filled first) and the placemarks without a route as waypoints, the placemarks snapped again
// before; otherwise target is a folder and each route's active line goes alone into
// "<plan>_<route>.<ext>", numbered "(2)", "(3)" ... past names in use, never over an existing
// file. True when every file was written. A plan with nothing to write (no route, and for one
// file no placemark without a route either) writes no file, in either format, and is true.
// outcome, when given, receives the number of files written and the first file that could not
// be written (in folder mode the folder, when no file could be made in it).
// Beside what the formats say themselves, the files carry what the planner needs to take the
// plan back whole (kPlanXmlNamespace): in KML each route's key and start time and each stop's
// route and vertex, in GPX each route's colour, width and start time on its first point, and of
// a route along roads its waypoints, routing and legs without a road (road_route_values.h).
// job, when given, hears the progress and may stop the export between files (false, with what
// was written so far kept, and nothing of a file begun).
struct PlanExportOutcome {
    int written = 0;
    std::u16string failedFile;
};
bool PlanModel_ExportPlan(CPlanProject* plan, const std::u16string& target, PlanFileFormat format,
                          bool singleFile, const PlanExportProgress& progress = nullptr,
                          PlanExportOutcome* outcome = nullptr, PlanJobState* job = nullptr);

// What an import met in its file that the user should hear of, though the file was read.
struct PlanImportNotes {
    // The line at which the file ends in the middle of its document, and the line from which it
    // is no well-formed XML; 0 for a whole file.
    int endedEarlyAtLine = 0;
    int damagedAtLine = 0;
    // Coordinates that gave no position and were left out.
    int64_t skippedCoordinates = 0;
    // What the reader of a FIT file said of it, a line each naming the file (LogFileNotes), also
    // when the file was not read.
    std::vector<std::u16string> messages;
};

// Reads the GPX or FIT file (LoggerSession::ImportFile) into new objects of the active project,
// of the planner's types (lines of routes, placemark points of interest with the planner's
// fields) but in no plan yet: the lines, and the points of interest of its waypoints, are
// appended. The reader's result (0 read); kLoggerNotOffered without an open project or route
// type.
int PlanModel_ReadGpxFile(const std::u16string& path, wivObjList& lines, wivObjList& pois);
// Reads the GPX file, or a FIT file (a course: its track with its course points; known by its
// content or name, LogFile_Read), into the plan: each track or route a new route, its named
// points the placemarks on it (without a route should the route not be made), the waypoints
// placemarks without a route; a route the planner wrote gets its colour, width and start time
// back, and a route along roads it wrote comes back as one, through its waypoints. A file that ends
// early or is damaged gives what it completed before. False without an open project or route type,
// and when the file cannot be read or is no GPX or FIT file (nothing is added then). job, when
// given, hears the progress and may stop the import until the plan is changed (false, and nothing
// added); notes, when given, hears what the file met.
bool PlanModel_ImportGpx(CPlanProject* plan, const std::u16string& path,
                         std::vector<CPlanRoute*>& routes, PlanJobState* job = nullptr,
                         PlanImportNotes* notes = nullptr);
// Reads the KML file into the plan: each line string a new route named after its placemark, in
// the colour and width of its style, each point a placemark without a route, as GPX waypoints;
// nothing gets a time the file does not give. What the planner wrote beside (a route's start
// time, the stops of a route) is taken back: a stop becomes a placemark on its route at its
// vertex. False without an open project or route type, when the file cannot be read as KML, and
// when it gives nothing the plan can take or its objects cannot be made (nothing is added then).
// job and notes as for GPX.
bool PlanModel_ImportKml(CPlanProject* plan, const std::u16string& path,
                         std::vector<CPlanRoute*>& routes, PlanJobState* job = nullptr,
                         PlanImportNotes* notes = nullptr);
// Takes the lines of a logger download as routes (their named points become new placemarks on
// them) and the points of interest as placemarks without a route. Always true.
bool PlanModel_AddDeviceData(CPlanProject* plan, const wivObjList& lines, const wivObjList& pois,
                             std::vector<CPlanRoute*>& routes);
