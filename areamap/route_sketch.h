// RouteSketch: the points the user lays down on the area map while extending a track or route at
// one of its ends or dragging one of its points (and, for a new route, while drawing it). It
// gives the rubber segments to the cursor and finally writes its points into the store as
// waypoints of the line, with the placemarks clicked on linked as view points.
//
// Positions are window pixels of the view that owns the sketch; the view converts them
// (RouteSketchView_A), so the sketch itself knows no window.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "store/values/geo_pos.h"

struct wivLine_C;
struct wivMap_C;
struct wivObject_C;
struct wivWayPoint_C;

struct SketchPoint {
    int x = 0;
    int y = 0;
    bool operator==(const SketchPoint& other) const { return x == other.x && y == other.y; }
};

// What the sketch needs of the view that owns it.
class RouteSketchView_A {
  public:
    virtual ~RouteSketchView_A() = default;
    virtual SketchPoint SketchGeoToScreen(const wivGeoPos& pos) const = 0;
    virtual wivGeoPos SketchScreenToGeo(const SketchPoint& point) const = 0;
    // The map shown; null before one is set.
    virtual wivMap_C* GetMapObject() const = 0;
    virtual int GetZoomLevel() const = 0;
};

// One entry of the sketch.
struct WayPoint_S {
    SketchPoint point;                  // the window position when it was added
    wivWayPoint_C* waypoint = nullptr;  // the store's waypoint it stands for; null when new
    wivObject_C* linked = nullptr;      // a placemark to link to it as a view point
};

class RouteSketch {
  public:
    // Modes: moving one point of a line, new points at the head, new points at the tail.
    enum Mode { kMovePoint = 0, kPrepend = 1, kAppend = 2 };
    struct Segment {
        SketchPoint from;
        SketchPoint to;
    };

    explicit RouteSketch(const RouteSketchView_A& view) : m_view(view) {}

    // Empty, no line, no anchor, mode kAppend.
    void Clear();
    // Adds the point (a placemark's own position when one is given) at the head in kPrepend,
    // at the tail otherwise; nothing when it repeats the entry at that end.
    void AddPoint(const SketchPoint& point, wivObject_C* object);
    // Starts continuing the line: its points visible at the view's level (all of them), or, for
    // kMovePoint with an anchor, the anchor with its visible neighbours. False when the line
    // shows no point at that level.
    bool ContinueLine(wivLine_C* line, wivWayPoint_C* anchor, int mode);
    // The rubber segments to the cursor (empty for an empty sketch).
    std::vector<Segment> RubberSegments(const SketchPoint& cursor) const;
    // Writes the entries into the continued line: new points become its waypoints at their
    // places, linked placemarks its view points. False without a line or entries.
    bool CommitToLine();

    // The window position of an entry: its waypoint's, else the point it was added at.
    SketchPoint ScreenPos(const WayPoint_S& entry) const;
    const std::list<WayPoint_S>& Entries() const { return m_entries; }
    bool IsEmpty() const { return m_entries.empty(); }
    int GetMode() const { return m_mode; }
    wivLine_C* GetLine() const { return m_line; }
    // The anchor's entry; null when none.
    const WayPoint_S* Current() const;

  private:
    WayPoint_S EntryOf(wivWayPoint_C* wp) const;
    void LinkViewPoint(const WayPoint_S& entry);

    const RouteSketchView_A& m_view;
    std::list<WayPoint_S> m_entries;
    std::list<WayPoint_S>::iterator m_current = m_entries.end();
    int m_mode = kAppend;
    wivLine_C* m_line = nullptr;
    wivWayPoint_C* m_anchor = nullptr;
};
