// The sessions, laps and pool lengths of the sport files the tracker reads (FIT, TCX), kept with
// the tracks an import makes of the file (wivLapValues, store/objects/line_laps.h).
#pragma once

#include <cstdint>
#include <vector>

#include "logger/files/activity_description.h"
#include "store/objects/device_thresholds.h"
#include "store/objects/lap_values.h"
#include "store/records/store_db.h"

struct wivLine_C;

// The file time of a time in seconds since 1970 (with its fraction); 0 for none (0 or less, or
// beyond the times a project holds).
uint64_t LogLaps_FileTime(double seconds);
// The file time the seconds after another; the same time for seconds that are none (0 or less,
// no number) or more than a stretch of a file can last (a damaged file's).
uint64_t LogLaps_After(uint64_t fileTime, double seconds);

// The figures of a stretch as the store keeps them (speeds in km/h) of those a file's or a
// description's totals give (speeds in m/s), and back: the times, distance, heart rate, power,
// normalized power, cadence, speeds, ascent, calories, pool lengths and stroke. Neither type nor
// times: the caller's.
wivLapValues LogLaps_ValuesOf(const ActivityTotals& totals);
// A speed as the store keeps it (km/h) of one a file gives (m/s); -1 for none (below 0).
double LogLaps_Kmh(double metresPerSecond);
ActivityTotals LogLaps_TotalsOf(const wivLapValues& values);

// Keeps the sessions, laps and lengths of one file with the tracks made of it (in any order):
// each session with the track its time overlaps most, each lap and length with the track of the
// session its time overlaps most (a lap may begin before its session), else with the track its
// time overlaps most.
// Each is numbered among those of its type in the file (the lengths and rests together), and
// each session is given the start of the file's first session, which tells the tracks of one
// file (a multisport activity) from those of others. What no track overlaps is not kept.
void LogLaps_Keep(const std::vector<wivLapValues>& laps, const std::vector<wivLine_C*>& lines);
// The same with the lines of the list from the index from on (those an import appended), and
// with each of them the thresholds the file's device counted its zones against.
void LogLaps_KeepWithNewLines(const std::vector<wivLapValues>& laps,
                              const wivDeviceThresholds& thresholds, const wivObjList& lines,
                              int from);
