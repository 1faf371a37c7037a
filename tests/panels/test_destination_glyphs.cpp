// The glyph tables of destinations with a renderer of the test's: codes in order of first
// appearance shared across texts, a fresh start at each build, a blank character's zero glyph,
// and both bit layouts of a glyph.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/dest_glyphs.h"
#include "tests/panels/destination_fixture.h"

namespace {

// Draws every character but the space as one black pixel whose place tells the character.
void PixelRenderer(char16_t character, int left, int, GlyphBox& box) {
    if (character == u' ') return;
    box.black[character % 5][left + character % 7] = true;
}

class DestinationGlyphTest : public desttest::DestinationTest {};

TEST_F(DestinationGlyphTest, CharactersShareTheirCodesAcrossTextsAndEachBuildStartsAgain) {
    DestEntry* hotel = Add(u"Hotel Sun");
    hotel->SetLocalName(u"Sol");
    DestEntry* blank = Add(u"  ");
    std::vector<uint8_t> glyphs;
    const int count = Dests().BuildGlyphTables16({hotel, blank}, glyphs, PixelRenderer);
    // Categories 1 to 5: Venues, Restaurants, Hotels, Transportation, Others.
    const std::u16string venues = Dests().GetEncodedCategory(1);
    const std::u16string hotels = Dests().GetEncodedCategory(3);
    EXPECT_EQ(venues, (std::u16string{1, 2, 3, 4, 2, 5}));
    ASSERT_EQ(hotels.size(), 6u);
    EXPECT_EQ(hotels[3], venues[1]);  // e
    EXPECT_EQ(hotels[5], venues[5]);  // s
    EXPECT_TRUE(Dests().GetEncodedCategory(0).empty());
    // The local name stands for the name; the space is drawn as nothing and still coded.
    EXPECT_EQ(hotel->GetEncodedLocalName().size(), 3u);
    ASSERT_EQ(blank->GetEncodedLocalName().size(), 2u);
    const int space = blank->GetEncodedLocalName()[0];
    EXPECT_EQ(blank->GetEncodedLocalName()[1], space);
    ASSERT_EQ(glyphs.size(), static_cast<size_t>(count + 1) * kGlyph16Bytes);
    for (int i = 0; i < kGlyph16Bytes; ++i) {
        EXPECT_EQ(glyphs[static_cast<size_t>(space) * kGlyph16Bytes + i], 0) << i;
        EXPECT_EQ(glyphs[static_cast<size_t>(i)], 0) << i;
    }
    EXPECT_NE(glyphs[1 * kGlyph16Bytes + 2 * ('V' % 5) + 0], 0);

    // The 11 x 11 build starts at code 1 again, with category 0 first and the briefs too.
    const int again = Dests().BuildGlyphTables11({hotel}, glyphs, PixelRenderer);
    EXPECT_EQ(Dests().GetEncodedCategory(0).front(), 1);
    EXPECT_EQ(Dests().GetEncodedCategory(0).size(), 7u);  // default
    EXPECT_FALSE(hotel->GetEncodedLocalBrief().empty());
    EXPECT_EQ(glyphs.size(), static_cast<size_t>(again + 1) * kGlyph11Bytes);
}

TEST(DestinationGlyphPacking, BothLayoutsPlaceThePixels) {
    struct Case {
        std::vector<std::pair<int, int>> pixels;  // x, y
        bool small;
        std::vector<std::pair<int, uint8_t>> bytes;  // index, value; every other byte 0
    };
    const Case cases[] = {
        // 16 x 16: two bytes a row, leftmost pixel in the high bit; column 16 on is cut.
        {{{0, 0}, {9, 3}, {15, 15}, {16, 2}}, false, {{0, 0x80}, {7, 0x40}, {31, 0x01}}},
        // 11 x 11 without margins: column bytes, rows 8 to 10 in the second half.
        {{{0, 0}, {10, 9}, {3, 7}}, true, {{0, 0x01}, {21, 0x02}, {3, 0x80}}},
        // Empty leading columns and rows are skipped, at most three of each.
        {{{2, 2}}, true, {{0, 0x01}}},
        {{{5, 5}}, true, {{2, 0x04}}},
    };
    for (const Case& c : cases) {
        GlyphBox box;
        for (const auto& [x, y] : c.pixels) box.black[y][x] = true;
        uint8_t out[kGlyph16Bytes] = {};
        std::vector<uint8_t> expected(c.small ? kGlyph11Bytes : kGlyph16Bytes, 0);
        for (const auto& [index, value] : c.bytes) expected[static_cast<size_t>(index)] = value;
        if (c.small) {
            PackGlyph11(box, out);
        } else {
            PackGlyph16(box, out);
        }
        EXPECT_EQ(std::vector<uint8_t>(out, out + expected.size()), expected)
            << c.pixels.front().first << "," << c.pixels.front().second;
    }
}

}  // namespace
