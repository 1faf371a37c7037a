// Placemarks made from the log of a track: a point of interest of the project's "Place Mark"
// type with the logger icon, linked to the waypoint it was made at.
#pragma once

#include <cstdint>

#include "store/values/geo_pos.h"

class wivProjectDB;
struct wivPOI_C;
struct wivType_C;
struct wivVStyle_C;
struct wivWayPoint_C;
class wivWayPointBatch_C;

constexpr const char16_t* kLogPOIIcon = u"push_to_log.png";

// The style that the placemarks of one import share, all of one look: a style and its row for
// each of a million placemarks would hold and write as much again as the placemark. A new one
// is begun after every kUsers of them, so that no style gathers links without end (a change of
// one placemark's look copies its style first, see wivObj_GetOwnVStyle). Meant for one run of
// an import, while the style it holds lives.
struct LogPOIStyleShare {
    static constexpr uint32_t kUsers = 1024;
    wivVStyle_C* style = nullptr;
    uint32_t users = 0;
};

// The first top-level type for points of interest named exactly "Place Mark", made (as a
// system type with the icon name "Place Mark") when there is none; null when not open.
wivType_C* FindOrCreatePlaceMarkTypeIn(wivProjectDB* db);

// A new POI of the "Place Mark" type at the position (no map, no map position, no mark flag)
// with a style of its own whose icon is "push_to_log.png"; with a waypoint, a view point on the
// waypoint's line links the two; with a time (high and low word), its start time. Null without
// database, type or name (an empty one too).
wivPOI_C* CreateLogPOI(wivProjectDB* db, const char16_t* name, wivWayPoint_C* wp,
                       const wivGeoPos& pos, const uint32_t* timeHighLow);
// The same of the given type, each row written once; an empty name is a name here (a log's
// waypoint may have one), only a null one is none. With a batch, the caller knows that wp is
// the waypoint the batch appended last and that every view point of its line lies at an earlier
// one (an import that appends points and their placemarks in order): the view point goes to the
// end of the line's chain, where a search for its place would put it, without that search, and
// the batch writes it once the next one is known. With a share, the placemark takes the share's
// style (a new one when the share has none or is full) instead of one of its own.
wivPOI_C* CreateLogPOIOfType(wivProjectDB* db, wivType_C* type, const char16_t* name,
                             wivWayPoint_C* wp, const wivGeoPos& pos, const uint32_t* timeHighLow,
                             wivWayPointBatch_C* atLineEnd = nullptr,
                             LogPOIStyleShare* share = nullptr);
