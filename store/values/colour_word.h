// Colour words of visual styles and the palette of new tracks.
#pragma once

#include <cstdint>

// Red in the lowest byte, then green, blue and alpha in the highest.
uint32_t wivColor_Pack(int r, int g, int b, int a);
// Shown colours are always opaque, whatever alpha was stored.
void wivColor_Unpack(uint32_t word, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a);

constexpr int kLinePaletteSize = 10;
// The four bytes (red, green, blue, alpha) of palette entry index mod 10; index >= 0.
void GetLinePaletteColor(int index, uint8_t* b0, uint8_t* b1, uint8_t* b2, uint8_t* b3);
// The colour word of a new track numbered n (from 0) in its creation run.
uint32_t wivColor_ForTrack(int n);
