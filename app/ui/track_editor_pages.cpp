#include "app/ui/track_editor_pages.h"

#include <QWidget>

#include "app/main_wnd_link.h"
#include "app/ui/area_map_wnd.h"
#include "app/ui/localized_text.h"
#include "app/ui/main_frame.h"
#include "app/ui/prj_mgr_error.h"
#include "app/ui/tab_page_wnds.h"
#include "app/ui/ui_prompts.h"
#include "store/objects/map_record.h"
#include "store/projects/map_images.h"
#include "store/projects/project_manager.h"

namespace {

constexpr uint32_t kGlobalMapId = 76;
constexpr uint32_t kTrackEditorId = 114;

const QString kImageFilter = QStringLiteral(
    "Image File (BMP;JPEG;GIF;TIFF;PNG)|*.BMP;*.DIB;*.RLE;*.JPG;*.JPEG;*.JPE;*.JFIF;*.GIF;*.TIF;"
    "*.TIFF;*.PNG|BMP (*.BMP;*.DIB;*.RLE)|*.BMP;*.DIB;*.RLE|JPEG (*.JPG;*.JPEG;*.JPE;*.JFIF)|"
    "*.JPG;*.JPEG;*.JPE;*.JFIF|GIF (*.GIF)|*.GIF|TIFF (*.TIF;*.TIFF)|*.TIF;*.TIFF|PNG (*.PNG)|"
    "*.PNG||");

bool HasProject() {
    return CProjectMgr::g_PrjMgr().GetActiveDB() != nullptr;
}

// Takes the window's page out of the map tabs, when it has one; the window stays.
void TakeOutOfTabs(CTabPageWnds* tabs, AreaMapWnd_A* wnd) {
    const int page = wnd ? tabs->indexOf(wnd->Widget()) : -1;
    if (page >= 0) tabs->removeTab(page);
}

// Shows the window as the track editor's page; the selected page stays the one selected.
void PutIntoTabs(CTabPageWnds* tabs, AreaMapWnd_A* wnd) {
    const int selected = tabs->currentIndex();
    tabs->insertTab(CTrackEditorPages::kTrackEditorPage, wnd->Widget(),
                    LocalizedText(kTrackEditorId));
    tabs->setCurrentIndex(selected);
}

}  // namespace

AreaMapWnd_A* CTrackEditorPages::FrameView() const {
    return m_frame ? dynamic_cast<AreaMapWnd_A*>(m_frame->Pane(FramePaneKind::kAreaMap)) : nullptr;
}

AreaMapWnd_A* CTrackEditorPages::GetActiveMapWnd() const {
    return m_frame ? m_frame->GetActiveView() : nullptr;
}

AreaMapWnd_A* CTrackEditorPages::MapWindowOf(const wivMap_C* map) const {
    const auto found = m_mapWnds.find(map);
    return found == m_mapWnds.end() ? nullptr : found->second;
}

AreaMapWnd_A* CTrackEditorPages::AddMapPage(wivMap_C* map, bool loadImage) {
    CTabPageWnds* tabs = m_frame ? m_frame->MapTabs() : nullptr;
    if (!tabs || !map) return nullptr;
    AreaMapWnd_A* wnd = m_frame->CreateAreaMapWnd(tabs);
    if (!wnd) return nullptr;
    QWidget* window = wnd->Widget();
    window->setWindowTitle(wivMap_IsGlobal(map) ? LocalizedText(kGlobalMapId)
                                                : QString::fromUtf16(wivMap_GetName(map)));
    window->setObjectName(QString::number(kFirstViewId + ViewCount()));
    TakeOutOfTabs(tabs, GetActiveMapWnd());
    PutIntoTabs(tabs, wnd);
    m_views.push_back(wnd);
    m_frame->SetActiveView(wnd);
    m_mapWnds[map] = wnd;
    wnd->Reset();
    wnd->SetViewRect(nullptr);
    wnd->SetMapObject(map);
    if (loadImage) {
        LoadImage(wnd);
        wnd->AfterViewChange();
        ShowMapWindow(wnd);
        wnd->FitToWindow();
        ActivateMapWnd();
    }
    return wnd;
}

void CTrackEditorPages::LoadImage(AreaMapWnd_A* wnd) {
    const wivMap_C* map = wnd->GetMapObject();
    if (!map) return;
    if (wivMap_IsGlobal(map)) {
        if (!wnd->HasImage()) wnd->FitToData();
        wnd->CreateBlankImage();
    } else {
        wnd->LoadMapImage(GetMapImagePath(map));
    }
}

