// The memory-dump reader against dumps made by a small writer of the format: layouts of every
// model family, markers, satellites, chunk and sector ends, and damaged or cut files.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "logger/link/log_bin_reader.h"
#include "logger/points/log_record.h"
#include "tests/logger/dump_writer.h"

namespace {

using dumptest::DumpWriter;
using dumptest::Fix;

constexpr uint32_t k2010 = 1278231330;  // 2010-07-04 08:15:30 UTC

// Fix number i of a fixed track, 5 s and 0.001 degrees from its neighbours, so that a parsed
// record can be traced back to its index: At(2) is k2010 + 10 s at 47.252, 8.498. Changing the
// steps changes what all the index-based expectations compare against.
Fix At(int i, uint16_t satellites = 0) {
    Fix f;
    f.time = k2010 + uint32_t(i) * 5;
    f.lat = 47.25 + i * 0.001;
    f.lon = 8.5 - i * 0.001;
    f.height = 412;
    f.speed = 36;
    f.pdop = 150;
    f.hdop = 90;
    f.vdop = 120;
    f.satellites = satellites;
    return f;
}

// Takes over the file and closes it, so callers must not touch it afterwards. The records are
// copied out because the buffer ends with this function. The returned count has to agree with what
// the buffer holds.
std::vector<LogRecord_S> ParseFile(FILE* file, int model) {
    LogRecordBuf_C records;
    LogBinReader reader(file, model);
    const int32_t count = reader.Parse(records);
    EXPECT_EQ(count, records.GetCount());
    std::fclose(file);
    std::vector<LogRecord_S> out;
    for (int32_t i = 0; i < records.GetCount(); ++i) out.push_back(records.GetAt(i));
    return out;
}

// The dump in a real file, parsed as a model of the family.
std::vector<LogRecord_S> Parse(const std::string& bytes, int model) {
    FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    if (!file) return {};
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    // Nothing rewinds the stream here: the reader is handed a file positioned at its end and has
    // to seek to the start by itself.
    std::fflush(file);
    return ParseFile(file, model);
}

// The first n bytes of a dump, read from memory: the many cuts of one dump.
std::vector<LogRecord_S> ParseCut(const std::string& bytes, size_t n, int model) {
    // fmemopen may refuse a size of zero, so the empty cut goes through a real, empty file
    // instead.
    if (n == 0) return Parse("", model);
    // The cast only satisfies fmemopen's signature; the stream is opened for reading, so the
    // string is not changed. The string has to outlive the parse, as the stream reads straight
    // from it.
    FILE* file = fmemopen(const_cast<char*>(bytes.data()), n, "rb");
    EXPECT_NE(file, nullptr);
    return file ? ParseFile(file, model) : std::vector<LogRecord_S>{};
}

TEST(LogBinReader, DecodesEveryFieldInTheLayoutOfEachFamily) {
    for (int model = 1; model <= 12; ++model) {
        Fix f = At(0);
        // Reason 8 is what must come out as button 1; the second record keeps the default reason
        // and must give 0.
        f.reason = 8;
        f.speed = 36;  // 1000 cm/s where the speed is stored in cm/s
        DumpWriter w(model);
        w.Sector(dumptest::kFullFormat).Record(f).Record(At(1));
        const auto r = Parse(w.Data(), model);
        ASSERT_EQ(r.size(), 2u) << "model " << model;
        EXPECT_EQ(r[0].time, f.time);
        EXPECT_EQ(r[0].valid, 1);
        EXPECT_EQ(r[0].lat, double(float(f.lat))) << "model " << model;
        EXPECT_EQ(r[0].lon, double(float(f.lon)));
        EXPECT_EQ(r[0].height, 412.0f) << "model " << model;
        EXPECT_FLOAT_EQ(r[0].speed, 36.0f) << "model " << model;
        EXPECT_EQ(r[0].pdop, 150);
        EXPECT_EQ(r[0].hdop, 90);
        EXPECT_EQ(r[0].vdop, 120);
        EXPECT_EQ(r[0].button, 1);
        EXPECT_EQ(r[1].button, 0);
        EXPECT_EQ(r[0].temperature + r[0].heartRate + r[0].cadence + r[0].airPressure, 0);
    }
}

TEST(LogBinReader, SpeedInCentimetresPerSecondOnlyWhereItComesBeforeTheHeight) {
    // 10 km/h is 277.78 cm/s: stored as 278, read as 10.008 where the field is an s16.
    Fix f = At(0);
    f.speed = 10;
    f.height = 0.75f;  // 0x3F400000
    for (int model : {1, 2, 5, 8, 12}) {
        DumpWriter w(model);
        const auto r = Parse(w.Sector(dumptest::kFullFormat).Record(f).Data(), model);
        ASSERT_EQ(r.size(), 1u);
        // 278 cm/s times 0.036 is 10.008 km/h, so the rounding shows which models went through
        // whole centimetres per second. The height 0.75 must survive in both layouts because its
        // lowest byte is 0.
        EXPECT_FLOAT_EQ(r[0].speed, dumptest::SwapsSpeedAndHeight(model) ? 10.008f : 10.0f)
            << "model " << model;
        EXPECT_EQ(r[0].height, 0.75f) << "model " << model;
    }
    // A height whose lowest float byte is not 0 loses it.
    Fix odd = At(0);
    // 412.3f is 0x43CE2666, so the byte lost is 0x66 and the value read back cannot equal the
    // original.
    odd.height = 412.3f;
    DumpWriter w(1);
    const auto r = Parse(w.Sector(dumptest::kFullFormat).Record(odd).Data(), 1);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].height, DumpWriter::StoredHeight(412.3f));
    EXPECT_NE(r[0].height, 412.3f);
}

