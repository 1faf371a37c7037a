/*
 * Checks how the answer to a message box is remembered: the source file and line are encoded into
 * a value name, and the answer is kept as a number under that name. Each test works on settings
 * files in a temporary folder of its own. Answers go in and come out through the XMessageBox
 * functions, while Stored reads the settings store directly to check where and in what form they
 * lie.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/message_box_answers.h"
#include "platform/settings_files.h"
#include "platform/settings_key.h"
#include "tests/support/test_files.h"

namespace {

class MessageBoxAnswers : public testing::Test {
  protected:
    void SetUp() override {
        platform::UseSettingsFiles(tmp_.File("settings.db"), tmp_.File("installation.ini"));
    }
    // The paths are reset here, before tmp_ goes with the fixture.
    void TearDown() override { platform::UseSettingsFiles("", ""); }

    // The values of a key as the store itself holds them.
    static std::vector<platform::SettingsValue> Stored(const std::u16string& path) {
        std::vector<platform::SettingsValue> values;
        // Access 1 only queries and false creates nothing, so a missing key gives an empty list
        // instead of being made by the check.
        auto key = platform::SettingsKey::Open(platform::SettingsRoot::User, path, 1, false);
        if (key) key->ReadValues(values);
        return values;
    }

    testsupport::TempFolder tmp_;
};

std::u16string Encoded(std::u16string text) {
    // The encoding overwrites the characters in place, so it works on the by-value copy and the
    // caller's text stays as it was.
    XMessageBox_EncodeKey(text.data());
    return text;
}

TEST_F(MessageBoxAnswers, EncodingKeepsTheLengthAndTellsSitesApart) {
    const std::u16string sites[] = {u"gps_commands.cpp",
                                    u"gps_commands.cxx",
                                    u"GPS_COMMANDS.cpp",
                                    u"sdpammoc_spg.cpp",
                                    u"photo_commands.cpp",
                                    u"a",
                                    u"b",
                                    u"ab",
                                    u"ba"};
    std::set<std::u16string> seen;
    const std::u16string symbols =
        u"0123456789abcdefghijklmnopqrstuvwxyz!#$%&'()+,-.;=@[]^_`{}~<>|:*";
    for (const std::u16string& site : sites) {
        std::u16string name = Encoded(site);
        EXPECT_EQ(name.size(), site.size());
        EXPECT_EQ(name, Encoded(site));  // the same site always gives the same name
        for (char16_t c : name) EXPECT_NE(symbols.find(c), std::u16string::npos);
        // Names differ even where the store compares them without case.
        std::u16string folded = name;
        for (char16_t& c : folded) c = (c >= u'A' && c <= u'Z') ? c + 32 : c;
        // insert reports false for a name already seen, so two sites that encode alike fail here.
        EXPECT_TRUE(seen.insert(folded).second);
    }
    XMessageBox_EncodeKey(nullptr);
}

TEST_F(MessageBoxAnswers, ValueNameIsTheEncodedSiteAndItsLine) {
    EXPECT_EQ(XMessageBox_ValueName(u"gps_commands.cpp", 412),
              Encoded(u"gps_commands.cpp") + u"412");
    EXPECT_EQ(XMessageBox_ValueName(u"", 412), u"");
    EXPECT_EQ(XMessageBox_ValueName(nullptr, 412), u"");
}

TEST_F(MessageBoxAnswers, AnswersAreStoredPerCompanyAndProgram) {
    std::u16string name = XMessageBox_ValueName(u"gps_commands.cpp", 412);
    EXPECT_EQ(XMessageBox_ReadSaved(u"", name.c_str()), 0u);
    XMessageBox_WriteSaved(u"", name.c_str(), 0x04000001);
    XMessageBox_WriteSaved(u"Maker", name.c_str(), 0x02000006);
    EXPECT_EQ(XMessageBox_ReadSaved(u"", name.c_str()), 0x04000001u);
    EXPECT_EQ(XMessageBox_ReadSaved(nullptr, name.c_str()), 0x04000001u);
    EXPECT_EQ(XMessageBox_ReadSaved(u"Maker", name.c_str()), 0x02000006u);
    EXPECT_EQ(XMessageBox_ReadSaved(u"Other", name.c_str()), 0u);
    EXPECT_EQ(XMessageBox_ReadSaved(u"", u""), 0u);

    // Where they live: a number under the program's own key.
    auto values = Stored(u"Software\\Maker\\base_tests\\XMessageBox");
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].name, name);
    EXPECT_EQ(values[0].type, 4u);
    // The number lies low byte first: 0x02000006 becomes 06 00 00 02. The length 4 is given
    // because the zero bytes would otherwise end the text.
    EXPECT_EQ(values[0].data, std::string("\x06\x00\x00\x02", 4));
    EXPECT_EQ(Stored(u"Software\\base_tests\\XMessageBox").size(), 1u);
}

TEST_F(MessageBoxAnswers, AValueThatIsNoNumberIsNoAnswer) {
    std::u16string name = XMessageBox_ValueName(u"site.cpp", 7);
    auto key = platform::SettingsKey::Open(platform::SettingsRoot::User,
                                           u"Software\\base_tests\\XMessageBox", 3, true);
    ASSERT_TRUE(key);
    // Type 1 is text. These four bytes are the character 4 and a terminator in UTF-16, as long as
    // a stored number, so only the type can tell them apart.
    ASSERT_TRUE(key->WriteValue({name, 1, std::string("4\0\0\0", 4)}));
    EXPECT_EQ(XMessageBox_ReadSaved(u"", name.c_str()), 0u);
}

}  // namespace
