/*
 * Getters and setters meet in ReadField and WriteField, which ask DestinationDB for the field's
 * definition and then work on the placemark's value of it; numbers take the same path as decimal
 * text. Tags are held twice, as the stored text and as ids in m_tagIds, each id adding one to its
 * count in DestinationDB. SetTags keeps the two in step, so tag text should change through it
 * rather than through SetField.
 */
#include "panels/dest_entry.h"

#include <algorithm>

#include "app/project_objects.h"
#include "base/c_string.h"
#include "panels/destination_db.h"
#include "panels/destination_texts.h"
#include "platform/text_case.h"
#include "store/objects/field_value.h"
#include "store/objects/poi.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

namespace {

// Indexed by the value of DestField, so the rows must keep the order of the enumerators: kCategory
// is 4 and finds "catid" with code 17.
constexpr DestFieldDef kFields[kDestFieldCount] = {
    {u"brief", 12},  {u"Description", 12}, {u"rating", 9},      {u"tag", 12},      {u"catid", 17},
    {u"preload", 3}, {u"localname", 12},   {u"localbrief", 12}, {u"RouteInfo", 1},
};

// Building a string from a null pointer is undefined, so null becomes the empty text here.
std::u16string TextOf(const char16_t* text) {
    return text ? text : u"";
}

}  // namespace

const DestFieldDef& DestFieldDefOf(DestField field) {
    return kFields[static_cast<int>(field)];
}

DestEntry::DestEntry(wivPOI_C* poi)
    : DestEntry(poi, poi ? wivPOI_GetValue(
                               DestinationDB::Instance().GetFieldDef(DestField::kTag, false), poi)
                         : nullptr) {}

DestEntry::DestEntry(wivPOI_C* poi, wivValue_C* tagValue) : m_poiId(poi ? wivObj_GetId(poi) : 0) {
    if (!poi) return;
    if (const char16_t* text = wivVal_GetText(tagValue)) {
        TakeTags(text);
    } else {
        // A destination without a tag text is given an empty one.
        SetTags(u"");
    }
}

wivPOI_C* DestEntry::GetPoi() const {
    // Id 0 marks an entry built without a placemark, as AddNew does when it could not create one.
    if (m_poiId == 0) return nullptr;
    auto* poi = static_cast<wivPOI_C*>(FindActiveObject(kKindPOI, m_poiId));
    // An id given again to another placemark does not make that one this destination.
    return poi && DestinationDB::Instance().IsDestination(poi) ? poi : nullptr;
}

std::u16string DestEntry::GetName() const {
    const wivPOI_C* poi = GetPoi();
    return poi ? TextOf(wivObj_GetName(poi)) : u"";
}

void DestEntry::SetName(const std::u16string& name) {
    if (wivPOI_C* poi = GetPoi()) wivObj_SetName(poi, name.c_str());
}

std::u16string DestEntry::GetField(DestField field) const {
    return ReadField(GetPoi(), field);
}

void DestEntry::SetField(DestField field, const std::u16string& text) {
    WriteField(GetPoi(), field, text);
}

std::u16string DestEntry::ReadField(const wivPOI_C* poi, DestField field) {
    if (!poi) return u"";
    // A definition that does not exist holds no value: reading makes none.
    const wivFieldDef_C* def = DestinationDB::Instance().GetFieldDef(field, false);
    return TextOf(wivVal_GetText(wivPOI_GetValue(def, poi)));
}

void DestEntry::WriteField(wivPOI_C* poi, DestField field, const std::u16string& text) {
    // Passing true lets the first write of a field make its definition, which reading never does.
    wivFieldDef_C* def = poi ? DestinationDB::Instance().GetFieldDef(field, true) : nullptr;
    if (!def) return;
    // An existing value is changed in place; creating one each time would pile up several values
    // of one field on the placemark.
    if (wivValue_C* value = wivPOI_GetValue(def, poi)) {
        wivVal_SetText(value, text.c_str());
    } else {
        wivVal_CreateIn(wivObj_GetStore(poi), text.c_str(), poi, def);
    }
}

