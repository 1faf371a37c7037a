/*
 * Owns one popup window, created by the first call of Popup and deleted with the balloon. Toggle
 * and Refresh leave its content to the object's presenter, passing the area map window and whether
 * to show the page or only bind it.
 */
#include "areamap/ui/area_map_balloon.h"

#include "areamap/area_map_selection.h"
#include "areamap/ui/main_area_map_wnd.h"
#include "areamap/ui/obj_popup_info_wnd.h"
#include "areamap/ui/obj_presenters.h"

AreaMapBalloon::~AreaMapBalloon() {
    delete m_popup;
}

CObjPopupInfoWnd* AreaMapBalloon::Popup() {
    if (!m_popup) m_popup = new CObjPopupInfoWnd(&m_wnd);
    return m_popup;
}

bool AreaMapBalloon::IsShown() const {
    return m_popup && m_popup->IsShown();
}

void AreaMapBalloon::Toggle(wivObject_C* object, bool showing) {
    if (!m_popup) return;
    if (object && m_popup->Object() == object && m_popup->IsShown()) {
        m_popup->Hide();
        return;
    }
    if (!object) return;
    if (auto hdl = wivObjHdlPtr(object)) hdl->ShowPopup(m_wnd, showing);
}

void AreaMapBalloon::Hide() {
    if (m_popup) m_popup->Hide();
}

void AreaMapBalloon::Refresh(wivObject_C* object) {
    if (!object || !m_popup) return;
    // Read before hiding, because it decides whether the presenter shows the page again.
    const bool shown = m_popup->IsShown();
    if (shown) m_popup->Hide();
    if (auto hdl = wivObjHdlPtr(object)) hdl->ShowPopup(m_wnd, shown);
}

void AreaMapBalloon::Forget(uint8_t kind, uint32_t id) {
    wivObject_C* shown = m_popup ? m_popup->Object() : nullptr;
    if (shown && AreaMapObjectRef::Of(shown).GoesWith(kind, id)) m_popup->Hide();
}
