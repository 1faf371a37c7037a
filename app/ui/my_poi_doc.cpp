#include "app/ui/my_poi_doc.h"

#include "app/debug_dump_file.h"
#include "app/main_wnd_link.h"
#include "app/ui/localized_text.h"
#include "app/ui/main_frame.h"
#include "app/ui/prj_mgr_error.h"
#include "app/ui/tab_page_wnds.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "store/projects/event_trigger.h"
#include "store/projects/project_manager.h"
#include "store/projects/project_package.h"

namespace {

void Trace(const char16_t* text) {
    CDebugDumpFile::Instance().WriteLine(text);
}

}  // namespace

CmyPOIDoc::CmyPOIDoc()
    : m_prjIconListHdl(ProjectIconMgr::Instance(), 16, 16),
      m_listenerKey(CEventTrigger::Instance().Register(OnProjectEvent, this)) {}

CmyPOIDoc::~CmyPOIDoc() {
    CEventTrigger::Instance().Unregister(m_listenerKey);
}

bool CmyPOIDoc::OnNewDocument() {
    m_lastProjectFile.clear();
    return true;
}

bool CmyPOIDoc::NewProject(const std::u16string& name, const std::u16string& templateName,
                           bool report) {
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
    OnNewDocument();
    Trace(u">>CmyPOIDoc::UpdateContents\n");
    UpdateContents();
    Trace(u">>m_prjIconListHdl.UpdateListFromIconMgr()\n");
    m_prjIconListHdl.UpdateListFromIconMgr();
    SetTitle(QString::fromStdU16String(used));
    Trace(u">>CmyPOIDoc::UpdateAllViews()\n");
    SetModifiedFlag(false);
    Trace(u">>Start CEventTrigger::ProjectChange\n");
    FireProjectChange();
    Trace(u">>End CEventTrigger::ProjectChange\n");
    return true;
}

bool CmyPOIDoc::OpenProject(const std::u16string& name) {
    CWaitCursor wait;
    int32_t code = 0;
    if (!CProjectMgr::g_PrjMgr().OpenProject(name, code)) {
        ShowPrjMgrError(code, name, m_frame);
        return false;
    }
    UpdateContents();
    FireProjectChange();
    if (m_frame && m_frame->PanelTabs()) m_frame->PanelTabs()->setCurrentIndex(0);
    SetTitle(QString::fromStdU16String(name));
    SetModifiedFlag(false);
    return true;
}

std::u16string CmyPOIDoc::ImportProjectArchive(const std::u16string& path, int32_t flag) {
    m_lastProjectFile = path;
    int32_t code = 0;
    const std::u16string name =
        ImportProjectPackage(CProjectMgr::g_PrjMgr(), path, code, flag != 0, nullptr);
    if (code != 0) ShowPrjMgrError(code, path, m_frame);
    return name;
}

void CmyPOIDoc::SetModifiedFlag(bool modified) {
    m_modified = modified;
    const std::u16string active = CProjectMgr::g_PrjMgr().GetActiveProjectName();
    if (active.empty()) {
        SetTitle(LocalizedText(341));
        return;
    }
    SetTitle(QString::fromStdU16String(active) + (modified ? "*" : ""));
}

void CmyPOIDoc::ShowMessage(const char16_t* text) {
    Prompts().Message(m_frame, QString::fromUtf16(text), kXmbOk);
}

void CmyPOIDoc::SetTitle(const QString& title) {
    m_title = title;
    if (m_frame) m_frame->OnUpdateFrameTitle(m_title);
}

void CmyPOIDoc::UpdateContents() {
    if (!m_frame) return;
    for (FramePaneKind kind : {FramePaneKind::kPhotoView, FramePaneKind::kPhotoList}) {
        if (FramePane_A* pane = m_frame->Pane(kind)) pane->Reload();
    }
    m_frame->WriteMapPage();
}

void CmyPOIDoc::FireProjectChange() {
    CEventTrigger::Instance().Fire(m_listenerKey, kEvtProjectChange, nullptr);
}

int32_t CmyPOIDoc::OnProjectEvent(int32_t, int32_t code, void*, void* self) {
    // Whatever changes the project's data leaves the document modified.
    if (code == kEvtLogChange || code == kEvtPhotoChange || code == kEvtDBModified)
        static_cast<CmyPOIDoc*>(self)->SetModifiedFlag(true);
    return 0;
}
