// One table of '%' directives read by the scanner and by each of its four users: the size
// estimate and the UTF-16 formatter of the base strings, the coordinate patterns and the SQL
// statement texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "base/format_scan.h"
#include "base/wide_string.h"
#include "store/records/sql_text.h"
#include "store/values/coord_value.h"

namespace {

// The formatter's text with the arguments. It is cut at the size estimate, so a whole text
// also shows that the estimate read the directive as the formatter did.
template <class... A>
std::function<std::u16string(const char16_t*)> With(A... args) {
    return [=](const char16_t* format) {
        quvoWStr_C s;
        s.Format(format, args...);
        return std::u16string(s.GetBuffer());
    };
}

std::u16string U16(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

TEST(FormatGrammar, OneTableOfDirectivesForEveryReader) {
    struct Row {
        const char* format;
        quvoFormatDirective::Kind kind;
        size_t length;  // of the directive at the first '%'
        std::function<std::u16string(const char16_t*)> print;
        const char16_t* printed;
        wivSqlArg sqlArg;
        const char* sql;
        const char* coordinate;  // the format as a pattern of 25.5 degrees latitude
    };
    using D = quvoFormatDirective;
    const Row rows[] = {
        {"%zu", D::kConversion, 3, With(static_cast<size_t>(12345678901234567890u)),
         u"12345678901234567890", 7, "%zu", "%zu"},
        {"%lld", D::kConversion, 4, With(-1234567890123LL), u"-1234567890123", 7, "%lld", "%lld"},
        {"%ls|", D::kConversion, 3, With(u"text"), u"text|", u"x", "%ls|", "%ls|"},
        {"%*.*f", D::kConversion, 5, With(8, 2, 3.14159), u"    3.14", 1.5, "%*.*f", "%*.*f"},
        {"%%", D::kPercent, 2, With(), u"%", 7, "%", "%"},
        {"%-+5d|", D::kConversion, 5, With(42), u"+42  |", 7, "%-+5d|", "+25.500000|"},
        {"%d", D::kConversion, 2, With(7), u"7", 7, "7", "25.500000"},
        {"%s", D::kConversion, 2, With(u"x"), u"x", u"x", "x", "0.000000"},
        {"ab%", D::kUnfinished, 1, With(), u"ab", 7, "ab%", "ab%"},
        {"%5.", D::kUnfinished, 3, With(), u"", 7, "%5.", "%5."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.format);
        const char* percent = std::strchr(row.format, '%');
        const quvoFormatDirective d = quvoScanDirective(percent);
        EXPECT_EQ(d.kind, row.kind);
        EXPECT_EQ(d.length, row.length);
        // The same directive read from UTF-16 and from a text without terminator.
        const std::u16string wide = U16(row.format);
        const quvoFormatDirective w = quvoScanDirective(wide.c_str() + (percent - row.format));
        EXPECT_EQ(w.kind, d.kind);
        EXPECT_EQ(w.length, d.length);
        const std::string bounded(percent);
        EXPECT_EQ(quvoScanDirective(bounded.data(), bounded.data() + bounded.size()).length,
                  d.length);

        EXPECT_EQ(row.print(wide.c_str()), row.printed);
        EXPECT_EQ(wivSqlFormat(row.format, {row.sqlArg}), U16(row.sql));
        EXPECT_EQ(CCoordValue(25.5, CCoordValue::kLatitude, row.format).GetText(), row.coordinate);
    }
}

}  // namespace
