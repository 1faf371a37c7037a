#include "app/main_wnd_link.h"

namespace {

MainWndLink_A* g_mainWnd = nullptr;

}  // namespace

MainWndLink_A::~MainWndLink_A() = default;

void SetMainWndLink(MainWndLink_A* wnd) {
    g_mainWnd = wnd;
}

MainWndLink_A* GetMainWndIfCreated() {
    return g_mainWnd;
}

// The window that showed the cursor is the one told to end it, even if another took its place
// in between.
CWaitCursor::CWaitCursor() : m_wnd(g_mainWnd) {
    if (m_wnd) m_wnd->BeginWaitCursor();
}

CWaitCursor::~CWaitCursor() {
    if (m_wnd) m_wnd->EndWaitCursor();
}
