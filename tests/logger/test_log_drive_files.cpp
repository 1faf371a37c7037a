// The logs of the drives' "track" folders: files of every drive with their own folder, the
// first drive with logs as the folder shown, other files left out, and the limit on their count.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "logger/log_drive_files.h"
#include "platform/utf16.h"
#include "tests/support/test_files.h"

namespace {

TEST(LogDriveFiles, EveryDrivesTrackFolderIsSearched) {
    testsupport::TempFolder dir;
    std::filesystem::create_directories(dir.File("empty/track"));
    std::filesystem::create_directories(dir.File("a/track"));
    std::filesystem::create_directories(dir.File("b/track/old.gpx"));  // a folder, not a log
    testsupport::WriteBytes(dir.File("a/track/one.gpx"), "x");
    testsupport::WriteBytes(dir.File("a/track/notes.txt"), "x");
    testsupport::WriteBytes(dir.File("b/track/TWO.GPX"), "x");
    const LogDriveFiles found =
        FindLogDriveFiles({dir.File("missing"), dir.File("empty"), dir.File("a"), dir.File("b")});
    EXPECT_EQ(found.folder, platform::FromUtf8(dir.File("a/track")));
    std::vector<std::u16string> paths = found.paths;
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths,
              (std::vector<std::u16string>{platform::FromUtf8(dir.File("a/track/one.gpx")),
                                           platform::FromUtf8(dir.File("b/track/TWO.GPX"))}));
}

TEST(LogDriveFiles, AtMostTheLimitIsListedAndAFolderHasNone) {
    testsupport::TempFolder dir;
    std::filesystem::create_directories(dir.File("d/track"));
    for (size_t i = 0; i < LogDriveFiles::kMaxFiles + 6; ++i)
        testsupport::WriteBytes(dir.File("d/track/" + std::to_string(i) + ".gpx"), "x");
    EXPECT_EQ(FindLogDriveFiles({dir.File("d")}).paths.size(), LogDriveFiles::kMaxFiles);
    EXPECT_EQ(FindGpxFiles(platform::FromUtf8(dir.File("d/track"))).size(),
              LogDriveFiles::kMaxFiles + 6);
    EXPECT_TRUE(FindLogDriveFiles({dir.File("none")}).folder.empty());
}

}  // namespace
