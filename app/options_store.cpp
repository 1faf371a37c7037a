/*
 * Reads and writes the program's options, opening the options key anew for each access so that no
 * value is cached between calls. Options of one value are rows of a compile-time table, and small
 * templates indexed by option id pick the name, type and default from it; the public accessors are
 * mostly thin calls of these. Lists, logging profiles and user-defined coordinate data have their
 * own code, with numbered value names or sub-keys. A static initializer also hooks the HTTP
 * options up to the downloader, which asks for them through a callback.
 */
#include "app/options_store.h"

#include <iterator>

#include "app/option_key.h"
#include "base/int_reader.h"
#include "base/registry.h"
#include "platform/http_fetch.h"
#include "platform/time_zones.h"
#include "platform/ui_language.h"
#include "platform/utf16.h"

// Copies of two stored units. In this code only WriteNumber assigns them, after a setter call;
// reading an option does not refresh them, so they stay 0 until something sets them.
int g_DistanceUnit = 0;
int g_LatLongUnit = 0;

namespace {

constexpr int kProfileCount = 4;
constexpr int kDatumCount = 3;

// The map defaults follow the user's UI language: low 10 bits the primary language, the bits
// above the sub-language.
bool IsChineseSimplifiedUser() {
    // The id 0x0804 has primary language 4 and sub-language 2, so it matches; 0x0404 has
    // sub-language 1 and does not.
    const uint16_t language = platform::UserDefaultUILanguage();
    return (language & 0x3FF) == 4 && (language >> 10) == 2;
}

// Any sub-language counts here: 0x0419 gives 0x19, which is 25.
bool IsRussianUser() {
    return (platform::UserDefaultUILanguage() & 0x3FF) == 25;
}

// One character only, so i must be from 0 to 9; Decimal takes longer numbers.
std::u16string Number(int i) {
    return std::u16string(1, static_cast<char16_t>(u'0' + i));
}

// The sub-key that lists the local tile sets.
constexpr char16_t kMapTileSetsKey[] = u"MapTileSets";

// Puts the digits in front one by one, from the last to the first: 12 gives "2", then "12". The
// loop tests at its end so that 0 still yields "0". The number must not be negative.
std::u16string Decimal(int i) {
    std::u16string text;
    do {
        text.insert(text.begin(), static_cast<char16_t>(u'0' + i % 10));
        i /= 10;
    } while (i > 0);
    return text;
}

// The sub-key of a logging profile, which also holds a user-defined datum for 0 to 2.
std::u16string ProfileKey(int index) {
    return u"GPSLogOptions\\" + Number(index);
}

// The three switches come first, then their three values in the same order: period, distance,
// speed.
DataLogOption_S Profile(bool period, bool distance, bool speed, int32_t periodValue,
                        int32_t distanceValue, int32_t speedValue) {
    DataLogOption_S p;
    p.periodChecked = period;
    p.distanceChecked = distance;
    p.speedChecked = speed;
    p.period = periodValue;
    p.distance = distanceValue;
    p.speed = speedValue;
    return p;
}

// --- The options of one value each, one descriptor a value ----------------------------------

enum OptionId : uint8_t {
    // The ids are indexes into kOptions and are not stored themselves, so they may be renumbered
    // as long as the table follows. A new one goes before kOptionCount, with its row at the same
    // place.
    kWorkspaceLocation,
    kDistanceUnit,
    kLatLongUnit,
    kDaylightSaving,
    kMaxDiffPhotoTime,
    kGroupPhotoDistance,
    kMaxKMZPhotoSize,
    kMaxFBPhotoSize,
    kSeparateTrackMinute,
    kGPSComPort,
    kGPSLogMode,
    kMapServerId,
    kShowViewTab,
    kGPSBaudRate,
    kTrackAreaUnit,
    kGPSAutoScan,
    kUseChinaGoogleMap,
    kPhotoDaylightSaving,
    kPreloadDestFile,
    kJogNoteKeepAccount,
    kDisplayLanguage,
    kMapTileUrl,
    kInfoHomeUrl,
    kDispTimeZone,
    kPhotoTimeZone,
    kRouteAreaUnit,
    kCoorFormat,
    kOptionsDatum,
    kHttpCaFile,
    kHttpConnectTimeout,
    kHttpStallTimeout,
    kMapTileAttribution,
    kMapTileCacheSize,
    kMapTileLayerWebMap,
    kMapTileLayerSportMap,
    kMapTileLayerPlanner,
    kMapOverlaysWebMap,
    kMapOverlaysSportMap,
    kMapOverlaysPlanner,
    kOptionCount
};

enum class OptionType : uint8_t {
    kInt,       // a number, by Opt_ReadInt; written with "%d"
    kFlag,      // a number read as true when not 0; written as 0 or 1
    kText,      // as stored, also when empty
    kTimeZone,  // a zone id; missing or empty, the computer's own zone
};

// One row of the table. Rows leave out trailing members, which then keep the defaults given here;
// to set a later member, the ones before it must be spelled out.
struct OptionDescriptor {
    OptionId id;  // its place in the table
    const char16_t* name;
    OptionType type;
    int32_t byDefault = 0;              // numbers and flags
    // When set, it wins over byDefault and is called at each read, so the default is never written
    // to the store.
    int32_t (*byLanguage)() = nullptr;  // a default that follows the user's language instead
    const char16_t* textDefault = u"";  // texts
    int* copy = nullptr;                // the application's copy that the setter keeps
};

// Used only while no server is stored: 1 for simplified Chinese, 2 for Russian, 0 for other
// languages.
int32_t MapServerByLanguage() {
    return IsChineseSimplifiedUser() ? 1 : IsRussianUser() ? 2 : 0;
}

int32_t ChinaMapByLanguage() {
    return IsChineseSimplifiedUser() ? 1 : 0;
}

using T = OptionType;
// The names are the keys of values already saved, so changing one loses the user's setting even if
// the option's id was renamed. Being constexpr, the table can be checked by the static_asserts
// below and is ready before any static initializer runs.
constexpr OptionDescriptor kOptions[] = {
    {kWorkspaceLocation, u"Workspace_Daze_Location", T::kText},
    {kDistanceUnit, u"DistanceUnit", T::kInt, 0, nullptr, u"", &g_DistanceUnit},
    {kLatLongUnit, u"LatLongUnit", T::kInt, 0, nullptr, u"", &g_LatLongUnit},
    {kDaylightSaving, u"DaylightSaving", T::kInt},
    {kMaxDiffPhotoTime, u"MaxDiffPhotoTime", T::kInt, 120},
    {kGroupPhotoDistance, u"GroupPhotoDistance", T::kInt, 50},
    {kMaxKMZPhotoSize, u"MaxKMZPhotoSize", T::kInt, 240},
    {kMaxFBPhotoSize, u"MaxFBPhotoSize", T::kInt, 720},
    {kSeparateTrackMinute, u"SeparateTrackMinute", T::kInt, 60},
    {kGPSComPort, u"GPSComPort", T::kInt, 2},
    {kGPSLogMode, u"GPSLogMode", T::kInt},
    {kMapServerId, u"GoogleMapServerID", T::kInt, 0, MapServerByLanguage},
    {kShowViewTab, u"ShowViewTab", T::kInt},
    {kGPSBaudRate, u"GPSBaudRate", T::kInt},
    {kTrackAreaUnit, u"TrackAreaUnit", T::kInt},
    {kGPSAutoScan, u"GPSAutoScan", T::kFlag, 1},
    {kUseChinaGoogleMap, u"UseChinaGoogleMap", T::kFlag, 0, ChinaMapByLanguage},
    {kPhotoDaylightSaving, u"PhotoDaylightSaving", T::kFlag},
    {kPreloadDestFile, u"PreloadDestFile", T::kFlag},
    {kJogNoteKeepAccount, u"JogNoteIsKeepAccount", T::kFlag},
    {kDisplayLanguage, u"DisplayLanguage", T::kInt},
    {kMapTileUrl, u"MapTileUrl", T::kText, 0, nullptr, kDefaultMapTileUrl},
    {kInfoHomeUrl, u"InfoHomeUrl", T::kText},
    {kDispTimeZone, u"PresetDispTimeZone", T::kTimeZone},
    {kPhotoTimeZone, u"PresetPhotoTimeZone", T::kTimeZone},
    {kRouteAreaUnit, u"RouteAreaUnit", T::kInt},
    {kCoorFormat, u"OptionsFormat", T::kInt},
    {kOptionsDatum, u"OptionsDatum", T::kText, 0, nullptr, kDefaultCoorDatum},
    {kHttpCaFile, u"HttpCaFile", T::kText},
    {kHttpConnectTimeout, u"HttpConnectTimeout", T::kInt, 30},
    {kHttpStallTimeout, u"HttpStallTimeout", T::kInt, 60},
    {kMapTileAttribution, u"MapTileAttribution", T::kText},
    {kMapTileCacheSize, u"MapTileCacheSize", T::kInt, kDefaultMapTileCacheSize},
    {kMapTileLayerWebMap, u"MapTileLayerWebMap", T::kText},
    {kMapTileLayerSportMap, u"MapTileLayerSportMap", T::kText},
    {kMapTileLayerPlanner, u"MapTileLayerPlanner", T::kText},
    {kMapOverlaysWebMap, u"MapOverlaysWebMap", T::kText},
    {kMapOverlaysSportMap, u"MapOverlaysSportMap", T::kText},
    {kMapOverlaysPlanner, u"MapOverlaysPlanner", T::kText},
};

// Compares each row's id with its index, which catches swapped and repeated rows.
constexpr bool InIdOrder() {
    for (int i = 0; i < kOptionCount; ++i) {
        if (kOptions[i].id != i) return false;
    }
    return true;
}
// The size is compared first, so InIdOrder does not index past the end of a table that is too
// short.
static_assert(std::size(kOptions) == kOptionCount && InIdOrder(),
              "one descriptor an option, in the order of the ids");

// Flags use it as well; GetFlag turns the number into a bool.
int32_t NumberDefault(const OptionDescriptor& o) {
    return o.byLanguage ? o.byLanguage() : o.byDefault;
}

// The temporary key is gone at the end of its statement, so the value is stored and the key closed
// before the application's copy changes.
void WriteNumber(const OptionDescriptor& o, int32_t value) {
    OptionKey(OptionKey::kWrite).WriteInt(o.name, value);
    if (o.copy) *o.copy = value;
}

std::u16string ReadText(const OptionDescriptor& o) {
    std::u16string text = OptionKey(OptionKey::kRead).ReadText(o.name, o.textDefault);
    // Only time zones treat an empty text like a missing one. For other texts an empty value is an
    // answer of its own and goes back as it is.
    if (o.type != OptionType::kTimeZone || !text.empty()) return text;
    platform::TimeZoneSource* source = platform::GetTimeZoneSource();
    // UTC is the last resort, when the platform offers no time zone source.
    return source ? source->SystemZoneId() : u"UTC";
}

// The accessors of the table check the type of their option when they are compiled.
template <OptionId id>
constexpr bool IsNumber() {
    return kOptions[id].type == OptionType::kInt || kOptions[id].type == OptionType::kFlag;
}

// The id is a template argument, so reading a flag or a text through this function fails to
// compile instead of misreading the value at run time.
template <OptionId id>
int32_t GetInt() {
    static_assert(kOptions[id].type == OptionType::kInt);
    return OptionKey(OptionKey::kRead).ReadInt(kOptions[id].name, NumberDefault(kOptions[id]));
}

template <OptionId id>
bool GetFlag() {
    static_assert(kOptions[id].type == OptionType::kFlag);
    return OptionKey(OptionKey::kRead)
        .ReadFlag(kOptions[id].name, NumberDefault(kOptions[id]) != 0);
}

// Takes numbers and flags alike: a bool converts to 0 or 1 on the way in. No range is checked
// here, so the getters that need a limit apply it themselves.
template <OptionId id>
void SetNumber(int32_t value) {
    static_assert(IsNumber<id>());
    WriteNumber(kOptions[id], value);
}

template <OptionId id>
std::u16string GetText() {
    static_assert(!IsNumber<id>());
    return ReadText(kOptions[id]);
}

// An empty text is stored as such, not deleted. After setting an empty tile address, for example,
// the getter returns the empty text and not the default address.
template <OptionId id>
void SetText(const std::u16string& text) {
    static_assert(!IsNumber<id>());
    OptionKey(OptionKey::kWrite).WriteText(kOptions[id].name, text);
}

}  // namespace

