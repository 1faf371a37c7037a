// The records that the map pages read from their script: a marker record a POI, a line record
// a line, and position arrays of a line. Texts of the user's are escaped so that they stay
// inside their quoted strings and inside the page's script block.
#pragma once

#include <string>

#include "base/wide_string.h"
#include "store/exchange/export_text.h"
#include "store/exchange/map_page_writer.h"
#include "store/records/store_db.h"

class quvoWTextBuf_C;
class wivPageMedia_A;
class wivProjectDB;
struct wivLine_C;
struct wivPOI_C;

// Replaces out with the POI's marker record. photoFolder and photoMode go to the media's page
// entry of each attached photo (kind 5) and video (kind 7); with a file filter only files in
// it are written; without media none. applyChina moves the position onto the China map.
void WritePOIMarkerJS(const wivPOI_C* poi, quvoWStr_C& out, const char16_t* photoFolder,
                      bool applyChina, int photoMode, const wivObjList* fileFilter,
                      const wivPageMedia_A* media);

// The placemarks of a page as one table: a column for each field of the marker record that the
// map reads (id, lat, lon, name, memo, isdest), each value as WritePOIMarkerJS writes it. A
// page parses a hundred thousand placemarks as a few columns in a fraction of a second, where
// as many records take it many seconds.
class wivPlaceTable {
  public:
    // applyChina moves the positions onto the China map.
    explicit wivPlaceTable(bool applyChina) : m_applyChina(applyChina) {}
    void Add(const wivPOI_C* poi);
    // "{'id':[...],'lat':[...],'lon':[...],'name':[...],'memo':[...],'isdest':[...]}"; false
    // when the buffer could not grow.
    bool AppendTo(quvoWTextBuf_C& out) const;

  private:
    bool m_applyChina;
    size_t m_rows = 0;
    wivTextLine_C m_id, m_lat, m_lon, m_name, m_memo, m_isdest;
};

// Replaces out with the line record: with encoded the encoded points and levels, else the
// position array of wivLine_BuildPathArray.
void WriteLineJS(wivLine_C* line, quvoWStr_C& out, bool applyChina, bool encoded);

// Appends the array form of the line record to the text, the path written straight into it so
// that a long track is not copied on the way; false when the buffer could not grow.
bool WriteLineJS(wivLine_C* line, quvoWTextBuf_C& out, bool applyChina);
// The same appended to a string, room for it made at once; false (the string as it was or
// with part of the record) when no memory was left.
bool WriteLineJS(wivLine_C* line, std::u16string& out, bool applyChina);

// "[[lat,lon],...]" of the first, the last and every waypoint between with a zoom level of 0
// or more; "[]" and false (count 0) for a line without a first and a last waypoint.
bool wivLine_BuildPathArray(const wivLine_C* line, int& count, quvoWStr_C& out, bool applyChina);

// Appends 100 positions of the line, sampled along its time (or its points when it has no
// usable times), without enclosing brackets; false and nothing written for fewer than 2
// waypoints.
bool wivLine_WriteSampledPath(const wivLine_C* line, quvoWTextBuf_C& buffer, bool applyChina);

// A line's entry for the page writer together with the texts it points to: name, encoded
// points and levels (with encoded), style colour and width, length, bounds (as stored), start
// position and start time.
class wivMapLineData {
  public:
    wivMapLineData(wivLine_C* line, bool applyChina, bool encoded);
    wivMapLineData(const wivMapLineData&) = delete;
    wivMapLineData& operator=(const wivMapLineData&) = delete;
    const wivMapLineEntry& Entry() const { return m_entry; }

  private:
    quvoWStr_C m_points;
    quvoWStr_C m_levels;
    std::u16string m_color;
    wivMapLineEntry m_entry;
};
