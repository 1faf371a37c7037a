#include <gtest/gtest.h>

#include <cmath>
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

// Every datum of the list but the user's own three has an ellipsoid of the earth's size and a
// shift of at most a few kilometres; WGS 84 has none.
TEST(DatumTable, EveryListedDatumHasItsParameters) {
    for (int code = 0; code < kDatumCount; ++code) {
        SCOPED_TRACE(code);
        wivDatumParams p;
        const bool own = code == 33 || code == 225 || code == kDatumUserDefined;
        ASSERT_EQ(GetDatumParams(code, &p), !own);
        if (own) continue;
        EXPECT_GT(p.a, 6377000);
        EXPECT_LT(p.a, 6378400);
        EXPECT_GT(p.rf, 293);
        EXPECT_LT(p.rf, 301);
        for (int i = 0; i < 3; ++i) EXPECT_LT(std::fabs(p.towgs84[i]), 2000);
    }
    wivDatumParams wgs84;
    ASSERT_TRUE(GetDatumParams(kDatumWgs1984, &wgs84));
    EXPECT_EQ(wgs84.a, 6378137);
    for (double v : wgs84.towgs84) EXPECT_EQ(v, 0);
    EXPECT_FALSE(GetDatumParams(-1, &wgs84));
    EXPECT_FALSE(GetDatumParams(kDatumCount, &wgs84));
}