std::u16string Opt_GetKeyPath() {
    return u"Software\\Vantoro-Ruve Applications\\gpsSorvel\\OptionsSetting";
}

// Takes a number out of an entry of whatever type. Text such as " -7 m" reads as -7, "99999999999"
// as 2147483647, and types not handled here read as 0.
int32_t Opt_ReadInt(CRegEntry& entry) {
    switch (entry.GetType()) {
        case REG_SZ:
        case REG_BINARY:
            // As the C library's wtoi reads: blanks, a sign, decimal digits; beyond the range of
            // an int the nearest end of the range.
            return quvoReadInt(entry.GetString(), quvoIntOverflow::kClamp, quvoIntBlanks::kSkip);
        case REG_DWORD:
            // The 32 bits are taken as signed, so 0xFFFFFFFF reads as -1.
            return static_cast<int32_t>(entry.GetDword());
        default:
            return 0;
    }
}

// Follows the number, not the word: "2" is true, while "true" holds no digits, reads as 0 and is
// false.
bool RegValueToBool(CRegEntry& entry) {
    return Opt_ReadInt(entry) != 0;
}

void Opt_SetWorkspaceLocation(const std::u16string& folder) {
    SetText<kWorkspaceLocation>(folder);
}

int32_t Opt_GetDistanceUnit() {
    return GetInt<kDistanceUnit>();
}

