/*
 * Assembles the program's parts and runs the application from start-up to exit code. RunTracker
 * makes the Qt application, installs the platform services and the message callback, runs the app
 * object in an inner block, and withdraws what it set once that object is gone.
 */
#include "app/main/tracker_program.h"

#include <QApplication>
#include <clocale>

#include "app/cmd_object.h"
#include "app/photo_library_link.h"
#include "app/prj_cmd_object.h"
#include "app/sport_log_stand_in.h"
#include "app/track_cmd_object.h"
#include "app/ui/secret_notice.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "platform/image/qt_image_kit.h"
#include "platform/secret/libsecret_store.h"
#include "platform/time_zone/qt_time_zones.h"
#include "store/projects/prj_message.h"

namespace {

// The core's questions and notices as message boxes of the shell.
int ShowCoreMessage(const std::u16string& text, int style) {
    // Every style but yes/no becomes a plain OK box.
    const uint32_t boxStyle =
        style == kPrjMessageYesNo ? kXmbYesNo | kXmbIconQuestion : kXmbOk | kXmbIconExclamation;
    return Prompts().Message(nullptr, QString::fromStdU16String(text), boxStyle);
}

}  // namespace

TrackerParts ProgramParts() {
    // Static because the parts carry only pointers to these two objects.
    static SportLogStandIn sportLog;
    static PhotoLibraryStandIn photoLibrary;
    TrackerParts parts;
    // In the order project, GPS, photo, track, tool, help.
    parts.commandObjects = {
        []() -> cmdObj_V* { return prjCmdObj_C::Instance(); },
        []() -> cmdObj_V* { return trackCmdObj_C::Instance(); },
    };
    parts.sportLog = &sportLog;
    parts.photoLibrary = &photoLibrary;
    return parts;
}

int RunTracker(int argc, char** argv, TrackerParts parts) {
    // Made before the setlocale call below, since on Unix its constructor takes the locale from
    // the environment and would undo that setting.
    QApplication qt(argc, argv);
    // Numbers are read and written in the C locale, whatever the user's.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setQuitOnLastWindowClosed(false);
    platform::QtTimeZones zones;
    platform::SetTimeZoneSource(&zones);
    platform::LibsecretStore secrets;
    platform::SetSecretStore(&secrets);
    platform::InstallQtImageKit();
    InstallSecretNotice();
    PrjSetMessageCallback(ShowCoreMessage);
    int code = 0;
    {
        CMorrowvaneApp app(std::move(parts));
        if (app.InitInstance(argc, argv)) {
            // Start-up can succeed with the app already ending; the event loop is then not
            // entered.
            if (!app.IsEnding()) qt.exec();
        } else {
            app.CloseMainFrame();
        }
        // Also runs after a failed start, so that path has an exit code too.
        code = app.ExitInstance();
    }
    // The app was destroyed at the brace above with the services still in place; the pointers are
    // cleared before the local objects behind them go.
    PrjSetMessageCallback(nullptr);
    platform::SetSecretStore(nullptr);
    platform::SetTimeZoneSource(nullptr);
    return code;
}
