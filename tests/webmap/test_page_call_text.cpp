#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"
#include "tests/support/utf_text.h"
#include "webmap/page_call_text.h"

namespace {

using testsupport::N;
using testsupport::U;

TEST(PageCallText, NamesEveryArgumentInOrder) {
    EXPECT_EQ(N(PageCallText(u"F", {u"12", u"a'b"})),
              "{ var arg0 = '12'; \nvar arg1 = 'a\\'b'; \nF(arg0, arg1); }");
    EXPECT_EQ(N(PageCallText(u"appReload", {})), "{ appReload(); }");
    EXPECT_EQ(N(CheckedPageCallText(u"onPosition", {u"24.5"})),
              "try { { var arg0 = '24.5'; \nonPosition(arg0); } true; } catch (e) { String(e); }");
}

// Each argument's UTF-16 units in hex, as the page receives them.
std::string Units(const std::u16string& text) {
    std::ostringstream out;
    out << std::hex;
    for (char16_t u : text) out << ' ' << static_cast<unsigned>(u);
    return out.str();
}

// Runs the script text in node the way a page runs it: the page defines the functions, the
// text runs as a script of its own. The first line is the script's value, then one line per
// call argument the page function received.
class NodePage {
  public:
    std::vector<std::string> Run(const std::u16string& script) {
        const std::string scriptPath = folder.File("call.js");
        const std::string pagePath = folder.File("page.js");
        EXPECT_TRUE(testsupport::WriteBytes(scriptPath, N(script)));
        EXPECT_TRUE(testsupport::WriteBytes(pagePath, R"(
const fs = require('fs');
const vm = require('vm');
const lines = [];
globalThis.F = function () {
    for (const a of arguments) {
        let hex = '';
        for (let i = 0; i < a.length; ++i) hex += ' ' + a.charCodeAt(i).toString(16);
        lines.push(hex);
    }
};
globalThis.Throws = function () { throw new Error('boom'); };
const value = vm.runInThisContext(fs.readFileSync(process.argv[2], 'utf8'));
process.stdout.write([String(value)].concat(lines).join('\n') + '\n');
)"));
        std::string out;
        EXPECT_EQ(testsupport::RunTool({"node", pagePath, scriptPath}, &out), 0) << out;
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    testsupport::TempFolder folder;
};

TEST(PageCallText, ArgumentsArriveExactlyInNode) {
    struct Case {
        std::u16string sent;
        std::u16string received;
    };
    const Case cases[] = {
        {u"plain", u"plain"},
        {u"", u""},
        {u"it's \"quoted\"", u"it's \"quoted\""},
        {u"C:\\Temp\\a.htm \\' \\\\", u"C:\\Temp\\a.htm \\' \\\\"},
        {u"tab\there\r\nand\nmore", u"tab\there\r\nand\nmore"},
        // The trailing LF run goes, then the trailing CR run.
        {u"ends in CR LF\r\n", u"ends in CR LF"},
        {u"ends in LF CR\n\r", u"ends in LF CR\n"},
        {u"\r\n\r\n", u"\r\n"},
        {u"\r\r\n\n", u""},
        {u"line\u2028separator\u2029paragraph", u"line\u2028separator\u2029paragraph"},
        {u"</script><script>alert(1)</script>", u"</script><script>alert(1)</script>"},
        {u"\u00e9\u4e2d\U0001F600", u"\u00e9\u4e2d\U0001F600"},
    };
    std::vector<std::u16string> args;
    for (const Case& c : cases) args.push_back(c.sent);
    NodePage page;
    const std::vector<std::string> lines = page.Run(CheckedPageCallText(u"F", args));
    ASSERT_EQ(lines.size(), std::size(cases) + 1);
    EXPECT_EQ(lines[0], "true");
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(lines[i + 1], Units(cases[i].received)) << "argument " << i;

    // The plain call text is a script of its own as well.
    EXPECT_EQ(page.Run(PageCallText(u"F", {u"a'b", u"c"})),
              (std::vector<std::string>{"undefined", Units(u"a'b"), Units(u"c")}));
}

TEST(PageCallText, FailedCallsReportTheirError) {
    NodePage page;
    EXPECT_EQ(page.Run(CheckedPageCallText(u"Missing", {u"x"})),
              std::vector<std::string>{"ReferenceError: Missing is not defined"});
    EXPECT_EQ(page.Run(CheckedPageCallText(u"Throws", {})),
              std::vector<std::string>{"Error: boom"});
}

}  // namespace
