// The planner's options: its own workspace folder, and the values it shares with the tracker,
// read and written in the tracker's options key (app/options_store.h) so that each program sees
// the other's change the next time it reads. Every accessor opens the key afresh; reads never
// create it.
#pragma once

#include <cstdint>
#include <string>

// "Software\Vantoro-Ruve Applications\Kalvermont\OptionsSetting"
extern const char16_t* const kPlannerOptionsKey;

// "Workspace_Location_Planner"; empty when it was never stored.
std::u16string PlannerOpt_GetWorkspaceLocation();
void PlannerOpt_SetWorkspaceLocation(const std::u16string& folder);

// The tracker's values: 0 km, 1 miles, 2 nautical miles.
int PlannerOpt_GetDistanceUnit();
// 0: no language chosen yet.
uint16_t PlannerOpt_GetDisplayLanguage();
void PlannerOpt_SetDisplayLanguage(uint16_t language);
// True and 2 when the tracker never stored them.
bool PlannerOpt_GetGPSAutoScan();
int PlannerOpt_GetGPSComPort();
