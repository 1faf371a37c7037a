#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "app/debug_dump_file.h"
#include "tests/app/app_test_util.h"
#include "tests/support/test_files.h"

using apptest::Utf16File;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;
using texttest::Hex;
using texttest::W;

// The trace starts with FF FE and its opening text, has each "\n" as CR LF, is on disk after
// every text, and ends with the closing text. A second run replaces the first one's trace.
TEST(DebugTrace, EachRunWritesItsOwnFlushedTrace) {
    TempFolder tmp;
    const std::string path = tmp.File("debug.log");
    ASSERT_TRUE(WriteBytes(path, Utf16File(u"an older run's trace, longer than the new one\r\n")));
    for (int run = 0; run < 2; ++run) {
        CDebugDumpFile trace(W(path));
        ASSERT_TRUE(trace.IsOpen());
        trace.WriteLine(u">>InitPrjMgr\n");
        trace.WriteLine(u">>CEventTrigger::ProjectChange => CTrackListDlg\nnext\n");
        EXPECT_EQ(Hex(ReadBytes(path)),
                  Hex(Utf16File(u">> Start debug dumping\r\n>>InitPrjMgr\r\n"
                                u">>CEventTrigger::ProjectChange => CTrackListDlg\r\nnext\r\n")));
    }
    EXPECT_EQ(Hex(ReadBytes(path)),
              Hex(Utf16File(u">> Start debug dumping\r\n>>InitPrjMgr\r\n"
                            u">>CEventTrigger::ProjectChange => CTrackListDlg\r\nnext\r\n"
                            u">> End of debug dumping\r\n")));
}

// A trace that cannot be written, or that another running program is writing, leaves this one
// without a trace, and the other program's trace as it was.
TEST(DebugTrace, UnwritableOrBusyTraceIsDroppedQuietly) {
    TempFolder tmp;
    ASSERT_TRUE(WriteBytes(tmp.File("file"), "x"));
    const std::string busy = tmp.File("debug.log");
    const std::string other = Utf16File(u">> Start debug dumping\r\n>>other program\r\n");
    ASSERT_TRUE(WriteBytes(busy, other));
    const int held = open(busy.c_str(), O_WRONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    for (const std::string& path : {tmp.File("file/debug.log"), busy, std::string()}) {
        CDebugDumpFile trace(W(path));
        EXPECT_FALSE(trace.IsOpen()) << path;
        trace.WriteLine(u">>InitPrjMgr\n");
    }
    close(held);
    EXPECT_EQ(ReadBytes(busy), other);
}
