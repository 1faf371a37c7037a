// wivNmeaWriter_C: logged points as NMEA 0183 sentences (GPRMC, GPGGA and a fixed GPGSA for
// every point), for software that replays a recorded log. Written as it goes, as UTF-8 without
// a mark, through an export file that replaces its target only when complete.
#pragma once

#include <cstdint>

#include "store/exchange/export_file.h"
#include "store/exchange/export_text.h"
#include "store/exchange/track_point.h"

class wivNmeaWriter_C {
  public:
    // Starts the file for path.
    explicit wivNmeaWriter_C(const char16_t* path) : m_file(path, wivFileText::kUtf8) {}
    wivNmeaWriter_C(const wivNmeaWriter_C&) = delete;
    wivNmeaWriter_C& operator=(const wivNmeaWriter_C&) = delete;

    // Three sentences for one point: speed in km/h, course in degrees, the time as the two
    // words of a file time. A point whose latitude or longitude is no finite number is left
    // out; a speed, course or altitude that is none leaves its field empty.
    void WritePoint(double latitude, double longitude, double altitude, double speed, double course,
                    uint32_t timeHigh, uint32_t timeLow);
    // The same for a point of a line, its heading as the course.
    void WritePoint(const wivTrackPoint& point) {
        WritePoint(point.latitude, point.longitude, point.altitude, point.speed, point.Heading(),
                   point.TimeHigh(), point.TimeLow());
    }
    // Puts the file in place; true when every byte was written and there was at least one
    // point.
    bool Finish();

  private:
    // "$body*CS" and CR LF.
    void WriteSentence();

    wivExportFile_C m_file;
    wivUtf8Line_C m_body;
    wivUtf8Line_C m_line;
    wivUtf8Line_C m_latitude;
    wivUtf8Line_C m_longitude;
};

// The NMEA checksum of a sentence body: the exclusive-or of its bytes.
uint8_t wivNmea_Checksum(const char* body, int length);
// A position field pair: degrees with degreeDigits digits and minutes "mm.mmmm", a comma and
// the hemisphere letter (positive, negative). Minutes that round up to 60 are carried into
// the degrees.
void wivNmea_FormatPosition(double value, int degreeDigits, char positive, char negative,
                            wivUtf8Line_C& out);
