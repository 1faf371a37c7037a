/*
 * Checks the loaders that turn text resources into menus and tool bars. The fixture points the
 * resource folder at a temporary one, tests put their files there with Write, and Outline flattens
 * a loaded menu so that one string comparison covers nesting, ids and texts. Resource folder and
 * desired language are program-wide settings, so they are reset after use. The last test reads the
 * resources under GTS_SOURCE_DIR instead.
 */
#include "app/bar_resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/localized_strings.h"
#include "app/program_resources.h"
#include "tests/support/test_files.h"
#include "tests/support/utf_text.h"

using testsupport::N;
using testsupport::TempFolder;
using testsupport::WriteBytes;

namespace {

// The menu as one line of text: items "id:text", sub-menus "text[...]", separators "-".
std::string Outline(const std::vector<MenuItemRes>& items) {
    // The sub-menu check comes first, so an empty sub-menu still shows its brackets, as in
    // "&File[]".
    std::string out;
    for (const MenuItemRes& item : items) {
        if (!out.empty()) out += " ";
        if (item.popup) {
            out += N(item.text) + "[" + Outline(item.items) + "]";
        } else if (item.IsSeparator()) {
            out += "-";
        } else {
            out += std::to_string(item.id) + ":" + N(item.text);
        }
    }
    return out;
}

// The temporary folder is a member, so it exists before SetUp names it and outlasts the reset in
// TearDown.
class BarResourcesTest : public testing::Test {
  protected:
    void SetUp() override { SetProgramResourceFolder(tmp_.path()); }
    // Both settings outlive the fixture; left as they are, they would steer later tests in the
    // same process.
    void TearDown() override {
        SetProgramResourceFolder("");
        SetDesiredUILanguage(kNeutralUILanguage);
    }

    // Parent folders are made first because writing a file does not create them. A failed ASSERT
    // leaves only this helper, and the calling test goes on.
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories(
            std::filesystem::path(tmp_.File(relative)).parent_path());
        ASSERT_TRUE(WriteBytes(tmp_.File(relative), text));
    }

    TempFolder tmp_;
};

}  // namespace

// Depth is the number of leading tabs. In the second case B sits in A, "One" with two tabs goes
// into B, "Two" with one tab falls back to A, and "Top" with none stands beside A. An unknown
// escape such as \n stays as its two characters.
TEST_F(BarResourcesTest, MenuFilesNestByTabs) {
    const struct {
        std::string file;
        std::string outline;
    } cases[] = {
        {"POPUP\t&File\n\t1\t&Open\n\t-\n\t2\tE&xit\nPOPUP\t&Help\n\t3\t&About\n",
         "&File[1:&Open - 2:E&xit] &Help[3:&About]"},
        {"POPUP\tA\n\tPOPUP\tB\n\t\t1\tOne\n\t2\tTwo\r\n3\tTop\n", "A[B[1:One] 2:Two] 3:Top"},
        // Escapes: a tab before a key name, a backslash.
        {"POPUP\tT\n\t5\tRemove\\tDel\n\t6\tA\\\\B\\n\n", "T[5:Remove\tDel 6:A\\B\\n]"},
        // Comments and blank lines are skipped; so are lines that fit no form and lines deeper
        // than any open sub-menu.
        {"# menu\n\nPOPUP\tT\n\t\t\t9\tLost\n\tx\tNo id\n\t0\tNo command\n\t7\n\t8\tKept\n",
         "T[8:Kept]"},
    };
    for (const auto& c : cases) {
        Write("menu.txt", c.file);
        EXPECT_EQ(Outline(ReadMenuFile(tmp_.File("menu.txt"))), c.outline) << c.file;
    }
    EXPECT_TRUE(ReadMenuFile(tmp_.File("missing.txt")).empty());
}

// A menu comes in the desired language, under its primary language, or else in English.
TEST_F(BarResourcesTest, MenusFallBackToTheirPrimaryLanguageThenEnglish) {
    // The primary language is the low ten bits of the id: 0x0407 and 0x0807 both give 7, 0x0411 is
    // 1041 and matches directly, and 0x040C finds no folder of its own, so it ends at 1033.
    Write("menus/1033/259.txt", "POPUP\t&File\n");
    Write("menus/7/259.txt", "POPUP\t&Datei\n");
    Write("menus/1041/259.txt", "POPUP\tファイル\n");
    const struct {
        uint16_t language;
        std::string outline;
    } cases[] = {
        {0x0407, "&Datei[]"}, {0x0807, "&Datei[]"}, {0x0411, "ファイル[]"}, {0x040C, "&File[]"}};
    for (const auto& c : cases) {
        SetDesiredUILanguage(c.language);
        EXPECT_EQ(Outline(LoadMenuResource(259)), c.outline) << c.language;
    }
    EXPECT_TRUE(LoadMenuResource(258).empty());
}

TEST_F(BarResourcesTest, ToolBarsListTheirButtons) {
    // Unlike in a menu file, a 0 is kept as an entry here; only the comment, the blank line and
    // the non-number drop out.
    Write("toolbars/259.txt", "# the bar\n32998\n0\r\n33039\nx\n\n33040\n");
    EXPECT_EQ(LoadToolBarResource(259), (std::vector<uint32_t>{32998, 0, 33039, 33040}));
    EXPECT_TRUE(LoadToolBarResource(260).empty());
}

// The shipped main menu holds every command of the File menu in its order, the pruned ones
// included: the window takes those out before the menu opens.
TEST(ShippedBars, MainMenuAndToolBar) {
    SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources");
    const std::vector<MenuItemRes> menu = LoadMenuResource(259);
    // Stops the test here on a wrong count, since menu[0] and menu[2] are indexed below.
    ASSERT_EQ(menu.size(), 7u);
    EXPECT_EQ(Outline({menu[0]}),
              "&File[32995:&Read Device Log... 32996:&Clear Device Log 32997:Config &GPS... "
              "33034:Download AGPS... - 57600:&New Project 57601:&Open Project... "
              "57603:&Save Project 57604:Save Project &As - 33031:Export as &Html... "
              "33014:Export &Track(s)... Export Activit&y[33060:As &FIT... 33061:As T&CX...] "
              "Export Co&urse[33062:As &FIT... 33063:As T&CX...] 33064:Send Course to De&vice... "
              "33025:&Import Destination File... "
              "33026:Ex&port Destination File... 33051:Import POI... 33054:Import POI Line... - "
              "32969:&View in Google Earth 32971:&Export as KMZ... - 57665:E&xit]");
    EXPECT_EQ(
        Outline({menu[2]}),
        "&Photo/Media[&Add Media Files...[32991:From F&older... 32992:From F&iles...] "
        "32975:&Remove Photo 32977:&Write GPS Info into Photos - 32979:&Shift Photo Time...]");
    EXPECT_EQ(LoadToolBarResource(259),
              (std::vector<uint32_t>{32998, 32997, 33034, 0, 33039, 33040, 33041, 0,     33043,
                                     0,     32999, 33000, 0, 33006, 33001, 33008, 33033, 0,
                                     33049, 0,     33031, 0, 33003, 33004, 0}));
    SetProgramResourceFolder("");
}
