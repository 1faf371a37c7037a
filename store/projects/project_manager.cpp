#include "store/projects/project_manager.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "base/file_info_array.h"
#include "base/file_wrappers.h"
#include "base/shell_file_ops.h"
#include "base/wide_string.h"
#include "platform/file_find.h"
#include "platform/folder_lock.h"
#include "platform/text_case.h"
#include "store/objects/type_record.h"
#include "store/projects/program_events.h"
#include "store/projects/project_db.h"
#include "store/projects/project_doc.h"
#include "store/projects/project_doc_listener.h"
#include "store/projects/project_folders.h"
#include "store/projects/project_lookups.h"
#include "store/projects/project_paths.h"
#include "store/projects/project_resources.h"
#include "store/projects/project_result.h"
#include "store/projects/project_save_journal.h"
#include "store/projects/project_staged_folder.h"
#include "store/projects/project_trace.h"
#include "store/projects/staged_file_ops.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

namespace {

constexpr int kCreateRuns = 6;
constexpr int kReopenDelayMs = 500;
std::atomic<int> g_reopenDelayDivisor{1};

// Copies those of the project files that exist from one folder into another; false at the
// first that could not be copied. Each is written beside its target first and replaces it only
// when whole, so a copy that fails (a full disk) leaves a project's last saved files as they
// were.
bool CopyProjectFiles(const std::u16string& from, const std::u16string& to) {
    for (const char16_t* file : CProjectMgr::kProjectFiles) {
        const std::u16string source = JoinPath(from, file, false);
        if (!wivPath_IsFile(source.c_str())) continue;
        const std::u16string target = JoinPath(to, file, false);
        const std::u16string part = target + u".part";
        if (quvoCopyFiles(source.c_str(), part.c_str(), true) &&
            quvoRenameFiles(part.c_str(), target.c_str(), true))
            continue;
        if (wivPath_IsFile(part.c_str())) quvoDeleteFiles(part.c_str(), true);
        return false;
    }
    return true;
}

bool DeleteFolder(const std::u16string& folder) {
    const std::u16string path = MakeFolderPath(folder, false);
    return quvoDeleteFolder(path.c_str(), true);
}

// Attached files are copied by their exact names (a '*' or '?' in one is no wildcard). A file
// cut off on the way is taken away, so that it cannot pass for the whole one.
bool CopyAttachment(const std::u16string& from, const std::u16string& to) {
    if (StagedCopy(from, to)) return true;
    if (StagedExists(from)) StagedDelete(to);
    return false;
}

std::u16string Numbered(const std::u16string& base, const char16_t* format, int n) {
    quvoWStr_C text;
    text.Format(format, base.c_str(), n);
    return text.GetBuffer();
}

}  // namespace

CProjectMgr& CProjectMgr::g_PrjMgr() {
    static CProjectMgr manager;
    return manager;
}

CProjectMgr::CProjectMgr() : m_workingLock(std::make_unique<platform::FolderLock>()) {}

CProjectMgr::~CProjectMgr() {
    CloseActiveProject();
}

void CProjectMgr::AddStagedFolder(prjStagedFolder_A* folder) {
    if (folder) m_stagedFolders.push_back(folder);
}

void CProjectMgr::RemoveStagedFolder(prjStagedFolder_A* folder) {
    m_stagedFolders.erase(std::remove(m_stagedFolders.begin(), m_stagedFolders.end(), folder),
                          m_stagedFolders.end());
}

// --- Workspace ---------------------------------------------------------------------------------

void CProjectMgr::InitWorkspace(const std::u16string& programFolder) {
    m_programFolder = programFolder;
    if (programFolder.empty()) {
        // The folders below would be made at the top of the file system.
        m_templateFolder.clear();
        m_activeProjectFolder.clear();
        return;
    }
    m_templateFolder = JoinPath(programFolder, u"Template", false);
    for (auto* staged : m_stagedFolders) staged->InitWorkspace(programFolder);
    m_activeProjectFolder = JoinPath(programFolder, u"ActiveProject", false);
    EnsureFolderExists(m_activeProjectFolder);
    DeleteLeftoverWorkingCopies();
}

