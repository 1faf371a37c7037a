// DestEntry: one destination of the open project, a point of interest of the type "Dest" whose
// fields (brief, description, rating, tags, category, ...) are its values of the field
// definitions under that type, all stored as text. The entry holds the placemark by its id and
// finds it again at each use, so an entry whose placemark went meanwhile reads as empty and
// writes nothing. The tags it holds (ids of the store's tag dictionary) and its schedule live in
// memory only, until the destination list is rebuilt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct wivPOI_C;
struct wivValue_C;

// The destination fields: their names and data-type codes in the store.
enum class DestField {
    kBrief,        // "brief", note text (12): the short text a device shows
    kDescription,  // "Description", note text (12)
    kRating,       // "rating", rating (9): 0 to 5 as "%d"
    kTag,          // "tag", note text (12): the tag text as typed
    kCategory,     // "catid", category id (17) as "%d"
    kPreload,      // "preload", yes/no (3): "1" for a destination the program preloaded
    kLocalName,    // "localname", note text (12): the name in a local script
    kLocalBrief,   // "localbrief", note text (12)
    kRouteInfo,    // "RouteInfo", text (1): the route list text, read from the first destination
};
constexpr int kDestFieldCount = 9;

struct DestFieldDef {
    const char16_t* name;
    uint8_t code;
};
const DestFieldDef& DestFieldDefOf(DestField field);

class DestEntry {
  public:
    // The destination of an existing placemark; the tags of its tag text are counted in the
    // store's dictionary (and the text written back, made when it had none).
    explicit DestEntry(wivPOI_C* poi);
    // The same for a caller that looked the placemark's tag value up itself (null when it has
    // none), as the list's rebuild does with the definition found once for all: a text it holds
    // is counted and left as it is.
    DestEntry(wivPOI_C* poi, wivValue_C* tagValue);
    DestEntry(const DestEntry&) = delete;
    DestEntry& operator=(const DestEntry&) = delete;
    // Only for the list's block of entries, which never moves those it holds once it has them.
    DestEntry(DestEntry&&) = default;

    // The live placemark of the open project while it is still this destination; else null.
    wivPOI_C* GetPoi() const;
    uint32_t GetPoiId() const { return m_poiId; }

    std::u16string GetName() const;
    void SetName(const std::u16string& name);
    std::u16string GetBrief() const { return GetField(DestField::kBrief); }
    void SetBrief(const std::u16string& text) { SetField(DestField::kBrief, text); }
    std::u16string GetDescription() const { return GetField(DestField::kDescription); }
    void SetDescription(const std::u16string& text) { SetField(DestField::kDescription, text); }
    std::u16string GetLocalName() const { return GetField(DestField::kLocalName); }
    void SetLocalName(const std::u16string& text) { SetField(DestField::kLocalName, text); }
    std::u16string GetLocalBrief() const { return GetField(DestField::kLocalBrief); }
    void SetLocalBrief(const std::u16string& text) { SetField(DestField::kLocalBrief, text); }
    std::u16string GetRouteInfo() const { return GetField(DestField::kRouteInfo); }
    void SetRouteInfo(const std::u16string& text) { SetField(DestField::kRouteInfo, text); }

    // -1 without a placemark or a value; a text that is no number reads as 0.
    int GetRating() const { return GetNumber(DestField::kRating); }
    void SetRating(int rating) { SetNumber(DestField::kRating, rating); }
    int GetCategoryId() const { return GetNumber(DestField::kCategory); }
    void SetCategoryId(int id) { SetNumber(DestField::kCategory, id); }
    // Empty when the destination has no category, or one the project does not define.
    std::u16string GetCategoryName() const;
    // A name that no category has changes nothing.
    void SetCategoryByName(const std::u16string& name);

    std::u16string GetTags() const { return GetField(DestField::kTag); }
    // Holds the tags of the text instead of the former ones (each once, names compared without
    // case) and writes the text as it is.
    void SetTags(const std::u16string& text);
    bool HasTagId(int id) const;
    bool HasTagName(const std::u16string& name) const;
    // The dictionary's names of the tags held, in the order taken.
    void GetTagNames(std::vector<std::u16string>& names) const;

    bool IsPreload() const { return GetField(DestField::kPreload) == u"1"; }
    // "name(local name)", or the name alone without a local name.
    std::u16string GetListText() const;

    // False, leaving both, without a placemark.
    bool GetPosition(double& latitude, double& longitude) const;
    // Keeps the altitude.
    void SetPosition(double latitude, double longitude);

    // Whether a schedule is set; the time (a file time, 100 ns since 1601) only then.
    bool GetSchedule(uint64_t& time) const;
    void SetSchedule(uint64_t time);
    void ClearSchedule() { m_scheduled = false; }

    // The local name and brief as texts of glyph codes of the last glyph table build (each
    // character the code n as the unit of value n); empty until built.
    const std::u16string& GetEncodedLocalName() const { return m_encodedName; }
    void SetEncodedLocalName(const std::u16string& text) { m_encodedName = text; }
    const std::u16string& GetEncodedLocalBrief() const { return m_encodedBrief; }
    void SetEncodedLocalBrief(const std::u16string& text) { m_encodedBrief = text; }

    // An empty text matches; otherwise the upper-cased search text (platform::UpperCased, made
    // once for a whole list) is part of the upper-cased name, tag text, brief or description.
    bool Matches(const std::u16string& upperSearch) const;

    // A field of a destination placemark that has no entry (yet): empty without a placemark or a
    // value; writing does nothing without a placemark or an open project.
    static std::u16string ReadField(const wivPOI_C* poi, DestField field);
    static void WriteField(wivPOI_C* poi, DestField field, const std::u16string& text);

  private:
    // Counts the tags of the text (each once, names compared without case) as held.
    void TakeTags(std::u16string_view text);
    std::u16string GetField(DestField field) const;
    // Nothing without a placemark or an open project.
    void SetField(DestField field, const std::u16string& text);
    int GetNumber(DestField field) const;
    void SetNumber(DestField field, int value);

    uint32_t m_poiId = 0;
    std::vector<int> m_tagIds;
    bool m_scheduled = false;
    uint64_t m_schedule = 0;
    std::u16string m_encodedName;
    std::u16string m_encodedBrief;
};
