#include "photo/display_time.h"

#include <langinfo.h>
#include <locale.h>

#include <ctime>

#include "photo/exif_date_time.h"
#include "platform/utf16.h"

namespace {

constexpr int64_t kTicksPerMinute = 600000000;

std::u16string Format(uint64_t fileTime, nl_item which) {
    wivDateTime f;
    if (!FieldsFromFileTime(fileTime, &f)) return {};
    // The environment's own formats; a locale the system does not have falls back to "C".
    locale_t locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    if (!locale) locale = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
    if (!locale) return {};
    struct tm t {};
    t.tm_year = f.year - 1900;
    t.tm_mon = f.month - 1;
    t.tm_mday = f.day;
    t.tm_hour = f.hour;
    t.tm_min = f.minute;
    t.tm_sec = f.second;
    timegm(&t);  // fills in the day of the week for formats that name it
    char text[256];
    const size_t n = strftime_l(text, sizeof text, nl_langinfo_l(which, locale), &t, locale);
    freelocale(locale);
    return platform::FromUtf8(std::string_view(text, n));
}

}  // namespace

std::u16string FileTimeDateText(uint64_t fileTime) {
    return Format(fileTime, D_FMT);
}

std::u16string FileTimeTimeText(uint64_t fileTime) {
    return Format(fileTime, T_FMT);
}

uint64_t FileTimeAddMinutes(uint64_t fileTime, int64_t minutes) {
    return fileTime + static_cast<uint64_t>(minutes * kTicksPerMinute);
}