// Also updates g_DistanceUnit, through the copy pointer of the option's row.
void Opt_SetDistanceUnit(int32_t unit) {
    SetNumber<kDistanceUnit>(unit);
}

int32_t Opt_GetLatLongUnit() {
    return GetInt<kLatLongUnit>();
}

// Also updates g_LatLongUnit in the same way.
void Opt_SetLatLongUnit(int32_t unit) {
    SetNumber<kLatLongUnit>(unit);
}

// A number and not a flag, unlike the photo setting of similar name: a stored 2 comes back as 2.
int32_t Opt_GetDaylightSaving() {
    return GetInt<kDaylightSaving>();
}

void Opt_SetDaylightSaving(int32_t on) {
    SetNumber<kDaylightSaving>(on);
}

// 120 when nothing is stored. A stored 0 or negative number is returned unchanged.
int32_t Opt_GetMaxDiffPhotoTime() {
    return GetInt<kMaxDiffPhotoTime>();
}

void Opt_SetMaxDiffPhotoTime(int32_t minutes) {
    SetNumber<kMaxDiffPhotoTime>(minutes);
}

int32_t Opt_GetGroupPhotoDistance() {
    return GetInt<kGroupPhotoDistance>();
}

void Opt_SetGroupPhotoDistance(int32_t metres) {
    SetNumber<kGroupPhotoDistance>(metres);
}

