/*
 * Applies a whole set of options in one call and records that call so that a script can repeat it.
 * A script line enters through the command table and ToolOptionsEntry, which checks the numbers,
 * fills a ToolOptions_S and passes it on; other callers hand their struct straight to ToolOptions.
 * There the counts are checked first, then the command is logged, and only then are options stored
 * and passed to the photo library, the listeners and the main window. Both outcomes share one
 * static result, which is also reported to the command registry.
 */
#include "app/tool_cmd_object.h"

#include <iterator>

#include "app/cmd_arg_reader.h"
#include "app/localized_strings.h"
#include "app/main_wnd_link.h"
#include "app/options_accounts.h"
#include "app/options_store.h"
#include "app/photo_library_link.h"
#include "app/time_zone_list.h"
#include "store/projects/program_events.h"
#include "store/projects/project_manager.h"

namespace {

// The options are stored as "%d" of 32 bits: a larger count would come back negative.
constexpr int64_t kLargestCount = INT32_MAX;
constexpr int64_t kLargestLanguage = 0xFFFF;

bool Fits(int64_t value, int64_t largest) {
    return value >= 0 && value <= largest;
}

bool CountsFit(const ToolOptions_S& o) {
    // The unsigned counts widen to 64 bits without a sign change, so 4294967295 stays positive and
    // fails the upper bound.
    for (uint32_t count : {o.separateTrackInterval, o.maxPhotoDiffTime, o.groupPhotoDistance,
                           o.kmzMaxPhotoEdgeSize}) {
        if (!Fits(count, kLargestCount)) return false;
    }
    return true;
}

const char16_t* TrueFalse(bool on) {
    return on ? u"true" : u"false";
}

// The recorded form; the daylight-saving flag and the map server are not part of it.
void AddArguments(const ToolOptions_S& o, quvoJsonValue_C& args) {
    // The words must match those ToolOptionsEntry compares with, or a replay would read another
    // unit.
    if (o.unit == 0 || o.unit == 1) {
        args.ObjectAdd(u"unit", new quvoJsonValue_C(o.unit == 0 ? u"metric" : u"imperial"));
    }
    if (o.latlng == 0 || o.latlng == 1) {
        args.ObjectAdd(u"latlng", new quvoJsonValue_C(o.latlng == 0 ? u"dms" : u"deg"));
    }
    // The cast keeps the value because ToolOptions has run CountsFit before it records anything.
    const auto count = [](uint32_t value) { return new quvoJsonValue_C(int32_t(value)); };
    args.ObjectAdd(u"separateTrackInterval", count(o.separateTrackInterval));
    args.ObjectAdd(u"photoTimeZone", new quvoJsonValue_C(o.photoTimeZone));
    args.ObjectAdd(u"maxPhotoDiffTime", count(o.maxPhotoDiffTime));
    args.ObjectAdd(u"groupPhotoDistance", count(o.groupPhotoDistance));
    args.ObjectAdd(u"flickrAccount", new quvoJsonValue_C(o.flickrAccount));
    args.ObjectAdd(u"kmzMaxPhotoEdgeSize", count(o.kmzMaxPhotoEdgeSize));
    args.ObjectAdd(u"chinaGoogleMap", new quvoJsonValue_C(TrueFalse(o.chinaGoogleMap)));
    args.ObjectAdd(u"preloadDestFile", new quvoJsonValue_C(TrueFalse(o.preloadDestFile)));
    args.ObjectAdd(u"displayLanguage", new quvoJsonValue_C(int32_t{o.displayLanguage}));
}

// The camera clocks' zone: a new zone or daylight flag moves the photos' times, so they are
// bound again. A zone the system does not know changes nothing, so the clocks keep the offset
// of the zone that stays stored.
void ApplyPhotoZone(const ToolOptions_S& o, PhotoLibraryLink_A* library) {
    // With zone and flag both unchanged, the photos are not bound again.
    if (o.photoTimeZone == Opt_GetPhotoTimeZone() &&
        o.photoDaylightSaving == Opt_GetPhotoDaylightSaving()) {
        return;
    }
    CTimeZoneList zones;
    zones.Load();
    // The rule points into the local list, so it is usable only until this function returns.
    const platform::TimeZoneInfo* zone = zones.Find(o.photoTimeZone);
    if (!zone) return;
    Opt_SetPhotoTimeZone(o.photoTimeZone);
    Opt_SetPhotoDaylightSaving(o.photoDaylightSaving);
    // Without a library the zone is still stored; only the clock offset and the binding are
    // skipped.
    if (!library) return;
    // A bias of -60 with a daylight bias of -60 gives -120 when the flag is set, else -60. The
    // offset has to be in place before AutoBind, which matches by the shifted times.
    library->SetClockOffset(ZoneOffsetMinutes(*zone, o.photoDaylightSaving));
    library->AutoBind();
}

bool ProjectOpen() {
    return CProjectMgr::g_PrjMgr().GetActiveDB() != nullptr;
}

// --- Script entry ---------------------------------------------------------------------------

cmdResult_S* ToolOptionsEntry(const quvoJsonValue_C& args) {
    const cmdArgReader_C reader(&args);
    toolCmdObj_C* tool = toolCmdObj_C::Instance();
    // Kept in 64 bits until checked: 4294967301 cut to 32 bits would become 5 and pass as a valid
    // count.
    const int64_t counts[] = {
        reader.Integer(u"separateTrackInterval"), reader.Integer(u"maxPhotoDiffTime"),
        reader.Integer(u"groupPhotoDistance"), reader.Integer(u"kmzMaxPhotoEdgeSize")};
    for (int64_t count : counts) {
        if (!Fits(count, kLargestCount)) return tool->RefuseOptions();
    }
    const int64_t language = reader.Integer(u"displayLanguage");
    // The language is stored in 16 bits, where 65536 would turn into 0.
    if (!Fits(language, kLargestLanguage)) return tool->RefuseOptions();
    ToolOptions_S o;
    // Any word but "imperial" selects metric, just as any word but "deg" below selects degrees,
    // minutes and seconds.
    o.unit = reader.String(u"unit") == u"imperial" ? 1 : 0;
    o.latlng = reader.String(u"latlng") == u"deg" ? 1 : 0;
    o.separateTrackInterval = static_cast<uint32_t>(counts[0]);
    o.maxPhotoDiffTime = static_cast<uint32_t>(counts[1]);
    o.groupPhotoDistance = static_cast<uint32_t>(counts[2]);
    o.kmzMaxPhotoEdgeSize = static_cast<uint32_t>(counts[3]);
    o.photoTimeZone = reader.String(u"photoTimeZone");
    o.flickrAccount = reader.String(u"flickrAccount");
    o.chinaGoogleMap = reader.Boolean(u"chinaGoogleMap");
    o.preloadDestFile = reader.Boolean(u"preloadDestFile");
    o.displayLanguage = static_cast<uint16_t>(language);
    // A record holds neither: a replay keeps what is stored.
    o.photoDaylightSaving = Opt_GetPhotoDaylightSaving();
    // Taking the stored server also means that a script line never counts as a server change in
    // ToolOptions.
    o.mapServer = Opt_GetMapServerId();
    return tool->ToolOptions(o);
}

const cmdTableRow_S g_toolCmdTable[] = {
    {u"toolOptions", ToolOptionsEntry},
};

bool g_registered = false;

}  // namespace

