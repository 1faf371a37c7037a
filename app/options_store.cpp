#include "app/options_store.h"

#include "app/option_key.h"
#include "base/int_reader.h"
#include "base/registry.h"
#include "platform/time_zones.h"
#include "platform/ui_language.h"

int g_DistanceUnit = 0;
int g_LatLongUnit = 0;

namespace {

constexpr int kProfileCount = 4;
constexpr int kDatumCount = 3;

int32_t ReadInt(const char16_t* name, int32_t byDefault) {
    return OptionKey(OptionKey::kRead).ReadInt(name, byDefault);
}

bool ReadFlag(const char16_t* name, bool byDefault) {
    return OptionKey(OptionKey::kRead).ReadFlag(name, byDefault);
}

void WriteInt(const char16_t* name, int32_t value) {
    OptionKey(OptionKey::kWrite).WriteInt(name, value);
}

void WriteText(const char16_t* name, const std::u16string& text) {
    OptionKey(OptionKey::kWrite).WriteText(name, text);
}

// A time zone option: missing or empty, the computer's own zone.
std::u16string ReadTimeZone(const char16_t* name) {
    std::u16string zone = OptionKey(OptionKey::kRead).ReadText(name, u"");
    if (!zone.empty()) return zone;
    platform::TimeZoneSource* source = platform::GetTimeZoneSource();
    return source ? source->SystemZoneId() : u"UTC";
}

// The map defaults follow the user's UI language: low 10 bits the primary language, the bits
// above the sub-language.
bool IsChineseSimplifiedUser() {
    const uint16_t language = platform::UserDefaultUILanguage();
    return (language & 0x3FF) == 4 && (language >> 10) == 2;
}

bool IsRussianUser() {
    return (platform::UserDefaultUILanguage() & 0x3FF) == 25;
}

std::u16string Number(int i) {
    return std::u16string(1, static_cast<char16_t>(u'0' + i));
}

// The sub-key of a logging profile, which also holds a user-defined datum for 0 to 2.
std::u16string ProfileKey(int index) {
    return u"GPSLogOptions\\" + Number(index);
}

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

}  // namespace

std::u16string Opt_GetKeyPath() {
    return u"Software\\Vantoro-Ruve Applications\\gpsSorvel\\OptionsSetting";
}

int32_t Opt_ReadInt(CRegEntry& entry) {
    switch (entry.GetType()) {
        case REG_SZ:
        case REG_BINARY:
            // As the C library's wtoi reads: blanks, a sign, decimal digits; beyond the range of
            // an int the nearest end of the range.
            return quvoReadInt(entry.GetString(), quvoIntOverflow::kClamp, quvoIntBlanks::kSkip);
        case REG_DWORD:
            return static_cast<int32_t>(entry.GetDword());
        default:
            return 0;
    }
}

bool RegValueToBool(CRegEntry& entry) {
    return Opt_ReadInt(entry) != 0;
}

void Opt_SetWorkspaceLocation(const std::u16string& folder) {
    WriteText(u"Workspace_Daze_Location", folder);
}

int32_t Opt_GetDistanceUnit() {
    return ReadInt(u"DistanceUnit", 0);
}

void Opt_SetDistanceUnit(int32_t unit) {
    WriteInt(u"DistanceUnit", unit);
    g_DistanceUnit = unit;
}

int32_t Opt_GetLatLongUnit() {
    return ReadInt(u"LatLongUnit", 0);
}

void Opt_SetLatLongUnit(int32_t unit) {
    WriteInt(u"LatLongUnit", unit);
    g_LatLongUnit = unit;
}

int32_t Opt_GetDaylightSaving() {
    return ReadInt(u"DaylightSaving", 0);
}

void Opt_SetDaylightSaving(int32_t on) {
    WriteInt(u"DaylightSaving", on);
}

