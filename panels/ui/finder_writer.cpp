#include "panels/ui/finder_writer.h"

#include "app/options_store.h"
#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "logger/commands/gps_cmd_object.h"
#include "logger/log_point.h"
#include "logger/logger_session.h"
#include "panels/dest_entry.h"

void WriteFinderList(QWidget* owner, const std::vector<DestEntry*>& entries) {
    if (entries.empty()) return;
    GpsProgress progress(kStrConnectingGps);
    progress.Start();
    GpsProgressClock clock(progress);
    LoggerSession session(clock);
    session.Init(Opt_GetGPSAutoScan() ? 1 : 0, Opt_GetGPSComPort(), GpsProgressCallback, &progress);
    LogPointBuf_C points(false);
    for (const DestEntry* entry : entries) {
        double latitude = 0, longitude = 0;
        entry->GetPosition(latitude, longitude);
        const std::u16string name = entry->GetName();
        LogPoint_S point;
        point.InitPoi(name.c_str(), latitude, longitude, 0, 0, 0, nullptr);
        points.Add(point);
    }
    LoggerResult result = session.WriteFinderPoints(points);
    if (progress.WasCancelled()) result = kLoggerCancelled;
    progress.Close();
    if (result == kLoggerNotOffered) {
        Prompts().Message(owner, LocalizedMessage(kStrFinderNotSupported), kXmbOk);
    } else if (result != kLoggerDone) {
        ShowGpsError(result);
    }
}
