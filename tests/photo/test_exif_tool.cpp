// The one long-running tool process: numbered commands, replies that no tag value can end or
// swell, and a new process after one that hung or died.
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>

#include "photo/exif_tool.h"
#include "tests/photo/photo_fixture.h"

namespace {

using phototest::PhotoTest;

class ExifToolTest : public PhotoTest {};

TEST_F(ExifToolTest, CommandsShareOneProcess) {
    const std::string a = File("a.jpg");
    const std::string b = File("b.jpg");
    phototest::MakeJpeg(a, 40, 30);
    phototest::MakeJpeg(b, 40, 30);
    phototest::SetTags(a, {"-Make=First"});
    phototest::SetTags(b, {"-Make=Second"});
    std::string reply;
    ASSERT_TRUE(tool.Run({"-Make", a}, &reply));
    EXPECT_EQ(reply, "Make                            : First\n");
    ASSERT_TRUE(tool.Run({"-Make", b}, &reply));
    EXPECT_EQ(reply, "Make                            : Second\n");
    EXPECT_EQ(tool.GetStartCount(), 1);
    EXPECT_EQ(tool.GetRunCount(), 2);
}

// Values are the tool's to print; no line of one can pass for the end of the reply, and a huge
// one is cut without the next reply being disturbed.
TEST_F(ExifToolTest, NoTagValueCanEndOrSwellAReply) {
    const std::string a = File("ready.jpg");
    phototest::MakeJpeg(a, 40, 30);
    const std::string text = File("description.txt");
    ASSERT_TRUE(testsupport::WriteBytes(text, std::string(3 * 1024 * 1024, 'd')));
    phototest::SetTags(a, {"-Make=x\n{ready1}\n{ready2}\n{ready}", "-Model={ready2}",
                           "-XMP-dc:Description<=" + text});
    std::string reply;
    ASSERT_TRUE(tool.Run({"-Make", "-Model", a}, &reply));
    EXPECT_EQ(reply,
              "Make                            : x.{ready1}.{ready2}.{ready}\n"
              "Camera Model Name               : {ready2}\n");
    ASSERT_TRUE(tool.Run({"-XMP-dc:Description", "-Model", a}, &reply));
    EXPECT_LE(reply.size(), 70u * 1024u);
    EXPECT_NE(reply.find("Camera Model Name               : {ready2}\n"), std::string::npos);
    ASSERT_TRUE(tool.Run({"-Make", a}, &reply));
    EXPECT_EQ(reply, "Make                            : x.{ready1}.{ready2}.{ready}\n");
}

TEST_F(ExifToolTest, ArgumentsTheToolWouldReadOtherwiseAreRefused) {
    for (const char* arg : {"", "a\nb", "a\rb", "#comment", " lead", "trail ", "\tx"}) {
        std::string reply;
        EXPECT_FALSE(tool.Run({"-Make", arg}, &reply)) << arg;
    }
    EXPECT_EQ(tool.GetRunCount(), 0);
}

TEST_F(ExifToolTest, WithoutTheProgramEveryCommandFails) {
    ExifToolProcess missing({{"/nonexistent/exiftool"}, 1000});
    std::string reply;
    EXPECT_FALSE(missing.Run({"-ver"}, &reply));
    EXPECT_EQ(missing.GetStartCount(), 0);
    SetExifTool(nullptr);
    EXPECT_FALSE(RunExifTool({"-ver"}, &reply));
}

// Whatever the dead tool had started goes with it.
TEST_F(ExifToolTest, AToolThatDiedIsReplaced) {
    const std::string mark = "GTS_FAKE_TOOL_RUN=" + std::to_string(getpid());
    setenv("GTS_FAKE_TOOL_RUN", std::to_string(getpid()).c_str(), 1);
    auto fake = std::make_unique<ExifToolProcess>(
        ExifToolProcess::Options{phototest::FakeTool("die", 2), 60000});
    std::string reply;
    ASSERT_TRUE(fake->Run({"-ver"}, &reply));
    EXPECT_FALSE(reply.empty());
    EXPECT_EQ(phototest::ProcessesWithEnvironment(mark), 2);  // the stand-in and its tool
    EXPECT_FALSE(fake->Run({"-ver"}, &reply));
    EXPECT_EQ(reply, "");
    EXPECT_EQ(phototest::ProcessesLeftWithEnvironment(mark), 0);
    ASSERT_TRUE(fake->Run({"-ver"}, &reply));
    EXPECT_FALSE(reply.empty());
    EXPECT_EQ(fake->GetStartCount(), 2);
    fake.reset();
    EXPECT_EQ(phototest::ProcessesLeftWithEnvironment(mark), 0);
    unsetenv("GTS_FAKE_TOOL_RUN");
}

}  // namespace
