/*
 * Converts between camera date texts, calendar fields and 64-bit file times, using integers only.
 * Reading goes from text to scanned fields, through a range check, to a tick count; writing splits
 * the ticks into fields again and prints them. The scan only collects numbers and leaves judging
 * them to FileTimeFromFields, which turns an impossible date away.
 */
#include "photo/exif_date_time.h"

#include <cstdio>

#include "platform/civil_days.h"

namespace {

constexpr uint64_t kTicksPerSecond = 10000000;
constexpr int64_t kSecondsPerDay = 86400;
// Days from 1601-01-01 to 1970-01-01.
constexpr int64_t kDaysBefore1970 = 134774;

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month indexes the table unchecked, so it must already be 1 to 12.
int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// One "%d": blanks, a sign, digits. A number too large for an int ends the scan.
bool ScanInt(std::string_view text, size_t* pos, int* value) {
    size_t i = *pos;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    // Takes at most one sign; "--5" then fails for want of a digit.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const size_t digits = i;
    int64_t v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Tested after each digit, so v cannot overflow however long the run of digits is.
        if (v > 2147483647) return false;
    }
    // On failure neither the position nor the value is written.
    if (i == digits) return false;
    *value = static_cast<int>(negative ? -v : v);
    *pos = i;
    return true;
}

}  // namespace

bool FileTimeFromFields(const wivDateTime& f, uint64_t* fileTime) {
    if (f.year < 1601 || f.year > 9999 || f.month < 1 || f.month > 12) return false;
    // Must follow the month check, since DaysInMonth depends on it.
    if (f.day < 1 || f.day > DaysInMonth(f.year, f.month)) return false;
    if (f.hour < 0 || f.hour > 23 || f.minute < 0 || f.minute > 59) return false;
    if (f.second < 0 || f.second > 59) return false;
    // 1970-01-01 becomes day 134774, which is 11644473600 seconds after 1601.
    const int64_t days = platform::DaysFromCivil(f.year, f.month, f.day) + kDaysBefore1970;
    const int64_t seconds = days * kSecondsPerDay + f.hour * 3600 + f.minute * 60 + f.second;
    *fileTime = static_cast<uint64_t>(seconds) * kTicksPerSecond;
    return true;
}

bool FieldsFromFileTime(uint64_t fileTime, wivDateTime* f) {
    *f = wivDateTime_FromFileTime(static_cast<uint32_t>(fileTime >> 32),
                                  static_cast<uint32_t>(fileTime), 0);
    // The fields are already overwritten when this gives false.
    return f->year >= 1601 && f->year <= 9999;
}

int ScanExifDateTime(std::string_view text, wivDateTime* f) {
    int* const parts[] = {&f->year, &f->month, &f->day, &f->hour, &f->minute, &f->second};
    size_t pos = 0;
    int count = 0;
    for (int* part : parts) {
        // The separator before this number: a colon inside the date and the time, white space
        // (any amount, also none) between them.
        if (count == 1 || count == 2 || count == 4 || count == 5) {
            // Blanks before a colon are not skipped: "2024 :05" stops with a count of 1.
            if (pos >= text.size() || text[pos] != ':') break;
            ++pos;
        }
        if (!ScanInt(text, &pos, part)) break;
        ++count;
    }
    return count;
}

uint64_t ParseExifDateTime(std::string_view text) {
    wivDateTime fields;
    ScanExifDateTime(text, &fields);
    uint64_t fileTime = 0;
    // A date without a time passes as midnight, while a missing month or day fails the range
    // check.
    return FileTimeFromFields(fields, &fileTime) ? fileTime : 0;
}

std::string FormatExifDateTime(uint64_t fileTime) {
    wivDateTime f;
    if (!FieldsFromFileTime(fileTime, &f)) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%.4d:%.2d:%.2d %.2d:%.2d:%.2d", f.year, f.month, f.day,
                  f.hour, f.minute, f.second);
    return text;
}
