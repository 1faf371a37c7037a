// Carries selections and changes between the program bus and the sport bus: selecting an
// activity selects its track and the other way round, and edits of tracks, unit changes and
// language changes reach the sport log. Each bus delivers an event to every listener but its
// sender, so what the bridge passes on never comes back to it.
#pragma once

#include <cstdint>

class CAppEventBridge {
  public:
    // Registers on both buses.
    CAppEventBridge();
    // Unregisters from both.
    ~CAppEventBridge();
    CAppEventBridge(const CAppEventBridge&) = delete;
    CAppEventBridge& operator=(const CAppEventBridge&) = delete;

    int32_t ProgramKey() const { return m_programKey; }
    int32_t SportKey() const { return m_sportKey; }

  private:
    static int32_t OnSportEvent(int32_t sender, int32_t code, void* payload, void* self);
    static int32_t OnProjectEvent(int32_t sender, int32_t code, void* payload, void* self);

    int32_t m_programKey;
    int32_t m_sportKey;
};
