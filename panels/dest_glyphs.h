// The glyphs of a device that shows destinations: each character drawn into a 20 x 20 box and
// packed as 11 x 11 pixels in 22 bytes or as 16 x 16 pixels in 32 bytes. The drawing is the
// user interface's (a renderer handed in); the packing is here.
#pragma once

#include <cstdint>
#include <functional>

constexpr int kGlyphBoxSide = 20;
constexpr int kGlyph11Bytes = 22;
constexpr int kGlyph16Bytes = 32;
constexpr int kEncodedCategorySlots = 10;

// One character drawn black on white: black[y][x].
struct GlyphBox {
    bool black[kGlyphBoxSide][kGlyphBoxSide] = {};
};

// Draws the character on one line, unclipped, into the rectangle from column left to column
// right (rows 0 to 20) of an all-white box.
using GlyphBoxRenderer =
    std::function<void(char16_t character, int left, int right, GlyphBox& box)>;

// 11 x 11: the box's empty leading columns and rows (at most 3 each, judged over the first 15
// rows or columns) are skipped; bytes 0 to 10 hold rows 0 to 7 of columns 0 to 10 (bit j row j),
// bytes 11 to 21 rows 8 to 10 (bit j row 8 + j).
void PackGlyph11(const GlyphBox& box, uint8_t out[kGlyph11Bytes]);
// 16 x 16: rows 0 to 15, two bytes a row, the leftmost pixel of each byte in its high bit.
void PackGlyph16(const GlyphBox& box, uint8_t out[kGlyph16Bytes]);
