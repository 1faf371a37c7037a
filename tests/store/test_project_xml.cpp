/*
 * Checks the project language table in both directions, and the reading of a project's root
 * attributes from a UTF-16 XML file on disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/utf16.h"
#include "store/projects/project_xml.h"
#include "tests/support/test_files.h"
#include "tests/support/utf_text.h"

namespace {

using testsupport::Utf16LeFile;

TEST(ProjectLanguages, TableInBothDirections) {
    EXPECT_EQ(std::u16string(wivProjectLanguageName(0)), u"EN");
    EXPECT_EQ(std::u16string(wivProjectLanguageName(11)), u"Korean");
    EXPECT_EQ(wivProjectLanguageName(12), nullptr);
    EXPECT_EQ(wivProjectLanguageName(-1), nullptr);
    // Every index must survive the trip to its name and back, which also rules out two languages
    // sharing a name.
    for (int i = 0; i < kProjectLanguageCount; ++i)
        EXPECT_EQ(wivProjectLanguageIndex(wivProjectLanguageName(i)), i);
    // A name has to match in full and in case; anything else, null included, gives -1.
    EXPECT_EQ(wivProjectLanguageIndex(u"en"), -1);
    EXPECT_EQ(wivProjectLanguageIndex(u"Kor"), -1);
    EXPECT_EQ(wivProjectLanguageIndex(nullptr), -1);
}

TEST(ProjectXmlFile, ReadsTheRootAttributes) {
    testsupport::TempFolder tmp;
    const std::string path = tmp.File("p.ulvox");
    ASSERT_TRUE(testsupport::WriteBytes(
        path, Utf16LeFile(u"<ulvoPROJECT\r\n    poi=\"other.poi\"\r\n    language=\"Korean\"\r\n"
                          u"    name=\"x\"\r\n    >\r\n\r\n</ulvoPROJECT>\r\n")));
    quvoWStr_C message;
    wivProjectXmlFile_C file(&message, nullptr);
    ASSERT_TRUE(file.Parse(platform::FromUtf8(path).c_str()));
    wivProjectXml_C xml(file.GetRoot());
    ASSERT_TRUE(xml.IsValid());
    // The value is the table index of the language attribute: "Korean" is entry 11.
    EXPECT_EQ(wivProjectXml_GetValue(xml), 11);
    EXPECT_EQ(std::u16string(xml.GetName()), u"x");
    EXPECT_EQ(std::u16string(xml.GetPoi()), u"other.poi");
    EXPECT_EQ(message.GetLength(), 0);  // the DTD table builds without a word
}

// A file without a root can be wrapped all the same, so callers ask IsValid before reading
// attributes.
TEST(ProjectXml, NoRootIsNotValid) {
    EXPECT_FALSE(wivProjectXml_C(nullptr).IsValid());
}

}  // namespace
