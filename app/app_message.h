// Messages that the application's core puts to the user. The core has no windows: the user
// interface installs a hook that shows a message box, before the command line is processed,
// since the first messages can come from there. Without a hook a notice is dropped (the trace
// still tells of it) and a question is answered No, so that nothing happens unasked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Buttons (one of) and icon (one of), combined as flags.
enum AppMessageStyle : uint32_t {
    kAppMsgOk = 0x00,
    kAppMsgYesNo = 0x04,
    kAppMsgIconError = 0x10,
    kAppMsgIconWarning = 0x30,
};

// The button the user pressed.
enum AppMessageAnswer : int32_t {
    kAppAnswerOk = 1,
    kAppAnswerYes = 6,
    kAppAnswerNo = 7,
};

using AppMessageHook = std::function<int32_t(const std::u16string& text, uint32_t style)>;

void AppSetMessageHook(AppMessageHook hook);
// Shows the text through the hook and returns the answer.
int32_t AppMessageBox(const std::u16string& text, uint32_t style);
