// How a name travels to a sport logger: a plain ASCII name (every UTF-16 unit below 128, the
// empty name included) as text of at most 14 characters; any other as its first UTF-16 units,
// at most 7, each with a 32-byte glyph picture that the device shows instead of the unit.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Draws a text into n glyph cells of 32 bytes each (the device display's 16 by 16 pixels).
using GlyphRenderer = std::function<void(const char16_t* text, int n, unsigned char* out)>;

struct DeviceName {
    const char16_t* text = u"";
    bool glyphs = false;
    // Characters sent: text characters, or glyphs.
    int count = 0;
    // 32 bytes a glyph, drawn from the units sent; zero without a renderer.
    std::vector<uint8_t> glyphBytes;

    // name may be null (no name).
    static DeviceName Of(const char16_t* name, const GlyphRenderer& renderer);
};
