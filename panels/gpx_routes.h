// Routes and points of interest made for the POI and route lists: a route through chosen
// places with its length, perimeter and area, and the points of a GPX file read in as points of
// interest or as one route.
#pragma once

#include <ctime>
#include <vector>

#include "logger/files/gpx/gpx_log_reader.h"
#include "logger/points/logger_result.h"
#include "store/projects/route_builder.h"
#include "store/records/object_records.h"
#include "store/records/store_db.h"
#include "store/values/geo_pos.h"

class wivProjectDB;

// The route "New Route" through the POIs in their order, with its start and end names, length
// and perimeter (km, the perimeter closing the route from its last place back to its first when
// it has more than two), area (square metres) and creation time now ("%d/%d/%d %d:%d:%d",
// local time) stored in its fields. Null without an active project.
wivLine_C* CreateRouteThroughPOIs(const std::vector<wivPOI_C*>& pois, const std::tm& now);

// Every point of the GPX file as a POI of the type "TypeGpxPOI" with the fields its extension
// elements give and its description as "PoiComment". The POIs made are appended to made.
// kLoggerDone, or the reader's failure (nothing made); kLoggerNoData also without a project.
// notes, when given, hears what the read met (a file that ends early or is damaged, whose points
// before were taken).
LoggerResult ImportGpxPOIs(const char16_t* path, wivObjList& made, GpxReadNotes* notes = nullptr);

// The points of the GPX file as one route named after the first point's route, each point a
// waypoint with a POI of its own; the route's fields from the first point's route extensions
// and its description. kLoggerDone with the route, else the failure and no route. notes as
// ImportGpxPOIs.
LoggerResult ImportGpxRoute(const char16_t* path, wivLine_C** route, GpxReadNotes* notes = nullptr);
