/*
 * Registers a handler that ignores its events, just to hold a key, and returns the key on
 * destruction.
 */
#include "app/cmd_listener_key.h"

#include "store/projects/event_trigger.h"

namespace {

int32_t HearNothing(int32_t, int32_t, void*, void*) {
    return 0;
}

}  // namespace

cmdListenerKey_C::cmdListenerKey_C()
    : m_key(CEventTrigger::Instance().Register(HearNothing, nullptr)) {}

cmdListenerKey_C::~cmdListenerKey_C() {
    CEventTrigger::Instance().Unregister(m_key);
}
