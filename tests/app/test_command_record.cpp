#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/cmd_registry.h"
#include "base/json_reader.h"
#include "tests/app/app_test_util.h"
#include "tests/support/test_files.h"

using apptest::MessageCatcher;
using apptest::Utf16File;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;
using texttest::Hex;
using texttest::W;

namespace {

std::unique_ptr<quvoJsonValue_C> Json(const char16_t* text) {
    if (!text) return std::make_unique<quvoJsonValue_C>();
    quvoJsonReader_C reader;
    std::unique_ptr<quvoJsonValue_C> value(reader.ParseW(text, -1));
    EXPECT_EQ(reader.GetErrorCount(), 0) << reader.GetErrorCount();
    return value;
}

int g_firstCalls = 0;
int g_secondCalls = 0;
cmdResult_S* First(const quvoJsonValue_C&) {
    ++g_firstCalls;
    return nullptr;
}
cmdResult_S* Second(const quvoJsonValue_C&) {
    ++g_secondCalls;
    return nullptr;
}

}  // namespace

// Every record is on disk as soon as it is written, byte for byte: name, "(", the compact JSON
// with its " { ", " : ", " , ", " } " and " [ ", " ] ", ");" and CR CR LF.
TEST(CommandRecord, RecordsAreWrittenByteForByteAndAtOnce) {
    struct Case {
        const char16_t* name;
        const char16_t* args;  // JSON; null for no arguments
        const char16_t* text;  // what the record holds between the parentheses
    };
    const Case cases[] = {
        {u"saveProject", nullptr, u""},
        {u"gpsReconnect", u"{}", u" {  } "},
        {u"openProject", uR"({"projectFileName": "a\"b\\c\r\nd\te"})",
         u" { \"projectFileName\" : \"a\\\"b\\\\c\\r\\nd\te\" } "},
        {u"openProject", u"{\"projectFileName\": \"Z\u00FCrich \u6771\u4EAC \U0001F600\"}",
         u" { \"projectFileName\" : \"Z\u00FCrich \u6771\u4EAC \U0001F600\" } "},
        {u"removeObject", uR"({"objectAry": [{"objectType": "poi", "objectId": 3}, [1, []], {}]})",
         uR"( { "objectAry" :  [  { "objectId" : 3 , "objectType" : "poi" }  ,  [ 1 ,  [  ]  ]  ,  {  }  ]  } )"},
        {u"exportTrack",
         uR"({"ext": "gpx", "exportTrackIdList": [3, -4], "exportFileName": "t.gpx",
              "b": false, "a": null, "B": true})",
         uR"( { "B" : true , "a" : null , "b" : false , "exportFileName" : "t.gpx" , "exportTrackIdList" :  [ 3 , -4 ]  , "ext" : "gpx" } )"},
    };
    TempFolder tmp;
    const std::u16string path = W(tmp.File("record.cmd"));
    cmdRegistry_C registry;
    registry.OpenLogFiles(path.c_str(), nullptr);
    ASSERT_TRUE(registry.IsRecording());
    std::u16string expected;
    for (const Case& c : cases) {
        registry.LogCommand(c.name, *Json(c.args));
        expected += c.name + (u'(' + std::u16string(c.text)) + u");\r\r\n";
        // Read while the registry still holds the file open: nothing may wait in a buffer.
        EXPECT_EQ(Hex(ReadBytes(tmp.File("record.cmd"))), Hex(Utf16File(expected))) << c.name;
    }
}

// -log naming a folder that does not exist, or an empty path, records nothing and says nothing;
// -dump makes an empty marked file that stays open.
TEST(CommandRecord, FilesThatCannotBeMadeAreSilentlyAbsent) {
    TempFolder tmp;
    MessageCatcher messages;
    {
        cmdRegistry_C registry;
        registry.OpenLogFiles(W(tmp.File("missing/record.cmd")).c_str(),
                              W(tmp.File("dump.log")).c_str());
        EXPECT_FALSE(registry.IsRecording());
        registry.LogCommand(u"saveProject", quvoJsonValue_C());
        EXPECT_NE(registry.GetSysRecord(), nullptr);
    }
    {
        cmdRegistry_C registry;
        registry.OpenLogFiles(u"", nullptr);
        EXPECT_FALSE(registry.IsRecording());
    }
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(Hex(ReadBytes(tmp.File("dump.log"))), "ff fe");
}

// Recording into the script that is about to play would empty it first: whichever name the
// switch uses for it, the file is refused with a message and the script stays as it was.
TEST(CommandRecord, RecordOrDumpNamingTheScriptIsRefused) {
    TempFolder tmp;
    const std::string script = Utf16File(u"saveProject();\r\r\n");
    ASSERT_TRUE(WriteBytes(tmp.File("replay.cmd"), script));
    const std::u16string scriptPath = W(tmp.File("replay.cmd"));
    const std::u16string otherName = W(tmp.path() + "/./replay.cmd");
    MessageCatcher messages;
    cmdRegistry_C registry;
    registry.OpenLogFiles(otherName.c_str(), scriptPath.c_str(), scriptPath.c_str());
    EXPECT_FALSE(registry.IsRecording());
    registry.LogCommand(u"exitProg", quvoJsonValue_C());
    EXPECT_EQ(Hex(ReadBytes(tmp.File("replay.cmd"))), Hex(script));
    ASSERT_EQ(messages.texts.size(), 2u);
    EXPECT_NE(messages.texts[0].find(u"-log"), std::u16string::npos);
    EXPECT_NE(messages.texts[0].find(otherName), std::u16string::npos);
    EXPECT_NE(messages.texts[1].find(u"-dump"), std::u16string::npos);
}

// A name is bound once: the second binding is refused and the first entry stays; a null name
// is refused, the empty name is not; an unbound name runs nothing.
TEST(CommandRecord, BindingsAreFirstComeAndLookedUpByName) {
    g_firstCalls = g_secondCalls = 0;
    cmdRegistry_C registry;
    EXPECT_TRUE(registry.AddCommand(u"saveProject", First));
    const cmdTableRow_S rows[] = {{u"saveProject", Second}, {u"", Second}};
    registry.RegisterCmdTable(2, rows);
    EXPECT_FALSE(registry.AddCommand(nullptr, First));
    EXPECT_FALSE(registry.AddCommand(u"", First));

    const std::u16string sameName = u"saveProject";  // another copy of the text
    EXPECT_TRUE(registry.Execute(sameName.c_str(), quvoJsonValue_C()));
    EXPECT_TRUE(registry.Execute(u"", quvoJsonValue_C()));
    EXPECT_FALSE(registry.Execute(u"saveproject", quvoJsonValue_C()));
    EXPECT_EQ(g_firstCalls, 1);
    EXPECT_EQ(g_secondCalls, 1);
}

// The result slot holds its own copy of the last result.
TEST(CommandRecord, ResultSlotKeepsACopy) {
    cmdRegistry_C registry;
    {
        cmdResult_S result;
        result.Finish(false);
        registry.SetResult(result.status, result.value);
    }
    EXPECT_EQ(registry.GetResult().status, kCmdFailure);
    EXPECT_EQ(registry.GetResult().value.ToString(u"", true), u" { \"return\" : \"false\" } ");
    registry.SetResult(kCmdNothingDone, quvoJsonValue_C());
    EXPECT_EQ(registry.GetResult().value.GetType(), kJsonNone);
}
