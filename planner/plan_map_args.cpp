/*
 * Turns the JSON arguments of the map page's commands into numbers, ids, texts and positions,
 * refusing numbers of a wrong type or range. Named members are found by PageMember, and ids and
 * positions are read through PageNumber, so a missing "Id" arrives as 0 and fails the lower limit
 * of PageId.
 */
#include "planner/plan_map_args.h"

#include <cmath>

#include "base/json_value.h"
#include "store/values/geo_pos.h"

namespace {

// More points than anyone draws by hand: such an array is refused.
constexpr size_t kMaxPagePoints = 100000;

}  // namespace

const quvoJsonValue_C* PageMember(const quvoJsonValue_C& arg, const char16_t* name) {
    const quvoJsonObjectMap* members = arg.GetObjectMap();
    if (!members) return nullptr;
    const auto found = members->find(name);
    return found == members->end() ? nullptr : found->second.get();
}

bool PageNumber(const quvoJsonValue_C& arg, const char16_t* name, double& value) {
    const quvoJsonValue_C* member = PageMember(arg, name);
    if (!member) {
        value = 0;
        return true;
    }
    if (member->GetType() != kJsonDouble && member->GetType() != kJsonInteger) return false;
    value = member->GetDouble(0);
    return std::isfinite(value);
}

bool PageId(const quvoJsonValue_C& arg, uint32_t& id) {
    double value = 0;
    // The range is checked before the cast below, because converting a double outside the range of
    // uint32_t is undefined. The comparison with floor refuses fractions such as 2.5.
    if (!PageNumber(arg, u"Id", value) || value < 1 || value > 4294967295.0 ||
        value != std::floor(value)) {
        return false;
    }
    id = static_cast<uint32_t>(value);
    return true;
}

std::u16string PageText(const quvoJsonValue_C& arg, const char16_t* name) {
    const quvoJsonValue_C* member = PageMember(arg, name);
    const std::u16string* text = member ? member->GetStringPtr() : nullptr;
    return text ? *text : std::u16string();
}

bool PageLatLng(const quvoJsonValue_C& arg, double& lat, double& lng) {
    return PageNumber(arg, u"Lat", lat) && PageNumber(arg, u"Lng", lng) && std::fabs(lat) <= 90 &&
           std::fabs(lng) <= 180;
}

bool ReadPagePoints(const quvoJsonValue_C* array, std::vector<wivGeoPos>& points) {
    points.clear();
    const quvoJsonArray* items = array ? array->GetArray() : nullptr;
    if (!items || items->size() > kMaxPagePoints) return false;
    points.reserve(items->size());
    for (const auto& item : *items) {
        double lat = 0, lng = 0;
        // The object check is needed beside PageLatLng: PageMember gives null for a non-object
        // just as for a missing member, so a bare number in the array would otherwise read as the
        // position 0, 0.
        if (!item->GetObjectMap() || !PageLatLng(*item, lat, lng)) {
            points.clear();
            return false;
        }
        wivGeoPos pos;
        // Longitude goes before latitude here, the reverse of PageLatLng.
        wivGeoPos_Set(pos, lng, lat, -5000.0);
        points.push_back(pos);
    }
    return true;
}
