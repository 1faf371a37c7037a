#include "panels/destination_db.h"

#include <algorithm>
#include <string_view>

#include "app/program_resources.h"
#include "app/project_objects.h"
#include "base/c_string.h"
#include "panels/destination_texts.h"
#include "platform/text_case.h"
#include "platform/utf16.h"
#include "store/objects/category.h"
#include "store/objects/delete_cascade.h"
#include "store/objects/field_definition.h"
#include "store/objects/field_value.h"
#include "store/objects/poi.h"
#include "store/objects/store_lists.h"
#include "store/objects/type_record.h"
#include "store/objects/visual_style.h"
#include "store/projects/icon_pool.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"

namespace {

constexpr char16_t kDestTypeName[] = u"Dest";
constexpr char16_t kDestIconName[] = u"destination";
constexpr char16_t kDestStyleIcon[] = u"destination.png";
constexpr char16_t kPreloadFile[] = u"preload.dst";
// The fields every project with destinations has; the others are made when first written.
constexpr DestField kInitFields[] = {
    DestField::kBrief,    DestField::kDescription, DestField::kRating,   DestField::kTag,
    DestField::kCategory, DestField::kPreload,     DestField::kLocalName};

bool SameText(const char16_t* a, std::u16string_view b) {
    return a && std::u16string_view(a) == b;
}

std::u16string TextOf(const char16_t* text) {
    return text ? text : u"";
}

// The category definitions of the open project, in store order.
std::vector<wivTagDef_C*> Categories() {
    wivObjList tags;
    wivProjectDB_ListTags(ActiveProjectDB(), tags);
    std::vector<wivTagDef_C*> categories;
    for (auto* pos = tags.GetHeadPosition(); pos;)
        categories.push_back(static_cast<wivTagDef_C*>(tags.GetNext(pos)));
    return categories;
}

// Where the placemark's id is or would go in an index sorted by id.
template <typename Index>
auto SlotOf(Index& index, uint32_t id) {
    return std::lower_bound(index.begin(), index.end(), id,
                            [](const auto& held, uint32_t wanted) { return held.first < wanted; });
}

// The next live placemark of the type after `after` (the first without one), in id order.
wivPOI_C* NextDestination(wivStore* store, uint32_t typeId, const wivPOI_C* after) {
    wivObject_C* obj =
        after ? wivStore_NextObject(store, after) : wivStore_FirstObject(store, kKindPOI);
    for (; obj; obj = wivStore_NextObject(store, obj)) {
        auto* poi = static_cast<wivPOI_C*>(obj);
        if (poi->fTypeID == typeId) return poi;
    }
    return nullptr;
}

}  // namespace

std::vector<std::pair<uint32_t, wivValue_C*>> DestinationDB::TagValuesByPoi(wivProjectDB* db) {
    // One walk over the tag field's values instead of a search among each placemark's values:
    // on a large project those searches would each reach far into memory.
    std::vector<std::pair<uint32_t, wivValue_C*>> byPoi;
    const wivFieldDef_C* def = GetFieldDef(DestField::kTag, false);
    if (!def) return byPoi;
    // The store's index holds them in id order; no list is made of them.
    const wivLinkList values = db->GetStore()->FindLinksTo(kKindVal, kKindValD, wivObj_GetId(def));
    byPoi.reserve(values.size());
    for (wivObject_C* obj : values) {
        auto* value = static_cast<wivValue_C*>(obj);
        if (value->fStartType == kKindPOI) byPoi.emplace_back(value->fStartID, value);
    }
    // The values come in id order; of several a placemark might have, its first counts, as
    // when its own values are searched.
    const auto byId = [](const auto& a, const auto& b) { return a.first < b.first; };
    // Usually they are in placemark order already.
    if (!std::is_sorted(byPoi.begin(), byPoi.end(), byId))
        std::stable_sort(byPoi.begin(), byPoi.end(), byId);
    return byPoi;
}

DestinationDB& DestinationDB::Instance() {
    static DestinationDB store;
    return store;
}

DestinationDB::DestinationDB() = default;

// --- Loading ---------------------------------------------------------------------------------

