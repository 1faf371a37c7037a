// Helpers of the exchange-writer tests: outside programs (xmllint, gpsbabel, node) run with an
// argument list, never through a shell, and file texts in and out of UTF-16.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/utf_convert.h"
#include "tests/support/test_files.h"

extern char** environ;

namespace writertest {

struct ToolResult {
    int status = -1;  // exit status; -1 when the program could not be started
    std::string out;  // standard output
};

// Runs the program found on PATH with the arguments; standard error is dropped unless
// withErrors, in which case it is mixed into out.
inline ToolResult RunTool(const std::vector<std::string>& args, bool withErrors = false) {
    ToolResult result;
    int fds[2];
    if (pipe(fds) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    if (withErrors) {
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    char buf[4096];
    ssize_t n;
    while (rc == 0 && (n = read(fds[0], buf, sizeof buf)) > 0) {
        result.out.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (rc != 0) return result;
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline std::u16string U16(const std::string& utf8) {
    return quvoUtf8ToUtf16String(utf8.c_str(), utf8.size());
}

inline std::string U8(const std::u16string& text) {
    return quvoUtf16ToUtf8String(text.c_str(), text.size());
}

// xmllint's verdict: empty when the file is well-formed, else what it said.
inline std::string XmlLintProblems(const std::string& path) {
    const ToolResult r = RunTool({"xmllint", "--noout", path}, true);
    if (r.status == 0) return "";
    return r.out.empty() ? "xmllint failed to run" : r.out;
}

// The source tree's fixture folder (set by the test runner).
inline std::string FixturePath(const std::string& name) {
    const char* root = getenv("GTS_SOURCE_DIR");
    return std::string(root ? root : ".") + "/tests/fixtures/" + name;
}

}  // namespace writertest

#include <ctime>

#include "store/time_value.h"

namespace writertest {

// The file time of a UTC moment.
inline wivTime FileTimeUtc(int year, int month, int day, int hour, int minute, int second) {
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    wivTime ft;
    ft.TimeToFileTime(static_cast<int64_t>(timegm(&t)), 0);
    return ft;
}

}  // namespace writertest

namespace writertest {

// Compares the file with tests/fixtures/writers/<name> byte for byte. With GTS_UPDATE_GOLDEN=1
// in the environment the golden file is written from the file instead (to be reviewed).
inline void ExpectGolden(const std::string& path, const std::string& name) {
    const std::string golden = FixturePath("writers/" + name);
    const std::string actual = testsupport::ReadBytes(path);
    const char* update = getenv("GTS_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(testsupport::WriteBytes(golden, actual)) << golden;
        return;
    }
    const std::string expected = testsupport::ReadBytes(golden);
    ASSERT_FALSE(expected.empty()) << "missing golden file " << golden;
    EXPECT_TRUE(actual == expected) << name << " differs from its golden file; got:\n" << actual;
}

}  // namespace writertest
