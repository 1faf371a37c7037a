// wivTrackPointWriter_C: the maker's own track-point file: five header lines, a count line and
// one comma-separated line per logged point (altitude in feet, the time as a day number and as
// UTC date and time). Saved as UTF-8 without a mark.
#pragma once

#include <cstdint>

#include "base/wide_text_buffer.h"
#include "store/exchange/track_point.h"

class wivTrackPointWriter_C {
  public:
    wivTrackPointWriter_C() : m_text(8192) {}
    wivTrackPointWriter_C(const wivTrackPointWriter_C&) = delete;
    wivTrackPointWriter_C& operator=(const wivTrackPointWriter_C&) = delete;

    void WriteHeader(int count);
    // altitude in metres (-5000 for none is written as it converts).
    void WritePoint(double latitude, double longitude, double altitude, uint32_t timeHigh,
                    uint32_t timeLow);
    void WritePoint(const wivTrackPoint& point) {
        WritePoint(point.latitude, point.longitude, point.altitude, point.TimeHigh(),
                   point.TimeLow());
    }
    // True when the file was written with at least one character.
    bool Finish(const char16_t* path);

    const quvoWTextBuf_C& GetText() const { return m_text; }

  private:
    quvoWTextBuf_C m_text;
};
