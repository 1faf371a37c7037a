// The commands that the map pane's page sends to the program ("cmd:name:argument:..."), the
// order in which the pane tries its handlers, what each needs before it is offered the command,
// and the readers of their arguments. The handlers themselves belong to the pane.
#pragma once

#include <cstdint>
#include <string>

#include "webmap/page_command.h"

class PageCommandTable;

class MapPaneCmdHandler_A {
  public:
    virtual ~MapPaneCmdHandler_A() = default;

    // What some commands need: a project database open, a project document open.
    virtual bool HasProjectDB() const = 0;
    virtual bool HasDocument() const = 0;

    // Each gets a command whose name and token count matched and whose needs are met; true
    // when it took the command, which ends the search.
    virtual bool OnCmdMapMouseMove(const PageCommand& cmd) = 0;
    virtual bool OnCmdMapTypeChanged(const PageCommand& cmd) = 0;
    virtual bool OnCmdOnSelectPOI(const PageCommand& cmd) = 0;
    virtual bool OnCmdWndZoomTo(const PageCommand& cmd) = 0;
    virtual bool OnCmdRefreshStatus(const PageCommand& cmd) = 0;
    virtual bool OnCmdReloadGoogleMapPage(const PageCommand& cmd) = 0;
    virtual bool OnCmdPOIPropertyEdit(const PageCommand& cmd) = 0;
    virtual bool OnCmdDestPropertyEdit(const PageCommand& cmd) = 0;
    virtual bool OnCmdUserAddPOI(const PageCommand& cmd) = 0;
    virtual bool OnCmdUserAddDest(const PageCommand& cmd) = 0;
    virtual bool OnCmdPOISaveAsTarget(const PageCommand& cmd) = 0;
    virtual bool OnCmdOnInitLayout(const PageCommand& cmd) = 0;
    virtual bool OnCmdOnInitGMap(const PageCommand& cmd) = 0;
    virtual bool OnCmdScreenCapture(const PageCommand& cmd) = 0;
};

// Adds the pane's commands to the table in the order they are tried: mapMouseMove,
// mapTypeChanged, onSelectPOI, wndZoomTo, RefreshStatus, ReloadGoogleMapPage, POIProperyEdit,
// DestProperyEdit, UserAddPOI, UserAddDest, POISaveAsTarget, onInitLayout, onInitGMap,
// ScreenCapture. UserAddPOI and UserAddDest take any count from four tokens on; every other
// command exactly its own.
void MapPane_AddCommands(PageCommandTable& table, MapPaneCmdHandler_A& handler);

// --- Arguments ----------------------------------------------------------------------------------

// A latitude (kind CCoordValue::kLatitude) or longitude as the page writes it: decimal degrees,
// or degrees with minutes and seconds and a hemisphere letter. False for a text without digits
// and for one that is no position on earth.
bool MapPane_ReadCoordinate(const std::u16string& token, int kind, double& degrees);
// Tokens first (latitude) and first + 1 (longitude).
bool MapPane_ReadPosition(const PageCommand& cmd, int first, double& latitude, double& longitude);
// A kind, id or zoom level of a page command (of every map page): its sign and leading digits, 0
// without digits and for numbers beyond the 32-bit range (quvoIntOverflow::kZero: they name no
// object, rather than another one after wrapping round).
int32_t MapPane_ReadNumber(const std::u16string& token);

struct UserAddPOIArgs {
    double latitude = 0;
    double longitude = 0;
    std::u16string name = u"My PlaceMark";
    // The page asks for the placemark to be kept as a destination too.
    bool saveAsTarget = false;
    // Tags stripped.
    std::u16string description;
};
// UserAddPOI:latitude:longitude[:name:flag[:text...]]. False with fewer than four tokens and
// for a position that is none.
bool MapPane_ReadUserAddPOI(const PageCommand& cmd, UserAddPOIArgs& args);

struct UserAddDestArgs {
    double latitude = 0;
    double longitude = 0;
    std::u16string name = u"My Destination";
    // Tags stripped.
    std::u16string text;
};
// UserAddDest:latitude:longitude[:text...]. False as for UserAddPOI.
bool MapPane_ReadUserAddDest(const PageCommand& cmd, UserAddDestArgs& args);
