#include "store/records/sql_text.h"

#include <charconv>

namespace {

void AppendAscii(std::u16string& out, const char* text, size_t n) {
    for (size_t i = 0; i < n; ++i)
        out += static_cast<char16_t>(static_cast<unsigned char>(text[i]));
}

}  // namespace

std::u16string wivSqlFormat(const char* format, std::initializer_list<wivSqlArg> args) {
    std::u16string out;
    auto next = args.begin();
    for (const char* p = format; *p; ++p) {
        if (*p != '%' || (p[1] != 's' && p[1] != 'd' && p[1] != 'f' && p[1] != '%')) {
            out += static_cast<char16_t>(static_cast<unsigned char>(*p));
            continue;
        }
        ++p;
        if (*p == '%') {
            out += u'%';
            continue;
        }
        if (next == args.end()) continue;
        const wivSqlArg& a = *next++;
        char buf[512];  // room for any double in fixed notation
        std::to_chars_result r{buf, std::errc()};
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
