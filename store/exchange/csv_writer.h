// wivCsvWriter_C: logged points as a comma-separated table with UTC and local dates and times,
// rows counted across the whole file. Written as it goes, as UTF-8 without a mark, through an
// export file that replaces its target only when complete.
#pragma once

#include <cstdint>

#include "store/exchange/export_file.h"
#include "store/exchange/export_text.h"
#include "store/exchange/track_point.h"

class wivCsvWriter_C {
  public:
    // Starts the file for path; localOffset: minutes added to UTC to get local time.
    wivCsvWriter_C(const char16_t* path, int localOffset)
        : m_localOffset(localOffset), m_file(path, wivFileText::kUtf8) {}
    wivCsvWriter_C(const wivCsvWriter_C&) = delete;
    wivCsvWriter_C& operator=(const wivCsvWriter_C&) = delete;

    // The header line; the row count starts again at 0.
    void Begin();
    // A point whose latitude or longitude is no finite number makes no row; an altitude or
    // speed that is none leaves its cell empty.
    void WriteRow(int trackNumber, double latitude, double longitude, double altitude,
                  uint32_t timeHigh, uint32_t timeLow, double speed);
    void WriteRow(int trackNumber, const wivTrackPoint& point) {
        WriteRow(trackNumber, point.latitude, point.longitude, point.altitude, point.TimeHigh(),
                 point.TimeLow(), point.speed);
    }
    // Puts the file in place; true when every byte was written and the file holds at least
    // one character.
    bool Finish();

    int GetRowCount() const { return m_row; }

  private:
    int m_row = 0;
    int m_localOffset;
    wivExportFile_C m_file;
    wivUtf8Line_C m_line;
};
