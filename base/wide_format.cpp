/*
 * Expands a printf-style UTF-16 format into a caller's array of fixed size. The main loop copies
 * plain units and hands each '%' to quvoScanDirective, whose result decides which argument type is
 * fetched next. Text and single units are padded here, while numbers and pointers go through
 * snprintf with a rebuilt narrow pattern and are widened afterwards. All output passes through one
 * BoundedOut, so the capacity is checked in a single place. Arguments must be fetched in the order
 * and with the types that the format announces, or every later one is misread.
 */
#include "base/wide_format.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/c_locale.h"
#include "base/format_scan.h"

namespace {

// Output that stops silently at its capacity.
class BoundedOut {
  public:
    BoundedOut(char16_t* target, int capacity) : m_target(target), m_capacity(capacity) {}
    void Put(char16_t c) {
        // A unit past the capacity is dropped and not counted, so callers can go on writing
        // without checking for room.
        if (m_count < m_capacity) m_target[m_count++] = c;
    }
    void Pad(int n) {
        for (int i = 0; i < n; ++i) Put(u' ');
    }
    // Counts the units stored, not the units wanted: once the target is full it stays at the
    // capacity, unlike the return value of snprintf.
    int Count() const { return m_count; }

  private:
    char16_t* m_target;
    int m_capacity;
    int m_count = 0;
};

// One numeric conversion through snprintf; the pattern holds no '*', widths are inlined.
template <class T>
void PutNumber(BoundedOut& out, const std::string& pattern, T value) {
    char small[64];
    // snprintf returns the full length even when it had to cut the text, so one call both tries
    // the small array and measures the need.
    int n = std::snprintf(small, sizeof small, pattern.c_str(), value);
    if (n < 0) return;
    const char* text = small;
    std::vector<char> large;
    // A result of exactly 64 characters no longer fits, because the terminator needs a place too.
    // A width of 100 gives n = 100, and the second call then gets 101 bytes.
    if (n >= static_cast<int>(sizeof small)) {
        large.resize(static_cast<size_t>(n) + 1);
        std::snprintf(large.data(), large.size(), pattern.c_str(), value);
        text = large.data();
    }
    for (int i = 0; i < n; ++i) out.Put(static_cast<unsigned char>(text[i]));
}

// Pads with spaces only, on one side. Text longer than the width is never cut here: length 5 with
// width 3 gives all 5 units.
void PutPadded(BoundedOut& out, const char16_t* text, int length, int width, bool left) {
    if (!left && width > length) out.Pad(width - length);
    for (int i = 0; i < length; ++i) out.Put(text[i]);
    if (left && width > length) out.Pad(width - length);
}

// The directive as a narrow printf pattern with its widths written in (no '*').
std::string Pattern(const quvoFormatDirective& d, int width, int precision, bool left) {
    // Width 0 and a negative precision mean "not given" and are left out; precision 0 is written,
    // since ".0" changes the result. With left, width 8 and precision 2, a double conversion 'f'
    // without modifier becomes "%-8.2f".
    std::string pattern = "%";
    if (left) pattern += '-';
    if (d.plus) pattern += '+';
    if (d.space) pattern += ' ';
    if (d.alternate) pattern += '#';
    if (d.zeros) pattern += '0';
    if (width) pattern += std::to_string(width);
    if (precision >= 0) pattern += "." + std::to_string(precision);
    pattern += d.modifier;
    pattern += d.conversion;
    return pattern;
}

// Widths and precisions beyond this are taken as this.
constexpr int kMaxWidth = 100000;

}  // namespace

