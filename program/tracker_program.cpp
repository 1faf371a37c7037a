/*
 * Assembles the tracker from its modules and runs it. ProgramParts gathers the command objects,
 * the pane factories and the window set-ups, tied together by function-local statics that outlive
 * the call; RunTracker then builds the application from these parts on top of the platform layers.
 * The main function evaluates ProgramParts before RunTracker makes the desktop program, so widgets
 * may be created only inside the callbacks stored here, not while the parts are gathered.
 * TrackerPlatform lends its layers to global hooks and takes them back before they are destroyed.
 */
#include "program/tracker_program.h"

#include "app/cmd_object.h"
#include "app/help_cmd_object.h"
#include "app/photo_cmd_object.h"
#include "app/prj_cmd_object.h"
#include "app/tool_cmd_object.h"
#include "app/track_cmd_object.h"
#include "app/ui/desktop_program.h"
#include "app/ui/main_frame.h"
#include "app/ui/morrowvane_app.h"
#include "app/ui/options_dlg.h"
#include "app/ui/secret_notice.h"
#include "app/ui/splitter_wnd.h"
#include "app/ui/tab_page_wnds.h"
#include "app/ui/ui_prompts.h"
#include "areamap/ui/main_area_map_wnd.h"
#include "base/ui/progress_runner.h"
#include "base/x_message_box_params.h"
#include "logger/commands/activity_cmd_object.h"
#include "logger/commands/gps_cmd_object.h"
#include "logger/session/logger_session.h"
#include "panels/destination_db.h"
#include "panels/ui/dest_list_dlg.h"
#include "panels/ui/finder_list_dlg.h"
#include "panels/ui/map_panels.h"
#include "panels/ui/obj_info_web_dlg.h"
#include "panels/ui/poi_list_dlg.h"
#include "panels/ui/route_list_dlg.h"
#include "panels/ui/speed_altitude_view_dlg.h"
#include "panels/ui/track_list_dlg.h"
#include "photo/exif_tool.h"
#include "photo/photo_library_link_adapter.h"
#include "photo/photo_manager.h"
#include "photo/photo_pane_library.h"
#include "photo/ui/media_list_dlg.h"
#include "photo/ui/photo_list_dlg.h"
#include "photo/ui/photo_mgr_dlg.h"
#include "photo/work_copy.h"
#include "platform/image/qt_image_kit.h"
#include "platform/secret/libsecret_store.h"
#include "platform/time_zone/qt_time_zones.h"
#include "program/facebook_command.h"
#include "program/flickr_upload_command.h"
#include "program/frame_commands.h"
#include "program/heatmap_sources.h"
#include "program/jognote_command.h"
#include "program/locr_upload_command.h"
#include "sport/log/sport_db.h"
#include "sport/ui/sport_report_dialogs.h"
#include "sportviews/ui/activity_page_dlg.h"
#include "sportviews/ui/statistics_page_dlg.h"
#include "store/projects/prj_message.h"
#include "store/ui/text_bitmap.h"
#include "upload/ui/request_event_pump.h"
#include "webmap/map_commands_link.h"
#include "webmap/shared_viewport_link.h"
#include "webmap/ui/google_map_pane.h"
#include "webmap/ui/google_map_view.h"
#include "webmap/ui/maps_options_page.h"

namespace {

// The core's questions, failures and notices as message boxes of the shell.
int ShowCoreMessage(const std::u16string& text, int style) {
    // A style that is neither the question nor the error keeps this default, a plain OK box with
    // an exclamation mark. The caller gets back the value of the message box unchanged.
    uint32_t boxStyle = kXmbOk | kXmbIconExclamation;
    if (style == kPrjMessageYesNo) boxStyle = kXmbYesNo | kXmbIconQuestion;
    if (style == kPrjMessageError) boxStyle = kXmbOk | kXmbIconHand;
    return Prompts().Message(nullptr, QString::fromStdU16String(text), boxStyle);
}

// The sport store's update of old activities at start-up, in a progress window made when the
// store first reports.
class ProgramSportProgress : public SportProgress_A {
  public:
    void Show() override { Window().Show(); }
    void SetTitle(const std::u16string& text) override { Window().SetTitle(text.c_str()); }
    void SetText(int line, const std::u16string& text) override {
        Window().SetText(line, text.c_str());
    }
    void SetPos(int pos, int range) override { Window().SetPos(pos, range); }
    // Closing without a window does nothing. Dropping the window afterwards makes the next report
    // start with a fresh one.
    void Close() override {
        if (m_window) m_window->Close();
        m_window.reset();
    }

