/*
 * Moves the terrain settings between the stored options, the terrain services and the sport log.
 * Saving writes the options and then applies them by reading them back, so the range check on
 * reading covers saved values too. Applying reports whether the climb hysteresis changed, and that
 * alone decides whether the activities' statistics are computed again.
 */
#include "app/terrain_options.h"

#include "app/option_key.h"
#include "app/sport_events.h"
#include "app/sport_log_link.h"
#include "platform/utf16.h"
#include "store/objects/object_list.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "store/records/object_records.h"
#include "store/terrain/elevation_tiles.h"
#include "store/terrain/terrain_heights.h"

namespace {

constexpr char16_t kSrtmFolder[] = u"SrtmFolder";
constexpr char16_t kElevationServer[] = u"ElevationTileServer";
constexpr char16_t kHysteresisGps[] = u"ClimbHysteresisGps";
constexpr char16_t kHysteresisBaro[] = u"ClimbHysteresisBaro";
constexpr double kMostHysteresis = 100;

double ReadHysteresis(OptionKey& key, const char16_t* name, double byDefault) {
    const double metres = key.ReadReal(name, byDefault);
    // Both ends are allowed: 0 and 100 pass, while -1, 250 or NaN, which fails either comparison,
    // gives byDefault.
    return metres >= 0 && metres <= kMostHysteresis ? metres : byDefault;
}

}  // namespace

TerrainOptions_S Opt_GetTerrainOptions() {
    TerrainOptions_S o;
    OptionKey key(OptionKey::kRead);
    o.srtmFolder = key.ReadText(kSrtmFolder, u"");
    o.elevationServer = key.ReadText(kElevationServer, u"");
    // The member still has its initial value when it is passed, so the struct's own initial values
    // serve as the defaults.
    o.hysteresis.gps = ReadHysteresis(key, kHysteresisGps, o.hysteresis.gps);
    o.hysteresis.barometric = ReadHysteresis(key, kHysteresisBaro, o.hysteresis.barometric);
    return o;
}

void Opt_SetTerrainOptions(const TerrainOptions_S& o) {
    OptionKey key(OptionKey::kWrite);
    key.WriteText(kSrtmFolder, o.srtmFolder);
    key.WriteText(kElevationServer, o.elevationServer);
    key.WriteReal(kHysteresisGps, o.hysteresis.gps);
    key.WriteReal(kHysteresisBaro, o.hysteresis.barometric);
}

bool ApplyTerrainOptions(const std::u16string& workspace) {
    const TerrainOptions_S o = Opt_GetTerrainOptions();
    TerrainHeights::Instance().SetSrtmFolder(platform::ToUtf8(o.srtmFolder));
    // The elevation tiles are a source only where their server is set: without one the
    // workspace holds none, and each point would look for its tile there in vain.
    DtedTileCache& tiles = DtedTileCache::Instance();
    tiles.SetWorkspacePath(o.elevationServer.empty() ? "" : platform::ToUtf8(workspace));
    tiles.SetServerAddress(platform::ToUtf8(o.elevationServer));
    // Has to be read before SetClimbHysteresis replaces it, or the comparison below would find no
    // change.
    const ClimbHysteresis before = GetClimbHysteresis();
    SetClimbHysteresis(o.hysteresis);
    return before.gps != o.hysteresis.gps || before.barometric != o.hysteresis.barometric;
}

void SaveTerrainOptions(const TerrainOptions_S& options) {
    Opt_SetTerrainOptions(options);
    CProjectMgr& projects = CProjectMgr::g_PrjMgr();
    // A new folder or server alone stops here and leaves the statistics as they are.
    if (!ApplyTerrainOptions(projects.GetWorkspacePath())) return;
    SportLogLink_A* sportLog = GetSportLogLink();
    wivProjectDB* db = projects.GetActiveDB();
    if (!sportLog || !db) return;
    wivObjList lines;
    wivProjectDB_ListLines(db, lines, nullptr, true);
    bool any = false;
    for (auto* pos = lines.GetHeadPosition(); pos;) {
        auto* line = static_cast<wivLine_C*>(lines.GetNext(pos));
        if (CSportTrack* activity = sportLog->GetSportTrackOfLine(line)) {
            sportLog->ComputeStatistics(activity);
            any = true;
        }
    }
    // One event with a null object stands for the whole batch. It is fired after the loop, so
    // listeners find every activity already recomputed, and not at all when no line had an
    // activity.
    if (any)
        GetSportEventTrigger().Fire(kAnonymousSender,
                                    SportEvtActivityChange{kDBModEdited, nullptr});
}
