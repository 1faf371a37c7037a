// The date and the time of day of a moment as the user's locale writes them (the LC_TIME of the
// environment: its date format and its time format), for the photo and media lists.
#pragma once

#include <cstdint>
#include <string>

// The file time's calendar fields are formatted as they are, with no zone applied; empty when
// the time cannot be split or formatted.
std::u16string FileTimeDateText(uint64_t fileTime);
std::u16string FileTimeTimeText(uint64_t fileTime);

// A file time moved by a number of minutes (negative moves it back).
uint64_t FileTimeAddMinutes(uint64_t fileTime, int64_t minutes);
