/*
 * Tests that a store keeps its visual styles and view points consistent while they are shared,
 * replaced, deleted and loaded again. A style reaches its object through a separate link record,
 * so the style tests count links as well as styles. View points form a chain whose two ends are
 * held by the line, and Chain turns that chain into a string to compare. After Reopen the tests
 * find objects by id or read the rows, and use no pointer from before. The last test covers the
 * list helpers on their own.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "store/objects/delete_cascade.h"
#include "store/objects/map_record.h"
#include "store/objects/object_list.h"
#include "store/objects/store_creators.h"
#include "store/objects/store_lists.h"
#include "store/objects/view_point.h"
#include "store/objects/visual_style.h"
#include "store/records/kind_pool.h"
#include "store/values/colour_word.h"
#include "tests/store/project_fixture.h"

using namespace storetest;

namespace {

class StylesAndViewPoints : public ProjectStore {
  protected:
    wivPOI_C* POI(const char16_t* name = u"p", wivMap_C* map = nullptr) {
        return wivStore_CreatePOI(&store, name, {}, {}, 0, nullptr, map);
    }
    uint32_t LiveCount(int kind) { return store.GetPool(kind)->Count(true); }

    // A line of n waypoints, first to last, each with its own map position x = 1..n.
    wivLine_C* Line(int n, std::vector<wivWayPoint_C*>* points = nullptr) {
        wivLine_C* line =
            wivStore_CreateLine(&store, u"line", false, nullptr, nullptr, nullptr, nullptr);
        wivWayPoint_C* next = nullptr;
        std::vector<wivWayPoint_C*> made(n);
        // Waypoints are made from last to first, so that the next one already exists when
        // fields.next is set. Their ids therefore run against their order: for n = 4 in a fresh
        // store the last waypoint gets id 1 and the first gets id 4. made.front() below needs n of
        // at least 1.
        for (int i = n; i >= 1; --i) {
            wivWayPointFields fields;
            fields.line = line;
            wivPoint_Set(fields.mapPos, i, 0);
            fields.order = i;
            fields.next = next;
            next = wivStore_CreateWayPoint(&store, fields);
            made[i - 1] = next;
        }
        wivObj_SetField(line, &wivLine_C::f1stWPID, made.front()->m_id, true);
        wivObj_SetField(line, &wivLine_C::fLstWPID, made.back()->m_id, true);
        if (points) *points = made;
        return line;
    }
    // The names along the line's chain, checked against fEndID.
    std::string Chain(const wivLine_C* line) {
        std::string out;
        const wivViewPoint_C* last = nullptr;
        for (auto* vp = Find<wivViewPoint_C>(kKindVP, line->fStartID); vp && !vp->m_deleted;
             vp = wivVP_GetNext(vp)) {
            out += Narrow(vp->fName) + " ";
            last = vp;
        }
        // An empty chain must have fEndID 0. A wrong end adds text such as "(end is 7)", so one
        // string comparison covers both the order and the end id.
        if ((last ? last->m_id : 0) != line->fEndID)
            out += "(end is " + std::to_string(line->fEndID) + ")";
        return out;
    }
};

TEST_F(StylesAndViewPoints, AnObjectsOwnStyle) {
    wivPOI_C* poi = nullptr;
    for (int i = 0; i < 12; ++i) poi = POI();
    ASSERT_EQ(poi->m_id, 12u);
    wivVStyle_C* style = wivObj_EnsureOwnVStyle(&store, poi);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(Narrow(style->fName), "POI_12");
    EXPECT_EQ(style->fVSDefineType, kKindPOI);
    EXPECT_EQ(wivObj_GetVStyle(poi), style);
    // A second own style replaces the first, which no other object used.
    wivVStyle_C* again = wivObj_EnsureOwnVStyle(&store, poi);
    EXPECT_EQ(wivObj_GetVStyle(poi), again);
    // One style and one link remain, so the replacement has to remove the old style and its link
    // record together.
    EXPECT_EQ(LiveCount(kKindVStyle), 1u);
    EXPECT_EQ(LiveCount(kKindVSTag), 1u);

    // A shared style stays with the object that keeps it.
    wivPOI_C* other = POI();
    // other now uses poi's style. Giving other its own must take away just this link: again lives
    // on with one link, the one from poi.
    wivVStyle_Link(other, again);
    wivVStyle_C* own = wivObj_EnsureOwnVStyle(&store, other);
    EXPECT_NE(own, again);
    EXPECT_EQ(wivObj_GetVStyle(poi), again);
    EXPECT_EQ(wivObj_GetVStyle(other), own);
    EXPECT_FALSE(again->m_deleted);
    wivObjList links;
    EXPECT_EQ(wivVStyle_ListLinks(again, links), 1);

    // A link left pointing at a deleted style is cleared away.
    wivStore_DeleteObject(&store, own);
    wivVStyle_C* fresh = wivObj_EnsureOwnVStyle(&store, other);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(wivObj_GetVStyle(other), fresh);
    EXPECT_EQ(LiveCount(kKindVSTag), 2u);  // poi's and other's

    // Without an object the style is named system, has kind 0 and gets no link, so the link count
    // stays at 2.
    wivVStyle_C* system = wivObj_EnsureOwnVStyle(&store, nullptr);
    EXPECT_EQ(Narrow(system->fName), "system");
    EXPECT_EQ(system->fVSDefineType, 0);
    EXPECT_EQ(LiveCount(kKindVSTag), 2u);
}

// Placemarks of one look share a style (as an import makes them), beside placemarks with styles
// of their own (as every earlier project has them). Seeded random changes of one placemark's
// icon, colour or width, deletions and reopenings: after each step every placemark shows the
// look the model says, none left without a style, no style left without a placemark.
TEST_F(StylesAndViewPoints, ChangingOnePlacemarksLookLeavesEveryOther) {
    struct Look {
        std::string icon;
        uint32_t colour = 0;
        int32_t width = 0;
        bool operator==(const Look& o) const {
            return icon == o.icon && colour == o.colour && width == o.width;
        }
    };
    // Keyed by id and not by pointer, because Reopen happens in the middle of the run. The sorted
    // ids also make each random pick repeatable.
    std::map<uint32_t, Look> want;
    auto shared = [&](int count, const char16_t* icon, uint32_t colour) {
        wivVStyleValues values;
        values.iconName = icon;
        values.fillColor = colour;
        wivVStyle_C* style = wivStore_CreateVStyle(&store, u"POI_shared", kKindPOI, values);
        for (int i = 0; i < count; ++i) {
            wivPOI_C* poi = POI();
            wivVStyle_Link(poi, style);
            want[poi->m_id] = {Narrow(icon), colour, 0};
        }
    };
    shared(12, u"a.png", 0xff0000ffu);
    for (int i = 0; i < 8; ++i) {
        wivPOI_C* poi = POI();
        wivVStyle_SetIconName(wivObj_EnsureOwnVStyle(&store, poi), u"own.png");
        want[poi->m_id] = {"own.png", 0, 0};
    }
    shared(10, u"b.png", 0xff00ff00u);

    // The check goes both ways: from each placemark in the model to its style, and from each
    // listed style back to its links. A failed ASSERT leaves just this lambda, so the loop below
    // asks HasFailure to stop at the first bad step.
    auto check = [&](const std::string& after) {
        for (const auto& [id, look] : want) {
            const auto* poi = Find<wivPOI_C>(kKindPOI, id);
            ASSERT_TRUE(poi && !poi->m_deleted) << after;
            const wivVStyle_C* style = wivObj_GetVStyle(poi);
            ASSERT_NE(style, nullptr) << "placemark " << id << " after " << after;
            const Look got{style->fVSIconName ? Narrow(style->fVSIconName) : "", style->fVSFColor,
                           style->fVSWidth};
            EXPECT_TRUE(got == look) << "placemark " << id << " after " << after << ": " << got.icon
                                     << " " << got.colour << " " << got.width;
        }
        wivObjList styles;
        wivStore_ListAll(&store, styles, kKindVStyle);
        while (wivObject_C* style = styles.RemoveHead()) {
            wivObjList links;
            EXPECT_GT(wivVStyle_ListLinks(static_cast<wivVStyle_C*>(style), links), 0)
                << "a style without a placemark after " << after;
        }
    };
    check("the start");

    // mt19937 gives the same numbers for one seed on every platform, and % is used instead of a
    // library distribution, whose results may differ. A failing step can so be repeated.
    std::mt19937 random(20261218);
    for (int step = 0; step < 300 && !HasFailure(); ++step) {
        auto at = want.begin();
        std::advance(at, random() % want.size());
        const uint32_t id = at->first;
        auto* poi = Find<wivPOI_C>(kKindPOI, id);
        const std::string what = "step " + std::to_string(step);
        switch (random() % 8) {
            case 0:
            case 1: {
                const std::string icon = "i" + std::to_string(random() % 5) + ".png";
                // wivObj_GetOwnVStyle must give a style that no other placemark uses, with the
                // present look kept. A shared style would show the new icon on the whole group,
                // and a blank one would lose this placemark's colour and width.
                wivVStyle_SetIconName(wivObj_GetOwnVStyle(&store, poi), U16(icon).c_str());
                at->second.icon = icon;
                break;
            }
            case 2:
            case 3: {
                const auto red = static_cast<int>(random() % 256);
                wivVStyle_SetColor(wivObj_GetOwnVStyle(&store, poi), red, 1, 2, 255);
                // The expected value comes from wivColor_Pack, so the byte order itself is checked
                // in StyleValues, against a fixed number.
                at->second.colour = wivColor_Pack(red, 1, 2, 255);
                break;
            }
            case 4: {
                const auto width = static_cast<int32_t>(1 + random() % 8);
                wivVStyle_SetWidth(wivObj_GetOwnVStyle(&store, poi), width);
                at->second.width = width;
                break;
            }
            case 5:
                // Deletion stops at four placemarks, so want never becomes empty and random() %
                // want.size() never divides by zero.
                if (want.size() > 4) {
                    wivPOI_Delete(poi);
                    want.erase(at);
                }
                break;
            case 6: {
                // Another placemark joins a shared look, as the next of an import would.
                auto other = want.begin();
                std::advance(other, random() % want.size());
                wivPOI_C* joined = POI();
                wivVStyle_Link(joined, wivObj_GetVStyle(Find<wivPOI_C>(kKindPOI, other->first)));
                // Adding to a std::map leaves its iterators and references valid, so other->second
                // can still be read while the new entry is made.
                want[joined->m_id] = other->second;
                break;
            }
            default:
                Reopen();
                break;
        }
        check(what);
    }
    // Every look comes back from the file as it was left.
    Reopen();
    check("the last reopening");
}

TEST_F(StylesAndViewPoints, StyleValues) {
    wivVStyle_C* style = wivObj_EnsureOwnVStyle(&store, POI());
    // 17, 34, 51 and 68 are 0x11, 0x22, 0x33 and 0x44. Red goes into the lowest byte and alpha
    // into the highest, which gives 0x44332211.
    EXPECT_TRUE(wivVStyle_SetColor(style, 17, 34, 51, 68));
    EXPECT_EQ(style->fVSFColor, 0x44332211u);
    uint8_t r = 0, g = 0, b = 0, a = 0;
    // The getter reports an alpha of 255 although 68 was stored.
    wivVStyle_GetColor(style, &r, &g, &b, &a);
    EXPECT_EQ(std::vector<int>({r, g, b, a}), std::vector<int>({17, 34, 51, 255}));
    // Red 300 does not fit a byte and reads back as 300 - 256 = 44, while green stays 1.
    EXPECT_TRUE(wivVStyle_SetBackColor(style, 300, 1, 2, 0));
    wivVStyle_GetBackColor(style, &r, &g, &b, &a);
    EXPECT_EQ(std::vector<int>({r, g, b, a}), std::vector<int>({44, 1, 2, 255}));
    EXPECT_FALSE(wivVStyle_SetColor(style, 17, 34, 51, 68));
    wivVStyle_SetIconName(style, u"push_to_log.png");
    wivVStyle_SetFontName(style, u"Sans");
    wivVStyle_SetPatternName(style, u"dash");
    const int before = Changes();
    wivVStyle_SetWidth(style, 3, false);
    EXPECT_EQ(Changes(), before);
    wivVStyle_SetWidth(style, 5);
    EXPECT_EQ(Changes(), before + 1);
    Reopen();
    // The colours are stored as plain numbers: 0x44332211 is 1144201745, and 44 + 1 * 256 + 2 *
    // 65536 is 131372, with alpha 0. The width is the last one set.
    EXPECT_EQ(Tool("SELECT fVSFColor, fVSBColor, fVSWidth, fVSIconName, fVSFontName, "
                   "fVSPatternName FROM VStyle;"),
              "1144201745|131372|5|push_to_log.png|Sans|dash\n");
}

TEST_F(StylesAndViewPoints, ViewPointChain) {
    std::vector<wivWayPoint_C*> wp;
    wivLine_C* line = Line(4, &wp);
    EXPECT_EQ(wivVP_Create(&store, u"x", nullptr, line, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(wivVP_Create(&store, u"x", nullptr, nullptr, nullptr, wp[0], nullptr), nullptr);
    wivViewPoint_C* a = wivVP_Create(&store, u"A", nullptr, line, nullptr, wp[0], nullptr);
    EXPECT_EQ(line->fStartID, a->m_id);
    EXPECT_EQ(line->fEndID, a->m_id);
    // Null as the last argument appends at the end. A view point there, as for B below, means
    // directly behind that one.
    wivViewPoint_C* c = wivVP_Create(&store, u"C", nullptr, line, nullptr, wp[2], nullptr);
    EXPECT_EQ(line->fEndID, c->m_id);
    wivViewPoint_C* b = wivVP_Create(&store, u"B", nullptr, line, nullptr, wp[1], a);
    EXPECT_EQ(Chain(line), "A B C ");
    // B is second in the chain but its fOrder is 0, so its position has to be read from the links.
    EXPECT_EQ(b->fOrder, 0);

    // The second argument is the view point to move behind. Null means the front here, unlike in
    // wivVP_Create, where it means the end. Moving one behind itself leaves the chain as it is.
    wivVP_Move(a, c);
    EXPECT_EQ(Chain(line), "B C A ");
    wivVP_Move(a, nullptr);
    EXPECT_EQ(Chain(line), "A B C ");
    wivVP_Move(b, b);
    EXPECT_EQ(Chain(line), "A B C ");

    const uint32_t lineId = line->m_id;
    wivVP_Delete(b);
    EXPECT_EQ(Chain(line), "A C ");
    Reopen();  // the relinked chain is in the rows
    line = Find<wivLine_C>(kKindLine, lineId);
    EXPECT_EQ(Chain(line), "A C ");
    wivVP_Delete(Find<wivViewPoint_C>(kKindVP, line->fEndID));
    EXPECT_EQ(Chain(line), "A ");
    // Id 4 is the line's first waypoint, since Line creates them from last to first.
    wivVP_Prepend(&store, u"Z", nullptr, line, nullptr, Find<wivWayPoint_C>(kKindWP, 4));
    EXPECT_EQ(Chain(line), "Z A ");
    // fStartID is read anew for the second call: the first deletes Z and makes A the start, the
    // second deletes A and empties the chain.
    wivVP_Delete(Find<wivViewPoint_C>(kKindVP, line->fStartID));
    wivVP_Delete(Find<wivViewPoint_C>(kKindVP, line->fStartID));
    EXPECT_EQ(line->fStartID, 0u);
    EXPECT_EQ(line->fEndID, 0u);
    // Moving the only view point changes nothing.
    wivViewPoint_C* only =
        wivVP_Prepend(&store, u"O", nullptr, line, nullptr, Find<wivWayPoint_C>(kKindWP, 4));
    wivVP_Move(only, nullptr);
    EXPECT_EQ(Chain(line), "O ");
}

TEST_F(StylesAndViewPoints, ViewPointsPlacedByTheirWayPoint) {
    std::vector<wivWayPoint_C*> wp;
    wivLine_C* line = Line(5, &wp);
    auto at = [&](const char16_t* name, int i) {
        return wivVP_CreateAtWayPoint(&store, name, nullptr, line, nullptr, wp[i]);
    };
    at(u"w2", 2);
    EXPECT_EQ(Chain(line), "w2 ");
    at(u"w4", 4);
    EXPECT_EQ(Chain(line), "w2 w4 ");
    at(u"w2b", 2);  // no earlier waypoint has view points: the front
    EXPECT_EQ(Chain(line), "w2b w2 w4 ");
    at(u"w3", 3);  // behind the whole run of the nearest earlier waypoint
    at(u"w0", 0);  // the line's first waypoint always goes to the front
    // wp[0] is now the nearest earlier waypoint in use, so w1 goes directly behind w0 and before
    // w2b.
    at(u"w1", 1);
    EXPECT_EQ(Chain(line), "w0 w1 w2b w2 w3 w4 ");
}

TEST_F(StylesAndViewPoints, ViewPointGetters) {
    wivMap_C* global = wivStore_CreateMap(&store, u"GLOBAL", u"", nullptr, true);
    wivMap_C* raster = wivMap_Create(&store, u"r", u"r.jpg", nullptr, nullptr);
    wivLine_C* line = wivStore_CreateLine(&store, u"l", false, nullptr, nullptr, nullptr, nullptr);
    wivWayPointFields fields;
    fields.line = line;
    wivPoint_Set(fields.mapPos, 40, 50);
    wivGeoPos_Set(fields.pos, 7.5, 46.5, 1200.0);
    fields.map = raster;
    auto* wp = wivStore_CreateWayPoint(&store, fields);
    wivPOI_C* onNoMap = POI(u"a");
    wivPOI_C* onRaster = POI(u"b", raster);
    wivViewPoint_C* vp = wivVP_Create(&store, u"v", nullptr, line, nullptr, wp, nullptr);
    EXPECT_EQ(wivVP_GetMap(vp), raster);  // the waypoint's
    // A placemark goes before the waypoint when the map is chosen. onNoMap has no map, so the
    // answer is global and not the waypoint's raster.
    wivVP_SetPOI(vp, onNoMap);
    EXPECT_EQ(wivVP_GetPOI(vp), onNoMap);
    EXPECT_EQ(wivVP_GetMap(vp), global);
    wivVP_SetPOI(vp, onRaster);
    EXPECT_EQ(wivVP_GetMap(vp), raster);
    wivGeoPos got;
    wivPoint gotPx;
    ASSERT_TRUE(wivVP_GetGeoPos(vp, &got));
    ASSERT_TRUE(wivVP_GetMapPos(vp, &gotPx));
    EXPECT_EQ(got.alt, 1200.0);
    EXPECT_EQ(gotPx.y, 50);
    EXPECT_EQ(wivVP_GetWayPoint(vp), wp);
    EXPECT_EQ(wivVP_GetLine(vp), line);
    // The view point passed here ties hanging to vp. The line that merely holds vp in its chain is
    // not listed.
    wivLine_C* hanging = wivStore_CreateLine(&store, u"h", false, nullptr, nullptr, vp, nullptr);
    wivObjList lines;
    EXPECT_EQ(wivVP_ListHangingLines(vp, lines), 1);
    EXPECT_EQ(wivObjList_GetHead(lines), hanging);
    wivVP_SetWayPoint(vp, nullptr);
    EXPECT_EQ(vp->fPOIID, onRaster->m_id);
    EXPECT_FALSE(wivVP_GetGeoPos(vp, &got));
    EXPECT_FALSE(wivVP_GetMapPos(vp, &gotPx));
}

TEST_F(StylesAndViewPoints, ObjectListHelpers) {
    wivPOI_C* a = POI(u"a");
    wivPOI_C* b = POI(u"b");
    wivPOI_C* c = POI(u"c");
    wivObjList list;
    EXPECT_EQ(wivObjList_RemoveTail(list), nullptr);
    wivObjList_AddHead(list, b);  // b is head and tail
    wivObjList_AddHead(list, a);
    list.AddTail(a);
    list.AddTail(c);
    EXPECT_EQ(wivObjList_GetHead(list), a);
    wivObjNode* first = wivObjList_FindEntry(list, a);
    ASSERT_NE(first, nullptr);
    // With a start node the search begins behind that node, so passing first finds the second a.
    // It does not wrap round: b lies before second and is not found.
    wivObjNode* second = wivObjList_FindEntry(list, a, first);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(wivObjList_FindEntry(list, a, second), nullptr);
    EXPECT_EQ(wivObjList_FindEntry(list, b, second), nullptr);
    EXPECT_EQ(wivObjList_RemoveTail(list), c);
    EXPECT_EQ(wivObjList_RemoveTail(list), a);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.RemoveHead(), a);
    // b is the last node left, so taking it from the tail must clear the head as well.
    EXPECT_EQ(wivObjList_RemoveTail(list), b);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
}

}  // namespace
