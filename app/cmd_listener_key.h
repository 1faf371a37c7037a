// The sender key of a command object's events: a key on the program bus that hears nothing.
// Listeners can tell the command's events by it, and the command object is never called back
// with what it fires itself.
#pragma once

#include "store/projects/event_trigger.h"

using cmdListenerKey_C = CEventKey;
