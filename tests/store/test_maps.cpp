/*
 * Checks map records in a real store: their bounds, corners, order among siblings, overlaps and
 * contents. The fixture hangs a small owner on the store, and the global map gets its bounds from
 * there, while a raster map uses its own four corners. Tests change records through the wivMap and
 * wivCP functions, then compare them as short strings or reopen the store to see what was saved.
 * After a reopen, records are looked up again by id and the old pointers are left alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "store/objects/map_record.h"
#include "store/objects/store_creators.h"
#include "store/records/store_owner.h"
#include "tests/store/project_fixture.h"

using namespace storetest;

namespace {

// Longitude comes before latitude in both corners.
wivGeoBox Box(double lon1, double lat1, double lon2, double lat2) {
    wivGeoBox b;
    wivGeoBox_SetRect(b, lon1, lat1, lon2, lat2);
    return b;
}

// Prints the calibration flag and the corners, longitude first. For Box(7, 46, 8, 47), LB is (7
// 46) and RU is (8 47). %g drops trailing zeros, so whole degrees print without a decimal point.
std::string Corners(const wivMap_C* m) {
    char text[200];
    std::snprintf(text, sizeof text, "cal=%d LB(%g %g) LU(%g %g) RU(%g %g) RB(%g %g)", m->fBeCal,
                  m->fMapLBLong, m->fMapLBLati, m->fMapLULong, m->fMapLULati, m->fMapRULong,
                  m->fMapRULati, m->fMapRBLong, m->fMapRBLati);
    return text;
}

// What BoundsOwner reports as the project's bounds. It is global and outlives a test, so the
// fixture resets it each time.
wivGeoBox g_projectBox;
// Starts as an address that is neither null nor a real owner, so comparing it with the store's
// owner cannot succeed unless GetBounds was really called. It is never dereferenced.
wivStoreOwner* g_askedOwner = reinterpret_cast<wivStoreOwner*>(1);

// A front that keeps only the project's bounds.
class BoundsOwner : public wivStoreOwner {
  public:
    wivStore* GetStore() const override { return nullptr; }
    wivMap_C* GetGlobalMap() const override { return nullptr; }
    wivSegment* GetRoot() const override { return nullptr; }
    wivSegment* AllocSegment() override { return nullptr; }
    void FreeSegment(wivSegment*) override {}
    bool GetBounds(wivGeoBox& box) override {
        g_askedOwner = this;
        // The box is overwritten even when the result is false, so a caller must go by the result.
        // A default box counts as not valid.
        box = g_projectBox;
        return wivGeoBox_IsValid(box);
    }
    void RecomputeBounds() override {}
    void InvalidateBounds() override {}
};

class Maps : public ProjectStore {
  protected:
    Maps() {
        // Members are built before the constructor's body runs, so `bounds` is ready when the
        // base's pointer is set to it.
        owner = &bounds;
        g_projectBox = wivGeoBox{};
    }

    BoundsOwner bounds;
    wivMap_C* Global() { return wivStore_CreateMap(&store, u"GLOBAL", u"", nullptr, true); }
    wivMap_C* Raster(const char16_t* name, wivMap_C* parent = nullptr, wivMap_C* after = nullptr) {
        return wivMap_Create(&store, name, u"image.jpg", parent, after);
    }
    std::string Names(wivObjList& list) {
        std::string out;
        // Takes the records out while printing, so the list is empty for the next query and each
        // expected string shows one query alone. The cast is valid only for lists that hold
        // nothing but maps.
        while (wivObject_C* r = list.RemoveHead()) {
            auto* m = static_cast<wivMap_C*>(r);
            out += Narrow(m->fName) + ":" + std::to_string(m->fOrder) + " ";
        }
        return out;
    }
};

TEST_F(Maps, GlobalMapBoundsComeFromTheProject) {
    wivMap_C* global = Global();
    wivMap_C* raster = Raster(u"r");
    EXPECT_TRUE(wivMap_IsGlobal(global));
    EXPECT_TRUE(wivMap_IsGlobalOrCalibrated(global));
    EXPECT_FALSE(wivMap_IsGlobalOrCalibrated(raster));
    EXPECT_EQ(wivMap_FindGlobal(&store), global);

    wivGeoBox box;
    EXPECT_FALSE(wivMap_GetBounds(global, box));  // nobody keeps project bounds yet
    g_projectBox = Box(7, 46, 8, 47);
    ASSERT_TRUE(wivMap_GetBounds(global, box));
    EXPECT_EQ(g_askedOwner, store.GetOwner());
    EXPECT_EQ(box.max.lat, 47.0);
    // A raster map has bounds once calibrated, through its own four corners.
    EXPECT_FALSE(wivMap_GetBounds(raster, box));
    // `box` still held the project's valid bounds before the failed call, so the call must have
    // reset it.
    EXPECT_FALSE(wivGeoBox_IsValid(box));
    wivMap_SetCorners(raster, Box(1, 2, 3, 4));
    ASSERT_TRUE(wivMap_GetBounds(raster, box));
    EXPECT_EQ(box.corner[kUpperLeft].lon, 1.0);
    EXPECT_EQ(box.corner[kUpperLeft].lat, 4.0);
}

TEST_F(Maps, GrowingAndSettingCorners) {
    wivMap_C* global = Global();
    wivMap_C* map = Raster(u"r");
    EXPECT_FALSE(wivMap_GrowCorners(map, wivGeoBox{}, true));
    // The first box on a map without calibration is taken as it is and not joined with the corners
    // at 0; otherwise LB would be (0 0).
    EXPECT_TRUE(wivMap_GrowCorners(map, Box(7, 46, 8, 47), true));
    EXPECT_EQ(Corners(map), "cal=1 LB(7 46) LU(7 47) RU(8 47) RB(8 46)");
    const int before = Changes();
    // A box that lies inside the corners changes nothing and records no change.
    EXPECT_FALSE(wivMap_GrowCorners(map, Box(7.2, 46.2, 7.8, 46.8), true));
    EXPECT_EQ(Changes(), before);
    // Only the west side reaches beyond the corners, so 7 becomes 6.5 and the other sides stay.
    // Two corners move, yet it counts as one change.
    EXPECT_TRUE(wivMap_GrowCorners(map, Box(6.5, 46.5, 7.5, 46.7), true));
    EXPECT_EQ(Corners(map), "cal=1 LB(6.5 46) LU(6.5 47) RU(8 47) RB(8 46)");
    EXPECT_EQ(Changes(), before + 1);

    // Setting corners from a box also grows the global map, which only ever grows outward
    // (from its first corners at 0); a box of one point clears them.
    wivMap_C* other = Raster(u"o");
    wivMap_SetCorners(other, Box(10, 50, 11, 51));
    EXPECT_EQ(Corners(other), "cal=1 LB(10 50) LU(10 51) RU(11 51) RB(11 50)");
    EXPECT_EQ(Corners(global), "cal=0 LB(0 0) LU(0 51) RU(11 51) RB(11 0)");
    // The map's own corners are replaced, not grown: after the reopen they are 9 49 12 52, with
    // nothing left of the earlier 6.5 and 46.
    wivMap_SetCorners(map, Box(9, 49, 12, 52));
    EXPECT_EQ(Corners(global), "cal=0 LB(0 0) LU(0 52) RU(12 52) RB(12 0)");
    wivMap_SetCorners(other, Box(5, 5, 5, 5));
    EXPECT_EQ(Corners(other), "cal=0 LB(0 0) LU(0 0) RU(0 0) RB(0 0)");
    // The ids are taken now because the pointers are not used again after the reopen.
    const uint32_t id = map->m_id, otherId = other->m_id;
    Reopen();
    EXPECT_EQ(Corners(Find<wivMap_C>(kKindMap, id)), "cal=1 LB(9 49) LU(9 52) RU(12 52) RB(12 49)");
    EXPECT_EQ(Corners(Find<wivMap_C>(kKindMap, otherId)), "cal=0 LB(0 0) LU(0 0) RU(0 0) RB(0 0)");
    wivMap_C* reread = Find<wivMap_C>(kKindMap, id);
    wivMap_ClearCorners(reread, true);
    // Without a second reopen the check would only show the record in memory, not that the cleared
    // corners were saved.
    Reopen();
    EXPECT_EQ(Corners(Find<wivMap_C>(kKindMap, id)), "cal=0 LB(0 0) LU(0 0) RU(0 0) RB(0 0)");
}

TEST_F(Maps, OrderAmongSiblings) {
    wivMap_C* parent = Raster(u"parent");
    wivMap_C* a = Raster(u"a", parent);
    Raster(u"b", parent);
    wivMap_C* c = Raster(u"c", parent);
    wivObjList list;
    wivMap_ListChildMaps(parent, list);
    EXPECT_EQ(Names(list), "a:1 b:2 c:3 ");
    // Goes in right behind `a`; b and c move up by one, so the numbers stay without gaps.
    Raster(u"x", parent, a);
    wivMap_ListChildMaps(parent, list);
    EXPECT_EQ(Names(list), "a:1 x:2 b:3 c:4 ");
    // Null means the first place here, while a null `after` at creation means the last one.
    wivMap_Reorder(c, nullptr);
    wivMap_ListChildMaps(parent, list);
    EXPECT_EQ(Names(list), "c:1 a:2 x:3 b:4 ");
    EXPECT_EQ(wivMap_GetParent(c), parent);
    // A map without a file name is refused with null.
    EXPECT_EQ(wivMap_Create(&store, u"n", nullptr, parent, nullptr), nullptr);
}

TEST_F(Maps, OverlappingMaps) {
    wivMap_C* global = Global();
    wivMap_C* a = Raster(u"a");
    wivMap_C* b = Raster(u"b");
    wivMap_C* far = Raster(u"far");
    wivMap_C* loose = Raster(u"loose");  // never calibrated
    wivMap_SetCorners(a, Box(7, 46, 8, 47));
    wivMap_SetCorners(b, Box(7.5, 46.5, 9, 48));
    wivMap_SetCorners(far, Box(100, 10, 101, 11));
    wivObjList list;
    // The two share 7.5 to 8 east and 46.5 to 47 north. Neither the map itself nor the global map
    // is listed.
    EXPECT_EQ(wivMap_ListOverlapping(a, wivGeoBox{}, list), 1);  // a's own corners
    EXPECT_EQ(Names(list), "b:3 ");  // the global map counts among the top-level maps
    // A valid box takes the place of the map's own corners: this one meets `far` between 100 and
    // 100.5 east, and b no longer counts.
    EXPECT_EQ(wivMap_ListOverlapping(a, Box(99, 9, 100.5, 10.5), list), 1);
    EXPECT_EQ(Names(list), "far:4 ");
    EXPECT_EQ(wivMap_ListOverlapping(global, wivGeoBox{}, list), 3);
    EXPECT_EQ(Names(list), "a:2 b:3 far:4 ");
    // A map without corners can still ask with a given box, but is never found itself: `loose` is
    // missing from each result.
    EXPECT_EQ(wivMap_ListOverlapping(loose, Box(0, 0, 179, 80), list), 3);
    EXPECT_EQ(Names(list), "a:2 b:3 far:4 ");
}

TEST_F(Maps, SizesContentsAndCalibrationPoints) {
    wivMap_C* map = Raster(u"r");
    wivPoint size;
    wivPoint_Set(size, 2048, 1024);
    EXPECT_TRUE(wivMap_SetPixelSize(map, size));
    // Setting the same size again reports no change.
    EXPECT_FALSE(wivMap_SetPixelSize(map, size));
    EXPECT_EQ(wivMap_GetPixelSize(map).x, 2048);
    EXPECT_TRUE(wivMap_SetGrid(map, 3, 0xFFFF, 640, 480));
    wivMap_SetName(map, u"renamed");
    wivMap_SetFile(map, u"other.png");

    wivPoint px;
    wivPoint_Set(px, 10, 20);
    wivGeoPos pos;
    wivGeoPos_Set(pos, 7.5, 46.5, 1000.0);
    wivCalibPoint_C* cp = wivCP_Create(&store, u"nw", map, px, pos);
    // The altitude of 1000 handed in is dropped: a calibration point keeps only longitude and
    // latitude.
    EXPECT_EQ(wivCP_GetGeoPos(cp).alt, kGeoNoValue);
    EXPECT_EQ(wivCP_GetMap(cp), map);
    wivPoint_Set(px, 11, 21);
    const int before = Changes();
    EXPECT_TRUE(wivCP_SetPixelAndPos(cp, px, pos));
    EXPECT_EQ(Changes(), before + 1);
    wivCP_SetName(cp, u"north-west");

    wivLine_C* line = wivStore_CreateLine(&store, u"l", false, nullptr, nullptr, nullptr, map);
    // A limit of 25 lists all five points, even the one at -1, while a limit of 3 lists two.
    const double levels[] = {-1, 0, 3, 4, 17};
    for (double level : levels) {
        wivWayPointFields fields;
        fields.line = line;
        fields.map = map;
        auto* wp = wivStore_CreateWayPoint(&store, fields);
        wp->m_level = level;
    }
    wivObjList list;
    EXPECT_EQ(wivMap_ListWayPoints(map, list, 3), 2);
    EXPECT_EQ(wivMap_ListWayPoints(map, list, 25), 5);
    // The list is not emptied between these queries, yet each result counts just its own finds.
    EXPECT_EQ(wivMap_ListLines(map, list), 1);
    EXPECT_EQ(wivMap_ListCalibPoints(map, list), 1);

    const uint32_t id = map->m_id;
    Reopen();
    // Zeros, so the values checked below can only come from the saved record.
    uint8_t level = 0;
    uint16_t grid = 0;
    int32_t w = 0, h = 0;
    wivMap_GetGrid(Find<wivMap_C>(kKindMap, id), &level, &grid, &w, &h);
    EXPECT_EQ(level, 3);
    EXPECT_EQ(grid, 0xFFFF);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    // Reads the file's columns directly, not through the store's own code. The single row also
    // shows that renaming changed the record and did not add one.
    EXPECT_EQ(Tool("SELECT fName, fFile FROM Map;"), "renamed|other.png\n");
    EXPECT_EQ(Tool("SELECT fPosX, fPosY, fLongitude, fName FROM CP;"), "11|21|7.5|north-west\n");
}

}  // namespace
