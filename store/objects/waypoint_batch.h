// wivWayPointBatch_C: many waypoints appended to the ends of lines as one change, as a track
// import makes them. Point by point only the rows of the waypoint and of its logger record are
// written, each once and with its final chain link; the summary rows, the link of the waypoint
// that ended a line before and the line's first and last waypoint are written once, when the
// batch moves on to another line or ends. What is read back from the file is what
// wivWayPoint_CreateWithLog point by point gives; in memory every point is in its chain and in
// the line's segment tree as soon as it is appended.
#pragma once

#include <cstdint>

#include "store/objects/store_creators.h"
#include "store/values/geo_pixel.h"
#include "store/values/geo_pos.h"

class wivStoreOwner;
struct wivLine_C;
struct wivLogValues;
struct wivNewWayPoint;
struct wivWayPoint_C;

class wivWayPointBatch_C {
  public:
    explicit wivWayPointBatch_C(wivStoreOwner* db);
    // Finishes the batch.
    ~wivWayPointBatch_C();
    wivWayPointBatch_C(const wivWayPointBatch_C&) = delete;
    wivWayPointBatch_C& operator=(const wivWayPointBatch_C&) = delete;

    // A new waypoint after the line's last, with a logger record when log is given: the
    // arguments and the result as for wivWayPoint_Create and wivWayPoint_CreateWithLog. After
    // a failed write every later call returns null.
    wivWayPoint_C* Append(const wivNewWayPoint& wp, const wivLogValues* log);
    // Writes what the batch still holds back; false when any write of the batch failed. The
    // batch can go on afterwards (the next Append starts anew), so a caller that deletes or
    // edits the waypoints it made finishes first.
    bool Finish();

  private:
    // Writes the held rows of the current line: its last waypoint, the waypoint the line ended
    // with before, the line itself.
    bool EndLine();

    wivStoreOwner* m_db;
    bool m_holding = false;
    bool m_ok = true;
    wivLine_C* m_line = nullptr;
    // The line's last waypoint: one made here waits for its row until the next one is known.
    wivWayPoint_C* m_last = nullptr;
    bool m_lastWaiting = false;
    bool m_lastReused = false;
    // The waypoint that ended the line before the batch, whose next link changed.
    wivWayPoint_C* m_linkedOld = nullptr;
};