void CProjectMgr::DeleteLeftoverWorkingCopies() {
    // Working copies are made under this lock too, so none is seen before its owner holds it.
    platform::FolderLock guard;
    guard.Lock(m_activeProjectFolder);
    CFileInfoArray entries;
    entries.AddDir(m_activeProjectFolder.c_str(), u"*", false, CFileInfoArray::kPathAscending,
                   true);
    for (int i = 0; i < entries.GetSize(); ++i) {
        // A folder whose name no project can have is no working copy; deleting it by its
        // name would also delete the copies that the name's wildcards match.
        if (!entries[i].IsDirectory() || !IsPlainFolderName(entries[i].GetFileName())) continue;
        const std::u16string& folder = entries[i].GetFilePath();
        // A working copy that someone holds belongs to a running program.
        platform::FolderLock copy;
        if (copy.TryLock(folder)) quvoDeleteFolder(folder.c_str(), true);
    }
}

int32_t CProjectMgr::SetWorkspacePath(const std::u16string& path) {
    const std::u16string folder = MakeFolderPath(path, false);
    if (wivPath_IsFile(folder.c_str())) return kPrjErrNotAFolder;
    if (!wivPath_IsFolder(folder.c_str())) quvoCreateDirectory(folder.c_str());
    if (!wivPath_IsFolder(folder.c_str())) return kPrjErrFolderCreate;
    m_workspaceFolder = MakeFolderPath(folder, true);
    return kPrjOK;
}

bool CProjectMgr::IsProjectName(const std::u16string& name) const {
    // Without a workspace a project's folder would be a folder at the top of the file system.
    return !m_workspaceFolder.empty() && IsPlainFolderName(name);
}

bool CProjectMgr::IsTemplateName(const std::u16string& name) const {
    return !m_templateFolder.empty() && IsPlainFolderName(name);
}

bool CProjectMgr::IsProjectExist(const std::u16string& name) {
    if (!IsProjectName(name)) return false;
    // One pass over the folder's names; only a name that matches (without case) is looked at
    // further. Project names hold no wildcards, so the name is its own mask.
    for (const platform::FoundFile& found : platform::FindFiles(m_workspaceFolder, name)) {
        if (found.attributes != platform::kFileAttrUnknown &&
            (found.attributes & platform::kFileAttrDirectory))
            return true;
    }
    return false;
}

int32_t CProjectMgr::ListProjects(ProjectList& list) {
    if (m_workspaceFolder.empty()) {
        ProjectList_Clear(list);
        return 0;
    }
    return ProjectList_FillFromSubfolders(list, m_workspaceFolder);
}

void CProjectMgr::ShortenReopenDelay(int divisor) {
    g_reopenDelayDivisor.store(std::max(1, divisor), std::memory_order_relaxed);
}

void CProjectMgr::DeriveFreeName(std::u16string& name) {
    const std::u16string base = name;
    int n = 0;
    if (IsProjectExist(name)) DeleteProject(name);
    while (IsProjectExist(name)) {
        DeleteProject(name);
        if (IsProjectExist(name)) name = Numbered(base, u"%s_%d", ++n);
    }
}

bool CProjectMgr::MakeUniqueProjectName(std::u16string& name) {
    if (!IsProjectName(name)) return false;
    DeriveFreeName(name);
    return CreateProjectFolder(m_workspaceFolder, name);
}

void CProjectMgr::EnsureImageGrid(const std::u16string& name) {
    // The name becomes a path: only a name that stays inside the workspace is taken.
    if (!IsProjectName(name) || m_workspaceFolder.empty()) return;
    ProjectImageGridFolder::Instance().UpgradeProjectFolder(
        JoinPath(m_workspaceFolder, name, false));
}

