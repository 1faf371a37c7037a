// The laps of a track: what the device that recorded it summed up of its stretches (the totals
// of each session, its laps, the lengths of a pool), kept with the track as the device gave them
// (wivLap_C, wivLapValues). A track of one sport of a file has one session; a track merged from
// several has theirs. The laps follow their points: a track cut in two gives the second part
// those that start on it and the piece on it of one cut through, a track merged into another
// gives them to it, the pieces of a stretch cut through merged again give it back whole with its
// figures, and a track deleted deletes them.
#pragma once

#include <cstdint>
#include <vector>

#include "store/objects/store_creators.h"
#include "store/records/object_records.h"

// Adds a stretch to the line's laps; null when the store refused it.
wivLap_C* wivLine_AddLap(wivLine_C* line, const wivLapValues& values);
// The values of a record as the store holds them.
wivLapValues wivLap_GetValues(const wivLap_C* lap);
// The line's live stretches of the type (0: of every type), by their start, then their order.
std::vector<wivLap_C*> wivLine_ListLaps(const wivLine_C* line, uint8_t type = 0);
std::vector<wivLapValues> wivLine_GetLaps(const wivLine_C* line, uint8_t type = 0);
// Whether the line has a stretch of the type (0: of any type).
bool wivLine_HasLaps(const wivLine_C* line, uint8_t type = 0);
// Deletes the line's stretches.
void wivLine_DeleteLaps(wivLine_C* line);
// Gives the stretches of the line that start at or after the file time from (all with 0) to the
// line to, of the same store. A stretch the time cuts through is cut there: the line keeps its
// piece up to from, the line to gets the piece from there on, neither with the figures its device
// gave of the whole, which each line keeps aside (kLapCutWhole).
void wivLine_MoveLaps(wivLine_C* line, wivLine_C* to, uint64_t from);
// Where the line holds both parts' copies of the whole of a stretch a cut ran through and pieces
// of it from its start to its end (a merge of the parts), the pieces become the stretch again
// with the figures its device gave, and the copies go.
void wivLine_JoinCutLaps(wivLine_C* line);
// Makes the line's stretches those given (of another line, of this store or another: the sport
// log keeps those of its activities' tracks); nothing is written where they are already.
// Whether it changed them.
bool wivLine_SetLaps(wivLine_C* line, const std::vector<wivLapValues>& laps);
// Whether two stretches hold the same values.
bool wivLapValues_Equal(const wivLapValues& a, const wivLapValues& b);
