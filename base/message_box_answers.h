// Remembered answers of XMessageBox: once the user ticks "Don't show again" (or ask, or tell),
// the answer is kept in the settings store under a value named after the calling site, and
// later calls from that site return it without asking.
#pragma once

#include <cstdint>
#include <string>

// Replaces each unit of text, in place and keeping the length, by one of 64 symbols chosen
// from the unit and its position. The same text always gives the same name.
void XMessageBox_EncodeKey(char16_t* text);

// The value name of a calling site: the encoded key text followed by the key number in
// decimal. "" without a key text.
std::u16string XMessageBox_ValueName(const char16_t* keyText, int keyNumber);

// The remembered answer under the value name in the user's key
// "Software\<company>\<program file name>\XMessageBox" (no company part when company is
// empty); 0 when the name is empty or nothing numeric is stored.
uint32_t XMessageBox_ReadSaved(const char16_t* company, const char16_t* valueName);

// Stores the answer; a failed write is not reported, the box then simply asks again.
void XMessageBox_WriteSaved(const char16_t* company, const char16_t* valueName, uint32_t result);
