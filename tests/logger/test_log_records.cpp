// Fixes and points on their way from the log readers to the project: which the buffers take,
// how they grow, and the small option records of the device information.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <random>
#include <string>

#include "logger/link/log_mode.h"
#include "logger/link/logger_option_lists.h"
#include "logger/points/log_point.h"
#include "logger/points/log_record.h"

namespace {

// Gives a fix that the buffer takes as it stands, so a test changes just the argument it is about.
// Height and speed are the same in each, so two calls with equal arguments give fixes that count
// as repeats.
LogRecord_S Fix(int64_t time, double lat = 47.5, double lon = 8.5, int32_t valid = 1) {
    LogRecord_S r;
    r.time = time;
    r.lat = lat;
    r.lon = lon;
    r.valid = valid;
    r.height = 400;
    r.speed = 12;
    return r;
}

// Lies inside the time window of both buffers, with room for the thousands of seconds that the
// growth tests add to it.
constexpr int64_t k2010 = 1278231330;  // 2010-07-04 08:15:30 UTC

TEST(LogRecordBuf, TakesOnlyFixesInsideItsWindowAndOnTheGlobe) {
    // The window's end is reckoned from the clock when the buffer is made. Reading the clock on
    // both sides of the constructor brackets that moment, so a second that ticks over in between
    // does not fail the test.
    const int64_t before = std::time(nullptr);
    LogRecordBuf_C probe;
    const int64_t after = std::time(nullptr);
    const int64_t start = probe.GetWindowStart();
    const int64_t end = probe.GetWindowEnd();
    // 157680000 seconds are 5 years of 365 days. The larger of clock and window start is taken, so
    // a machine whose clock stands before the start still gets a window of that length.
    EXPECT_GE(end, std::max(before, start) + 157680000);
    EXPECT_LE(end, std::max(after, start) + 157680000);
    struct Case {
        const char* what;
        LogRecord_S fix;
        // Both ends of the time window are exclusive: the start itself is refused and a second
        // later is taken. The bounds of the globe are inclusive: 90 and -180 are taken, 90.000001
        // and -180.000001 are not.
        bool taken;
    } cases[] = {
        {"at the window start", Fix(start), false},
        {"a second after it", Fix(start + 1), true},
        {"at the window end", Fix(end), false},
        {"a second before it", Fix(end - 1), true},
        {"erased flash", Fix(0xFFFFFFFFLL), false},
        {"not valid", Fix(k2010, 47.5, 8.5, 0), false},
        {"latitude 90", Fix(k2010, 90, 8.5), true},
        {"latitude -90", Fix(k2010, -90, 8.5), true},
        {"longitude -180", Fix(k2010, 47.5, -180), true},
        {"longitude 180", Fix(k2010, 47.5, 180), true},
        {"latitude past 90", Fix(k2010, 90.000001, 8.5), false},
        {"longitude past -180", Fix(k2010, 47.5, -180.000001), false},
        {"latitude not a number", Fix(k2010, std::nan(""), 8.5), false},
    };
    for (const Case& c : cases) {
        // A new buffer for each case keeps the cases apart: the count can be only 0 or 1, and no
        // earlier fix is there to make this one a repeat.
        LogRecordBuf_C buf;
        EXPECT_EQ(buf.Add(c.fix, false, false), c.taken) << c.what;
        EXPECT_EQ(buf.GetCount(), c.taken ? 1 : 0) << c.what;
    }
    // Both tests of the window hold for the 32-bit value of erased flash on its own.
    LogRecord_S erased = Fix(0xFFFFFFFFLL);
    // The value is 4294967295, which lies well between 0 and INT64_MAX, so the bounds alone would
    // let it in. The refusal has to come from a check of the value itself.
    EXPECT_FALSE(erased.IsAcceptable(0, INT64_MAX));
}

TEST(LogRecordBuf, StoresARepeatedFixOnceButTheSameFixAgainAfterAnother) {
    LogRecordBuf_C buf;
    const LogRecord_S a = Fix(k2010), b = Fix(k2010 + 1);
    EXPECT_TRUE(buf.Add(a, false, false));
    EXPECT_FALSE(buf.Add(a, false, false));
    EXPECT_TRUE(buf.Add(b, false, false));
    // A new fix is compared with the last one stored, not with all of them: of a, a, b, a only the
    // second is dropped, which leaves three.
    EXPECT_TRUE(buf.Add(a, false, false));
    EXPECT_EQ(buf.GetCount(), 3);

    // Each compared member makes a fix differ; the others do not.
    struct Change {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*apply)(LogRecord_S&);
        bool differs;
    } changes[] = {
        {"time", [](LogRecord_S& r) { r.time += 1; }, true},
        {"latitude", [](LogRecord_S& r) { r.lat += 1e-7; }, true},
        {"longitude", [](LogRecord_S& r) { r.lon -= 1e-7; }, true},
        {"height", [](LogRecord_S& r) { r.height += 0.5f; }, true},
        {"speed", [](LogRecord_S& r) { r.speed += 0.5f; }, true},
        {"button", [](LogRecord_S& r) { r.button = 1; }, true},
        {"dilution", [](LogRecord_S& r) { r.hdop = 9; }, false},
        {"temperature", [](LogRecord_S& r) { r.temperature = 3; }, false},
    };
    for (const Change& c : changes) {
        // Each change starts again from an untouched copy of a; otherwise an earlier change, such
        // as the one to the time, would still make the later ones differ.
        LogRecord_S changed = a;
        c.apply(changed);
        EXPECT_EQ(changed.Differs(a), c.differs) << c.what;
        EXPECT_EQ(changed.Equals(a), !c.differs) << c.what;
    }
}

