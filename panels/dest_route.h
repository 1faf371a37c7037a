// Named routes through destinations, and the route list text ("RouteInfo") that keeps them in
// the project: one group a route, "(" + "(name)" + "(destination)"... + ")", groups one after
// another, as in ((Day 1)(Museum)(Harbour))((Day 2)(Castle)). Names are written as they are
// while that reads back: each name's parentheses pair up and no destination name is empty.
// A name that would not read back (a lone parenthesis, an empty destination name) makes the
// whole text escaped: it begins with a backslash, and inside names "\(", "\)" and "\\" stand
// for the character, so no name can end its group; there an empty group is an empty name.
// A plain text begins with "(" or is empty, so the mark never changes how one reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class DestEntry;

// A route as the text names it: its name and the names of its destinations in order.
struct RouteText {
    std::u16string name;
    std::vector<std::u16string> destinations;
};

// The routes of a route list text, read group by group until a group is empty; a text that
// begins with neither "(" nor the escape mark has none. Parentheses inside a group stay in it; a
// group that is not closed runs to the end of the text. Linear in the length of the text.
std::vector<RouteText> ParseRouteText(std::u16string_view text);

// The route list text of the routes, in the plain form whenever every name reads back from it.
std::u16string WriteRouteText(const std::vector<RouteText>& routes);

class DestRoute {
  public:
    explicit DestRoute(std::u16string name = {}) : m_name(std::move(name)) {}

    const std::u16string& GetName() const { return m_name; }
    void SetName(const std::u16string& name) { m_name = name; }
    // Appends the route's destinations in order; the list's count afterwards.
    int ListEntries(std::vector<DestEntry*>& list) const;
    void Append(DestEntry* entry) { m_entries.push_back(entry); }
    // Takes the first occurrence of the destination out; whether there was one.
    bool RemoveEntry(const DestEntry* entry);
    void Clear() { m_entries.clear(); }
    bool IsEmpty() const { return m_entries.empty(); }

  private:
    std::u16string m_name;
    // Owned by the destination store, which takes an entry out of every route before it goes.
    std::vector<DestEntry*> m_entries;
};
