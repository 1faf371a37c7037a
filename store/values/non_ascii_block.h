// Which 256-character block a name needs beyond ASCII, for the device display's fonts.
#pragma once

// 1 when every unit of text is below U+0080 (also for null or ""), else the first unit of
// U+0080 or above with its low eight bits cleared (0x4E00 for U+4E2D, 0 for U+00FC).
int FirstNonAsciiBlock(const char16_t* text);
