/*
 * Writes HTML by appending to one UTF-16 page string that the caller owns. The value functions
 * turn numbers into display texts or placeholders, and the table functions wrap such texts in
 * cells and rows. Row inserts cell texts as markup, so plain text has to pass through Html before
 * it gets there. Tables are only opened here; the caller appends the rows and then the closing
 * tags.
 */
#include "sportviews/act_summary_markup.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "app/localized_strings.h"
#include "app/program_resources.h"
#include "base/markup_escapes.h"
#include "platform/utf16.h"
#include "sport/calendar/sport_calendar.h"
#include "store/values/unit_formatter.h"
#include "webmap/file_url.h"

namespace act_summary {

std::u16string Label(uint32_t id) {
    std::u16string text;
    LoadLocalizedString(id, text);
    return text;
}

std::u16string Format(const char* format, ...) {
    char buffer[128];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0) return {};
    // vsnprintf returns the length the whole text would need, so it is capped at what the buffer
    // holds: a text of 200 characters comes out as its first 127.
    return platform::FromUtf8(std::string(buffer, std::min<size_t>(length, sizeof buffer - 1)));
}

std::u16string Html(const std::u16string& text) {
    std::u16string out;
    quvoEscapeHtmlText(out, text.c_str());
    return out;
}

std::u16string Attr(const std::u16string& text) {
    std::u16string out;
    quvoEscapeHtmlAttr(out, text.c_str());
    return out;
}

// The function name comes without parentheses, which are added here. A label "Edit" gives the
// caption "Edit" and the tooltip "Edit...".
std::u16string SquareButton(const char* function, uint32_t label) {
    const std::u16string text = Label(label);
    std::u16string button;
    Ascii(button, "<a class='squarebutton' href='javascript:OnClick=");
    Ascii(button, function);
    Ascii(button, "()' title='");
    button += Attr(text + u"...");
    Ascii(button, "'><span>");
    button += Html(text);
    Ascii(button, "</span></a>");
    return button;
}

std::u16string Duration(int64_t ticks) {
    int32_t hours = 0, minutes = 0, seconds = 0;
    SplitDuration(ticks, hours, minutes, seconds);
    // Two digits are a minimum: 3 h 5 min 7 s gives "03:05:07", while 120 hours keep all three
    // digits.
    return Format("%02d:%02d:%02d", hours, minutes, seconds);
}

std::u16string ShortPace(int64_t pace) {
    int32_t hours = 0, minutes = 0, seconds = 0;
    // Converted to the display unit before the split; the hours are then dropped, so 1:05:30 shows
    // as "05:30".
    SplitDuration(GetUnitFormatter().ConvertPace(pace), hours, minutes, seconds);
    return Format("%02d:%02d", minutes, seconds);
}

std::u16string Share(int64_t part, int64_t total) {
    if (total <= 0) return kNoNumber;
    return Format("%.1f", static_cast<double>(part) * 100.0 / static_cast<double>(total));
}

std::u16string Share(double part, double total) {
    // Written as a negation so that a NaN total also gives the placeholder, which a test for total
    // <= 0 would let through.
    if (!(total > 0)) return kNoNumber;
    return Format("%.1f", part * 100 / total);
}

// Without an activity the formatter isn't called and the Measure keeps its defaults, "--" and an
// empty unit. Speed, Altitude and ClimbRate follow the same pattern.
Measure Distance(const CSportTrack* activity, double km) {
    Measure m;
    if (activity) GetUnitFormatter().FormatDistance(km, m.value, m.unit, false);
    return m;
}

Measure Speed(const CSportTrack* activity, double kmh) {
    Measure m;
    if (activity) GetUnitFormatter().FormatSpeed(kmh, m.value, m.unit, 2);
    return m;
}

Measure Altitude(const CSportTrack* activity, double metres) {
    Measure m;
    if (activity) GetUnitFormatter().FormatAltitude(metres, m.value, m.unit);
    return m;
}

