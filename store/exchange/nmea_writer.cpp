#include "store/exchange/nmea_writer.h"

#include <cmath>

#include "store/values/c_locale_number.h"
#include "store/values/geo_pos.h"

namespace {

constexpr double kKmPerNauticalMile = 1.852;

}  // namespace

uint8_t wivNmea_Checksum(const char* body, int length) {
    uint8_t sum = 0;
    for (int i = 0; i < length; ++i) sum ^= static_cast<uint8_t>(body[i]);
    return sum;
}

void wivNmea_FormatPosition(double value, int degreeDigits, char positive, char negative,
                            wivUtf8Line_C& out) {
    const char hemisphere = value >= 0 ? positive : negative;
    value = std::fabs(value);
    int64_t degrees = static_cast<int64_t>(TruncToInt(value));
    wivUtf8Line_C minutes;
    minutes.Fixed((value - static_cast<double>(degrees)) * 60.0, 4);
    // Less than 0.00005 minute below a whole degree rounds to "60.0000", which is no minute
    // value: it is the next degree.
    if (minutes.GetView().compare(0, 2, "60") == 0) {
        ++degrees;
        minutes.Clear().Ascii("0.0000");
    }
    out.Int(degrees, degreeDigits);
    if (minutes.Length() < 7) out.Char(u'0');
    out.Ascii(minutes.CStr()).Char(u',').Char(static_cast<char16_t>(hemisphere));
}

void wivNmeaWriter_C::WriteSentence() {
    const uint8_t sum = wivNmea_Checksum(m_body.Data(), m_body.Length());
    m_line.Clear().Char(u'$').Ascii(m_body.CStr()).Char(u'*');
    m_line.Hex(sum, 2, true).Crlf();
    m_file.Put(m_line.GetView());
}

void wivNmeaWriter_C::WritePoint(double latitude, double longitude, double altitude, double speed,
                                 double course, uint32_t timeHigh, uint32_t timeLow) {
    // A position without a number form makes no fix; a speed, course or height without one
    // leaves its field empty (Fixed6 writes nothing for it).
    if (!wivNumber_IsWritable(latitude) || !wivNumber_IsWritable(longitude)) return;
    const wivDateTime t = wivDateTime_FromFileTime(timeHigh, timeLow, 0);
    m_latitude.Clear();
    wivNmea_FormatPosition(latitude, 2, 'N', 'S', m_latitude);
    m_longitude.Clear();
    wivNmea_FormatPosition(longitude, 3, 'E', 'W', m_longitude);
    const double knots = speed == 0 ? 0.0 : speed / kKmPerNauticalMile;

    m_body.Clear().Ascii("GPRMC,").Int(t.hour, 2).Int(t.minute, 2).Int(t.second, 2);
    m_body.Ascii(",A,").Ascii(m_latitude.CStr()).Char(u',');
    m_body.Ascii(m_longitude.CStr()).Char(u',').Fixed6(knots).Char(u',').Fixed6(course);
    // The field has room for two digits of the year, whatever the century.
    m_body.Char(u',').Int(t.day, 2).Int(t.month, 2).Int(t.year % 100, 2).Ascii(",,");
    WriteSentence();

    m_body.Clear().Ascii("GPGGA,").Int(t.hour, 2).Int(t.minute, 2).Int(t.second, 2);
    m_body.Char(u',').Ascii(m_latitude.CStr()).Char(u',');
    m_body.Ascii(m_longitude.CStr()).Ascii(",1,00,0.0,");
    // A missing height is an empty field, not a depth of kilometres.
    if (altitude > kGeoMissingAltitude && wivNumber_IsWritable(altitude)) m_body.Fixed6(altitude);
    m_body.Ascii(",M,0.0,M,,");
    WriteSentence();

    m_file.Put("$GPGSA,A,3,,,,,,,,,,,,,0.0,0.0,0.0*32\r\n");
}

bool wivNmeaWriter_C::Finish() {
    return m_file.Commit();
}
