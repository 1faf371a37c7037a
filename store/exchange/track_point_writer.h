// wivTrackPointWriter_C: the maker's own track-point file: five header lines, a count line and
// one comma-separated line per logged point (altitude in feet, the time as a day number and as
// UTC date and time). Written as it goes, as UTF-8 without a mark, through an export file that
// replaces its target only when complete.
#pragma once

#include <cstdint>

#include "store/exchange/export_file.h"
#include "store/exchange/export_text.h"
#include "store/exchange/track_point.h"

class wivTrackPointWriter_C {
  public:
    // Starts the file for path.
    explicit wivTrackPointWriter_C(const char16_t* path) : m_file(path, wivFileText::kUtf8) {}
    wivTrackPointWriter_C(const wivTrackPointWriter_C&) = delete;
    wivTrackPointWriter_C& operator=(const wivTrackPointWriter_C&) = delete;

    void WriteHeader(int count);
    // altitude in metres (-5000 for none is written as it converts). A value that is no finite
    // number leaves its field empty: the header has counted the point.
    void WritePoint(double latitude, double longitude, double altitude, uint32_t timeHigh,
                    uint32_t timeLow);
    void WritePoint(const wivTrackPoint& point) {
        WritePoint(point.latitude, point.longitude, point.altitude, point.TimeHigh(),
                   point.TimeLow());
    }
    // Puts the file in place; true when every byte was written and the file holds at least
    // one character.
    bool Finish();

  private:
    wivExportFile_C m_file;
    wivUtf8Line_C m_line;
};
