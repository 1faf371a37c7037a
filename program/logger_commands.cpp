// The logger's items of the File menu and its tool-bar button: "Read Device Log...", "Clear
// Device Log" and "Config GPS...", with the logger commands' dialogs over the main window.
#include <QTimer>
#include <memory>

#include "app/cmd_result.h"
#include "app/photo_cmd_object.h"
#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "app/ui/main_frame.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "logger/commands/gps_cmd_object.h"
#include "logger/ui/dlg_read_log_and_photo.h"
#include "logger/ui/gps_cmd_ui_qt.h"
#include "logger/ui/gps_config_dlg.h"
#include "program/frame_commands.h"

namespace {

// Long enough for the map to draw the read tracks before the photos are bound to them.
constexpr int kReadLogPhotoDelayMs = 3500;

// The logger commands' dialogs go over the window for as long as it lives.
void ShowLoggerDialogsOver(CMainFrame& frame) {
    auto ui = std::make_shared<GpsCmdUiQt>(&frame);
    SetGpsCmdUi(ui.get());
    QObject::connect(&frame, &QObject::destroyed, [ui] {
        if (GetGpsCmdUi() == ui.get()) SetGpsCmdUi(nullptr);
    });
}

}  // namespace

// A read that asked for the photos of a folder adds them a moment after it is done, once the
// map shows the new tracks.
void AddLoggerCommands(CMainFrame& frame) {
    ShowLoggerDialogsOver(frame);
    auto* photoTimer = new QTimer(&frame);
    photoTimer->setObjectName(QString::fromLatin1(kReadLogPhotoTimerName));
    photoTimer->setSingleShot(true);
    photoTimer->setInterval(kReadLogPhotoDelayMs);
    auto photoFolder = std::make_shared<QString>();
    QObject::connect(photoTimer, &QTimer::timeout, [photoFolder] {
        photoCmdObj_C::Instance()->AddPhotoFromFolder(photoFolder->toStdU16String());
    });
    const auto read = [&frame, photoTimer, photoFolder] {
        CDlgReadLogAndPhoto dialog(&frame);
        if (dialog.exec() != QDialog::Accepted) return;
        if (gpsCmdObj_C::Instance()->ReadLog()->status == kCmdSuccess && dialog.ImportPhotos()) {
            *photoFolder = dialog.PhotoFolder();
            photoTimer->start();
        }
    };
    AddFrameCommand(frame, {kCmdReadDeviceLog, kCmdReadDeviceLogButton}, read, nullptr);
    AddFrameCommand(
        frame, {kCmdClearDeviceLog},
        [&frame] {
            if (Prompts().Message(&frame, LocalizedText(kStrAskClearDeviceLog),
                                  kXmbOkCancel | kXmbIconQuestion) == kXmbIdOk) {
                gpsCmdObj_C::Instance()->ClearLog();
            }
        },
        nullptr);
    AddFrameCommand(
        frame, {kCmdConfigGps}, [&frame] { RunGpsConfig(&frame); }, nullptr);
}
