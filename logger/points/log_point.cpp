/*
 * Fills and copies single log points and keeps long lists of them in fixed-size blocks of raw
 * memory. An added point passes the optional filter, gets a slot from NextSlot, is constructed
 * there and only then counted, so the count marks where constructed points end. Readers go through
 * Live, which sorts out bad indexes and freed blocks. Memory is given back from the end by
 * Truncate and from the front by FreeBefore; both run the points' destructors themselves, since
 * releasing a block frees only its bytes.
 */
#include "logger/points/log_point.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "logger/points/log_record.h"

namespace {

// The n + 1 takes the terminating zero along. An empty text gives a copy holding just that zero,
// not null, so "empty" and "none" stay distinct.
std::unique_ptr<char16_t[]> CopyText(const char16_t* text) {
    if (!text) return nullptr;
    const size_t n = std::char_traits<char16_t>::length(text);
    std::unique_ptr<char16_t[]> copy(new char16_t[n + 1]);
    std::char_traits<char16_t>::copy(copy.get(), text, n + 1);
    return copy;
}

}  // namespace

// For the float nearest 65.4, the first step rounds to 65, which does not read back as the same
// float; the second scales to about 654.000002, rounds to 654 and gives 654 / 10 = 65.4, which
// does.
double LogPoint_Height(float height) {
    // The fewest decimals that read back as the same float make the shortest decimal below
    // 2^24, where every whole number is a float of its own: tried first, with no text made.
    // Each step is exact (a float times a power of ten up to 10^7 fits a double, and so does
    // the whole number), and k / 10^d is the double nearest the decimal, as reading it gives.
    // A rounding tie between two decimals, and every other height, takes the text.
    static constexpr double kTens[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
    // NaN and infinity fail this comparison and go to the text as well.
    if (std::fabs(static_cast<double>(height)) < 16777216.0) {
        for (const double ten : kTens) {
            const double scaled = static_cast<double>(height) * ten;
            const double whole = std::nearbyint(scaled);
            // A height of 0.5 is such a tie at the first step, halfway between 0 and 1, and leaves
            // the loop at once.
            if (std::fabs(scaled - whole) == 0.5) break;
            const double value = whole / ten;
            if (static_cast<float>(value) == height) return value;
        }
    }
    char digits[64];
    const auto written = std::to_chars(digits, digits + sizeof digits, height);
    // The plain widened float is the answer if the text cannot be made.
    double value = height;
    if (written.ec == std::errc()) std::from_chars(digits, written.ptr, value);
    return value;
}

void LogPoint_S::SetName(const char16_t* text) {
    // The copy is complete before the old text is released, so text may point into the present
    // name.
    name = CopyText(text);
}

void LogPoint_S::SetTrackName(const char16_t* text) {
    trackName = CopyText(text);
}

void LogPoint_S::SetDesc(const char16_t* text) {
    desc = CopyText(text);
}

void LogPoint_S::SetExtType(const char16_t* text) {
    extType = CopyText(text);
}

void LogPoint_S::InitPoi(const char16_t* poiName, double latitude, double longitude, float elev,
                         uint16_t symbolNumber, int64_t seconds, const char16_t* description) {
    kind = kWayPoint;
    lat = latitude;
    lon = longitude;
    elevation = elev;
    symbol = symbolNumber;
    time = seconds;
    // A null here keeps the name the point already has, whereas SetName(nullptr) would clear it.
    // Fields that are not parameters, such as speed, also keep their values.
    if (poiName) SetName(poiName);
    if (description) SetDesc(description);
}

void LogPoint_S::InitTrackPoint(int64_t seconds, double latitude, double longitude, float elev,
                                float kmh, bool checkPoint, const char16_t* pointName,
                                const char16_t* description) {
    kind = checkPoint ? kNamedTrackPoint : kTrackPoint;
    time = seconds;
    lat = latitude;
    lon = longitude;
    elevation = elev;
    speed = kmh;
    if (pointName) SetName(pointName);
    if (description) SetDesc(description);
}

void LogPoint_S::SetActivity(const char16_t* track, int32_t activityType) {
    // 0 is what points other than a track's first carry, so a first point may not keep it.
    activity = activityType == 0 ? 1 : activityType;
    if (track) SetTrackName(track);
}

// The fields are listed by hand because the owned texts rule out plain copying. A new field of
// LogPoint_S has to be added here too, or the copying Add would drop it while the moving Add keeps
// it.
void LogPoint_S::CopyFrom(const LogPoint_S& other) {
    if (&other == this) return;
    kind = other.kind;
    activity = other.activity;
    time = other.time;
    milliseconds = other.milliseconds;
    lat = other.lat;
    lon = other.lon;
    elevation = other.elevation;
    speed = other.speed;
    auxValue = other.auxValue;
    heartRate = other.heartRate;
    cadence = other.cadence;
    sensorSpeed = other.sensorSpeed;
    temperature = other.temperature;
    airPressure = other.airPressure;
    baroAltitude = other.baroAltitude;
    calories = other.calories;
    symbol = other.symbol;
    pause = other.pause;
    readings = other.readings;
    readerMarks = other.readerMarks;
    power = other.power;
    distance = other.distance;
    name = CopyText(other.name.get());
    trackName = CopyText(other.trackName.get());
    desc = CopyText(other.desc.get());
    extType = CopyText(other.extType.get());
    extensionLists =
        other.extensionLists ? std::make_unique<ExtensionLists>(*other.extensionLists) : nullptr;
}

const LogPoint_S::ExtensionPairs& LogPoint_S::Extensions() const {
    static const ExtensionPairs kNone;
    return extensionLists ? extensionLists->own : kNone;
}

const LogPoint_S::ExtensionPairs& LogPoint_S::RouteExtensions() const {
    static const ExtensionPairs kNone;
    return extensionLists ? extensionLists->route : kNone;
}

LogPoint_S::ExtensionPairs& LogPoint_S::MutableExtensions() {
    // Both lists live in one allocation, so asking for either to write also makes the other,
    // empty.
    if (!extensionLists) extensionLists = std::make_unique<ExtensionLists>();
    return extensionLists->own;
}

LogPoint_S::ExtensionPairs& LogPoint_S::MutableRouteExtensions() {
    if (!extensionLists) extensionLists = std::make_unique<ExtensionLists>();
    return extensionLists->route;
}

bool LogPoint_S::IsInTimeWindow(int64_t start, int64_t end) const {
    // The erased time needs its own test: with end at 0 it would otherwise pass as a late time.
    return start < time && (end == 0 || time < end) && time != LogRecordBuf_C::kErasedTime;
}

bool LogPoint_S::HasValidPosition() const {
    // NaN fails every one of these comparisons, so a point after ClearPosition is not valid.
    return lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180;
}

LogPointBuf_C::LogPointBuf_C(bool filter) : m_filter(filter), m_windowStart(LogWindowStartLocal()) {
    // The end is fixed when the buffer is made and does not move on with the clock.
    if (filter) m_windowEnd = static_cast<int64_t>(std::time(nullptr)) + kWindowSpan;
}

LogPointBuf_C::~LogPointBuf_C() {
    Clear();
}

void LogPointBuf_C::FreeBlock::operator()(LogPoint_S* block) const {
    std::free(block);
}

// Only the promised capacity changes here. An empty buffer asked for 3000 gets 3000, since the
// usual first step is 1024; asked for 100, it gets 1024. A request of 0 succeeds and a negative
// one fails.
bool LogPointBuf_C::Reserve(int32_t more) {
    if (more <= 0 || more <= m_capacity - m_count) return more >= 0;
    // Written as a subtraction because m_count + more could overflow.
    if (more > INT32_MAX - m_count) return false;
    // Never less than the usual growth, so many small reservations stay linear overall.
    m_capacity = std::max(m_count + more, LogBuffer_NextCapacity(m_capacity));
    return true;
}

LogPoint_S* LogPointBuf_C::Slot(int32_t index) const {
    // Index 8195 is slot 3 of block 1. There is no range check, so the caller has to pass an index
    // whose block exists.
    return m_blocks[size_t(index / kBlockPoints)].get() + index % kBlockPoints;
}

// Hands out the slot without counting it. The caller constructs the point and raises m_count;
// until then the next call gives the same slot.
LogPoint_S* LogPointBuf_C::NextSlot() {
    if (m_count == m_capacity) {
        const int32_t capacity = LogBuffer_NextCapacity(m_capacity);
        if (capacity <= m_capacity) return nullptr;
        m_capacity = capacity;
    }
    // Raw memory: nothing is made in a slot before its point comes, and points never move, so
    // a million of them cost no copies and no filling of slots that stay unused.
    const size_t block = size_t(m_count / kBlockPoints);
    if (block == m_blocks.size()) {
        std::unique_ptr<LogPoint_S, FreeBlock> raw(
            static_cast<LogPoint_S*>(std::malloc(sizeof(LogPoint_S) * kBlockPoints)));
        if (!raw) return nullptr;
        m_blocks.push_back(std::move(raw));
    }
    return Slot(m_count);
}

bool LogPointBuf_C::Add(const LogPoint_S& point) {
    if (m_filter && !(point.IsInTimeWindow(m_windowStart, m_windowEnd) && point.HasKeptPosition()))
        return false;
    LogPoint_S* slot = NextSlot();
    if (!slot) return false;
    // CopyFrom assigns to the owned pointers, which would release garbage if the slot were still
    // raw bytes.
    new (slot) LogPoint_S;
    slot->CopyFrom(point);
    ++m_count;
    return true;
}

bool LogPointBuf_C::Add(LogPoint_S&& point) {
    if (m_filter && !(point.IsInTimeWindow(m_windowStart, m_windowEnd) && point.HasKeptPosition()))
        return false;
    LogPoint_S* slot = NextSlot();
    if (!slot) return false;
    // Both refusals return before this line, so the caller's point has not been emptied by then.
    new (slot) LogPoint_S(std::move(point));
    ++m_count;
    return true;
}

bool LogPointBuf_C::AddPosition(int32_t kind, int64_t time, double lat, double lon,
                                float elevation) {
    LogPoint_S* slot = NextSlot();
    if (!slot) return false;
    LogPoint_S* p = new (slot) LogPoint_S;
    p->kind = kind;
    p->time = time;
    p->lat = lat;
    p->lon = lon;
    p->elevation = elevation;
    // The filter tests are methods of the point, so it has to exist first. A refused one is
    // destroyed and left uncounted, and the next point reuses its slot.
    if (m_filter && !(p->IsInTimeWindow(m_windowStart, m_windowEnd) && p->HasKeptPosition())) {
        p->~LogPoint_S();
        return false;
    }
    ++m_count;
    return true;
}

LogPoint_S* LogPointBuf_C::Live(int32_t index) const {
    if (m_count == 0) return nullptr;
    // The index is replaced before the freed check: once block 0 is freed, an index of -1 becomes
    // 0 and gives null.
    if (index < 0 || index >= m_count) index = 0;
    return index / kBlockPoints < m_freedBlocks ? nullptr : Slot(index);
}

const LogPoint_S& LogPointBuf_C::GetAt(int32_t index) const {
    const LogPoint_S* p = Live(index);
    return p ? *p : m_none;
}

LogPoint_S& LogPointBuf_C::GetAt(int32_t index) {
    LogPoint_S* p = Live(index);
    return p ? *p : m_none;
}

void LogPointBuf_C::Clear() {
    // The order matters: Truncate needs the blocks to destroy their points and m_freedBlocks to
    // skip those already gone. The capacity stays as it was.
    Truncate(0);
    m_blocks.clear();
    m_freedBlocks = 0;
}

void LogPointBuf_C::Truncate(int32_t count) {
    if (count < 0 || count >= m_count) return;
    // Points in freed blocks were destroyed by FreeBefore, so with one block freed the loop starts
    // no lower than 8192.
    for (int32_t i = std::max(count, m_freedBlocks * kBlockPoints); i < m_count; ++i)
        Slot(i)->~LogPoint_S();
    m_count = count;
}

void LogPointBuf_C::FreeBefore(int32_t index) {
    // Rounds down to whole blocks: index 20000 frees blocks 0 and 1, and points 16384 to 19999
    // stay. The limit of m_count means each freed block is full, so all its slots hold points to
    // destroy.
    const int32_t end = std::min(index, m_count) / kBlockPoints;
    for (; m_freedBlocks < end; ++m_freedBlocks) {
        LogPoint_S* block = m_blocks[size_t(m_freedBlocks)].get();
        for (int32_t i = 0; i < kBlockPoints; ++i) block[i].~LogPoint_S();
        // The empty entry stays in the vector, so that Slot still finds the later blocks by their
        // number.
        m_blocks[size_t(m_freedBlocks)].reset();
    }
}
