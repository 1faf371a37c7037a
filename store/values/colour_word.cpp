/*
 * Packs and unpacks colour words and picks track colours: a track number selects four palette
 * bytes, which are then packed into one word.
 */
#include "store/values/colour_word.h"

namespace {

const uint8_t kLinePalette[kLinePaletteSize][4] = {
    {85, 0, 255, 255},  {255, 0, 127, 255}, {85, 85, 0, 255},    {170, 85, 255, 255},
    {0, 170, 127, 255}, {170, 170, 0, 255}, {85, 255, 255, 255}, {255, 255, 127, 255},
    {85, 0, 0, 255},    {0, 85, 127, 255},
};

void Put(uint8_t* target, uint8_t value) {
    // A null target skips that channel, so callers may ask for just some of them.
    if (target) *target = value;
}

}  // namespace

uint32_t wivColor_Pack(int r, int g, int b, int a) {
    // Masking wraps instead of clamping: 256 becomes 0 and -1 becomes 255, and no channel spills
    // into its neighbour.
    return static_cast<uint32_t>(r & 0xFF) | static_cast<uint32_t>(g & 0xFF) << 8 |
           static_cast<uint32_t>(b & 0xFF) << 16 | static_cast<uint32_t>(a & 0xFF) << 24;
}

void wivColor_Unpack(uint32_t word, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a) {
    Put(r, word & 0xFF);
    Put(g, (word >> 8) & 0xFF);
    Put(b, (word >> 16) & 0xFF);
    Put(a, 255);
}

void GetLinePaletteColor(int index, uint8_t* b0, uint8_t* b1, uint8_t* b2, uint8_t* b3) {
    // Index 12 takes entry 2.
    const uint8_t* e = kLinePalette[static_cast<unsigned>(index) % kLinePaletteSize];
    Put(b0, e[0]);
    Put(b1, e[1]);
    Put(b2, e[2]);
    Put(b3, e[3]);
}

uint32_t wivColor_ForTrack(int n) {
    uint8_t c[4];
    GetLinePaletteColor(n, &c[0], &c[1], &c[2], &c[3]);
    return wivColor_Pack(c[0], c[1], c[2], c[3]);
}
