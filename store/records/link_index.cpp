#include "store/records/link_index.h"

#include <algorithm>

#include "store/records/object_records.h"

namespace {

bool ById(const wivObject_C* a, const wivObject_C* b) {
    return a->m_id < b->m_id;
}

}  // namespace

void wivLinkIndex_C::Note(wivObject_C* link) {
    if (!link || link->m_deleted) return;
    const auto* tag = static_cast<const wivTag_C*>(link);
    std::vector<wivObject_C*>& links = m_links[Key(link->m_kind, tag->fStartType, tag->fStartID)];
    auto at = std::lower_bound(links.begin(), links.end(), link, ById);
    if (at == links.end() || *at != link) links.insert(at, link);
}

const std::vector<wivObject_C*>& wivLinkIndex_C::Find(int kind, int startKind, uint32_t startId) {
    static const std::vector<wivObject_C*> kNone;
    auto found = m_links.find(Key(kind, startKind, startId));
    if (found == m_links.end()) return kNone;
    const uint64_t key = found->first;
    std::vector<wivObject_C*>& links = found->second;
    auto gone = [key](const wivObject_C* obj) {
        const auto* tag = static_cast<const wivTag_C*>(obj);
        return obj->m_deleted || Key(obj->m_kind, tag->fStartType, tag->fStartID) != key;
    };
    links.erase(std::remove_if(links.begin(), links.end(), gone), links.end());
    return links;
}
