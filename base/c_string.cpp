/*
 * Gives narrow and wide text the same rules by routing most pairs of functions through shared
 * templates: copies and appends through CopyN, duplicates through Duplicate, backward unit
 * searches through LastUnitFrom. The static conversions all fill one of two process-wide buffers
 * through IntoBuffer, so a result must be used or copied before the next call on that buffer, and
 * threads must not use the same buffer at once.
 */
#include "base/c_string.h"

#include <locale.h>
#include <clocale>
#include <cstdlib>

#include "base/c_locale.h"
#include "base/int_reader.h"
#include "base/memory_alloc.h"
#include "base/text_algorithms.h"

namespace {

char g_narrowBuffer[kQuvoStaticBufSize];
char16_t g_wideBuffer[kQuvoStaticBufSize];

// Stops at n units or at the source's end, whichever comes first; callers pass INT32_MAX for a
// copy without a limit. With n = 2, "abc" writes 'a', 'b' and the terminator.
template <class Ch>
Ch* CopyN(Ch* target, const Ch* source, int n) {
    if (!target) return target;
    int i = 0;
    if (source)
        for (; i < n && source[i]; ++i) target[i] = source[i];
    target[i] = 0;
    return target;
}

template <class Ch>
Ch* Duplicate(const Ch* text) {
    // Null is answered here because Length gives 0 for it as for an empty text, and the two must
    // stay distinct.
    if (!text) return nullptr;
    return quvo_text::CopyPart(text, quvo_text::Length(text));
}

template <class Ch>
const Ch* LastUnitFrom(const Ch* text, const Ch* position, Ch c) {
    const int length = quvo_text::Length(text);
    if (length == 0 || !position || !c || position < text) return nullptr;
    // A position on the terminator moves back to the last unit: in "a/b/c", text + 5 becomes text
    // + 4 and the search for '/' ends at index 3.
    if (position >= text + length) position = text + length - 1;
    for (; position >= text; --position)
        if (*position == c) return position;
    return nullptr;
}

// Fills a shared buffer unit by unit, cut so that the terminator always fits.
template <class To, class From, class Map>
const To* IntoBuffer(To* buffer, const From* text, Map map) {
    int i = 0;
    if (text)
        for (; i < kQuvoStaticBufSize - 1 && text[i]; ++i) buffer[i] = map(text[i]);
    buffer[i] = 0;
    return buffer;
}

}  // namespace

int quvoStrLen(const char* text) {
    return quvo_text::Length(text);
}
int quvoWcsLen(const char16_t* text) {
    return quvo_text::Length(text);
}

char* quvoStrCpy(char* target, const char* source) {
    return CopyN(target, source, INT32_MAX);
}
char16_t* quvoWcsCpy(char16_t* target, const char16_t* source) {
    return CopyN(target, source, INT32_MAX);
}
char* quvoStrNCpy(char* target, const char* source, int n) {
    return CopyN(target, source, n);
}
char16_t* quvoWcsNCpy(char16_t* target, const char16_t* source, int n) {
    return CopyN(target, source, n);
}

// The source must not be the target itself: the copy would overwrite the terminator it is waiting
// for.
char16_t* quvoWcsCat(char16_t* target, const char16_t* source) {
    if (target) CopyN(target + quvoWcsLen(target), source, INT32_MAX);
    return target;
}
char16_t* quvoWcsNCat(char16_t* target, const char16_t* source, int n) {
    if (target) CopyN(target + quvoWcsLen(target), source, n);
    return target;
}

char* quvoStrDup(const char* text) {
    return Duplicate(text);
}
char16_t* quvoWcsDup(const char16_t* text) {
    return Duplicate(text);
}

// Unlike quvoWtoi, strtol skips leading white space.
int quvoAtoi(const char* text) {
    return text ? static_cast<int>(std::strtol(text, nullptr, 10)) : 0;
}

double quvoAtof(const char* text) {
    // The locale is passed with the call, so "1.5" reads as 1.5 even where the process locale
    // writes a decimal comma.
    return text ? strtod_l(text, nullptr, quvoCLocale()) : 0.0;
}

int quvoWtoi(const char16_t* text) {
    return quvoReadInt(text, quvoIntOverflow::kWrap);
}

double quvoWtof(const char16_t* text) {
    // Only the first 1023 units take part, as the narrow buffer cuts the rest.
    return text ? quvoAtof(quvoWideToAsciiStatic(text)) : 0.0;
}

