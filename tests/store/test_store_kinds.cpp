#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "base/string_pool.h"
#include "store/objects/store_creators.h"
#include "store/objects/store_lists.h"
#include "store/records/kind_pool.h"
#include "store/values/colour_word.h"
#include "tests/store/project_fixture.h"

using namespace storetest;

namespace {

wivGeoPos Pos(double lon, double lat, double alt) {
    wivGeoPos p;
    wivGeoPos_Set(p, lon, lat, alt);
    return p;
}

wivPoint Pt(int32_t x, int32_t y) {
    wivPoint p;
    wivPoint_Set(p, x, y);
    return p;
}

class StoreKinds : public ProjectStore {};

// One object of every kind through its creator, every column given a value of its own, then a
// few edits saved at once: after commit, close and open every stored field reads back equal.
TEST_F(StoreKinds, EveryKindSurvivesSaveCloseAndReopen) {
    wivStore* s = &store;
    auto* root = wivStore_CreateTypeRecord(s, u"Route", u"DefaultRouteIcon", nullptr, 11 | 0x80);
    auto* type = wivStore_CreateTypeRecord(s, u"Hike", u"boot.png", root, 11);
    auto* tag = wivStore_CreateTagDef(s, kKindTagD, u"7", u"a category", 0, u"user text");
    auto* file = wivStore_CreateTagDef(s, kKindFileD, u"p1.jpg", u"photo", 5, u"exif");
    auto* def = wivStore_CreateFieldDef(s, u"Description", type, kKindLine, nullptr, 0x80);
    auto* map = wivStore_CreateMap(s, u"GLOBAL", u"", nullptr, true);
    auto* raster = wivStore_CreateMap(s, u"Valley", u"valley.jpg", map, false);
    auto* cp = wivStore_CreateCalibPoint(s, u"north-west", raster, Pt(12, 34), Pos(7.25, 46.5, 0));
    auto* poi =
        wivStore_CreatePOI(s, u"Hut", Pt(123, -7), Pos(7.5, 46.25, 2450.5), 0x80, root, map);
    auto* line = wivStore_CreateLine(s, u"Track 1", false, type, nullptr, nullptr, map);
    auto* log = wivStore_CreateGPSLog(s, 0x01D9A0B0u, 0x80000005u, 12.5, 0.25, -0.5, 9.75);
    wivWayPointFields second;
    second.line = line;
    second.mapPos = Pt(5, 6);
    second.pos = Pos(7.6, 46.3, 600.0);
    second.order = 2;
    second.values = {21.5, 1013.25, 141.0, 88.0, 612.5, 14.25};
    second.map = map;
    auto* wp2 = wivStore_CreateWayPoint(s, second);
    wivWayPointFields first = second;
    first.mapPos = Pt(3, 4);
    first.pos = Pos(7.5, 46.2, 590.5);
    first.order = -65541;
    first.next = wp2;
    first.log = log;
    auto* wp1 = wivStore_CreateWayPoint(s, first);
    auto* vp = wivStore_CreateViewPoint(s, u"view", root, line, poi, wp1, nullptr, 3);
    auto* sub = wivStore_CreateLine(s, u"Branch", true, type, line, vp, raster);
    auto* value = wivStore_CreateValue(s, line, def, u"steep");
    auto* ntag = wivStore_CreateTag(s, kKindNTag, poi, tag);
    auto* ftag = wivStore_CreateTag(s, kKindFTag, poi, file);
    auto* pint = wivStore_CreatePropInt(s, line, u"t1", -2, 4);
    auto* pdouble = wivStore_CreatePropDouble(s, poi, u"rating", 4.75, 0);
    auto* ptext = wivStore_CreateProperty(s, tag, u"_CAShowName", u"Huts", 0);
    wivVStyleValues look{3,
                         4,
                         5,
                         6,
                         wivColor_ForTrack(3),
                         wivColor_Pack(1, 2, 3, 4),
                         wivColor_Pack(9, 8, 7, 6),
                         11,
                         u"Sans",
                         u"dots",
                         u"push_to_log.png"};
    auto* style = wivStore_CreateVStyle(s, u"Line_1", kKindLine, look);
    auto* vstag = wivStore_CreateTag(s, kKindVSTag, line, style);
    wivLapValues lapValues;
    lapValues.type = kLapLength;
    lapValues.order = 7;
    lapValues.start = 0x01D9A0B1C2D3E4F5;
    lapValues.end = 0x01D9A0B1C2D3E4F5 + 283750000;
    lapValues.timer = 28.375;
    lapValues.avgSpeed = 3.24;
    lapValues.strokes = 14;
    lapValues.stroke = 2;
    lapValues.fileStart = 0xFFFFFFFF00000001;
    auto* lap = wivStore_CreateLap(s, line, lapValues);
    const std::vector<wivObject_C*> all = {root, type, tag,  file,    def,   map,   raster, cp,
                                           poi,  line, log,  wp2,     wp1,   vp,    sub,    value,
                                           ntag, ftag, pint, pdouble, ptext, style, vstag,  lap};
    for (wivObject_C* obj : all) ASSERT_NE(obj, nullptr);

    // Links that creators leave for their callers, set and saved as edits are.
    wivObj_SetField(line, &wivLine_C::f1stWPID, wp1->m_id, true);
    wivObj_SetField(line, &wivLine_C::fLstWPID, wp2->m_id, true);
    wivObj_SetField(line, &wivLine_C::fStartID, vp->m_id, true);
    wivObj_SetField(line, &wivLine_C::fEndID, vp->m_id, true);
    wivObj_SetField(root, &wivType_C::fVStyleID, style->m_id, true);
    wivObj_SetField(root, &wivType_C::fOrder, 1, true);
    wivObj_SetField(raster, &wivMap_C::fBeCal, 1, true);
    wivObj_SetField(raster, &wivMap_C::fMapRULati, 46.75, true);
    wivObj_SetField(raster, &wivMap_C::fMapGSize, 0xFFFF, true);

    std::map<std::pair<int, uint32_t>, std::string> before;
    for (wivObject_C* obj : all) before[{obj->m_kind, obj->m_id}] = StoredFields(obj);
    EXPECT_NE(before.at({kKindWP, wp1->m_id}).find("fOrder=-65541;"), std::string::npos);
    EXPECT_NE(before.at({kKindGPSLog, 1}).find("fGPSTime2=2147483653;"), std::string::npos);

    Reopen();
    for (const auto& [key, fields] : before) {
        wivObject_C* obj = Find(key.first, key.second);
        ASSERT_NE(obj, nullptr) << fields;
        EXPECT_EQ(StoredFields(obj), fields);
    }
    for (int kind = 1; kind <= kKindCount; ++kind) {
        EXPECT_GE(store.GetPool(kind)->Count(true), 1u) << "kind " << kind;
    }
    // The header flag of a POI is not stored.
    EXPECT_EQ(Find(kKindPOI, 1)->m_flag, 0);
    EXPECT_EQ(Tool("SELECT fGPSTime2, fGSensorZ FROM GPSLog;"), "-2147483643|9.75\n");
    EXPECT_EQ(Tool("SELECT fName, fVSFColor, fVSIconName FROM VStyle;"),
              "Line_1|-43606|push_to_log.png\n");
    EXPECT_EQ(Tool("SELECT fParentID, fLapType, fOrder, fTimer, fDistance, fStrokes, fStroke, "
                   "fFileStart1, fFileStart2 FROM Lap;"),
              "1|3|7|28.375|-1.0|14|2|-1|1\n");
}

// The sensor values of points and the G-sensor values of logger records live beside the
// records: a project whose points have none keeps no array for them, one that has some keeps
// the columns it uses, and deletion, reuse and reopening treat them as the other fields.
TEST_F(StoreKinds, SensorValuesLiveBesideTheRecordsWhereAnyIsSet) {
    wivStore* s = &store;
    auto* line = wivStore_CreateLine(s, u"l", false, nullptr, nullptr, nullptr, nullptr);
    wivWayPointFields fields;
    fields.line = line;
    fields.pos = Pos(7.5, 46.2, 590.5);
    auto* plain = wivStore_CreateWayPoint(s, fields);
    auto* log = wivStore_CreateGPSLog(s, 1, 2, 3.5, 0, 0, 0);
    ASSERT_TRUE(plain && log);
    for (int slot = 0; slot < wivKindPool_C::kSideColumns; ++slot) {
        EXPECT_FALSE(store.GetPool(kKindWP)->HasSideColumn(slot)) << slot;
        EXPECT_FALSE(store.GetPool(kKindGPSLog)->HasSideColumn(slot)) << slot;
    }
    // Setting 0 where nothing is makes no array, and is no change.
    EXPECT_FALSE(wivWayPoint_SetSensor(plain, kSensorBPM, 0, true));
    EXPECT_FALSE(store.GetPool(kKindWP)->HasSideColumn(kSensorBPM));

    fields.values.mbarAlti = 612.5;
    fields.values.bpm = 141;
    auto* sensed = wivStore_CreateWayPoint(s, fields);
    ASSERT_NE(sensed, nullptr);
    EXPECT_TRUE(wivGPSLog_SetGSensor(log, 2, -9.75, true));
    EXPECT_FALSE(wivGPSLog_SetGSensor(log, 2, -9.75, true));
    EXPECT_EQ(wivWayPoint_GetSensor(sensed, kSensorMBarAlti), 612.5);
    EXPECT_EQ(wivWayPoint_GetSensor(plain, kSensorMBarAlti), 0);
    EXPECT_TRUE(store.GetPool(kKindWP)->HasSideColumn(kSensorMBarAlti));
    EXPECT_FALSE(store.GetPool(kKindWP)->HasSideColumn(kSensorTemperature));
    const uint32_t sensedId = sensed->m_id, lineId = line->m_id;

    Reopen();
    fields.line = Find<wivLine_C>(kKindLine, lineId);
    auto* back = Find<wivWayPoint_C>(kKindWP, sensedId);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(wivWayPoint_GetSensor(back, kSensorMBarAlti), 612.5);
    EXPECT_EQ(wivWayPoint_GetSensor(back, kSensorBPM), 141);
    EXPECT_EQ(wivGPSLog_GetGSensor(Find<wivGPSLog_C>(kKindGPSLog, 1), 2), -9.75);
    // Columns whose every row holds 0 come back without an array.
    EXPECT_FALSE(store.GetPool(kKindWP)->HasSideColumn(kSensorTemperature));
    EXPECT_FALSE(store.GetPool(kKindGPSLog)->HasSideColumn(0));

    // A deleted point's values are reset and stored so; the record reused reads 0.
    wivStore_DeleteObject(s, back);
    EXPECT_EQ(wivWayPoint_GetSensor(back, kSensorMBarAlti), 0);
    ASSERT_TRUE(store.Commit());
    EXPECT_EQ(
        Tool("SELECT fZero, fMBarAlti, fBPM FROM WP WHERE fID=" + std::to_string(sensedId) + ";"),
        "1|0.0|0.0\n");
    fields.values = {};
    auto* reused = wivStore_CreateWayPoint(s, fields);
    ASSERT_EQ(reused, back);
    EXPECT_EQ(wivWayPoint_GetSensor(reused, kSensorBPM), 0);
}

// Sensor values are kept in four bytes where single precision holds them exactly, as it holds
// whatever a logger reports; any other value keeps every digit, in memory, in the file and
// after reopening, also in a column that grows while such values are in it.
TEST_F(StoreKinds, SensorValuesKeepEveryDigit) {
    const double values[] = {
        21.5,   141,         -7.25,     static_cast<double>(412.3f),  // single precision holds them
        21.3,   1013.2125,   0.1 + 0.2, 1e-300,
        -1e300, 3.4e38 * 10, 1.0 / 3,   static_cast<double>(412.3f) + 1e-12,
    };
    const size_t singles = 4;
    wivStore* s = &store;
    auto* line = wivStore_CreateLine(s, u"l", false, nullptr, nullptr, nullptr, nullptr);
    wivWayPointFields fields;
    fields.line = line;
    fields.pos = Pos(7.5, 46.2, 590.5);
    // Points after the first value make the column grow with doubles in it.
    constexpr int kRepeats = 40;
    std::vector<uint32_t> ids;
    for (int r = 0; r < kRepeats; ++r) {
        for (double v : values) {
            fields.values.temperature = v;
            fields.values.rpmSpeed = static_cast<double>(static_cast<float>(v));
            auto* wp = wivStore_CreateWayPoint(s, fields);
            ASSERT_NE(wp, nullptr);
            ids.push_back(wp->m_id);
        }
    }
    auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (size_t i = 0; i < ids.size(); ++i) {
            const double v = values[i % std::size(values)];
            auto* wp = Find<wivWayPoint_C>(kKindWP, ids[i]);
            ASSERT_NE(wp, nullptr);
            EXPECT_TRUE(same(wivWayPoint_GetSensor(wp, kSensorTemperature), v)) << v;
            EXPECT_TRUE(same(wivWayPoint_GetSensor(wp, kSensorRPMSpeed),
                             static_cast<double>(static_cast<float>(v))))
                << v;
        }
        // Four bytes a place in each column; eight more for each value single precision does
        // not hold, in the one column that has such values.
        const size_t places = store.GetPool(kKindWP)->SideColumnBytes() -
                              kRepeats * (std::size(values) - singles) * sizeof(double);
        EXPECT_EQ(places % (2 * sizeof(float)), 0u);
        EXPECT_GE(places / (2 * sizeof(float)), ids.size());
    };
    check("made");
    Reopen();
    check("reopened");
    EXPECT_EQ(Tool("SELECT printf('%!.17g', fTemperature) FROM WP WHERE fID=" +
                   std::to_string(ids[4]) + ";"),
              "21.300000000000001\n");
}