TEST(LogRecordBuf, MarksOnlyTheFixTheyCameWith) {
    LogRecordBuf_C buf;
    // Time 0 is before the window. Were the marks kept for the next fix taken, they would show up
    // on record 0 below.
    EXPECT_FALSE(buf.Add(Fix(0), true, true));  // refused: its marks are gone
    EXPECT_TRUE(buf.Add(Fix(k2010), false, false));
    EXPECT_TRUE(buf.Add(Fix(k2010 + 1), true, false));
    EXPECT_TRUE(buf.Add(Fix(k2010 + 2), false, true));
    EXPECT_EQ(buf.GetAt(0).wayMark + buf.GetAt(0).logMark, 0);
    EXPECT_EQ(buf.GetAt(1).wayMark, 1);
    EXPECT_EQ(buf.GetAt(1).logMark, 0);
    EXPECT_EQ(buf.GetAt(2).wayMark, 0);
    EXPECT_EQ(buf.GetAt(2).logMark, 1);
    // Outside the stored range: the first record.
    EXPECT_EQ(buf.GetAt(-1).time, k2010);
    // With three records stored, index 3 is the first one past the end.
    EXPECT_EQ(buf.GetAt(3).time, k2010);
}

TEST(LogRecordBuf, GrowsPastItsFirstBlockKeepingEveryFix) {
    LogRecordBuf_C buf;
    // These fill the first block to its last place, so the next fix is the one that forces growth.
    // Times rise by a second, so none is dropped as a repeat, and every seventh fix carries a log
    // mark to show that marks move along with their fixes.
    for (int i = 0; i < 8192; ++i)
        ASSERT_TRUE(buf.Add(Fix(k2010 + i, 47 + i * 1e-5), false, i % 7 == 0));
    EXPECT_EQ(buf.GetCapacity(), 8192);
    ASSERT_TRUE(buf.Add(Fix(k2010 + 8192), false, false));
    EXPECT_GT(buf.GetCapacity(), 8192);
    for (int i = 0; i < 20000; ++i) ASSERT_TRUE(buf.Add(Fix(k2010 + 8193 + i), false, false));
    ASSERT_EQ(buf.GetCount(), 8193 + 20000);
    for (int i = 0; i < 8192; ++i) {
        ASSERT_EQ(buf.GetAt(i).time, k2010 + i);
        // An exact comparison is right here: the same expression gave the stored value, and
        // growing must not alter a bit of it.
        ASSERT_EQ(buf.GetAt(i).lat, 47 + i * 1e-5);
        ASSERT_EQ(buf.GetAt(i).logMark, i % 7 == 0 ? 1 : 0);
    }
    // The last fix added has i = 19999, thus k2010 + 8193 + 19999, which is k2010 + 28192.
    EXPECT_EQ(buf.GetAt(buf.GetCount() - 1).time, k2010 + 8192 + 20000);
}