// --- Creating and opening ----------------------------------------------------------------------

wivProjectDoc_C* CProjectMgr::CreateNewProject(std::u16string& name, int32_t& result,
                                               bool replace) {
    wivProjectDoc_C* doc = nullptr;
    for (int run = 0; run < kCreateRuns && !doc; ++run)
        doc = TryCreateProject(name, result, replace);
    if (!doc && replace) {
        quvoWStr_C text;
        text.Format(u"Can not create new project %s (Error code:%d)", name.c_str(), result);
        if (m_document) m_document->ShowMessage(text.GetBuffer());
    }
    return doc;
}

wivProjectDoc_C* CProjectMgr::TryCreateProject(std::u16string& name, int32_t& result,
                                               bool replace) {
    result = kPrjOK;
    // The name becomes a folder of the workspace, which is then opened from ActiveProject.
    if (!IsProjectName(name) || m_activeProjectFolder.empty()) {
        result = kPrjErrFolderCreate;
        return nullptr;
    }
    PrjTrace(u"IsProjectExist");
    if (IsProjectExist(name)) {
        if (!replace) {
            result = kPrjErrExists;
            return nullptr;
        }
        DeriveFreeName(name);
    }
    PrjTrace(u"CloseActiveProject");
    CloseActiveProject();
    if (!CreateProjectFolder(m_workspaceFolder, name)) {
        result = kPrjErrFolderCreate;
        return nullptr;
    }
    if (!m_doc) m_doc = std::make_unique<wivProjectDoc_C>();
    PrjTrace(u"NewProj");
    if (!m_doc->Create(JoinPath(m_workspaceFolder, name, true).c_str(), 0)) {
        result = kPrjErrDBCreate;
        return nullptr;
    }
    PrjTrace(u"SaveProj");
    m_doc->Commit();
    PrjTrace(u"CloseProj");
    m_doc->Close();
    m_doc.reset();
    m_activeDB = nullptr;

    PrjTrace(u"OpenProject");
    OpenProject(name, result);
    if (!m_activeDB) {
        std::this_thread::sleep_for(std::chrono::milliseconds(
            kReopenDelayMs / g_reopenDelayDivisor.load(std::memory_order_relaxed)));
        OpenProject(name, result);
    }
    if (!m_activeDB) return nullptr;
    AddDefaultTypes();
    PrjTrace(u"return");
    return m_doc.get();
}

void CProjectMgr::AddDefaultTypes() {
    wivObjList types;
    wivProjectDB_ListTypes(m_activeDB, types, nullptr);
    bool poiType = false, lineType = false;
    for (auto* pos = types.GetHeadPosition(); pos;) {
        const uint8_t kind = wivType_GetObjKind(static_cast<wivType_C*>(types.GetNext(pos)));
        poiType = poiType || kind == kKindPOI;
        lineType = lineType || kind == kKindLine;
    }
    PrjTrace(u"wivType_C::Create POI Type");
    if (!poiType) CreateDefaultPlaceMarkType(m_activeDB);
    PrjTrace(u"wivType_C::Create Line Type");
    if (!lineType) CreateDefaultRouteType(m_activeDB);
}

wivProjectDoc_C* CProjectMgr::CreateNewProjectFromTemplate(const std::u16string& name,
                                                           const std::u16string& templateName,
                                                           int32_t& result) {
    if (!IsProjectName(name)) {
        result = kPrjErrFolderCreate;
        return nullptr;
    }
    if (IsProjectExist(name)) {
        result = kPrjErrExists;
        return nullptr;
    }
    if (!IsTemplateExist(templateName)) {
        result = kPrjErrNoSuchTemplate;
        return nullptr;
    }
    const std::u16string from = JoinPath(m_templateFolder, templateName, false);
    if (!quvoCopyFolder(from.c_str(), JoinPath(m_workspaceFolder, name, false).c_str(), true)) {
        result = kPrjErrFolderCreate;
        return nullptr;
    }
    return OpenProject(name, result);
}

