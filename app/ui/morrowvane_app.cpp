#include "app/ui/morrowvane_app.h"

#include <QApplication>
#include <QScreen>
#include <QThread>

#include "app/app_profile.h"
#include "app/cmd_registry.h"
#include "app/debug_dump_file.h"
#include "app/destination_link.h"
#include "app/localized_strings.h"
#include "app/map_viewport_link.h"
#include "app/options_store.h"
#include "app/photo_library_link.h"
#include "app/prj_cmd_object.h"
#include "app/program_resources.h"
#include "app/resource_ids.h"
#include "app/sport_log_link.h"
#include "app/terrain_options.h"
#include "app/time_zone_list.h"
#include "app/ui/main_frame.h"
#include "app/ui/my_poi_doc.h"
#include "app/ui/prj_mgr_error.h"
#include "app/ui/splash_window.h"
#include "platform/folders.h"
#include "platform/utf16.h"
#include "store/projects/icon_pool.h"
#include "store/projects/prj_message.h"
#include "store/projects/project_manager.h"
#include "store/projects/project_resources.h"
#include "store/projects/project_result.h"
#include "store/projects/project_trace.h"

namespace {

void Trace(const char16_t* text) {
    CDebugDumpFile::Instance().WriteLine(text);
}

// Where the main window first appears: most of the screen it starts on.
QRect DefaultFrameGeometry() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    QRect frame(QPoint(), available.size() * 4 / 5);
    frame.moveCenter(available.center());
    return frame;
}

// Ends the event loops that run (the program's own and any dialog's over it) with the code.
// Without one running there is nothing to end: the program is still starting or already past
// its loop. Qt would keep such a request, and every dialog opened after it (the questions and
// messages of the exit steps) would close at once, unseen.
void EndEventLoops(int code) {
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(code);
}

}  // namespace

CMorrowvaneApp::CMorrowvaneApp(TrackerParts parts)
    : m_parts(std::move(parts)), m_iconPoolListHdl(SystemPoolIconMgr::Instance(), 16, 16) {}

CMorrowvaneApp::~CMorrowvaneApp() {
    m_splash.reset();
    m_frame.reset();
    if (m_document) CProjectMgr::g_PrjMgr().SetDocument(nullptr);
    SetPrjDocument(nullptr);
    m_document.reset();
    if (GetAppLink() == this) SetAppLink(nullptr);
    // The windows that showed its activities are gone.
    if (m_parts.sportLog) m_parts.sportLog->Close();
    SetSportLogLink(nullptr);
    SetPhotoLibraryLink(nullptr);
    SetMapViewportLink(nullptr);
    SetDestinationLink(nullptr);
}

bool CMorrowvaneApp::InitInstance(int argc, char** argv) {
    SetAppLink(this);
    SetSportLogLink(m_parts.sportLog);
    SetPhotoLibraryLink(m_parts.photoLibrary);
    SetMapViewportLink(m_parts.mapViewport);
    SetDestinationLink(m_parts.destinations);

    ProcessRegressCmdArgs(argc, argv);
    PrepareRunMarker();
    // The graphics, control and component libraries of other systems have no counterpart
    // here: their steps keep their trace texts.
    Trace(u">>Initialize GDI+.\n");
    Trace(u">>InitCommonControls\n");
    Trace(u">>Initialize OLE libraries\n");
    Trace(u">>CWinApp::InitInstance\n");
    QGuiApplication::setApplicationDisplayName(CMainFrame::AppName());
    Trace(u">>InitPrjMgr\n");
    InitPrjMgr();
    Trace(u">>SetupUiAdvancedOptions\n");
    m_options.LoadViewOptionFromReg();
    m_options.LoadUnitOptionFromReg();
    LoadPhotoOptions();
    // The document type is registered with the desktop by the installed .desktop file.
    Trace(u">>Register the application's document templates\n");
    Trace(u">>EnableShellOpen\n");
    Trace(u">>RegisterShellFileTypes\n");
    Trace(u">>ParseCommandLine\n");
    Trace(u">>RegisterCmdTable\n");
    RegisterAllCmdTables(m_parts.commandObjects.data(),
                         static_cast<int>(m_parts.commandObjects.size()));
    Trace(u">>ProcessShellCommand\n");
    if (!ProcessShellCommand()) {
        m_exitCode = 1;
        return false;
    }

    m_splash = std::make_unique<CInitSplashScreenWnd>(m_frame.get(), kBitmapSplash);
    m_splash->SetText(u"");
    Trace(u">>CMainFrame::ActivateFrame\n");
    m_frame->ActivateFrame();
    Trace(u">>CMainFrame::Reset\n");
    m_frame->Reset();
    CProjectMgr::g_PrjMgr().SetDocument(m_document.get());
    Trace(u">>m_iconPoolListHdl.UpdateListFromIconMgr\n");
    m_iconPoolListHdl.UpdateListFromIconMgr();
    if (m_parts.sportLog) EnsureCurrentUser(*m_parts.sportLog);
    Trace(u">>CMainFrame::DragAcceptFiles\n");
    m_frame->DragAcceptFiles();

    if (!m_args.projectFile.empty()) {
        Trace(u">>import ulvom file\n");
        if (prjCmdObj_C::Instance()->OpenProject(m_args.projectFile)->status != kCmdSuccess) {
            ShowPrjMgrError(kPrjErrOpen, m_args.projectFile, m_frame.get());
            CloseSplash();
            m_exitCode = 1;
            return false;
        }
    } else {
        Trace(u">>create a new project\n");
        std::u16string name;
        LoadLocalizedString(kStrUntitled, name);
        prjCmdObj_C::Instance()->NewProject(name, false);
        Trace(u">>end create a new project\n");
    }
    if (!m_args.scriptPath.empty()) {
        cmdRegistry_C::SetPlayingScript(true);
        cmdRegistry_C::Instance().PlayScript(m_args.scriptPath.c_str());
    }
    Trace(u">>return CMorrowvaneApp::InitInstance\n");
    CloseSplash();
    return true;
}

