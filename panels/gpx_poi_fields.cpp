/*
 * Looks up POI categories by their key text, gathers a project's POIs and routes into lists, and
 * reads numbers from field texts. Both category lookups work on the one constant table, and the
 * name lookup goes through the row lookup, so they agree on repeated keys. The list functions
 * append to the caller's list and return how many objects were found.
 */
#include "panels/gpx_poi_fields.h"

#include <cmath>

#include "app/localized_strings.h"
#include "app/resource_ids.h"
#include "base/c_string.h"
#include "store/objects/line.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "store/records/object_kinds.h"
#include "store/values/geo_box.h"

const POICategory POICategoryTable[kPOICategoryCount] = {
    {u"0x1060000", kStrPoiWaypoint, kIconPoiWaypoint},
    {u"0x3000000", kStrPoiFoodAndDrink, kIconPoiFoodAndDrink},
    {u"0x7000000", kStrPoiShopping, kIconPoiShopping},
    {u"0x8000000", kStrPoiTransportation, kIconPoiTransportation},
    {u"0xA000000", kStrPoiEntertainment, kIconPoiEntertainment},
    {u"0xC000000", kStrPoiMedicalCare, kIconPoiMedicalCare},
    {u"0xD000000", kStrPoiGovernment, kIconPoiGovernment},
    {u"0xE000000", kStrPoiPublicService, kIconPoiPublicService},
    {u"0xF000000", kStrPoiFinancialServices, kIconPoiFinancialServices},
    {u"0xB000000", kStrPoiCultureAndArt, kIconPoiCultureAndArt},
    {u"0x7000000", kStrPoiHouseAndLiving, kIconPoiHouseAndLiving},
    {u"0x10000000", kStrPoiCompanyAndStore, kIconPoiCompanyAndStore},
    {u"0xE000000", kStrPoiSocialService, kIconPoiSocialService},
};

int FindPOICategory(const std::u16string& key) {
    int found = -1;
    for (int row = 0; row < kPOICategoryCount; ++row) {
        // The loop runs on after a match so that the last row wins: "0x7000000" matches rows 2 and
        // 10 and gives 10.
        if (key == POICategoryTable[row].key) found = row;
    }
    return found;
}

std::u16string POICategoryName(const std::u16string& key) {
    const int row = FindPOICategory(key);
    std::u16string name;
    if (row >= 0) LoadLocalizedString(POICategoryTable[row].nameId, name);
    return name;
}

wivType_C* FindGpxType(const char16_t* name) {
    return FindTypeByKindAndName(kKindPOI, name);
}

int ListProjectPOIs(wivProjectDB* db, wivObjList& list) {
    if (!db) return 0;
    const int count = wivProjectDB_ListPOIs(db, list, nullptr, wivGeoBox());
    // A negative count is returned as 0, so callers need to test only for 0.
    return count > 0 ? count : 0;
}

int ListProjectRoutes(wivProjectDB* db, wivObjList& list) {
    if (!db) return 0;
    const wivType_C* routeType = FindTypeIn(db, kKindPOI, kTypeGpxRoute);
    if (!routeType) return 0;
    wivObjList lines;
    wivProjectDB_ListLines(db, lines, nullptr, true);
    int count = 0;
    for (auto* pos = lines.GetHeadPosition(); pos;) {
        auto* line = static_cast<wivLine_C*>(lines.GetNext(pos));
        // Types are compared by pointer, so routeType has to come from the same project as the
        // lines.
        if (line && wivLine_GetType(line) == routeType) {
            list.AddTail(line);
            ++count;
        }
    }
    return count;
}

double FieldNumber(const char16_t* text) {
    const double value = text ? quvoWtof(text) : 0.0;
    // NaN and infinity become 0, which keeps them out of later sums and comparisons.
    return std::isfinite(value) ? value : 0.0;
}
