// AreaMapSelection: the objects an area map window has selected (the head, its current object,
// first), the object under the mouse and the grabbed track point.
//
// All three are kept by kind and id and looked up in the open project when used: an object
// deleted meanwhile is simply gone, never read after it was freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "store/values/geo_pos.h"

class wivProjectDB;
struct wivObject_C;
struct wivWayPoint_C;

// An object of the open project by kind and id; a track point also names its line.
struct AreaMapObjectRef {
    uint8_t kind = 0;
    uint32_t id = 0;
    uint32_t lineId = 0;

    static AreaMapObjectRef Of(const wivObject_C* object);
    bool IsNone() const { return kind == 0; }
    bool operator==(const AreaMapObjectRef& other) const {
        return kind == other.kind && id == other.id;
    }
    // Whether the reference goes with the object deleted: the object itself or, for a line, one
    // of its track points.
    bool GoesWith(uint8_t deletedKind, uint32_t deletedId) const;
};

class AreaMapSelection {
  public:
    // The open project's database; null without one.
    static wivProjectDB* ActiveDB();
    // The object, when it is still in the open project.
    static wivObject_C* Resolve(const AreaMapObjectRef& ref);

    std::vector<wivObject_C*> Objects() const;
    wivObject_C* Head() const;
    size_t Count() const { return m_selection.size(); }
    // Exactly one object is selected and it is a track point still in the project.
    bool IsSinglePoint() const;

    // The selection emptied.
    void Clear() { m_selection.clear(); }
    // Selection, hover object and grabbed point all emptied.
    void Reset();
    // The object is selected by a click: shift selects the track points of its line between
    // the head and it at the zoom level; control adds it as the head or takes it out, unless
    // the selection is of another sort (track points against placemarks and lines, or points
    // of another line); otherwise it is selected alone.
    void Select(wivObject_C* object, bool control, bool shift, int zoomLevel);
    // Every object of the list, in its order.
    void SelectAll(const std::vector<wivObject_C*>& objects);
    // Where the head lies: a placemark's or a calibration point's position, a track point's, or
    // for a line the middle of its first two track points at the zoom level. False without
    // a head or without a position.
    bool HeadPosition(int zoomLevel, wivGeoPos* pos) const;

    wivObject_C* Hover() const { return Resolve(m_hover); }
    // False when the object was under the mouse already.
    bool SetHover(const wivObject_C* object);

    wivWayPoint_C* Grabbed() const;
    bool HasGrabbed() const { return !m_grabbed.IsNone(); }
    void SetGrabbed(const wivObject_C* point) { m_grabbed = AreaMapObjectRef::Of(point); }

    // Forgets what goes with the deleted object. True when the hover object went with it.
    bool Forget(uint8_t kind, uint32_t id);
    // Forgets the objects no longer in the project. True when the hover object was one.
    bool PruneDeleted();

  private:
    // Replaces the selection by the track points between the head and the clicked one (both
    // of one line) visible at the zoom level, the clicked one first.
    void SelectRange(wivWayPoint_C* head, wivWayPoint_C* clicked, int zoomLevel);
    void Toggle(const AreaMapObjectRef& ref);

    std::vector<AreaMapObjectRef> m_selection;  // head first
    AreaMapObjectRef m_hover;
    AreaMapObjectRef m_grabbed;
};
