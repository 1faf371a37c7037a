// Helpers of the exchange-writer tests: outside programs (xmllint, gpsbabel, node) run with an
// argument list, never through a shell, and file texts in and out of UTF-16.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "base/utf_convert.h"
#include "tests/support/run_tool.h"
#include "tests/support/shared_schemas.h"
#include "tests/support/test_files.h"

namespace writertest {

struct ToolResult {
    int status = -1;  // exit status; -1 when the program could not be started
    std::string out;  // standard output
};

inline ToolResult RunTool(const std::vector<std::string>& args) {
    ToolResult result;
    result.status = testsupport::RunTool(args, &result.out);
    return result;
}

inline std::u16string U16(const std::string& utf8) {
    return quvoUtf8ToUtf16String(utf8.c_str(), utf8.size());
}

inline std::string U8(const std::u16string& text) {
    return quvoUtf16ToUtf8String(text.c_str(), text.size());
}

// xmllint's verdict: empty when the file is well-formed.
inline std::string XmlLintProblems(const std::string& path) {
    const ToolResult r = RunTool({"xmllint", "--noout", path});
    if (r.status == 0) return "";
    return r.status < 0 ? "xmllint did not start" : "xmllint finds " + path + " malformed";
}

// The GPX 1.1 schema that GPX 1.1 files are judged by: GTS_GPX11_SCHEMA when set, else the
// team's shared copy beside the source tree; empty when none is there.
inline std::string Gpx11SchemaPath() {
    return testsupport::SharedSchemaPath("GTS_GPX11_SCHEMA", "gpx11.xsd");
}

// xmllint's verdict on the file against the GPX 1.1 schema: empty when it validates. Callers
// skip (GTEST_SKIP with a message) when Gpx11SchemaPath() is empty.
inline std::string GpxSchemaProblems(const std::string& path) {
    const std::string schema = Gpx11SchemaPath();
    if (schema.empty()) return "no GPX 1.1 schema";
    // Streamed, the validation of a file of a million points takes a second and a few megabytes
    // instead of eight seconds and most of a gigabyte for its tree; the verdict is the same.
    const ToolResult r = RunTool({"xmllint", "--noout", "--stream", "--schema", schema, path});
    if (r.status == 0) return "";
    return r.status < 0 ? "xmllint did not start"
                        : "xmllint --schema " + schema + " rejects " + path +
                              " (run it by hand for the reasons)";
}

// The source tree's fixture folder (set by the test runner).
inline std::string FixturePath(const std::string& name) {
    const char* root = getenv("GTS_SOURCE_DIR");
    return std::string(root ? root : ".") + "/tests/fixtures/" + name;
}

}  // namespace writertest

#include <ctime>

#include "store/values/time_value.h"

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

// Compares the text with tests/fixtures/<fixture> byte for byte. With GTS_UPDATE_GOLDEN=1 in
// the environment the golden file is written from the text instead (to be reviewed).
inline void ExpectGoldenText(const std::string& actual, const std::string& fixture) {
    const std::string golden = FixturePath(fixture);
    const char* update = getenv("GTS_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(testsupport::WriteBytes(golden, actual)) << golden;
        return;
    }
    const std::string expected = testsupport::ReadBytes(golden);
    ASSERT_FALSE(expected.empty()) << "missing golden file " << golden;
    EXPECT_TRUE(actual == expected) << fixture << " differs from its golden file; got:\n" << actual;
}

// A GPX 1.1 file must validate against the schema. Without the schema the check is left out
// with a note in the test's output (tests whose only point is validity skip instead).
inline void ExpectValidGpx11(const std::string& path) {
    if (Gpx11SchemaPath().empty()) {
        printf("note: no GPX 1.1 schema (set GTS_GPX11_SCHEMA): %s not validated\n", path.c_str());
        return;
    }
    EXPECT_EQ(GpxSchemaProblems(path), "");
}

// The same for the file and tests/fixtures/writers/<name>.
inline void ExpectGolden(const std::string& path, const std::string& name) {
    ExpectGoldenText(testsupport::ReadBytes(path), "writers/" + name);
}

}  // namespace writertest
