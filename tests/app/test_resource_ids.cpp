// The id table against the resources it names: its quoted texts are the English ones, so a
// search for a text on screen finds the right name, and every item of the main menu and the
// main tool bar has a name.
#include "app/resource_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/bar_resources.h"
#include "app/localized_strings.h"
#include "app/program_resources.h"
#include "platform/utf16.h"

namespace {

struct Entry {
    std::string name;
    uint32_t id;
    std::string quoted;  // empty when the comment quotes no text
};

// The table's ids with the text each comment quotes, read from the header itself.
std::vector<Entry> TableEntries(const std::string& header) {
    const std::regex line(R"(^constexpr (?:int|uint32_t) (k\w+) = (\d+);(?:\s*// \"([^\"]*)\")?)");
    std::ifstream in(header);
    std::vector<Entry> entries;
    std::string text;
    std::smatch match;
    while (std::getline(in, text)) {
        if (std::regex_search(text, match, line))
            entries.push_back({match[1], static_cast<uint32_t>(std::stoul(match[2])), match[3]});
    }
    return entries;
}

// The items of a menu by command id: their texts without '&', cut before a tab.
void CollectMenuTexts(const std::vector<MenuItemRes>& items,
                      std::map<uint32_t, std::string>& texts) {
    for (const MenuItemRes& item : items) {
        if (item.popup) CollectMenuTexts(item.items, texts);
        if (item.popup || item.IsSeparator()) continue;
        std::string text = platform::ToUtf8(item.text);
        text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
        texts[item.id] = text.substr(0, text.find('\t'));
    }
}

class ResourceIdsTest : public testing::Test {
  protected:
    void SetUp() override {
        const std::string source = std::getenv("GTS_SOURCE_DIR");
        SetProgramResourceFolder(source + "/resources");
        ReloadStringTables();
        entries_ = TableEntries(source + "/app/resource_ids.h");
        CollectMenuTexts(LoadMenuResource(kMenuMain), menu_);
    }
    void TearDown() override {
        SetProgramResourceFolder("");
        ReloadStringTables();
    }

    std::vector<Entry> entries_;
    std::map<uint32_t, std::string> menu_;
};

TEST_F(ResourceIdsTest, QuotedTextsStartTheEnglishTexts) {
    int quoted = 0;
    for (const Entry& entry : entries_) {
        if (entry.quoted.empty()) continue;
        ++quoted;
        std::string text;
        if (entry.name.rfind("kCmd", 0) == 0 && menu_.count(entry.id)) {
            text = menu_[entry.id];
        } else {
            std::u16string loaded;
            LoadLocalizedString(entry.id, loaded);
            text = platform::ToUtf8(loaded);
        }
        EXPECT_EQ(text.substr(0, entry.quoted.size()), entry.quoted) << entry.name;
    }
    EXPECT_GT(quoted, 200);
}

TEST_F(ResourceIdsTest, EveryMenuItemAndButtonHasOneName) {
    std::map<uint32_t, std::string> commands;
    for (const Entry& entry : entries_) {
        if (entry.name.rfind("kCmd", 0) != 0) continue;
        EXPECT_TRUE(commands.emplace(entry.id, entry.name).second)
            << entry.name << " names " << entry.id << " as " << commands[entry.id] << " does";
    }
    for (const auto& [id, text] : menu_) EXPECT_EQ(commands.count(id), 1u) << id << " " << text;
    for (uint32_t id : LoadToolBarResource(kToolBarMain)) {
        if (id != 0) {
            EXPECT_EQ(commands.count(id), 1u) << id;
        }
    }
}

}  // namespace