int32_t Opt_GetMaxKMZPhotoSize() {
    return GetInt<kMaxKMZPhotoSize>();
}

void Opt_SetMaxKMZPhotoSize(int32_t pixels) {
    SetNumber<kMaxKMZPhotoSize>(pixels);
}

int32_t Opt_GetMaxFBPhotoSize() {
    return GetInt<kMaxFBPhotoSize>();
}

void Opt_SetMaxFBPhotoSize(int32_t size) {
    SetNumber<kMaxFBPhotoSize>(size);
}

int32_t Opt_GetSeparateTrackMinute() {
    return GetInt<kSeparateTrackMinute>();
}

void Opt_SetSeparateTrackMinute(int32_t minutes) {
    SetNumber<kSeparateTrackMinute>(minutes);
}

int32_t Opt_GetGPSComPort() {
    return GetInt<kGPSComPort>();
}

void Opt_SetGPSComPort(int32_t port) {
    SetNumber<kGPSComPort>(port);
}

int32_t Opt_GetGPSLogMode() {
    return GetInt<kGPSLogMode>();
}

void Opt_SetGPSLogMode(int32_t mode) {
    SetNumber<kGPSLogMode>(mode);
}

// With nothing stored the answer follows the user's language at the time of the call; once a
// server is set, the language no longer matters.
int32_t Opt_GetMapServerId() {
    return GetInt<kMapServerId>();
}

