/*
 * Checks how PageCommandTable picks a handler for a page's text. Handlers are added under a name,
 * either with a token count or for a JSON tail, and Dispatch offers them the parsed command in the
 * order they were added until one returns true. The handlers write to a Recorder's list, so a test
 * sees both who was called and what arrived. Dispatch also reports through its cancel flag whether
 * the text was a command at all, apart from whether a handler took it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json_value.h"
#include "tests/support/utf_text.h"
#include "webmap/page_command_table.h"

namespace {

using testsupport::N;
using testsupport::U;

// A table that writes down which handler saw what.
class Recorder {
  public:
    explicit Recorder(char16_t separator = u':') : table(separator) {}

    // The wide copy stays alive for the whole call, since Dispatch gets only a pointer and a
    // length.
    bool Dispatch(const std::string& text, bool* cancel = nullptr) {
        const std::u16string wide = U(text);
        return table.Dispatch(wide.data(), static_cast<int>(wide.size()), cancel);
    }

    PageCommandTable table;
    std::vector<std::string> seen;
};

TEST(PageCommandTable, PositionalCommandsGoToTheFirstHandlerThatTakesThem) {
    Recorder r;
    // The number counts every token, cmd and the name included, so 4 means two arguments. With one
    // argument missing the handler is not called.
    r.table.Add(u"mapMouseMove", 4, [&](const PageCommand& c) {
        r.seen.push_back("move " + N(c.GetToken(2)) + " " + N(c.GetToken(3)));
        return true;
    });
    // Returning false passes the command on to the next handler of the same name.
    r.table.Add(u"onSelectPOI", 4, [&](const PageCommand&) {
        r.seen.push_back("select refused");
        return false;
    });
    r.table.Add(u"onSelectPOI", 4, [&](const PageCommand& c) {
        r.seen.push_back("select " + N(c.JoinFrom(2)));
        return true;
    });
    r.table.Add(u"onSelectPOI", 0, [&](const PageCommand&) {
        r.seen.push_back("never reached");
        return true;
    });
    // A count of 0 accepts any number of tokens, so the handler checks for itself. JoinFrom(4)
    // brings back a last argument that holds colons: "Hut:1:a:b".
    r.table.Add(u"UserAddPOI", 0, [&](const PageCommand& c) {
        if (c.GetCount() < 4) return false;
        r.seen.push_back("add " + N(c.JoinFrom(4)));
        return true;
    });

    struct Case {
        const char* text;
        bool taken;
        bool cancelled;
        std::vector<std::string> seen;
    };
    // Every text whose first token is cmd sets cancel, even when no handler takes it; the other
    // texts leave it false.
    const Case cases[] = {
        {"cmd:mapMouseMove:25.03:121.56", true, true, {"move 25.03 121.56"}},
        {"cmd:mapMouseMove:25.03", false, true, {}},
        {"cmd:onSelectPOI:9:12", true, true, {"select refused", "select 9:12"}},
        {"cmd:UserAddPOI:1:2:Hut:1:a:b", true, true, {"add Hut:1:a:b"}},
        {"cmd:UserAddPOI:1", false, true, {}},
        {"cmd:usermousemove:1:2", false, true, {}},
        {"cmd", false, true, {}},
        {"CMD:mapMouseMove:25.03:121.56", false, false, {}},
        {"http://example.org/", false, false, {}},
    };
    for (const Case& c : cases) {
        // One recorder serves all cases, so what the last one left has to go first.
        r.seen.clear();
        bool cancel = false;
        EXPECT_EQ(r.Dispatch(c.text, &cancel), c.taken) << c.text;
        EXPECT_EQ(cancel, c.cancelled) << c.text;
        EXPECT_EQ(r.seen, c.seen) << c.text;
    }
}

TEST(PageCommandTable, JsonTailsArriveAsThePageWroteThem) {
    Recorder r;
    // A command without a tail still reaches the handler, with a value of type kJsonNone.
    r.table.AddJson(u"save", [&](const quvoJsonValue_C& v) {
        r.seen.push_back(v.GetType() == kJsonNone ? "(none)" : N(v.ToString(u"", true)));
        return true;
    });
    r.table.AddJson(u"ReloadPage", [&](const quvoJsonValue_C&) {
        r.seen.push_back("reload command");
        return true;
    });
    struct Case {
        const char* text;
        bool taken;
        const char* seen;
    };
    // The expected text is the parsed value written out again, so its spaces come from the JSON
    // writer and not from the page. A null means that no handler may run.
    const Case cases[] = {
        // Colons between names and values are split off and joined again.
        {R"(cmd:save:{"name":"a","time":"12:30"})", true,
         R"( { "name" : "a" , "time" : "12:30" } )"},
        // Two colons in a row come out as one; a colon at either end of the tail is lost.
        {R"(cmd:save:["a::b"])", true, R"( [ "a:b" ] )"},
        {R"(cmd:save:["x:"])", true, R"( [ "x:" ] )"},
        {"cmd:save", true, "(none)"},
        {"cmd:save:42", true, "42"},
        // A cut or garbled tail reaches no handler.
        {R"(cmd:save:{"name":"a)", false, nullptr},
        {R"(cmd:save:["a",)", false, nullptr},
        {"cmd:save:{", false, nullptr},
        // Only the program's reload text is a reload: this one is an ordinary command.
        {"cmd:ReloadPage", true, "reload command"},
        {"CMD:ReloadPage", false, nullptr},
    };
    for (const Case& c : cases) {
        r.seen.clear();
        EXPECT_EQ(r.Dispatch(c.text), c.taken) << c.text;
        EXPECT_EQ(r.seen, c.seen ? std::vector<std::string>{c.seen} : std::vector<std::string>{})
            << c.text;
    }
}

TEST(PageCommandTable, TheMediaPlayerSeparatorKeepsEmptyArgumentsOut) {
    Recorder r(u'#');
    // The empty piece after the last # is dropped, which leaves two tokens and selects this
    // handler instead of the one for three.
    r.table.Add(u"ntPlayEvent", 2, [&](const PageCommand&) {
        r.seen.push_back("no argument");
        return true;
    });
    r.table.Add(u"ntPlayEvent", 3, [&](const PageCommand& c) {
        r.seen.push_back("state " + N(c.GetToken(2)));
        return true;
    });
    EXPECT_TRUE(r.Dispatch("cmd#ntPlayEvent#"));
    EXPECT_TRUE(r.Dispatch("cmd#ntPlayEvent#3"));
    // Without a # the whole text is one token, and that token is not cmd.
    EXPECT_FALSE(r.Dispatch("cmd:ntPlayEvent:3"));
    EXPECT_EQ(r.seen, (std::vector<std::string>{"no argument", "state 3"}));
}

TEST(PageCommandTable, OversizedTextsReachNoHandler) {
    Recorder r;
    r.table.Add(u"save", 0, [&](const PageCommand&) {
        r.seen.push_back("save");
        return true;
    });
    r.table.AddJson(u"saveJson", [&](const quvoJsonValue_C&) {
        r.seen.push_back("saveJson");
        return true;
    });
    std::string megabyte = "cmd:save:" + std::string(1024 * 1024, 'x');
    // The tail is valid JSON, so a parse error cannot be what keeps it from the handler. Its 5000
    // colons split it into 5001 pieces, far more than the splitter keeps.
    std::string manyTokens = "cmd:saveJson:[";
    for (int i = 0; i < 5000; ++i) manyTokens += "\"a:b\",";
    manyTokens += "1]";
    EXPECT_FALSE(r.Dispatch(megabyte));
    EXPECT_FALSE(r.Dispatch(manyTokens));
    EXPECT_TRUE(r.seen.empty());
}

}  // namespace
