/*
 * Checks the file wrappers, the path queries and the program information against real files in a
 * temporary folder. The tests create files, folders and a FIFO with plain system calls or test
 * helpers, call the function under test with a UTF-16 path, and compare the outcome with what is
 * on disk. Two pieces of process-wide state matter: the working folder, which one test changes and
 * puts back, and the count of living quvoSys_C objects, which the last test provokes on purpose.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/file_wrappers.h"
#include "base/path_query.h"
#include "base/sys_info.h"
#include "platform/folders.h"
#include "tests/base/text_test_util.h"
#include "tests/support/test_files.h"

using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;
using texttest::W;

namespace {

// Any failure of stat counts as "not there", and since stat follows links, a link whose target is
// gone does not exist either.
bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Building a std::u16string from a null pointer is undefined, so results that may be null pass
// through here. With "(null)" as the substitute, a null result cannot be mistaken for an empty
// one.
std::u16string Or(const char16_t* text, const char16_t* ifNull) {
    return text ? text : ifNull;
}

}  // namespace

TEST(FileWrappers, FoldersAndFiles) {
    TempFolder tmp;
    const std::u16string folder = W(tmp.File("sub"));
    EXPECT_TRUE(quvoCreateDirectory(folder.c_str()));
    EXPECT_FALSE(quvoCreateDirectory(folder.c_str()));              // exists
    EXPECT_FALSE(quvoCreateDirectory(W(tmp.File("a/b")).c_str()));  // no parent
    EXPECT_FALSE(quvoDeleteFile(folder.c_str()));                   // a folder is no file
    ASSERT_TRUE(WriteBytes(tmp.File("sub/f"), "x"));
    // The order of the calls is the test: removing the folder must fail while it holds f and
    // succeed once f is deleted.
    EXPECT_FALSE(quvoRemoveDirectory(folder.c_str()));  // not empty
    EXPECT_TRUE(quvoDeleteFile(W(tmp.File("sub/f")).c_str()));
    EXPECT_FALSE(quvoDeleteFile(W(tmp.File("sub/f")).c_str()));
    EXPECT_TRUE(quvoRemoveDirectory(folder.c_str()));
    EXPECT_FALSE(Exists(tmp.File("sub")));
    EXPECT_FALSE(quvoCreateDirectory(nullptr));
    EXPECT_FALSE(quvoDeleteFile(nullptr));
}

// File names go to the file system as UTF-8; a name that is not valid UTF-16 opens nothing.
TEST(FileWrappers, OpenTakesUtf16Names) {
    TempFolder tmp;
    // The name holds U+00E4, one UTF-16 unit, and U+1F600, which needs a surrogate pair, so both
    // lengths of conversion to UTF-8 are exercised.
    FILE* stream = quvoFOpen(W(tmp.File("\xC3\xA4\xF0\x9F\x98\x80.txt")).c_str(), u"wb");
    ASSERT_NE(stream, nullptr);
    // The literal is split because a hex escape takes all hex digits that follow: "\x01B" would be
    // the single character 0x1B. As written, the file gets the three bytes 41 01 42.
    std::fputs(
        "A\x01"
        "B",
        stream);
    EXPECT_EQ(quvoFClose(stream), 0);
    EXPECT_EQ(ReadBytes(tmp.File("\xC3\xA4\xF0\x9F\x98\x80.txt")),
              "A\x01"
              "B");

    stream = quvoFOpen(W(tmp.File("\xC3\xA4\xF0\x9F\x98\x80.txt")).c_str(), u"rb");
    ASSERT_NE(stream, nullptr);
    // Two bytes make one unit, low byte first: 0x41 and 0x01 give 0x0141. That leaves only 0x42
    // for the next call.
    EXPECT_EQ(quvoFGetWc(stream), 0x0141);
    EXPECT_EQ(quvoFGetWc(stream), -1);  // one byte left is no unit
    EXPECT_EQ(quvoFClose(stream), 0);

    const std::u16string broken = W(tmp.path()) + u"/x\xD800.txt";
    EXPECT_EQ(quvoFOpen(broken.c_str(), u"wb"), nullptr);
    // On Linux the plain fopen can open a folder for reading and lets only the reads fail, so a
    // null result has to come from a check in the wrapper.
    EXPECT_EQ(quvoFOpen(W(tmp.path()).c_str(), u"rb"), nullptr);  // a folder
    EXPECT_EQ(quvoFOpen(nullptr, u"rb"), nullptr);
    EXPECT_EQ(quvoFClose(nullptr), EOF);
    EXPECT_EQ(quvoFGetC(nullptr), EOF);
    EXPECT_EQ(quvoFGetWc(nullptr), -1);
}

// A file opened only for reading is a regular file: a FIFO without a writer, which would keep
// the open waiting, and a device are refused at once. The modes that write are as they were.
TEST(FileWrappers, ReadingOpensRegularFilesOnly) {
    TempFolder tmp;
    // Should the wrapper ever open the FIFO in the ordinary way, this test would hang instead of
    // failing, as nobody opens the writing end.
    ASSERT_EQ(mkfifo(tmp.File("pipe").c_str(), 0600), 0);
    for (const std::string& path : {tmp.File("pipe"), std::string("/dev/zero")}) {
        for (const char16_t* mode : {u"rb", u"r"})
            EXPECT_EQ(quvoFOpen(W(path).c_str(), mode), nullptr) << path;
    }
    ASSERT_TRUE(WriteBytes(tmp.File("file"), "ab"));
    // "r+b" writes as well as reads, so it is not one of the reading modes tested above. The file
    // is not cut: 'c' replaces the first byte of "ab" and gives "cb".
    FILE* stream = quvoFOpen(W(tmp.File("file")).c_str(), u"r+b");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(std::fputc('c', stream), 'c');
    EXPECT_EQ(quvoFClose(stream), 0);
    EXPECT_EQ(ReadBytes(tmp.File("file")), "cb");
}

TEST(PathQuery, WhatThePathNames) {
    TempFolder tmp;
    ASSERT_TRUE(WriteBytes(tmp.File("data.bin"), std::string(12345, 'z')));
    ASSERT_TRUE(WriteBytes(tmp.File("empty"), ""));
    ASSERT_EQ(mkdir(tmp.File("dir").c_str(), 0700), 0);
    struct Case {
        std::string path;
        bool isFile;
        bool isFolder;
        int32_t size;
        int namePos;
    };
    // The name starts after the folder path and its slash. The sum counts bytes, which equal
    // UTF-16 units as long as the temporary path is ASCII.
    const int base = static_cast<int>(tmp.path().size()) + 1;
    const Case cases[] = {
        {tmp.File("data.bin"), true, false, 12345, base},
        {tmp.File("empty"), true, false, 0, base},
        {tmp.File("dir"), false, true, 0, -1},
        {tmp.File("missing"), false, false, 0, -1},
    };
    // Name position and size follow from what is on disk: only a regular file has a name position,
    // while a folder or a missing path gives -1 and size 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const quvoPath_C path(W(c.path).c_str(), u'/');
        EXPECT_EQ(path.IsFile(), c.isFile);
        EXPECT_EQ(path.IsDirectory(), c.isFolder);
        EXPECT_EQ(path.GetFileSize(), c.size);
        EXPECT_EQ(path.GetNamePos(), c.namePos);
    }
    const quvoPath_C none(nullptr, u'/');
    EXPECT_FALSE(none.IsFile());
    EXPECT_EQ(none.GetNamePos(), -1);
    EXPECT_EQ(Or(none.GetFileName(false), u"(null)"), u"");

    // A bare name of a file in the working folder: the name starts at 0.
    char* previous = getcwd(nullptr, 0);
    // The working folder belongs to the whole process, so it has to be restored before other tests
    // run. The earlier getcwd call with a null buffer allocates the text, hence the free at the
    // end.
    ASSERT_EQ(chdir(tmp.path().c_str()), 0);
    EXPECT_EQ(quvoPath_C(u"data.bin", u'/').GetNamePos(), 0);
    EXPECT_EQ(chdir(previous), 0);
    free(previous);
}

TEST(PathQuery, NameAndFolderParts) {
    struct Case {
        std::u16string path;
        char16_t separator;
        std::u16string name;
        std::u16string bareName;
        std::u16string folder;
    };
    // With true, the name is cut at its first dot, not its last, so "track.tar.gz" gives "track".
    // A dot in first place does not count: ".config" stays whole and ".config.bak" gives
    // ".config". The folder part keeps its closing separator.
    const Case cases[] = {
        {u"/x/y/track.tar.gz", u'/', u"track.tar.gz", u"track", u"/x/y/"},
        {u"/x/.config", u'/', u".config", u".config", u"/x/"},
        {u"/x/.config.bak", u'/', u".config.bak", u".config", u"/x/"},
        {u"name.txt", u'/', u"name.txt", u"name", u""},
        {u"/x/y/", u'/', u"", u"", u"/x/y/"},
        {u"/", u'/', u"", u"", u"/"},
        {u"C:\\maps\\a.gmi", u'\\', u"a.gmi", u"a", u"C:\\maps\\"},
    };
    for (const auto& c : cases) {
        const quvoPath_C path(c.path.c_str(), c.separator);
        // Or returns a copy, so each part is safely compared before the next getter can overwrite
        // the shared buffer.
        EXPECT_EQ(Or(path.GetFileName(false), u"(null)"), c.name);
        EXPECT_EQ(Or(path.GetFileName(true), u"(null)"), c.bareName);
        EXPECT_EQ(Or(path.GetFolder(), u"(null)"), c.folder);
    }

    // The shared buffer takes 511 units and the terminator; a longer part gives null.
    const std::u16string fits = u"/d/" + std::u16string(511, u'n');
    const std::u16string tooLong = u"/d/" + std::u16string(512, u'n');
    EXPECT_EQ(Or(quvoPath_C(fits.c_str(), u'/').GetFileName(false), u"(null)").size(), 511u);
    EXPECT_EQ(quvoPath_C(tooLong.c_str(), u'/').GetFileName(false), nullptr);
    // The folder part is 600 units and the separator, 601 in all, and so over the limit of 511
    // although the name is a single unit.
    const std::u16string deep = std::u16string(600, u'd') + u"/f";
    EXPECT_EQ(quvoPath_C(deep.c_str(), u'/').GetFolder(), nullptr);
}

TEST(SysInfo, ProgramFolderAndName) {
    const std::string exe = platform::ExecutablePath();
    ASSERT_FALSE(exe.empty());
    // The slash stays with the folder, so folder and file name together give the full path again.
    const std::string folder = exe.substr(0, exe.rfind('/') + 1);
    const quvoSys_C sys;
    EXPECT_EQ(Or(sys.GetBuildDate(), u""), u"2006/07/30");
    // Null and empty both end up as "" here, so this one check refuses either.
    EXPECT_NE(Or(sys.GetNotice(), u""), u"");
    EXPECT_EQ(Or(sys.GetFolder(), u""), W(folder));
    EXPECT_EQ(Or(sys.GetFileName(), u""), W(exe.substr(folder.size())));
    EXPECT_EQ(std::u16string(quvoGetExeFolder()), W(folder));
}

TEST(SysInfo, ASecondInstanceIsReported) {
    testing::internal::CaptureStdout();
    {
        const quvoSys_C first;
        const quvoSys_C second;
    }
    // Both objects are gone by now, so this one must print nothing. It is created before the
    // captured output is fetched, so a count that was not lowered again would add a second message
    // to the text.
    const quvoSys_C afterBoth;
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Assertion failed in file ..\\..\\quvoSys\\sys, line 39.\n\n");
}
