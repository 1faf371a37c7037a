/*
 * Fills a temporary folder with names differing in case, then checks the order in which the search
 * returns them and what a mask picks.
 */
#include "platform/file_find.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/utf16.h"
#include "tests/support/test_files.h"

namespace {

// A folder's entries come ordered by name without case, equal names by their units; the mask
// picks without case.
TEST(FindFiles, OrderedByNameWithoutCaseThenAsTheyAre) {
    testsupport::TempFolder dir;
    const char* const made[] = {
        "b.txt", "B.TXT", "a", "ab", "Ab", "aB", "AB", "_z", "a.jpg", "Z9", "\xc3\xa9t\xc3\xa9"};
    for (const char* name : made) ASSERT_TRUE(testsupport::WriteBytes(dir.File(name), "x"));
    std::vector<std::string> names;
    for (const platform::FoundFile& f : platform::FindFiles(platform::FromUtf8(dir.path()), u"*"))
        names.push_back(platform::ToUtf8(f.name));
    // Case is folded upwards: "_" (0x5F) sorts after "Z" (0x5A) but would come before "z" (0x7A),
    // so "_z" follows "Z9". Names equal without case, such as the four of "ab", fall back to their
    // units, capitals first.
    const std::vector<std::string> expected = {
        "a", "a.jpg", "AB", "Ab", "aB", "ab", "B.TXT", "b.txt", "Z9", "_z", "\xc3\xa9t\xc3\xa9"};
    EXPECT_EQ(names, expected);

    names.clear();
    for (const platform::FoundFile& f :
         platform::FindFiles(platform::FromUtf8(dir.path()), u"B*.TxT"))
        names.push_back(platform::ToUtf8(f.name));
    EXPECT_EQ(names, (std::vector<std::string>{"B.TXT", "b.txt"}));
}

}  // namespace