toolCmdObj_C* toolCmdObj_C::Instance() {
    static toolCmdObj_C object;
    return &object;
}

void toolCmdObj_C::RegisterCmdTable() {
    RegisterOnce(g_registered, static_cast<int>(std::size(g_toolCmdTable)), g_toolCmdTable);
}

cmdResult_S& toolCmdObj_C::Result() {
    // One object serves every call, so a returned pointer shows the latest outcome and the next
    // call overwrites it.
    static cmdResult_S result;
    return result;
}

cmdResult_S* toolCmdObj_C::RefuseOptions() {
    cmdResult_S& result = Result();
    result.Clear();
    result.Finish(false);
    cmdRegistry_C::Instance().SetResult(result.status, result.value);
    return &result;
}

cmdResult_S* toolCmdObj_C::ToolOptions(const ToolOptions_S& o) {
    // Checked before the log and the first setter, so a refused call leaves neither a record nor
    // half the options stored.
    if (!CountsFit(o)) return RefuseOptions();
    cmdResult_S& result = Result();
    result.Clear();
    quvoJsonValue_C args(kJsonObject);
    AddArguments(o, args);
    cmdRegistry_C::Instance().LogCommand(u"toolOptions", args);

    Opt_SetDistanceUnit(o.unit);
    Opt_SetLatLongUnit(o.latlng);
    Opt_SetSeparateTrackMinute(int32_t(o.separateTrackInterval));
    PhotoLibraryLink_A* library = GetPhotoLibraryLink();
    ApplyPhotoZone(o, library);
    Opt_SetMaxDiffPhotoTime(int32_t(o.maxPhotoDiffTime));
    Opt_SetGroupPhotoDistance(int32_t(o.groupPhotoDistance));
    if (library) {
        // The library gets the values as the option store returns them, not as the caller passed
        // them.
        library->SetBindTolerance(Opt_GetMaxDiffPhotoTime());
        library->SetGroupDistance(Opt_GetGroupPhotoDistance());
    }
    if (!o.flickrAccount.empty()) Opt_SetFlickrActiveAccount(o.flickrAccount);
    Opt_SetMaxKMZPhotoSize(int32_t(o.kmzMaxPhotoEdgeSize));
    // Fired after both units are stored, so a listener that reads the options finds the new ones.
    CEventTrigger::Instance().Fire(m_listener.Get(), EvtUnitChange{Opt_GetDistanceUnit()});

    const bool open = ProjectOpen();
    // Each comparison must come before its setter, which overwrites the old value; afterwards the
    // two would look equal and the map page would not be rewritten.
    const bool regionChanged = o.chinaGoogleMap != Opt_GetUseChinaGoogleMap();
    Opt_SetUseChinaGoogleMap(o.chinaGoogleMap);
    const bool serverChanged = o.mapServer != Opt_GetMapServerId();
    Opt_SetMapServerId(o.mapServer);
    const bool languageChanged = o.displayLanguage != Opt_GetDisplayLanguage();
    MainWndLink_A* wnd = GetMainWndIfCreated();
    if (languageChanged) {
        // The language is switched before the window reloads its texts, so that they load in the
        // new one.
        SetDesiredUILanguage(o.displayLanguage);
        Opt_SetDisplayLanguage(o.displayLanguage);
        if (open && wnd) wnd->ResetLocalizedResources();
    }
    // One rewrite serves every change: the page reads the options as it is written.
    if (open && wnd && (regionChanged || serverChanged || languageChanged)) {
        // Runs after the region, server and language are stored. The flag tells the window whether
        // the region was among the changes: a new language alone passes false.
        wnd->WriteMapPage(regionChanged);
        CEventTrigger::Instance().Fire(m_listener.Get(), EvtDBModified{kDBModEdited, nullptr});
    }
    result.Finish(true);
    cmdRegistry_C::Instance().SetResult(result.status, result.value);
    return &result;
}
