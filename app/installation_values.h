// The installation's own texts: the read-only installation key that brands the program and
// points its help at the installation's manual and addresses.
#pragma once

#include <string>

// The text value of the installation key; empty when the key or the value is missing.
std::u16string Install_GetText(const char16_t* name);
