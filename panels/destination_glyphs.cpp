// The glyph tables of destinations (DestinationDB::BuildGlyphTables11/16) and the packing of
// glyphs.
#include <algorithm>

#include "panels/dest_glyphs.h"
#include "panels/destination_db.h"

namespace {

// Bounds the shift that PackGlyph11 applies: with a margin of 3 its 11-pixel window ends at index
// 3 + 10 = 13, still inside the 16 x 16 area that PackGlyph16 reads.
constexpr int kMaxMargin = 3;
constexpr int kMarginSpan = 15;
constexpr int kSmallSide = 11;
constexpr int kLargeSide = 16;

// The leading columns (or rows) among the first three whose first 15 pixels are all white.
int Margin(const GlyphBox& box, bool columns) {
    int margin = 0;
    for (; margin < kMaxMargin; ++margin) {
        for (int k = 0; k < kMarginSpan; ++k) {
            // The first black pixel ends the search, so a box with ink in column 1 but none in
            // column 0 has a left margin of 1. The pixel at index 15 of each line is not looked
            // at.
            if (columns ? box.black[k][margin] : box.black[margin][k]) return margin;
        }
    }
    // Reached when all three lines are white, as in a blank box.
    return margin;
}

}  // namespace

// Writes column by column in two runs of 11 bytes: first rows 0 to 7 of every column, then rows 8
// to 10. The lowest bit is the upper row, so a black pixel at column 4, row 9 of the window sets
// 0x02 in byte 11 + 4 = 15.
void PackGlyph11(const GlyphBox& box, uint8_t out[kGlyph11Bytes]) {
    std::fill(out, out + kGlyph11Bytes, 0);
    const int left = Margin(box, true);
    const int top = Margin(box, false);
    for (int column = 0; column < kSmallSide; ++column) {
        for (int row = 0; row < kSmallSide; ++row) {
            // Moving the window by the margins puts the glyph nearer the upper left corner. Ink
            // outside the 11 x 11 window is dropped.
            if (!box.black[top + row][left + column]) continue;
            if (row < 8) {
                out[column] |= static_cast<uint8_t>(1u << row);
            } else {
                out[kSmallSide + column] |= static_cast<uint8_t>(1u << (row - 8));
            }
        }
    }
}

// Writes row by row, two bytes a row, the leftmost pixel in the highest bit, and without a margin
// shift. Column 10 of row 3 goes to byte 2 * 3 + 1 = 7 as 0x80 >> 2 = 0x20.
void PackGlyph16(const GlyphBox& box, uint8_t out[kGlyph16Bytes]) {
    std::fill(out, out + kGlyph16Bytes, 0);
    for (int row = 0; row < kLargeSide; ++row) {
        for (int column = 0; column < kLargeSide; ++column) {
            if (box.black[row][column])
                out[2 * row + column / 8] |= static_cast<uint8_t>(0x80u >> (column % 8));
        }
    }
}

int DestinationDB::BuildGlyphTables11(const std::vector<DestEntry*>& entries,
                                      std::vector<uint8_t>& glyphs,
                                      const GlyphBoxRenderer& renderer) {
    return BuildGlyphTables(entries, glyphs, renderer, true);
}

int DestinationDB::BuildGlyphTables16(const std::vector<DestEntry*>& entries,
                                      std::vector<uint8_t>& glyphs,
                                      const GlyphBoxRenderer& renderer) {
    return BuildGlyphTables(entries, glyphs, renderer, false);
}

int DestinationDB::BuildGlyphTables(const std::vector<DestEntry*>& entries,
                                    std::vector<uint8_t>& glyphs, const GlyphBoxRenderer& renderer,
                                    bool small) {
    // Numbering restarts at 1, so texts encoded by an earlier build don't match the new table.
    m_glyphCodes.clear();
    // The table grows with each new character: code 0 first, all zero.
    glyphs.assign(small ? kGlyph11Bytes : kGlyph16Bytes, 0);
    const int firstCategory = small ? 0 : 1;
    // A category the project lacks has an empty name, which clears what an earlier build left in
    // that slot.
    for (int id = firstCategory; id < firstCategory + 5; ++id)
        SetEncodedCategory(id, EncodeGlyphs(GetCategoryName(id), glyphs, renderer, small));
    // The entries are used without a null check, so the list must hold none.
    for (DestEntry* entry : entries) {
        const std::u16string local = entry->GetLocalName();
        entry->SetEncodedLocalName(
            EncodeGlyphs(local.empty() ? entry->GetName() : local, glyphs, renderer, small));
        if (!small) continue;
        const std::u16string brief = entry->GetLocalBrief();
        entry->SetEncodedLocalBrief(
            EncodeGlyphs(brief.empty() ? entry->GetBrief() : brief, glyphs, renderer, small));
    }
    // Code 0 is not counted: glyphs holds one picture more than this number.
    return static_cast<int>(m_glyphCodes.size());
}

std::u16string DestinationDB::EncodeGlyphs(const std::u16string& text, std::vector<uint8_t>& glyphs,
                                           const GlyphBoxRenderer& renderer, bool small) {
    std::u16string encoded;
    encoded.reserve(text.size());
    const size_t size = small ? kGlyph11Bytes : kGlyph16Bytes;
    for (const char16_t character : text) {
        auto found = m_glyphCodes.find(character);
        if (found == m_glyphCodes.end()) {
            // Taken before the insertion, so the first character gets 1. With an empty dictionary
            // "ABA" becomes the codes 1, 2, 1 and adds two pictures.
            const int code = static_cast<int>(m_glyphCodes.size()) + 1;
            found = m_glyphCodes.emplace(character, code).first;
            GlyphBox box;
            if (renderer) {
                if (small) {
                    renderer(character, 0, kGlyphBoxSide, box);
                } else {
                    renderer(character, 2, kGlyphBoxSide - 2, box);
                }
            }
            glyphs.resize(size * static_cast<size_t>(code + 1), 0);
            // The address is taken after the resize, which may move the buffer.
            uint8_t* out = glyphs.data() + size * static_cast<size_t>(code);
            if (small) {
                PackGlyph11(box, out);
            } else {
                PackGlyph16(box, out);
            }
        }
        encoded += static_cast<char16_t>(found->second);
    }
    return encoded;
}

void DestinationDB::SetEncodedCategory(int slot, const std::u16string& text) {
    if (slot >= 0 && slot < kEncodedCategorySlots) m_encodedCategories[slot] = text;
}

std::u16string DestinationDB::GetEncodedCategory(int slot) const {
    return slot >= 0 && slot < kEncodedCategorySlots ? m_encodedCategories[slot] : std::u16string();
}
