/*
 * Decides whether a name can travel as text or needs glyph pictures, and how many units of it are
 * sent. The result points into the caller's string, uncut, so that string must outlive it.
 */
#include "logger/device_name.h"

#include <algorithm>
#include <string>

#include "logger/device_records.h"

DeviceName DeviceName::Of(const char16_t* name, const GlyphRenderer& renderer) {
    DeviceName result;
    if (name) result.text = name;
    const std::u16string_view units(result.text);
    const int length = static_cast<int>(std::min<size_t>(units.size(), 0x7FFFFFFF));
    result.glyphs = std::any_of(units.begin(), units.end(), [](char16_t u) { return u >= 128; });
    if (!result.glyphs) {
        result.count = std::min(length, kMaxTextNameChars);
        return result;
    }
    result.count = std::min(length, kMaxGlyphChars);
    result.glyphBytes.assign(static_cast<size_t>(result.count) * kGlyphBytesPerChar, 0);
    if (renderer) {
        // A copy, so that the text the renderer gets ends after count units.
        const std::u16string sent(units.substr(0, static_cast<size_t>(result.count)));
        renderer(sent.c_str(), result.count, result.glyphBytes.data());
    }
    return result;
}
