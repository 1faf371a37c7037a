// The texts that sport record fields hold: how numbers, flags, dates, pairs, instants and
// durations are written and read. Reading never fails: a text that does not start with what is
// asked for reads as 0, a part that is missing as 0.
#pragma once

#include <cstdint>
#include <string>

struct CSportDate;

// "%f" (six decimals, C locale); 0 for what is not a finite number.
std::u16string SportFormatReal(double value);
// "%d".
std::u16string SportFormatInt(int64_t value);
// "%d %d %d" of year, month and day.
std::u16string SportFormatDate(const CSportDate& date);
// "%d %d".
std::u16string SportFormatPair(int32_t first, int32_t second);
// "%d %d": the high and then the low 32 bits, each as a signed number.
std::u16string SportFormatFileTime(uint64_t fileTime);

// The leading decimal number after blanks ("12abc" is 12); 0 when there is none or it is not
// finite.
double SportParseReal(const std::u16string& text);
// The leading integer after blanks, held to the 32-bit range; 0 when there is none.
int32_t SportParseInt(const std::u16string& text);
// Up to `count` blank-separated integers into out; those not present are 0. How many were read.
int SportParseInts(const std::u16string& text, int32_t* out, int count);
CSportDate SportParseDate(const std::u16string& text);
// "%d %d", high part first; each half read as a signed number and taken as its 32 bits.
uint64_t SportParseFileTime(const std::u16string& text);
