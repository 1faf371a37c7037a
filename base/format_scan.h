// The '%' grammar of printf-style formats, read in one place for every formatter of the
// programs: the size estimate, the UTF-16 formatter, the coordinate patterns and the SQL
// statement texts. Each takes what it supports of a directive and shows the rest as written.
//
//   '%' flags* (width | '*')? ('.' (precision | '*')?)? modifier? conversion
//   flags "-+ #0"; modifier hh h l ll L z j t; "%%" a percent sign
#pragma once

#include <cstddef>
#include <cstdint>

struct quvoFormatDirective {
    enum Kind : uint8_t {
        kPercent,     // "%%"
        kConversion,  // a conversion letter (any unit that ends the grammar) was reached
        kUnfinished,  // the format ended inside the directive
    };
    Kind kind = kUnfinished;
    // Units from the '%' up to and including the conversion (to the end when unfinished).
    size_t length = 1;
    bool left = false, plus = false, space = false, alternate = false, zeros = false;
    bool starWidth = false, starPrecision = false;
    int width = 0;       // 0 when none; written widths stop growing at INT32_MAX
    int precision = -1;  // -1 when none; "." alone is 0
    char modifier[3] = {};
    char conversion = 0;

    bool HasFlags() const { return left || plus || space || alternate || zeros; }
    // Only the conversion letter: no flags, width, precision or modifier.
    bool IsBare() const {
        return !HasFlags() && !starWidth && !starPrecision && width == 0 && precision < 0 &&
               !modifier[0];
    }
    bool Modifier(const char* m) const {
        return modifier[0] == m[0] && modifier[1] == (m[0] ? m[1] : 0);
    }
};

// Reads the directive whose '%' is at[0]; at most end - at units when end is given (a format
// without terminator), else up to the terminator.
template <class Ch>
quvoFormatDirective quvoScanDirective(const Ch* at, const Ch* end = nullptr) {
    quvoFormatDirective d;
    const Ch* p = at + 1;
    auto more = [&] { return end ? p < end : *p != 0; };
    auto number = [&] {
        int64_t n = 0;
        while (more() && *p >= '0' && *p <= '9') {
            n = n * 10 + (*p++ - '0');
            if (n > INT32_MAX) n = INT32_MAX;
        }
        return static_cast<int>(n);
    };
    auto finish = [&](quvoFormatDirective::Kind kind) {
        d.kind = kind;
        d.length = static_cast<size_t>(p - at);
        return d;
    };
    if (more() && *p == '%') {
        ++p;
        return finish(quvoFormatDirective::kPercent);
    }
    for (bool flag = true; flag && more();) {
        switch (*p) {
            case '-':
                d.left = true;
                break;
            case '+':
                d.plus = true;
                break;
            case ' ':
                d.space = true;
                break;
            case '#':
                d.alternate = true;
                break;
            case '0':
                d.zeros = true;
                break;
            default:
                flag = false;
                continue;
        }
        ++p;
    }
    if (more() && *p == '*') {
        d.starWidth = true;
        ++p;
    } else {
        d.width = number();
    }
    if (more() && *p == '.') {
        ++p;
        if (more() && *p == '*') {
            d.starPrecision = true;
            ++p;
        } else {
            d.precision = number();
        }
    }
    if (more() && (*p == 'h' || *p == 'l') && p + 1 != end && p[1] == *p) {
        d.modifier[0] = d.modifier[1] = static_cast<char>(*p);
        p += 2;
    } else if (more() &&
               (*p == 'h' || *p == 'l' || *p == 'L' || *p == 'z' || *p == 'j' || *p == 't')) {
        d.modifier[0] = static_cast<char>(*p++);
    }
    if (!more()) return finish(quvoFormatDirective::kUnfinished);
    d.conversion = *p < 0x80 ? static_cast<char>(*p) : '?';
    ++p;
    return finish(quvoFormatDirective::kConversion);
}

// What a conversion takes from the argument list, by its letter and length modifier.
enum class quvoFormatArg : uint8_t {
    kNone,  // '%%', an unknown letter
    kInt,   // also char and short, which arrive promoted
    kLong,
    kLongLong,  // also intmax_t
    kSize,      // also ptrdiff_t
    kDouble,
    kLongDouble,
    kPointer,
    kText,        // a text of the format's unit type
    kCountTarget  // %n: a pointer of the modifier's size
};

inline quvoFormatArg quvoFormatArgOf(const quvoFormatDirective& d) {
    if (d.kind != quvoFormatDirective::kConversion) return quvoFormatArg::kNone;
    switch (d.conversion) {
        case 'd':
        case 'i':
        case 'o':
        case 'u':
        case 'x':
        case 'X':
            if (d.Modifier("l")) return quvoFormatArg::kLong;
            if (d.Modifier("ll") || d.Modifier("j")) return quvoFormatArg::kLongLong;
            if (d.Modifier("z") || d.Modifier("t")) return quvoFormatArg::kSize;
            return quvoFormatArg::kInt;
        case 'c':
            return quvoFormatArg::kInt;
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            return d.Modifier("L") ? quvoFormatArg::kLongDouble : quvoFormatArg::kDouble;
        case 'p':
            return quvoFormatArg::kPointer;
        case 's':
            return quvoFormatArg::kText;
        case 'n':
            return quvoFormatArg::kCountTarget;
        default:
            return quvoFormatArg::kNone;
    }
}