// Each case: the dump, the model, and the indexes (of At) of the fixes expected, with their
// way and log marks.
struct Expected {
    int index;
    bool way = false;
    bool log = false;
};

struct Case {
    const char* what;
    int model;
    std::string dump;
    std::vector<Expected> fixes;
};

// A bit of the longitude flipped: the checksum no longer matches. (Any byte run can pass the
// checksum by chance, 1 in 256; this one was checked to have no such run inside.)
std::string Damaged(std::string record) {
    // Offset 12 lies in the longitude for model 1 in kFullFormat, which both callers use; check it
    // again before damaging a record of another layout. The record is taken by value, so the
    // writer's own bytes stay intact.
    record[12] = char(record[12] ^ 0x40);
    return record;
}

// Builds the table for CasesOfTheFormat. Each writer lives only in its own block; add stores the
// bytes it has produced by then, so it must come after the last record.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    auto add = [&](const char* what, int model, const DumpWriter& w, std::vector<Expected> e) {
        cases.push_back({what, model, w.Data(), std::move(e)});
    };
    {
        DumpWriter w(1);
        w.Sector(dumptest::kFullFormat).Record(At(0)).Record(At(1)).Record(At(2));
        add("plain records", 1, w, {{0}, {1}, {2}});
    }
    {
        DumpWriter w(1);
        w.Sector(0xFFFFFFFF).Record(At(0)).Record(At(1));
        add("a first header of all ones means the default format", 1, w, {{0}, {1}});
    }
    {
        DumpWriter w(1);
        // Control 2 carries a new format, and At(1) has to be read in it. Control 7 with its 12345
        // must leave the layout alone, or At(2) would be lost.
        w.Sector(dumptest::kFullFormat).Record(At(0)).Control(2, dumptest::kDefaultFormat);
        w.Record(At(1)).Control(7, 12345).Record(At(2));
        add("a control marker switches the layout within the sector", 1, w, {{0}, {1}, {2}});
    }
    {
        DumpWriter w(1);
        w.Sector(dumptest::kFullFormat).Record(At(0));
        w.Bytes(Damaged(w.RecordBytes(At(1)))).Record(At(2));
        add("a checksum mismatch is skipped", 1, w, {{0}, {2}});
    }
    {
        DumpWriter w(1);
        // The escape \x03 ends at the 'g', which is no hex digit, so the literal is three control
        // bytes and the word.
        w.Sector(dumptest::kFullFormat).Record(At(0)).Bytes("\x01\x02\x03garbage").Record(At(1));
        add("garbage between records", 1, w, {{0}, {1}});
    }
    // 'W' gives a way mark and 'L' a log mark to the next fix, a start marker also gives a log
    // mark, and 'X' gives neither. At(2) follows a marked fix without a marker of its own and must
    // be plain: a mark serves one fix.
    for (int model : {1, 2, 5}) {
        DumpWriter w(model);
        w.Sector(dumptest::kFullFormat).Record(At(0)).Maker('W').Record(At(1)).Record(At(2));
        w.Maker('L').Record(At(3)).Start().Record(At(4)).Maker('X').Record(At(5));
        add("maker and start markers", model, w,
            {{0}, {1, true}, {2}, {3, false, true}, {4, false, true}, {5}});
    }
    {
        // Model 1 logs the longer maker marker when the satellite block starts at 19 or later.
        DumpWriter w(1);
        w.Sector(dumptest::kSatFormat).Record(At(0, 3)).Maker('W').Record(At(1, 2));
        add("the long maker marker of model 1", 1, w, {{0}, {1, true}});
    }
    {
        DumpWriter w(1);
        w.Sector(dumptest::kFullFormat).Record(At(0)).Maker('W');
        // The marked record itself is the damaged one. If the mark waited for the next good
        // record, At(2) would wrongly become a way point.
        w.Bytes(Damaged(w.RecordBytes(At(1)))).Record(At(2));
        add("a way mark passes to no later fix", 1, w, {{0}, {2}});
    }
    {
        DumpWriter w(1);
        w.Sector(dumptest::kFullFormat).Maker('L');
        Fix invalid = At(0);
        // The record is intact, but validity 1 keeps it out of the buffer. The mark in front of it
        // goes with it, so At(1) comes out plain.
        invalid.validity = 1;
        w.Record(invalid).Record(At(1));
        add("a log mark is used up by a fix the buffer refuses", 1, w, {{1}});
    }
    {
        DumpWriter w(1);
        w.Sector(dumptest::kFullFormat).Record(At(0)).Record(At(0)).Record(At(1));
        add("a repeated fix is stored once", 1, w, {{0}, {1}});
    }
    {
        DumpWriter w(4);
        w.Sector(dumptest::kSatFormat);
        // The counts are 0, 7, 14, 21, 28 and 35; only the last goes past 32. It is the last
        // record too, so the case shows that it is kept, not that reading resumes after it.
        for (int i = 0; i < 6; ++i) w.Record(At(i, uint16_t(i * 7)));  // 0 to 35 satellites
        add("satellite blocks of every size, more than 32 counting as 32", 4, w,
            {{0}, {1}, {2}, {3}, {4}, {5}});
    }
    {
        DumpWriter w(1);
        w.Sector(dumptest::kFullFormat).Record(At(0)).Record(At(1));
        // Unlike in the first sector, all ones here must not fall back to the default format:
        // At(2) is still laid out in kFullFormat. The header after it then really switches to the
        // default.
        w.Sector(0xFFFFFFFF).Record(At(2)).Sector(dumptest::kDefaultFormat).Record(At(3));
        add("later headers of all ones keep the format; others change it", 1, w,
            {{0}, {1}, {2}, {3}});
    }
    {
        DumpWriter w(1);
        // The gap runs to byte 3000, past the first chunk end at 512 + 2048 = 2560, so the search
        // for the next record has to carry on in a new chunk.
        w.Sector(dumptest::kFullFormat).Record(At(0)).PadTo(3000).Record(At(1));
        add("erased flash between records", 1, w, {{0}, {1}});
    }
    {
        DumpWriter w(1);
        // No byte follows the last record, so the search must still try a start whose record ends
        // exactly at the end of the file.
        w.Sector(dumptest::kFullFormat).Record(At(0)).Bytes("garbage!").Record(At(1));
        add("the last record of the file after garbage", 1, w, {{0}, {1}});
    }
    return cases;
}

