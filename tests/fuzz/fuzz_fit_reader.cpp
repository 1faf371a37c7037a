// libFuzzer target: a FIT file as Read Device Log imports one. Each input is the bytes of a file,
// taken as they are; the FIT reader reads it alone (FitReader_Read, logger/files/fit/fit_reader.h)
// and the import takes it whole into a project (tests/fuzz/import_check.h), and what the project
// then holds must be sound whatever the bytes: the points read, each track forward in time, nothing
// at 0,0 or off the globe (a record without a position a point without one), no value a NaN; a
// failed read leaves the buffer and the project as they were; no crash, no hang.
//
// The corpus starts from the real files of devices (scripts/fuzz.sh brings them) and from a file
// made here that has every form of the protocol the reader knows (a file header with its CRC,
// little- and big-endian definitions, developer fields, compressed times, timer events, a
// session, a course point, a second FIT file chained after the first), which
// `fuzz_fit_reader --write-seed=FOLDER` writes. Half of the mutated inputs get the CRC of their
// first FIT file made right again, so that the messages behind a CRC that matches are fuzzed as
// well as the CRC's own road.
//
// Built and run by scripts/fuzz.sh fit_reader (clang with -fsanitize=fuzzer,address,undefined).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "logger/files/fit/fit_reader.h"
#include "logger/points/log_point.h"
#include "tests/fuzz/import_check.h"
#include "tests/logger/fit_builder.h"
#include "tests/support/test_files.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using fittest::Field;
using fittest::FitBuilder;
using fittest::FitTime;
using fittest::Semicircles;

std::string MakeSeed() {
    const int64_t start = 1278231330;
    FitBuilder b;
    b.Define(0, 0, {{0, 1, fittest::kEnum}, {1, 2, fittest::kUint16}, {2, 2, fittest::kUint16}})
        .Data(0, {4, 1, 1561});
    b.Define(1, 20,
             {{253, 4, fittest::kUint32},
              {0, 4, fittest::kSint32},
              {1, 4, fittest::kSint32},
              {2, 2, fittest::kUint16},
              {3, 1, fittest::kUint8},
              {6, 2, fittest::kUint16},
              {7, 2, fittest::kUint16}},
             true, {{0, 2, 0}});
    for (int i = 0; i < 4; ++i)
        b.Data(1, {FitTime(start + i), Semicircles(47 + i * 0.001), Semicircles(8), 4600, 140, 5000,
                   200});
    b.Define(2, 20,
             {{0, 4, fittest::kSint32}, {1, 4, fittest::kSint32}, {78, 4, fittest::kUint32}});
    b.Compressed(2, FitTime(start + 5), {Semicircles(47.01), Semicircles(8.01), 4700});
    b.Define(3, 21, {{253, 4, fittest::kUint32}, {0, 1, fittest::kEnum}, {1, 1, fittest::kEnum}});
    b.Data(3, {FitTime(start + 6), 0, 4}).Data(3, {FitTime(start + 9), 0, 0});
    b.Compressed(2, FitTime(start + 10), {Semicircles(47.02), Semicircles(8.02), 4700});
    b.Define(4, 32,
             {{1, 4, fittest::kUint32},
              {2, 4, fittest::kSint32},
              {3, 4, fittest::kSint32},
              {6, 8, fittest::kString}});
    b.Data(4, {FitTime(start + 3), Semicircles(47.003), Semicircles(8), "Summit"});
    b.Define(5, 18, {{253, 4, fittest::kUint32}, {2, 4, fittest::kUint32}, {5, 1, fittest::kEnum}});
    b.Data(5, {FitTime(start + 10), FitTime(start), 2});
    FitBuilder second;
    second.Define(0, 20,
                  {{253, 4, fittest::kUint32}, {0, 4, fittest::kSint32}, {1, 4, fittest::kSint32}});
    second.Data(0, {FitTime(start + 20), Semicircles(47.1), Semicircles(8.1)});
    return b.File() + second.File(12);
}

// Makes the CRC of the first FIT file of the bytes right again, when its header says where it is.
void MendCrc(uint8_t* data, size_t size) {
    if (size < 14 || data[0] < 12) return;
    const size_t end = size_t(data[0]) + (uint32_t(data[4]) | uint32_t(data[5]) << 8 |
                                          uint32_t(data[6]) << 16 | uint32_t(data[7]) << 24);
    if (end + 2 > size) return;
    const uint16_t crc = fittest::Crc16(std::string(reinterpret_cast<char*>(data), end));
    data[end] = static_cast<uint8_t>(crc);
    data[end + 1] = static_cast<uint8_t>(crc >> 8);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // libFuzzer leaves the arguments that begin with two dashes to the target.
    const std::string option = "--write-seed=";
    for (int i = 1; i < *argc; ++i) {
        const std::string arg = (*argv)[i];
        if (arg.rfind(option, 0) != 0) continue;
        const std::string path = arg.substr(option.size()) + "/every-form.fit";
        if (!testsupport::WriteBytes(path, MakeSeed())) fuzzimport::Fail("cannot write " + path);
        std::exit(0);
    }
    fuzzimport::Begin("fuzz-fit-reader");
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (seed % 2 == 0) MendCrc(data, size);
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzimport::WriteInput(data, size, "in.fit");
    const std::u16string wpath(path.begin(), path.end());
    LogPointBuf_C points(false);
    FitReadNotes notes;
    const LoggerResult result = FitReader_Read(wpath.c_str(), points, &notes);
    if (result == kLoggerFileFailed && points.GetCount() != 0)
        fuzzimport::Fail("a failed read kept points");
    fuzzimport::CheckImport(path, result, points);
    return 0;
}
