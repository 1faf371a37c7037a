// Removable drives found from a made-up device tree and mount table: partitions of removable
// disks count, fixed disks and pseudo file systems do not, escaped blanks are read back, and the
// folders of the variable follow; so do the file systems the desktop mounted for the user,
// whatever the kernel says of their disks.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/removable_drives.h"
#include "tests/support/test_files.h"

namespace {

TEST(RemovableDrives, MountedRemovableDevicesAndAddedFolders) {
    testsupport::TempFolder dir;
    const std::filesystem::path block = std::filesystem::path(dir.File("sys")) / "block";
    std::filesystem::create_directories(block / "sdb" / "sdb1");
    std::filesystem::create_directories(block / "sda" / "sda1");
    std::filesystem::create_directories(block / "sdc");
    testsupport::WriteBytes((block / "sdb" / "removable").string(), "1\n");
    testsupport::WriteBytes((block / "sda" / "removable").string(), "0\n");
    testsupport::WriteBytes((block / "sdc" / "removable").string(), "1\n");
    testsupport::WriteBytes(dir.File("mounts"),
                            "proc /proc proc rw 0 0\n"
                            "/dev/sda1 / ext4 rw 0 0\n"
                            "/dev/sdb1 /media/ann/GPS\\040LOGGER vfat rw 0 0\n"
                            "/dev/sdc /media/ann/STICK vfat rw 0 0\n");
    setenv("GTS_REMOVABLE_DRIVES", "/tmp/one::/tmp/two", 1);
    const std::vector<std::string> drives =
        platform::RemovableDrives(dir.File("sys"), dir.File("mounts"));
    unsetenv("GTS_REMOVABLE_DRIVES");
    EXPECT_EQ(drives, (std::vector<std::string>{"/media/ann/GPS LOGGER", "/media/ann/STICK",
                                                "/tmp/one", "/tmp/two"}));
}

// A watch that calls itself a fixed disk, mounted by the desktop for the user, is a drive; so is
// a file system without a device there. Mounts deeper down, or of another user, are not; a
// folder found twice is listed once.
TEST(RemovableDrives, TheDesktopsMountsOfTheUserAreDrives) {
    testsupport::TempFolder dir;
    const std::filesystem::path block = std::filesystem::path(dir.File("sys")) / "block";
    for (const char* disk : {"sda", "sdb", "sdd"}) {
        std::filesystem::create_directories(block / disk / (std::string(disk) + "1"));
        testsupport::WriteBytes((block / disk / "removable").string(),
                                disk == std::string("sdb") ? "1\n" : "0\n");
    }
    testsupport::WriteBytes(dir.File("mounts"),
                            "/dev/sda1 / ext4 rw 0 0\n"
                            "/dev/sdd1 /media/ann/WATCH vfat rw 0 0\n"
                            "/dev/sda1 /media/ann/backup/old ext4 rw 0 0\n"
                            "/dev/sda1 /media/bob/STICK vfat rw 0 0\n"
                            "/dev/sda1 /media/ann ext4 rw 0 0\n"
                            "/dev/sdb1 /run/media/ann/GPS\\040LOGGER vfat rw 0 0\n"
                            "phone /run/media/ann/PHONE fuse rw 0 0\n");
    const char* user = std::getenv("USER");
    const std::string saved = user ? user : "";
    setenv("USER", "ann", 1);
    setenv("GTS_REMOVABLE_DRIVES", "/media/ann/WATCH:/tmp/one", 1);
    const std::vector<std::string> drives =
        platform::RemovableDrives(dir.File("sys"), dir.File("mounts"));
    unsetenv("GTS_REMOVABLE_DRIVES");
    user ? setenv("USER", saved.c_str(), 1) : unsetenv("USER");
    EXPECT_EQ(drives, (std::vector<std::string>{"/media/ann/WATCH", "/run/media/ann/GPS LOGGER",
                                                "/run/media/ann/PHONE", "/tmp/one"}));
}

TEST(RemovableDrives, CreationTimeOfAMissingFileIsUnknown) {
    testsupport::TempFolder dir;
    EXPECT_EQ(platform::FileCreationTime(dir.File("none")), -1);
    testsupport::WriteBytes(dir.File("log.gpx"), "x");
    EXPECT_GT(platform::FileCreationTime(dir.File("log.gpx")), 0);
}

}  // namespace