void Opt_SetMapServerId(int32_t server) {
    SetNumber<kMapServerId>(server);
}

int32_t Opt_GetShowViewTab() {
    return GetInt<kShowViewTab>();
}

void Opt_SetShowViewTab(int32_t show) {
    SetNumber<kShowViewTab>(show);
}

void Opt_SetGPSBaudRate(int32_t baud) {
    SetNumber<kGPSBaudRate>(baud);
}

void Opt_SetTrackAreaUnit(int32_t unit) {
    SetNumber<kTrackAreaUnit>(unit);
}

int32_t Opt_GetRouteAreaUnit() {
    return GetInt<kRouteAreaUnit>();
}

void Opt_SetRouteAreaUnit(int32_t unit) {
    SetNumber<kRouteAreaUnit>(unit);
}

void Opt_GetCoorFormat(int32_t& format, std::u16string& datum) {
    format = GetInt<kCoorFormat>();
    datum = GetText<kOptionsDatum>();
    // The table's default covers only a missing datum; this covers one stored as empty.
    if (datum.empty()) datum = kDefaultCoorDatum;
}

// Two separate writes, each with its own key.
void Opt_SetCoorFormat(int32_t format, const std::u16string& datum) {
    SetNumber<kCoorFormat>(format);
    SetText<kOptionsDatum>(datum);
}

bool Opt_GetGPSAutoScan() {
    return GetFlag<kGPSAutoScan>();
}

void Opt_SetGPSAutoScan(bool on) {
    SetNumber<kGPSAutoScan>(on);
}

// Like the map server, on by default only for a simplified Chinese user.
bool Opt_GetUseChinaGoogleMap() {
    return GetFlag<kUseChinaGoogleMap>();
}

void Opt_SetUseChinaGoogleMap(bool on) {
    SetNumber<kUseChinaGoogleMap>(on);
}

bool Opt_GetPhotoDaylightSaving() {
    return GetFlag<kPhotoDaylightSaving>();
}

void Opt_SetPhotoDaylightSaving(bool on) {
    SetNumber<kPhotoDaylightSaving>(on);
}

bool Opt_GetPreloadDestFile() {
    return GetFlag<kPreloadDestFile>();
}

bool Opt_GetJogNoteKeepAccount() {
    return GetFlag<kJogNoteKeepAccount>();
}

void Opt_SetJogNoteKeepAccount(bool on) {
    SetNumber<kJogNoteKeepAccount>(on);
}

uint16_t Opt_GetDisplayLanguage() {
    // Keeps the low 16 bits, so a stored 66569 (65536 + 1033) comes back as 1033, and -1 as 65535.
    return static_cast<uint16_t>(GetInt<kDisplayLanguage>() & 0xFFFF);
}

void Opt_SetDisplayLanguage(uint16_t language) {
    SetNumber<kDisplayLanguage>(language);
}

std::u16string Opt_GetMapTileUrl() {
    return GetText<kMapTileUrl>();
}

void Opt_SetMapTileUrl(const std::u16string& url) {
    SetText<kMapTileUrl>(url);
}

std::u16string Opt_GetMapTileAttribution() {
    return GetText<kMapTileAttribution>();
}

void Opt_SetMapTileAttribution(const std::u16string& credit) {
    SetText<kMapTileAttribution>(credit);
}

int32_t Opt_GetMapTileCacheSize() {
    const int32_t megabytes = GetInt<kMapTileCacheSize>();
    // 0 is a valid size and is kept; only a negative number falls back to the default.
    return megabytes >= 0 ? megabytes : kDefaultMapTileCacheSize;
}

void Opt_SetMapTileCacheSize(int32_t megabytes) {
    SetNumber<kMapTileCacheSize>(megabytes);
}

// Reads Set0, Set1 and so on up to the first missing number, so a gap ends the list and later
// entries are not seen. When the sub-key does not exist, Stored gives null at once and the list is
// empty.
std::vector<std::u16string> Opt_GetMapTileSets() {
    std::vector<std::u16string> paths;
    OptionKey key(OptionKey::kRead, kMapTileSetsKey);
    for (int i = 0;; ++i) {
        const std::u16string name = u"Set" + Decimal(i);
        CRegEntry* entry = key.Stored(name.c_str());
        if (!entry) break;
        paths.emplace_back(entry->GetString());
    }
    return paths;
}