void DestinationDB::Init(const std::vector<std::u16string>& defaultCategories, bool preload) {
    if (GetDestType(true)) {
        for (DestField field : kInitFields) GetFieldDef(field, true);
    }
    if (ActiveProjectDB()) {
        ProjectIconMgr& icons = ProjectIconMgr::Instance();
        if (icons.GetIconPath(kDestIconName).empty()) icons.ImportSystemIcon(kDestIconName);
    }
    LoadCategories(defaultCategories);
    MarkStale();
    Reload(preload);
}

void DestinationDB::Reload(bool preload) {
    wivProjectDB* db = ActiveProjectDB();
    if (!db || m_loaded) return;
    ClearEntries();
    if (const wivType_C* type = GetDestType(false)) {
        // The live placemarks in id order, as the database lists them, taken from the records
        // themselves: a query would step through every placemark row of the project, of every
        // type, for the few of this one.
        std::vector<wivPOI_C*> destinations;
        const uint32_t typeId = wivObj_GetId(type);
        wivStore* store = db->GetStore();
        for (wivPOI_C* poi = NextDestination(store, typeId, nullptr); poi;
             poi = NextDestination(store, typeId, poi))
            destinations.push_back(poi);
        const std::vector<std::pair<uint32_t, wivValue_C*>> tags = TagValuesByPoi(db);
        // The block is sized once, so the entries never move.
        m_loadedEntries.reserve(destinations.size());
        m_entries.reserve(destinations.size());
        m_byPoi.reserve(destinations.size());
        // Both in id order: the tag of each placemark is met walking the tags alongside.
        auto tag = tags.begin();
        for (wivPOI_C* poi : destinations) {
            const uint32_t id = wivObj_GetId(poi);
            while (tag != tags.end() && tag->first < id) ++tag;
            const bool hasTag = tag != tags.end() && tag->first == id;
            m_loadedEntries.emplace_back(poi, hasTag ? tag->second : nullptr);
            m_entries.push_back(&m_loadedEntries.back());
            m_byPoi.emplace_back(id, m_entries.back());
        }
    }
    if (!m_entries.empty()) ParseRoutes(m_entries.front()->GetRouteInfo());
    m_loaded = true;
    const std::string folder = ProgramResourceFolder();
    // A missing or unreadable file brings nothing and says nothing.
    if (preload && !folder.empty() && ImportFile(platform::FromUtf8(folder) + kPreloadFile))
        MarkStale();
    CEventTrigger::Instance().Fire(m_events.Get(), EvtDestinationReload{});
}

void DestinationDB::ClearEntries() {
    m_entries.clear();
    m_byPoi.clear();
    m_loadedEntries.clear();
    m_addedEntries.clear();
    m_routes.clear();
    for (DestTag& tag : m_tags) tag.count = 0;
}

void DestinationDB::OnDBModified(const EvtDBModified& change) {
    // What this store adds and deletes itself it has in its list already; a placemark that
    // came back or went by another way (an undo, a removal) changes the list.
    if (change.operation == kDBModEdited && !change.object) {
        // Anything may have changed (an undo put rows back): the list is read again.
        MarkStale();
    } else if (change.operation == kDBModPOIAdded) {
        const wivObject_C* poi = change.object;
        if (poi && poi->m_kind == kKindPOI && IsDestination(static_cast<const wivPOI_C*>(poi)))
            MarkStale();
    } else if (change.operation == kDBModPOIRemoved) {
        const uint32_t id =
            change.deletedId ? change.deletedId : (change.object ? change.object->m_ownId : 0);
        if (EntryOfPoi(id)) MarkStale();
    }
}

void DestinationDB::OnProjectClose(const EvtProjectClose&) {
    // The entries name placemarks of the project that closed: none of them may serve the next.
    ClearEntries();
    MarkStale();
    m_destTypeId = 0;
    std::fill(std::begin(m_fieldIds), std::end(m_fieldIds), 0);
}