// Makes a track point with a name and no description. The name is a string the point owns, so
// tests can see whether it was copied, kept or let go.
LogPoint_S Point(int64_t time, double lat, double lon) {
    LogPoint_S p;
    p.InitTrackPoint(time, lat, lon, 400, 10, false, u"named", nullptr);
    return p;
}

TEST(LogPointBuf, FiltersOnlyWhenMadeToFilter) {
    const int64_t before = std::time(nullptr);
    LogPointBuf_C probe(true);
    const int64_t start = probe.GetWindowStart();
    // An end of 0 means that there is no upper bound; the open window at the end of this test is
    // asked for in the same way.
    EXPECT_EQ(LogPointBuf_C(false).GetWindowEnd(), 0);
    // 8640000 seconds are 100 days. The case far in the future goes 60 seconds beyond that, as
    // slack for the time that passes until its buffer is made.
    EXPECT_GE(probe.GetWindowEnd(), before + 8640000);
    struct Case {
        const char* what;
        int64_t time;
        double lat, lon;
        bool filtered;  // taken by a filtering buffer
    } cases[] = {
        {"time 0", 0, 47, 8, false},
        {"at the window start", start, 47, 8, false},
        {"after it", start + 1, 47, 8, true},
        {"erased flash", 0xFFFFFFFFLL, 47, 8, false},
        {"far in the future", int64_t(std::time(nullptr)) + 8640000 + 60, 47, 8, false},
        {"latitude 90, longitude -180", k2010, 90, -180, true},
        {"latitude out of range", k2010, 91, 8, false},
        {"longitude out of range", k2010, 47, 181, false},
    };
    for (const Case& c : cases) {
        LogPointBuf_C all(false), filtered(true);
        const LogPoint_S p = Point(c.time, c.lat, c.lon);
        // Without the filter even time 0 and latitude 91 are stored.
        EXPECT_TRUE(all.Add(p)) << c.what;
        EXPECT_EQ(filtered.Add(p), c.filtered) << c.what;
        LogPointBuf_C lean(true);
        // The short way in, which builds no point first, must refuse exactly what Add refuses.
        EXPECT_EQ(lean.AddPosition(LogPoint_S::kWayPoint, c.time, c.lat, c.lon, 5), c.filtered)
            << c.what;
        EXPECT_EQ(lean.GetCount(), c.filtered ? 1 : 0) << c.what;
    }
    // Without an end the window is open upwards, but erased flash stays out.
    EXPECT_TRUE(Point(INT64_MAX / 2, 0, 0).IsInTimeWindow(start, 0));
    EXPECT_FALSE(Point(0xFFFFFFFFLL, 0, 0).IsInTimeWindow(start, 0));
}

