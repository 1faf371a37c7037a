#include "panels/dest_route.h"

#include <algorithm>

namespace {

// Begins an escaped text and, inside its names, makes the next character stand for itself.
constexpr char16_t kEscape = u'\\';

// Whether a group starts at `at`; if so its content (without the outer parentheses, escapes
// kept) goes to `group` and `at` moves behind it. A group that is not closed runs to the end.
bool TakeGroup(std::u16string_view text, size_t& at, bool escaped, std::u16string_view& group) {
    if (at >= text.size() || text[at] != u'(') return false;
    const size_t start = ++at;
    size_t depth = 1;
    while (at < text.size()) {
        const char16_t c = text[at++];
        if (c == kEscape && escaped) {
            if (at < text.size()) ++at;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')' && --depth == 0) {
            group = text.substr(start, at - 1 - start);
            return true;
        }
    }
    group = text.substr(start);
    return true;
}

std::u16string NameOf(std::u16string_view group, bool escaped) {
    if (!escaped) return std::u16string(group);
    std::u16string name;
    name.reserve(group.size());
    for (size_t i = 0; i < group.size(); ++i) {
        if (group[i] == kEscape && ++i == group.size()) break;
        name += group[i];
    }
    return name;
}

// Whether the name reads back from a plain group: no ")" closes it early and every "(" is
// closed within it.
bool PairsUp(const std::u16string& name) {
    size_t depth = 0;
    for (char16_t c : name) {
        if (c == u'(') {
            ++depth;
        } else if (c == u')' && depth-- == 0) {
            return false;
        }
    }
    return depth == 0;
}

bool NeedsEscapes(const RouteText& route) {
    return !PairsUp(route.name) ||
           std::any_of(route.destinations.begin(), route.destinations.end(),
                       [](const std::u16string& name) { return name.empty() || !PairsUp(name); });
}

void AppendGroup(std::u16string& text, const std::u16string& name, bool escaped) {
    text += u'(';
    for (char16_t c : name) {
        if (escaped && (c == u'(' || c == u')' || c == kEscape)) text += kEscape;
        text += c;
    }
    text += u')';
}

}  // namespace

std::vector<RouteText> ParseRouteText(std::u16string_view text) {
    std::vector<RouteText> routes;
    const bool escaped = !text.empty() && text[0] == kEscape;
    size_t at = escaped ? 1 : 0;
    std::u16string_view group;
    while (TakeGroup(text, at, escaped, group) && !group.empty()) {
        RouteText route;
        size_t inner = 0;
        std::u16string_view name;
        if (TakeGroup(group, inner, escaped, name)) route.name = NameOf(name, escaped);
        // A plain text ends a route at an empty group; an escaped one writes empty names so.
        while (TakeGroup(group, inner, escaped, name) && (escaped || !name.empty()))
            route.destinations.push_back(NameOf(name, escaped));
        routes.push_back(std::move(route));
    }
    return routes;
}

std::u16string WriteRouteText(const std::vector<RouteText>& routes) {
    const bool escaped = std::any_of(routes.begin(), routes.end(), NeedsEscapes);
    std::u16string text;
    if (escaped) text += kEscape;
    for (const RouteText& route : routes) {
        text += u'(';
        AppendGroup(text, route.name, escaped);
        for (const std::u16string& name : route.destinations) AppendGroup(text, name, escaped);
        text += u')';
    }
    return text;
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
