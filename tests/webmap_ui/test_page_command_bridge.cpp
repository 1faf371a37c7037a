/*
 * Tests how the bridge between a page's script and the program turns JSON arguments into text, and
 * that it serves a call only while the page is the program's own and the call carries the key from
 * the page script.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "tests/support/qt_app.h"
#include "webmap/ui/page_command_bridge.h"

namespace {

QJsonArray Args(const char* json) {
    return QJsonDocument::fromJson(json).array();
}

TEST(PageCommandBridge, DumpDescribesEveryArgument) {
    struct Case {
        QJsonArray args;
        const char* text;
    };
    // A whole number too large for an int dumps as a double with six significant digits:
    // 1099511627776 gives 1.09951e+12. Object members come in key order, so a precedes b.
    const Case cases[] = {
        {Args(R"([1, "x", true])"),
         "arg[0] = (int) 1\narg[1] = (string) x\narg[2] = (bool) true\n"},
        {Args("[[5, 6]]"), "arg[0] = (array) [\n  0 = (int) 5\n  1 = (int) 6\n]\n"},
        {Args(R"([{"b": [null], "a": false}])"),
         "arg[0] = (object) [\n  a = (bool) false\n  b = (array) [\n    0 = (null)\n  ]\n]\n"},
        {Args("[2.5, 1e21, 1099511627776, -7, 0.1]"),
         "arg[0] = (double) 2.5\narg[1] = (double) 1e+21\narg[2] = (double) 1.09951e+12\n"
         "arg[3] = (int) -7\narg[4] = (double) 0.1\n"},
        // The channel carries undefined as null.
        {QJsonArray{QJsonValue(QJsonValue::Undefined), QJsonValue()},
         "arg[0] = (null)\narg[1] = (null)\n"},
        {Args("[[], {}]"), "arg[0] = (array) [\n]\narg[1] = (object) [\n]\n"},
        {QJsonArray(), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PageCommandBridge::DumpArguments(c.args), c.text);
}

TEST(PageCommandBridge, ServesOnlyItsOwnPagesWithTheKey) {
    bool own = true;
    QStringList sent;
    PageCommandBridge bridge([&] { return own; }, [&](const QString& t) { sent << t; }, nullptr);
    const QString script = bridge.PageScript();
    // The key is the one quoted in the page script.
    const qsizetype at = script.indexOf(QStringLiteral("var key = '")) + 11;
    // The 11 added above is the length of the searched text, so the key runs from there to the
    // next quote.
    const QString key = script.mid(at, script.indexOf(QLatin1Char('\''), at) - at);
    ASSERT_EQ(key.size(), 32);

    bridge.Call(key, Args(R"(["cmd:a"])"));
    // A first argument that is not a string sends nothing, even with a string after it.
    bridge.Call(key, Args(R"([5, "cmd:b"])"));
    bridge.Call(key, QJsonArray());
    bridge.Call(QStringLiteral("guess"), Args(R"(["cmd:c"])"));
    EXPECT_EQ(bridge.Dump(key, Args("[1]")), "arg[0] = (int) 1\n");
    // The bridge's lambda holds this flag by reference, so the next call already sees the change.
    own = false;
    bridge.Call(key, Args(R"(["cmd:d"])"));
    EXPECT_EQ(bridge.Dump(key, Args("[1]")), "");
    EXPECT_EQ(sent, QStringList{"cmd:a"});
}

}  // namespace