  private:
    // The window is made here and not in the constructor, because the static progress object is
    // built in ProgramParts, before the desktop program exists.
    quvoModelessProgress_C& Window() {
        if (!m_window) m_window = std::make_unique<quvoModelessProgress_C>();
        return *m_window;
    }
    std::unique_ptr<quvoModelessProgress_C> m_window;
};

// The map pane's globe-viewer button runs the project command.
class ProgramMapCommands : public MapCommandsLink_A {
  public:
    void ViewInGlobeViewer() override { prjCmdObj_C::Instance()->ViewInGoogleEarth(); }
};

}  // namespace

// Owns the objects whose addresses the constructor hands to the global hooks. They sit behind a
// unique_ptr, so their addresses stay fixed for the whole life of TrackerPlatform.
struct TrackerPlatform::Layers {
    platform::QtTimeZones zones;
    platform::LibsecretStore secrets;
    // Started on the first photo whose metadata the program cannot read or write itself.
    ExifToolProcess exifTool;
};

TrackerPlatform::TrackerPlatform() : m_layers(std::make_unique<Layers>()) {
    // The hooks receive plain pointers into m_layers and own nothing, so each pointer set here has
    // to be withdrawn in the destructor.
    platform::SetTimeZoneSource(&m_layers->zones);
    platform::SetSecretStore(&m_layers->secrets);
    platform::InstallQtImageKit();
    SetExifTool(&m_layers->exifTool);
    InstallSecretNotice();
    PrjSetMessageCallback(ShowCoreMessage);
    // Names a device cannot show as text go out as pictures of their characters.
    LoggerSession::SetDefaultGlyphRenderer(RenderTextBitmap);
    // A killed run could not remove its photo work folder.
    RemoveLeftPhotoWorkFolders();
}

// The body runs before m_layers is destroyed, so the hooks are cleared while the objects behind
// them still exist. A layer added to the constructor as a pointer needs its reset here too.
TrackerPlatform::~TrackerPlatform() {
    LoggerSession::SetDefaultGlyphRenderer(nullptr);
    PrjSetMessageCallback(nullptr);
    SetExifTool(nullptr);
    platform::SetSecretStore(nullptr);
    platform::SetTimeZoneSource(nullptr);
}

