/*
 * Builds the map view inside its thin frame and passes the frame's page writes and drawing state
 * straight on to the view.
 */
#include "webmap/ui/google_map_pane.h"

#include "app/ui/tab_page_wnds.h"
#include "webmap/ui/google_map_view.h"

CGoogleMapPane* CGoogleMapPane::Create(CTabPageWnds* container, QWidget* parent,
                                       MapPhotoLibrary_A* photos) {
    auto* view = new CGoogleMapView(parent);
    view->SetTabContainer(container);
    view->SetScreenCapture(true);
    view->SetPhotoLibrary(photos);
    auto* pane = new CGoogleMapPane(view);
    // Until the frame holds the view both have to be deleted here; after that, deleting the frame
    // is enough.
    if (!pane->WrapWindow(view)) {
        delete pane;
        delete view;
        return nullptr;
    }
    // The frame holds the view from here on.
    if (!view->OnInitDialog()) {
        delete pane;
        return nullptr;
    }
    return pane;
}

void CGoogleMapPane::WriteMapPage(bool newRegion) {
    m_view->WriteMapPage(true, nullptr, newRegion);
}

bool CGoogleMapPane::IsDrawing() const {
    return m_view->IsDrawing();
}
