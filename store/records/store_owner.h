// wivStoreOwner: what the object model asks of the front that opened a store. The front (the
// open project) keeps the segment tree of its lines, the global map and the bounds of the whole
// project; records reach it through their store, so no lower layer names the front itself.
#pragma once

class wivStore;
struct wivGeoBox;
struct wivMap_C;
struct wivSegment;

class wivStoreOwner {
  public:
    virtual wivStore* GetStore() const = 0;
    virtual wivMap_C* GetGlobalMap() const = 0;
    // The root container of the segment tree; null when the front is not open.
    virtual wivSegment* GetRoot() const = 0;
    // A zero-filled segment record, null when out of memory; and its return.
    virtual wivSegment* AllocSegment() = 0;
    virtual void FreeSegment(wivSegment* seg) = 0;
    // The bounds of the whole project, recomputed when due; whether they are valid.
    virtual bool GetBounds(wivGeoBox& box) = 0;
    virtual void RecomputeBounds() = 0;
    // Marks the bounds due after a change of a line, a placemark or a map.
    virtual void InvalidateBounds() = 0;

  protected:
    ~wivStoreOwner() = default;
};
