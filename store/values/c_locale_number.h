// Numbers as text in the C locale, whatever locale the user runs: the printf forms the displays
// and files use ("%.Nf", "%d" of a truncated value, "%.2d"), built without printf.
#pragma once

#include <cstdint>
#include <string>

// "%.Nf": fixed notation with `decimals` digits after the point (below 0 counts as 0).
std::string FormatFixedC(double value, int decimals);

// "%d" of the value truncated toward zero; never "-0".
std::string FormatWholeC(double value);

// "%.Nd": the integer with at least `minDigits` digits, zeros in front, the sign before them.
std::string FormatIntC(int64_t value, int minDigits);

// Truncation toward zero into an int, saturating at the int range (0 for NaN).
int TruncToInt(double value);
