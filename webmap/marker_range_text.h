// The marker range as the sport map's page shows it (page function onUpdateMarker).
#pragma once

#include <cstdint>
#include <string>

#include "webmap/map_marker_range.h"

class CUnitFormatter;

// A JSON object of strings, members in the JSON writer's order: the labels in the UI language
// (Distance, Elevation, Marker1, Marker2, MarkerInfo, Speed, Time), each marker's distance from
// the start, altitude and speed as value, blank and unit in the formatter's units, its local
// time of day "hh:mm:ss", and its position with eight decimals. A figure for which the
// formatter writes nothing reads "--".
// A marker's UTC file time as the computer's local time of day "hh:mm:ss"; "--" when it has none.
std::u16string MarkerTimeOfDay(uint32_t low, uint32_t high);

std::u16string MarkerRangeText(const MarkerRangeInfo_S& range, const CUnitFormatter& units);