std::u16string CProjectMgr::ChooseWorkingName(const std::u16string& name) const {
    // One listing for all the names tried: a thousand listings would take long.
    ProjectList list;
    const int32_t n = ProjectList_FillFromSubfolders(list, m_activeProjectFolder);
    std::set<std::u16string> taken;
    for (int32_t i = 0; i < n; ++i) taken.insert(list.entries[i].name);
    if (!taken.count(name)) return name;
    for (int number = 2; number <= kLastWorkingNumber; ++number) {
        std::u16string numbered = Numbered(name, u"%s%d", number);
        if (!taken.count(numbered)) return numbered;
    }
    return u"";
}

wivProjectDoc_C* CProjectMgr::OpenProject(const std::u16string& name, int32_t& result) {
    result = kPrjOK;
    // Refused before anything is closed: the name would lead outside the workspace.
    if (!IsProjectName(name) || m_activeProjectFolder.empty()) {
        result = kPrjErrOpen;
        return nullptr;
    }
    CloseActiveProject();
    const std::u16string projectFolder = JoinPath(m_workspaceFolder, name, false);
    // A save that was stopped is finished, or thrown away, before the project is read.
    if (!ProjectSaveJournal(projectFolder).Recover()) {
        result = kPrjErrOpen;
        return nullptr;
    }
    // Without its database (missing, a dangling link) the folder would open as a new, empty
    // project, and saving that would write the empty database over it.
    if (!wivPath_IsFile(JoinPath(projectFolder, kDatabaseFile, false).c_str())) {
        result = kPrjErrOpen;
        return nullptr;
    }
    // Older projects kept their map images in another folder: brought up to date first.
    for (auto* staged : m_stagedFolders) staged->UpgradeProjectFolder(projectFolder);
    m_projectFolder = projectFolder;

    std::u16string workingFolder;
    {
        // No other program's start-up may see the new folder before it is held.
        platform::FolderLock guard;
        guard.Lock(m_activeProjectFolder);
        const std::u16string workingName = ChooseWorkingName(name);
        if (workingName.empty()) {
            result = kPrjErrOpen;
            return nullptr;
        }
        workingFolder = JoinPath(m_activeProjectFolder, workingName, true);
        CreateProjectFolderTree(workingFolder);
        m_workingLock->TryLock(workingFolder);
    }
    // A database that did not arrive whole must not open as a new, empty one: saved, it would
    // replace the project's own.
    if (CopyProjectFiles(m_projectFolder, workingFolder)) {
        if (!m_doc) m_doc = std::make_unique<wivProjectDoc_C>();
        m_activeDB = m_doc->Open(workingFolder.c_str());
    }
    if (!m_activeDB) {
        // The copy stays for the next start-up to remove.
        m_workingLock->Unlock();
        result = kPrjErrOpen;
        return nullptr;
    }
    m_activeName = name;
    BindWorkingPaths(workingFolder);
    ProjectList_FillFromFolder(m_attachments, m_projectAttachFolder);
    return m_doc.get();
}

void CProjectMgr::BindWorkingPaths(const std::u16string& workingFolder) {
    m_workingFolder = workingFolder;
    const std::u16string projectFolder = MakeFolderPath(m_projectFolder, true);
    for (auto* staged : m_stagedFolders) staged->Bind(projectFolder, workingFolder);
    m_projectAttachFolder = JoinPath(m_projectFolder, u"attachfile", true);
    m_workingAttachFolder = JoinPath(workingFolder, u"attachfile", true);
    EnsureFolderExists(m_projectAttachFolder);
    EnsureFolderExists(m_workingAttachFolder);
}

// --- Saving ------------------------------------------------------------------------------------

