// The markup the pages of an activity's summary window are written with: the texts of values in
// the display units (or their placeholders without an activity) and the rows and tables of the
// data tables.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "app/resource_ids.h"

class CSportTrack;

namespace act_summary {

constexpr const char16_t* kNoNumber = u"--";
constexpr const char16_t* kNoPace = u"--:--";
constexpr const char16_t* kNoDuration = u"--:--:--";
constexpr const char16_t* kNoDateTime = u"--/--/--  --:--:--";

// The label's text in the UI language.
std::u16string Label(uint32_t id);
// A printf text of numbers, in the C locale that the program keeps for numbers.
std::u16string Format(const char* format, ...);
// Text as the page shows it: markup in it shows as text, line feeds as line breaks.
std::u16string Html(const std::u16string& text);
std::u16string Attr(const std::u16string& text);
// "hh:mm:ss" of a duration.
std::u16string Duration(int64_t ticks);
// Minutes and seconds past the whole hours of the pace in the display unit.
std::u16string ShortPace(int64_t pace);
// The part's percentage of the total with one decimal; the placeholder for no total.
std::u16string Share(int64_t part, int64_t total);
std::u16string Share(double part, double total);

// A value with its unit: "12.3 km", or "-- " without an activity.
struct Measure {
    std::u16string value = kNoNumber;
    std::u16string unit;
    std::u16string Text() const { return value + u' ' + unit; }
};
Measure Distance(const CSportTrack* activity, double km);
Measure Speed(const CSportTrack* activity, double kmh);
Measure Altitude(const CSportTrack* activity, double metres);
Measure ClimbRate(const CSportTrack* activity, double metresPerMinute);
// "05:12 / km": the value directly followed by its unit text.
std::u16string Pace(const CSportTrack* activity, int64_t pace);
std::u16string Number(const CSportTrack* activity, const char* format, double value);

// A button of the page that runs the script function (an "edit...()" of the page's head),
// with the label's text.
std::u16string SquareButton(const char* function, uint32_t label);

// --- Markup of the data tables

struct Cell {
    const char* cls;
    std::u16string text;
};

void Ascii(std::u16string& page, const char* text);
void OpenDataTable(std::u16string& page, bool tabBefore);
// The header row: the first cell's label, spanning both columns when told, then the others.
void HeaderRow(std::u16string& page, std::initializer_list<uint32_t> labels, bool span2 = false);
// A data row: each cell on a line of its own, the last closing the row. An opening without a
// line feed ("\t<TR>") takes the first cell on its line.
void Row(std::u16string& page, std::initializer_list<Cell> cells, const char* open = "<TR>\n");
void ListTable(std::u16string& page);
// Tables side by side, each in its box, that wrap under one another where the window is too
// narrow for them all: open, go on to the next box, close.
void OpenSideBySide(std::u16string& page);
void NextSideBySide(std::u16string& page);
void CloseSideBySide(std::u16string& page);
// A row of the borderless list tables.
void ListRow(std::u16string& page, uint32_t label, const std::u16string& value);
// The file address of one of the pages' pictures.
std::u16string ImageUrl(const char* name);

}  // namespace act_summary