TEST(LogBinReader, CasesOfTheFormat) {
    for (const Case& c : Cases()) {
        const auto r = Parse(c.dump, c.model);
        // Fatal, because the loop below indexes the expected fixes by the parsed ones. It also
        // ends the test, so the cases after a failing one do not run.
        ASSERT_EQ(r.size(), c.fixes.size()) << c.what;
        for (size_t i = 0; i < r.size(); ++i) {
            const Fix f = At(c.fixes[i].index);
            EXPECT_EQ(r[i].time, f.time) << c.what << " #" << i;
            // The expected latitude is rounded to float first: 47.251, unlike 47.25, has no exact
            // float, and an exact comparison with the unrounded double would fail.
            EXPECT_EQ(r[i].lat, double(float(f.lat))) << c.what << " #" << i;
            EXPECT_EQ(r[i].wayMark, c.fixes[i].way) << c.what << " #" << i;
            EXPECT_EQ(r[i].logMark, c.fixes[i].log) << c.what << " #" << i;
        }
    }
}

TEST(LogBinReader, NothingFromErasedFlashFromModelZeroOrFromNoFile) {
    // Three whole sectors and part of a fourth, all ones: erased headers select the default
    // format, yet no record may be found in the rest.
    EXPECT_TRUE(Parse(std::string(3 * 65536 + 1000, '\xFF'), 1).empty());
    DumpWriter w(1);
    w.Sector(dumptest::kFullFormat).Record(At(0));
    EXPECT_TRUE(Parse(w.Data(), 0).empty());
    EXPECT_TRUE(Parse("", 1).empty());
    LogRecordBuf_C records;
    EXPECT_EQ(LogBinReader(nullptr, 1).Parse(records), 0);
}

