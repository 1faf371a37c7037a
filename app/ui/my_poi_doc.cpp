/*
 * Changes the active project through the CProjectMgr singleton and then brings the map pages,
 * panes and title in line with it. The usual path is the save question, the manager call,
 * UpdateContents, SetModifiedFlag and FireProjectChange, and a refused manager call is shown
 * through ShowPrjMgrError. The menu and file-drop handlers ask the question themselves and then
 * run a command of prjCmdObj_C, with m_saveAnswered keeping the question from coming twice.
 * Changes reported on the program bus come in through OnLogChange, OnPhotoChange and OnDBModified,
 * which set the modified flag that the next save question reads.
 */
#include "app/ui/my_poi_doc.h"

#include <vector>

#include "app/debug_dump_file.h"
#include "app/description_fields.h"
#include "app/destination_link.h"
#include "app/localized_strings.h"
#include "app/main_wnd_link.h"
#include "app/options_store.h"
#include "app/photo_library_link.h"
#include "app/prj_cmd_object.h"
#include "app/resource_ids.h"
#include "app/sport_log_link.h"
#include "app/ui/area_map_wnd.h"
#include "app/ui/localized_text.h"
#include "app/ui/main_frame.h"
#include "app/ui/prj_mgr_error.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "platform/text_case.h"
#include "store/objects/map_record.h"
#include "store/projects/project_db.h"
#include "store/projects/project_list.h"
#include "store/projects/project_manager.h"
#include "store/projects/project_package.h"

namespace {

const QString kProjectFileFilter = QStringLiteral("Project File (*.ulvom)|*.ulvom||");
const QString kMapFileFilter = QStringLiteral("Map File (*.ulvom)|*.ulvom||");
const QString kProjectFileExtension = QStringLiteral("ulvom");

void Trace(const char16_t* text) {
    CDebugDumpFile::Instance().WriteLine(text);
}

// The file's name without its folder and its extension.
std::u16string FileTitle(const std::u16string& path) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole string is taken as
    // the name. Only the last dot cuts: "/tours/Alps.v2.ulvom" gives "Alps.v2".
    std::u16string name = path.substr(path.rfind(u'/') + 1);
    const size_t dot = name.rfind(u'.');
    if (dot != std::u16string::npos) name.resize(dot);
    return name;
}

// The workspace project's own spelling of a name compared without case, as project names are;
// empty when there is no such project.
std::u16string StoredProjectName(CProjectMgr& manager, const std::u16string& name) {
    ProjectList projects;
    const int32_t count = manager.ListProjects(projects);
    for (int32_t i = 0; i < count; ++i) {
        if (platform::EqualNoCase(projects.entries[i].name, name)) return projects.entries[i].name;
    }
    return u"";
}

// A null database counts as empty. The placemarks are listed only when no line was found.
bool HasLinesOrPlacemarks(wivProjectDB* db) {
    wivObjList objects;
    return db && (wivProjectDB_ListLines(db, objects, nullptr, true) > 0 ||
                  wivProjectDB_ListPOIs(db, objects, nullptr, wivGeoBox()) > 0);
}

// While the object lives the save question counts as answered.
class SaveAnswered {
  public:
    // The earlier value is kept and put back, not simply cleared, so that objects can nest: when
    // OpenProjectFile runs inside AfterSaveQuestion, its end leaves the flag set for the outer
    // one.
    explicit SaveAnswered(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~SaveAnswered() { m_flag = m_was; }
    SaveAnswered(const SaveAnswered&) = delete;
    SaveAnswered& operator=(const SaveAnswered&) = delete;

  private:
    // Refers to the document's own flag, so the object must not outlive the document.
    bool& m_flag;
    bool m_was;
};

}  // namespace

CmyPOIDoc::CmyPOIDoc() : m_prjIconListHdl(ProjectIconMgr::Instance(), 16, 16) {}

CmyPOIDoc::~CmyPOIDoc() = default;

// The frame is not owned and may be null, which is why m_frame is tested before its members are
// used. The map pages must get the same pointer.
void CmyPOIDoc::SetFrame(CMainFrame* frame) {
    m_frame = frame;
    m_mapPages.SetFrame(frame);
}

// Both handlers capture this, so the document must live as long as the frame can call them.
// CMorrowvaneApp declares m_document before m_frame, so member destruction takes the frame first.
void CmyPOIDoc::ConnectFrame(CMainFrame& frame) {
    frame.SetCloseQuery([this] { return CanCloseFrame(); });
    frame.SetOpenFileHandler([this](const QString& path) { OpenDocumentFile(path); });
}