int quvoFormatWide(char16_t* target, int capacity, const char16_t* format, va_list args) {
    BoundedOut out(target, capacity);
    // Returns before va_copy, so there is no copy to end on this path.
    if (!format) return 0;
    va_list ap;
    // The walk uses its own copy, so the caller's args is not advanced by this call.
    va_copy(ap, args);
    const quvoCLocaleScope_C cLocale;
    for (const char16_t* p = format; *p;) {
        if (*p != '%') {
            out.Put(*p++);
            continue;
        }
        // Kept so that a directive that turns out to be no conversion can be copied out unchanged
        // after p has moved past it.
        const char16_t* percentAt = p;
        const quvoFormatDirective d = quvoScanDirective(p);
        p += d.length;
        if (d.kind == quvoFormatDirective::kPercent) {
            out.Put(u'%');
            continue;
        }
        // Leaves the loop, not the function, so va_end still runs and what was written so far is
        // returned.
        if (d.kind == quvoFormatDirective::kUnfinished) break;
        bool left = d.left;
        int width = std::min(d.width, kMaxWidth);
        // A '*' takes its int before the value itself, width first and precision second, as printf
        // orders them. A negative width means left alignment: -5 becomes left with width 5.
        // INT32_MIN has no positive counterpart in int, so it is replaced by the limit instead of
        // being negated.
        if (d.starWidth) {
            width = va_arg(ap, int);
            if (width < 0) left = true, width = width == INT32_MIN ? kMaxWidth : -width;
            width = std::min(width, kMaxWidth);
        }
        int precision = std::min(d.precision, kMaxWidth);
        if (d.starPrecision) {
            precision = va_arg(ap, int);
            // A negative precision argument counts as none given, which is how Pattern and the
            // text case read -1.
            if (precision < 0) precision = -1;
            precision = std::min(precision, kMaxWidth);
        }
        const std::string pattern = Pattern(d, width, precision, left);
        const bool isSigned = d.conversion == 'd' || d.conversion == 'i';
        switch (quvoFormatArgOf(d)) {
            case quvoFormatArg::kText: {
                // The precision caps the units taken: precision 3 prints "abc" of "abcdef". A null
                // text keeps length 0, so only the padding appears.
                const char16_t* text = va_arg(ap, const char16_t*);
                int length = 0;
                if (text)
                    while (text[length] && (precision < 0 || length < precision)) ++length;
                PutPadded(out, text, length, width, left);
                break;
            }
            case quvoFormatArg::kInt:
                if (d.conversion == 'c') {
                    // Passed on with an explicit length of 1, so a unit of 0 is written like any
                    // other.
                    const char16_t c = static_cast<char16_t>(va_arg(ap, int));
                    PutPadded(out, &c, 1, width, left);
                } else if (isSigned) {
                    // Types narrower than int arrive promoted to int. The modifier is still in the
                    // pattern, so snprintf does the narrowing.
                    PutNumber(out, pattern, va_arg(ap, int));
                } else {
                    PutNumber(out, pattern, va_arg(ap, unsigned));
                }
                break;
            case quvoFormatArg::kLong:
                // From here on the fetched type must match the argument's real size and the
                // modifier in the pattern; signed and unsigned are kept apart for the same reason.
                if (isSigned)
                    PutNumber(out, pattern, va_arg(ap, long));
                else
                    PutNumber(out, pattern, va_arg(ap, unsigned long));
                break;
            case quvoFormatArg::kLongLong:
                if (isSigned)
                    PutNumber(out, pattern, va_arg(ap, long long));
                else
                    PutNumber(out, pattern, va_arg(ap, unsigned long long));
                break;
            case quvoFormatArg::kSize:
                if (isSigned)
                    PutNumber(out, pattern, va_arg(ap, ptrdiff_t));
                else
                    PutNumber(out, pattern, va_arg(ap, size_t));
                break;
            case quvoFormatArg::kDouble:
                PutNumber(out, pattern, va_arg(ap, double));
                break;
            case quvoFormatArg::kLongDouble:
                PutNumber(out, pattern, va_arg(ap, long double));
                break;
            case quvoFormatArg::kPointer:
                PutNumber(out, pattern, va_arg(ap, void*));
                break;
            case quvoFormatArg::kCountTarget:
                // The target is as wide as the length modifier says; writing an int could run
                // past a smaller one.
                if (d.Modifier("hh"))
                    *va_arg(ap, signed char*) = static_cast<signed char>(out.Count());
                else if (d.Modifier("h"))
                    *va_arg(ap, short*) = static_cast<short>(out.Count());
                else if (d.Modifier("l"))
                    *va_arg(ap, long*) = out.Count();
                else if (d.Modifier("ll") || d.Modifier("j"))
                    *va_arg(ap, long long*) = out.Count();
                else if (d.Modifier("z") || d.Modifier("t"))
                    *va_arg(ap, ptrdiff_t*) = out.Count();
                else
                    *va_arg(ap, int*) = out.Count();
                break;
            case quvoFormatArg::kNone:
                // Not a conversion: shown as written.
                for (const char16_t* q = percentAt; q < p; ++q) out.Put(*q);
                break;
        }
    }
    va_end(ap);
    return out.Count();
}
