// Points of interest, finder slots and courses sent through the session to a fake sport logger,
// which checks every block and the whole transfer by their CRCs and keeps what it received.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "logger/points/log_point.h"
#include "tests/logger/session_test_util.h"

using loggertest::Concat;
using loggertest::FamilyIdentity;
using loggertest::ScaledClock;
using sessiontest::Layout;
using sessiontest::SessionFake;
using sessiontest::StubGlyphBytes;

namespace {

LogPoint_S Poi(const char16_t* name, double lat, double lon, float elevation = 0,
               uint16_t symbol = 0) {
    LogPoint_S p;
    p.InitPoi(name, lat, lon, elevation, symbol, 0, nullptr);
    return p;
}

// The 256-byte point record of a name that goes as text.
std::string TextRecord(const std::string& name, float lat, float lon, int16_t elevation,
                       uint16_t symbol) {
    Layout record;
    record.U8(0).U8(static_cast<uint8_t>(name.size())).Text(name, 14).Text("", 224);
    record.F32(lat).F32(lon).U16(static_cast<uint16_t>(elevation)).U16(symbol).U32(0);
    return record.Bytes();
}

// A fake of the family and a session to it whose link time stands still (ScaledClock's held
// time), while its pauses take 1/pauseFactor of their time: an upload goes on as the fake
// answers, never on a time-out that a fake fallen behind on a loaded machine overruns (a
// resent block announcement would reach the fake as the block's bytes).
struct UploadFake : SessionFake {
    explicit UploadFake(int type = 5, const std::vector<std::string>& more = {},
                        int pauseFactor = 5)
        : SessionFake(Concat(FamilyIdentity(type), more), nullptr, pauseFactor,
                      ScaledClock::kHoldTime) {
        Connect();
    }
    // On the clock given.
    UploadFake(int type, const std::vector<std::string>& more, LoggerClock& clock)
        : SessionFake(Concat(FamilyIdentity(type), more), &clock) {
        Connect();
    }
    void Connect() {
        session.SetGlyphRenderer(&sessiontest::StubGlyphs);
        // Connected before the marks the tests take.
        EXPECT_GT(session.GetModelType(), 0);
    }
};

TEST(SessionUpload, PointsOfInterestAsTextAndAsGlyphs) {
    UploadFake f;
    LogPointBuf_C points(false);
    points.Add(Poi(u"Hut", 46.5, 7.25, 2000.9f, 12));
    points.Add(Poi(u"Z\u00fcrich", 47.375, 8.5, -3.5f, 7));
    const size_t mark = f.Mark();
    EXPECT_EQ(f.session.UploadPois(points), 0);
    Layout wide;
    wide.U8(1).U8(6).Units(u"Z\u00fcrich", 14).Raw(StubGlyphBytes(u"Z\u00fcrich")).Text("", 32);
    wide.F32(47.375f).F32(8.5f).U16(static_cast<uint16_t>(-3)).U16(7).U32(0);
    EXPECT_EQ(f.Uploaded({512}), TextRecord("Hut", 46.5f, 7.25f, 2000, 12) + wide.Bytes());
    const auto received = f.ReceivedSince(mark);
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.front(), "PKWD704,1,2");
}