void CTrackEditorPages::ShowMapWindow(AreaMapWnd_A* wnd) {
    if (!wnd) return;
    if (!wnd->HasImage()) LoadImage(wnd);
    QWidget* page = m_frame && m_frame->MapTabs() ? m_frame->MapTabs()->currentWidget() : nullptr;
    if (page) {
        const QRect client = page->rect();
        wnd->SetViewRect(&client);
    } else {
        wnd->SetViewRect(nullptr);
    }
    wnd->Widget()->update();
}

void CTrackEditorPages::ActivateMapWnd() {
    if (AreaMapWnd_A* wnd = GetActiveMapWnd()) wnd->UpdateStatus();
}

void CTrackEditorPages::RemoveMapPages() {
    CTabPageWnds* tabs = m_frame ? m_frame->MapTabs() : nullptr;
    AreaMapWnd_A* own = FrameView();
    // The maps' windows hold objects of the project that goes: they go with it, once the
    // event that may have come from one of them has been served.
    if (tabs && !m_views.empty()) {
        for (AreaMapWnd_A* wnd : m_views) {
            TakeOutOfTabs(tabs, wnd);
            wnd->Widget()->hide();
            wnd->Widget()->deleteLater();
        }
        if (own && tabs->indexOf(own->Widget()) < 0) PutIntoTabs(tabs, own);
    }
    m_views.clear();
    m_mapWnds.clear();
    if (m_frame) m_frame->SetActiveView(own);
    if (own) own->Reset();
}

bool CTrackEditorPages::InsertMap() {
    if (AreaMapWnd_A* wnd = GetActiveMapWnd()) wnd->Widget()->update();
    const QString path = Prompts().OpenFile(m_frame, kImageFilter, &m_filterIndex);
    if (path.isEmpty()) return false;
    CWaitCursor wait;
    int32_t code = 0;
    wivMap_C* map = InsertMapImage(CProjectMgr::g_PrjMgr(), path.toStdU16String(), code);
    if (!map) {
        ShowPrjMgrError(code, path.toStdU16String(), m_frame);
        return false;
    }
    AddMapPage(map, true);
    return true;
}

void CTrackEditorPages::AddCommands(CMainFrame& frame, std::function<void()> modified) {
    // Each map command acts on the window shown, and does nothing without one.
    const auto onActive = [this](void (*act)(AreaMapWnd_A&)) {
        return [this, act] {
            if (AreaMapWnd_A* wnd = GetActiveMapWnd()) act(*wnd);
        };
    };
    const auto withImage = [this](bool (AreaMapWnd_A::*checked)() const) {
        return [this, checked](CCmdUI& state) {
            AreaMapWnd_A* wnd = GetActiveMapWnd();
            state.Enable(wnd && wnd->HasImage());
            if (checked) state.SetCheck(wnd && (wnd->*checked)());
        };
    };
    frame.SetCommandHandler(kInsertMapId, [this, modified] {
        if (InsertMap()) modified();
    });
    frame.SetUpdateHandler(kInsertMapId, [](CCmdUI& state) { state.Enable(HasProject()); });
    frame.SetCommandHandler(kAddPoiId, onActive([](AreaMapWnd_A& wnd) { wnd.ToggleAddPoiMode(); }));
    frame.SetUpdateHandler(kAddPoiId, withImage(&AreaMapWnd_A::IsAddPoiMode));
    frame.SetCommandHandler(kZoomInId, [this] {
        AreaMapWnd_A* wnd = GetActiveMapWnd();
        if (!wnd || !wnd->HasImage() || !HasProject()) return;
        wnd->ZoomIn();
        ActivateMapWnd();
    });
    frame.SetCommandHandler(kZoom100Id, [] {});
    frame.SetUpdateHandler(kZoom100Id, withImage(nullptr));
    frame.SetCommandHandler(kFitToWindowId, onActive([](AreaMapWnd_A& wnd) { wnd.FitToWindow(); }));
    frame.SetUpdateHandler(kFitToWindowId, withImage(nullptr));
    frame.SetCommandHandler(kAreaZoomId, onActive([](AreaMapWnd_A& wnd) { wnd.ToggleAreaZoom(); }));
    frame.SetUpdateHandler(kAreaZoomId, withImage(&AreaMapWnd_A::IsAreaZoomMode));
}