TEST(LogPointBuf, KeepsDeepCopiesThroughGrowthAndClear) {
    LogPointBuf_C buf(false);
    for (int i = 0; i < 8200; ++i) {
        LogPoint_S p = Point(k2010 + i, 47, 8);
        const std::u16string name = u"p" + std::u16string(1, char16_t(u'a' + i % 26));
        p.SetName(name.c_str());
        if (i == 0) p.SetActivity(u"Morning ride", 2);
        ASSERT_TRUE(buf.Add(p));
        // Changes the caller's point after it was added. If the buffer shared the string instead
        // of copying it, the names checked below would be wrong.
        p.SetName(u"changed after adding");
    }
    ASSERT_EQ(buf.GetCount(), 8200);
    // 8200 points do not fit into the first 8192 places, so the copies checked below have been
    // through a growth.
    EXPECT_GT(buf.GetCapacity(), 8192);
    EXPECT_EQ(std::u16string(buf.GetAt(0).trackName.get()), u"Morning ride");
    EXPECT_EQ(buf.GetAt(0).activity, 2);
    for (int i = 0; i < 8200; ++i) {
        // The second character tells the points apart: a for point 0, z for point 25, and a again
        // for point 26.
        ASSERT_EQ(buf.GetAt(i).name[1], char16_t(u'a' + i % 26));
        ASSERT_EQ(buf.GetAt(i).time, k2010 + i);
    }
    EXPECT_EQ(buf.GetAt(8200).time, k2010);
    EXPECT_EQ(buf.GetAt(-5).time, k2010);
    buf.Clear();
    EXPECT_EQ(buf.GetCount(), 0);
    EXPECT_TRUE(buf.Add(Point(k2010, 1, 2)));
    EXPECT_EQ(buf.GetAt(0).lat, 1);
    // A point given only its position takes nothing from the one its slot held before.
    ASSERT_TRUE(buf.AddPosition(LogPoint_S::kWayPoint, k2010 + 5, 3, 4, 410));
    const LogPoint_S& lean = buf.GetAt(1);
    EXPECT_EQ(lean.kind, LogPoint_S::kWayPoint);
    EXPECT_EQ(lean.time, k2010 + 5);
    EXPECT_EQ(lean.lat, 3);
    EXPECT_EQ(lean.lon, 4);
    EXPECT_EQ(lean.elevation, 410);
    // Before Clear this slot held the point named "pb". AddPosition sets no name, so a leftover
    // would show here.
    EXPECT_EQ(lean.name, nullptr);
    EXPECT_EQ(lean.activity, 0);
}

TEST(LogPointBuf, ReserveMakesRoomOnceAndKeepsThePoints) {
    LogPointBuf_C buf(false);
    LogPoint_S named = Point(k2010, 47, 8);
    named.SetName(u"first");
    ASSERT_TRUE(buf.Add(named));
    // Past the first block: room for exactly what was asked, in one step.
    ASSERT_TRUE(buf.Reserve(20000));
    // One point stored and 20000 asked for make 20001.
    EXPECT_EQ(buf.GetCapacity(), 20001);
    EXPECT_EQ(std::u16string(buf.GetAt(0).name.get()), u"first");
    for (int i = 1; i <= 20000; ++i) ASSERT_TRUE(buf.Add(Point(k2010 + i, 47, 8)));
    EXPECT_EQ(buf.GetCapacity(), 20001);
    // A small reservation still grows by the usual step, and room already there is kept.
    ASSERT_TRUE(buf.Reserve(1));
    // The 20001 places are full, so room for one more doubles them to 40002 rather than adding a
    // single place.
    EXPECT_EQ(buf.GetCapacity(), 40002);
    EXPECT_TRUE(buf.Reserve(5));
    EXPECT_EQ(buf.GetCapacity(), 40002);
    EXPECT_TRUE(buf.Reserve(0));
    EXPECT_FALSE(buf.Reserve(-1));
    // Added to the 20001 points stored, this would pass the largest 32-bit count, so it is refused
    // and the buffer stays as it was.
    EXPECT_FALSE(buf.Reserve(INT32_MAX));
    EXPECT_EQ(buf.GetCount(), 20001);
    EXPECT_EQ(buf.GetAt(20000).time, k2010 + 20000);
}