Measure ClimbRate(const CSportTrack* activity, double metresPerMinute) {
    Measure m;
    if (activity) GetUnitFormatter().FormatClimbRate(metresPerMinute, m.value, m.unit);
    return m;
}

std::u16string Pace(const CSportTrack* activity, int64_t pace) {
    if (!activity) return kNoPace;
    std::u16string value, unit;
    GetUnitFormatter().FormatPace(pace, value, unit);
    return value + unit;
}

// The value travels as a variadic double, so the format must hold exactly one floating-point
// conversion, such as "%.1f".
std::u16string Number(const CSportTrack* activity, const char* format, double value) {
    return activity ? Format(format, value) : std::u16string(kNoNumber);
}

// Widens byte by byte, which is right for 7-bit text only; other text must be converted from UTF-8
// instead.
void Ascii(std::u16string& page, const char* text) {
    while (*text) page += static_cast<char16_t>(*text++);
}

void OpenDataTable(std::u16string& page, bool tabBefore) {
    if (tabBefore) page += u'\t';
    Ascii(page, "<TABLE class=data_table cellSpacing=0 cellPadding=0 border=1>\n\t<TBODY>\n");
}

// Needs at least one label, because the row's closing tag is written with the last cell.
void HeaderRow(std::u16string& page, std::initializer_list<uint32_t> labels, bool span2) {
    Ascii(page, "\t<TR class=data_row>\n");
    bool first = true;
    size_t left = labels.size();
    for (uint32_t id : labels) {
        Ascii(page, first ? (span2 ? "\t<TD class=data_header noWrap colSpan=2>"
                                   : "\t<TD class=data_header noWrap>")
                          : "\t<TD class=data_header align=middle>");
        page += Html(Label(id));
        Ascii(page, --left ? "</TD>\n" : "</TD></TR>\n");
        first = false;
    }
}

void Row(std::u16string& page, std::initializer_list<Cell> cells, const char* open) {
    Ascii(page, open);
    // Looks at what the opening just left on the page: after "\t<TR>" the first cell follows
    // directly, after a line feed it starts with a tab.
    bool sameLine = page.back() != u'\n';
    size_t left = cells.size();
    for (const Cell& cell : cells) {
        Ascii(page, sameLine ? "<TD class=" : "\t<TD class=");
        sameLine = false;
        Ascii(page, cell.cls);
        page += u'>';
        page += cell.text;
        Ascii(page, --left ? "</TD>\n" : "</TD></TR>\n");
    }
}

void ListTable(std::u16string& page) {
    Ascii(page,
          "<TABLE style=\"MARGIN: 10px; BORDER-COLLAPSE: collapse\" cellSpacing=0 cellPadding=0 "
          "border=0>\n\t<TBODY>\n");
}

// Opens the outer box and the first inner one. Three tables take Open, Next, Next, Close, each
// table being written between two calls.
void OpenSideBySide(std::u16string& page) {
    Ascii(page, "\t<DIV class=side_by_side>\n<DIV>");
}

void NextSideBySide(std::u16string& page) {
    Ascii(page, "</DIV>\n<DIV>");
}

void CloseSideBySide(std::u16string& page) {
    Ascii(page, "</DIV>\n</DIV>\n");
}

void ListRow(std::u16string& page, uint32_t label, const std::u16string& value) {
    // The label is escaped here, but the value goes in as markup.
    Row(page, {{"data_var", Html(Label(label))}, {"data", value}}, "\t<TR>\n");
}

std::u16string ImageUrl(const char* name) {
    std::u16string folder = platform::FromUtf8(ProgramResourceFolder());
    // Adds the separator only where it is missing, so "/opt/app" and "/opt/app/" give the same
    // address; an empty folder leaves a relative path.
    if (!folder.empty() && folder.back() != u'/') folder += u'/';
    return FileUrl(folder + u"web/summary/" + platform::FromUtf8(name));
}

}  // namespace act_summary
