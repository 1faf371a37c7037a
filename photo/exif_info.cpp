/*
 * Fills camera values from text lines of the form "tag: value". ReadExifText cuts the text into
 * lines, compares each line's tag with a table through GetTagValue and passes the value to the
 * matching setter. The setters parse independently, and a value that cannot be parsed leaves its
 * field as it was, so one bad line does not spoil the rest. Numbers are read in the C locale,
 * which keeps the decimal point independent of the user's settings.
 */
#include "photo/exif_info.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "base/c_locale.h"
#include "photo/camera_values.h"
#include "photo/exif_date_time.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The C library's decimal conversion in the C locale: leading blanks skipped, stops at the
// first character that does not fit; false when nothing was converted.
bool ParseDouble(std::string_view value, double* number) {
    // The copy supplies the terminating zero that strtod_l needs and a string_view does not
    // promise.
    const std::string text(value);
    char* end = nullptr;
    const double v = strtod_l(text.c_str(), &end, quvoCLocale());
    if (end == text.c_str()) return false;
    *number = v;
    return true;
}

bool ParseInt(std::string_view value, int32_t* number) {
    const std::string text(value);
    char* end = nullptr;
    const long v = strtol_l(text.c_str(), &end, 10, quvoCLocale());
    // Where long is 64 bits wide, an overflowing number is clamped to a value outside the int
    // range and so fails here too.
    if (end == text.c_str() || v < INT_MIN || v > INT_MAX) return false;
    *number = static_cast<int32_t>(v);
    return true;
}

}  // namespace

void CExifInfo::ReadExifText(std::string_view text) {
    using Setter = void (CExifInfo::*)(std::string_view);
    static const struct {
        const char* tag;
        Setter set;
    } kTags[] = {
        {"Date/Time Original", &CExifInfo::SetShotTimeText},
        {"GPS Latitude", &CExifInfo::SetLatitude},
        {"GPS Longitude", &CExifInfo::SetLongitude},
        {"Orientation", &CExifInfo::SetOrientation},
        {"Make", &CExifInfo::SetMake},
        {"Camera Model Name", &CExifInfo::SetModel},
        {"Flash", &CExifInfo::SetFlash},
        {"Focal Length", &CExifInfo::SetFocalLength},
        {"Exposure Time", &CExifInfo::SetExposureTime},
        {"F Number", &CExifInfo::SetFNumber},
        {"ISO", &CExifInfo::SetIso},
        {"Exposure Compensation", &CExifInfo::SetExposureCompensation},
    };
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Moves on before the line is used, which is fine because line still views the same
        // buffer; a last line without a newline empties the text and ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        for (const auto& t : kTags) {
            const std::string_view value = GetTagValue(line, t.tag);
            if (!value.empty()) {
                (this->*t.set)(value);
                break;
            }
        }
    }
}

std::string_view CExifInfo::GetTagValue(std::string_view line, std::string_view tag) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return {};
    // The whole tag has to match, so "Lens Make" is not taken for "Make".
    if (Trimmed(line.substr(0, colon)) != tag) return {};
    // Only the first colon splits, so the colons within a date stay in the value. A blank after
    // the colon stays too; the number parsers skip it.
    return line.substr(colon + 1);
}

void CExifInfo::SetShotTimeText(std::string_view value) {
    wivDateTime fields;
    uint64_t fileTime = 0;
    // All six numbers are required here, unlike in ParseExifDateTime: a date without a time leaves
    // the shot time unchanged.
    if (ScanExifDateTime(value, &fields) == 6 && FileTimeFromFields(fields, &fileTime)) {
        m_shotTime = fileTime;
    }
}

void CExifInfo::SetCoordinate(std::string_view value, double* coordinate) {
    if (value.empty()) return;
    double v = 0;
    // strtod_l also accepts "nan" and "inf", hence the finiteness test.
    if (!ParseDouble(value, &v) || !std::isfinite(v)) {
        // Neither flag is cleared here, so one good and one unreadable coordinate leave both set.
        m_badPosition = true;
        return;
    }
    *coordinate = v;
    m_hasPosition = true;
}

void CExifInfo::SetLatitude(std::string_view value) {
    SetCoordinate(value, &m_latitude);
}

void CExifInfo::SetLongitude(std::string_view value) {
    SetCoordinate(value, &m_longitude);
}

void CExifInfo::SetOrientation(std::string_view value) {
    if (!value.empty()) ParseInt(value, &m_orientation);
}

void CExifInfo::SetMake(std::string_view value) {
    if (!value.empty()) m_make = value;
}

void CExifInfo::SetModel(std::string_view value) {
    if (!value.empty()) m_model = value;
}

void CExifInfo::SetFlash(std::string_view value) {
    int32_t flash = 0;
    // Either of the two lowest bits counts: 25 & 3 is 1 and sets the flag, 16 & 3 is 0 and does
    // not. A later zero never clears it.
    if (!value.empty() && ParseInt(value, &flash) && (flash & 3) != 0) m_flashFired = true;
}

void CExifInfo::SetFocalLength(std::string_view value) {
    // Parsing stops at the unit, so "50.0 mm" gives 50.
    if (!value.empty()) ParseDouble(value, &m_focalLength);
}

void CExifInfo::SetExposureTime(std::string_view value) {
    double seconds = 0;
    // "0.004" is stored as 250; zero or a negative time leaves the exposure unchanged.
    if (!value.empty() && ParseDouble(value, &seconds)) ExposureFromSeconds(seconds, &m_exposure);
}

void CExifInfo::SetFNumber(std::string_view value) {
    if (!value.empty()) ParseDouble(value, &m_fNumber);
}

void CExifInfo::SetIso(std::string_view value) {
    if (!value.empty()) ParseInt(value, &m_iso);
}

void CExifInfo::SetExposureCompensation(std::string_view value) {
    if (!value.empty()) ParseDouble(value, &m_exposureCompensation);
}
