/*
 * Checks how PageCommand cuts a text sent by a page into tokens and puts them back together. Each
 * test goes through Parse, which builds a command from a pointer, a length and a separator, and
 * then reads it by index or by name. The cases fix when a text counts as a command, how names
 * compare, which tokens a join covers, and where the limits on tokens and length lie.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/utf_text.h"
#include "webmap/page_command.h"

namespace {

using testsupport::N;
using testsupport::U;

std::vector<std::string> Tokens(const PageCommand& command) {
    std::vector<std::string> out;
    for (int i = 0; i < command.GetCount(); ++i) out.push_back(N(command.GetToken(i)));
    return out;
}

// The text passed in is often a temporary that is gone before the tests read the result, so
// PageCommand has to hold its own copy of the tokens.
PageCommand Parse(const std::u16string& text, char16_t separator = u':') {
    return PageCommand(text.data(), static_cast<int>(text.size()), separator);
}

TEST(PageCommand, SplitsTextsIntoTokens) {
    struct Case {
        const char* text;
        char16_t separator;
        bool command;
        std::vector<std::string> tokens;
    };
    // Empty pieces are dropped, so "cmd:a::b" has three tokens and ":cmd:x:" still begins with
    // cmd. Only a first token that is exactly "cmd", in lower case, makes a command.
    const Case cases[] = {
        {"cmd:a::b", u':', true, {"cmd", "a", "b"}},
        {"cmd:mapMouseMove:25.03:121.56", u':', true, {"cmd", "mapMouseMove", "25.03", "121.56"}},
        {"CMD:editInfo", u':', false, {"CMD", "editInfo"}},
        {"cmd", u':', true, {"cmd"}},
        {":cmd:x:", u':', true, {"cmd", "x"}},
        {"cmdx:a", u':', false, {"cmdx", "a"}},
        {"", u':', false, {}},
        {":::", u':', false, {}},
        {"cmd#ntPlayEvent#", u'#', true, {"cmd", "ntPlayEvent"}},
        {"cmd#ntPlayEvent#3", u'#', true, {"cmd", "ntPlayEvent", "3"}},
        // On the media player page the colon is an ordinary character.
        {"cmd:a#b", u'#', false, {"cmd:a", "b"}},
        {"CMD:ReloadPage", u':', false, {"CMD", "ReloadPage"}},
        {"cmd:ReloadPage", u':', true, {"cmd", "ReloadPage"}},
    };
    for (const Case& c : cases) {
        const PageCommand command = Parse(U(c.text), c.separator);
        EXPECT_EQ(command.IsCommand(), c.command) << c.text;
        EXPECT_EQ(Tokens(command), c.tokens) << c.text;
    }
}

TEST(PageCommand, NamesAreComparedWithCase) {
    const PageCommand command = Parse(u"cmd:editInfo:1");
    EXPECT_TRUE(command.IsNamed(u"editInfo"));
    EXPECT_FALSE(command.IsNamed(u"EditInfo"));
    // A lone cmd has no name, and that must not match the empty name.
    EXPECT_FALSE(Parse(u"cmd").IsNamed(u""));
}

TEST(PageCommand, JoinsTokensBackWithTheSeparator) {
    const PageCommand command = Parse(u"cmd:RefreshStatus:2:15:24.5:121.0:0:true");
    // Both ends of Join are included: cmd is token 0, so 2 to 7 are the last six of the eight
    // tokens.
    EXPECT_EQ(N(command.Join(2, 7)), "2:15:24.5:121.0:0:true");
    EXPECT_EQ(N(command.JoinFrom(4)), "24.5:121.0:0:true");
    // Index 8 is one past the last token and gives empty text, not an error.
    EXPECT_EQ(N(command.JoinFrom(8)), "");
    EXPECT_EQ(N(command.GetToken(8)), "");
    EXPECT_EQ(N(Parse(u"cmd#a#b#c", u'#').JoinFrom(1)), "a#b#c");
}

// The count includes cmd itself, so 3 gives "cmd:t:t".
std::u16string CommandWithTokens(int count) {
    std::u16string text = u"cmd";
    for (int i = 1; i < count; ++i) text += u":t";
    return text;
}

TEST(PageCommand, TooLongTextsAreNoCommand) {
    EXPECT_EQ(Parse(CommandWithTokens(PageCommand::kMaxTokens)).GetCount(),
              PageCommand::kMaxTokens);
    // More tokens than the splitter keeps: no command at all, never a cut one.
    for (int count : {PageCommand::kMaxTokens + 1, 5000}) {
        // The trailing separators add only empty pieces, so the first case is over the limit by
        // exactly one token.
        const PageCommand command = Parse(CommandWithTokens(count) + u"::");
        EXPECT_FALSE(command.IsCommand()) << count;
        EXPECT_EQ(command.GetCount(), 0) << count;
    }
    std::u16string big = u"cmd:save:";
    big.append(PageCommand::kMaxTextLength - big.size(), u'x');
    EXPECT_TRUE(Parse(big).IsCommand());
    // The subtraction is unsigned, so this needs kMaxTextLength to be below 1024 * 1024.
    big.append(1024 * 1024 - big.size(), u'x');
    EXPECT_FALSE(Parse(big).IsCommand());
}

}  // namespace
