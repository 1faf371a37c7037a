// How a name travels to a sport logger: a plain ASCII name (every UTF-16 unit below 128, the
// empty name included) as text of at most 14 characters; any other as its first UTF-16 units,
// at most 7, each with a 32-byte glyph picture that the device shows instead of the unit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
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

// The name as the text of one sentence field (a family that takes names only as text): Latin
// letters with accents folded to their base letter; any other character that is not printable
// ASCII, and the marks that end a field or a sentence (',', '*', '$'), sent as one '?' each (a
// surrogate pair is one character). name may be null (the empty text).
std::string DeviceFieldName(const char16_t* name);
