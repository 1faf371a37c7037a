#include "store/values/coord_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "base/format_scan.h"
#include "store/values/c_locale_number.h"

const char* const CCoordValue::kDefaultPattern = "%H%D %m";

namespace {

// Decides the whole degrees (and, times 60, the whole minutes) for values a rounding error
// below a whole number, so 23.999999999 shows as 24 0 0.
constexpr double kWholeGuard = 1e-8;
// Each number a code prints is cut to this many characters.
constexpr size_t kMaxNumberChars = 127;
constexpr const char* kCodeLetters = "HDMSChdmsc%";

// Whether the pattern shows whole seconds (a code 'S').
bool ShowsWholeSeconds(std::string_view pattern) {
    for (size_t percent = pattern.find('%'); percent != std::string_view::npos;) {
        const size_t code = pattern.find_first_of(kCodeLetters, percent + 1);
        if (code == std::string_view::npos) return false;
        if (pattern[code] == 'S') return true;
        percent = pattern.find('%', code + 1);
    }
    return false;
}

// The flag, width and precision part of a printf conversion: the only part a pattern may put
// between '%' and its code letter. Patterns come from users and settings, so they never reach
// printf; the numbers are built here, in the C locale.
struct Conversion {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    bool zeros = false;
    long width = 0;
    long precision = -1;  // none given
};

// Reads a whole directive ('%' to code letter) that holds only flags, a width and a
// precision before its letter.
bool ParseConversion(std::string_view whole, Conversion& conv) {
    constexpr long kCap = 1000000;  // far beyond what survives the cut to 127 characters
    const quvoFormatDirective d = quvoScanDirective(whole.data(), whole.data() + whole.size());
    if (d.kind != quvoFormatDirective::kConversion || d.length != whole.size() || d.starWidth ||
        d.starPrecision || d.modifier[0]) {
        return false;
    }
    conv.left = d.left;
    conv.plus = d.plus;
    conv.space = d.space;
    conv.alternate = d.alternate;
    conv.zeros = d.zeros;
    conv.width = std::min<long>(kCap, d.width);
    conv.precision = d.precision < 0 ? -1 : std::min<long>(kCap, d.precision);
    return true;
}

// Text cut to the limit while it is built, so that huge widths and precisions cost nothing.
class CappedText {
  public:
    void Append(size_t count, char c) { text_.append(std::min(count, Room()), c); }
    void Append(const std::string& s) { text_.append(s, 0, std::min(s.size(), Room())); }
    const std::string& Text() const { return text_; }

  private:
    size_t Room() const { return kMaxNumberChars - text_.size(); }
    std::string text_;
};

// A number as printf lays it out: sign, zeros a precision asks for, digits, zeros past the
// digits worked out, a suffix, all padded to the width.
struct NumberParts {
    std::string sign;
    size_t leadingZeros = 0;
    std::string digits;
    size_t trailingZeros = 0;
    std::string suffix;
};

std::string LayOut(const NumberParts& n, bool zeroPad, const Conversion& conv) {
    const size_t length =
        n.sign.size() + n.leadingZeros + n.digits.size() + n.trailingZeros + n.suffix.size();
    const size_t pad = static_cast<size_t>(conv.width) > length ? conv.width - length : 0;
    CappedText field;
    if (!conv.left && !zeroPad) field.Append(pad, ' ');
    field.Append(n.sign);
    if (!conv.left && zeroPad) field.Append(pad, '0');
    field.Append(n.leadingZeros, '0');
    field.Append(n.digits);
    field.Append(n.trailingZeros, '0');
    field.Append(n.suffix);
    if (conv.left) field.Append(pad, ' ');
    return field.Text();
}

std::string SignOf(bool negative, const Conversion& conv) {
    if (negative) return "-";
    if (conv.plus) return "+";
    if (conv.space) return " ";
    return "";
}

// "%d" with the conversion's flags, width and precision.
std::string FormatInteger(int64_t value, const Conversion& conv) {
    NumberParts n;
    n.sign = SignOf(value < 0, conv);
    n.digits = FormatIntC(value, 1);
    if (value < 0) n.digits.erase(0, 1);
    if (conv.precision == 0 && value == 0) n.digits.clear();
    if (conv.precision > static_cast<long>(n.digits.size())) {
        n.leadingZeros = conv.precision - n.digits.size();
    }
    return LayOut(n, conv.zeros && !conv.left && conv.precision < 0, conv);
}

// "%f" with the conversion's flags, width and precision.
std::string FormatReal(double value, const Conversion& conv) {
    // A double has at most 1074 digits after the point; the rest are zeros.
    constexpr long kExactDecimals = 1100;
    const long precision = conv.precision < 0 ? 6 : conv.precision;
    NumberParts n;
    n.sign = SignOf(std::signbit(value), conv);
    n.digits =
        FormatFixedC(std::fabs(value), static_cast<int>(std::min(precision, kExactDecimals)));
    if (precision > kExactDecimals) n.trailingZeros = precision - kExactDecimals;
    if (conv.alternate && precision == 0) n.suffix = ".";
    return LayOut(n, conv.zeros && !conv.left, conv);
}

// Reads a run of digits and points as a decimal number: "12.5.3" reads as 12.5, "." as 0.
double ReadRun(std::string_view run) {
    double value = 0;
    auto res = std::from_chars(run.data(), run.data() + run.size(), value);
    if (res.ec == std::errc::result_out_of_range) return HUGE_VAL;
    return res.ec == std::errc() ? value : 0;
}

bool IsRunChar(char c) {
    return (c >= '0' && c <= '9') || c == '.';
}

}  // namespace

