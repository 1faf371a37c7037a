/*
 * Passes each message to one process-wide hook, or picks the answer from the style while none is
 * set.
 */
#include "app/app_message.h"

#include <utility>

namespace {

AppMessageHook& Hook() {
    static AppMessageHook hook;
    return hook;
}

}  // namespace

void AppSetMessageHook(AppMessageHook hook) {
    Hook() = std::move(hook);
}

int32_t AppMessageBox(const std::u16string& text, uint32_t style) {
    if (Hook()) return Hook()(text, style);
    // The low four bits hold the buttons: 0x34, a question with the warning icon, masks to 4 and
    // gets No.
    return (style & 0x0F) == kAppMsgYesNo ? kAppAnswerNo : kAppAnswerOk;
}