int32_t CProjectMgr::SaveActiveProject() {
    if (!m_doc) return kPrjOK;
    if (m_document && !m_document->IsModified()) return kPrjOK;
    if (!m_doc->Commit()) return kPrjErrCommit;
    StagedChanges changes;
    for (const char16_t* file : kProjectFiles) {
        changes.written.emplace_back(JoinPath(m_workingFolder, file, false),
                                     JoinPath(m_projectFolder, file, false));
    }
    for (auto* staged : m_stagedFolders) staged->ListSaveChanges(changes);
    ListAttachmentChanges(changes);
    // All or nothing: a save that fails (a full disk) leaves the project as it was saved last,
    // every entry keeps its state for the next save, and the document stays modified, so the
    // edits are not thrown away with the working copy.
    if (!ProjectSaveJournal(m_projectFolder).Carry(changes)) return kPrjErrFolderCreate;
    for (auto* staged : m_stagedFolders) staged->Saved();
    ProjectList_FillFromFolder(m_attachments, m_projectAttachFolder);
    if (m_document) m_document->SetModifiedFlag(false);
    return kPrjOK;
}

bool CProjectMgr::CopyWorkingCopyTo(const std::u16string& folder) {
    if (!CreateProjectFolderTree(folder)) return false;
    if (!CopyProjectFiles(m_workingFolder, folder)) {
        // Half a project would open as one.
        DeleteFolder(folder);
        return false;
    }
    const std::u16string target = MakeFolderPath(folder, true);
    for (auto* staged : m_stagedFolders) staged->CopyTo(target);
    CopyAttachmentsTo(JoinPath(folder, u"attachfile", true));
    return true;
}

wivProjectDoc_C* CProjectMgr::SaveProjectAs(const std::u16string& newName, int32_t& result) {
    if (IsProjectExist(newName)) {
        result = kPrjErrExists;
        return nullptr;
    }
    result = kPrjOK;
    if (!m_doc || !m_activeDB) {
        result = kPrjErrNoActiveProject;
        return nullptr;
    }
    // Without the copy, opening it would close the working copy and lose its unsaved edits.
    if (!IsProjectName(newName)) {
        result = kPrjErrFolderCreate;
        return nullptr;
    }
    // Likewise without the edits in the copied database.
    if (!m_doc->Commit()) {
        result = kPrjErrCommit;
        return nullptr;
    }
    if (!CopyWorkingCopyTo(JoinPath(m_workspaceFolder, newName, false))) {
        result = kPrjErrFolderCreate;
        return nullptr;
    }
    return OpenProject(newName, result);
}

void CProjectMgr::ListAttachmentChanges(StagedChanges& changes) const {
    for (int32_t i = 0; i < m_attachments.count; ++i) {
        const ProjectListEntry& entry = m_attachments.entries[i];
        if (entry.state == 1) {
            changes.written.emplace_back(JoinPath(m_workingAttachFolder, entry.name, false),
                                         JoinPath(m_projectAttachFolder, entry.name, false));
        } else if (entry.state == 2) {
            const std::u16string saved =
                ProjectList_FindPathByName(m_projectAttachFolder, entry.name);
            if (!saved.empty()) changes.removed.push_back(saved);
        }
    }
}

std::u16string CProjectMgr::GetAttachFilePath(const std::u16string& name) const {
    // Names that differ in case alone can both be attached here: the exact one comes first.
    const ProjectListEntry* found = nullptr;
    for (int32_t i = 0; i < m_attachments.count; ++i) {
        const ProjectListEntry& entry = m_attachments.entries[i];
        if (entry.state == 2 || !platform::EqualNoCase(entry.name, name)) continue;
        if (!found || entry.name == name) found = &entry;
    }
    if (!found) return u"";
    return JoinPath(found->state == 1 ? m_workingAttachFolder : m_projectAttachFolder, found->name,
                    false);
}

