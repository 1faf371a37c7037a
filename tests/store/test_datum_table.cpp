#include <gtest/gtest.h>

#include <string>

#include "store/values/datum_table.h"

namespace {

TEST(DatumTable, FindsNamesLetterForLetter) {
    const struct {
        const char16_t* name;
        int index;
    } cases[] = {
        {u"WGS 1984", 224},
        {u"User Defined...", 228},
        {u"Adindan-Burkina", 0},
        {u"Zanderij", 227},
        {u"S-Amer'69-Argenntina", 196},
        {u"N-Amer'27-Costa Rica, EI Salvador", 133},
        {u"Astro DOS  71/4", 27},
        {u"Astro Tern Island ", 28},
        {u"Astro Tern Island", -1},
        {u"wgs 1984", -1},
        {u"WGS 1984 ", -1},
        {u"WGS", -1},
        {u"", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindDatumIndex(c.name), c.index)
            << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
    }
}

TEST(DatumTable, NullEntryEndsTheNames) {
    for (int i = 0; i < kDatumCount; ++i) {
        ASSERT_NE(g_DatumNames[i], nullptr) << i;
        // Every name finds its own index: no name is listed twice.
        EXPECT_EQ(FindDatumIndex(g_DatumNames[i]), i);
    }
    EXPECT_EQ(g_DatumNames[kDatumCount], nullptr);
    EXPECT_EQ(std::u16string(g_DatumNames[kDatumWgs1984]), u"WGS 1984");
    EXPECT_EQ(std::u16string(g_DatumNames[kDatumUserDefined]), u"User Defined...");
}

}  // namespace
