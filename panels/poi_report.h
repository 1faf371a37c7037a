// The POI report: every point of interest of the active project as a line of a comma-separated
// file that spreadsheet programs open, with its position in WGS 84, in the user's datum and
// format, or in both, its altitude and its fields.
//
// UTF-8 after EF BB BF; every cell, the last too, is followed by a comma and every line ends with
// "\r\n". A cell that holds a comma, a quote or a line break is quoted, its quotes doubled, so
// that it stays one cell. A text of the user's that a spreadsheet would read as a formula is
// written as text (PoiReportPlainText); a waypoint without a height has an empty elevation cell,
// and a position without a form in the user's datum empty cells there.
#pragma once

#include <string>

// Which coordinates the report holds.
enum PoiReportDatum { kPoiReportWgs84 = 0, kPoiReportUserDatum = 1, kPoiReportBoth = 2 };

enum class PoiReportResult { kWritten, kNoProject, kNoPOIs, kWriteFailed };

// Writes the report of the active project to path (replaced only once the report is whole);
// choice is a PoiReportDatum.
PoiReportResult WritePoiReport(const char16_t* path, int choice);

// A text that starts with '=', '+', '-' or '@' with a "'" before it, so that a spreadsheet
// shows it rather than running it as a formula; a signed number stays as it is.
std::u16string PoiReportPlainText(const std::u16string& text);

// The text as one cell: as it is, or quoted when it holds a comma, a quote or a line break.
std::u16string PoiReportCell(const std::u16string& text);
