// Whole-project map-page data: the marker and line arrays of every POI and line, and a whole
// map page written through the map pane's page writer.
#pragma once

#include "store/records/store_db.h"

class quvoWTextBuf_C;
class MapPageWriter_A;
class wivPageMedia_A;
class wivProjectDB;

// The map kind of the page data that shows the China map (positions get the China offset).
constexpr int kMapPageChinaMap = 2;

// "[record,record,...]" of every POI with a valid position, earliest start time first (POIs
// without one last); appended to out. Returns the number of records.
int wivProjectDB_WritePOIMarkersJS(wivProjectDB* db, quvoWTextBuf_C& out,
                                   const char16_t* photoFolder, bool applyChina, int photoMode,
                                   const wivPageMedia_A* media);
// "[record,...]" of the encoded line record of every line that has waypoints, in start-time
// order; appended to out. Returns the number of records.
int wivProjectDB_WriteLinesJS(wivProjectDB* db, quvoWTextBuf_C& out, bool applyChina);

// The POIs and lines of the lists in start-time order through the page writer, which the
// caller made on its page data (mapKind is that data's map kind), written into the file for
// path as they go; true when the page was complete and put in place (the file before stays
// otherwise).
bool wivProjectDB_ExportMapPage(wivProjectDB* db, const char16_t* path, const wivObjList& lines,
                                const wivObjList& pois, MapPageWriter_A& writer, int mapKind,
                                const char16_t* photoFolder, const wivPageMedia_A* media);
