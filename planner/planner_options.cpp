/*
 * Looks settings up by name, building a short-lived key object for each read or write of the
 * planner's own values. ReadKey and WriteKey take their path from the same function, so what a
 * setter stores is what its getter finds. The units, the language and the logger settings pass
 * straight through to the Opt_ functions and never touch that key.
 */
#include "planner/planner_options.h"

#include "app/option_key.h"
#include "app/options_store.h"
#include "planner/routing/route_leg.h"
#include "platform/utf16.h"

namespace {

// These names are the stored format: after renaming one, a setting saved under the old name reads
// as absent.
constexpr const char16_t* kWorkspaceLocation = u"Workspace_Location_Planner";
constexpr const char16_t* kRoutingDataFolder = u"RoutingOptions_DataFolder";
constexpr const char16_t* kRoutingProfile = u"RoutingOptions_Profile";
constexpr const char16_t* kRoutingQuickest = u"RoutingOptions_Quickest";

OptionKey ReadKey() {
    return OptionKey(OptionKey::kRead, OptionKey::WholePath{PlannerOpt_GetKeyPath()});
}

OptionKey WriteKey() {
    return OptionKey(OptionKey::kWrite, OptionKey::WholePath{PlannerOpt_GetKeyPath()});
}

}  // namespace

std::u16string PlannerOpt_GetKeyPath() {
    return u"Software\\Vantoro-Ruve Applications\\Kalvermont\\OptionsSetting";
}

std::u16string PlannerOpt_GetWorkspaceLocation() {
    return ReadKey().ReadText(kWorkspaceLocation, u"");
}

void PlannerOpt_SetWorkspaceLocation(const std::u16string& folder) {
    WriteKey().WriteText(kWorkspaceLocation, folder);
}

std::u16string PlannerOpt_GetRoutingDataFolder() {
    return ReadKey().ReadText(kRoutingDataFolder, u"");
}

void PlannerOpt_SetRoutingDataFolder(const std::u16string& folder) {
    WriteKey().WriteText(kRoutingDataFolder, folder);
}

std::string PlannerOpt_GetRoutingProfile() {
    // The check sits on the reading side, since the setter writes whatever it is given: "car"
    // would be stored, yet read back as "foot", the first entry of kRoutingProfiles.
    const std::string profile = platform::ToUtf8(ReadKey().ReadText(kRoutingProfile, u""));
    return IsRoutingProfile(profile) ? profile : kRoutingProfiles[0];
}

void PlannerOpt_SetRoutingProfile(const std::string& profile) {
    WriteKey().WriteText(kRoutingProfile, platform::FromUtf8(profile));
}

bool PlannerOpt_GetRoutingQuickest() {
    // Any number but 0 counts as quickest, although the setter writes only 1 or 0.
    return ReadKey().ReadInt(kRoutingQuickest, 0) != 0;
}

void PlannerOpt_SetRoutingQuickest(bool quickest) {
    WriteKey().WriteInt(kRoutingQuickest, quickest ? 1 : 0);
}

// The shared values are the tracker's own accessors: one reading rule and one format for both
// programs.
int32_t PlannerOpt_GetDistanceUnit() {
    return Opt_GetDistanceUnit();
}

void PlannerOpt_SetDistanceUnit(int32_t unit) {
    Opt_SetDistanceUnit(unit);
}

int32_t PlannerOpt_GetLatLongUnit() {
    return Opt_GetLatLongUnit();
}

void PlannerOpt_SetLatLongUnit(int32_t unit) {
    Opt_SetLatLongUnit(unit);
}

uint16_t PlannerOpt_GetDisplayLanguage() {
    return Opt_GetDisplayLanguage();
}

void PlannerOpt_SetDisplayLanguage(uint16_t language) {
    Opt_SetDisplayLanguage(language);
}

bool PlannerOpt_GetGPSAutoScan() {
    return Opt_GetGPSAutoScan();
}

int32_t PlannerOpt_GetGPSComPort() {
    return Opt_GetGPSComPort();
}