wivType_C* DestinationDB::GetDestType(bool create) {
    wivProjectDB* db = ActiveProjectDB();
    if (!db) return nullptr;
    if (m_destTypeId) {
        auto* type = static_cast<wivType_C*>(FindActiveObject(kKindTypeD, m_destTypeId));
        if (type && wivType_GetObjKind(type) == kKindPOI && !wivType_GetParent(type) &&
            SameText(wivType_GetName(type), kDestTypeName))
            return type;
        m_destTypeId = 0;
        std::fill(std::begin(m_fieldIds), std::end(m_fieldIds), 0);
    }
    wivType_C* type = create ? FindOrCreateTypeIn(db, kKindPOI, kDestTypeName)
                             : FindTypeIn(db, kKindPOI, kDestTypeName);
    if (type) m_destTypeId = wivObj_GetId(type);
    return type;
}

wivFieldDef_C* DestinationDB::GetFieldDef(DestField field, bool create) {
    wivType_C* type = GetDestType(create);
    if (!type) return nullptr;
    const DestFieldDef& wanted = DestFieldDefOf(field);
    uint32_t& id = m_fieldIds[static_cast<int>(field)];
    if (id) {
        auto* def = static_cast<wivFieldDef_C*>(FindActiveObject(kKindValD, id));
        if (def && def->fParentID == wivObj_GetId(type) && def->fObjType == wanted.code &&
            SameText(def->fName, wanted.name))
            return def;
        id = 0;
    }
    wivFieldDef_C* def = create ? FindValDefByKindAndName(type, wanted.name, wanted.code, false)
                                : FindValDefIn(type, wanted.name, wanted.code);
    if (def) id = wivObj_GetId(def);
    return def;
}

// --- Entries ---------------------------------------------------------------------------------

bool DestinationDB::IsDestination(const wivPOI_C* poi) {
    if (!poi) return false;
    const wivType_C* type = GetDestType(false);
    return type && poi->fTypeID == wivObj_GetId(type);
}

DestEntry* DestinationDB::FindEntry(const wivPOI_C* poi) {
    if (!IsDestination(poi)) return nullptr;
    Reload(false);
    return EntryOfPoi(wivObj_GetId(poi));
}

DestEntry* DestinationDB::EntryOfPoi(uint32_t id) const {
    auto found = SlotOf(m_byPoi, id);
    return found != m_byPoi.end() && found->first == id ? found->second : nullptr;
}

int DestinationDB::ListEntries(std::vector<DestEntry*>& list) {
    Reload(false);
    list.insert(list.end(), m_entries.begin(), m_entries.end());
    return static_cast<int>(list.size());
}

int DestinationDB::FilterEntries(std::vector<DestEntry*>& list, const std::u16string& tag,
                                 const std::u16string& search, int category) {
    Reload(false);
    const int tagId = FindTagId(tag);
    const std::u16string upperSearch = platform::UpperCased(search);
    for (DestEntry* entry : m_entries) {
        if ((tagId < 0 || entry->HasTagId(tagId)) && entry->Matches(upperSearch) &&
            (category < 0 || entry->GetCategoryId() == category))
            list.push_back(entry);
    }
    return static_cast<int>(list.size());
}

DestEntry* DestinationDB::AddNew(const std::u16string& name, const std::u16string& category,
                                 const std::u16string& tags, int rating,
                                 const std::u16string& brief, const std::u16string& description,
                                 double latitude, double longitude) {
    wivProjectDB* db = ActiveProjectDB();
    const wivType_C* type = GetDestType(true);
    wivPOI_C* poi = nullptr;
    RouteTextHolder before;
    if (db && type) {
        before = RouteHolder();
        wivGeoPos pos;
        wivGeoPos_Set(pos, longitude, latitude, kGeoNoValue);
        poi = wivPOI_Create(db, name.c_str(), type, wivPoint{}, pos, nullptr, 0);
    }
    if (poi) wivVStyle_SetIconName(wivObj_EnsureOwnVStyle(db->GetStore(), poi), kDestStyleIcon);
    m_addedEntries.push_back(std::make_unique<DestEntry>(poi));
    DestEntry* entry = m_addedEntries.back().get();
    m_entries.push_back(entry);
    if (poi) {
        const uint32_t id = wivObj_GetId(poi);
        // New placemarks mostly have the highest id: the search ends at the back.
        auto at = SlotOf(m_byPoi, id);
        if (at != m_byPoi.end() && at->first == id)
            at->second = entry;
        else
            m_byPoi.insert(at, {id, entry});
        CarryRouteText(before);
    }
    entry->SetCategoryByName(category);
    entry->SetTags(tags);
    entry->SetRating(rating);
    entry->SetBrief(brief);
    entry->SetDescription(description);
    return entry;
}

