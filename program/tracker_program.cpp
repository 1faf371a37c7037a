#include "program/tracker_program.h"

#include <unistd.h>
#include <QApplication>
#include <QTimer>
#include <clocale>

#include "app/cmd_object.h"
#include "app/help_cmd_object.h"
#include "app/options_store.h"
#include "app/photo_cmd_object.h"
#include "app/prj_cmd_object.h"
#include "app/program_resources.h"
#include "app/progress_runner.h"
#include "app/sport_log_stand_in.h"
#include "app/tool_cmd_object.h"
#include "app/track_cmd_object.h"
#include "app/ui/localized_text.h"
#include "app/ui/main_frame.h"
#include "app/ui/secret_notice.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "logger/commands/gps_cmd_object.h"
#include "logger/ui/dlg_read_log_and_photo.h"
#include "logger/ui/gps_cmd_ui_qt.h"
#include "logger/ui/gps_config_dlg.h"
#include "photo/exif_tool.h"
#include "photo/html_export_photos.h"
#include "photo/photo_library_link_adapter.h"
#include "photo/photo_manager.h"
#include "photo/photo_pane_library.h"
#include "photo/ui/export_html_dlg.h"
#include "photo/ui/media_list_dlg.h"
#include "photo/ui/photo_list_dlg.h"
#include "photo/ui/photo_mgr_dlg.h"
#include "photo/ui/shift_photo_time_dlg.h"
#include "platform/image/qt_image_kit.h"
#include "platform/secret/libsecret_store.h"
#include "platform/time_zone/qt_time_zones.h"
#include "platform/utf16.h"
#include "program/frame_commands.h"
#include "store/projects/prj_message.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "webmap/export_page.h"
#include "webmap/map_page_language.h"
#include "webmap/map_pane_page.h"
#include "webmap/map_viewport.h"
#include "webmap/ui/google_map_pane.h"

namespace {

constexpr int kReadDeviceLogId = 32995;
constexpr int kReadDeviceLogButtonId = 32998;
constexpr int kClearDeviceLogId = 32996;
constexpr int kConfigGpsId = 32997;
constexpr uint32_t kClearQuestionText = 557;
// Long enough for the map to draw the read tracks before the photos are bound to them.
constexpr int kReadLogPhotoDelayMs = 3500;
constexpr int kExportAsHtmlId = 33031;
constexpr int kShiftPhotoTimeId = 32979;
constexpr int kShiftPhotoTimeButtonId = 33006;
constexpr uint32_t kPreparingPhotosText = 182;
constexpr uint32_t kCancelText = 61196;

// The logger's menu items and tool-bar button, with the logger commands' dialogs over the
// window. A read that asked for the photos of a folder adds them a moment after it is done,
// once the map shows the new tracks.
void AddLoggerCommands(CMainFrame& frame) {
    static std::unique_ptr<GpsCmdUiQt> ui;
    ui = std::make_unique<GpsCmdUiQt>(&frame);
    SetGpsCmdUi(ui.get());
    auto* photoTimer = new QTimer(&frame);
    photoTimer->setObjectName(QString::fromLatin1(kReadLogPhotoTimerName));
    photoTimer->setSingleShot(true);
    photoTimer->setInterval(kReadLogPhotoDelayMs);
    static QString photoFolder;
    QObject::connect(photoTimer, &QTimer::timeout, [] {
        photoCmdObj_C::Instance()->AddPhotoFromFolder(photoFolder.toStdU16String());
    });
    const auto read = [&frame, photoTimer] {
        CDlgReadLogAndPhoto dialog(&frame);
        if (dialog.exec() != QDialog::Accepted) return;
        if (gpsCmdObj_C::Instance()->ReadLog()->status == kCmdSuccess && dialog.ImportPhotos()) {
            photoFolder = dialog.PhotoFolder();
            photoTimer->start();
        }
    };
    frame.SetCommandHandler(kReadDeviceLogId, read);
    frame.SetCommandHandler(kReadDeviceLogButtonId, read);
    frame.SetCommandHandler(kClearDeviceLogId, [&frame] {
        if (Prompts().Message(&frame, LocalizedText(kClearQuestionText),
                              kXmbOkCancel | kXmbIconQuestion) == kXmbIdOk) {
            gpsCmdObj_C::Instance()->ClearLog();
        }
    });
    frame.SetCommandHandler(kConfigGpsId, [&frame] { RunGpsConfig(&frame); });
}

wivProjectDB* OpenProject() {
    wivProjectDB* db = CProjectMgr::g_PrjMgr().GetActiveDB();
    return db && db->IsOpen() ? db : nullptr;
}

// The open project's page as the map pane shows it: its view, language, tiles and photos.
// Every write (the preview, then the saved page) copies the photos again under a progress
// dialog; a cancelled copy still writes the page, which then misses the rest of the photos.
bool WriteProjectPage(const std::u16string& folder, const std::u16string& path,
                      const std::u16string& title, bool archive) {
    const MapViewport& view = MapViewport::Instance();
    ExportPageInputs in;
    in.db = OpenProject();
    in.viewZoom = view.GetZoomLevel();
    in.viewLat = view.GetCenterLat();
    in.viewLon = view.GetCenterLon();
    in.chinaMap = Opt_GetUseChinaGoogleMap();
    in.languageIndex = GetMapLanguageId2();
    in.resources = platform::FromUtf8(ProgramResourceFolder());
    in.tileUrl = MapPane_UsableTileUrl(Opt_GetMapTileUrl());
    in.tileAttribution = MapPane_TileAttribution(in.tileUrl);
    cmdProgress_C progress(LocalizedText(kPreparingPhotosText).toStdU16String(),
                           LocalizedText(kCancelText).toStdU16String());
    HtmlExportPhotos photos(CPhotoManager::Instance(), cmdProgress_C::Report, &progress);
    photos.Fill(in);
    return ExportPage_Write(in, folder, path, title, archive);
}

// "Export as Html...", for the open project only.
void AddExportHtmlCommand(CMainFrame& frame) {
    frame.SetCommandHandler(kExportAsHtmlId, [] {
        CExportHtmlDlg dialog(WriteProjectPage);
        dialog.exec();
    });
    frame.SetUpdateHandler(kExportAsHtmlId,
                           [](CCmdUI& state) { state.Enable(OpenProject() != nullptr); });
}

// "Shift Photo Time...".
void AddShiftPhotoTimeCommand(CMainFrame& frame) {
    AddFrameCommand(
        frame, {kShiftPhotoTimeId, kShiftPhotoTimeButtonId},
        [&frame] { OnShiftPhotoTime(CPhotoManager::Instance(), &frame); }, ProjectHasPhotos);
}

// The core's questions, failures and notices as message boxes of the shell.
int ShowCoreMessage(const std::u16string& text, int style) {
    uint32_t boxStyle = kXmbOk | kXmbIconExclamation;
    if (style == kPrjMessageYesNo) boxStyle = kXmbYesNo | kXmbIconQuestion;
    if (style == kPrjMessageError) boxStyle = kXmbOk | kXmbIconHand;
    return Prompts().Message(nullptr, QString::fromStdU16String(text), boxStyle);
}

}  // namespace

