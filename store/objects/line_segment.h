// wivSegment: the run-time tree over the waypoints of an open project's lines. A root
// container holds one container per line; a line's container holds leaves, each covering a run
// of at most 512 consecutive waypoints along the line's chain, with that run's map rectangle,
// geographic box and lengths cached. Nothing of it is stored: it is built when a project opens
// and kept current by the waypoint and line edits.
//
// Leaves of a line share their boundary waypoints: every leaf but the first begins with the
// last waypoint of the leaf before it, and that waypoint belongs (by its leaf pointer) to the
// later leaf. Records come from the segment pool of the store's owner (store_owner.h).
#pragma once

#include <cstdint>

#include "store/records/store_db.h"
#include "store/values/geo_box.h"
#include "store/values/geo_pixel.h"

struct wivWayPoint_C;

// A leaf counts as full from this many waypoints on.
constexpr int32_t kSegmentFullCount = 512;
// Legs that end at a logged speed below this (km/h) are left out of the moving length.
constexpr double kSegmentMovingSpeed = 1.01;

struct wivSegment {
    wivSegment* m_parent;
    wivSegment* m_prev;
    wivSegment* m_next;
    wivSegment* m_firstChild;  // containers
    wivSegment* m_lastChild;
    uint8_t m_boundsValid;
    uint8_t m_lengthValid;
    uint8_t m_movingLengthValid;
    uint8_t m_isContainer;  // the root and the node of each line
    uint8_t m_isLeaf;
    PixelRect m_rect;  // -1 unset
    double m_minLon;   // kGeoNoValue unset
    double m_minLat;
    double m_maxLon;
    double m_maxLat;
    double m_length;           // km
    double m_movingLength;     // km
    int32_t m_wpCount;         // leaves
    int32_t m_childCount;      // containers
    wivWayPoint_C* m_firstWP;  // leaves
    wivWayPoint_C* m_lastWP;
};

void wivSegment_Init(wivSegment* seg, bool container, bool leaf);
void wivSegment_ResetBounds(wivSegment* seg);
// A container back to empty: no children, bounds unset.
void wivSegment_ResetGroup(wivSegment* seg);

// Links the child into a container: at the front when after is null, else directly after it.
// The bounds of the container and of everything above it are due for recomputing. False when
// seg is not a container.
bool wivSegment_AddChild(wivSegment* seg, wivSegment* child, wivSegment* after);
// Unlinks the child; the caller gives the record back to the pool. False when seg is not the
// child's container.
bool wivSegment_RemoveChild(wivSegment* seg, wivSegment* child);

// Adds a waypoint to a leaf after another one of the leaf (at the front when after is null).
// The chain must already run through the new waypoint.
void wivSegment_AddWayPoint(wivSegment* leaf, wivWayPoint_C* wp, wivWayPoint_C* after);
// As wivSegment_AddWayPoint after the leaf's last waypoint, whose distance to wp (as
// wivWayPoint_DistanceKm gives it) the caller has worked out: a leaf built along a chain.
void wivSegment_AppendWayPoint(wivSegment* leaf, wivWayPoint_C* wp, double legKm);
// Takes a waypoint out of a leaf while the chain still runs through it.
void wivSegment_RemoveWayPoint(wivSegment* leaf, wivWayPoint_C* wp);
// Replaces the leaf's last waypoint (the boundary to the next leaf, which is going away) by
// the waypoint that follows it, or with null by the waypoint before it.
void wivSegment_SetLast(wivSegment* leaf, wivWayPoint_C* wp);
// Moves the second part of a full leaf into newLeaf, an initialised empty leaf; the two then
// share their boundary. The caller links newLeaf after the leaf. False when there is nothing
// to move.
bool wivSegment_Split(wivSegment* leaf, wivSegment* newLeaf);

// Cached, recomputed when due.
double wivSegment_GetLength(wivSegment* leaf);
double wivSegment_GetMovingLength(wivSegment* leaf);

// The cached bounds (not recomputed) and whether they are valid (an extent on both axes).
bool wivSegment_GetBox(const wivSegment* seg, wivGeoBox& box);
bool wivSegment_GetPixelRect(const wivSegment* seg, PixelRect& rect);
void wivSegment_SetPixelRect(wivSegment* seg, const PixelRect& rect);
void wivSegment_SetBox(wivSegment* seg, double minLon, double minLat, double maxLon, double maxLat,
                       bool valid);
// Whether any geographic value of the cached box is set; a box around points on one parallel
// is set but not valid.
bool wivSegment_HasBox(const wivSegment* seg);
// Whether the cached box meets a valid box (touching counts): a segment along one parallel or
// meridian still covers its points.
bool wivSegment_Meets(const wivSegment* seg, const wivGeoBox& box);
// Recomputes a leaf's rectangle and box from its waypoints and marks them valid.
void wivSegment_RecomputeBounds(wivSegment* leaf);
// Clears the bounds-valid flag of the segment and of every node above it.
void wivSegment_InvalidateBoundsUp(wivSegment* seg);

// Extending by a waypoint's positions; true when the rectangle or the box changed. Positions
// that are not set (map position -1, geographic position not valid) change nothing.
bool wivSegment_ExtendBy(wivSegment* seg, const wivWayPoint_C* wp);
bool wivSegment_ExtendByLonLat(wivSegment* seg, double lon, double lat);
// Extends by another node's rectangle and box, as far as they are set.
bool wivSegment_ExtendBySegment(wivSegment* seg, const wivSegment* other);
// Whether taking the position away may shrink the cached bounds: it lies on the border, or
// the box is not set yet.
bool wivSegment_TouchesLonLat(const wivSegment* seg, double lon, double lat);
bool wivSegment_Touches(const wivSegment* seg, const wivWayPoint_C* wp);

// The leaf's waypoints from first to last, those whose level is set and not above the given
// one (every one for a level of -1, or of 18 or more). Returns how many were appended.
int wivSegment_ListWayPoints(const wivSegment* leaf, wivObjList& list, int level);
// The waypoint before wp inside the leaf; null for the leaf's first or a waypoint not in it.
wivWayPoint_C* wivSegment_PrevWayPoint(const wivSegment* leaf, const wivWayPoint_C* wp);