void DestinationDB::DeleteEntry(DestEntry* entry) {
    for (auto route = m_routes.begin(); route != m_routes.end();) {
        if ((*route)->RemoveEntry(entry) && (*route)->IsEmpty()) {
            route = m_routes.erase(route);
        } else {
            ++route;
        }
    }
    auto found = std::find(m_entries.begin(), m_entries.end(), entry);
    if (found == m_entries.end()) return;
    std::vector<std::u16string> names;
    entry->GetTagNames(names);
    for (const std::u16string& name : names) {
        const int id = FindTagId(name);
        if (id >= 0) ReleaseTag(id);
    }
    if (wivPOI_C* poi = entry->GetPoi()) wivPOI_Delete(poi);
    m_byPoi.erase(std::remove_if(m_byPoi.begin(), m_byPoi.end(),
                                 [entry](const auto& held) { return held.second == entry; }),
                  m_byPoi.end());
    m_entries.erase(found);
}

bool DestinationDB::DeleteDestinationOf(wivPOI_C* placemark) {
    DestEntry* entry = FindEntry(placemark);
    if (!entry) return false;
    // The routes live in the first destination's text: they are written again when the removal
    // changed one, or took away the destination that held them and the next one holds others.
    const std::u16string routes = BuildRouteText();
    const RouteTextHolder before = RouteHolder();
    DeleteEntry(entry);
    const std::u16string now = BuildRouteText();
    const RouteTextHolder after = RouteHolder();
    if (now != routes || (after.poiId != 0 && after.poiId != before.poiId && after.text != now))
        StoreRoutes();
    return true;
}

// --- Tags ------------------------------------------------------------------------------------

int DestinationDB::ListTags(std::vector<std::u16string>& names) const {
    for (const DestTag& tag : m_tags) {
        if (tag.count > 0) names.push_back(tag.name);
    }
    return static_cast<int>(names.size());
}

int DestinationDB::AddTag(const std::u16string& name) {
    if (name.empty()) return -1;
    const std::u16string key = platform::UpperCased(name);
    auto found = m_tagIndex.find(key);
    if (found != m_tagIndex.end()) {
        DestTag& tag = m_tags[found->second];
        ++tag.count;
        return tag.id;
    }
    const int id = static_cast<int>(m_tags.size()) + 1;
    m_tagIndex.emplace(key, m_tags.size());
    m_tags.push_back({id, 1, name});
    return id;
}

DestTag* DestinationDB::TagOf(int id) {
    // Ids are given in order from 1 and entries never go.
    return id >= 1 && static_cast<size_t>(id) <= m_tags.size() ? &m_tags[id - 1] : nullptr;
}

void DestinationDB::ReleaseTag(int id) {
    if (DestTag* tag = TagOf(id)) --tag->count;
}

int DestinationDB::FindTagId(const std::u16string& name) const {
    if (name.empty()) return -1;
    auto found = m_tagIndex.find(platform::UpperCased(name));
    return found == m_tagIndex.end() ? -1 : m_tags[found->second].id;
}

std::u16string DestinationDB::GetTagName(int id) const {
    return id >= 1 && static_cast<size_t>(id) <= m_tags.size() ? m_tags[id - 1].name : u"";
}

// --- Categories ------------------------------------------------------------------------------

int DestinationDB::GetCategoryCount() {
    wivObjList tags;
    return wivProjectDB_ListTags(ActiveProjectDB(), tags);
}

std::u16string DestinationDB::GetCategoryName(int id) {
    const std::u16string key = DecimalText(id);
    for (const wivTagDef_C* category : Categories()) {
        if (SameText(category->fName, key)) return TextOf(wivObj_GetCAShowName(category));
    }
    return u"";
}