void Opt_SetMapTileSets(const std::vector<std::u16string>& paths) {
    // The old list has to go first. Writing one path over a list of three would otherwise leave
    // Set1 and Set2 in place, and the reader would return them.
    OptionKey(OptionKey::kWrite).DeleteSubKey(kMapTileSetsKey);
    // Leaves before the writing key is opened, since opening it would create the sub-key again.
    if (paths.empty()) return;
    OptionKey key(OptionKey::kWrite, kMapTileSetsKey);
    for (size_t i = 0; i < paths.size(); ++i) {
        key.WriteText((u"Set" + Decimal(static_cast<int>(i))).c_str(), paths[i]);
    }
}

// The planner leaves the switch and is served by the last line, which also gives a value outside
// the enumeration an answer. Without a default label, compilers can warn when a new map is not
// handled.
std::u16string Opt_GetMapTileLayer(MapTileView map) {
    switch (map) {
        case MapTileView::kWebMap:
            return GetText<kMapTileLayerWebMap>();
        case MapTileView::kSportMap:
            return GetText<kMapTileLayerSportMap>();
        case MapTileView::kPlanner:
            break;
    }
    return GetText<kMapTileLayerPlanner>();
}

// Must pair each map with the same option as the getter above, or a layer chosen for one map would
// show up on another.
void Opt_SetMapTileLayer(MapTileView map, const std::u16string& path) {
    switch (map) {
        case MapTileView::kWebMap:
            return SetText<kMapTileLayerWebMap>(path);
        case MapTileView::kSportMap:
            return SetText<kMapTileLayerSportMap>(path);
        case MapTileView::kPlanner:
            break;
    }
    SetText<kMapTileLayerPlanner>(path);
}

std::u16string Opt_GetMapOverlays(MapTileView map) {
    switch (map) {
        case MapTileView::kWebMap:
            return GetText<kMapOverlaysWebMap>();
        case MapTileView::kSportMap:
            return GetText<kMapOverlaysSportMap>();
        case MapTileView::kPlanner:
            break;
    }
    return GetText<kMapOverlaysPlanner>();
}

// The choice is stored as the text it comes in; nothing here splits or checks it.
void Opt_SetMapOverlays(MapTileView map, const std::u16string& choice) {
    switch (map) {
        case MapTileView::kWebMap:
            return SetText<kMapOverlaysWebMap>(choice);
        case MapTileView::kSportMap:
            return SetText<kMapOverlaysSportMap>(choice);
        case MapTileView::kPlanner:
            break;
    }
    SetText<kMapOverlaysPlanner>(choice);
}

std::u16string Opt_GetHttpCaFile() {
    return GetText<kHttpCaFile>();
}

void Opt_SetHttpCaFile(const std::u16string& path) {
    SetText<kHttpCaFile>(path);
}

int32_t Opt_GetHttpConnectTimeout() {
    const int32_t seconds = GetInt<kHttpConnectTimeout>();
    // 0 and negative numbers take the table's 30 seconds. Reading byDefault directly is right only
    // because this option has no default by language.
    return seconds >= 1 ? seconds : kOptions[kHttpConnectTimeout].byDefault;
}

void Opt_SetHttpConnectTimeout(int32_t seconds) {
    SetNumber<kHttpConnectTimeout>(seconds);
}

int32_t Opt_GetHttpStallTimeout() {
    const int32_t seconds = GetInt<kHttpStallTimeout>();
    // The same rule as for connecting, with 60 seconds.
    return seconds >= 1 ? seconds : kOptions[kHttpStallTimeout].byDefault;
}

void Opt_SetHttpStallTimeout(int32_t seconds) {
    SetNumber<kHttpStallTimeout>(seconds);
}

namespace {

// Every download of the programs (web services, map tiles, elevation tiles) takes the Http
// options from here, read at each request.
const bool g_webOptionsRead = [] {
    platform::SetWebOptionsSource([] {
        platform::WebOptions options;
        options.caFile = platform::ToUtf8(Opt_GetHttpCaFile());
        // The option is in seconds and this field in milliseconds: 30 becomes 30000. The stall
        // time below stays in seconds.
        options.connectTimeoutMs = static_cast<long>(Opt_GetHttpConnectTimeout()) * 1000;
        options.stallSeconds = Opt_GetHttpStallTimeout();
        return options;
    });
    return true;
}();

}  // namespace

