// wivCsvWriter_C: logged points as a comma-separated table with UTC and local dates and times,
// rows counted across the whole file. Saved as UTF-8 without a mark.
#pragma once

#include <cstdint>

#include "base/wide_text_buffer.h"
#include "store/exchange/track_point.h"

class wivCsvWriter_C {
  public:
    // localOffset: minutes added to UTC to get local time.
    explicit wivCsvWriter_C(int localOffset) : m_localOffset(localOffset), m_text(8192) {}
    wivCsvWriter_C(const wivCsvWriter_C&) = delete;
    wivCsvWriter_C& operator=(const wivCsvWriter_C&) = delete;

    // The header line; the row count starts again at 0.
    void Begin();
    void WriteRow(int trackNumber, double latitude, double longitude, double altitude,
                  uint32_t timeHigh, uint32_t timeLow, double speed);
    void WriteRow(int trackNumber, const wivTrackPoint& point) {
        WriteRow(trackNumber, point.latitude, point.longitude, point.altitude, point.TimeHigh(),
                 point.TimeLow(), point.speed);
    }
    // True when the file was written with at least one character.
    bool Finish(const char16_t* path);

    int GetRowCount() const { return m_row; }
    const quvoWTextBuf_C& GetText() const { return m_text; }

  private:
    int m_row = 0;
    int m_localOffset;
    quvoWTextBuf_C m_text;
};