CCoordValue::CCoordValue(int kind) : m_nKind(kind) {}

CCoordValue::CCoordValue(double degrees, int kind, const std::string& pattern) {
    SetValue(degrees, pattern, kind);
}

CCoordValue::CCoordValue(char hemisphere, int degrees, int minutes, int seconds,
                         const std::string& pattern) {
    double sign = 1;
    if (hemisphere == 'N' || hemisphere == 'S') m_nKind = kLatitude;
    if (hemisphere == 'E' || hemisphere == 'W') m_nKind = kLongitude;
    if (hemisphere == 'S' || hemisphere == 'W') sign = -1;
    m_dDegrees = (degrees + minutes / 60.0 + seconds / 3600.0) * sign;
    Format(pattern);
}

CCoordValue::CCoordValue(const std::string& text, int kind) {
    SetText(text, std::string(), kind);
}

CCoordValue::CCoordValue(const std::string& text, const std::string& pattern, int kind) {
    SetText(text, pattern, kind);
}

CCoordValue::CCoordValue(const std::string& text1, const std::string& text2,
                         const std::string& text3, const std::string& text4) {
    std::string text = text1 + text2;
    if (!text3.empty()) text += " " + text3;
    if (!text4.empty()) text += " " + text4;
    AssignText(text);
}

void CCoordValue::SetValue(double degrees, const std::string& pattern, int kind) {
    m_nKind = kind;
    m_dDegrees = degrees;
    Format(pattern);
}

void CCoordValue::SetDegrees(double degrees) {
    m_dDegrees = degrees;
    Format(std::string());
}

void CCoordValue::SetText(const std::string& text, const std::string& pattern, int kind) {
    m_nKind = kind;
    m_strText = text;
    if (pattern.empty()) {
        ParseFree();
    } else {
        ParsePattern(pattern);
    }
}

void CCoordValue::AssignText(const std::string& text) {
    m_strText = text;
    ParseFree();
}

std::string CCoordValue::Format(const std::string& pattern) {
    if (!(m_dDegrees >= -180 && m_dDegrees <= 180)) {
        SetInvalid();
        return m_strText;
    }
    const std::string_view pat =
        pattern.empty() ? std::string_view(kDefaultPattern) : std::string_view(pattern);
    // Whole seconds shown with whole minutes and degrees carry their rounding up into them:
    // 47 degrees 8 minutes 59.6 seconds reads 47 9 0, never 47 8 60.
    int degrees = GetWholeDegrees(), minutes = GetWholeMinutes(), seconds = GetRoundedSeconds();
    if (seconds >= 60 && ShowsWholeSeconds(pat)) {
        seconds -= 60;
        if (++minutes >= 60) {
            minutes -= 60;
            ++degrees;
        }
    }
    std::string out;
    size_t pos = 0;
    while (pos < pat.size()) {
        const size_t percent = pat.find('%', pos);
        if (percent == std::string_view::npos) {
            out.append(pat.substr(pos));
            break;
        }
        out.append(pat.substr(pos, percent - pos));
        const size_t code = pat.find_first_of(kCodeLetters, percent + 1);
        if (code == std::string_view::npos) {
            out.append(pat.substr(percent));
            break;
        }
        const char letter = pat[code];
        const std::string_view whole = pat.substr(percent, code - percent + 1);
        pos = code + 1;
        if (letter == '%') {
            out += '%';
            continue;
        }
        if (letter == 'H' || letter == 'h') {
            out += GetHemisphere();
            continue;
        }
        Conversion conv;
        if (!ParseConversion(whole, conv)) {
            // Not a flag, width and precision part: shown as typed, so a mistyped pattern is
            // visible rather than guessed at.
            out.append(whole);
            continue;
        }
        switch (letter) {
            case 'D':
                out += FormatInteger(degrees, conv);
                break;
            case 'M':
                out += FormatInteger(minutes, conv);
                break;
            case 'S':
                out += FormatInteger(seconds, conv);
                break;
            case 'C':
                out += FormatInteger(static_cast<int64_t>(m_dDegrees), conv);
                break;
            case 'd':
                out += FormatReal(std::fabs(m_dDegrees), conv);
                break;
            case 'm':
                out += FormatReal(GetMinutes(), conv);
                break;
            case 's':
                out += FormatReal(GetSeconds(), conv);
                break;
            case 'c':
                out += FormatReal(m_dDegrees, conv);
                break;
        }
    }
    m_strText = out;
    return m_strText;
}