// A track most of whose elevations have decimals goes on with the column in doubles alone, where
// a value single precision holds takes no less room: the values before and after, zeros, a
// deleted point's value and a column growing read back exactly, also reopened.
TEST_F(StoreKinds, SensorValuesMostlyWithDecimalsAreKeptInDoublesAlone) {
    wivStore* s = &store;
    auto* line = wivStore_CreateLine(s, u"l", false, nullptr, nullptr, nullptr, nullptr);
    wivWayPointFields fields;
    fields.line = line;
    fields.pos = Pos(7.5, 46.2, 590.5);
    const double first[] = {420.0, 0, 512.5, 420.0889245, 1e-300, 613.25};
    std::vector<double> values(std::begin(first), std::end(first));
    for (int i = 0; values.size() < 3000; ++i)
        values.push_back(i % 10 ? 400.5 + i / 7.0 + 1e-6 : i);
    std::vector<uint32_t> ids;
    for (double v : values) {
        fields.values.mbarAlti = v;
        auto* wp = wivStore_CreateWayPoint(s, fields);
        ASSERT_NE(wp, nullptr);
        ids.push_back(wp->m_id);
    }
    const wivKindPool_C* pool = store.GetPool(kKindWP);
    EXPECT_TRUE(pool->HasSideColumn(kSensorMBarAlti));
    EXPECT_FALSE(pool->HasSideColumn(kSensorTemperature));
    const size_t bytes = pool->SideColumnBytes();
    EXPECT_EQ(bytes % sizeof(double), 0u);
    EXPECT_GE(bytes / sizeof(double), ids.size());
    // Where the column kept single precision this would give back the double's eight bytes.
    EXPECT_TRUE(
        wivWayPoint_SetSensor(Find<wivWayPoint_C>(kKindWP, ids[10]), kSensorMBarAlti, 512.5, true));
    values[10] = 512.5;
    EXPECT_EQ(pool->SideColumnBytes(), bytes);
    wivStore_DeleteObject(s, Find<wivWayPoint_C>(kKindWP, ids[3]));
    values[3] = 0;
    auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        for (size_t i = 0; i < ids.size(); ++i) {
            auto* wp = Find<wivWayPoint_C>(kKindWP, ids[i]);
            ASSERT_NE(wp, nullptr);
            ASSERT_TRUE(same(wivWayPoint_GetSensor(wp, kSensorMBarAlti), values[i])) << i;
        }
        ASSERT_TRUE(store.Commit());
        Reopen();
    }
}

