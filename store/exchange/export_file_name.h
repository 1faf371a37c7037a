// The names of the files an export makes of the names of what it writes.
#pragma once

#include <cstddef>
#include <string>

// The longest name SanitizeFileName leaves, in bytes of UTF-8: two names, "_", a number and an
// extension stay within the 255 bytes of a file name.
constexpr size_t kMaxExportFileNameBytes = 100;

// Every backslash, slash, colon, asterisk, question mark, double quote, less-than sign,
// greater-than sign and vertical bar becomes "_". The file name made of the text is safe
// besides: control characters and halves of surrogate pairs become "_", a name that starts with
// a dot gets a leading "_" (no hidden file), and it is cut to at most kMaxExportFileNameBytes
// bytes of UTF-8 (never inside a character).
void SanitizeFileName(std::u16string& text);
