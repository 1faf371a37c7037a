/*
 * Expands a small set of printf-style directives into UTF-16 SQL text, writing numbers through
 * std::to_chars so that the decimal point stays a point in any locale. Text arguments are inserted
 * as they stand, without quoting.
 */
#include "store/records/sql_text.h"

#include <charconv>

#include "base/format_scan.h"

namespace {

// The step through unsigned char keeps a byte above 127 from being sign-extended: 0xE9 becomes
// U+00E9, not U+FFE9.
void AppendAscii(std::u16string& out, const char* text, size_t n) {
    for (size_t i = 0; i < n; ++i)
        out += static_cast<char16_t>(static_cast<unsigned char>(text[i]));
}

}  // namespace

std::u16string wivSqlFormat(const char* format, std::initializer_list<wivSqlArg> args) {
    std::u16string out;
    auto next = args.begin();
    for (const char* p = format; *p;) {
        const quvoFormatDirective d = *p == '%' ? quvoScanDirective(p) : quvoFormatDirective{};
        const char c = d.conversion;
        const bool taken = d.kind == quvoFormatDirective::kPercent ||
                           (d.kind == quvoFormatDirective::kConversion && d.IsBare() &&
                            (c == 's' || c == 'd' || c == 'f'));
        if (!taken) {
            // Text, and directives the templates do not use, as written.
            out += static_cast<char16_t>(static_cast<unsigned char>(*p++));
            continue;
        }
        p += d.length;
        if (d.kind == quvoFormatDirective::kPercent) {
            out += u'%';
            continue;
        }
        // The directive is already skipped in the template, so without an argument it simply
        // vanishes.
        if (next == args.end()) continue;
        const wivSqlArg& a = *next++;
        char buf[512];  // room for any double in fixed notation
        std::to_chars_result r{buf, std::errc()};
        // The argument's own kind picks the formatting, not the directive's letter: a double under
        // %d still gets six decimals, so 1.5 gives 1.500000. Text cases append directly and
        // continue the outer loop; numbers go on to the append below.
        switch (a.m_kind) {
            case wivSqlArg::kWide:
                if (a.m_wide) out += a.m_wide;
                continue;
            case wivSqlArg::kAscii:
                if (a.m_ascii)
                    AppendAscii(out, a.m_ascii, std::char_traits<char>::length(a.m_ascii));
                continue;
            case wivSqlArg::kInt:
                r = std::to_chars(buf, buf + sizeof(buf), a.m_int);
                break;
            case wivSqlArg::kDouble:
                r = std::to_chars(buf, buf + sizeof(buf), a.m_double, std::chars_format::fixed, 6);
                break;
        }
        if (r.ec == std::errc()) AppendAscii(out, buf, static_cast<size_t>(r.ptr - buf));
    }
    return out;
}
