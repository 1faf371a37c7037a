/*
 * Maps the page's command texts to calls on the host. The constructor fills a table with name,
 * token count and handler, and Dispatch leaves the matching to that table. Token 0 is "cmd" and
 * token 1 the name, so arguments start at token 2. The last map type is the one state shared
 * between instances.
 */
#include "webmap/sport_map_commands.h"

#include "platform/utf16.h"
#include "store/values/coord_value.h"
#include "webmap/map_pane_commands.h"

namespace {

// Starts as "NormalMap", so a first report of that same name counts as unchanged.
std::u16string& LastMapType() {
    static std::u16string type = u"NormalMap";
    return type;
}

// Reads one coordinate through CCoordValue; kind tells it whether the text is a latitude or a
// longitude.
double Coordinate(const std::u16string& text, int kind) {
    CCoordValue value;
    value.SetText(platform::ToUtf8(text), "", kind);
    return value.GetDegrees();
}

// Taken, nothing happens: the sport map has no use for it.
bool Ignore(const PageCommand&) {
    return true;
}

}  // namespace

SportMapCommands::SportMapCommands(SportMapCommandHost_A& host) {
    // The handlers keep this pointer in the table, so the host must outlive the commands object.
    SportMapCommandHost_A* h = &host;
    m_table.Add(u"mapMouseMove", 4, [h](const PageCommand& c) {
        h->OnMapMouseMove(Coordinate(c.GetToken(2), CCoordValue::kLatitude),
                          Coordinate(c.GetToken(3), CCoordValue::kLongitude));
        return true;
    });
    m_table.Add(u"mapTypeChanged", 3, [h](const PageCommand& c) {
        const std::u16string& name = c.GetToken(2);
        // Compared before the new name is stored; the other way round, changed would always be
        // false.
        const bool changed = name != LastMapType();
        LastMapType() = name;
        h->OnMapTypeChanged(name, changed);
        return true;
    });
    m_table.Add(u"onSelectPOI", 4, Ignore);
    m_table.Add(u"wndZoomTo", 5, [h](const PageCommand& c) {
        h->OnWndZoomTo(Coordinate(c.GetToken(2), CCoordValue::kLatitude),
                       Coordinate(c.GetToken(3), CCoordValue::kLongitude),
                       MapPane_ReadNumber(c.GetToken(4)));
        return true;
    });
    m_table.Add(u"RefreshStatus", 8, [h](const PageCommand& c) {
        // Eight tokens less "cmd" and the name leave the six fields, tokens 2 to 7.
        h->OnRefreshStatus(c.Join(2, 7));
        return true;
    });
    m_table.Add(u"ReloadGoogleMapPage", 2, [h](const PageCommand&) {
        h->OnReloadGoogleMapPage();
        return true;
    });
    m_table.Add(u"POIProperyEdit", 3, Ignore);
    m_table.Add(u"DestProperyEdit", 3, Ignore);
    m_table.Add(u"UserAddPOI", 0, Ignore);
    m_table.Add(u"UserAddDest", 0, Ignore);
    m_table.Add(u"POISaveAsTarget", 3, Ignore);
    // The browser keeps the page's script access itself: nothing to attach.
    m_table.Add(u"onInitLayout", 2, Ignore);
    m_table.Add(u"onAfterInitGData", 2, [h](const PageCommand&) {
        h->OnAfterInitGData();
        return true;
    });
    m_table.Add(u"MapEditor", 2, Ignore);
    // A count of 0 stands for any number of tokens, since even a bare command has two.
    m_table.Add(u"GenerateData", 0, [h](const PageCommand&) {
        h->OnGenerateData();
        return true;
    });
}

bool SportMapCommands::Dispatch(const char16_t* text, int length, bool* cancel) const {
    return m_table.Dispatch(text, length, cancel);
}

std::u16string SportMap_LastMapType() {
    return LastMapType();
}
