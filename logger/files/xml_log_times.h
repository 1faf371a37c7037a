// The times of XML log files (GPX, TCX): the calendar times of XML Schema, read fast in the
// form nearly every file writes and strictly in the others.
#pragma once

#include <cstdint>
#include <string_view>

// A time as GPX and TCX files give it ("2010-07-04T08:15:30Z", fractions of a second dropped,
// a "+hh:mm" or "-hh:mm" offset applied) as seconds since 1970 UTC; 0 for a text that is no
// calendar time, and for a time that a project cannot hold (wivTime_HoldsSeconds: before 1601,
// or after 30828).
int64_t GpxReader_ParseTime(const char16_t* text);
// The same of a text in UTF-8, as expat gives it; the thousandths of its fraction of a second
// (the first three digits) to milliseconds, when given (0 for a text that is no time).
int64_t GpxReader_ParseTime(std::string_view text, uint16_t* milliseconds = nullptr);
