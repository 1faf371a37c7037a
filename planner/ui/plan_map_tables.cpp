/*
 * Turns plan objects into the texts the map page takes as call arguments, and the page's colour
 * text into a number. Placemarks go out one at a time or as a slice of a list, routes as their
 * line record with description and road flag. The functions keep no state between calls.
 */
#include "planner/ui/plan_map_tables.h"

#include <algorithm>

#include "base/wide_string.h"
#include "planner/place_mark.h"
#include "planner/plan_fields.h"
#include "planner/plan_route.h"
#include "store/exchange/map_page_records.h"

const char16_t* PlanMapPageFile(int languageIndex) {
    return languageIndex == 1 ? u"plannerMain_Pellamoor_CN.htm" : u"plannerMain_Pellamoor.htm";
}

uint32_t PlanMapColorToBgr(std::u16string_view text) {
    // One to eight digits after the sign, as many as fit 32 bits.
    if (text.size() < 2 || text.size() > 9 || text[0] != u'#') return 0;
    uint32_t rgb = 0;
    if (!PlanField_ReadHex(text.substr(1), rgb)) return 0;
    // Swaps red and blue and drops anything above 24 bits: "#FF8000" is read as 0xFF8000 and gives
    // 0x000080FF.
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

std::vector<std::u16string> PlacemarkPageArgs(const CPlaceMark* placeMark,
                                              const char16_t* photoFolder) {
    quvoWStr_C record;
    WritePOIMarkerJS(placeMark->GetPOI(), record, photoFolder, false, 0, nullptr, nullptr);
    std::vector<std::u16string> args = {record.GetBuffer(),
                                        placeMark->GetRoute() ? u"true" : u"false"};
    if (placeMark->GetFinderNum() > 0) {
        const std::string number = std::to_string(placeMark->GetFinderNum());
        // Decimal digits are ASCII, so each char widens to the same UTF-16 unit.
        args.emplace_back(number.begin(), number.end());
    }
    return args;
}

std::u16string PlacemarkListPageArg(const std::vector<std::unique_ptr<CPlaceMark>>& placemarks,
                                    size_t first, size_t count) {
    std::u16string list = u"[";
    quvoWStr_C record;
    // Cuts the last slice short: with 10 placemarks, first 8 and count 5 it covers 8 and 9. A
    // first past the end gives "[]".
    const size_t end = std::min(placemarks.size(), first + count);
    for (size_t i = first; i < end; ++i) {
        const auto& placeMark = placemarks[i];
        if (!placeMark->GetPOI()) continue;
        WritePOIMarkerJS(placeMark->GetPOI(), record, nullptr, false, 0, nullptr, nullptr);
        // Tests the text, not the index, because placemarks without a POI are skipped and the
        // first one written may not be at first.
        if (list.size() > 1) list += u',';
        list += u'[';
        list += record.GetBuffer();
        list += placeMark->GetRoute() ? u",true," : u",false,";
        // The finder always fills its place here, with 0 for none, unlike in PlacemarkPageArgs,
        // which leaves it out.
        const std::string finder = std::to_string(std::max(placeMark->GetFinderNum(), 0));
        list.append(finder.begin(), finder.end());
        list += u']';
    }
    list += u']';
    return list;
}

namespace {

// The line's record, its path written straight into the text: a long route is not copied on
// the way. Empty when there was no memory for it.
std::u16string LineRecord(wivLine_C* line) {
    std::u16string record;
    if (!WriteLineJS(line, record, false)) return {};
    return record;
}

}  // namespace

std::vector<std::u16string> RoutePageArgs(const CPlanRoute* route) {
    // Moved in, not listed: a list's elements would be copied.
    std::vector<std::u16string> args;
    // Four is the most a route gives, so the long records aren't moved again by growth.
    args.reserve(4);
    args.push_back(LineRecord(route->GetLine()));
    args.push_back(route->GetDescription());
    // Turns "true" only once an along-road line was obtained; a road-following route without one
    // is sent like a plain route, with three arguments.
    args.push_back(u"false");
    wivLine_C* along = nullptr;
    if (route->IsAlongRoad() && route->GetAlongRoadLine(&along) && along) {
        args[2] = u"true";
        args.push_back(LineRecord(along));
    }
    return args;
}
