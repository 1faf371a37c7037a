// wivWayPointBatch_C: many waypoints appended to the ends of lines as one change, as a track
// import makes them, and the view points that link placemarks to them at the end of their line's
// chain. Point by point only the rows of the waypoint and of its logger record are written, each
// once and with its final chain link, and a view point's once its successor in the chain is
// known; while the batch lasts, new rows of every kind are written many at a time
// (wivStoreDB::HoldNewRows). The summary rows, the links of the waypoint and the view point that
// ended a line before, and the line's own row with its chain ends are written once, when the
// batch moves on to another line or ends. What is read back from the file is what
// wivWayPoint_CreateWithLog and wivVP_Create point by point give; in memory every point is in
// its chain and in the line's segment tree, and every view point in its chain, as soon as it is
// appended.
#pragma once

#include <cstdint>

#include "store/objects/store_creators.h"
#include "store/values/geo_pixel.h"
#include "store/values/geo_pos.h"

class wivStoreOwner;
struct wivLine_C;
struct wivLogValues;
struct wivNewWayPoint;
struct wivPOI_C;
struct wivType_C;
struct wivViewPoint_C;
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
    // A view point of the name and type showing the placemark at the waypoint the batch appended
    // last, at the end of its line's chain: what wivVP_Create without a predecessor makes. Null
    // without such a waypoint, or after a failed write.
    wivViewPoint_C* AppendViewPoint(const char16_t* name, const wivType_C* type,
                                    const wivPOI_C* poi, const wivWayPoint_C* wp);
    // Writes what the batch still holds back; false when any write of the batch failed. The
    // batch can go on afterwards (the next Append starts anew), so a caller that deletes or
    // edits the waypoints it made finishes first.
    bool Finish();

  private:
    // Writes the held rows of the current line: its last waypoint and view point, the waypoint
    // and view point the line ended with before, the line itself.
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
    // The last view point of the line's chain when the batch made it, waiting for its row, and
    // the one that ended the chain before the batch, whose next link changed.
    wivViewPoint_C* m_lastView = nullptr;
    bool m_lastViewReused = false;
    wivViewPoint_C* m_linkedOldView = nullptr;
};