int DestinationDB::FindCategoryId(const std::u16string& name) {
    for (const wivTagDef_C* category : Categories()) {
        const char16_t* shown = wivObj_GetCAShowName(category);
        if (shown && platform::EqualNoCase(shown, name))
            return quvoWtoi(TextOf(category->fName).c_str());
    }
    return -1;
}

void DestinationDB::SetCategoryName(int id, const std::u16string& name) {
    const std::u16string key = DecimalText(id);
    for (const wivTagDef_C* category : Categories()) {
        if (SameText(category->fName, key)) wivObj_SetCAShowName(category, name.c_str());
    }
}

void DestinationDB::LoadCategories(const std::vector<std::u16string>& names) {
    wivProjectDB* db = ActiveProjectDB();
    if (!db || GetCategoryCount() > 0) return;
    for (size_t i = 0; i < names.size(); ++i) {
        wivCategory_Create(db->GetStore(), DecimalText(static_cast<int>(i)).c_str(),
                           names[i].c_str(), nullptr);
    }
}

// --- Routes ----------------------------------------------------------------------------------

DestRoute* DestinationDB::AddRoute() {
    m_routes.push_back(std::make_unique<DestRoute>());
    return m_routes.back().get();
}

DestRoute* DestinationDB::FindRouteByName(const std::u16string& name) {
    for (const auto& route : m_routes) {
        if (route->GetName() == name) return route.get();
    }
    return nullptr;
}

void DestinationDB::RemoveRoute(DestRoute* route) {
    m_routes.erase(std::remove_if(m_routes.begin(), m_routes.end(),
                                  [route](const auto& held) { return held.get() == route; }),
                   m_routes.end());
}

void DestinationDB::ParseRoutes(const std::u16string& text) {
    const std::vector<RouteText> routes = ParseRouteText(text);
    if (routes.empty()) return;
    // The first destination of each name, looked up once for the whole text.
    std::unordered_map<std::u16string, DestEntry*> byName;
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) byName[(*it)->GetName()] = *it;
    for (const RouteText& parsed : routes) {
        DestRoute* route = AddRoute();
        route->SetName(parsed.name);
        for (const std::u16string& name : parsed.destinations) {
            auto found = byName.find(name);
            if (found != byName.end()) route->Append(found->second);
        }
    }
}

void DestinationDB::StoreRoutes() {
    wivPOI_C* first = FirstDestination();
    if (!first) return;
    DestEntry::WriteField(first, DestField::kRouteInfo, BuildRouteText());
    CEventTrigger::Instance().Fire(m_events.Get(), EvtDBModified{kDBModEdited, nullptr});
}

wivPOI_C* DestinationDB::FirstDestination() {
    // A current list holds every destination, indexed in id order: no walk over the store's
    // placemarks (and the deleted records among them) for each removal.
    if (m_loaded) return m_byPoi.empty() ? nullptr : m_byPoi.front().second->GetPoi();
    wivProjectDB* db = ActiveProjectDB();
    const wivType_C* type = db ? GetDestType(false) : nullptr;
    return type ? NextDestination(db->GetStore(), wivObj_GetId(type), nullptr) : nullptr;
}

DestinationDB::RouteTextHolder DestinationDB::RouteHolder() {
    const wivPOI_C* first = FirstDestination();
    if (!first) return {};
    return {wivObj_GetId(first), DestEntry::ReadField(first, DestField::kRouteInfo)};
}

void DestinationDB::CarryRouteText(const RouteTextHolder& before) {
    wivPOI_C* first = FirstDestination();
    if (first && wivObj_GetId(first) != before.poiId && !before.text.empty())
        DestEntry::WriteField(first, DestField::kRouteInfo, before.text);
}

std::u16string DestinationDB::BuildRouteText() const {
    std::vector<RouteText> routes;
    routes.reserve(m_routes.size());
    for (const auto& route : m_routes) {
        RouteText& written = routes.emplace_back();
        written.name = route->GetName();
        std::vector<DestEntry*> entries;
        route->ListEntries(entries);
        for (const DestEntry* entry : entries) written.destinations.push_back(entry->GetName());
    }
    return WriteRouteText(routes);
}
