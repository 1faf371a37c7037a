// Exports of the logged points of lines as NMEA sentences, the track-point file and CSV. Lines
// go in start-time order; only waypoints with a logger record are written. Each returns false
// without writing a file for an empty line list, else the result of saving.
#pragma once

#include "store/records/store_db.h"

class wivProjectDB;

bool ExportTracksNmea(wivProjectDB* db, const char16_t* path, const wivObjList& lines);
bool ExportTrackPointFile(wivProjectDB* db, const char16_t* path, const wivObjList& lines);
// Sorts the caller's list in place. localOffsetMinutes is added to UTC for the local columns.
bool ExportTracksCsv(wivProjectDB* db, const char16_t* path, wivObjList& lines,
                     int localOffsetMinutes);
