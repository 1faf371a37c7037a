#include "store/records/link_index.h"

#include <algorithm>
#include <unordered_set>

#include "store/records/object_records.h"

namespace {

bool ById(const wivObject_C* a, const wivObject_C* b) {
    return a->m_id < b->m_id;
}

}  // namespace

uint64_t wivLinkIndex_C::StartKey(const wivObject_C* link) {
    const auto* tag = static_cast<const wivTag_C*>(link);
    return Key(link->m_kind, tag->fStartType, tag->fStartID);
}

uint64_t wivLinkIndex_C::EndKey(const wivObject_C* link) {
    const auto* tag = static_cast<const wivTag_C*>(link);
    return Key(link->m_kind, tag->fEndType, tag->fEndID);
}

void wivLinkIndex_C::Enter(Map& map, uint64_t key, wivObject_C* link) {
    std::vector<wivObject_C*>& links = map[key];
    auto at = std::lower_bound(links.begin(), links.end(), link, ById);
    if (at == links.end() || *at != link) links.insert(at, link);
}

void wivLinkIndex_C::Note(wivObject_C* link) {
    if (!link || link->m_deleted) return;
    Enter(m_links, StartKey(link), link);
    Enter(m_linksTo, EndKey(link), link);
}

const std::vector<wivObject_C*>& wivLinkIndex_C::Lookup(Map& map, uint64_t key, KeyFn keyOf) {
    static const std::vector<wivObject_C*> kNone;
    auto found = map.find(key);
    if (found == map.end()) return kNone;
    std::vector<wivObject_C*>& links = found->second;
    auto gone = [key, keyOf](const wivObject_C* obj) {
        return obj->m_deleted || keyOf(obj) != key;
    };
    links.erase(std::remove_if(links.begin(), links.end(), gone), links.end());
    return links;
}

const std::vector<wivObject_C*>& wivLinkIndex_C::Find(int kind, int startKind, uint32_t startId) {
    return Lookup(m_links, Key(kind, startKind, startId), StartKey);
}

const std::vector<wivObject_C*>& wivLinkIndex_C::FindTo(int kind, int endKind, uint32_t endId) {
    return Lookup(m_linksTo, Key(kind, endKind, endId), EndKey);
}

void wivLinkIndex_C::NoteRelated(wivObject_C* obj, KeyFn keyOf) {
    if (obj && !obj->m_deleted) Enter(m_related, keyOf(obj), obj);
}

const std::vector<wivObject_C*>& wivLinkIndex_C::FindRelated(uint64_t key, KeyFn keyOf) {
    return Lookup(m_related, key, keyOf);
}

void wivLinkIndex_C::Drop(const std::vector<const wivObject_C*>& records) {
    if (records.empty()) return;
    const std::unordered_set<const wivObject_C*> gone(records.begin(), records.end());
    // A record may still stand under a key it had before its last write: every entry is looked at.
    for (Map* map : {&m_links, &m_linksTo, &m_related}) {
        for (auto& [key, links] : *map) {
            links.erase(std::remove_if(links.begin(), links.end(),
                                       [&gone](const wivObject_C* obj) { return gone.count(obj); }),
                        links.end());
        }
    }
}
