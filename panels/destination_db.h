// DestinationDB: the destinations of the open project for the whole program. It finds (or
// makes) the type "Dest" and its field definitions when a project is loaded, keeps one DestEntry
// a destination placemark in the order the store lists them, a dictionary of the tags in use,
// the project's destination categories and the routes through destinations, and exchanges
// destinations with destination files (".dst", destination_file.cpp).
//
// The list is rebuilt when it is needed after it went stale: at every project load, after an
// import, and after any placemark was added or deleted elsewhere (an undo brings a destination
// back, a removal takes one away); each rebuild is announced as EvtDestinationReload. A
// category is a tag definition named by its id ("%d") whose property "_CAShowName" holds its
// name. Everything runs on the UI thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/destination_link.h"
#include "app/view_events.h"
#include "panels/dest_entry.h"
#include "panels/dest_glyphs.h"
#include "panels/dest_route.h"
#include "store/projects/program_events.h"

class wivProjectDB;
struct wivFieldDef_C;
struct wivType_C;
struct wivValue_C;

// A tag of the dictionary: ids are given from 1 and never reused, and an entry stays when its
// use count (the number of destinations that hold it) falls to 0.
struct DestTag {
    int id;
    int count;
    std::u16string name;
};

class DestinationDB : public DestinationLink_A {
  public:
    static DestinationDB& Instance();

    DestinationDB(const DestinationDB&) = delete;
    DestinationDB& operator=(const DestinationDB&) = delete;

    // The document's refresh after a project was loaded: the type and its fields made sure of,
    // the project's icon "destination" taken from the program's icons when it lacks one, the
    // default categories given to a project that has none, and the list rebuilt (with preload,
    // the program's "preload.dst" imported into the project first).
    void Init(const std::vector<std::u16string>& defaultCategories, bool preload) override;
    // When the placemark is a destination: deletes it with its placemark; else false.
    bool DeleteDestinationOf(wivPOI_C* placemark) override;

    // Rebuilds the list when it is stale and a project is open.
    void Reload(bool preload);
    bool IsDestination(const wivPOI_C* poi);
    // Null for a placemark that is no destination.
    DestEntry* FindEntry(const wivPOI_C* poi);
    // Appends every destination; the list's count afterwards.
    int ListEntries(std::vector<DestEntry*>& list);
    // Appends the destinations that hold the tag (any when the text names none), match the
    // search text and have the category (any when it is negative); the list's count.
    int FilterEntries(std::vector<DestEntry*>& list, const std::u16string& tag,
                      const std::u16string& search, int category);
    // A new destination at the position with its placemark made in the open project (altitude
    // and map position unset, its own icon "destination.png"), appended to the list. Nothing is
    // announced: the caller does. Without a project the entry has no placemark.
    DestEntry* AddNew(const std::u16string& name, const std::u16string& category,
                      const std::u16string& tags, int rating, const std::u16string& brief,
                      const std::u16string& description, double latitude, double longitude);
    // Takes the destination out of every route (a route left empty goes), releases its tags
    // and deletes its placemark; nothing for an entry that is not in the list.
    void DeleteEntry(DestEntry* entry);

    // The names of the tags in use, in dictionary order; the list's count afterwards.
    int ListTags(std::vector<std::u16string>& names) const;
    // The tag of the name (compared without case) counted once more, or a new one; -1 for an
    // empty name.
    int AddTag(const std::u16string& name);
    void ReleaseTag(int id);
    // -1 for an empty name or one the dictionary lacks.
    int FindTagId(const std::u16string& name) const;
    std::u16string GetTagName(int id) const;

    // 0 without a project.
    int GetCategoryCount();
    // Empty when there is no such category or no project.
    std::u16string GetCategoryName(int id);
    // The id of the category of that name (compared without case); -1 when none.
    int FindCategoryId(const std::u16string& name);
    void SetCategoryName(int id, const std::u16string& name);
    // Gives a project without categories the names as categories 0, 1, ...
    void LoadCategories(const std::vector<std::u16string>& names);

    DestRoute* AddRoute();
    DestRoute* FindRouteByName(const std::u16string& name);
    void RemoveRoute(DestRoute* route);
    // Replaces nothing: appends the routes of the text, each with the first destination of
    // every name it lists (names without one are skipped).
    void ParseRoutes(const std::u16string& text);
    std::u16string BuildRouteText() const;
    // Writes the route list text into the first destination (the one the store lists first),
    // where the next rebuild reads it, and announces the change of the project; nothing without
    // destinations.
    void StoreRoutes();
    int GetRouteCount() const { return static_cast<int>(m_routes.size()); }
    DestRoute* GetRoute(int index) const { return m_routes[static_cast<size_t>(index)].get(); }

