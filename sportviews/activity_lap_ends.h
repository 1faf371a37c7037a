// Where the laps of an activity end, as its map marks them: the data its map page's
// onShowLapEnds takes.
#pragma once

#include <string>

class CSportTrack;

// A JSON array of {lat, lon, label, title}, one for each lap (each split of splitKm where the
// device gave no laps), at the last point of the track at or before the lap's end: its number
// and a title in the UI language. Positions move onto the China map with chinaMap. "[]" where
// the activity's track is not open; a lap whose point has no position is left out.
std::u16string ActivityLapEndsJson(CSportTrack& activity, double splitKm, bool chinaMap);
