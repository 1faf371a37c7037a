// The tracker's user options in the settings store, under one options key and a few of its
// sub-keys. Every accessor opens the key, reads or writes and closes it again, so a value
// written by one accessor (or by the planner, which shares five of the values) is seen by the
// next getter at once. Getters give their default for a value that was never written, and never
// create the key; no accessor reports a failure. Values are written as text: integers and flags
// with "%d", real numbers with "%lf" unless noted.
//
// The accounts of the photo services and the JogNote account are in options_accounts.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/data_log_option.h"
#include "store/projects/project_manager.h"

class CRegEntry;

// The options key path: "Software\Vantoro-Ruve Applications\gpsSorvel\OptionsSetting".
std::u16string Opt_GetKeyPath();

// A value as an integer: text through its leading sign and decimal digits (no digits: 0),
// bytes taken as such text, a number as it is; any other type 0.
int32_t Opt_ReadInt(CRegEntry& entry);
// The integer reading, true when not zero; any other type false.
bool RegValueToBool(CRegEntry& entry);

// The application's copies of the two unit options; the setters update them after writing.
extern int g_DistanceUnit;
extern int g_LatLongUnit;

void Opt_SetWorkspaceLocation(const std::u16string& folder);

// 0 kilometres, 1 miles, 2 nautical miles.
int32_t Opt_GetDistanceUnit();
void Opt_SetDistanceUnit(int32_t unit);
// 0 degrees, minutes and seconds; 1 degrees.
int32_t Opt_GetLatLongUnit();
void Opt_SetLatLongUnit(int32_t unit);
int32_t Opt_GetDaylightSaving();
void Opt_SetDaylightSaving(int32_t on);
int32_t Opt_GetMaxDiffPhotoTime();  // minutes, 120
void Opt_SetMaxDiffPhotoTime(int32_t minutes);
int32_t Opt_GetGroupPhotoDistance();  // metres, 50
void Opt_SetGroupPhotoDistance(int32_t metres);
int32_t Opt_GetMaxKMZPhotoSize();  // pixels, 240
void Opt_SetMaxKMZPhotoSize(int32_t pixels);
int32_t Opt_GetMaxFBPhotoSize();  // 720
void Opt_SetMaxFBPhotoSize(int32_t size);
int32_t Opt_GetSeparateTrackMinute();  // 60
void Opt_SetSeparateTrackMinute(int32_t minutes);
int32_t Opt_GetGPSComPort();  // 2
void Opt_SetGPSComPort(int32_t port);
int32_t Opt_GetGPSLogMode();  // profile 0 to 3
void Opt_SetGPSLogMode(int32_t mode);
// 0 default, 1 China region, 2 Russia region; by default from the user's UI language.
int32_t Opt_GetMapServerId();
void Opt_SetMapServerId(int32_t server);
int32_t Opt_GetShowViewTab();
void Opt_SetShowViewTab(int32_t show);
void Opt_SetGPSBaudRate(int32_t baud);
void Opt_SetTrackAreaUnit(int32_t unit);
// The area unit of the route lists: 0 square metres, 1 square kilometres, 2 ares, 3 hectares.
int32_t Opt_GetRouteAreaUnit();
void Opt_SetRouteAreaUnit(int32_t unit);

bool Opt_GetGPSAutoScan();  // true
void Opt_SetGPSAutoScan(bool on);
// By default true for a user whose UI language is Chinese (Simplified).
bool Opt_GetUseChinaGoogleMap();
void Opt_SetUseChinaGoogleMap(bool on);
bool Opt_GetPhotoDaylightSaving();
void Opt_SetPhotoDaylightSaving(bool on);
bool Opt_GetPreloadDestFile();
bool Opt_GetJogNoteKeepAccount();
void Opt_SetJogNoteKeepAccount(bool on);

// A language id; 0: none chosen.
uint16_t Opt_GetDisplayLanguage();
void Opt_SetDisplayLanguage(uint16_t language);

