#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <string>

#include "base/byte_buffer.h"
#include "base/uni_file.h"
#include "base/wide_text_buffer.h"
#include "tests/base/text_test_util.h"
#include "tests/support/test_files.h"

using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;
using texttest::Hex;
using texttest::W;

// The capacity a caller can see: whole blocks of 8192 units with room for the terminator.
TEST(WideTextBuffer, CapacityOfOneAppendToANewBuffer) {
    struct Case {
        int units;
        int capacity;
    };
    const Case cases[] = {{0, 8192}, {1, 8192}, {8190, 8192}, {8191, 16384}, {16383, 24576}};
    for (const auto& c : cases) {
        quvoWTextBuf_C text;
        const std::u16string units(static_cast<size_t>(c.units), u'x');
        if (c.units > 0) {
            ASSERT_TRUE(text.Append(units.c_str(), c.units));
        }
        EXPECT_EQ(text.GetCapacity(), c.capacity) << c.units << " units";
        EXPECT_EQ(text.GetLength(), c.units);
        EXPECT_EQ(text.GetText()[c.units], 0);
    }
    EXPECT_EQ(quvoWTextBuf_C::RoundUp(0), 8192);
    EXPECT_EQ(quvoWTextBuf_C::RoundUp(8191), 8192);
    EXPECT_EQ(quvoWTextBuf_C::RoundUp(8192), 16384);
}

// Building a 100 MB text grows the block a logarithmic number of times, every capacity a whole
// number of blocks: appending stays linear in the size of the text.
TEST(WideTextBuffer, HundredMegabytesGrowGeometrically) {
    const std::u16string piece = u"<trkpt lat=\"48.1234567\" lon=\"11.1234567\"><ele>512</ele>\n";
    const int64_t targetUnits = 100LL * 1024 * 1024 / 2;
    quvoWTextBuf_C text;
    int grows = 0;
    int last = text.GetCapacity();
    int64_t appended = 0;
    while (appended < targetUnits) {
        ASSERT_TRUE(text.Append(piece.c_str(), static_cast<int>(piece.size())));
        appended += static_cast<int64_t>(piece.size());
        if (text.GetCapacity() != last) {
            ++grows;
            last = text.GetCapacity();
            ASSERT_EQ(last % 8192, 0);
            ASSERT_GT(last, text.GetLength());
        }
    }
    EXPECT_EQ(text.GetLength(), appended);
    EXPECT_LE(grows, 14);  // 8192 doubled 13 times passes 52 million units
    const std::u16string tail(text.GetText() + appended - piece.size(), piece.size());
    EXPECT_EQ(tail, piece);
}

TEST(WideTextBuffer, AppendLineClearAndReserve) {
    quvoWTextBuf_C text;
    EXPECT_FALSE(text.Append(nullptr, 3));
    EXPECT_TRUE(text.Append(u"ab", 0));
    text.SetIndent(2);
    EXPECT_TRUE(text.AppendLine(u"cde", 2));
    EXPECT_TRUE(text.AppendLine(nullptr, 0));
    EXPECT_EQ(std::u16string(text.GetText()), u"ab\t\tcd\n\t\t\n");

    // The counted need of AppendLine takes the indent and the LF into account.
    quvoWTextBuf_C lines;
    lines.SetIndent(3);
    const std::u16string body(8187, u'y');
    EXPECT_TRUE(lines.AppendLine(body.c_str(), 0));
    EXPECT_EQ(lines.GetLength(), 8191);
    EXPECT_EQ(lines.GetCapacity(), 16384);

    EXPECT_TRUE(text.Reserve(0));
    EXPECT_EQ(text.GetCapacity(), 16384);
    EXPECT_TRUE(text.Reserve(10));  // never below one block
    EXPECT_EQ(text.GetCapacity(), 8192);
    EXPECT_FALSE(text.Reserve(INT_MAX));  // beyond what the length field can count
    EXPECT_EQ(std::u16string(text.GetText()), u"ab\t\tcd\n\t\t\n");

    text.Clear();
    EXPECT_EQ(text.GetLength(), 0);
    EXPECT_EQ(text.GetCapacity(), 8192);
    for (int i = 0; i < 8192; ++i) ASSERT_EQ(text.GetText()[i], 0) << i;
    EXPECT_TRUE(text.Append(u"z", 0));
    EXPECT_EQ(std::u16string(text.GetText()), u"z");
}

