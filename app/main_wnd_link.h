// The main window as the command layer sees it. The window itself belongs to the user
// interface: its frame implements this interface and announces itself once its window exists,
// and withdraws before the window goes. Until then commands run without touching any window.
#pragma once

class MainWndLink_A {
  public:
    virtual ~MainWndLink_A();
    // Shows the busy cursor until the matching EndWaitCursor; calls may nest.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // Writes the open project's map page anew and shows it, where the window has a map page.
    virtual void WriteMapPage() {}
};

// Null withdraws the window.
void SetMainWndLink(MainWndLink_A* wnd);
// The main window when it exists, else null.
MainWndLink_A* GetMainWndIfCreated();

// The busy cursor for the life of the object, when there is a main window to show it.
class CWaitCursor {
  public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

  private:
    MainWndLink_A* m_wnd;
};
