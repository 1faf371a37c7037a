// wivNmeaWriter_C: logged points as NMEA 0183 sentences (GPRMC, GPGGA and a fixed GPGSA for
// every point), for software that replays a recorded log. Saved as UTF-8 without a mark.
#pragma once

#include <cstdint>

#include "base/wide_text_buffer.h"
#include "store/exchange/export_text.h"
#include "store/exchange/track_point.h"

class wivNmeaWriter_C {
  public:
    wivNmeaWriter_C() : m_text(8192) {}
    wivNmeaWriter_C(const wivNmeaWriter_C&) = delete;
    wivNmeaWriter_C& operator=(const wivNmeaWriter_C&) = delete;

    // Three sentences for one point: speed in km/h, course in degrees, the time as the two
    // words of a file time.
    void WritePoint(double latitude, double longitude, double altitude, double speed, double course,
                    uint32_t timeHigh, uint32_t timeLow);
    // The same for a point of a line, its heading as the course.
    void WritePoint(const wivTrackPoint& point) {
        WritePoint(point.latitude, point.longitude, point.altitude, point.speed, point.Heading(),
                   point.TimeHigh(), point.TimeLow());
    }
    // True when the file was written with at least one character.
    bool Finish(const char16_t* path);

    const quvoWTextBuf_C& GetText() const { return m_text; }

  private:
    // "$body*CS" and CR LF.
    void WriteSentence();

    quvoWTextBuf_C m_text;
    wivTextLine_C m_body;
    wivTextLine_C m_line;
    wivTextLine_C m_latitude;
    wivTextLine_C m_longitude;
};

// The NMEA checksum of a sentence body: the exclusive-or of the low bytes of its units.
uint8_t wivNmea_Checksum(const char16_t* body, int length);
// A position field pair: degrees with degreeDigits digits and minutes "mm.mmmm", a comma and
// the hemisphere letter (positive, negative). Minutes that round up to 60 are carried into
// the degrees.
void wivNmea_FormatPosition(double value, int degreeDigits, char positive, char negative,
                            wivTextLine_C& out);
