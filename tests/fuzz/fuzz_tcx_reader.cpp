// libFuzzer target: a TCX file as the TCX reader reads it. Each input is the bytes of a file;
// it is read into a buffer of points (TcxReader_Read). Besides the sanitizers' findings, a
// point off the globe, a failed read that left points behind, and a read that left records out
// or failed without a word on it abort the run.
//
// Built and run by scripts/fuzz.sh tcx_reader (clang with -fsanitize=fuzzer,address,undefined),
// from the seeds in tests/fuzz/seeds/tcx_reader with the names of tests/fuzz/tcx_reader.dict.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "logger/log_point.h"
#include "logger/tcx_reader.h"
#include "tests/support/test_files.h"

namespace {

std::string g_folder;

void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_folder = testsupport::MakeTempFolder("fuzz-tcx-reader");
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g_folder, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = g_folder + "/in.tcx";
    if (!testsupport::WriteBytes(path, std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    const std::u16string wpath(path.begin(), path.end());
    LogPointBuf_C points(false);
    TcxReadNotes notes;
    const LoggerResult result = TcxReader_Read(wpath.c_str(), points, &notes);
    if (result == kLoggerFileFailed && points.GetCount() != 0) Fail("a failed read kept points");
    if (result != kLoggerDone && notes.messages.empty()) Fail("a file not read, without a word");
    if ((notes.withoutPosition || notes.offGlobe || notes.backInTime || notes.endedEarlyAtLine) &&
        notes.messages.empty())
        Fail("records left out without a word");
    for (int32_t i = 0; i < points.GetCount(); ++i) {
        if (!points.GetAt(i).HasValidPosition()) Fail("a point off the globe");
    }
    return 0;
}