TEST_F(StoreKinds, PropertiesAreFoundByOwnerAndPooledName) {
    wivStore* s = &store;
    auto* poi = wivStore_CreatePOI(s, u"a", Pt(0, 0), Pos(1, 2, 3), 0, nullptr, nullptr);
    auto* other = wivStore_CreatePOI(s, u"b", Pt(0, 0), Pos(1, 2, 3), 0, nullptr, nullptr);
    auto* line = wivStore_CreateLine(s, u"l", false, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(poi && other && line);
    // Line 1 and POI 1 share an id: the owner's kind tells them apart.
    auto* ofLine = wivStore_CreatePropInt(s, line, u"t1", 10, 0);
    auto* ofPoi = wivStore_CreatePropInt(s, poi, u"t1", 20, 0);
    auto* ofOther = wivStore_CreatePropInt(s, other, u"t1", 30, 0);
    EXPECT_EQ(wivStore_CreatePropInt(s, nullptr, u"t1", 40, 0), nullptr);
    ASSERT_TRUE(ofLine && ofPoi && ofOther);
    for (auto find : {wivStore_FindProperty, wivStore_FindPropertyByWalk}) {
        EXPECT_EQ(find(s, kKindPropInt, poi, u"t1"), ofPoi);
        EXPECT_EQ(find(s, kKindPropInt, line, u"t1"), ofLine);
        EXPECT_EQ(find(s, kKindPropInt, other, u"t1"), ofOther);
        EXPECT_EQ(find(s, kKindPropText, poi, u"t1"), nullptr);
        EXPECT_EQ(find(s, kKindPropInt, poi, nullptr), nullptr);
        EXPECT_EQ(find(s, kKindPropInt, nullptr, u"t1"), nullptr);
    }
    // A name never used before is interned by the look-up and finds nothing.
    const auto& pool = *store.GetStringPool();
    const int32_t used = pool.GetUsedBytes();
    EXPECT_EQ(wivStore_FindProperty(s, kKindPropInt, poi, u"never seen"), nullptr);
    EXPECT_GT(pool.GetUsedBytes(), used);
}

struct ScanCase {
    const char* what;
    int kind, startKind;
    uint32_t startId;
    int endKind;
    uint32_t endId;
    std::vector<uint32_t> ids;
};

TEST_F(StoreKinds, TagScanMatchesStartAndEnd) {
    wivStore* s = &store;
    auto* cat1 = wivStore_CreateTagDef(s, kKindTagD, u"1", nullptr, 0, nullptr);
    auto* cat2 = wivStore_CreateTagDef(s, kKindTagD, u"2", nullptr, 0, nullptr);
    auto* poi = wivStore_CreatePOI(s, u"p", Pt(0, 0), Pos(1, 2, 3), 0, nullptr, nullptr);
    auto* line = wivStore_CreateLine(s, u"l", false, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(cat1 && cat2 && poi && line);
    auto* first = wivStore_CreateTag(s, kKindNTag, poi, cat1);  // 1
    wivStore_CreateTag(s, kKindNTag, line, cat1);               // 2
    wivStore_CreateTag(s, kKindNTag, poi, cat2);                // 3
    auto* gone = wivStore_CreateTag(s, kKindNTag, poi, cat1);
    wivStore_CreateTag(s, kKindNTag, line, cat2);  // 5
    wivStore_DeleteObject(s, gone);
    const ScanCase cases[] = {
        {"every tag of a category", kKindNTag, 0, 0, kKindTagD, 1, {1, 2}},
        {"every link of an object", kKindNTag, kKindPOI, 1, 0, 0, {1, 3}},
        {"both ends", kKindNTag, kKindLine, 1, kKindTagD, 2, {5}},
        {"start kind 0 and end 0: all", kKindNTag, 0, 0, 0, 0, {1, 2, 3, 5}},
        {"no such link", kKindNTag, kKindLine, 2, 0, 0, {}},
        {"not a link kind", kKindPOI, 0, 0, 0, 0, {}},
    };
    for (const ScanCase& c : cases) {
        wivObjList list;
        const int n =
            wivStore_ScanTags(s, list, c.kind, c.startKind, c.startId, c.endKind, c.endId);
        std::vector<uint32_t> ids;
        while (wivObject_C* r = list.RemoveHead()) ids.push_back(r->m_id);
        EXPECT_EQ(ids, c.ids) << c.what;
        EXPECT_EQ(n, static_cast<int>(c.ids.size())) << c.what;
    }
    // A deleted link whose record comes back with other ends is found under its new ends only.
    wivStore_DeleteObject(s, first);
    ASSERT_EQ(wivStore_CreateTag(s, kKindNTag, line, cat2), first);
    wivObjList ofCat1, ofCat2, ofPoi;
    EXPECT_EQ(wivStore_ScanTags(s, ofCat1, kKindNTag, 0, 0, kKindTagD, 1), 1);
    EXPECT_EQ(wivStore_ScanTags(s, ofCat2, kKindNTag, 0, 0, kKindTagD, 2), 3);
    EXPECT_EQ(wivStore_ScanTags(s, ofPoi, kKindNTag, kKindPOI, 1, 0, 0), 1);
}

TEST_F(StoreKinds, FilteredQueriesNeedTheirLayout) {
    wivStore* s = &store;
    ASSERT_NE(wivStore_CreatePOI(s, u"p", Pt(0, 0), Pos(1, 2, 3), 0, nullptr, nullptr), nullptr);
    ASSERT_NE(wivStore_CreateMap(s, u"GLOBAL", u"", nullptr, true), nullptr);
    wivObjList list;
    EXPECT_EQ(wivStore_QueryPOIs(s, list, kKindPOI, 0, nullptr, {}, {}), 1);
    EXPECT_EQ(wivStore_QueryPOIs(s, list, kKindMap, 0, nullptr, {}, {}), 0);
    EXPECT_EQ(wivStore_QueryMaps(s, list, kKindPOI, 2, 0, 0, nullptr), 0);
    EXPECT_EQ(wivStore_QueryMaps(s, list, kKindMap, 2, 0, 0, nullptr), 1);
    EXPECT_EQ(wivStore_QueryLines(s, list, kKindWP, 0, 0, 0, false, nullptr), 0);
    EXPECT_EQ(list.GetCount(), 2);
    store.Close();
    EXPECT_EQ(wivStore_ListAll(s, list, kKindPOI), 0);
    EXPECT_EQ(wivStore_CreatePOI(s, u"p", Pt(0, 0), Pos(1, 2, 3), 0, nullptr, nullptr), nullptr);
}

// With every registry slot taken a store cannot be reached from its records: the open is
// refused, and the store says why even after it has closed itself again.
TEST(StoreRegistryLimit, OpenBeyondTheLastSlotFailsWithItsReason) {
    std::vector<std::unique_ptr<wivStore>> open;
    for (int i = 0; i < 253; ++i) {
        open.push_back(std::make_unique<wivStore>());
        ASSERT_TRUE(open.back()->Open(wivKindTable(), nullptr, nullptr)) << i;
    }
    wivStore extra;
    EXPECT_FALSE(extra.Open(wivKindTable(), nullptr, nullptr));
    EXPECT_EQ(extra.GetState(), wivStore::kOpenFailed);
    EXPECT_EQ(Narrow(extra.GetMessage()), "too many projects are open.");
    open.back()->Close();
    EXPECT_TRUE(extra.Open(wivKindTable(), nullptr, nullptr));
    EXPECT_EQ(Narrow(extra.GetMessage()), "");
}

}  // namespace