// Text taken from the buffer itself is copied before the block it lies in is replaced.
TEST(WideTextBuffer, AppendingItsOwnTextAcrossAGrow) {
    quvoWTextBuf_C text;
    const std::u16string half(5000, u'h');
    ASSERT_TRUE(text.Append(half.c_str(), 0));
    ASSERT_TRUE(text.Append(text.GetText(), text.GetLength()));
    ASSERT_TRUE(text.AppendLine(text.GetText(), text.GetLength()));
    EXPECT_EQ(std::u16string(text.GetText()), std::u16string(20000, u'h') + u"\n");
}

TEST(WideTextBuffer, SaveToFileNeedsText) {
    struct Case {
        int encoding;
        const char16_t* text;
        bool saved;
        std::string bytes;  // "-" for no file at all
    };
    const Case cases[] = {
        {uniFile_C::kUtf16LE, u"", false, "\xFF\xFE"},
        {uniFile_C::kUtf8, u"", false, "\xEF\xBB\xBF"},
        {uniFile_C::kAutomatic, u"x", false, "-"},
        {uniFile_C::kUtf8, u"x", true, "\xEF\xBB\xBFx"},
    };
    TempFolder tmp;
    int i = 0;
    for (const auto& c : cases) {
        const std::string path = tmp.File("s" + std::to_string(i++) + ".txt");
        quvoWTextBuf_C text;
        text.Append(c.text, 0);
        EXPECT_EQ(text.SaveToFile(W(path).c_str(), c.encoding), c.saved) << i;
        if (c.bytes == "-")
            EXPECT_FALSE(std::ifstream(path).good()) << i;
        else
            EXPECT_EQ(Hex(ReadBytes(path)), Hex(c.bytes)) << i;
    }
}

