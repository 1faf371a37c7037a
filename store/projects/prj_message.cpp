/*
 * Keeps one callback for the whole program and passes messages to it; while it is empty, styles
 * other than Yes/No are answered OK.
 */
#include "store/projects/prj_message.h"

#include <utility>

namespace {

PrjMessageCallback& Callback() {
    static PrjMessageCallback callback;
    return callback;
}

}  // namespace

void PrjSetMessageCallback(PrjMessageCallback callback) {
    Callback() = std::move(callback);
}

int PrjMessageBox(const std::u16string& text, int style) {
    if (Callback()) return Callback()(text, style);
    return style == kPrjMessageYesNo ? kPrjAnswerNo : kPrjAnswerOk;
}