TEST(SessionUpload, FinderSlotsGoInRunsOfFilledSlots) {
    const struct {
        int type;
        std::vector<std::string> starts;
        std::vector<int> transfers;
        std::string uploaded;
    } cases[] = {
        // Slot 0 empty, 1 and 2 filled, 3 empty, 4 filled, 10 beyond the ten slots.
        {5,
         {"PKWD707,1,2", "PKWD707,4,1"},
         {512, 256},
         TextRecord("A", 1, 1, 0, 0) + TextRecord("B", 2, 2, 0, 0) + TextRecord("C", 4, 4, 0, 0)},
        // Twenty slots: the eleventh point is a slot too.
        {6,
         {"PKWD707,1,2", "PKWD707,4,1", "PKWD707,10,1"},
         {512, 256, 256},
         TextRecord("A", 1, 1, 0, 0) + TextRecord("B", 2, 2, 0, 0) + TextRecord("C", 4, 4, 0, 0) +
             TextRecord("D", 10, 10, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        UploadFake f(c.type);
        LogPointBuf_C points(false);
        points.Add(Poi(u"Empty", 0, 0));
        points.Add(Poi(u"A", 1, 1));
        points.Add(Poi(u"B", 2, 2));
        points.Add(Poi(u"Empty", 0, 0));
        points.Add(Poi(u"C", 4, 4));
        for (int i = 5; i < 10; ++i) points.Add(Poi(u"Empty", 0, 0));
        points.Add(Poi(u"D", 10, 10));
        const size_t mark = f.Mark();
        EXPECT_EQ(f.session.UploadFinderPoints(points), 0);
        std::vector<std::string> starts;
        for (const auto& body : f.ReceivedSince(mark)) {
            if (body.rfind("PKWD707,", 0) == 0) starts.push_back(body);
        }
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(f.Uploaded(c.transfers), c.uploaded);
    }
}

// A family that takes finder names as text only: accents fold, anything else the device cannot
// show, or that would end the field, goes as one '?' a character, and every point is written.
TEST(SessionUpload, FinderNamesOfATextFamilyGoAsPrintableText) {
    const struct {
        const char16_t* name;
        const char* sent;
    } cases[] = {
        {u"Caf\u00e9 Z\u00fcrich", "Cafe Zuric"},
        {u"\u4e2d\u5c71 Park", "?? Park   "},
        // Low bytes ',', '*', '$' and a control code.
        {u"A\u012cB\u012aC\u0124D\u0101", "A?B?C?D?  "},
        {u"Bar, Pub*$", "Bar? Pub??"},
        {u"Tab\tDel\u007f", "Tab?Del?  "},
        // Latin-1 that folds to no ASCII letter; a character outside the first plane is one.
        {u"\u00c6\u00df\u00b0 \U0001F600x", "??? ?x    "},
        {u"", "          "},
    };
    UploadFake f(7);
    for (const auto& c : cases) {
        LogPointBuf_C points(false);
        points.Add(Poi(c.name, 46.5, 7.25));
        const size_t mark = f.Mark();
        EXPECT_EQ(f.session.WriteFinderPoints(points), 0) << c.sent;
        std::vector<std::string> sent;
        for (const std::string& body : f.ReceivedSince(mark)) {
            if (body.rfind("PKWD700,", 0) == 0) sent.push_back(body);
        }
        EXPECT_EQ(sent, std::vector<std::string>{"PKWD700,1,1," + std::string(c.sent) +
                                                 ",46.500000,7.250000"});
    }
}

TEST(SessionUpload, CourseFileArrivesByteForByte) {
    UploadFake f;
    LogPointBuf_C points(false);
    for (int i = 0; i < 3; ++i) {
        LogPoint_S p;
        p.InitTrackPoint(1000 + 60 * i, 10, 20 + 0.01 * i, 100, 12, false, nullptr, nullptr);
        points.Add(p);
    }
    LogPointBuf_C copy(false);
    for (int i = 0; i < 3; ++i) copy.Add(points.GetAt(i));
    const size_t mark = f.Mark();
    EXPECT_EQ(f.session.UploadCourse(1, points), 0);
    FILE* file = std::tmpfile();
    ASSERT_EQ(f.session.BuildCourseFile(1, copy, file), 0);
    std::string expected(116, '\0');
    std::rewind(file);
    ASSERT_EQ(std::fread(expected.data(), 1, expected.size(), file), expected.size());
    std::fclose(file);
    const std::string uploaded = f.Uploaded({116});
    EXPECT_EQ(uploaded, expected);
    ASSERT_EQ(uploaded.size(), 116u);
    const auto* u = reinterpret_cast<const uint8_t*>(uploaded.data());
    EXPECT_EQ(quvoGetU32(u + 4), 96u);
    EXPECT_EQ(quvoGetU32(u + 24), 36u);
    EXPECT_EQ(quvoGetU32(u + 32), 0u);
    const auto received = f.ReceivedSince(mark);
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.front(), "PKWD708");
}

TEST(SessionUpload, CourseCountThatDisagreesAndEmptyBuffersSendNothing) {
    UploadFake f;
    LogPointBuf_C points(false);
    for (int i = 0; i < 2; ++i) {
        LogPoint_S p;
        p.InitTrackPoint(1000 + i, 10, 20 + i, 0, 0, false, nullptr, nullptr);
        p.activity = 2;
        points.Add(p);
    }
    const size_t mark = f.Mark();
    // Two courses begin in the buffer.
    EXPECT_EQ(f.session.UploadCourse(1, points), 2);
    EXPECT_EQ(f.session.UploadCourse(3, points), 2);
    LogPointBuf_C none(false);
    EXPECT_EQ(f.session.UploadCourse(0, none), 0);
    EXPECT_EQ(f.session.UploadPois(none), 0);
    EXPECT_EQ(f.session.UploadFinderPoints(none), 0);
    EXPECT_TRUE(f.ReceivedSince(mark).empty());
    EXPECT_EQ(f.progress.reports.back(), (sessiontest::Report{100, kProgressConfigure, 0}));
}

// One course named by two glyphs (64 glyph bytes) of count points: 4 + 32 + 20
// a point + 20 for the name record + 64.
void LargeCourse(int count, LogPointBuf_C& points) {
    for (int i = 0; i < count; ++i) {
        LogPoint_S p;
        p.InitTrackPoint(1000 + i, 45 + i * 1e-5, 7, 300, 10, false, nullptr, nullptr);
        if (i == 0) p.SetActivity(u"\u00c4\u00d6", 2);
        points.Add(p);
    }
}

// Sizes move in steps of 4 bytes: the smallest file over the limit is 1,048,580 bytes. The fake
// answers the first block's announcement late, as a loaded machine makes it do: the 2,048 blocks
// still arrive whole.
TEST(SessionUpload, CourseFileOfOneMebibyteIsSentAndLargerIsRefused) {
    UploadFake f(5, {"--fault", "late:PKWD902:1", "--late-ms", "300"}, 100);
    LogPointBuf_C larger(false);
    LargeCourse(52423, larger);
    const size_t mark = f.Mark();
    EXPECT_EQ(f.session.UploadCourse(1, larger), 19);
    EXPECT_TRUE(f.ReceivedSince(mark).empty());
    // One point fewer and no glyphs: 4 + 32 + 20 x 52426 + 20 = 1,048,576.
    LogPointBuf_C exact(false);
    LargeCourse(52426, exact);
    exact.GetAt(0).SetTrackName(u"Long");
    EXPECT_EQ(f.session.UploadCourse(1, exact), 0);
    EXPECT_EQ(f.Uploaded({1048576}).size(), 1048576u);
}

// On the real clock: a device unplugged in the middle of an upload gives the code back at once.
TEST(SessionUpload, UnpluggedDuringAnUpload) {
    loggertest::ScaledClock real(1);
    UploadFake f(5, {"--fault", "hangup:PKWD902,512"}, real);
    LogPointBuf_C points(false);
    for (int i = 0; i < 4; ++i) points.Add(Poi(u"Point", 1 + i, 1));
    EXPECT_EQ(f.session.UploadPois(points), 2);
    EXPECT_TRUE(f.Uploaded().empty());
}

}  // namespace