TEST(ByteBuffer, LoadFileReservesTheRoundedSize) {
    struct Case {
        int size;
        int capacity;
    };
    const Case cases[] = {{1, 20480}, {20479, 20480}, {20480, 40960}, {50000, 61440}};
    TempFolder tmp;
    for (const auto& c : cases) {
        std::string bytes(static_cast<size_t>(c.size), '\0');
        for (int i = 0; i < c.size; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>(i * 7);
        ASSERT_TRUE(WriteBytes(tmp.File("image.bin"), bytes));
        quvoByteBuf_C buffer(quvoByteBuf_C::kLoad);
        ASSERT_TRUE(buffer.LoadFile(W(tmp.File("image.bin")).c_str())) << c.size;
        EXPECT_EQ(buffer.GetCapacity(), c.capacity) << c.size;
        ASSERT_EQ(buffer.GetLength(), c.size);
        EXPECT_TRUE(std::string(reinterpret_cast<const char*>(buffer.GetData()),
                                static_cast<size_t>(c.size)) == bytes);
        EXPECT_EQ(quvoByteBuf_C::RoundUp(c.size), c.capacity);
    }
}

TEST(ByteBuffer, LoadFileFailures) {
    TempFolder tmp;
    ASSERT_TRUE(WriteBytes(tmp.File("empty.bin"), ""));
    ASSERT_TRUE(WriteBytes(tmp.File("one.bin"), "A"));
    ASSERT_TRUE(WriteBytes(tmp.File("two.bin"), "BC"));
    quvoByteBuf_C saver(quvoByteBuf_C::kSave);
    EXPECT_FALSE(saver.LoadFile(W(tmp.File("one.bin")).c_str()));

    quvoByteBuf_C loader(quvoByteBuf_C::kLoad);
    EXPECT_FALSE(loader.LoadFile(W(tmp.File("missing.bin")).c_str()));
    EXPECT_FALSE(loader.LoadFile(W(tmp.File("empty.bin")).c_str()));
    EXPECT_FALSE(loader.LoadFile(W(tmp.path()).c_str()));
    EXPECT_FALSE(loader.LoadFile(nullptr));
    ASSERT_TRUE(loader.LoadFile(W(tmp.File("two.bin")).c_str()));
    ASSERT_TRUE(loader.LoadFile(W(tmp.File("one.bin")).c_str()));  // replaces, not appends
    EXPECT_EQ(loader.GetLength(), 1);
    EXPECT_EQ(loader.GetData()[0], 'A');
    EXPECT_EQ(loader.GetData()[1], 0);  // cleared before loading
}

// The size the load goes by keeps only the low 32 bits of a file's size: a file of 4 GiB and
// 100 bytes looks like 100 bytes. Loading only its start must not count as loading the file.
TEST(ByteBuffer, LoadFileRefusesAFileLargerThanItsSizeSays) {
    TempFolder tmp;
    const std::string path = tmp.File("huge.bin");
    ASSERT_TRUE(WriteBytes(path, "start"));
    ASSERT_EQ(truncate(path.c_str(), (int64_t{1} << 32) + 100), 0);  // sparse: costs no space
    quvoByteBuf_C loader(quvoByteBuf_C::kLoad);
    EXPECT_FALSE(loader.LoadFile(W(path).c_str()));
}

TEST(ByteBuffer, AppendAndSave) {
    TempFolder tmp;
    const std::u16string path = W(tmp.File("out.bin"));
    quvoByteBuf_C loader(quvoByteBuf_C::kLoad);
    loader.AppendByte('x');
    EXPECT_FALSE(loader.SaveFile(path.c_str()));  // wrong mode

    quvoByteBuf_C buffer(quvoByteBuf_C::kSave);
    EXPECT_FALSE(buffer.SaveFile(path.c_str()));  // nothing to save
    EXPECT_FALSE(buffer.Append(0, "abc"));
    EXPECT_FALSE(buffer.Append(3, nullptr));
    EXPECT_EQ(buffer.GetCapacity(), 0);
    EXPECT_TRUE(buffer.Append(3, "a\0b"));
    EXPECT_EQ(buffer.GetCapacity(), 20480);
    EXPECT_TRUE(buffer.AppendByte(0xFF));
    EXPECT_TRUE(buffer.SaveFile(path.c_str()));
    EXPECT_EQ(Hex(ReadBytes(tmp.File("out.bin"))), Hex(std::string("a\0b\xFF", 4)));
    EXPECT_FALSE(buffer.SaveFile(W(tmp.File("no/such/folder.bin")).c_str()));
    EXPECT_FALSE(buffer.SaveFile(u"/dev/full"));
    EXPECT_FALSE(buffer.Append(INT_MAX, "x"));  // past what the length can count; nothing lost
    EXPECT_EQ(buffer.GetLength(), 4);

    buffer.Clear();
    EXPECT_EQ(buffer.GetLength(), 0);
    EXPECT_EQ(buffer.GetData()[0], 0);
    EXPECT_TRUE(buffer.Reserve(5));
    EXPECT_EQ(buffer.GetCapacity(), 20480);
    EXPECT_TRUE(buffer.Reserve(0));
    EXPECT_EQ(buffer.GetCapacity(), 40960);
}

// Byte by byte, as the logger's memory is read: the block grows geometrically, so a memory
// image of megabytes costs a handful of copies, not one a byte.
TEST(ByteBuffer, AppendingItsOwnBytesAcrossAGrow) {
    quvoByteBuf_C buffer(quvoByteBuf_C::kSave);
    const std::string half(15000, 'b');
    ASSERT_TRUE(buffer.Append(static_cast<int>(half.size()), half.data()));
    ASSERT_TRUE(buffer.Append(buffer.GetLength(), buffer.GetData()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.GetData()),
                          static_cast<size_t>(buffer.GetLength())),
              std::string(30000, 'b'));
}

TEST(ByteBuffer, ByteByByteAppendsGrowGeometrically) {
    quvoByteBuf_C buffer(quvoByteBuf_C::kSave);
    int grows = 0;
    int last = 0;
    const int total = 8 * 1024 * 1024;
    for (int i = 0; i < total; ++i) {
        ASSERT_TRUE(buffer.AppendByte(static_cast<uint8_t>(i)));
        if (buffer.GetCapacity() != last) {
            ++grows;
            last = buffer.GetCapacity();
        }
    }
    EXPECT_EQ(buffer.GetLength(), total);
    EXPECT_LE(grows, 10);  // 20480 doubled 9 times passes 8 MB
    EXPECT_EQ(buffer.GetData()[total - 1], static_cast<uint8_t>(total - 1));
}
