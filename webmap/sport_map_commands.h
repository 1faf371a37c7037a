// The commands that the page of a sport map control sends, in the order they are offered, with
// their token counts ("cmd" and the name included): what the control does for each is its
// own (SportMapCommandHost_A), the reading of the arguments is here. Commands of the map pane's
// that a sport map has no use for are taken and dropped; unknown ones and known ones with
// another token count reach no handler.
#pragma once

#include <string>

#include "webmap/page_command_table.h"

class SportMapCommandHost_A {
  public:
    virtual ~SportMapCommandHost_A() = default;

    // mapMouseMove:latitude:longitude — the pointer's position as the page reports it.
    virtual void OnMapMouseMove(double latitude, double longitude) = 0;
    // mapTypeChanged:name — changed: the name differs from the last one any sport map's page
    // reported.
    virtual void OnMapTypeChanged(const std::u16string& name, bool changed) = 0;
    // wndZoomTo:latitude:longitude:level — the user moved the map there.
    virtual void OnWndZoomTo(double latitude, double longitude, int zoomLevel) = 0;
    // RefreshStatus with six fields, given joined by ':' as a map view state text.
    virtual void OnRefreshStatus(const std::u16string& status) = 0;
    // ReloadGoogleMapPage — the page asks for the empty map.
    virtual void OnReloadGoogleMapPage() = 0;
    // onAfterInitGData — the page has drawn its first content.
    virtual void OnAfterInitGData() = 0;
    // GenerateData, with any arguments — the page asks for its content.
    virtual void OnGenerateData() = 0;
};

class SportMapCommands {
  public:
    explicit SportMapCommands(SportMapCommandHost_A& host);
    SportMapCommands(const SportMapCommands&) = delete;
    SportMapCommands& operator=(const SportMapCommands&) = delete;

    // True when a handler took the command. *cancel (may be null) becomes true for every "cmd"
    // text.
    bool Dispatch(const char16_t* text, int length, bool* cancel) const;

  private:
    PageCommandTable m_table;
};

// The map type that the last sport map page reported, shared by all sport maps of the
// process; "NormalMap" until one reports.
std::u16string SportMap_LastMapType();