void CMorrowvaneApp::ProcessRegressCmdArgs(int argc, char** argv) {
    m_args = CStartArgs::Parse(argc, argv);
    cmdRegistry_C::Instance().OpenLogFiles(
        m_args.hasRecord ? m_args.recordPath.c_str() : nullptr,
        m_args.hasDump ? m_args.dumpPath.c_str() : nullptr,
        m_args.scriptPath.empty() ? nullptr : m_args.scriptPath.c_str());
    Trace(u">>After ProcessRegressCmdArgs\n");
}

void CMorrowvaneApp::PrepareRunMarker() {
    // The layout of the last run is never restored: the profile goes at every start.
    DeleteAppProfile();
    const std::u16string folder = cmdRegistry_C::Instance().GetStateFolder();
    if (folder.empty()) return;
    if (m_fileRunMarker.Prepare(folder + u"preRunningFile.tmp") == CRunMarker::kLeftOver) {
        Trace(u">>PrepareRunMarker: the last run did not end cleanly\n");
        DeleteAppProfile();
    }
}

void CMorrowvaneApp::RemoveRunMarker() {
    m_fileRunMarker.Remove();
}

void CMorrowvaneApp::InitPrjMgr() {
    const std::u16string workspace =
        platform::FromUtf8(platform::DocumentsFolder()) + u"Fyndel_Workspace";
    Opt_SetWorkspaceLocation(workspace);
    // The program's own writable folder holds the working copies, templates and the icons
    // the user imports; the icons that come with the program lie under those.
    const std::u16string programFolder = cmdRegistry_C::Instance().GetStateFolder();
    const std::string resources = ProgramResourceFolder();
    if (!resources.empty())
        SystemPoolIconMgr::Instance().SetShippedFolder(platform::FromUtf8(resources + "icons"));
    CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    InstallProjectResources(manager);
    manager.InitWorkspace(programFolder);
    // A documents folder that does not exist yet is made with the workspace in it.
    platform::MakeFolders(platform::ToUtf8(workspace));
    manager.SetWorkspacePath(workspace);
    // Before the sport log opens: its activities climb by the setting's hysteresis.
    ApplyTerrainOptions(workspace);
    PrjSetTraceCallback(DebugTraceCallback);
    std::u16string caption;
    LoadLocalizedString(kStrWaitingForSportLog, caption);
    if (m_parts.sportLog) m_parts.sportLog->Open(programFolder, workspace, caption);
}

void CMorrowvaneApp::LoadPhotoOptions() {
    CTimeZoneList zones;
    const PhotoStartOptions options = LoadPhotoOptionFromReg(zones);
    PhotoLibraryLink_A* library = m_parts.photoLibrary;
    if (!library) return;
    library->SetClockOffset(options.clockOffset);
    library->SetSecondOffset(options.displayOffset);
    library->SetBindTolerance(options.bindTolerance);
    library->SetGroupDistance(options.groupDistance);
}

bool CMorrowvaneApp::ProcessShellCommand() {
    m_document = std::make_unique<CmyPOIDoc>();
    SetPrjDocument(m_document.get());
    m_frame = std::make_unique<CMainFrame>(m_parts.panes);
    m_document->SetFrame(m_frame.get());
    if (!m_frame->Create(DefaultFrameGeometry())) return false;
    // The window may be closed while start-up still serves events (under the splash, during
    // the script): the program then ends without waiting in its event loop.
    QObject::connect(m_frame.get(), &CMainFrame::Closed, [this] {
        m_frameClosed = true;
        EndEventLoops(0);
    });
    m_document->ConnectFrame(*m_frame);
    for (const auto& setup : m_parts.frameSetups) setup(*this);
    return m_document->OnNewDocument();
}

void CMorrowvaneApp::CloseSplash() {
    m_splash.reset();
}

void CMorrowvaneApp::CloseMainFrame() {
    if (m_frame) m_frame->CloseWithoutAsking();
}

int CMorrowvaneApp::ExitInstance() {
    if (!m_shutDown) prjCmdObj_C::Instance()->ExitProg();
    return m_exitCode;
}

void CMorrowvaneApp::SaveSportLog() {
    if (!m_parts.sportLog || m_parts.sportLog->SaveIfChanged()) return;
    // The changes stay in the sport database's open transaction, which ends unwritten with the
    // program: the user must hear of it.
    PrjMessageBox(u"The sport log could not be saved, and its changes of this run are lost.\n\n" +
                      m_parts.sportLog->GetSaveError(),
                  kPrjMessageError);
}

int CMorrowvaneApp::ShutDown() {
    if (m_shutDown) return m_exitCode;
    m_shutDown = true;
    m_options.SaveViewOptionToReg();
    m_options.SaveUnitOptionToReg();
    SaveSportLog();
    RemoveRunMarker();
    // A script's exitProg ends the program where it stands: the window closes now and the
    // event loop does not run.
    CloseMainFrame();
    EndEventLoops(m_exitCode);
    return m_exitCode;
}
