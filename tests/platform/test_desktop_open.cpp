#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/desktop_open.h"
#include "platform/utf16.h"
#include "tests/support/fake_opener.h"

namespace {

using Calls = std::vector<std::vector<std::string>>;

// The path reaches the opener as one argument, as it is: no shell reads it.
TEST(DesktopOpen, HandsThePathOverAsOneArgument) {
    testsupport::FakeOpener opener;
    const std::string path = "/tmp/a b;$(touch x)'\"/-track.kml";
    EXPECT_TRUE(platform::OpenWithDesktop(platform::FromUtf8(path)));
    EXPECT_EQ(opener.Calls(), (Calls{{path}}));
}

TEST(DesktopOpen, AnOpenerThatFailsOrIsMissingIsAFailure) {
    {
        testsupport::FakeOpener opener;
        opener.SetAnswer(3);
        EXPECT_FALSE(platform::OpenWithDesktop(u"/tmp/track.kml"));
        EXPECT_EQ(opener.Calls().size(), 1u);
    }
    testsupport::TempFolder empty;
    const std::string oldPath = getenv("PATH");
    setenv("PATH", empty.path().c_str(), 1);
    EXPECT_FALSE(platform::OpenWithDesktop(u"/tmp/track.kml"));
    setenv("PATH", oldPath.c_str(), 1);
}

// An opener that works for seconds (a loaded machine) before it gives up has not taken the file.
TEST(DesktopOpen, AnOpenerThatWorksLongAndThenFailsIsAFailure) {
    testsupport::FakeOpener opener;
    opener.SetAnswer(3, testsupport::FakeOpener::Pause::kWorks);
    EXPECT_FALSE(platform::OpenWithDesktop(u"/tmp/track.kml"));
    EXPECT_EQ(opener.Calls().size(), 1u);
}

// An opener that turns into the viewer does not end: the call does not wait for it.
TEST(DesktopOpen, AnOpenerWaitingForItsUserHasTakenTheFile) {
    testsupport::FakeOpener opener;
    opener.SetAnswer(5, testsupport::FakeOpener::Pause::kWaitsUntilGone);
    // It waits for good: a fraction of the program's two seconds shows it as well.
    const int usual = platform::SetDesktopOpenWait(300);
    EXPECT_TRUE(platform::OpenWithDesktop(u"/tmp/track.kml"));
    EXPECT_EQ(opener.Calls().size(), 1u);
    platform::SetDesktopOpenWait(usual);
}

}  // namespace