const char* quvoStrChr(const char* text, char c) {
    return quvo_text::FindUnit(text, c);
}
const char16_t* quvoWcsChr(const char16_t* text, char16_t c) {
    return quvo_text::FindUnit(text, c);
}
const char* quvoStrRChrFrom(const char* text, const char* position, char c) {
    return LastUnitFrom(text, position, c);
}
const char16_t* quvoWcsRChrFrom(const char16_t* text, const char16_t* position, char16_t c) {
    return LastUnitFrom(text, position, c);
}
const char* quvoStrStr(const char* text, const char* needle) {
    return quvo_text::FindText(text, needle);
}
const char16_t* quvoWcsStr(const char16_t* text, const char16_t* needle) {
    return quvo_text::FindText(text, needle);
}
const char* quvoStrRStr(const char* text, const char* needle) {
    return quvo_text::FindLastText(text, needle);
}
const char16_t* quvoWcsRStr(const char16_t* text, const char16_t* needle) {
    return quvo_text::FindLastText(text, needle);
}

bool quvoStrEqual(const char* a, const char* b) {
    if (!a || !b) return false;
    for (; *a && *a == *b; ++a, ++b) {
    }
    // The loop ends at the first difference or at the end of a, so this holds only when both texts
    // end together: "ab" against "abc" compares 0 with 'c'.
    return *a == *b;
}

bool quvoWcsEqual(const char16_t* a, const char16_t* b, bool ignoreCase) {
    if (!a || !b) return false;
    for (;; ++a, ++b) {
        const char16_t x = ignoreCase ? quvoWcToLowerAscii(*a) : *a;
        const char16_t y = ignoreCase ? quvoWcToLowerAscii(*b) : *b;
        if (x != y) return false;
        // Testing x alone is enough, since y equals it here.
        if (!x) return true;
    }
}

const char* quvoStrSkipBlanks(const char* text, int mode) {
    if (!text) return nullptr;
    for (; *text; ++text) {
        // Compared as unsigned, so that bytes from 0x80 up do not count as blanks where char is
        // signed.
        const bool blank = static_cast<unsigned char>(*text) <= ' ';
        if (blank != (mode == 1)) return text;
    }
    return nullptr;
}

bool quvoIsDigitW(char16_t c) {
    return c >= u'0' && c <= u'9';
}

char16_t quvoWcToLowerAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? c + 32 : c;
}

char16_t quvoFoldLatin1Accent(char16_t c) {
    if (c < 0xC0 || c > 0xFF) return c;
    // Base letters of U+00C0..U+00FF; '\0' marks a unit that stays as it is.
    static const char kBase[] =
        "AAAAAA\0CEEEEIIII\0NOOOOO\0\0UUUUY\0\0"
        "aaaaaa\0ceeeeiiii\0nooooo\0\0uuuuy\0y";
    // The range check above keeps the index within 0 to 63: U+00C9 gives 9, which holds 'E'. In
    // the table a digit must not directly follow \0, or it would be read as part of the octal
    // escape.
    const char base = kBase[c - 0xC0];
    return base ? static_cast<char16_t>(base) : c;
}

char16_t quvoWcFoldLower(char16_t c) {
    // Folding has to come before lowering: U+00C9 becomes 'E' and then 'e'. The other way round it
    // would end as 'E' and be turned into a space.
    const char16_t folded = quvoWcToLowerAscii(quvoFoldLatin1Accent(c));
    return folded >= u'a' && folded <= u'z' ? folded : u' ';
}

char quvoWcToAscii(char16_t c) {
    // Units above U+00FF lose their high byte, so U+20AC becomes 0xAC.
    return static_cast<char>(quvoFoldLatin1Accent(c) & 0xFF);
}

const char* quvoWideToAsciiStatic(const char16_t* text) {
    return IntoBuffer(g_narrowBuffer, text, quvoWcToAscii);
}

const char16_t* quvoAsciiToWideStatic(const char* text) {
    // Without the unsigned step, 0xE9 would widen to 0xFFE9 where char is signed. No code page
    // table is used here, unlike in quvoByteToWide.
    return IntoBuffer(g_wideBuffer, text,
                      [](char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); });
}

const char16_t* quvoFoldAccentsStatic(const char16_t* text) {
    // The text may be the wide buffer itself, because each unit is read before the same place is
    // written.
    return IntoBuffer(g_wideBuffer, text, quvoFoldLatin1Accent);
}
