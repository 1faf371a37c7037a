#include "panels/ui/finder_writer.h"

#include <QEventLoop>
#include <QTimer>
#include <thread>

#include "app/options_store.h"
#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "logger/commands/gps_cmd_object.h"
#include "logger/link/logger_clock.h"
#include "logger/points/log_point.h"
#include "logger/session/logger_session.h"
#include "panels/dest_entry.h"

namespace {

// How often the progress dialog takes the session's latest report.
constexpr int kServeMs = 20;

// The session talks to the device on a thread of its own; this thread keeps serving the window
// and the progress dialog, whose Cancel makes the session's clock run out.
LoggerResult WriteOffThread(const LogPointBuf_C& points, GpsProgress& progress) {
    const int autoScan = Opt_GetGPSAutoScan() ? 1 : 0;
    const int port = Opt_GetGPSComPort();
    GpsProgressRelay relay;
    LoggerResult result = kLoggerDone;
    QEventLoop loop;
    QTimer serve;
    serve.setInterval(kServeMs);
    QObject::connect(&serve, &QTimer::timeout, [&relay, &progress] { relay.Serve(progress); });
    serve.start();
    std::thread session([&] {
        FlagRunOutClock clock(relay.CancelFlag());
        LoggerSession device(clock);
        device.Init(autoScan, port, &GpsProgressRelay::Report, &relay);
        result = device.WriteFinderPoints(points);
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    session.join();
    serve.stop();
    // The last report reaches the dialog; a Cancel pressed meanwhile still counts.
    const bool cancelled = relay.Serve(progress);
    return cancelled ? kLoggerCancelled : result;
}

}  // namespace

void WriteFinderList(QWidget* owner, const std::vector<DestEntry*>& entries) {
    if (entries.empty()) return;
    // The destinations are read here, on the thread that owns the project.
    LogPointBuf_C points(false);
    for (const DestEntry* entry : entries) {
        double latitude = 0, longitude = 0;
        entry->GetPosition(latitude, longitude);
        const std::u16string name = entry->GetName();
        LogPoint_S point;
        point.InitPoi(name.c_str(), latitude, longitude, 0, 0, 0, nullptr);
        points.Add(point);
    }
    GpsProgress progress(kStrConnectingGps);
    progress.Start();
    const LoggerResult result = WriteOffThread(points, progress);
    progress.Close();
    if (result == kLoggerNotOffered) {
        Prompts().Message(owner, LocalizedMessage(kStrFinderNotSupported), kXmbOk);
    } else if (result != kLoggerDone) {
        ShowGpsError(result);
    }
}