// A reader done with the points before an index lets go of the blocks that hold only such
// points; the others, and the buffer's use afterwards, are as before.
TEST(LogPointBuf, FreeBeforeLetsGoOfWholeBlocksOnly) {
    LogPointBuf_C buf(false);
    constexpr int32_t kBlock = LogPointBuf_C::kBlockPoints;
    // Fills two whole blocks and puts ten points into a third.
    for (int32_t i = 0; i < 2 * kBlock + 10; ++i) ASSERT_TRUE(buf.Add(Point(k2010 + i, 47, 8)));
    buf.FreeBefore(kBlock + 5);
    EXPECT_EQ(buf.GetCount(), 2 * kBlock + 10);
    // The first block lies wholly before the index and is let go. Its indices still count, but
    // they now read as an empty point with time 0 and no name.
    EXPECT_EQ(buf.GetAt(kBlock - 1).time, 0);
    EXPECT_EQ(buf.GetAt(kBlock - 1).name, nullptr);
    // The second block also holds points from the index on, so it stays whole, with the five
    // points before the index.
    EXPECT_EQ(buf.GetAt(kBlock).time, k2010 + kBlock);
    EXPECT_EQ(std::u16string(buf.GetAt(2 * kBlock + 9).name.get()), u"named");
    buf.FreeBefore(kBlock + 6);  // nothing more to free
    // Leaves index kBlock as the last one, so the next point added lands at kBlock + 1.
    buf.Truncate(kBlock + 1);
    ASSERT_TRUE(buf.Add(Point(k2010 - 1, 46, 7)));
    EXPECT_EQ(buf.GetAt(kBlock + 1).lat, 46);
    buf.Clear();
    EXPECT_EQ(buf.GetCount(), 0);
    // Index 0 belongs to the block that was let go; after Clear the buffer must be able to store
    // there again.
    ASSERT_TRUE(buf.Add(Point(k2010, 1, 2)));
    EXPECT_EQ(buf.GetAt(0).lat, 1);
}

TEST(LogPoint, InitialisersAndCopies) {
    LogPoint_S poi;
    poi.InitPoi(u"Summit", 46.5, 7.9, 3970, 12, k2010, nullptr);
    EXPECT_EQ(poi.kind, LogPoint_S::kWayPoint);
    EXPECT_EQ(poi.symbol, 12);
    EXPECT_EQ(poi.desc, nullptr);

    LogPoint_S check;
    check.InitTrackPoint(k2010, 46, 7, 500, 3.5f, true, nullptr, u"water");
    // The true passed above makes this a named track point, even though its name is null.
    EXPECT_EQ(check.kind, LogPoint_S::kNamedTrackPoint);
    EXPECT_EQ(check.name, nullptr);
    EXPECT_EQ(std::u16string(check.desc.get()), u"water");

    LogPoint_S first;
    first.SetActivity(nullptr, 0);
    // An activity number of 0 is raised to 1, as 0 is what a point without an activity holds.
    EXPECT_EQ(first.activity, 1);
    EXPECT_EQ(first.trackName, nullptr);

    LogPoint_S copy;
    copy.CopyFrom(poi);
    EXPECT_NE(copy.name.get(), poi.name.get());
    poi.SetName(u"Renamed");
    EXPECT_EQ(std::u16string(copy.name.get()), u"Summit");
    // Copying a point onto itself must not free its strings before they are read.
    copy.CopyFrom(copy);
    EXPECT_EQ(std::u16string(copy.name.get()), u"Summit");
    copy.Free();
    EXPECT_EQ(copy.name, nullptr);
    EXPECT_EQ(copy.lat, 0);
    EXPECT_EQ(copy.kind, 0);
}