int32_t Opt_GetMaxDiffPhotoTime() {
    return ReadInt(u"MaxDiffPhotoTime", 120);
}

void Opt_SetMaxDiffPhotoTime(int32_t minutes) {
    WriteInt(u"MaxDiffPhotoTime", minutes);
}

int32_t Opt_GetGroupPhotoDistance() {
    return ReadInt(u"GroupPhotoDistance", 50);
}

void Opt_SetGroupPhotoDistance(int32_t metres) {
    WriteInt(u"GroupPhotoDistance", metres);
}

int32_t Opt_GetMaxKMZPhotoSize() {
    return ReadInt(u"MaxKMZPhotoSize", 240);
}

void Opt_SetMaxKMZPhotoSize(int32_t pixels) {
    WriteInt(u"MaxKMZPhotoSize", pixels);
}

int32_t Opt_GetMaxFBPhotoSize() {
    return ReadInt(u"MaxFBPhotoSize", 720);
}

void Opt_SetMaxFBPhotoSize(int32_t size) {
    WriteInt(u"MaxFBPhotoSize", size);
}

int32_t Opt_GetSeparateTrackMinute() {
    return ReadInt(u"SeparateTrackMinute", 60);
}

void Opt_SetSeparateTrackMinute(int32_t minutes) {
    WriteInt(u"SeparateTrackMinute", minutes);
}

int32_t Opt_GetGPSComPort() {
    return ReadInt(u"GPSComPort", 2);
}

void Opt_SetGPSComPort(int32_t port) {
    WriteInt(u"GPSComPort", port);
}

int32_t Opt_GetGPSLogMode() {
    return ReadInt(u"GPSLogMode", 0);
}

void Opt_SetGPSLogMode(int32_t mode) {
    WriteInt(u"GPSLogMode", mode);
}

int32_t Opt_GetMapServerId() {
    const int32_t byLanguage = IsChineseSimplifiedUser() ? 1 : IsRussianUser() ? 2 : 0;
    return ReadInt(u"GoogleMapServerID", byLanguage);
}

void Opt_SetMapServerId(int32_t server) {
    WriteInt(u"GoogleMapServerID", server);
}

int32_t Opt_GetShowViewTab() {
    return ReadInt(u"ShowViewTab", 0);
}

void Opt_SetShowViewTab(int32_t show) {
    WriteInt(u"ShowViewTab", show);
}

void Opt_SetGPSBaudRate(int32_t baud) {
    WriteInt(u"GPSBaudRate", baud);
}

void Opt_SetTrackAreaUnit(int32_t unit) {
    WriteInt(u"TrackAreaUnit", unit);
}

bool Opt_GetGPSAutoScan() {
    return ReadFlag(u"GPSAutoScan", true);
}

void Opt_SetGPSAutoScan(bool on) {
    WriteInt(u"GPSAutoScan", on);
}

bool Opt_GetUseChinaGoogleMap() {
    return ReadFlag(u"UseChinaGoogleMap", IsChineseSimplifiedUser());
}

void Opt_SetUseChinaGoogleMap(bool on) {
    WriteInt(u"UseChinaGoogleMap", on);
}

bool Opt_GetPhotoDaylightSaving() {
    return ReadFlag(u"PhotoDaylightSaving", false);
}

void Opt_SetPhotoDaylightSaving(bool on) {
    WriteInt(u"PhotoDaylightSaving", on);
}

bool Opt_GetPreloadDestFile() {
    return ReadFlag(u"PreloadDestFile", false);
}

bool Opt_GetJogNoteKeepAccount() {
    return ReadFlag(u"JogNoteIsKeepAccount", false);
}

void Opt_SetJogNoteKeepAccount(bool on) {
    WriteInt(u"JogNoteIsKeepAccount", on);
}

uint16_t Opt_GetDisplayLanguage() {
    return static_cast<uint16_t>(ReadInt(u"DisplayLanguage", 0) & 0xFFFF);
}