TEST(LogBinReader, TheDefaultFormatAndItsSizes) {
    FILE* file = std::tmpfile();
    DumpWriter w(1);
    w.Sector(0xFFFFFFFF).Record(At(0));
    std::fwrite(w.Data().data(), 1, w.Size(), file);
    LogBinReader reader(file, 1);
    LogRecordBuf_C records;
    EXPECT_EQ(reader.Parse(records), 1);
    EXPECT_EQ(reader.GetFormat(), 0x8000001Du);
    // Model 1 packs the fields of the default format into 15 bytes, against 24 at the standard
    // sizes.
    EXPECT_EQ(reader.GetBaseSize(), 15);
    EXPECT_EQ(reader.GetLargestSize(), 24);  // the standard sizes: 4 + 8 + 8 + 4
    reader.SetFormat(dumptest::kSatFormat);
    EXPECT_EQ(reader.GetSatelliteOffset(), 27);
    EXPECT_EQ(reader.GetSatelliteSize(), 10);
    EXPECT_EQ(reader.GetBaseSize(), 33);
    EXPECT_EQ(reader.GetLargestSize(), 42 + 310);
    // The union keeps the bits of each format set so far, so the default format from the parse is
    // still in it after SetFormat.
    EXPECT_EQ(reader.GetFormatUnion(), 0x8000001Du | dumptest::kSatFormat);
    std::fclose(file);
}

// Records of 38 bytes and 30 satellite-laden ones, so that chunk ends of 2048 bytes cut records
// and markers in every way.
struct LongDump {
    // ends and fixes run in parallel, one entry per record, and ends only grows; the cut test
    // relies on both.
    std::string bytes;
    std::vector<size_t> ends;  // where each record's checksum byte ends
    std::vector<Expected> fixes;
};

LongDump MakeLongDump(int model, int count) {
    DumpWriter w(model);
    w.Sector(dumptest::kSatFormat);
    LongDump d;
    for (int i = 0; i < count; ++i) {
        // The two periods are coprime, so in a long enough dump both markers precede one record:
        // first at i = 124, which must then carry both marks.
        Expected e{i};
        if (i % 17 == 5) {
            w.Maker('W');
            e.way = true;
        }
        if (i % 23 == 9) {
            w.Start();
            e.log = true;
        }
        // Every 31st record has 30 satellites and the others 0 to 3, so record lengths keep
        // changing and the chunk ends fall at shifting places within them.
        w.Record(At(i, uint16_t(i % 31 == 0 ? 30 : i % 4)));
        // Taken after the record but before the next one's markers: a cut between a marker and its
        // record must add nothing.
        d.ends.push_back(w.Size());
        d.fixes.push_back(e);
    }
    d.bytes = w.Data();
    return d;
}

// A fatal assertion here leaves only this helper. The caller's loop goes on, so one fault can be
// reported for many cuts; the text in what tells them apart.
void ExpectPrefix(const std::vector<LogRecord_S>& r, const LongDump& d, size_t n,
                  const std::string& what) {
    ASSERT_EQ(r.size(), n) << what;
    for (size_t i = 0; i < n; ++i) {
        ASSERT_EQ(r[i].time, At(int(i)).time) << what << " #" << i;
        ASSERT_EQ(r[i].wayMark, d.fixes[i].way) << what << " #" << i;
        ASSERT_EQ(r[i].logMark, d.fixes[i].log) << what << " #" << i;
    }
}

TEST(LogBinReader, RecordsAcrossChunkEndsAreReadWhole) {
    for (int model : {1, 3}) {
        const LongDump d = MakeLongDump(model, 400);
        ASSERT_GT(d.bytes.size(), 8 * 2048u);
        ExpectPrefix(Parse(d.bytes, model), d, d.fixes.size(), "whole dump");
    }
}

