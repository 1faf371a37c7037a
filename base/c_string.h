// Null-tolerant C-string functions, character helpers and the shared conversion buffers.
//
// A null text counts as empty and a null target makes a call do nothing. Wide text is UTF-16.
#pragma once

// Size of each shared conversion buffer, in units (bytes for the narrow one), terminator
// included. Longer input is cut at kQuvoStaticBufSize - 1 units.
constexpr int kQuvoStaticBufSize = 1024;

// Length without the terminator; 0 for null.
int quvoStrLen(const char* text);
int quvoWcsLen(const char16_t* text);

// Copy with the terminator; a null source writes an empty text. Return the target.
char* quvoStrCpy(char* target, const char* source);
char16_t* quvoWcsCpy(char16_t* target, const char16_t* source);
// Copy at most n units and always terminate, so the target must hold n + 1 units. A null
// source or n <= 0 writes an empty text. Return the target.
char* quvoStrNCpy(char* target, const char* source, int n);
char16_t* quvoWcsNCpy(char16_t* target, const char16_t* source, int n);
// Append to the target (which must have room); quvoWcsNCat appends at most n units and then a
// terminator. Return the target.
char16_t* quvoWcsCat(char16_t* target, const char16_t* source);
char16_t* quvoWcsNCat(char16_t* target, const char16_t* source, int n);

// Heap copy (quvoMalloc, free with quvoFree) of the text and its terminator; null for null.
char* quvoStrDup(const char* text);
char16_t* quvoWcsDup(const char16_t* text);

// Numbers in the C locale whatever the process locale is; 0 for null.
int quvoAtoi(const char* text);
double quvoAtof(const char* text);
// An optional sign, then decimal digits up to the first non-digit. No white space is skipped
// and there is no overflow check: quvoReadInt (int_reader.h) with quvoIntOverflow::kWrap.
int quvoWtoi(const char16_t* text);
// Goes through quvoWideToAsciiStatic, so it overwrites the shared narrow buffer.
double quvoWtof(const char16_t* text);

// First occurrence of a character; null when absent or the text is null.
const char* quvoStrChr(const char* text, char c);
const char16_t* quvoWcsChr(const char16_t* text, char16_t c);
// Last occurrence of c at or before position (a pointer into text); null when absent, when the
// text is empty or when position lies outside the text.
const char* quvoStrRChrFrom(const char* text, const char* position, char c);
const char16_t* quvoWcsRChrFrom(const char16_t* text, const char16_t* position, char16_t c);
// First / last occurrence of needle; null when either text is null or empty.
const char* quvoStrStr(const char* text, const char* needle);
const char16_t* quvoWcsStr(const char16_t* text, const char16_t* needle);
const char* quvoStrRStr(const char* text, const char* needle);
const char16_t* quvoWcsRStr(const char16_t* text, const char16_t* needle);

// Writable forms of the searches, for callers that hold a writable text.
inline char* quvoStrChr(char* text, char c) {
    return const_cast<char*>(quvoStrChr(static_cast<const char*>(text), c));
}
inline char16_t* quvoWcsChr(char16_t* text, char16_t c) {
    return const_cast<char16_t*>(quvoWcsChr(static_cast<const char16_t*>(text), c));
}
inline char* quvoStrStr(char* text, const char* needle) {
    return const_cast<char*>(quvoStrStr(static_cast<const char*>(text), needle));
}
inline char16_t* quvoWcsStr(char16_t* text, const char16_t* needle) {
    return const_cast<char16_t*>(quvoWcsStr(static_cast<const char16_t*>(text), needle));
}

// Both present, the same length and the same bytes.
bool quvoStrEqual(const char* a, const char* b);
// Both present, the same length and the same units; with ignoreCase the units are compared
// after quvoWcToLowerAscii.
bool quvoWcsEqual(const char16_t* a, const char16_t* b, bool ignoreCase);

// mode 1: the first character above space; other modes: the first character at or below
// space. Null when there is none.
const char* quvoStrSkipBlanks(const char* text, int mode);

// Character functions.
bool quvoIsDigitW(char16_t c);
// 'A'-'Z' to 'a'-'z'; every other unit unchanged.
char16_t quvoWcToLowerAscii(char16_t c);
// Accented Latin-1 letter to its base letter (À..Å -> 'A', ç -> 'c', ...); others unchanged.
char16_t quvoFoldLatin1Accent(char16_t c);
// Accent folded, then 'A'-'Z' lowered; anything outside 'a'-'z' becomes a space.
char16_t quvoWcFoldLower(char16_t c);
// Accent folded, then the low 8 bits of the unit.
char quvoWcToAscii(char16_t c);

// Conversions through the shared buffers. Each returns its buffer, valid until the next call
// that writes the same buffer; null or empty input gives the empty text.
// Narrow buffer: each unit through quvoWcToAscii.
const char* quvoWideToAsciiStatic(const char16_t* text);
// Wide buffer: each byte widened (0x80..0xFF become U+0080..U+00FF).
const char16_t* quvoAsciiToWideStatic(const char* text);
// Wide buffer (the same one): each unit through quvoFoldLatin1Accent.
const char16_t* quvoFoldAccentsStatic(const char16_t* text);
