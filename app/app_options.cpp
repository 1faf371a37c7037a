#include "app/app_options.h"

#include "app/debug_dump_file.h"
#include "app/option_key.h"
#include "app/options_store.h"
#include "app/time_zone_list.h"

namespace {

struct ViewOption {
    const char16_t* name;
    bool AppViewOptions::*flag;
};

constexpr ViewOption kViewOptions[] = {
    {u"AppViewOptions_ShowCalibPoint", &AppViewOptions::showCalibPoint},
    {u"AppViewOptions_ShowExternalPOI", &AppViewOptions::showExternalPOI},
    {u"AppViewOptions_ShowPOIInfoTip", &AppViewOptions::showPOIInfoTip},
};

void Trace(const char16_t* text) {
    CDebugDumpFile::Instance().WriteLine(text);
}

}  // namespace

void CAppOptions::LoadViewOptionFromReg() {
    Trace(u">>LoadViewOptionFromReg\n");
    OptionKey key(OptionKey::kRead);
    for (const ViewOption& option : kViewOptions) {
        m_view.*option.flag = key.ReadFlag(option.name, m_view.*option.flag);
    }
    m_viewLoaded = true;
}

void CAppOptions::SaveViewOptionToReg() {
    Trace(u">>SaveViewOptionToReg\n");
    if (!m_viewLoaded) return;
    OptionKey key(OptionKey::kWrite);
    for (const ViewOption& option : kViewOptions) {
        key.WriteInt(option.name, m_view.*option.flag ? 1 : 0);
    }
}

void CAppOptions::LoadUnitOptionFromReg() {
    Trace(u">>LoadUnitOptionFromReg\n");
    g_DistanceUnit = Opt_GetDistanceUnit();
    g_LatLongUnit = Opt_GetLatLongUnit();
    m_unitLoaded = true;
}

void CAppOptions::SaveUnitOptionToReg() {
    Trace(u">>SaveUnitOptionToReg\n");
    if (!m_unitLoaded) return;
    Opt_SetDistanceUnit(g_DistanceUnit);
    Opt_SetLatLongUnit(g_LatLongUnit);
}

PhotoStartOptions LoadPhotoOptionFromReg(CTimeZoneList& zones) {
    // The same text as the view options': the trace tells the two steps apart by their order.
    Trace(u">>LoadViewOptionFromReg\n");
    PhotoStartOptions options;
    zones.Load();
    // The camera's daylight flag counts as it does when the options are set, so that photos
    // keep the offset they were bound with across a restart.
    if (const platform::TimeZoneInfo* camera = zones.Find(Opt_GetPhotoTimeZone())) {
        options.clockOffset = ZoneOffsetMinutes(*camera, Opt_GetPhotoDaylightSaving());
    }
    if (const platform::TimeZoneInfo* display = zones.Find(Opt_GetDispTimeZone())) {
        options.displayOffset = ZoneOffsetMinutes(*display, Opt_GetDaylightSaving() == 1);
    }
    options.bindTolerance = Opt_GetMaxDiffPhotoTime();
    options.groupDistance = Opt_GetGroupPhotoDistance();
    return options;
}