// Leaves the modified flag and the title alone; NewProject sets them once the new content is in
// place.
bool CmyPOIDoc::OnNewDocument() {
    RemoveContents();
    return true;
}

void CmyPOIDoc::RemoveContents() {
    m_mapPages.RemoveMapPages();
    if (FramePane_A* photoView = m_frame ? m_frame->Pane(FramePaneKind::kPhotoView) : nullptr)
        photoView->Reset();
}

// --- Project operations -----------------------------------------------------------------------

bool CmyPOIDoc::NewProject(const std::u16string& name, const std::u16string& templateName,
                           bool report) {
    // Asks no save question itself; OnFileNew does so before it runs the command. The report flag
    // reaches only the creation without a template.
    Trace(u">>CmyPOIDoc::NewProject\n");
    CWaitCursor wait;
    CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    int32_t code = 0;
    std::u16string used = name;
    wivProjectDoc_C* project = nullptr;
    if (!templateName.empty()) {
        Trace(u">>CProjectMgr::g_PrjMgr()->CreateNewProjectFromTemplate()\n");
        project = manager.CreateNewProjectFromTemplate(used, templateName, code);
    } else {
        Trace(u">>CProjectMgr::g_PrjMgr()->CreateNewProject()\n");
        project = manager.CreateNewProject(used, code, report);
    }
    if (!project) {
        ShowPrjMgrError(code, used, m_frame);
        return false;
    }
    Trace(u">>CmyPOIDoc::OnNewDocument\n");
    // The project the changes belonged to is closed already: there is nothing left to ask
    // about.
    OnNewDocument();
    // Without this the next Save with reusePath would write the new project over the file of the
    // previous one.
    m_lastProjectFile.clear();
    Trace(u">>CmyPOIDoc::UpdateContents\n");
    UpdateContents(true);
    Trace(u">>m_prjIconListHdl.UpdateListFromIconMgr()\n");
    m_prjIconListHdl.UpdateListFromIconMgr();
    Trace(u">>CmyPOIDoc::UpdateAllViews()\n");
    // This also rewrites the title from the active project's name, so it must follow the creation.
    // Coming after UpdateContents, it also drops a modified mark that a bus event may have set
    // during the rebuild.
    SetModifiedFlag(false);
    Trace(u">>Start CEventTrigger::ProjectChange\n");
    FireProjectChange();
    Trace(u">>End CEventTrigger::ProjectChange\n");
    return true;
}

bool CmyPOIDoc::OpenProject(const std::u16string& name) {
    // Answers true at once when the question was already settled by AfterSaveQuestion or
    // OpenProjectFile.
    if (!SaveModified()) return false;
    CWaitCursor wait;
    RemoveContents();
    CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    // Must be read before the manager's OpenProject, which closes the project shown so far even
    // when it fails.
    const std::u16string previous = manager.GetActiveProjectName();
    int32_t code = 0;
    if (!manager.OpenProject(name, code)) {
        ShowPrjMgrError(code, name, m_frame);
        // The project manager closed the project shown before: it comes back as it was saved
        // (its changes were saved or let go at the save question).
        int32_t reopened = 0;
        // A second code variable is used because the failure was already reported. If the old
        // project does not come back either, the document stays empty as RemoveContents left it.
        if (!previous.empty() && manager.OpenProject(previous, reopened)) {
            UpdateContents();
            FireProjectChange();
        }
        SetModifiedFlag(false);
        return false;
    }
    // Before anything reads the fields by their names.
    std::u16string description;
    LoadLocalizedString(kStrDescription, description);
    ConvertDescriptionFields(manager.GetActiveDB(), description);
    UpdateContents();
    FireProjectChange();
    if (m_frame) m_frame->SelectPanelTab(kPanelTrackList);
    SetModifiedFlag(false);
    GiveTracksToSportLog();
    return true;
}

