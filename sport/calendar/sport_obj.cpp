/*
 * Maps sport types to the names they are stored under and to the names shown to the user. Storage
 * goes through one table in both directions, while the shown names come from localized string
 * resources. A value or name that matches no type falls back to Others.
 */
#include "sport/calendar/sport_obj.h"

#include "app/localized_strings.h"
#include "app/resource_ids.h"

namespace {

struct SportTypeEntry {
    int32_t type;
    const char16_t* name;
};

// Changing a name here would make records stored under the old one read as Others.
constexpr SportTypeEntry kSportTypes[] = {
    {CSportObj::Cycling, u"Cycling"},       {CSportObj::Running, u"Running"},
    {CSportObj::Hiking, u"Hiking"},         {CSportObj::MotorCycling, u"MotorCycling"},
    {CSportObj::Rowing, u"Rowing"},         {CSportObj::Skiing, u"Skiing"},
    {CSportObj::MultiSport, u"MultiSport"}, {CSportObj::Others, u"Others"},
    {CSportObj::Swimming, u"Swimming"},
};

}  // namespace

// AllTypes, 8, lies between Others and Swimming, so a plain range from 0 to 9 would let it in.
bool IsSportType(int32_t type) {
    return (type >= CSportObj::Cycling && type <= CSportObj::Others) || type == CSportObj::Swimming;
}

const std::vector<int32_t>& SportTypesInListOrder() {
    static const std::vector<int32_t> kOrder = {
        CSportObj::Cycling,      CSportObj::Running,    CSportObj::Hiking,
        CSportObj::MotorCycling, CSportObj::Rowing,     CSportObj::Skiing,
        CSportObj::Swimming,     CSportObj::MultiSport, CSportObj::Others};
    return kOrder;
}

int32_t SportTypeFromName(const std::u16string& name) {
    for (const SportTypeEntry& entry : kSportTypes)
        if (name == entry.name) return entry.type;
    return CSportObj::Others;
}

const char16_t* SportTypeName(int32_t type) {
    for (const SportTypeEntry& entry : kSportTypes)
        if (entry.type == type) return entry.name;
    return u"Others";
}

std::u16string SportTypeDisplayName(int32_t type) {
    std::u16string text;
    if (type == CSportObj::Swimming) {
        LoadLocalizedString(kStrSportSwimming, text);
        return text;
    }
    // Swimming's string is not part of the run of names, so it is handled above. Here AllTypes and
    // unknown values become Others, which keeps the string id inside the run.
    const int32_t shown = type >= 0 && type < CSportObj::Others ? type : CSportObj::Others;
    // The names run from "Biking" to "Other" in the order of the sport types.
    LoadLocalizedString(kStrSportBiking + static_cast<uint32_t>(shown), text);
    return text;
}
