#include "planner/planner_options.h"

#include "app/option_key.h"
#include "app/options_store.h"

namespace {

constexpr const char16_t* kWorkspaceLocation = u"Workspace_Location_Planner";

}  // namespace

std::u16string PlannerOpt_GetKeyPath() {
    return u"Software\\Vantoro-Ruve Applications\\Kalvermont\\OptionsSetting";
}

std::u16string PlannerOpt_GetWorkspaceLocation() {
    return OptionKey(OptionKey::kRead, OptionKey::WholePath{PlannerOpt_GetKeyPath()})
        .ReadText(kWorkspaceLocation, u"");
}

void PlannerOpt_SetWorkspaceLocation(const std::u16string& folder) {
    OptionKey(OptionKey::kWrite, OptionKey::WholePath{PlannerOpt_GetKeyPath()})
        .WriteText(kWorkspaceLocation, folder);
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