// The -1 keeps a missing value apart from 0, which is a real category id because LoadCategories
// numbers from 0.
int DestEntry::GetNumber(DestField field) const {
    const wivPOI_C* poi = GetPoi();
    const wivFieldDef_C* def = poi ? DestinationDB::Instance().GetFieldDef(field, false) : nullptr;
    const wivValue_C* value = def ? wivPOI_GetValue(def, poi) : nullptr;
    return value ? quvoWtoi(TextOf(wivVal_GetText(value)).c_str()) : -1;
}

void DestEntry::SetNumber(DestField field, int value) {
    SetField(field, DecimalText(value));
}

std::u16string DestEntry::GetCategoryName() const {
    return DestinationDB::Instance().GetCategoryName(GetCategoryId());
}

void DestEntry::SetCategoryByName(const std::u16string& name) {
    const int id = DestinationDB::Instance().FindCategoryId(name);
    if (id >= 0) SetCategoryId(id);
}

// The old ids are released and cleared before the new text is taken, since TakeTags skips names
// still held. Going from Food and Sea to Sea and Park lowers Food, lowers and raises Sea, and
// raises Park.
void DestEntry::SetTags(const std::u16string& text) {
    DestinationDB& store = DestinationDB::Instance();
    for (int id : m_tagIds) store.ReleaseTag(id);
    m_tagIds.clear();
    TakeTags(text);
    SetField(DestField::kTag, text);
}

void DestEntry::TakeTags(std::u16string_view text) {
    DestinationDB& store = DestinationDB::Instance();
    for (const std::u16string& token : SplitTagText(text)) {
        // Checked before AddTag, which raises the count at each call: "Sea" and "sea" in one text
        // give one id and one count.
        if (HasTagName(token)) continue;
        const int id = store.AddTag(token);
        if (id >= 0) m_tagIds.push_back(id);
    }
}

bool DestEntry::HasTagId(int id) const {
    return id >= 0 && std::find(m_tagIds.begin(), m_tagIds.end(), id) != m_tagIds.end();
}

bool DestEntry::HasTagName(const std::u16string& name) const {
    const DestinationDB& store = DestinationDB::Instance();
    return std::any_of(m_tagIds.begin(), m_tagIds.end(),
                       [&](int id) { return platform::EqualNoCase(store.GetTagName(id), name); });
}

void DestEntry::GetTagNames(std::vector<std::u16string>& names) const {
    const DestinationDB& store = DestinationDB::Instance();
    for (int id : m_tagIds) names.push_back(store.GetTagName(id));
}

std::u16string DestEntry::GetListText() const {
    const std::u16string local = GetLocalName();
    return local.empty() ? GetName() : GetName() + u"(" + local + u")";
}

bool DestEntry::GetPosition(double& latitude, double& longitude) const {
    const wivPOI_C* poi = GetPoi();
    if (!poi) return false;
    const wivGeoPos pos = wivPOI_GetGeoPos(poi);
    latitude = pos.lat;
    longitude = pos.lon;
    return true;
}

void DestEntry::SetPosition(double latitude, double longitude) {
    wivPOI_C* poi = GetPoi();
    if (!poi) return;
    wivGeoPos pos = wivPOI_GetGeoPos(poi);
    pos.lat = latitude;
    pos.lon = longitude;
    wivWayPoint_SetGeoPos(poi, pos);
}

bool DestEntry::GetSchedule(uint64_t& time) const {
    // ClearSchedule drops only the flag, so m_schedule may hold an old time and counts only while
    // the flag is set.
    if (m_scheduled) time = m_schedule;
    return m_scheduled;
}

void DestEntry::SetSchedule(uint64_t time) {
    m_scheduled = true;
    m_schedule = time;
}

bool DestEntry::Matches(const std::u16string& upperSearch) const {
    if (upperSearch.empty()) return true;
    // The list builds all four texts before the first comparison. If the placemark is gone they
    // are all empty, and a non-empty search finds nothing.
    for (const std::u16string& text : {GetName(), GetTags(), GetBrief(), GetDescription()}) {
        if (platform::UpperCased(text).find(upperSearch) != std::u16string::npos) return true;
    }
    return false;
}