// The address of the tiles under the web maps, with {z}, {x} and {y} (and optionally {s}) in
// it; by default the OpenStreetMap standard tiles. An empty text leaves the maps without tiles.
constexpr const char16_t kDefaultMapTileUrl[] = u"https://tile.openstreetmap.org/{z}/{x}/{y}.png";
std::u16string Opt_GetMapTileUrl();
void Opt_SetMapTileUrl(const std::u16string& url);
// The credit shown with those tiles; empty (the default): the credit their server asks for,
// where the program knows it.
std::u16string Opt_GetMapTileAttribution();
void Opt_SetMapTileAttribution(const std::u16string& credit);
// The room the cache of fetched tiles may take on disk, in megabytes (500); 0 keeps none.
constexpr int32_t kDefaultMapTileCacheSize = 500;
int32_t Opt_GetMapTileCacheSize();
void Opt_SetMapTileCacheSize(int32_t megabytes);
// The local tile sets the maps offer beside the online tiles: MBTiles files and folders of
// tiles by their paths, in the order they were added (values "Set0", "Set1", ... of the sub-key
// "MapTileSets").
std::vector<std::u16string> Opt_GetMapTileSets();
void Opt_SetMapTileSets(const std::vector<std::u16string>& paths);
// The layer each map shows, chosen on the map: a local set by its path, or empty for the
// online tiles. The planner's map keeps its choice here too.
enum class MapTileView { kWebMap, kSportMap, kPlanner };
std::u16string Opt_GetMapTileLayer(MapTileView map);
void Opt_SetMapTileLayer(MapTileView map, const std::u16string& path);
// The overlays each map shows over its tiles (relief, slope, heatmap) with their opacities and
// the trips the heatmap counts, as a text of the map's own (map_overlays.h); empty: none shown.
std::u16string Opt_GetMapOverlays(MapTileView map);
void Opt_SetMapOverlays(MapTileView map, const std::u16string& choice);
// The address the info browser's Home shows; empty (the default): no Home.
std::u16string Opt_GetInfoHomeUrl();
void Opt_SetInfoHomeUrl(const std::u16string& url);

// The web services' requests: a PEM file of certificate authorities trusted besides the
// system's (empty: none), and the seconds they wait for a connection (30) and for a transfer
// that has stopped moving (60). A stored time-out below 1 gives the default.
std::u16string Opt_GetHttpCaFile();
void Opt_SetHttpCaFile(const std::u16string& path);
int32_t Opt_GetHttpConnectTimeout();
void Opt_SetHttpConnectTimeout(int32_t seconds);
int32_t Opt_GetHttpStallTimeout();
void Opt_SetHttpStallTimeout(int32_t seconds);

// Time zones by their standard name (the zone id); missing or empty: the computer's zone.
std::u16string Opt_GetDispTimeZone();
void Opt_SetDispTimeZone(const std::u16string& zone);
std::u16string Opt_GetPhotoTimeZone();
void Opt_SetPhotoTimeZone(const std::u16string& zone);

// The four logging profiles (General, Car, Cycling, Hiking): the process's one array, refilled
// at every call from the defaults and the stored profiles.
DataLogOptionArray& Opt_GetGPSLogOptions();
// Writes profiles 0 to 3 from the first four elements.
void Opt_SetGPSLogOptions(const DataLogOptionArray& options);

// The five stored default categories, or the six built-in names: the process's one list,
// refilled at every call.
std::vector<std::u16string>& Opt_GetDefaultCategories();
// Stores the names as "DefaultCategory0", "DefaultCategory1", ... in their order.
void Opt_SetDefaultCategories(const std::vector<std::u16string>& names);

// The coordinate format ("OptionsFormat", 0 when unset; 13 the user-defined grid) and the name
// of the datum ("OptionsDatum") that reports show coordinates in besides WGS 84.
constexpr const char16_t kDefaultCoorDatum[] = u"WGS 1984";
void Opt_GetCoorFormat(int32_t& format, std::u16string& datum);
void Opt_SetCoorFormat(int32_t format, const std::u16string& datum);

void Opt_SetTrackListFormats(int32_t format1, int32_t datum1, int32_t format2, int32_t datum2);

// The user-defined grid; each value 0.0 when not stored.
void Opt_GetDefinedCoorFormat(double& centralMeridian, double& startLat, double& east,
                              double& north, double& scale);
// The scale is written with seven decimals.
void Opt_SetDefinedCoorFormat(double centralMeridian, double startLat, double east, double north,
                              double scale);

// The three user-defined datums, datums[0] to datums[2]. Reading leaves an entry whose key does
// not exist as it was. F is written with nine decimals.
void Opt_GetDefinedCoorDatum(CProjectMgr::CoorDatumData* datums);
void Opt_SetDefinedCoorDatum(const CProjectMgr::CoorDatumData* datums);
