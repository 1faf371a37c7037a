// The error boxes of the project manager's result codes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class QWidget;

// Shows the message of the code in the UI language, with the name in it for the codes whose
// text names something, as an error with an OK button. Codes 0 and above 24 show nothing.
void ShowPrjMgrError(int code, const std::u16string& name, QWidget* owner = nullptr);

// The string ids of the texts of codes 1 to 24 in another program's tables, where the same
// texts have other ids.
using PrjMgrErrorStrings = std::array<uint32_t, 24>;
void ShowPrjMgrError(int code, const std::u16string& name, QWidget* owner,
                     const PrjMgrErrorStrings& strings);