void Opt_SetDisplayLanguage(uint16_t language) {
    WriteInt(u"DisplayLanguage", language);
}

std::u16string Opt_GetMapTileUrl() {
    return OptionKey(OptionKey::kRead).ReadText(u"MapTileUrl", kDefaultMapTileUrl);
}

void Opt_SetMapTileUrl(const std::u16string& url) {
    WriteText(u"MapTileUrl", url);
}

std::u16string Opt_GetDispTimeZone() {
    return ReadTimeZone(u"PresetDispTimeZone");
}

void Opt_SetDispTimeZone(const std::u16string& zone) {
    WriteText(u"PresetDispTimeZone", zone);
}

std::u16string Opt_GetPhotoTimeZone() {
    return ReadTimeZone(u"PresetPhotoTimeZone");
}

void Opt_SetPhotoTimeZone(const std::u16string& zone) {
    WriteText(u"PresetPhotoTimeZone", zone);
}

DataLogOptionArray& Opt_GetGPSLogOptions() {
    static DataLogOptionArray profiles;
    profiles = {Profile(true, false, false, 5, 0, 0), Profile(true, true, true, 3, 10, 5),
                Profile(true, true, false, 5, 5, 0), Profile(true, true, false, 10, 1, 0)};
    for (int i = 0; i < kProfileCount; ++i) {
        OptionKey key(OptionKey::kRead, ProfileKey(i));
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
    for (int i = 0; i < kProfileCount && i < static_cast<int>(options.size()); ++i) {
        OptionKey key(OptionKey::kWrite, ProfileKey(i));
        const DataLogOption_S& p = options[i];
        key.WriteInt(u"GPSLogPeriodChecked", p.periodChecked);
        key.WriteInt(u"GPSLogDistanceChecked", p.distanceChecked);
        key.WriteInt(u"GPSLogSpeedChecked", p.speedChecked);
        key.WriteInt(u"GPSLogPeriod", p.period);
        key.WriteInt(u"GPSLogDistance", p.distance);
        key.WriteInt(u"GPSLogSpeed", p.speed);
    }
}

std::vector<std::u16string>& Opt_GetDefaultCategories() {
    static std::vector<std::u16string> categories;
    categories.clear();
    OptionKey key(OptionKey::kRead);
    for (int i = 0; i < 5; ++i) {
        const std::u16string name = u"DefaultCategory" + Number(i);
        if (CRegEntry* entry = key.Stored(name.c_str()))
            categories.emplace_back(entry->GetString());
    }
    if (categories.size() != 5) {
        categories = {u"default", u"Venues",         u"Restaurants",
                      u"Hotels",  u"Transportation", u"Others"};
    }
    return categories;
}

void Opt_SetTrackListFormats(int32_t format1, int32_t datum1, int32_t format2, int32_t datum2) {
    OptionKey key(OptionKey::kWrite);
    key.WriteInt(u"Format1", format1);
    key.WriteInt(u"Datum1", datum1);
    key.WriteInt(u"Format2", format2);
    key.WriteInt(u"Datum2", datum2);
}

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
    key.WriteReal(u"DefinedCoorFormatScale", scale, "%.7lf");
}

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

void Opt_SetDefinedCoorDatum(const CProjectMgr::CoorDatumData* datums) {
    for (int i = 0; i < kDatumCount; ++i) {
        OptionKey key(OptionKey::kWrite, ProfileKey(i));
        const CProjectMgr::CoorDatumData& d = datums[i];
        key.WriteReal(u"DefinedCoorDatumA", d.A);
        key.WriteReal(u"DefinedCoorDatumF", d.F, "%.9lf");
        key.WriteReal(u"DefinedCoorDatumDx", d.Dx);
        key.WriteReal(u"DefinedCoorDatumDy", d.Dy);
        key.WriteReal(u"DefinedCoorDatumDz", d.Dz);
    }
}
