/*
 * Gathers text in a pending buffer in the file's encoding, writes it out in chunks, and puts the
 * file in place on Commit. Both Put overloads convert to the chosen form, and wivSaveUtf8 runs the
 * whole sequence for one text.
 */
#include "store/exchange/export_file.h"

#include <algorithm>

#include "base/file_wrappers.h"
#include "base/wide_text_buffer.h"
#include "platform/utf16.h"
#include "store/exchange/export_text.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Low byte first, whatever the machine's own order: 0x20AC is stored as AC 20.
void AppendUtf16Le(wivUtf8Line_C& out, char16_t unit) {
    const char bytes[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    out.Ascii(std::string_view(bytes, 2));
}

}  // namespace

wivExportFile_C::wivExportFile_C(const char16_t* path, wivFileText form) : m_form(form) {
    const std::string native = path ? quvoNativePath(path) : std::string();
    if (!m_file.Open(native)) return;
    if (form == wivFileText::kUtf8WithMark) m_pending.Ascii("\xEF\xBB\xBF");
    if (form == wivFileText::kUtf16WithMark) m_pending.Ascii("\xFF\xFE");
    m_markBytes = m_pending.Size();
}

void wivExportFile_C::Put(std::string_view utf8) {
    if (utf8.empty() || !m_file.IsGood()) return;
    // Set by text and not by the byte order mark, so a file holding a mark alone is abandoned in
    // Commit.
    m_hasText = true;
    if (m_form != wivFileText::kUtf16WithMark) {
        m_pending.Ascii(utf8);
    } else {
        const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
        const uint8_t* end = s + utf8.size();
        // Each call decodes on its own, so a character must not be split between two calls. A
        // malformed sequence becomes a replacement character, and one cut off at the end takes all
        // the remaining bytes with it.
        while (s < end) {
            const platform::DecodedChar d = platform::DecodeUtf8(s, end);
            char16_t units[2];
            char16_t* t = units;
            platform::EncodeUtf16(d.kind == platform::DecodedChar::kChar ? d.cp : kReplacement, t,
                                  units + 2);
            for (char16_t* u = units; u < t; ++u) AppendUtf16Le(m_pending, *u);
            s += d.kind == platform::DecodedChar::kCut ? end - s : d.used;
        }
    }
    Spill();
}

void wivExportFile_C::Put(const char16_t* text, size_t n) {
    if (!text || n == 0 || !m_file.IsGood()) return;
    m_hasText = true;
    if (m_form != wivFileText::kUtf16WithMark) {
        m_pending.Text(text, n);
    } else {
        for (size_t i = 0; i < n; ++i) AppendUtf16Le(m_pending, text[i]);
    }
    Spill();
}

void wivExportFile_C::Drain() {
    m_file.Write(m_pending.GetView());
    m_pending.Clear();
    // The mark has left the buffer with the first drain, so none of the later pending bytes belong
    // to it.
    m_markBytes = 0;
}

bool wivExportFile_C::Commit() {
    Drain();
    if (!m_hasText) {
        m_file.Abandon();
        return false;
    }
    return m_file.Commit();
}

bool wivSaveUtf8(const quvoWTextBuf_C& text, const char16_t* path, bool withMark) {
    wivExportFile_C file(path, withMark ? wivFileText::kUtf8WithMark : wivFileText::kUtf8);
    const char16_t* units = text.GetText();
    const size_t length = static_cast<size_t>(text.GetLength());
    // In pieces, so that the UTF-8 copy never holds more than a chunk; a piece never ends
    // between the two halves of a pair.
    constexpr size_t kPieceUnits = 16 * 1024;
    for (size_t at = 0; at < length;) {
        size_t n = std::min(kPieceUnits, length - at);
        // If unit 16383 of a full piece is a high surrogate, the piece grows to 16385 units to
        // take in its partner.
        if (at + n < length && units[at + n - 1] >= 0xD800 && units[at + n - 1] < 0xDC00) ++n;
        file.Put(units + at, n);
        at += n;
    }
    return file.Commit();
}