TrackerParts ProgramParts() {
    // The options of the maps' tiles have a page of their own in the Options dialog.
    static const bool mapsPage = [] {
        // Sits in the initializer of a static, which runs once however often ProgramParts is
        // called; a plain call would add the page again each time.
        COptionsDlg::AddPage([](QWidget* parent) { return new CMapsOptionsPage(parent); });
        return true;
    }();
    (void)mapsPage;
    // The maps' heatmap of the user's trips.
    static const bool heatmap = [] {
        InstallTrackerHeatmap();
        return true;
    }();
    (void)heatmap;
    // The sport log is given only the address of this object and of the reports below, so both are
    // static and remain after ProgramParts returns.
    static ProgramSportProgress sportProgress;
    CSportDB& sportLog = CSportDB::Instance();
    sportLog.SetProgress(&sportProgress);
    static SportReportDialogs reports;
    sportLog.SetReports(&reports);
    static PhotoLibraryLinkAdapter photoLibrary(CPhotoManager::Instance());
    static PhotoPaneLibrary paneLibrary(CPhotoManager::Instance());
    static SharedViewportLink viewport;
    // The parts carry raw pointers to the statics and singletons and own none of them, so they can
    // be moved into the application freely.
    TrackerParts parts;
    // In the order project, GPS, activity, photo, track, tool, help.
    parts.commandObjects = {
        []() -> cmdObj_V* { return prjCmdObj_C::Instance(); },
        []() -> cmdObj_V* { return gpsCmdObj_C::Instance(); },
        []() -> cmdObj_V* { return activityCmdObj_C::Instance(); },
        []() -> cmdObj_V* { return photoCmdObj_C::Instance(); },
        []() -> cmdObj_V* { return trackCmdObj_C::Instance(); },
        []() -> cmdObj_V* { return toolCmdObj_C::Instance(); },
        []() -> cmdObj_V* { return helpCmdObj_C::Instance(); },
    };
    // One set of panels is shared by the web map, the area map and the track list. Each of the
    // callbacks below reaches it without a capture because it is static, which also keeps it valid
    // when a pane is made long after this function has returned.
    static CMapPanels mapPanels;
    static ProgramMapCommands mapCommands;
    parts.panes[FramePaneKind::kWebMap] = [](CTabPageWnds* container,
                                             QWidget* parent) -> FramePane_A* {
        CGoogleMapPane* pane = CGoogleMapPane::Create(container, parent, &paneLibrary);
        // Creation may yield null, which is returned as it is. Otherwise the links go both ways:
        // the panels learn their owner view, and the view learns its panels and commands.
        if (pane) {
            mapPanels.SetOwner(pane->View());
            pane->View()->SetPanels(&mapPanels);
            pane->View()->SetCommands(&mapCommands);
        }
        return pane;
    };
    CMainAreaMapWnd::SetPanels(&mapPanels);
    parts.panes[FramePaneKind::kAreaMap] = CMainAreaMapWnd::Create;
    parts.panes[FramePaneKind::kTrackList] = [](CTabPageWnds* container,
                                                QWidget* parent) -> FramePane_A* {
        FramePane_A* pane = CTrackListDlg::Factory(CPhotoManager::Instance())(container, parent);
        // The cast is unchecked and relies on this factory making a CTrackListDlg; a null pane
        // stays null through it.
        mapPanels.SetTrackList(static_cast<CTrackListDlg*>(pane));
        return pane;
    };
    parts.panes[FramePaneKind::kSpeedAltitude] = CSpeedAltitudeViewDlg::Factory();
    parts.panes[FramePaneKind::kPhotoView] = CPhotoMgrDlg::Factory(CPhotoManager::Instance());
    parts.panes[FramePaneKind::kPhotoList] =
        CPhotoListDlg::Factory(CPhotoManager::Instance(), &photoLibrary);
    parts.panes[FramePaneKind::kMediaList] = CMediaListDlg::Factory(paneLibrary);
    parts.panes[FramePaneKind::kDestinationList] = CDestListDlg::Factory();
    parts.panes[FramePaneKind::kFinderList] = CFinderListDlg::Factory();
    parts.panes[FramePaneKind::kActivityPage] = CActivityPageDlg::Factory();
    parts.panes[FramePaneKind::kPOIList] = CPOIListDlg::Factory();
    parts.panes[FramePaneKind::kRouteList] = CRouteListDlg::Factory();
    parts.panes[FramePaneKind::kStatisticsPage] = CStatisticsPageDlg::Factory();
    parts.frameSetups.push_back(AddFrameCommands);
    parts.frameSetups.push_back(AddJogNoteCommand);
    parts.frameSetups.push_back(AddFlickrUploadCommand);
    parts.frameSetups.push_back(AddLocrUploadCommand);
    parts.frameSetups.push_back(AddFacebookUploadCommand);
    parts.frameSetups.push_back(AddManageFacebookProjectsCommand);
    // The info browser is the last of the panels, so the pages before it keep their numbers.
    parts.frameSetups.push_back([](CMorrowvaneApp& app) {
        CTabPageWnds* panels = app.MainFrame()->PanelTabs();
        auto* info = new CObjInfoWebDlg(panels);
        // The tab goes in with an empty title, and the texts are loaded only once the page is
        // among the tabs.
        panels->addTab(info, QString());
        info->ReloadTexts();
        // Comes after the new tab is in place, so that the minimum widths are worked out with it
        // present.
        app.MainFrame()->TourSplitter()->UpdateMinimumWidths();
    });
    parts.sportLog = &sportLog;
    parts.photoLibrary = &photoLibrary;
    parts.mapViewport = &viewport;
    parts.destinations = &DestinationDB::Instance();
    return parts;
}

// The declarations fix the lifetimes: the desktop program comes first, then the platform layers,
// then the application, and they are destroyed in the reverse order. The application can therefore
// use the time zones, the secret store and the message callback until its own destructor is done.
int RunTracker(int argc, char** argv, TrackerParts parts) {
    CDesktopProgram qt(argc, argv);
    PumpEventsWhileRequestsRun();
    const TrackerPlatform layers;
    int code = 0;
    {
        // The inner block destroys the application before the function returns its code, while the
        // layers and the desktop program are still alive.
        CMorrowvaneApp app(std::move(parts));
        if (app.InitInstance(argc, argv)) {
            // Initialization can succeed with the application already ending; the event loop is
            // then skipped, as it might wait for a quit that has already been asked for.
            if (!app.IsEnding()) qt.Exec();
        } else {
            app.CloseMainFrame();
        }
        // Runs after a failed start as well as after a normal one. Its value is the exit code of
        // the program; whatever the event loop returns is not used.
        code = app.ExitInstance();
    }
    return code;
}
