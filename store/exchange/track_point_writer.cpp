#include "store/exchange/track_point_writer.h"

#include "base/units.h"
#include "store/values/c_locale_number.h"

namespace {

// Days from 1899-12-30 (day 0 of the count) to 1970-01-01.
constexpr double kDaysTo1970 = 25569.0;

}  // namespace

void wivTrackPointWriter_C::WriteHeader(int count) {
    wivUtf8Line_C line;
    line.Ascii("Vantoro-Ruve Track Point File Version 1.1.8").Crlf();
    line.Ascii("WGS 84").Crlf();
    line.Ascii("Altitude is in Feet").Crlf();
    line.Ascii("Reserved 3").Crlf();
    line.Ascii("0,2,255,My Track,0,0,2,8421376").Crlf();
    line.Int(count).Crlf();
    m_file.Put(line.GetView());
}

void wivTrackPointWriter_C::WritePoint(double latitude, double longitude, double altitude,
                                       uint32_t timeHigh, uint32_t timeLow) {
    const int64_t seconds = wivFileTime_ToUnixSeconds(timeHigh, timeLow);
    const wivDateTime t = wivDateTime_FromFileTime(timeHigh, timeLow, 0);
    wivUtf8Line_C& line = m_line.Clear();
    // The header has counted the point: a value without a number form is an empty field.
    line.Fixed6(latitude).Char(u',').Fixed6(longitude).Ascii(",0,");
    // Truncated toward zero, as "%d" of the converted value.
    if (wivNumber_IsWritable(altitude)) line.Int(TruncToInt(altitude * units::kFeetPerMetreExact));
    line.Char(u',');
    line.Fixed6(static_cast<double>(seconds) / 86400.0 + kDaysTo1970).Char(u',');
    line.Int(t.year).Char(u'/').Int(t.month, 2).Char(u'/').Int(t.day, 2).Char(u',');
    line.Int(t.hour, 2).Char(u':').Int(t.minute, 2).Char(u':').Int(t.second, 2).Crlf();
    m_file.Put(line.GetView());
}

bool wivTrackPointWriter_C::Finish() {
    return m_file.Commit();
}
