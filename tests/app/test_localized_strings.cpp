/*
 * Checks how a text id becomes a text in the desired UI language: tables come from numbered files
 * in a strings folder, and gaps in a language are filled from English. The fixture writes small
 * tables into a temporary resource folder, and the tests load ids from them or from the shipped
 * table. Folder, tables and language are shared by the whole process, so a reload follows each
 * change of folder, and TearDown resets them.
 */
#include "app/localized_strings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/program_resources.h"
#include "platform/utf16.h"
#include "tests/support/test_files.h"

namespace {

// Starts from a non-empty string, so an expected empty result proves that a missing id clears the
// caller's text instead of leaving it alone.
std::string Loaded(uint32_t id) {
    std::u16string text = u"left over";
    LoadLocalizedString(id, text);
    return platform::ToUtf8(text);
}

class LocalizedStringsTest : public testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directory(tmp_.File("strings"));
        // In entry 103 the file holds two backslashes before the last n, which must give one
        // backslash and the letter n, not a line feed, so escapes have to be read from left to
        // right.
        testsupport::WriteBytes(tmp_.File("strings/1033.txt"),
                                "# English\n"
                                "100\tExport Track(s)\\nExport Track(s)\n"
                                "101\tIcon Manager\n"
                                "102\tOnly in English\n"
                                "103\tC:\\\\Maps\\tand\\\\n\n"
                                "104\tCancel\r\n"
                                "\n"
                                "bad line\n"
                                "105\n");
        // German has 101 and an empty 102; Italian texts live under the neutral id 16.
        testsupport::WriteBytes(tmp_.File("strings/1031.txt"), "101\tSymbolverwaltung\n102\t\n");
        // The low ten bits of a language id are its neutral id: 0x0410 and 0x0810 both give 0x10,
        // so both find 16.txt.
        testsupport::WriteBytes(tmp_.File("strings/16.txt"), "101\tGestione icone\n");
        SetProgramResourceFolder(tmp_.path());
        ReloadStringTables();
    }
    void TearDown() override {
        SetDesiredUILanguage(kNeutralUILanguage);
        SetProgramResourceFolder("");
        ReloadStringTables();
    }

    testsupport::TempFolder tmp_;
};

TEST_F(LocalizedStringsTest, TextsInTheDesiredLanguageWithEnglishBehind) {
    const struct {
        uint16_t language;
        uint32_t id;
        const char* expected;
    } cases[] = {
        {0x0409, 100, "Export Track(s)"},   // cut before the line feed
        {0x0409, 103, "C:\\Maps\tand\\n"},  // escapes
        {0x0409, 104, "Cancel"},            // a CR LF line
        {0x0409, 105, ""},                  // a line without tab is no text
        {0x0409, 999, ""},                  // missing everywhere
        {0x0407, 101, "Symbolverwaltung"},
        {0x0407, 102, "Only in English"},  // empty in German
        {0x0407, 100, "Export Track(s)"},  // missing in German
        {0x0410, 101, "Gestione icone"},   // from the neutral table
        {0x0810, 101, "Gestione icone"},
        {0x0411, 101, "Icon Manager"},  // no table at all
        {0x0411, 999, ""},
    };
    for (const auto& c : cases) {
        SetDesiredUILanguage(c.language);
        EXPECT_EQ(Loaded(c.id), c.expected) << c.language << " " << c.id;
    }
    SetDesiredUILanguage(0x0409);
    std::u16string whole;
    // The message loader keeps the line feed at which the string loader cuts the same entry.
    LoadLocalizedMessage(100, whole);
    EXPECT_EQ(whole, u"Export Track(s)\nExport Track(s)");
}

TEST_F(LocalizedStringsTest, ShippedEnglishTableHoldsTheTextsTheProgramShows) {
    // GTS_SOURCE_DIR must be set, since a std::string cannot be built from the null that getenv
    // gives otherwise.
    SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources");
    ReloadStringTables();
    // Entry 32810 is expected with its outer spaces, so a table reader that trims texts would fail
    // here.
    const struct {
        uint32_t id;
        const char* expected;
    } cases[] = {
        {24, "Name exists or is invalid. Please give another new name."},
        {31, "Icon %s is existing in icon pool."},
        {115, "Display Time Zone:"},
        {162, "Icon Manager"},
        {163, "Icon Pool:"},
        {164, "Import..."},
        {165, "Close"},
        {341, "Untitled"},
        {427, "Tour"},
        {570, "Successfully read logged data."},
        {32810, "    Location Info     "},
        {33014, "Export Track(s)"},
        {57345, "Ready"},
        {61195, "OK"},
        {61196, "Cancel"},
    };
    for (const auto& c : cases) EXPECT_EQ(Loaded(c.id), c.expected) << c.id;
    std::u16string prompt;
    LoadLocalizedMessage(31, prompt);
    EXPECT_EQ(prompt, u"Icon %s is existing in icon pool.\nReplace it with the imported icon?");
}

}  // namespace
