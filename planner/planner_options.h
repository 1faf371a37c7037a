// The planner's options. It keeps one of its own, the workspace folder, under its own options
// key, and shares five with the tracker by reading and writing the very values the tracker keeps
// under its options key (app/options_store.h): the two units, the display language and the
// logger's port scan and port. Nothing is cached: every call opens the key afresh, so a value the
// tracker wrote is seen at the next read, and the last writer wins. Reads never create a key,
// writes do; failures are not reported (a failed read gives the default, a failed write is lost).
// Numbers are read from text or bytes by their leading decimal digits (0 when none), taken as
// they are from a 32-bit number, and always written as text with "%d".
#pragma once

#include <cstdint>
#include <string>

// The planner's own options key: "Software\Vantoro-Ruve Applications\Kalvermont\OptionsSetting".
std::u16string PlannerOpt_GetKeyPath();

// "Workspace_Location_Planner": the workspace folder; empty when not stored.
std::u16string PlannerOpt_GetWorkspaceLocation();
void PlannerOpt_SetWorkspaceLocation(const std::u16string& folder);

// The routing along roads, under the planner's own key: "RoutingOptions_DataFolder" (the folder
// of the routing data; empty when none is named), "RoutingOptions_Profile" (one of
// kRoutingProfiles, "foot" when absent or unknown) and "RoutingOptions_Quickest" (0 shortest,
// also when absent; 1 quickest).
std::u16string PlannerOpt_GetRoutingDataFolder();
void PlannerOpt_SetRoutingDataFolder(const std::u16string& folder);
std::string PlannerOpt_GetRoutingProfile();
void PlannerOpt_SetRoutingProfile(const std::string& profile);
bool PlannerOpt_GetRoutingQuickest();
void PlannerOpt_SetRoutingQuickest(bool quickest);

// "DistanceUnit": 0 km (also when absent), 1 miles, 2 nautical miles.
int32_t PlannerOpt_GetDistanceUnit();
void PlannerOpt_SetDistanceUnit(int32_t unit);
// "LatLongUnit": 0 degrees, minutes and seconds (also when absent), 1 degrees; other values are
// the tracker's formats.
int32_t PlannerOpt_GetLatLongUnit();
void PlannerOpt_SetLatLongUnit(int32_t unit);
// "DisplayLanguage": a language id; 0 when none is chosen.
uint16_t PlannerOpt_GetDisplayLanguage();
void PlannerOpt_SetDisplayLanguage(uint16_t language);
// "GPSAutoScan" (true when absent) and "GPSComPort" (2 when absent), which only the tracker
// writes.
bool PlannerOpt_GetGPSAutoScan();
int32_t PlannerOpt_GetGPSComPort();
