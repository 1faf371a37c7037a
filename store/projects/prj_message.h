// Questions and notices that project operations put to the user. The core has no windows: the
// application installs a callback that shows a message box; without one, notices are dropped
// and questions are answered No, so that nothing is replaced or deleted unasked.
#pragma once

#include <functional>
#include <string>

enum PrjMessageStyle {
    kPrjMessageOk = 0,      // a notice with an OK button
    kPrjMessageYesNo = 4,   // a question with Yes and No buttons
    kPrjMessageError = 16,  // a failure with an OK button
};

// The button the user pressed.
enum PrjMessageAnswer {
    kPrjAnswerOk = 1,
    kPrjAnswerYes = 6,
    kPrjAnswerNo = 7,
};

using PrjMessageCallback = std::function<int(const std::u16string& text, int style)>;

void PrjSetMessageCallback(PrjMessageCallback callback);
// Shows the text through the callback and returns the answer.
int PrjMessageBox(const std::u16string& text, int style);
