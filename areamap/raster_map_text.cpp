/*
 * Supplies the calibration readers with bounded lines, split fields and lenient numbers. ReadLine
 * drops what follows the first unprintable byte, the splitter copies the fields into strings, and
 * both number readers share one template. Text without a number reads as 0 instead of failing.
 */
#include "areamap/raster_map_text.h"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "base/narrow_string.h"
#include "platform/regular_file.h"
#include "platform/utf16.h"

namespace {

bool IsPrintable(int byte) {
    return byte >= ' ' && byte <= '~';
}

// The field from its first character that is no blank, without a '+' sign, which the number
// readers do not take.
const char* NumberStart(const std::string& field) {
    const char* p = field.c_str();
    while (*p == ' ') ++p;
    // The sign stays in "+-5", so that it fails to parse and gives 0 instead of -5.
    if (*p == '+' && p[1] != '-') ++p;
    return p;
}

}  // namespace

RasterMapTextFile::~RasterMapTextFile() {
    if (m_file) std::fclose(m_file);
}

bool RasterMapTextFile::Open(const std::u16string& path) {
    m_file = platform::OpenRegularFile(platform::ToUtf8(path));
    return m_file != nullptr;
}

std::string RasterMapTextFile::ReadLine() {
    std::string line;
    if (!m_file) return line;
    bool cut = false;
    for (int n = 0; n < kMaxLineBytes; ++n) {
        const int byte = getc_unlocked(m_file);
        if (byte == EOF) break;
        // After the cut, bytes are still consumed up to the newline, so the next call starts on a
        // new line and not in the middle of this one.
        if (!IsPrintable(byte)) cut = true;
        if (!cut) line.push_back(static_cast<char>(byte));
        if (byte == '\n') break;
    }
    return line;
}

std::vector<std::string> SplitRasterMapFields(const std::string& line, const char* separators) {
    std::vector<std::string> fields;
    char** parts = nullptr;
    const int count = quvoAStr_C(line.c_str()).Tokenize(&parts, separators);
    for (int i = 0; i < count; ++i) fields.emplace_back(parts[i]);
    // The parts are copied into the vector before the split is released.
    quvoAStr_C::FreeSplit(&parts);
    return fields;
}

namespace {

// A number of the type from the field's start; false when it does not fit or is not finite.
template <class Number>
bool ReadFieldNumber(const std::string& field, Number* value) {
    const char* start = NumberStart(field);
    const char* end = start + std::char_traits<char>::length(start);
    Number parsed = 0;
    const auto result = std::from_chars(start, end, parsed);
    if (result.ec == std::errc::result_out_of_range) return false;
    // "abc" gives 0 and "12abc" gives 12, both with true; a number out of range has already
    // returned false above.
    if (result.ec != std::errc()) parsed = 0;
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(parsed)) return false;
    }
    *value = parsed;
    return true;
}

}  // namespace

bool ReadFieldInt(const std::string& field, int* value) {
    return ReadFieldNumber(field, value);
}

bool ReadFieldDouble(const std::string& field, double* value) {
    return ReadFieldNumber(field, value);
}