std::u16string Opt_GetInfoHomeUrl() {
    return GetText<kInfoHomeUrl>();
}

void Opt_SetInfoHomeUrl(const std::u16string& url) {
    SetText<kInfoHomeUrl>(url);
}

std::u16string Opt_GetDispTimeZone() {
    return GetText<kDispTimeZone>();
}

// An empty zone is the way back to the computer's own zone, which the getter then looks up at each
// call.
void Opt_SetDispTimeZone(const std::u16string& zone) {
    SetText<kDispTimeZone>(zone);
}

std::u16string Opt_GetPhotoTimeZone() {
    return GetText<kPhotoTimeZone>();
}

void Opt_SetPhotoTimeZone(const std::u16string& zone) {
    SetText<kPhotoTimeZone>(zone);
}

// Returns one shared array that the next call overwrites, so a caller that keeps the values must
// copy them.
DataLogOptionArray& Opt_GetGPSLogOptions() {
    static DataLogOptionArray profiles;
    // The defaults are laid down anew at each call, so neither an earlier read nor a caller's
    // change to the array shows through. The second profile, for example, has all three switches
    // on, with period 3, distance 10 and speed 5.
    profiles = {Profile(true, false, false, 5, 0, 0), Profile(true, true, true, 3, 10, 5),
                Profile(true, true, false, 5, 5, 0), Profile(true, true, false, 10, 1, 0)};
    for (int i = 0; i < kProfileCount; ++i) {
        OptionKey key(OptionKey::kRead, ProfileKey(i));
        // A profile that was never saved keeps its default from above.
        if (!key.IsOpen()) continue;
        // An existing profile is read whole: what it lacks reads as off or 0.
        DataLogOption_S& p = profiles[i];
        p.periodChecked = key.ReadFlag(u"GPSLogPeriodChecked", false);
        p.distanceChecked = key.ReadFlag(u"GPSLogDistanceChecked", false);
        p.speedChecked = key.ReadFlag(u"GPSLogSpeedChecked", false);
        p.period = key.ReadInt(u"GPSLogPeriod", 0);
        p.distance = key.ReadInt(u"GPSLogDistance", 0);
        p.speed = key.ReadInt(u"GPSLogSpeed", 0);
    }
    return profiles;
}

void Opt_SetGPSLogOptions(const DataLogOptionArray& options) {
    // Stops at the shorter of the two counts; stored profiles beyond the end of the given options
    // stay as they are.
    for (int i = 0; i < kProfileCount && i < static_cast<int>(options.size()); ++i) {
        OptionKey key(OptionKey::kWrite, ProfileKey(i));
        const DataLogOption_S& p = options[i];
        // All six values are written, also those switched off, because the reader takes what is
        // missing from an existing profile as 0 and not as its default.
        key.WriteInt(u"GPSLogPeriodChecked", p.periodChecked);
        key.WriteInt(u"GPSLogDistanceChecked", p.distanceChecked);
        key.WriteInt(u"GPSLogSpeedChecked", p.speedChecked);
        key.WriteInt(u"GPSLogPeriod", p.period);
        key.WriteInt(u"GPSLogDistance", p.distance);
        key.WriteInt(u"GPSLogSpeed", p.speed);
    }
}

// Hands out a shared list, cleared and refilled at each call; a reference from an earlier call
// sees the new contents.
std::vector<std::u16string>& Opt_GetDefaultCategories() {
    static std::vector<std::u16string> categories;
    categories.clear();
    OptionKey key(OptionKey::kRead);
    for (int i = 0; i < 5; ++i) {
        const std::u16string name = u"DefaultCategory" + Number(i);
        if (CRegEntry* entry = key.Stored(name.c_str()))
            categories.emplace_back(entry->GetString());
    }
    // At most five names can be found, so this means that some are missing. With 0, 1, 2 and 4
    // stored, the four names found are dropped and the built-in list is used whole, not mixed with
    // them.
    if (categories.size() != 5) {
        categories = {u"default", u"Venues",         u"Restaurants",
                      u"Hotels",  u"Transportation", u"Others"};
    }
    return categories;
}

