// Importing a logger memory dump, timed by the process's CPU time (which other programs on a
// busy machine do not inflate): parsing a 4 MiB dump (about 260,000 fixes) against a baseline
// that reads the same file in 2 KiB chunks and XORs every byte; and turning those fixes into a
// track of a project (RecordsToProject, one transaction) against the bare SQLite insert of the
// same rows (long_track_project.h). The parse may cost four times the read (it checks and
// converts each fix where the read only touches its bytes), the conversion three times the
// insert (the records, the segment tree and the zoom levels on top of the rows).
//
// Usage: bench_log_import [sectors [rounds]]   (default 64 sectors = 4 MiB, 3 rounds; best round)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_folder.h"
#include "bench/long_track_project.h"
#include "logger/import/records_to_project.h"
#include "logger/link/log_bin_reader.h"
#include "logger/points/log_record.h"
#include "store/objects/type_record.h"
#include "store/projects/project_db.h"
#include "tests/logger/dump_writer.h"

namespace {

using namespace longtrack;

// Full sectors of fixes in the default format (16 bytes each), one second apart.
std::string MakeDump(int sectors) {
    dumptest::DumpWriter w(1);
    uint32_t i = 0;
    for (int s = 0; s < sectors; ++s) {
        w.Sector(0xFFFFFFFF);
        while (w.Size() + 16 <= size_t(s + 1) * dumptest::kSector) {
            dumptest::Fix f;
            f.time = 1278231330 + i;
            f.lat = 47.0 + i * 1e-5;
            f.lon = 8.0 + (i % 1000) * 1e-5;
            f.height = 400;
            w.Record(f);
            ++i;
        }
    }
    return w.Data();
}

double XorBaseline(const std::string& path, uint8_t* sink) {
    const benchtiming::Stopwatch watch;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    unsigned char chunk[2048];
    uint8_t x = 0;
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        for (size_t i = 0; i < n; ++i) x ^= chunk[i];
    }
    std::fclose(f);
    *sink ^= x;
    return watch.Stop().cpu;
}

double Parse(const std::string& path, LogRecordBuf_C& records) {
    const benchtiming::Stopwatch watch;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    LogBinReader reader(f, 1);
    reader.Parse(records);
    std::fclose(f);
    return watch.Stop().cpu;
}

double Convert(const std::string& path, const LogRecordBuf_C& records) {
    const std::u16string wpath = U16(path);
    wivProjectDB db;
    if (!wivProjectDB_Open(&db, wpath.c_str())) return -1;
    wivType_C* type =
        wivStore_CreateType(db.GetStore(), u"Route", u"Route", nullptr, nullptr, kKindLine, true);
    wivObjList lines;
    const benchtiming::Stopwatch watch;
    const int32_t result =
        RecordsToProject(&db, type, records, "", lines, 0, 1, LogConvertProgress{});
    const bool committed = wivProjectDB_Commit(&db);
    const double t = watch.Stop().cpu;
    return result == 0 && committed && lines.GetCount() == 1 ? t : -1;
}

}  // namespace

int main(int argc, char** argv) {
    const int sectors = argc > 1 ? std::atoi(argv[1]) : 64;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    const std::string folder = benchfolder::Make("bench-log-import");
    if (folder.empty()) return 1;
    const std::string dump = std::string(folder) + "/dump.bin";
    {
        const std::string bytes = MakeDump(sectors);
        FILE* f = std::fopen(dump.c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) return 1;
        std::fclose(f);
    }

    double parse = 1e30, xorRead = 1e30, convert = 1e30, insert = 1e30;
    int32_t fixes = 0;
    uint8_t sink = 0;
    bool ok = true;
    for (int r = 0; r < rounds && ok; ++r) {
        LogRecordBuf_C records;
        const double times[] = {XorBaseline(dump, &sink), Parse(dump, records)};
        fixes = records.GetCount();
        const std::string project = std::string(folder) + "/project" + std::to_string(r) + ".poi";
        const std::string baseline = std::string(folder) + "/baseline" + std::to_string(r) + ".poi";
        const double write[] = {Convert(project, records),
                                WriteBaseline(baseline, uint32_t(fixes)).cpu};
        for (double t : times) ok = ok && t >= 0;
        for (double t : write) ok = ok && t >= 0;
        xorRead = std::min(xorRead, times[0]);
        parse = std::min(parse, times[1]);
        convert = std::min(convert, write[0]);
        insert = std::min(insert, write[1]);
    }
    std::filesystem::remove_all(folder);
    if (!ok || fixes == 0) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    std::printf("dump: %d sectors, %d fixes, best of %d rounds (xor %u)\n", sectors, fixes, rounds,
                unsigned(sink));
    std::printf("parse:   %.4f s, baseline (2 KiB reads, XOR) %.4f s, ratio %.2f (target <= 4)\n",
                parse, xorRead, parse / xorRead);
    std::printf("convert: %.3f s, baseline (bare SQLite insert) %.3f s, ratio %.2f (target <= 3)\n",
                convert, insert, convert / insert);
    return parse / xorRead <= 4.0 && convert / insert <= 3.0 ? 0 : 2;
}
