/*
 * Formats each point as one line in a reused buffer and hands it to the export file at once. Begin
 * comes first, for the header and the count, then the rows, and Finish last to put the file in
 * place.
 */
#include "store/exchange/csv_writer.h"

#include "store/values/geo_pos.h"

namespace {

void DateAndTime(wivUtf8Line_C& line, const wivDateTime& t) {
    line.Int(t.year).Char(u'/').Int(t.month).Char(u'/').Int(t.day).Char(u',');
    line.Int(t.hour).Char(u':').Int(t.minute).Char(u':').Int(t.second);
}

}  // namespace

void wivCsvWriter_C::Begin() {
    m_row = 0;
    m_file.Put(
        "INDEX,TRACK NUMBER,UTC DATE,UTC TIME,LOCAL DATE,LOCAL TIME,LATITUDE,N/S,"
        "LONGITUDE,E/W,ALTITUDE,SPEED\r\n");
}

void wivCsvWriter_C::WriteRow(int trackNumber, double latitude, double longitude, double altitude,
                              uint32_t timeHigh, uint32_t timeLow, double speed) {
    // A position without a number form makes no row; other such values are empty cells.
    if (!wivNumber_IsWritable(latitude) || !wivNumber_IsWritable(longitude)) return;
    // Counted after the position check, so skipped points leave no gap and the first row is 1.
    ++m_row;
    // The letters are taken before the signs are dropped: latitude -33.5 becomes 33.5 with S.
    const char16_t ns = latitude < 0 ? u'S' : u'N';
    const char16_t ew = longitude < 0 ? u'W' : u'E';
    if (latitude < 0) latitude = -latitude;
    if (longitude < 0) longitude = -longitude;
    wivUtf8Line_C& line = m_line.Clear();
    line.Int(m_row).Char(u',').Int(trackNumber).Char(u',');
    DateAndTime(line, wivDateTime_FromFileTime(timeHigh, timeLow, 0));
    line.Char(u',');
    // The offset is in minutes and the call takes seconds: 90 becomes 5400.
    DateAndTime(line, wivDateTime_FromFileTime(timeHigh, timeLow, int64_t{m_localOffset} * 60));
    line.Char(u',').Fixed6(latitude).Char(u',').Char(ns).Char(u',').Fixed6(longitude);
    line.Char(u',').Char(ew).Char(u',');
    // A missing height is an empty cell, not a depth of kilometres.
    if (altitude > kGeoMissingAltitude && wivNumber_IsWritable(altitude)) line.Fixed6(altitude);
    line.Char(u',').Fixed6(speed).Crlf();
    m_file.Put(line.GetView());
}

bool wivCsvWriter_C::Finish() {
    return m_file.Commit();
}
