// Deleting a POI or a line together with what depends on it. Objects of other kinds that
// depend on these (view points, types, maps) delete them through here.
#pragma once

#include <vector>

#include "store/records/object_records.h"

// Its style link, values, tags, file links and properties, the view points that show it, then
// the POI.
void wivPOI_Delete(wivPOI_C* poi);
// Its style link, its view points (and with withPOIs the POIs they showed), its waypoints with
// their logger data, its child lines, its values, tags, properties and laps, then the line.
void wivLine_Delete(wivLine_C* line, bool withPOIs);
// Appends the lines that wivLine_Delete deletes with the line, each once and not the line
// itself: those hanging from its view points and, for a group, its child lines, then theirs.
void wivLine_ListDeletedWith(wivLine_C* line, std::vector<wivLine_C*>& lines);
// The waypoint and its logger data, leaving the line's chain as it is.
void wivWayPoint_DeleteRecord(wivWayPoint_C* wp);
