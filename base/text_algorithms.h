// Algorithms shared by the 8-bit and the UTF-16 text code, written once over the unit type.
// Internal to the base library's string files.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/format_scan.h"
#include "base/memory_alloc.h"

namespace quvo_text {

template <class Ch>
int Length(const Ch* text) {
    if (!text) return 0;
    const Ch* end = text;
    while (*end) ++end;
    return static_cast<int>(end - text);
}

template <class Ch>
const Ch* FindUnit(const Ch* text, Ch c) {
    if (!text || !c) return nullptr;
    for (; *text; ++text)
        if (*text == c) return text;
    return nullptr;
}

template <class Ch>
bool StartsWith(const Ch* text, const Ch* needle, int needleLength) {
    for (int i = 0; i < needleLength; ++i)
        if (text[i] != needle[i]) return false;
    return true;
}

// First occurrence. Each occurrence of the needle's first unit is a candidate; the search gives
// up once the needle's last unit no longer occurs behind the candidate.
template <class Ch>
const Ch* FindText(const Ch* text, const Ch* needle) {
    if (!text || !needle || !*text || !*needle) return nullptr;
    const int needleLength = Length(needle);
    if (needleLength == 1) return FindUnit(text, needle[0]);
    const Ch last = needle[needleLength - 1];
    for (const Ch* candidate = FindUnit(text, needle[0]); candidate;
         candidate = FindUnit(candidate + 1, needle[0])) {
        if (!FindUnit(candidate + 1, last)) return nullptr;
        // A short text stops the comparison at its terminator, which no needle unit matches.
        if (StartsWith(candidate, needle, needleLength)) return candidate;
    }
    return nullptr;
}

// Last occurrence: candidates scanned backwards from the text's last unit.
template <class Ch>
const Ch* FindLastText(const Ch* text, const Ch* needle) {
    if (!text || !needle || !*text || !*needle) return nullptr;
    const int textLength = Length(text);
    const int needleLength = Length(needle);
    for (int i = textLength - needleLength; i >= 0; --i)
        if (text[i] == needle[0] && StartsWith(text + i, needle, needleLength)) return text + i;
    return nullptr;
}

// Range of Mid(start, count) over a text of the given length; false when the result is empty.
inline bool MidRange(int length, int start, int count, int* outStart, int* outCount) {
    if (start > length) return false;
    if (start < 0) start = 0;
    if (count < 1 || static_cast<int64_t>(start) + count > length) count = length - start;
    *outStart = start;
    *outCount = count;
    return count > 0;
}

// Takes an integer or pointer argument of the class at its own size.
inline void TakeInteger(va_list& ap, quvoFormatArg arg) {
    if (arg == quvoFormatArg::kLong) {
        va_arg(ap, long);
    } else if (arg == quvoFormatArg::kLongLong) {
        va_arg(ap, long long);
    } else if (arg == quvoFormatArg::kSize) {
        va_arg(ap, size_t);
    } else {
        va_arg(ap, void*);
    }
}

// Upper bound of the length that a printf-style format gives with these arguments. Text
// arguments of %s are of the format's own unit type.
template <class Ch>
int EstimateFormat(const Ch* format, va_list args) {
    if (!format) return 0;
    va_list ap;
    va_copy(ap, args);
    int64_t total = 0;
    for (const Ch* p = format; *p;) {
        if (*p != '%') {
            ++total;
            ++p;
            continue;
        }
        const quvoFormatDirective d = quvoScanDirective(p);
        p += d.length;
        if (d.kind == quvoFormatDirective::kPercent) {
            ++total;
            continue;
        }
        if (d.kind == quvoFormatDirective::kUnfinished) break;
        // A negative width is a left-justified one of the same size; a negative precision is
        // none.
        const int64_t width =
            d.starWidth ? std::llabs(static_cast<long long>(va_arg(ap, int))) : d.width;
        int64_t precision = d.precision < 0 ? 0 : d.precision;
        bool hasPrecision = d.precision >= 0;
        if (d.starPrecision) {
            precision = va_arg(ap, int);
            hasPrecision = precision >= 0;
            if (!hasPrecision) precision = 0;
        }
        int64_t count = d.alternate ? 2 : 0;
        // Every argument is taken at its real size, so the walk stays in step.
        switch (quvoFormatArgOf(d)) {
            case quvoFormatArg::kNone:
                break;
            case quvoFormatArg::kText:
            case quvoFormatArg::kInt:
                if (d.conversion == 'c') {
                    va_arg(ap, int);
                    count += 2;
                } else if (d.conversion == 's') {
                    const int length = Length(va_arg(ap, const Ch*));
                    count += length < 1 ? 1 : length;
                } else {
                    va_arg(ap, int);
                    count += width + precision > 32 ? width + precision : 32;
                    break;
                }
                if (width > count) count = width;
                if (hasPrecision && precision < count) count = precision;
                break;
            case quvoFormatArg::kLong:
            case quvoFormatArg::kLongLong:
            case quvoFormatArg::kSize:
            case quvoFormatArg::kPointer:
                TakeInteger(ap, quvoFormatArgOf(d));
                count += width + precision > 32 ? width + precision : 32;
                break;
            case quvoFormatArg::kDouble:
                va_arg(ap, double);
                count += width + precision > 128 ? width + precision : 128;
                break;
            case quvoFormatArg::kLongDouble:
                va_arg(ap, long double);
                count += width + precision > 128 ? width + precision : 128;
                break;
            case quvoFormatArg::kCountTarget:
                va_arg(ap, void*);
                break;
        }
        total += count;
    }
    va_end(ap);
    return total > INT32_MAX - 1 ? -1 : static_cast<int>(total);
}

template <class Ch>
bool IsIn(Ch c, const Ch* set) {
    for (; *set; ++set)
        if (*set == c) return true;
    return false;
}

template <class Ch>
Ch* CopyPart(const Ch* from, int count) {
    auto* part = static_cast<Ch*>(quvoMalloc((static_cast<size_t>(count) + 1) * sizeof(Ch), false));
    if (!part) return nullptr;
    for (int i = 0; i < count; ++i) part[i] = from[i];
    part[count] = 0;
    return part;
}

template <class Ch>
void FreeParts(Ch*** parts) {
    if (!parts || !*parts) return;
    for (Ch** part = *parts; *part; ++part) quvoFree(*part);
    quvoFree(*parts);
    *parts = nullptr;
}

// Builds the NULL-terminated array of new texts for the given [start, end) ranges.
template <class Ch>
int MakeParts(const Ch* text, const std::vector<std::pair<int, int>>& ranges, Ch*** parts) {
    auto** array = static_cast<Ch**>(quvoMalloc((ranges.size() + 1) * sizeof(Ch*), true));
    if (!array) return 0;
    for (size_t i = 0; i < ranges.size(); ++i) {
        array[i] = CopyPart(text + ranges[i].first, ranges[i].second - ranges[i].first);
        if (!array[i]) {
            FreeParts(&array);
            return 0;
        }
    }
    *parts = array;
    return static_cast<int>(ranges.size());
}

// Most tokens a split hands out; later text is dropped.
constexpr int kMaxTokens = 4095;

// Tokens are the maximal runs of units outside the delimiter set.
template <class Ch>
int Tokenize(const Ch* text, int length, const Ch* delimiters, Ch*** parts) {
    if (!parts || !text || length <= 0 || !delimiters || !*delimiters) return 0;
    std::vector<std::pair<int, int>> ranges;
    int i = 0;
    while (i < length && static_cast<int>(ranges.size()) < kMaxTokens) {
        while (i < length && IsIn(text[i], delimiters)) ++i;
        if (i == length) break;
        const int start = i;
        while (i < length && !IsIn(text[i], delimiters)) ++i;
        ranges.emplace_back(start, i);
    }
    return MakeParts(text, ranges, parts);
}

}  // namespace quvo_text
