/*
 * Prepares names for the device, either as a DeviceName that holds text or glyph pictures, or as a
 * single sentence field in which unsuitable characters become '?'.
 */
#include "logger/link/device_name.h"

#include <algorithm>
#include <string>

#include "base/c_string.h"
#include "logger/link/device_records.h"
#include "logger/link/sentence_numbers.h"

DeviceName DeviceName::Of(const char16_t* name, const GlyphRenderer& renderer) {
    DeviceName result;
    // Only the pointer is kept, so the caller's string must outlive the result.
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
        // A copy cut to the sent units, so that the renderer gets a terminated string of exactly
        // that length.
        const std::u16string sent(units.substr(0, static_cast<size_t>(result.count)));
        renderer(sent.c_str(), result.count, result.glyphBytes.data());
    }
    return result;
}

std::string DeviceFieldName(const char16_t* name) {
    std::string text;
    for (const char16_t* at = name; at && *at; ++at) {
        const char16_t folded = quvoFoldLatin1Accent(*at);
        const char c = folded < 0x80 ? static_cast<char>(folded) : '\0';
        if (c != '\0' && IsSentenceFieldText(std::string_view(&c, 1))) {
            text += c;
            continue;
        }
        text += '?';
        // Skips the second half of a surrogate pair, so the pair yields one '?'. Reading at[1]
        // stays in bounds, as it is at worst the terminator.
        if (*at >= 0xD800 && *at < 0xDC00 && at[1] >= 0xDC00 && at[1] < 0xE000) ++at;
    }
    return text;
}