TEST(LogBinReader, ADumpCutAnywhereGivesTheRecordsBeforeTheCut) {
    // Past the first chunk end (512 + 2048 bytes), with markers and satellite blocks.
    const LongDump d = MakeLongDump(1, 70);
    ASSERT_GT(d.bytes.size(), 512u + 2048u + 200u);
    // Both ends are included: cut 0 is the empty file and the last cut is the whole dump. A record
    // counts once its checksum byte is in, so a cut one byte earlier must drop it.
    for (size_t cut = 0; cut <= d.bytes.size(); ++cut) {
        size_t whole = 0;
        while (whole < d.ends.size() && d.ends[whole] <= cut) ++whole;
        ExpectPrefix(ParseCut(d.bytes, cut, 1), d, whole, "cut at " + std::to_string(cut));
    }
}

TEST(LogBinReader, ADumpCutInItsSecondSectorKeepsTheFirst) {
    DumpWriter w(2);
    w.Sector(dumptest::kFullFormat);
    for (int i = 0; i < 100; ++i) w.Record(At(i));
    // The new sector starts at byte 65536, and its marker belongs to record 100, the first one
    // there.
    w.Sector(dumptest::kFullFormat).Maker('L');
    std::vector<size_t> ends;
    for (int i = 100; i < 104; ++i) {
        w.Record(At(i));
        ends.push_back(w.Size());
    }
    // Starting 8 bytes before the sector end takes the cut through the tail of the first sector,
    // the second header, the marker and the four records. Until the first of these is whole,
    // exactly 100 records must come out.
    for (size_t cut = 65536 - 8; cut <= w.Size(); ++cut) {
        size_t whole = 100;
        // The comparison adds 1 for each record of the second sector that ends within the cut.
        for (size_t e : ends) whole += e <= cut;
        const auto r = ParseCut(w.Data(), cut, 2);
        ASSERT_EQ(r.size(), whole) << "cut at " << cut;
        if (whole > 100) {
            ASSERT_EQ(r[100].logMark, 1) << "cut at " << cut;
        }
    }
}

TEST(LogBinReader, ASatelliteCountPastTheChunkIsReadWithTheNextChunk) {
    // A record claiming 32 satellites lies across the first chunk end after the header.
    DumpWriter w(1);
    w.Sector(dumptest::kSatFormat);
    int i = 0;
    while (w.Size() < 512 + 2048 - 100) w.Record(At(i++));
    // The filling stops within a small record's length of byte 2460, so this record starts just
    // before the chunk end at 2560. Its 32 satellites carry it over, which the assertion on the
    // size confirms.
    const int big = i;
    w.Record(At(i++, 32));
    ASSERT_GT(w.Size(), 512u + 2048u);
    w.Record(At(i++));
    const auto r = Parse(w.Data(), 1);
    ASSERT_EQ(int(r.size()), i);
    EXPECT_EQ(r[big].time, At(big).time);

    // A count that runs past the end of the file reads nothing beyond it.
    std::string tail = w.RecordBytes(At(i, 32)).substr(0, 60);
    const auto cut = Parse(w.Data() + tail, 1);
    EXPECT_EQ(int(cut.size()), i);
}

TEST(LogBinReader, RandomBytesAndRandomDamageNeverReadOutsideTheFile) {
    // The fixed seed makes a failure repeatable with the same standard library; the distributions
    // may give other numbers with another one.
    std::mt19937 rng(20);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 4; ++round) {
        // 70000 to 85000 bytes, more than one sector of 65536, so the second sector's header is
        // random too.
        std::string noise(70000 + round * 5000, '\0');
        for (char& c : noise) c = char(byte(rng));
        for (int model = 0; model <= 13; model += 4) {
            // Chance records may come out of noise, so their number is not checked, only that what
            // the buffer accepted is plausible. The range test also fails for a latitude that is
            // not a number.
            for (const LogRecord_S& r : Parse(noise, model)) {
                ASSERT_EQ(r.valid, 1);
                ASSERT_TRUE(r.lat >= -90 && r.lat <= 90);
            }
        }
        // A good dump with random bytes overwritten still gives most of its records.
        const LongDump d = MakeLongDump(1, 300);
        std::string damaged = d.bytes;
        std::uniform_int_distribution<size_t> where(0, damaged.size() - 1);
        for (int k = 0; k < 20; ++k) damaged[where(rng)] = char(byte(rng));
        // Twenty hits that each spoil one record would leave at least 280 of 300. The lower bar
        // leaves room for hits that cost more than the record they fall in.
        EXPECT_GT(Parse(damaged, 1).size(), 200u);
    }
}

}  // namespace
