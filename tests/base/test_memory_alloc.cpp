/*
 * Checks the raw allocation helpers at their edges, namely sizes of zero, null pointers and zero
 * filling, and the text a failed assertion prints.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/memory_alloc.h"

TEST(MemoryAlloc, SizeRulesAndZeroFill) {
    EXPECT_EQ(quvoMalloc(0, true), nullptr);
    auto* p = static_cast<unsigned char*>(quvoMalloc(64, true));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(p[i], 0);
    p = static_cast<unsigned char*>(quvoRealloc(p, 128, false));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(quvoRealloc(p, 0, false), nullptr);  // frees

    char* a = quvoAlloc(3);
    // Three characters were asked for, yet four zero bytes are read: the fourth is the
    // terminator's place.
    EXPECT_EQ(std::string(a, 4), std::string(4, '\0'));
    quvoFree(a);
    char16_t* w = quvoWAlloc(5);
    EXPECT_EQ(w[0], 0);
    quvoMemFree(w);

    quvoMemSet(nullptr, 0, 10);          // no fault
    quvoMemCpy(nullptr, "abc", 3);       // no fault
}

TEST(MemoryAlloc, AssertionReportText) {
    testing::internal::CaptureStdout();
    quvoAssertFailed(".\\uniFile", 194);
    // A null file drops the line number too.
    quvoAssertFailed(nullptr, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Assertion failed in file .\\uniFile, line 194.\n\nAssertion failed.\n\n");
}
