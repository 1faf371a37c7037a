#include "logger/files/xml_log_times.h"

#include <algorithm>

#include "logger/files/xml_text_numbers.h"
#include "platform/civil_days.h"
#include "store/values/time_value.h"

namespace {

using xmltext::IsXmlSpace;

template <class Char>
bool ReadDigits(std::basic_string_view<Char> text, int* value) {
    if (text.empty() || text.size() > 9) return false;
    int v = 0;
    for (Char c : text) {
        if (c < u'0' || c > u'9') return false;
        v = v * 10 + (c - u'0');
    }
    *value = v;
    return true;
}

// The three parts of the text between two separators; false when there are not exactly three.
template <class Char>
bool SplitThree(std::basic_string_view<Char> text, Char separator,
                std::basic_string_view<Char> parts[3]) {
    constexpr size_t kNone = std::basic_string_view<Char>::npos;
    const size_t a = text.find(separator);
    if (a == kNone) return false;
    const size_t b = text.find(separator, a + 1);
    if (b == kNone || text.find(separator, b + 1) != kNone) return false;
    parts[0] = text.substr(0, a);
    parts[1] = text.substr(a + 1, b - a - 1);
    parts[2] = text.substr(b + 1);
    return true;
}

int DaysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Seconds since 1970 of the UTC calendar time, less the offset; 0 when the numbers are no
// calendar time, or one that a project cannot hold (before 1601, or a year of five digits):
// such a time is none, as if the file had given none. A leap second (60) counts as the next
// minute's first.
int64_t CalendarSeconds(int year, int month, int day, int hour, int minute, int second,
                        int64_t offset) {
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 60) {
        return 0;
    }
    const int64_t seconds = platform::DaysFromCivil(year, month, day) * 86400 + hour * 3600 +
                            minute * 60 + second - offset;
    return wivTime_HoldsSeconds(seconds) ? seconds : 0;
}

// "+hh:mm", "-hh:mm" (or "hhmm", "hh") as seconds to subtract from the local clock; false when
// it is no offset.
template <class Char>
bool ReadOffset(std::basic_string_view<Char> text, int64_t* seconds) {
    const bool negative = text[0] == '-';
    Char digits[4];
    size_t n = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] == u':' && i == 3) continue;
        if (n == 4) return false;
        digits[n++] = text[i];
    }
    int hh = 0, mm = 0;
    if (n != 2 && n != 4) return false;
    if (!ReadDigits(std::basic_string_view<Char>(digits, 2), &hh)) return false;
    if (n == 4 && !ReadDigits(std::basic_string_view<Char>(digits + 2, 2), &mm)) return false;
    if (hh > 14 || mm > 59) return false;
    *seconds = (negative ? -1 : 1) * (hh * 3600 + mm * 60);
    return true;
}

// GpxReader_ParseTime of a text in either form; the thousandths of its fraction of a second to
// milliseconds, when given.
template <class Char>
int64_t ParseTimeOf(std::basic_string_view<Char> s, uint16_t* milliseconds = nullptr) {
    using View = std::basic_string_view<Char>;
    constexpr Char kDateClock[] = {'T', 'Z', 0};
    constexpr Char kOffsetSigns[] = {'+', '-', 0};
    while (!s.empty() && IsXmlSpace(s.back())) s.remove_suffix(1);
    while (!s.empty() && IsXmlSpace(s.front())) s.remove_prefix(1);
    // The form nearly every file writes, "2010-07-04T08:15:30Z", read in place.
    if (s.size() == 20 && s[4] == u'-' && s[7] == u'-' && s[10] == u'T' && s[13] == u':' &&
        s[16] == u':' && s[19] == u'Z') {
        int year, month, day, hour, minute, second;
        if (ReadDigits(s.substr(0, 4), &year) && ReadDigits(s.substr(5, 2), &month) &&
            ReadDigits(s.substr(8, 2), &day) && ReadDigits(s.substr(11, 2), &hour) &&
            ReadDigits(s.substr(14, 2), &minute) && ReadDigits(s.substr(17, 2), &second))
            return CalendarSeconds(year, month, day, hour, minute, second, 0);
    }

    // Date and clock, split at runs of 'T' and 'Z'.
    View parts[2];
    int count = 0;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == u'T' || s[i] == u'Z') {
            ++i;
            continue;
        }
        const size_t end = std::min(s.find_first_of(kDateClock, i), s.size());
        if (count == 2) return 0;
        parts[count++] = s.substr(i, end - i);
        i = end;
    }
    if (count != 2) return 0;

    View clock = parts[1];
    int64_t offset = 0;
    const size_t sign = clock.find_first_of(kOffsetSigns);
    if (sign != View::npos) {
        if (!ReadOffset(clock.substr(sign), &offset)) return 0;
        clock = clock.substr(0, sign);
    }
    const size_t fraction = clock.find(Char('.'));
    uint16_t thousandths = 0;
    if (fraction != View::npos) {
        int place = 100;
        for (size_t i = fraction + 1; i < clock.size(); ++i, place /= 10) {
            if (clock[i] < u'0' || clock[i] > u'9') return 0;
            thousandths = static_cast<uint16_t>(thousandths + (clock[i] - u'0') * place);
        }
        clock = clock.substr(0, fraction);
    }

    View date[3], hms[3];
    int year, month, day, hour, minute, second;
    if (!SplitThree(parts[0], Char('-'), date) || !SplitThree(clock, Char(':'), hms) ||
        !ReadDigits(date[0], &year) || !ReadDigits(date[1], &month) || !ReadDigits(date[2], &day) ||
        !ReadDigits(hms[0], &hour) || !ReadDigits(hms[1], &minute) ||
        !ReadDigits(hms[2], &second)) {
        return 0;
    }
    const int64_t seconds = CalendarSeconds(year, month, day, hour, minute, second, offset);
    if (milliseconds) *milliseconds = seconds != 0 ? thousandths : 0;
    return seconds;
}

}  // namespace

int64_t GpxReader_ParseTime(const char16_t* text) {
    return text ? ParseTimeOf(std::u16string_view(text)) : 0;
}

int64_t GpxReader_ParseTime(std::string_view text, uint16_t* milliseconds) {
    return ParseTimeOf(text, milliseconds);
}
