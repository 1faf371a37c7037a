// libFuzzer target: a TCX file as Read Device Log imports one. Each input is the bytes of a file,
// taken as they are; the TCX reader reads it alone (TcxReader_Read, logger/files/tcx/tcx_reader.h)
// and the import takes it whole into a project (tests/fuzz/import_check.h), and what the project
// then holds must be sound whatever the bytes. Besides the sanitizers' findings and the import's
// checks, a failed read that left points behind, and a read that left records out or failed without
// a word on it, abort the run.
//
// Built and run by scripts/fuzz.sh tcx_reader (clang with -fsanitize=fuzzer,address,undefined),
// from the real files of devices, the seeds in tests/fuzz/seeds/tcx_reader and the names of
// tests/fuzz/tcx_reader.dict.
#include <cstdint>
#include <string>

#include "logger/files/any/log_file_reader.h"
#include "logger/files/tcx/tcx_reader.h"
#include "logger/points/log_point.h"
#include "tests/fuzz/import_check.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzimport::Begin("fuzz-tcx-reader");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzimport::WriteInput(data, size, "in.tcx");
    const std::u16string wpath(path.begin(), path.end());
    // Bytes that begin as a FIT file are read as one whatever their name: the FIT target's.
    if (LogFile_KindOf(wpath.c_str()) != LogFileKind::kTcx) return 0;
    LogPointBuf_C points(false);
    TcxReadNotes notes;
    const LoggerResult result = TcxReader_Read(wpath.c_str(), points, &notes);
    if (result == kLoggerFileFailed && points.GetCount() != 0)
        fuzzimport::Fail("a failed read kept points");
    if (result != kLoggerDone && notes.messages.empty())
        fuzzimport::Fail("a file not read, without a word");
    if ((notes.positionLeftOut || notes.offGlobe || notes.backInTime || notes.endedEarlyAtLine) &&
        notes.messages.empty())
        fuzzimport::Fail("records left out without a word");
    fuzzimport::CheckImport(path, result, points);
    return 0;
}