void CProjectMgr::CopyAttachmentsTo(const std::u16string& folder) {
    for (int32_t i = 0; i < m_attachments.count; ++i) {
        const ProjectListEntry& entry = m_attachments.entries[i];
        if (entry.state != 0 && entry.state != 1) continue;
        const std::u16string& from =
            entry.state == 0 ? m_projectAttachFolder : m_workingAttachFolder;
        CopyAttachment(JoinPath(from, entry.name, false), JoinPath(folder, entry.name, false));
    }
}

// --- Closing, deleting, renaming ---------------------------------------------------------------

int32_t CProjectMgr::CloseActiveProject() {
    if (!m_doc) return kPrjOK;
    m_activeName.clear();
    m_doc->Close();
    m_doc.reset();
    m_activeDB = nullptr;
    // A failed open leaves no working folder bound: then there is nothing to delete.
    const bool deleted = m_workingFolder.empty() || DeleteFolder(m_workingFolder);
    m_workingFolder.clear();
    m_workingLock->Unlock();
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtProjectClose{});
    return deleted ? kPrjOK : kPrjErrFolderDelete;
}

int32_t CProjectMgr::DeleteProject(const std::u16string& name) {
    if (m_doc && m_activeName == name) CloseActiveProject();
    if (!IsProjectExist(name)) return kPrjErrNoSuchProject;
    return DeleteFolder(JoinPath(m_workspaceFolder, name, false)) ? kPrjOK : kPrjErrProjectDelete;
}

int32_t CProjectMgr::RenameProject(const std::u16string& oldName, const std::u16string& newName) {
    if (oldName == newName) return kPrjOK;
    if (IsProjectExist(newName)) return kPrjErrExists;
    if (!IsProjectName(oldName) || !IsProjectName(newName)) return kPrjErrRename;
    const std::u16string from = JoinPath(m_workspaceFolder, oldName, false);
    const std::u16string to = JoinPath(m_workspaceFolder, newName, false);
    if (!quvoMoveFolder(from.c_str(), to.c_str(), true)) return kPrjErrRename;
    // Only the open project follows its folder; another project's rename leaves it alone.
    if (!m_doc || m_activeName != oldName) return kPrjOK;
    m_activeName = newName;
    m_projectFolder = to;
    m_projectAttachFolder = JoinPath(to, u"attachfile", true);
    const std::u16string projectFolder = MakeFolderPath(to, true);
    for (auto* staged : m_stagedFolders) staged->SetProjectFolder(projectFolder);
    return kPrjOK;
}

// --- Templates ---------------------------------------------------------------------------------

bool CProjectMgr::IsTemplateExist(const std::u16string& templateName) {
    return IsTemplateName(templateName) && SubfolderExists(m_templateFolder, templateName);
}

int32_t CProjectMgr::DeleteTemplate(const std::u16string& templateName) {
    if (!IsTemplateName(templateName)) return kPrjErrProjectDelete;
    return DeleteFolder(JoinPath(m_templateFolder, templateName, false)) ? kPrjOK
                                                                         : kPrjErrProjectDelete;
}

int32_t CProjectMgr::SaveActiveProjectAsTemplate(const std::u16string& templateName) {
    if (!m_doc || !m_activeDB) return kPrjErrNoActiveProject;
    if (!IsTemplateName(templateName)) return kPrjErrFolderCreate;
    if (!m_doc->Commit()) return kPrjErrCommit;
    if (IsTemplateExist(templateName) && DeleteTemplate(templateName) != kPrjOK)
        return kPrjErrTemplateReplace;
    EnsureFolderExists(m_templateFolder);
    if (!CopyWorkingCopyTo(JoinPath(m_templateFolder, templateName, false)))
        return kPrjErrFolderCreate;
    return kPrjOK;
}

void CProjectMgr::NotifyView(bool modified) {
    if (m_document) m_document->SetModifiedFlag(modified);
}