// Saves through the manager only and leaves m_lastProjectFile as it is. After a failure the
// modified flag stays set, so the save question still comes.
bool CmyPOIDoc::SaveProject() {
    CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    const int32_t code = manager.SaveActiveProject();
    if (code != 0) {
        ShowPrjMgrError(code, manager.GetActiveProjectName(), m_frame);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CmyPOIDoc::SaveProjectAs(const std::u16string& name) {
    int32_t code = 0;
    if (!CProjectMgr::g_PrjMgr().SaveProjectAs(name, code)) {
        ShowPrjMgrError(code, name, m_frame);
        return false;
    }
    CWaitCursor wait;
    UpdateContents();
    SetModifiedFlag(false);
    FireProjectChange();
    GiveTracksToSportLog();
    return true;
}

prjOutcome CmyPOIDoc::ExportProject(const std::u16string& name, const std::u16string& path) {
    // The file's title also becomes the workspace name. With "Alps" active, "/tours/alps.ulvom" is
    // the same project, which is exported and saved in place. "/tours/Tour.ulvom" is another: a
    // stored "tour" is asked about, the file is written, "tour" is deleted and the active project
    // is saved as "Tour".
    CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    const std::u16string title = FileTitle(path);
    // Project names are compared without case, as the workspace's folders are.
    const bool sameProject = platform::EqualNoCase(title, manager.GetActiveProjectName());
    const std::u16string replaced = sameProject ? u"" : StoredProjectName(manager, title);
    // Asked before anything is written, so that declining leaves both the file and the workspace
    // untouched.
    if (!replaced.empty() && !AskReplaceProject(replaced)) return prjOutcome::kDeclined;
    CWaitCursor wait;
    // The file is written before a workspace project is deleted, so a failed export costs no
    // project.
    int32_t code = ExportProjectPackage(manager, name, path);
    if (code != 0) {
        ShowPrjMgrError(code, path, m_frame);
        return prjOutcome::kFailed;
    }
    // Set as soon as the file exists, even if a workspace step below fails.
    m_lastProjectFile = path;
    if (sameProject) {
        code = manager.SaveActiveProject();
        if (code != 0) {
            ShowPrjMgrError(code, title, m_frame);
            return prjOutcome::kFailed;
        }
    } else {
        if (!replaced.empty()) {
            // Frees the name for SaveProjectAs below. The stored spelling is used, which may
            // differ in case from the title.
            code = manager.DeleteProject(replaced);
            if (code != 0) {
                ShowPrjMgrError(code, replaced, m_frame);
                return prjOutcome::kFailed;
            }
        }
        if (!manager.SaveProjectAs(title, code)) {
            ShowPrjMgrError(code, title, m_frame);
            return prjOutcome::kFailed;
        }
        FireProjectChange();
    }
    UpdateContents();
    SetModifiedFlag(false);
    GiveTracksToSportLog();
    return prjOutcome::kDone;
}

bool CmyPOIDoc::AskReplaceProject(const std::u16string& name) {
    return Prompts().Message(
               m_frame, LocalizedFormat(kStrAskReplaceProject, QString::fromStdU16String(name)),
               kXmbYesNo | kXmbIconQuestion) == kXmbIdYes;
}

bool CmyPOIDoc::DeleteProject(const std::u16string& name) {
    CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    // An active name is empty when no project is open, so without the first test an empty name
    // would match it and count as active.
    const bool active =
        !name.empty() && platform::EqualNoCase(name, manager.GetActiveProjectName());
    if (active &&
        Prompts().Message(
            m_frame, LocalizedFormat(kStrAskDeleteActiveProject, QString::fromStdU16String(name)),
            kXmbOkCancel | kXmbIconQuestion) != kXmbIdOk) {
        return false;
    }
    {
        CWaitCursor wait;
        const int32_t code = manager.DeleteProject(name);
        if (code != 0) {
            ShowPrjMgrError(code, name, m_frame);
            return false;
        }
    }
    // The document is emptied before the listeners hear of the change. Deleting a project that is
    // not active leaves the pages and the modified flag alone, but still fires the event.
    if (active) ForgetClosedProject();
    FireProjectChange();
    return true;
}

std::u16string CmyPOIDoc::ImportProjectArchive(const std::u16string& path, int32_t flag) {
    CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    // A file of the active project's name may replace it, which closes it with its unsaved
    // changes: they are asked about first, as opening a project asks. Cancel imports nothing.
    const bool wasOpen = manager.GetActiveDB() != nullptr;
    if (wasOpen && platform::EqualNoCase(FileTitle(path), manager.GetActiveProjectName()) &&
        !SaveModified()) {
        return u"";
    }
    int32_t code = 0;
    const std::u16string name = ImportProjectPackage(manager, path, code, flag != 0, nullptr);
    if (code != 0) ShowPrjMgrError(code, path, m_frame);
    // A file that gave no project is no file to save into.
    if (!name.empty()) m_lastProjectFile = path;
    // Tested whatever the import returned, since an import that failed may also have closed the
    // active project. The imported project is not opened here; the caller gets its name, or an
    // empty one.
    if (wasOpen && !manager.GetActiveDB()) {
        ForgetClosedProject();
        FireProjectChange();
    }
    return name;
}

void CmyPOIDoc::ForgetClosedProject() {
    SetModifiedFlag(false);
    RemoveContents();
    if (m_frame) m_frame->Reset();
}

// After the answer No the modified flag is still set, so without the SaveAnswered object an
// OpenProject inside replace would ask again. The object lives until replace has returned.
bool CmyPOIDoc::AfterSaveQuestion(const std::function<bool()>& replace) {
    if (!SaveModified()) return false;
    const SaveAnswered answered(m_saveAnswered);
    return replace();
}

void CmyPOIDoc::UpdateContents(bool preloadDestinations) {
    const bool preload = preloadDestinations && Opt_GetPreloadDestFile();
    // The library and the destinations are refilled before the panes reload below, so a pane that
    // reads them finds the new project's data.
    if (PhotoLibraryLink_A* photos = GetPhotoLibraryLink()) photos->LoadFromProject();
    if (DestinationLink_A* destinations = GetDestinationLink())
        destinations->Init(Opt_GetDefaultCategories(), preload);
    // The windows of the maps of a project that was replaced go first.
    m_mapPages.RemoveMapPages();
    // With no active project the pages just stay removed, and the panes are still reloaded.
    if (wivProjectDB* db = CProjectMgr::g_PrjMgr().GetActiveDB()) {
        wivMap_C* global = db->GetGlobalMap();
        if (global && wivMap_IsGlobalOrCalibrated(global)) m_mapPages.AddMapPage(global, true);
        wivObjList maps;
        wivProjectDB_ListMaps(db, maps, nullptr, false, false);
        for (auto* pos = maps.GetHeadPosition(); pos;)
            m_mapPages.AddMapPage(static_cast<wivMap_C*>(maps.GetNext(pos)), false);
    }
    if (!m_frame) return;
    for (FramePaneKind kind : {FramePaneKind::kPhotoView, FramePaneKind::kPhotoList}) {
        if (FramePane_A* pane = m_frame->Pane(kind)) pane->Reload();
    }
    m_frame->WriteMapPage();
}

void CmyPOIDoc::GiveTracksToSportLog() {
    SportLogLink_A* sportLog = GetSportLogLink();
    wivProjectDB* db = CProjectMgr::g_PrjMgr().GetActiveDB();
    // Does nothing without a sport log or an open project. A project without lines still hands
    // over an empty list.
    if (!sportLog || !db) return;
    wivObjList lines;
    wivProjectDB_ListLines(db, lines, nullptr, true);
    std::vector<wivLine_C*> tracks;
    for (auto* pos = lines.GetHeadPosition(); pos;)
        tracks.push_back(static_cast<wivLine_C*>(lines.GetNext(pos)));
    sportLog->BindActivitiesToTracks(tracks);
}

// --- Saving -----------------------------------------------------------------------------------

bool CmyPOIDoc::SaveProjectFileDialog(const std::u16string& name, bool reusePath) {
    // The last file is reused only when the name is not empty too; otherwise the user chooses, and
    // cancelling there returns false with nothing written.
    std::u16string path;
    if (reusePath && !name.empty() && !m_lastProjectFile.empty()) {
        path = m_lastProjectFile;
    } else {
        path = Prompts().SaveFile(m_frame, kMapFileFilter, kProjectFileExtension).toStdU16String();
        if (path.empty()) return false;
    }
    return prjCmdObj_C::Instance()->ExportProject(name, path)->status == kCmdSuccess;
}

bool CmyPOIDoc::SaveModified() {
    if (!m_modified || m_saveAnswered) return true;
    std::u16string name = CProjectMgr::g_PrjMgr().GetActiveProjectName();
    // The substitute text is for the question only. The save below reads the active name afresh,
    // so a nameless project passes an empty name and SaveProjectFileDialog lets the user choose a
    // file.
    if (name.empty()) LoadLocalizedString(kStrUntitled, name);
    const int answer = Prompts().Message(
        m_frame, LocalizedFormat(kStrAskSaveChanges, QString::fromStdU16String(name)),
        kXmbYesNoCancel | kXmbIconQuestion);
    // The modified flag stays set here; clearing it is left to the callers, once the changes are
    // really given up.
    if (answer == kXmbIdNo) return true;
    if (answer != kXmbIdYes) return false;
    // Only changes that were saved may be replaced: a save cancelled or failed stops the caller.
    return SaveProjectFileDialog(CProjectMgr::g_PrjMgr().GetActiveProjectName(), true);
}

bool CmyPOIDoc::CanCloseFrame() {
    if (!SaveModified()) return false;
    // After the answer No this clears the mark, so a further close query does not ask again.
    SetModifiedFlag(false);
    return true;
}

void CmyPOIDoc::OnFileNew() {
    if (!SaveModified()) return;
    SetModifiedFlag(false);
    std::u16string name;
    LoadLocalizedString(kStrUntitled, name);
    prjCmdObj_C::Instance()->NewProject(name, true);
}

void CmyPOIDoc::OnFileOpen() {
    // Unlike OnFileNew, the flag is not cleared after the question: if the user then cancels the
    // file choice, the project stays open and its changes still count as unsaved.
    if (!SaveModified()) return;
    const QString path = Prompts().OpenFile(m_frame, kProjectFileFilter, nullptr);
    if (!path.isEmpty()) OpenProjectFile(path);
}

void CmyPOIDoc::OpenDocumentFile(const QString& path) {
    if (SaveModified()) OpenProjectFile(path);
}

void CmyPOIDoc::OpenProjectFile(const QString& path) {
    CWaitCursor wait;
    // The flag may still be set after the answer No, and OpenProject asks its own save question,
    // so it is marked as answered while the command runs.
    const SaveAnswered answered(m_saveAnswered);
    prjCmdObj_C::Instance()->OpenProject(path.toStdU16String());
}

// --- Title and modified flag ------------------------------------------------------------------

void CmyPOIDoc::SetModifiedFlag(bool modified) {
    // The title is rewritten even when the flag does not change, which is how it follows a change
    // of the active project. "Alps" with changes shows as "Alps*"; with no active project the
    // title is the untitled text without a star, whatever the flag.
    m_modified = modified;
    const std::u16string active = CProjectMgr::g_PrjMgr().GetActiveProjectName();
    if (active.empty()) {
        SetTitle(LocalizedText(kStrUntitled));
        return;
    }
    SetTitle(QString::fromStdU16String(active) + (modified ? "*" : ""));
}

void CmyPOIDoc::ShowMessage(const char16_t* text) {
    // The text must end with a zero character, as no length is given.
    Prompts().Message(m_frame, QString::fromUtf16(text), kXmbOk);
}

void CmyPOIDoc::SetTitle(const QString& title) {
    m_title = title;
    if (m_frame) m_frame->OnUpdateFrameTitle(m_title);
}

// --- Program bus ------------------------------------------------------------------------------

void CmyPOIDoc::FireProjectChange() {
    // The document's own listener does not include EvtProjectChange, so the operations must update
    // the document themselves and not count on this event.
    CEventTrigger::Instance().Fire(m_events.Get(), EvtProjectChange{});
}

void CmyPOIDoc::OnLogChange(const EvtLogChange& change) {
    if (change.fitMap) {
        // A window that has a map object only needs fitting to the data; with no window, or one
        // without a map, the pages are rebuilt from the project.
        AreaMapWnd_A* wnd = m_mapPages.GetActiveMapWnd();
        if (wnd && wnd->GetMapObject()) {
            wnd->FitToData();
        } else {
            UpdateContents();
        }
        // The window is fetched again because UpdateContents removes the map pages, and wnd may
        // have gone with them.
        if (AreaMapWnd_A* shown = m_mapPages.GetActiveMapWnd()) shown->AfterViewChange();
        m_mapPages.ActivateMapWnd();
    }
    SetModifiedFlag(true);
}

void CmyPOIDoc::OnPhotoChange(const EvtPhotoChange& change) {
    if (change.operation == kPhotoChangeUnstated &&
        HasLinesOrPlacemarks(CProjectMgr::g_PrjMgr().GetActiveDB())) {
        AreaMapWnd_A* wnd = m_mapPages.GetActiveMapWnd();
        if (wnd && !wnd->GetMapObject()) {
            // Both calls come before UpdateContents, which removes the page wnd belongs to; wnd
            // must not be used after it.
            wnd->AfterViewChange();
            m_mapPages.ActivateMapWnd();
            UpdateContents();
        }
    }
    // Set last, and for every photo change, whether or not the pages were rebuilt.
    SetModifiedFlag(true);
}
