// The sender key of a command object's events: the key of a listener on the program bus that
// hears nothing. Listeners can tell the command's events by it, and the command object is
// never called back with what it fires itself.
#pragma once

#include <cstdint>

class cmdListenerKey_C {
  public:
    cmdListenerKey_C();
    ~cmdListenerKey_C();
    cmdListenerKey_C(const cmdListenerKey_C&) = delete;
    cmdListenerKey_C& operator=(const cmdListenerKey_C&) = delete;

    int32_t Get() const { return m_key; }

  private:
    int32_t m_key;
};
