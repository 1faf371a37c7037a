// printf-style formatting over UTF-16 formats (the C library has none for char16_t).
#pragma once

#include <cstdarg>

// Writes at most capacity units of the formatted text to target (no terminator) and returns
// how many were written. %s takes a const char16_t* (null prints nothing), %c a char16_t
// passed as int; numeric conversions follow printf in the C locale.
int quvoFormatWide(char16_t* target, int capacity, const char16_t* format, va_list args);