struct TrackerPlatform::Layers {
    platform::QtTimeZones zones;
    platform::LibsecretStore secrets;
    // Started on the first photo whose metadata the program cannot read or write itself.
    ExifToolProcess exifTool;
};

TrackerPlatform::TrackerPlatform() : m_layers(std::make_unique<Layers>()) {
    platform::SetTimeZoneSource(&m_layers->zones);
    platform::SetSecretStore(&m_layers->secrets);
    platform::InstallQtImageKit();
    SetExifTool(&m_layers->exifTool);
    InstallSecretNotice();
    PrjSetMessageCallback(ShowCoreMessage);
}

TrackerPlatform::~TrackerPlatform() {
    PrjSetMessageCallback(nullptr);
    SetExifTool(nullptr);
    platform::SetSecretStore(nullptr);
    platform::SetTimeZoneSource(nullptr);
}

TrackerParts ProgramParts() {
    // Until the program has a sport database, every track is an activity of its own.
    static SportLogStandIn sportLog(true);
    static PhotoLibraryLinkAdapter photoLibrary(CPhotoManager::Instance());
    static PhotoPaneLibrary paneLibrary(CPhotoManager::Instance());
    TrackerParts parts;
    // In the order project, GPS, photo, track, tool, help.
    parts.commandObjects = {
        []() -> cmdObj_V* { return prjCmdObj_C::Instance(); },
        []() -> cmdObj_V* { return gpsCmdObj_C::Instance(); },
        []() -> cmdObj_V* { return photoCmdObj_C::Instance(); },
        []() -> cmdObj_V* { return trackCmdObj_C::Instance(); },
        []() -> cmdObj_V* { return toolCmdObj_C::Instance(); },
        []() -> cmdObj_V* { return helpCmdObj_C::Instance(); },
    };
    parts.panes[FramePaneKind::kWebMap] = [](CTabPageWnds* container,
                                             QWidget* parent) -> FramePane_A* {
        return CGoogleMapPane::Create(container, parent, &paneLibrary);
    };
    parts.panes[FramePaneKind::kPhotoView] = CPhotoMgrDlg::Factory(CPhotoManager::Instance());
    parts.panes[FramePaneKind::kPhotoList] =
        CPhotoListDlg::Factory(CPhotoManager::Instance(), &photoLibrary);
    parts.panes[FramePaneKind::kMediaList] = CMediaListDlg::Factory(paneLibrary);
    parts.frameSetups.push_back(AddLoggerCommands);
    parts.frameSetups.push_back(AddExportHtmlCommand);
    parts.frameSetups.push_back(AddMainFrameCommands);
    parts.frameSetups.push_back(AddShiftPhotoTimeCommand);
    parts.sportLog = &sportLog;
    parts.photoLibrary = &photoLibrary;
    return parts;
}

int RunTracker(int argc, char** argv, TrackerParts parts) {
    // The web engine's sandbox refuses to run as root; a user who starts the program as root
    // gets the map without it.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication qt(argc, argv);
    // Numbers are read and written in the C locale, whatever the user's.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setQuitOnLastWindowClosed(false);
    const TrackerPlatform layers;
    int code = 0;
    {
        CMorrowvaneApp app(std::move(parts));
        if (app.InitInstance(argc, argv)) {
            if (!app.IsEnding()) qt.exec();
        } else {
            app.CloseMainFrame();
        }
        code = app.ExitInstance();
    }
    return code;
}