    // Destination files (destination_file.cpp). Export: true when the chosen destinations were
    // packed into the file; on failure the file is as it was. Import: true when the file was
    // read (also when it held no destinations); its destinations are added to the open project
    // as copies, and the list goes stale. An import adds every destination of the file or, when
    // one cannot be copied, none. Both work in a private temporary folder.
    bool ExportFile(const std::u16string& path, const std::vector<DestEntry*>& entries);
    bool ImportFile(const std::u16string& path);
    // A copy of the destination placemark in the target database, with its values under
    // definitions of the same names and codes; null, with nothing of it left, when it could not
    // be made whole.
    static wivPOI_C* CopyDestination(const wivPOI_C* source, wivProjectDB* target);

    // Glyph tables of a device that shows destinations (destination_glyphs.cpp): the category
    // names (ids 0 to 4 for 11 x 11 glyphs, 1 to 5 for 16 x 16) and each destination's local
    // name, or its name without one (and for 11 x 11 also the local brief, or the brief), are
    // encoded as texts of glyph codes given from 1 in order of first appearance; glyphs receives
    // the picture of each code at code x glyph size, code 0 all zero. Codes hold for one build.
    // The number of distinct characters.
    int BuildGlyphTables11(const std::vector<DestEntry*>& entries, std::vector<uint8_t>& glyphs,
                           const GlyphBoxRenderer& renderer);
    int BuildGlyphTables16(const std::vector<DestEntry*>& entries, std::vector<uint8_t>& glyphs,
                           const GlyphBoxRenderer& renderer);
    // Slots 0 to 9; others are ignored (read as empty).
    void SetEncodedCategory(int slot, const std::u16string& text);
    std::u16string GetEncodedCategory(int slot) const;

    // The "Dest" type of the open project, made when missing only with create.
    wivType_C* GetDestType(bool create);
    // The field's definition under it, made (with the type) when missing only with create.
    wivFieldDef_C* GetFieldDef(DestField field, bool create);
    // The key that the store's events are fired with.
    int32_t SenderKey() const { return m_events.Get(); }

  private:
    DestinationDB();
    ~DestinationDB() = default;

    void ClearEntries();
    void MarkStale() { m_loaded = false; }
    void OnDBModified(const EvtDBModified& change);
    void OnProjectClose(const EvtProjectClose&);
    DestTag* TagOf(int id);
    // The destination placemark whose route text the rebuild reads; null without one.
    wivPOI_C* FirstDestination();
    // Its placemark id (0 without one) and route text.
    struct RouteTextHolder {
        uint32_t poiId = 0;
        std::u16string text;
    };
    RouteTextHolder RouteHolder();
    // After placemarks were added: when another destination now comes first (a new placemark
    // may take the id of one deleted before), the route text of the one first before goes with
    // it, so that the next rebuild finds the same routes.
    void CarryRouteText(const RouteTextHolder& before);
    // A glyph table build of either size (destination_glyphs.cpp).
    int BuildGlyphTables(const std::vector<DestEntry*>& entries, std::vector<uint8_t>& glyphs,
                         const GlyphBoxRenderer& renderer, bool small);
    // The text as codes, new characters given the next code and drawn into glyphs.
    std::u16string EncodeGlyphs(const std::u16string& text, std::vector<uint8_t>& glyphs,
                                const GlyphBoxRenderer& renderer, bool small);

    // The tag texts' values of the project's placemarks, by placemark id, sorted.
    std::vector<std::pair<uint32_t, wivValue_C*>> TagValuesByPoi(wivProjectDB* db);
    // Null when no entry has the placemark of that id.
    DestEntry* EntryOfPoi(uint32_t id) const;

    // The entries of the last rebuild live in one block, those added since each on its own;
    // both stay until the next rebuild (a deleted one only leaves the list and the index), so
    // the list's pointers never dangle while it is current.
    std::vector<DestEntry> m_loadedEntries;
    std::vector<std::unique_ptr<DestEntry>> m_addedEntries;
    // The list, in the store's order.
    std::vector<DestEntry*> m_entries;
    // The entries by the id of their placemark, sorted by it.
    std::vector<std::pair<uint32_t, DestEntry*>> m_byPoi;
    bool m_loaded = false;
    uint32_t m_destTypeId = 0;
    uint32_t m_fieldIds[kDestFieldCount] = {};
    std::vector<DestTag> m_tags;
    // Upper-cased name -> index in m_tags.
    std::unordered_map<std::u16string, size_t> m_tagIndex;
    std::vector<std::unique_ptr<DestRoute>> m_routes;
    // The codes of the last glyph table build, and the category names it encoded.
    std::unordered_map<char16_t, int> m_glyphCodes;
    std::u16string m_encodedCategories[kEncodedCategorySlots];
    CEventListener<&DestinationDB::OnDBModified, &DestinationDB::OnProjectClose> m_events{this};
};
