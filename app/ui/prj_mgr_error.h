// The error boxes of the project manager's result codes.
#pragma once

#include <string>

class QWidget;

// Shows the message of the code in the UI language, with the name in it for the codes whose
// text names something, as an error with an OK button. Codes 0 and above 24 show nothing.
void ShowPrjMgrError(int code, const std::u16string& name, QWidget* owner = nullptr);