// Writes only the names given: with two names, DefaultCategory2 and those after it keep their
// stored values. Number makes the suffix, so the index must stay a single digit.
void Opt_SetDefaultCategories(const std::vector<std::u16string>& names) {
    OptionKey key(OptionKey::kWrite);
    for (size_t i = 0; i < names.size(); ++i) {
        const std::u16string name = u"DefaultCategory" + Number(static_cast<int>(i));
        key.WriteText(name.c_str(), names[i]);
    }
}

// These four values sit beside the table's options at the root of the options key, so no new
// option may take one of their names.
void Opt_SetTrackListFormats(int32_t format1, int32_t datum1, int32_t format2, int32_t datum2) {
    OptionKey key(OptionKey::kWrite);
    key.WriteInt(u"Format1", format1);
    key.WriteInt(u"Datum1", datum1);
    key.WriteInt(u"Format2", format2);
    key.WriteInt(u"Datum2", datum2);
}

// Each output is assigned in any case; what is not stored, the scale included, comes back as 0.0.
void Opt_GetDefinedCoorFormat(double& centralMeridian, double& startLat, double& east,
                              double& north, double& scale) {
    OptionKey key(OptionKey::kRead);
    centralMeridian = key.ReadReal(u"DefinedCoorFormatCentralMeridian", 0.0);
    startLat = key.ReadReal(u"DefinedCoorFormatStartLat", 0.0);
    east = key.ReadReal(u"DefinedCoorFormatEast", 0.0);
    north = key.ReadReal(u"DefinedCoorFormatNorth", 0.0);
    scale = key.ReadReal(u"DefinedCoorFormatScale", 0.0);
}

void Opt_SetDefinedCoorFormat(double centralMeridian, double startLat, double east, double north,
                              double scale) {
    OptionKey key(OptionKey::kWrite);
    key.WriteReal(u"DefinedCoorFormatCentralMeridian", centralMeridian);
    key.WriteReal(u"DefinedCoorFormatStartLat", startLat);
    key.WriteReal(u"DefinedCoorFormatEast", east);
    key.WriteReal(u"DefinedCoorFormatNorth", north);
    // "%lf" keeps six decimals, too few for the scale: 0.99987654 would be stored as 0.999877,
    // while this format keeps 0.9998765.
    key.WriteReal(u"DefinedCoorFormatScale", scale, "%.7lf");
}

// The array must have room for three entries. One whose sub-key does not exist is left untouched,
// so the caller should fill in its own defaults beforehand.
void Opt_GetDefinedCoorDatum(CProjectMgr::CoorDatumData* datums) {
    for (int i = 0; i < kDatumCount; ++i) {
        OptionKey key(OptionKey::kRead, ProfileKey(i));
        if (!key.IsOpen()) continue;
        CProjectMgr::CoorDatumData& d = datums[i];
        d.A = key.ReadReal(u"DefinedCoorDatumA", 0.0);
        d.F = key.ReadReal(u"DefinedCoorDatumF", 0.0);
        d.Dx = key.ReadReal(u"DefinedCoorDatumDx", 0.0);
        d.Dy = key.ReadReal(u"DefinedCoorDatumDy", 0.0);
        d.Dz = key.ReadReal(u"DefinedCoorDatumDz", 0.0);
    }
}

// Reads three entries from the array and creates each missing sub-key as it goes.
void Opt_SetDefinedCoorDatum(const CProjectMgr::CoorDatumData* datums) {
    for (int i = 0; i < kDatumCount; ++i) {
        OptionKey key(OptionKey::kWrite, ProfileKey(i));
        const CProjectMgr::CoorDatumData& d = datums[i];
        key.WriteReal(u"DefinedCoorDatumA", d.A);
        // Nine decimals keep a small number such as 0.003352811 whole; the usual six would cut it
        // to 0.003353.
        key.WriteReal(u"DefinedCoorDatumF", d.F, "%.9lf");
        key.WriteReal(u"DefinedCoorDatumDx", d.Dx);
        key.WriteReal(u"DefinedCoorDatumDy", d.Dy);
        key.WriteReal(u"DefinedCoorDatumDz", d.Dz);
    }
}