// The height as the shortest decimal that reads back as the same float gives it, to the bit:
// heights of a few decimals, ties between two decimals, values near powers of ten, the bounds
// of the exact whole numbers, and random floats of every magnitude.
TEST(LogPoint, HeightIsTheDoubleOfTheShortestDecimalOfTheFloat) {
    // The reference to test against: to_chars without a precision writes the fewest digits that
    // give the float back, and these are then read as a double. 65.4f becomes "65.4" and so 65.4,
    // whereas a plain cast would give about 65.4000015.
    const auto asText = [](float height) {
        char digits[64];
        const auto written = std::to_chars(digits, digits + sizeof digits, height);
        double value = 0;
        std::from_chars(digits, written.ptr, value);
        return value;
    };
    // Compares bits, because == would take -0.0 and 0.0 for the same value.
    const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const float table[] = {0.0f,
                           -0.0f,
                           65.4f,
                           412.3f,
                           -12.75f,
                           0.1f,
                           0.3f,
                           9.9999995f,
                           99.99999f,
                           1e-7f,
                           123.456789f,
                           8388608.5f,
                           16777215.0f,
                           16777216.0f,
                           16777218.0f,
                           3.4e38f,
                           -5000.0f,
                           2.5f,
                           0.5f,
                           1.0e7f + 1,
                           std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::denorm_min()};
    for (const float h : table) EXPECT_TRUE(same(LogPoint_Height(h), asText(h))) << h;
    EXPECT_EQ(LogPoint_Height(65.4f), 65.4);
    // Checked apart from the table, since the bits of a NaN are not fixed.
    EXPECT_TRUE(std::isnan(LogPoint_Height(std::numeric_limits<float>::quiet_NaN())));
    // A fixed seed gives the same floats on every run, so a failure can be repeated.
    std::mt19937 random(132);
    for (int i = 0; i < 200000; ++i) {
        // Any 32-bit pattern is some float, so this reaches tiny, huge and negative values alike,
        // and infinities too; only NaNs are skipped.
        const uint32_t bits = random();
        float h;
        std::memcpy(&h, &bits, sizeof h);
        if (std::isnan(h)) continue;
        ASSERT_TRUE(same(LogPoint_Height(h), asText(h))) << h;
        // Heights as files give them: up to three decimals.
        const float given =
            static_cast<float>(static_cast<int32_t>(random() % 20000000) - 1000000) / 1000.0f;
        // The value lies between -1000.000 and 18999.999, in steps of a thousandth.
        ASSERT_TRUE(same(LogPoint_Height(given), asText(given))) << given;
    }
}

TEST(LoggerOptionLists, HoldAtMostThreeRangesAndTwentyOneEntries) {
    LoggerOptionLists lists;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(lists.AddRange(i, 10u + i, 20u + i));
    EXPECT_FALSE(lists.AddRange(3, 0, 0));
    const uint8_t bytes[3] = {1, 2, 3};
    for (int i = 0; i < 21; ++i) EXPECT_TRUE(lists.AddEntry(bytes, i));
    EXPECT_FALSE(lists.AddEntry(bytes, 21));
    lists.SetFlag(5);

    LoggerOptionLists copy;
    const uint8_t other[3] = {9, 9, 9};
    // Gives the target an entry of its own first. CopyFrom must replace it, not append to it:
    // entry 0 below has value 0, not 99.
    copy.AddEntry(other, 99);
    copy.CopyFrom(lists);
    // Emptying the source before the copy is checked shows that the copy keeps its own data.
    lists.Clear();
    EXPECT_EQ(lists.GetRangeCount() + lists.GetEntryCount() + lists.GetFlag(), 0);
    ASSERT_EQ(copy.GetRangeCount(), 3);
    ASSERT_EQ(copy.GetEntryCount(), 21);
    EXPECT_EQ(copy.GetFlag(), 5);
    // The third range was added with i = 2, so its second bound is 20 + 2.
    EXPECT_EQ(copy.GetRanges()[2].second, 22u);
    EXPECT_EQ(copy.GetEntries()[0].value, 0);
    EXPECT_EQ(copy.GetEntries()[20].bytes[2], 3);
}

TEST(LogMode, ProfilesAndDeviceBytesTranslateBothWays) {
    // No profile has the same number as its device byte, so a translation that passed its input
    // through would fail on every row.
    const struct { int32_t profile, device; } table[] = {{0, 1}, {1, 3}, {2, 0}, {3, 2}};
    for (const auto& row : table) {
        EXPECT_EQ(LogModeToDeviceMode(row.profile), row.device);
        EXPECT_EQ(DeviceModeToLogMode(row.device), row.profile);
    }
    for (int32_t outside : {-1, 4, 255}) {
        // Values outside 0 to 3 give 0 in both directions. That is the fallback and not a
        // translation: 0 is the device byte of profile 2, but the profile of device byte 1.
        EXPECT_EQ(LogModeToDeviceMode(outside), 0);
        EXPECT_EQ(DeviceModeToLogMode(outside), 0);
    }
}

}  // namespace
