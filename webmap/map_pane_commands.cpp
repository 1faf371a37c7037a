/*
 * Connects the commands of the map pane's page to a handler's methods and reads their arguments.
 * MapPane_AddCommands enters each row of a fixed table in the page's command table, with a
 * function that tests the row's needs before it calls the method. The MapPane_Read functions turn
 * tokens into checked values. Tokens 0 and 1 are "cmd" and the name, so arguments start at token
 * 2.
 */
#include "webmap/map_pane_commands.h"

#include <cmath>

#include "base/int_reader.h"
#include "base/wide_string.h"
#include "store/values/coord_value.h"
#include "webmap/page_command_table.h"

namespace {

// What a command needs before a handler is offered it.
enum class Needs { kNothing, kProjectDB, kDocument };

// The token count includes "cmd" and the name, so 4 means two arguments.
struct CommandRow {
    const char16_t* name;
    // The exact token count; 0 for "at least kMinAddTokens".
    int tokenCount;
    Needs needs;
    bool (MapPaneCmdHandler_A::*handler)(const PageCommand&);
};

// "cmd", the name, latitude and longitude.
constexpr int kMinAddTokens = 4;

using H = MapPaneCmdHandler_A;
const CommandRow kCommands[] = {
    {u"mapMouseMove", 4, Needs::kNothing, &H::OnCmdMapMouseMove},
    {u"mapTypeChanged", 3, Needs::kNothing, &H::OnCmdMapTypeChanged},
    {u"onSelectPOI", 4, Needs::kProjectDB, &H::OnCmdOnSelectPOI},
    {u"wndZoomTo", 5, Needs::kDocument, &H::OnCmdWndZoomTo},
    {u"RefreshStatus", 8, Needs::kNothing, &H::OnCmdRefreshStatus},
    {u"ReloadGoogleMapPage", 2, Needs::kNothing, &H::OnCmdReloadGoogleMapPage},
    {u"POIProperyEdit", 3, Needs::kProjectDB, &H::OnCmdPOIPropertyEdit},
    {u"DestProperyEdit", 3, Needs::kProjectDB, &H::OnCmdDestPropertyEdit},
    {u"UserAddPOI", 0, Needs::kNothing, &H::OnCmdUserAddPOI},
    {u"UserAddDest", 0, Needs::kNothing, &H::OnCmdUserAddDest},
    {u"POISaveAsTarget", 3, Needs::kProjectDB, &H::OnCmdPOISaveAsTarget},
    {u"onInitLayout", 2, Needs::kNothing, &H::OnCmdOnInitLayout},
    {u"onInitGMap", 2, Needs::kNothing, &H::OnCmdOnInitGMap},
    {u"ScreenCapture", 2, Needs::kNothing, &H::OnCmdScreenCapture},
};

// Needs without a case of their own count as met, so a new one must be added here too.
bool NeedsMet(const MapPaneCmdHandler_A& handler, Needs needs) {
    switch (needs) {
        case Needs::kProjectDB:
            return handler.HasProjectDB();
        case Needs::kDocument:
            return handler.HasDocument();
        case Needs::kNothing:
            break;
    }
    return true;
}

// Tokens first to the last one, appended without a separator, tags stripped.
std::u16string TextFrom(const PageCommand& cmd, int first) {
    // Tags are stripped after joining, so one that was split between two tokens is still whole
    // when looked for.
    quvoWStr_C text;
    for (int i = first; i < cmd.GetCount(); ++i) text.Append(cmd.GetToken(i).c_str());
    if (text.GetLength() > 0) text.StripTags();
    return text.GetBuffer();
}

}  // namespace

void MapPane_AddCommands(PageCommandTable& table, MapPaneCmdHandler_A& handler) {
    for (const CommandRow& row : kCommands) {
        // The handler is held by reference and must outlive the table; the row is copied.
        table.Add(row.name, row.tokenCount, [&handler, row](const PageCommand& cmd) {
            if (row.tokenCount == 0 && cmd.GetCount() < kMinAddTokens) return false;
            // Tested when the command arrives, not when it is added, so a document opened later
            // counts. If the need is not met, the method is not called and the result is false.
            return NeedsMet(handler, row.needs) && (handler.*row.handler)(cmd);
        });
    }
}

// On false, degrees keeps its former value.
bool MapPane_ReadCoordinate(const std::u16string& token, int kind, double& degrees) {
    std::string text;
    bool digits = false;
    for (char16_t c : token) {
        // Refusing all above 0x7E lets the cast to char below lose nothing.
        if (c > 0x7E) return false;
        digits = digits || (c >= u'0' && c <= u'9');
        text.push_back(static_cast<char>(c));
    }
    if (!digits) return false;
    const CCoordValue value(text, kind);
    const double d = value.GetDegrees();
    const double limit = kind == CCoordValue::kLatitude ? 90.0 : 180.0;
    // Written as a negated <= so that NaN fails too; d > limit would let it through.
    if (value.IsInvalid() || !(std::fabs(d) <= limit)) return false;
    degrees = d;
    return true;
}

// The latitude may already be set when the longitude fails, so use both only on true.
bool MapPane_ReadPosition(const PageCommand& cmd, int first, double& latitude, double& longitude) {
    return MapPane_ReadCoordinate(cmd.GetToken(first), CCoordValue::kLatitude, latitude) &&
           MapPane_ReadCoordinate(cmd.GetToken(first + 1), CCoordValue::kLongitude, longitude);
}

int32_t MapPane_ReadNumber(const std::u16string& token) {
    return quvoReadInt(token, quvoIntOverflow::kZero);
}

bool MapPane_ReadUserAddPOI(const PageCommand& cmd, UserAddPOIArgs& args) {
    if (cmd.GetCount() < kMinAddTokens) return false;
    if (!MapPane_ReadPosition(cmd, 2, args.latitude, args.longitude)) return false;
    // With exactly four tokens the name, flag and description stay as the caller set them.
    if (cmd.GetCount() > kMinAddTokens) {
        args.name = cmd.GetToken(4);
        args.saveAsTarget = cmd.GetToken(5) == u"true";
        args.description = TextFrom(cmd, 6);
    }
    return true;
}

bool MapPane_ReadUserAddDest(const PageCommand& cmd, UserAddDestArgs& args) {
    if (cmd.GetCount() < kMinAddTokens) return false;
    if (!MapPane_ReadPosition(cmd, 2, args.latitude, args.longitude)) return false;
    // With four tokens there is nothing to join, and the text becomes empty.
    args.text = TextFrom(cmd, 4);
    return true;
}
