// Shot times as cameras keep them: "YYYY:MM:DD HH:MM:SS" texts of the camera's own clock, held
// in memory as file times (100 ns units since 1601-01-01) without any zone applied.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/exchange/export_text.h"

// The file time of the fields taken as they are; false for fields that do not form a date and
// time between 1601 and 9999 (the years an EXIF text can hold).
bool FileTimeFromFields(const wivDateTime& fields, uint64_t* fileTime);
// The fields of a file time; false beyond the year 9999.
bool FieldsFromFileTime(uint64_t fileTime, wivDateTime* fields);

// Reads up to six integers as "%d:%d:%d %d:%d:%d" would (blanks before a number skipped, the
// colons required, anything or nothing between day and hour as long as it is white space) and
// gives how many were read; the missing ones stay 0.
int ScanExifDateTime(std::string_view text, wivDateTime* fields);

// The file time of an EXIF date text, missing numbers taken as 0; 0 for an empty text or a
// date that is not valid.
uint64_t ParseExifDateTime(std::string_view text);

// "%.4d:%.2d:%.2d %.2d:%.2d:%.2d" of a file time; empty beyond the year 9999.
std::string FormatExifDateTime(uint64_t fileTime);