const char* CCoordValue::GetHemisphere() const {
    if (m_nKind == kLatitude) return m_dDegrees < 0 ? "S" : "N";
    return m_dDegrees < 0 ? "W" : "E";
}

// The guard decides the whole parts only; the fractions shown are measured from those whole
// parts, so 25.5 shows 30.000000 minutes rather than 30.000001.
int CCoordValue::GetWholeDegrees() const {
    return TruncToInt(std::fabs(m_dDegrees) + kWholeGuard);
}

double CCoordValue::RawMinutes() const {
    const double degrees = std::fabs(m_dDegrees);
    return (degrees - std::trunc(degrees + kWholeGuard)) * 60;
}

double CCoordValue::GetMinutes() const {
    return std::max(0.0, RawMinutes());
}

int CCoordValue::GetWholeMinutes() const {
    return TruncToInt(RawMinutes() + kWholeGuard * 60);
}

double CCoordValue::GetSeconds() const {
    return std::max(0.0, (RawMinutes() - GetWholeMinutes()) * 60);
}

// 59.5 seconds and more give 60: the seconds are rounded on their own (Format carries them).
int CCoordValue::GetRoundedSeconds() const {
    return TruncToInt(GetSeconds() + 0.5);
}

void CCoordValue::Reset() {
    m_nKind = kNotSet;
    m_strText.clear();
    m_dDegrees = 0;
}

void CCoordValue::SetInvalid() {
    m_nKind = kInvalid;
    m_strText.clear();
    m_dDegrees = 0;
}

void CCoordValue::ParseFree() {
    const std::string& text = m_strText;
    if (text.empty()) {
        SetInvalid();
        return;
    }
    double sign = 1;
    const size_t letter = text.find_first_of("NSEW");
    if (letter != std::string::npos) {
        const char c = text[letter];
        sign = (c == 'S' || c == 'W') ? -1 : 1;
        m_nKind = (c == 'N' || c == 'S') ? kLatitude : kLongitude;
    } else {
        const size_t first = text.find_first_not_of(" \t");
        if (first != std::string::npos && text[first] == '-') sign = -1;
    }
    double parts[3] = {0, 0, 0};
    size_t pos = 0;
    for (double& part : parts) {
        while (pos < text.size() && !IsRunChar(text[pos])) ++pos;
        const size_t start = pos;
        while (pos < text.size() && IsRunChar(text[pos])) ++pos;
        if (start == pos) break;
        part = ReadRun(std::string_view(text).substr(start, pos - start));
    }
    Finish(parts[0], parts[1], parts[2], sign);
}

void CCoordValue::ParsePattern(const std::string& pattern) {
    const std::string& text = m_strText;
    if (text.empty()) {
        SetInvalid();
        return;
    }
    double sign = 1;
    double whole[3] = {0, 0, 0};     // degrees, minutes, seconds
    double fraction[3] = {0, 0, 0};  // their digits after the point
    double scale[3] = {0.1, 0.1, 0.1};
    const size_t n = std::min(pattern.size(), text.size());
    for (size_t i = 0; i < n; ++i) {
        const char p = pattern[i];
        const char c = text[i];
        if (p == 'H' || p == 'h') {
            sign = (c == 'S' || c == 'W') ? -1 : 1;
            if (c == 'N' || c == 'S') m_nKind = kLatitude;
            if (c == 'E' || c == 'W') m_nKind = kLongitude;
            continue;
        }
        const size_t field = std::string_view("DMSdms").find(p);
        if (field == std::string_view::npos || c < '0' || c > '9') continue;
        const int digit = c - '0';
        if (field < 3) {
            whole[field] = whole[field] * 10 + digit;
        } else {
            fraction[field - 3] += digit * scale[field - 3];
            scale[field - 3] /= 10;
        }
    }
    Finish(whole[0] + fraction[0], whole[1] + fraction[1], whole[2] + fraction[2], sign);
}

void CCoordValue::Finish(double degrees, double minutes, double seconds, double sign) {
    const double total = degrees + minutes / 60 + seconds / 3600;
    // Each part must be in range, and so must the sum: 180 degrees 30 minutes is no coordinate.
    if (!(degrees >= 0 && degrees <= 180) || !(minutes >= 0 && minutes <= 60) ||
        !(seconds >= 0 && seconds <= 60) || total > 180) {
        SetInvalid();
        return;
    }
    m_dDegrees = total * sign;
}
