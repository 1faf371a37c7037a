#include "panels/dest_route.h"

#include <algorithm>

namespace {

// The group that starts at `at` (its content, without the outer parentheses), moving `at`
// behind it; empty, with `at` where it was, when no group starts there.
std::u16string_view TakeGroup(std::u16string_view text, size_t& at) {
    if (at >= text.size() || text[at] != u'(') return {};
    const size_t start = ++at;
    size_t depth = 1;
    while (at < text.size()) {
        const char16_t c = text[at++];
        if (c == u'(') {
            ++depth;
        } else if (c == u')' && --depth == 0) {
            return text.substr(start, at - 1 - start);
        }
    }
    return text.substr(start);
}

}  // namespace

std::vector<RouteText> ParseRouteText(std::u16string_view text) {
    std::vector<RouteText> routes;
    size_t at = 0;
    for (std::u16string_view group = TakeGroup(text, at); !group.empty();
         group = TakeGroup(text, at)) {
        RouteText route;
        size_t inner = 0;
        route.name = TakeGroup(group, inner);
        for (std::u16string_view name = TakeGroup(group, inner); !name.empty();
             name = TakeGroup(group, inner)) {
            route.destinations.emplace_back(name);
        }
        routes.push_back(std::move(route));
    }
    return routes;
}

int DestRoute::ListEntries(std::vector<DestEntry*>& list) const {
    list.insert(list.end(), m_entries.begin(), m_entries.end());
    return static_cast<int>(list.size());
}

bool DestRoute::RemoveEntry(const DestEntry* entry) {
    auto found = std::find(m_entries.begin(), m_entries.end(), entry);
    if (found == m_entries.end()) return false;
    m_entries.erase(found);
    return true;
}
