// AreaMapBalloon: the balloon with the info page of the area map's current object, shown by the
// object's presenter. It is made on first use, so that windows that never show one (the report
// windows) make no browser.
#pragma once

#include <cstdint>

class CMainAreaMapWnd;
class CObjPopupInfoWnd;
struct wivObject_C;

class AreaMapBalloon {
  public:
    explicit AreaMapBalloon(CMainAreaMapWnd& wnd) : m_wnd(wnd) {}
    ~AreaMapBalloon();
    AreaMapBalloon(const AreaMapBalloon&) = delete;
    AreaMapBalloon& operator=(const AreaMapBalloon&) = delete;

    CObjPopupInfoWnd* Popup();
    bool IsShown() const;
    // Hidden when it shows the object already; else the object's page, shown when showing is
    // set, only bound otherwise. Nothing before the balloon is made.
    void Toggle(wivObject_C* object, bool showing);
    void Hide();
    // After a move or a deletion: shown, it shows the object again; hidden, it is bound to it.
    void Refresh(wivObject_C* object);
    // Hidden when it shows the deleted object or, for a line, one of its track points.
    void Forget(uint8_t kind, uint32_t id);

  private:
    CMainAreaMapWnd& m_wnd;
    CObjPopupInfoWnd* m_popup = nullptr;
};
