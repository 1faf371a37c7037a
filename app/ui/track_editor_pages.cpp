/*
 * Manages which map window fills the track editor's tab: the frame's own area map or one created
 * for a project map. AddMapPage swaps the active window's page for a new one and records the
 * window in m_views and m_mapWnds. RemoveMapPages undoes this when the project goes and puts the
 * frame's own window back. InsertMap lets the user pick an image, makes a map of it and opens its
 * page.
 */
#include "app/ui/track_editor_pages.h"

#include <QWidget>

#include "app/main_wnd_link.h"
#include "app/resource_ids.h"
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

// Labels and their pattern lists alternate between single bars, and a double bar ends the filter.
// Patterns within one list are separated by semicolons.
const QString kImageFilter = QStringLiteral(
    "Image File (BMP;JPEG;GIF;TIFF;PNG)|*.BMP;*.DIB;*.RLE;*.JPG;*.JPEG;*.JPE;*.JFIF;*.GIF;*.TIF;"
    "*.TIFF;*.PNG|BMP (*.BMP;*.DIB;*.RLE)|*.BMP;*.DIB;*.RLE|JPEG (*.JPG;*.JPEG;*.JPE;*.JFIF)|"
    "*.JPG;*.JPEG;*.JPE;*.JFIF|GIF (*.GIF)|*.GIF|TIFF (*.TIF;*.TIFF)|*.TIF;*.TIFF|PNG (*.PNG)|"
    "*.PNG||");

// Takes the window's page out of the map tabs, when it has one; the window stays.
void TakeOutOfTabs(CTabPageWnds* tabs, AreaMapWnd_A* wnd) {
    // A null window, or one that has no page, gives -1 and leaves the tabs alone. QTabWidget's
    // removeTab does not delete the page widget.
    const int page = wnd ? tabs->indexOf(wnd->Widget()) : -1;
    if (page >= 0) tabs->removeTab(page);
}

// Shows the window as the track editor's page; the selected page stays the one selected.
void PutIntoTabs(CTabPageWnds* tabs, AreaMapWnd_A* wnd) {
    const int selected = tabs->currentIndex();
    tabs->insertTab(CTrackEditorPages::kTrackEditorPage, wnd->Widget(),
                    LocalizedText(kStrTrackEditor));
    tabs->setCurrentIndex(selected);
}

}  // namespace

// Null without a frame, and also when the pane is not an AreaMapWnd_A, so callers must check.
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

// Returns null, with nothing registered, when there are no tabs, no map or no new window. With
// loadImage false the window gets its map but no picture; ShowMapWindow loads that later if it is
// still missing.
AreaMapWnd_A* CTrackEditorPages::AddMapPage(wivMap_C* map, bool loadImage) {
    CTabPageWnds* tabs = m_frame ? m_frame->MapTabs() : nullptr;
    if (!tabs || !map) return nullptr;
    AreaMapWnd_A* wnd = m_frame->CreateAreaMapWnd(tabs);
    if (!wnd) return nullptr;
    QWidget* window = wnd->Widget();
    window->setWindowTitle(wivMap_IsGlobal(map) ? LocalizedText(kStrGlobalMap)
                                                : QString::fromUtf16(wivMap_GetName(map)));
    window->setObjectName(QString::number(kFirstViewId + ViewCount()));
    // This must come before SetActiveView below, or GetActiveMapWnd would return the new window
    // and the old page would stay in the tabs.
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

// A global map gets a blank image instead of one loaded from a path. The view is fitted to the
// data only when no image exists yet, so calling this again does not refit it.
void CTrackEditorPages::LoadImage(AreaMapWnd_A* wnd) {
    const wivMap_C* map = wnd->GetMapObject();
    if (!map) return;
    if (wivMap_IsGlobal(map)) {
        if (!wnd->HasImage()) wnd->FitToData();
        wnd->CreateBlankImage();
    } else {
        wnd->LoadMapImage(GetMapImagePath(map), true);
    }
}

void CTrackEditorPages::ShowMapWindow(AreaMapWnd_A* wnd) {
    if (!wnd) return;
    if (!wnd->HasImage()) LoadImage(wnd);
    // The view is sized from the page currently selected in the tabs, which need not be this
    // window's; without one, SetViewRect gets null.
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
            // deleteLater leaves the window alive until control returns to the event loop, so a
            // handler of that window still on the call stack can finish.
            wnd->Widget()->deleteLater();
        }
        // The frame's own window lost its page if AddMapPage replaced it while active; the check
        // keeps it from being inserted twice.
        if (own && tabs->indexOf(own->Widget()) < 0) PutIntoTabs(tabs, own);
    }
    // Both containers hold plain pointers to windows now awaiting deletion, so they are emptied
    // before anything can look one up.
    m_views.clear();
    m_mapWnds.clear();
    // The active view may be one of the windows going away, so the frame is pointed at its own
    // window, or at null when it has none.
    if (m_frame) m_frame->SetActiveView(own);
    if (own) own->Reset();
}

// False means either that the user chose no file, which shows nothing, or that the import failed,
// which shows the error for its code with the path as the name.
bool CTrackEditorPages::InsertMap() {
    RefreshActiveMapWnd();
    const QString path = Prompts().OpenFile(m_frame, kImageFilter, &m_filterIndex);
    if (path.isEmpty()) return false;
    CWaitCursor wait;
    int32_t code = 0;
    wivMap_C* map = InsertMapImage(CProjectMgr::g_PrjMgr(), path.toStdU16String(), code);
    // The code is read only when no map came back.
    if (!map) {
        ShowPrjMgrError(code, path.toStdU16String(), m_frame);
        return false;
    }
    AddMapPage(map, true);
    return true;
}
