#include "planner/planner_options.h"

#include "app/options_store.h"
#include "base/registry.h"

const char16_t* const kPlannerOptionsKey =
    u"Software\\Vantoro-Ruve Applications\\Kalvermont\\OptionsSetting";

namespace {
constexpr const char16_t* kWorkspaceValue = u"Workspace_Location_Planner";
}  // namespace

std::u16string PlannerOpt_GetWorkspaceLocation() {
    CRegistry key;
    if (!key.Open(kPlannerOptionsKey, HKEY_CURRENT_USER, KEY_QUERY_VALUE)) return {};
    CRegEntry& entry = key[kWorkspaceValue];
    return entry.Exists() ? std::u16string(entry.GetString()) : std::u16string();
}

void PlannerOpt_SetWorkspaceLocation(const std::u16string& folder) {
    CRegistry key(CRegistry::kCreate);
    if (key.Open(kPlannerOptionsKey, HKEY_CURRENT_USER, KEY_QUERY_VALUE | KEY_SET_VALUE))
        key[kWorkspaceValue].SetString(folder.c_str());
}

int PlannerOpt_GetDistanceUnit() {
    return Opt_GetDistanceUnit();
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

int PlannerOpt_GetGPSComPort() {
    return Opt_GetGPSComPort();
}
